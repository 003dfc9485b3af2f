// The server connection against a scripted server of ours on 127.0.0.1: login, client set-up,
// the pacing of commands by prompts, the server's error and information lines, chat,
// statistics, match requests and every way the connection ends.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "IgsTestServer.h"
#include "NetTestSupport.h"
#include "WorkerTestPlayers.h"
#include "foundation/Failure.h"
#include "foundation/NarrowString.h"
#include "net/IGSGamesObserver.h"
#include "net/ServerText.h"
#include "board/BoardContext.h"
#include "board/Point.h"
#include "foundation/TranslationGameInfo.h"
#include "library/GamesTab.h"
#include "library/PlayerArray.h"
#include "records/Property.h"
#include "resources/ProgramVersion.h"

namespace {

// Both welcomes end in the prompt "#> " without a line end. The tests script them as the answer to
// a name or a password, and the dialect the connection picks then depends on this text alone.
const char* const IgsWelcome = "IGS entry on 12/15/26 - 21:30\r\n#> ";
const char* const NngsWelcome = "No Name Go Server (NNGS) version 1.1.22\r\n#> ";

// 65001 is the UTF-8 code page, so expected texts in the tests are written as UTF-8 bytes whatever
// encoding the connection was opened with.
std::string Narrow(const WideString& text) { return NarrowString(text, 65001).Data(); }

// The language support of SgfTest gives the server's code pages.
class IGSConnectionTest : public SgfTest
{
protected:
    // The echo level, the pending messages and the failure reports are not held by the connection
    // object, so they outlive a test. They are reset here because many tests count messages and
    // would otherwise count those of the test before.
    void SetUp() override
    {
        SgfTest::SetUp();
        IGSConnection::SetEchoLevel(0);
        TakeMessages();
        TakeFailureReports();
    }
    void TearDown() override
    {
        // The connection goes first: messages left by its end are then drained below, and it no
        // longer exists when objects it was given, such as the game store of a derived fixture,
        // are destroyed.
        connection.reset();
        IGSConnection::SetEchoLevel(0);
        TakeMessages();
        SgfTest::TearDown();
    }

    // Runs completions until done holds (at most 10 s, which only a fault reaches).
    bool Pump(const std::function<bool()>& done)
    {
        // The condition is tested before the deadline, so one that already holds succeeds without
        // running a completion. RunOne is given only 100 ms at a time because a condition may also
        // depend on the server's side, which can change while no completion arrives; it is then
        // tested again.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done())
        {
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            queue.RunOne(std::chrono::milliseconds(100));
        }
        return true;
    }
    // Sends lines (each ended by CR LF) and waits until the connection has read all of them.
    void ServerSays(const std::string& lines)
    {
        // The marker is a line the connection does not know and therefore shows. Lines are handled
        // in order, so once the marker is in the output the lines before it have been handled. The
        // rising number keeps an older marker from ending the wait early. Text passed here must
        // end its last line, or the marker becomes part of that line; text that closes the
        // connection must go through server.Send, since the marker would never be shown.
        std::string marker = "sync " + std::to_string(++m_sync);
        server.Send(lines + marker + "\r\n");
        ASSERT_TRUE(Pump([&] { return output.All().find(marker) != std::string::npos; })) << lines;
    }
    std::vector<PendingError> TakeMessages()
    {
        // Taking a message removes it, so a later call does not see it again. Tests that wait for
        // a message inside Pump therefore gather the results in a vector of their own instead of
        // calling this a second time.
        std::vector<PendingError> messages;
        while (std::optional<PendingError> message = TakePendingError())
            messages.push_back(*message);
        return messages;
    }
    // Runs completions until the server has received line.
    bool ServerGot(const std::string& line)
    {
        // Completions must run while waiting, because the connection sends its next command only
        // after it has handled a prompt. A line received earlier in the test also satisfies this;
        // for a command that is sent more than once, compare CountLine before and after instead.
        return Pump([&] { return server.HasLine(line); });
    }
    bool Connect(const std::string& user, const std::string& password, const std::string& encoding = "shift_jis")
    {
        // True means only that the attempt has begun: the tests of a refused and of a timed-out
        // connect get true as well. Whether the login succeeded has to be awaited with Pump.
        return connection->Connect(Wide("127.0.0.1"), Wide(server.PortText()), Wide(user), Wide(password), Wide(encoding));
    }
    // Logs in as guest and waits until the client set-up has been sent and answered.
    void LogInAsGuest()
    {
        // The answer is scripted before connecting, because the server may receive the name as
        // soon as completions run. "user" is the last line of the IGS set-up, so its arrival shows
        // that the set-up went out to its end, and IsReady then waits for the prompt that follows
        // it.
        server.On("guest", IgsWelcome);
        ASSERT_TRUE(Connect("guest", ""));
        ASSERT_TRUE(ServerGot("user"));
        ASSERT_TRUE(Pump([&] { return connection->IsReady(); }));
    }

    IgsTestServer server;
    TestCompletionQueue queue;
    RecordingOutput output;
    // Declared after the server, queue and output it works with, so it is destroyed before them.
    // It is held by pointer so that TearDown can end it early and a test can put a connection with
    // another output in its place.
    std::unique_ptr<IGSConnection> connection = std::make_unique<IGSConnection>(output, queue);

private:
    int m_sync = 0;
};

// Every row gets its own server, queue, output and connection, so the list of received lines
// starts empty and can be compared as a whole. This catches a wrong order, a repeated line and an
// extra line as well as a missing one.
TEST_F(IGSConnectionTest, GuestLoginRunsTheClientSetUpOfItsDialectOneLinePerPrompt)
{
    struct Case { const char* welcome; std::vector<std::string> lines; int dialect; };
    // The last entry of lines is also the one the loop below waits for, so it must be the final
    // command of the set-up: "user" for IGS and "who" for NNGS.
    const Case cases[] = {
        {IgsWelcome, {"guest", "toggle client on", "toggle quiet off", "toggle newundo on", "toggle newrating on",
                      std::string("id Mivorel ") + ProgramVersionText(), "games", "user"}, IGSConnection::IGS},
        {NngsWelcome, {"guest", "set client on", "set quiet off", "games", "who"}, IGSConnection::NNGS},
    };
    for (const Case& test : cases)
    {
        IgsTestServer dialectServer;
        TestCompletionQueue dialectQueue;
        RecordingOutput dialectOutput;
        IGSConnection client(dialectOutput, dialectQueue);
        dialectServer.On("guest", test.welcome);
        ASSERT_TRUE(client.Connect(Wide("127.0.0.1"), Wide(dialectServer.PortText()), Wide("guest"), WideString(), Wide("shift_jis")));
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The last line shows that the set-up was sent, IsReady that its prompt came back. When
        // the deadline passes the loop simply ends, and the comparison below then prints how far
        // the set-up got.
        while (!(client.IsReady() && dialectServer.HasLine(test.lines.back())) && std::chrono::steady_clock::now() < deadline)
            dialectQueue.RunOne(std::chrono::milliseconds(100));
        EXPECT_EQ(dialectServer.Received(), test.lines);
        EXPECT_EQ(client.GetDialect(), test.dialect);
        EXPECT_EQ(client.PromptState(), IGSConnection::Waiting);
        EXPECT_TRUE(client.IsConnected());
        EXPECT_TRUE(client.IsGuest());
    }
}

// The set-up is stopped halfway by withholding one prompt. A command given at that moment must
// queue behind the rest of the set-up, and only a prompt line, not just any line from the server,
// may release the next one.
TEST_F(IGSConnectionTest, ACommandWaitsForThePromptThatFollowsThePreviousOne)
{
    server.On("guest", IgsWelcome);
    // The server holds back its prompt after the second line of the set-up.
    server.On("toggle quiet off", "");
    ASSERT_TRUE(Connect("guest", ""));
    ASSERT_TRUE(ServerGot("toggle quiet off"));
    connection->SendCommand(Wide("who"), false);
    ServerSays("2 Something without a prompt\r\n");
    // "2 Something" was handled, as the marker proves, yet nothing more went out: a numbered line
    // that is not a prompt leaves the queue as it was.
    EXPECT_EQ(server.Received().back(), "toggle quiet off");
    // "1 5" is a prompt in client mode. It releases "toggle newundo on"; the answers to the
    // following lines release the rest one by one, until "who" goes out last.
    server.Send("1 5\r\n");
    ASSERT_TRUE(ServerGot("who"));
    ASSERT_TRUE(Pump([&] { return connection->IsReady(); }));
    std::vector<std::string> received = server.Received();
    std::vector<std::string> expected = {"toggle newundo on", "toggle newrating on"};
    // Entries 0 to 2 are "guest", "toggle client on" and "toggle quiet off", so entries 3 and 4
    // are the two lines that were waiting when "who" was given. They must come before it, in their
    // own order.
    EXPECT_EQ(std::vector<std::string>(received.begin() + 3, received.begin() + 5), expected);
    EXPECT_EQ(received.back(), "who");
}

TEST_F(IGSConnectionTest, ThePasswordAnswersItsPromptAndIsShownNowhere)
{
    // A value that occurs in no other text of the test, so finding it anywhere in the output, the
    // messages or the failure reports can only mean that the password leaked.
    const std::string password = "s3cr3t-Pw";
    // The telnet bytes "will not echo" come before the password prompt, without a line end.
    server.On("alice", "\xFF\xFC\x01Password: ");
    server.On(password, IgsWelcome);
    // The level is raised so that lines hidden at level 0 reach the output too, which makes the
    // search for the password below a stricter one.
    IGSConnection::SetEchoLevel(3);
    ASSERT_TRUE(Connect("alice", password));
    ASSERT_TRUE(ServerGot("user"));
    ASSERT_TRUE(Pump([&] { return connection->IsReady(); }));
    std::vector<std::string> received = server.Received();
    // Stops the test before the two entries are indexed if fewer lines arrived.
    ASSERT_GE(received.size(), 2u);
    EXPECT_EQ(received[0], "alice");
    EXPECT_EQ(received[1], password);
    EXPECT_FALSE(connection->IsGuest());

    std::string shown = output.All();
    EXPECT_EQ(shown.find(password), std::string::npos);
    EXPECT_EQ(shown.find('\xFF'), std::string::npos);
    // The user name has to be found. Without this check the search for the password would also
    // pass on an output that showed nothing of the login.
    EXPECT_NE(shown.find("alice"), std::string::npos);
    // Closing can add messages, reports and output of its own, so the password is looked for again
    // after it, in all three places.
    connection->Disconnect();
    for (const PendingError& message : TakeMessages())
        EXPECT_EQ(Narrow(message.text).find(password), std::string::npos);
    for (const std::string& report : TakeFailureReports())
        EXPECT_EQ(report.find(password), std::string::npos);
    EXPECT_EQ(output.All().find(password), std::string::npos);
}

TEST_F(IGSConnectionTest, ALineBreakInsideACommandNeverStartsASecondCommand)
{
    LogInAsGuest();
    // CR and LF are turned into blanks one for one: "hello\r\nquit" gets two blanks, "quit\rnow"
    // one, and the final LF leaves one at the end. Were a line break passed on, the server would
    // read "quit" as a command of its own.
    connection->SendCommand(Wide("say hello\r\nquit\rnow\n"), true);
    ASSERT_TRUE(ServerGot("say hello  quit now "));
    // A round trip with no text of its own: it gives the connection time to send anything else
    // before the received lines are searched for a separate "quit".
    ServerSays("");
    for (const std::string& line : server.Received())
        EXPECT_NE(line, "quit");
    EXPECT_TRUE(connection->IsConnected());
}

TEST_F(IGSConnectionTest, EchoCommandsSetTheLevelOfShownLines)
{
    LogInAsGuest();
    ServerSays("2 level two\r\n");
    EXPECT_EQ(output.All().find("level two"), std::string::npos);
    // "echo2" is typed like a command but handled by the connection itself. It changes the level
    // and, as the loop at the end checks, never goes to the server.
    connection->SendCommand(Wide("echo2"), true);
    EXPECT_EQ(IGSConnection::EchoLevel(), 2);
    // With level 2 the line numbered 2 appears, while the games row numbered 7 stays hidden. The
    // same kind of line numbered 2 was hidden above at level 0.
    ServerSays("2 level two again\r\n7 [ 5] alice [ 3k*] vs. bob [ 2k*] (105 19 0 6.5 10 I) ( 3)\r\n");
    EXPECT_NE(output.All().find("level two again"), std::string::npos);
    EXPECT_EQ(output.All().find("alice [ 3k*]"), std::string::npos);
    for (const std::string& line : server.Received())
        EXPECT_NE(line, "echo2");
}

// Known error texts turn into a message with a number and are not shown in the output. Others take
// a different way: a missing recipient goes to the chat, an unknown error is shown as it came, and
// a refused password ends the connection.
TEST_F(IGSConnectionTest, ServerErrorLinesBecomeMessagesAndAreHidden)
{
    struct Case { const char* line; int message; };
    const Case cases[] = {
        {"5 You need to be registered to use this command.", 575},
        {"5 it is not your turn.", 573},
        {"5 You cannot observe while playing.", 580},
        {"5 alice is currently not accepting matches.", 547},
        {"5 Opponent's client does not support undo.", 586},
        {"5 You cannot undo in this game.", 587},
    };
    LogInAsGuest();
    for (const Case& test : cases)
    {
        ServerSays(std::string(test.line) + "\r\n");
        std::vector<PendingError> messages = TakeMessages();
        // Exactly one message per line. TakeMessages empties the list on every pass, so a message
        // left over from one row cannot be counted for the next.
        ASSERT_EQ(messages.size(), 1u) << test.line;
        EXPECT_EQ(messages[0].id, test.message) << test.line;
        EXPECT_EQ(output.All().find(test.line), std::string::npos) << test.line;
    }
    ServerSays("5 Cannot find recipient.\r\n");
    // This error concerns something the user said, so it is put in the chat. It has no sender,
    // which is why the chat line begins with a bare ": ".
    EXPECT_TRUE(connection->TakeChatFlag());
    EXPECT_EQ(Narrow(connection->ChatText()), ": " + Narrow(WideString(3490)));
    ServerSays("5 Unrecognized command.\r\n");
    EXPECT_NE(output.All().find("Unrecognized command."), std::string::npos);
    EXPECT_TRUE(TakeMessages().empty());

    // Sent without the marker of ServerSays: the connection closes on this line and would never
    // show what follows it.
    server.Send("5 Invalid password.\r\n");
    ASSERT_TRUE(Pump([&] { return !connection->IsConnected(); }));
    std::vector<PendingError> messages = TakeMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].id, 590);
    EXPECT_TRUE(server.WaitForClientClose());
}

// A row with message 0 stands for a line that must produce no message. For the others, value is
// the text carried by the message, which is the player's name where the message needs one and
// empty where it does not.
TEST_F(IGSConnectionTest, InformationLinesBecomeMessagesChatAndNothing)
{
    struct Case { const char* line; int message; const char* value; };
    const Case cases[] = {
        {"9 bob declines your request for a match.", 548, "bob"},
        {"9 bob has resigned the game.", 549, "bob"},
        {"9 bob has run out of time.", 550, "bob"},
        {"9 bob declines undo", 585, "bob"},
        {"9 alice has restarted your game.", 571, ""},
        {"9 Your opponent has restored your old game.", 570, ""},
        {"9 bob has lost his/her connection.", 572, ""},
        {"9 Your opponent requests an adjournment.", 0, ""},
        {"9 Adding game to observation list.", 0, ""},
        {"9 Match[19x19] in 1 minutes requested with bob as White.", 0, ""},
        {"9 **** Total Games: 12 ********", 0, ""},
    };
    LogInAsGuest();
    for (const Case& test : cases)
    {
        ServerSays(std::string(test.line) + "\r\n");
        std::vector<PendingError> messages = TakeMessages();
        if (test.message == 0)
        {
            EXPECT_TRUE(messages.empty()) << test.line;
            continue;
        }
        ASSERT_EQ(messages.size(), 1u) << test.line;
        EXPECT_EQ(messages[0].id, test.message) << test.line;
        EXPECT_EQ(Narrow(messages[0].text), test.value) << test.line;
    }
    // "declines" occurs in two of the rows above, so one search shows that both lines were kept
    // out of the output.
    EXPECT_EQ(output.All().find("declines"), std::string::npos);
    ServerSays("9 bob has typed done.\r\n");
    EXPECT_EQ(Narrow(connection->ChatText()), ": " + Narrow(WideString(3491)));
}

TEST_F(IGSConnectionTest, SayAndTellGoToTheChatAndAnUndoRequestAsks)
{
    LogInAsGuest();
    // The sender ends at the first colon after the stars: "*bob*: hello: there" gives "bob" and
    // "hello: there", with the second colon kept. Blanks before the text are dropped, so "*alice*:
    // hi" becomes "alice: hi".
    ServerSays("24 *bob*: hello: there\r\n19 *alice*:   hi\r\n");
    EXPECT_TRUE(connection->TakeChatFlag());
    // Taking the chat flag clears it, so two lines that arrived together are reported once, and a
    // second call without new chat gives false.
    EXPECT_FALSE(connection->TakeChatFlag());
    EXPECT_EQ(Narrow(connection->ChatText()), "bob: hello: there\nalice: hi");

    // The form is that of a tell, but the sender SYSTEM with an undo request becomes a question to
    // the user that carries the name of the player who asked.
    ServerSays("24 *SYSTEM*: bob requests undo.\r\n");
    std::vector<PendingError> messages = TakeMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].id, 584);
    EXPECT_EQ(messages[0].level, PendingError::Question);
    EXPECT_EQ(Narrow(messages[0].text), "bob");

    // With an empty node there is no game to speak in, so the text goes out as "tell" with the
    // name. It also makes bob the chat partner, and the line about his disconnecting below is then
    // noted in the chat.
    connection->SayOrTell(Wide("bob"), Wide("see you"), Node());
    ASSERT_TRUE(ServerGot("tell bob see you"));
    EXPECT_EQ(Narrow(connection->ChatPartner()), "bob");
    ServerSays("21 {bob has disconnected}\r\n");
    EXPECT_NE(Narrow(connection->ChatText()).find("[bob is now offline.]"), std::string::npos);
    ServerSays("24 no star in this line\r\n");
    EXPECT_NE(output.All().find("no star in this line"), std::string::npos);
}

TEST_F(IGSConnectionTest, StatisticsFillThePlayerRecordOfTheNameAsked)
{
    // GetPlayerStats does not return until the answer is complete or the wait times out. This user
    // interface runs the queue's completions meanwhile; without that the answer could not be
    // handled during the call.
    PumpingUserInterface ui(queue);
    LogInAsGuest();
    // The scripted answer mixes ordinary fields with a number that overflows, a negative one and a
    // word in place of a number. The closing "1 5" is the prompt that ends it.
    server.On("stats bob",
              "9 Player:      bob\r\n"
              "9 Game:        go (1)\r\n"
              "9 Language:    default\r\n"
              "9 Rating:      3k*  1950\r\n"
              "9 Rank:  3k  22\r\n"
              "9 Wins:        99999999999999999999\r\n"
              "9 Losses:      -12\r\n"
              "9 Idle Time:  (On server) 0s\r\n"
              "9 Address:  bob@example.org\r\n"
              "9 Country:  Japan\r\n"
              "9 Reg date: Tue Dec 15 2026\r\n"
              "9 Info:  plays: fast\r\n"
              "9 Defaults (help defs):  time 30, size 13, byo-yomi time 5, byo-yomi stones x\r\n"
              "9 Verbose  Bell  Quiet  Shout  Automail  Open  Looking  Client  Kibitz  Chatter\r\n"
              "9     Off    On     On     On       On   On      Off      On      On   On\r\n"
              "1 5\r\n");
    IGSPlayerInfo info;
    ASSERT_TRUE(connection->GetPlayerStats(ui, Wide("bob"), info));
    EXPECT_EQ(Narrow(info.name), "bob");
    EXPECT_EQ(Narrow(info.rating), "3k*  1950");
    EXPECT_EQ(Narrow(info.rank), "3k  22");
    EXPECT_EQ(Narrow(info.information), "plays: fast");
    EXPECT_EQ(Narrow(info.country), "Japan");
    EXPECT_EQ(info.ratedGames, 0);
    // The 20 digits sent for the wins are cut to the bound of 100,000,000 instead of overflowing.
    // The losses below keep their sign, since -12 lies within the bound.
    EXPECT_EQ(info.wins, 100000000);
    EXPECT_EQ(info.losses, -12);
    EXPECT_EQ(info.defaultMainTime, 30);
    EXPECT_EQ(info.defaultBoardSize, 13);
    EXPECT_EQ(info.defaultOvertime, 5);
    // "byo-yomi stones x" holds no number, so the field has 25, while the terms read before it on
    // the same line (30, 13 and 5) are kept.
    EXPECT_EQ(info.defaultOvertimeStones, 25);
    EXPECT_EQ(Narrow(info.flagsLine), "9     Off    On     On     On       On   On      Off      On      On   On");
    EXPECT_TRUE(info.complete);

    // The answer for another player does not end the wait.
    server.On("stats carol", "9 Player:      dave\r\n1 5\r\n");
    // Shortened because the next call is meant to run into the time-out: the server answers about
    // dave, not about carol, and the prompt after it must not count as success.
    connection->SetWaitTimeout(std::chrono::milliseconds(300));
    EXPECT_FALSE(connection->GetPlayerStats(ui, Wide("carol"), info));
    // A failed call leaves the caller's record as it was, here still filled with bob's data.
    EXPECT_EQ(Narrow(info.name), "bob");
}

TEST_F(IGSConnectionTest, MatchRequestsArePendingUntilTakenAndAnswered)
{
    LogInAsGuest();
    // The terms are read from the suggested command: "match bob B 19 1 10" gives the name, B as
    // colour 1, size 19, 1 minute of main time and 10 of overtime. The line names no stone count,
    // and the request then has 25.
    ServerSays("9 Use <match bob B 19 1 10> or <decline bob> to respond.\r\n");
    IGSConnection::MatchRequest request;
    ASSERT_TRUE(connection->TakeMatchRequest(request));
    EXPECT_FALSE(request.automatch);
    EXPECT_EQ(Narrow(request.requester), "bob");
    EXPECT_EQ(request.colour, 1);
    EXPECT_EQ(request.size, 19);
    EXPECT_EQ(request.mainTime, 1);
    EXPECT_EQ(request.overtimeMinutes, 10);
    EXPECT_EQ(request.overtimeStones, 25);
    // Taking a request removes it, so the same request cannot be put to the user twice.
    EXPECT_FALSE(connection->TakeMatchRequest(request));
    connection->AnswerMatch(true, Wide("bob"), false);
    // The whole terms: NNGS takes no other answer.
    ASSERT_TRUE(ServerGot("match bob B 19 1 10"));

    // The second form spreads over two lines, and the terms stand in the second. Its overtime of
    // 99999999999 is cut to 100,000, while the 25 stones are read as sent.
    ServerSays("36 carol wants a match with you:\r\n36 carol wants 9x9 in 5 minutes with 99999999999 byo-yomi and 25 byo-stones\r\n");
    ASSERT_TRUE(connection->TakeMatchRequest(request));
    EXPECT_TRUE(request.automatch);
    EXPECT_EQ(request.size, 9);
    EXPECT_EQ(request.mainTime, 5);
    EXPECT_EQ(request.overtimeMinutes, 100000);
    EXPECT_EQ(request.overtimeStones, 25);
    connection->AnswerMatch(false, Wide("carol"), true);
    ASSERT_TRUE(ServerGot("decline carol"));

    // A request of the user's own, and one cut short, are not requests to the user.
    ServerSays("9 Use <match guest W 19 1 10> or <decline guest> to respond.\r\n9 Use <match dave B 19\r\n");
    // Neither line left a request behind: the first names guest, who is the user, and the second
    // ends before its terms are complete.
    EXPECT_FALSE(connection->TakeMatchRequest(request));
}

TEST_F(IGSConnectionTest, DisconnectSendsQuitAndWaitsForTheServerToClose)
{
    PumpingUserInterface ui(queue);
    LogInAsGuest();
    // This overload waits, with ui running completions, until the connection has ended. That is
    // why the state can be checked directly afterwards without Pump.
    connection->Disconnect(ui);
    EXPECT_FALSE(connection->IsConnected());
    EXPECT_EQ(server.Received().back(), "quit");
    EXPECT_TRUE(server.WaitForClientClose());
    // The user quit: no message says the connection ended.
    EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(IGSConnectionTest, AServerThatClosesEndsTheConnectionWithAMessage)
{
    LogInAsGuest();
    // The line is left without an end on purpose: the connection closes with an unfinished line in
    // its buffer and must still report its end in the normal way.
    server.Send("24 *bob*: a line cut in the mid");
    server.CloseClient();
    ASSERT_TRUE(Pump([&] { return !connection->IsConnected(); }));
    EXPECT_NE(output.All().find("Disconnected from host."), std::string::npos);
    std::vector<PendingError> messages = TakeMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].id, 3492);
    // Back in the state before a login. A prompt state left over from the old session would upset
    // the login of the second connection opened below.
    EXPECT_EQ(connection->PromptState(), IGSConnection::BeforeLogin);
    // The connection can be opened again.
    server.On("guest", IgsWelcome);
    // By name this time: the look-up of localhost.
    ASSERT_TRUE(connection->Connect(Wide("localhost"), Wide(server.PortText()), Wide("guest"), WideString(), Wide("shift_jis")));
    ASSERT_TRUE(Pump([&] { return connection->IsReady(); }));
}

TEST_F(IGSConnectionTest, ARefusedConnectionIsShownAndLeavesTheConnectionClosed)
{
    // The port of an address on which nothing listens, so the system refuses the connect at once
    // and no time-out is involved.
    const std::string port = std::to_string(ClosedLoopbackPort());

    ASSERT_TRUE(connection->Connect(Wide("127.0.0.1"), Wide(port), Wide("guest"), WideString(), Wide("shift_jis")));
    // The attempt is under way although it is bound to fail; the refusal is only seen once its
    // completion runs inside Pump.
    EXPECT_TRUE(connection->IsBusy());
    ASSERT_TRUE(Pump([&] { return !connection->IsBusy(); }));
    EXPECT_NE(output.All().find("Connection was refused."), std::string::npos);
    EXPECT_FALSE(connection->IsConnected());
}

TEST_F(IGSConnectionTest, AConnectThatDoesNotFinishInTimeIsTimedOut)
{
    // A listener whose backlog is full and that never accepts: the next connect hangs.
    LoopbackListener listener(0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(listener.Port()));
    std::vector<int> fillers;
    // The sockets are non-blocking, so connect returns at once even when the backlog is already
    // full. Its result does not matter: the sockets exist only to take up the places in the
    // backlog.
    for (int i = 0; i < 3; ++i)
    {
        int filler = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address);
        fillers.push_back(filler);
    }
    // Set before Connect, so that this attempt runs with the short limit.
    connection->SetConnectTimeout(std::chrono::milliseconds(300));
    ASSERT_TRUE(connection->Connect(Wide("127.0.0.1"), Wide(std::to_string(listener.Port())), Wide("guest"),
                                    WideString(), Wide("shift_jis")));
    std::vector<PendingError> messages;
    // Messages are gathered here because testing the condition takes them out of the pending list;
    // reading them again after Pump would find nothing.
    ASSERT_TRUE(Pump([&] {
        for (const PendingError& message : TakeMessages())
            messages.push_back(message);
        return !messages.empty();
    }));
    EXPECT_EQ(messages[0].id, 569);
    // The time-out message names the step that did not finish, here the connect itself and not the
    // login.
    EXPECT_EQ(Narrow(messages[0].text), "Connecting to server");
    EXPECT_FALSE(connection->IsBusy());
    EXPECT_FALSE(connection->IsConnected());
    for (int filler : fillers)
        close(filler);
}

// A server that accepts and then says nothing, that goes silent after its welcome (the switch
// into client mode never answered), or that answers the login with a new login prompt (a
// password refused in the unnumbered way of NNGS): each ends in a message and a closed
// connection, the silent ones after the login time-out.
TEST_F(IGSConnectionTest, ASilentOrRefusingServerEndsTheLoginWithAMessage)
{
    // A null answer means that nothing is scripted for the name, so the server stays silent after
    // its greeting. message is the one expected at the end: 569 for a time-out, 590 for a refused
    // password.
    struct Case { const char* greeting; const char* user; const char* answer; int message; };
    const Case cases[] = {
        {"", "dave", nullptr, 569},
        {"Login: ", "guest", NngsWelcome, 569},
        {"Login: ", "dave", "\r\nPassword: \xff\xfb\x01", 590},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.user);
        IgsTestServer refusing;
        refusing.SetGreeting(test.greeting);
        if (test.answer)
        {
            // Only the third row reaches the reply to "wrong", which refuses the password and
            // shows the login prompt again. The empty reply to "set client on" is what makes the
            // server of the second row go silent after its welcome.
            refusing.On(test.user, test.answer);
            refusing.On("wrong", "\xff\xfc\x01\r\n\r\nInvalid password!\r\n\r\nLogin: ");
            refusing.On("set client on", "");
        }
        RecordingOutput refusedOutput;
        IGSConnection client(refusedOutput, queue);
        client.SetLoginTimeout(std::chrono::milliseconds(200));
        ASSERT_TRUE(client.Connect(Wide("127.0.0.1"), Wide(refusing.PortText()), Wide(test.user), Wide("wrong"),
                                   Wide("iso-8859-1")));
        // Waiting for the connection first gives the next condition its meaning: "not connected"
        // is then the end of a login and not an attempt that has yet to get through.
        ASSERT_TRUE(Pump([&] { return client.IsConnected(); }));
        std::vector<PendingError> messages;
        ASSERT_TRUE(Pump([&] {
            for (const PendingError& message : TakeMessages())
                messages.push_back(message);
            return !client.IsConnected() && !messages.empty();
        }));
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].id, test.message);
        EXPECT_TRUE(refusing.WaitForClientClose());
        // No telnet bytes reach the output.
        EXPECT_EQ(refusedOutput.All().find("\xc3\xbf"), std::string::npos) << refusedOutput.All();
    }
}

// A handler that pumps messages (a question put to the user, say) lets the next read in while
// a line is being interpreted: what came meanwhile is interpreted after it, not dropped and not
// left waiting for the next packet.
TEST_F(IGSConnectionTest, TextReadWhileALineIsHandledIsInterpretedAfterIt)
{
    // An output that behaves like a handler with a modal question: while the connection is still
    // inside the call that shows "Question", it makes the server send another line and runs the
    // completion that reads it.
    class PumpingOutput : public RecordingOutput
    {
    public:
        PumpingOutput(IgsTestServer& server, TestCompletionQueue& queue) : m_server(server), m_queue(queue) {}
        void AppendText(const WideString& text, int style) override
        {
            RecordingOutput::AppendText(text, style);
            // AppendText can be entered again from the RunOne below, and is called for every later
            // text as well. The flag, set before the pumping begins, lets the nested read happen
            // once.
            if (m_asked || Narrow(text).find("Question") == std::string::npos)
                return;
            m_asked = true;
            m_server.Send("9 Answer\r\n");
            // Runs until one completion has been handled, at most 100 times 100 ms, so a missing
            // answer fails the test after about 10 s instead of hanging it.
            for (int round = 0; round < 100 && !m_queue.RunOne(std::chrono::milliseconds(100)); ++round)
            {
            }
        }

    private:
        IgsTestServer& m_server;
        TestCompletionQueue& m_queue;
        bool m_asked = false;
    };
    // In the second round an unfinished line is in the buffer when the nested read arrives. "9
    // Half a li" and "9 Answer" then join into one line, which still contains "Answer", so the
    // same check serves both rounds.
    for (const char* after : {"", "9 Half a li"})
    {
        SCOPED_TRACE(after);
        PumpingOutput pumping(server, queue);
        // The fixture's connection is replaced by one that writes to the pumping output; the
        // assignment destroys the one before it.
        connection = std::make_unique<IGSConnection>(pumping, queue);
        LogInAsGuest();
        server.Send(std::string("9 Question\r\n") + after);
        EXPECT_TRUE(Pump([&] { return pumping.All().find("Answer") != std::string::npos; }));
        const std::string all = pumping.All();
        EXPECT_LT(all.find("Question"), all.find("Answer"));
        // The connection refers to pumping, which ends with this round of the loop, so it has to
        // go first.
        connection.reset();
    }
}

TEST_F(IGSConnectionTest, ALineWithoutEndPastItsBoundClosesTheConnection)
{
    LogInAsGuest();
    // No line end occurs in the text, so the connection has to keep everything it reads as one
    // pending line. 5000 characters over the limit leave no doubt that the limit is passed.
    std::string flood(IGSConnection::MaxPendingLine + 5000, 'x');
    server.Send(flood);
    ASSERT_TRUE(Pump([&] { return !connection->IsConnected(); }));
    EXPECT_NE(output.All().find("too long"), std::string::npos);
    EXPECT_TRUE(server.WaitForClientClose());
}

// The user closes while the server floods the connection: reads go on completing as the close
// happens. Those that complete once it began are dropped; the program goes on, nothing of the
// flood is shown after the close, and the connection opens again.
TEST_F(IGSConnectionTest, ReadsThatCompleteWhileTheConnectionClosesAreDropped)
{
    LogInAsGuest();
    // Whole lines, so that the connection does not close by itself on a line too long; far
    // more than is read ahead before reading pauses.
    const std::string line = "9 " + std::string(200, 'x') + "\r\n";
    std::string flood;
    // Four times the bound is far more than is read before reading pauses, so the server still has
    // text to write when the connection is closed.
    while (flood.size() < 4 * IGSConnection::MaxUnparsedBytes)
        flood += line;
    // The server writes until the client closes; its write then fails.
    std::thread sender([&] { server.Send(flood); });
    // Reading pauses once the test has fallen this far behind; the test catches up until
    // reading resumes, and closes while the reads of the rest of the flood complete.
    ASSERT_TRUE(WaitFor([&] { return connection->UnparsedBytes() > IGSConnection::MaxUnparsedBytes; }));
    // WaitFor above runs no completions, which lets the unhandled bytes pile up past the bound.
    // Pump now handles them down to half of it.
    ASSERT_TRUE(Pump([&] { return connection->UnparsedBytes() <= IGSConnection::MaxUnparsedBytes / 2; }));
    connection->Disconnect();
    EXPECT_FALSE(connection->IsConnected());
    // Marks where the output stood right after the close. Lines before this index may hold text of
    // the flood, those from here on may not.
    const size_t shown = output.lines.size();
    // The thread uses server and the local flood, so it must have ended before either goes away.
    // The close above is what lets its blocked write return.
    sender.join();
    EXPECT_TRUE(server.WaitForClientClose());

    // What the old connection read and handed over is still waiting when the new one opens:
    // none of it reaches the new one.
    ASSERT_TRUE(Connect("guest", ""));
    // "user" was already sent once by the first login, so only a count of 2 shows that the set-up
    // of the second connection is through.
    ASSERT_TRUE(Pump([&] { return connection->IsReady() && server.CountLine("user") == 2; }));
    for (size_t i = shown; i < output.lines.size(); ++i)
        EXPECT_EQ(output.lines[i].text.find("xxxxxxxx"), std::string::npos) << output.lines[i].text;
    // Bytes that are dropped must be taken off the count as well. If they stayed in it, the new
    // connection would start nearer to the bound and reading could pause with nothing left to
    // handle.
    EXPECT_TRUE(Pump([&] { return connection->UnparsedBytes() == 0; })) << connection->UnparsedBytes();
}

// The server ends the stream just as the user closes: the end, read and handed over but not yet
// handled when the user connects again, is the old connection's and leaves the new one alone.
TEST_F(IGSConnectionTest, TheEndOfAClosedConnectionHandledAfterTheNextConnectLeavesItAlone)
{
    LogInAsGuest();
    // Everything the server sent has been handled: what waits after the close is its end.
    ServerSays("");
    TakeMessages();
    server.CloseClient();
    // WaitFor runs no completions, so the end of the stream is known to lie in the queue,
    // unhandled, when Disconnect is called. Pump would have handled it and missed the case.
    ASSERT_TRUE(WaitFor([&] { return queue.Pending() > 0; }));
    connection->Disconnect();
    server.On("guest", IgsWelcome);
    ASSERT_TRUE(Connect("guest", ""));
    // While this second login is pumped, the old connection's end is handled too. The new
    // connection must get through its set-up regardless, with no line or message about a lost
    // host.
    ASSERT_TRUE(Pump([&] { return connection->IsReady() && server.CountLine("user") == 2; })) << output.All();
    EXPECT_EQ(output.All().find("Disconnected from host."), std::string::npos) << output.All();
    EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(IGSConnectionTest, ACharacterSplitBetweenTwoReadsArrivesWhole)
{
    LogInAsGuest();
    // "囲碁" in Shift_JIS: 88 CD 8C E9; the first read ends inside the second character.
    server.Send("24 *bob*: \x88\xCD\x8C");
    // Handles the first read on its own, before the rest is sent. Otherwise both pieces could
    // arrive in one read and the split would not be tested.
    ASSERT_TRUE(queue.RunOne(std::chrono::seconds(10)));
    ServerSays("\xE9\r\n");
    // The lead byte 8C was kept back and joined with E9 from the next read. Converted separately,
    // the two bytes would not have given the second character.
    EXPECT_EQ(Narrow(connection->ChatText()), "bob: \xE5\x9B\xB2\xE7\xA2\x81");
}

// The function tells how many bytes can be converted now; the rest has to wait for the next read.
// For code page 932, "ab" followed by the lead byte 88 gives 2, and with its second byte CD it
// gives 4.
TEST(ServerTextTest, CompleteCharactersStopBeforeACutCharacter)
{
    struct Case { int codePage; std::string bytes; size_t complete; };
    // The rows cover double-byte pages (932, 950), a single-byte page (1252), where nothing ever
    // waits, and UTF-8. Page 0 is expected to behave like UTF-8: "a" with two bytes of a
    // three-byte character gives 1.
    const Case cases[] = {
        {932, "ab\x88\xCD", 4},
        {932, "ab\x88", 2},
        {932, "\x88\xCD\x8C", 2},
        {932, "\xB1\xB2", 2},  // half-width katakana: one byte each
        {0, "a\xE5\x9B\xB2", 4},
        {0, "a\xE5\x9B", 1},
        {65001, "\xF0\x9F\x98", 0},
        {65001, "\x80\x80\x80\x80\x80", 5},  // stray continuation bytes: the converter marks them
        {1252, "\xE9\xE8", 2},
        {950, "a\xA4", 1},
    };
    for (const Case& test : cases)
        EXPECT_EQ(CompleteCharactersLength(test.codePage, test.bytes.data(), test.bytes.size()), test.complete)
            << test.codePage << " " << test.bytes.size();
}

TEST(ServerTextTest, NumbersStayWithinTheirBound)
{
    struct Case { const char* text; bool read; int value; int end; };
    // The bound is 1000 here. "  42 x" skips the blanks, reads 42 and stops at position 4. A
    // number too large gives the bound with its sign, yet the position moves past all its digits,
    // so that reading goes on after the number. Without a digit the call fails and both position
    // and value stay 0.
    const Case cases[] = {
        {"  42 x", true, 42, 4},
        {"-7", true, -7, 2},
        {"99999999999999999999999", true, 1000, 23},
        {"-99999999999999999999999", true, -1000, 24},
        {"x1", false, 0, 0},
        {"-", false, 0, 0},
    };
    for (const Case& test : cases)
    {
        int pos = 0, value = 0;
        EXPECT_EQ(ReadBoundedNumber(Wide(test.text), pos, 1000, value), test.read) << test.text;
        EXPECT_EQ(value, test.value) << test.text;
        EXPECT_EQ(pos, test.end) << test.text;
    }
}

// --- Server games: the table, the games list, moves, results, kibitz and removed stones.

std::string TextProp(Node root, int property)
{
    WideString text;
    root.GetTextProp(property, text);
    return Narrow(text);
}

// The moves of the main line below root in Go coordinates.
std::string MainLine(Node root)
{
    // Only first children are followed, so a side branch does not appear here; a test that wants
    // to rule one out has to check NumChildren too. A root without moves gives an empty string.
    std::string moves;
    for (Node node = root.FirstChild(); node; node = node.FirstChild())
    {
        NarrowString point;
        PointToText(MovePoint(node.GetMove()), point);
        moves += (moves.empty() ? "" : " ") + std::string(point.Data());
    }
    return moves;
}

class IGSGamesTest : public IGSConnectionTest
{
protected:
    void SetUp() override
    {
        IGSConnectionTest::SetUp();
        // The store is set before the login, so it is in place before the server sends its first
        // game line.
        connection->SetGameStore(&store);
        LogInAsGuest();
    }
    // Finds the game by its number alone; the names are left empty because these tests already
    // know which game has the number.
    Node Game(int number) { return connection->GetGame(number, WideString(), WideString()); }

    // A member of the derived class is destroyed before the connection in the base class. This is
    // sound only because TearDown has already ended the connection by then.
    RecordingGameStore store;
};

// Three of the rows make a game: 5, 12 and 7. Game 12 is the user's own, game 7 has an impossible
// size and handicap, 999999 is out of range and the row of game 9 is cut short. The final "1 5"
// prompt ends the list, which is when games missing from it are swept.
const char* const GamesList =
    "7 [##]  white name [ rk ]      black name [ rk ] (Move size H Komi BY FR) (###)\r\n"
    "7 [ 5]       alice [ 3k*] vs.         bob [ 2k*] (105   19  0  6.5 10  I) (  3)\r\n"
    "7 [12]       guest [ NR ] vs.       carol [ 1d*] ( 12   19  2  0.5 10  I) (  0)\r\n"
    "7 [ 7]        dave [ 5k ] vs.        erin [ 5k ] (  0   99 15  0.5 10  F) (  0)\r\n"
    "7 [999999]    huge [ 5k ] vs.        fake [ 5k ] (  0   19  0  0.5 10  F) (  0)\r\n"
    "7 [ 9]     cutshort [ 5k ] vs.\r\n"
    "1 5\r\n";

TEST_F(IGSGamesTest, AGamesListFillsTheTableAndTheNextListSweepsWhatVanished)
{
    ServerSays(GamesList);
    ASSERT_EQ(store.games.size(), 3u);
    Node game5 = connection->GetGame(5, Wide("alice"), Wide("bob"));
    EXPECT_EQ(TextProp(game5, Prop::GN), "5");
    EXPECT_EQ(TextProp(game5, Prop::RU), "IGS");
    EXPECT_EQ(TextProp(game5, Prop::WR), "3k*");
    EXPECT_EQ(TextProp(game5, Prop::BR), "2k*");
    EXPECT_EQ(TextProp(game5, Prop::OT), "25/10");
    EXPECT_EQ(TextProp(game5, Prop::GT), "I");
    EXPECT_EQ(game5.GetIntProp(Prop::SZ), 19);
    // Komi is kept in sixteenths of a point: 6.5 times 16 is 104.
    EXPECT_EQ(game5.GetIntProp(Prop::KM), 104);
    // The list gives the overtime in minutes and the property holds milliseconds: 10 minutes are
    // 600,000.
    EXPECT_EQ(game5.GetIntProp(Prop::OP), 600000);
    EXPECT_EQ(game5.GetIntProp(Prop::NM), 105);
    EXPECT_EQ(game5.GetIntProp(Prop::NO), 3);
    EXPECT_EQ(game5.GetIntProp(Prop::KG), 0);
    // The user plays white in game 12.
    Node game12 = Game(12);
    EXPECT_EQ(game12.GetIntProp(Prop::KG), 1);
    EXPECT_EQ(game12.GetIntProp(Prop::HA), 2);
    EXPECT_TRUE(connection->IsPlayingGame(game12));
    // guest is white in this game, so the opponent has colour 1, black.
    EXPECT_EQ(connection->OpponentColour(game12), 1);
    EXPECT_EQ(connection->FindGameByPlayers(Wide("guest"), Wide("carol")), 12);
    // A board of 99 and a handicap of 15 are dropped; a number past the bound makes no game.
    Node game7 = Game(7);
    EXPECT_EQ(game7.GetIntProp(Prop::SZ), 19);
    EXPECT_FALSE(game7.HasProp(Prop::HA));
    // A row that makes no game is shown instead, so the user can still see what the server said.
    EXPECT_NE(output.All().find("huge"), std::string::npos);
    EXPECT_EQ(connection->FindGameByPlayers(Wide("huge"), Wide("fake")), -1);
    // The column heads of every list are not shown each time the list comes.
    EXPECT_EQ(output.All().find("white name"), std::string::npos) << output.All();

    // Observed now so that the next list, which does not name game 7, must leave it in place.
    connection->ObserveGame(7);
    ASSERT_TRUE(ServerGot("observe 7"));
    ServerSays("7 [ 8]       frank [ 5k ] vs.        gina [ 5k ] (  0   19  0  0.5 10  F) (  0)\r\n1 5\r\n");
    // Only game 5 is swept. Game 12 is being played and game 7 is observed, so both survive their
    // absence from the list; with the new game 8 the table again holds three.
    EXPECT_EQ(store.deleted, 1);
    EXPECT_EQ(connection->FindGameByPlayers(Wide("alice"), Wide("bob")), -1);
    EXPECT_TRUE(connection->IsPlayingGame(game12));
    EXPECT_TRUE(connection->IsObservingGame(game7));
    EXPECT_EQ(store.games.size(), 3u);
}

TEST_F(IGSGamesTest, ObservingExtendsTheTreeReusingKnownMovesAndAsksAgainAfterAGap)
{
    ServerSays(GamesList);
    server.On("moves 5", "15 Game 5 I: alice (0 600 -1) vs bob (0 590 -1)\r\n"
                         "15   0(B): Q16\r\n15   1(W): D4 \r\n1 8\r\n");
    connection->ObserveGame(5);
    ASSERT_TRUE(ServerGot("observe 5"));
    // The marker comes after the answers the server has already sent, so once it is seen the moves
    // have been put into the tree.
    ServerSays("");
    Node game5 = Game(5);
    EXPECT_EQ(MainLine(game5), "Q16 D4");
    // Two moves arrived in one answer but were announced once, by the first new node. The flag is
    // true here and false below, where a single move follows moves already known.
    ASSERT_EQ(store.added.size(), 1u);
    EXPECT_EQ(store.added[0].first, game5.FirstChild());
    EXPECT_TRUE(store.added[0].second);
    EXPECT_EQ(game5.GetIntProp(Prop::KG), 1);
    EXPECT_TRUE(connection->IsObservingGame(game5.FirstChild()));

    // The whole list again with one move more: one node is new and announced.
    ServerSays("15 Game 5 I: alice (0 600 -1) vs bob (0 590 -1)\r\n"
               "15   0(B): Q16\r\n15   1(W): D4\r\n15   2(B): Q4\r\n1 8\r\n");
    EXPECT_EQ(MainLine(game5), "Q16 D4 Q4");
    // The repeated moves found their existing nodes. Had they been added again, the first move
    // would have siblings or a second branch below it.
    EXPECT_EQ(game5.FirstChild().NumChildren(), 1);
    ASSERT_EQ(store.added.size(), 2u);
    EXPECT_EQ(store.added[1].first, game5.FirstChild().FirstChild().FirstChild());
    EXPECT_FALSE(store.added[1].second);

    // A move that has no parent yet: the moves are asked for again.
    int asked = server.CountLine("moves 5");
    // From here on the server answers the request with a bare prompt, so the question goes out
    // while the tree stays as it is.
    server.On("moves 5", "1 8\r\n");
    ServerSays("15 Game 5 I: alice (0 600 -1) vs bob (0 590 -1)\r\n15   9(W): C3\r\n1 8\r\n");
    // Move 9 cannot be attached while the tree ends at move 2. It is left out and the whole list
    // is requested again.
    ASSERT_TRUE(Pump([&] { return server.CountLine("moves 5") > asked; }));
    EXPECT_EQ(MainLine(game5), "Q16 D4 Q4");

    ServerSays("11 Kibitz bob [ 2k*]: Game alice vs bob [5]\r\n11    nice move\r\n11 a text without its header\r\n"
               "11 Kibitz bob [ 2k*]: Game dave vs erin [7]\r\n11    not observed\r\n");
    // A kibitz comes as a header line followed by its text. The comment starts with the number of
    // moves in the tree, here 3 for Q16 D4 Q4. The text that had no header line before it is not
    // added.
    EXPECT_EQ(TextProp(game5, Prop::GC), "(3) bob [ 2k*]: nice move");
    EXPECT_TRUE(connection->TakeCommentFlag());
    // A game that keeps no kibitz: it is read with what is said, with its writer.
    EXPECT_EQ(NarrowString(connection->ChatText(), 65001).Data(), std::string("bob: not observed"));

    connection->UnobserveGame(5);
    ASSERT_TRUE(ServerGot("unobserve 5"));
    EXPECT_FALSE(connection->IsObservingGame(game5));
}

// A move off the board is never played: the user is told which, once, and the game is no
// longer followed; its later moves change nothing.
TEST_F(IGSGamesTest, AMoveOffTheBoardGivesTheGameUp)
{
    ServerSays("7 [ 5]       alice [ 3k*] vs.         bob [ 2k*] (  3    9  0  6.5 10  I) (  3)\r\n1 5\r\n");
    // Z9 has a column that does not exist on a board of 9, while the moves before and after it are
    // sound. Only C3, before the bad move, may end up in the tree.
    const std::string answer = "15 Game 5 I: alice (0 600 -1) vs bob (0 590 -1)\r\n"
                               "15   0(B): C3\r\n15   1(W): Z9\r\n15   2(B): E5\r\n1 8\r\n";
    server.On("moves 5", answer);
    connection->ObserveGame(5);
    std::vector<PendingError> messages;
    ASSERT_TRUE(Pump([&] {
        for (const PendingError& message : TakeMessages())
            messages.push_back(message);
        return !messages.empty();
    }));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].id, 5937);
    EXPECT_EQ(NarrowString(messages[0].text, 65001).Data(), std::string("5 (Z9)"));
    EXPECT_FALSE(connection->IsObservingGame(Game(5)));
    ServerSays(answer);
    ASSERT_TRUE(Game(5).HasChild());
    // The same answer came a second time and still added nothing after C3, because the game had
    // been given up.
    EXPECT_FALSE(Game(5).FirstChild().HasChild()) << MainLine(Game(5));
    EXPECT_TRUE(TakeMessages().empty());
    // A bad move is not treated like a gap: asking again would bring the same move, so "moves 5"
    // went out only once.
    EXPECT_EQ(server.CountLine("moves 5"), 1);
}

// An answer whose moves skip a number leaves a gap every time: the moves are asked for again
// a few times, then the user is told the game cannot be followed.
TEST_F(IGSGamesTest, MovesThatNeverFitAreAskedForAgainOnlyAFewTimes)
{
    ServerSays("7 [ 5]       alice [ 3k*] vs.         bob [ 2k*] (  3    9  0  6.5 10  I) (  3)\r\n1 5\r\n");
    // The numbers are 0, 1 and 3. Move 3 has no parent, and since the server repeats this answer,
    // no new request can close the gap.
    const std::string answer = "15 Game 5 I: alice (0 600 -1) vs bob (0 590 -1)\r\n"
                               "15   0(B): C3\r\n15   1(W): D4\r\n15   3(W): E5\r\n1 8\r\n";
    server.On("moves 5", answer);
    connection->ObserveGame(5);
    std::vector<PendingError> messages;
    ASSERT_TRUE(Pump([&] {
        for (const PendingError& message : TakeMessages())
            messages.push_back(message);
        return !messages.empty();
    }));
    EXPECT_EQ(messages[0].id, 5932);
    // The answer the user's own request brings and one more from the server change nothing.
    ServerSays(answer);
    // One request from observing the game plus the allowed repeats. This is what keeps the two
    // programs from asking and answering without end.
    EXPECT_EQ(server.CountLine("moves 5"), 1 + IGSConnection::MaxMovesRequests);
    EXPECT_TRUE(TakeMessages().empty());

    // The game ends and the server gives its number to a new game, which is asked for afresh.
    ServerSays("21 {Game 5: alice vs bob : Black resigns.}\r\n"
               "7 [ 5]       carol [ 3k*] vs.        dave [ 2k*] (  3    9  0  6.5 10  I) (  3)\r\n1 5\r\n");
    // The same faulty moves under the new players' names, so the new game fails in the same way as
    // the old one.
    std::string newAnswer = answer;
    newAnswer.replace(newAnswer.find("alice"), 5, "carol");
    newAnswer.replace(newAnswer.find("bob"), 3, "dave");
    server.On("moves 5", newAnswer);
    connection->ObserveGame(5);
    messages.clear();
    ASSERT_TRUE(Pump([&] {
        for (const PendingError& message : TakeMessages())
            messages.push_back(message);
        return !messages.empty();
    }));
    EXPECT_EQ(messages[0].id, 5932);
    // The total has doubled: the new game under number 5 got its own full set of attempts, and the
    // count of the old game did not carry over.
    EXPECT_EQ(server.CountLine("moves 5"), 2 * (1 + IGSConnection::MaxMovesRequests));
}

TEST_F(IGSGamesTest, APlayedGameFromAnAcceptedMatchToItsResult)
{
    ServerSays("9 Use <match bob W 19 10 5> or <decline bob> to respond.\r\n");
    IGSConnection::MatchRequest request;
    ASSERT_TRUE(connection->TakeMatchRequest(request));
    connection->AnswerMatch(true, Wide("bob"), false);
    ASSERT_TRUE(ServerGot("match bob W 19 10 5"));
    server.On("game 17", "1 6\r\n");
    // The line that creates the match gives the number under which the accepted terms are filed;
    // the header line after it gives the players and their times.
    ServerSays("9 Creating match [17] with bob.\r\n"
               "15 Game 17 I: guest (0 600 -1) vs bob (0 600 -1)\r\n1 6\r\n");
    ASSERT_TRUE(ServerGot("game 17"));
    // For a game the user has just started, the connection asks for the game's row and not for its
    // moves.
    EXPECT_FALSE(server.HasLine("moves 17"));
    EXPECT_TRUE(connection->IsPlaying());
    Node game17 = Game(17);
    // The header holds neither the size nor the overtime, so these values come from the accepted
    // request: size 19, 25 stones and 5 minutes, kept as 300,000 ms.
    EXPECT_EQ(game17.GetIntProp(Prop::SZ), 19);
    EXPECT_EQ(game17.GetIntProp(Prop::OM), 25);
    EXPECT_EQ(game17.GetIntProp(Prop::OP), 5 * 60000);
    EXPECT_TRUE(connection->IsPlayingGame(game17));

    ServerSays("15 Game 17 I: guest (0 600 -1) vs bob (0 600 -1)\r\n15   0(B): D4\r\n15   1(W): Q16\r\n1 7\r\n");
    EXPECT_EQ(MainLine(game17), "D4 Q16");
    // The prompt "1 7" that closed the moves above puts the connection into scoring.
    EXPECT_TRUE(connection->IsScoring());
    ServerSays("49 Game 17 bob is removing @ D4\r\n49 Game 17 bob is removing @ Z99\r\n");
    CellList dead;
    ASSERT_TRUE(game17.FirstChild().FirstChild().GetListProp(Prop::DS, dead));
    // D4 was marked and Z99, which is not a point of the board, was dropped without disturbing the
    // first mark.
    EXPECT_EQ(dead.Length(), 1);
    EXPECT_TRUE(connection->TakeMarksFlag());
    connection->SendDone();
    ASSERT_TRUE(ServerGot("done"));

    ServerSays("21 {Game 17: guest vs bob : W 62.5 B 55.0}\r\n");
    // The result is the difference of the two totals: 62.5 less 55.0 gives W+7.5.
    EXPECT_EQ(TextProp(game17, Prop::RE), "W+7.5");
    EXPECT_EQ(TextProp(game17, Prop::GN), Narrow(WideString(3287)));
    EXPECT_FALSE(connection->IsPlayingGame(game17));
}

// While a match the user accepted or offered waits for its game, a server error is told as
// the failed start of that match; once the match is over (its game ended, it was declined or
// withdrawn, or another request replaced it) an error is a plain error again.
TEST_F(IGSGamesTest, AnErrorIsAFailedMatchOnlyWhileTheMatchWaitsForItsGame)
{
    // offered tells whether the user sends the match command or accepts a request. ending is the
    // line that finishes the match; an N in it is replaced by the game's number.
    struct Case { bool offered; const char* ending; };
    const Case cases[] = {
        {false, "21 {Game N: guest vs bob : White resigns.}\r\n"},
        {false, "21 {Game N: guest vs bob : W 62.5 B 55.0}\r\n"},
        {false, "21 {Game N: guest vs bob has adjourned.}\r\n"},
        {true, "21 {Game N: guest vs bob : Black resigns.}\r\n"},
        {true, "9 bob declines your request for a match.\r\n"},
        {true, "9 You withdraw the match offer to bob.\r\n"},
        {false, "9 bob withdraws the match offer.\r\n"},
        {true, "9 Use <match carol B 19 1 10> or <decline carol> to respond.\r\n"},
    };
    int number = 50;
    for (const Case& test : cases)
    {
        std::string n = std::to_string(++number);
        IGSConnection::MatchRequest request;
        // The same command goes out in every row, so its count before sending is needed to notice
        // the new one.
        int sent = server.CountLine("match bob W 19 10 5");
        if (test.offered)
            connection->SendCommand(Wide("match bob W 19 10 5"), false);
        else
        {
            ServerSays("9 Use <match bob W 19 10 5> or <decline bob> to respond.\r\n");
            ASSERT_TRUE(connection->TakeMatchRequest(request));
            connection->AnswerMatch(true, Wide("bob"), false);
        }
        ASSERT_TRUE(Pump([&] { return server.CountLine("match bob W 19 10 5") > sent; }));
        // The error carries the row's number, which makes its text unique in an output shared by
        // all rows.
        ServerSays("5 bob is busy " + n + ".\r\n");
        std::vector<PendingError> messages = TakeMessages();
        ASSERT_EQ(messages.size(), 1u) << n;
        EXPECT_EQ(messages[0].id, 5931) << n;

        std::string ending = test.ending;
        // Only endings that speak of a game need one to be started first. The others end the match
        // while it is still an offer.
        size_t game = ending.find("{Game N");
        if (game != std::string::npos)
        {
            server.On("game " + n, "1 6\r\n");
            ServerSays("9 Creating match [" + n + "] with bob.\r\n15 Game " + n
                       + " I: guest (0 600 -1) vs bob (0 600 -1)\r\n1 6\r\n");
            ASSERT_TRUE(ServerGot("game " + n));
            ASSERT_TRUE(connection->IsPlayingGame(Game(std::stoi(n)))) << n;
            // "{Game N" has six characters before the N, so the placeholder is at game + 6.
            ending.replace(game + 6, 1, n);
        }
        ServerSays(ending + "1 5\r\n");
        // The ending may bring a message of its own, such as the one for a declined request; it is
        // dropped so that only the next error is judged.
        TakeMessages();
        ServerSays("5 Unknown game " + n + ".\r\n");
        EXPECT_TRUE(TakeMessages().empty()) << n;
        EXPECT_NE(output.All().find("Unknown game " + n + "."), std::string::npos) << n;
        // The last row leaves a request from carol behind. It is taken here so that none stays
        // pending; in rows without one the call changes nothing the test relies on.
        connection->TakeMatchRequest(request);
    }
}

TEST_F(IGSGamesTest, ResultLinesGiveTheResultOfTheUsersGames)
{
    struct Case { const char* rest; const char* result; };
    // The winner is the side with the larger total, so W 50.5 against B 60.0 gives B+9.5 and equal
    // totals give "0". A player who resigns or forfeits gives the win to the other colour. An
    // adjourned game gets no result.
    const Case cases[] = {
        {" : W 62.5 B 55.0", "W+7.5"},
        {" : W 50.5 B 60.0", "B+9.5"},
        {" : W 60.0 B 60.0", "0"},
        {" : Black resigns.", "W+R"},
        {" : White resigns.", "B+R"},
        {" : Black forfeits on time.", "W+T"},
        {" has adjourned.", ""},
    };
    int number = 20;
    for (const Case& test : cases)
    {
        // A fresh number for every row, so that each ending meets a game of its own and not one
        // that is already over.
        ++number;
        std::string n = std::to_string(number);
        ServerSays("7 [" + n + "] guest [ NR ] vs. bob [ 2k*] ( 12 19 0 0.5 10 I) ( 0)\r\n1 5\r\n");
        Node root = Game(number);
        ServerSays("21 {Game " + n + ": guest vs bob" + test.rest + "}\r\n");
        EXPECT_EQ(TextProp(root, Prop::RE), test.result) << test.rest;
        // Where the result is empty the name of the game says something else: text 3286 for the
        // adjourned game, 3287 for the finished ones.
        EXPECT_EQ(TextProp(root, Prop::GN), Narrow(WideString(*test.result ? 3287 : 3286))) << test.rest;
    }
    // Someone else's game that ends leaves the file.
    ServerSays("7 [40] alice [ NR ] vs. bob [ 2k*] ( 12 19 0 0.5 10 I) ( 0)\r\n1 5\r\n");
    int deleted = store.deleted;
    ServerSays("21 {Game 40: alice vs bob : Black resigns.}\r\n21 {Game 41: alice vs bob @ Move 3}\r\n");
    // Only game 40 was removed. The line about game 41 reports a move of a game not in the table,
    // and the connection asks the server about it instead.
    EXPECT_EQ(store.deleted, deleted + 1);
    EXPECT_TRUE(ServerGot("game 41"));
}

TEST_F(IGSGamesTest, ClosingKeepsOnlyTheUsersGamesWithoutTheirMarks)
{
    ServerSays(GamesList);
    connection->ObserveGame(5);
    ASSERT_TRUE(ServerGot("observe 5"));
    ServerSays("");
    // Fetched while the games still have their numbers; after the close they can no longer be
    // found by number.
    Node played = Game(12), observed = Game(5);
    server.CloseClient();
    ASSERT_TRUE(Pump([&] { return !connection->IsConnected(); }));
    // Game 12, which the user played, and game 5, which was observed, stay. Game 7 was only a row
    // of the list and goes.
    ASSERT_EQ(store.games.size(), 2u);
    for (Node root : store.games)
    {
        EXPECT_FALSE(root.HasProp(Prop::CH));
        // No longer a server game: the row tells how it was left.
        EXPECT_EQ(GetServerGameNumber(root), -1);
    }
    EXPECT_EQ(TextProp(played, Prop::GN), Narrow(WideString(3286)));
    EXPECT_EQ(TextProp(observed, Prop::GN), Narrow(WideString(3294)));
}

// A moves header gives times in seconds that a clock keeps in milliseconds: more than
// 2,000,000 seconds is cut there, never wrapped round.
TEST_F(IGSGamesTest, AMovesHeadersTimesAreCutWhereTheClockEnds)
{
    ServerSays("15 Game 8 I: dave (0 9999999 -1) vs erin (0 1999999 -1)\r\n1 5\r\n");
    // The game must have been made by the header line itself, so it is first looked up by its
    // players, and only then fetched by number.
    Node game8 = connection->FindGameByPlayers(Wide("dave"), Wide("erin")) > 0 ? Game(8) : Node();
    ASSERT_TRUE(game8);
    // 9,999,999 seconds are cut to 2,000,000, which as 2,000,000,000 ms still fits a 32-bit signed
    // integer. The other time, 1,999,999 seconds, is under the limit and comes through unchanged.
    EXPECT_EQ(game8.GetIntProp(Prop::WL), 2000000000);
    EXPECT_EQ(game8.GetIntProp(Prop::BL), 1999999000);
}

class IGSPlayersTest : public IGSConnectionTest
{
protected:
    void SetUp() override
    {
        IGSConnectionTest::SetUp();
        // Set before the login, so the connection has the list from its first player line on.
        connection->SetPlayers(&players);
        LogInAsGuest();
    }
    const PlayerRecord* Find(const char* name)
    {
        // The pointer refers to a record inside the array, so use it before the next list arrives;
        // a new answer replaces the records. Null means that the player is not in the list.
        int position = players.FindPlayer(Wide(name));
        return position < 0 ? nullptr : &players.Record(position);
    }

    GameInfoTranslations pool;
    // Built on pool, so pool has to be declared before it and is destroyed after it.
    PlayerArray players{pool};
};

TEST_F(IGSPlayersTest, UserAndWhoAnswersFillThePlayerList)
{
    // The head line and the row of bob, which breaks off after his name, make no player. That
    // leaves alice and guest.
    ServerSays("42 Name        Info            Country  Rank Won/Lost Obs  Pl Idle Flags Language\r\n"
               "42       alice  likes 9x9      Japan     3k*   12/  30  -   17   2m    Q- default\r\n"
               "42       guest                 --        NR     0/   0  5   -    0s    --  default\r\n"
               "42       bob    x\r\n"
               "1 5\r\n");
    ASSERT_EQ(players.Count(), 2);
    const PlayerRecord* alice = Find("alice");
    ASSERT_NE(alice, nullptr);
    // Three characters are copied by length, so the comparison does not depend on a terminating
    // zero after the rank.
    EXPECT_STREQ(std::string(alice->rank, 3).c_str(), "3k*");
    EXPECT_EQ(alice->wins, 12);
    EXPECT_EQ(alice->losses, 30);
    EXPECT_EQ(alice->number1, 17);
    // A "-" in the column stands for no game and is stored as -1, while the 17 in the column next
    // to it is kept as a number.
    EXPECT_EQ(alice->number2, -1);
    EXPECT_EQ(Narrow(WideString(alice->info)), "likes 9x9");
    // The user's own flags give the availability: no game played and no X is open.
    EXPECT_EQ(connection->GetAvailability(), 3);

    // A new answer starts a new list.
    ServerSays("42       carol                 --        1d     1/   1  -   -    0s    --  default\r\n"
               "42       dave                  --        2d     1/   1  -   -    0s    !-  default\r\n1 5\r\n");
    // carol and dave have replaced alice and guest; the prompt after the first answer had closed
    // that list.
    EXPECT_EQ(players.Count(), 2);
    EXPECT_EQ(Find("alice"), nullptr);

    // The "who" form puts two players on a line with "|" between them. The entry whose name is
    // only stars makes no player, so three remain: erin, frank and gina.
    ServerSays("27  Info       Name          Idle   Rank |  Info       Name          Idle   Rank\r\n"
               "27  Q  --  5   erin          1m     5k  |  X  -- --   frank         7s     2d*\r\n"
               "27     --  --  gina          0s     NR  |     --  --  ********\r\n1 5\r\n");
    EXPECT_EQ(players.Count(), 3);
    ASSERT_NE(Find("frank"), nullptr);
    EXPECT_EQ(Find("frank")->flags[0], 'X');
    ServerSays("21 {frank has disconnected}\r\n");
    EXPECT_EQ(Find("frank"), nullptr);
}

TEST_F(IGSGamesTest, UndoLinesTakeBackTheLastMoveOfTheirGame)
{
    ServerSays(GamesList);
    server.On("moves 5", "15 Game 5 I: alice (0 600 -1) vs bob (0 590 -1)\r\n"
                         "15   0(B): Q16\r\n15   1(W): D4\r\n1 8\r\n");
    connection->ObserveGame(5);
    ASSERT_TRUE(ServerGot("observe 5"));
    // Game 7 has no moves here, so its undo has nothing to remove; in game 5 the last move, D4,
    // goes.
    ServerSays("28 Undo in game 5: alice vs bob:  D4\r\n28 Undo in game 7: dave vs erin:  D4\r\n");
    Node game5 = Game(5);
    EXPECT_EQ(MainLine(game5), "Q16");
    ASSERT_EQ(store.deleting.size(), 1u);
    ServerSays("28 Undo in game 5: alice vs bob:  Q16\r\n28 Undo in game 5: alice vs bob:  Q16\r\n");
    EXPECT_EQ(MainLine(game5), "");
    // Two deletions for three undo lines of game 5: the last one found the tree already empty and
    // was ignored.
    EXPECT_EQ(store.deleting.size(), 2u);
}

TEST_F(IGSGamesTest, PlayedMovesAndDeadStonesAreSentAsTheServerWantsThem)
{
    ServerSays("7 [12] guest [ NR ] vs. carol [ 1d*] ( 0 19 0 0.5 10 I) ( 0)\r\n1 6\r\n");
    Node game12 = Game(12);
    // The user plays white: a black move is not the user's to send.
    Node black = game12.NewFirstChild(false);
    // Turns a text such as "D4" into a point of a 19 by 19 board, so that the test can name points
    // as the server does.
    auto at = [](const char* text) { return TextToPoint(NarrowString(text), 19, nullptr, true); };
    black.SetMove(MakeMove(at("D4"), BLACK), false);
    connection->SendMoveAndTime(black);
    Node white = black.NewFirstChild(false);
    white.SetMove(MakeMove(at("Q16"), WHITE), false);
    connection->SendMoveAndTime(white);
    // The connection asks for the times right after the move, so once "time 12" has arrived the
    // move is known to be the line before it.
    ASSERT_TRUE(ServerGot("time 12"));
    std::vector<std::string> received = server.Received();
    EXPECT_EQ(received[received.size() - 2], "Q16 12 0");
    // The black move was given first. It was not merely delayed: the white move that came later
    // has gone out and this one never did.
    EXPECT_EQ(server.CountLine("D4 12 0"), 0);

    // Scoring: the first point of each dead group goes once, a group on its own when the user
    // clicked it; a group the server removed is never taken back ("undo" would end the count):
    // it stays marked, and a click that took it back is told why.
    for (const char* line : {"D4", "K10", "undo"})
        server.On(line, "1 7\r\n");
    ServerSays("1 7\r\n");
    CellList dead;
    // D4 and D5 touch and form one group, while K10 stands alone. Two lines are therefore enough
    // to tell the server about three dead points.
    for (int point : {at("D4"), at("D5"), at("K10")})
        dead.Append(static_cast<uint32_t>(point));
    white.SetListProp(Prop::DS, dead);
    connection->SendDeadGroup(white, at("K10"));
    ASSERT_TRUE(ServerGot("K10"));
    EXPECT_EQ(server.CountLine("D4"), 0) << "only the group clicked";
    connection->SendDeadStones(white);
    ASSERT_TRUE(ServerGot("D4"));
    EXPECT_EQ(server.CountLine("D5"), 0);
    // Sent a second time with an unchanged list. Groups the server has been told about must be
    // remembered, because naming a point again would be another message about the same stones; the
    // counts at the end check this.
    connection->SendDeadStones(white);
    CellList fewer;
    fewer.Append(static_cast<uint32_t>(at("D4")));
    for (const bool click : {false, true})
    {
        SCOPED_TRACE(click ? "a click on K10" : "the whole list (Clear, Done)");
        // The list now lacks K10, as if the user had taken that mark back. Both ways of sending
        // must put it back, but only the click brings a message.
        white.SetListProp(Prop::DS, fewer);
        if (click)
            connection->SendDeadGroup(white, at("K10"));
        else
            connection->SendDeadStones(white);
        const std::vector<PendingError> messages = TakeMessages();
        ASSERT_EQ(messages.size(), click ? 1u : 0u);
        for (const PendingError& message : messages)
            EXPECT_EQ(message.id, 5936);
        PointSet kept;
        white.GetPointSetProp(Prop::DS, kept);
        EXPECT_TRUE(kept.Contains(at("K10")));
        // The mark was restored by the connection, not by the user, so the flag tells the display
        // to draw the marks again.
        EXPECT_TRUE(connection->TakeMarksFlag());
    }
    // A round trip before counting, so that a line wrongly sent by the last calls would have had
    // time to arrive.
    ServerSays("");
    EXPECT_EQ(server.CountLine("undo"), 0);
    EXPECT_EQ(server.CountLine("D4"), 1);
    EXPECT_EQ(server.CountLine("K10"), 1);
}

// A dead group that touches a dead group of the other colour is a group of its own to the
// server: each gets its point, and a click sends only the group clicked.
TEST_F(IGSGamesTest, TouchingDeadGroupsOfBothColoursAreSentOneByOne)
{
    ServerSays("7 [12] guest [ NR ] vs. carol [ 1d*] ( 0 19 0 0.5 10 I) ( 0)\r\n1 6\r\n");
    Node game12 = Game(12);
    auto at = [](const char* text) { return TextToPoint(NarrowString(text), 19, nullptr, true); };
    // The colours come from the store's stones. Without them D4, D5, E4, E5 and F5 would look like
    // one connected patch of dead points.
    for (const char* text : {"D4", "D5"})
        store.stones[at(text)] = BLACK;
    for (const char* text : {"E4", "E5", "F5"})
        store.stones[at(text)] = WHITE;
    for (const char* line : {"D4", "D5", "E4", "E5", "F5"})
        server.On(line, "1 7\r\n");
    ServerSays("1 7\r\n");
    CellList dead;
    // The colours alternate in the list, so a group cannot be found by taking neighbouring
    // entries; the stones themselves have to be compared.
    for (const char* text : {"D4", "E4", "D5", "E5", "F5"})
        dead.Append(static_cast<uint32_t>(at(text)));
    game12.SetListProp(Prop::DS, dead);
    // The click is on E5, but the point sent is E4, the first one of the white group in the list.
    connection->SendDeadGroup(game12, at("E5"));
    ASSERT_TRUE(ServerGot("E4"));
    connection->SendDeadStones(game12);
    ASSERT_TRUE(ServerGot("D4"));
    ServerSays("");
    // The sum over the group's points is what counts: one line for the whole group, whichever of
    // its points was named.
    EXPECT_EQ(server.CountLine("D4") + server.CountLine("D5"), 1) << "the black group once";
    EXPECT_EQ(server.CountLine("E4") + server.CountLine("E5") + server.CountLine("F5"), 1) << "the white group once";
    EXPECT_TRUE(TakeMessages().empty());
}

// The server names a point by column letter without I and by row counted from the bottom
// of the game's own board, whatever board is shown meanwhile; a pass is its word "pass".
TEST_F(IGSGamesTest, APlayedMoveIsNamedOnTheBoardOfItsGame)
{
    struct Case { int size, point; const char* text; };
    const Case cases[] = {
        {9, MakePoint(9, 1), "J9"},
        {9, MakePoint(1, 9), "A1"},
        {13, MakePoint(8, 13), "H1"},
        {19, MakePoint(19, 1), "T19"},
        {9, PASS_MOVE, "pass"},
    };
    // Another board size is the current one meanwhile.
    struct ShownSize
    {
        // Read before the constructor's body changes the size. The destructor puts it back however
        // the test ends, so later tests do not run with 13.
        int before = CurrentBoardSize();
        ShownSize() { SetCurrentBoardSize(13); }
        ~ShownSize() { SetCurrentBoardSize(before); }
    } shown;
    int number = 60;
    for (const Case& test : cases)
    {
        std::string n = std::to_string(++number);
        ServerSays("7 [" + n + "] guest [ NR ] vs. carol [ 1d*] ( 0 " + std::to_string(test.size)
                   + " 0 0.5 10 I) ( 0)\r\n1 6\r\n");
        Node move = Game(number).NewFirstChild(false);
        move.SetMove(MakeMove(test.point, WHITE), false);
        connection->SendMoveAndTime(move);
        // Only the start of the line is compared, since the field after the game number is a time,
        // which this test does not fix.
        std::string sent = std::string(test.text) + " " + n + " ";
        EXPECT_TRUE(Pump([&] {
            for (const std::string& line : server.Received())
                if (line.rfind(sent, 0) == 0)
                    return true;
            return false;
        })) << sent;
    }
}

TEST_F(IGSGamesTest, MakingAServerGameCurrentObservesIt)
{
    ServerSays(GamesList);
    GamesArray tabGames(false);
    Node own = Node::NewRoot();
    tabGames.AddGame(own);
    tabGames.AddGame(Game(5));
    IGSGamesObserver observer(tabGames, *connection);
    // Position 0 is a game without a server number and position 7 lies beyond the two games of the
    // tab. Neither may send a command or fail; only the server game at position 1 leads to
    // "observe 5".
    observer.OnCurrentChanged(0);
    observer.OnCurrentChanged(7);
    observer.OnCurrentChanged(1);
    ASSERT_TRUE(ServerGot("observe 5"));
    EXPECT_TRUE(connection->IsObservingGame(Game(5)));
    // This tree was created by the test and belongs to no store, so the test frees it.
    own.DeleteTree();
}

TEST_F(IGSGamesTest, StatusAndTimeAnswersMarkTheLastNodeOfTheirGame)
{
    ServerSays(GamesList);
    Node game5 = Game(5);
    // Each board line gives a column counted from 0 and one digit per row. In column 3 the fifth
    // digit is 5, black territory at (4, 5), and the sixth is 4, white territory at (4, 6). Column
    // 25 does not exist. In "4x55" the first digit counts and reading stops at the x.
    ServerSays("22 alice 3k* 0 533 -1 T 6.5 0\r\n"
               "22 bob 2k* 0 521 -1 F 0 0\r\n"
               "22  3: 0011542222222222222224444\r\n"
               "22 25: 5555\r\n"
               "22  0: 4x55\r\n"
               "1 5\r\n");
    auto points = [](Node node, int property) {
        CellList list;
        node.GetListProp(property, list);
        std::vector<int> out;
        for (CellListIterator it(list); it; it.Next())
            out.push_back(static_cast<int>(*it));
        return out;
    };
    // Column 3 (from 0): rows 5 and 6 are territory; what lies past row 19 is dropped.
    EXPECT_EQ(points(game5, Prop::TB), std::vector<int>({MakePoint(4, 5)}));
    EXPECT_EQ(points(game5, Prop::TW), std::vector<int>({MakePoint(4, 6), MakePoint(1, 1)}));
    EXPECT_TRUE(connection->TakeMarksFlag());

    ServerSays("26 Game : 5\r\n26 Black : 3 : 20\r\n26 White : 99999999999 : 5\r\n26 Black 1 : 2\r\n1 5\r\n");
    // 3 minutes and 20 seconds are 200,000 ms. White's minutes overflow and are cut to a bound of
    // 1,000,000,000 ms. The later line "Black 1 : 2" lacks the first colon and leaves black's time
    // as it was.
    EXPECT_EQ(game5.GetIntProp(Prop::BL), 200000);
    EXPECT_EQ(game5.GetIntProp(Prop::WL), 1000000000);
}

TEST_F(IGSGamesTest, MalformedLinesChangeNothingOutOfBounds)
{
    ServerSays(GamesList);
    // The lines vary what a server could send wrongly: numbers below zero or far too large, points
    // off the board, lines cut after the number or inside a word, and bytes that are no text.
    // Several name the existing game 5, so that bad values could reach a real record.
    const char* const lines[] = {
        "7 [-5] alice [ 3k*] vs. bob [ 2k*] (105 19 0 6.5 10 I) ( 3)",
        "7 [0] alice [ 3k*] vs. bob [ 2k*] (105 19 0 6.5 10 I) ( 3)",
        "7 [ 5] alice [ 3k*] vs. bob [ 2k*] (-105 -19 -3 -6.5 -10 I) ( -3)",
        "7 [ 5] alice [ 3k*] vs. bob [ 2k*] (99999999999999 99999999999 99999999999 1e308 99999999999 I) ( 99999999999)",
        "7 [",
        "7",
        "15 Game 99999999999 I: alice (0 600 -1) vs bob (0 590 -1)",
        "15 Game 5 I: alice (99999999999 -99999999999 99999999999) vs bob (0 590 -1)",
        "15   -1(B): Q16",
        "15   99999999999(W): A1",
        "15   0(B): Z99",
        "15   0(B): Handicap 99999",
        "15   0(B): Handicap -4",
        "22  -3: 0000",
        "22 99999999999: 5555",
        "22 ab: 55",
        "26 Game : -4",
        "26 Black : -99999999999 : -99999999999",
        "28 Undo in game 99999999999",
        "49 Game 99999999999 bob is removing @ A1",
        "49 Game 5 bob is removing @ T99",
        "21 {Game 99999999999: a vs b : W 1e400 B -1e400}",
        "21 {Game 5: alice vs bob : W 1e400 B -1e400}",
        "21 {Match 99999999999: a vs. b}",
        "21 {",
        "11 Kibitz x [99999999999]:",
        "11 ",
        "36 x wants 99999999999 in -3 with and byo-stones",
        "9 Use <match",
        "9 Creating match [99999999999] with bob.",
        "42 ",
        "27 ",
        "27  In",
        "\x01\x02\x7F binary",
        "99999999999999999999999 x",
        "-1 x",
    };
    // Handed to the parser directly, so the odd bytes and the cut lines reach it exactly as
    // written here.
    for (const char* line : lines)
        connection->ParseLine(Wide(line));
    ServerSays("1 5\r\n");
    EXPECT_TRUE(connection->IsConnected());
    EXPECT_NE(output.All().find("binary"), std::string::npos);
    // Whatever the lines did, a stored game must keep a size of at most 19 and a handicap from 0
    // to 9, since other code may use these numbers to address the board.
    for (Node root : store.games)
    {
        EXPECT_LE(root.GetIntProp(Prop::SZ), 19);
        EXPECT_GE(root.GetIntProp(Prop::HA), 0);
        EXPECT_LE(root.GetIntProp(Prop::HA), 9);
    }
}

TEST_F(IGSGamesTest, KibitzGoesIntoTheCommentBeforeItIsSent)
{
    ServerSays(GamesList);
    connection->Kibitz(5, Wide("good\nmove"), false);
    ASSERT_TRUE(ServerGot("kibitz 5 good move"));
    // The comment keeps the line break the user typed, whereas the command above has a blank in
    // its place. The (0) says that the tree of game 5 has no moves here.
    EXPECT_EQ(TextProp(Game(5), Prop::GC), "(0) guest: good\nmove");
    // The third argument chooses the command: true sends "chatter", false sends "kibitz".
    connection->Kibitz(5, Wide("hi"), true);
    ASSERT_TRUE(ServerGot("chatter 5 hi"));
    // Game 6 is not in the table, so nothing is sent for it; the round trip below gives a wrongly
    // sent line time to arrive before the count.
    connection->Kibitz(6, Wide("nobody"), false);
    ServerSays("");
    EXPECT_EQ(server.CountLine("kibitz 6 nobody"), 0);
}

} // namespace
