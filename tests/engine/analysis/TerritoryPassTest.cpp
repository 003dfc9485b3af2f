// The territory pass on its own: which empty points each colour's shapes claim, and how
// securely, shown as a picture of the board.
#include <gtest/gtest.h>

#include <string>

#include "AnalysisTestSupport.h"
#include "BoardSetUp.h"
#include "engine/analysis/EvaluationMarks.h"
#include "engine/analysis/PositionEvaluator.h"

namespace {

// X O stones; B W secure claims; b w weak claims; . nothing.
std::string ClaimPicture(const MivoBoard& board)
{
    std::string out;
    const int n = board.Size();
    for (int r = 1; r <= n; ++r)
    {
        for (int c = 1; c <= n; ++c)
        {
            const int p = MakePoint(c, r);
            char ch = '.';
            if (board.GetColour(p) == BLACK)
                ch = 'X';
            else if (board.GetColour(p) == WHITE)
                ch = 'O';
            else
            {
                const uint32_t owner = board.GetStateBits(p, EvalMark::Owner);
                const bool secure = !board.LacksStateBits(p, EvalMark::Secure);
                if (owner == EvalMark::BlackOwner)
                    ch = secure ? 'B' : 'b';
                else if (owner == EvalMark::WhiteOwner)
                    ch = secure ? 'W' : 'w';
            }
            out += ch;
        }
        out += '\n';
    }
    return out;
}

// The picture without the blanks and indentation of a raw diagram.
std::string Picture(const char* diagram)
{
    std::string out;
    bool rowHasPoints = false;
    for (const char* c = diagram; *c; ++c)
    {
        if (*c == '\n')
        {
            if (rowHasPoints)
                out += '\n';
            rowHasPoints = false;
        }
        else if (*c != ' ')
        {
            out += *c;
            rowHasPoints = true;
        }
    }
    return out;
}

class TerritoryPassTest : public EvaluatorFixture
{
protected:
    // The passes up to the territory, on the diagram's stones (X and O only).
    std::string Claims(const char* diagram)
    {
        Start(diagram, {.withTactics = false});
        m_evaluator->MarkLifeAreas();
        m_evaluator->MarkExpendableStones();
        m_evaluator->RefreshInfluence();
        m_evaluator->MarkTerritory();
        return ClaimPicture(*m_board);
    }

    // The claim picture's character at one point.
    char ClaimAt(int column, int row) const
    {
        return ClaimPicture(*m_board)[static_cast<size_t>((row - 1) * (m_board->Size() + 1) + column - 1)];
    }
};

TEST_F(TerritoryPassTest, ShapesClaimThePointsTheyEnclose)
{
    struct Case
    {
        const char* name;
        const char* stones;
        const char* claims;
    };
    const Case cases[] = {
        {"a stone on the 3-3 point claims two points to each edge",
         R"(
            . . . . . . . . .
            . . . . . . . . .
            . . X . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
         )",
         R"(
            . . B . . . . . .
            . . B . . . . . .
            B B X . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
         )"},
        {"a knight's move on the low lines closes the points between",
         R"(
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . X . . . . . .
            . . . . X . . . .
            . . . . . . . . .
         )",
         R"(
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . b . . . . . .
            B B X B b . . . .
            . . B B X . . . .
            . . B . B . . . .
         )"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Claims(c.stones), Picture(c.claims));
    }
    // A claim without the secure bit ends the pass tentative; a secure one does not.
    EXPECT_FALSE(m_board->LacksStateBits(MakePoint(3, 6), EvalMark::Tentative));
    EXPECT_TRUE(m_board->LacksStateBits(MakePoint(4, 7), EvalMark::Tentative));
}

TEST_F(TerritoryPassTest, AnOpponentStoneClosingInReservesThePointBesideAStone)
{
    // Each diagram has a stone of one colour with an open point east of it and an opponent
    // stone south of it; the question is whether the open point is kept for the opponent.
    struct Case
    {
        const char* name;
        const char* stones;
        int column, row;
        int opponent;
        bool reserved;
    };
    const Case cases[] = {
        {"a one-point jump of the opponent under the point",
         R"(
            . . . . . . . . .
            . . . . . . . . .
            . . . X . . . . .
            . . . O . O . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
         )",
         5, 3, WHITE, true},
        {"the same for White",
         R"(
            . . . . . . . . .
            . . . . . . . . .
            . . . O . . . . .
            . . . X . X . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
         )",
         5, 3, BLACK, true},
        {"an opponent stone two lines under the point",
         R"(
            . . . . . . . . .
            . . . . . . . . .
            . . . X . . . . .
            . . . O . . . . .
            . . . . O . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
         )",
         5, 3, WHITE, true},
        {"a bamboo joint keeps the point",
         R"(
            . . . . . . . . .
            . . . X . X . . .
            . . . X . X . . .
            . . . O . O . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
         )",
         5, 3, WHITE, false},
        {"on the edge nothing lies beyond the point",
         R"(
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . X .
            . . . . . . . O .
            . . . . . . . . O
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
         )",
         9, 3, WHITE, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Claims(c.stones);
        EXPECT_EQ(!m_board->LacksStateBits(MakePoint(c.column, c.row), ReservedMark(c.opponent)), c.reserved);
    }
}

TEST_F(TerritoryPassTest, AClaimOnACuttingPointFallsWhenTheCutWorks)
{
    // Black's knight's move claims the point between (4, 3); Black's diagonal pair around it
    // has a white stone in its other cutting point (5, 2).
    struct Case
    {
        const char* name;
        const char* stones;
        char claim;
    };
    const Case cases[] = {
        {"a white stone beyond the cutting point",
         R"(
            . . . . . . . . .
            . . . X O . . . .
            . . O . X . . . .
            . . X . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
         )",
         '.'},
        {"the pair has room",
         R"(
            . . . . . . . . .
            . . . X O . . . .
            . . . . X . . . .
            . . X . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
         )",
         'B'},
        {"a stone of the pair is short of liberties",
         R"(
            . . . . . . . . .
            . . O X O . . . .
            . . . . X . . . .
            . . X . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
         )",
         '.'},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Claims(c.stones);
        EXPECT_EQ(ClaimAt(4, 3), c.claim) << ClaimPicture(*m_board);
    }
}

} // namespace
