// A computer tourney in the library's tourney tab: two scripted players on their own worker
// threads play the games through the headless user interface's idle passes, with colours
// swapped, start positions read from an openings file, and the stop at the game count; and
// what a tourney makes of a program nobody knows, an openings file that does not read, a
// series to go on with whose games are gone and a start from another kind of tab.
#include "LibraryTestSupport.h"

#include <algorithm>
#include <limits>

#include "IdlePasses.h"
#include "ScriptedPlayers.h"
#include "commands/PlayCommands.h"
#include "foundation/Clock.h"
#include "library/GamesTab.h"
#include "records/GameContest.h"
#include "records/Property.h"

namespace {

class TourneyRunnerTest : public LibraryTest
{
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        SetOptionForTest(Opt::SaveEachMove, 0);
        SetOptionForTest(Opt::ShowPassResignDialog, 0);
        SetOptionForTest(Opt::BeepAfterComputerMove, 0);
        m_tabs = std::make_unique<GameTabCollection>(*m_files);
        m_tabUi = std::make_unique<HeadlessUserInterface>(*m_tabs);
        // Each plays its one point, then passes; a pass is answered with a pass.
        auto players = std::make_unique<NamedListPlayers>();
        players->Add(W("Alpha"), {P("ee")});
        players->Add(W("Beta"), {P("ef")});
        m_tabUi->AddPlayerFactory(std::move(players));
        m_tab = m_tabs->AddTourneyTab(m_tabUi.get());
        ASSERT_GE(m_tab, 0);
        ASSERT_TRUE(m_tabUi->SwitchGamesTab(m_tab));
        m_passes = std::make_unique<IdlePasses>(*m_tabUi);
    }
    void TearDown() override
    {
        m_passes.reset();
        m_tabUi.reset();
        m_tabs.reset();
        LibraryTest::TearDown();
    }

    GamesArray& Games() { return m_tabs->Tab(m_tab)->Games().Games(); }

    // Idle passes until the tourney has stopped and its last game is over (bounded).
    bool PlayUntilStopped() { return m_passes->UntilTourneyEnds(4000); }

    std::unique_ptr<GameTabCollection> m_tabs;
    std::unique_ptr<HeadlessUserInterface> m_tabUi;
    std::unique_ptr<IdlePasses> m_passes;
    int m_tab = -1;
};

TEST_F(TourneyRunnerTest, ThreeGamesWithSwappedColoursAndStartPositionsStopAtTheCount)
{
    const WideString openings =
        WriteFile("openings.sgf", "(;GM[1]FF[4]SZ[9]GN[First]AB[cc]AW[gg])(;GM[1]FF[4]SZ[9]GN[Second]AB[cg]AW[gc])");
    TourneySettings settings(3, 0.5, W("Alpha"), W("Beta"), openings, W("Club tourney"), true, 0);
    settings.colorLetter = true;
    ASSERT_EQ(settings.OpeningGames().size(), 2u);
    TourneyCmd tourney(m_tabUi.get(), settings, false);
    ASSERT_TRUE(m_tabUi->Perform(tourney));
    EXPECT_TRUE(m_tabUi->IsTourneyRunning());
    ASSERT_TRUE(PlayUntilStopped());

    // The finished last game starts no other, however many idle passes follow.
    for (int i = 0; i < 5; ++i)
        m_passes->Pass();
    ASSERT_EQ(Games().Count(), 3);
    auto* tab = dynamic_cast<TourneyGamesTab*>(m_tabs->Tab(m_tab));
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->settings.started, 3);
    EXPECT_EQ(settings.started, 0);

    struct Expected
    {
        const char* name;
        const char* black;
        const char* white;
        const char* setupBlack;
        // Black's point and White's answer (each player's own point).
        const char* blackMove;
        const char* whiteMove;
    };
    const Expected games[] = {
        {"FirstB", "Alpha", "Beta", "cc", "ee", "ef"},
        {"FirstW", "Beta", "Alpha", "cc", "ef", "ee"},
        {"SecondB", "Alpha", "Beta", "cg", "ee", "ef"},
    };
    WideString today;
    GetTodayText(today);
    std::vector<Node> roots;
    for (int i = 0; i < Games().Count(); ++i)
        roots.push_back(Games().At(i).Root());
    std::sort(roots.begin(), roots.end(), [](Node a, Node b) { return GameName(a) < GameName(b); });
    for (int i = 0; i < 3; ++i)
    {
        const Expected& e = games[i];
        Node root = roots[i];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(GameName(root), e.name);
        EXPECT_EQ(Text(root, Prop::PB), e.black);
        EXPECT_EQ(Text(root, Prop::PW), e.white);
        EXPECT_EQ(Text(root, Prop::GC), "Club tourney");
        EXPECT_EQ(Text(root, Prop::DT), U8(today));
        PointSet black;
        ASSERT_TRUE(root.GetPointSetProp(Prop::AB, black));
        EXPECT_TRUE(black.Contains(P(e.setupBlack)));
        // 15 minutes on a 9 x 9 board, halved by the time factor.
        int left = 0;
        EXPECT_TRUE(root.QueryIntProp(Prop::BL, left) && left == 450000) << left;
        EXPECT_TRUE(root.QueryIntProp(Prop::WL, left) && left == 450000) << left;
        // Black's point, White's answer, two passes.
        std::vector<int> moves;
        for (Node n = root.FirstChild(); n; n = n.FirstChild())
            if (n.HasMove())
                moves.push_back(MovePoint(n.GetMove()));
        EXPECT_EQ(moves, (std::vector<int>{P(e.blackMove), P(e.whiteMove), PASS_MOVE, PASS_MOVE}));
        // Four stones on an open board leave no territory to count: no result.
        EXPECT_EQ(Text(root, Prop::RE), "-");
        EXPECT_EQ(MoveColour(root.FirstChild().GetMove()), BLACK);
        // Every game went into the file of the first.
        EXPECT_EQ(m_files->IndexOfGame(root), m_files->IndexOfGame(roots[0]));
    }
    EXPECT_TRUE(TakeFailures().empty());
}

// A start position with a very long TM and the largest time factor: the clocks get the most
// milliseconds they hold instead of a wrapped-around time.
TEST_F(TourneyRunnerTest, AVeryLongTimeFillsTheClockWithoutWrappingAround)
{
    const WideString openings = WriteFile("long.sgf", "(;SZ[9]GN[Long]TM[36000])");
    TourneySettings settings(1, TourneySettings::MaxTimeFactor, W("Alpha"), W("Beta"), openings, WideString(), false, 0);
    EXPECT_EQ(settings.SecondsPerGame(), 600 * 60 * 100) << "ten hours, factor 100";
    TourneyCmd tourney(m_tabUi.get(), settings, false);
    ASSERT_TRUE(m_tabUi->Perform(tourney));
    ASSERT_EQ(Games().Count(), 1);
    Node root = Games().At(0).Root();
    int left = 0;
    EXPECT_TRUE(root.QueryIntProp(Prop::BL, left) && left == std::numeric_limits<int>::max()) << left;
    EXPECT_TRUE(root.QueryIntProp(Prop::WL, left) && left == std::numeric_limits<int>::max()) << left;
    ASSERT_TRUE(PlayUntilStopped());
}

// Nobody marks dead stones between two programs: a game that ends by their passes is counted
// as the scoring mode starts a count and gets its result, here two walls that split the board
// into equal areas, so the komi decides. The series stopped as its one game started, yet the
// board stays out of the scoring mode as in any game of the tourney.
TEST_F(TourneyRunnerTest, AGameOfTwoProgramsIsCountedWhenItEnds)
{
    const WideString openings = WriteFile(
        "walls.sgf", "(;SZ[9]KM[0.5]AB[da][db][dc][dd][de][df][dg][dh][di]AW[fa][fb][fc][fd][fe][ff][fg][fh][fi])");
    TourneySettings settings(1, 1.0, W("Alpha"), W("Beta"), openings, WideString(), false, 0);
    TourneyCmd tourney(m_tabUi.get(), settings, false);
    ASSERT_TRUE(m_tabUi->Perform(tourney));
    ASSERT_TRUE(PlayUntilStopped());
    ASSERT_EQ(Games().Count(), 1);
    Node root = Games().At(0).Root();
    EXPECT_EQ(Text(root, Prop::RE), "W+0.5");
    Node last = root;
    while (last.FirstChild())
        last = last.FirstChild();
    EXPECT_TRUE(last.HasProp(Prop::V));
    EXPECT_TRUE(last.HasProp(Prop::TB) && last.HasProp(Prop::TW));
    EXPECT_NE(m_tabUi->GetMouseMode(), MouseMode::Score);
}

// A program that no factory knows: its colour has no player and takes its moves from the
// user, while the other program plays on; the game ends as any other and the series goes on
// with the next game instead of waiting for a player that never comes.
TEST_F(TourneyRunnerTest, AProgramNoFactoryKnowsLeavesItsColourToTheUser)
{
    const WideString openings = WriteFile("open.sgf", "(;SZ[9]GN[Open])");
    TourneySettings settings(2, 1.0, W("Alpha"), W("Nobody Knows"), openings, WideString(), false, 0);
    TourneyCmd tourney(m_tabUi.get(), settings, false);
    ASSERT_TRUE(m_tabUi->Perform(tourney));
    ASSERT_EQ(Games().Count(), 1);
    Node root = Games().At(0).Root();
    EXPECT_TRUE(m_tabUi->Record().HasPlayer(BLACK));
    EXPECT_FALSE(m_tabUi->Record().HasPlayer(WHITE));
    EXPECT_EQ(Text(root, Prop::PB), "Alpha");
    EXPECT_EQ(Text(root, Prop::PW), "Nobody Knows");

    // Black's program plays its point; then the game waits for White, and idle passes go on.
    ASSERT_TRUE(m_passes->Until([&] { return root.FirstChild() && root.FirstChild().HasMove(); }, 100));
    for (int i = 0; i < 10; ++i)
        m_passes->Pass();
    EXPECT_EQ(m_tabUi->Record().GetColorToPlay(), WHITE);
    EXPECT_TRUE(m_tabUi->IsTourneyRunning());
    EXPECT_EQ(Games().Count(), 1);

    // The user passes for White, the program answers with a pass: the next game starts.
    PlayPassCmd pass(m_tabUi.get());
    ASSERT_TRUE(m_tabUi->Perform(pass));
    ASSERT_TRUE(m_passes->Until([&] { return Games().Count() == 2; }, 100));
    std::vector<int> moves;
    for (Node n = root.FirstChild(); n; n = n.FirstChild())
        if (n.HasMove())
            moves.push_back(MovePoint(n.GetMove()));
    EXPECT_EQ(moves, (std::vector<int>{P("ee"), PASS_MOVE, PASS_MOVE}));
    EXPECT_TRUE(m_tabUi->Record().HasPlayer(BLACK));
    EXPECT_FALSE(m_tabUi->Record().HasPlayer(WHITE));
    EXPECT_FALSE(m_tabUi->IsTourneyRunning()) << "the second of two games has started";
    StopSearchCmd stop(m_tabUi.get());
    m_tabUi->Perform(stop);
    EXPECT_TRUE(TakeFailures().empty());
}

// An openings file that does not read gives no openings: every game starts from the empty
// 19 x 19 board with the hour of a game without openings, times the factor.
TEST_F(TourneyRunnerTest, AnOpeningsFileThatDoesNotReadGivesEmptyFullBoards)
{
    const struct
    {
        const char* what;
        WideString path;
    } cases[] = {
        {"a missing file", W(m_folder + "/no such folder/openings.sgf")},
        {"a text that is no game record", WriteFile("notes.sgf", "Openings for the club: to be written.\n")},
        {"a binary file", WriteFile("binary.sgf", std::string("\x1f\x8b\x08\x00\xff\xfe\x00\x01", 8))},
    };
    int count = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        TourneySettings settings(1, 0.5, W("Alpha"), W("Beta"), c.path, W("Club"), true, 0);
        settings.colorLetter = true;
        EXPECT_TRUE(settings.OpeningGames().empty());
        TourneyCmd tourney(m_tabUi.get(), settings, false);
        ASSERT_TRUE(m_tabUi->Perform(tourney));
        ASSERT_EQ(Games().Count(), ++count);
        Node root = m_tabUi->GetCurrentGame().Root();
        int size = 0;
        EXPECT_TRUE(root.QueryIntProp(Prop::SZ, size) && size == 19) << size;
        EXPECT_EQ(m_tabUi->DisplayBoard().Size(), 19);
        EXPECT_FALSE(root.HasProp(Prop::AB) || root.HasProp(Prop::AW));
        EXPECT_EQ(Text(root, Prop::GN), "-") << "no opening, no name to add a colour letter to";
        int left = 0;
        EXPECT_TRUE(root.QueryIntProp(Prop::BL, left) && left == 1800000) << left;
        EXPECT_TRUE(root.QueryIntProp(Prop::WL, left) && left == 1800000) << left;
        EXPECT_EQ(Text(root, Prop::PB), "Alpha");
        EXPECT_EQ(Text(root, Prop::PW), "Beta");
        ASSERT_TRUE(PlayUntilStopped());
    }
}

// Going on with a series under way whose tab holds no game (its file gone): there is no game
// to go on with, so the series goes on with its next game and plays to its count.
TEST_F(TourneyRunnerTest, GoingOnWithoutAGameInTheTabStartsTheNextGame)
{
    const WideString openings =
        WriteFile("openings.sgf", "(;GM[1]FF[4]SZ[9]GN[First]AB[cc])(;GM[1]FF[4]SZ[9]GN[Second]AB[cg])");
    TourneySettings settings(3, 1.0, W("Alpha"), W("Beta"), openings, WideString(), true, 1);
    settings.colorLetter = true;
    TourneyCmd tourney(m_tabUi.get(), settings, true);
    ASSERT_TRUE(m_tabUi->Perform(tourney));
    ASSERT_EQ(Games().Count(), 1);
    EXPECT_TRUE(m_tabUi->IsTourneyRunning());
    ASSERT_TRUE(PlayUntilStopped());
    for (int i = 0; i < 5; ++i)
        m_passes->Pass();
    ASSERT_EQ(Games().Count(), 2);
    std::vector<std::string> names;
    for (int i = 0; i < Games().Count(); ++i)
        names.push_back(GameName(Games().At(i).Root()));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"FirstW", "SecondB"}));
}

// A tourney started while another kind of tab is current does nothing: no game, no players,
// and the tourney tab neither runs nor takes the settings.
TEST_F(TourneyRunnerTest, AStartOutsideATourneyTabDoesNothing)
{
    const int gamesTab = m_tabs->AddGamesTab(m_tabUi.get());
    ASSERT_GE(gamesTab, 0);
    ASSERT_TRUE(m_tabUi->SwitchGamesTab(gamesTab));
    TourneySettings settings(2, 1.0, W("Alpha"), W("Beta"), WideString(), W("Club"), false, 0);
    TourneyCmd tourney(m_tabUi.get(), settings, false);
    EXPECT_TRUE(m_tabUi->Perform(tourney));
    for (int i = 0; i < 5; ++i)
        m_passes->Pass();
    EXPECT_FALSE(m_tabUi->IsTourneyRunning());
    EXPECT_EQ(m_tabs->Tab(gamesTab)->Games().Games().Count(), 0);
    EXPECT_FALSE(m_tabUi->GetCurrentGame());
    EXPECT_FALSE(m_tabUi->Record().HasPlayer(BLACK) || m_tabUi->Record().HasPlayer(WHITE));

    ASSERT_TRUE(m_tabUi->SwitchGamesTab(m_tab));
    EXPECT_FALSE(m_tabUi->IsTourneyRunning());
    EXPECT_EQ(Games().Count(), 0);
    auto* tab = dynamic_cast<TourneyGamesTab*>(m_tabs->Tab(m_tab));
    ASSERT_NE(tab, nullptr);
    EXPECT_NE(U8(tab->settings.comment), "Club");
}

} // namespace
