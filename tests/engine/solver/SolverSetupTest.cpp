// Problem set-up: targets, wall chains, area and wall codes and candidates of corner and side
// problems, and the side preparation.
#include "SolverTestUtil.h"

#include "engine/solver/Solver.h"
#include "engine/solver/SolverRegion.h"
#include "engine/solver/SolverSearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// Checks how the solver turns a drawn board and optional targets into a problem that can be
// searched, and checks the helpers this relies on. Many cases call Prepare to fill a
// PreparedProblem, then read its status, its newest wall board and its chain and point sets; side
// preparation and region rescans then work on that same state. Other cases call the influence
// board, the chain tests, the wall pair tests and the solve entry directly on small diagrams. X is
// stored as 1 and O as -1, points are column then row counted from 1 at the top left, and chain
// sets and point lists keep their first entry at index 1.
const char* kCornerProblem = R"(
    . . . . . . . . .
    . . . . . . . . .
    . . . . . . . . .
    . . . . . . . . .
    . . . . . . . . .
    X X X X . . . . .
    O O O X . . . . .
    . . O X . . . . .
    . . O X . . . . .)";

// White's six stones form one chain open only towards the bottom edge. Black has two chains here,
// the long one from (3, 6) to (7, 8) and the pair at (2, 7) and (2, 8). They touch only
// diagonally, so a stone at (2, 6) would join them; the side preparation cases depend on that gap.
const char* kSideProblem = R"(
    . . . . . . . . .
    . . . . . . . . .
    . . . . . . . . .
    . . . . . . . . .
    . . . . . . . . .
    . . X X X X X . .
    . X O O O O X . .
    . X O . . O X . .
    . . . . . . . . .)";

// Compares the whole text description of the problem, so a change in the order of candidates or
// chains fails the test as much as a change in their content.
TEST(SolverSetup, CornerProblem)
{
    PreparedProblem s;
    Prepare(s, kCornerProblem, {Pt(1, 7)});
    // Status 1 is a closed region. Elsewhere in these cases 0 means nothing to solve or a refusal,
    // 2 a wide region and 4 an unsettled one.
    EXPECT_EQ(1u, s.status);
    ASSERT_NE(nullptr, s.walls);
    // Wall boards form a list linked through older. Set-up leaves a single version made at ply 0,
    // below any that the moves of a search put on top.
    EXPECT_EQ(nullptr, s.walls->older);
    EXPECT_EQ(0, s.walls->madeAtPly);
    // Digits are area codes (1 beside the wall, 3 the boundary the scan reached); the wall
    // codes give the targets 0 and the corner points their ring.
    EXPECT_EQ(R"(area:
0 0 0 0 0 0 0 0 0
0 0 0 0 0 0 0 0 0
0 0 0 0 0 0 0 0 0
0 0 0 0 0 0 0 0 0
1 1 1 1 0 0 0 0 0
X X X X 1 0 0 0 0
O O O X 1 0 0 0 0
3 3 O X 1 0 0 0 0
3 3 O X 1 0 0 0 0
wall codes:
 .  .  .  .  .  .  .  .  .
 .  .  .  .  .  .  .  .  .
 .  .  .  .  .  .  .  .  .
 .  .  .  .  .  .  .  .  .
 .  .  .  .  .  .  .  .  .
 .  .  .  .  .  .  .  .  .
 0  0  0  .  .  .  .  .  .
 1  1  0  .  .  .  .  .  .
 2  1  0  .  .  .  .  .  .
wall cells: 0
targets: 1,7
wall: 1,6
core: 1
inner: 1,7
attackers:
life:
colours: -1 1
candidates: 1,8 1,9 2,8 2,9
wall points:
exits:
boundary points: 4
)",
              DescribeSolverProblem(s.position, s.problem, s.walls));
    // Chain status is looked up by chain id, so any stone of a chain leads to the same entry. The
    // black wall counts as core and the white target as enclosed.
    EXPECT_EQ(kCoreWallChain, s.problem.chainStatus[s.position.chainOf[SolverCell(1, 6)]]);
    EXPECT_EQ(kEnclosedChain, s.problem.chainStatus[s.position.chainOf[SolverCell(1, 7)]]);
}

TEST(SolverSetup, SideProblemWithExitsOnTheEdge)
{
    PreparedProblem s;
    Prepare(s, kSideProblem, {Pt(3, 7)});
    EXPECT_EQ(1u, s.status);
    // The description names a chain by one of its stones: 3,7 stands for all six white stones. The
    // four cells with area code 3 are the four boundary points, and the two with code 2, (3, 9)
    // and (6, 9), are the exits below the ends of the white chain. Candidates reach past the exits
    // along the edge, as far as (1, 9), which both boards leave unmarked.
    EXPECT_EQ(R"(area:
0 0 0 0 0 0 0 0 0
0 0 0 0 0 0 0 0 0
0 0 0 0 0 0 0 0 0
0 0 0 0 0 0 0 0 0
0 0 1 1 1 1 1 0 0
0 1 X X X X X 1 0
1 X O O O O X 1 0
1 X O 3 3 O X 1 0
0 1 2 3 3 2 1 0 0
wall codes:
 .  .  .  .  .  .  .  .  .
 .  .  .  .  .  .  .  .  .
 .  .  .  .  .  .  .  .  .
 .  .  .  .  .  .  .  .  .
 .  .  .  .  .  .  .  .  .
 .  .  .  .  .  .  .  .  .
 .  .  0  0  0  0  .  .  .
 .  .  0  1  1  0  .  .  .
 .  2  1  2  2  1  .  .  .
wall cells: 0
targets: 3,7
wall: 3,6 2,7
core: 1
inner: 3,7
attackers:
life:
colours: -1 1
candidates: 3,9 4,8 2,9 4,9 5,8 1,9 5,9 6,9 7,9
wall points:
exits: 3,9 6,9
boundary points: 4
)",
              DescribeSolverProblem(s.position, s.problem, s.walls));
    // The chain beside the core joined the wall while its area was drawn.
    EXPECT_EQ(kWallChain, s.problem.chainStatus[s.position.chainOf[SolverCell(2, 7)]]);
}

// With an empty target list the set-up picks the targets itself. It has to arrive at the same
// white chain that the corner case names by hand, and to set the target colour to match.
TEST(SolverSetup, TargetsChosenWhenNoneAreGiven)
{
    PreparedProblem s;
    Prepare(s, kCornerProblem, {});
    EXPECT_EQ(1u, s.status);
    ASSERT_EQ(1, s.problem.targets.count);
    EXPECT_EQ(s.position.chainOf[SolverCell(1, 7)], s.problem.targets.ids[1]);
    EXPECT_EQ(-1, s.problem.targetColour);
}

TEST(SolverSetup, NothingToSolve)
{
    // Named targets that hold no stones any more.
    PreparedProblem gone;
    gone.position = LoadDiagram(kCornerProblem);
    // Id 200 belongs to no chain in this diagram. The target set is therefore not empty, which
    // keeps the set-up from choosing targets of its own, yet there is no stone behind the name.
    AddToByteSet(gone.problem.targets, 200, 8);
    SolverChainSet<> none;
    PrepareSolverProblem(gone.position, gone.problem, gone.walls, gone.status, 0, none);
    EXPECT_EQ(0u, gone.status);
    EXPECT_EQ(nullptr, gone.walls);

    // An empty board.
    PreparedProblem empty;
    Prepare(empty, R"(
        . . . . . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .)", {});
    EXPECT_EQ(0u, empty.status);
    EXPECT_EQ(nullptr, empty.walls);
}

TEST(SolverSetup, UnsettledWhenNeitherSideIsWeaker)
{
    // Two free stones of each colour and no enclosed ones: no side to attack. The region is
    // not settled and no wall version stays on the list.
    PreparedProblem s;
    Prepare(s, R"(
        . . . . . . . . .
        . . . . . . . . .
        . . X . . . X . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . O . . . O . .
        . . . . . . . . .
        . . . . . . . . .)", {});
    EXPECT_EQ(4u, s.status);
    // The list must be empty as well as the status being 4: callers tell from the missing wall
    // board that there is nothing to search.
    EXPECT_EQ(nullptr, s.walls);
}

// Each white pair, such as (2, 1) and (2, 2), has its only liberty below it, here (2, 3). The
// single stone at (18, 1) has only (18, 2). All nine chains are thus equally short of liberties,
// and the number of stones decides which eight are kept.
TEST(SolverSetup, AtMostEightTargetsWithTheMostStones)
{
    // Nine white chains in atari along the top edge between free black columns: eight pairs
    // and a single stone at (18, 1), which is the one left out.
    PreparedProblem s;
    Prepare(s, R"(
        X O X O X O X O X O X O X O X O X O X
        X O X O X O X O X O X O X O X O X . X
        X . X . X . X . X . X . X . X . X . X
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .)", {});
    // Only a zero status is ruled out, because the case is about the choice of targets and not
    // about the kind of region.
    ASSERT_NE(0u, s.status);
    EXPECT_EQ(-1, s.problem.targetColour);
    ASSERT_EQ(8, s.problem.targets.count);
    // Chain ids depend on how the board was numbered, so the check goes by size: if all eight kept
    // chains have two stones, the single stone cannot be among them.
    for (int i = 1; i <= s.problem.targets.count; ++i)
        EXPECT_EQ(2, s.position.chainStones[s.problem.targets.ids[i]]);
}

TEST(SolverSetup, WallOverflowIsReportedAndRefused)
{
    // 180 single black stones, every one named as a chain of the area and so safe: more
    // chains than the wall holds. The solve must be refused rather than run with a wall that
    // has lost chains.
    std::string diagram;
    for (int y = 1; y <= 19; ++y)
    {
        for (int x = 1; x <= 19; ++x)
        {
            // Points with an even sum of column and row make a checkerboard of 181 cells whose
            // stones touch only diagonally. The centre has the sum 20 and would be black too, so
            // it is tested first and becomes the white target, which leaves 180 black chains of
            // one stone.
            diagram += x == 10 && y == 10 ? 'O' : (x + y) % 2 == 0 ? 'X' : '.';
            diagram += ' ';
        }
        diagram += '\n';
    }
    PreparedProblem s;
    s.position = LoadDiagram(diagram.c_str());
    AddToByteSet(s.problem.targets, s.position.chainOf[SolverCell(10, 10)], 8);
    SolverChainSet<> area;
    for (int x = 1; x <= 19; ++x)
        for (int y = 1; y <= 19; ++y)
            if (s.position.cells[SolverCell(x, y)] == 1)
                AddToByteSet(area, s.position.chainOf[SolverCell(x, y)], kSolverMaxChainId);
    // Guards the premise of the case: with 166 chains or fewer the wall would not overflow and the
    // checks below would mean nothing.
    ASSERT_GT(area.count, 166);
    // Discards reports left by earlier code, so that the count read after the call belongs to this
    // set-up alone.
    TakeFailureReports();
    PrepareSolverProblem(s.position, s.problem, s.walls, s.status, 0, area);
    EXPECT_EQ(0u, s.status);
    EXPECT_EQ(nullptr, s.walls);
    // At least one report is asked for, not an exact number, since the number of chains that do
    // not fit is not the point here. Reading the count also clears it for the second half.
    EXPECT_GE(TakeFailureReports(), 1);

    // A wall that fits is built as before.
    SolverChainSet<> fewer;
    // Set entries start at 1, so this copies the first hundred of the 180 chains, well below the
    // limit of 166.
    for (int i = 1; i <= 100; ++i)
        AddToByteSet(fewer, area.ids[i], kSolverMaxChainId);
    PreparedProblem ok;
    // The ids in fewer were read from this position and mean nothing on another board, so the
    // second set-up has to start from a copy of it. The problem and the wall list are new, which
    // keeps leftovers of the refused run out.
    ok.position = s.position;
    AddToByteSet(ok.problem.targets, ok.position.chainOf[SolverCell(10, 10)], 8);
    PrepareSolverProblem(ok.position, ok.problem, ok.walls, ok.status, 0, fewer);
    EXPECT_NE(0u, ok.status);
    EXPECT_EQ(0, TakeFailureReports());
}

// Naming a target does not make it weak. The set-up still judges its strength and widens the
// region instead of refusing the problem.
TEST(SolverSetup, SafeTargetMakesTheRegionWide)
{
    // A lone white stone in the open is no weaker than the wall: searchable, but wide.
    PreparedProblem s;
    Prepare(s, R"(
        . . . . . . . . .
        . . . . . . . . .
        . . X . . . . . .
        . . . . . . . . .
        . . . . O . . . .
        . . . . . . . . .
        . . . . . . X . .
        . . . . . . . . .
        . . . . . . . . .)", {Pt(5, 5)});
    EXPECT_EQ(2u, s.status);
    ASSERT_NE(nullptr, s.walls);
    // The target chain itself carries the core wall status here, while the target of the corner
    // problem is marked as enclosed. Being a target and having a wall status do not exclude each
    // other.
    EXPECT_EQ(kCoreWallChain, s.problem.chainStatus[s.position.chainOf[SolverCell(5, 5)]]);
}

// The first set-up must succeed because the rescan reads the wall codes it drew. Only the targets
// are then removed, so whatever the scan still collects cannot come from them.
TEST(SolverSetup, ScanWithoutTargetsOnlyAddsWallPoints)
{
    PreparedProblem s;
    Prepare(s, kSideProblem, {Pt(3, 7)});
    ASSERT_EQ(1u, s.status);
    s.problem.targets.Clear();
    // One entry for each point of a 20 by 20 grid, addressed as x * 20 + y, which leaves room for
    // coordinates from 0 to 19.
    uint8_t index[400] = {};
    ScanProblemRegion(s.position, s.problem, index, s.walls->codes);
    EXPECT_EQ(0, s.problem.innerChains.count);
    EXPECT_EQ(0, s.problem.lifeChains.count);
    EXPECT_EQ(0, s.problem.attackerChains.count);
    EXPECT_EQ(0, s.problem.areaPoints.count);
    EXPECT_EQ(0, s.problem.outerPointCount);
    // With no area to search, the only source left for a candidate is the list of wall points, so
    // every candidate must also be found there.
    for (int i = 1; i <= s.problem.candidates.count; ++i)
        EXPECT_TRUE(ListContainsPoint(s.problem.wallPoints, s.problem.candidates[i]));
}

// Freezing covers the candidate list and its index, but not the rest of the scan, which still
// rebuilds the chain and area sets.
TEST(SolverSetup, FrozenCandidatesSurviveARescan)
{
    PreparedProblem s;
    Prepare(s, kSideProblem, {Pt(3, 7)});
    ASSERT_EQ(1u, s.status);
    uint8_t index[400] = {};
    s.problem.candidates.Clear();
    // (9, 1) lies in the far corner, while the candidates of this problem are in rows 8 and 9. If
    // it is still there after the scan, the list was kept and not rebuilt with the same result.
    AppendPoint(s.problem.candidates, Pt(9, 1));
    // Point (9, 1) has index entry 9 * 20 + 1 = 181. The entry is set along with the list because
    // the two describe the same candidates and have to agree.
    index[9 * 20 + 1] = 1;
    s.problem.candidatesFrozen = 1;
    // Emptied by hand so that the single inner chain counted below can only have been put there by
    // the rescan.
    s.problem.innerChains.Clear();
    ScanProblemRegion(s.position, s.problem, index, s.walls->codes);
    ASSERT_EQ(1, s.problem.candidates.count);
    EXPECT_EQ(Pt(9, 1), s.problem.candidates[1]);
    EXPECT_EQ(1, index[9 * 20 + 1]);
    EXPECT_EQ(1, s.problem.innerChains.count) << "the chain sets are rebuilt all the same";
    EXPECT_EQ(2, s.problem.areaPoints.count);
}

TEST(SolverSide, NoTargetsChangesNothing)
{
    PreparedProblem s;
    s.position = LoadDiagram(kSideProblem);
    SolverPosition before = s.position;
    // Starts at 1 so that the 0 expected below shows that the call wrote it. The cases that expect
    // success start from 0 for the same reason.
    uint8_t ok = 1;
    PrepareSolverSide(s.position, s.problem, s.walls, ok, 1);
    EXPECT_EQ(0, ok);
    EXPECT_EQ(0, std::memcmp(before.cells, s.position.cells, sizeof before.cells));
}

namespace {

// The stones that the side preparation added to the position.
std::vector<SolverPoint> AddedStones(const SolverPosition& before, const SolverPosition& after)
{
    std::vector<SolverPoint> added;
    for (int x = 1; x <= SolverSize; ++x)
        for (int y = 1; y <= SolverSize; ++y)
            if (before.cells[SolverCell(x, y)] != after.cells[SolverCell(x, y)])
            {
                EXPECT_EQ(0, before.cells[SolverCell(x, y)]) << "stones are only added";
                added.push_back(Pt(x, y));
            }
    return added;
}

} // namespace

TEST(SolverSide, ClosingPointFollowsTheSetting)
{
    // (2, 6) joins the core to the wall chain beside it. With setting 0 only a neighbour of
    // lower status counts and the point has no open room; from setting 1 on, a neighbour of
    // another status with more than two liberties and 30 empty points around will do.
    struct Case
    {
        int radical;
        bool closes;
    } cases[] = {{0, false}, {1, true}, {2, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.radical);
        PreparedProblem s;
        // The problem is built again for each setting because the side preparation adds stones to
        // the position and can change the walls; a second setting would otherwise start from the
        // result of the first.
        Prepare(s, kSideProblem, {Pt(3, 7)});
        SolverPosition before = s.position;
        uint8_t ok = 0;
        PrepareSolverSide(s.position, s.problem, s.walls, ok, c.radical);
        EXPECT_EQ(1, ok);
        std::vector<SolverPoint> added = AddedStones(before, s.position);
        // The preparation may fill other points as well, so the case looks for this one point and
        // does not compare the whole list.
        bool closed = std::find(added.begin(), added.end(), Pt(2, 6)) != added.end();
        EXPECT_EQ(c.closes, closed);
        for (SolverPoint p : added)
            EXPECT_EQ(1, s.position.cells[SolverCell(p.x, p.y)]) << "only attacker stones";
        ASSERT_NE(nullptr, s.walls);
        EXPECT_EQ(1, s.problem.targets.count);
        if (c.closes)
        {
            // The set-up finds two wall chains, at (3, 6) and (2, 7). The stone at (2, 6) touches
            // both and makes them one chain, so the wall set must be brought up to date and not
            // keep both old ids.
            EXPECT_EQ(1, s.problem.wallChains.count) << "one wall chain after the join";
        }
    }
}

// Black stands only to the left and right of the white group, so White is open above and below.
// That makes the region wide and leaves unmarked board for the preparation to fill.
TEST(SolverSide, FillingOfAnOpenGroupFollowsTheSetting)
{
    const char* open = R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . X O O O O X . .
        . X O . . O X . .
        . . . . . . . . .)";
    std::vector<SolverPoint> added[3];
    for (int radical = 0; radical <= 2; ++radical)
    {
        PreparedProblem s;
        Prepare(s, open, {Pt(3, 7)});
        ASSERT_EQ(2u, s.status) << "an open group gives a wide region";
        // Taken by value, not as a pointer, because the preparation may alter or replace the board
        // that s.walls points to. The check below needs the marks as they were before any stone
        // was added.
        SolverWallBoard codes = *s.walls;
        SolverPosition before = s.position;
        uint8_t ok = 0;
        PrepareSolverSide(s.position, s.problem, s.walls, ok, radical);
        EXPECT_EQ(1, ok);
        added[radical] = AddedStones(before, s.position);
        // Every filled point lay outside the marked area.
        for (SolverPoint p : added[radical])
            EXPECT_EQ(kWallUntouched, codes.codes[SolverCell(p.x, p.y)]) << p.x << "," << p.y;
    }
    // Settings 0 and 1 fill around the open points next to the region; setting 2 fills the
    // open points themselves, which here all lie in the marked area, so it adds nothing.
    EXPECT_FALSE(added[1].empty());
    // Only the number of added stones is compared, so settings 0 and 1 may differ in the points
    // they choose.
    EXPECT_EQ(added[0].size(), added[1].size());
    EXPECT_TRUE(added[2].empty());
}

TEST(SolverInfluence, StoneOnTheThreeThreePoint)
{
    SolverPosition p = LoadDiagram(R"(
        . . . . . . . . .
        . . . . . . . . .
        . . X . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .)");
    int16_t board[kSolverCells];
    // All zero means that no chain is marked as enclosed, so every stone on the board counts as
    // living.
    uint8_t status[kSolverChainSlots] = {};
    BuildInfluenceBoard(board, p, status, kInfluenceAll, -1, nullptr, nullptr);
    auto at = [&](int x, int y) { return board[SolverCell(x, y)]; };
    // The stone's own cell keeps its board value of 1; the steps of five go to the empty cells
    // around it.
    EXPECT_EQ(1, at(3, 3));
    for (SolverPoint d : {Pt(2, 2), Pt(4, 2), Pt(2, 4), Pt(4, 4)})
        EXPECT_EQ(5, at(d.x, d.y)) << d.x << "," << d.y;
    // Five per step towards both edges.
    EXPECT_EQ(5, at(2, 3));
    // The walk to the left edge gives the full five to each cell it crosses: (2, 3) and (1, 3)
    // hold the same value, with no loss over distance.
    EXPECT_EQ(5, at(1, 3));
    EXPECT_EQ(5, at(3, 2));
    EXPECT_EQ(5, at(3, 1));
    // At least three on each side of the first-line arrival points.
    for (SolverPoint d : {Pt(1, 2), Pt(1, 4), Pt(2, 1), Pt(4, 1)})
        EXPECT_GE(at(d.x, d.y), 3) << d.x << "," << d.y;
    // Nothing towards the middle of the board.
    EXPECT_EQ(0, at(5, 5));
    EXPECT_EQ(0, at(3, 6));
    // Index (0, 0) is outside the playing area, where the board has a border ring. Influence must
    // not be added there, since the value 2 sets the border apart from stones and empty cells.
    EXPECT_EQ(2, at(0, 0)) << "the border keeps its value";
}

TEST(SolverInfluence, CutDiagonalsAndDeadStones)
{
    SolverPosition p = LoadDiagram(R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . O . . . .
        . . . . X . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .)");
    int16_t board[kSolverCells];
    uint8_t status[kSolverChainSlots] = {};
    BuildInfluenceBoard(board, p, status, kInfluenceAll, -1, nullptr, nullptr);
    // The white stone above cuts Black's upper diagonals; the lower ones are Black's.
    EXPECT_LE(board[SolverCell(4, 4)], 0);
    EXPECT_LE(board[SolverCell(6, 4)], 0);
    // Positive values are Black's and negative ones White's, which is why the white stone's own
    // upper diagonal at (4, 3) holds -5 further down.
    EXPECT_EQ(5, board[SolverCell(4, 6)]);
    EXPECT_EQ(5, board[SolverCell(6, 6)]);
    EXPECT_EQ(-5, board[SolverCell(4, 3)]);

    // A dead white stone neither adds its own influence nor stops Black's walk to the edge.
    SolverPosition walk = LoadDiagram(R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . O X . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .)");
    BuildInfluenceBoard(board, walk, status, kInfluenceAll, -1, nullptr, nullptr);
    int16_t living[kSolverCells];
    // The same board array is filled again by the next call, so the values with both stones alive
    // are saved first for comparison.
    std::copy(board, board + kSolverCells, living);
    // The status array still holds zeros from the first half, so this one chain is the only
    // difference between the two runs besides the influence mode.
    status[walk.chainOf[SolverCell(2, 5)]] = kEnclosedChain;
    BuildInfluenceBoard(board, walk, status, kInfluenceLiving, -1, nullptr, nullptr);
    // While the white stone lives it stops Black's walk from (3, 5) to the left edge. Marked as
    // enclosed, it lets the walk through, and (1, 5) must gain at least one full step of five.
    EXPECT_GE(board[SolverCell(1, 5)], living[SolverCell(1, 5)] + 5) << "the walk goes on through the dead stone";
    EXPECT_GT(board[SolverCell(1, 4)], living[SolverCell(1, 4)]) << "the dead stone adds nothing of its own";
    // The step is added to the stone's own value and does not replace it: -1 for the white stone
    // plus 5 gives 4 on the board, and taking the stone away again leaves 5.
    EXPECT_EQ(5, board[SolverCell(2, 5)] - walk.cells[SolverCell(2, 5)]) << "its cell takes the step";
}

TEST(SolverChainTests, SafetyEnclosureAndOpenRoom)
{
    SolverPosition p = LoadDiagram(R"(
        . X O . . . . . .
        X O . . . . . . .
        . X . . . . . . .
        . . . . . . . . .
        . . . . X . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .)");
    uint8_t status[kSolverChainSlots] = {};
    uint8_t codes[kSolverCells];
    // No area or wall is marked, so the results rest on stones and influence alone.
    std::fill(std::begin(codes), std::end(codes), kWallUntouched);
    int16_t influence[kSolverCells];
    BuildInfluenceBoard(influence, p, status, kInfluenceAll, 0, nullptr, nullptr);
    // The white stone at (2, 2) has black stones on three sides and its last liberty at (3, 2).
    int inAtari = p.chainOf[SolverCell(2, 2)];
    SolverChainSet<> endangered;
    EXPECT_TRUE(IsChainEnclosed(inAtari, p, influence, codes));
    EXPECT_FALSE(IsChainSafe(inAtari, p, status, endangered));
    // The safety test does more than answer: a chain that fails it is added to the set passed in.
    EXPECT_EQ(1, endangered.count);
    EXPECT_TRUE(IsChainSafe(p.chainOf[SolverCell(5, 5)], p, status, endangered)) << "four liberties";
    EXPECT_FALSE(IsChainEnclosed(p.chainOf[SolverCell(5, 5)], p, influence, codes));

    std::string empty19;
    for (int y = 0; y < 19; ++y)
        empty19 += std::string(19 * 2, ' ').replace(0, 37, ". . . . . . . . . . . . . . . . . . .") + "\n";
    SolverPosition wide = LoadDiagram(empty19.c_str());
    EXPECT_TRUE(HasOpenRoom(Pt(10, 10), 1, wide.cells, codes)) << "open on every side";
    SolverPosition boxed = LoadDiagram(R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . O . . . .
        . . . O . O . . .
        . . . . O . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .)");
    // The point is empty but has white stones on all four sides, so there is no way out of it for
    // Black, however empty the rest of the board is.
    EXPECT_FALSE(HasOpenRoom(Pt(5, 5), 1, boxed.cells, codes));
    // (5, 9) is on the bottom edge of this 9 by 9 board, so its inner neighbour is (5, 8).
    EXPECT_TRUE(EdgeWalkHolds(Pt(5, 9), 1, 0, boxed.cells, -1, boxed, status)) << "inner neighbour empty";
}

TEST(SolverWallUpdate, RemovingChainsFromTheWall)
{
    SolverProblem problem;
    for (int id : {11, 12, 13})
        AddToByteSet(problem.wallChains, id, 166);
    // The count has to match the statuses below: one chain, 11, is core and the other two are
    // ordinary wall chains.
    problem.wallCoreCount = 1;
    problem.chainStatus[11] = kCoreWallChain;
    problem.chainStatus[12] = problem.chainStatus[13] = kWallChain;
    problem.chainStatus[14] = 25;
    SolverChainSet<> loose;
    AddToByteSet(loose, 14, 166);
    // Chain 14 is not in the wall, so the removal must leave its status alone and report no
    // change.
    SolverWallRemoval none = RemoveChainsFromWall(problem, loose);
    EXPECT_FALSE(none.changed);
    EXPECT_EQ(25, problem.chainStatus[14]);
    SolverChainSet<> core;
    AddToByteSet(core, 11, 166);
    SolverWallRemoval removed = RemoveChainsFromWall(problem, core);
    EXPECT_TRUE(removed.changed);
    EXPECT_TRUE(removed.core);
    EXPECT_EQ(0, problem.wallCoreCount);
    ASSERT_EQ(2, problem.wallChains.count);
    // The last entry moves into the gap: 11, 12, 13 becomes 13, 12. The order of the wall set is
    // therefore not kept across a removal, and code that walks it while removing must allow for
    // that.
    EXPECT_EQ(13, problem.wallChains.ids[1]);
    EXPECT_EQ(12, problem.wallChains.ids[2]);
    // A chain taken out of the wall is not left without a role; it goes back to the enclosed
    // status.
    EXPECT_EQ(kEnclosedChain, problem.chainStatus[11]);
}

TEST(SolverWallUpdate, RefreshTakesBackAWallCellWithoutRoom)
{
    PreparedProblem s;
    Prepare(s, kCornerProblem, {Pt(1, 7)});
    ASSERT_NE(nullptr, s.walls);
    SolverWallBoard* setup = s.walls;
    // The corner set-up has no wall cells, so one is planted by hand inside White's area, and the
    // count is raised with it because the two must agree.
    setup->codes[SolverCell(2, 9)] = kWallCode;
    setup->wallCount = 1;
    SolverPointList<> points;
    SolverWallCodeStep step{s.position, s.problem, s.walls, 3, points};
    RefreshWallCode(step, Pt(5, 5), Pt(2, 9));
    ASSERT_TRUE(step.copyMade);
    ASSERT_NE(setup, s.walls) << "the change goes into a copy for the move's ply";
    EXPECT_EQ(3, s.walls->madeAtPly);
    EXPECT_EQ(13, s.walls->codes[SolverCell(2, 9)]);
    EXPECT_EQ(0, s.walls->wallCount);
    EXPECT_EQ(kWallCode, setup->codes[SolverCell(2, 9)]) << "the older version is untouched";
    // Popping makes the set-up's own board current again, the same object and not an equal copy.
    // This is how a change made for one move is taken back.
    PopSolverWallBoard(s.walls);
    EXPECT_EQ(setup, s.walls);
}

TEST(SolverWallPairs, BrokenPairsAndSinglePoints)
{
    SolverPosition p = LoadDiagram(R"(
        . . . . . . .
        . . . . . . .
        . . X . X . .
        . . X O X . .
        . . X . X . .
        . . . . . . .
        . . . . . . .)");
    uint8_t status[kSolverChainSlots] = {};
    SolverPointList<20> pairs;
    // White's stone at (4, 4) can leave only through (4, 3) or (4, 5), so the two points are
    // recorded together: if White takes one, Black answers at the other.
    SolverPairAnswer first = RecordPointPair(Pt(4, 3), Pt(4, 5), 1, p, status, pairs);
    EXPECT_TRUE(first.ok);
    ASSERT_EQ(2, pairs.count);
    EXPECT_FALSE(IsWallPairBroken(-1, 1, status, pairs, p)) << "both points empty";
    // (4, 5) already belongs to the first pair. One known point is enough to turn the new pair
    // down, so (6, 6) is not added either and the list stays at two entries.
    SolverPairAnswer again = RecordPointPair(Pt(4, 5), Pt(6, 6), 1, p, status, pairs);
    EXPECT_TRUE(again.listed);
    EXPECT_FALSE(again.ok);
    EXPECT_EQ(2, pairs.count);

    SolverPosition escaped = LoadDiagram(R"(
        . . . . . . .
        . . . . . . .
        . . X O X . .
        . . X O X . .
        . . X . X . .
        . . . . . . .
        . . . . . . .)");
    // The list holds points and not chain ids, so the pair recorded on the first diagram can be
    // tested against this one.
    EXPECT_TRUE(IsWallPairBroken(-1, 1, status, pairs, escaped)) << "white stone on one point, the other empty";
}

TEST(SolverWallPairs, SingleClosingPointAndKoPoint)
{
    // A single closing point at (4, 5): an escaping white stone there with two liberties
    // breaks the wall; one that would be captured at once does not.
    SolverPosition p = LoadDiagram(R"(
        . . . . . . .
        . . X X X . .
        . . X O X . .
        . . X O X . .
        . . X . X . .
        . . . . . . .
        . . . . . . .)");
    uint8_t status[kSolverChainSlots] = {};
    SolverPointList<20> single;
    AppendPoint(single, Pt(4, 5));
    // Entries are read two at a time. Board points start at 1, so (0, 0) can fill the second place
    // to say that this closing point has no partner.
    AppendPoint(single, Pt(0, 0));
    // A white stone at (4, 5) would join the two above it, but the whole chain would have only (4,
    // 6) left as a liberty, and Black captures it there.
    EXPECT_FALSE(IsWallPairBroken(-1, 1, status, single, p)) << "White at (4, 5) is captured at once";
    SolverPosition out = LoadDiagram(R"(
        . . . . . . .
        . . X X X . .
        . . X O X . .
        . . X O X . .
        . . . O X . .
        . . . . . . .
        . . . . . . .)");
    // Without the black stone at (3, 5) the white chain has two liberties, (3, 5) and (4, 6), so
    // Black cannot capture it with the next move.
    EXPECT_TRUE(IsWallPairBroken(-1, 1, status, single, out)) << "White stands there with two liberties";

    // White may take (2, 2) only by retaking a ko; the point is still played and read.
    SolverPosition ko = LoadDiagram(R"(
        . X O . . . .
        X . X O . . .
        . X O . . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .)");
    // A white stone at (2, 2) takes the black stone at (3, 2), whose other neighbours are all
    // white. Marking the point as ko makes this capture a retake.
    SetSolverKoPoint(ko, 2, 2);
    ko.koBalance = 0;
    SolverPosition before = ko;
    EXPECT_FALSE(TestEscapePoint(1, Pt(2, 2), ko, status)) << "the white stone there cannot be taken back at once";
    // The test plays on the position it is given and not on a copy, so it must take every move
    // back. Hash key and undo stack together would show a move left on the board.
    EXPECT_EQ(before.hashKey, ko.hashKey);
    EXPECT_EQ(before.undoStack, ko.undoStack);
}

TEST(SolverWallPairs, ChainTouchedAtThreePointsJoinsTheWallAtOnce)
{
    SolverPosition p = LoadDiagram(R"(
        . . . . . . .
        . . . . . . .
        . X X X . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .)");
    SolverProblem problem;
    SolverAdjacentChains records;
    records.count = 1;
    // The record is filled by hand, and its arrays start at 0, unlike the chain sets and point
    // lists.
    records.records[0].chain = p.chainOf[SolverCell(2, 3)];
    records.records[0].pointCount = 3;
    records.records[0].points[0] = Pt(2, 4);
    records.records[0].points[1] = Pt(3, 4);
    records.records[0].points[2] = Pt(4, 4);
    EXPECT_TRUE(SettleEscapeRecords(p, records, 1, problem, problem.wallChains));
    EXPECT_EQ(0, records.count);
    ASSERT_EQ(1, problem.wallChains.count);
    EXPECT_EQ(kWallChain, problem.chainStatus[p.chainOf[SolverCell(2, 3)]]);
    // A chain touched at three points cannot be cut off by one white move, so it joins the wall
    // directly and needs no closing pair. Its record is used up in the process.
    EXPECT_EQ(0, problem.pointPairs.count);
}

TEST(SolverChainTests, WallFloodStopsAtMarkedCells)
{
    SolverPosition p = LoadDiagram(R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . X . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .)");
    uint8_t status[kSolverChainSlots] = {};
    uint8_t codes[kSolverCells];
    std::fill(std::begin(codes), std::end(codes), kWallUntouched);
    EXPECT_TRUE(WallFloodHolds(Pt(5, 4), codes, p, -1, status));
    codes[SolverCell(5, 7)] = 12;  // three steps below the stone
    EXPECT_FALSE(WallFloodHolds(Pt(5, 4), codes, p, -1, status));
    // The first mark is removed again, so the next result depends only on the wall code beside the
    // stone.
    codes[SolverCell(5, 7)] = kWallUntouched;
    codes[SolverCell(5, 5)] = kWallCode;  // right next to it
    EXPECT_FALSE(WallFloodHolds(Pt(5, 4), codes, p, -1, status));
}

TEST(SolverSolveEntry, SetUpTargetsReachTheAnswer)
{
    SolverDiagram diagram = ParseSolverDiagram(kCornerProblem);
    SolverRequest request;
    request.boardSize = diagram.size;
    std::copy(std::begin(diagram.cells), std::end(diagram.cells), request.cells);
    request.sideToMove = 1;
    SolverAnswer answer;
    SolveWithSolver(request, answer);  // no target named: the set-up chooses White's group
    ASSERT_EQ(1, answer.targets.count);
    EXPECT_EQ(-1, answer.targetColour);
    EXPECT_EQ(1, diagram.cells[SolverCell(1, 6)]);
    // The answer gives its targets as points and not as chain ids, so they can be checked against
    // the diagram without the solver's own position.
    EXPECT_EQ(-1, diagram.cells[SolverCell(answer.targets[1].x, answer.targets[1].y)]);
}

TEST(SolverSolveEntry, UnsearchableSetUpsAreRefused)
{
    // An unsettled region (no side weaker) leaves its safe chains in the wall set; without a
    // wall board it must not reach the search.
    SolverDiagram diagram = ParseSolverDiagram(R"(
        . . . . . . . . .
        . . . . . . . . .
        . . X . . . X . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . O . . . O . .
        . . . . . . . . .
        . . . . . . . . .)");
    SolverRequest request;
    request.boardSize = diagram.size;
    std::copy(std::begin(diagram.cells), std::end(diagram.cells), request.cells);
    // Side preparation is asked for as well, so the refusal has to hold on this path too.
    request.prepareSide = true;
    SolverAnswer answer;
    EXPECT_FALSE(SolveWithSolver(request, answer));
    EXPECT_EQ(0, answer.targets.count);
    // A node count of zero shows that the request was turned down before the search visited
    // anything.
    EXPECT_EQ(0u, answer.nodes);
}
TEST(SolverSetup, SafeChainOfTheTargetColourBecomesWall)
{
    // The white stone in atari is the target; the growth of its area meets the safe white
    // chain to the right, which is coded as wall instead of area.
    PreparedProblem s;
    // The target at (2, 8) has black stones to the left, to the right and below, and its only
    // liberty at (2, 7). The growth of its area starts there and runs along the open board to the
    // second white chain.
    Prepare(s, R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        X O X . . O O O .
        . X . . . . . . .)", {Pt(2, 8)});
    EXPECT_EQ(2u, s.status) << "the area keeps growing into the open board";
    ASSERT_NE(nullptr, s.walls);
    const uint8_t* codes = s.walls->codes;
    EXPECT_LT(codes[SolverCell(2, 8)], kWallCode) << "the target is area, not wall";
    // One cell stands for the whole chain: its origin gets the wall code, and the empty points
    // around it are coded separately.
    EXPECT_EQ(kWallCode, codes[SolverCell(6, 8)]) << "the chain's origin";
    EXPECT_EQ(kWallUntouched, codes[SolverCell(7, 8)]) << "its other stones keep their codes";
    // These eight points are all the liberties of the three-stone chain, so the area cannot grow
    // past it by way of a neighbouring point.
    for (SolverPoint p : {Pt(5, 8), Pt(9, 8), Pt(6, 7), Pt(7, 7), Pt(8, 7), Pt(6, 9), Pt(7, 9), Pt(8, 9)})
        EXPECT_EQ(kWallCode, codes[SolverCell(p.x, p.y)]) << p.x << "," << p.y;
    int fourteen = 0;
    for (int cell = 0; cell < kSolverCells; ++cell)
        fourteen += codes[cell] == kWallCode;
    // The stored count must equal the number of cells that hold the wall code. Any code that sets
    // or clears such a cell has to adjust the count as well.
    EXPECT_EQ(fourteen, s.walls->wallCount);
    EXPECT_EQ(1, s.problem.innerChains.count);
    // The black stones at (1, 8), (3, 8) and (2, 9) touch only diagonally, so each is a chain of
    // its own.
    EXPECT_EQ(3, s.problem.attackerChains.count);
}
