// Merging a translation memory into a translation tab's table.

#include "app/TranslationMerge.h"

#include "commands/UserInterface.h"
#include "foundation/TmxReader.h"
#include "foundation/Translation.h"
#include "foundation/TranslationTable.h"

#include <vector>

WideString MergeQuestion(int language, bool newItems, bool conflicts)
{
    WideString question = GetUIText(newItems && conflicts ? 579 : conflicts ? 576 : 577);
    question += u"\n\n      ";
    WideString name;
    GetLanguageName(language, name);
    question += name;
    question += u"\n\n";
    question += GetUIText(578);
    return question;
}

bool MergeTranslationFile(UserInterface& ui, TranslationTable& target, const WideString& path)
{
    // A file that reads only in part would merge half of it: it is looked at whole first.
    std::vector<bool> englishInFile(TranslationTable::NumIds, false);
    const TmxStatus status = ReadTmxUnits(path, [&englishInFile](const TmxUnit& unit) {
        for (const auto& [language, text] : unit.texts)
            if (language == Lang::English && unit.id > 0 && unit.id < TranslationTable::NumIds && !text.IsEmpty())
                englishInFile[static_cast<size_t>(unit.id)] = true;
    });
    switch (status) {
    case TmxStatus::Read:
        break;
    case TmxStatus::NotFound:
        ui.ShowMessageParam(529, path, MsgBox::ErrorIcon);
        return false;
    case TmxStatus::Damaged:
        // The reader has told the user the file and the line.
        return false;
    }
    TranslationTable source(WideString(), Lang::English);
    if (!source.ReadTMX(path))
        return false;
    // Every table holds the string table's English texts; only those of the file take part.
    for (int id = 1; id < TranslationTable::NumIds; ++id)
        if (!englishInFile[static_cast<size_t>(id)])
            source.SetText(id, target.HasText(id, Lang::English) ? target.GetText(id, Lang::English) : WideString(),
                           Lang::English);
    const uint32_t mask = source.GetLanguageMask();
    for (int language = 0; language < TranslationTable::NumUsedColumns; ++language) {
        if (!(mask & (1u << language)))
            continue;
        bool newItems = false, conflicts = false;
        target.CompareWith(source, language, newItems, conflicts);
        if (!newItems && !conflicts)
            continue;
        if (ui.ShowMessageText(MergeQuestion(language, newItems, conflicts), MsgBox::YesNoQuestion) == MsgBox::Yes)
            target.MergeFrom(source, language);
    }
    return true;
}
