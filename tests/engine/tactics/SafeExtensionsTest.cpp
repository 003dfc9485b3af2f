// Safe extensions of blocks: the sets built for fixture blocks and the one-point tests.
#include <gtest/gtest.h>

#include <string>

#include "MivoBoardTestSupport.h"
#include "RegistrationTestSupport.h"
#include "engine/tactics/SafeExtensions.h"

using namespace mivotest;

namespace {

class SafeExtensionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StartEngineBoard();
        ASSERT_TRUE(StartTestRegistrations());
    }
    void TearDown() override { DropFailureReports(); }
};

PointSet Points(std::initializer_list<int> points)
{
    PointSet set;
    for (int p : points)
        set.Add(p);
    return set;
}

std::string Describe(const PointSet& set)
{
    std::string text;
    for (PointSetIterator it(set); it.NotDone(); ++it)
        text += "(" + std::to_string(PointColumn(*it)) + "," + std::to_string(PointRow(*it)) + ") ";
    return text;
}

} // namespace

TEST_F(SafeExtensionsTest, ExtensionSetsOfFixtureBlocks)
{
    // A lone third-line stone on the left side of the big board reaches two points up and
    // down its line and the points diagonally beyond its liberties.
    MivoBoard side(GameSettings(19, 0, 6.5, 0));
    side.SetupStone(BLACK, Pt(3, 10));
    PointSet ext;
    AddSafeExtensions(side, Pt(3, 10), ext);
    EXPECT_EQ(Points({Pt(3, 9), Pt(2, 10), Pt(4, 10), Pt(3, 11), Pt(3, 8), Pt(3, 7), Pt(3, 12), Pt(3, 13), Pt(2, 8),
                      Pt(4, 8), Pt(2, 12), Pt(4, 12)}),
              ext)
        << Describe(ext);

    const struct
    {
        const char* what;
        const char* diagram;
        int block;
        PointSet expected;
    } cases[] = {
        {"a centre stone: its liberties", R"(
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . X . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .)", Pt(5, 5), Points({Pt(5, 4), Pt(4, 5), Pt(6, 5), Pt(5, 6)})},
        {"a neighbour in atari gives its liberty; the centre steps beside the liberties", R"(
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . X . . . .
            . . . X O X . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .)", Pt(5, 4), Points({Pt(5, 3), Pt(4, 4), Pt(6, 4), Pt(5, 6), Pt(3, 3), Pt(7, 3)})},
        {"a liberty that is a self-atari is left out", R"(
            . . . . . . . . .
            . . . . . . . . .
            . . . . O . . . .
            . . . O . O . . .
            . . . . X O . . .
            . . . . O . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .)", Pt(5, 5), Points({Pt(4, 5)})},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        MivoBoard board(GameSettings(DiagramSize(c.diagram), 0, 6.5, 0));
        SetUpDiagram(board, c.diagram);
        const std::string before = CanonicalState(board);
        PointSet set;
        AddSafeExtensions(board, c.block, set);
        EXPECT_EQ(c.expected, set) << Describe(set);
        EXPECT_EQ(before, CanonicalState(board));
    }
}

TEST_F(SafeExtensionsTest, SafeLibertiesReachOneStepBeyond)
{
    const char* open = R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . X X . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .)";
    MivoBoard board(GameSettings(DiagramSize(open), 0, 6.5, 0));
    SetUpDiagram(board, open);
    // Points beyond a liberty that also touch the block are always safe.
    EXPECT_TRUE(IsSafeExtension(board, Pt(5, 5), Pt(5, 4)));
    // Two empty points joining q to the block make it safe too.
    EXPECT_TRUE(IsSafeExtension(board, Pt(5, 5), Pt(4, 4)));
    PointSet ext;
    AddSafeLiberties(board, Pt(5, 5), ext);
    EXPECT_TRUE(ext.Contains(Pt(4, 4)));
    EXPECT_TRUE(ext.Contains(Pt(5, 3)));
    EXPECT_FALSE(ext.Contains(Pt(5, 5)));

    // A block in atari gets no point beyond its liberty.
    const char* atari = R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . O O . . .
        . . . O X X O . .
        . . . . O . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .)";
    MivoBoard second(GameSettings(DiagramSize(atari), 0, 6.5, 0));
    SetUpDiagram(second, atari);
    PointSet none;
    AddSafeLiberties(second, Pt(5, 5), none);
    EXPECT_TRUE(none.IsEmpty()) << Describe(none);
}

TEST_F(SafeExtensionsTest, OnePointTests)
{
    const char* diagram = R"(
        . . . . . . . . .
        . . . O . O . . .
        . . . . . . . . .
        . . . X . X . . .
        . . . . . . . . .
        . . . O . O . . .
        . . . . X . O . .
        . . . . . . . . .
        . . . . . . . . .)";
    MivoBoard board(GameSettings(DiagramSize(diagram), 0, 6.5, 0));
    SetUpDiagram(board, diagram);
    // The gap of the jump is open, and white stones watch both points beside it.
    EXPECT_TRUE(IsOneJumpShapeSafe(board, Pt(4, 4), 1));
    // The far point holds no black stone.
    EXPECT_FALSE(IsOneJumpShapeSafe(board, Pt(5, 7), 1));
    EXPECT_FALSE(IsOneJumpShapeSafe(board, Pt(4, 4), -1));

    EXPECT_TRUE(HasNoStrongOpponentNeighbour(board, Pt(4, 7), BLACK));
    ASSERT_TRUE(board.Play(Pt(4, 7), WHITE));
    EXPECT_FALSE(HasNoStrongOpponentNeighbour(board, Pt(3, 7), BLACK));
    board.Undo();

    // Along the edge: nothing from a first-line stone or from the fifth line.
    MivoBoard large(GameSettings(19, 0, 6.5, 0));
    large.SetupStone(BLACK, Pt(10, 19));
    large.SetupStone(BLACK, Pt(10, 15));
    CellList out(1);
    EXPECT_FALSE(EdgeExtensionPoints(large, Pt(10, 19), BLACK, 1, -20, out));
    EXPECT_TRUE(out.IsEmpty());
    EXPECT_FALSE(EdgeExtensionPoints(large, Pt(10, 15), BLACK, 1, -20, out));
    EXPECT_TRUE(out.IsEmpty());
    // A third-line stone in the open reaches two points along the third line.
    large.SetupStone(BLACK, Pt(5, 17));
    EXPECT_TRUE(EdgeExtensionPoints(large, Pt(5, 17), BLACK, 1, -20, out));
    CellList expected(Pt(8, 17));
    expected.Append(Pt(7, 17));
    EXPECT_EQ(expected, out);
    // With that way closed, the point diagonally below is taken, and the call ends there
    // with the answer false.
    large.SetupStone(WHITE, Pt(7, 16));
    EXPECT_FALSE(EdgeExtensionPoints(large, Pt(5, 17), BLACK, 1, -20, out));
    EXPECT_EQ(CellList(Pt(7, 18)), out);
}
