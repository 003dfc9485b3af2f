// One position of a GNU Go collection set up on an engine board and on a running GNU Go, for
// the tests that compare our tactical verdicts with GNU Go's.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GtpTestEngine.h"
#include "SgfPositions.h"
#include "engine/tactics/MivoBoard.h"

// The points of the block's area: its stones, and the empty points and own stones reached
// from them; an empty point next to an opponent stone belongs to the area but leads no
// further. False once the area passes the limit: a group is enclosed when the empty points
// and own stones it reaches number at most maxArea.
inline bool IsEnclosed(const GoBoard& board, const CellList& stones, int maxArea = 50)
{
    const int own = board.GetColour(static_cast<int>(stones.First()));
    PointSet seen;
    std::vector<int> waiting;
    for (uint32_t s : stones)
    {
        seen.Add(static_cast<int>(s));
        waiting.push_back(static_cast<int>(s));
    }
    int count = 0;
    while (!waiting.empty())
    {
        const int p = waiting.back();
        waiting.pop_back();
        if (++count > maxArea)
            return false;
        if (board.IsEmpty(p) && board.NumNeighbours(p, Opponent(own)) > 0)
            continue;
        for (int d : {-20, -1, 1, 20})
        {
            const int q = p + d;
            if (!board.IsOnBoard(q) || seen.Contains(q) || board.GetColour(q) == Opponent(own))
                continue;
            seen.Add(q);
            waiting.push_back(q);
        }
    }
    return true;
}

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

// GNU Go's answer to a reading command ("attack", "defend", "connect", "disconnect"): the
// result code (0 fails, 1 succeeds, 2 and 3 by ko) and the move that achieves it.
struct GnuGoAnswer
{
    int code = -1;
    std::string move;
};

inline bool AskGnuGo(GtpTestEngine& engine, const std::string& command, GnuGoAnswer& answer)
{
    bool ok = false;
    const std::vector<std::string> words = GtpTestEngine::Words(engine.Send(command, ok));
    if (!ok || words.empty())
        return false;
    answer.code = std::stoi(words[0]);
    answer.move = words.size() > 1 ? words[1] : "";
    return true;
}

// GNU Go's reading one move on: colour plays vertex (nothing when empty), then question is
// asked; gone is the code that stands for it when the stone on watched has been captured.
// The move is taken back. -1 when the move is refused or the question fails.
inline int GnuGoFollowUp(GtpTestEngine& engine, int colour, const std::string& vertex, const std::string& question,
                         const std::string& watched, int gone)
{
    bool ok = true;
    if (!vertex.empty())
    {
        engine.Send("play " + ColourWord(colour) + " " + vertex, ok);
        if (!ok)
            return -1;
    }
    GnuGoAnswer answer;
    if (engine.Send("color " + watched, ok) == "empty")
        answer.code = gone;
    else if (!AskGnuGo(engine, question, answer))
        answer.code = -1;
    if (!vertex.empty())
        engine.Send("undo", ok);
    return answer.code;
}
