// CommandRepeater: a held tool button performs its command at the press, again after the
// RepeatDelay option, ten times at twice the RepeatSpeed interval and then at that interval
// until the release; the click that the release produces is swallowed. The window gives it
// a one-shot timer and the command runner. Platform-neutral; GUI thread only.
#pragma once

#include <functional>

class CommandRepeater
{
public:
    // run(id) performs a command; startTimer(ms) arms the one-shot repeat timer, stopTimer
    // disarms it.
    CommandRepeater(std::function<void(int)> run, std::function<void(int)> startTimer,
                    std::function<void()> stopTimer);

    // A repeatable button was pressed: performs id once and arms the timer.
    void Start(int id);
    // The timer fired while the button is still down: performs the command and re-arms.
    void OnTimer();
    // The button was released: the repeat ends and its click is to be swallowed.
    void Stop();
    // True (once) for the click that ends a repeat; the caller drops that command.
    bool SwallowsCommand(int id);

    bool IsRunning() const { return m_command != 0; }
    int Command() const { return m_command; }

private:
    std::function<void(int)> m_run;
    std::function<void(int)> m_startTimer;
    std::function<void()> m_stopTimer;
    int m_command = 0;
    int m_swallow = 0;
    int m_countdown = 10;
};
