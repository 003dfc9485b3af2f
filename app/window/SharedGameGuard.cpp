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
    m_window.CallAfter([&ui = m_ui] {
        if (Node shown = ui.GetCurrentGame()) {
            GoToNodeCmd show(&ui, shown);
            ui.Perform(show);
        } else {
            ui.AfterNavigate(false);
            ui.RefreshViews();
        }
    });
}
