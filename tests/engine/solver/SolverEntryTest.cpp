// Start-up and the solve entry.
#include "SolverTestUtil.h"

#include "engine/solver/SolverHash.h"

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
    EXPECT_EQ(SolverPointToEngine(Pt(0, 0)), kEnginePass);
    EXPECT_EQ(SolverPointToEngine(Pt(3, 2)), 23);
    EXPECT_EQ(BoardColourToSolver(2), -1);
    EXPECT_EQ(BoardColourToSolver(4), 0);
    EXPECT_EQ(SolverColourToBoard(-1), 2);
    EXPECT_EQ(SolverColourToBoard(0), 4);
}

TEST(SolverEntry, BoardSizesOutsideTheSolversRangeAreNotSolved)
{
    UseSolverSize(19);
    SolverRequest request;
    SolverAnswer answer;
    request.boardSize = 6;
    request.cells[SolverCell(2, 2)] = 1;
    EXPECT_FALSE(SolveWithSolver(request, answer));
    EXPECT_EQ(SolverSize, 19);  // nothing of the solver was touched

    TakeFailureReports();
    request.boardSize = 20;
    EXPECT_FALSE(SolveWithSolver(request, answer));
    EXPECT_EQ(SolverSize, 19);
    EXPECT_EQ(TakeFailureReports(), 1);
}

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
    EXPECT_EQ(SolverPositionTemplate->cells[SolverCell(14, 5)], 2);
    EXPECT_EQ(SolverPositionTemplate->cells[SolverCell(19, 5)], 0);

    // A rebuild would start the visit marks again from 1.
    for (int i = 0; i < 500; ++i)
        NextSolverMark();
    int16_t stamp = SolverMarkStamp;
    SolveWithSolver(request, answer);
    EXPECT_GE(SolverMarkStamp, stamp);

    request.boardSize = 19;
    SolveWithSolver(request, answer);
    EXPECT_EQ(SolverSize, 19);
    EXPECT_EQ(SolverPositionTemplate->cells[SolverCell(14, 5)], 0);
}

TEST(SolverEntry, ATargetThatCannotStandIsNotSolved)
{
    UseSolverSize(9);
    SolverRequest request;
    request.boardSize = 9;
    request.cells[SolverCell(1, 2)] = 1;
    request.cells[SolverCell(2, 1)] = 1;
    request.cells[SolverCell(1, 1)] = -1;
    request.koPoint = Pt(5, 5);
    AppendPoint(request.targets, Pt(1, 1));
    request.level = 3;
    SolverAnswer answer;
    EXPECT_FALSE(SolveWithSolver(request, answer));
    EXPECT_FALSE(answer.decided);
    EXPECT_EQ(answer.result, '?');
    EXPECT_EQ(answer.moves.count, 0);
    EXPECT_EQ(answer.nodes, 0u);
}
