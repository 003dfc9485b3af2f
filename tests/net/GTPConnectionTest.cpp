// The GTP connection against the scripted engine: reply framing, ids, pieces, time-outs,
// quit, error replies, dead and silent engines, oversized and binary replies, and the child
// process always reaped.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include "NetTestSupport.h"
#include "WorkerTestPlayers.h"
#include "foundation/Options.h"
#include "net/GTPConnection.h"
#include "platform/ChildProcess.h"

namespace {

struct ReplyCase
{
    const char* raw;
    bool ids;
    int number;
    bool ok;
    const char* response;
};

TEST(GTPReplyTest, RepliesAreCutToTheirResponse)
{
    const ReplyCase cases[] = {
        {"= D4\n\n", false, 1, true, "D4"},
        {"=\n\n", false, 1, true, ""},
        {"=7\n\n", true, 7, true, ""},
        {"= a\nb\n\n", false, 1, true, "a b"},
        {"= a\tb  \n\n", false, 1, true, "a b"},
        {"= D4 # a comment\n\n", false, 1, true, "D4 "},
        {"=7 boardsize\n\n", true, 7, true, "boardsize"},
        {"= 7 D4\n\n", true, 7, true, "7 D4"},
        {"=6 D4\n\n", true, 7, false, "unchanged"},
        {"= D4\n\n", true, 7, false, "unchanged"},
        {"? illegal move\n\n", false, 1, false, "unchanged"},
        {"D4\n\n", false, 1, false, "unchanged"},
        // An id where none was sent answers some other command.
        {"=77 A1\n\n", false, 1, false, "unchanged"},
        {"=1 A1\n\n", false, 1, false, "unchanged"},
    };
    for (const ReplyCase& c : cases)
    {
        std::string response = "unchanged";
        EXPECT_EQ(GTPConnection::ParseReply(c.raw, c.ids, c.number, response), c.ok) << c.raw;
        EXPECT_EQ(response, c.response) << c.raw;
    }
}

TEST(CommandLineTest, WordsFollowTheQuotingRules)
{
    using Words = std::vector<std::string>;
    EXPECT_EQ(ChildProcess::SplitCommandLine("gnugo --mode gtp"), (Words{"gnugo", "--mode", "gtp"}));
    EXPECT_EQ(ChildProcess::SplitCommandLine("  \"my engine\"\t-x  "), (Words{"my engine", "-x"}));
    EXPECT_EQ(ChildProcess::SplitCommandLine("a \"\" b"), (Words{"a", "", "b"}));
    EXPECT_EQ(ChildProcess::SplitCommandLine("say \\\"hi\\\""), (Words{"say", "\"hi\""}));
    EXPECT_EQ(ChildProcess::SplitCommandLine("C:\\Go\\engine.exe \"x\\\\\" y"), (Words{"C:\\Go\\engine.exe", "x\\", "y"}));
    // No shell: these characters reach the program as they stand.
    EXPECT_EQ(ChildProcess::SplitCommandLine("e; rm -rf $HOME | `x`"), (Words{"e;", "rm", "-rf", "$HOME", "|", "`x`"}));
    EXPECT_TRUE(ChildProcess::SplitCommandLine("   ").empty());
}

class GTPConnectionTest : public NetTest
{
protected:
    // Starts the scripted engine on script.
    void Start(const std::string& script)
    {
        ASSERT_TRUE(connection.Start(Wide(SCRIPTED_GTP_ENGINE), Wide(ScriptedEngine(script))));
        pid = connection.ProcessId();
    }
    void TearDown() override
    {
        connection.Stop();
        EXPECT_TRUE(IsProcessGone(pid)) << "the engine process is reaped";
        NetTest::TearDown();
    }

    GTPConnection connection;
    int pid = -1;
};

TEST_F(GTPConnectionTest, RepliesInPiecesMultiLineAndCrLfAreRead)
{
    Start("genmove: raw = D; sleep 300; raw 4\\n; sleep 300; raw \\n; sleep 300; raw \\n\n"
          "showboard: raw = a\\nb\\n\\n\n"
          "name: raw = Crlf\\r\\n\\r\\n\n");
    std::string response;
    EXPECT_TRUE(connection.SendCommand("showboard", response));
    EXPECT_EQ(response, "a b");
    EXPECT_TRUE(connection.SendCommand("name", response));
    EXPECT_EQ(response, "Crlf");
    // The whole reply comes well within the time-out (a loaded machine must not fail it).
    EXPECT_TRUE(connection.SendCommand("genmove b", response, 20000));
    EXPECT_EQ(response, "D4");
    EXPECT_TRUE(connection.IsUsable());
}

TEST_F(GTPConnectionTest, TheTimeOutBoundsTheWholeReply)
{
    // Each byte comes well within the time-out; the whole reply takes several times as long.
    Start("genmove: trickle 50 = D4 trickled out one byte at a time\\n\\n\n");
    std::string response;
    EXPECT_FALSE(connection.SendCommand("genmove b", response, 300));
    EXPECT_TRUE(connection.HasTimedOut());
    EXPECT_FALSE(connection.IsUsable());
}

TEST_F(GTPConnectionTest, IdsAreSentAndCheckedWhenTheOptionIsOn)
{
    SgfOptionScope ids(Opt::GTPSendCommandID, 1);
    Start("boardsize: ok\n"
          "komi: raw =1 wrong id\\n\\n\n");
    std::string response = "before";
    for (int i = 1; i < 7; ++i)
        connection.SendCommand("clear_board", response);
    EXPECT_TRUE(connection.SendCommand("boardsize 19", response));
    EXPECT_EQ(connection.GetCommandNumber(), 7);
    EXPECT_FALSE(connection.SendCommand("komi 6.5", response));
    EXPECT_EQ(response, "");
    const std::vector<std::string> log = LoggedCommands();
    ASSERT_EQ(log.size(), 8u);
    EXPECT_EQ(log[6], "7 boardsize 19");
    EXPECT_EQ(log[7], "8 komi 6.5");
}

TEST_F(GTPConnectionTest, ErrorReplyFailsAndKnownCommandNeedsTrue)
{
    Start("play: err illegal move\n"
          "known_command: ok true\n"
          "known_command: ok false\n"
          "known_command: err unknown\n");
    std::string response = "unchanged";
    EXPECT_FALSE(connection.SendCommand("play b D4", response));
    EXPECT_EQ(response, "unchanged");
    EXPECT_TRUE(connection.IsUsable()) << "an engine error is not a broken engine";
    EXPECT_TRUE(connection.KnownCommand("fixed_handicap"));
    EXPECT_FALSE(connection.KnownCommand("time_settings"));
    EXPECT_FALSE(connection.KnownCommand("time_left"));
}

TEST_F(GTPConnectionTest, OneTimeOutIsStickyButCommandsAreStillWritten)
{
    Start("genmove: sleep 200; ok D4\n");
    std::string response;
    EXPECT_FALSE(connection.SendCommand("genmove b", response, 50));
    EXPECT_TRUE(connection.HasTimedOut());
    const auto before = std::chrono::steady_clock::now();
    EXPECT_FALSE(connection.SendCommand("play w C3", response, 60000));
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(30)) << "no second wait";
    EXPECT_TRUE(WaitForLogged("play w C3"));
}

TEST_F(GTPConnectionTest, QuitIsWrittenAndNotAnswered)
{
    Start("quit: hang\n");
    std::string response = "unchanged";
    EXPECT_TRUE(connection.SendCommand("QUIT", response, 0));
    EXPECT_EQ(response, "unchanged");
    EXPECT_TRUE(WaitForLogged("QUIT"));
    // Stop ends the engine that does not quit, within a bounded time.
    connection.Stop();
    EXPECT_TRUE(IsProcessGone(pid));
}

TEST_F(GTPConnectionTest, DeadEngineFailsWithoutTimeOutAndIsReaped)
{
    Start("name: raw = half; exit\n");
    std::string response;
    EXPECT_FALSE(connection.SendCommand("name", response, 0));
    EXPECT_EQ(response, "= half");
    EXPECT_FALSE(connection.HasTimedOut());
    EXPECT_FALSE(connection.IsUsable());
    EXPECT_FALSE(connection.SendCommand("version", response, 0));
}

TEST_F(GTPConnectionTest, OversizedAndBinaryRepliesAreBounded)
{
    Start("name: raw =\\x01 \\xff\\xfe\\x00bin\\n\\n\n"
          "version: flood 1100000\n");
    std::string response;
    EXPECT_TRUE(connection.SendCommand("name", response));
    EXPECT_EQ(response, std::string("\xff\xfe\0bin", 6));
    // A megabyte without a line break: refused, and the engine is not used again.
    EXPECT_FALSE(connection.SendCommand("version", response));
    EXPECT_LE(response.size(), GTPConnection::MaxReplyBytes);
    EXPECT_FALSE(connection.IsUsable());
}

TEST_F(GTPConnectionTest, UnaskedOutputIsNotTakenForTheNextReply)
{
    Start("name: ok first; raw = stray\\n\\n; log stray written\n"
          "version: ok 2.0\n");
    std::string response;
    EXPECT_TRUE(connection.SendCommand("name", response));
    EXPECT_EQ(response, "first");
    // The engine logs after writing the stray reply: it is in the pipe before the next command.
    ASSERT_TRUE(WaitForLogged("stray written"));
    EXPECT_TRUE(connection.SendCommand("version", response));
    EXPECT_EQ(response, "2.0");
}

// A reply to a command never sent ("=77 A1" before the real answer) fails the command it came
// for; the real answer that follows is read as that command's late reply, not taken for the
// next command's. With ids sent and without.
TEST_F(GTPConnectionTest, AReplyWithAForeignIdIsNotTakenAndTheRealOneIsNotLeftOver)
{
    for (const bool ids : {false, true})
    {
        SCOPED_TRACE(ids ? "ids sent" : "no ids");
        SgfOptionScope sendIds(Opt::GTPSendCommandID, ids ? 1 : 0);
        GTPConnection engine;
        ASSERT_TRUE(engine.Start(Wide(SCRIPTED_GTP_ENGINE), Wide(ScriptedEngine("genmove: raw =77 A1\\n\\n; ok D4\n"
                                                                                 "play: ok played\n"))));
        std::string response = "unchanged";
        EXPECT_FALSE(engine.SendCommand("genmove b", response, 0));
        EXPECT_EQ(response, "unchanged");
        EXPECT_EQ(engine.LastReply(), "=77 A1");
        EXPECT_TRUE(engine.IsUsable()) << "a stray reply is the engine's fault, not a lost engine";
        EXPECT_TRUE(engine.SendCommand("play w C3", response));
        EXPECT_EQ(response, "played");
        const std::optional<GTPConnection::LateReply> late = engine.TakeLateReply();
        ASSERT_TRUE(late);
        EXPECT_EQ(late->command, "genmove b");
        EXPECT_TRUE(late->ok);
        EXPECT_EQ(late->response, "D4");
        const int enginePid = engine.ProcessId();
        engine.Stop();
        EXPECT_TRUE(IsProcessGone(enginePid));
    }
}

TEST_F(GTPConnectionTest, AnAbandonedReplyIsReadBeforeTheNextCommand)
{
    Start("genmove: sleep 1000; ok C3\n"
          "play: ok\n");
    std::atomic<bool> abort{false};
    connection.SetAbortCheck([&] { return abort.load(); });
    // The wait is abandoned once the engine has the command.
    std::thread canceller([&] {
        EXPECT_TRUE(WaitForLogged("genmove b"));
        abort = true;
    });
    std::string response;
    EXPECT_FALSE(connection.SendCommand("genmove b", response, 0));
    canceller.join();
    EXPECT_TRUE(connection.WasAborted());
    EXPECT_TRUE(connection.IsUsable());
    EXPECT_FALSE(connection.TakeLateReply());

    abort = false;
    EXPECT_TRUE(connection.SendCommand("play w D4", response));
    const std::optional<GTPConnection::LateReply> late = connection.TakeLateReply();
    ASSERT_TRUE(late);
    EXPECT_EQ(late->command, "genmove b");
    EXPECT_TRUE(late->ok);
    EXPECT_EQ(late->response, "C3");
}

TEST_F(GTPConnectionTest, AnEngineThatNeverAnswersIsAbandonedAndEnded)
{
    Start("genmove: hang\n");
    std::atomic<bool> abort{false};
    connection.SetAbortCheck([&] { return abort.load(); });
    // The wait is abandoned once the engine has the command.
    std::thread canceller([&] {
        EXPECT_TRUE(WaitForLogged("genmove w"));
        abort = true;
    });
    std::string response;
    EXPECT_FALSE(connection.SendCommand("genmove w", response, 0));
    canceller.join();
    const auto before = std::chrono::steady_clock::now();
    connection.Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(5));
    EXPECT_TRUE(IsProcessGone(pid));
}

TEST_F(GTPConnectionTest, DebugTextGoesToTheMessageQueueAsPlainText)
{
    SgfOptionScope debug(Opt::GTPDebug, 1);
    Start("name: raw = a\\x07b\\n\\n\n");
    std::string response;
    EXPECT_TRUE(connection.SendCommand("name", response));
    const std::vector<std::string> messages = TakeFailureReports();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Command & response\n\nname\n= a b\n\n");
}

TEST_F(GTPConnectionTest, CommandsWithLineBreaksAreRefused)
{
    Start("");
    std::string response;
    EXPECT_FALSE(connection.SendCommand("play b D4\nquit", response));
    EXPECT_TRUE(connection.SendCommand("name", response));
    EXPECT_EQ(LoggedCommands(), std::vector<std::string>{"name"});
}

struct StartFailure
{
    const char* what;
    std::string path;
};

TEST_F(NetTest, EnginesThatCannotStartSetTheFailedFlag)
{
    const std::string notExecutable = TempPath("not-executable");
    std::ofstream(notExecutable) << "plain text";
    const StartFailure cases[] = {
        {"missing", "/nonexistent/engine"},
        {"not executable", notExecutable},
        {"a folder", "/tmp"},
        {"empty path", ""},
    };
    for (const StartFailure& c : cases)
    {
        GTPConnection connection;
        EXPECT_FALSE(connection.Start(Wide(c.path), Wide("engine --mode gtp"))) << c.what;
        EXPECT_TRUE(connection.HasFailed()) << c.what;
        std::string response;
        EXPECT_FALSE(connection.SendCommand("name", response)) << c.what;
        connection.Stop();
    }
}

} // namespace
