// The board predicates behind the connection shapes and the activity tests of the kinds.
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "MivoBoardTestSupport.h"
#include "engine/tactics/ConnectionShapes.h"
#include "engine/tactics/ShapeTable.h"

using namespace mivotest;

namespace {

class ConnectionShapesTest : public ::testing::Test
{
protected:
    void SetUp() override { StartEngineBoard(); }
};

} // namespace

// A protected liberty is an empty point that the opponent cannot enter without being captured. In
// the first case white on (4, 3) would have (4, 2) as its only liberty, and black takes it there.
// Two empty neighbours give the intruder room. In the atari case white on (4, 3) fills the last
// liberty of black (3, 3) and captures it.
TEST_F(ConnectionShapesTest, ProtectedLiberty)
{
    const struct
    {
        const char* what;
        const char* diagram;
        int column, row, colour;
        bool protectedLiberty;
    } cases[] = {
        {"three own stones around, open behind", R"(
            . . . . . . .
            . . . . . . .
            . . X . X . .
            . . . X . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .)", 4, 3, BLACK, true},
        {"the same point for the other colour", R"(
            . . . . . . .
            . . . . . . .
            . . X . X . .
            . . . X . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .)", 4, 3, WHITE, false},
        {"two empty neighbours", R"(
            . . . . . . .
            . . . . . . .
            . . X . X . .
            . . . . . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .)", 4, 3, BLACK, false},
        {"next to an opponent block with three liberties", R"(
            . . . . . . .
            . . . O . . .
            . . X . X . .
            . . . X . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .)", 4, 3, BLACK, false},
        {"an own block in atari", R"(
            . . . . . . .
            . . O . . . .
            . O X . X . .
            . . O X . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .)", 4, 3, BLACK, false},
        {"on the edge beside one stone, open along the edge", R"(
            . . . X . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .)", 3, 1, BLACK, false},
    };
    for (const auto& c : cases)
    {
        MivoBoard board(GameSettings(DiagramSize(c.diagram), 0, 6.5, 0));
        SetUpDiagram(board, c.diagram);
        // Placing the stones may have marked points, so the record is emptied to show only what
        // the predicate reads.
        board.ClearTouched();
        EXPECT_EQ(c.protectedLiberty, IsProtectedLiberty(board, c.colour, Pt(c.column, c.row))) << c.what;
        // The tested point has to be marked as read whatever the answer, so that a false result is
        // tied to it as well.
        EXPECT_EQ(1, board.Touched()[Pt(c.column, c.row)]) << c.what;
    }
}

TEST_F(ConnectionShapesTest, MakesProtectedLibertyTakesTheMoveBack)
{
    const char* diagram = R"(
        . . . . . . .
        . . . . . . .
        . . X . X . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .)";
    MivoBoard board(GameSettings(DiagramSize(diagram), 0, 6.5, 0));
    SetUpDiagram(board, diagram);
    const std::string before = ExactState(board);
    // Black on (4, 4) becomes the third own stone beside (4, 3) and leaves (4, 2) as its one empty
    // neighbour, so the answer is true. A stone on (6, 6) changes nothing around (4, 3).
    EXPECT_TRUE(MakesProtectedLiberty(board, BLACK, Pt(4, 4), Pt(4, 3)));
    EXPECT_FALSE(MakesProtectedLiberty(board, BLACK, Pt(6, 6), Pt(4, 3)));
    EXPECT_EQ(before, ExactState(board));
    EXPECT_TRUE(board.IsEmpty(Pt(4, 4)));
    // With (4, 4) empty again, the stone on (3, 3) has no protected liberty; once black really
    // plays there, (4, 3) is one.
    EXPECT_TRUE(HasNoProtectedLiberty(board, Pt(3, 3)));
    board.Play(Pt(4, 4), BLACK);
    EXPECT_FALSE(HasNoProtectedLiberty(board, Pt(3, 3)));
}

TEST_F(ConnectionShapesTest, BambooJointAndEdgeJump)
{
    const char* diagram = R"(
        . . . . . . .
        . X X . . . .
        . . . . . . .
        . X X . . . .
        X . . . . . .
        X . . . . . .
        . . . . . . .)";
    MivoBoard board(GameSettings(DiagramSize(diagram), 0, 6.5, 0));
    SetUpDiagram(board, diagram);
    int colour = 0;
    // The joint is looked up at an empty point between the two pairs. (2, 3) has black above and
    // below, and so has its neighbour (3, 3), so either point finds it; (4, 3) has neither.
    EXPECT_TRUE(FindBambooJoint(board, Pt(2, 3), &colour));
    EXPECT_EQ(BLACK, colour);
    EXPECT_TRUE(FindBambooJoint(board, Pt(3, 3), &colour));
    EXPECT_FALSE(FindBambooJoint(board, Pt(4, 3), &colour));
    board.Play(PASS_MOVE, BLACK);
    board.EraseStone(Pt(3, 4));
    EXPECT_FALSE(FindBambooJoint(board, Pt(3, 3), &colour));

    // A stone on the second line with a partner beside it along the edge.
    const char* edge = R"(
        . . . . . . .
        . . . . . . .
        . . . . . . .
        . O . . . . .
        . O . . . . .
        . . . . . . .
        . . . . . . .)";
    MivoBoard edgeBoard(GameSettings(DiagramSize(edge), 0, 6.5, 0));
    SetUpDiagram(edgeBoard, edge);
    // colour still holds BLACK from the joint above, so reading WHITE afterwards proves that this
    // call wrote it. The point (1, 4) lies on the first line beside (2, 4), whose partner is (2,
    // 5).
    EXPECT_TRUE(FindEdgeJump(edgeBoard, Pt(1, 4), &colour));
    EXPECT_EQ(WHITE, colour);
    EXPECT_FALSE(FindEdgeJump(edgeBoard, Pt(1, 2), &colour));
    EXPECT_FALSE(FindEdgeJump(edgeBoard, Pt(3, 4), &colour)); // not on the first line
}

TEST_F(ConnectionShapesTest, KosumiActivity)
{
    MivoBoard board(GameSettings(7, 0, 6.5, 0));
    ShapeTable table(board.Patterns());
    DefineConnectionShapes(table);
    // 21 is one row of 20 points plus one column, so the shape placed at (2, 2) has its partner at
    // (3, 3). Variant numbers start at 1.
    const Shape& kosumi = table.Prototype(1); // black, partner at p + 21
    const struct
    {
        const char* what;
        const char* diagram;
        bool intact;
    } cases[] = {
        {"two stones in different blocks", R"(
            . . . . . . .
            . X . . . . .
            . . X . . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .)", true},
        {"two stones of one block", R"(
            . . . . . . .
            . X X . . . .
            . . X . . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .)", false},
        {"one point empty, the other block free", R"(
            . . . . . . .
            . . . . . . .
            . . X . . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .)", true},
        {"one point empty, the other block short of liberties", R"(
            . . . . . . .
            . . O . . . .
            . O X . . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .)", false},
    };
    for (const auto& c : cases)
    {
        MivoBoard b(GameSettings(DiagramSize(c.diagram), 0, 6.5, 0));
        SetUpDiagram(b, c.diagram);
        // With (2, 2) empty, a lone stone on (3, 3) has four liberties and the shape holds. With
        // white on (3, 2) and (2, 3) the stone is down to two, and the shape fails although its
        // partner point is still black.
        EXPECT_EQ(c.intact, kosumi.IsIntact(b, Pt(2, 2))) << c.what;
    }
}

TEST_F(ConnectionShapesTest, ProtectedLibertyCountsEachOwnBlockOnce)
{
    // The empty point at (4, 3) for black: own neighbours of one block make no protected
    // liberty, however many of them there are; two blocks do. The predicate and the shape's
    // own test each tell the blocks apart.
    MivoBoard board(GameSettings(7, 0, 6.5, 0));
    ShapeTable table(board.Patterns());
    DefineConnectionShapes(table);
    const Shape* protLib = nullptr;
    // The test does not rely on a fixed variant number for the black protected liberty: it
    // searches the table, and the first match ends the loop.
    for (int v = 1; v <= table.VariantCount() && !protLib; ++v)
    {
        // dynamic_cast on a pointer yields null for a shape that is no ConnShape, so kind is
        // tested before its members are used.
        const auto* kind = dynamic_cast<const ConnShape*>(&table.Prototype(v));
        if (kind && kind->ShapeKind() == ConnShape::PROT_LIB && kind->Colour() == BLACK)
            protLib = kind;
    }
    ASSERT_NE(nullptr, protLib);
    const struct
    {
        const char* what;
        const char* diagram;
        bool protectedLiberty;
    } cases[] = {
        {"three own neighbours, each its own block", R"(
            . . . . . . .
            . . . . . . .
            . . X . X . .
            . . . X . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .)", true},
        {"three own neighbours of one block", R"(
            . . . . . . .
            . . . . . . .
            . . X . X . .
            . . X X X . .
            . . . . . . .
            . . . . . . .
            . . . . . . .)", false},
        {"three own neighbours, the first and the last of one block", R"(
            . . . . . . .
            . . . . . . .
            . . X . X . .
            . . X X . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .)", true},
        {"four own neighbours of one block", R"(
            . . . . . . .
            . . X X X . .
            . . X . X . .
            . . X X X . .
            . . . . . . .
            . . . . . . .
            . . . . . . .)", false},
        {"four own neighbours of two blocks", R"(
            . . . . . . .
            . . X X . . .
            . . X . X . .
            . . . X X . .
            . . . . . . .
            . . . . . . .
            . . . . . . .)", true},
    };
    // In the third case (3, 3), (3, 4) and (4, 4) form one block and (5, 3) stands alone, which
    // makes two. In the last case two blocks of three stones each touch (4, 3) twice, so four
    // neighbours still count as two blocks.
    for (const auto& c : cases)
    {
        MivoBoard b(GameSettings(DiagramSize(c.diagram), 0, 6.5, 0));
        SetUpDiagram(b, c.diagram);
        EXPECT_EQ(c.protectedLiberty, protLib->IsIntact(b, Pt(4, 3))) << c.what;
        EXPECT_EQ(c.protectedLiberty, IsProtectedLiberty(b, BLACK, Pt(4, 3))) << c.what;
    }
}

TEST_F(ConnectionShapesTest, TestRecordsAnswerAsTheKindsOwnTests)
{
    // The shape table tests each variant from its small record; over random positions every
    // variant at every point must give its prototype's answer and read the same points.
    MivoBoard board(GameSettings(9, 0, 6.5, 0));
    ShapeTable table(board.Patterns());
    DefineConnectionShapes(table);
    // An empty table would let the loops below pass without a single comparison.
    ASSERT_GT(table.VariantCount(), 100);
    // The fixed seed keeps the positions the same from run to run, so a mismatch can be
    // reproduced.
    std::mt19937 rng(11);
    int intact = 0;
    // The board is not cleared between rounds. Each round tries six points and skips those already
    // taken, so the position fills up gradually, with at most 72 stones placed on 81 points.
    for (int position = 0; position < 12; ++position)
    {
        for (int i = 0; i < 6; ++i)
        {
            const int p = Pt(1 + static_cast<int>(rng() % 9), 1 + static_cast<int>(rng() % 9));
            if (board.IsEmpty(p))
                board.Play(p, board.GetToPlay());
        }
        for (int v = 1; v <= table.VariantCount(); ++v)
            for (int a = 1; a < POINT_ARRAY_SIZE; ++a)
            {
                if (!board.IsOnBoard(a))
                    continue;
                // Both ways of testing write to the same record, so it is cleared before each of
                // them.
                board.ClearTouched();
                const bool byRecord = table.TestShape(a, v);
                // A copy is needed because the next ClearTouched wipes the array that Touched
                // points to.
                const std::vector<uint8_t> read(board.Touched(), board.Touched() + POINT_ARRAY_SIZE);
                board.ClearTouched();
                ASSERT_EQ(table.Prototype(v).IsIntact(board, a), byRecord) << table.Prototype(v).Name().Data() << " variant " << v << " at " << a;
                ASSERT_EQ(read, std::vector<uint8_t>(board.Touched(), board.Touched() + POINT_ARRAY_SIZE)) << "variant " << v << " at " << a;
                intact += byRecord;
            }
    }
    // Two tests that said false everywhere would agree too; more than 100 true answers show that
    // shapes were really found.
    EXPECT_GT(intact, 100);
}
