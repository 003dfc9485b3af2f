// The GTP engine child process for tests.
#include "GtpTestEngine.h"

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

GtpTestEngine::~GtpTestEngine() { Stop(); }

bool GtpTestEngine::IsAvailable(const std::string& program)
{
    return access(program.c_str(), X_OK) == 0;
}

// On failure the object stays stopped, with the pipe ends opened here closed again; the members
// are set once the process exists.
bool GtpTestEngine::Start(const std::string& program, const std::vector<std::string>& arguments)
{
    Stop();
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0)
        return false;
    if (pipe(fromChild) != 0)
    {
        close(toChild[0]);
        close(toChild[1]);
        return false;
    }
    // The child gets the far ends as its standard input and output and closes ours. If it kept the
    // writing end of its own input, it would never see that input end.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, toChild[1]);
    posix_spawn_file_actions_addclose(&actions, fromChild[0]);

    // The pointers lead into program and arguments, which outlive the spawn call; the closing null
    // ends the list.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    pid_t pid;
    int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The child has its own copies. Were ours left open, reading from a dead engine would wait for
    // the timeout instead of finding the end of the output.
    close(toChild[0]);
    close(fromChild[1]);
    if (rc != 0)
    {
        close(toChild[1]);
        close(fromChild[0]);
        return false;
    }
    // A dead engine must make writes fail, not kill the test.
    signal(SIGPIPE, SIG_IGN);
    m_pid = pid;
    m_toEngine = toChild[1];
    m_fromEngine = fromChild[0];
    // Output left over from an earlier engine must not be taken for this one's reply.
    m_buffer.clear();
    return true;
}

// Serves lines from m_buffer and reads more when it holds no whole line; what follows the line
// break stays for the next call. The timeout applies to each wait for data, not to the whole line.
bool GtpTestEngine::ReadLine(std::string& line, int timeoutMs)
{
    for (;;)
    {
        size_t end = m_buffer.find('\n');
        if (end != std::string::npos)
        {
            line = m_buffer.substr(0, end);
            m_buffer.erase(0, end + 1);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            return true;
        }
        // A closed pipe also wakes poll; read then returns 0 and the call fails at once.
        pollfd fd{m_fromEngine, POLLIN, 0};
        int ready = poll(&fd, 1, timeoutMs);
        if (ready <= 0)
            return false;
        char chunk[4096];
        ssize_t n = read(m_fromEngine, chunk, sizeof chunk);
        if (n <= 0)
            return false;
        m_buffer.append(chunk, static_cast<size_t>(n));
    }
}

std::string GtpTestEngine::Send(const std::string& command, bool& ok, int timeoutMs)
{
    ok = false;
    if (m_pid < 0)
        return {};
    std::string text = command + "\n";
    size_t written = 0;
    // A pipe may take just part of the text, so the rest is sent in further rounds.
    while (written < text.size())
    {
        ssize_t n = write(m_toEngine, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return {};
        written += static_cast<size_t>(n);
    }
    std::string reply, line;
    bool first = true;
    while (ReadLine(line, timeoutMs))
    {
        // Empty lines ahead of the reply are skipped; the first one after it ends it. "= A1 B2"
        // and an empty line give ok true and "A1 B2".
        if (line.empty())
        {
            if (first)
                continue;
            size_t begin = reply.find_first_not_of(" \t\n");
            size_t last = reply.find_last_not_of(" \t\n");
            return begin == std::string::npos ? std::string() : reply.substr(begin, last - begin + 1);
        }
        if (first)
        {
            ok = line[0] == '=';
            line.erase(0, 1);
            first = false;
        }
        reply += line;
        reply += '\n';
    }
    // The reply broke off before its empty line, though a leading "=" may have set ok already.
    // What arrived is returned untrimmed.
    ok = false;
    return reply;
}

// Does nothing without a running engine, so Start and the destructor can call it freely. It waits
// up to 5 seconds for output after "quit", then polls 50 times, 100 ms apart, for the exit before
// killing the process. Waiting for it in either case leaves no zombie behind.
void GtpTestEngine::Stop()
{
    if (m_pid < 0)
        return;
    bool ok;
    Send("quit", ok, 5000);
    close(m_toEngine);
    close(m_fromEngine);
    int status;
    for (int i = 0; i < 50; ++i)
    {
        if (waitpid(m_pid, &status, WNOHANG) == m_pid)
        {
            m_pid = -1;
            return;
        }
        usleep(100000);
    }
    // Our own child, by its id: it did not quit within five seconds.
    kill(m_pid, SIGKILL);
    waitpid(m_pid, &status, 0);
    m_pid = -1;
}

std::vector<std::string> GtpTestEngine::Words(const std::string& reply)
{
    std::vector<std::string> words;
    std::string word;
    for (char c : reply)
    {
        // A run of blanks yields no empty words: "A1  B2" gives two.
        if (c == ' ' || c == '\t' || c == '\n')
        {
            if (!word.empty())
                words.push_back(word);
            word.clear();
        }
        else
            word += c;
    }
    // The last word may have no blank after it.
    if (!word.empty())
        words.push_back(word);
    return words;
}
