// ServerTabGameStore: the game store of the server tab's connection. The server's games go into
// the tab's server file, so the tab's games list shows them, and the connection's notices on
// them become the file's notices. GUI thread only.
#pragma once

#include "net/IGSConnection.h"
#include "net/IGSGamesObserver.h"

class ServerGamesTab;

class ServerTabGameStore : public IGSGameStore
{
public:
    explicit ServerTabGameStore(ServerGamesTab& tab) : m_tab(tab) {}

    void AddGame(Node root) override;
    void DeleteGame(Node root) override;
    void GameInfoChanged(Node root, bool ended) override;
    void NodeAdded(Node node, bool show) override;
    void NodeDeleting(Node node) override;
    void GameReset(Node root, bool before) override;
    void GamesListed() override;
    int StoneAt(Node node, int point) override;
    void MovesEnded() override;

private:
    ServerGamesTab& m_tab;
};

// What ties a connection to its server tab while both exist: the tab's server file as the
// connection's game store, the tab's players list as the one its user answers fill, and the
// observer that observes a server game made current. Made after the connection, destroyed
// before it (and before the tab's games).
class ServerTabAttachment
{
public:
    ServerTabAttachment(IGSConnection& connection, ServerGamesTab& tab);
    ~ServerTabAttachment();
    ServerTabAttachment(const ServerTabAttachment&) = delete;
    ServerTabAttachment& operator=(const ServerTabAttachment&) = delete;

private:
    IGSConnection& m_connection;
    ServerTabGameStore m_store;
    IGSGamesObserver m_observer;
};
