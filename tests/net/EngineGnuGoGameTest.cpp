// The engine player against GNU Go at level 1, through the game contest and the GTP player, a
// 9 x 9 game with each colour: every move of the engine accepted by GNU Go, every move of the
// record legal, the game ended by two passes or a resignation. Skips without GNU Go, except
// under CI.
#include <gtest/gtest.h>

#include "GameTestSupport.h"
#include "GtpTestEngine.h"
#include "SolverModules.h"
#include "TestOptions.h"
#include "WorkerTestPlayers.h"
#include "engine/players/MivorelPlayer.h"
#include "net/GTPPlayer.h"

namespace {

class EngineGnuGoGameTest : public GameTest
{
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        StartSolverModules();
    }

    void Seat(int colour, int kind, const char* name)
    {
        std::shared_ptr<Player> player =
            kind == GTPPlayer::Kind
                ? GTPPlayerFactory().CreatePlayer(Board(), &Contest(), colour, kind, Wide(name), nullptr)
                : MivorelPlayerFactory().CreatePlayer(Board(), &Contest(), colour, kind, Wide(name), nullptr);
        ASSERT_NE(player, nullptr);
        Contest().SetPlayer(colour, player);
    }

    // The main line, replayed on a fresh board; returns the stones the engine of colour
    // played. Every move node but a resignation holds its player's time left.
    int CheckRecord(Node root, int engineColour)
    {
        GoBoard board(GameSettings(9, 0, 7.0, RULES_CHINESE));
        int engineStones = 0;
        uint32_t previous = 0, last = 0;
        int number = 0;
        for (Node n = root.FirstChild(); n; n = n.FirstChild())
        {
            if (!n.HasMove())
                continue;
            const uint32_t move = n.GetMove();
            ++number;
            previous = last;
            last = move;
            if (MovePoint(move) == RESIGN_MOVE)
                continue;
            EXPECT_TRUE(board.Play(MovePoint(move), MoveColour(move))) << "move " << number;
            int left = 0;
            EXPECT_TRUE(n.QueryIntProp(MoveColour(move) == WHITE ? Prop::WL : Prop::BL, left)) << "move " << number;
            if (MoveColour(move) == engineColour && !IsPassWord(move))
                ++engineStones;
        }
        EXPECT_TRUE((IsPassWord(previous) && IsPassWord(last)) || MovePoint(last) == RESIGN_MOVE)
            << "the game ends by two passes or a resignation";
        return engineStones;
    }

    // The engine reads its options at every use: registered here with their defaults.
    TestOptions engineOptions;

    // Without resignation the game can only end by two passes: the engine must pass once
    // nothing is left to gain.
    void PlayWithEngineAs(int engineColour, bool mayResign = true)
    {
        GTP_ENGINE_OR_SKIP(GtpTestEngine::GnuGoPath);
        SetOption(Opt::MivorelResign, mayResign ? 1 : 0);
        Node root = Load("(;SZ[9]KM[7]RU[Chinese]BL[120]WL[120])");
        Seat(engineColour, MivorelPlayer::Kind, "Mivorel L=1");
        Seat(Opponent(engineColour), GTPPlayer::Kind, "GNU Go");
        Contest().RunClock(true);
        PlayOut(300);
        EXPECT_TRUE(playerErrors.empty()) << "GNU Go refused a move or failed";
        EXPECT_TRUE(TakeMessages().empty());
        EXPECT_EQ(Contest().Clock().GetState(), GameClock::Stopped);
        EXPECT_TRUE(Contest().IsGameOver());
        EXPECT_GT(CheckRecord(root, engineColour), 5) << "the engine plays stones";
        if (!mayResign)
        {
            EXPECT_TRUE(Contest().GetCurrentNode().Parent() && IsPassWord(Contest().GetCurrentNode().Parent().GetMove()))
                << "the game ends by two passes";
        }
        EXPECT_TRUE(TakeFailureReports().empty());
        Contest().DeletePlayers();
        EXPECT_TRUE(NoChildProcessLeft());
    }
};

TEST_F(EngineGnuGoGameTest, TheEngineAsBlackPlaysGnuGoToTheEnd)
{
    PlayWithEngineAs(BLACK);
}

TEST_F(EngineGnuGoGameTest, TheEngineAsWhitePlaysGnuGoToTwoPasses)
{
    PlayWithEngineAs(WHITE, false);
}

} // namespace
