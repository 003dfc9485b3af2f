#include "IgsTestServer.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

#include "foundation/NarrowString.h"

IgsTestServer::IgsTestServer()
{
    m_thread = std::thread([this] { Serve(); });
}

IgsTestServer::~IgsTestServer()
{
    {
        // The flag is set before the shutdown, so once Serve's read ends it sees the flag and
        // returns instead of accepting again; join depends on that.
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        if (m_client >= 0)
            shutdown(m_client, SHUT_RDWR);
    }
    m_listen.Stop();
    m_thread.join();
}

void IgsTestServer::SetGreeting(std::string bytes)
{
    std::lock_guard lock(m_mutex);
    m_greeting = std::move(bytes);
}

void IgsTestServer::On(const std::string& line, std::string reply)
{
    std::lock_guard lock(m_mutex);
    // The key is the line without its carriage return. The reply goes out verbatim, so it needs
    // its own line ending, and a second call for the same line replaces the first.
    m_replies[line] = std::move(reply);
}

void IgsTestServer::Send(const std::string& bytes)
{
    std::lock_guard lock(m_mutex);
    if (m_client >= 0)
        SendAll(m_client, bytes);
}

void IgsTestServer::CloseClient()
{
    std::lock_guard lock(m_mutex);
    // Only shut down here: that ends the read in Serve, which alone closes the descriptor.
    if (m_client >= 0)
        shutdown(m_client, SHUT_RDWR);
}

std::vector<std::string> IgsTestServer::Received()
{
    std::lock_guard lock(m_mutex);
    return m_received;
}

int IgsTestServer::CountLine(const std::string& line)
{
    std::lock_guard lock(m_mutex);
    return static_cast<int>(std::count(m_received.begin(), m_received.end(), line));
}

bool IgsTestServer::WaitForLine(const std::string& line)
{
    std::unique_lock lock(m_mutex);
    // The log is kept across clients, so a line received earlier satisfies the wait at once.
    return m_changed.wait_for(lock, std::chrono::seconds(10), [&] {
        return std::find(m_received.begin(), m_received.end(), line) != m_received.end();
    });
}

bool IgsTestServer::WaitForClientClose()
{
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::seconds(10), [&] { return m_clientClosed; });
}

void IgsTestServer::Serve()
{
    for (;;)
    {
        int client = m_listen.Accept();
        if (client < 0)
            return;
        std::string pending;
        {
            std::lock_guard lock(m_mutex);
            m_client = client;
            m_clientClosed = false;
            SendAll(client, m_greeting);
        }
        char buffer[4096];
        for (;;)
        {
            ssize_t n = read(client, buffer, sizeof buffer);
            if (n <= 0)
                break;
            pending.append(buffer, static_cast<size_t>(n));
            size_t end;
            // One read may hold several lines or part of one: "a\rb" logs "a" and keeps "b" until
            // its carriage return arrives.
            while ((end = pending.find('\r')) != std::string::npos)
            {
                std::string line = pending.substr(0, end);
                pending.erase(0, end + 1);
                std::lock_guard lock(m_mutex);
                m_received.push_back(line);
                auto reply = m_replies.find(line);
                const std::string& text = reply != m_replies.end() ? reply->second : std::string("1 5\r\n");
                SendAll(client, text);
                // Servers end the connection after saying goodbye.
                if (line == "quit" || line == "exit")
                    shutdown(client, SHUT_RDWR);
                // Notified after the reply is sent, so a woken waiter knows the answer has already
                // gone out.
                m_changed.notify_all();
            }
        }
        // Closing and resetting m_client under one lock keeps Send from writing to a descriptor
        // number the system may have reused.
        std::lock_guard lock(m_mutex);
        close(client);
        m_client = -1;
        m_clientClosed = true;
        m_changed.notify_all();
        if (m_stopping)
            return;
    }
}

void TestCompletionQueue::Post(std::function<void()> work)
{
    std::lock_guard lock(m_mutex);
    m_work.push_back(std::move(work));
    m_posted.notify_one();
}

size_t TestCompletionQueue::Pending()
{
    std::lock_guard lock(m_mutex);
    return m_work.size();
}

bool TestCompletionQueue::RunOne(std::chrono::milliseconds wait)
{
    std::function<void()> work;
    {
        std::unique_lock lock(m_mutex);
        if (!m_posted.wait_for(lock, wait, [this] { return !m_work.empty(); }))
            return false;
        work = std::move(m_work.front());
        m_work.pop_front();
    }
    // Runs unlocked, so the work can itself call Post without deadlocking.
    work();
    return true;
}

void RecordingOutput::AppendText(const WideString& text, int style)
{
    lines.push_back({NarrowString(text, 65001).Data(), style});
}

std::string RecordingOutput::All() const
{
    std::string all;
    for (const OutputLine& line : lines)
        all += line.text;
    return all;
}

bool PumpingUserInterface::RunModalLoop(bool wait)
{
    // Runs at most one queued item per call; false means none arrived within the 50 ms, or none
    // was ready when not waiting.
    return m_queue.RunOne(std::chrono::milliseconds(wait ? 50 : 0));
}

RecordingGameStore::~RecordingGameStore()
{
    for (Node root : games)
        root.DeleteTree();
}

void RecordingGameStore::DeleteGame(Node root)
{
    // Dropped from the list first, so the destructor won't delete the same tree twice.
    games.erase(std::remove(games.begin(), games.end(), root), games.end());
    root.DeleteTree();
    ++deleted;
}
