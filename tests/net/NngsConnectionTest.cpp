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

    // opponent (named name) asks for a 9x9 game in which the user (alice) plays Black; the
    // user accepts it. The record of the game, once the server named its players.
    Node AcceptMatchFrom(NngsUser& opponent, const std::string& name)
    {
        bob = &opponent;
        opponent.Send("match alice W 9 10 10");
        IGSConnection::MatchRequest request;
        if (!Pump([&] { return connection->TakeMatchRequest(request); }))
            return Node();
        connection->AnswerMatch(true, Wide(name), false);
        if (opponent.WaitFor("Creating match").empty())
            return Node();
        Node root;
        if (!Pump([&] {
                for (Node game : store.games)
                    if (NngsText(game, Prop::PW) == name && connection->IsPlayingGame(game))
                        root = game;
                return connection->IsPlaying() && root;
            }))
            return Node();
        return root;
    }
    // Plays moves alternately from the user (Black, first) and the opponent of the last match
    // through the server; each move waits for the other side to have it.
    void PlayAlternately(Node root, const std::vector<const char*>& moves)
    {
        for (size_t i = 0; i < moves.size(); ++i)
        {
            SCOPED_TRACE(moves[i]);
            const int number = LastNode(root).GetMoveNumber(false, false);
            if (i % 2 == 0)
            {
                PlayForUser(root, moves[i], BLACK);
                // The move leaves once the server has answered what was sent before it.
                ASSERT_TRUE(Pump([&] { return connection->IsReady(); })) << output.All();
                ASSERT_FALSE(bob->WaitFor(std::vector<std::string>{std::string("(B): ") + moves[i], "You can check your score"}).empty())
                    << bob->Transcript() << output.All();
            }
            else
                bob->Send(moves[i]);
            ASSERT_TRUE(Pump([&] { return LastNode(root).GetMoveNumber(false, false) == number + 1; }))
                << output.All() << bob->Transcript();
        }
    }
    static uint32_t At(const char* text) { return static_cast<uint32_t>(TextToPoint(NarrowString(text), 9, nullptr, true)); }
    static bool Has(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

    NngsUser* bob = nullptr;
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

// Either side asks to adjourn and the other agrees, or the user refuses: the user's Adjourn
// asks (or agrees), and the opponent's request is a question whose No declines.
TEST_F(NngsConnectionTest, AnAdjournmentIsAskedForAgreedToAndRefusedBothWays)
{
    struct Case { const char* opponent; bool userAsks; bool userRefuses; };
    const Case cases[] = {{"bob", true, false}, {"carol", false, false}, {"dave", false, true}};
    LogIn("alice");
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.opponent);
        NngsUser opponent(server.Port());
        ASSERT_TRUE(opponent.LogIn(test.opponent));
        Node root = AcceptMatchFrom(opponent, test.opponent);
        ASSERT_TRUE(root) << output.All();
        IGSConnection::SetEchoLevel(1);
        PlayAlternately(root, {"E5", "C3"});
        Messages();
        if (test.userAsks)
        {
            connection->Adjourn(root, false);
            ASSERT_FALSE(opponent.WaitFor("alice would like to adjourn the game").empty()) << opponent.Transcript();
            opponent.Send("adjourn");
        }
        else
        {
            opponent.Send("adjourn");
            std::vector<int> asked;
            ASSERT_TRUE(Pump([&] {
                for (int id : Messages())
                    asked.push_back(id);
                return Has(asked, 553);
            })) << output.All();
            connection->Adjourn(root, test.userRefuses);
        }
        if (test.userRefuses)
        {
            EXPECT_FALSE(opponent.WaitFor("alice declines the adjourn request").empty()) << opponent.Transcript();
            // The game goes on.
            PlayAlternately(root, {"G7"});
            EXPECT_TRUE(connection->IsPlayingGame(root));
            connection->Resign();
            ASSERT_TRUE(Pump([&] { return root.HasProp(Prop::RE); })) << output.All();
            continue;
        }
        ASSERT_TRUE(Pump([&] { return !connection->IsPlayingGame(root); })) << output.All() << opponent.Transcript();
        EXPECT_EQ(NngsText(root, Prop::GN), NngsNarrow(WideString(3286))) << output.All();
        EXPECT_FALSE(root.HasProp(Prop::RE));
        EXPECT_TRUE(Has(Messages(), 554)) << output.All();
    }
}

// Two games counted on one connection: the dead stones of the first are not the second's,
// so the second's scoring starts from nothing sent and never takes the game back into play.
TEST_F(NngsConnectionTest, ASecondCountedGameOnOneConnectionScoresFromItsOwnBoard)
{
    NngsUser opponent(server.Port());
    ASSERT_TRUE(opponent.LogIn("bob"));
    LogIn("alice");
    for (int game = 1; game <= 2; ++game)
    {
        SCOPED_TRACE(game);
        Node root = AcceptMatchFrom(opponent, "bob");
        ASSERT_TRUE(root) << output.All();
        PlayAlternately(root, {"B2", "A1", "B1", "J9", "A2", "pass", "pass"});
        ASSERT_TRUE(Pump([&] { return connection->IsScoring(); })) << output.All();
        // The board tells the server the marks of the node scoring starts on: none yet.
        connection->SendDeadStones(LastNode(root));
        Node last = LastNode(root);
        CellList dead;
        dead.Append(At("J9"));
        last.SetListProp(Prop::DS, dead);
        connection->SendDeadStones(last);
        ASSERT_FALSE(opponent.WaitFor(std::vector<std::string>{"Removing @ J9", "undid the last move"}).empty()) << opponent.Transcript();
        EXPECT_FALSE(opponent.Saw("undid the last move")) << opponent.Transcript();
        opponent.Send("done");
        connection->SendDone();
        ASSERT_TRUE(Pump([&] { return root.HasProp(Prop::RE); })) << output.All() << opponent.Transcript();
        EXPECT_EQ(NngsText(root, Prop::RE), "B+73.5");
        // The count says what happened: no resignation of anyone.
        const std::vector<int> told = Messages();
        EXPECT_FALSE(Has(told, 549)) << output.All();
    }
}

// Dead groups of both colours that touch are two groups to the server: a click on the white
// stone removes it, the whole list then removes the black one, and the server counts the
// board with both gone.
TEST_F(NngsConnectionTest, TouchingDeadGroupsOfBothColoursAreBothRemoved)
{
    NngsUser opponent(server.Port());
    ASSERT_TRUE(opponent.LogIn("bob"));
    LogIn("alice");
    Node root = AcceptMatchFrom(opponent, "bob");
    ASSERT_TRUE(root) << output.All();
    PlayAlternately(root, {"E5", "E6", "J1", "pass", "pass"});
    ASSERT_TRUE(Pump([&] { return connection->IsScoring(); })) << output.All();
    // The board the window shows.
    store.stones[static_cast<int>(At("E5"))] = BLACK;
    store.stones[static_cast<int>(At("E6"))] = WHITE;
    Node last = LastNode(root);
    CellList dead;
    dead.Append(At("E5"));
    dead.Append(At("E6"));
    last.SetListProp(Prop::DS, dead);
    connection->SendDeadGroup(last, static_cast<int>(At("E6")));
    ASSERT_FALSE(opponent.WaitFor("Removing @ E6").empty()) << opponent.Transcript();
    connection->SendDeadStones(last);
    // The point leaves once the server has answered the one before it.
    ASSERT_TRUE(Pump([&] { return connection->IsReady(); })) << output.All();
    ASSERT_FALSE(opponent.WaitFor("Removing @ E5").empty()) << opponent.Transcript();
    opponent.Send("done");
    connection->SendDone();
    ASSERT_TRUE(Pump([&] { return root.HasProp(Prop::RE); })) << output.All() << opponent.Transcript();
    // J1 alone on the board: all 81 points are Black's, less the komi.
    EXPECT_EQ(NngsText(root, Prop::RE), "B+73.5") << opponent.Transcript();
    EXPECT_FALSE(Has(Messages(), 5936)) << "no group was taken for one the server holds removed";
}

// The count follows two passes in a row, and the record holds both whoever passed second:
// NNGS sends no move line for the pass that starts the count, so the opponent's comes from
// the scoring prompt alone, and the board is shown it.
TEST_F(NngsConnectionTest, BothClosingPassesAreRecordedWhoeverPassesSecond)
{
    NngsUser opponent(server.Port());
    ASSERT_TRUE(opponent.LogIn("bob"));
    LogIn("alice");
    for (const bool userLast : {false, true})
    {
        SCOPED_TRACE(userLast ? "the user passes second" : "the opponent passes second");
        Node root = AcceptMatchFrom(opponent, "bob");
        ASSERT_TRUE(root) << output.All();
        if (userLast)
            PlayAlternately(root, {"E5", "pass", "pass"});
        else
        {
            const size_t passes = opponent.Count("(B): Pass");
            PlayForUser(root, "pass", BLACK);
            ASSERT_TRUE(Pump([&] { return opponent.Count("(B): Pass") > passes; })) << opponent.Transcript();
            opponent.Send("pass");
        }
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(Pump([&] { return connection->IsScoring(); })) << output.All();
        const int moves = userLast ? 3 : 2;
        Node last = LastNode(root);
        EXPECT_EQ(last.GetMoveNumber(false, false), moves) << output.All();
        ASSERT_TRUE(last.Parent());
        EXPECT_EQ(last.GetMove(), MakeMove(PASS_MOVE, userLast ? BLACK : WHITE));
        EXPECT_EQ(last.Parent().GetMove(), MakeMove(PASS_MOVE, userLast ? WHITE : BLACK));
        if (!userLast)
        {
            ASSERT_FALSE(store.added.empty());
            EXPECT_EQ(store.added.back(), std::make_pair(last, true));
        }
        opponent.Send("done");
        connection->SendDone();
        ASSERT_TRUE(Pump([&] { return root.HasProp(Prop::RE); })) << output.All() << opponent.Transcript();
        EXPECT_EQ(LastNode(root), last) << "no pass is added after the count";
    }
}

// Undo in a played game: on NNGS the command is the server's own "undo", which takes back
// the opponent's last move when the user is to play.
TEST_F(NngsConnectionTest, UndoInAPlayedGameUsesTheServersOwnCommand)
{
    NngsUser opponent(server.Port());
    ASSERT_TRUE(opponent.LogIn("bob"));
    LogIn("alice");
    Node root = AcceptMatchFrom(opponent, "bob");
    ASSERT_TRUE(root) << output.All();
    PlayAlternately(root, {"E5", "C3"});
    output.lines.clear();
    connection->SendCommand(NarrowString("undoplease"));
    ASSERT_FALSE(opponent.WaitFor("alice undid the last move").empty()) << opponent.Transcript() << output.All();
    ASSERT_TRUE(Pump([&] { return LastNode(root).GetMoveNumber(false, false) == 1; })) << output.All();
    EXPECT_FALSE(Shown("Unknown command")) << output.All();
    // bob is to play again, and the game goes on from there.
    opponent.Send("D4");
    ASSERT_TRUE(Pump([&] { return LastNode(root).GetMoveNumber(false, false) == 2; })) << output.All();
    EXPECT_EQ(MovePoint(LastNode(root).GetMove()), TextToPoint(NarrowString("D4"), 9, nullptr, true));
}

// How a played game ends is told once and as it happened: the opponent's resignation names
// the opponent, the user's own is told by its result alone.
TEST_F(NngsConnectionTest, AResignationIsToldByWhoResigned)
{
    LogIn("alice");
    struct Case { const char* opponent; bool userResigns; const char* result; };
    const Case cases[] = {{"bob", false, "B+R"}, {"carol", true, "W+R"}};
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.opponent);
        NngsUser opponent(server.Port());
        ASSERT_TRUE(opponent.LogIn(test.opponent));
        Node root = AcceptMatchFrom(opponent, test.opponent);
        ASSERT_TRUE(root) << output.All();
        PlayAlternately(root, {"E5", "C3"});
        Messages();
        if (test.userResigns)
            connection->Resign();
        else
            opponent.Send("resign");
        ASSERT_TRUE(Pump([&] { return root.HasProp(Prop::RE); })) << output.All();
        EXPECT_EQ(NngsText(root, Prop::RE), test.result);
        // Every line the server sent about the end has been read once a tell sent after it is.
        const std::string over = std::string("over for ") + test.opponent;
        opponent.Send("tell alice " + over);
        ASSERT_TRUE(Pump([&] { return NngsNarrow(connection->ChatText()).find(over) != std::string::npos; }))
            << output.All();
        std::vector<int> told;
        while (std::optional<PendingError> message = TakePendingError())
            told.push_back(message->id);
        // One message: the opponent's resignation by name, the user's own by its result.
        EXPECT_EQ(told, std::vector<int>({test.userResigns ? 0 : 549})) << output.All();
    }
}

} // namespace
