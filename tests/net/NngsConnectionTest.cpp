// The server connection against a real NNGS server on 127.0.0.1 with scripted users: guest,
// registered and refused logins, the players and games lists, tells both ways, observing, and
// a whole 9x9 game from a scripted user's match request to the server's result.
#include <gtest/gtest.h>

#include "IgsTestServer.h"
#include "NetTestSupport.h"
#include "NngsServer.h"
#include "board/Point.h"
#include "foundation/Failure.h"
#include "foundation/NarrowString.h"
#include "foundation/TranslationGameInfo.h"
#include "library/PlayerArray.h"
#include "records/Property.h"

namespace {

std::string NngsNarrow(const WideString& text) { return NarrowString(text, 65001).Data(); }

std::string NngsText(Node node, int property)
{
    WideString text;
    node.GetTextProp(property, text);
    return NngsNarrow(text);
}

class NngsConnectionTest : public SgfTest
{
protected:
    void SetUp() override
    {
        SgfTest::SetUp();
        const std::string missing = NngsServer::MissingTools();
        if (!missing.empty())
            GTEST_SKIP() << missing;
        IGSConnection::SetEchoLevel(0);
        while (TakePendingError())
            ;
        std::string error;
        ASSERT_TRUE(server.Start(TempPath("nngs"), error)) << error;
        connection->SetGameStore(&store);
        connection->SetPlayers(&players);
    }
    void TearDown() override
    {
        if (connection)
            connection->Disconnect();
        connection.reset();
        server.Stop();
        while (TakePendingError())
            ;
        SgfTest::TearDown();
    }

    // Runs completions until done holds (at most 10 s, which only a fault reaches).
    bool Pump(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done())
        {
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            queue.RunOne(std::chrono::milliseconds(50));
        }
        return true;
    }
    bool Connect(const std::string& user, const std::string& password = std::string())
    {
        return connection->Connect(Wide("127.0.0.1"), Wide(server.PortText()), Wide(user), Wide(password),
                                   Wide("iso-8859-1"));
    }
    // Logs in and waits until the set-up has been answered and both lists arrived.
    void LogIn(const std::string& user, const std::string& password = std::string())
    {
        ASSERT_TRUE(Connect(user, password));
        ASSERT_TRUE(Pump([&] { return connection->IsReady() && players.Count() > 0; })) << output.All();
    }
    bool Shown(const std::string& text) { return output.All().find(text) != std::string::npos; }
    std::vector<int> Messages()
    {
        std::vector<int> ids;
        while (std::optional<PendingError> message = TakePendingError())
            ids.push_back(message->id);
        return ids;
    }
    // The game's last node on its main line.
    static Node LastNode(Node root)
    {
        Node node = root;
        while (node.FirstChild())
            node = node.FirstChild();
        return node;
    }
    // Plays text (a point or "pass") for the user at the end of the game, as the board does.
    void PlayForUser(Node root, const char* text, int colour)
    {
        Node node = LastNode(root).NewFirstChild(false);
        node.SetMove(MakeMove(TextToPoint(NarrowString(text), 9, nullptr, true), colour), false);
        connection->SendMoveAndTime(node);
    }

    NngsServer server;
    TestCompletionQueue queue;
    RecordingOutput output;
    RecordingGameStore store;
    GameInfoTranslations pool;
    PlayerArray players{pool};
    std::unique_ptr<IGSConnection> connection = std::make_unique<IGSConnection>(output, queue);
};

TEST_F(NngsConnectionTest, GuestAndRegisteredLoginsSpeakTheNngsDialectAndFillThePlayersList)
{
    ASSERT_TRUE(server.Register("dave", "secret42"));
    NngsUser bob(server.Port());
    ASSERT_TRUE(bob.LogIn("bob"));
    for (const char* password : {"", "secret42"})
    {
        SCOPED_TRACE(password);
        output.lines.clear();
        LogIn(*password ? "dave" : "alice", password);
        EXPECT_EQ(connection->GetDialect(), IGSConnection::NNGS) << output.All();
        // The players list came without the user typing who; bob is on it.
        EXPECT_GE(players.FindPlayer(Wide("bob")), 0) << output.All();
        // No telnet bytes, no errors of set-up commands the server does not know. The server
        // turns echo off around the password (IAC WILL ECHO, IAC WONT ECHO): neither the
        // commands (bytes 251 to 255, shown as Latin-1 letters) nor their option byte (a
        // control byte) may reach the user.
        const std::string all = output.All();
        for (const char* command : {"\xc3\xbb", "\xc3\xbc", "\xc3\xbd", "\xc3\xbe", "\xc3\xbf"})
            EXPECT_EQ(all.find(command), std::string::npos) << all;
        for (char c : all)
            EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\t')
                << "control byte " << int(c) << " in: " << all;
        for (const OutputLine& line : output.lines)
            EXPECT_NE(line.style, IGSOutput::Error) << line.text;
        EXPECT_TRUE(Messages().empty());
        connection->Disconnect();
        ASSERT_TRUE(Pump([&] { return !connection->IsConnected(); }));
        EXPECT_EQ(players.Count(), 0);
    }
}

TEST_F(NngsConnectionTest, AWrongPasswordIsToldAndClosesTheConnection)
{
    ASSERT_TRUE(server.Register("dave", "secret42"));
    ASSERT_TRUE(Connect("dave", "wrong"));
    ASSERT_TRUE(Pump([&] { return !connection->IsConnected() && !connection->IsBusy(); })) << output.All();
    const std::vector<int> messages = Messages();
    EXPECT_EQ(std::count(messages.begin(), messages.end(), 590), 1) << output.All();
}

TEST_F(NngsConnectionTest, TellsGoBothWaysAndAnObservedGameFollowsTheServer)
{
    NngsUser bob(server.Port()), carol(server.Port());
    ASSERT_TRUE(bob.LogIn("bob"));
    ASSERT_TRUE(carol.LogIn("carol"));
    LogIn("alice");

    bob.Send("tell alice hello from bob");
    ASSERT_TRUE(Pump([&] { return connection->TakeChatFlag(); }));
    EXPECT_NE(NngsNarrow(connection->ChatText()).find("bob: hello from bob"), std::string::npos);
    connection->SayOrTell(Wide("bob"), Wide("hello from alice"), Node());
    EXPECT_FALSE(bob.WaitFor("*alice*: hello from alice").empty()) << bob.Transcript();

    // bob and carol play; alice lists the games and observes theirs.
    bob.Send("match carol B 9 10 10");
    ASSERT_FALSE(carol.WaitFor("Use <match bob W 9 10 10>").empty()) << carol.Transcript();
    carol.Send("match bob W 9 10 10");
    ASSERT_FALSE(bob.WaitFor("Creating match").empty());
    bob.Send("E5");
    ASSERT_FALSE(carol.WaitFor("(B): E5").empty());
    connection->RequestLists();
    ASSERT_TRUE(Pump([&] { return connection->FindGameByPlayers(Wide("carol"), Wide("bob")) > 0; }));
    const int number = connection->FindGameByPlayers(Wide("carol"), Wide("bob"));
    Node root = connection->GetGame(number, Wide("carol"), Wide("bob"));
    EXPECT_EQ(root.GetIntProp(Prop::SZ), 9);
    connection->ObserveGame(number);
    ASSERT_TRUE(Pump([&] { return !root.FirstChild().IsNull(); })) << output.All();
    carol.Send("C3");
    ASSERT_TRUE(Pump([&] { return !root.FirstChild().FirstChild().IsNull(); })) << output.All();
    EXPECT_TRUE(connection->IsObservingGame(root));
    EXPECT_FALSE(connection->IsPlayingGame(root));
}

// The user is alice (Black); bob asks for the game and plays White. The dead white stone J9
// is removed by the user, both say done, and the server's count is the game's result.
TEST_F(NngsConnectionTest, AMatchFromAScriptedUserIsPlayedToTheServersResult)
{
    NngsUser bob(server.Port());
    ASSERT_TRUE(bob.LogIn("bob"));
    LogIn("alice");
    bob.Send("match alice W 9 10 10");
    IGSConnection::MatchRequest request;
    ASSERT_TRUE(Pump([&] { return connection->TakeMatchRequest(request); })) << output.All();
    EXPECT_EQ(request.size, 9);
    connection->AnswerMatch(true, Wide("bob"), false);
    ASSERT_FALSE(bob.WaitFor("Creating match").empty()) << bob.Transcript();
    ASSERT_TRUE(Pump([&] { return connection->IsPlaying() && !store.games.empty(); })) << output.All();
    // One record of the game, with its players and size, played by the user.
    ASSERT_TRUE(Pump([&] { return NngsText(store.games.back(), Prop::PW) == "bob"; })) << output.All();
    ASSERT_EQ(store.games.size(), 1u) << output.All();
    Node root = store.games.front();
    EXPECT_EQ(NngsText(root, Prop::PB), "alice");
    EXPECT_EQ(root.GetIntProp(Prop::SZ), 9);
    EXPECT_TRUE(connection->IsPlayingGame(root));
    EXPECT_EQ(connection->OpponentColour(root), 2);

    const char* const moves[] = {"B2", "A1", "B1", "J9", "A2", "pass", "pass"};
    for (int i = 0; i < 7; ++i)
    {
        SCOPED_TRACE(moves[i]);
        if (i % 2 == 0)
        {
            PlayForUser(root, moves[i], BLACK);
            // bob plays once the server has taken the user's move.
            const std::string taken = i == 6 ? "You can check your score" : std::string("(B): ") + moves[i];
            ASSERT_FALSE(bob.WaitFor(taken).empty()) << bob.Transcript();
        }
        else
            bob.Send(moves[i]);
        ASSERT_TRUE(Pump([&] { return LastNode(root).GetMoveNumber(false, false) == i + 1; })) << output.All() << bob.Transcript();
    }
    ASSERT_TRUE(Pump([&] { return connection->IsScoring(); })) << output.All();

    // The user marks J9 dead: the server removes it for both.
    Node last = LastNode(root);
    CellList dead;
    dead.Append(static_cast<uint32_t>(TextToPoint(NarrowString("J9"), 9, nullptr, true)));
    last.SetListProp(Prop::DS, dead);
    connection->SendDeadStones(last);
    EXPECT_FALSE(bob.WaitFor("Removing @ J9").empty()) << bob.Transcript();
    bob.Send("done");
    connection->SendDone();
    ASSERT_TRUE(Pump([&] { return root.HasProp(Prop::RE); })) << output.All();
    EXPECT_EQ(NngsText(root, Prop::RE), "B+73.5");
    EXPECT_FALSE(connection->IsPlayingGame(root));
    ASSERT_FALSE(store.endedFlags.empty());
    EXPECT_TRUE(store.endedFlags.back());
}

} // namespace
