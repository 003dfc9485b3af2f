// The server connection's completions on the GUI thread.
#include "display/window/IGSEventQueue.h"

#include <wx/app.h>

#include <optional>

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
    if (!RunAll(*state, Slice) || !wxTheApp)
        return;
    // What a slice leaves goes on only after the event loop has had its whole turn, so that a
    // server that floods never holds the window: the toolkit lays out the lines just shown and
    // paints, and then the idle pass runs the posted calls and the program's idle phase. That
    // pass comes only when nothing else is due, the layout included, so a timer due after a
    // fixed pause would on a busy machine find the layout still running and leave the pass no
    // turn. A call posted now runs in the idle pass and sets the next slice after a short pause
    // for input.
    wxTheApp->CallAfter([weak] {
        std::shared_ptr<State> waiting = weak.lock();
        if (waiting && waiting->timer && !waiting->timer->IsRunning())
            waiting->timer->StartOnce(static_cast<int>(Pause.count()));
    });
}

bool IGSEventQueue::RunAll(State& state, std::chrono::milliseconds budget)
{
    const auto deadline = std::chrono::steady_clock::now() + budget;
    std::optional<IGSOutputView::Batch> batch;
    if (state.view)
        batch.emplace(*state.view);
    for (;;) {
        std::function<void()> work;
        {
            std::lock_guard lock(state.mutex);
            if (state.work.empty())
                return false;
            if (std::chrono::steady_clock::now() >= deadline || (state.view && state.view->Gathered() >= SliceText))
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
