/*
 * Starts a child with posix_spawn, its three standard streams joined to pipes, and keeps the
 * parent's ends in the object. Write feeds the input; Read polls output and errors together, so a
 * child that writes much to standard error does not stall on a full pipe while its answer is
 * awaited. Stop closes the input, waits, then sends stronger signals and reaps the child; Start
 * and the destructor both go through it. A descriptor or process id of -1 means there is none,
 * which lets Stop run again without harm.
 */
#include "platform/ChildProcess.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "platform/SystemClock.h"

extern char** environ;

namespace {

constexpr size_t ErrorTailLimit = 4096;
// How often a wait asks its abort test.
constexpr int AbortPollMs = 20;

// A child that dies makes our writes fail with EPIPE instead of ending the program. Children
// get the default action back (POSIX_SPAWN_SETSIGDEF), as an ignored signal is inherited.
void IgnoreBrokenPipes()
{
    static std::once_flag once;
    std::call_once(once, [] { signal(SIGPIPE, SIG_IGN); });
}

void SleepMs(int ms)
{
    timespec span{ms / 1000, (ms % 1000) * 1000000L};
    // An interrupted nanosleep stores the time left in span, so the next round sleeps just the
    // remainder.
    while (nanosleep(&span, &span) != 0 && errno == EINTR)
    {
    }
}

void CloseFd(int& fd)
{
    if (fd >= 0)
        close(fd);
    // The system may give the same number to a new file, so a second close must find -1 here.
    fd = -1;
}

} // namespace

ChildProcess::~ChildProcess()
{
    Stop(0);
}

bool ChildProcess::Start(const std::string& program, const std::vector<std::string>& arguments, int& errorNumber)
{
    Stop(0);
    IgnoreBrokenPipes();
    errorNumber = 0;
    // Close-on-exec on every end: a second child started at the same time by another thread
    // must not inherit this child's pipes, or this child would never see its input close.
    int toChild[2] = {-1, -1}, fromChild[2] = {-1, -1}, errFromChild[2] = {-1, -1};
    if (pipe2(toChild, O_CLOEXEC) != 0 || pipe2(fromChild, O_CLOEXEC) != 0 || pipe2(errFromChild, O_CLOEXEC) != 0)
    {
        // Taken before the closes below, which may change errno. Pipes not made yet still hold -1,
        // and CloseFd skips them.
        errorNumber = errno;
        for (int* ends : {toChild, fromChild, errFromChild})
        {
            CloseFd(ends[0]);
            CloseFd(ends[1]);
        }
        return false;
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // A descriptor made by dup2 does not carry close-on-exec, so the three standard streams stay
    // open in the new program while the original pipe ends close.
    posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errFromChild[1], STDERR_FILENO);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults, none;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    // The child would otherwise inherit the calling thread's blocked signals, and a blocked
    // SIGTERM would not end it in Stop.
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    // argv needs writable strings and points into this copy, so words must not change between here
    // and the spawn.
    std::vector<std::string> words = arguments;
    if (words.empty())
        words.push_back(program);
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    pid_t pid = -1;
    const int rc = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // The child's ends must be closed here too: while this process held a write end of the output
    // pipe, Read would never see the end of the output.
    CloseFd(toChild[0]);
    CloseFd(fromChild[1]);
    CloseFd(errFromChild[1]);
    if (rc != 0)
    {
        // posix_spawn returns its error number instead of setting errno.
        errorNumber = rc;
        CloseFd(toChild[1]);
        CloseFd(fromChild[0]);
        CloseFd(errFromChild[0]);
        return false;
    }
    m_pid = pid;
    m_input = toChild[1];
    m_output = fromChild[0];
    m_errors = errFromChild[0];
    m_errorTail.clear();
    return true;
}

bool ChildProcess::Write(const std::string& data)
{
    if (m_input < 0)
        return false;
    // A pipe may take just part of the data, so the loop goes on from what was written. After a
    // false, the child may already have received the first part.
    size_t written = 0;
    while (written < data.size())
    {
        const ssize_t n = write(m_input, data.data() + written, data.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += static_cast<size_t>(n);
    }
    return true;
}

void ChildProcess::DrainErrors()
{
    char chunk[1024];
    const ssize_t n = read(m_errors, chunk, sizeof chunk);
    if (n <= 0)
    {
        // End of file or a real error closes the pipe, and Read then polls the output alone.
        // Without this, poll would report the ended pipe at once in every round.
        if (n == 0 || (errno != EINTR && errno != EAGAIN))
            CloseFd(m_errors);
        return;
    }
    m_errorTail.append(chunk, static_cast<size_t>(n));
    // Drops the oldest bytes: 4000 kept plus 1024 new make 5024, so the first 928 go.
    if (m_errorTail.size() > ErrorTailLimit)
        m_errorTail.erase(0, m_errorTail.size() - ErrorTailLimit);
}

ChildProcess::ReadStatus ChildProcess::Read(char* buffer, size_t size, size_t& got, int timeoutMs,
                                            const std::function<bool()>& abort)
{
    // size must be above 0, as a read that returns 0 counts as Closed.
    got = 0;
    if (m_output < 0)
        return ReadStatus::Failed;
    const uint64_t deadline = timeoutMs < 0 ? 0 : SteadyMilliseconds() + static_cast<uint64_t>(timeoutMs);
    for (;;)
    {
        if (abort && abort())
            return ReadStatus::Aborted;
        // With an abort test and a time-out of 50 ms, the waits are about 20, 20 and 10 ms; with
        // neither, poll waits without limit.
        int wait = abort ? AbortPollMs : -1;
        if (timeoutMs >= 0)
        {
            const uint64_t now = SteadyMilliseconds();
            if (now >= deadline)
                wait = 0;
            else
                wait = wait < 0 ? static_cast<int>(deadline - now)
                                : std::min<int>(wait, static_cast<int>(deadline - now));
        }
        pollfd fds[2] = {{m_output, POLLIN, 0}, {m_errors, POLLIN, 0}};
        const int ready = poll(fds, m_errors >= 0 ? 2 : 1, wait);
        if (ready < 0)
        {
            if (errno == EINTR)
                continue;
            return ReadStatus::Failed;
        }
        if (m_errors >= 0 && fds[1].revents != 0)
            DrainErrors();
        // Any event counts, not just POLLIN: a hang-up also leads to the read, which returns the
        // remaining bytes first and 0 after them.
        if (fds[0].revents != 0)
        {
            const ssize_t n = read(m_output, buffer, size);
            if (n > 0)
            {
                got = static_cast<size_t>(n);
                return ReadStatus::Data;
            }
            if (n == 0)
                return ReadStatus::Closed;
            if (errno != EINTR && errno != EAGAIN)
                return ReadStatus::Failed;
            continue;
        }
        if (ready == 0 && timeoutMs >= 0 && SteadyMilliseconds() >= deadline)
            return ReadStatus::TimedOut;
    }
}

bool ChildProcess::HasExited()
{
    if (m_pid <= 0)
        return true;
    int status = 0;
    const pid_t reaped = waitpid(m_pid, &status, WNOHANG);
    // ECHILD means there is no such child left to wait for, so it counts as exited. The pipes stay
    // open, and output still in them can be read.
    if (reaped == m_pid || (reaped < 0 && errno == ECHILD))
    {
        m_pid = -1;
        return true;
    }
    return false;
}

void ChildProcess::Stop(int graceMs)
{
    // Closing its input is the polite request: a program reading commands ends at the end of
    // its input.
    CloseFd(m_input);
    if (m_pid > 0)
    {
        constexpr int StepMs = 5;
        // HasExited reaps the child and resets m_pid, so the signals below go just to a process
        // not yet reaped, whose id cannot have been reused. With graceMs 0 the child is checked
        // once, without a sleep.
        for (int waited = 0; !HasExited() && waited < graceMs; waited += StepMs)
            SleepMs(StepMs);
        if (m_pid > 0)
        {
            // Our own child, by its id.
            kill(m_pid, SIGTERM);
            for (int waited = 0; !HasExited() && waited < 200; waited += StepMs)
                SleepMs(StepMs);
        }
        if (m_pid > 0)
        {
            kill(m_pid, SIGKILL);
            int status = 0;
            while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR)
            {
            }
            m_pid = -1;
        }
    }
    // Needed even when no child runs, since HasExited may have reaped it and left the pipes open.
    CloseAll();
}

void ChildProcess::CloseAll()
{
    CloseFd(m_input);
    CloseFd(m_output);
    CloseFd(m_errors);
}

std::vector<std::string> ChildProcess::SplitCommandLine(const std::string& line)
{
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    bool quoted = false;
    // No step in the loop header: the backslash branch moves i past a whole run itself, other
    // characters advance at the bottom.
    for (size_t i = 0; i < line.size();)
    {
        const char c = line[i];
        if (c == '\\')
        {
            size_t slashes = 0;
            while (i < line.size() && line[i] == '\\')
            {
                ++slashes;
                ++i;
            }
            inWord = true;
            if (i < line.size() && line[i] == '"')
            {
                // 2n backslashes and a quote: n backslashes, the quote groups; 2n + 1: n
                // backslashes and a literal quote.
                word.append(slashes / 2, '\\');
                // Three backslashes and a quote give one backslash and a literal quote. After an
                // even run the quote is left for the next round, which toggles quoted.
                if (slashes % 2 == 1)
                {
                    word += '"';
                    ++i;
                }
            }
            else
                word.append(slashes, '\\');
            continue;
        }
        if (c == '"')
        {
            quoted = !quoted;
            // Makes a pair of quotes with nothing between them count as an empty word.
            inWord = true;
        }
        else if ((c == ' ' || c == '\t') && !quoted)
        {
            if (inWord)
                words.push_back(word);
            word.clear();
            inWord = false;
        }
        else
        {
            word += c;
            inWord = true;
        }
        ++i;
    }
    // The last word has no blank after it; an unclosed quote runs to the end of the line.
    if (inWord)
        words.push_back(word);
    return words;
}
