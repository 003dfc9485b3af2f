// The engine's decision time against its budget, beside GNU Go's. On fixed 9 x 9 and 19 x 19
// positions, the built-in engine at levels 1 to 3 decides a move as in a game (a move task
// posted through the game contest to its player, the budget drawn from a clock of ten seconds
// a move); the counters give the budget and the share of it used. GNU Go at level 10 generates
// a move on the same positions over GTP (genmove, then undo); without GNU Go those runs are
// skipped. The engine playing by time also answers the opponent's pass at the end of a
// finished 19 x 19 game, where nothing is left to gain.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "BenchPositions.h"
#include "GtpTestEngine.h"
#include "RecordModules.h"
#include "SolverModules.h"
#include "TestOptions.h"
#include "board/GoBoard.h"
#include "engine/players/MivorelPlayer.h"
#include "engine/players/MivorelSearchControl.h"
#include "foundation/Options.h"
#include "records/GameContest.h"
#include "records/GamesArray.h"
#include "records/SgfReader.h"

namespace {

constexpr int MoveClockMs = 10000;

// A position's stones by colour, rows from the top, and the colour to play: Black when both
// have as many stones, else White.
struct DiagramPosition
{
    int size = 0;
    std::vector<std::pair<int, int>> black, white;  // (column, row), from 0, row 0 at the top
    int toPlay = BLACK;
};

DiagramPosition ReadDiagram(const char* diagram)
{
    DiagramPosition position;
    int row = -1, column = 0;
    for (const char* c = diagram; *c; ++c)
    {
        if (*c == '\n')
        {
            if (column > 0)
                position.size = column;
            if (column > 0 || row < 0)
                ++row;
            column = 0;
        }
        else if (*c == 'X' || *c == 'O' || *c == '.')
        {
            if (*c != '.')
                (*c == 'X' ? position.black : position.white).push_back({column, row});
            ++column;
        }
    }
    position.toPlay = position.black.size() == position.white.size() ? BLACK : WHITE;
    return position;
}

std::string SgfPoint(std::pair<int, int> point)
{
    return {char('a' + point.first), char('a' + point.second)};
}

std::string SgfOf(const DiagramPosition& position)
{
    std::string sgf = "(;GM[1]FF[4]SZ[" + std::to_string(position.size) + "]KM[7]RU[Chinese]AB";
    for (auto point : position.black)
        sgf.append("[").append(SgfPoint(point)).append("]");
    sgf += "AW";
    for (auto point : position.white)
        sgf.append("[").append(SgfPoint(point)).append("]");
    sgf += std::string("PL[") + (position.toPlay == BLACK ? "B" : "W") + "])";
    return sgf;
}

// GTP's vertex of a point: columns from A without I, rows counted from the bottom.
std::string GtpVertex(std::pair<int, int> point, int size)
{
    char letter = char('A' + point.first);
    if (letter >= 'I')
        ++letter;
    return letter + std::to_string(size - point.second);
}

// Times the decisions of the engine named name at the end of the main line of the game of the
// SGF text, the last cut nodes taken off first.
void TimeDecisions(benchmark::State& state, const std::string& sgf, int cut, const std::string& name)
{
    StartSolverModules();
    StartRecordModules();
    TestOptions options;
    GoBoard board(GameSettings(19, 0, 0.0, RULES_SIMPLE));
    GamesArray games(false);
    auto contest = std::make_unique<GameContest>(board, games);
    CellList read;
    ReadGamesFromText(sgf.c_str(), read);
    if (!read.IsSingle())
    {
        state.SkipWithError("the position does not read");
        return;
    }
    Node root(read.First());
    std::vector<Node> line{root};
    while (line.back().FirstChild())
        line.push_back(line.back().FirstChild());
    const Node at = line[line.size() - 1 - std::min(static_cast<size_t>(cut), line.size() - 1)];
    at.DeleteDescendants();
    contest->AddGames({root}, true, false);
    contest->MarkGameInPlay(root, 0);
    contest->GoToNode(at, false, -1);
    const int toPlay = contest->GetColorToPlay();
    MivorelPlayerFactory factory;
    contest->SetPlayer(toPlay, factory.CreatePlayer(board, contest.get(), toPlay, MivorelPlayer::Kind,
                                                    WideString(NarrowString(name.c_str()), 65001), nullptr));
    Player* player = contest->GetPlayer(toPlay);
    GameClock clock;
    clock.InitTimePerMove(MoveClockMs);
    const int budget = AllocateMoveTime(board, clock, true);
    // Thinking on the opponent's time would fill the caches between the decisions.
    SetOption(Opt::ComputeOppTime, 0);
    // The first decision starts the player's thread and brings its board up to date.
    contest->RequestMove(toPlay, MoveClockMs, false, false);
    if (!player->DoneEvent().Wait(10 * MoveClockMs) || !contest->PollResults())
    {
        state.SkipWithError("no decision within ten budgets");
        return;
    }

    int64_t decisions = 0;
    double decisionMs = 0;
    for (auto _ : state)
    {
        // Each decision starts from a new position on the engine's board, as the first decision
        // on a position of a game does: the caches of the last one are dropped.
        state.PauseTiming();
        contest->GoToNode(Node(), false, -1);
        contest->GoToNode(at, false, -1);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        contest->RequestMove(toPlay, MoveClockMs, false, false);
        if (!player->DoneEvent().Wait(10 * MoveClockMs) || !contest->PollResults())
        {
            state.SkipWithError("no decision within ten budgets");
            break;
        }
        decisionMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        ++decisions;
    }
    state.counters["budget_ms"] = budget;
    if (decisions > 0)
        state.counters["of_budget"] = decisionMs / decisions / budget;
    contest->DeletePlayers();
    contest.reset();
    root.DeleteTree();
}

void BM_EngineDecision(benchmark::State& state, const char* diagram)
{
    TimeDecisions(state, SgfOf(ReadDiagram(diagram)), 0, "Mivorel L=" + std::to_string(state.range(0)));
}

// The last pass but one of a finished game of GNU Go against itself: the engine passes back.
void BM_EngineDecisionAfterAPass(benchmark::State& state, const char* file)
{
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    TimeDecisions(state, text.str(), 1, "Mivorel");
}

void BM_GnuGoGenmove(benchmark::State& state, const char* diagram)
{
    if (!GtpTestEngine::IsAvailable())
    {
        state.SkipWithError("GNU Go is missing");
        return;
    }
    const DiagramPosition position = ReadDiagram(diagram);
    GtpTestEngine engine;
    if (!engine.Start(GtpTestEngine::GnuGoPath, {"--mode", "gtp", "--level", "10"}))
    {
        state.SkipWithError("GNU Go did not start");
        return;
    }
    bool ok = true;
    engine.Send("boardsize " + std::to_string(position.size), ok);
    engine.Send("clear_board", ok);
    engine.Send("komi 7", ok);
    for (auto point : position.black)
        engine.Send("play B " + GtpVertex(point, position.size), ok);
    for (auto point : position.white)
        engine.Send("play W " + GtpVertex(point, position.size), ok);
    const std::string colour = position.toPlay == BLACK ? "B" : "W";
    for (auto _ : state)
    {
        engine.Send("genmove " + colour, ok, 120000);
        state.PauseTiming();
        if (ok)
            engine.Send("undo", ok);
        state.ResumeTiming();
        if (!ok)
        {
            state.SkipWithError("GNU Go did not answer");
            break;
        }
    }
    engine.Stop();
}

BENCHMARK_CAPTURE(BM_EngineDecision, Nine, kBenchNine)->DenseRange(1, 3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_EngineDecision, Nineteen, kBenchNineteen)->DenseRange(1, 3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_EngineDecisionAfterAPass, Nineteen, MIVOREL_PLAYERS_TEST_DATA "/gnugo-19-seed12.sgf")
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_GnuGoGenmove, Nine, kBenchNine)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_GnuGoGenmove, Nineteen, kBenchNineteen)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
