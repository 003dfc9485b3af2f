// The region, flagged walls, setup stones and pattern of a capturing race built from a board.
#include <gtest/gtest.h>

#include <string>

#include "MivoBoardTestSupport.h"
#include "engine/tactics/RaceProblem.h"

using namespace mivotest;

namespace {

class RaceProblemTest : public ::testing::Test
{
protected:
    void SetUp() override { StartEngineBoard(); }
    void TearDown() override { DropFailureReports(); }

    // Hands the board to the caller, which keeps it alive for as long as it uses a problem on it.
    // The diagram alone fixes the board size, so the nine-row diagrams here give 9x9 boards and
    // Picture must be called with 9.
    std::unique_ptr<MivoBoard> Board(const char* diagram)
    {
        auto board = std::make_unique<MivoBoard>(GameSettings(DiagramSize(diagram), 0, 6.5, 0), true);
        SetUpDiagram(*board, diagram);
        return board;
    }
};

// 'B' and 'W' flagged points of each colour (lower case: also a setup point), 'r' the race
// region, '.' neither.
std::string Picture(const RaceProblem& problem, int size)
{
    // The leading newline matches the raw strings the result is compared with, which start with a
    // line break right after the opening bracket.
    std::string out = "\n";
    for (int row = 1; row <= size; ++row)
    {
        for (int column = 1; column <= size; ++column)
        {
            // Column comes first and row 1 is the top line of the diagram, so Pt(5, 1) is the
            // fifth point of the first line.
            const int p = Pt(column, row);
            // A point can be in several sets and the first match wins: flagged before setup, setup
            // before region. An 's' is thus a setup point that is not flagged, and it does not
            // tell the colour.
            char c = '.';
            if (problem.flagged[1].Contains(p))
                c = problem.setup[1].Contains(p) ? 'b' : 'B';
            else if (problem.flagged[2].Contains(p))
                c = problem.setup[2].Contains(p) ? 'w' : 'W';
            else if (problem.setup[1].Contains(p) || problem.setup[2].Contains(p))
                c = 's';
            else if (problem.raceRegion.Contains(p))
                c = 'r';
            out += c;
            // No space follows the last column, since the expected rows have no trailing blanks.
            if (column < size)
                out += ' ';
        }
        out += '\n';
    }
    return out;
}

// White's four stones from (3,1) and Black's three from (5,1) share their only liberties, (4,1)
// and (4,2). Black's six-stone wall and White's five-stone wall enclose both.
const char* kSideRace = R"(
        . X O . X O . . .
        . X O . X O . . .
        . X O O X O . . .
        . X X X O O . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
    )";

} // namespace

// Each block is named by one of its stones: first holds the racing blocks, second the blocks that
// wall them in. The pair of given flagged points stays empty, so the walls come from second alone.
RaceProblem MakeRace(MivoBoard& board, std::initializer_list<int> first, std::initializer_list<int> second)
{
    CellList firstList;
    for (int p : first)
        firstList.Append(p);
    CellList secondList;
    for (int p : second)
        secondList.Append(p);
    return RaceProblem(board, firstList, secondList, PointSetPair(), 0, false);
}

TEST_F(RaceProblemTest, AWalledRaceKeepsItsRegionInsideTheFlaggedWalls)
{
    auto board = Board(kSideRace);
    RaceProblem problem = MakeRace(*board, {Pt(5, 1), Pt(3, 1)}, {Pt(2, 1), Pt(6, 1)});
    EXPECT_TRUE(problem.valid);
    EXPECT_FALSE(problem.open);
    EXPECT_EQ(problem.firstBlocks.First(), static_cast<uint32_t>(Pt(3, 1)));  // sorted
    EXPECT_EQ(Picture(problem, 9), R"(
. B r r r W . . .
. B r r r W . . .
. B r r r W . . .
. B B B W W . . .
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
)");
    // Every flagged point already carries a stone here, so nothing has to be set up.
    EXPECT_TRUE(problem.setup.IsEmpty());
    // The pattern holds the walls plus the racing stones inside: 6 + 3 for Black, 5 + 4 for White.
    EXPECT_EQ(problem.regionPattern.StonesOf(1),
              PointSet::Union(problem.flagged[1], PointSet::Intersection(problem.raceRegion, board->ColourSets().black)));
    EXPECT_EQ(problem.regionPattern.StonesOf(2),
              PointSet::Union(problem.flagged[2], PointSet::Intersection(problem.raceRegion, board->ColourSets().white)));

    RaceProblem copy;
    copy = problem;
    EXPECT_EQ(copy.raceRegion, problem.raceRegion);
    EXPECT_EQ(copy.flagged, problem.flagged);
    EXPECT_EQ(copy.regionPattern, problem.regionPattern);
}

TEST_F(RaceProblemTest, EmptyPointsOfAFlaggedWallBecomeSetupStones)
{
    // The gap at (6,2) lets the region out; the white wall that closes it outside is partly
    // empty, and those points are where White's setup stones go.
    auto board = Board(R"(
        . X O . X O . . .
        . X O . X . . . .
        . X O O X O . . .
        . X X X O O . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
    )");
    // The gap cuts White's wall in two, so (6,1) and (6,3) are both named.
    RaceProblem problem = MakeRace(*board, {Pt(5, 1), Pt(3, 1)}, {Pt(2, 1), Pt(6, 1), Pt(6, 3)});
    EXPECT_FALSE(problem.open);
    EXPECT_EQ(Picture(problem, 9), R"(
. B r r r W r r r
. B r r r r r r r
. B r r r W r w s
. B B B W W w w r
. . . . . . . w w
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
)");
    // This has to run before SetUp, which fills these points.
    for (PointSetIterator it(problem.setup[2]); it.NotDone(); ++it)
        EXPECT_TRUE(board->IsEmpty(*it));

    // Setting up places the setup stones, passes and flags the walls; tearing down restores.
    const PointSet blackBefore = board->ColourSets().black;
    // The sets are copied by value; a reference could change along with the board.
    const PointSet whiteBefore = board->ColourSets().white;
    const int toPlay = board->GetToPlay();
    problem.SetUp(*board, true);
    EXPECT_TRUE(board->ColourSets().white.ContainsAll(problem.setup[2]));
    problem.TearDown(*board, true);
    EXPECT_EQ(board->ColourSets().black, blackBefore);
    EXPECT_EQ(board->ColourSets().white, whiteBefore);
    EXPECT_EQ(board->GetToPlay(), toPlay);
}

TEST_F(RaceProblemTest, MeetingWallsOpenTheProblemAndAGoneBlockInvalidatesIt)
{
    auto board = Board(kSideRace);
    PointSetPair given;
    given[1].Add(Pt(1, 7));
    given[2].Add(Pt(3, 7));
    // No wall blocks are named this time; the flagged points come from given, and both are empty
    // on the board.
    CellList first(Pt(3, 1));
    RaceProblem meeting(*board, first, CellList(), given, 0, true);
    EXPECT_TRUE(meeting.valid);
    EXPECT_TRUE(meeting.open);
    // An open problem is still valid but has no pattern, so an empty pattern alone does not mean
    // an invalid problem.
    EXPECT_TRUE(meeting.regionPattern.IsEmpty());

    // (4,1) is an empty point, so there is no block to race.
    RaceProblem gone(*board, CellList(Pt(4, 1)), CellList(), PointSetPair(), 0, false);
    EXPECT_FALSE(gone.valid);
    EXPECT_TRUE(gone.raceRegion.IsEmpty());
    EXPECT_TRUE(gone.regionPattern.IsEmpty());
}
