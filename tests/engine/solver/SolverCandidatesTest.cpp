// The candidate table of a node expansion, the two-liberty wall move and the empty-area
// records.
#include "SolverTestUtil.h"

#include "engine/solver/SolverCandidates.h"
#include "engine/solver/SolverChains.h"
#include "engine/solver/SolverEmptyArea.h"
#include "engine/solver/SolverRegion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

// Checks how scored candidate moves get into the table of a node expansion and how an empty area
// is flooded and recorded. Each test builds a position by hand, fills the table from the problem's
// candidate list and then calls one routine on both. Fill has to come before the call, since the
// routines find candidates through the table's index, where 0 stands for no entry. The area tests
// also look at the region numbers that BuildEmptyArea writes back into the table records.
TEST(SolverCandidates, AddRules)
{
    SolverPosition p = LoadDiagram(R"(
        . X O . .
        X . X . .
        . X . . .
        . . . . .
        . . . . .)");
    SolverProblem problem;
    AppendPoint(problem.candidates, Pt(4, 4));
    auto table = std::make_unique<SolverCandidateTable>();
    table->Fill(problem);
    EXPECT_EQ(1, table->IndexOf(Pt(4, 4)));

    // Occupancy is checked even with both flags off.
    EXPECT_EQ(0, AddSolverCandidate(Pt(2, 1), p, -1, false, false, problem, *table, 5)) << "occupied";
    // The four neighbours of (2, 2) are all Black, so a White stone there has no liberty and
    // captures nothing; the same point is open to Black on the next line.
    EXPECT_EQ(0, AddSolverCandidate(Pt(2, 2), p, -1, false, true, problem, *table, 5)) << "suicide for White";
    EXPECT_EQ(2, AddSolverCandidate(Pt(2, 2), p, 1, false, true, problem, *table, 5));
    EXPECT_EQ(5, table->records[2].value);
    EXPECT_EQ(2, AddSolverCandidate(Pt(2, 2), p, 1, true, true, problem, *table, 7)) << "an existing one adds up";
    EXPECT_EQ(12, table->records[2].value);
    // With the first flag set only existing entries are updated: (2, 2) went from 5 to 12 above,
    // while (5, 5) is not entered.
    EXPECT_EQ(0, AddSolverCandidate(Pt(5, 5), p, 1, true, false, problem, *table, 7)) << "no new ones";
    table->records[1].value = -30004;
    EXPECT_EQ(0, AddSolverCandidate(Pt(4, 4), p, 1, false, false, problem, *table, 7)) << "a marker stays";
    EXPECT_EQ(-30004, table->records[1].value);

    // Only the count is raised, the points behind it stay unset. That is enough, because the limit
    // is judged by the problem's list.
    problem.candidates.count = kSolverCandidateLimit;
    EXPECT_EQ(0, AddSolverCandidate(Pt(5, 4), p, 1, false, false, problem, *table, 0)) << "full list";
}

TEST(SolverCandidates, TwoLibertyWallMove)
{
    // A White stone at (5, 6) would have no liberty beside the core chains around it: the point
    // is not offered while that estimate holds, and offered when no estimate is made (a ko).
    PreparedProblem s;
    // This position only supplies a prepared problem to copy; the move itself is tried on the
    // second diagram.
    Prepare(s, R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        X X X X X X . . .
        O O O O O X . . .
        . . . . O X . . .
        O O O O O X . . .)", {Pt(1, 7)});
    ASSERT_EQ(1u, s.status);
    SolverPosition p = LoadDiagram(R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . X . . . .
        . . . X . X . . .
        . . . . X . . . .
        . . . . . . . . .
        . . . . . . . . .)");
    SolverProblem problem = s.problem;
    // Chain ids must come from p, the position handed to the routine. The four Black stones touch
    // only diagonally, so they are four chains and each needs its own status.
    problem.chainStatus[p.chainOf[SolverCell(5, 5)]] = kCoreWallChain;
    problem.chainStatus[p.chainOf[SolverCell(4, 6)]] = kCoreWallChain;
    problem.chainStatus[p.chainOf[SolverCell(6, 6)]] = kCoreWallChain;
    problem.chainStatus[p.chainOf[SolverCell(5, 7)]] = kCoreWallChain;
    uint8_t codes[kSolverCells];
    std::fill(std::begin(codes), std::end(codes), kWallUntouched);
    auto table = std::make_unique<SolverCandidateTable>();
    // The copied problem may bring candidates of its own; with an empty list, an index of 0 below
    // can only mean that the move was not offered.
    problem.candidates.Clear();
    table->Fill(problem);
    AddTwoLibertyWallMove(p, problem, codes, *table, 1, 9, Pt(5, 6));
    EXPECT_EQ(0, table->IndexOf(Pt(5, 6))) << "a White stone there is taken at once beside the core";
    p.koActive = 1;
    AddTwoLibertyWallMove(p, problem, codes, *table, 1, 9, Pt(5, 6));
    ASSERT_NE(0, table->IndexOf(Pt(5, 6))) << "with a ko the estimate counts as two";
    // The new record starts with the value passed in, 9.
    EXPECT_EQ(9, table->records[table->IndexOf(Pt(5, 6))].value);
}

namespace {

// The inputs BuildEmptyArea reads, kept together. The chain status starts at zero, but codes is
// left unset, so a test has to fill it before building an area.
struct AreaSetUp
{
    SolverPosition position;
    uint8_t status[kSolverChainSlots] = {};
    uint8_t codes[kSolverCells];
    SolverProblem problem;
    std::unique_ptr<SolverCandidateTable> table = std::make_unique<SolverCandidateTable>();
};

} // namespace

TEST(SolverEmptyAreas, CorridorBetweenTheEdgeAndTheWall)
{
    AreaSetUp a;
    a.position = LoadDiagram(R"(
        . . . . . . . . .
        . . . . . . . . .
        X X X X X . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .)");
    a.status[a.position.chainOf[SolverCell(1, 3)]] = kCoreWallChain;
    std::fill(std::begin(a.codes), std::end(a.codes), kWallUntouched);
    // Ten points between the edge and the wall get code 13. The area ends up with seven entries,
    // wall stones included, so the flood stops before it has taken them all.
    for (int x = 1; x <= 5; ++x)
        for (int y = 1; y <= 2; ++y)
            a.codes[SolverCell(x, y)] = 13;
    for (SolverPoint c : {Pt(1, 1), Pt(3, 1), Pt(5, 2)})
        AppendPoint(a.problem.candidates, c);
    a.table->Fill(a.problem);
    SolverEmptyArea record;
    record.number = 3;
    ASSERT_TRUE(BuildEmptyArea(-1, 1, Pt(1, 1), a.position, a.status, a.codes, *a.table, record));
    EXPECT_EQ(1, record.closed);
    // The flood stops taking cells once both sides have two contacts: the edge above, and the
    // wall stones it took in (attacker stones next to the area belong to it).
    EXPECT_EQ(7, record.pointCount);
    EXPECT_EQ(Pt(1, 3), record.points[6]);
    ASSERT_EQ(2, record.candidateCount);
    EXPECT_EQ(Pt(1, 1), record.candidatePoints[1]);
    EXPECT_EQ(Pt(3, 1), record.candidatePoints[2]);
    // The flood ended before reaching (5, 2), so that candidate still belongs to no region,
    // although it lies in the same corridor.
    EXPECT_EQ(0, a.table->records[a.table->IndexOf(Pt(5, 2))].regionNumber);
    for (int i = 1; i <= 2; ++i)
    {
        EXPECT_EQ(3, a.table->records[a.table->IndexOf(record.candidatePoints[i])].regionNumber);
        // One ring from one side and two from the other.
        EXPECT_EQ(3, record.distance[i]);
    }
}

TEST(SolverEmptyAreas, AnAreaPastFortyCellsIsRefused)
{
    AreaSetUp a;
    // Defender stones all round: the open area inside meets no side and holds 49 cells.
    a.position = LoadDiagram(R"(
        O O O O O O O O O
        O . . . . . . . O
        O . . . . . . . O
        O . . . . . . . O
        O . . . . . . . O
        O . . . . . . . O
        O . . . . . . . O
        O . . . . . . . O
        O O O O O O O O O)");
    // Stones get code 0 and empty points 13, so the flood can spread over the whole 7 x 7 inside,
    // which passes the limit of 40.
    for (int cell = 0; cell < kSolverCells; ++cell)
        a.codes[cell] = a.position.cells[cell] == kSolverEmpty ? 13 : 0;
    AppendPoint(a.problem.candidates, Pt(5, 2));
    a.table->Fill(a.problem);
    SolverEmptyArea record;
    record.number = 1;
    EXPECT_FALSE(BuildEmptyArea(-1, 1, Pt(5, 2), a.position, a.status, a.codes, *a.table, record));
    EXPECT_EQ(0, record.closed);
    // A region number in the table is therefore no proof that a record for that area exists; the
    // return value has to be checked.
    EXPECT_EQ(1, a.table->records[1].regionNumber) << "the candidate keeps the number of the freed record";
}
