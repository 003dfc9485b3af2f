// TranslationTable: reading and writing TMX translation memories.
#include "foundation/TranslationTable.h"

#include "foundation/TmxReader.h"
#include "foundation/Translation.h"
#include "foundation/XmlWriter.h"
#include "resources/ProgramVersion.h"

// Lays the file's units over what the table already holds: ids and languages the file lacks are
// not touched here. The result is true only for TmxStatus::Read, but units delivered before
// another status stay in the table, so false does not mean that nothing changed.
bool TranslationTable::ReadTMX(const WideString& file)
{
    if (file.IsEmpty())
        return false;
    TmxStatus status = ReadTmxUnits(file, [this](const TmxUnit& unit) {
        for (const auto& [language, text] : unit.texts)
            SetText(unit.id, text, language);
        if (unit.hasNote)
            SetNote(unit.id, unit.note);
    });
    // Every unit that read is kept; a damaged one falls back to English.
    ClearEditMarks();
    // Reset whatever the status was, so a partly read file also leaves the table counted as
    // unmodified.
    m_modified = false;
    m_idsValid = false;
    return status == TmxStatus::Read;
}

namespace {

void WriteVariant(XMLWriter& writer, const char* code, const WideString& text)
{
    XMLElement tuv("tuv", writer);
    writer.WriteAttribute("xml:lang", code);
    XMLElement seg("seg", writer);
    writer.WriteText(text);
}

} // namespace

// With onlyMarked, a unit needs a mark, and then each variant and the note need their own.
// onlyLanguage 0 stands for every language; another value limits the translations but still lets
// English and the notes through.
bool TranslationTable::WriteTMX(const WideString& file, bool withNotes, bool onlyMarked,
                                int onlyLanguage) const
{
    // Both callers tell the user when the file cannot be written.
    XMLWriter writer(file);
    writer.LeaveFailureToCaller();
    {
        // The nested scopes set the element structure: header ends before body begins, and tmx
        // ends before writer.Close() gives the result.
        XMLElement tmx("tmx", writer);
        writer.WriteAttribute("version", "1.4");
        {
            XMLElement header("header", writer);
            writer.WriteAttribute("creationtool", "Mivorel");
            writer.WriteAttribute("creationtoolversion", ProgramVersionText());
            writer.WriteAttribute("datatype", "PlainText");
            writer.WriteAttribute("segtype", "sentence");
            writer.WriteAttribute("adminlang", "en-us");
            writer.WriteAttribute("srclang", "en");
            writer.WriteAttribute("o-tmf", "unknown");
        }
        XMLElement body("body", writer);
        NarrowString code;
        for (int id = 1; id < NumIds; ++id)
        {
            // A unit without English text is left out whole, even when it has translations.
            if (!HasText(id, Lang::English) || (onlyMarked && !IsMarked(id)))
                continue;
            XMLElement tu("tu", writer);
            writer.WriteAttribute("tuid", id);
            if (!onlyMarked || IsMarkedFor(id, Lang::English))
                WriteVariant(writer, "en", *TextOf(id, Lang::English));
            for (int language = 1; language < NumUsedColumns; ++language)
            {
                if (language == Lang::English || (onlyLanguage != 0 && language != onlyLanguage))
                    continue;
                // A column without a language code is skipped, as its variant could not be
                // labelled.
                if (!HasText(id, language) || !GetLanguageCode(language, code))
                    continue;
                if (!onlyMarked || IsMarkedFor(id, language))
                    WriteVariant(writer, code.Data(), *TextOf(id, language));
            }
            if (withNotes && HasText(id, Lang::Notes) && (!onlyMarked || IsMarkedFor(id, Lang::Notes)))
            {
                XMLElement note("note", writer);
                writer.WriteText(*TextOf(id, Lang::Notes));
            }
        }
    }
    return writer.Close();
}
