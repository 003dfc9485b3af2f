// Node expansion: decided nodes, ordered move lists, mirrored fixtures, and the abandon.
#include "SolverTestUtil.h"

#include "engine/solver/SolverExpand.h"
#include "engine/solver/SolverHash.h"
#include "engine/solver/SolverRegion.h"
#include "engine/solver/SolverSearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

struct Node
{
    PreparedProblem s;
    std::unique_ptr<SolverPlyStack> stack = std::make_unique<SolverPlyStack>();
    SolverHeuristics heuristics;
    uint8_t distance[kSolverCells] = {};
};

SolverExpansion Expand(Node& n, int side, int ply = 1)
{
    ResetSolverSearch();
    SetSolverHeuristics(n.heuristics, 1);
    n.stack->SetRootProblem(n.s.problem);
    n.stack->Record(0).hashKey = n.s.position.hashKey;
    n.stack->Record(0).koPoint = SolverPass();
    return GenerateSolverMoves(n.s.position, n.s.problem, side, ply, n.heuristics, n.s.walls, n.distance, *n.stack);
}

const char* kStraightThree = R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        X X X X X . . . .
        O O O O X . . . .
        . . . O X . . . .
        O O O O X . . . .)";

// The same corner mirrored left to right.
const char* kStraightThreeMirrored = R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . X X X X X
        . . . . X O O O O
        . . . . X O . . .
        . . . . X O O O O)";

const char* kLoneTarget = R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . X X X . . .
        . . X O O . X . .
        . . . X . X . . .
        . . . . . . . . .)";

struct NodeCase
{
    const char* name;
    const char* diagram;
    SolverPoint target;
    int side;
    bool decided;
    uint8_t outcome;
    SolverPoint move;  // the single move of a decided node
};

const NodeCase kNodes[] = {
    {"the attacker kills the straight three at its vital point", kStraightThree, {1, 7}, 1, true, 10, {2, 8}},
    {"the defender lives at the vital point", kStraightThree, {1, 7}, -1, true, 0, {2, 8}},
    {"mirrored: the attacker's vital point", kStraightThreeMirrored, {9, 7}, 1, true, 10, {8, 8}},
    {"mirrored: the defender's vital point", kStraightThreeMirrored, {9, 7}, -1, true, 0, {8, 8}},
    {"a lone target with two liberties is captured at once", kLoneTarget, {4, 7}, 1, true, kExpandCaptured, {5, 8}},
};

} // namespace

TEST(SolverNodeExpansion, DecidedNodes)
{
    for (const NodeCase& c : kNodes)
    {
        SCOPED_TRACE(c.name);
        Node n;
        Prepare(n.s, c.diagram, {c.target});
        ASSERT_EQ(1u, n.s.status);
        const SolverPosition before = n.s.position;
        SolverWallBoard* head = n.s.walls;
        SolverExpansion e = Expand(n, c.side);
        EXPECT_EQ(c.decided, e.decided);
        EXPECT_EQ(c.outcome, e.outcome);
        const SolverPly& record = n.stack->Record(1);
        ASSERT_EQ(1, record.current);
        EXPECT_EQ(c.move, record.moves[1].point);
        ExpectSamePosition(before, n.s.position);
        EXPECT_EQ(head, n.s.walls) << "the trials leave no wall board behind";
    }
}

TEST(SolverNodeExpansion, SelectSolverMovesOrdersAndStops)
{
    SolverHeuristics h;
    SetSolverHeuristics(h, 1);
    SolverPosition position = LoadDiagram(R"(
        . . . . .
        . . . . .
        . . . . .
        . . . . .
        . . . . .)");
    SolverProblem problem;
    auto table = std::make_unique<SolverCandidateTable>();
    const int values[] = {50, 80, 80, -30004};
    for (int i = 0; i < 4; ++i)
        AddSolverCandidate(Pt(i + 1, 1), position, 1, false, false, problem, *table, values[i]);
    auto record = std::make_unique<SolverPly>();
    SelectSolverMoves(position, problem, *table, 1, h, *record);
    ASSERT_GE(record->current, 2);
    ASSERT_LE(record->current, 3) << "never the marked candidate";
    // The best stands at the highest index; of two equal values the lower index is taken first.
    EXPECT_EQ(Pt(2, 1), record->moves[record->current].point);
    EXPECT_EQ(Pt(3, 1), record->moves[record->current - 1].point);
    EXPECT_EQ(0, record->reservedFront);

    // A ko recapture the side may not make yet goes to slot 1 and reserves it.
    position.koActive = 1;
    position.koX = 3;
    position.koY = 1;
    position.koBalance = 0;
    SelectSolverMoves(position, problem, *table, 1, h, *record);
    EXPECT_EQ(1, record->reservedFront);
    EXPECT_EQ(Pt(3, 1), record->moves[1].point);
    EXPECT_EQ(Pt(2, 1), record->moves[record->current].point);

    for (int i = 1; i <= 4; ++i)
        table->records[i].value = -30003;
    SelectSolverMoves(position, problem, *table, 1, h, *record);
    EXPECT_EQ(0, record->current);
}

// The target side must answer a wall chain in atari that has no free point: the expansion
// abandons the whole solve. Everything it held goes with it, and the next expansion works.
TEST(SolverNodeExpansion, AbandonLeavesNothingBehind)
{
    {
        Node n;
        Prepare(n.s, kStraightThree, {Pt(1, 7)});
        ASSERT_EQ(1u, n.s.status);
        n.s.problem.outerPointCount = 5;
        n.s.position.koActive = 1;
        n.s.position.koX = 9;
        n.s.position.koY = 9;
        // The wall chain reads as in atari, its origin stone closed in on every side.
        int wall = n.s.problem.wallChains.ids[1];
        n.s.position.chainLiberties[wall] = 1;
        n.s.position.chainOrigin[wall] = Pt(5, 7);
        n.s.position.cells[SolverCell(6, 7)] = kSolverBlack;
        const SolverPosition before = n.s.position;
        SolverWallBoard* head = n.s.walls;
        bool abandoned = false;
        try
        {
            Expand(n, -1);
        }
        catch (int code)
        {
            abandoned = code == kSolverAbandon;
        }
        EXPECT_TRUE(abandoned);
        ExpectSamePosition(before, n.s.position);
        EXPECT_EQ(head, n.s.walls);
    }
    Node again;
    Prepare(again.s, kStraightThree, {Pt(1, 7)});
    SolverExpansion e = Expand(again, 1);
    EXPECT_TRUE(e.decided);
    EXPECT_EQ(Pt(2, 8), again.stack->Record(1).moves[1].point);
}

// The eye of a side group symmetric about its middle column: the two ends of the eye are mirror
// images, so one stands for the other, and both are dominated by the middle point (same chains,
// fewer empty neighbours). A ko point off the axis breaks the symmetry: no mirror marks then.
TEST(SolverEquivalentCandidates, MirrorImagesAndSameMoves)
{
    for (bool ko : {false, true})
    {
        SCOPED_TRACE(ko ? "ko off the axis" : "symmetric");
        PreparedProblem s;
        Prepare(s, R"(
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . X X X X X X X .
            . X O O O O O X .
            . X O . . . O X .
            . X O O O O O X .)", {Pt(3, 7)});
        ASSERT_EQ(1u, s.status);
        if (ko)
        {
            s.position.koActive = 1;
            s.position.koX = 4;
            s.position.koY = 2;
        }
        auto table = std::make_unique<SolverCandidateTable>();
        table->Fill(s.problem);
        int left = table->IndexOf(Pt(4, 8));
        int right = table->IndexOf(Pt(6, 8));
        int middle = table->IndexOf(Pt(5, 8));
        ASSERT_NE(0, left);
        ASSERT_NE(0, right);
        ASSERT_NE(0, middle);
        PruneEquivalentCandidates(s.position, s.problem, s.walls->codes, *table);
        int first = std::min(left, right);
        int second = std::max(left, right);
        EXPECT_EQ(0, table->records[middle].value) << "the middle point stands for the eye";
        EXPECT_EQ(-30002, table->records[first].value);
        EXPECT_EQ(middle, table->records[first].link);
        if (!ko)
        {
            EXPECT_EQ(-30000, table->records[second].value);
            EXPECT_EQ(first, table->records[second].link);
        }
        else
        {
            EXPECT_EQ(-30002, table->records[second].value);
            EXPECT_EQ(middle, table->records[second].link);
        }
    }
}

// An attacker node that the expansion cannot decide: the full ordered list, best move at the
// top, and the same list for the mirror image of the position.
TEST(SolverNodeExpansion, AnUndecidedNodeListsItsMovesBestLast)
{
    struct Case
    {
        const char* diagram;
        SolverPoint target;
        std::vector<SolverPoint> moves;  // entries 1 to current
    };
    const Case cases[] = {
        {R"(
        . . . . O X . . .
        . . . O O X . . .
        O O O O X X . . .
        X X X X X . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .)",
         Pt(1, 3), {Pt(1, 2), Pt(1, 1), Pt(3, 2), Pt(3, 1), Pt(2, 1), Pt(2, 2)}},
        {R"(
        . . O X . . . . .
        . . O X . . . . .
        . . O X . . . . .
        . O O X . . . . .
        O O X X . . . . .
        X X X . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .)",
         Pt(3, 1), {Pt(2, 1), Pt(1, 1), Pt(2, 3), Pt(1, 3), Pt(1, 2), Pt(2, 2)}},
    };
    for (const Case& c : cases)
    {
        Node n;
        Prepare(n.s, c.diagram, {c.target});
        SolverExpansion e = Expand(n, kSolverBlack);
        EXPECT_FALSE(e.decided);
        EXPECT_EQ(e.outcome, kExpandUndecided);
        const SolverPly& record = n.stack->Record(1);
        EXPECT_EQ(record.reservedFront, 0);
        EXPECT_EQ(record.extraCount, 0);
        std::vector<SolverPoint> listed;
        for (int i = 1; i <= record.current; ++i)
            listed.push_back(record.moves[i].point);
        EXPECT_EQ(listed, c.moves) << c.target.x << "," << c.target.y;
    }
}

// The seven-point corner after Black's C9, White's B8 and Black's B9, and two nodes further
// down the line in which Black's A8 took a ko at A9. A capture that the attacker wins only by
// retaking a ko neither decides a node for the attacker nor rules out the defender's move
// into it: the search itself weighs such kos against the threats each side has.
TEST(SolverNodeExpansion, CapturesThatRestOnAKoDecideNothing)
{
    struct Case
    {
        const char* name;
        const char* diagram;
        int side;
        std::vector<SolverPoint> listed;     // among the entries 1 to current
        std::vector<SolverPoint> notListed;
    };
    const Case cases[] = {
        // Black's A8 would take a ko at A9 after White's D9; D9 still loses, but to Black's A9
        // (White is then short of liberties), which the search has to find.
        {"White's D9 is tried", R"(
        . X X . O X . . .
        . O . O O X . . .
        O O O O X X . . .
        X X X X X . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .)",
         kSolverWhite, {Pt(1, 1), Pt(4, 1)}, {}},
        // White played elsewhere after A8. D9 ataris White, but White takes back at A9.
        {"Black's D9 is no capture", R"(
        . X X . O X . . .
        X O . O O X . . .
        O O O O X X . . .
        X X X X X . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .)",
         kSolverBlack, {}, {}},
        // After Black's C8 White's take-back at A9 is its one move.
        {"White takes back at A9", R"(
        . X X . O X . . .
        X O X O O X . . .
        O O O O X X . . .
        X X X X X . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .)",
         kSolverWhite, {Pt(1, 1)}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Node n;
        Prepare(n.s, c.diagram, {Pt(1, 3)});
        ASSERT_EQ(1u, n.s.status);
        SolverExpansion e = Expand(n, c.side);
        EXPECT_NE(e.outcome, kExpandCaptured);
        const SolverPly& record = n.stack->Record(1);
        std::vector<SolverPoint> listed;
        for (int i = 1; i <= record.current; ++i)
            listed.push_back(record.moves[i].point);
        for (SolverPoint p : c.listed)
            EXPECT_NE(std::find(listed.begin(), listed.end(), p), listed.end()) << p.x << "," << p.y;
        for (SolverPoint p : c.notListed)
            EXPECT_EQ(std::find(listed.begin(), listed.end(), p), listed.end()) << p.x << "," << p.y;
    }
}
