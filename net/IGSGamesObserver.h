// IGSGamesObserver: watches the server games tab's games and observes a server game as soon
// as the user makes it the current game.
#pragma once

#include "records/GamesArray.h"

class IGSConnection;

class IGSGamesObserver : public GamesArrayObserver
{
public:
    IGSGamesObserver(GamesArrayRef& games, IGSConnection& connection);

    void OnCurrentChanged(int index) override;
    bool IsSelected(int) override { return false; }
    void OnGameChanged(int) override {}
    void OnGamesChanged(int, int) override {}
    void OnCountChanged(int) override {}
    void OnNodeAdded(Node, int) override {}
    void OnGameInfoChanged(Node, int) override {}
    void OnNodeReset(Node, int) override {}
    void OnNodeDeleting(Node, int) override {}
    void OnNodesDeleted() override {}
    void OnNodeChanged(Node) override {}

private:
    IGSConnection& m_connection;
};
