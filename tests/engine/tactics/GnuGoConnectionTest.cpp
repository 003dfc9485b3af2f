// The connection search against GNU Go's connection reading on the mid-game positions of
// GNU Go self-play games (data/gnugo-midgame.sgf): for pairs of nearby blocks of one colour,
// the verdict with the connector moving first against GNU Go's "connect", and with the cutter
// moving first against its "disconnect". Where both give an outright verdict they should
// agree. The search is the engine's quick test, five nodes at every effort, so it decides
// mostly from its static rules and leaves many pairs open; the agreement is counted over the
// pairs both decide, and no decided answer of ours may be refuted by GNU Go's reading one
// move on (on this set 291 and 217 decided answers, one difference, T18-S17, which GNU Go's
// own follow-up does not bear out).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "GnuGoPositions.h"
#include "GtpTestEngine.h"
#include "DiagramBoardTest.h"
#include "MivoBoardTestSupport.h"
#include "RegistrationTestSupport.h"
#include "SgfPositions.h"
#include "engine/tactics/BlockStatus.h"
#include "engine/tactics/Search.h"
#include "foundation/Options.h"

using namespace mivotest;

namespace {

// At most this many pairs per position, nearest first in board order, keep the run short.
constexpr int MAX_PAIRS_PER_POSITION = 40;
// Two blocks are a pair when some stones of them are at most this many steps apart.
constexpr int PAIR_DISTANCE = 3;
constexpr double MIN_CONNECTION_AGREEMENT = 0.9;

struct ConnectionTally
{
    int pairs = 0;
    int decidedByUs = 0;
    int compared = 0;
    int agreed = 0;
    int refuted = 0; // decided answers of ours that GNU Go's reading one move on refutes
    std::vector<std::string> disagreements;

    double Rate() const { return compared == 0 ? 0.0 : static_cast<double>(agreed) / compared; }
};

class GnuGoConnectionTest : public EngineBudgetTest
{
};

bool Near(MivoBoard& board, int a, int b)
{
    CellList stonesA;
    CellList stonesB;
    board.GetStones(a, stonesA);
    board.GetStones(b, stonesB);
    for (uint32_t p : stonesA)
        for (uint32_t q : stonesB)
        {
            const int dx = std::abs(PointColumn(static_cast<int>(p)) - PointColumn(static_cast<int>(q)));
            const int dy = std::abs(PointRow(static_cast<int>(p)) - PointRow(static_cast<int>(q)));
            if (dx + dy <= PAIR_DISTANCE)
                return true;
        }
    return false;
}

// Whether GNU Go's reading one move on stands against a verdict of ours on the pair a-b.
// mover moves first; question is the mover's ("connect" or "disconnect"); oursSays: the mover
// succeeds. Where GNU Go says the mover succeeds, its own move must hold: after it the other
// side's question answers 0. Where GNU Go says the mover fails, the move we give (none where
// the verdict needs none) must fail: after it the other side's question answers 1.
bool RefutedByGnuGo(GtpTestEngine& engine, const std::string& a, const std::string& b, int mover,
                    const std::string& question, bool oursSays, const GnuGoAnswer& theirs, const CellList& ours,
                    int size)
{
    const std::string other = question == "connect" ? "disconnect" : "connect";
    const int otherGone = other == "connect" ? 0 : 1; // a captured, in the other side's words
    const auto followUp = [&](const std::string& move) {
        return GnuGoFollowUp(engine, mover, move, other + " " + a + " " + b, a, otherGone);
    };
    if (!oursSays)
        return theirs.code == 1 && followUp(theirs.move) == 0;
    const bool ourMove = !ours.IsEmpty() && !IsSpecialMove(static_cast<int>(ours.First()));
    return followUp(ourMove ? GtpVertex(static_cast<int>(ours.First()), size) : "") == 1;
}

TEST_F(GnuGoConnectionTest, VerdictsAgreeWithGnuGoReading)
{
    GTP_ENGINE_OR_SKIP(GtpTestEngine::GnuGoPath);
    const std::vector<SgfPosition> positions = ReadSgfPositions(std::string(MIVOREL_TEST_DATA "/gnugo-midgame.sgf"));
    ASSERT_GE(positions.size(), 8u);
    ConnectionTally connect;
    ConnectionTally disconnect;
    for (size_t g = 0; g < positions.size(); ++g)
    {
        const SgfPosition& position = positions[g];
        GtpTestEngine engine;
        ASSERT_TRUE(engine.Start());
        MivoBoard board(GameSettings(position.size, 0, 6.5, 0));
        ASSERT_TRUE(SetUpOnBoth(position, engine, board));
        SearchBase* search = board.SearchOfKind(CONNECTION_SEARCH);
        ASSERT_NE(search, nullptr);
        CellList blocks;
        board.AllBlocks(blocks);
        int pairs = 0;
        for (CellListPairIterator it(blocks); it.Next() && pairs < MAX_PAIRS_PER_POSITION;)
        {
            const int a = static_cast<int>(it.First());
            const int b = static_cast<int>(it.Second());
            if (board.GetColour(a) != board.GetColour(b) || !Near(board, a, b))
                continue;
            ++pairs;
            const int owner = board.GetColour(a);
            const std::string va = GtpVertex(a, position.size);
            const std::string vb = GtpVertex(b, position.size);
            CellList targets(static_cast<uint32_t>(a));
            targets.Append(static_cast<uint32_t>(b));
            for (ConnectionTally* tally : {&connect, &disconnect})
            {
                const bool connecting = tally == &connect;
                const int mover = connecting ? owner : Opponent(owner);
                const std::string question = connecting ? "connect" : "disconnect";
                CellList moves;
                const int ours = board.RunTactics(*search, targets, mover, 3, &moves);
                GnuGoAnswer theirs;
                ASSERT_TRUE(AskGnuGo(engine, question + " " + va + " " + vb, theirs));
                ++tally->pairs;
                const bool oursDecided = ours == STATUS_CAPTURED || ours == STATUS_ESCAPED;
                tally->decidedByUs += oursDecided ? 1 : 0;
                if (!oursDecided)
                    continue;
                // connect: 1 means connected; disconnect: 1 means cut.
                const bool oursSays = connecting ? ours == STATUS_ESCAPED : ours == STATUS_CAPTURED;
                const bool theirsDecided = theirs.code == 0 || theirs.code == 1;
                const bool agree = theirsDecided && oursSays == (theirs.code == 1);
                const std::string where = "game " + std::to_string(g + 1) + " " + va + "-" + vb + " " + question;
                if (theirsDecided)
                {
                    ++tally->compared;
                    tally->agreed += agree ? 1 : 0;
                    if (!agree)
                        tally->disagreements.push_back(where + ": ours " + std::to_string(ours) + ", GNU Go "
                                                       + std::to_string(theirs.code));
                }
                // A decided answer of ours that GNU Go does not share (a ko of GNU Go's too) is
                // checked against GNU Go's reading one move on.
                if (!agree && RefutedByGnuGo(engine, va, vb, mover, question, oursSays, theirs, moves, position.size))
                {
                    ++tally->refuted;
                    tally->disagreements.push_back(where + ": refuted by GNU Go's reading one move on");
                }
            }
        }
        engine.Stop();
    }
    for (const ConnectionTally* tally : {&connect, &disconnect})
    {
        std::printf("%s: %d pairs, %d decided by us, %d compared, %d agree (%.1f%%); refuted by GNU Go one move on: %d\n",
                    tally == &connect ? "connect" : "disconnect", tally->pairs, tally->decidedByUs, tally->compared,
                    tally->agreed, 100.0 * tally->Rate(), tally->refuted);
        for (const std::string& d : tally->disagreements)
            std::printf("  %s\n", d.c_str());
    }
    EXPECT_GE(connect.pairs, 100);
    EXPECT_GE(connect.compared, 20);
    EXPECT_GE(disconnect.compared, 20);
    EXPECT_GE(connect.Rate(), MIN_CONNECTION_AGREEMENT);
    EXPECT_GE(disconnect.Rate(), MIN_CONNECTION_AGREEMENT);
    EXPECT_EQ(connect.refuted, 0);
    EXPECT_EQ(disconnect.refuted, 0);
}

} // namespace
