// Keeping a window's game off the nodes another window deletes.

#include "app/window/SharedGameGuard.h"

#include "app/window/WindowUserInterface.h"
#include "commands/NavigationCommands.h"
#include "records/GameContest.h"

#include <wx/event.h>

SharedGameGuard::SharedGameGuard(WindowUserInterface& ui, wxEvtHandler& window)
    : GamesArrayObserver(ui.Record().ShownGames()), m_ui(ui), m_window(window)
{
}

namespace {

// Whether a game of games has the root root: false for a game that was deleted.
bool HoldsGame(GamesArray* games, Node root)
{
    for (int i = 0; games && i < games->Count(); ++i)
        if (games->At(i).Root() == root)
            return true;
    return false;
}

} // namespace

void SharedGameGuard::OnNodeDeleting(Node node, int)
{
    // The window's own command has taken its game where it wants it.
    if (!node || m_ui.IsPerforming())
        return;
    GameContest& record = m_ui.Record();
    const Node current = record.GetCurrentNode();
    if (!current || !current.IsAtOrBelow(node))
        return;
    record.ForgetNodes(node);
    // Only the record moves now: the views would read the tree in the middle of the deletion.
    record.GoToNode(node.Parent(), false, -1);
    // A whole game is announced also when another tab only lets go of its file: when this
    // window's tab still holds the game afterwards, the game is back where it was.
    const Node root = node.Parent() ? Node() : node;
    m_window.CallAfter([&ui = m_ui, root, current] {
        Node shown = ui.GetCurrentGame();
        if (!shown && root && HoldsGame(ui.GetCurrentTabGames(), root))
            shown = current;
        if (shown) {
            GoToNodeCmd show(&ui, shown);
            ui.Perform(show);
        } else {
            ui.AfterNavigate(false);
            ui.RefreshViews();
        }
    });
}
