// Local replies on small positions: the reply each step finds to Black's move, and none where
// there is nothing to answer.
#include <gtest/gtest.h>

#include "GenerationTestSupport.h"
#include "engine/generation/LocalReply.h"
#include "engine/tactics/Generator.h"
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
    // Black at E8 threatens White's lone F8 on the second line, with Black's F7 above it and
    // White's D7 beside: White answers with the hane at E7 rather than extending at G8.
    {"a threatened second-line stone", R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . O . X . . .
        . . . . X O . . .
        . . . . . . . . .)", MakeMove(Pt(5, 8), BLACK), Pt(5, 7)},

    // The edge shapes of a first-line move (step 4a), one row each. Black's E9 under White's
    // wall is caught along the edge: White's capturing move F9.
    {"the capture of a first-line stone", R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . O O . . . .
        . . . . X . . . .)", MakeMove(Pt(5, 9), BLACK), Pt(6, 9)},
    // Black's E9 crawls under White's E8, with White's C8 beyond: White hanes at D9.
    {"the hane on the edge", R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . O . O X . . .
        . . . . X X . . .)", MakeMove(Pt(5, 9), BLACK), Pt(4, 9)},
    // The same crawl, but Black's C8 would catch a hane at D9: White blocks at D8 above it.
    {"the block above an unsafe hane", R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . O . . . . .
        . . X . O X . . .
        . . . . X X . . .)", MakeMove(Pt(5, 9), BLACK), Pt(4, 8)},
    // Black's lone E9 below its own E7, which has two liberties, with White's D8 beside the
    // edge: White plays between them at E8.
    {"the point between an edge stone and a weak block", R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . O X O . . .
        . . . O . . . . .
        . . . . X . . . .)", MakeMove(Pt(5, 9), BLACK), Pt(5, 8)},
    // Black's E9 joins F9 beside White's D8: White blocks on the edge at D9.
    {"the block beside a diagonal stone", R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . O . . . . .
        . . . . X X . . .)", MakeMove(Pt(5, 9), BLACK), Pt(4, 9)},
    // Black's E9 joins D9 next to White's lone C9, which Black could take: White joins the
    // stone to its D8 at C8.
    {"the connection of a first-line stone Black could take", R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . O . . X . .
        . . O X X . . . .)", MakeMove(Pt(5, 9), BLACK), Pt(3, 8)},
    // The same in the corner, where the step into the board is the one along the other edge:
    // Black's corner block beside White's A3, which Black could take, and White's B2; White
    // joins them at B3.
    {"the connection in the corner", R"(
        X X X X . . . . .
        X O . X . . . . .
        O . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .)", MakeMove(Pt(1, 1), BLACK), Pt(2, 3)},

    // The local shapes of a move off the edge (step 4b), each found in the first orientation
    // (towards the right, then down) by one of its patterns, in the patterns' order.
    {"between a stone below and one diagonally above", R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . O . . .
        . . . . X . . . .
        . . . . O . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .)", MakeMove(Pt(5, 5), BLACK), Pt(6, 5)},
    {"between two stones diagonally above and below", R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . O . . .
        . . . . X . . . .
        . . . . . O . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .)", MakeMove(Pt(5, 5), BLACK), Pt(6, 5)},
    {"beside a stone between two", R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . O . . . .
        . . . . X . . . .
        . . . . O . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .)", MakeMove(Pt(5, 5), BLACK), Pt(6, 5)},
    {"between a stone two below and one diagonally above", R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . O . . .
        . . . . X . . . .
        . . . . . . . . .
        . . . . O . . . .
        . . . . . . . . .
        . . . . . . . . .)", MakeMove(Pt(5, 5), BLACK), Pt(6, 5)},
    // Black's D5 E5 beside White's lone E4: White hanes diagonally at F4.
    {"the hane at the head of two stones", R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . O . . . .
        . . . X X . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .)", MakeMove(Pt(5, 5), BLACK), Pt(6, 4)},
    {"beside a lone contact stone", R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . O . . . .
        . . . . X . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .)", MakeMove(Pt(5, 5), BLACK), Pt(6, 5)},

    // Black's D7 and E8 leave White's E7 two liberties that Black cannot take: White takes
    // the one on the higher line, E6 (step 5).
    {"the higher liberty of a two-liberty neighbour", R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . X O . . . .
        . . . . X . . . .
        . . . . . . . . .)", MakeMove(Pt(4, 7), BLACK), Pt(5, 6)},
    // Black's E5 has two liberties, of which only F5 has three empty neighbours: White
    // plays there (step 6).
    {"the open liberty of a two-liberty stone", R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . O . . . .
        . . . . . . . . .
        . . . O X . . . .
        . . . . O . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .)", MakeMove(Pt(5, 5), BLACK), Pt(6, 5)},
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

// White's hane at F9 would leave Black's E9 one liberty, at D9 inside Black's stones: a
// first-line move that leads to a ko. White's edge reply is moved one line up, to F8, though
// the hane itself would be safe.
TEST_F(LocalReplyTest, FirstLineKoReplyIsMovedUp)
{
    auto context = ContextOn(R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . X O . . . .
        . . X . X . . . .)", WHITE);
    MivoBoard& board = context->Board();
    int inward = NO_MOVE;
    ASSERT_TRUE(IsKoOnFirstLineMove(board, WHITE, Pt(6, 9), &inward));
    ASSERT_EQ(inward, Pt(6, 8));
    ASSERT_TRUE(IsSafeMove(board, MakeMove(Pt(6, 9), WHITE)));
    uint32_t reply = NO_MOVE;
    ASSERT_TRUE(FindLocalReply(board, reply, MakeMove(Pt(5, 9), BLACK)));
    EXPECT_EQ(reply, MakeMove(Pt(6, 8), WHITE));
}

} // namespace
