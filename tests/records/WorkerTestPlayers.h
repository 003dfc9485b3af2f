// Small players and workers for the worker-thread tests: a legal-move player with a board
// copy of its own, and workers that think until aborted, ignore the abort request or fail.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "board/GoBoard.h"
#include "platform/Event.h"
#include "records/Player.h"

// The failure reports queued so far, as "file(line) message" texts; the queue is emptied.
std::vector<std::string> TakeFailureReports();
// True when some report's text contains message.
bool HasReport(const std::vector<std::string>& reports, const char* message);

// Waits up to timeoutMs for condition, checking every millisecond.
template <class Condition>
bool WaitFor(Condition condition, int timeoutMs = 20000);

enum class Behaviour
{
    Legal,           // a random legal move that fills no own eye, else a pass
    ThinkUntilAbort, // thinks until the abort request, answers nothing
    IgnoreAbort,     // thinks until the test releases it, whatever the abort request says
    Illegal,         // answers an occupied point
    NoMove,          // answers nothing
    Throw,           // throws from the computation
};

class TestPlayer : public Player
{
public:
    TestPlayer(GoBoard& game, int colour, Behaviour behaviour, uint32_t seed = 1, int kind = 1);
    ~TestPlayer() override;

    void GenerateMove(GameClock& clock, PlayerMoveTask& task) override;
    void AnalyzePosition(GameClock& clock, AnalyzePositionTask& task) override;

    // Set when a computation has started; a stubborn one ends once Release is called.
    Event started{true, false};
    void Release() { m_release.Set(); }

    // Tasks whose position differed from the player's board copy when it computed.
    std::atomic<int> positionMismatches{0};
    std::atomic<int> analyses{0};

    // Test players alive in the process.
    static std::atomic<int> alive;

private:
    bool IsOwnEye(int p, int c) const;

    GoBoard m_copy;
    Behaviour m_behaviour;
    uint32_t m_random;
    Event m_release{true, false};
};

template <class Condition>
bool WaitFor(Condition condition, int timeoutMs)
{
    for (int waited = 0; waited < timeoutMs; ++waited)
    {
        if (condition())
            return true;
        Event(true, false).Wait(1);
    }
    return condition();
}
