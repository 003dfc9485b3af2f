// Display and option commands: option toggles, saving the options, lookahead bits, move
// numbers, panes, the maximized board, tab colours and the partial board view.
#include "commands/OptionCommands.h"

#include <memory>

#include "commands/UserInterface.h"
#include "foundation/Options.h"
#include "records/PropertyValues.h"

namespace {

// The lookahead display bits and the option that mirrors each.
struct DisplayBit
{
    uint32_t bit;
    int option;
};

// Both directions of the mirroring run over this table: options to word in
// LookaheadWordFromOptions, word to options in SetDisplayModeCmd. A bit without a row would reach
// the contest but be lost the next time the word is built from the options.
constexpr DisplayBit DisplayBits[] = {
    {0x1, Opt::ShowMoves},        {0x4, Opt::ShowSequence},    {0x10, Opt::ShowTactics},
    {0x40, Opt::ShowGroups},      {0x80, Opt::ShowLinks},      {0x100, Opt::ShowUnsettled},
    {0x200, Opt::ShowWeakGroups}, {0x400, Opt::ShowCapture},   {0x800, Opt::ShowKo},
};

constexpr int MessageNumberAllMoves = 508;
constexpr int MessageDragRectangle = 511;
constexpr int InformationIcon = 64;
constexpr int YesNoInformation = 0x44;
// The partial-board view (VW) and the rectangle a drag in mode 17 leaves behind.
constexpr int SelectionRectangleProp = 61;
// "Number All Moves" stores this count.
constexpr int AllMovesCount = 1000;

void SaveOptions()
{
    if (Options* options = GetOptionsObject())
        options->SaveChanged();
}

// Tells a view that limits the board from an empty one, which stands for the whole board. A null
// node, a missing property and a property that is not a list all give false.
bool HasPoints(Node node, int number)
{
    auto* list = node ? dynamic_cast<ListProperty*>(node.FindProp(number)) : nullptr;
    return list && !list->Points().IsEmpty();
}

// The nearest node at or above node that holds a view, or null.
Node FindViewNode(Node node)
{
    // The node found is tested for the property once more, so a result without a view becomes
    // null.
    Node found = node ? node.FindUpWithProp(Prop::VW) : Node();
    return found && found.HasProp(Prop::VW) ? found : Node();
}

} // namespace

GamesTabDisplay* GetGamesTabDisplay(UserInterface& ui)
{
    // A cross cast from GamesTabs to an interface the same object may implement beside it, which
    // is why callers must test for null.
    return dynamic_cast<GamesTabDisplay*>(ui.Tabs());
}

int LookaheadWordFromOptions()
{
    if (!GetOption(Opt::ShowLookahead))
        return 0;
    uint32_t word = 0;
    // With only ShowMoves and ShowTactics on, the word is 0x1 | 0x10 = 0x11.
    for (const DisplayBit& entry : DisplayBits)
        if (GetOption(entry.option))
            word |= entry.bit;
    return static_cast<int>(word);
}

// --- OptionsCmd

OptionsCmd::OptionsCmd(UserInterface* ui) : Command(ui, CmdFlag::NoGameNeeded) {}

bool OptionsCmd::Perform()
{
    // Saving covers whatever options the calling command has set, so callers set all of theirs
    // before they perform this command.
    SaveOptions();
    m_owner->UpdateLookaheadDisplay();
    return true;
}

bool OptionsCmd::GetName(NarrowString& out)
{
    return WriteName(out, "OptionsCmd");
}

void PerformOptionsCmd(UserInterface& ui)
{
    OptionsCmd save(&ui);
    ui.Perform(save);
}

// --- OptionOnOffCmd<N>

OptionOnOffBase::OptionOnOffBase(UserInterface* ui, int option, bool explicitValue, bool value)
    : Command(ui, CmdFlag::NoGameNeeded), m_option(option), m_explicit(explicitValue), m_value(value)
{
}

bool OptionOnOffBase::Perform()
{
    // A toggle writes only 0 or 1: an option holding 5 becomes 0, and the next toggle makes it 1.
    const int value = m_explicit ? m_value : (GetOption(m_option) == 0 ? 1 : 0);
    SetOption(m_option, value);
    PerformOptionsCmd(*m_owner);
    return true;
}

bool OptionOnOffBase::IsChecked()
{
    return GetOption(m_option) != 0;
}

bool OptionOnOffBase::GetName(NarrowString& out)
{
    return WriteName(out, "OptionOnOffCmd");
}

namespace {

// Follow-ups and context belong to a search of an area (match area not 0) on a board of 13 x 13
// or more, and not to the matching results tab itself.
bool LibraryToggleEnabled(UserInterface& ui)
{
    GamesTabs* tabs = ui.Tabs();
    int tab = ui.GetCurrentTab();
    // The tab index is checked before TabKind and GetMatchArea use it; without tabs or a current
    // tab the toggles are disabled.
    if (!tabs || tab < 0 || tabs->TabKind(tab) == TabKind::Matching)
        return false;
    return tabs->GetMatchArea(tab) != 0 && ui.DisplayBoard().Size() >= 13;
}

} // namespace

bool LibFollowUpMovesCmd::IsEnabled()
{
    return LibraryToggleEnabled(*m_owner);
}

bool LibShowContextCmd::IsEnabled()
{
    return LibraryToggleEnabled(*m_owner);
}

bool LibSortByContextCmd::IsEnabled()
{
    return LibraryToggleEnabled(*m_owner);
}

// --- SetDisplayModeCmd

SetDisplayModeCmd::SetDisplayModeCmd(UserInterface* ui, uint32_t bits)
    : Command(ui, CmdFlag::NoGameNeeded), m_bits(bits)
{
}

// Turns the command's bits over in the word and writes the result to the contest and to the
// options. With 0x11 in force and m_bits 0x10 the word becomes 0x1, so ShowTactics goes off and
// ShowMoves stays on.
bool SetDisplayModeCmd::Perform()
{
    // The contest's word always follows the options (UpdateLookaheadDisplay and this command
    // are its only writers), so it is read back from them.
    const uint32_t word = static_cast<uint32_t>(LookaheadWordFromOptions()) ^ m_bits;
    m_owner->Record().SetDisplayMode(static_cast<int>(word));
    // Every option in the table is rewritten, not just the ones switched, so that options and word
    // agree when the word is next built.
    for (const DisplayBit& entry : DisplayBits)
        SetOption(entry.option, (word & entry.bit) ? 1 : 0);
    // The contest already has the new word, so saving is enough here and no OptionsCmd is
    // performed.
    SaveOptions();
    return true;
}

bool SetDisplayModeCmd::IsEnabled()
{
    // While ShowLookahead is off the word reads as 0, whatever the single options hold. Performing
    // the command then would clear every mirrored option outside m_bits.
    return GetOption(Opt::ShowLookahead) != 0;
}

bool SetDisplayModeCmd::IsChecked()
{
    return (static_cast<uint32_t>(LookaheadWordFromOptions()) & m_bits) != 0;
}

bool SetDisplayModeCmd::GetName(NarrowString& out)
{
    return WriteName(out, "SetDisplayModeCmd");
}

// --- ShowMoveNumberCmd

ShowMoveNumberCmd::ShowMoveNumberCmd(UserInterface* ui, int count, bool mark)
    : Command(ui, CmdFlag::NoGameNeeded), m_count(count), m_mark(mark)
{
}

bool ShowMoveNumberCmd::Perform()
{
    // The toggle touches only the on/off option, so the count and the mark setting return
    // unchanged when numbers are shown again.
    if (m_count == -1)
        SetOption(Opt::ShowMoveNumber, GetOption(Opt::ShowMoveNumber) ? 0 : 1);
    else if (m_count == 0)
        SetOption(Opt::ShowMoveNumber, 0);
    else
    {
        SetOption(Opt::ShowMoveNumber, 1);
        // Counts 1 and 2 are stored as they are; 3 means all moves and is stored as 1000.
        SetOption(Opt::MoveNumbersToShow, m_count == 3 ? AllMovesCount : m_count);
        SetOption(Opt::MarkNotNumber, m_mark);
    }
    if (m_count == 3 && GetOption(Opt::WarnNumberAllMoves))
    {
        // Answering No switches off the message itself, not the numbering, which has already been
        // set. The question comes before the save below so that the answer is saved too.
        if (m_owner->ShowMessage(MessageNumberAllMoves, YesNoInformation) == MsgBox::No)
            SetOption(Opt::WarnNumberAllMoves, 0);
    }
    PerformOptionsCmd(*m_owner);
    return true;
}

// Mirrors what Perform stores, so the menu entry that matches the present options shows as
// checked.
bool ShowMoveNumberCmd::IsChecked()
{
    const bool shown = GetOption(Opt::ShowMoveNumber) != 0;
    if (m_count == -1)
        return shown;
    if (m_count == 0)
        return !shown;
    // The mark setting must agree as well: an entry for the last move with a mark is not checked
    // while that move shows a number.
    if (!shown || (GetOption(Opt::MarkNotNumber) != 0) != (m_mark != 0))
        return false;
    // A stored count below 1 is treated as 1, so the entry for the last move is checked then.
    int numbered = GetOption(Opt::MoveNumbersToShow);
    if (numbered < 1)
        numbered = 1;
    // A stored 1000 matches the entry with count 3, although the two numbers differ.
    return numbered == m_count || (m_count == 3 && numbered >= AllMovesCount);
}

bool ShowMoveNumberCmd::GetName(NarrowString& out)
{
    return WriteName(out, "ShowMoveNumberCmd");
}

// --- ShowPaneCmd

ShowPaneCmd::ShowPaneCmd(UserInterface* ui, uint64_t paneBits, bool force)
    : Command(ui, CmdFlag::NoGameNeeded), m_bits(paneBits), m_force(force)
{
}

bool ShowPaneCmd::Perform()
{
    GamesTabDisplay* display = GetGamesTabDisplay(*m_owner);
    const int tab = m_owner->GetCurrentTab();
    // Having no display interface or no current tab is not a failure: the command does nothing and
    // returns true.
    if (!display || tab < 0)
        return true;
    const uint64_t flags = display->GetDisplayFlags(tab);
    // Without force each pane bit flips on its own: flags 01 with bits 11 give 10, so one pane
    // closes and the other opens. With force the result is 11.
    display->SetDisplayFlags(tab, m_force ? (flags | m_bits) : (flags ^ m_bits));
    return true;
}

bool ShowPaneCmd::IsEnabled()
{
    GamesTabDisplay* display = GetGamesTabDisplay(*m_owner);
    const int tab = m_owner->GetCurrentTab();
    // One allowed pane among the command's bits is enough to enable it. The flags are asked for
    // only once display and tab are known to be valid.
    return display && tab >= 0 && (display->AllowedDisplayFlags(tab) & m_bits) != 0;
}

bool ShowPaneCmd::IsChecked()
{
    GamesTabDisplay* display = GetGamesTabDisplay(*m_owner);
    const int tab = m_owner->GetCurrentTab();
    return display && tab >= 0 && (display->GetDisplayFlags(tab) & m_bits) != 0;
}

bool ShowPaneCmd::GetName(NarrowString& out)
{
    return WriteName(out, "ShowPaneCmd");
}

// --- MaximizeBoardCmd and TabColorCmd

namespace {

// The display interface when tab is one of ui's tabs; null otherwise.
GamesTabDisplay* DisplayOfTab(UserInterface& ui, int tab)
{
    GamesTabDisplay* display = GetGamesTabDisplay(ui);
    GamesTabs* tabs = ui.Tabs();
    // A tab command keeps the index it was made with, and the number of tabs may have changed
    // since, so the index is checked against the present count at each use.
    if (!display || !tabs || tab < 0 || tab >= tabs->TabCount())
        return nullptr;
    return display;
}

} // namespace

MaximizeBoardCmd::MaximizeBoardCmd(UserInterface* ui, int tab, bool on)
    : Command(ui, CmdFlag::NoGameNeeded), m_tab(tab), m_on(on)
{
}

bool MaximizeBoardCmd::Perform()
{
    // A tab that no longer exists is passed over and the command still succeeds.
    if (GamesTabDisplay* display = DisplayOfTab(*m_owner, m_tab))
        display->SetMaximizedBoard(m_tab, m_on != 0);
    return true;
}

bool MaximizeBoardCmd::IsChecked()
{
    GamesTabDisplay* display = DisplayOfTab(*m_owner, m_tab);
    return display && display->GetMaximizedBoard(m_tab);
}

bool MaximizeBoardCmd::GetName(NarrowString& out)
{
    return WriteName(out, "MaximizeBoardCmd");
}

TabColorCmd::TabColorCmd(UserInterface* ui, int tab, uint32_t colour)
    : Command(ui, CmdFlag::NoGameNeeded), m_tab(tab), m_colour(colour)
{
}

bool TabColorCmd::Perform()
{
    if (GamesTabDisplay* display = DisplayOfTab(*m_owner, m_tab))
        display->SetTabColor(m_tab, m_colour);
    return true;
}

bool TabColorCmd::IsChecked()
{
    GamesTabDisplay* display = DisplayOfTab(*m_owner, m_tab);
    return display && display->GetTabColor(m_tab) == m_colour;
}

bool TabColorCmd::GetName(NarrowString& out)
{
    return WriteName(out, "TabColorCmd");
}

// --- PartialBoardCmd

PartialBoardCmd::PartialBoardCmd(UserInterface* ui, bool fromTracker)
    : Command(ui, CmdFlag::None), m_fromTracker(fromTracker)
{
}

// Second half of the partial view: Perform comes here whenever the rectangle mode is already on,
// from the click tracker or from the menu chosen again.
bool PartialBoardCmd::FinishRectangle()
{
    Node node = m_owner->GetCurrentGame();
    CellList rectangle;
    node.GetListProp(SelectionRectangleProp, rectangle);
    // Nothing was dragged, so no view is written and the file is not marked as modified. The
    // tracker explains what to do; from the menu the colour to play is simply set again.
    if (rectangle.IsEmpty())
    {
        if (m_fromTracker)
            m_owner->ShowMessage(MessageDragRectangle, InformationIcon);
        else
            m_owner->SetColorToPlay(m_owner->Record().GetColorToPlay());
        return true;
    }
    {
        GameChangeGuard guard(node);
        // The rectangle moves from the temporary selection property to VW. Both changes stay
        // within one guard, and the temporary property must go, or the next drag could find old
        // points.
        node.SetListProp(Prop::VW, rectangle);
        node.DeleteProp(SelectionRectangleProp);
    }
    m_owner->SetFileModified(true);
    // Back to play, which brings back the markup mode saved when the drag began.
    m_owner->AfterNavigate(false);
    return true;
}

// Outside the rectangle mode, the nearest view at or above the current node decides: without
// points a drag starts, with points that view ends. Suppose a view was set at move 10. At move 30
// the command adds an empty view there, so moves 10 to 29 keep the partial board; at move 35 the
// empty view is found first and the command starts a new drag.
bool PartialBoardCmd::Perform()
{
    if (m_owner->GetMouseMode() == MouseMode::Rectangle)
        return FinishRectangle();

    Node current = m_owner->GetCurrentGame();
    Node view = FindViewNode(current);
    if (!HasPoints(view, Prop::VW))
    {
        // The present mouse mode is saved before it is replaced, so that it can come back after
        // the drag.
        m_owner->SavePendingMouseMode();
        m_owner->SetMouseMode(MouseMode::Rectangle);
        return true;
    }
    {
        GameChangeGuard guard(current);
        if (view == current)
        {
            // This view must be gone before the search below, which would otherwise find it again
            // and take it for one set further up.
            current.DeleteProp(Prop::VW);
            // The node that ended this view further down is no longer needed.
            for (Node n = current.FirstChild(); n; n = n.FirstChild())
                if (n.HasProp(Prop::VW) && !HasPoints(n, Prop::VW))
                {
                    // Only the first empty view along the first children is removed; side
                    // variations are not searched.
                    n.DeleteProp(Prop::VW);
                    break;
                }
        }
        // A view set further up is still in force: an empty view here shows the whole board
        // from this node on.
        if (HasPoints(FindViewNode(current), Prop::VW))
        {
            // With views at moves 10 and 30, ending the one at 30 uncovers the one from 10, so an
            // empty view takes its place.
            std::unique_ptr<Property> empty(Property::Create(Prop::VW));
            // The node takes over the property only when AddProp succeeds. Until then the
            // unique_ptr owns it and frees it on failure.
            if (empty && current.AddProp(empty.get()))
                empty.release();
        }
    }
    m_owner->SetFileModified(true);
    return true;
}

bool PartialBoardCmd::IsChecked()
{
    // An empty view found first counts as no view, even when one with points lies further up.
    return HasPoints(FindViewNode(m_owner->GetCurrentGame()), Prop::VW)
           || m_owner->GetMouseMode() == MouseMode::Rectangle;
}

bool PartialBoardCmd::GetName(NarrowString& out)
{
    return WriteName(out, "PartialBoardCmd");
}
