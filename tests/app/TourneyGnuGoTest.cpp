// A computer tourney between two GNU Go engines, the GTP players the program's factories make
// for the engine entries the tourney names, played to its end through the headless user
// interface's idle steps in a real tourney tab: colours, openings, game information, clocks,
// results, the stop at the game count and no engine left behind.
#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "CommandScript.h"
#include "GtpTestEngine.h"
#include "app/PlayerFactories.h"
#include "commands/PlayCommands.h"
#include "foundation/Clock.h"
#include "foundation/Options.h"
#include "library/FileArray.h"
#include "library/GamesTab.h"
#include "library/TourneySettings.h"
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
    GtpTestEngine engine;
    if (!engine.Start())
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
    void SetUp() override
    {
        TreeCommandTest::SetUp();
        SetOptionForTest(Opt::SaveEachMove, 0);
        SetOptionForTest(Opt::ShowPassResignDialog, 0);
        SetOptionForTest(Opt::BeepAfterComputerMove, 0);
        SetEngineEntry(0, W("GNU Go One"), W(GtpTestEngine::GnuGoPath), W("gnugo --mode gtp --level 1"));
        SetEngineEntry(1, W("GNU Go Two"), W(GtpTestEngine::GnuGoPath), W("gnugo --mode gtp --level 2"));
        m_files = std::make_unique<FileArray>();
        m_tabs = std::make_unique<GameTabCollection>(*m_files);
        m_tabUi = std::make_unique<HeadlessUserInterface>(*m_tabs);
        AddPlayerFactories(*m_tabUi);
        m_tab = m_tabs->AddTourneyTab(m_tabUi.get());
        ASSERT_GE(m_tab, 0);
        ASSERT_TRUE(m_tabUi->SwitchGamesTab(m_tab));
    }
    void TearDown() override
    {
        if (m_tabUi)
            m_tabUi->Record().DeletePlayers();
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

    // Idle passes until the tourney has stopped and its last game is over; false when that
    // takes more than a few minutes of GNU Go at its lowest levels.
    bool PlayUntilStopped()
    {
        for (int i = 0; i < 60000; ++i)
        {
            m_tabUi->IdleStep();
            m_tabUi->OnIdle();
            if (!m_tabUi->IsTourneyRunning() && m_tabUi->GetCurrentGame() && m_tabUi->Record().IsGameOver())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    std::unique_ptr<FileArray> m_files;
    std::unique_ptr<GameTabCollection> m_tabs;
    std::unique_ptr<HeadlessUserInterface> m_tabUi;
    int m_tab = -1;
};

// Two 9 x 9 games with swapped colours from an opening: the first program Black, then White;
// each game played to its end by the engines and counted (the order of several openings is
// the scripted tourney's test).
TEST_F(TourneyGnuGoTest, TwoGamesOfTwoEnginesPlayToTheirResults)
{
    GTP_ENGINE_OR_SKIP(GtpTestEngine::GnuGoPath);
    const std::string openings =
        WriteOpenings("(;GM[1]FF[4]SZ[9]GN[First]AB[cc]AW[gg])(;GM[1]FF[4]SZ[9]GN[Second]AB[cg]AW[gc])");
    TourneySettings settings(2, 2.0, W("GNU Go One"), W("GNU Go Two"), W(openings), W("Engine club"), true, 0);
    settings.colorLetter = true;
    ASSERT_EQ(settings.OpeningGames().size(), 2u);
    TourneyCmd tourney(m_tabUi.get(), settings, false);
    ASSERT_TRUE(m_tabUi->Perform(tourney));
    EXPECT_TRUE(m_tabUi->IsTourneyRunning());
    EXPECT_EQ(m_tabUi->Record().GetPlayerType(BLACK), 3);
    EXPECT_EQ(m_tabUi->Record().GetPlayerType(WHITE), 3);
    ASSERT_TRUE(PlayUntilStopped());
    for (int i = 0; i < 20; ++i)
    {
        m_tabUi->IdleStep();
        m_tabUi->OnIdle();
    }
    ASSERT_EQ(Games().Count(), 2) << "the finished last game starts no other";

    struct Expected
    {
        const char* name;
        const char* setupBlack;
    };
    const Expected games[] = {{"FirstB", "cc"}, {"FirstW", "cc"}};
    WideString today;
    GetTodayText(today);
    for (int i = 0; i < 2; ++i)
    {
        const Expected& e = games[i];
        Node root = Games().At(i).Root();
        SCOPED_TRACE(e.name);
        EXPECT_EQ(Text(root, Prop::GN), e.name);
        // The engines answer their own names, with the entry's name where they did not.
        const std::string black = Text(root, Prop::PB);
        const std::string white = Text(root, Prop::PW);
        EXPECT_NE(black, "-");
        EXPECT_NE(white, "-");
        EXPECT_EQ(Text(root, Prop::GC), "Engine club");
        EXPECT_EQ(Text(root, Prop::DT), U8(today));
        PointSet setup;
        ASSERT_TRUE(root.GetPointSetProp(Prop::AB, setup));
        EXPECT_TRUE(setup.Contains(P(e.setupBlack)));
        // 15 minutes on 9 x 9, doubled: 1800 seconds for each colour at the start.
        int left = 0;
        EXPECT_TRUE(root.QueryIntProp(Prop::BL, left) && left == 1800000) << left;
        EXPECT_TRUE(root.QueryIntProp(Prop::WL, left) && left == 1800000) << left;
        // Played to the end: moves of both colours, two passes and the counted result.
        int moves = 0;
        for (Node n = root.FirstChild(); n; n = n.FirstChild())
            moves += n.HasMove() ? 1 : 0;
        EXPECT_GE(moves, 10);
        EXPECT_EQ(MoveColour(root.FirstChild().GetMove()), BLACK);
        Node last = root;
        while (last.FirstChild())
            last = last.FirstChild();
        EXPECT_TRUE(last.Parent().HasMove() && MovePoint(last.Parent().GetMove()) == PASS_MOVE);
        const std::string result = Text(root, Prop::RE);
        EXPECT_TRUE(result.rfind("B+", 0) == 0 || result.rfind("W+", 0) == 0 || result == "0") << result;
        EXPECT_EQ(m_files->IndexOfGame(root), m_files->IndexOfGame(Games().At(0).Root()));
        // GNU Go counts the final position to the same winner.
        EXPECT_EQ(result.substr(0, 1), EngineScore(root).substr(0, 1)) << result << " " << EngineScore(root);
    }
    // The same engine plays the colour the game name's letter gives.
    EXPECT_EQ(Text(Games().At(0).Root(), Prop::PB), Text(Games().At(1).Root(), Prop::PW));
    EXPECT_EQ(Text(Games().At(0).Root(), Prop::PW), Text(Games().At(1).Root(), Prop::PB));

    // The engines go with their players: no process is left once the last game lets them go.
    m_tabUi->Record().DeletePlayers();
    int left = EngineChildren();
    for (int i = 0; i < 400 && left > 0; ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        left = EngineChildren();
    }
    EXPECT_EQ(left, 0);
    EXPECT_TRUE(TakeFailures().empty());
}

} // namespace
