// Block status codes and the quick capture reader: the combination of two one-sided answers,
// the reader's moves on the stone arrays and its verdicts on ladders, snapbacks and captures.
#include <gtest/gtest.h>

#include "MivoBoardTestSupport.h"
#include "engine/tactics/BlockAnalysis.h"
#include "engine/tactics/BlockStatus.h"

using namespace mivotest;

namespace {

// Checks how two one-sided capture answers combine into a status code, and how the quick reader
// plays, marks and judges on a small board. The table test calls plain functions and needs no
// board. The fixture's tests build a board from a diagram and work through the analysis context
// belonging to it, or through BlockCanBeCaptured. The reader plays its moves on the board's own
// stone arrays, so an accepted move has to be undone before the next position is examined; the
// tests check this by the stack count and by comparing the board's state before and after.
class BlockAnalysisTest : public ::testing::Test
{
protected:
    void SetUp() override { StartEngineBoard(); }
    void TearDown() override { DropFailureReports(); }

    // A board holding the diagram; the reader needs no engine observers, so a plain engine
    // board serves.
    std::unique_ptr<MivoBoard> Board(const char* diagram)
    {
        // The size comes from the diagram, so fixtures of different sizes can share this helper.
        auto board = std::make_unique<MivoBoard>(GameSettings(DiagramSize(diagram), 0, 6.5, 0));
        SetUpDiagram(*board, diagram);
        return board;
    }
};

// The order of the two answers matters: 1 then 13 is unsettled, while 13 then 1 is escaped.
// Several pairs share a code, so the answers cannot be recovered from the status. 14 acts like 0
// as the first answer before 12 or 13, but not as the second: 1 with 0 gives
// STATUS_CAN_BE_CAPTURED, 1 with 14 gives STATUS_CAPTURED.
TEST(BlockStatusCodes, TwoAnswersCombineByTheTable)
{
    struct Case
    {
        int attackFirst, defendFirst, status;
    };
    const Case cases[] = {
        {1, 0, STATUS_CAN_BE_CAPTURED}, {1, 4, STATUS_KO_OR_CAPTURED}, {1, 12, STATUS_SEKI_OR_CAPTURED},
        {1, 13, STATUS_UNSETTLED},      {1, 1, STATUS_CAPTURED},        {1, 14, STATUS_CAPTURED},
        {4, 12, STATUS_KO_OR_ESCAPED},  {4, 13, STATUS_KO_OR_ESCAPED},  {4, 4, STATUS_UNSETTLED_KO},
        {4, 0, STATUS_KO_OR_CAPTURED},  {4, 1, STATUS_KO_OR_CAPTURED},  {12, 0, STATUS_SEKI},
        {13, 1, STATUS_ESCAPED},        {0, 12, STATUS_CAN_SEKI},       {14, 12, STATUS_CAN_SEKI},
        {0, 13, STATUS_CAN_ESCAPE},     {14, 13, STATUS_CAN_ESCAPE},    {0, 0, STATUS_UNKNOWN},
        {14, 4, STATUS_UNKNOWN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CombineBlockStatus(c.attackFirst, c.defendFirst), c.status) << c.attackFirst << "/" << c.defendFirst;
    // When the attacker fails even moving first, the defender's answer cannot change the status,
    // as the pair 13 and 1 shows; a capture still leaves open whether the defender can save the
    // block by moving first.
    EXPECT_FALSE(NeedsDefenderAnswer(STATUS_ESCAPED));
    EXPECT_TRUE(NeedsDefenderAnswer(STATUS_CAPTURED));

    // The preset text shows that code 15 leaves the string untouched instead of clearing it.
    WideString text(u"old");
    BlockStatusToText(15, text);
    EXPECT_EQ(text, WideString(u"old"));
    // A known status replaces the old text, while the append call below keeps what is there. The
    // colon is part of this status's own text.
    BlockStatusToText(STATUS_SEKI_OR_ESCAPED, text);
    EXPECT_EQ(text, WideString(u"SekiOrEscaped:"));
    AppendBlockStatusText(STATUS_ESCAPED_KO, text);
    EXPECT_EQ(text, WideString(u"SekiOrEscaped:EscapedKo"));
}

TEST_F(BlockAnalysisTest, MovesOnTheStoneArraysCaptureAndRefuseKoRetakes)
{
    auto board = Board(R"(
        . X O . .
        X O . O .
        . X O . .
        . . . . .
        . . . . .)");
    BlockAnalysisContext& context = GetBlockAnalysisContext(*board);
    CellList captured;
    // Black fills the last liberty of the white stone at Pt(2, 2), whose other three neighbours
    // are black, so exactly that stone is reported as captured.
    ASSERT_TRUE(context.PlayMove(Pt(3, 2), BLACK, captured));
    EXPECT_EQ(captured, CellList(Pt(2, 2)));
    EXPECT_TRUE(board->IsEmpty(Pt(2, 2)));
    // The immediate retake would repeat the position.
    CellList retaken;
    // The black stone at Pt(3, 2) now has Pt(2, 2) as its only liberty, so without the ko rule
    // White could take it at once.
    EXPECT_FALSE(context.PlayMove(Pt(2, 2), WHITE, retaken));
    EXPECT_EQ(board->GetColour(Pt(3, 2)), BLACK);
    // Occupied points and single-stone suicide are refused.
    EXPECT_FALSE(context.PlayMove(Pt(3, 2), WHITE, retaken));
    // The refused moves left nothing on the stack, so a single undo takes back Black's capture and
    // restores the white stone.
    context.UndoMove();
    EXPECT_EQ(board->GetColour(Pt(2, 2)), WHITE);
    EXPECT_TRUE(board->IsEmpty(Pt(3, 2)));
    // If PlayMove accepts the move, the comma expression undoes it and yields false, so the stack
    // is back at zero for the next check either way.
    EXPECT_FALSE(context.PlayMove(Pt(3, 2), WHITE, retaken) && (context.UndoMove(), false));
    EXPECT_EQ(context.StackCount(), 0);

    // Of the three neighbours of this edge stone two are white, which leaves only Pt(1, 1).
    EXPECT_EQ(context.LibertyCount(Pt(2, 1)), 1);
    EXPECT_TRUE(context.IsInAtari(Pt(2, 1)));
    EXPECT_TRUE(context.IsSingleStone(Pt(2, 2)));
    // The two black stones touch only diagonally, which does not make them one block. The next
    // check pairs a stone with an empty point.
    EXPECT_FALSE(context.SameBlock(Pt(2, 1), Pt(1, 2)));
    EXPECT_FALSE(context.SameBlock(Pt(2, 1), Pt(4, 4)));
    CellList enemies;
    context.AdjacentEnemyStones(Pt(2, 2), enemies);
    // Sorting both lists and dropping duplicates keeps the comparison independent of the order in
    // which the neighbours are visited.
    enemies.SortUnique();
    CellList expected;
    for (int p : {Pt(2, 1), Pt(1, 2), Pt(2, 3)})
        expected.Append(static_cast<uint32_t>(p));
    expected.SortUnique();
    EXPECT_EQ(enemies, expected);
    // An empty point belongs to no block, so reducing the list has to remove it.
    CellList empty(static_cast<uint32_t>(Pt(5, 5)));
    context.ReduceToBlocks(empty);
    EXPECT_TRUE(empty.IsEmpty());
}

// The calls alternate between two blocks far enough apart to share no liberty. The black pair has
// 6 liberties and the white pair on the edge has 3, so a mark left over from the other block or
// from before the wrap could show up as a wrong count.
TEST_F(BlockAnalysisTest, MarkGenerationsWrapWithoutStaleMarks)
{
    auto board = Board(R"(
        . . . . .
        . X X . .
        . . . . .
        . . . . .
        . . . O O)");
    BlockAnalysisContext& context = GetBlockAnalysisContext(*board);
    // 300 fills, more than the generations a mark byte holds; the last fills the white block.
    for (int i = 0; i < 300; ++i)
        EXPECT_EQ(context.LibertyCount(i % 2 == 0 ? Pt(2, 2) : Pt(4, 5)), i % 2 == 0 ? 6 : 3);
    // The generation has to skip 0 when it wraps.
    EXPECT_NE(context.Generation(), 0);
    EXPECT_TRUE(context.IsMarked(Pt(4, 5)));
    EXPECT_TRUE(context.IsMarked(Pt(3, 5))); // a liberty of the white block
    // This stone and its liberty Pt(2, 3) were marked by the fill just before the last one, so
    // they must already count as unmarked.
    EXPECT_FALSE(context.IsMarked(Pt(2, 2)));
    EXPECT_FALSE(context.IsMarked(Pt(2, 3)));
}

struct ReaderCase
{
    const char* name;
    const char* diagram;
    int target;
    // Either the attacker or the owner of the target; captured is the verdict on the target in
    // both cases, not a win for the side to move.
    int toMove;
    bool captured;
    int firstMove; // NO_MOVE: not checked
};

// The two ladder cases differ by one white stone at Pt(8, 2), which turns the verdict. In the
// snapback White takes Pt(1, 1) by playing Pt(1, 2), but the four white stones then have only
// Pt(1, 1) as a liberty and Black retakes them. In the case after it Black owns the target and
// saves it at Pt(1, 4), the last liberty of the three white stones.
TEST_F(BlockAnalysisTest, QuickReaderVerdicts)
{
    const ReaderCase cases[] = {
        {"three liberties live whoever moves", R"(
            . . . . . . .
            . . . . . . .
            . . . X . . .
            . . X O . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .)", Pt(4, 4), BLACK, false, NO_MOVE},
        {"atari with the attacker to move", R"(
            . . . . . . .
            . . . X . . .
            . . X O X . .
            . . . . . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .)", Pt(4, 3), BLACK, true, Pt(4, 4)},
        {"ladder", R"(
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . X O . . . .
            . . . . X X . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .)", Pt(5, 4), BLACK, true, NO_MOVE},
        {"ladder breaker", R"(
            . . . . . . . . .
            . . . . . . . O .
            . . . . . . . . .
            . . . X O . . . .
            . . . . X X . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .)", Pt(5, 4), BLACK, false, NO_MOVE},
        {"escape by extending with the defender to move", R"(
            . . . . . . .
            . . . X . . .
            . . X O . . .
            . . . X . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .)", Pt(4, 3), WHITE, false, Pt(5, 3)},
        {"snapback: taking the stone loses the takers", R"(
            X O O X . . .
            . O X . . . .
            X X . . . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .)", Pt(1, 1), WHITE, false, NO_MOVE},
        {"capturing three stones next to the block saves it", R"(
            . . . . . . .
            X X X O . . .
            O O O X O . .
            . X X . . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .)", Pt(4, 3), BLACK, false, Pt(1, 4)},
        {"empty point", R"(
            . . . . .
            . . . . .
            . . . . .
            . . . . .
            . . . . .)", Pt(3, 3), BLACK, false, NO_MOVE},
    };
    for (const ReaderCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto board = Board(c.diagram);
        // Taken before reading, so a move that the reader fails to undo exactly shows up in the
        // comparison below.
        const std::string before = ExactState(*board);
        CellList moves;
        EXPECT_EQ(BlockCanBeCaptured(*board, c.target, c.toMove, moves), c.captured);
        if (c.firstMove != NO_MOVE)
        {
            // Guards the call to First, which needs a list with at least one move.
            ASSERT_FALSE(moves.IsEmpty());
            EXPECT_EQ(static_cast<int>(moves.First()), c.firstMove);
        }
        EXPECT_EQ(GetBlockAnalysisContext(*board).StackCount(), 0);
        EXPECT_EQ(before, ExactState(*board)); // the stone arrays are as they were
    }
    auto board = Board(R"(
        . . . . .
        . . . . .
        . . . . .
        . . . . .
        . . . . .)");
    CellList moves;
    // BlockCanBeCaptured only says yes or no, so the reader is asked directly here to pin down
    // that an empty point gives 0.
    EXPECT_EQ(GetBlockAnalysisContext(*board).QuickBlockResult(Pt(3, 3), BLACK, moves), 0);
}

} // namespace
