// The move step: the child's problem equals a fresh set-up of the child position, taking the
// move back restores the parent, and the wall's limits.
#include "SolverTestUtil.h"

#include "engine/solver/SolverMove.h"
#include "engine/solver/SolverRegion.h"
#include "engine/solver/SolverSearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The dump with the candidates sorted: the move step keeps them in another order than a scan.
std::string Normalised(const std::string& dump)
{
    std::istringstream in(dump);
    std::ostringstream out;
    std::string line;
    while (std::getline(in, line))
    {
        if (line.rfind("candidates:", 0) == 0)
        {
            std::istringstream words(line.substr(11));
            std::vector<std::string> points;
            std::string w;
            while (words >> w)
                points.push_back(w);
            std::sort(points.begin(), points.end());
            line = "candidates:";
            for (const std::string& p : points)
                line += " " + p;
        }
        out << line << "\n";
    }
    return out.str();
}

struct MoveFixture
{
    const char* name;
    const char* diagram;
    SolverPoint target;
    int colour;
    SolverPoint move;
};

const char* kStraightFour = R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        X X X X X X . . .
        O O O O O X . . .
        . . . . O X . . .
        O O O O O X . . .)";

const char* kSide = R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . X X X X X . .
        . X O O O O X . .
        . X O . . O X . .
        . . . . . . . . .)";

const MoveFixture kMoves[] = {
    {"attacker plays inside the eye", kStraightFour, {1, 7}, 1, {2, 8}},
    {"defender fills its own eye", kStraightFour, {1, 7}, -1, {3, 8}},
    {"defender extends on the edge", kSide, {3, 7}, -1, {4, 9}},
    {"attacker plays inside the side group", kSide, {3, 7}, 1, {4, 8}},
};

} // namespace

TEST(SolverMoveStep, ChildProblemEqualsFreshSetUpAndUndoRestoresParent)
{
    for (const MoveFixture& f : kMoves)
    {
        SCOPED_TRACE(f.name);
        PreparedProblem s;
        Prepare(s, f.diagram, {f.target});
        ASSERT_EQ(1u, s.status);
        SolverPosition child;
        SolverProblem childProblem;
        uint32_t status = 0;
        ExecuteSolverMove(f.colour, f.move.x, f.move.y, s.position, child, s.problem, childProblem, s.walls, 1, status,
                          true, false);
        EXPECT_EQ(1u, status);

        PreparedProblem fresh;
        fresh.position = child;
        fresh.position.undoStack = nullptr;
        for (int i = 1; i <= childProblem.targets.count; ++i)
            AddToByteSet(fresh.problem.targets, childProblem.targets.ids[i], 8);
        SolverChainSet<> none;
        PrepareSolverProblem(fresh.position, fresh.problem, fresh.walls, fresh.status, 0, none);
        EXPECT_EQ(Normalised(DescribeSolverProblem(fresh.position, fresh.problem, nullptr)),
                  Normalised(DescribeSolverProblem(child, childProblem, nullptr)));
        // An inside move keeps the wall board in use; only the played cell may read differently.
        ASSERT_NE(nullptr, fresh.walls);
        for (int cell = 0; cell < kSolverCells; ++cell)
        {
            SolverPoint p = SolverPointOfCell(cell);
            if (!SamePoint(p, f.move) && IsOnSolverBoard(p.x, p.y))
            {
                EXPECT_EQ(fresh.walls->codes[cell], s.walls->codes[cell]) << p.x << "," << p.y;
            }
        }

        UndoSolverMove(child);
        ExpectSamePosition(s.position, child);
    }
}

TEST(SolverMoveStep, PassOnlyClearsTheKo)
{
    PreparedProblem s;
    Prepare(s, kStraightFour, {Pt(1, 7)});
    s.position.koActive = 1;
    s.position.koX = 3;
    s.position.koY = 8;
    SolverPosition child;
    SolverProblem childProblem;
    uint32_t status = 0;
    ExecuteSolverMove(1, 0, 0, s.position, child, s.problem, childProblem, s.walls, 1, status, false, false);
    EXPECT_EQ(1u, status);
    EXPECT_EQ(0, child.koActive);
    EXPECT_NE(s.position.hashKey, child.hashKey);
    EXPECT_EQ(DescribeSolverProblem(s.position, s.problem, nullptr), DescribeSolverProblem(child, childProblem, nullptr));
}

TEST(SolverMoveStep, CapturingEveryTargetEndsAtOnce)
{
    PreparedProblem s;
    Prepare(s, R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        X X X X X X . . .
        O O O O O X . . .
        . X X O O X . . .
        O O O O O X . . .)", {Pt(1, 7)});
    ASSERT_EQ(1u, s.status);
    SolverWallBoard* head = s.walls;
    SolverPosition child;
    SolverProblem childProblem;
    uint32_t status = 0;
    ExecuteSolverMove(1, 1, 8, s.position, child, s.problem, childProblem, s.walls, 1, status, true, false);
    EXPECT_EQ(1u, status);
    EXPECT_EQ(0, childProblem.targets.count);
    EXPECT_EQ(head, s.walls) << "no wall update after the targets are gone";
    UndoSolverMove(child);
    ExpectSamePosition(s.position, child);
}

// The chain id kept at an empty single closing point is 0, the id of no stone. Next to a
// defender move the entry reaches the wall step: it sends the step to a region rebuild when the
// corner border cell (id 0's origin) carries code 15, and otherwise takes id 0 out of the wall,
// which reports a change (status 100 for id 0) and so cuts the wall back to its core.
TEST(SolverMoveStep, ChainIdZeroAtASingleClosingPoint)
{
    PreparedProblem s;
    Prepare(s, kStraightFour, {Pt(1, 7)});
    ASSERT_EQ(1u, s.status);
    SetPackedCell(2, 8, s.problem.area, kAreaInner);
    s.walls->codes[SolverCell(2, 8)] = kWallUntouched;
    AppendPoint(s.problem.pointPairs, Pt(2, 8));
    AppendPoint(s.problem.pointPairs, Pt(0, 0));

    SolverChainSet<> weak;
    CollectWeakAttackerChains(Pt(2, 8), s.position, s.problem, s.walls->codes, weak);
    ASSERT_EQ(1, weak.count);
    EXPECT_EQ(0, weak.ids[1]);
    EXPECT_EQ(Pt(0, 0), s.position.chainOrigin[0]);
    SolverProblem removal = s.problem;
    SolverWallRemoval removed = RemoveChainsFromWall(removal, weak);
    EXPECT_TRUE(removed.changed);
    EXPECT_FALSE(removed.core);
    EXPECT_EQ(kEnclosedChain, removal.chainStatus[0]);

    // Through the move step: with code 15 on the corner cell the region is rebuilt at this ply.
    s.walls->codes[0] = kWallUntouched;
    SolverWallBoard* head = s.walls;
    SolverPosition child;
    SolverProblem childProblem;
    uint32_t status = 0;
    ExecuteSolverMove(-1, 3, 8, s.position, child, s.problem, childProblem, s.walls, 1, status, true, false);
    EXPECT_NE(head, s.walls);
    EXPECT_EQ(1, s.walls->madeAtPly);
    UndoSolverMove(child);
    ExpectSamePosition(s.position, child);
}

// A wall that cannot take one more chain abandons the solve instead of searching on with a hole.
TEST(SolverMoveStep, FullWallAbandonsTheSolve)
{
    PreparedProblem s;
    Prepare(s, R"(
        . . . . . . . . .
        . . . . . . X . X
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        X X X X X X . . .
        O O O O O X . . .
        . . . . O X . . .
        O O O O O X . . .)", {Pt(1, 7)});
    ASSERT_EQ(1u, s.status);
    // An attacker stone of the inner area that joins two loose attacker stones joins the wall.
    SetPackedCell(8, 2, s.problem.area, kAreaInner);
    s.walls->codes[SolverCell(8, 2)] = 0;
    for (SolverPoint loose : {Pt(7, 2), Pt(9, 2)})
    {
        int id = s.position.chainOf[SolverCellOf(loose)];
        s.problem.chainStatus[id] = kEnclosedChain;
        RemoveFromByteSet(s.problem.wallChains, id);
    }
    // Fill the wall with ids that hold no stones.
    for (int id = 200; s.problem.wallChains.count < kSolverProblemSetCapacity; --id)
        AddToByteSet(s.problem.wallChains, id, kSolverProblemSetCapacity);
    SolverPosition child;
    SolverProblem childProblem;
    uint32_t status = 0;
    bool abandoned = false;
    try
    {
        ExecuteSolverMove(1, 8, 2, s.position, child, s.problem, childProblem, s.walls, 1, status, true, false);
    }
    catch (int code)
    {
        abandoned = code == kSolverAbandon;
    }
    EXPECT_TRUE(abandoned);
    EXPECT_GE(TakeFailureReports(), 1);
    EXPECT_EQ(kSolverProblemSetCapacity, childProblem.wallChains.count);
    UndoSolverMove(child);
    ExpectSamePosition(s.position, child);
}

TEST(SolverMoveStep, FrozenCandidatesSurviveTheRescan)
{
    PreparedProblem s;
    Prepare(s, R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . X X X X X . .
        . X O O O O X X .
        . X O . . O X O X
        . . . . . . . . .)", {Pt(3, 7)});
    ASSERT_EQ(1u, s.status);
    SolverPosition child;
    SolverProblem childProblem;
    uint32_t status = 0;
    // A capture always rescans; the frozen list is the parent's without the played point.
    for (bool freeze : {false, true})
    {
        ExecuteSolverMove(1, 8, 9, s.position, child, s.problem, childProblem, s.walls, 1, status, true, freeze);
        EXPECT_EQ(freeze ? 1 : 0, childProblem.candidatesFrozen);
        bool same = childProblem.candidates.count == s.problem.candidates.count;
        for (int i = 1; same && i <= s.problem.candidates.count; ++i)
            same = SamePoint(childProblem.candidates[i], s.problem.candidates[i]);
        EXPECT_EQ(freeze, same);
        UndoSolverMove(child);
        ExpectSamePosition(s.position, child);
    }
}

// After an attacker capture the targets are regrouped: a group that one scan reaches stays, and
// a group that the static attack test finds dead without a ko leaves the targets.
TEST(SolverMoveStep, RegroupDropsADeadGroup)
{
    PreparedProblem s;
    Prepare(s, R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . X O X . .
        X X X X X X X X X
        O O O O X O O O O
        . X . O X O . . .
        O O O O X O O O O)", {Pt(1, 7), Pt(6, 7)});
    ASSERT_EQ(1u, s.status);
    ASSERT_EQ(2, s.problem.targets.count);
    SolverPosition child;
    SolverProblem childProblem;
    uint32_t status = 0;
    // Black takes the white stone on (6, 5): a capture, so the region is scanned again.
    ExecuteSolverMove(1, 6, 4, s.position, child, s.problem, childProblem, s.walls, 1, status, true, false);
    EXPECT_EQ(1u, status);
    ASSERT_EQ(1, childProblem.targets.count) << "the nakade group on the left is dead without a ko";
    EXPECT_EQ(child.chainOf[SolverCell(6, 7)], childProblem.targets.ids[1]);
    EXPECT_FALSE(ByteSetContains(childProblem.innerChains, child.chainOf[SolverCell(1, 7)]));
    UndoSolverMove(child);
    ExpectSamePosition(s.position, child);
}
