// The self-pipe that wakes the event loop.
#include "platform/gui/LoopWake.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <wx/evtloop.h>
#include <wx/evtloopsrc.h>

namespace {

// The pipe's ends; -1 until the first waker made it.
std::atomic<int> g_readEnd{-1};
std::atomic<int> g_writeEnd{-1};
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler reads the write end");

bool MakePipe()
{
    if (g_writeEnd.load() >= 0)
        return true;
    int ends[2];
    if (pipe(ends) != 0)
        return false;
    // Neither end ever blocks: a full pipe already holds a poke, and reading stops at empty.
    for (int end : ends) {
        fcntl(end, F_SETFL, fcntl(end, F_GETFL) | O_NONBLOCK);
        fcntl(end, F_SETFD, FD_CLOEXEC);
    }
    g_readEnd = ends[0];
    g_writeEnd = ends[1];
    return true;
}

} // namespace

class LoopWake::Source : public wxEventLoopSourceHandler
{
public:
    explicit Source(std::function<void()> onWake) : m_onWake(std::move(onWake))
    {
        if (MakePipe())
            m_source.reset(wxEventLoopBase::AddSourceForFD(g_readEnd, this, wxEVENT_SOURCE_INPUT));
    }

    void OnReadWaiting() override
    {
        // Emptied before the function runs: a poke during it wakes the loop again.
        char bytes[64];
        while (read(g_readEnd, bytes, sizeof bytes) > 0) {
        }
        m_onWake();
    }
    void OnWriteWaiting() override {}
    void OnExceptionWaiting() override {}

private:
    std::function<void()> m_onWake;
    std::unique_ptr<wxEventLoopSource> m_source;
};

LoopWake::LoopWake(std::function<void()> onWake) : m_source(std::make_unique<Source>(std::move(onWake)))
{
}

LoopWake::~LoopWake() = default;

void LoopWake::Poke()
{
    const int end = g_writeEnd.load();
    if (end < 0)
        return;
    const int saved = errno;
    const char byte = 1;
    // A full pipe (EAGAIN) already wakes the loop.
    [[maybe_unused]] const ssize_t written = write(end, &byte, 1);
    errno = saved;
}
