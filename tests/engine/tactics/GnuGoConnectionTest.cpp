// The connection search against GNU Go's connection reading on the mid-game positions of
// GNU Go self-play games (data/gnugo-midgame.sgf): for pairs of nearby blocks of one colour,
// the verdict with the connector moving first against GNU Go's "connect", and with the cutter
// moving first against its "disconnect". Where both give an outright verdict they should
// agree. The search is the engine's quick test, five nodes at every effort, so it decides
// mostly from its static rules and leaves many pairs open; the agreement is counted over the
// pairs both decide.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "GtpTestEngine.h"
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

std::string ColourWord(int colour)
{
    return colour == BLACK ? "black" : "white";
}

struct ConnectionTally
{
    int pairs = 0;
    int decidedByUs = 0;
    int compared = 0;
    int agreed = 0;
    std::vector<std::string> disagreements;

    double Rate() const { return compared == 0 ? 0.0 : static_cast<double>(agreed) / compared; }
};

class GnuGoConnectionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StartEngineBoard();
        ASSERT_TRUE(StartTestRegistrations());
        SetOption(Opt::TacticsNodes, 800);
    }
    void TearDown() override { DropFailureReports(); }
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

// GNU Go's result code for "connect" or "disconnect" (0 fails, 1 succeeds, 2 and 3 by ko).
bool AskGnuGo(GtpTestEngine& engine, const std::string& command, int& code)
{
    bool ok = false;
    const std::vector<std::string> words = GtpTestEngine::Words(engine.Send(command, ok));
    if (!ok || words.empty())
        return false;
    code = std::stoi(words[0]);
    return true;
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
        bool ok = false;
        engine.Send("boardsize " + std::to_string(position.size), ok);
        ASSERT_TRUE(ok);
        engine.Send("clear_board", ok);
        MivoBoard board(GameSettings(position.size, 0, 6.5, 0));
        for (int colour : {BLACK, WHITE})
            for (int p : colour == BLACK ? position.black : position.white)
            {
                board.SetupStone(colour, p);
                engine.Send("play " + ColourWord(colour) + " " + GtpVertex(p, position.size), ok);
                ASSERT_TRUE(ok) << GtpVertex(p, position.size);
            }
        board.SetToPlay(position.toPlay);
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
                const int ours = board.RunTactics(*search, targets, connecting ? owner : Opponent(owner), 3);
                int theirs = -1;
                ASSERT_TRUE(AskGnuGo(engine, (connecting ? "connect " : "disconnect ") + va + " " + vb, theirs));
                ++tally->pairs;
                const bool oursDecided = ours == STATUS_CAPTURED || ours == STATUS_ESCAPED;
                tally->decidedByUs += oursDecided ? 1 : 0;
                if (!oursDecided || (theirs != 0 && theirs != 1))
                    continue;
                ++tally->compared;
                // connect: 1 means connected; disconnect: 1 means cut.
                const bool oursSays = connecting ? ours == STATUS_ESCAPED : ours == STATUS_CAPTURED;
                if (oursSays == (theirs == 1))
                    ++tally->agreed;
                else
                    tally->disagreements.push_back("game " + std::to_string(g + 1) + " " + va + "-" + vb
                                                   + (connecting ? " connect" : " disconnect") + ": ours "
                                                   + std::to_string(ours) + ", GNU Go " + std::to_string(theirs));
            }
        }
        engine.Stop();
    }
    for (const ConnectionTally* tally : {&connect, &disconnect})
    {
        std::printf("%s: %d pairs, %d decided by us, %d compared, %d agree (%.1f%%)\n",
                    tally == &connect ? "connect" : "disconnect", tally->pairs, tally->decidedByUs, tally->compared,
                    tally->agreed, 100.0 * tally->Rate());
        for (const std::string& d : tally->disagreements)
            std::printf("  %s\n", d.c_str());
    }
    EXPECT_GE(connect.pairs, 100);
    EXPECT_GE(connect.compared, 20);
    EXPECT_GE(disconnect.compared, 20);
    EXPECT_GE(connect.Rate(), MIN_CONNECTION_AGREEMENT);
    EXPECT_GE(disconnect.Rate(), MIN_CONNECTION_AGREEMENT);
}

} // namespace
