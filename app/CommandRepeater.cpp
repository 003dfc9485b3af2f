// The toolbar auto-repeat.

#include "app/CommandRepeater.h"

#include "foundation/Options.h"

// Runs the hold-to-repeat cycle on m_command, where zero means idle: Start sets it, OnTimer
// ignores a tick that arrives after Stop cleared it, and Stop hands the id to m_swallow, which the
// next SwallowsCommand call consumes whether or not it matches.
CommandRepeater::CommandRepeater(std::function<void(int)> run, std::function<void(int)> startTimer,
                                 std::function<void()> stopTimer)
    : m_run(std::move(run)), m_startTimer(std::move(startTimer)), m_stopTimer(std::move(stopTimer))
{
}

void CommandRepeater::Start(int id)
{
    m_command = id;
    m_countdown = 10;
    m_run(id);
    m_startTimer(GetOption(Opt::RepeatDelay));
}

void CommandRepeater::OnTimer()
{
    if (m_command == 0)
        return;
    m_run(m_command);
    // The old value is tested, so ticks one to ten see 10 down to 1 and tick eleven sees 0.
    const int countdown = m_countdown--;
    const int speed = GetOption(Opt::RepeatSpeed);
    m_startTimer(countdown >= 1 ? 2 * speed : speed);
}

void CommandRepeater::Stop()
{
    m_swallow = m_command;
    m_command = 0;
    m_stopTimer();
}

bool CommandRepeater::SwallowsCommand(int id)
{
    const bool swallow = id != 0 && id == m_swallow;
    m_swallow = 0;
    return swallow;
}
