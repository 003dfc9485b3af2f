// IGSEventQueue: the completion queue of a server connection in the window. The connection's
// socket thread posts its completions here; they run on the GUI thread, in the order posted,
// either from the event loop (a wx call posted after the first of a run of posts) or from the
// window user interface's pump while an operation waits. They run in slices, each bounded in
// time and in the output it gathers for the output view, which takes a slice's lines at once;
// the event loop's idle pass runs between two slices. Thread-safe Post; the rest GUI thread
// only.
//
// IGSWindowConnection is the connection the window makes: it owns its queue, which outlives
// the connection's socket thread.
#pragma once

#include <wx/timer.h>
#include <wx/weakref.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "display/window/IGSWindow.h"
#include "net/IGSConnection.h"
#include "net/ServerTabGameStore.h"

class IGSEventQueue : public CompletionQueue
{
public:
    IGSEventQueue();
    ~IGSEventQueue() override;

    void Post(std::function<void()> work) override;
    // The lines that the completions of one slice append to view go into it as one batch.
    void GatherOutput(IGSOutputView& view) { m_state->view = &view; }
    // Runs the completions waiting, one at a time, for at most one slice of time (a completion
    // that pumps runs the next ones itself, still in order); with nothing waiting it waits at
    // most wait for one. True when any ran.
    bool RunPending(std::chrono::milliseconds wait);

private:
    struct State
    {
        std::mutex mutex;
        std::condition_variable posted;
        std::deque<std::function<void()>> work;
        // The queue's timer while the queue lives; GUI thread only.
        wxTimer* timer = nullptr;
        // The view whose lines a slice gathers into one batch; GUI thread only.
        wxWeakRef<IGSOutputView> view;
    };
    // Runs what waits until nothing does, budget has passed or a slice's output has been
    // gathered; true when work is left.
    static bool RunAll(State& state, std::chrono::milliseconds budget);
    // The event loop's slice: nothing once the queue is gone. It holds the state while it runs,
    // since a completion may destroy the queue, which the slice then no longer touches.
    static void RunSlice(const std::weak_ptr<State>& weak);

    // How long the completions run before the event loop has its turn.
    static constexpr std::chrono::milliseconds Slice{40};
    // How many characters of output a slice gathers at most: the toolkit lays out the lines
    // of a slice before the idle pass can come, about as long again as the slice took to
    // read them.
    static constexpr size_t SliceText = 32 * 1024;
    // How long the event loop has for input between its idle pass and the next slice.
    static constexpr std::chrono::milliseconds Pause{5};

    std::shared_ptr<State> m_state;
    std::unique_ptr<wxTimer> m_timer;
};

namespace detail {
// Built before the connection and destroyed after it, so that the socket thread, which the
// connection ends in its destructor, never posts to a queue that is gone.
struct IGSQueueHolder
{
    IGSEventQueue queue;
};
} // namespace detail

class IGSWindowConnection : private detail::IGSQueueHolder, public IGSConnection
{
public:
    explicit IGSWindowConnection(IGSOutputView& output) : IGSConnection(output, queue) { queue.GatherOutput(output); }

    IGSEventQueue& Queue() { return queue; }
    // The server tab whose games and players the connection keeps; once.
    void AttachServerTab(ServerGamesTab& tab) { m_tab = std::make_unique<ServerTabAttachment>(*this, tab); }

private:
    std::unique_ptr<ServerTabAttachment> m_tab;
};
