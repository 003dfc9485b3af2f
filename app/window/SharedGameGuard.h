// SharedGameGuard: keeps a window's game off the nodes that another window deletes. Two main
// windows may show the same game tree (New Board Window); a window's own commands move its
// game away from the nodes they delete, this moves the other window's game to the parent of
// the deleted node (off a deleted game: to no game, and back to the game when it turns out
// that another tab only let go of its file). It hears the deletions through the games array
// that the window's record shows, which the files tell of every deletion in their games.
// GUI thread only.
#pragma once

#include "records/GamesArray.h"

class WindowUserInterface;
class wxEvtHandler;

class SharedGameGuard : public GamesArrayObserver
{
public:
    // window: where the views are brought up to date once the deleting command is over.
    SharedGameGuard(WindowUserInterface& ui, wxEvtHandler& window);

    void OnNodeDeleting(Node node, int index) override;

    void OnGameChanged(int) override {}
    void OnGamesChanged(int, int) override {}
    void OnCountChanged(int) override {}
    void OnCurrentChanged(int) override {}
    bool IsSelected(int) override { return false; }
    void OnNodeAdded(Node, int) override {}
    void OnGameInfoChanged(Node, int) override {}
    void OnNodeReset(Node, int) override {}
    void OnNodesDeleted() override {}
    void OnNodeChanged(Node) override {}

private:
    WindowUserInterface& m_ui;
    wxEvtHandler& m_window;
};
