// GNU Go as the referee of a finished game: its dead stones, territory and score under the
// game's rules, where the program's count differs from it by design, and the clicks of a user
// who marks the dead stones in the score mode.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CommandScript.h"
#include "GtpTestEngine.h"
#include "board/GoBoard.h"
#include "board/Point.h"
#include "board/PointSet.h"
#include "commands/MarkupCommands.h"
#include "foundation/WideString.h"

struct RefereeCount
{
    PointSet dead;
    PointSet blackTerritory;
    PointSet whiteTerritory;
    std::string score;
};

inline PointSet VertexSet(const std::string& reply, int size)
{
    PointSet points;
    for (const std::string& vertex : GtpTestEngine::Words(reply))
        points.Add(TextToPoint(NarrowString(vertex.c_str()), size, nullptr, true));
    return points;
}

inline bool IsAreaCounting(const std::string& sgf)
{
    return sgf.find("RU[Chinese]") != std::string::npos || sgf.find("RU[Simple]") != std::string::npos;
}

// GNU Go's count of the main line's last position of the game in the file.
inline RefereeCount AskReferee(const std::string& path, bool area, int size)
{
    GtpTestEngine gnugo;
    RefereeCount count;
    std::vector<std::string> arguments{"--mode", "gtp"};
    if (area)
        arguments.push_back("--chinese-rules");
    EXPECT_TRUE(gnugo.Start(GtpTestEngine::GnuGoPath, arguments));
    bool ok = false;
    gnugo.Send("loadsgf " + path, ok);
    EXPECT_TRUE(ok);
    count.dead = VertexSet(gnugo.Send("final_status_list dead", ok, 120000), size);
    count.blackTerritory = VertexSet(gnugo.Send("final_status_list black_territory", ok, 120000), size);
    count.whiteTerritory = VertexSet(gnugo.Send("final_status_list white_territory", ok, 120000), size);
    count.score = gnugo.Send("final_score", ok, 120000);
    EXPECT_TRUE(ok);
    gnugo.Stop();
    return count;
}

// Where the count differs from GNU Go's by design. GNU Go counts no eye of a group in seki,
// under territory rules nor under area rules; the count here follows its regions: an empty
// region that only one colour's living stones touch is that colour's, and clicking an empty
// region passes it between Black and White but never to no one. In g11 (19x19, level 3, seed
// 123, territory rules) the eye A3 of Black's seki group in the lower left is thus Black's
// point, and so is A9, the eye of Black's seki stones in the upper left of the game of level
// 3, seed 433 (area rules, which count a seki's eyes for their owner).
struct KnownDifference
{
    const char* file;
    const char* blackTerritory; // points counted for Black that GNU Go gives no one
    const char* score;
};
inline const KnownDifference KnownDifferences[] = {
    {"finished-19-3-123.sgf", "A3", "B+23.5"},
    {"finished-9-3-433.sgf", "A9", "W+13.5"},
};

// The count the program gives with GNU Go's dead stones: GNU Go's, but where it differs by
// design.
inline std::string CountWithRefereesDeadStones(const std::string& path, const RefereeCount& referee)
{
    for (const KnownDifference& known : KnownDifferences)
        if (std::filesystem::path(path).filename() == known.file)
            return known.score;
    return referee.score;
}

// A click at p in the current mouse mode, its add byte chosen as the click tracker chooses it.
inline CommandMaker ClickAt(int p)
{
    return [=](UserInterface& ui) -> std::unique_ptr<Command> {
        MarkPointCmd press(&ui, p, p, false, false, false, false, false, 0);
        return std::make_unique<MarkPointCmd>(&ui, p, p, press.AddsMark(), false, false, false, false, 0);
    };
}

// In the score mode, a click on each block whose mark in the count of node (DS) is not the
// one that dead gives it.
inline std::vector<CommandMaker> ClicksToMarkDead(const GoBoard& board, Node node, const PointSet& dead)
{
    PointSet marked, seen;
    node.GetPointSetProp(Prop::DS, marked);
    std::vector<CommandMaker> clicks;
    for (int colour : {BLACK, WHITE})
        for (PointSetIterator it(board.Stones(colour)); it.NotDone(); ++it)
        {
            if (seen.Contains(*it))
                continue;
            PointSet block;
            board.AddStonesToSet(*it, block);
            seen |= block;
            if (block.Overlaps(marked) != block.Overlaps(dead))
                clicks.push_back(ClickAt(*it));
        }
    return clicks;
}
