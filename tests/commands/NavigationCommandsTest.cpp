// Navigation commands driven through the headless user interface: direction steps over a
// branching game, the library continuation and guess counting of "Next Move", the go-to
// history, the stone search, games of a tab and files, and the replay speeds.
#include "CommandScript.h"

#include <gtest/gtest.h>

#include "board/Point.h"
#include "commands/NavigationCommands.h"
#include "commands/UserInterface.h"
#include "foundation/Failure.h"
#include "records/GameContest.h"

namespace {

// The games differ in name, so GameName can tell them apart, and in length: a and b end at "0+2",
// c already at "0+1".
const char* ThreeNamedGames = "(;GN[a];B[cc];W[dd])(;GN[b];B[ee];W[ff])(;GN[c];B[gg])";

class NavigationCommandsTest : public TreeCommandTest
{
protected:
    // The name is read at the root whatever node is shown, so it can be asked for in the middle of
    // a game. A root without GN leaves the string as it was built, empty.
    std::string GameName()
    {
        WideString name;
        Ui().GetCurrentGame().Root().GetTextProp(Prop::GN, name);
        return U8(name);
    }
};

TEST_F(NavigationCommandsTest, DirectionStepsOverABranchingGame)
{
    struct Case
    {
        const char* from;
        int direction;
        const char* to;
    };
    // The two children of "0+2" are "0+3" and "0+2#2", and NextAlternative goes round: from the
    // first to the second and from the second back to the first. MainLine climbs from "0+2#2+2" to
    // "0+2", the last node shared with the main line, whereas EndOfMainLine goes on to the leaf
    // "0+5". NextPreorder from that leaf enters the variation at "0+2#2", and PrevPreorder undoes
    // exactly that step.
    const Case cases[] = {
        {"0+2", Direction::FirstChild, "0+3"},
        {"0+5", Direction::Start, "0"},
        {"0+1", Direction::EndOfLine, "0+5"},
        {"0+2#2+2", Direction::MainLine, "0+2"},
        {"0+2#2+2", Direction::EndOfMainLine, "0+5"},
        {"0+2#2+2", Direction::PrevAlternative, "0+2#2+1#2"},
        {"0+3", Direction::NextAlternative, "0+2#2"},
        {"0+2#2", Direction::NextAlternative, "0+3"},
        {"0+1", Direction::NextBranch, "0+2"},
        {"0+5", Direction::PrevBranch, "0+2"},
        {"0+5", Direction::NextPreorder, "0+2#2"},
        {"0+2#2", Direction::PrevPreorder, "0+5"},
    };
    Open(BranchingGame);
    for (const Case& c : cases)
    {
        // Each case sets its own start, so a wrong landing in one does not carry over into the
        // next.
        GoTo(c.from);
        EXPECT_TRUE(Run<GoInDirectionCmd>(c.direction)) << c.from << " " << c.direction;
        EXPECT_EQ(Where(), c.to) << c.from << " in direction " << c.direction;
    }
}

TEST_F(NavigationCommandsTest, PreviousMoveAtTheRootStaysAndStillRestoresThePlayMode)
{
    Open(BranchingGame);
    // Set beforehand so that the last check has a mode to see replaced: PlayBlack must be back
    // although the step went nowhere.
    Ui().SetMouseMode(7);
    EXPECT_FALSE(Enabled<GoInDirectionCmd>(Direction::Parent));
    // Performed anyway (as the idle step would), the command keeps the game where it is.
    GoInDirectionCmd step(&Ui(), Direction::Parent);
    // Calling Perform on the command itself passes by the enabled check that Run goes through,
    // which would have refused it at the root.
    EXPECT_TRUE(step.Perform());
    EXPECT_EQ(Where(), "0");
    EXPECT_EQ(Ui().GetMouseMode(), MouseMode::PlayBlack);
}

TEST_F(NavigationCommandsTest, TenMovesBackStopsAtTheRootAndForwardIsDisabledAtALeaf)
{
    // Eight moves, fewer than the ten a step asks for, so both directions have to stop early: back
    // from "0+8" at the root, and forward from the root at "0+8".
    Open("(;SZ[9];B[aa];W[ba];B[ca];W[da];B[ea];W[fa];B[ga];W[ha])");
    GoTo("0+8");
    EXPECT_TRUE(Run<GoInDirectionCmd>(Direction::Back10));
    EXPECT_EQ(Where(), "0");
    EXPECT_TRUE(Run<GoInDirectionCmd>(Direction::Forward10));
    EXPECT_EQ(Where(), "0+8");
    // A short step is still a step, but with no child at all the command is disabled, and Run then
    // returns false instead of performing it.
    EXPECT_FALSE(Enabled<GoInDirectionCmd>(Direction::Forward10));
    EXPECT_FALSE(Run<GoInDirectionCmd>(Direction::Forward10));
}

TEST_F(NavigationCommandsTest, FindDirectionsStayEnabledAcrossGamesWhenAllGamesAreSearched)
{
    SetOptionForTest(Opt::FindAllGames, 0);
    // Both games are a bare root. No node comes before or after it inside its own game, so a find
    // direction can be enabled only by reaching into another game.
    Open("(;GN[a])(;GN[b])");
    EXPECT_FALSE(Enabled<GoInDirectionCmd>(Direction::NextPreorder));
    SetOption(Opt::FindAllGames, 1);
    // The two backward directions are expected on as well, although the first game of the tab is
    // the one shown.
    for (int d : {Direction::PrevPreorder, Direction::NextPreorder, Direction::PrevVariationsFirst,
                  Direction::NextVariationsFirst})
        EXPECT_TRUE(Enabled<GoInDirectionCmd>(d)) << d;
    // Directions that are not find steps keep looking at the current game only, so the option
    // makes no difference to them.
    EXPECT_FALSE(Enabled<GoInDirectionCmd>(Direction::FirstChild));
    EXPECT_FALSE(Enabled<GoInDirectionCmd>(Direction::NextLeaf));
}

TEST_F(NavigationCommandsTest, NextMoveAtALeafPlaysTheOnlyLibraryContinuationMarkedA)
{
    Open(BranchingGame);
    GoTo("0+5");
    // At a leaf there is no child to go to; the shown match is what makes FirstChild available
    // here. Without it the command is disabled at "0+5".
    Ui().HeadlessTabs().Tab(0).matchingShown = true;
    EXPECT_TRUE(Enabled<GoInDirectionCmd>(Direction::FirstChild));

    const int a = MakePoint(2, 2);
    const int b = MakePoint(8, 8);
    // A reference into the record, so the labels written below are the ones the command reads.
    // They stand in for the result of a library search.
    RecordDisplayData& data = Ui().Record().DisplayData();

    // Two continuations marked A, or none: nothing is played.
    data.ClearPoints();
    data.labels[a] = u"`A";
    data.labels[b] = u"`A";
    EXPECT_FALSE(Run<GoInDirectionCmd>(Direction::FirstChild));
    data.ClearPoints();
    // A single continuation is not enough: it has to carry the letter A.
    data.labels[b] = u"`B";
    EXPECT_FALSE(Run<GoInDirectionCmd>(Direction::FirstChild));
    EXPECT_EQ(Where(), "0+5");
    // The refused attempts must not leave a new node behind, which looking at the path alone would
    // not show.
    EXPECT_FALSE(Ui().GetCurrentGame().HasChild());

    // The B label from above is still there, so this also shows that other letters do not get in
    // the way of a single A.
    data.labels[a] = u"`A";
    EXPECT_TRUE(Run<GoInDirectionCmd>(Direction::FirstChild));
    EXPECT_EQ(Where(), "0+6");
    // The move is added as a new sixth node below the old leaf, in the colour whose turn it is,
    // here white.
    EXPECT_EQ(Ui().GetCurrentGame().GetMove(), MakeMove(a, WHITE));
}

// The four steps are 0 to 1, back to 0, 0 to 1 again, and 1 to 2. The first counts a guess and
// leaves property 236 on the root; the third finds it there and counts nothing; the fourth counts
// for "0+1". That makes 2. The mark sits on the node that was left, so "0+2", where the walk ends,
// has none.
TEST_F(NavigationCommandsTest, LookingAtTheNextMoveInGuessModeCountsOneWrongGuessPerNode)
{
    // Starts the count at a known 0, so that the 2 expected below is the whole total.
    SetOptionForTest(Opt::GuessWrong, 0);
    Open(BranchingGame);
    Ui().HeadlessTabs().Tab(0).guessing = true;
    EXPECT_TRUE(Run<GoInDirectionCmd>(Direction::FirstChild));
    EXPECT_TRUE(Run<GoInDirectionCmd>(Direction::Parent));
    EXPECT_TRUE(Run<GoInDirectionCmd>(Direction::FirstChild));
    EXPECT_TRUE(Run<GoInDirectionCmd>(Direction::FirstChild));
    EXPECT_EQ(GetOption(Opt::GuessWrong), 2);
    EXPECT_TRUE(At("0").HasProp(236));
    EXPECT_TRUE(At("0+1").HasProp(236));
    EXPECT_FALSE(At("0+2").HasProp(236));
}

TEST_F(NavigationCommandsTest, LookingAtTheNextMoveWhileSolvingMarksTheProblemMissed)
{
    HeadlessGamesTabs& tabs = Ui().HeadlessTabs();
    const int problems = tabs.AddTab(TabKind::Problems, W("Problems"));
    // Done before Open so that the game lands in the problems tab, the one whose solvingProblems
    // flag is set next.
    tabs.SetCurrentTab(problems);
    Open(BranchingGame);
    tabs.Tab(problems).solvingProblems = true;
    GoTo("0+2");
    // Stepping back shows nothing new, so HO must still be absent. Checking this first proves that
    // the mark found later comes from the step forward.
    EXPECT_TRUE(Run<GoInDirectionCmd>(Direction::Parent));
    EXPECT_FALSE(At("0").HasProp(Prop::HO));
    GoTo("0");
    // The mark goes on the root, though the game itself moves on to "0+1" as usual.
    EXPECT_TRUE(Run<GoInDirectionCmd>(Direction::FirstChild));
    EXPECT_TRUE(At("0").HasProp(Prop::HO));
    EXPECT_EQ(Where(), "0+1");
}

// The byte is judged right after SetNavigationFlag, with no command performed: FirstChild leaves
// it at 0 and the three other directions tried set it to 1.
TEST_F(NavigationCommandsTest, OnlyNextMoveLeavesTheProblemNavigationByteAlone)
{
    Open(BranchingGame);
    uint8_t flag = 0;
    GoInDirectionCmd next(&Ui(), Direction::FirstChild);
    next.SetNavigationFlag(&flag);
    EXPECT_EQ(flag, 0);
    for (int d : {Direction::Parent, Direction::NextPreorder, Direction::Start})
    {
        // Cleared in every round; otherwise the 1 from the previous direction would let this one
        // pass untested.
        flag = 0;
        GoInDirectionCmd other(&Ui(), d);
        other.SetNavigationFlag(&flag);
        EXPECT_EQ(flag, 1) << d;
    }
}

TEST_F(NavigationCommandsTest, HistoryGoesBackAndForwardUntilANewStep)
{
    Open(BranchingGame);
    // Opening a game is not a step of the history, so there is nothing to go back to yet.
    EXPECT_FALSE(Enabled<UndoGoToCmd>());
    EXPECT_TRUE(Run<GoInDirectionCmd>(Direction::EndOfLine));
    EXPECT_TRUE(Run<GoInDirectionCmd>(Direction::PrevBranch));
    EXPECT_EQ(Where(), "0+2");
    EXPECT_FALSE(Enabled<RedoGoToCmd>());

    // The places visited are "0", "0+5" and "0+2". Two steps back lead through "0+5" to "0", and
    // one forward returns to "0+5", with "0+2" still ahead.
    EXPECT_TRUE(Run<UndoGoToCmd>());
    EXPECT_EQ(Where(), "0+5");
    EXPECT_TRUE(Run<UndoGoToCmd>());
    EXPECT_EQ(Where(), "0");
    EXPECT_TRUE(Enabled<RedoGoToCmd>());
    EXPECT_TRUE(Run<RedoGoToCmd>());
    EXPECT_EQ(Where(), "0+5");

    // A fresh step from the middle of the history drops what lay ahead, so "0+2" can no longer be
    // reached by RedoGoToCmd.
    EXPECT_TRUE(Run<GoInDirectionCmd>(Direction::Parent));
    EXPECT_FALSE(Enabled<RedoGoToCmd>());
    EXPECT_FALSE(Run<RedoGoToCmd>());
    EXPECT_EQ(Where(), "0+4");
}

TEST_F(NavigationCommandsTest, GoingToAChildKeepsTheReplayAnyOtherNodeStopsIt)
{
    Open(BranchingGame);
    Ui().StartAutoReplay(false);
    // "0+1" is a child of the root shown, just where the replay would go next, so the replay runs
    // on. "0+2#2" is not a child of "0+1", and going there stops it.
    EXPECT_TRUE(Run<GoToNodeCmd>(At("0+1")));
    EXPECT_TRUE(Ui().IsAutoReplay());
    EXPECT_TRUE(Run<GoToNodeCmd>(At("0+2#2")));
    EXPECT_FALSE(Ui().IsAutoReplay());
    EXPECT_EQ(Where(), "0+2#2");

    // Null leaves the game; the user interface then shows the first game of the tab where it
    // was left.
    Node root = At("0");
    EXPECT_TRUE(Run<GoToNodeCmd>(Node()));
    EXPECT_EQ(Where(), "0+2#2");
    // The root was fetched before the game was left and still leads to the same tree, so its first
    // child can be gone to directly.
    EXPECT_TRUE(Run<GoToNodeCmd>(root.FirstChild()));
    EXPECT_EQ(Where(), "0+1");
}

TEST_F(NavigationCommandsTest, GoToMoveNumberFollowsTheMainLine)
{
    Open(BranchingGame);
    // This node is itself five moves deep, in the variation. Move 4 is nevertheless looked up on
    // the main line and gives "0+4", not the node just above.
    GoTo("0+2#2+2");
    EXPECT_TRUE(Run<GoToMoveNumberCmd>(4));
    EXPECT_EQ(Where(), "0+4");
    // A number past the end is no error: the step succeeds and stops at the last node, "0+5".
    EXPECT_TRUE(Run<GoToMoveNumberCmd>(40));
    EXPECT_EQ(Where(), "0+5");
}

TEST_F(NavigationCommandsTest, StoneSearchFindsTheNodeThatPlacedAStone)
{
    // Point gc is played twice, as move 4 of the main line by white and as move 3 in the variation
    // by black. That lets the later searches show which line is looked at first. The stone at aa
    // is setup in the root and belongs to no move.
    Open("(;SZ[9]AB[aa];B[cc];W[gg](;B[cg];W[gc];B[ee])(;B[gc];W[cg]))");
    const int aa = MakePoint(1, 1);
    const int cc = MovePoint(At("0+1").GetMove());
    const int gc = MovePoint(At("0+4").GetMove());
    const int ee = MovePoint(At("0+5").GetMove());
    const int empty = MakePoint(9, 9);

    GoTo("0+5");
    GoToMoveCmd toCc(&Ui(), cc, true);
    int colour = 0;
    // Starts as true so that the false expected below must have been written by the search.
    bool offLine = true;
    EXPECT_EQ(toCc.GetMoveNumber(&colour, &offLine), 1);
    EXPECT_EQ(colour, BLACK);
    EXPECT_FALSE(offLine);
    // A setup stone is reported with move number 0 and still gives its colour. The second pointer
    // may be null when the caller does not care about the line.
    EXPECT_EQ(GoToMoveCmd(&Ui(), aa, true).GetMoveNumber(&colour, nullptr), 0);
    EXPECT_EQ(colour, BLACK);
    EXPECT_TRUE(Ui().Perform(toCc));
    EXPECT_EQ(Where(), "0+1");

    // From the root the first-child line is searched only when the node is to be shown.
    GoTo("0");
    EXPECT_FALSE(GoToMoveCmd(&Ui(), ee, false).FindStoneNode());
    EXPECT_EQ(GoToMoveCmd(&Ui(), ee, true).GetMoveNumber(nullptr, nullptr), 5);

    // With automatic markup the children at gg come first, so gc is the variation's move;
    // without it the main line below is searched.
    GoTo("0+2");
    Ui().Record().SetMarkupFlags(0);
    EXPECT_TRUE(Run<GoToMoveCmd>(gc, true));
    EXPECT_EQ(Where(), "0+2#2");
    GoTo("0+2");
    Ui().Record().SetMarkupFlags(2);
    bool off = false;
    EXPECT_EQ(GoToMoveCmd(&Ui(), gc, true).GetMoveNumber(nullptr, &off), 4);
    EXPECT_FALSE(off);
    // The variation shown here never plays ee, so the search falls back to the main line, finds
    // move 5 there and reports it as off the current line.
    GoTo("0+2#2+1");
    EXPECT_EQ(GoToMoveCmd(&Ui(), ee, true).GetMoveNumber(nullptr, &off), 5);
    EXPECT_TRUE(off);

    // None of the searches above may beep, not even the one that found nothing; only performing
    // the command on a point without a stone does, and it leaves the node shown alone.
    EXPECT_TRUE(Ui().Beeps().empty());
    EXPECT_FALSE(Run<GoToMoveCmd>(empty, true));
    EXPECT_EQ(Ui().Beeps(), std::vector<int>{0});
    EXPECT_EQ(Where(), "0+2#2+1");
}

TEST_F(NavigationCommandsTest, NextAndPreviousGameWrapAndRememberWhereEachGameWasLeft)
{
    Open(ThreeNamedGames);
    EXPECT_TRUE(Enabled<GoToNextGameCmd>(false, false, false));
    EXPECT_EQ(GameName(), "a");
    // The first argument chooses the direction, true for backwards. From a, the first game, that
    // wraps to c, and the next step forward wraps to a again.
    EXPECT_TRUE(Run<GoToNextGameCmd>(true, false, false));
    EXPECT_EQ(GameName(), "c");
    EXPECT_TRUE(Run<GoToNextGameCmd>(false, false, false));
    EXPECT_EQ(GameName(), "a");
    GoTo("0+2");
    EXPECT_TRUE(Run<GoToNextGameCmd>(false, false, false));
    EXPECT_EQ(GameName(), "b");
    // Game b has not been visited yet, so it opens at its root; going back to a restores "0+2",
    // where it was left.
    EXPECT_EQ(Where(), "0");
    EXPECT_TRUE(Run<GoToNextGameCmd>(true, false, false));
    EXPECT_EQ(GameName(), "a");
    EXPECT_EQ(Where(), "0+2");
    // To the root, or to the end of the game.
    EXPECT_TRUE(Run<GoToNextGameCmd>(true, false, true));
    // Passes through c and returns to a. Without the last argument this would show "0+2" again,
    // the remembered node; with it the game opens at its root.
    EXPECT_TRUE(Run<GoToNextGameCmd>(false, false, true));
    EXPECT_EQ(Where(), "0");
    EXPECT_TRUE(Run<GoToNextGameCmd>(false, true, false));
    EXPECT_EQ(GameName(), "b");
    EXPECT_EQ(Where(), "0+2");
}

TEST_F(NavigationCommandsTest, GoingToTheGameAlreadyShownChangesNothing)
{
    Open(ThreeNamedGames);
    GamesArray* games = Ui().GetCurrentTabGames();
    GoTo("0+1");
    // Asking for the game on show returns false and keeps the node, even with the last argument
    // set.
    EXPECT_FALSE(Run<GoToGameCmd>(games, 0, false, true));
    EXPECT_EQ(Where(), "0+1");
    // Indexes count from 0, so with three games 7 is out of range and is refused in the same way;
    // 2 is the last game, c.
    EXPECT_FALSE(Run<GoToGameCmd>(games, 7, false, false));
    EXPECT_TRUE(Run<GoToGameCmd>(games, 2, false, false));
    EXPECT_EQ(GameName(), "c");
    EXPECT_EQ(Ui().Record().GetGameIndex(), 2);
}

TEST_F(NavigationCommandsTest, GamesStartAtTheirSetupOrWhereTheyStart)
{
    // Game b has its setup stones in the root itself, so it starts at "0". In c the root carries
    // only the name and the stones follow one node later.
    Open("(;GN[a];B[cc])(;GN[b]AB[aa]AW[ba];B[cc])(;GN[c];AB[aa][bb];W[cc])");
    GamesArray* games = Ui().GetCurrentTabGames();
    EXPECT_TRUE(Run<GoToGameCmd>(games, 1, false, false));
    EXPECT_EQ(Where(), "0");
    // An empty root above the setup node: the game starts at the setup.
    EXPECT_TRUE(Run<GoToGameCmd>(games, 2, false, false));
    EXPECT_EQ(GameName(), "c");
    EXPECT_EQ(Where(), "0+1");
}

TEST_F(NavigationCommandsTest, AServerGameCannotBeLeftWhilePlayingAndOpensAtItsEnd)
{
    HeadlessGamesTabs& tabs = Ui().HeadlessTabs();
    const int server = tabs.AddTab(TabKind::Server, W("Server"));
    tabs.SetCurrentTab(server);
    Open(ThreeNamedGames);
    GamesArray* games = Ui().GetCurrentTabGames();
    EXPECT_TRUE(Run<GoToGameCmd>(games, 1, false, false));
    EXPECT_EQ(GameName(), "b");
    // In the other tabs a game not yet visited opens at its start; in the server tab the same
    // arguments lead to the last node.
    EXPECT_EQ(Where(), "0+2");

    Ui().Record().MarkGameInPlay(Ui().GetCurrentGame(), 0);
    Ui().Record().RunClock(true);
    // The rest depends on the game counting as being played, which takes both the mark and the
    // running clock, so the test stops here if that is not so.
    ASSERT_EQ(Ui().GetPlayMode(), 1);
    EXPECT_FALSE(Run<GoToNextGameCmd>(false, false, false));
    EXPECT_EQ(GameName(), "b");
    // The refusal is explained through a pending error and not through the failure list. It must
    // be present before its id can be read.
    std::optional<PendingError> message = TakePendingError();
    ASSERT_TRUE(message);
    EXPECT_EQ(message->id, 580);
    Ui().Record().RunClock(false);
}

TEST_F(NavigationCommandsTest, GoToFileShowsTheFirstGameOfTheFileOrNone)
{
    std::vector<Node> roots = Ui().OpenSgf(ThreeNamedGames);
    InstalledFiles files;
    // File 0 holds game b alone; file 1 holds a and c, so the order of the files differs from the
    // order of the games in the tab.
    files.AddFile({roots[1]});
    files.AddFile({roots[0], roots[2]});

    // The second argument is a position in the list, not a file number: position 1 of {1, 0} is
    // file 0, whose first game is b, and position 0 is file 1, whose first game is a.
    EXPECT_TRUE(Run<GoToFileCmd>(std::vector<int>{1, 0}, 1));
    EXPECT_EQ(GameName(), "b");
    EXPECT_TRUE(Run<GoToFileCmd>(std::vector<int>{1, 0}, 1));
    EXPECT_EQ(GameName(), "b");
    EXPECT_TRUE(Run<GoToFileCmd>(std::vector<int>{1, 0}, 0));
    EXPECT_EQ(GameName(), "a");
    GoTo("0+1");
    // File 4 was never added. Naming it is accepted and reports nothing, unlike a position outside
    // the list below.
    EXPECT_TRUE(Run<GoToFileCmd>(std::vector<int>{4}, 0));
    EXPECT_TRUE(TakeFailures().empty());

    // A position outside the list is reported and changes nothing.
    GoTo("0+2");
    // Run still returns true; the mistake shows only in the failure report, which names the
    // position 2 it was given.
    EXPECT_TRUE(Run<GoToFileCmd>(std::vector<int>{1, 0}, 2));
    EXPECT_EQ(GameName(), "a");
    EXPECT_EQ(Where(), "0+2");
    std::vector<std::string> failures = TakeFailures();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("GoToFileCmd::Perform(2)"), std::string::npos) << failures[0];
}

TEST_F(NavigationCommandsTest, ReplayDelayStepsStayOnRoundValues)
{
    struct Case
    {
        int delay;
        bool slower;
        int result;
    };
    // From 3000 to 3600 and on to 4320 each slower step adds a fifth, and from 500 to 400 a faster
    // one takes a fifth away. Near a round value the step lands on it instead: 4500 and a fifth
    // would be 5400, yet 5000 is expected, and 9999 goes to 10000. A step back need not undo a
    // step: 10000 to 12000 and back is even, but 11000 goes down to 8000. A delay of 4 gets no
    // shorter.
    const Case cases[] = {
        {9999, true, 10000}, {10000, true, 12000}, {10000, false, 8000}, {4, false, 4},
        {4000, false, 3000}, {3000, true, 3600}, {3600, true, 4320}, {500, false, 400},
        {11000, false, 8000}, {4500, true, 5000}, {12000, false, 10000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AutoSpeedCmd::StepDelay(c.delay, c.slower), c.result) << c.delay << (c.slower ? " slower" : " faster");
}

TEST_F(NavigationCommandsTest, ReplaySpeedCommandsSetAndSaveTheDelayOfTheCurrentSpeed)
{
    SetOptionForTest(Opt::AutoReplaySetting, 1);
    SetOptionForTest(Opt::AutoReplaySpeedFast, 9999);
    Open(BranchingGame);
    // Choosing a speed changes the setting and saves it at once, so both the running value and the
    // stored one are checked.
    EXPECT_TRUE(Run<AutoSpeedCmd>(2));
    EXPECT_EQ(Ui().GetAutoReplaySpeed(), 2);
    EXPECT_EQ(StoredOption("AutoReplaySetting"), 2);
    AutoSpeedCmd fast(&Ui(), 2);
    AutoSpeedCmd slow(&Ui(), 0);
    EXPECT_TRUE(Ui().IsChecked(fast));
    EXPECT_FALSE(Ui().IsChecked(slow));
    // Slower and Faster leave the chosen speed as it is and change the delay kept for it, here the
    // fast one: 9999 goes to 10000, and then down to 8000.
    EXPECT_TRUE(Run<AutoSpeedCmd>(AutoSpeedCmd::Slower));
    EXPECT_EQ(GetOption(Opt::AutoReplaySpeedFast), 10000);
    EXPECT_EQ(StoredOption("AutoReplaySpeedFast"), 10000);
    EXPECT_TRUE(Run<AutoSpeedCmd>(AutoSpeedCmd::Faster));
    EXPECT_EQ(GetOption(Opt::AutoReplaySpeedFast), 8000);
}

TEST_F(NavigationCommandsTest, AutoReplayTogglesAndNeedsSomewhereToGo)
{
    // Both options offer a way on from a leaf, so they start at 0 and are later turned on one at a
    // time.
    SetOptionForTest(Opt::AutoReplayFind, 0);
    SetOptionForTest(Opt::FindAllGames, 0);
    Open(BranchingGame);
    // The same command object is performed twice: the first time starts the replay, the second
    // stops it.
    AutoReplayCmd toggle(&Ui());
    EXPECT_TRUE(Ui().Perform(toggle));
    EXPECT_TRUE(Ui().IsAutoReplay());
    EXPECT_TRUE(Ui().IsChecked(toggle));
    EXPECT_TRUE(Ui().Perform(toggle));
    EXPECT_FALSE(Ui().IsAutoReplay());

    GoTo("0+5");
    EXPECT_FALSE(Ui().IsEnabled(toggle));
    EXPECT_FALSE(Enabled<AutoSpeedCmd>(0));
    // Replaying by find goes on in tree order.
    SetOption(Opt::AutoReplayFind, 1);
    EXPECT_TRUE(Ui().IsEnabled(toggle));
    // Turned off again before the other is set, so that each option is shown to be enough by
    // itself.
    SetOption(Opt::AutoReplayFind, 0);
    SetOption(Opt::FindAllGames, 1);
    EXPECT_TRUE(Ui().IsEnabled(toggle));
}

} // namespace
