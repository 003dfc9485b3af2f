#include "foundation/TmxReader.h"

#include "foundation/Failure.h"
#include "foundation/NarrowString.h"
#include "foundation/Translation.h"
#include "foundation/XmlReader.h"

namespace {

constexpr int kUtf8 = 65001;

// The message on a damaged translation memory: the line of the first damage and the path.
constexpr int kTmxDamaged = 5970;

// Reads up to the end tag of the current element and gives its text. Line ends become line
// feeds, as XML asks of its readers: files from Windows tools end their lines with CR LF.
WideString ElementText(XMLReader& reader, const char* name)
{
    while (reader.NextElement(name))
    {
    }
    WideString text = reader.GetText();
    text.ReplaceAll(u"\r\n", u"\n");
    text.Replace(u'\r', u'\n');
    return text;
}

void ReadUnit(XMLReader& reader, TmxUnit& unit, bool& unknownReported)
{
    while (reader.NextElement("tu"))
    {
        if (reader.IsTag("tuv"))
        {
            WideString code = reader.GetAttribute("xml:lang");
            if (code.IsEmpty())
                code = reader.GetAttribute("lang");
            NarrowString narrowCode(code, kUtf8);
            int language = FindLanguageFromCode(narrowCode);
            if (language < 0 && !unknownReported)
            {
                NarrowString message("ReadTmxUnits: unknown language code \"");
                message += narrowCode;
                message += "\" passed over";
                MIVOREL_REPORT_FAILURE(false, message.Data());
                unknownReported = true;
            }
            while (reader.NextElement("tuv"))
            {
                if (reader.IsTag("seg"))
                {
                    WideString text = ElementText(reader, "seg");
                    if (language >= 0)
                        unit.texts.emplace_back(language, text);
                }
            }
        }
        else if (reader.IsTag("note"))
        {
            unit.note = ElementText(reader, "note");
            unit.hasNote = true;
        }
    }
}

// A damaged file is the user's to mend, not a fault of the program: the user hears once where
// it is damaged, and the failure reports are left to the program's own faults.
void TellTmxDamaged(const WideString& path, int line)
{
    WideString message(kTmxDamaged);
    message.FillPlaceholder(u'^', line);
    message.FillPlaceholder(u'^', path);
    PostError(PendingError(0, message, PendingError::Error), true);
}

} // namespace

TmxStatus ReadTmxUnits(const WideString& path, const std::function<void(const TmxUnit&)>& onUnit)
{
    if (path.IsEmpty())
        return TmxStatus::NotFound;
    XMLReader reader(path);
    reader.LeaveDamageToCaller();
    bool sawTmx = false;
    bool unknownReported = false;
    while (reader.NextElement(""))
    {
        if (!reader.IsTag("tmx"))
            continue;
        sawTmx = true;
        while (reader.NextElement("tmx"))
        {
            if (!reader.IsTag("body"))
                continue;
            while (reader.NextElement("body"))
            {
                if (!reader.IsTag("tu"))
                    continue;
                TmxUnit unit;
                unit.id = reader.GetIntAttribute("tuid", 0);
                const int level = reader.GetDepth();
                ReadUnit(reader, unit, unknownReported);
                if (reader.HasError())
                {
                    // One damaged unit costs that unit only.
                    if (!reader.SkipDamagedElement(level))
                        break;
                    continue;
                }
                onUnit(unit);
            }
        }
    }
    if (reader.FirstDamageLine() > 0)
    {
        TellTmxDamaged(path, reader.FirstDamageLine());
        return TmxStatus::Damaged;
    }
    return sawTmx ? TmxStatus::Read : TmxStatus::NotFound;
}
