// The shared combo-box fillers: player names, board sizes, komi values, rules, results,
// dates, text encodings and diagram layouts, each with its exact entries in order, and the
// two small operations they are built on. They work on drop-down lists (wxChoice) and combo
// boxes (wxComboBox) alike.
#pragma once

#include "foundation/WideString.h"

class UserInterface;
class wxItemContainer;

// An empty text changes nothing. Otherwise, when no entry equals the text (ignoring case),
// the text becomes the first entry; then the first entry starting with it is selected.
void SelectOrInsertComboText(wxItemContainer& combo, const WideString& text);
// Appends the text unless it is empty or an entry equals it exactly.
void AddComboTextOnce(wxItemContainer& combo, const WideString& text);

// The stored player names (unless skipped), the player kinds the user interface offers, the
// named GTP engines and "<Your Name>"; then selects text.
void FillPlayerCombo(UserInterface& ui, wxItemContainer& combo, const WideString& text, bool skipStoredNames);
// The diagram layouts and print sizes; then selects text.
void FillLayoutCombo(wxItemContainer& combo, const WideString& text);
// 9 x 9, 13 x 13 and 19 x 19 with the given size in its place among them (sizes above 19
// count as 19); selects the given size and answers its text in selected.
void FillBoardSizeCombo(wxItemContainer& combo, int size, WideString& selected);
void FillKomiCombo(wxItemContainer& combo);
void FillRulesCombo(wxItemContainer& combo, const WideString& text);
// "<Your Name>" stored in any language, in the current one; any other name as it is.
WideString ShownPlayerName(const WideString& stored);
// An encoding entry of the list ("Western European (ISO): iso-8859-1") in the user's
// language when it is one of the entries offered first; any other text as it is.
WideString ShownEncodingText(const WideString& text);
// The rules names are stored (RU, option Rules) in English and shown in the user's language:
// a stored name in its shown form, and a shown name back in its stored form. Any other text
// is left as it is.
WideString ShownRulesText(const WideString& stored);
WideString StoredRulesText(const WideString& shown);
void FillResultCombo(wxItemContainer& combo, const WideString& text);
// The current date text (even empty), today's date and "YYYY-MM-DD"; selects the first.
void FillDateCombo(wxItemContainer& combo, const WideString& dateText);
// The three usual encodings, a one-space separator and every known code page, appended to
// what the combo box holds; then selects text.
void FillEncodingCombo(wxItemContainer& combo, const WideString& text);
