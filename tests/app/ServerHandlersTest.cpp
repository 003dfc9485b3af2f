// The server tab with a real connection to the scripted server of the net tests, headless: the
// games the server lists reach the tab's games list, the observe commands and the player
// filters act on the tab, and the server handlers run their dialogs through the script and
// send exactly their lines.

#include "app/CommandDispatcher.h"
#include "board/Point.h"
#include "app/CommandIds.h"
#include "app/MenuModel.h"
#include "display/ListPanes.h"
#include "app/ServerHandlers.h"
#include "commands/ServerCommands.h"
#include "foundation/Failure.h"
#include "foundation/Options.h"
#include "library/FileArray.h"
#include "library/GamesTab.h"
#include "net/ServerGameCommands.h"
#include "net/ServerTabGameStore.h"
#include "records/Property.h"
#include "CommandScript.h"
#include "IgsTestServer.h"
#include "ScriptedPlayers.h"
#include "Utf8Text.h"

#include <algorithm>

namespace {

// Runs a headless user interface against a scripted server over a real connection and compares
// what the tab holds with what the server received. ServerTabTest owns both ends: a test logs in,
// lets the server send list lines, performs a command or handler, and then looks at the games and
// players arrays and the received lines. What the server sends takes effect when the test runs the
// completion queue, so a check has to follow Pump, ServerSays or Sync. Dialog answers are queued
// before the handler that opens the dialog, and scripted server answers before the command that
// asks for them.
const char* const ServerWelcome = "IGS entry on 12/15/26 - 21:30\r\n#> ";

// The tab's connection as the window makes it: tied to the server tab.
class TabConnection : public IGSConnection
{
public:
    // The attachment takes the connection itself, so it is made in the body, when the
    // IGSConnection base is complete. As a member of the derived class it is also destroyed before
    // that base.
    TabConnection(IGSOutput& output, CompletionQueue& queue, ServerGamesTab& tab) : IGSConnection(output, queue)
    {
        m_tab = std::make_unique<ServerTabAttachment>(*this, tab);
    }

private:
    std::unique_ptr<ServerTabAttachment> m_tab;
};

// Pumps the test's queue while the connection waits, and makes the tab's connection.
class ServerTabUi : public HeadlessUserInterface
{
public:
    // Keeps references to the queue and the output, and hands them on to the connection it makes.
    // Both must outlive this object; the fixture declares them before m_ui for that.
    ServerTabUi(GamesTabs& tabs, TestCompletionQueue& queue, RecordingOutput& output)
        : HeadlessUserInterface(tabs), m_queue(queue), m_output(output)
    {
    }

    // The wait is bounded to 50 ms so that the caller gets control back and can test its own
    // condition even when no completion arrives; without wait the queue is only polled.
    bool RunModalLoop(bool wait) override { return m_queue.RunOne(std::chrono::milliseconds(wait ? 50 : 0)); }
    // The entry number is ignored: whichever entry is chosen, the connection is tied to the one
    // tab. Without a tab there is no connection and the caller gets null.
    ServerLink* CreateServerConnection(int) override
    {
        return tab ? new TabConnection(m_output, m_queue, *tab) : nullptr;
    }

    // Set by SetUp after construction, because creating the tab already needs a pointer to this
    // user interface.
    ServerGamesTab* tab = nullptr;

private:
    TestCompletionQueue& m_queue;
    RecordingOutput& m_output;
};

// The window's players list as the handlers see it: one selected row.
class SelectedPlayerHandlers : public CommandHandlers
{
public:
    // Holds a reference into the tab's player array, so this object must go before the tabs do;
    // TearDown resets it first.
    explicit SelectedPlayerHandlers(PlayerArray& players) : m_players(players) {}
    int SelectedPlayer() override { return selectedRow; }
    // A row outside the list, including the -1 that stands for no selection, gives an empty name
    // instead of reaching into the array.
    WideString PlayerNameAt(int row) override
    {
        return row >= 0 && row < m_players.Count() ? m_players.NameAt(row) : WideString();
    }
    int selectedRow = -1;

private:
    PlayerArray& m_players;
};

// A line of the server's user list: the name, no information, then country, rank, won/lost,
// observed and played game, idle time, flags and language from column 31.
std::string UserLine(const std::string& name, const std::string& rest)
{
    // The name is right-aligned in 12 places, so that 2 + 12 + 17 = 31 characters come before
    // rest, which therefore starts at column 31 counted from 0. "bob" gets 9 blanks before it,
    // "guest12" gets 5. A name may have at most 12 characters, since the unsigned subtraction
    // would wrap around for a longer one.
    return "42" + std::string(12 - name.size(), ' ') + name + std::string(17, ' ') + rest + "\r\n";
}

// Games 5, 7 and 9; bob (3k) plays in 5, dave (1d) is looking, guest12 open, frank not open.
const std::string ServerLists =
    "7 [##]  white name [ rk ]      black name [ rk ] (Move size H Komi BY FR) (###)\r\n"
    "7 [ 5]       alice [ 3k*] vs.         bob [ 2k*] (105   19  0  6.5 10  I) (  3)\r\n"
    "7 [ 7]        dave [ 1d ] vs.        erin [ NR ] (  0   19  0  0.5 10  F) (  0)\r\n"
    "7 [ 9]       frank [ 9k ] vs.        gina [ 9k ] ( 20    9  0  0.5 10  F) (  0)\r\n"
    "1 5\r\n"
    "42 Name        Info            Country  Rank Won/Lost Obs  Pl  Idle Flags Language\r\n" +
    UserLine("bob", "Japan     3k    10/   8  -    5   1s    Q- default") +
    UserLine("dave", "Korea     1d    20/   2  -    -   3s    !- default") +
    UserLine("guest12", "--        NR     0/   0  -    -   0s    -- default") +
    UserLine("frank", "--        9k     1/   1  -    -   5m    X- default") + "1 5\r\n";

// Fixture with one server tab, made current but not yet connected; a test that needs the server
// calls LogIn first. Its helpers fall into two groups: those that wait (Pump, ServerGot,
// ServerSays, Sync) and those that look things up at the moment of the call (IndexOf, RowOf,
// ListedNumbers, LinesSince).
class ServerTabTest : public CommandTest
{
protected:
    // The order follows the dependencies: the tabs need the files, the user interface needs the
    // tabs, the server tab needs the user interface, and the handlers need the tab's player array,
    // which Players() reaches through m_tab. A failed ASSERT here keeps the test body from
    // running, but TearDown still runs.
    void SetUp() override
    {
        CommandTest::SetUp();
        IGSConnection::SetEchoLevel(0);
        m_files = std::make_unique<FileArray>();
        m_tabs = std::make_unique<GameTabCollection>(*m_files);
        m_ui = std::make_unique<ServerTabUi>(*m_tabs, m_queue, m_output);
        const int index = m_tabs->AddTab(m_tabs->CreateTab(TabKind::Server, m_ui.get(), WideString(), false));
        ASSERT_GE(index, 0);
        ASSERT_TRUE(m_ui->SwitchGamesTab(index));
        m_tab = dynamic_cast<ServerGamesTab*>(m_tabs->Tab(index));
        ASSERT_NE(m_tab, nullptr);
        m_ui->tab = m_tab;
        m_handlers = std::make_unique<SelectedPlayerHandlers>(Players());
    }
    // Disconnects while the tab and the user interface still exist, then releases the objects in
    // the reverse order of their making, because each refers to those made before it.
    void TearDown() override
    {
        if (m_ui && Server())
            Server()->Disconnect();
        m_handlers.reset();
        m_ui.reset();
        m_tabs.reset();
        m_files.reset();
        // Takes the pending errors until none is left, so that an error raised in one test is not
        // found by the next.
        while (TakePendingError())
        {
        }
        CommandTest::TearDown();
    }

    // Runs completions until done holds (at most 10 s, which only a fault reaches).
    bool Pump(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The condition is tested before the deadline and before any completion runs, so one that
        // already holds returns true at once. The short wait below lets a condition that depends
        // on the server, such as HasLine, be tested again although no completion came.
        while (!done())
        {
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            m_queue.RunOne(std::chrono::milliseconds(50));
        }
        return true;
    }
    // Looks through everything received in the test, so an earlier equal line counts as well. It
    // is a real wait only for a line that has not been sent before.
    bool ServerGot(const std::string& line) { return Pump([&] { return m_server.HasLine(line); }); }
    // Sends lines and waits until the connection has read all of them.
    void ServerSays(const std::string& lines)
    {
        // The marker goes behind the lines, and the connection reads in order, so once it shows in
        // the output the lines before it have been read. The number rises with each call: the
        // output still holds "sync 1" when the second call looks for "sync 2", and that older
        // marker cannot satisfy it.
        const std::string marker = "sync " + std::to_string(++m_sync);
        m_server.Send(lines + marker + "\r\n");
        ASSERT_TRUE(Pump([&] { return m_output.All().find(marker) != std::string::npos; })) << lines;
    }
    // Logs in through the tab's server entry, as guest or as "me" with a password; then the
    // server lists its games and players.
    void LogIn(bool guest)
    {
        // The script must stand before SetConnected starts the connection. A guest is welcomed
        // right after the name, while "me" is first asked for a password and welcomed after "pw".
        const std::string user = guest ? "guest" : "me";
        if (guest)
            m_server.On("guest", ServerWelcome);
        else
        {
            m_server.On("me", "Password: ");
            m_server.On("pw", ServerWelcome);
        }
        SetServerEntry(0, W("Scripted"), W("127.0.0.1"), W(m_server.PortText()), W(user), W(guest ? "" : "pw"),
                       W("utf-8"), WideString(), false);
        // Chooses the entry stored just above, which leads to the scripted server's own port on
        // this machine.
        m_tab->serverEntry = 0;
        ASSERT_TRUE(m_ui->SetConnected(true));
        // The connection sends "user" by itself during login. The lists are sent only after that
        // and after IsReady, so that they meet a connection that has finished logging in.
        ASSERT_TRUE(ServerGot("user"));
        ASSERT_TRUE(Pump([&] { return Server() && Server()->IsReady(); }));
        ServerSays(ServerLists);
    }

    // Null while there is no connection, which is why LogIn's wait and TearDown test the result
    // before using it.
    IGSConnection* Server() { return dynamic_cast<IGSConnection*>(m_ui->GetServerLink()); }
    GamesArray& Games() { return m_tab->Games().Games(); }
    PlayerArray& Players() { return m_tab->Games().Players(); }
    // The games list's index of server game number; -1 when it is not listed.
    int IndexOf(int number)
    {
        // Goes through Count(), not ShownCount(), so a game that the list holds but does not show
        // is found too. The index holds only until the list changes; the tests look it up again
        // after the server has sent a new list.
        for (int i = 0; i < Games().Count(); ++i)
            if (GetServerGameNumber(Games().At(i).Root()) == number)
                return i;
        return -1;
    }
    // The shown games occupy the first ShownCount() places. The numbers are sorted so that a test
    // does not depend on the order of the list; a game without a server number contributes -1.
    std::vector<int> ListedNumbers()
    {
        std::vector<int> numbers;
        for (int i = 0; i < Games().ShownCount(); ++i)
            numbers.push_back(GetServerGameNumber(Games().At(i).Root()));
        std::sort(numbers.begin(), numbers.end());
        return numbers;
    }
    // Searches the shown rows only, so a player hidden by a filter gives -1, just like one who is
    // not there.
    int RowOf(const std::string& name)
    {
        for (int row = 0; row < Players().Shown(); ++row)
            if (U8(Players().NameAt(row)) == name)
                return row;
        return -1;
    }
    // The lines the server received after the first skip ones.
    std::vector<std::string> LinesSince(size_t skip)
    {
        // Works on one copy, so that both iterators belong to the same vector. A skip beyond the
        // end is cut to the size and gives an empty result.
        std::vector<std::string> all = m_server.Received();
        return std::vector<std::string>(all.begin() + static_cast<long>(std::min(skip, all.size())), all.end());
    }
    // The commands the server received after the first skip lines, without the statistics
    // requests, the test's own sync lines and the observing of a game made current.
    std::vector<std::string> CommandsSince(size_t skip)
    {
        // rfind with position 0 finds the text only at the very start, so this is a test for a
        // prefix. A test about observing cannot use this list, since "moves 7" and "observe 7" are
        // dropped here; it uses LinesSince.
        std::vector<std::string> commands;
        for (const std::string& line : LinesSince(skip))
            if (line.rfind("stats ", 0) != 0 && line.rfind("sync", 0) != 0 && line.rfind("moves ", 0) != 0
                && line.rfind("observe ", 0) != 0)
                commands.push_back(line);
        return commands;
    }
    // Waits until the server has received and answered everything sent so far: a line of its
    // own goes last (each one unique, so that an earlier one never counts).
    void Sync()
    {
        // The number counts the Sync calls of one test, because the fixture is made anew for each.
        // Tests that compare whole line lists expect "sync 2" or "sync 3" literally, so another
        // Sync call before them changes the expected text.
        const std::string line = "sync " + std::to_string(++m_lastSync);
        Server()->SendCommand(W(line), false);
        ASSERT_TRUE(ServerGot(line));
        // The server has the line now, but its answers may still be on their way. The empty
        // ServerSays puts a marker behind them and waits until the connection has read that far.
        ServerSays("");
    }
    // Makes a new command for each question, with the user interface as its first argument, so the
    // answer shows the state at the time of the call.
    template <typename Cmd, typename... Args>
    bool Enabled(Args... args)
    {
        Cmd command(m_ui.get(), args...);
        return m_ui->IsEnabled(command);
    }
    void RunHandler(HandlerKey handler, std::vector<int64_t> args = {})
    {
        // A failed ASSERT leaves only this helper, not the test that called it; the test goes on
        // with its next line. The same holds for ServerSays, LogIn and Sync.
        ASSERT_TRUE(m_handlers->RunHandler(*m_ui, CommandStep::Call(handler, std::move(args))));
    }

    // The server, the queue and the output come first and are therefore destroyed last, after the
    // objects that hold references to them.
    IgsTestServer m_server;
    TestCompletionQueue m_queue;
    RecordingOutput m_output;
    std::unique_ptr<FileArray> m_files;
    std::unique_ptr<GameTabCollection> m_tabs;
    std::unique_ptr<ServerTabUi> m_ui;
    std::unique_ptr<SelectedPlayerHandlers> m_handlers;
    // Points to the tab held by m_tabs and must not be used after TearDown has reset that.
    ServerGamesTab* m_tab = nullptr;

private:
    // Counts the markers the server sends, while m_lastSync counts the lines sent to the server.
    // They are separate so that a further ServerSays does not shift the numbers a test expects
    // among the received lines.
    int m_sync = 0;
    int m_lastSync = 0;
};

// ---- The games store

TEST_F(ServerTabTest, TheListedGamesFillTheTabsGamesListAndVanishedOnesLeaveIt)
{
    LogIn(true);
    ASSERT_GE(m_tab->ServerFile(), 0);
    EXPECT_EQ(ListedNumbers(), std::vector<int>({5, 7, 9}));
    EXPECT_EQ(m_files->At(m_tab->ServerFile())->games.size(), 3u);
    EXPECT_FALSE(m_files->At(m_tab->ServerFile())->AsksToSave()) << "the server's file is never saved";
    EXPECT_EQ(Players().Count(), 4);

    // Game 7 is observed; the next list names game 9 only: 5 goes, 7 stays.
    Server()->ObserveGame(7);
    ServerSays("7 [ 9]       frank [ 9k ] vs.        gina [ 9k ] ( 21    9  0  0.5 10  F) (  0)\r\n1 5\r\n");
    EXPECT_EQ(ListedNumbers(), std::vector<int>({7, 9}));
    EXPECT_EQ(IndexOf(5), -1);

    // Closing keeps only the observed game, without its observed mark and its server number.
    Server()->Disconnect();
    // The one game left is game 7. Having lost its server number it reports -1, so the number can
    // no longer be used to find it.
    EXPECT_EQ(ListedNumbers(), std::vector<int>({-1}));
    ASSERT_EQ(Games().ShownCount(), 1);
    WideString name;
    Games().At(0).Root().GetTextProp(Prop::GN, name);
    EXPECT_EQ(name, WideString(3294));
    EXPECT_FALSE(Games().At(0).Root().HasProp(Prop::CH));
    EXPECT_EQ(Players().Count(), 0);
}

// Observing sends "moves 5" and then "observe 5". The scripted answer to the first holds two
// moves, and the observer records what the games list is told about them. It is made after LogIn,
// so the notifications of the first listing are not among those it counts.
TEST_F(ServerTabTest, AMovesAnswerAddsToTheListedGameAndTellsTheList)
{
    LogIn(true);
    struct AddedNodes : GamesArrayObserver
    {
        using GamesArrayObserver::GamesArrayObserver;
        void OnGameChanged(int) override {}
        void OnGamesChanged(int, int) override {}
        void OnCountChanged(int) override {}
        void OnCurrentChanged(int) override {}
        bool IsSelected(int) override { return false; }
        void OnNodeAdded(Node node, int follow) override { added.push_back({node, follow}); }
        // The flag is 0 when the game starts being observed and 1 when that ends, as the two
        // checks below expect.
        void OnGameInfoChanged(Node node, int ended) override { info.push_back({node, ended}); }
        void OnNodeReset(Node, int) override {}
        void OnNodeDeleting(Node, int) override {}
        void OnNodesDeleted() override {}
        void OnNodeChanged(Node) override {}
        std::vector<std::pair<Node, int>> added, info;
    } heard(Games());
    m_server.On("moves 5", "15 Game 5 I: alice (0 600 -1) vs bob (0 590 -1)\r\n"
                           "15   0(B): Q16\r\n15   1(W): D4 \r\n1 8\r\n");
    Server()->ObserveGame(5);
    // "observe 5" goes out after "moves 5", so its arrival means the moves were asked for. The
    // empty ServerSays then waits until the connection has read the answer.
    ASSERT_TRUE(ServerGot("observe 5"));
    ServerSays("");
    const Node root = Games().At(IndexOf(5)).Root();
    ASSERT_EQ(heard.info.size(), 1u);
    EXPECT_EQ(heard.info[0], std::make_pair(root, 0)) << "observing starts the game";
    // Two moves came in one answer, yet the list is told once, with the first new node. The second
    // move is reached as the child of that node.
    ASSERT_EQ(heard.added.size(), 1u);
    EXPECT_EQ(heard.added[0], std::make_pair(root.FirstChild(), 1)) << "the first new node, shown";
    EXPECT_TRUE(root.FirstChild().FirstChild());

    Server()->UnobserveGame(5);
    // No completion is run in between: the list hears of the end during the call itself, before
    // the server has answered.
    ASSERT_EQ(heard.info.size(), 2u);
    EXPECT_EQ(heard.info[1], std::make_pair(root, 1)) << "unobserving ends it";
}

// Relations are kept by name in the tab, while the cells are asked by row. Game 5 has alice as
// White and bob as Black, so with bob as a friend only its PB cell is marked; another column,
// another game and row 99, which lies past the list, are not.
TEST_F(ServerTabTest, TheListsMarkFriendsAndIgnoredPlayers)
{
    LogIn(true);
    struct NoList : ReportList
    {
        void SetItemCount(int) override {}
        void RedrawItems(int, int) override {}
        void SetRowState(int, bool, bool) override {}
        bool IsRowSelected(int) const override { return false; }
        bool IsRowFocused(int) const override { return false; }
        int SelectedCount() const override { return 0; }
        void EnsureVisible(int) override {}
        void SetCaption(const WideString&) override {}
    } list;
    GamesListModel model(*m_ui, list);
    m_tab->AddFriend(W("bob"));
    const int row = IndexOf(5);
    EXPECT_TRUE(model.IsFriendCell(Prop::PB, row)) << "bob plays Black";
    EXPECT_FALSE(model.IsFriendCell(Prop::PW, row));
    EXPECT_FALSE(model.IsFriendCell(Prop::GN, row));
    EXPECT_FALSE(model.IsFriendCell(Prop::PB, IndexOf(7)));
    EXPECT_FALSE(model.IsFriendCell(Prop::PB, 99));

    // The players list draws friends and ignored players apart.
    PlayersListModel players(list);
    players.SetArray(&Players());
    m_tab->AddIgnored(W("frank"));
    EXPECT_EQ(players.ToneOf(RowOf("bob")), CellTone::Friend);
    EXPECT_EQ(players.ToneOf(RowOf("frank")), CellTone::Ignored);
    EXPECT_EQ(players.ToneOf(RowOf("dave")), CellTone::Plain);
    EXPECT_EQ(players.ToneOf(-1), CellTone::Plain);
    // The array lives on with the tab, whereas this model ends with the test, so the two are
    // separated here.
    players.SetArray(nullptr);
}

// The factory and the tab's program name are set before the server lists the game, because the
// player is seated as soon as the game appears. The login is as "me", the name that makes the
// listed game the user's own.
TEST_F(ServerTabTest, AGameTheUserStartsOpensInPlayWithTheEntrysProgramForTheUser)
{
    auto robot = std::make_unique<NamedListPlayers>();
    robot->Add(W("Robot"), {P("ee")});
    m_ui->AddPlayerFactory(std::move(robot));
    LogIn(false);
    m_tab->computerPlayer = W("Robot");
    struct NoList : ReportList
    {
        void SetItemCount(int) override {}
        void RedrawItems(int, int) override {}
        void SetRowState(int, bool, bool) override {}
        bool IsRowSelected(int) const override { return false; }
        bool IsRowFocused(int) const override { return false; }
        int SelectedCount() const override { return 0; }
        void EnsureVisible(int) override {}
        void SetCaption(const WideString&) override {}
    } list;
    GamesListModel model(*m_ui, list);
    // The user plays Black in game 3: the program plays Black for the user.
    ServerSays("7 [ 3]         you [ 3k ] vs.          me [ 3k ] (  0    9  0  0.5 10  I) (  0)\r\n1 5\r\n");
    // The list line names White first and Black second, so "me" is Black and the Robot is expected
    // on that side only. White remains the opponent on the server and gets no player here.
    const Node root = Games().At(IndexOf(3)).Root();
    ASSERT_TRUE(Server()->IsPlayingGame(root));
    EXPECT_EQ(m_ui->GetCurrentGame(), root);
    EXPECT_TRUE(m_ui->Record().IsGameInPlay(root));
    EXPECT_TRUE(m_ui->Record().HasPlayer(BLACK));
    EXPECT_FALSE(m_ui->Record().HasPlayer(WHITE));
    m_ui->Record().DeletePlayers();
    // The games that vanished from the list leave it; the board stays with the user's game.
    EXPECT_EQ(ListedNumbers(), std::vector<int>({3}));
    EXPECT_EQ(m_ui->GetCurrentGame(), root);
}

// ---- Observing and the player filters

TEST_F(ServerTabTest, ObserveGameActsOnTheSelectedServerGames)
{
    LogIn(true);
    const int game5 = IndexOf(5), game7 = IndexOf(7);
    Node root5 = Games().At(game5).Root();
    {
        // The block ends the empty selection before the next one is made.
        SelectedGames none(Games(), {});
        EXPECT_FALSE(Enabled<ObserveGameCmd>()) << "nothing selected";
    }
    // A mixed selection (5 observed, 7 not) is not checked: observing sends for 7 only (the
    // connection sends nothing for a game it observes already).
    Server()->ObserveGame(5);
    Sync();
    SelectedGames both(Games(), {game5, game7});
    ObserveGameCmd observe(m_ui.get());
    EXPECT_TRUE(m_ui->IsEnabled(observe));
    EXPECT_FALSE(observe.IsChecked());
    // Taken after the Sync, so that the lines which began observing game 5 are not counted among
    // those of the command.
    size_t before = m_server.Received().size();
    EXPECT_TRUE(m_ui->Perform(observe));
    Sync();
    EXPECT_EQ(LinesSince(before), std::vector<std::string>({"moves 7", "observe 7", "sync 2"}));
    EXPECT_TRUE(Server()->IsObservingGame(root5));
    // The same command object now answers differently: its checked state is worked out from the
    // connection when asked, not kept from its construction.
    EXPECT_TRUE(observe.IsChecked());

    // All observed: the same command stops observing both.
    before = m_server.Received().size();
    EXPECT_TRUE(m_ui->Perform(observe));
    Sync();
    EXPECT_EQ(LinesSince(before), std::vector<std::string>({"unobserve 5", "unobserve 7", "sync 3"}));
}

// The new root carries no server number, so it is looked up by its node instead of with IndexOf.
// Perform is called on the command itself, not through the user interface, to show that the
// command reports false by its own check.
TEST_F(ServerTabTest, ObserveGameWithoutAServerGameIsDisabledAndReportsFalse)
{
    LogIn(true);
    // A game of the user's own in the server file, without a server number.
    Node own = Node::NewRoot();
    m_tab->AddServerGame(own);
    const int index = Games().FindGame(own, true, -1);
    ASSERT_GE(index, 0);
    SelectedGames selected(Games(), {index});
    ObserveGameCmd observe(m_ui.get());
    EXPECT_FALSE(observe.IsEnabled());
    EXPECT_FALSE(observe.Perform());
}

TEST_F(ServerTabTest, ObservePlayerOpensTheFirstListedGameOfThePlayer)
{
    LogIn(true);
    EXPECT_TRUE(Enabled<ObservePlayerCmd>(W("bob"))) << "bob plays game 5";
    // The games list does name dave as White in game 7, but his line in the user list has "-" as
    // the played game. Being named in a listed game is therefore not enough to enable the command.
    EXPECT_FALSE(Enabled<ObservePlayerCmd>(W("dave"))) << "dave plays no game";
    EXPECT_FALSE(Enabled<ObservePlayerCmd>(W("nobody")));
    ObservePlayerCmd observe(m_ui.get(), W("bob"));
    EXPECT_FALSE(observe.IsChecked());
    EXPECT_TRUE(m_ui->Perform(observe));
    ASSERT_TRUE(m_ui->GetCurrentGame());
    EXPECT_EQ(GetServerGameNumber(m_ui->GetCurrentGame().Root()), 5);
    EXPECT_TRUE(observe.IsChecked());
    ObservePlayerCmd nobody(m_ui.get(), W("nobody"));
    EXPECT_FALSE(nobody.Perform());
}

// Of the four players bob is a 3k playing in game 5, dave an open 1d, guest12 a guest and frank a
// 9k who is not open. That leaves dave alone for the first two filters, and frank, made a friend
// below, for the third.
TEST_F(ServerTabTest, ThePlayerFiltersSwitchAndNarrowThePlayersList)
{
    LogIn(true);
    struct Case
    {
        const char* name;
        // Each call makes a new command object, so the check that follows passes only if the
        // filter's state is kept outside the command.
        std::function<bool(UserInterface*)> perform;
        std::function<bool(UserInterface*)> checked;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        // Available: playing no game and open, no guests.
        {"available", [](UserInterface* ui) { FilterAvailCmd c(ui); return ui->Perform(c); },
         [](UserInterface* ui) { FilterAvailCmd c(ui); return c.IsChecked(); }, {"dave"}},
        // Strong: dan and professional ranks.
        {"strong", [](UserInterface* ui) { FilterStrengthCmd c(ui); return ui->Perform(c); },
         [](UserInterface* ui) { FilterStrengthCmd c(ui); return c.IsChecked(); }, {"dave"}},
        {"friends", [](UserInterface* ui) { FilterFriendsCmd c(ui); return ui->Perform(c); },
         [](UserInterface* ui) { FilterFriendsCmd c(ui); return c.IsChecked(); }, {"frank"}},
    };
    m_tab->AddFriend(W("frank"));
    for (const Case& test : cases)
    {
        EXPECT_FALSE(test.checked(m_ui.get())) << test.name;
        EXPECT_TRUE(test.perform(m_ui.get())) << test.name;
        EXPECT_TRUE(test.checked(m_ui.get())) << test.name;
        std::vector<std::string> shown;
        for (int row = 0; row < Players().Shown(); ++row)
            shown.push_back(U8(Players().NameAt(row)));
        std::sort(shown.begin(), shown.end());
        EXPECT_EQ(shown, test.shown) << test.name;
        // Performing the command again switches the filter off. This also gives the next case the
        // full list of 4, since otherwise two filters would act together.
        EXPECT_TRUE(test.perform(m_ui.get())) << test.name;
        EXPECT_FALSE(test.checked(m_ui.get())) << test.name;
        EXPECT_EQ(Players().Shown(), 4) << test.name;
    }
}

// ---- The handlers

struct MatchCase
{
    const char* name;
    const char* ownRank;
    const char* opponent;
    // Value for PlayBlackIfEven. It decides only between equal ranks: 3k against 1d is offered
    // Black although the value is 0.
    int blackIfEven;
    // What the script does with the dialog, and the colour it expects to see offered.
    int expectedColour;
    // Plays the user: it may change the dialog's data and returns the button as an int.
    std::function<int(MatchRequestDialogData&)> answer;
    // The commands expected at the server, in order. An empty list also marks the case as
    // cancelled in the checks below.
    std::vector<std::string> sent;
};

TEST_F(ServerTabTest, AMatchRequestOffersTheColourOfTheRanksAndSendsTheChosenTerms)
{
    // Turns a change of the data into a complete answer that ends with Ok. The change is captured
    // by value because the returned function is used after this call has ended.
    auto ok = [](std::function<void(MatchRequestDialogData&)> change) {
        return [change](MatchRequestDialogData& data) {
            change(data);
            return static_cast<int>(DialogAnswer::Ok);
        };
    };
    // The match lines carry the opponent, the colour, the board size 19 and the two times of 10
    // from the scripted defaults. An automatch line carries the name alone, so a term that differs
    // from the user's defaults is sent first: board size 13 against the default 19 gives "defs
    // size 13" before "automatch bob".
    const MatchCase cases[] = {
        {"3k asks 1d: Black", "3k", "dave", 0, BLACK, ok([](MatchRequestDialogData& d) { d.autoMatch = false; }),
         {"match dave B 19 10 10"}},
        {"1d asks 3k: White", "1d", "bob", 0, WHITE, ok([](MatchRequestDialogData& d) { d.autoMatch = false; }),
         {"match bob W 19 10 10"}},
        {"equal ranks, Black if even", "3k", "bob", 1, BLACK,
         ok([](MatchRequestDialogData& d) { d.autoMatch = false; }), {"match bob B 19 10 10"}},
        {"equal ranks, White", "3k", "bob", 0, WHITE, ok([](MatchRequestDialogData& d) { d.autoMatch = false; }),
         {"match bob W 19 10 10"}},
        {"automatch with the defaults", "3k", "bob", 0, WHITE,
         ok([](MatchRequestDialogData& d) { d.autoMatch = true; }), {"automatch bob"}},
        {"automatch on 13", "3k", "bob", 0, WHITE,
         ok([](MatchRequestDialogData& d) {
             d.autoMatch = true;
             d.boardSize = 13;
         }),
         {"defs size 13", "automatch bob"}},
        {"cancelled", "3k", "bob", 0, WHITE, [](MatchRequestDialogData&) { return int(DialogAnswer::Cancel); }, {}},
    };
    LogIn(false);
    for (const MatchCase& test : cases)
    {
        // Both options are set again for each case, because an accepted request stores the
        // automatch choice and would otherwise carry over to the next one.
        SetOptionForTest(Opt::PlayBlackIfEven, test.blackIfEven);
        SetOptionForTest(Opt::UseAutoMatch, 0);
        m_server.On("stats me", std::string("9 Player:      me\r\n9 Rank:  ") + test.ownRank
                                    + "\r\n9 Defaults (help defs):  time 10, size 19, byo-yomi time 10, byo-yomi "
                                      "stones 25\r\n1 5\r\n");
        m_handlers->selectedRow = RowOf(test.opponent);
        ASSERT_GE(m_handlers->selectedRow, 0) << test.name;
        // Stays 0 if no match dialog appears, so the comparison with the expected colour below
        // fails in that case too. A different dialog is answered with Cancel.
        int offered = 0;
        m_ui->QueueDialog([&](DialogData& data) {
            auto* match = DialogDataAs<MatchRequestDialogData>(data);
            if (!match)
                return int(DialogAnswer::Cancel);
            offered = match->colour;
            EXPECT_EQ(U8(match->opponentName), test.opponent) << test.name;
            EXPECT_EQ(U8(match->ownName), "me") << test.name;
            EXPECT_EQ(match->boardSize, 19) << test.name;
            EXPECT_EQ(match->stones, 25) << test.name;
            return test.answer(*match);
        });
        // Clears the partner left by the case before; the cancelled case expects it to be still
        // empty afterwards.
        m_tab->chatPartner.Clear();
        const size_t before = m_server.Received().size();
        RunHandler(HandlerKey::OnMatchRequest);
        Sync();
        EXPECT_EQ(CommandsSince(before), test.sent) << test.name;
        EXPECT_EQ(offered, test.expectedColour) << test.name;
        const bool cancelled = test.sent.empty();
        EXPECT_EQ(U8(m_tab->chatPartner), cancelled ? "" : test.opponent) << test.name;
        if (!cancelled) {
            EXPECT_EQ(m_tab->inputMode, 1) << test.name;
        }
        // The option becomes 1 only if the request was accepted and its last line is an automatch.
        // A cancelled dialog leaves the 0 set at the start of the case.
        EXPECT_EQ(GetOption(Opt::UseAutoMatch), !cancelled && test.sent.back().rfind("automatch", 0) == 0 ? 1 : 0)
            << test.name;
    }
}

TEST_F(ServerTabTest, AMatchRequestUsesTheUsersOwnTermsAndRefusesANameThatIsNotOneWord)
{
    LogIn(false);
    // The four defaults all differ from one another, so a value put into the wrong field of the
    // dialog shows up.
    m_server.On("stats me", "9 Player:      me\r\n9 Rank:  3k\r\n"
                            "9 Defaults (help defs):  time 30, size 13, byo-yomi time 5, byo-yomi stones 20\r\n1 5\r\n");
    m_ui->QueueDialog([](DialogData& data) {
        auto* match = DialogDataAs<MatchRequestDialogData>(data);
        EXPECT_EQ(match->boardSize, 13);
        EXPECT_EQ(match->mainTime, 30);
        EXPECT_EQ(match->byoyomiTime, 5);
        EXPECT_EQ(match->stones, 20);
        match->autoMatch = true;
        // The only term changed from the defaults, 25 against 20, so exactly one "defs" line goes
        // before the automatch.
        match->stones = 25;
        return int(DialogAnswer::Ok);
    });
    size_t before = m_server.Received().size();
    SendMatchRequest(*m_ui, W("bob"), W("3k"), W("Japan"));
    Sync();
    EXPECT_EQ(m_server.CountLine("stats me"), 1);
    EXPECT_EQ(CommandsSince(before), std::vector<std::string>({"defs stones 25", "automatch bob"}));

    // A name with a blank would be a second argument of the command: nothing is sent.
    before = m_server.Received().size();
    const size_t dialogs = m_ui->DialogsRun().size();
    // The carriage return in the name would even end the command line and make "quit" a command of
    // its own. The name is refused with a beep before any dialog opens.
    SendMatchRequest(*m_ui, W("bob B 19 1 1\rquit"), W("3k"), W(""));
    Sync();
    EXPECT_TRUE(CommandsSince(before).empty());
    EXPECT_EQ(m_ui->DialogsRun().size(), dialogs);
    EXPECT_FALSE(m_ui->Beeps().empty());
}

TEST_F(ServerTabTest, PlayerInfoShowsTheStatisticsAndStoresTheRelationOnOkOnly)
{
    LogIn(false);
    m_server.On("stats bob", "9 Player:      bob\r\n9 Rank:  3k\r\n9 Country:  Japan\r\n9 Wins: 10\r\n1 5\r\n");
    m_handlers->selectedRow = RowOf("bob");
    struct RelationCase
    {
        int answer;
        // 0 is a friend, 1 neither, 2 ignored.
        int relation;
        bool friendAfter, ignoredAfter;
    };
    // The cases build on one another. Ok with 0 makes bob a friend; Cancel with 2 changes nothing,
    // so he still is one; Ok with 2 makes him ignored and ends the friendship; Ok with 1 clears
    // both. The relation the next dialog must show is worked out from the result of each case.
    const RelationCase cases[] = {
        {DialogAnswer::Ok, 0, true, false},
        {DialogAnswer::Cancel, 2, true, false},
        {DialogAnswer::Ok, 2, false, true},
        {DialogAnswer::Ok, 1, false, false},
    };
    int expectedRelation = 1;
    for (const RelationCase& test : cases)
    {
        m_ui->QueueDialog([&](DialogData& data) {
            auto* info = DialogDataAs<PlayerInfoDialogData>(data);
            EXPECT_TRUE(info->showMatch);
            EXPECT_EQ(U8(info->info.name), "bob");
            EXPECT_EQ(U8(info->info.country), "Japan");
            EXPECT_EQ(info->info.wins, 10);
            EXPECT_EQ(info->relation, expectedRelation);
            info->relation = test.relation;
            return test.answer;
        });
        RunHandler(HandlerKey::OnPlayerInfo, {0});
        EXPECT_EQ(m_tab->IsFriend(W("bob")), test.friendAfter);
        EXPECT_EQ(m_tab->IsIgnored(W("bob")), test.ignoredAfter);
        expectedRelation = test.friendAfter ? 0 : test.ignoredAfter ? 2 : 1;
    }
    // Four dialogs, four requests: the statistics are asked for anew each time, not kept from the
    // last one.
    EXPECT_EQ(m_server.CountLine("stats bob"), 4);

    // The black player's name field asks for the current game's PB; the match button then
    // asks for a game.
    ObservePlayerCmd open(m_ui.get(), W("bob"));
    ASSERT_TRUE(m_ui->Perform(open));
    // The answers are used in the order they are queued: the first closes the player information
    // with the match button, the second accepts the match dialog which that button opens.
    m_ui->QueueDialog([](DialogData&) { return int(PlayerInfoDialogData::MatchButton); });
    m_ui->QueueDialog([](DialogData& data) {
        EXPECT_NE(DialogDataAs<MatchRequestDialogData>(data), nullptr);
        DialogDataAs<MatchRequestDialogData>(data)->autoMatch = false;
        return int(DialogAnswer::Ok);
    });
    m_server.On("stats me", "9 Player:      me\r\n9 Rank:  3k\r\n"
                            "9 Defaults (help defs):  time 10, size 19, byo-yomi time 10, byo-yomi stones 25\r\n"
                            "1 5\r\n");
    SetOptionForTest(Opt::PlayBlackIfEven, 1);
    // Argument 1 takes the name from Black of the current game, which is bob in game 5, where 0
    // took the selected row. Both ranks are 3k and PlayBlackIfEven is 1, hence the B in the match
    // line.
    RunHandler(HandlerKey::OnPlayerInfo, {1});
    Sync();
    EXPECT_EQ(m_server.CountLine("stats bob"), 5);
    EXPECT_TRUE(m_server.HasLine("match bob B 19 10 10"));
}

// A guest gets one message instead of the dialog. The refusal comes before the request, so the
// server never sees "stats bob".
TEST_F(ServerTabTest, PlayerInfoIsNotForGuests)
{
    LogIn(true);
    m_handlers->selectedRow = RowOf("bob");
    RunHandler(HandlerKey::OnPlayerInfo, {0});
    ASSERT_EQ(m_ui->Messages().size(), 1u);
    EXPECT_EQ(m_ui->Messages()[0].id, 567);
    EXPECT_TRUE(m_ui->DialogsRun().empty());
    EXPECT_FALSE(m_server.HasLine("stats bob"));
}

TEST_F(ServerTabTest, ChatAsksForAPartnerUnlessAKnownOneIsEnough)
{
    LogIn(true);
    struct ChatCase
    {
        const char* name;
        // Passed to the handler as 1 or 0. With 1 a partner already set is kept and no dialog
        // opens; an empty one is asked for all the same.
        bool knownEnough;
        const char* partnerBefore;
        int answer;
        const char* typed;
        bool dialogShown;
        const char* partnerAfter;
    };
    const ChatCase cases[] = {
        {"no partner yet", true, "", DialogAnswer::Ok, "bob", true, "bob"},
        {"a known partner is enough", true, "bob", DialogAnswer::Ok, "dave", false, "bob"},
        {"Chat Player always asks", false, "bob", DialogAnswer::Ok, "dave", true, "dave"},
        {"cancelled", false, "bob", DialogAnswer::Cancel, "dave", true, "bob"},
        {"not one word", false, "bob", DialogAnswer::Ok, "da ve", true, "bob"},
    };
    for (const ChatCase& test : cases)
    {
        m_tab->chatPartner = W(test.partnerBefore);
        // Any value other than 1 would do: it shows that the handler itself sets the mode, even
        // when the dialog is cancelled or the typed name is refused.
        m_tab->inputMode = 3;
        const size_t dialogs = m_ui->DialogsRun().size();
        // An answer is queued only where a dialog is expected; one left unused would be taken by a
        // later case.
        if (test.dialogShown)
            m_ui->QueueDialog([&](DialogData& data) {
                auto* chat = DialogDataAs<ChatPlayerDialogData>(data);
                EXPECT_EQ(U8(chat->name), test.partnerBefore) << test.name;
                chat->name = W(test.typed);
                return test.answer;
            });
        RunHandler(HandlerKey::OnChatPlayer, {test.knownEnough ? 1 : 0});
        EXPECT_EQ(m_ui->DialogsRun().size() - dialogs, test.dialogShown ? 1u : 0u) << test.name;
        EXPECT_EQ(U8(m_tab->chatPartner), test.partnerAfter) << test.name;
        EXPECT_EQ(m_tab->inputMode, 1) << test.name;
    }
}

// Needs no login: the settings dialog and the menu work on the stored entries alone. Entry 1 has a
// name and entry 2 is empty, to show both kinds of label.
TEST_F(ServerTabTest, GoServerSettingsRunsTheServerListAndTheEntriesMenuShowsItsNames)
{
    RunHandler(HandlerKey::OnGoServerSettings);
    EXPECT_EQ(m_ui->DialogsRun(), std::vector<int>({ServerDialogKind::GoServers}));

    // What the list stored names the server entries' commands when their menu is made.
    SetServerEntry(1, W("Home"), W("127.0.0.1"), W("6969"), W("me"), WideString(), W("utf-8"), WideString(), false);
    SetServerEntry(2, WideString(), WideString(), WideString(), WideString(), WideString(), WideString(),
                   WideString(), false);
    // The menu is found by its content, not by a fixed number. The loop ends with the break after
    // the checks, or with the assertion when no context menu holds the first server command.
    for (int kind = 0;; ++kind)
    {
        const MenuNode menu = BuildContextMenuModel(kind);
        ASSERT_LT(kind, kContextMenuCount) << "no menu lists the server entries";
        auto first = std::find_if(menu.children.begin(), menu.children.end(),
                                  [](const MenuNode& entry) { return entry.id == CommandId::FirstServer; });
        if (first == menu.children.end())
            continue;
        const std::vector<WideString> labels = PopupLabels(menu);
        // The labels stand in the order of the menu's children, so the place of the first server
        // command plus 1 and plus 2 gives entries 1 and 2.
        const size_t at = static_cast<size_t>(first - menu.children.begin());
        std::string home = U8(labels[at + 1]);
        // The label may carry an ampersand for its mnemonic, which is taken out before the
        // comparison with the plain name.
        home.erase(std::remove(home.begin(), home.end(), '&'), home.end());
        EXPECT_EQ(home, "Home");
        EXPECT_EQ(U8(labels[at + 2]), " ") << "an entry without a name";
        break;
    }
}

} // namespace
