// A scripted Go server on 127.0.0.1 for the server-connection tests: it greets with
// "Login: " (no line end) and answers every line the client sends from a table of replies,
// the way IGS and NNGS answer in client mode; it logs the lines it received. Test pieces
// for the connection's completion queue, output view and pumping waits sit beside it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "LoopbackListener.h"
#include "commands/HeadlessUserInterface.h"
#include "net/IGSConnection.h"

class IgsTestServer
{
public:
    // Listens on a free port of 127.0.0.1; serves one client at a time.
    IgsTestServer();
    ~IgsTestServer();

    int Port() const { return m_listen.Port(); }
    std::string PortText() const { return std::to_string(Port()); }
    // What the server sends right after accepting (default "Login: ").
    void SetGreeting(std::string bytes);
    // The reply to a received line equal to line; lines without an entry get "1 5\r\n".
    void On(const std::string& line, std::string reply);
    // Sends bytes now to the connected client.
    void Send(const std::string& bytes);
    // Closes the client's connection from the server side.
    void CloseClient();
    // The lines received so far, without their line ends.
    std::vector<std::string> Received();
    bool HasLine(const std::string& line) { return CountLine(line) > 0; }
    // How often line was received.
    int CountLine(const std::string& line);
    // Waits (at most 10 s) until a received line equals line.
    bool WaitForLine(const std::string& line);
    // Waits until the client has closed its side.
    bool WaitForClientClose();

private:
    void Serve();

    LoopbackListener m_listen;
    int m_client = -1;
    bool m_clientClosed = false;
    bool m_stopping = false;
    std::string m_greeting = "Login: ";
    std::map<std::string, std::string> m_replies;
    std::vector<std::string> m_received;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::thread m_thread;
};

// Completion queue that the test thread runs.
class TestCompletionQueue : public CompletionQueue
{
public:
    void Post(std::function<void()> work) override;
    // Runs one posted completion, waiting at most wait for it; false when none came.
    bool RunOne(std::chrono::milliseconds wait);
    // How many completions wait to be run.
    size_t Pending();

private:
    std::mutex m_mutex;
    std::condition_variable m_posted;
    std::deque<std::function<void()>> m_work;
};

struct OutputLine
{
    std::string text;
    int style;
};

class RecordingOutput : public IGSOutput
{
public:
    void AppendText(const WideString& text, int style) override;
    std::vector<OutputLine> lines;
    // Every text shown, in one string.
    std::string All() const;
};

// The window's pump, as the waits of the connection use it: runs the test's queue.
class PumpingUserInterface : public HeadlessUserInterface
{
public:
    explicit PumpingUserInterface(TestCompletionQueue& queue) : m_queue(queue) {}
    bool RunModalLoop(bool wait) override;

private:
    TestCompletionQueue& m_queue;
};

// The server file as a list of game trees, which it owns.
class RecordingGameStore : public IGSGameStore
{
public:
    ~RecordingGameStore() override;
    void AddGame(Node root) override { games.push_back(root); }
    void DeleteGame(Node root) override;
    void GameInfoChanged(Node root, bool ended) override
    {
        changed.push_back(root);
        endedFlags.push_back(ended);
    }
    void NodeAdded(Node node, bool show) override { added.push_back({node, show}); }
    void NodeDeleting(Node node) override { deleting.push_back(node); }
    // The position the board shows, whatever the node: stones by point.
    int StoneAt(Node, int point) override
    {
        const auto found = stones.find(point);
        return found == stones.end() ? 0 : found->second;
    }

    std::vector<Node> games;
    std::vector<Node> changed;
    // Whether each change of changed ended the user's game.
    std::vector<bool> endedFlags;
    std::vector<std::pair<Node, bool>> added;
    std::vector<Node> deleting;
    int deleted = 0;
    std::map<int, int> stones;
};
