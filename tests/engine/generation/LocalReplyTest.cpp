// Local replies on small positions: the reply each step finds to Black's move, and none where
// there is nothing to answer.
#include <gtest/gtest.h>

#include "GenerationTestSupport.h"
#include "engine/generation/LocalReply.h"
#include "engine/tactics/MivoBoard.h"

using namespace gentest;

namespace {

class LocalReplyTest : public ::testing::Test
{
protected:
    void SetUp() override { StartGenerationModules(); }
    void TearDown() override { DropReports(); }
};

struct ReplyCase
{
    const char* name;
    const char* diagram; // Black's move is already on the board; White to play
    uint32_t move;
    int reply; // White's point, NO_MOVE for none
};

const char* OPEN = R"(
    . . . . . . . . .
    . . . . . . . . .
    . . . . . . . . .
    . . . . . . . . .
    . . . . X . . . .
    . . . . . . . . .
    . . . . . . . . .
    . . . . . . . . .
    . . . . . . . . .)";

const ReplyCase REPLY_CASES[] = {
    {"a pass", OPEN, MakeMove(PASS_MOVE, BLACK), NO_MOVE},
    {"a ko-threat move", OPEN, MakeMove(KO_THREAT_MOVE, BLACK), NO_MOVE},
    {"a move whose stone is gone", OPEN, MakeMove(Pt(4, 4), BLACK), NO_MOVE},
    {"a stone of the other colour", OPEN, MakeMove(Pt(5, 5), WHITE), NO_MOVE},
    // Black at F4 puts the three White stones and the one at G4 in atari: the three extend.
    {"the larger block in atari is saved", R"(
        . . . . . . . . .
        . . . . . . . . .
        . . X X X . X . .
        . X O O O X O X .
        . . X X . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .)", MakeMove(Pt(6, 4), BLACK), Pt(5, 5)},
    // Black at E5 threatens the White stone at E4, which Black would take at E3 in a net;
    // White saves it at E3.
    {"a threatened two-liberty stone", R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . X . . .
        . . . X O . X . .
        . . . . X . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .)", MakeMove(Pt(5, 5), BLACK), Pt(5, 3)},
    // Black's edge stone at C9 stands in atari: White takes it from above.
    {"an edge stone in atari is taken", R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . O X O . . . . .)", MakeMove(Pt(3, 9), BLACK), Pt(3, 8)},
    // Black at E5 between White's F5 and E6, with Black's F7 beyond: White takes the
    // diagonal point F6 between its stones.
    {"the point between two stones", R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . X O . . .
        . . . . O . . . .
        . . . . . X . . .
        . . . . . . . . .
        . . . . . . . . .)", MakeMove(Pt(5, 5), BLACK), Pt(6, 6)},
};

TEST_F(LocalReplyTest, StepsFindTheirReplies)
{
    for (const ReplyCase& c : REPLY_CASES)
    {
        SCOPED_TRACE(c.name);
        auto context = ContextOn(c.diagram, WHITE);
        MivoBoard& board = context->Board();
        const int moves = board.MoveNumber();
        uint32_t reply = NO_MOVE;
        const bool found = FindLocalReply(board, reply, c.move);
        EXPECT_EQ(board.MoveNumber(), moves);
        EXPECT_EQ(found, c.reply != NO_MOVE);
        if (found)
        {
            EXPECT_EQ(reply, MakeMove(c.reply, WHITE));
        }
    }
}

} // namespace
