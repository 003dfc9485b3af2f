// A new game in the current tab (from the dialog's choices and from the shown position) and
// the tourney runner's paths through the in-memory tabs: where the game goes, its players,
// date, rules, view and clocks, what a refused game leaves, and when a tourney starts no game.
#include <gtest/gtest.h>

#include "CommandScript.h"
#include "FixedTourney.h"
#include "IdlePasses.h"
#include "ScriptedPlayers.h"
#include "commands/PlayCommands.h"
#include "foundation/Clock.h"
#include "records/GameContest.h"
#include "records/Property.h"

namespace {

int Int(Node node, int prop)
{
    int value = 0;
    return node.QueryIntProp(prop, value) ? value : -2;
}

class NewGameTest : public TreeCommandTest
{
protected:
    void SetUp() override
    {
        TreeCommandTest::SetUp();
        SetOptionForTest(Opt::SaveEachMove, 0);
        SetOptionForTest(Opt::ShowPassResignDialog, 0);
    }

    // A fresh user interface and collection files.
    void Fresh()
    {
        m_ui.reset();
        m_files.reset();
        m_files = std::make_unique<InstalledFiles>();
    }
    // A game in collection file 0 of the current tab; new games asked for no file go to 3.
    Node OpenInFile(const char* sgf)
    {
        if (!m_files)
            Fresh();
        Node root = Open(sgf);
        m_files->AddFile({root});
        Tab().fileCount = 1;
        Tab().newGamesFile = 3;
        return root;
    }
    HeadlessTab& Tab() { return Ui().HeadlessTabs().Tab(Ui().GetCurrentTab()); }

    std::unique_ptr<InstalledFiles> m_files;
};

TEST_F(NewGameTest, TheDialogsGameGoesIntoItsFileWithPlayersDateRulesAndClocks)
{
    struct Row
    {
        const char* what;
        bool computerTimeOnly;
        bool recordOnly;
        bool separateFile;
        int file;
        int blackLeft;
        int tm;
    };
    const Row rows[] = {
        {"both sides timed", false, false, false, 0, 600000, 600000},
        {"computer time only", true, false, false, 0, -1, 300000},
        {"separate file", false, false, true, 3, 600000, 600000},
        {"record only", false, true, false, 0, -1, -2},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        Fresh();
        auto players = std::make_unique<NamedListPlayers>();
        players->Add(WideString(u"Beta"), {P("gg")});
        Ui().AddPlayerFactory(std::move(players));
        Node old = OpenInFile("(;GM[1]FF[4]SZ[19];B[pd])");
        ASSERT_TRUE(Run<NewGameCmd>(GameSettings(9, 0, 6.5, 0), WideString(u"Ann"), WideString(u"Beta"),
                                    PlayerTime{10, 25, 10}, PlayerTime{5, 25, 10}, WideString(u"Japanese"),
                                    row.computerTimeOnly, row.recordOnly, row.separateFile));
        Node root = Ui().GetCurrentGame();
        ASSERT_TRUE(root && root.IsRoot());
        EXPECT_NE(root, old);
        ASSERT_EQ(Tab().newGames.size(), 1u);
        EXPECT_EQ(Tab().newGames[0].second, row.file);
        EXPECT_EQ(Tab().games.Count(), 2);
        EXPECT_EQ(Int(root, Prop::SZ), 9);
        EXPECT_EQ(Text(root, Prop::RU), "Japanese");
        GameContest& record = Ui().Record();
        EXPECT_EQ(record.Clock().GetTimeLeft(BLACK), row.blackLeft);
        EXPECT_EQ(Int(root, Prop::TM), row.tm);
        if (row.recordOnly)
        {
            EXPECT_EQ(Text(root, Prop::PB), "-");
            EXPECT_EQ(Text(root, Prop::DT), "-");
            EXPECT_FALSE(record.HasPlayer(WHITE));
            EXPECT_NE(record.Clock().GetState(), GameClock::Running);
            EXPECT_FALSE(record.IsGameInPlay(root));
            continue;
        }
        EXPECT_EQ(Text(root, Prop::PB), "Ann");
        EXPECT_EQ(Text(root, Prop::PW), "Beta");
        WideString today;
        GetTodayText(today);
        EXPECT_EQ(Text(root, Prop::DT), U8(today));
        EXPECT_FALSE(record.HasPlayer(BLACK));
        EXPECT_TRUE(record.HasPlayer(WHITE));
        EXPECT_EQ(record.Clock().GetTimeLeft(WHITE), 300000);
        EXPECT_EQ(Text(root, Prop::OT), "25 / 10");
        EXPECT_EQ(Int(root, Prop::OM), 25);
        EXPECT_EQ(Int(root, Prop::OP), 600000);
        EXPECT_EQ(record.Clock().GetState(), GameClock::Running);
        EXPECT_TRUE(record.IsGameInPlay(root));
        record.StopClock();
    }
    EXPECT_TRUE(TakeFailures().empty());
}

TEST_F(NewGameTest, AGameTheTabRefusesChangesNothingButTheFilter)
{
    Node old = OpenInFile("(;GM[1]FF[4]SZ[19];B[pd])");
    Ui().Record().GoToNode(old.FirstChild(), false, -1);
    Tab().newGamesFile = -1;
    Tab().filterOn = true;
    EXPECT_FALSE(Run<NewGameCmd>(GameSettings(9, 0, 6.5, 0), WideString(u"Ann"), WideString(u"Bob"),
                                 PlayerTime{10, 0, 0}, PlayerTime{10, 0, 0}, WideString(u"Japanese"), false, false,
                                 true));
    EXPECT_FALSE(Tab().filterOn);
    EXPECT_EQ(Ui().GetCurrentGame(), old.FirstChild());
    EXPECT_EQ(Tab().games.Count(), 1);
    EXPECT_TRUE(Tab().newGames.empty());
    EXPECT_EQ(Ui().Record().Clock().GetState(), GameClock::Stopped);
    EXPECT_EQ(Ui().SavedSgf(), "(;GM[1]FF[4]SZ[19]\r\n;B[pd])\r\n\r\n");
}

TEST_F(NewGameTest, AGameFromThePositionTakesTheBoardRulesAndViewWithoutPlayers)
{
    for (bool withView : {true, false})
    {
        SCOPED_TRACE(withView ? "with view" : "without view");
        Fresh();
        Node old = OpenInFile("(;GM[1]FF[4]SZ[13]RU[Chinese]PB[Ann]VW[aa:ee];B[cc];W[dd])");
        Ui().Record().GoToNode(old.FirstChild().FirstChild(), false, -1);
        Tab().guessing = true;
        NewGameCmd fromPosition(&Ui(), withView);
        ASSERT_TRUE(Ui().Perform(fromPosition));
        Node root = Ui().GetCurrentGame();
        ASSERT_NE(root, old);
        EXPECT_FALSE(Ui().IsGuessing());
        EXPECT_EQ(Tab().newGames.at(0).second, 0);
        EXPECT_EQ(Int(root, Prop::SZ), 13);
        EXPECT_EQ(Text(root, Prop::RU), "Chinese");
        EXPECT_EQ(Text(root, Prop::PB), "-");
        EXPECT_FALSE(root.HasChild());
        CellList view;
        EXPECT_EQ(root.GetListProp(Prop::VW, view), withView);
        EXPECT_EQ(view.Length(), withView ? 25 : 0);
        EXPECT_NE(Ui().Record().Clock().GetState(), GameClock::Running);
    }
}

// ---- The tourney runner on the in-memory tabs

class TourneyPathsTest : public NewGameTest
{
protected:
    // Makes a tourney tab current, with the two list players (Alpha plays Black).
    HeadlessTab& TourneyTab(std::vector<int> alpha = {P("cc")}, std::vector<int> beta = {P("gg")})
    {
        auto players = std::make_unique<NamedListPlayers>();
        players->Add(WideString(u"Alpha"), std::move(alpha));
        players->Add(WideString(u"Beta"), std::move(beta));
        Ui().AddPlayerFactory(std::move(players));
        int tab = Ui().HeadlessTabs().AddTab(TabKind::Tourney, WideString(u"Tourney"));
        Ui().SwitchGamesTab(tab);
        return Tab();
    }
};

TEST_F(TourneyPathsTest, OnlyATourneyTabRunsATourneyAndOnlyAFileStartsAGame)
{
    FixedTourney settings;
    // A games tab: nothing happens.
    Open("(;GM[1]FF[4]SZ[9])");
    EXPECT_TRUE(Run<TourneyCmd>(settings, false));
    EXPECT_FALSE(Ui().IsTourneyRunning());
    EXPECT_EQ(Tab().games.Count(), 1);
    EXPECT_EQ(Tab().tourney, nullptr);

    // A tourney tab that can take no game runs, but no game starts and nothing is counted.
    HeadlessTab& tab = TourneyTab();
    tab.newGamesFile = -1;
    EXPECT_TRUE(Run<TourneyCmd>(settings, false));
    EXPECT_TRUE(Ui().IsTourneyRunning());
    EXPECT_EQ(tab.games.Count(), 0);
    ASSERT_NE(tab.tourney, nullptr);
    EXPECT_EQ(tab.tourney->GamesStarted(), 0);
    EXPECT_FALSE(Ui().Record().HasPlayer(BLACK));
}

TEST_F(TourneyPathsTest, StartingGivesTheFirstGameItsPlayersCommentAndTimeAndResumingGoesOn)
{
    HeadlessTab& tab = TourneyTab();
    FixedTourney settings;
    settings.games = 1;
    ASSERT_TRUE(Run<TourneyCmd>(settings, false));
    ASSERT_EQ(tab.games.Count(), 1);
    Node root = tab.games.At(0);
    EXPECT_EQ(Ui().GetCurrentGame(), root);
    EXPECT_EQ(Text(root, Prop::PB), "Alpha");
    EXPECT_EQ(Text(root, Prop::PW), "Beta");
    EXPECT_EQ(Text(root, Prop::GC), "Club tourney");
    EXPECT_EQ(Int(root, Prop::BL), 60000);
    EXPECT_EQ(Int(root, Prop::WL), 60000);
    EXPECT_TRUE(Ui().Record().HasPlayer(BLACK) && Ui().Record().HasPlayer(WHITE));
    // One game asked for: it plays on, but the tourney no longer runs. The settings the
    // command held were copied; the tab counts in its own copy.
    EXPECT_FALSE(Ui().IsTourneyRunning());
    EXPECT_EQ(tab.tourney->GamesStarted(), 1);
    EXPECT_EQ(settings.started, 0);
    Ui().Record().StopClock();
    Ui().Record().DeletePlayers();

    // Resuming goes to the end of the tab's last game and runs its clock, with no new game.
    Node last = root.NewChild(false);
    last.SetMove(MakeMove(P("ee"), BLACK), false);
    Ui().Record().GoToNode(root, false, -1);
    ASSERT_TRUE(Run<TourneyCmd>(settings, true));
    EXPECT_EQ(tab.games.Count(), 1);
    EXPECT_EQ(Ui().GetCurrentGame(), last);
    EXPECT_TRUE(Ui().IsTourneyRunning());
    EXPECT_EQ(Ui().Record().Clock().GetState(), GameClock::Running);
    EXPECT_TRUE(Ui().Record().HasPlayer(BLACK) && Ui().Record().HasPlayer(WHITE));
    Ui().Record().StopClock();
}

// The points of a column of the 9 x 9 board, from its top.
std::vector<int> Column(char column)
{
    std::vector<int> points;
    for (char row = 'a'; row <= 'i'; ++row)
        points.push_back(P(std::string{column, row}.c_str()));
    return points;
}

// A programs' game that ends by passes is counted from the guessed dead stones and territory;
// its result names a winner only when that count is finished. Black's wall on the D column
// fences off the left side in both games.
TEST_F(TourneyPathsTest, AProgramsGameEndedByPassesNamesAWinnerOnlyFromAFinishedCount)
{
    struct Row
    {
        const char* what;
        char whiteColumn;
        bool winner;
    };
    const Row rows[] = {
        // Every empty point touches a stone: the left is Black's, the right White's, E is dame.
        {"walls side by side", 'f', true},
        // The F and G columns touch no stone: a part of the board still to be played.
        {"open ground between the walls", 'i', false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        Fresh();
        TourneyTab(Column('d'), Column(row.whiteColumn));
        FixedTourney settings;
        settings.games = 1;
        ASSERT_TRUE(Run<TourneyCmd>(settings, false));
        const Node root = Ui().GetCurrentGame();
        ASSERT_TRUE(root);
        IdlePasses passes(Ui());
        ASSERT_TRUE(passes.UntilTourneyEnds(2000));
        // Nine stones each, then a pass and its answer.
        int moves = 0;
        for (Node n = root.FirstChild(); n; n = n.FirstChild())
            moves += n.HasMove() ? 1 : 0;
        EXPECT_EQ(moves, 20);
        // The left side is Black's in the count either way.
        const Node end = root.GetNodeInDirection(Direction::EndOfLine);
        PointSet black;
        end.GetPointSetProp(Prop::TB, black);
        EXPECT_TRUE(black.Contains(P("aa")) && black.Contains(P("ci")));
        const std::string result = Text(root, Prop::RE);
        if (row.winner)
            EXPECT_EQ(result, "W+6.5");
        else
            EXPECT_TRUE(result.empty() || result == "-") << result;
        Ui().Record().StopClock();
        Ui().Record().DeletePlayers();
    }
}

} // namespace
