// Start-up and the solve entry, with problems at the board's edge: groups whose area reaches
// the first line and the grid's border ring. Each solve must stay inside the grid (the
// sanitizer builds check every read) and leave the border ring marked as visited, so that
// later walks still stop there.
#include "SolverTestUtil.h"

#include "engine/solver/SolverHash.h"

#include <algorithm>
#include <iterator>
#include <string>

// The second start-up call runs before the checks, so the values below must hold after a repeated
// call as well as after the first one.
TEST(SolverEntry, StartUpBuildsTheTablesForSize19)
{
    InitialiseSolverModule();
    InitialiseSolverModule();  // later calls change nothing
    ASSERT_NE(SolverPositionTemplate, nullptr);
    EXPECT_EQ(SolverAccurate, 1);
    EXPECT_EQ(SolverCounter, 0);
    EXPECT_EQ(SolverTableOn, 1);
    EXPECT_EQ(SolverPassX, 0);
    EXPECT_EQ(SolverPassY, 0);
    // Pt(0, 0) lies off the board, whose coordinates start at 1, and is the solver's pass; the
    // conversion has to yield the engine's pass instead of working out a point index from it.
    EXPECT_EQ(SolverPointToEngine(Pt(0, 0)), kEnginePass);
    EXPECT_EQ(SolverPointToEngine(Pt(3, 2)), 23);
    // Both colour conversions are tested on the same two pairs, 2 with -1 and 4 with 0, so a
    // change to one direction without the other fails here.
    EXPECT_EQ(BoardColourToSolver(2), -1);
    EXPECT_EQ(BoardColourToSolver(4), 0);
    EXPECT_EQ(SolverColourToBoard(-1), 2);
    EXPECT_EQ(SolverColourToBoard(0), 4);
}

TEST(SolverEntry, BoardSizesOutsideTheSolversRangeAreNotSolved)
{
    // Starting from a known size gives the later checks their meaning: SolverSize still reading 19
    // shows that the refused request did not switch the board.
    UseSolverSize(19);
    SolverRequest request;
    SolverAnswer answer;
    request.boardSize = 6;
    request.cells[SolverCell(2, 2)] = 1;
    EXPECT_FALSE(SolveWithSolver(request, answer));
    EXPECT_EQ(SolverSize, 19);  // nothing of the solver was touched

    // Takes any reports left so far, so that the single report expected below can only come from
    // the request with size 20.
    TakeFailureReports();
    request.boardSize = 20;
    EXPECT_FALSE(SolveWithSolver(request, answer));
    EXPECT_EQ(SolverSize, 19);
    EXPECT_EQ(TakeFailureReports(), 1);
}

// The sizes run 19, 13, 13, 19: the first and last solves must switch the tables, while the second
// solve on 13 must keep them.
TEST(SolverEntry, AnotherSizeRebuildsTheTablesOnlyOnce)
{
    UseSolverSize(19);
    SolverRequest request;
    request.boardSize = 13;
    request.cells[SolverCell(3, 3)] = 1;
    request.cells[SolverCell(4, 3)] = -1;
    AppendPoint(request.targets, Pt(4, 3));
    SolverAnswer answer;
    SolveWithSolver(request, answer);
    EXPECT_EQ(SolverSize, 13);
    // On a 13 board column 14 belongs to the border ring, which holds 2, while column 19 lies
    // beyond the ring and holds 0.
    EXPECT_EQ(SolverPositionTemplate->cells[SolverCell(14, 5)], 2);
    EXPECT_EQ(SolverPositionTemplate->cells[SolverCell(19, 5)], 0);

    // A rebuild would start the visit marks again from 1.
    for (int i = 0; i < 500; ++i)
        NextSolverMark();
    // Read after the 500 advances, when it is well above a fresh start. The check below uses "at
    // least" because the solve may draw further marks of its own.
    int16_t stamp = SolverMarkStamp;
    SolveWithSolver(request, answer);
    EXPECT_GE(SolverMarkStamp, stamp);

    request.boardSize = 19;
    SolveWithSolver(request, answer);
    EXPECT_EQ(SolverSize, 19);
    // The cell that was border on 13 is an ordinary empty point on 19, so a 2 left over here would
    // wall off part of the larger board.
    EXPECT_EQ(SolverPositionTemplate->cells[SolverCell(14, 5)], 0);
}

TEST(SolverEntry, ATargetThatCannotStandIsNotSolved)
{
    UseSolverSize(9);
    SolverRequest request;
    request.boardSize = 9;
    // The white corner stone has just two neighbours on the board, (2, 1) and (1, 2), and both are
    // black, so the target has no liberty when the solve starts.
    request.cells[SolverCell(1, 2)] = 1;
    request.cells[SolverCell(2, 1)] = 1;
    request.cells[SolverCell(1, 1)] = -1;
    request.koPoint = Pt(5, 5);
    AppendPoint(request.targets, Pt(1, 1));
    request.level = 3;
    SolverAnswer answer;
    EXPECT_FALSE(SolveWithSolver(request, answer));
    // The refusal has to come before any search: no node is counted, no line is given, and the
    // result stays at '?' rather than naming a winner.
    EXPECT_FALSE(answer.decided);
    EXPECT_EQ(answer.result, '?');
    EXPECT_EQ(answer.moves.count, 0);
    EXPECT_EQ(answer.nodes, 0u);
}

namespace {

// Every cell of the border ring counts as visited on both mark boards.
int UnmarkedBorderCells()
{
    // Walks all four sides from 0 to SolverSize + 1, so each corner cell is looked at twice. Zero
    // therefore means an intact ring, but another total is not an exact number of cells. It reads
    // the current SolverSize, so call it before the size changes again.
    int unmarked = 0;
    for (int i = 0; i <= SolverSize + 1; ++i)
        for (int cell : {SolverCell(i, 0), SolverCell(0, i), SolverCell(i, SolverSize + 1), SolverCell(SolverSize + 1, i)})
            if (!IsSolverVisited(cell) || !IsSolverVisited2(cell))
                ++unmarked;
    return unmarked;
}

// The request the command makes: the position, the target, and the attacker's stones around
// the problem as its area points.
SolverRequest EdgeRequest(const char* diagram, int side, SolverPoint target, bool prepareSide, int level)
{
    SolverDiagram d = ParseSolverDiagram(diagram);
    // The solver is switched to the diagram's size first, so that the ring check after the solve
    // walks the border of this board.
    UseSolverSize(d.size);
    SolverRequest request;
    request.boardSize = d.size;
    std::copy(std::begin(d.cells), std::end(d.cells), request.cells);
    request.sideToMove = side;
    request.prepareSide = prepareSide;
    request.level = level;
    // A small limit keeps the 16 solves short. The tests look at where the moves lie and at the
    // ring, not at whether the problem was decided.
    request.nodeLimit = 300;
    AppendPoint(request.targets, target);
    // Stones are 1 and -1, so negating the target's stone gives the other side. The target must be
    // occupied: an empty point would give 0, and the loop below would then list every empty point
    // as area.
    const int attacker = -d.cells[SolverCellOf(target)];
    for (int x = 1; x <= d.size; ++x)
        for (int y = 1; y <= d.size; ++y)
            if (d.cells[SolverCell(x, y)] == attacker)
                AppendPoint(request.areaPoints, Pt(x, y));
    return request;
}

// The board size comes from the diagram, and the stone on the target point decides which side
// attacks.
struct EdgeCase
{
    const char* name;
    const char* diagram;
    SolverPoint target;
};

// The first target, (4, 10), is a white stone on a 13 board and the second, (4, 1), a black stone
// on a 19 board, so both colours attack and the tables are switched between the cases.
const EdgeCase kEdgeCases[] = {
    // The walls of this group's area stand on the last line but one, so its area runs along
    // the bottom edge into the corners' border cells.
    {"bottom side group with an open edge", R"(
        . . . . . . . . . . . . .
        . . . . . . . . . . . . .
        . . . . . . . . . . . . .
        . . . . . . . . . . . . .
        . . . . . . . . . . . . .
        . . . . . . . . . . . . .
        . . . . . . . . . . . . .
        . . . . . . . . . . . . .
        . . X X X X . X X X . . .
        . . . O O O O O O X . . .
        . . X O O O O O O X . . .
        . . . . . . . . . . . . .
        . . . . . . . . . . . . .
    )", Pt(4, 10)},
    {"fifteen-stone corner group", R"(
        . X . X X . X O . . . . . . . . . . .
        X X . X . X X O . . . . . . . . . . .
        X . X X X X O O . . . . . . . . . . .
        X X O O O O O . . . . . . . . . . . .
        O O O . . . . . . . . . . . . . . . .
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
    )", Pt(4, 1)},
};

} // namespace

// Ring cells count as visited under every stamp. If marking one wrote the current stamp over its
// value, the cell would turn unvisited at the next advance and a walk could run off the board.
TEST(SolverEdge, AMarkOnTheBorderRingNeverLowersIt)
{
    UseSolverSize(9);
    NextSolverMark();
    NextSolverMark2();
    MarkSolverVisited(SolverCell(0, 4));
    MarkSolverVisited2(SolverCell(10, 4));
    // Advancing both stamps is the real test: ordinary marks go stale here, and the two ring cells
    // marked above must not.
    NextSolverMark();
    NextSolverMark2();
    EXPECT_TRUE(IsSolverVisited(SolverCell(0, 4)));
    EXPECT_TRUE(IsSolverVisited2(SolverCell(10, 4)));
    EXPECT_EQ(UnmarkedBorderCells(), 0);
}

TEST(SolverEdge, EdgeProblemsAreSolvedInsideTheGrid)
{
    // Two diagrams, two sides to move, side prepared or not, and two levels give 2 x 2 x 2 x 2 =
    // 16 solves.
    for (const EdgeCase& c : kEdgeCases)
        for (int side : {1, -1})
            for (bool prepareSide : {false, true})
                for (int level : {1, 3})
                {
                    SCOPED_TRACE(std::string(c.name) + (side == 1 ? ", Black" : ", White") + " to move" +
                                 (prepareSide ? ", side prepared" : "") + ", level " + std::to_string(level));
                    SolverAnswer answer;
                    if (SolveWithSolver(EdgeRequest(c.diagram, side, c.target, prepareSide, level), answer))
                    {
                        // Move lists count from 1, so the last entry is at index count. A pass has
                        // no point on the board and is accepted before the coordinates are tested.
                        for (int i = 1; i <= answer.moves.count; ++i)
                            EXPECT_TRUE(IsSolverPass(answer.moves[i]) ||
                                        IsOnSolverBoard(answer.moves[i].x, answer.moves[i].y));
                    }
                    // Checked after a refused or undecided solve too, since walks may have marked
                    // cells before the solver gave up.
                    EXPECT_EQ(UnmarkedBorderCells(), 0);
                }
}
