// Command execution through the user interface: the flag tests, the legal-position refusal,
// automatic replay, the catch-alls, and the state the user interface keeps for commands.
#include <gtest/gtest.h>

#include "CommandScript.h"
#include "ProbeCommand.h"
#include "board/Point.h"
#include "foundation/Options.h"
#include "records/Property.h"

namespace {

// The comment sits on White's first move, so navigation tests have a first node without a comment
// and a second one with it.
const char* Game = "(;GM[1]FF[4]SZ[19];B[dd];W[pp]C[a comment];B[dp];W[pd])";
// A black stone in the corner whose only liberties are taken by white setup stones.
const char* ZeroLiberties = "(;GM[1]FF[4]SZ[19]AB[aa]AW[ab][ba];B[dd])";

// An in-memory server connection. The availability it reports is fixed at 3 whatever was sent to
// it, so a test can tell that a reading came from the link. Disconnect only flips the public flag,
// which tests set beforehand and read back afterwards.
class ConnectedLink : public ServerLink
{
public:
    bool IsConnected() const override { return connected; }
    int GetAvailability() const override { return 3; }
    bool SendAvailability(int) override { return true; }
    void Disconnect() override { connected = false; }
    bool connected = true;
};

// One row of the flag table: the command's flags word, whether a game is open, whether the link
// reports a connection, and whether the command may run.
struct EnableCase
{
    uint32_t flags;
    bool game;
    bool connected;
    bool expected;
};

class EnableTable : public CommandTest, public ::testing::WithParamInterface<EnableCase>
{
};

TEST_P(EnableTable, FlagsDecideBeforeTheCommandIsAsked)
{
    const EnableCase& c = GetParam();
    ConnectedLink link;
    link.connected = c.connected;
    Ui().HeadlessTabs().SetServerLink(&link);
    if (c.game)
        Ui().OpenSgf(Game);
    // IsEnabled and Perform have to agree on every row. The counters then show that asking alone
    // runs nothing: after both calls an allowed command has been performed and refreshed once, a
    // refused one not at all.
    ProbeCounts counts;
    ProbeCommand command(&Ui(), c.flags, counts);
    EXPECT_EQ(Ui().IsEnabled(command), c.expected);
    EXPECT_EQ(Ui().Perform(command), c.expected);
    EXPECT_EQ(counts.performed, c.expected ? 1 : 0);
    EXPECT_EQ(counts.afterPerform, c.expected ? 1 : 0);
    // The link lives on this function's stack while the user interface lasts until TearDown, so it
    // is detached before it goes out of scope.
    Ui().HeadlessTabs().SetServerLink(nullptr);
}

// Flags 0 needs an open game, and a connection does not make up for a missing one. With 8 set the
// game is no longer needed. With 16 set a connection is needed even when a game is open. The bits
// combine: 24 is 8 + 16, so it runs without a game but only while connected.
INSTANTIATE_TEST_SUITE_P(Flags, EnableTable,
                         ::testing::Values(EnableCase{0, false, true, false}, EnableCase{0, true, false, true},
                                           EnableCase{8, false, false, true}, EnableCase{12, false, false, true},
                                           EnableCase{1, false, true, false}, EnableCase{16, true, false, false},
                                           EnableCase{16, true, true, true}, EnableCase{24, false, false, false},
                                           EnableCase{24, false, true, true}));

TEST_F(CommandTest, ADisabledCommandIsNeitherPerformedNorRefreshed)
{
    Ui().OpenSgf(Game);
    ProbeCounts counts;
    ProbeCommand command(&Ui(), 0, counts);
    // The flags are satisfied because a game is open, so the refusal here comes from the command's
    // own answer, which Perform asks for exactly once.
    command.enabled = false;
    EXPECT_FALSE(Ui().Perform(command));
    EXPECT_EQ(counts.enabledAsked, 1);
    EXPECT_EQ(counts.performed, 0);
    EXPECT_EQ(counts.afterPerform, 0);

    // Answering false is not the same as being refused: the command ran, so the refresh follows
    // although Perform returns false. The counters carry on from the first attempt, and the
    // keep-awake count of 1 covers both attempts.
    command.enabled = true;
    command.result = false;
    EXPECT_FALSE(Ui().Perform(command));
    EXPECT_EQ(counts.performed, 1);
    EXPECT_EQ(counts.afterPerform, 1);
    EXPECT_EQ(Ui().KeepAwakeCount(), 1);
}

TEST_F(CommandTest, LegalPositionCommandIsRefusedWhileABlockHasNoLiberties)
{
    // The option starts at 0 so that the 1 found after the refusal can only come from the refusal
    // itself.
    SetOptionForTest(Opt::ShowZeroLibBlocks, 0);
    Ui().OpenSgf(ZeroLiberties);
    std::string before = Ui().SavedSgf();
    ASSERT_FALSE(Ui().DisplayBoard().AllBlocksHaveLiberties());

    ProbeCounts counts;
    ProbeCommand command(&Ui(), CmdFlag::NeedsLegalPosition, counts);
    // This would move the current node if it ran. It stays unused for this command, as the
    // performed count of 0 shows.
    command.onPerform = [&] { Ui().Record().GoToNode(Ui().GetCurrentGame().FirstChild(), false, -1); };
    EXPECT_FALSE(Ui().Perform(command));
    EXPECT_EQ(counts.performed, 0);
    // Unlike a disabled command, one refused for the position still gets its refresh, after
    // message 501 has been shown and the display of such blocks switched on.
    EXPECT_EQ(counts.afterPerform, 1);
    EXPECT_EQ(Ui().MessageIds(), std::vector<int>({501}));
    EXPECT_EQ(Ui().Messages()[0].flags, 16);
    EXPECT_EQ(GetOption(Opt::ShowZeroLibBlocks), 1);
    // The options command saved the option, so a restart shows such blocks too.
    EXPECT_EQ(StoredOption("ShowZeroLibBlocks"), 1);
    // The refusal may change options but not the game, so the saved text must match the copy taken
    // before the command.
    EXPECT_EQ(Ui().SavedSgf(), before);

    // The same command without flag 1 runs on that position.
    ProbeCommand free(&Ui(), 0, counts);
    EXPECT_TRUE(Ui().Perform(free));
    // The single message is the one left from the refusal, so this run added none.
    EXPECT_EQ(Ui().MessageIds().size(), 1u);
}

TEST_F(CommandTest, CommandsEndAutomaticReplayUnlessTheyKeepIt)
{
    Ui().OpenSgf(Game);
    ProbeCounts counts;
    ProbeCommand keeper(&Ui(), 0, counts);
    keeper.keepsAutoMode = true;
    ProbeCommand failing(&Ui(), 0, counts);
    failing.result = false;

    // Started with true, the replay counts as a solution replay as well, so both states can be
    // followed through the two commands.
    Ui().StartAutoReplay(true);
    EXPECT_TRUE(Ui().Perform(keeper));
    EXPECT_TRUE(Ui().IsAutoReplay());
    EXPECT_TRUE(Ui().IsSolutionReplay());

    // Replay ends even though this command reports failure; what decides is whether the command
    // keeps automatic mode, not its result.
    EXPECT_FALSE(Ui().Perform(failing));
    EXPECT_FALSE(Ui().IsAutoReplay());
    EXPECT_FALSE(Ui().IsSolutionReplay());
}

TEST_F(CommandTest, ExceptionsBecomeFailureReportsNamingTheCommand)
{
    Ui().OpenSgf(Game);
    struct Case
    {
        ProbeCommand::Throw at;
        bool named;
        const char* report;
        bool performResult;
    };
    // A throw while performing or while being asked gives false, whereas a throw in the later
    // refresh leaves the result true. A command that gives no name is reported by the method
    // alone, without the dot and suffix.
    const Case cases[] = {
        {ProbeCommand::InPerform, true, "UserInterface::Perform.ProbeCmd", false},
        {ProbeCommand::InPerform, false, "UserInterface::Perform", false},
        // The command's own answer stands when only the refresh after it failed.
        {ProbeCommand::InAfterPerform, true, "UserInterface::Perform.ProbeCmd", true},
        {ProbeCommand::InIsEnabled, true, "UserInterface::IsEnabled.ProbeCmd", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.report);
        ProbeCounts counts;
        ProbeCommand command(&Ui(), 0, counts);
        command.throwAt = c.at;
        command.named = c.named;
        EXPECT_EQ(Ui().Perform(command), c.performResult);
        // Taking the reports empties the queue, so each case sees only its own.
        std::vector<std::string> failures = TakeFailures();
        ASSERT_EQ(failures.size(), 1u);
        // Only the end of the report is compared, so text in front of it does not matter. The
        // length test must come first: the subtraction is unsigned, and a report shorter than the
        // expected ending would wrap to a huge start position, for which compare throws.
        EXPECT_TRUE(failures[0].size() >= strlen(c.report) &&
                    failures[0].compare(failures[0].size() - strlen(c.report), std::string::npos, c.report) == 0)
            << failures[0];
        // The refresh is counted before it throws, so that case shows 1. A throw in either earlier
        // stage means the refresh is never reached.
        EXPECT_EQ(counts.afterPerform, c.at == ProbeCommand::InAfterPerform ? 1 : 0);
    }

    ProbeCounts counts;
    ProbeCommand checked(&Ui(), 0, counts);
    checked.checked = true;
    EXPECT_TRUE(Ui().IsChecked(checked));
    // The command would still answer true, but an exception while asking makes the answer false.
    checked.throwAt = ProbeCommand::InIsChecked;
    EXPECT_FALSE(Ui().IsChecked(checked));
    std::vector<std::string> failures = TakeFailures();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("UserInterface::IsChecked.ProbeCmd"), std::string::npos);
    // Depth is back at zero after all the throws above, so none of them left a change guard open.
    EXPECT_EQ(GameChangeGuard::Depth(), 0);
}

TEST_F(CommandTest, ListRefreshFlagFiltersTheCurrentTabAgain)
{
    Ui().OpenSgf(Game);
    ProbeCounts counts;
    ProbeCommand plain(&Ui(), 0, counts);
    ProbeCommand refreshing(&Ui(), CmdFlag::RefreshGamesList, counts);
    // The plain command goes first: the count staying at 0 shows that an ordinary command does not
    // touch the list, so the later 1 belongs to the flagged one.
    Ui().Perform(plain);
    EXPECT_EQ(Ui().HeadlessTabs().Tab(0).summaryCount, 0);
    Ui().Perform(refreshing);
    EXPECT_EQ(Ui().HeadlessTabs().Tab(0).summaryCount, 1);
}

TEST_F(CommandTest, TheCurrentGameStaysAmongTheShownGames)
{
    std::vector<Node> games = Ui().OpenSgf("(;GM[1]SZ[19];B[aa])(;GM[1]SZ[19];B[bb])");
    // The second game is made current so that the deletion below removes the very game being
    // shown.
    Ui().Record().GoToNode(games[1].FirstChild(), false, 1);
    ProbeCounts counts;
    ProbeCommand removing(&Ui(), CmdFlag::NoGameNeeded, counts);
    removing.onPerform = [&] { Ui().Record().Games().DeleteGames({1}, false, false); };
    EXPECT_TRUE(Ui().Perform(removing));
    EXPECT_EQ(Ui().GetCurrentGame().Root(), games[0]);

    // After the first deletion the remaining game has index 0. Removing it leaves nothing to fall
    // back to, so the current node becomes null.
    removing.onPerform = [&] { Ui().Record().Games().DeleteGames({0}, false, false); };
    EXPECT_TRUE(Ui().Perform(removing));
    EXPECT_TRUE(Ui().GetCurrentGame().IsNull());
}

TEST_F(CommandTest, SwitchingPastTheLastTabGoesToTheFirst)
{
    HeadlessGamesTabs& tabs = Ui().HeadlessTabs();
    int problems = tabs.AddTab(TabKind::Problems, W("Problems"));
    EXPECT_TRUE(Ui().SwitchGamesTab(problems));
    EXPECT_EQ(Ui().GetCurrentTabKind(), TabKind::Problems);
    // TabCount() is one more than the last valid index, which is the value a "next tab" step
    // produces from the last tab.
    EXPECT_TRUE(Ui().SwitchGamesTab(tabs.TabCount()));
    EXPECT_EQ(Ui().GetCurrentTab(), 0);
    // The wrapped switch loads its tab like a direct one, and the loads are recorded in the order
    // of the switches.
    EXPECT_EQ(Ui().LoadedTabs(), std::vector<int>({problems, 0}));
}

TEST_F(CommandTest, PendingMouseModeComesBackOnceAfterAPlayMode)
{
    Ui().OpenSgf(Game);
    Ui().SetMouseMode(16);
    Ui().SavePendingMouseMode();
    // Asking for a play mode while 16 is pending gives 16 instead and uses up the pending value,
    // so the same request made again ends in mode 0.
    Ui().SetMouseMode(MouseMode::PlayBlack);
    EXPECT_EQ(Ui().GetMouseMode(), 16);
    EXPECT_EQ(Ui().GetPendingMouseMode(), 0);
    Ui().SetMouseMode(MouseMode::PlayBlack);
    EXPECT_EQ(Ui().GetMouseMode(), 0);

    // A play mode is never kept as the pending mode.
    Ui().SavePendingMouseMode();
    EXPECT_EQ(Ui().GetPendingMouseMode(), 0);
}

TEST_F(CommandTest, MouseModesRememberMarkingModesAndTheLabelEditor)
{
    Ui().OpenSgf(Game);
    EXPECT_TRUE(Ui().SetMouseMode(MouseMode::Labels));
    EXPECT_FALSE(Ui().LabelEditorClosed());
    // Leaving the label mode closes the editor and hands it NO_MOVE as its last point. Mode 7 is
    // remembered both in the user interface and in the option.
    EXPECT_FALSE(Ui().SetMouseMode(7));
    EXPECT_TRUE(Ui().LabelEditorClosed());
    EXPECT_EQ(Ui().GetBoardMarkMode(), 7);
    EXPECT_EQ(GetOption(Opt::MarkBoardMode), 7);
    EXPECT_EQ(Ui().LabelEditorPoints().back(), NO_MOVE);

    // Marking and territory modes are remembered separately: 13 goes to the territory mode and its
    // option, while the board marking mode stays at 7.
    Ui().SetMouseMode(13);
    EXPECT_EQ(Ui().GetTerritoryMode(), 13);
    EXPECT_EQ(GetOption(Opt::MarkTerrMode), 13);
    EXPECT_TRUE(Ui().Record().IsTerritoryMode());
    EXPECT_EQ(Ui().GetBoardMarkMode(), 7);
}

TEST_F(CommandTest, EnteringATerritoryModeStoresOnlyAScoreCountedAtTheNode)
{
    // The first move inherits its parent's value; it has no territory of its own, so nothing
    // is counted there and the inherited value must not be copied into it.
    std::vector<Node> games = Ui().OpenSgf("(;SZ[9]V[56];B[aa];W[bb]TB[cc][dd])");
    Node first = games[0].FirstChild();
    // The node has to be current before the mode changes, because entering the territory mode
    // looks at the current node.
    Ui().Record().GoToNode(first, false, -1);
    Ui().SetMouseMode(10);
    EXPECT_FALSE(first.HasProp(Prop::V));

    // The second move holds territory: its counted score is written.
    Ui().SetMouseMode(MouseMode::PlayBlack);
    // The play mode set just above leaves the territory mode, so mode 11 is entered afresh at this
    // node.
    Node second = first.FirstChild();
    Ui().Record().GoToNode(second, false, -1);
    Ui().SetMouseMode(11);
    ASSERT_TRUE(second.HasProp(Prop::V));
    int32_t score = 0;
    bool computed = false;
    // The stored value is compared with what the record reports for the node, not with a fixed
    // number.
    ASSERT_TRUE(Ui().Record().GetScore(true, score, computed));
    EXPECT_TRUE(computed);
    EXPECT_EQ(second.GetIntProp(Prop::V), score);
}

TEST_F(CommandTest, FileModifiedFollowsTheCollectionFile)
{
    EXPECT_FALSE(Ui().IsFileModified());
    std::vector<Node> games = Ui().OpenSgf("(;GM[1]SZ[19];B[aa])(;GM[1]SZ[19];B[bb])");
    // A game that lies in no file counts as modified.
    EXPECT_TRUE(Ui().IsFileModified());

    HeadlessCollectionFiles files;
    SetCollectionFiles(&files);
    // Only the first game is put into the file; from here on the modified state is that of the
    // file, set and cleared through the user interface.
    files.AddFile({games[0]});
    EXPECT_FALSE(Ui().IsFileModified());
    Ui().SetFileModified(true);
    EXPECT_TRUE(Ui().IsFileModified());
    Ui().SetFileModified(false);
    EXPECT_FALSE(Ui().IsFileModified());
    // The installed object is local to this test, so it is taken out before it is destroyed.
    SetCollectionFiles(nullptr);
}

TEST_F(CommandTest, AfterNavigateStopsReplayAtACommentWhenAsked)
{
    SetOptionForTest(Opt::StopAtComment, 1);
    std::vector<Node> games = Ui().OpenSgf(Game);
    Ui().StartAutoReplay(false);
    Ui().Record().GoToNode(games[0].FirstChild(), false, -1);
    // White is to play after B[dd], hence the white play mode. This node has no comment, so replay
    // goes on.
    Ui().AfterNavigate(false);
    EXPECT_TRUE(Ui().IsAutoReplay());
    EXPECT_EQ(Ui().GetMouseMode(), MouseMode::PlayWhite);

    Ui().Record().GoToNode(games[0].FirstChild().FirstChild(), false, -1);
    // This node carries the comment, so replay stops. Black would move next, yet with true as the
    // argument the mouse mode stays as it was.
    Ui().AfterNavigate(true);
    EXPECT_FALSE(Ui().IsAutoReplay());
    EXPECT_EQ(Ui().GetMouseMode(), MouseMode::PlayWhite);
}

TEST(SearchStatusText, ShowsRateDepthAndStatus)
{
    struct Case
    {
        SearchStatusFigures figures;
        const char16_t* text;
    };
    // The rate is count * 1000 / time, so 1234 in 500 gives 2468 per second; a time of 0 gives a
    // rate of 0 and no division. The second depth figure is padded to two digits, turning 5 and 7
    // into 5.07. The last field adds the U.
    const Case cases[] = {
        {{1234, 500, 5, 7, false}, u" E=1234 (2468/s) D=5.07"},
        {{1234, 0, 5, 12, true}, u" E=1234 (0/s) U D=5.12"},
        {{0, 10, 0, 0, false}, u" E=0 (0/s) D=0.00"},
    };
    for (const Case& c : cases)
    {
        WideString text;
        FormatSearchStatus(c.figures, text);
        EXPECT_EQ(U8(text), U8(WideString(c.text)));
    }
}

TEST_F(CommandTest, TacticsTargetsOfAConnectionNeedOneSquareBlock)
{
    const char* position = "(;GM[1]FF[4]SZ[19]AB[dd][de][pp]AW[qq]TR[dd][pp])";
    Ui().OpenSgf(position);
    CellList blocks;
    bool shown = false;
    // The stones on dd and de touch and form one block, so the triangles on dd and pp name two
    // blocks.
    EXPECT_TRUE(Ui().GetTacticsTargets(1, blocks, shown));
    EXPECT_EQ(blocks.Length(), 2);
    // Connection with two triangle blocks and no square: the two blocks stand.
    EXPECT_TRUE(Ui().GetTacticsTargets(4, blocks, shown));
    EXPECT_FALSE(shown);

    // Three triangle blocks and no square do not say which blocks to connect. The call fails,
    // shows message 503 and sets the last argument to tell the caller that a message was already
    // given.
    Ui().OpenSgf("(;GM[1]FF[4]SZ[19]AB[dd][pp][jj]AW[qq]TR[dd][pp][jj])");
    EXPECT_FALSE(Ui().GetTacticsTargets(4, blocks, shown));
    EXPECT_TRUE(shown);
    EXPECT_EQ(Ui().MessageIds(), std::vector<int>({503}));
}

TEST_F(CommandTest, PastedGamesGoToATabThatTakesGames)
{
    EXPECT_FALSE(Ui().PasteGames());
    Ui().SetClipboardText("no game here");
    EXPECT_FALSE(Ui().PasteGames());

    HeadlessGamesTabs& tabs = Ui().HeadlessTabs();
    int server = tabs.AddTab(TabKind::Server, W("Server"));
    // With the server tab current, the paste has to switch to tab 0, put both games there and show
    // the first.
    ASSERT_TRUE(Ui().SwitchGamesTab(server));
    Ui().SetClipboardText("(;GM[1]SZ[19];B[aa];W[bb])(;GM[1]SZ[19];B[cc])");
    EXPECT_TRUE(Ui().PasteGames());
    EXPECT_EQ(Ui().GetCurrentTab(), 0);
    ASSERT_EQ(tabs.Tab(0).games.Count(), 2);
    Node shown = Ui().GetCurrentGame();
    ASSERT_FALSE(shown.IsNull());
    EXPECT_EQ(shown.Root(), tabs.Tab(0).games.At(0).Root());
    // The roots are copied first because clearing the array loses the way to them. The test
    // deletes the trees itself, so this array must not own them.
    std::vector<Node> roots;
    for (int i = 0; i < 2; ++i)
        roots.push_back(tabs.Tab(0).games.At(i).Root());
    // The record must let go of its current node before the tree holding it is deleted.
    Ui().Record().GoToNode(Node(), false, -1);
    tabs.Tab(0).games.Clear();
    for (Node root : roots)
        root.DeleteTree();
}

TEST_F(CommandTest, ServerConnectionStateGoesThroughTheServerTab)
{
    HeadlessGamesTabs& tabs = Ui().HeadlessTabs();
    // Without a link nothing can be disconnected or sent, and availability reads 0. Asking to
    // connect still succeeds, by starting the server tab.
    EXPECT_FALSE(Ui().SetConnected(false));
    EXPECT_EQ(Ui().GetAvailability(), 0);
    EXPECT_FALSE(Ui().SetAvailability(2));
    EXPECT_TRUE(Ui().SetConnected(true));
    EXPECT_EQ(tabs.ServerStarts(), 1);

    ConnectedLink link;
    tabs.SetServerLink(&link);
    EXPECT_TRUE(Ui().IsConnected());
    EXPECT_EQ(Ui().GetAvailability(), 3);
    EXPECT_TRUE(Ui().SetAvailability(2));
    // Already connected, the request succeeds without a second start, so the count stays at 1.
    EXPECT_TRUE(Ui().SetConnected(true));
    EXPECT_EQ(tabs.ServerStarts(), 1);
    EXPECT_TRUE(Ui().SetConnected(false));
    EXPECT_FALSE(link.connected);
    EXPECT_FALSE(Ui().IsConnected());
    tabs.SetServerLink(nullptr);
}

// A user interface whose built-in collection is the given text in place of the one compiled in.
class OtherCollectionUi : public HeadlessUserInterface
{
public:
    explicit OtherCollectionUi(const char* text) : m_text(text) {}

protected:
    const char* BuiltInCollectionText() override { return m_text; }

private:
    // Only the pointer is kept, so the text must outlive this object, as string literals do.
    const char* m_text;
};

TEST_F(CommandTest, TheBuiltInCollectionLoadsOnceAndOnlyForNine)
{
    GamesArray& global = Ui().HeadlessTabs().GlobalGames();
    for (int kind : {0, 13, 19})
        EXPECT_FALSE(Ui().LoadBuiltInCollection(kind)) << kind;
    EXPECT_EQ(global.Count(), 0);

    // The player asks for kind 9 when it looks for library games of a 9x9 board.
    SetOptionForTest(Opt::PlayerUsesLibrary, 1);
    // Passing true loads the collection when the array is still empty, so this call does the one
    // load of the test.
    EXPECT_EQ(Ui().GetLibraryGames(9, true), &global);
    const int loaded = global.Count();
    ASSERT_GE(loaded, 24);
    EXPECT_EQ(global.At(0).GetRootIntField(Prop::SZ), 9);
    EXPECT_FALSE(Ui().LoadBuiltInCollection(9));
    EXPECT_EQ(global.Count(), loaded);

    // Once per run: emptied (the headless array frees its games), it is not filled again.
    ASSERT_TRUE(global.OwnsTrees());
    global.Clear();
    EXPECT_FALSE(Ui().LoadBuiltInCollection(9));
    EXPECT_EQ(global.Count(), 0);
    // Being refused for another board size or for a second load is no error, so no message
    // appears.
    EXPECT_TRUE(Ui().Messages().empty());
}

TEST_F(CommandTest, ABuiltInCollectionThatDoesNotReadIsToldOnce)
{
    // The last text holds one complete game before the broken one. It must still add nothing, so a
    // collection is taken whole or not at all.
    const char* texts[] = {
        "",
        "(;GM[1]FF[4]SZ[9]BR[8k];S[eeccgg",
        "(;GM[1]FF[4]SZ[9]BR[8k];S[eeccgg])\n(;GM[1]FF[4]SZ[9]BR[8k];S[eecc",
    };
    for (const char* text : texts)
    {
        // Each text needs a new user interface because one instance tries the load only once. The
        // failed try counts too: the second call returns false without a second message.
        OtherCollectionUi ui(text);
        EXPECT_FALSE(ui.LoadBuiltInCollection(9)) << text;
        EXPECT_FALSE(ui.LoadBuiltInCollection(9)) << text;
        EXPECT_EQ(ui.HeadlessTabs().GlobalGames().Count(), 0) << text;
        ASSERT_EQ(ui.Messages().size(), 1u) << text;
        EXPECT_EQ(ui.Messages()[0].id, 530);
        EXPECT_EQ(ui.Messages()[0].flags, MsgBox::ErrorIcon);
    }
}

TEST_F(CommandTest, LibraryGamesByBoardSize)
{
    HeadlessGamesTabs& tabs = Ui().HeadlessTabs();
    SetOptionForTest(Opt::PlayerUsesLibrary, 0);
    EXPECT_EQ(Ui().GetLibraryGames(19, true), nullptr);

    SetOptionForTest(Opt::PlayerUsesLibrary, 1);
    // Passing false still returns the array but leaves it unloaded, as the empty list of loaded
    // tabs confirms further down for the library tab.
    EXPECT_EQ(Ui().GetLibraryGames(9, false), &tabs.GlobalGames());
    // No library tab yet, and sizes between 9 and 13 have no library.
    EXPECT_EQ(Ui().GetLibraryGames(19, true), nullptr);
    int library = tabs.AddTab(TabKind::Library, W("Library"));
    // Size 11 gets null even now that a library tab exists, while 13 and 19 share that tab's
    // array.
    EXPECT_EQ(Ui().GetLibraryGames(11, true), nullptr);
    EXPECT_EQ(Ui().GetLibraryGames(19, false), &tabs.Tab(library).games);
    EXPECT_TRUE(Ui().LoadedTabs().empty());
    // An empty library is loaded when asked.
    EXPECT_EQ(Ui().GetLibraryGames(13, true), &tabs.Tab(library).games);
    EXPECT_EQ(Ui().LoadedTabs(), std::vector<int>({library}));
}

} // namespace
