// The engine players' views of the board in the main window. A player decides on its own
// thread, where nothing of wx may run: what its search draws goes through a SearchViewHandOver,
// and the GUI thread, woken through the application's event queue, applies it to the board
// pane. The engine never waits for the GUI thread.
//
// GUI thread only, except the views it makes, which their players' threads use; a view may
// also go with its player on the thread that ends last.
#pragma once

#include <memory>
#include <vector>

#include "engine/players/MivorelPlayer.h"

class GoBoardView;
class SearchViewHandOver;

class PlayerSearchViews
{
public:
    PlayerSearchViews();
    // The board views that show a player's search get their own content back.
    ~PlayerSearchViews();
    PlayerSearchViews(const PlayerSearchViews&) = delete;
    PlayerSearchViews& operator=(const PlayerSearchViews&) = delete;

    // What the engine's player factory makes each player's view with: on the board view the
    // player is given; none without one. Its wake-ups call ApplyAll on the GUI thread.
    PlayerViewMaker Maker();
    // Applies what each player has handed over to its board view; the views of players that
    // are gone leave the board.
    void ApplyAll();

private:
    struct Entry
    {
        std::shared_ptr<SearchViewHandOver> handOver;
        GoBoardView* view;
    };
    struct Shared
    {
        std::vector<Entry> entries;
    };
    static void ApplyAll(Shared& shared);
    static void DropGone(Shared& shared);

    std::shared_ptr<Shared> m_shared;
};
