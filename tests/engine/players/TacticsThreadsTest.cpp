// The position analysis gives the same groups, block flags and key moves however many threads
// answer its tactical questions: through the tactics manager, with the board's task list
// without workers (twice) and with 1, 2 and 4. Positions from GNU Go self-play games: 9 x 9
// games every few moves and 19 x 19 mid-game and endgame positions.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "BoardSetUp.h"
#include "SgfPositions.h"
#include "SolverModules.h"
#include "board/BoardContext.h"
#include "board/GameSettings.h"
#include "engine/analysis/GroupWeights.h"
#include "engine/analysis/InfluenceMap.h"
#include "engine/analysis/PositionEvaluator.h"
#include "engine/players/SolverBridge.h"
#include "engine/players/TacticsManager.h"
#include "engine/tactics/BlockAnalysis.h"
#include "engine/tactics/LifeArea.h"
#include "engine/tactics/MivoBoard.h"
#include "engine/tactics/PatternObserver.h"
#include "engine/tactics/TaskList.h"
#include "foundation/Options.h"
#include "platform/Event.h"
#include "records/Observer.h"

namespace {


// A position to analyse: set-up stones, or the moves of a game from the empty board.
struct ThreadsTestPosition
{
    int size = 19;
    int toPlay = BLACK;
    std::vector<int> black;
    std::vector<int> white;
    std::vector<int> moves; // Black first
};

// The positions every step moves from the twelfth move on of each game of the built-in 9 x 9
// collection (GNU Go self-play, one S property of two-letter moves per game), then the 19 x 19
// positions.
std::vector<ThreadsTestPosition> GamePositions(size_t step)
{
    std::ifstream in(MIVOREL_SOURCE_DIR "/resources/Games9x9.sgf");
    std::vector<ThreadsTestPosition> positions;
    std::string line;
    while (std::getline(in, line))
    {
        const size_t at = line.find(";S[");
        if (at == std::string::npos)
            continue;
        const size_t end = line.find(']', at);
        const std::string letters = line.substr(at + 3, end - at - 3);
        std::vector<int> game;
        for (size_t i = 0; i + 1 < letters.size(); i += 2)
            game.push_back(MakePoint(letters[i] - 'a' + 1, letters[i + 1] - 'a' + 1));
        for (size_t n = 12; n <= game.size(); n += step)
        {
            ThreadsTestPosition position;
            position.size = 9;
            position.moves.assign(game.begin(), game.begin() + static_cast<long>(n));
            position.toPlay = n % 2 == 0 ? BLACK : WHITE;
            positions.push_back(position);
        }
    }
    for (const char* file : {"/tests/engine/tactics/data/gnugo-midgame.sgf", "/tests/engine/tactics/data/gnugo-endgame.sgf"})
        for (const SgfPosition& sgf : ReadSgfPositions(std::string(MIVOREL_SOURCE_DIR) + file))
        {
            ThreadsTestPosition position;
            position.size = sgf.size;
            position.toPlay = sgf.toPlay;
            position.black = sgf.black;
            position.white = sgf.white;
            positions.push_back(position);
        }
    return positions;
}

// How the manager runs its tasks: by default with all its threads, its solves bounded by
// the clock.
struct ManagerRun
{
    int threads = TacticsManager::THREADS;
    uint32_t workBound = 0;
};

void InitThreadsTestWorker()
{
    InitBoardThreadModules();
}

void ExitThreadsTestWorker()
{
    FreeBlockAnalysisContext();
    ExitBoardThreadModules();
}

class TacticsThreadsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StartSolverModules();
        // The life questions go to the board's own life search, through its task list; the
        // solver's test below takes a few positions, its answers taking much longer.
        m_useSolver = GetOption(Opt::UseVeRadiz);
        SetOption(Opt::UseVeRadiz, 0);
        SetWorkerThreadHooks(&InitThreadsTestWorker, &ExitThreadsTestWorker);
    }
    void TearDown() override
    {
        UseWorkers(0);
        SetOption(Opt::UseVeRadiz, m_useSolver);
        SetWorkerThreadHooks(nullptr, nullptr);
        SetCurrentBoardSize(19);
    }

    static void UseWorkers(int n)
    {
        SetOption(Opt::MultiThreadTactics, n > 0 ? 1 : 0);
        SetOption(Opt::NumTacticsThreads, n);
    }

    // The analysis of the position with the tactics manager, as text: every group's colour,
    // status and key moves, then the flags of every block.
    static std::string Analyse(const ThreadsTestPosition& position, int budget = 600000, ManagerRun run = {})
    {
        SetCurrentBoardSize(position.size);
        MivoBoard board(GameSettings(position.size, 0, 6.5, 0), true);
        for (int p : position.black)
            board.SetupStone(BLACK, p);
        for (int p : position.white)
            board.SetupStone(WHITE, p);
        int colour = BLACK;
        for (int move : position.moves)
        {
            if (!board.Play(move, colour))
                return "refused move " + std::to_string(move);
            colour = Opponent(colour);
        }
        board.SetToPlay(position.toPlay);
        if (board.Tasks())
            board.Tasks()->Reset();

        Event abort(true, false);
        TacticsManager manager(board, abort);
        manager.UseThreads(run.threads);
        manager.SetWorkBound(run.workBound);
        std::ostringstream out;
        {
            PositionEvaluator evaluator(board, &manager, AreaRegion());
            evaluator.SetAreaRegion(AreaRegion());
            // By default a budget no task comes near: every answer is the search's own, not
            // the clock's. The waits get the tactics budgets the passes set from the tactics
            // time, at least the budget in each.
            evaluator.RunPasses(18 * budget, 3, budget);
            for (const auto& group : evaluator.Groups().Groups())
            {
                out << "g" << group->colour << ":" << group->status;
                for (const GroupKeyMove& key : group->keyMoves)
                    out << " " << key.move << "/" << key.reason[0] << "/" << key.reason[1];
                out << "\n";
            }
        }
        out << "asked " << manager.CreatedCount() << " answered " << manager.FinishedCount() << "\n";
        CellList blocks;
        board.AllBlocks(blocks);
        for (uint32_t block : blocks)
            out << block << ":" << board.BlockFlags(static_cast<int>(block)) << " ";
        return out.str();
    }

    // Each position analysed with the task list's workers off (twice), then 1, 2 and 4.
    static void ExpectTheSameAnalysis(const std::vector<ThreadsTestPosition>& positions)
    {
        int index = 0;
        for (const ThreadsTestPosition& position : positions)
        {
            SCOPED_TRACE(index++);
            UseWorkers(0);
            const std::string expected = Analyse(position);
            ASSERT_EQ(expected.find("refused"), std::string::npos) << expected;
            for (int workers : {0, 1, 2, 4})
            {
                UseWorkers(workers);
                EXPECT_EQ(Analyse(position), expected) << workers << " task-list workers";
            }
        }
    }

private:
    int m_useSolver = 0;
};

TEST_F(TacticsThreadsTest, TheAnalysisIsTheSameWithAnyNumberOfTacticsThreads)
{
    // Every sixth move gives some two hundred positions and takes a minute; the default run
    // takes every twenty-fourth.
    const char* all = std::getenv("MIVOREL_ALL_TACTICS_POSITIONS");
    const bool full = all && std::string(all) == "1";
    const std::vector<ThreadsTestPosition> positions = GamePositions(full ? 6 : 24);
    ASSERT_GE(positions.size(), full ? 200u : 60u) << positions.size();
    ExpectTheSameAnalysis(positions);
}

// The solver answers the life questions on the manager's threads, within a budget of a few
// seconds (the answers then depend on the clock, so they are not compared): the second 9 x 9
// game after 24 moves, whose life question once made the solver divide by zero.
TEST_F(TacticsThreadsTest, TheSolverAnswersThePositionsLifeQuestions)
{
    SetOption(Opt::UseVeRadiz, 1);
    std::vector<ThreadsTestPosition> afterMove24;
    for (const ThreadsTestPosition& position : GamePositions(12))
        if (position.size == 9 && position.moves.size() == 24)
            afterMove24.push_back(position);
    ASSERT_GE(afterMove24.size(), 2u);
    UseWorkers(2);
    const std::string analysis = Analyse(afterMove24[1], 2000);
    EXPECT_NE(analysis.find("g"), std::string::npos) << analysis;
}

// With the solver answering the life questions on the manager's threads, each solve bounded by
// its nodes rather than the clock, the analysis is the same with one, two or three manager
// threads and any number of task-list workers, run after run. The default run takes every
// twenty-fourth position, small solves and three combinations beside the first; the full one
// every sixth position and every combination three times. Positions that ask the manager
// nothing are left out: the test above covers them.
TEST_F(TacticsThreadsTest, TheSolversAnswersAreTheSameWithAnyNumberOfManagerThreads)
{
    SetOption(Opt::UseVeRadiz, 1);
    const char* all = std::getenv("MIVOREL_ALL_TACTICS_POSITIONS");
    const bool full = all && std::string(all) == "1";
    const std::vector<ThreadsTestPosition> positions = GamePositions(full ? 6 : 24);
    struct Combination
    {
        int threads;
        int workers;
    };
    std::vector<Combination> combinations = {{3, 0}, {2, 2}, {3, 4}};
    if (full)
    {
        combinations.clear();
        for (int repeat = 0; repeat < 3; ++repeat)
            for (int threads : {1, 2, 3})
                for (int workers : {0, 1, 2, 4})
                    combinations.push_back({threads, workers});
    }
    ManagerRun run;
    run.workBound = full ? 500 : 200;
    int asking = 0;
    int index = 0;
    for (const ThreadsTestPosition& position : positions)
    {
        SCOPED_TRACE(index++);
        UseWorkers(0);
        run.threads = 1;
        const std::string expected = Analyse(position, 600000, run);
        ASSERT_EQ(expected.find("refused"), std::string::npos) << expected;
        if (expected.find("asked 0 ") != std::string::npos)
            continue;
        ++asking;
        for (const Combination& combination : combinations)
        {
            UseWorkers(combination.workers);
            run.threads = combination.threads;
            EXPECT_EQ(Analyse(position, 600000, run), expected)
                << combination.threads << " manager threads, " << combination.workers << " task-list workers";
        }
    }
    EXPECT_GE(asking, 10);
}

} // namespace
