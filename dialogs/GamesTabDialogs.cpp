// The games-tab and column dialogs.

#include "dialogs/GamesTabDialogs.h"

#include "commands/UserInterface.h"
#include "dialogs/FilterDialog.h"
#include "dialogs/WrappedLabels.h"
#include "dialogs/WxLayoutSurface.h"
#include "dialogs/layout/BoxKinds.h"
#include "foundation/Options.h"
#include "foundation/TranslationTable.h"
#include "library/GamesTab.h"
#include "records/Property.h"

#include <wx/combobox.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

namespace {

// Every registered property with a display name but the header rows of the info tree.
void FillAllPropertiesCombo(wxItemContainer& combo)
{
    // Makes a second call refill the list instead of doubling its entries.
    combo.Clear();
    // Stops before the numbers from FirstDynamic on, so dynamic properties are not offered.
    for (int number = 0; number < Prop::FirstDynamic; ++number) {
        const uint32_t flags = PropertyFlags(number);
        // The Header flag alone drops a property; one that has the top bit (0x80000000) set as
        // well is kept.
        if ((flags & PropFlag::Header) && !(flags & 0x80000000u))
            continue;
        AddPropertyComboItem(combo, number);
    }
}

// Selects the content along with the focus, so that typing replaces it. Text fields and combo
// boxes need separate casts because the control arrives as a plain window; another kind of control
// gets the focus only, and an id without a control is ignored.
void FocusWholeText(MivorelDialogBase& dialog, int id)
{
    wxWindow* control = dialog.Control(id);
    if (!control)
        return;
    control->SetFocus();
    if (auto* edit = dynamic_cast<wxTextCtrl*>(control))
        edit->SelectAll();
    else if (auto* combo = dynamic_cast<wxComboBox*>(control))
        combo->SelectAll();
}

} // namespace

// ---- AddColumnDialog

AddColumnDialog::AddColumnDialog(UserInterface& owner) : MivorelDialogImpl(owner)
{
    // Preselects the kind from the option: 0 is a property column, 1 a tag column, and any other
    // non-zero value counts as 1.
    columnKind = GetOption(Opt::AddColumnTag) != 0 ? 1 : 0;
}

void AddColumnDialog::LayoutDialog()
{
    using namespace BoxLayout;
    // Has to come before the layout, which measures the label with its line breaks. The width of
    // 160 is the same as that of the note's box below; change both together.
    WrapLabel(*this, 2216, 160);
    WxLayoutSurface surface(*this);
    TopBox top(surface, IDD, true);
    // Puts both combo boxes and the note on one left edge, which the indents before the combo
    // boxes move in from the radio buttons.
    BoxGroup lists(LeftEdge);
    RowsBox rows(&top);
    RadioBox propertyRadio(&rows, PropertyRadioId);
    SequenceBox propertyRow(&rows);
    SpaceBox propertyIndent(&propertyRow, 0);
    ComboBox property(&propertyRow, PropertyId, 160, 30, &lists);
    SpaceBox gap(&rows, 3);
    RadioBox tagRadio(&rows, TagRadioId);
    SequenceBox tagRow(&rows);
    SpaceBox tagIndent(&tagRow, 0);
    ComboBox tag(&tagRow, TagId, 160, 30, &lists);
    SpaceBox gap2(&rows, 3);
    MultiLineBox note(&rows, 2216, 160, &lists);
    AlignRowsBox buttons(&top);
    ButtonBox ok(&buttons, 1);
    ButtonBox cancel(&buttons, 2);
    top.DoLayout(true);
    // Both buttons share one handler, which needs no word on which was pressed: UpdateControls
    // reads the state from the property button.
    for (int id : {int(PropertyRadioId), int(TagRadioId)})
        OnCommand(id, wxEVT_RADIOBUTTON, "UpdateControls", [this] { UpdateControls(); });
}

// The property list is the same for every tab, while the tags offered are those of the current
// tab. The two lists are filled independently, so one missing control does not keep the other from
// being filled.
void AddColumnDialog::FillControls()
{
    if (auto* combo = dynamic_cast<wxItemContainer*>(Control(PropertyId)))
        FillAllPropertiesCombo(*combo);
    if (auto* combo = dynamic_cast<wxItemContainer*>(Control(TagId)))
        AddTagComboItems(*combo, CurrentTabTags(Owner()));
}

bool AddColumnDialog::OnInitDialog()
{
    MivorelDialogImpl::OnInitDialog();
    // Reads the radio button, so it has to follow the base initialisation. It also places the
    // first focus, in the combo box of the preselected kind.
    UpdateControls();
    return true;
}

void AddColumnDialog::Exchange(ExchangeList& list)
{
    list.Text(TagId, tagText);
    // Named by the first button of the group; the value is the position of the chosen one, 0 for
    // the property and 1 for the tag. Both texts are exchanged whatever the choice, so the caller
    // has to go by columnKind to know which one counts.
    list.Radio(PropertyRadioId, columnKind);
    list.Text(PropertyId, propertyText);
}

// Keeps exactly one of the two combo boxes enabled; without a property button the tag side wins.
// The focus is moved last, because a disabled control cannot take it.
void AddColumnDialog::UpdateControls()
{
    auto* propertyRadio = dynamic_cast<wxRadioButton*>(Control(PropertyRadioId));
    const bool byProperty = propertyRadio && propertyRadio->GetValue();
    EnableDlgItem(*this, PropertyId, byProperty);
    EnableDlgItem(*this, TagId, !byProperty);
    FocusWholeText(*this, byProperty ? PropertyId : TagId);
}

// ---- RenameColumnDialog

RenameColumnDialog::RenameColumnDialog(UserInterface& owner, const WideString& columnName,
                                       const WideString& columnProperty)
    : MivorelDialogImpl(owner), columnName(columnName), columnProperty(columnProperty)
{
}

void RenameColumnDialog::LayoutDialog()
{
    using namespace BoxLayout;
    WxLayoutSurface surface(*this);
    TopBox top(surface, IDD, true);
    RowsBox rows(&top);
    StaticBox propertyLabel(&rows, 2224);
    SequenceBox propertyRow(&rows);
    SpaceBox propertyIndent(&propertyRow, 0);
    EditBox property(&propertyRow, PropertyId, 160);
    SpaceBox gap(&rows, 3);
    StaticBox nameLabel(&rows, 2222);
    SequenceBox nameRow(&rows);
    SpaceBox nameIndent(&nameRow, 0);
    EditBox name(&nameRow, NameId, 160);
    AlignRowsBox buttons(&top);
    ButtonBox ok(&buttons, 1);
    ButtonBox cancel(&buttons, 2);
    top.DoLayout(true);
}

bool RenameColumnDialog::OnInitDialog()
{
    MivorelDialogImpl::OnInitDialog();
    // The name is what this dialog is opened to change, so it gets the focus although the property
    // field comes first in the layout.
    FocusWholeText(*this, NameId);
    return true;
}

void RenameColumnDialog::Exchange(ExchangeList& list)
{
    list.Text(NameId, columnName);
    list.Text(PropertyId, columnProperty);
}

// ---- AddTabDialog

AddTabDialog::AddTabDialog(UserInterface& owner) : MivorelDialogImpl(owner) {}

void AddTabDialog::LayoutDialog()
{
    using namespace BoxLayout;
    WxLayoutSurface surface(*this);
    TopBox top(surface, IDD, true);
    RowsBox rows(&top);
    SequenceBox nameRow(&rows);
    StaticBox nameLabel(&nameRow, 2284);
    EditBox name(&nameRow, NameId, 120);
    // The two radio buttons are children of this box, so they are placed inside its frame and not
    // as rows of their own.
    GroupBox type(&rows, 2283, false);
    RadioBox games(&type, GamesId);
    RadioBox problems(&type, ProblemsId);
    AlignRowsBox buttons(&top);
    ButtonBox ok(&buttons, 1);
    ButtonBox cancel(&buttons, 2);
    top.DoLayout(true);
}

void AddTabDialog::Exchange(ExchangeList& list)
{
    // Counted from GamesId, so tabKind is 0 for games and 1 for problems.
    list.Radio(GamesId, tabKind);
    list.Text(NameId, tabName);
}

// ---- EditTabDialog

EditTabDialog::EditTabDialog(UserInterface& owner, int kind, const WideString& name, int duplicateMode, bool askSave,
                             bool askDelete)
    : MivorelDialogImpl(owner), kind(kind), kindText(GamesTabKindName(kind)), tabName(name),
      detectDuplicates(duplicateMode != 0 ? 1 : 0), duplicateAction(duplicateMode == 2 ? 1 : 0),
      askSave(askSave ? 1 : 0), askDelete(askDelete ? 1 : 0)
{
}

// Reverses the split made in the constructor, where mode 0 gives detect 0 and action 0, mode 1
// gives 1 and 0, and mode 2 gives 1 and 1. Mode 2 thus comes back as 2. With detection switched
// off the result is 0 even if the marking button is still chosen.
int EditTabDialog::DuplicateMode() const
{
    if (!detectDuplicates)
        return 0;
    return duplicateAction == 1 ? 2 : 1;
}

void EditTabDialog::LayoutDialog()
{
    using namespace BoxLayout;
    WxLayoutSurface surface(*this);
    TopBox top(surface, IDD, true);
    // The kind and name fields join both groups, so they start and end together; the two frames
    // join only the right one and end level with the fields.
    BoxGroup leftEdge(LeftEdge), rightEdge(RightEdge);
    RowsBox rows(&top);
    SequenceBox kindRow(&rows);
    StaticBox kindLabel(&kindRow, 2302);
    EditBox kindEdit(&kindRow, KindId, 120, &leftEdge);
    kindEdit.JoinGroup(rightEdge);
    SequenceBox nameRow(&rows);
    StaticBox nameLabel(&nameRow, 2304);
    EditBox nameEdit(&nameRow, NameId, 120, &leftEdge);
    nameEdit.JoinGroup(rightEdge);
    GroupBox duplicates(&rows, 2308, false, &rightEdge);
    CheckBox detect(&duplicates, DetectId);
    // Each radio button sits in a row of its own behind an indent, which shows that it depends on
    // the check box above.
    RadioSeqBox hideRow(&duplicates);
    SpaceBox hideIndent(&hideRow, 0);
    RadioBox hide(&hideRow, HideId);
    RadioSeqBox markRow(&duplicates);
    SpaceBox markIndent(&markRow, 0);
    RadioBox mark(&markRow, MarkId);
    GroupBox alerts(&rows, 2316, false, &rightEdge);
    CheckBox askSaveBox(&alerts, AskSaveId);
    CheckBox askDeleteBox(&alerts, AskDeleteId);
    AlignRowsBox buttons(&top);
    ButtonBox ok(&buttons, 1);
    ButtonBox cancel(&buttons, 2);
    top.DoLayout(true);
    // The two radio buttons follow the check box at once, not only when the dialog is confirmed.
    OnCommand(DetectId, wxEVT_CHECKBOX, "UpdateControls", [this] { UpdateControls(); });
}

bool EditTabDialog::OnInitDialog()
{
    MivorelDialogImpl::OnInitDialog();
    FocusWholeText(*this, NameId);
    return true;
}

void EditTabDialog::Exchange(ExchangeList& list)
{
    list.Text(KindId, kindText);
    list.Text(NameId, tabName);
    list.Check(DetectId, detectDuplicates);
    // 0 is hiding and 1 is marking, the value DuplicateMode tests for.
    list.Radio(HideId, duplicateAction);
    list.Check(AskSaveId, askSave);
    list.Check(AskDeleteId, askDelete);
}

// Asks the check box itself, because detectDuplicates still holds the old value until the next
// exchange. For a translation tab the two choices stay disabled whatever the box says. Disabling
// does not change which of them is chosen, so it is back when detection is switched on again.
void EditTabDialog::UpdateControls()
{
    auto* detect = dynamic_cast<wxCheckBox*>(Control(DetectId));
    const bool enable = detect && detect->GetValue() && kind != TabKind::Translation;
    EnableDlgItem(*this, HideId, enable);
    EnableDlgItem(*this, MarkId, enable);
}

// ---- EditTransTabDialog

EditTransTabDialog::EditTransTabDialog(UserInterface& owner, const WideString& name, int stringCount, int wordCount,
                                       int stringsLeft, int wordsLeft)
    : MivorelDialogImpl(owner), tabName(name), stringCount(stringCount), wordCount(wordCount),
      stringsLeft(stringsLeft), wordsLeft(wordsLeft)
{
}

// Takes both pairs of numbers from the same two counting methods: with 0 as second argument for
// the totals, with the table's language for what is left. The counts are taken once, here, and do
// not follow later changes of the table.
EditTransTabDialog::EditTransTabDialog(UserInterface& owner, const WideString& name, const TranslationTable& table)
    : EditTransTabDialog(owner, name, table.CountTexts(9, 0), table.CountWords(9, 0),
                         table.CountTexts(9, table.GetLanguage()), table.CountWords(9, table.GetLanguage()))
{
}

void EditTransTabDialog::LayoutDialog()
{
    using namespace BoxLayout;
    WxLayoutSurface surface(*this);
    TopBox top(surface, IDD, true);
    // The first group lines up the two totals, the second the two remaining counts together with
    // their heading, which therefore stands over its column without a box before it.
    BoxGroup first(LeftEdge), second(LeftEdge);
    RowsBox rows(&top);
    SequenceBox nameRow(&rows);
    StaticBox nameLabel(&nameRow, 2304);
    EditBox name(&nameRow, NameId, 120);
    SequenceBox headRow(&rows);
    StaticBox head(&headRow, 2313, false, &second);
    SequenceBox stringRow(&rows);
    StaticBox stringLabel(&stringRow, 2309);
    ReadOnlyBox strings(&stringRow, StringCountId, 50, false, &first);
    ReadOnlyBox stringsLeftBox(&stringRow, StringsLeftId, 50, false, &second);
    SequenceBox wordRow(&rows);
    StaticBox wordLabel(&wordRow, 2311);
    ReadOnlyBox words(&wordRow, WordCountId, 50, false, &first);
    ReadOnlyBox wordsLeftBox(&wordRow, WordsLeftId, 50, false, &second);
    AlignRowsBox buttons(&top);
    ButtonBox ok(&buttons, 1);
    ButtonBox cancel(&buttons, 2);
    top.DoLayout(true);
}

// The four counts are in read-only boxes, so the name is the one value the user can change. They
// are given no range, unlike an entered number, as there is no input to limit.
void EditTransTabDialog::Exchange(ExchangeList& list)
{
    list.Text(NameId, tabName);
    list.Int(StringCountId, stringCount);
    list.Int(WordCountId, wordCount);
    list.Int(StringsLeftId, stringsLeft);
    list.Int(WordsLeftId, wordsLeft);
}
