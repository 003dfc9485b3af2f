// The edit-translation and find-text dialogs.

#include "dialogs/TranslationDialogs.h"

#include "commands/UserInterface.h"
#include "dialogs/WxLayoutSurface.h"
#include "dialogs/layout/BoxKinds.h"
#include "foundation/Options.h"
#include "foundation/Translation.h"
#include "foundation/TranslationTable.h"

#include <wx/textctrl.h>

namespace {

// The multi-line edits break lines at line feeds alone: a carriage return typed or pasted
// from elsewhere is dropped before the text is stored.
WideString WithoutCr(const WideString& text)
{
    // A pasted "a\r\nb" is stored as "a\nb"; a lone carriage return vanishes without leaving a
    // break, so "a\rb" becomes "ab".
    WideString out;
    for (int i = 0; i < text.Length(); ++i)
        if (text[i] != u'\r')
            out += text[i];
    return out;
}

} // namespace

// ---- EditTransDialog

EditTransDialog::EditTransDialog(UserInterface& owner, TranslationTable& table, int id, int language, bool idReadOnly)
    : MivorelDialogImpl(owner), table(&table), language(language), textId(id), idReadOnly(idReadOnly)
{
    GetNativeLanguageName(language, languageName);
    englishText = table.GetText(id, Lang::English);
    // An entry that has no text in this language leaves translatedText empty, so its edit opens
    // blank.
    if (table.HasText(id, language))
        translatedText = table.GetText(id, language);
    // Without a note the table answers the English text.
    if (table.HasText(id, Lang::Notes))
        noteText = table.GetText(id, Lang::Notes);
    // The merged texts are only there to be compared: Exchange shows them beside the current ones,
    // but Apply never writes them to the table.
    mergedEnglish = table.GetOriginalText(id, Lang::English);
    mergedTranslation = table.GetOriginalText(id, language);
    mergedNote = table.GetOriginalText(id, Lang::Notes);
}

bool EditTransDialog::OnInitDialog()
{
    PrepareDialog(Owner(), *this, IDD, true);
    // The texts go in before the layout, so that the language name is measured.
    DoDataExchange(false);
    LayoutDialog();
    // An entry without English text starts in the English edit, any other in the translation. The
    // whole text is selected, so typing replaces it.
    if (auto* edit = dynamic_cast<wxTextCtrl*>(Control(englishText.IsEmpty() ? EnglishId : TranslatedId))) {
        edit->SetFocus();
        edit->SelectAll();
    }
    // With a read-only id, Apply stores under the id the dialog was opened for.
    if (auto* id = dynamic_cast<wxTextCtrl*>(Control(IdId)))
        id->SetEditable(!idReadOnly);
    return true;
}

void EditTransDialog::LayoutDialog()
{
    using namespace BoxLayout;
    WxLayoutSurface surface(*this);
    TopBox top(surface, IDD, true);
    // The four groups form two columns: the current texts on the left and the merged ones on the
    // right, each with a common left and right edge across the three rows.
    BoxGroup leftStart(LeftEdge), leftEnd(RightEdge), rightStart(LeftEdge), rightEnd(RightEdge);
    RowsBox rows(&top);
    SequenceBox idRow(&rows);
    StaticBox idLabel(&idRow, 2470);
    EditBox idEdit(&idRow, IdId, 60);
    StaticBox englishLabel(&rows, 2474);
    ColsBox englishRow(&rows);
    EditBox english(&englishRow, EnglishId, 180, &leftStart);
    EditBox mergedEnglishBox(&englishRow, MergedEnglishId, 180, &rightStart);
    SequenceBox translationHead(&rows);
    StaticBox translationLabel(&translationHead, 2476);
    SpaceBox headGap(&translationHead, 0);
    DynamicBox name(&translationHead, LanguageNameId);
    ColsBox translationRow(&rows);
    EditBox translated(&translationRow, TranslatedId, 180, &leftStart);
    EditBox mergedTranslationBox(&translationRow, MergedTranslationId, 180, &rightStart);
    StaticBox noteLabel(&rows, 2478);
    ColsBox noteRow(&rows);
    EditBox note(&noteRow, NoteId, 180, &leftStart);
    EditBox mergedNoteBox(&noteRow, MergedNoteId, 180, &rightStart);
    // The constructor takes a single group, so the right edge is joined here. It must come second:
    // aligning left edges resets each box to its natural width, and aligning right edges then
    // stretches it.
    for (EditBox* edit : {&english, &translated, &note}) {
        edit->height = 36;
        edit->JoinGroup(leftEnd);
    }
    for (EditBox* edit : {&mergedEnglishBox, &mergedTranslationBox, &mergedNoteBox}) {
        edit->height = 36;
        edit->JoinGroup(rightEnd);
    }
    AlignRowsBox buttons(&top);
    ButtonBox ok(&buttons, 1);
    ButtonBox cancel(&buttons, 2);
    // Comes last because measuring needs the whole tree and all group members in place.
    top.DoLayout(true);
}

void EditTransDialog::Exchange(ExchangeList& list)
{
    // The id is confined to 1 to 5999, the range the table keeps.
    list.Int(IdId, textId, FirstId, LastId);
    list.Text(LanguageNameId, languageName);
    list.Text(EnglishId, englishText);
    list.Text(TranslatedId, translatedText);
    list.Text(NoteId, noteText);
    list.Text(MergedEnglishId, mergedEnglish);
    list.Text(MergedTranslationId, mergedTranslation);
    list.Text(MergedNoteId, mergedNote);
}

bool EditTransDialog::Apply()
{
    englishText = WithoutCr(englishText);
    translatedText = WithoutCr(translatedText);
    noteText = WithoutCr(noteText);
    table->SetText(textId, englishText, Lang::English);
    // With English as the language, both edits were filled from the same entry; storing
    // translatedText as well would overwrite what was just typed in the English edit.
    if (language != Lang::English)
        table->SetText(textId, translatedText, language);
    table->SetNote(textId, noteText);
    return true;
}

// ---- FindTransDialog

FindTransDialog::FindTransDialog(UserInterface& owner) : MivorelDialogImpl(owner)
{
    findText = GetStringOption(Opt::TransFindText);
}

void FindTransDialog::LayoutDialog()
{
    using namespace BoxLayout;
    WxLayoutSurface surface(*this);
    // A horizontal top box puts the label and edit side by side with the column of buttons.
    TopBox top(surface, IDD, true);
    RowsBox rows(&top);
    StaticBox label(&rows, 2490);
    EditBox text(&rows, TextId, 142);
    AlignRowsBox buttons(&top);
    ButtonBox ok(&buttons, 1);
    ButtonBox cancel(&buttons, 2);
    top.DoLayout(true);
}

bool FindTransDialog::Apply()
{
    // The constructor reads this option back, so the next dialog opens with the text last
    // confirmed.
    SetStringOption(Opt::TransFindText, findText);
    return true;
}
