// The server connection's completions on the GUI thread.
#include "display/window/IGSEventQueue.h"

#include <wx/app.h>

IGSEventQueue::IGSEventQueue() : m_state(std::make_shared<State>())
{
    if (wxTheApp)
    {
        m_timer = std::make_unique<wxTimer>();
        m_timer->Bind(wxEVT_TIMER, [weak = std::weak_ptr<State>(m_state)](wxTimerEvent&) { RunSlice(weak); });
        m_state->timer = m_timer.get();
    }
}

IGSEventQueue::~IGSEventQueue()
{
    // A slice running now holds the state and goes on without the timer.
    m_state->timer = nullptr;
}

void IGSEventQueue::Post(std::function<void()> work)
{
    bool first = false;
    {
        std::lock_guard lock(m_state->mutex);
        first = m_state->work.empty();
        m_state->work.push_back(std::move(work));
    }
    m_state->posted.notify_all();
    // One wx call per run of posts: it takes all that waits by then. After the queue is gone
    // the call finds nothing to run.
    if (first && wxTheApp)
        wxTheApp->CallAfter([weak = std::weak_ptr<State>(m_state)] { RunSlice(weak); });
}

void IGSEventQueue::RunSlice(const std::weak_ptr<State>& weak)
{
    std::shared_ptr<State> state = weak.lock();
    if (!state)
        return;
    // What a slice leaves goes on from a timer, which lets the event loop have its turn between
    // two slices: a server that floods never holds the window. The timer is due only after a
    // pause: one due at once would come before painting and the idle pass (where posted calls
    // run), which only run when nothing else is due, and keep them from their turn.
    if (RunAll(*state, Slice) && state->timer && !state->timer->IsRunning())
        state->timer->StartOnce(static_cast<int>(Pause.count()));
}

bool IGSEventQueue::RunAll(State& state, std::chrono::milliseconds budget)
{
    const auto deadline = std::chrono::steady_clock::now() + budget;
    for (;;) {
        std::function<void()> work;
        {
            std::lock_guard lock(state.mutex);
            if (state.work.empty())
                return false;
            if (std::chrono::steady_clock::now() >= deadline)
                return true;
            work = std::move(state.work.front());
            state.work.pop_front();
        }
        work();
    }
}

bool IGSEventQueue::RunPending(std::chrono::milliseconds wait)
{
    // Held across the wait: a completion may drop the connection that owns this queue.
    std::shared_ptr<State> state = m_state;
    {
        std::unique_lock lock(state->mutex);
        if (!state->posted.wait_for(lock, wait, [&] { return !state->work.empty(); }))
            return false;
    }
    RunAll(*state, Slice);
    return true;
}
