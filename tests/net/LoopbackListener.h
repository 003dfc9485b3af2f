// What the tests' own servers share: a listening socket on a free port of 127.0.0.1, and
// writes to a client that may already have gone, which fail instead of raising SIGPIPE.
#pragma once

#include <string>

class LoopbackListener
{
public:
    // Listens with room for backlog clients not yet accepted.
    explicit LoopbackListener(int backlog = 4);
    ~LoopbackListener();
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    int Port() const { return m_port; }
    // The next client's socket; -1 once Stop was called.
    int Accept();
    // Wakes a waiting Accept and refuses further clients.
    void Stop();

private:
    int m_socket = -1;
    int m_port = 0;
};

// A port of 127.0.0.1 that nobody listens on.
int ClosedLoopbackPort();

// Writes all of bytes to the socket; false when the peer has closed it or it failed.
bool SendAll(int socket, const std::string& bytes);
