#include "NngsServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "LoopbackListener.h"

namespace {

const std::string NngsSource = std::string(MIVOREL_SOURCE_DIR) + "/tests/net/nngs";
const std::string NngsBuild = std::string(MIVOREL_BINARY_DIR) + "/nngs";

std::string Quoted(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

int ConnectToLoopback(int port)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
    {
        close(fd);
        return -1;
    }
    return fd;
}

// The folder of the port locks, which every user of the machine shares: writable by all and
// sticky, as /tmp is, so that anyone may add a lock and nobody may remove or replace another
// user's. It is made under a name of its own and renamed into place once set up, so nobody
// ever finds it closed to them. One that an earlier version made for its user alone is opened
// to all when that user comes by; until then its lock files still serve everyone, read-only.
std::string PortLockFolder()
{
    const std::string folder = "/tmp/mivorel-test-ports";
    struct stat info{};
    if (lstat(folder.c_str(), &info) != 0)
    {
        std::string scratch = folder + ".XXXXXX";
        if (mkdtemp(scratch.data()))
        {
            chmod(scratch.c_str(), 01777);
            if (rename(scratch.c_str(), folder.c_str()) != 0)
                rmdir(scratch.c_str());
        }
    }
    else if (S_ISDIR(info.st_mode) && info.st_uid == geteuid() && (info.st_mode & 07777) != 01777)
        chmod(folder.c_str(), 01777);
    return folder;
}

// The lock file of one port, opened for reading only: a lock needs no more, and a file that
// another user made can be read by all. An existing file is opened without O_CREAT, which a
// sticky folder may refuse for another user's file; -1 when neither works.
int OpenPortLock(const std::string& path)
{
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        const int lock = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (lock >= 0 || errno != ENOENT)
            return lock;
        const int made = open(path.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0444);
        if (made >= 0 || errno != EEXIST)
            return made;
    }
    return -1;
}

// Reserves a port for one server: below the system's range for outgoing connections, so no
// client socket of any test takes it first, and held by a lock file that every test program
// of every user on this machine respects, so two servers started side by side never share one
// (the second would fail to bind, and its readiness probe would log in to the first). The
// lock's descriptor, kept until the server has ended; -1 when no port was free.
int ReservePort(int& port)
{
    const std::string folder = PortLockFolder();
    constexpr int First = 20000;
    constexpr int Count = 12000;
    std::random_device seed;
    const int start = static_cast<int>(seed() % Count);
    for (int i = 0; i < Count; ++i)
    {
        const int candidate = First + (start + i) % Count;
        const int lock = OpenPortLock(folder + "/" + std::to_string(candidate));
        if (lock < 0)
            continue;
        if (flock(lock, LOCK_EX | LOCK_NB) != 0)
        {
            close(lock);
            continue;
        }
        // Free of anything outside the tests too (the server itself rebinds over TIME_WAIT).
        const int probe = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int reuse = 1;
        setsockopt(probe, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<uint16_t>(candidate));
        const bool free = bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        close(probe);
        if (free)
        {
            port = candidate;
            return lock;
        }
        close(lock);
    }
    return -1;
}

// Builds the server into the build folder unless it is there; one test program at a time.
bool BuildNngs(std::string& error)
{
    std::filesystem::create_directories(NngsBuild);
    const int lock = open((NngsBuild + "/.lock").c_str(), O_CREAT | O_RDWR, 0644);
    if (lock < 0 || flock(lock, LOCK_EX) != 0)
    {
        error = "cannot lock " + NngsBuild;
        return false;
    }
    bool built = std::filesystem::exists(NngsBuild + "/nngssrv");
    // A server built before its script or a patch changed is built again.
    if (built)
    {
        const auto builtAt = std::filesystem::last_write_time(NngsBuild + "/nngssrv");
        for (const auto& entry : std::filesystem::directory_iterator(NngsSource))
            built = built && entry.last_write_time() <= builtAt;
    }
    if (!built)
    {
        const std::string command = "sh " + Quoted(NngsSource + "/build.sh") + " " + Quoted(NngsBuild) + " > "
                                    + Quoted(NngsBuild + "/build.log") + " 2>&1";
        built = std::system(command.c_str()) == 0 && std::filesystem::exists(NngsBuild + "/nngssrv");
        if (!built)
            error = "building NNGS failed; see " + NngsBuild + "/build.log";
    }
    flock(lock, LOCK_UN);
    close(lock);
    return built;
}

// Starts the server under a watchdog: a process that leads a process group of its own, with
// the server in it, and that ends the whole group as soon as the test program is gone, however
// it ended (a failed assertion, an abort, a crash or a kill). The test program holds the only
// writing end of a pipe to it; the kernel closes that end when the program ends. On SIGTERM
// the watchdog passes the request to the server and ends with it. Gives the watchdog's id, -1
// when it could not be started.
//
// Between the fork and the server's exec only system calls run: the test program has threads.
int StartWatched(const std::string& program, const std::string& data, const std::string& log)
{
    int lifeline[2];
    if (pipe2(lifeline, O_CLOEXEC) != 0)
        return -1;
    const pid_t watchdog = fork();
    if (watchdog != 0)
    {
        close(lifeline[0]);
        if (watchdog < 0)
            close(lifeline[1]);
        // Kept open, and never written, until the program ends: also by a crash or a kill.
        return watchdog;
    }

    setpgid(0, 0);
    close(lifeline[1]);
    const int out = open(log.c_str(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0644);
    if (out >= 0)
    {
        dup2(out, 1);
        dup2(out, 2);
    }
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGCHLD);
    sigaddset(&signals, SIGTERM);
    sigprocmask(SIG_BLOCK, &signals, nullptr);
    const int events = signalfd(-1, &signals, SFD_CLOEXEC);
    if (events < 0)
        _exit(127);
    // Nothing else of the test program stays open here or in the server: no socket, display
    // or pipe of the program waits for these processes to end.
    const unsigned low = static_cast<unsigned>(std::min(lifeline[0], events));
    const unsigned high = static_cast<unsigned>(std::max(lifeline[0], events));
    close_range(3, low - 1, 0);
    close_range(low + 1, high - 1, 0);
    close_range(high + 1, ~0U, 0);
    const pid_t self = getpid();
    const pid_t server = fork();
    if (server == 0)
    {
        // The watchdog has one thread: the server also ends when the watchdog is killed.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != self)
            _exit(127);
        sigprocmask(SIG_UNBLOCK, &signals, nullptr);
        if (chdir(data.c_str()) == 0)
            execl(program.c_str(), program.c_str(), "-c", "nngs.cnf", static_cast<char*>(nullptr));
        _exit(127);
    }
    if (server < 0)
        _exit(127);
    for (;;)
    {
        pollfd fds[2] = {{lifeline[0], POLLIN, 0}, {events, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0)
            continue;
        // Nothing is ever written to the lifeline: it wakes this only when the program ends.
        if (fds[0].revents != 0)
            break;
        signalfd_siginfo caught{};
        if (read(events, &caught, sizeof caught) != static_cast<ssize_t>(sizeof caught))
            continue;
        if (caught.ssi_signo == SIGTERM)
            kill(server, SIGTERM);
        else if (waitpid(server, nullptr, WNOHANG) == server)
            break;
    }
    kill(server, SIGKILL);
    waitpid(server, nullptr, 0);
    kill(0, SIGKILL);
    _exit(1);
}

} // namespace

std::string NngsServer::MissingTools()
{
    static const std::string missing = [] {
        if (std::system("gcc --version > /dev/null 2>&1") != 0)
            return std::string("gcc is not installed: the NNGS server cannot be built");
        const std::string probe = "printf 'int main(void){return 0;}' | gcc -x c - -lcrypt -o /dev/null > /dev/null 2>&1";
        if (std::system(probe.c_str()) != 0)
            return std::string("libcrypt is missing: the NNGS server cannot be linked");
        return std::string();
    }();
    return missing;
}

NngsServer::~NngsServer()
{
    Stop();
}

bool NngsServer::Start(const std::string& work, std::string& error)
{
    if (!BuildNngs(error))
        return false;
    const std::string data = work + "/nngs-data";
    std::filesystem::remove_all(data);
    m_portLock = ReservePort(m_port);
    if (m_portLock < 0)
    {
        error = "no free port for NNGS";
        return false;
    }
    const std::string setup = "sh " + Quoted(NngsSource + "/setup_data.sh") + " " + Quoted(NngsBuild) + " "
                              + Quoted(data) + " " + std::to_string(m_port) + " > /dev/null 2>&1";
    if (std::system(setup.c_str()) != 0)
    {
        error = "setting up the NNGS data folder failed";
        Stop();
        return false;
    }
    const std::string program = NngsBuild + "/nngssrv";
    const std::string log = work + "/nngs.log";
    m_pid = StartWatched(program, data, log);
    if (m_pid < 0)
    {
        error = "starting NNGS failed";
        Stop();
        return false;
    }
    // Ready when the port answers with the login prompt.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline)
    {
        if (waitpid(m_pid, nullptr, WNOHANG) == m_pid)
        {
            m_pid = -1;
            error = "NNGS ended at its start; see " + log;
            Stop();
            return false;
        }
        const int fd = ConnectToLoopback(m_port);
        if (fd >= 0)
        {
            close(fd);
            NngsUser probe(m_port);
            if (!probe.WaitFor("Login: ").empty())
                return true;
        }
        poll(nullptr, 0, 50);
    }
    error = "NNGS did not answer on its port; see " + log;
    Stop();
    return false;
}

void NngsServer::Stop()
{
    StopServer();
    if (m_portLock >= 0)
        close(m_portLock);
    m_portLock = -1;
}

void NngsServer::StopServer()
{
    if (m_pid <= 0)
        return;
    // The watchdog passes the request on and ends once the server has ended.
    kill(m_pid, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    siginfo_t info{};
    while (waitid(P_PID, static_cast<id_t>(m_pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0)
    {
        if (std::chrono::steady_clock::now() >= deadline)
            break;
        poll(nullptr, 0, 20);
    }
    // Whatever the server started is in the group too. The watchdog is not reaped before
    // this, so the group's number cannot have passed to another.
    kill(-m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
    m_pid = -1;
}

namespace {

// One session of the server's first account, which has no password: any answer to the
// prompt logs it in. The command's answer must contain expected; with untilPrompt only the
// answer up to the next prompt counts, else the session waits for it.
bool RunAdminCommand(int port, const std::string& command, const std::string& expected, bool untilPrompt = false)
{
    NngsUser admin(port);
    if (admin.WaitFor("Login: ").empty())
        return false;
    admin.Send("admin");
    std::string answer = admin.WaitFor(std::vector<std::string>{"Password: ", "#> "});
    if (answer.find("Password: ") != std::string::npos)
    {
        admin.Send("admin");
        answer = admin.WaitFor("#> ");
    }
    if (answer.empty())
        return false;
    admin.Send(command);
    const std::vector<std::string> ends = untilPrompt ? std::vector<std::string>{expected, "#> "}
                                                      : std::vector<std::string>{expected};
    if (admin.WaitFor(ends).find(expected) == std::string::npos)
        return false;
    admin.Send("quit");
    return !admin.WaitFor("Thank you").empty();
}

} // namespace

bool NngsServer::Register(const std::string& name, const std::string& password)
{
    // The password of a name registered in the same session does not hold: it is set in a
    // session of its own. Even then the server at times still holds a copy of the new account
    // with the password it made up, and checks a login against that copy: the password is set
    // again until a login takes it.
    if (!RunAdminCommand(m_port, "register " + name + " " + name + "@example.org Test User", "registered"))
        return false;
    const std::string confirmation = "Password of " + name + " changed";
    for (int attempt = 0; attempt < 5; ++attempt)
    {
        if (!RunAdminCommand(m_port, "asetpasswd " + name + " " + password, confirmation, true))
            continue;
        NngsUser user(m_port);
        if (user.WaitFor("Login: ").empty())
            return false;
        user.Send(name);
        if (user.WaitFor("Password: ").empty())
            return false;
        user.Send(password);
        const std::string answer = user.WaitFor(std::vector<std::string>{"#> ", "Invalid password"});
        if (answer.empty())
            return false;
        if (answer.find("#> ") != std::string::npos)
            return true;
    }
    return false;
}

NngsUser::NngsUser(int port)
{
    m_socket = ConnectToLoopback(port);
    if (m_socket >= 0)
        m_reader = std::thread([this] { Read(); });
    else
        m_closed = true;
}

NngsUser::~NngsUser()
{
    if (m_socket >= 0)
    {
        shutdown(m_socket, SHUT_RDWR);
        m_reader.join();
        close(m_socket);
    }
}

void NngsUser::Read()
{
    char buffer[4096];
    for (;;)
    {
        const ssize_t n = recv(m_socket, buffer, sizeof buffer, 0);
        std::lock_guard lock(m_mutex);
        if (n <= 0)
        {
            m_closed = true;
            m_changed.notify_all();
            return;
        }
        m_partial.append(buffer, static_cast<size_t>(n));
        for (size_t end; (end = m_partial.find('\n')) != std::string::npos;)
        {
            m_lines.push_back(m_partial.substr(0, end + 1));
            m_partial.erase(0, end + 1);
        }
        // A prompt has no line end: it counts as a line of its own.
        if (m_partial.ends_with(": ") || m_partial.ends_with("#> ") || m_partial.ends_with("\xff\xfb\x01"))
        {
            m_lines.push_back(m_partial);
            m_partial.clear();
        }
        m_changed.notify_all();
    }
}

bool NngsUser::LogIn(const std::string& name, const std::string& password)
{
    if (WaitFor("Login: ").empty())
        return false;
    Send(name);
    if (!password.empty())
    {
        if (WaitFor("Password: ").empty())
            return false;
        Send(password);
    }
    if (WaitFor("#> ").empty())
        return false;
    Send("set client on");
    return !WaitFor("1 5").empty();
}

void NngsUser::Send(const std::string& line)
{
    SendAll(m_socket, line + "\r\n");
}

std::string NngsUser::WaitFor(const std::string& text)
{
    return WaitFor(std::vector<std::string>{text});
}

std::string NngsUser::WaitFor(const std::vector<std::string>& texts)
{
    std::unique_lock lock(m_mutex);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;)
    {
        for (; m_next < m_lines.size(); ++m_next)
            for (const std::string& text : texts)
                if (m_lines[m_next].find(text) != std::string::npos)
                    return m_lines[m_next++];
        if (m_closed || m_changed.wait_until(lock, deadline) == std::cv_status::timeout)
            return std::string();
    }
}

bool NngsUser::Saw(const std::string& text)
{
    return Count(text) > 0;
}

size_t NngsUser::Count(const std::string& text)
{
    std::lock_guard lock(m_mutex);
    return static_cast<size_t>(std::count_if(m_lines.begin(), m_lines.end(),
                                             [&](const std::string& line) { return line.find(text) != std::string::npos; }));
}

std::string NngsUser::Transcript()
{
    std::lock_guard lock(m_mutex);
    std::string all;
    for (const std::string& line : m_lines)
        all += line;
    return all + m_partial;
}
