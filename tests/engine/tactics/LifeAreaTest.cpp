// Static life by enclosed areas (Benson's test with self-sufficient big areas) and the eye
// values of single eye spaces.
#include <gtest/gtest.h>

#include "MivoBoardTestSupport.h"
#include "engine/tactics/EyeSpace.h"
#include "engine/tactics/LifeArea.h"

using namespace mivotest;

namespace {

class LifeAreaTest : public ::testing::Test
{
protected:
    void SetUp() override { StartEngineBoard(); }
    void TearDown() override { DropFailureReports(); }
};

struct LifeCase
{
    const char* name;
    const char* diagram;
    int block;
    bool safe;
};

TEST_F(LifeAreaTest, UnconditionallyAliveBlocks)
{
    const LifeCase cases[] = {
        {"one block with two one-point eyes", R"(
            . X . X O . .
            X X X X O . .
            O O O O O . .
            . . . . . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .)", Pt(1, 2), true},
        {"two blocks sharing two eyes, each next to both", R"(
            X . X O . . .
            . X X O . . .
            X X O O . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .)", Pt(1, 1), true},
        {"a straight four on the edge lives on its own", R"(
            . . . . X O .
            X X X X X O .
            O O O O O O .
            . . . . . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .)", Pt(5, 1), true},
        {"one small eye is not enough", R"(
            . X O . . . .
            X X O . . . .
            O O O . . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .)", Pt(2, 1), false},
        {"an area with an opening leaks", R"(
            . X . X . . .
            X X . X O . .
            O O X X O . .
            . O O O O . .
            . . . . . . .
            . . . . . . .
            . . . . . . .)", Pt(1, 2), false},
        {"a block in atari cannot be enclosed", R"(
            . X O . . . .
            O O O . . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .)", Pt(2, 1), false},
        {"Benson: eyes that depend on a dead block are not vital", R"(
            . X O . . . .
            X O O . . . .
            . X O . . . .
            X X O . . . .
            O O O . . . .
            . . . . . . .
            . . . . . . .)", Pt(1, 4), false},
        {"a lone stone on an open board has no area of its own", R"(
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . X . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .)", Pt(5, 5), false},
        {"a lone corner stone and a distant opponent stone", R"(
            . . . . . . . . .
            . . . . . . . . .
            . . X . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . O . .
            . . . . . . . . .
            . . . . . . . . .)", Pt(3, 3), false},
    };
    for (const LifeCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        MivoBoard board(GameSettings(DiagramSize(c.diagram), 0, 6.5, 0));
        SetUpDiagram(board, c.diagram);
        CellList safe;
        CellList points;
        EXPECT_EQ(FindLifeArea(board, c.block, &safe, &points), c.safe);
        EXPECT_EQ(FindSafeBlocks(board, CellList(static_cast<uint32_t>(c.block))), c.safe);
        if (c.safe)
        {
            EXPECT_TRUE(safe.Includes(static_cast<uint32_t>(board.AnchorQuiet(c.block))));
        }
        else
        {
            EXPECT_FALSE(safe.Includes(static_cast<uint32_t>(board.AnchorQuiet(c.block))));
        }
    }
}

TEST_F(LifeAreaTest, SafeBlocksOfAGroupAndPooledRecords)
{
    const char* diagram = R"(
        X . X O . . .
        . X X O . . .
        X X O O . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .)";
    MivoBoard board(GameSettings(DiagramSize(diagram), 0, 6.5, 0));
    SetUpDiagram(board, diagram);
    CellList safe;
    ASSERT_TRUE(FindSafeBlocks(board, CellList(static_cast<uint32_t>(Pt(1, 1))), &safe));
    safe.SortUnique();
    CellList expected;
    expected.Append(static_cast<uint32_t>(board.AnchorQuiet(Pt(1, 1))));
    expected.Append(static_cast<uint32_t>(board.AnchorQuiet(Pt(3, 1))));
    expected.SortUnique();
    EXPECT_EQ(safe, expected);
    const int allocated = LifeAreaRecordsAllocated();
    EXPECT_TRUE(FindLifeArea(board, Pt(3, 1)));
    EXPECT_EQ(LifeAreaRecordsAllocated(), allocated); // the second query reuses the records
}

TEST_F(LifeAreaTest, EyeSpaceValuesByShape)
{
    const char* diagram = R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . O . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .)";
    MivoBoard board(GameSettings(DiagramSize(diagram), 0, 6.5, 0));
    SetUpDiagram(board, diagram);
    auto set = [](std::initializer_list<int> points) {
        PointSet s;
        for (int p : points)
            s.Add(p);
        return s;
    };
    struct Case
    {
        const char* name;
        PointSet space;
        double value;
        int vital;
        bool nakade;
    };
    const Case cases[] = {
        {"empty straight three", set({Pt(1, 1), Pt(2, 1), Pt(3, 1)}), 1.5, Pt(2, 1), true},
        {"straight three with a stone in the middle", set({Pt(4, 4), Pt(5, 4), Pt(6, 4)}), 1.0, NO_MOVE, true},
        {"square four", set({Pt(1, 7), Pt(2, 7), Pt(1, 8), Pt(2, 8)}), 1.0, NO_MOVE, true},
        {"straight four", set({Pt(6, 1), Pt(7, 1), Pt(8, 1), Pt(9, 1)}), 2.0, NO_MOVE, false},
        {"pyramid four", set({Pt(7, 8), Pt(8, 8), Pt(9, 8), Pt(8, 7)}), 1.5, Pt(8, 8), true},
        {"seven points", set({Pt(1, 9), Pt(2, 9), Pt(3, 9), Pt(4, 9), Pt(5, 9), Pt(6, 9), Pt(7, 9)}), 2.0, NO_MOVE,
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        int vital = NO_MOVE;
        EXPECT_EQ(EyeSpaceValue(board, c.space, &vital), c.value);
        EXPECT_EQ(vital, c.vital);
        EXPECT_EQ(IsNakadeShape(c.space), c.nakade);
    }
    int components = 0;
    int vital = 0;
    const PointSet two = PointSet::Union(cases[0].space, cases[3].space);
    EXPECT_EQ(SumEyeValues(board, two, BLACK, components, &vital), 3.5);
    EXPECT_EQ(components, 2);
    EXPECT_EQ(vital, NO_MOVE);
    // A stone forming a block of one to three stones is always a sacrifice.
    EXPECT_TRUE(IsSacrificeShape(board, BLACK, Pt(5, 5)));
}

TEST_F(LifeAreaTest, EyeCountsOfSmallGroups)
{
    struct Case
    {
        const char* name;
        const char* diagram;
        std::initializer_list<int> space;
        int verdict;
        double optimistic;
        double pessimistic;
    };
    const Case cases[] = {
        {"two one-point eyes in the open", R"(
            . . . . . . .
            . X X X X X .
            . X . X . X .
            . X X X X X .
            . . . . . . .
            . . . . . . .
            . . . . . . .)", {Pt(3, 3), Pt(5, 3)}, 13, 2.0, 2.0},
        {"a single one-point eye", R"(
            . . . . . . .
            . X X X . . .
            . X . X . . .
            . X X X . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .)", {Pt(3, 3)}, 1, 1.0, -1.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        MivoBoard board(GameSettings(DiagramSize(c.diagram), 0, 6.5, 0));
        SetUpDiagram(board, c.diagram);
        PointSet space;
        for (int p : c.space)
            space.Add(p);
        EyeCount count;
        EXPECT_EQ(CountEyes(board, space, space, BLACK, PointSet(), PointSet(), count), c.verdict);
        EXPECT_EQ(count.optimistic, c.optimistic);
        EXPECT_EQ(count.pessimistic, c.pessimistic);
        EXPECT_LE(count.pessimistic, count.optimistic);
    }
}

} // namespace
