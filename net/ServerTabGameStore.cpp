// ServerTabGameStore: the connection's games in the server tab's file.
#include "net/ServerTabGameStore.h"

#include "library/GamesTab.h"

// The notices go straight on to the tab. The store holds nothing but a reference to it, so the tab
// must outlive the store.
void ServerTabGameStore::AddGame(Node root) { m_tab.AddServerGame(root); }
void ServerTabGameStore::DeleteGame(Node root) { m_tab.DeleteServerGame(root); }
void ServerTabGameStore::GameInfoChanged(Node root, bool ended) { m_tab.ServerGameInfoChanged(root, ended); }
void ServerTabGameStore::NodeAdded(Node node, bool show) { m_tab.ServerNodeAdded(node, show); }
void ServerTabGameStore::NodeDeleting(Node node) { m_tab.ServerNodeDeleting(node); }
void ServerTabGameStore::GameReset(Node root, bool before) { m_tab.ServerGameReset(root, before); }
void ServerTabGameStore::GamesListed() { m_tab.ServerGamesListed(); }
int ServerTabGameStore::StoneAt(Node node, int point) { return m_tab.ServerStoneAt(node, point); }
void ServerTabGameStore::MovesEnded() { m_tab.ServerMovesEnded(); }

ServerTabAttachment::ServerTabAttachment(IGSConnection& connection, ServerGamesTab& tab)
    : m_connection(connection), m_store(tab), m_observer(tab.Games().Games(), connection)
{
    // The connection gets a pointer to a member of this object, which is valid only as long as the
    // attachment lives and stays in place.
    connection.SetGameStore(&m_store);
    connection.SetPlayers(&tab.Games().Players());
}

ServerTabAttachment::~ServerTabAttachment()
{
    // The destructor body runs before the members are destroyed, so the connection has dropped its
    // pointer by the time m_store goes.
    m_connection.SetGameStore(nullptr);
    m_connection.SetPlayers(nullptr);
}
