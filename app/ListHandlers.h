// The handlers of the list columns, the find by property, filtering by the players of a games
// row and the maximized board: what they do needs no dialog, only the window's lists, which
// they reach through CommandHandlers. Platform-neutral; GUI thread only.
#pragma once

#include "app/CommandDispatcher.h"

// Runs step's handler when it is one of this group; false otherwise.
bool RunListHandler(CommandHandlers& handlers, UserInterface& ui, const CommandStep& step);
bool IsListHandler(HandlerKey handler);

// Where a games-list column of the property is put when it is switched on: the number of
// columns of the games list that come before it in the default order (#, game name, White and
// her rank, Black and his rank, result, winner, loser, score, date, place, event, round, time,
// rules, handicap, komi, size, source, comment); 100 (the end) for a property outside that
// order; 0 without a games list.
int GetColumnInsertPosition(CommandHandlers& handlers, int property);
