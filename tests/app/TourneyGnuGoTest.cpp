// A computer tourney between two GNU Go engines, the GTP players the program's factories make
// for the engine entries the tourney names, played to its end through the headless user
// interface's idle passes in a real tourney tab: colours, openings, game information, clocks,
// results, the saved file, the stop at the game count or by Stop Clock and no engine left
// behind.
#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "CommandScript.h"
#include "GtpTestEngine.h"
#include "IdlePasses.h"
#include "app/PlayerFactories.h"
#include "commands/PlayCommands.h"
#include "foundation/Clock.h"
#include "foundation/Options.h"
#include "library/FileArray.h"
#include "library/GamesTab.h"
#include "library/TourneySettings.h"
#include "net/GTPPlayer.h"
#include "records/GameContest.h"
#include "records/Property.h"
#include "records/SgfReader.h"

namespace {

// The engine processes this process started that are still running (or not yet reaped).
int EngineChildren()
{
    int count = 0;
    DIR* proc = opendir("/proc");
    if (!proc)
        return 0;
    const std::string self = std::to_string(getpid());
    while (dirent* entry = readdir(proc))
    {
        if (!std::isdigit(static_cast<unsigned char>(entry->d_name[0])))
            continue;
        std::ifstream stat(std::string("/proc/") + entry->d_name + "/stat");
        std::string line;
        std::getline(stat, line);
        // pid (comm) state ppid ...
        const size_t close = line.rfind(')');
        if (close == std::string::npos || line.find("(gnugo)") == std::string::npos)
            continue;
        std::istringstream rest(line.substr(close + 2));
        std::string state, parent;
        rest >> state >> parent;
        if (parent == self)
            ++count;
    }
    closedir(proc);
    return count;
}

// GNU Go's own count of a finished game's last position: its setup stones and moves played
// into a fresh engine, then "final_score" ("B+4.5", "W+0.5", "0").
std::string EngineScore(Node root)
{
    // The openings name no rules, so the games are played under the simple rules, which
    // count area: GNU Go counts area too (its default, territory, may differ by a point).
    GtpTestEngine engine;
    if (!engine.Start(GtpTestEngine::GnuGoPath, {"--mode", "gtp", "--chinese-rules"}))
        return "no engine";
    bool ok = true;
    engine.Send("boardsize 9", ok);
    engine.Send("clear_board", ok);
    const std::string komi = Text(root, Prop::KM);
    engine.Send("komi " + (komi == "-" ? std::string("0") : komi), ok);
    // GTP columns skip the letter I; its rows count from the bottom.
    auto vertex = [](int point) {
        const int column = PointColumn(point);
        return std::string(1, static_cast<char>('A' + column - 1 + (column >= 9 ? 1 : 0))) +
               std::to_string(10 - PointRow(point));
    };
    for (int colour : {BLACK, WHITE})
    {
        PointSet stones;
        if (root.GetPointSetProp(colour == BLACK ? Prop::AB : Prop::AW, stones))
            for (PointSetIterator it(stones); it.NotDone(); ++it)
                engine.Send(std::string(colour == BLACK ? "play B " : "play W ") + vertex(*it), ok);
    }
    for (Node n = root.FirstChild(); n; n = n.FirstChild())
        if (n.HasMove())
        {
            const int point = MovePoint(n.GetMove());
            const std::string colour = MoveColour(n.GetMove()) == BLACK ? "B " : "W ";
            engine.Send("play " + colour + (point == PASS_MOVE ? std::string("pass") : vertex(point)), ok);
        }
    const std::string score = engine.Send("final_score", ok);
    engine.Stop();
    return ok ? score : "no score";
}

class TourneyGnuGoTest : public TreeCommandTest
{
protected:
    // The engine entries: the first program, then the second.
    static constexpr const char* FirstEngine = "GNU Go One";
    static constexpr const char* SecondEngine = "GNU Go Two";
    // Enough idle passes for a few 9 x 9 games of GNU Go at its lowest levels: a pass that
    // does no work only follows an answer of an engine.
    static constexpr int PassLimit = 20000;

    void SetUp() override
    {
        TreeCommandTest::SetUp();
        SetOptionForTest(Opt::SaveEachMove, 0);
        SetOptionForTest(Opt::ShowPassResignDialog, 0);
        SetOptionForTest(Opt::BeepAfterComputerMove, 0);
        SetEngineEntry(0, W(FirstEngine), W(GtpTestEngine::GnuGoPath), W("gnugo --mode gtp --level 1"));
        SetEngineEntry(1, W(SecondEngine), W(GtpTestEngine::GnuGoPath), W("gnugo --mode gtp --level 2"));
        m_files = std::make_unique<FileArray>();
        m_tabs = std::make_unique<GameTabCollection>(*m_files);
        m_tabUi = std::make_unique<HeadlessUserInterface>(*m_tabs);
        AddPlayerFactories(*m_tabUi);
        m_tab = m_tabs->AddTourneyTab(m_tabUi.get());
        ASSERT_GE(m_tab, 0);
        ASSERT_TRUE(m_tabUi->SwitchGamesTab(m_tab));
        m_passes = std::make_unique<IdlePasses>(*m_tabUi);
    }
    void TearDown() override
    {
        if (m_tabUi)
            m_tabUi->Record().DeletePlayers();
        m_passes.reset();
        m_tabUi.reset();
        m_tabs.reset();
        m_files.reset();
        TreeCommandTest::TearDown();
    }

    GamesArray& Games() { return m_tabs->Tab(m_tab)->Games().Games(); }

    std::string WriteOpenings(const std::string& text)
    {
        const std::string path = m_folder + "/openings.sgf";
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // The engine entry that plays colour (0 the first program, 1 the second), -1 for none.
    int EngineOf(int colour)
    {
        auto* player = dynamic_cast<GTPPlayer*>(m_tabUi->Record().GetPlayer(colour));
        return player ? player->GetEngineIndex() : -1;
    }

    // Idle passes until the tourney has stopped and its last game is over; at the start of
    // every game the engine entries of Black and White are noted in engines.
    bool PlayUntilStopped(std::vector<std::pair<int, int>>& engines)
    {
        auto note = [&] {
            while (static_cast<int>(engines.size()) < Games().Count())
                engines.emplace_back(EngineOf(BLACK), EngineOf(WHITE));
        };
        note();
        return m_passes->Until(
            [&] {
                note();
                return !m_tabUi->IsTourneyRunning() && m_tabUi->GetCurrentGame() && m_tabUi->Record().IsGameOver();
            },
            PassLimit);
    }

    std::unique_ptr<FileArray> m_files;
    std::unique_ptr<GameTabCollection> m_tabs;
    std::unique_ptr<HeadlessUserInterface> m_tabUi;
    std::unique_ptr<IdlePasses> m_passes;
    int m_tab = -1;
};

// The moves of a game's main line, points and passes.
std::vector<int> MainLine(Node root)
{
    std::vector<int> moves;
    for (Node n = root.FirstChild(); n; n = n.FirstChild())
        if (n.HasMove())
            moves.push_back(MovePoint(n.GetMove()));
    return moves;
}

// Four 9 x 9 games with swapped colours from two openings: the openings in the order P1, P1,
// P2, P2, the first program Black, White, Black, White; each game played to its end by the
// engines and counted; the tourney's file saved and read back with the same games.
TEST_F(TourneyGnuGoTest, FourGamesFollowTheOpeningsAndColoursAndTheirFileReadsBack)
{
    GTP_ENGINE_OR_SKIP(GtpTestEngine::GnuGoPath);
    const std::string openings =
        WriteOpenings("(;GM[1]FF[4]SZ[9]GN[First]AB[cc]AW[gg])(;GM[1]FF[4]SZ[9]GN[Second]AB[cg]AW[gc])");
    TourneySettings settings(4, 2.0, W(FirstEngine), W(SecondEngine), W(openings), W("Engine club"), true, 0);
    settings.colorLetter = true;
    ASSERT_EQ(settings.OpeningGames().size(), 2u);
    TourneyCmd tourney(m_tabUi.get(), settings, false);
    ASSERT_TRUE(m_tabUi->Perform(tourney));
    EXPECT_TRUE(m_tabUi->IsTourneyRunning());
    EXPECT_EQ(m_tabUi->Record().GetPlayerType(BLACK), GTPPlayer::Kind);
    EXPECT_EQ(m_tabUi->Record().GetPlayerType(WHITE), GTPPlayer::Kind);
    std::vector<std::pair<int, int>> engines;
    ASSERT_TRUE(PlayUntilStopped(engines));
    for (int i = 0; i < 20; ++i)
        m_passes->Pass();
    ASSERT_EQ(Games().Count(), 4) << "the finished last game starts no other";
    ASSERT_EQ(engines.size(), 4u);

    struct Expected
    {
        const char* name;
        const char* setupBlack;
        int blackEngine;
    };
    const Expected games[] = {{"FirstB", "cc", 0}, {"FirstW", "cc", 1}, {"SecondB", "cg", 0}, {"SecondW", "cg", 1}};
    WideString today;
    GetTodayText(today);
    for (int i = 0; i < 4; ++i)
    {
        const Expected& e = games[i];
        Node root = Games().At(i).Root();
        SCOPED_TRACE(e.name);
        EXPECT_EQ(Text(root, Prop::GN), e.name);
        EXPECT_EQ(engines[i], std::make_pair(e.blackEngine, 1 - e.blackEngine));
        // The engine entry's name, or the engine's own where it had already answered it.
        EXPECT_EQ(Text(root, Prop::PB).rfind("GNU Go", 0), 0u) << Text(root, Prop::PB);
        EXPECT_EQ(Text(root, Prop::PW).rfind("GNU Go", 0), 0u) << Text(root, Prop::PW);
        EXPECT_EQ(Text(root, Prop::GC), "Engine club");
        EXPECT_EQ(Text(root, Prop::DT), U8(today));
        PointSet setup;
        ASSERT_TRUE(root.GetPointSetProp(Prop::AB, setup));
        EXPECT_TRUE(setup.Contains(P(e.setupBlack)));
        EXPECT_EQ(setup.Count(), 1);
        // 15 minutes on 9 x 9, doubled: 1800 seconds for each colour at the start.
        int left = 0;
        EXPECT_TRUE(root.QueryIntProp(Prop::BL, left) && left == 1800000) << left;
        EXPECT_TRUE(root.QueryIntProp(Prop::WL, left) && left == 1800000) << left;
        // Played to the end: moves of both colours, two passes and the counted result.
        const std::vector<int> moves = MainLine(root);
        EXPECT_GE(moves.size(), 10u);
        EXPECT_EQ(MoveColour(root.FirstChild().GetMove()), BLACK);
        ASSERT_GE(moves.size(), 2u);
        EXPECT_EQ(moves.back(), PASS_MOVE);
        const std::string result = Text(root, Prop::RE);
        if (result == "-")
        {
            // Two programs that pass with part of the board still open, or with a group the
            // count misjudges, leave no finished count: such a game names no winner.
            GameContest& record = m_tabUi->Record();
            record.GoToNode(root.GetNodeInDirection(Direction::EndOfLine), false, -1);
            EXPECT_FALSE(record.IsFinishedCount()) << "a finished count is written as the result";
            continue;
        }
        // A drawn game's result reads "B=W".
        const bool drawn = result == "B=W";
        EXPECT_TRUE(result.rfind("B+", 0) == 0 || result.rfind("W+", 0) == 0 || drawn) << result;
        EXPECT_EQ(m_files->IndexOfGame(root), m_files->IndexOfGame(Games().At(0).Root()));
        // GNU Go counts the final position to the same winner, or to the same draw.
        const std::string score = EngineScore(root);
        EXPECT_EQ(drawn ? "0" : result.substr(0, 1), drawn ? score : score.substr(0, 1)) << result << " " << score;
    }

    // The tourney's file, saved, reads back with every game as it was played.
    const std::string path = m_folder + "/tourney.sgf";
    ASSERT_TRUE(m_files->SaveFileAs(m_files->IndexOfGame(Games().At(0).Root()), W(path), nullptr));
    GameFileReader reader(W(path), GameFileStream::Read, true);
    CellList read;
    bool legacy = false;
    ReadReport report;
    ReadGameFile(reader, read, legacy, nullptr, false, nullptr, &report);
    EXPECT_TRUE(report.IsEmpty());
    std::vector<Node> saved;
    for (uint32_t handle : read)
        saved.emplace_back(handle);
    ASSERT_EQ(saved.size(), 4u);
    for (int i = 0; i < 4; ++i)
    {
        Node played = Games().At(i).Root();
        SCOPED_TRACE(Text(played, Prop::GN));
        auto same = std::find_if(saved.begin(), saved.end(),
                                 [&](Node n) { return Text(n, Prop::GN) == Text(played, Prop::GN); });
        ASSERT_NE(same, saved.end());
        for (int prop : {Prop::PB, Prop::PW, Prop::DT, Prop::GC, Prop::RE})
            EXPECT_EQ(Text(*same, prop), Text(played, prop)) << prop;
        int size = 0;
        int left = 0;
        EXPECT_TRUE(same->QueryIntProp(Prop::SZ, size) && size == 9) << size;
        EXPECT_TRUE(same->QueryIntProp(Prop::BL, left) && left == 1800000) << left;
        EXPECT_EQ(MainLine(*same), MainLine(played));
    }
    for (Node n : saved)
        n.DeleteTree();

    // The engines go with their players: a removed player's thread ends its engine process
    // and reaps it, so none is left once the last game lets them go.
    EXPECT_EQ(EngineChildren(), 2);
    m_tabUi->Record().DeletePlayers();
    EXPECT_EQ(EngineChildren(), 0);
    EXPECT_TRUE(TakeFailures().empty());
}

// A series of one game plays that game to its end and starts no other; a second series in the
// same tab, without a game count, ends with Stop Clock: the clock stops, the series stops and
// no further game starts however long the idle passes go on.
TEST_F(TourneyGnuGoTest, OneGameSeriesPlaysOneAndStopClockEndsTheNextSeries)
{
    GTP_ENGINE_OR_SKIP(GtpTestEngine::GnuGoPath);
    const std::string openings = WriteOpenings("(;GM[1]FF[4]SZ[9]AB[ee])");
    TourneySettings once(1, 1.0, W(FirstEngine), W(SecondEngine), W(openings), WideString(), false, 0);
    TourneyCmd first(m_tabUi.get(), once, false);
    ASSERT_TRUE(m_tabUi->Perform(first));
    ASSERT_EQ(Games().Count(), 1);
    EXPECT_FALSE(m_tabUi->IsTourneyRunning()) << "the one game asked for has started";
    EXPECT_EQ(EngineOf(BLACK), 0);
    EXPECT_EQ(EngineOf(WHITE), 1);
    std::vector<std::pair<int, int>> engines;
    ASSERT_TRUE(PlayUntilStopped(engines));
    for (int i = 0; i < 20; ++i)
        m_passes->Pass();
    ASSERT_EQ(Games().Count(), 1) << "the finished game starts no other";
    const std::string result = Text(Games().At(0).Root(), Prop::RE);
    EXPECT_TRUE(result.rfind("B+", 0) == 0 || result.rfind("W+", 0) == 0 || result == "0") << result;

    TourneySettings endless(0, 1.0, W(FirstEngine), W(SecondEngine), W(openings), WideString(), false, 0);
    TourneyCmd second(m_tabUi.get(), endless, false);
    ASSERT_TRUE(m_tabUi->Perform(second));
    ASSERT_EQ(Games().Count(), 2);
    EXPECT_TRUE(m_tabUi->IsTourneyRunning());
    Node root = Games().At(1).Root();
    EXPECT_EQ(m_tabUi->GetCurrentGame().Root(), root);
    EXPECT_EQ(m_files->IndexOfGame(root), m_files->IndexOfGame(Games().At(0).Root()));
    ASSERT_TRUE(m_passes->Until([&] { return MainLine(root).size() >= 2; }, PassLimit));
    EXPECT_EQ(m_tabUi->Record().Clock().GetState(), GameClock::Running);

    StopSearchCmd stop(m_tabUi.get());
    ASSERT_TRUE(m_tabUi->Perform(stop));
    EXPECT_NE(m_tabUi->Record().Clock().GetState(), GameClock::Running);
    EXPECT_FALSE(m_tabUi->IsTourneyRunning());
    const size_t played = MainLine(root).size();
    for (int i = 0; i < 40; ++i)
        m_passes->Pass();
    EXPECT_EQ(Games().Count(), 2);
    EXPECT_EQ(MainLine(root).size(), played) << "no engine moves once the clock has stopped";
    EXPECT_FALSE(m_tabUi->IsTourneyRunning());
    auto* tab = dynamic_cast<TourneyGamesTab*>(m_tabs->Tab(m_tab));
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->settings.started, 1);
    EXPECT_TRUE(TakeFailures().empty());
}

} // namespace
