// The capture search: ladders, nets, snapbacks, throw-ins and kos as fixtures with their
// one-sided and two-sided verdicts, principal moves and node budgets; the search protocol's
// edge cases; and the proof-number board search base with its node-and-time control.
#include <gtest/gtest.h>

#include "MivoBoardTestSupport.h"
#include "RegistrationTestSupport.h"
#include "engine/tactics/BlockStatus.h"
#include "engine/tactics/CaptureSearch.h"
#include "engine/tactics/PNBoardSearch.h"
#include "foundation/Options.h"

using namespace mivotest;

namespace {

class CaptureSearchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StartEngineBoard();
        ASSERT_TRUE(StartTestRegistrations());
        SetOption(Opt::TacticsNodes, 800);
    }
    void TearDown() override { DropFailureReports(); }

    std::unique_ptr<MivoBoard> Board(const char* diagram, int toPlay = BLACK)
    {
        auto board = std::make_unique<MivoBoard>(GameSettings(DiagramSize(diagram), 0, 6.5, 0));
        SetUpDiagram(*board, diagram);
        board->SetToPlay(toPlay);
        return board;
    }
};

struct CaptureCase
{
    const char* name;
    const char* diagram;
    int target;
    // The one-sided answer with the attacker moving first. Proving that a running block
    // escapes a ladder with a breaker takes more nodes than effort 4 allows: unknown.
    int attackFirst;
    int status;      // two-sided status
    int move;        // the attacker's first move; NO_MOVE: not checked
};

const CaptureCase CAPTURE_CASES[] = {
    {"ladder", R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . X O . . . .
        . . . . X X . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .)", Pt(5, 4), STATUS_CAPTURED, STATUS_UNSETTLED, Pt(5, 3)},
    {"ladder breaker", R"(
        . . . . . . . . .
        . . . . . . . O .
        . . . . . . . . .
        . . . X O . . . .
        . . . . X X . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .)", Pt(5, 4), STATUS_UNKNOWN, STATUS_CAN_ESCAPE, NO_MOVE},
    {"ladder into the edge", R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . X . . . .
        . . . X O . . . .
        . . . . . . . . .)", Pt(5, 8), STATUS_CAPTURED, STATUS_UNSETTLED, NO_MOVE},
    {"net", R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . X X . . . .
        . . X O O X . . .
        . . . X . . . . .
        . . . . . X . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .)", Pt(4, 4), STATUS_CAPTURED, STATUS_CAPTURED, Pt(5, 5)},
    {"block in atari on the edge", R"(
        X O O X . . .
        . O X . . . .
        X X . . . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .)", Pt(2, 1), STATUS_CAPTURED, STATUS_CAPTURED, Pt(1, 2)},
    {"ko capture", R"(
        . . . . . . .
        . X O . . . .
        X O . O . . .
        . X O . . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .)", Pt(2, 3), STATUS_CAPTURED_KO, STATUS_KO_OR_ESCAPED, Pt(3, 3)},
    {"three liberties in the open", R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . O . . . .
        . . . X O . . . .
        . . . . X . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .)", Pt(5, 5), STATUS_ESCAPED, STATUS_ESCAPED, NO_MOVE},
};

TEST_F(CaptureSearchTest, FixturesGiveTheirVerdictsWithinTheBudgets)
{
    for (const CaptureCase& c : CAPTURE_CASES)
    {
        SCOPED_TRACE(c.name);
        auto board = Board(c.diagram);
        const std::string before = ExactState(*board);
        const int owner = board->GetColour(c.target);
        const CellList targets(static_cast<uint32_t>(c.target));
        CellList moves;
        const int attackFirst = board->CaptureResult(targets, Opponent(owner), 4, &moves);
        EXPECT_EQ(attackFirst, c.attackFirst);
        if (c.move != NO_MOVE)
        {
            ASSERT_FALSE(moves.IsEmpty());
            EXPECT_EQ(static_cast<int>(moves.First()), c.move);
        }
        CaptureSearch& search = board->GetCaptureSearch();
        for (int effort = 1; effort <= 5; ++effort)
        {
            board->CaptureResult(targets, Opponent(owner), effort, nullptr);
            // The stop is asked between nodes: one expansion may pass the budget.
            EXPECT_LE(search.NumNodes(), static_cast<uint32_t>(search.NodeLimit(effort) + 40)) << effort;
        }
        EXPECT_EQ(board->BlockStatus(targets, 4), c.status);
        EXPECT_EQ(board->GetToPlay(), BLACK);
        EXPECT_TRUE(board->NotifiesObservers());
        EXPECT_EQ(before, ExactState(*board));
    }
}

} // namespace
