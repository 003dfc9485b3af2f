// The node editing dialogs.

#include "dialogs/NodeEditDialogs.h"

#include "commands/TreeEditCommands.h"
#include "commands/UserInterface.h"
#include "dialogs/WxLayoutSurface.h"
#include "dialogs/layout/BoxKinds.h"
#include "foundation/Options.h"

#include <wx/checkbox.h>
#include <wx/textctrl.h>

using namespace BoxLayout;

namespace {

// Enables the radio of each choice whose command the owner would perform; a stored choice
// that is not enabled becomes the first enabled one (it stays when none is).
template <class Cmd>
void EnableCommandChoices(MivorelDialogBase& dialog, const int (&radios)[3], int& choice)
{
    int firstEnabled = -1;
    bool choiceEnabled = false;
    for (int i = 0; i < 3; ++i) {
        // The index serves as the command's argument, the radio's place in radios and the value
        // kept in choice, so the ids must stand in the order of the command's own choices.
        Cmd command(&dialog.Owner(), i);
        const bool enabled = dialog.Owner().IsEnabled(command);
        EnableDlgItem(dialog, radios[i], enabled);
        // Only the lowest enabled index is kept; later enabled ones leave it alone.
        if (enabled && firstEnabled < 0)
            firstEnabled = i;
        if (enabled && i == choice)
            choiceEnabled = true;
    }
    // With choice 2 and only command 1 allowed, firstEnabled is 1 and choice becomes 1. A stored
    // value outside 0 to 2 matches no index, so it is replaced in the same way.
    if (!choiceEnabled && firstEnabled >= 0)
        choice = firstEnabled;
}

} // namespace

void NodeNameDialog::LayoutDialog()
{
    WxLayoutSurface surface(*this);
    TopBox top(surface, IDD, true);
    RowsBox rows(&top);
    StaticBox label(&rows, 1291);
    EditBox edit(&rows, 1290, 142);
    AlignRowsBox buttons(&top);
    ButtonBox ok(&buttons, 1);
    ButtonBox cancel(&buttons, 2);
    top.DoLayout(true);
}

// The option only gives the starting choice. Neither this class nor EnableChoices writes it back,
// so a choice moved off a disabled radio changes the field alone.
DeleteNodesDialog::DeleteNodesDialog(UserInterface& owner)
    : MivorelDialogImpl(owner), deleteChoice(GetOption(Opt::DeleteNodesIndex))
{
}

void DeleteNodesDialog::LayoutDialog()
{
    WxLayoutSurface surface(*this);
    TopBox top(surface, IDD, true);
    RowsBox rows(&top);
    RadioBox branches(&rows, 1750);
    RadioBox rest(&rows, 1751);
    RadioBox branch(&rows, 1752);
    AlignRowsBox buttons(&top);
    ButtonBox ok(&buttons, 1);
    ButtonBox cancel(&buttons, 2);
    top.DoLayout(true);
}

// Changes the enabled states and the field, but checks no radio itself: the checked one follows
// from deleteChoice through Exchange.
void DeleteNodesDialog::EnableChoices()
{
    static const int radios[3] = {1750, 1751, 1752};
    EnableCommandChoices<DeleteNodesCmd>(*this, radios, deleteChoice);
}

InsertNodeDialog::InsertNodeDialog(UserInterface& owner)
    : MivorelDialogImpl(owner), insertChoice(GetOption(Opt::InsertNodeIndex))
{
}

bool InsertNodeDialog::OnInitDialog()
{
    MivorelDialogImpl::OnInitDialog();
    // The cast gives null when the control is missing or is no text field; the dialog then opens
    // without the preset focus.
    if (auto* edit = dynamic_cast<wxTextCtrl*>(Control(1836))) {
        edit->SetFocus();
        edit->SelectAll();
    }
    return true;
}

void InsertNodeDialog::LayoutDialog()
{
    WxLayoutSurface surface(*this);
    TopBox top(surface, IDD, true);
    // Shared by the frame and the name field, so that their right edges line up although they sit
    // in different rows.
    BoxGroup right(RightEdge);
    RowsBox rows(&top);
    GroupBox frame(&rows, 1831, false, &right);
    RadioBox before(&frame, 1832);
    RadioBox alternate(&frame, 1833);
    RadioBox after(&frame, 1834);
    SpaceBox space(&rows, 4);
    ColsBox nameRow(&rows);
    StaticBox label(&nameRow, 1835);
    EditBox edit(&nameRow, 1836, 100, &right);
    AlignRowsBox buttons(&top);
    ButtonBox ok(&buttons, 1);
    ButtonBox cancel(&buttons, 2);
    top.DoLayout(true);
}

void InsertNodeDialog::EnableChoices()
{
    static const int radios[3] = {1832, 1833, 1834};
    EnableCommandChoices<InsertNodeCmd>(*this, radios, insertChoice);
}

// Any nonzero option counts as on: a stored 5 becomes 1, the value of a ticked box.
MoveNumberDialog::MoveNumberDialog(UserInterface& owner)
    : MivorelDialogImpl(owner), useRange(GetOption(Opt::FindInRange) != 0 ? 1 : 0),
      fromMove(GetOption(Opt::FindFromNumber)), toMove(GetOption(Opt::FindToNumber))
{
    OnCommand(1846, wxEVT_CHECKBOX, "OnRangeClicked", [this] { EnableControls(); });
}

void MoveNumberDialog::LayoutDialog()
{
    WxLayoutSurface surface(*this);
    TopBox top(surface, IDD, true);
    // Lines up the left edges of both number fields, whatever the widths of their labels.
    BoxGroup left(LeftEdge);
    RowsBox rows(&top);
    CheckBox range(&rows, 1846);
    SequenceBox fromRow(&rows);
    SpaceBox fromIndent(&fromRow, 0);
    StaticBox fromLabel(&fromRow, 1842);
    EditBox fromEdit(&fromRow, 1843, 40, &left);
    SequenceBox toRow(&rows);
    SpaceBox toIndent(&toRow, 0);
    StaticBox toLabel(&toRow, 1844);
    EditBox toEdit(&toRow, 1845, 40, &left);
    AlignRowsBox buttons(&top);
    ButtonBox ok(&buttons, 1);
    ButtonBox cancel(&buttons, 2);
    top.DoLayout(true);
}

void MoveNumberDialog::EnableControls()
{
    // Reads the box itself and not useRange: after a click the field still holds the old state
    // until the next exchange.
    wxWindow* check = Control(1846);
    auto* box = dynamic_cast<wxCheckBox*>(check);
    const bool on = box && box->GetValue();
    for (int id : {1842, 1843, 1844, 1845})
        EnableDlgItem(*this, id, on);
}
