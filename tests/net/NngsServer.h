// A real IGS-protocol Go server for the server tests: NNGS, built with gcc from the copy of
// its source kept beside these tests (tests/net/nngs), started on a port of 127.0.0.1 reserved
// for it among all test programs, in a fresh data folder under a watchdog process, which ends
// it with the test program however that ends, and ended by Stop otherwise. Scripted users log
// in to it over plain sockets and wait, bounded, for the lines they expect.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class NngsServer
{
public:
    NngsServer() = default;
    ~NngsServer();
    NngsServer(const NngsServer&) = delete;
    NngsServer& operator=(const NngsServer&) = delete;

    // Why the server cannot be built here (no gcc, no libcrypt); empty when it can.
    static std::string MissingTools();
    // Builds the server once per build folder, makes a fresh data folder under work and
    // starts the server; false with the reason in error.
    bool Start(const std::string& work, std::string& error);
    void Stop();
    int Port() const { return m_port; }
    std::string PortText() const { return std::to_string(m_port); }
    // Registers name with password through the server's first account (admin).
    bool Register(const std::string& name, const std::string& password);

private:
    void StopServer();

    // The watchdog's id, which is also the id of the process group that holds the server.
    int m_pid = -1;
    int m_port = 0;
    // The lock that reserves m_port while the server runs.
    int m_portLock = -1;
};

// One scripted user: a socket to the server and the lines read from it by a thread.
class NngsUser
{
public:
    explicit NngsUser(int port);
    ~NngsUser();
    NngsUser(const NngsUser&) = delete;
    NngsUser& operator=(const NngsUser&) = delete;

    // Logs in (with a password for a registered name) and turns client mode on.
    bool LogIn(const std::string& name, const std::string& password = std::string());
    void Send(const std::string& line);
    // Waits (at most 10 s) for a line, read after the last one waited for, that contains text;
    // the lines up to it count as read. Empty when none came.
    std::string WaitFor(const std::string& text);
    // The same for the first line that contains any of texts.
    std::string WaitFor(const std::vector<std::string>& texts);
    // Whether text was read so far in any line.
    bool Saw(const std::string& text);
    // How many lines read so far contain text.
    size_t Count(const std::string& text);
    // Everything read, for failure messages.
    std::string Transcript();

private:
    void Read();

    int m_socket = -1;
    std::thread m_reader;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_lines;
    std::string m_partial;
    size_t m_next = 0;
    bool m_closed = false;
};
