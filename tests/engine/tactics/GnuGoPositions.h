// One position of a GNU Go collection set up on an engine board and on a running GNU Go, for
// the tests that compare our tactical verdicts with GNU Go's.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "GtpTestEngine.h"
#include "SgfPositions.h"
#include "engine/tactics/MivoBoard.h"

inline std::string ColourWord(int colour)
{
    return colour == BLACK ? "black" : "white";
}

// board: an empty board of the position's size. Sets up the stones and the colour to play on
// it, and the same stones on the engine's board of that size.
inline ::testing::AssertionResult SetUpOnBoth(const SgfPosition& position, GtpTestEngine& engine, MivoBoard& board)
{
    bool ok = false;
    engine.Send("boardsize " + std::to_string(position.size), ok);
    if (!ok)
        return ::testing::AssertionFailure() << "boardsize " << position.size;
    engine.Send("clear_board", ok);
    for (int colour : {BLACK, WHITE})
        for (int p : colour == BLACK ? position.black : position.white)
        {
            board.SetupStone(colour, p);
            engine.Send("play " + ColourWord(colour) + " " + GtpVertex(p, position.size), ok);
            if (!ok)
                return ::testing::AssertionFailure() << "play " << GtpVertex(p, position.size);
        }
    board.SetToPlay(position.toPlay);
    return ::testing::AssertionSuccess();
}
