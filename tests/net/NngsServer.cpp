#include "NngsServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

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
    m_port = ClosedLoopbackPort();
    const std::string setup = "sh " + Quoted(NngsSource + "/setup_data.sh") + " " + Quoted(NngsBuild) + " "
                              + Quoted(data) + " " + std::to_string(m_port) + " > /dev/null 2>&1";
    if (std::system(setup.c_str()) != 0)
    {
        error = "setting up the NNGS data folder failed";
        return false;
    }
    const std::string program = NngsBuild + "/nngssrv";
    const std::string log = work + "/nngs.log";
    m_pid = fork();
    if (m_pid == 0)
    {
        const int out = open(log.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
        if (out >= 0)
        {
            dup2(out, 1);
            dup2(out, 2);
        }
        if (chdir(data.c_str()) == 0)
            execl(program.c_str(), program.c_str(), "-c", "nngs.cnf", static_cast<char*>(nullptr));
        _exit(127);
    }
    if (m_pid < 0)
    {
        error = "fork failed";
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
    if (m_pid <= 0)
        return;
    kill(m_pid, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (waitpid(m_pid, nullptr, WNOHANG) != m_pid)
    {
        if (std::chrono::steady_clock::now() >= deadline)
        {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
            break;
        }
        poll(nullptr, 0, 20);
    }
    m_pid = -1;
}

namespace {

// One session of the server's first account, which has no password: any answer to the
// prompt logs it in. The command's answer must contain expected.
bool RunAdminCommand(int port, const std::string& command, const std::string& expected)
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
    if (admin.WaitFor(expected).empty())
        return false;
    admin.Send("quit");
    return !admin.WaitFor("Thank you").empty();
}

} // namespace

bool NngsServer::Register(const std::string& name, const std::string& password)
{
    // The password of a name registered in the same session does not hold: it is set in a
    // session of its own.
    if (!RunAdminCommand(m_port, "register " + name + " " + name + "@example.org Test User", "registered")
        || !RunAdminCommand(m_port, "asetpasswd " + name + " " + password, "#> "))
        return false;
    NngsUser user(m_port);
    return user.LogIn(name, password);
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
    std::lock_guard lock(m_mutex);
    for (const std::string& line : m_lines)
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

std::string NngsUser::Transcript()
{
    std::lock_guard lock(m_mutex);
    std::string all;
    for (const std::string& line : m_lines)
        all += line;
    return all + m_partial;
}
