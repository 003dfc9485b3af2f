// The shared combo-box fillers.

#include "dialogs/ComboFillers.h"
#include "dialogs/DialogText.h"

#include "commands/UserInterface.h"
#include "foundation/Clock.h"
#include "foundation/CodePageConverter.h"
#include "foundation/Options.h"
#include "foundation/Translation.h"
#include "platform/gui/WxText.h"

#include <wx/combobox.h>
#include <wx/ctrlsub.h>

namespace {

// "Simple", "Japanese", "Chinese", "AGA (Territory)", "AGA (Area)", "GOE (Ing)", "IGS" and "NZ",
// in the order of the rules kinds; these are among the fixed game-information words, so the
// rules text of a game reads in the user's language too.
constexpr int kFirstRulesName = 3800;
// The loops over the rules names run from 3800 to 3807 with both ends included, so the eight ids
// must stay contiguous.
constexpr int kLastRulesName = 3807;
// The encodings offered first, "Description: charset name" in the user's language.
constexpr int kCommonEncodings[] = {3278, 3279, 3292};
// "<Your Name>", the player combos' place for the user's name.
constexpr int kYourName = 3012;

// Makes a string of literal text; a WideString built from a number is the user interface text with
// that id instead.
WideString Text(const char16_t* text)
{
    return WideString(text);
}

void Append(wxItemContainer& combo, const WideString& text)
{
    combo.Append(ToWxText(text));
}

// "<value> twips (<label>)".
WideString PrintSizeEntry(int value, int labelId)
{
    WideString entry;
    entry.AppendInt(value);
    entry += u' ';
    entry += WideString(3205);
    entry += u" (";
    entry += WideString(labelId);
    entry += u')';
    return entry;
}

// "<code> (<string>)".
WideString ResultEntry(const char16_t* code, int stringId)
{
    WideString entry(code);
    entry += u" (";
    entry += WideString(stringId);
    entry += u')';
    return entry;
}

void Select(wxItemContainer& combo, int index)
{
    if (auto* editable = dynamic_cast<wxComboBox*>(&combo))
        editable->SetSelection(index);
    else
        combo.SetSelection(index);
}

} // namespace

void SelectOrInsertComboText(wxItemContainer& combo, const WideString& text)
{
    if (text.IsEmpty())
        return;
    const wxString wanted = ToWxText(text);
    // The false makes the search ignore case, so "japanese" finds "Japanese" and nothing is
    // inserted.
    if (combo.FindString(wanted, false) == wxNOT_FOUND)
        combo.Insert(wanted, 0);
    const wxString lower = wanted.Lower();
    // Matches by prefix from the top, so a longer entry that stands higher is selected before an
    // equal one further down. After an insertion the new entry 0 matches at once.
    for (unsigned i = 0; i < combo.GetCount(); ++i)
        if (combo.GetString(i).Lower().StartsWith(lower)) {
            Select(combo, static_cast<int>(i));
            return;
        }
}

// Compares exactly, so two names that differ only in case both get an entry.
void AddComboTextOnce(wxItemContainer& combo, const WideString& text)
{
    if (text.IsEmpty())
        return;
    const wxString wanted = ToWxText(text);
    for (unsigned i = 0; i < combo.GetCount(); ++i)
        if (combo.GetString(i) == wanted)
            return;
    combo.Append(wanted);
}

WideString ShownPlayerName(const WideString& stored)
{
    return IsUITextInAnyLanguage(kYourName, stored) ? WideString(kYourName) : stored;
}

// All sources go through AddComboTextOnce, so a name that occurs in several of them is listed
// once, at its earliest place: stored names first, then player kinds, then engines.
void FillPlayerCombo(UserInterface& ui, wxItemContainer& combo, const WideString& text, bool skipStoredNames)
{
    combo.Clear();
    if (!skipStoredNames) {
        AddComboTextOnce(combo, ShownPlayerName(GetStringOption(Opt::BlackPlayer)));
        AddComboTextOnce(combo, ShownPlayerName(GetStringOption(Opt::WhitePlayer)));
    }
    // Kinds for which the user interface gives no name are skipped, so the list can be shorter
    // than the range.
    for (int kind = 1; kind <= 22; ++kind) {
        WideString name;
        if (ui.GetPlayerKindName(kind, true, name))
            AddComboTextOnce(combo, name);
    }
    for (int entry = 0; entry < 10; ++entry) {
        WideString name, path, commandLine;
        if (GetEngineEntry(entry, name, path, commandLine))
            AddComboTextOnce(combo, name);
    }
    AddComboTextOnce(combo, WideString(kYourName));
    // The text is converted like the stored names. Otherwise a placeholder stored in another
    // language would match nothing and be inserted as an extra entry.
    SelectOrInsertComboText(combo, ShownPlayerName(text));
}

void FillLayoutCombo(wxItemContainer& combo, const WideString& text)
{
    combo.Clear();
    for (const char16_t* layout : {u"1 x 1 (1)", u"1 x 2 (2)", u"2 x 2 (4)", u"2 x 3 (6)", u"3 x 4 (12)", u"4 x 5 (20)"})
        Append(combo, Text(layout));
    // The five sizes are options themselves, so their values are read each time the list is filled
    // and only the labels are fixed.
    const struct
    {
        int option;
        int label;
    } sizes[] = {
        {Opt::PrintSizeFullPage, 3199}, {Opt::PrintSizeLarge, 3200}, {Opt::PrintSizeMedium, 3201},
        {Opt::PrintSizeSmall, 3202}, {Opt::PrintSizeTiny, 3203},
    };
    const int current = GetOption(Opt::PrintSize);
    bool preset = false;
    for (const auto& size : sizes) {
        Append(combo, PrintSizeEntry(GetOption(size.option), size.label));
        preset = preset || GetOption(size.option) == current;
    }
    // A current size that equals none of the five gets an entry of its own, labelled 3204, so it
    // can still be chosen. With a current size of 500 and no preset of 500, the list ends with a
    // sixth size.
    if (!preset)
        Append(combo, PrintSizeEntry(current, 3204));
    SelectOrInsertComboText(combo, text);
}

void FillBoardSizeCombo(wxItemContainer& combo, int size, WideString& selected)
{
    // Without this limit a size such as 25 would fit no gap in the loop below and could not be
    // selected.
    if (size > 19)
        size = 19;
    auto entry = [](int n) {
        WideString text;
        text.AppendInt(n);
        text += u" x ";
        text.AppendInt(n);
        return text;
    };
    combo.Clear();
    int previous = 0;
    for (int standard : {9, 13, 19}) {
        // Both comparisons are strict, so a standard size is not listed twice. Size 11 fails at 9,
        // then goes in before 13, because 11 lies between 9 and 13; size 7 goes in before 9. A
        // size of 0 or less is not inserted, so nothing is selected for it, though selected still
        // receives its text.
        if (size > previous && size < standard)
            Append(combo, entry(size));
        Append(combo, entry(standard));
        previous = standard;
    }
    selected = entry(size);
    const int index = combo.FindString(ToWxText(selected), true);
    if (index != wxNOT_FOUND)
        Select(combo, index);
}

// Fills the list without selecting anything.
void FillKomiCombo(wxItemContainer& combo)
{
    combo.Clear();
    for (const char16_t* komi : {u"0", u"0.5", u"5.5", u"6.5", u"7.5"})
        Append(combo, Text(komi));
}

// Compares with the English names whatever the current language is, because English is the stored
// form. The match is exact, including case.
WideString ShownRulesText(const WideString& stored)
{
    for (int id = kFirstRulesName; id <= kLastRulesName; ++id)
        if (stored == GetUITextIn(id, Lang::English))
            return WideString(id);
    return stored;
}

// The reverse of ShownRulesText, and it has to stay so: a name shown from its stored form must
// come back as the same English text, or a game's rules would change with the user's language.
WideString StoredRulesText(const WideString& shown)
{
    for (int id = kFirstRulesName; id <= kLastRulesName; ++id)
        if (shown == WideString(id))
            return GetUITextIn(id, Lang::English);
    return shown;
}

void FillRulesCombo(wxItemContainer& combo, const WideString& text)
{
    combo.Clear();
    for (int id = kFirstRulesName; id <= kLastRulesName; ++id)
        Append(combo, WideString(id));
    // Converted first, since in another language the stored English name would equal no entry and
    // be inserted as a ninth one.
    SelectOrInsertComboText(combo, ShownRulesText(text));
}

void FillResultCombo(wxItemContainer& combo, const WideString& text)
{
    combo.Clear();
    Append(combo, Text(u"W+"));
    Append(combo, Text(u"B+"));
    Append(combo, ResultEntry(u"0", 3534));
    Append(combo, ResultEntry(u"W+R", 3531));
    Append(combo, Text(u"B+R"));
    Append(combo, ResultEntry(u"W+T", 3535));
    Append(combo, Text(u"B+T"));
    Append(combo, ResultEntry(u"W+F", 3536));
    Append(combo, Text(u"B+F"));
    Append(combo, ResultEntry(u"Void", 3537));
    Append(combo, ResultEntry(u"?", 3538));
    // A bare "W+R" equals no entry, because that entry goes on with its description, so it is
    // inserted at the top and selected. "B+R" has no description and is found as it stands.
    SelectOrInsertComboText(combo, text);
}

void FillDateCombo(wxItemContainer& combo, const WideString& dateText)
{
    combo.Clear();
    // Added without a check for empty or equal texts: an empty date gives an empty first entry,
    // and a date equal to today's is listed twice. SelectOrInsertComboText would not serve for the
    // selection, as it does nothing for an empty text.
    Append(combo, dateText);
    WideString today;
    GetTodayText(today);
    Append(combo, today);
    Append(combo, Text(u"YYYY-MM-DD"));
    // The first entry starting with the date text: with an empty text, the empty first one.
    const wxString lower = ToWxText(dateText).Lower();
    for (unsigned i = 0; i < combo.GetCount(); ++i)
        if (combo.GetString(i).Lower().StartsWith(lower)) {
            Select(combo, static_cast<int>(i));
            break;
        }
}

WideString ShownEncodingText(const WideString& text)
{
    // Compares with the English form and ignores case, so a text that differs only in capitals
    // still gets its translated entry.
    for (int id : kCommonEncodings)
        if (text.CompareNoCase(GetUITextIn(id, Lang::English)) == 0)
            return WideString(id);
    return text;
}

// Unlike the other fillers this one does not clear the list, so a second call on the same combo
// box would add every entry again.
void FillEncodingCombo(wxItemContainer& combo, const WideString& text)
{
    for (int id : kCommonEncodings)
        Append(combo, WideString(id));
    Append(combo, Text(u" "));
    FillCodePageComboBox([&combo](const WideString& item) { Append(combo, item); });
    SelectOrInsertComboText(combo, ShownEncodingText(text));
}
