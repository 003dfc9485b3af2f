// Thinking on the opponent's time: the schedule of growing limits, its restart after a
// replayed move, its end at a new position, and the abort event that ends the first wait and
// the cycles at once.
#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <utility>
#include <vector>

#include "RecordModules.h"
#include "SolverModules.h"
#include "TestOptions.h"
#include "WorkerTestPlayers.h"
#include "engine/players/MivorelPlayer.h"
#include "foundation/Failure.h"
#include "platform/Event.h"

namespace {

using Cycle = std::pair<int, int>; // clock limit, basic time

// An engine whose background cycles are noted instead of searched; a test may hold a cycle
// (on the worker's thread) until it lets it go.
class ScheduleEngine : public MivorelPlayer
{
public:
    ScheduleEngine(GoBoard& board, const WideString& name) : MivorelPlayer(board, nullptr, BLACK, name, nullptr) {}

    std::vector<Cycle> Cycles()
    {
        std::lock_guard guard(m_lock);
        return m_cycles;
    }
    // Holds the cycle of this index (from 0) until Release.
    void HoldCycle(int index) { m_hold = index; }
    bool WaitUntilHeld() { return m_held.Wait(20000); }
    void Release() { m_go.Set(); }

protected:
    void ThinkInBackground(int limitMs, int basicTime) override
    {
        int index = 0;
        {
            std::lock_guard guard(m_lock);
            index = static_cast<int>(m_cycles.size());
            m_cycles.emplace_back(limitMs, basicTime);
        }
        if (index == m_hold)
        {
            m_held.Set();
            m_go.Wait(20000);
        }
    }

private:
    std::mutex m_lock;
    std::vector<Cycle> m_cycles;
    std::atomic<int> m_hold{-1};
    Event m_held{true, false};
    Event m_go{true, false};
};

class MivorelBackgroundTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StartSolverModules();
        StartRecordModules();
        SetOption(Opt::ComputeOppTime, 1);
        SetOption(Opt::BasicTime, 10);
        TakeFailureReports();
    }
    void TearDown() override
    {
        engine.reset();
        EXPECT_TRUE(TakeFailureReports().empty());
    }

    void Start(const char* name, uint32_t delayMs = 0)
    {
        engine = MakeWorker<ScheduleEngine>(game, WideString(NarrowString(name), 65001));
        engine->SetBackgroundStartDelay(delayMs);
        engine->Resume();
    }
    // A task that asks for nothing but to go on in the background afterwards.
    void PostThinkingTask()
    {
        Task task(game);
        task.SetContinueInBackground(true);
        ASSERT_TRUE(engine->PostTask(task));
        ASSERT_TRUE(WaitFor([&] { return engine->IsDone(); }));
        engine->TakeResult();
    }
    // Waits until the worker is idle again, as the next post does.
    void WaitForIdle()
    {
        Task task(game);
        ASSERT_TRUE(engine->PostTask(task));
        ASSERT_TRUE(WaitFor([&] { return engine->IsDone(); }));
        engine->TakeResult();
    }

    TestOptions options;
    GoBoard game{GameSettings(9, 0, 7.0, 0)};
    std::shared_ptr<ScheduleEngine> engine;
};

const std::vector<Cycle> FullSchedule = {{60000, 30}, {180000, 60}, {540000, 120}, {1620000, 240}};

TEST_F(MivorelBackgroundTest, WithoutAChangeFourCyclesOfGrowingLimitsRun)
{
    Start("Mivorel L=1");
    PostThinkingTask();
    ASSERT_TRUE(WaitFor([&] { return engine->Cycles().size() >= 4; }));
    WaitForIdle();
    EXPECT_EQ(engine->Cycles(), FullSchedule);
}

TEST_F(MivorelBackgroundTest, AReplayedMoveStartsTheScheduleAgain)
{
    Start("Mivorel L=1");
    engine->HoldCycle(1);
    PostThinkingTask();
    ASSERT_TRUE(engine->WaitUntilHeld());
    ASSERT_TRUE(game.Play(MakePoint(3, 3), BLACK));
    engine->Release();
    ASSERT_TRUE(WaitFor([&] { return engine->Cycles().size() >= 6; }));
    WaitForIdle();
    const std::vector<Cycle> expected = {{60000, 30},  {180000, 60},   {60000, 30},
                                         {180000, 60}, {540000, 120}, {1620000, 240}};
    EXPECT_EQ(engine->Cycles(), expected);
}

TEST_F(MivorelBackgroundTest, ANewPositionEndsIt)
{
    Start("Mivorel L=1");
    engine->HoldCycle(0);
    PostThinkingTask();
    ASSERT_TRUE(engine->WaitUntilHeld());
    game.Init(GameSettings(9, 0, 7.0, 0));
    engine->Release();
    WaitForIdle();
    EXPECT_EQ(engine->Cycles(), std::vector<Cycle>({{60000, 30}}));
}

TEST_F(MivorelBackgroundTest, AnAbortEndsItAtTheNextCycle)
{
    Start("Mivorel L=1");
    engine->HoldCycle(1);
    PostThinkingTask();
    ASSERT_TRUE(engine->WaitUntilHeld());
    engine->RequestAbort();
    engine->Release();
    WaitForIdle();
    EXPECT_EQ(engine->Cycles().size(), 2u);
}

// The first wait is on the abort event: a task posted meanwhile (the cancel that comes before
// it) ends it at once. A sleep of that length would outlast the cancel's bounded wait, which
// reports the worker.
TEST_F(MivorelBackgroundTest, APostedTaskEndsTheFirstWaitAtOnce)
{
    Start("Mivorel L=1", 3600000);
    PostThinkingTask();
    engine->CancelTask();
    WaitForIdle();
    EXPECT_TRUE(engine->Cycles().empty());
}

TEST_F(MivorelBackgroundTest, NothingRunsWithoutTheOptionOrWithoutTheLocalGame)
{
    for (int localGame : {0, 1})
    {
        SetOption(Opt::ComputeOppTime, localGame);
        SetOption(Opt::LocalGameBlack, 0);
        Start(localGame ? "Mivorel" : "Mivorel L=1", 3600000);
        PostThinkingTask();
        WaitForIdle();
        EXPECT_TRUE(engine->Cycles().empty()) << localGame;
        engine.reset();
    }
    SetOption(Opt::LocalGameBlack, 1);
}

} // namespace
