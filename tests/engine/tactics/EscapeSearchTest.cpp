// The escape search: runners that get out, runners that are contained and runners whose fate
// depends on who moves, with their key moves; the liberty moves of a short block; the
// runner's newest stone through play and undo; the status words and the budget.
#include <gtest/gtest.h>

#include "DiagramBoardTest.h"
#include "MivoBoardTestSupport.h"
#include "engine/tactics/BlockStatus.h"
#include "engine/tactics/EscapeSearch.h"

using namespace mivotest;

namespace {

// Runs the escape search on small diagram positions and checks both its answers and the state it
// leaves behind. The table-driven test plays each position twice, once per side to move, and
// compares the status, the leading move and the board afterwards. The other tests call
// SearchEscape with a tiny budget, because that call fixes the runner which the move generator,
// the target list and the status words then refer to. In each test the control is built on the
// search before SearchEscape is called.
class EscapeSearchTest : public DiagramBoardTest
{
};

// One position with its expected answers for both orders of play, so a row shows whether the first
// move decides the runner's fate.
struct EscapeCase
{
    const char* name;
    const char* diagram;
    // A point of the running block, as column and then row counted from the top left: Pt(10, 16)
    // is the tenth point of the sixteenth diagram row. The stone there also decides which colour
    // runs.
    int runner;
    int containerFirst; // status with the runner's opponent to move
    int runnerFirst;    // status with the runner to move
    int containerMove;  // first principal move; NO_MOVE: none expected
    int runnerMove;
};

// The runner is White (O) in each of these rows. The second and fourth rows differ by a single
// Black stone, at Pt(10, 13): with it the runner is captured even when it moves first, without it
// the runner escapes if it moves first.
const EscapeCase ESCAPE_CASES[] = {
    {"alone on the fourth line", R"(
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
        . . . . . . . . . O . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .)", Pt(10, 16), STATUS_ESCAPED, STATUS_ESCAPED, NO_MOVE, NO_MOVE},
    {"net closed above", R"(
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
        . . . . . . . . . X . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . X . . . . . X . . . . . .
        . . . . . . . . . O . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .)", Pt(10, 16), STATUS_CAPTURED, STATUS_CAPTURED, NO_MOVE, NO_MOVE},
    {"ring at two points", R"(
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . X . . . . . . . . . .
        . . . . . . X . . . X . . . . . . . .
        . . . . . . . . O . . . . . . . . . .
        . . . . . . X . . . X . . . . . . . .
        . . . . . . . . X . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .)", Pt(9, 10), STATUS_CAPTURED, STATUS_CAPTURED, NO_MOVE, NO_MOVE},
    // The way to the centre is open between two distant stones: the container blocks at the
    // jump point, the runner steps out diagonally.
    {"gap between two stones", R"(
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
        . . . . . . X . . . . . X . . . . . .
        . . . . . . . . . O . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .)", Pt(10, 16), STATUS_CAPTURED, STATUS_ESCAPED, Pt(10, 14), Pt(11, 15)},
    // With the runner to move, the frame along the side with no stone below lets it out;
    // with the container to move, the narrow frame upwards holds it.
    {"narrow above, open along the side", R"(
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
        . . . . . . . X . . . X . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . O . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .)", Pt(10, 16), STATUS_CAPTURED, STATUS_ESCAPED, NO_MOVE, NO_MOVE},
};

TEST_F(EscapeSearchTest, RunnersEscapeOrAreContained)
{
    for (const EscapeCase& c : ESCAPE_CASES)
    {
        SCOPED_TRACE(c.name);
        // The false pass lets the container start and reads containerFirst and containerMove; the
        // true pass reads the runner's two fields.
        for (bool runnerFirst : {false, true})
        {
            // Each pass gets a fresh board, so a search that failed to restore its position cannot
            // spoil the next pass. The BLACK given here is replaced by SetToPlay below.
            auto board = Board(c.diagram, BLACK);
            const int owner = board->GetColour(c.runner);
            board->SetToPlay(runnerFirst ? owner : Opponent(owner));
            // Taken after SetToPlay, so that changing the side to move does not count as a
            // difference made by the search.
            const std::string before = ExactState(*board);
            const bool superko = board->Superko();
            EscapeSearch search(*board);
            // Nothing names the control again: it acts through its construction on the search, and
            // must still be alive when SearchEscape runs. Being declared after the search, it is
            // also destroyed before it.
            TimeNodeSearchControl control(search, 0, 20000);
            CellList moves;
            PositionPattern region;
            const SearchValue value = search.SearchEscape(c.runner, &moves, &region);
            // The raw value has to go through StatusOf, since its sign means opposite things for a
            // Black and a White runner. It is streamed so that a failure shows the number behind
            // the status.
            EXPECT_EQ(search.StatusOf(value), runnerFirst ? c.runnerFirst : c.containerFirst) << value;
            const int expectedMove = runnerFirst ? c.runnerMove : c.containerMove;
            // NO_MOVE in the table leaves the move unchecked; it does not demand an empty list.
            // The status is still compared in such rows.
            if (expectedMove != NO_MOVE)
            {
                // Guards the call to First below. As an ASSERT it leaves the whole test, so the
                // remaining cases do not run after a failure here.
                ASSERT_FALSE(moves.IsEmpty());
                EXPECT_EQ(static_cast<int>(moves.First()), expectedMove);
            }
            EXPECT_EQ(ExactState(*board), before) << "the search leaves the board as it found it";
            EXPECT_EQ(board->Superko(), superko) << "the search rules are restored";
            EXPECT_EQ(board->BarredColour(), 4);
        }
    }
}

// The lone White stone has Black on its left and right, which leaves two liberties, above and
// below. A diagonal step such as Pt(11, 15), the right answer for the runner in the gap case, must
// not be offered here.
TEST_F(EscapeSearchTest, AShortBlockGetsOnlyLibertyMoves)
{
    auto board = Board(R"(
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
        . . . . . . . . X O X . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .)", WHITE);
    EscapeSearch search(*board);
    TimeNodeSearchControl control(search, 0, 1);
    // Called for its side effect: it makes the stone at Pt(10, 16) the runner that
    // GenerateMoveList works from. Its value is ignored, so the smallest budget will do.
    search.SearchEscape(Pt(10, 16), nullptr, nullptr);
    CellList moves;
    search.GenerateMoveList(moves);
    CellList points;
    for (uint32_t move : moves)
    {
        // Each move word packs a colour and a point. The colour is checked here, and only the
        // point goes into the comparison.
        EXPECT_EQ(MoveColour(move), WHITE);
        points.Append(static_cast<uint32_t>(MovePoint(move)));
    }
    // Makes the comparison independent of the generator's order and of a point offered twice. The
    // expected list must therefore be appended in ascending order: points number 20 to a row, so
    // Pt(10, 15) is 290 and Pt(10, 17) is 330.
    points.SortUnique();
    CellList expected;
    expected.Append(Pt(10, 15));
    expected.Append(Pt(10, 17));
    EXPECT_EQ(points, expected);
}

// The leading target follows the runner's stones only. After White 5,3, Black 3,3 and White 6,2
// the lead is 6,2; undoing that gives 5,3, undoing Black's move changes nothing, and undoing the
// first move gives back the original stone.
TEST_F(EscapeSearchTest, TheNewestRunningStoneLeadsTheTargets)
{
    auto board = Board(R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . O . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .)", WHITE);
    EscapeSearch search(*board);
    TimeNodeSearchControl control(search, 0, 1);
    search.SearchEscape(Pt(5, 5), nullptr, nullptr);
    ASSERT_EQ(search.Runner(), WHITE);
    // The moves are asserted because the three Undo calls below must pair with exactly three
    // executed moves.
    ASSERT_TRUE(search.Execute(MakeMove(Pt(5, 3), WHITE)));
    ASSERT_TRUE(search.Execute(MakeMove(Pt(3, 3), BLACK)));
    ASSERT_TRUE(search.Execute(MakeMove(Pt(6, 2), WHITE)));
    EXPECT_EQ(static_cast<int>(search.Targets().First()), Pt(6, 2));
    search.Undo();
    EXPECT_EQ(static_cast<int>(search.Targets().First()), Pt(5, 3));
    search.Undo();
    // The move just undone was the container's, so the lead stays where it was.
    EXPECT_EQ(static_cast<int>(search.Targets().First()), Pt(5, 3));
    search.Undo();
    EXPECT_EQ(static_cast<int>(search.Targets().First()), Pt(5, 5));
    // With the moves taken back, no stone played during the search may linger behind the original
    // one.
    EXPECT_TRUE(search.Targets().IsSingle());
}

TEST_F(EscapeSearchTest, StatusWordsAndBudget)
{
    auto board = Board(R"(
        . . . . .
        . X . O .
        . . . . .
        . . . . .
        . . . . .)", BLACK);
    EscapeSearch search(*board);
    TimeNodeSearchControl control(search, 0, 1);
    search.SearchEscape(Pt(2, 2), nullptr, nullptr);
    ASSERT_EQ(search.Runner(), BLACK);
    // Positive values favour Black and negative ones White, whoever runs. With Black running,
    // 31000 is an escape by ko and 31900 an outright one, while 30000 is too small to decide
    // anything.
    EXPECT_EQ(search.StatusOf(31000), STATUS_ESCAPED_KO);
    EXPECT_EQ(search.StatusOf(31900), STATUS_ESCAPED);
    EXPECT_EQ(search.StatusOf(-31900), STATUS_CAPTURED);
    EXPECT_EQ(search.StatusOf(30000), STATUS_UNKNOWN);
    // The same search object is used again for the White stone, so the runner must be replaced and
    // not kept from the first call. The value 31000 now reads as a capture by ko.
    search.SearchEscape(Pt(4, 2), nullptr, nullptr);
    ASSERT_EQ(search.Runner(), WHITE);
    EXPECT_EQ(search.StatusOf(31000), STATUS_CAPTURED_KO);
    EXPECT_EQ(search.StatusOf(-31000), STATUS_ESCAPED_KO);
    for (int effort = 0; effort <= 6; ++effort)
        EXPECT_EQ(search.NodeLimit(effort), 0) << effort;
    EXPECT_EQ(search.Kind(), ESCAPE_SEARCH);
    // Kinds combine as bits, and sharing one bit with the mask is enough for a match.
    EXPECT_TRUE(search.IsKind(ESCAPE_SEARCH | LIFE_SEARCH));
    EXPECT_FALSE(search.IsKind(LIFE_SEARCH));
}

} // namespace
