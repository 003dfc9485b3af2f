// A game in play for the player tests: a GameContest over its own board, players seated
// through their factories, and the idle phase's polling done by hand.
#pragma once

#include <memory>
#include <vector>

#include "NetTestSupport.h"
#include "board/GoBoard.h"
#include "foundation/Failure.h"
#include "records/GameContest.h"
#include "records/GamesArray.h"

struct OpenContest
{
    OpenContest() : board(GameSettings(19, 0, 0.0, RULES_SIMPLE)), games(false), contest(board, games) {}
    GoBoard board;
    GamesArray games;
    GameContest contest;
};

class GameTest : public NetTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the game of the SGF text for play.
    Node Load(const char* text);
    GameContest& Contest() { return open->contest; }
    GoBoard& Board() { return open->board; }

    // Polls and applies results as the idle phase does, until the clock stops or limit moves
    // were played; a player's error code ends it too (see PlayerErrors). Returns the number
    // of moves applied.
    int PlayOut(int limit);
    // Error codes the players have set, taken as the idle phase takes them.
    std::vector<int> playerErrors;

    std::unique_ptr<OpenContest> open;
};

// The messages queued for the user, oldest first; the queue is emptied.
std::vector<PendingError> TakeMessages();
// The point of Go coordinates ("D4") on a board of size n.
int GoPoint(const char* text, int n);
// True when no child process of this process is left, running or waiting to be reaped.
bool NoChildProcessLeft();
