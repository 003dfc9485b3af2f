// What a decision of the built-in engine costs at the match clock, on positions from its games
// against GNU Go: the five positions of its biggest losing moves and positions along a whole
// game. Each decision is taken as in a game (a move task posted through the game contest, the
// budget drawn from a per-move clock that gives about the match's budget at this stage), from
// a fresh engine board. The counters, per decision:
//   nodes        nodes the search visited
//   depth        the deepest full iteration; depth2 and depth3 the shares of decisions that
//                completed depth 2 and depth 3
//   blocked      share of the decision the player's thread waited for worker answers,
//                split into tasklist (capture and connection batches) and manager (life and
//                race questions)
//   life_asked   life and race questions created; life_answered those answered in time,
//                life_cancelled runs cancelled at their deadline
// MIVOREL_BENCH_OPTIONS="373=0 351=20" sets integer engine options for the run, to compare
// settings on the same positions.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "RecordModules.h"
#include "SolverModules.h"
#include "TestOptions.h"
#include "board/GoBoard.h"
#include "engine/players/MivorelPlayer.h"
#include "engine/players/MivorelStatistics.h"
#include "engine/tactics/DecisionCost.h"
#include "foundation/Options.h"
#include "records/GameContest.h"
#include "records/GamesArray.h"
#include "records/SgfReader.h"

namespace {

// Per-move clock of the decisions: its budget is about what a 2-minute 9 x 9 game gives a
// middle-game move.
constexpr int MoveClockMs = 6400;
constexpr int DecisionsPerPosition = 2;

struct MatchPosition
{
    const char* file;
    int moves;  // moves of the main line to play; -1 for the whole line
};

// The loss-* games end at the position of the engine's losing move; the whole game is taken
// at points along its middle game.
const MatchPosition kPositions[] = {
    {"loss-m1g1-move19.sgf", -1},  {"loss-m1g4-move16.sgf", -1}, {"loss-m1g6-move40.sgf", -1},
    {"loss-m1g7-move39.sgf", -1},  {"loss-m1g17-move25.sgf", -1}, {"wrong-winner-m1g6.sgf", 12},
    {"wrong-winner-m1g6.sgf", 18}, {"wrong-winner-m1g6.sgf", 24}, {"wrong-winner-m1g6.sgf", 30},
    {"wrong-winner-m1g6.sgf", 36}, {"wrong-winner-m1g6.sgf", 44},
};

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Totals
{
    int decisions = 0;
    double ms = 0, nodes = 0, depth = 0, depth2 = 0, depth3 = 0;
    decision_cost::Snapshot cost;
};

// Takes DecisionsPerPosition decisions at each of positions into totals.
bool Decide(benchmark::State& state, const std::vector<MatchPosition>& positions, Totals& totals)
{
    StartSolverModules();
    StartRecordModules();
    TestOptions options;
    // Thinking on the opponent's time would fill the caches between the decisions.
    SetOption(Opt::ComputeOppTime, 0);
    if (const char* settings = std::getenv("MIVOREL_BENCH_OPTIONS"))
    {
        std::istringstream words(settings);
        std::string word;
        while (words >> word)
            if (const auto equals = word.find('='); equals != std::string::npos)
                SetOption(std::stoi(word.substr(0, equals)), std::stoi(word.substr(equals + 1)));
    }
    for (const MatchPosition& position : positions)
    {
        const std::string text = ReadFile(std::string(MIVOREL_BENCH_GAMES) + "/" + position.file);
        GoBoard board(GameSettings(19, 0, 0.0, RULES_SIMPLE));
        GamesArray games(false);
        auto contest = std::make_unique<GameContest>(board, games);
        CellList read;
        ReadGamesFromText(text.c_str(), read);
        if (!read.IsSingle())
        {
            state.SkipWithError((std::string(position.file) + " does not read").c_str());
            return false;
        }
        Node root(read.First());
        Node at = root;
        for (int i = 0; (position.moves < 0 || i < position.moves) && !at.FirstChild().IsNull(); ++i)
            at = at.FirstChild();
        contest->AddGames({root}, true, false);
        contest->MarkGameInPlay(root, 0);
        contest->GoToNode(at, false, -1);
        const int colour = contest->GetColorToPlay();
        MivorelPlayerFactory factory;
        contest->SetPlayer(colour, factory.CreatePlayer(board, contest.get(), colour, MivorelPlayer::Kind,
                                                        WideString(NarrowString("Mivorel"), 65001), nullptr));
        Player* player = contest->GetPlayer(colour);
        for (int d = 0; d < DecisionsPerPosition; ++d)
        {
            // Each decision starts from a fresh engine board, as the first one on a position does.
            contest->GoToNode(Node(), false, -1);
            contest->GoToNode(at, false, -1);
            const decision_cost::Snapshot before = decision_cost::Read();
            const auto start = std::chrono::steady_clock::now();
            contest->RequestMove(colour, MoveClockMs, false, false);
            if (!player->DoneEvent().Wait(20 * MoveClockMs) || !contest->PollResults())
            {
                state.SkipWithError("no decision within twenty budgets");
                return false;
            }
            totals.ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            const decision_cost::Snapshot after = decision_cost::Read();
            totals.cost.taskListWaitUs += after.taskListWaitUs - before.taskListWaitUs;
            totals.cost.managerWaitUs += after.managerWaitUs - before.managerWaitUs;
            totals.cost.lifeQuestions += after.lifeQuestions - before.lifeQuestions;
            totals.cost.lifeAnswered += after.lifeAnswered - before.lifeAnswered;
            totals.cost.lifeCancelled += after.lifeCancelled - before.lifeCancelled;
            const auto statistics = player->CloneStatistics();
            const auto* mivorel = dynamic_cast<const MivorelStatistics*>(statistics.get());
            if (mivorel)
            {
                totals.nodes += mivorel->nodes;
                totals.depth += mivorel->maxDepth;
                totals.depth2 += mivorel->maxDepth >= 2 ? 1 : 0;
                totals.depth3 += mivorel->maxDepth >= 3 ? 1 : 0;
            }
            ++totals.decisions;
        }
        contest->DeletePlayers();
        contest.reset();
        root.DeleteTree();
    }
    return true;
}

void Report(benchmark::State& state, const Totals& t)
{
    if (t.decisions == 0)
        return;
    const double n = t.decisions;
    state.counters["decision_ms"] = t.ms / n;
    state.counters["nodes"] = t.nodes / n;
    state.counters["depth"] = t.depth / n;
    state.counters["depth2"] = t.depth2 / n;
    state.counters["depth3"] = t.depth3 / n;
    state.counters["blocked"] = (t.cost.taskListWaitUs + t.cost.managerWaitUs) / 1000.0 / t.ms;
    state.counters["tasklist"] = t.cost.taskListWaitUs / 1000.0 / t.ms;
    state.counters["manager"] = t.cost.managerWaitUs / 1000.0 / t.ms;
    state.counters["life_asked"] = t.cost.lifeQuestions / n;
    state.counters["life_answered"] = t.cost.lifeAnswered / n;
    state.counters["life_cancelled"] = t.cost.lifeCancelled / n;
}

// One position.
void BM_MatchDecision(benchmark::State& state)
{
    Totals totals;
    for (auto _ : state)
        if (!Decide(state, {kPositions[state.range(0)]}, totals))
            break;
    Report(state, totals);
}

// Every position: the figures over all of them.
void BM_MatchDecisionsAll(benchmark::State& state)
{
    Totals totals;
    for (auto _ : state)
        if (!Decide(state, std::vector<MatchPosition>(std::begin(kPositions), std::end(kPositions)), totals))
            break;
    Report(state, totals);
}

BENCHMARK(BM_MatchDecision)
    ->DenseRange(0, static_cast<int>(std::size(kPositions)) - 1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_MatchDecisionsAll)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
