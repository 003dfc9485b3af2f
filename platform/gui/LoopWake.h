// LoopWake: wakes the GUI thread's event loop from another thread or from a signal handler,
// so that the window can wait for such news without a timer. A poke writes a byte into a
// pipe that the loop watches; the loop then calls the waker's function in the GUI thread.
// Pokes that come before the loop looks are taken together: the function runs at least once
// after the last of them. The pipe is made with the first waker and kept open for the rest of
// the run, so that a poke is safe at any moment, also before a waker exists and after it has
// gone (it then wakes nobody).
#pragma once

#include <functional>
#include <memory>

class LoopWake
{
public:
    // GUI thread; one waker at a time. onWake runs in the event loop, also in the nested loops
    // of dialogs and of a yield.
    explicit LoopWake(std::function<void()> onWake);
    ~LoopWake();
    LoopWake(const LoopWake&) = delete;
    LoopWake& operator=(const LoopWake&) = delete;

    // Any thread; async-signal-safe.
    static void Poke();

private:
    class Source;
    std::unique_ptr<Source> m_source;
};
