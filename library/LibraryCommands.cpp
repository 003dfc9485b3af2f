/*
 * Switches the library annotation on and off for a board area, and lets the user mark or clear an
 * area of their own. The state is spread over the tab (its match area), the window (whether
 * matching is shown and the mouse mode), the SL property of the game nodes and one saved area. The
 * corner, marking and clearing commands hand over to LibraryJosekiCmd::Perform, which stores the
 * area, sets the shown flag and then switches on the overlay. That call is a toggle: performing
 * the mode already shown hides the annotation.
 */
#include "library/LibraryCommands.h"

#include "commands/UserInterface.h"
#include "foundation/Options.h"
#include "library/FusekiAnnotator.h"

namespace {

constexpr int MarkAreaMouseMode = 16;
// MatchMode::Selected here means that there is no earlier area to go back to.
int g_savedMatchArea = MatchMode::Selected;

bool IsLargeBoard(UserInterface& ui)
{
    return ui.DisplayBoard().Size() >= 13;
}

// Every library command but clearing the selection is off in the matching results tab.
bool InMatchingTab(UserInterface& ui)
{
    GamesTabs* tabs = ui.Tabs();
    int tab = ui.GetCurrentTab();
    return !tabs || tab < 0 || tabs->TabKind(tab) == TabKind::Matching;
}

int MatchArea(UserInterface& ui)
{
    GamesTabs* tabs = ui.Tabs();
    int tab = ui.GetCurrentTab();
    return tabs && tab >= 0 ? tabs->GetMatchArea(tab) : 0;
}

// The selection at the current node or the nearest node above it.
bool FindSelection(Node node, PointSet& set)
{
    for (; node; node = node.Parent())
        if (node.GetPointSetProp(Prop::SL, set))
            return true;
    return false;
}

} // namespace

int SavedMatchArea()
{
    return g_savedMatchArea;
}

bool MakeSelectionFromMatchArea(UserInterface& ui)
{
    Node node = ui.GetCurrentGame();
    if (!node || node.HasProp(Prop::SL))
        return false;
    PointSet set;
    if (auto* overlay = dynamic_cast<FusekiAnnotator*>(ui.Record().GetLibraryOverlay()))
    {
        // A pattern covering the whole board marks nothing in particular, so it becomes an empty
        // selection. The property is still set, and a second call on this node returns false.
        set = overlay->LastPattern().ConstrainedPoints();
        if (set == PointSet::AllPoints(ui.DisplayBoard().Size()))
            set.Clear();
    }
    GameChangeGuard change(node);
    node.SetPointSetProp(Prop::SL, set);
    ui.SetFileModified(true);
    return true;
}

LibraryJosekiCmd::LibraryJosekiCmd(UserInterface* ui, int mode) : Command(ui, CmdFlag::None), m_mode(mode) {}

bool LibraryJosekiCmd::IsEnabled()
{
    return !InMatchingTab(*m_owner) && (IsLargeBoard(*m_owner) || m_mode == MatchMode::WholeBoard);
}

bool LibraryJosekiCmd::IsChecked()
{
    int area = MatchArea(*m_owner);
    // The Joseki mode counts as checked for any nonzero area, so performing it hides whichever
    // annotation is shown.
    return m_owner->IsMatchingShown() && (area == m_mode || (m_mode == MatchMode::Joseki && area != 0));
}

bool LibraryJosekiCmd::Perform()
{
    UserInterface& ui = *m_owner;
    GamesTabs* tabs = ui.Tabs();
    int tab = ui.GetCurrentTab();
    if (!tabs || tab < 0)
        return false;
    if (IsChecked())
    {
        ui.Record().ClearLibraryOverlay();
        ui.SetMatchingShown(false);
        return true;
    }
    int current = tabs->GetMatchArea(tab);
    int mode = m_mode;
    // Joseki names no area of its own: it brings back the tab's stored area when that is above 1
    // and the annotation was hidden, and otherwise falls back to the last move.
    if (mode == MatchMode::Joseki)
        mode = ui.IsMatchingShown() || current == 0 || current == 1 ? MatchMode::LastMove : current;
    if (mode == MatchMode::Selected)
        MakeSelectionFromMatchArea(ui);
    else if (ui.GetMouseMode() == MarkAreaMouseMode)
        SetMouseModeCmd(&ui, MarkAreaMouseMode).Perform();
    tabs->SetMatchArea(tab, mode);
    ui.SetMatchingShown(true);
    EnableLibraryOverlay(true, mode, ui.Record());
    if (Options* options = GetOptionsObject())
        options->SaveChanged();
    return true;
}

JosekiCornerCmd::JosekiCornerCmd(UserInterface* ui, int point) : Command(ui, CmdFlag::None), m_point(point) {}

int JosekiCornerCmd::Mode() const
{
    const GoBoard& board = m_owner->DisplayBoard();
    const int size = board.Size();
    // Points are numbered 20 to a row from 1, so on a 19 board the corners are 1, 19, 361 and 379.
    int corner = NearestCorner(board, m_point);
    if (corner == size)
        return MatchMode::UpperRight;
    if (corner == 20 * size - 19)
        return MatchMode::LowerLeft;
    if (corner == 21 * size - 20)
        return MatchMode::LowerRight;
    return MatchMode::UpperLeft;
}

bool JosekiCornerCmd::IsEnabled()
{
    return !InMatchingTab(*m_owner) && (MatchArea(*m_owner) == 0 || IsLargeBoard(*m_owner));
}

bool JosekiCornerCmd::IsChecked()
{
    return MatchArea(*m_owner) == Mode();
}

bool JosekiCornerCmd::Perform()
{
    return LibraryJosekiCmd(m_owner, Mode()).Perform();
}

MarkJosekiCmd::MarkJosekiCmd(UserInterface* ui) : SetMouseModeCmd(ui, MarkAreaMouseMode) {}

bool MarkJosekiCmd::IsEnabled()
{
    return !InMatchingTab(*m_owner) && IsLargeBoard(*m_owner);
}

bool MarkJosekiCmd::Perform()
{
    if (!SetMouseModeCmd::Perform())
        return false;
    // Forget the previous area first, so that leaving the mode or marking while nothing is shown
    // saves none.
    g_savedMatchArea = MatchMode::Selected;
    if (m_owner->GetMouseMode() != MarkAreaMouseMode)
        return true;
    MakeSelectionFromMatchArea(*m_owner);
    int area = MatchArea(*m_owner);
    bool shown = m_owner->IsMatchingShown();
    // Going on would hide the annotation, because performing the shown mode toggles it off.
    if (shown && area == MatchMode::Selected)
        return true;
    if (shown)
        g_savedMatchArea = area;
    return LibraryJosekiCmd(m_owner, MatchMode::Selected).Perform();
}

ClearSelectedCmd::ClearSelectedCmd(UserInterface* ui) : Command(ui, CmdFlag::None) {}

bool ClearSelectedCmd::IsEnabled()
{
    PointSet set;
    return FindSelection(m_owner->GetCurrentGame(), set) && set.NotEmpty();
}

bool ClearSelectedCmd::Perform()
{
    Node current = m_owner->GetCurrentGame();
    if (!current)
        return false;
    {
        GameChangeGuard change(current);
        // Selections further up go too, or FindSelection would still find an older one above this
        // node.
        for (Node node = current; node; node = node.Parent())
            if (node.HasProp(Prop::SL))
                node.DeleteProp(Prop::SL);
    }
    m_owner->SetFileModified(true);
    // Only an annotation of the selected area has lost its subject; it returns to the area
    // MarkJosekiCmd replaced.
    if (m_owner->IsMatchingShown() && MatchArea(*m_owner) == MatchMode::Selected &&
        g_savedMatchArea != MatchMode::Selected)
        return LibraryJosekiCmd(m_owner, g_savedMatchArea).Perform();
    return true;
}
