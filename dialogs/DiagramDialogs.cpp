// The diagram settings and insert-diagram dialogs.

#include "dialogs/DiagramDialogs.h"

#include "commands/DiagramCommands.h"
#include "commands/OptionCommands.h"
#include "commands/TreeEditCommands.h"
#include "commands/UserInterface.h"
#include "dialogs/DialogControls.h"
#include "dialogs/DialogText.h"
#include "dialogs/WxLayoutSurface.h"
#include "dialogs/layout/BoxKinds.h"
#include "foundation/Options.h"
#include "records/GameRecord.h"
#include "records/Property.h"
#include "records/PropertyValues.h"

#include <wx/radiobut.h>
#include <wx/textctrl.h>

using namespace BoxLayout;

namespace {

// Edits the diagram of the current node and gathers the choices for new diagrams. DiagramDialog
// takes a snapshot of the node and the options when built and decodes it into its fields; from
// then on a bound control event leads to SaveAndApply, which saves the controls, encodes the
// fields and performs a DiagramCmd if the node differs. Closing with 2 plays the snapshot back,
// any other close goes through SaveAndApply once more. NewDiagramDialog changes no diagram itself:
// it holds the choices and enables the controls that suit the chosen button.
enum : int
{
    kName = 1633, kStartEdit = 1637, kStartAt = 1645, kDefaults = 1632,
};

// Bits of the diagram flags word.
enum : int
{
    // The kNo bits work in reverse: a set bit turns the feature off, so Decode and Encode negate
    // showName, listMoves and hoshi and take the other checks straight.
    kAlwaysSet = 0x0101, kNoName = 0x2, kNoMoveList = 0x4, kNoHoshi = 0x200, kMoveRange = 0x1000,
    kRepeatLast = 0x2000, kSmallStones = 0x4000, kUseDefaults = 0x8000,
};

const int kCheckIds[] = {1640, 1643, 1636, 1644, 1647, 1642};
const int kNumberingIds[] = {1639, 1631, 1635, 1645};

WideString DiagramName(Node node)
{
    auto* figure = dynamic_cast<IntTextProperty*>(node.FindProp(Prop::FG));
    return figure ? figure->Text() : WideString();
}

} // namespace

DiagramDialog::DiagramDialog(UserInterface& owner) : MivorelDialogImpl(owner)
{
    Node node = owner.GetCurrentGame();
    m_openName = DiagramName(node);
    name = m_openName;
    int printMode = 0;
    GetDiagramFlags(node, printMode);
    // The word is read from FG itself, not taken from the GetDiagramFlags call above, so that
    // Restore can write back what was stored. Without an FG of this type it stays 0.
    if (auto* figure = dynamic_cast<IntTextProperty*>(node.FindProp(Prop::FG)))
        m_openFlags = figure->Value();
    m_openPrintMode = printMode;
    m_openHadPrintMode = node.HasProp(Prop::PM);
    m_openStart = node.GetIntProp(Prop::MN);
    m_openFlagsOption = GetOption(Opt::DiagramFlags);
    m_openPrintOption = GetOption(Opt::PrintNumbers);
    Decode(m_openFlags, m_openPrintMode, m_openStart);
}

void DiagramDialog::Decode(int flags, int printMode, int start)
{
    useDefaults = 0;
    // With this bit the rest of the word is ignored: 0x8002 does not hide the name unless the
    // default flags do.
    if (flags & kUseDefaults) {
        flags = GetOptionDefault(Opt::DiagramFlags) | kUseDefaults;
        useDefaults = 1;
    }
    repeatLastMove = (flags & kRepeatLast) ? 1 : 0;
    showName = (flags & kNoName) ? 0 : 1;
    listMoves = (flags & kNoMoveList) ? 0 : 1;
    smallStones = (flags & kSmallStones) ? 1 : 0;
    moveRange = (flags & kMoveRange) ? 1 : 0;
    hoshi = (flags & kNoHoshi) ? 0 : 1;
    startNumber = start;
    // A start number wins over the print mode: start 25 gives numbering 3 even with print mode 1,
    // while start 0 with print mode 2 gives 2.
    numbering = start != 0 ? 3 : printMode;
}

void DiagramDialog::Encode(int& flags, int& printMode, int& start) const
{
    // The word is built afresh, not from the node's old one. With showName and hoshi off,
    // listMoves on and the other checks off, it comes to 0x0303.
    flags = kAlwaysSet;
    if (repeatLastMove)
        flags |= kRepeatLast;
    if (!showName)
        flags |= kNoName;
    if (!listMoves)
        flags |= kNoMoveList;
    if (smallStones)
        flags |= kSmallStones;
    if (moveRange)
        flags |= kMoveRange;
    if (!hoshi)
        flags |= kNoHoshi;
    // The bit is set only while the checks equal the default flags. useDefaults itself is not
    // cleared, so taking back a change brings the bit back.
    if (useDefaults && flags == GetOptionDefault(Opt::DiagramFlags))
        flags |= kUseDefaults;
    // Reverse of Decode: numbering 3 with startNumber 25 gives print mode 1 and start 25;
    // numbering 2 gives print mode 2 and start 0, whatever startNumber holds.
    printMode = numbering == 3 ? 1 : numbering;
    start = numbering == 3 ? startNumber : 0;
}

void DiagramDialog::Exchange(ExchangeList& list)
{
    list.Text(kName, name);
    list.Check(1640, repeatLastMove);
    list.Check(1643, showName);
    list.Check(1636, listMoves);
    list.Check(1644, smallStones);
    list.Check(1647, moveRange);
    list.Check(1642, hoshi);
    list.Radio(1639, numbering);
}

void DiagramDialog::LayoutDialog()
{
    WxLayoutSurface surface(*this);
    TopBox top(surface, IDD, false);
    BoxGroup right(RightEdge);
    ColsBox nameRow(&top, &right);
    RowsBox nameBox(&nameRow);
    StaticBox nameLabel(&nameBox, 1634);
    EditBox nameEdit(&nameBox, kName, 100);
    AlignRowsBox buttons(&nameRow);
    ButtonBox ok(&buttons, 1, &right);
    ButtonBox cancel(&buttons, 2, &right);
    GroupBox caption(&top, 1641, false, &right);
    CheckBox showNameBox(&caption, 1643);
    CheckBox rangeBox(&caption, 1647);
    CheckBox listBox(&caption, 1636);
    GroupBox board(&top, 1646, false, &right);
    CheckBox repeatBox(&board, 1640);
    CheckBox smallBox(&board, 1644);
    CheckBox hoshiBox(&board, 1642);
    GroupBox numberingFrame(&top, 1638, false, &right);
    RadioBox none(&numberingFrame, 1639);
    RadioBox current(&numberingFrame, 1631);
    RadioBox lastTwo(&numberingFrame, 1635);
    RadioSeqBox startRow(&numberingFrame);
    RadioBox startAt(&startRow, kStartAt);
    EditBox startEdit(&startRow, kStartEdit, 30);
    RowsBox defaultsRow(&top);
    ButtonBox defaults(&defaultsRow, kDefaults);
    top.DoLayout(false);
}

void DiagramDialog::FillControls()
{
    LoadStartNumber();
    for (int id : kCheckIds)
        OnCommand(id, wxEVT_CHECKBOX, "OnApply", [this] { SaveAndApply(); });
    for (int id : kNumberingIds)
        OnCommand(id, wxEVT_RADIOBUTTON, "OnApply", [this] { SaveAndApply(); });
    // Typing in the name field is not bound here; a new name reaches the node with the next
    // SaveAndApply, at the latest on OK.
    OnCommand(kStartEdit, wxEVT_TEXT, "OnApply", [this] { SaveAndApply(); });
    OnCommand(kDefaults, wxEVT_BUTTON, "OnDefaults", [this] { OnDefaults(); });
}

// The start number shows only when it is not 0, so the field stays empty otherwise.
void DiagramDialog::LoadStartNumber()
{
    if (auto* edit = dynamic_cast<wxTextCtrl*>(Control(kStartEdit)))
        edit->ChangeValue(startNumber != 0 ? wxString::Format("%d", startNumber) : wxString());
}

void DiagramDialog::EnableControls()
{
    auto* startAt = dynamic_cast<wxRadioButton*>(Control(kStartAt));
    EnableDlgItem(*this, kStartEdit, startAt && startAt->GetValue());
}

bool DiagramDialog::SaveAndApply()
{
    DoDataExchange(true);
    int start = 0;
    if (wxWindow* edit = Control(kStartEdit)) {
        if (!ParseDialogInt(ControlTextOf(*edit), start)) {
            OnDataExchangeError(kStartEdit, true);
            return false;
        }
    }
    startNumber = start;
    EnableControls();
    int flags = 0, printMode = 0;
    Encode(flags, printMode, start);
    Node node = Owner().GetCurrentGame();
    int nodePrintMode = 0;
    const int nodeFlags = GetDiagramFlags(node, nodePrintMode);
    // When nothing differs no command runs and m_applied keeps its value, so OK right after an
    // applied change performs nothing more.
    if (flags == nodeFlags && printMode == nodePrintMode && start == node.GetIntProp(Prop::MN) &&
        name == DiagramName(node))
        return true;
    DiagramCmd command(&Owner(), name, flags, printMode, start);
    Owner().Perform(command);
    m_applied = true;
    return true;
}

void DiagramDialog::OnDefaults()
{
    WideString keptName = name;
    Decode(GetOptionDefault(Opt::DiagramFlags), GetOptionDefault(Opt::PrintNumbers), 0);
    name = keptName;
    // The controls must show the defaults before SaveAndApply, which reads them back into the
    // fields and would otherwise bring the old values back.
    DoDataExchange(false);
    LoadStartNumber();
    SaveAndApply();
}

// Cancel: the node gets back its FG, PM and MN as they were, and the diagram options the
// values they had, when anything was applied while the dialog was open.
void DiagramDialog::Restore()
{
    if (!m_applied)
        return;
    // Like SaveAndApply, this acts on the owner's current node, which must still be the one the
    // constructor read.
    DiagramCmd command(&Owner(), m_openName, m_openFlags, m_openPrintMode, m_openStart);
    Owner().Perform(command);
    if (!m_openHadPrintMode) {
        DeletePropsCmd removePrintMode(&Owner());
        removePrintMode.SetProperty(Prop::PM);
        removePrintMode.Nodes().Append(Owner().GetCurrentGame().Handle());
        Owner().Perform(removePrintMode);
    }
    // Written after the commands, so whatever those did to these two options is replaced.
    SetOption(Opt::DiagramFlags, m_openFlagsOption);
    SetOption(Opt::PrintNumbers, m_openPrintOption);
    PerformOptionsCmd(Owner());
}

void DiagramDialog::OnCloseCmd(int controlId)
{
    if (controlId == 2) {
        Restore();
        EndDialog(2);
        return;
    }
    // A start number that does not read keeps the dialog open.
    if (SaveAndApply())
        EndDialog(1);
}

NewDiagramDialog::NewDiagramDialog(UserInterface& owner)
    : MivorelDialogImpl(owner), choice(GetOption(Opt::DiagramIndex)), moves(GetOption(Opt::DiagramSplitMoves)),
      diagrams(GetOption(Opt::DiagramSplitDiagrams)), allGames(GetOption(Opt::DiagramAllGames) != 0 ? 1 : 0)
{
    // A stored choice that names no button would leave none chosen.
    if (choice < 0 || choice > 5)
        choice = 0;
}

void NewDiagramDialog::LayoutDialog()
{
    WxLayoutSurface surface(*this);
    TopBox top(surface, IDD, true);
    BoxGroup right(RightEdge);
    RowsBox rows(&top);
    GroupBox single(&rows, 1811, false, &right);
    ColsBox singleRow(&single);
    RowsBox singleRadios(&singleRow);
    RadioBox before(&singleRadios, 1800);
    RadioBox after(&singleRadios, 1801);
    RadioBox variation(&singleRadios, 1802);
    SpaceBox gap(&singleRow, 0);
    RowsBox nameBox(&singleRow);
    StaticBox nameLabel(&nameBox, 1809);
    EditBox nameEdit(&nameBox, 1808, 100);
    GroupBox multiple(&rows, 1810, false, &right);
    RadioSeqBox everyRow(&multiple);
    RadioBox every(&everyRow, 1803);
    EditBox movesEdit(&everyRow, 1815, 30);
    StaticBox movesLabel(&everyRow, 1816);
    RadioSeqBox intoRow(&multiple);
    RadioBox into(&intoRow, 1804);
    EditBox diagramsEdit(&intoRow, 1813, 30);
    StaticBox diagramsLabel(&intoRow, 1814);
    RadioBox branches(&multiple, 1805);
    HorLineBox line(&multiple, 1817, &right);
    CheckBox allGamesBox(&multiple, 1807);
    AlignRowsBox buttons(&top);
    ButtonBox ok(&buttons, 1);
    ButtonBox cancel(&buttons, 2);
    top.DoLayout(true);
}

void NewDiagramDialog::FillControls()
{
    // The six buttons have consecutive ids, which this loop and EnableControls rely on; a button
    // outside 1800 to 1805 would go unseen by both.
    for (int id = 1800; id <= 1805; ++id)
        OnCommand(id, wxEVT_RADIOBUTTON, "EnableControls", [this] { EnableControls(); });
}

// Subtracting 1800 gives the same numbering as choice. With 1804 chosen, checked is 4: field 1813
// is enabled, 1815 and the name pair 1808 and 1809 are not, and the all-games box is enabled if
// the record holds at least two games. With no button chosen, checked stays -1 and single is
// false.
void NewDiagramDialog::EnableControls()
{
    int checked = -1;
    for (int id = 1800; id <= 1805; ++id)
        if (auto* radio = dynamic_cast<wxRadioButton*>(Control(id)); radio && radio->GetValue())
            checked = id - 1800;
    const bool single = checked >= 0 && checked <= 2;
    EnableDlgItem(*this, 1815, checked == 3);
    EnableDlgItem(*this, 1813, checked == 4);
    EnableDlgItem(*this, 1809, single);
    EnableDlgItem(*this, 1808, single);
    EnableDlgItem(*this, 1807, !single && Owner().Record().Games().Count() >= 2);
}
