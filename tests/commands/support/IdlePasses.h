// Idle passes for tests in which computer players play whole games: the process clock is moved
// by hand, so that every pass does its work instead of being passed over as too soon after the
// last, and a pass first waits for the answer of a player that is thinking (bounded by the
// player's done event, never by a sleep).
#pragma once

#include <vector>

#include "commands/UserInterface.h"
#include "foundation/Clock.h"
#include "platform/Event.h"
#include "records/GameContest.h"

class IdlePasses
{
public:
    // Every pass moves the clock by more than the idle interval.
    static constexpr int StepMs = 250;
    // The longest wait for a thinking player's answer in one pass.
    static constexpr uint32_t AnswerWaitMs = 30000;

    explicit IdlePasses(UserInterface& ui) : m_ui(ui)
    {
        Now() = GetClockMSec();
        SetClockSource([] { return Now(); });
    }
    ~IdlePasses() { SetClockSource(nullptr); }
    IdlePasses(const IdlePasses&) = delete;
    IdlePasses& operator=(const IdlePasses&) = delete;

    // Waits until a player with a task has answered, then runs one idle pass.
    void Pass()
    {
        std::vector<Event*> thinking;
        for (int slot : {BLACK, WHITE})
            if (Player* player = m_ui.Record().GetPlayer(slot); player && player->HasTask())
                thinking.push_back(&player->DoneEvent());
        if (!thinking.empty())
            Event::WaitAny(thinking, AnswerWaitMs);
        Now() += StepMs;
        m_ui.OnIdle();
    }

    // Passes until done() holds; false when it still does not after limit passes.
    template <typename Done>
    bool Until(Done done, int limit)
    {
        for (int i = 0; i < limit; ++i)
        {
            if (done())
                return true;
            Pass();
        }
        return done();
    }

    // Passes until the tourney has stopped and the game on the board is over.
    bool UntilTourneyEnds(int limit)
    {
        return Until([this] { return !m_ui.IsTourneyRunning() && m_ui.GetCurrentGame() && m_ui.Record().IsGameOver(); },
                     limit);
    }

private:
    static int& Now()
    {
        static int now = 0;
        return now;
    }

    UserInterface& m_ui;
};
