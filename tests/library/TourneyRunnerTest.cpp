// A computer tourney in the library's tourney tab: two scripted players on their own worker
// threads play the games through the headless user interface's idle steps, with colours
// swapped, start positions read from an openings file, and the stop at the game count.
#include "LibraryTestSupport.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <thread>

#include "ScriptedPlayers.h"
#include "commands/PlayCommands.h"
#include "foundation/Clock.h"
#include "library/GamesTab.h"
#include "records/GameContest.h"
#include "records/Property.h"

namespace {

int g_idleClock = 0;

// The process clock moved by hand, so that every idle pass does its work instead of being
// passed over as too soon after the last.
struct ManualIdleClock
{
    ManualIdleClock()
    {
        g_idleClock = GetClockMSec();
        SetClockSource([] { return g_idleClock; });
    }
    ~ManualIdleClock() { SetClockSource(nullptr); }
    void Advance() { g_idleClock += 1000; }
};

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
    }
    void TearDown() override
    {
        m_tabUi.reset();
        m_tabs.reset();
        LibraryTest::TearDown();
    }

    GamesArray& Games() { return m_tabs->Tab(m_tab)->Games().Games(); }

    // Idle passes until the tourney has stopped and its last game is over (bounded).
    bool PlayUntilStopped()
    {
        for (int i = 0; i < 4000; ++i)
        {
            m_tabUi->IdleStep();
            m_tabUi->OnIdle();
            if (!m_tabUi->IsTourneyRunning() && m_tabUi->GetCurrentGame() && m_tabUi->Record().IsGameOver())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    std::unique_ptr<GameTabCollection> m_tabs;
    std::unique_ptr<HeadlessUserInterface> m_tabUi;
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
    {
        ManualIdleClock clock;
        for (int i = 0; i < 5; ++i)
        {
            clock.Advance();
            m_tabUi->OnIdle();
        }
    }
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
// into equal areas, so the komi decides.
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
}

} // namespace
