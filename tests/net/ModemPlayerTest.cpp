// The modem player in a game: against the test's own peer on a pseudo-terminal (naming,
// moves both ways, a line that fails reported to the user), and a whole game against GNU Go
// speaking the Go Modem Protocol on a pseudo-terminal. The GNU Go test skips without it,
// except under CI.
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "GameTestSupport.h"
#include "ModemPeer.h"
#include "GtpTestEngine.h"
#include "WorkerTestPlayers.h"
#include "net/GTPPlayer.h"
#include "net/ModemPlayer.h"

extern char** environ;

namespace {

class ModemPlayerTest : public GameTest
{
protected:
    // A modem player on device; waits for the other side are shortened to waitMs.
    std::shared_ptr<Player> SeatModem(int colour, const std::string& device, const char* name = "Modem",
                                      int waitMs = ModemLink::AnswerWaitMs)
    {
        ModemPlayerFactory factory([device] { return device; });
        auto player = factory.CreatePlayer(Board(), &Contest(), colour, ModemPlayer::Kind, Wide(name), nullptr);
        auto& modem = static_cast<ModemPlayer&>(*player);
        modem.Link().SetAnswerWait(waitMs);
        modem.Link().SetResendInterval(std::max(1, waitMs / 4));
        Contest().SetPlayer(colour, player);
        return player;
    }
};

TEST_F(ModemPlayerTest, NamesKindsAndALineThatCannotBeOpened)
{
    ModemPlayerFactory factory([] { return std::string("/nonexistent/ttyS7"); });
    int kind = 0;
    EXPECT_TRUE(factory.FindKind(Wide("my modem line"), kind));
    EXPECT_EQ(kind, ModemPlayer::Kind);
    EXPECT_FALSE(factory.FindKind(Wide("GNU Go"), kind));
    WideString text;
    EXPECT_TRUE(factory.GetKindName(ModemPlayer::Kind, text));
    EXPECT_EQ(U8(text), "Modem");
    EXPECT_FALSE(factory.AcceptsKind(ModemPlayer::Kind));
    EXPECT_FALSE(factory.CreatePlayer(Board(), &Contest(), WHITE, GTPPlayer::Kind, Wide("Modem"), nullptr));

    Load("(;SZ[9])");
    auto player = SeatModem(BLACK, "/nonexistent/ttyS7", "Modem:  \tLine 1");
    player->GetName(text);
    EXPECT_EQ(U8(text), "Line 1");
    Contest().RunClock(true);
    EXPECT_EQ(PlayOut(3), 0);
    ASSERT_EQ(playerErrors, std::vector<int>{ModemPlayer::LineNotOpened});
    player->GetErrorText(ModemPlayer::LineNotOpened, text);
    EXPECT_NE(U8(text).find("/nonexistent/ttyS7"), std::string::npos);
    Contest().RemovePlayer(BLACK);
    EXPECT_TRUE(TakeFailureReports().empty());
}

TEST_F(ModemPlayerTest, MovesComeAndGoOverTheLine)
{
    Peer peer;
    Load("(;SZ[19])");
    // The other side plays White; the user plays Black.
    auto player = SeatModem(WHITE, peer.Device());
    Contest().RunClock(true);
    bool over = false;
    ASSERT_TRUE(Contest().PlayMove(MakePoint(4, 16), BLACK, false, false, nullptr, &over));
    peer.AnswerStartAsWhite();
    peer.Expect(ModemLink::Move, (19 - 16) * 19 + 4);
    peer.Ack();
    // The other side's move: column 16, row 4 from the top.
    peer.Command(ModemLink::Move, 512 + (19 - 4) * 19 + 16);
    peer.Expect(ModemLink::Ok);
    ASSERT_EQ(PlayOut(1), 1);
    EXPECT_EQ(Contest().GetCurrentMove(), MakeMove(MakePoint(16, 4), WHITE));
    WideString name;
    player->GetName(name);
    EXPECT_EQ(U8(name), "Mivorel (Modem)");
    // A pass from the other side is played as a pass.
    ASSERT_TRUE(Contest().PlayMove(MakePoint(3, 3), BLACK, false, false, nullptr, &over));
    peer.Expect(ModemLink::Move);
    peer.Ack();
    peer.Command(ModemLink::Move, 512);
    peer.Expect(ModemLink::Ok);
    ASSERT_EQ(PlayOut(1), 1);
    EXPECT_EQ(Contest().GetCurrentMove(), MakeMove(PASS_MOVE, WHITE));
    Contest().StopClock();
    Contest().RemovePlayer(WHITE);
    EXPECT_TRUE(TakeFailureReports().empty());
}

TEST_F(ModemPlayerTest, SilenceAndALineThatGoesAwayAreReported)
{
    {
        // Nobody answers the start of the game.
        Peer peer;
        Load("(;SZ[9])");
        SeatModem(BLACK, peer.Device(), "Modem", 300);
        Contest().RunClock(true);
        EXPECT_EQ(PlayOut(3), 0);
        EXPECT_EQ(playerErrors, std::vector<int>{ModemPlayer::NoGameStart});
        Contest().RemovePlayer(BLACK);
        Contest().StopClock();
    }
    playerErrors.clear();
    {
        // The line goes away while a move waits for its acknowledge.
        Peer peer;
        Load("(;SZ[9])");
        SeatModem(WHITE, peer.Device(), "Modem", 3000);
        Contest().RunClock(true);
        bool over = false;
        ASSERT_TRUE(Contest().PlayMove(MakePoint(5, 5), BLACK, false, false, nullptr, &over));
        peer.AnswerStartAsWhite();
        peer.Expect(ModemLink::Move);
        peer.CloseLine();
        EXPECT_EQ(PlayOut(3), 0);
        EXPECT_EQ(playerErrors, std::vector<int>{ModemPlayer::LineFailed});
        WideString text;
        Contest().GetPlayer(WHITE)->GetErrorText(ModemPlayer::LineFailed, text);
        EXPECT_FALSE(text.IsEmpty());
        Contest().RemovePlayer(WHITE);
    }
    EXPECT_TRUE(TakeFailureReports().empty());
}

// GNU Go speaking the Go Modem Protocol on the master end of a pseudo-terminal; the link opens
// the terminal end through this process's descriptor of it (see ModemPeer.h).
class GnuGoOnTheLine
{
public:
    bool Start(const std::string& colour)
    {
        if (openpty(&m_master, &m_slave, nullptr, nullptr, nullptr) != 0)
            return false;
        fcntl(m_master, F_SETFD, FD_CLOEXEC);
        fcntl(m_slave, F_SETFD, FD_CLOEXEC);
        std::vector<std::string> words = {GtpTestEngine::GnuGoPath, "--mode", "gmp", "--boardsize", "9", "--level",
                                          "1", "--seed", "1", "--komi", "6.5", "--color", colour};
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, m_master, STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, m_master, STDOUT_FILENO);
        const int rc = posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(m_master);
        m_master = -1;
        return rc == 0;
    }
    std::string Device() const { return "/proc/self/fd/" + std::to_string(m_slave); }
    ~GnuGoOnTheLine()
    {
        // The line closes: GNU Go reads the end of its input.
        if (m_slave >= 0)
            close(m_slave);
        if (m_pid > 0)
        {
            int status = 0;
            if (!WaitFor([&] { return waitpid(m_pid, &status, WNOHANG) == m_pid; }, 5000))
            {
                kill(m_pid, SIGKILL);
                waitpid(m_pid, &status, 0);
            }
        }
    }

private:
    pid_t m_pid = -1;
    int m_master = -1;
    int m_slave = -1;
};

TEST_F(ModemPlayerTest, AWholeGameAgainstGnuGoOverTheModemLine)
{
    GTP_ENGINE_OR_SKIP(GtpTestEngine::GnuGoPath);
    GnuGoOnTheLine remote;
    ASSERT_TRUE(remote.Start("white"));
    const std::string device = remote.Device();

    Node root = Load("(;SZ[9]KM[6.5]RU[Japanese])");
    GTPPlayerFactory gtp;
    Contest().SetPlayer(BLACK, gtp.CreatePlayer(Board(), &Contest(), BLACK, GTPPlayer::Kind, Wide("GNU Go"), nullptr));
    auto modem = SeatModem(WHITE, device);
    Contest().RunClock(true);
    const int moves = PlayOut(300);
    EXPECT_TRUE(playerErrors.empty());
    EXPECT_GT(moves, 20);
    EXPECT_TRUE(Contest().IsGameOver());
    // Every move of the record is legal.
    GoBoard replay(GameSettings(9, 0, 6.5, RULES_JAPANESE));
    for (Node n = root.FirstChild(); n; n = n.FirstChild())
    {
        if (n.HasMove())
        {
            EXPECT_TRUE(replay.Play(MovePoint(n.GetMove()), MoveColour(n.GetMove())));
        }
    }
    Contest().DeletePlayers();
    EXPECT_TRUE(TakeMessages().empty());
}

} // namespace
