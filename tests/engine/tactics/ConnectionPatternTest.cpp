// The connection verdict words and the pattern test on small shapes: diagonals, jumps,
// knight's moves, cross-cuts, the edge jump and the double diagonal.
#include <gtest/gtest.h>

#include <string>

#include "MivoBoardTestSupport.h"
#include "RegistrationTestSupport.h"
#include "engine/tactics/BlockStatus.h"
#include "engine/tactics/ConnectionPattern.h"
#include "foundation/Failure.h"

using namespace mivotest;

namespace {

class ConnectionPatternTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StartEngineBoard();
        // A fatal failure inside SetUp makes GoogleTest skip the test body, so no test runs on
        // tables that are only partly registered.
        ASSERT_TRUE(StartTestRegistrations());
    }
    void TearDown() override { DropFailureReports(); }
};

// Turns a verdict into words for comparisons and failure messages. The characters are copied out,
// because the NarrowString that ConnResultToText fills is gone once this function ends.
std::string Text(ConnResult r)
{
    NarrowString text;
    ConnResultToText(r, text);
    return std::string(text.Data());
}

} // namespace

// The literals fix the bit layout. The state sits in the lowest bits, 1 for CONN_IS_CUT and 9 for
// CONN_IS_CONN. Above it, a one-sided word built without a move carries 0x17D from bit 22 (0x17D
// << 22 = 0x5F400000), and the full result repeats it from bit 12 (0x17D << 12 = 0x17D000), which
// adds up to 0x5F57D009.
TEST_F(ConnectionPatternTest, WordsPackStateAndMoves)
{
    EXPECT_EQ(EMPTY_CONN_SIDE, MakeConnSideResult(CONN_UNKNOWN));
    EXPECT_EQ(0x5F400001u, MakeConnSideResult(CONN_IS_CUT));
    EXPECT_EQ(0x5F400009u, MakeConnSideResult(CONN_IS_CONN));
    EXPECT_EQ(EMPTY_CONN_RESULT, MakeConnResult(CONN_UNKNOWN));
    EXPECT_EQ(0x5F57D009u, MakeConnResult(CONN_IS_CONN));
    const ConnResult r = MakeConnResult(CONN_IS_UNSETTLED, 45, 67);
    EXPECT_EQ(CONN_IS_UNSETTLED, ResultState(r));
    EXPECT_EQ(45, ConnectMove(r));
    EXPECT_EQ(67, CutMove(r));
    // A negative state has to come back negative, so reading it must restore the sign, and writing
    // it must not spill into the move bits: -1 with 12 gives -1 and 12 again.
    EXPECT_EQ(-1, SideState(MakeConnSideResult(-1, 12)));
    EXPECT_EQ(12, SideMove(MakeConnSideResult(-1, 12)));
}

// The first word tells what happens when the connector moves first, the second when the cutter
// does. If one side is 0, the other passes through with its move. 7 with 3 means that each side
// gets its way by moving first, so the result is 5 with both moves. 1 with 7, or 3 with 9, would
// have a side do worse by moving first than by moving second, so the result is the empty word.
TEST_F(ConnectionPatternTest, CombinationTable)
{
    const int p = 45;
    const int q = 67;
    const struct
    {
        int connectState, connectMove, cutState, cutMove;
        ConnResult expected;
    } cases[] = {
        {7, p, 1, NO_MOVE, MakeConnResult(7, p, NO_MOVE)},
        {9, NO_MOVE, 3, q, MakeConnResult(3, NO_MOVE, q)},
        {7, p, 3, q, MakeConnResult(5, p, q)},
        {1, NO_MOVE, 7, p, EMPTY_CONN_RESULT}, // the two sides contradict
        {3, p, 9, NO_MOVE, EMPTY_CONN_RESULT},
        {0, NO_MOVE, 4, q, MakeConnResult(4, NO_MOVE, q)},
        {6, p, 0, NO_MOVE, MakeConnResult(6, p, NO_MOVE)},
        {9, p, 9, q, MakeConnResult(9)},       // decided states carry no moves
        {6, p, 4, q, MakeConnResult(2, p, q)}, // rule 8 before rule 9
        {7, p, 4, q, MakeConnResult(8, p, q)},
        {7, p, 3, NO_MOVE, MakeConnResult(5, p, NO_MOVE)},
        {1, p, 3, q, MakeConnResult(1)},
        {8, p, 9, NO_MOVE, MakeConnResult(9)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.connectState) + " with " + std::to_string(c.cutState));
        EXPECT_EQ(c.expected, CombineConnResults(MakeConnSideResult(c.connectState, c.connectMove),
                                                 MakeConnSideResult(c.cutState, c.cutMove)));
    }
}

TEST_F(ConnectionPatternTest, StatesReadAndTranslate)
{
    // Indexed by state 0 to 9. ToCanState turns the outer states into their weaker counterparts: 1
    // and 2 become 3 and 4, 8 and 9 become 6 and 7. The others stay as they are, so 9 gives 7 and
    // 5 gives 5.
    const int canStates[] = {0, 3, 4, 3, 4, 5, 6, 7, 6, 7};
    const int statuses[] = {0, 1, 2, 5, 4, 6, 14, 9, 10, 13};
    for (int s = 0; s <= 9; ++s)
    {
        SCOPED_TRACE(s);
        EXPECT_EQ(canStates[s], ToCanState(MakeConnSideResult(s)));
        EXPECT_EQ(statuses[s], ConnResultToBlockStatus(MakeConnResult(s)));
        // The ten states fall into a cut group (1 to 4), a connected group (6 to 9) and 0 and 5,
        // which belong to neither. IsCutNow is narrower than IsCutState and holds for 1 and 2
        // only.
        EXPECT_EQ(s >= 1 && s <= 4, IsCutState(MakeConnSideResult(s)));
        EXPECT_EQ(s >= 6, IsConnState(MakeConnSideResult(s)));
        EXPECT_EQ(s == 1 || s == 2, IsCutNow(MakeConnSideResult(s)));
    }
    // 12 lies beyond the last state, 9, and must give status 0; as text the same state becomes
    // CONN_ERROR.
    EXPECT_EQ(0, ConnResultToBlockStatus(MakeConnResult(12)));
    EXPECT_TRUE(IsBetterForConnector(MakeConnSideResult(7), MakeConnSideResult(3)));
    EXPECT_FALSE(IsBetterForConnector(MakeConnSideResult(3), MakeConnSideResult(3)));

    MivoBoard board(GameSettings(19, 0, 6.5, 0));
    EXPECT_EQ("CONN_IS_CONN", Text(0x5F57D009));
    EXPECT_EQ("CONN_ERROR", Text(MakeConnResult(12)));
    // Points 3 and 4 are the third and fourth columns of the top row. Points count from the top
    // but printed rows from the bottom, so on 19 lines point 3 prints as C19.
    EXPECT_EQ("CONN_IS_UNSETTLED conn=C19 cut=D19", Text(MakeConnResult(5, 3, 4)));
    EXPECT_EQ("CONN_CAN_CUT cut=D19", Text(MakeConnResult(3, NO_MOVE, 4)));
}

// Pt takes column and row counted from the top left. In the second case black stands on (4, 4) and
// (5, 5) and white on (5, 4), which leaves (4, 5) as the one open crossing point: black joins
// there and white cuts there, hence unsettled with the same point for both. In the two-point jump
// black fills (6, 4), the last liberty of white (5, 4), and captures it while touching (7, 4).
TEST_F(ConnectionPatternTest, ShapesGiveTheirVerdicts)
{
    const struct
    {
        const char* what;
        const char* diagram;
        int a, b;
        int state;
        int connectMove, cutMove;
    } cases[] = {
        {"diagonal, both crossing points empty", R"(
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . X . . . . .
            . . . . X . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .)", Pt(4, 4), Pt(5, 5), CONN_IS_CONN, NO_MOVE, NO_MOVE},
        {"diagonal with one crossing point taken: whoever plays the other wins", R"(
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . X O . . . .
            . . . . X . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .)", Pt(4, 4), Pt(5, 5), CONN_IS_UNSETTLED, Pt(4, 5), Pt(4, 5)},
        {"diagonal whose open crossing point is a protected liberty", R"(
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . X O . . . .
            . . X . X . . . .
            . . . X . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .)", Pt(4, 4), Pt(5, 5), CONN_IS_CONN, NO_MOVE, NO_MOVE},
        {"bamboo joint", R"(
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . X . X . . .
            . . . X . X . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .)", Pt(4, 4), Pt(6, 4), CONN_IS_CONN, NO_MOVE, NO_MOVE},
        {"one-point jump whose wedge would be captured at once (a tiger's mouth)", R"(
            . . . . . . . . .
            . . . . . . . . .
            . . . . X . . . .
            . . . X . X . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .)", Pt(4, 4), Pt(6, 4), CONN_IS_CONN, NO_MOVE, NO_MOVE},
        {"cross-cut whose cutting stones both escape", R"(
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . X O . . . .
            . . . O X . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .)", Pt(4, 4), Pt(5, 5), CONN_IS_CUT, NO_MOVE, NO_MOVE},
        {"cross-cut with a dead cutting stone", R"(
            . . . . X . . . .
            . . . X . X . . .
            . . . X O X . . .
            . . . O X . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .)", Pt(4, 3), Pt(5, 4), CONN_IS_CONN, NO_MOVE, NO_MOVE},
        {"two-point jump over a cutting stone in atari", R"(
            . . . . . . . . .
            . . . . . . . . .
            . . . . X . . . .
            . . . X O . X . .
            . . . . X . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .)", Pt(4, 4), Pt(7, 4), CONN_CAN_CONN, Pt(6, 4), NO_MOVE},
        {"knight's move with both near points held by the cutter", R"(
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . X O . . . .
            . . . O . X . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .)", Pt(4, 5), Pt(6, 6), CONN_IS_CUT, NO_MOVE, NO_MOVE},
        {"jump along the first line, open", R"(
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . X . . .
            . . X . . . . . .)", Pt(3, 9), Pt(6, 8), CONN_IS_CONN, NO_MOVE, NO_MOVE},
        {"jump along the first line with the far point blocked", R"(
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . O X . . .
            . . X . . . . . .)", Pt(3, 9), Pt(6, 8), CONN_IS_UNSETTLED, Pt(5, 9), Pt(5, 9)},
        {"double diagonal", R"(
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . X . . . . .
            . . . . . . . . .
            . . . . . X . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .)", Pt(4, 4), Pt(6, 6), CONN_IS_UNSETTLED, Pt(5, 5), Pt(5, 5)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        MivoBoard board(GameSettings(DiagramSize(c.diagram), 0, 6.5, 0));
        SetUpDiagram(board, c.diagram);
        // ConnectionPattern tries moves on the very board it is given, so the whole position is
        // recorded here and compared after the calls in both directions.
        const std::string before = ExactState(board);
        const ConnResult r = ConnectionPattern(board, CellList(c.a), CellList(c.b));
        EXPECT_EQ(c.state, ResultState(r)) << Text(r);
        EXPECT_EQ(c.connectMove, ConnectMove(r)) << Text(r);
        EXPECT_EQ(c.cutMove, CutMove(r)) << Text(r);
        // Symmetric question, same verdict.
        EXPECT_EQ(c.state, ResultState(ConnectionPattern(board, CellList(c.b), CellList(c.a))));
        EXPECT_EQ(before, ExactState(board)) << "every trial move is taken back";
    }
}

TEST_F(ConnectionPatternTest, StatusAnswersWithMoveWordsPerColour)
{
    const char* diagram = R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . O X . . . .
        . . . . O . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .)";
    MivoBoard board(GameSettings(DiagramSize(diagram), 0, 6.5, 0));
    SetUpDiagram(board, diagram);
    uint32_t moves[2] = {0, 0};
    EXPECT_EQ(STATUS_UNSETTLED, ConnectionStatus(board, CellList(Pt(4, 4)), CellList(Pt(5, 5)), moves));
    // The slots are indexed by colour minus one. Both sides want (4, 5), but each slot holds a
    // move word made for its own colour.
    EXPECT_EQ(MakeMove(Pt(4, 5), WHITE), moves[WHITE - 1]);
    EXPECT_EQ(MakeMove(Pt(4, 5), BLACK), moves[BLACK - 1]);

    // Stones of one block are connected.
    ASSERT_TRUE(board.Play(Pt(4, 5), WHITE));
    // White on (4, 5) touches both stones and makes them one block. The moves argument can be left
    // out when only the status is wanted.
    EXPECT_EQ(STATUS_ESCAPED, ConnectionStatus(board, CellList(Pt(4, 4)), CellList(Pt(5, 5))));
    // Several blocks: the best pair decides; one block of each list is enough.
    CellList both(Pt(4, 4));
    both.Append(Pt(8, 8));
    EXPECT_EQ(STATUS_ESCAPED, ConnectionStatus(board, both, CellList(Pt(4, 5))));
    // Nothing to say about far blocks: no verdict, moves left alone.
    uint32_t untouched[2] = {7, 7};
    EXPECT_EQ(STATUS_UNKNOWN, ConnectionStatus(board, CellList(Pt(1, 1)), CellList(Pt(9, 9)), untouched));
    // The array was filled with 7 beforehand, so even a stray write of zero would be noticed.
    EXPECT_EQ(7u, untouched[0]);
}

// CaptureConnection is called on the frame itself and not through ConnectionPattern, so no other
// shape rule can supply the answer.
TEST_F(ConnectionPatternTest, ACommonCuttingBlockInAtariConnectsByCapture)
{
    // Black A (top left) and B (right) both touch the white stone in atari at D3.
    const char* diagram = R"(
        . . . . . . . . .
        . . . X . . . . .
        . . X O X . . . .
        . . . . X . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .)";
    MivoBoard board(GameSettings(DiagramSize(diagram), 0, 6.5, 0));
    SetUpDiagram(board, diagram);
    ConnFrame frame(board, Pt(3, 3), 1, 20, Pt(5, 3), BLACK);
    // White (4, 3) has (4, 4) as its last liberty. Black playing there takes the stone that keeps
    // the two blocks apart, so (4, 4) is the connect move, and no cut move is named.
    EXPECT_EQ(MakeConnResult(CONN_CAN_CONN, Pt(4, 4), NO_MOVE), frame.CaptureConnection());

    // With A in atari too, whoever moves first wins.
    const char* atari = R"(
        . . . . . . . . .
        . . O X . . . . .
        . O X O X . . . .
        . . . . X . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .)";
    MivoBoard second(GameSettings(DiagramSize(atari), 0, 6.5, 0));
    SetUpDiagram(second, atari);
    ConnFrame inAtari(second, Pt(3, 3), 1, 20, Pt(5, 3), BLACK);
    const ConnResult r = inAtari.CaptureConnection();
    // White now also holds (3, 2) and (2, 3), which leaves black (3, 3) with the single liberty
    // (3, 4). White moving first captures there; black moving first captures (4, 3) from (4, 4).
    // Only the state is fixed here, not the moves.
    EXPECT_EQ(CONN_IS_UNSETTLED, ResultState(r)) << Text(r);
}
