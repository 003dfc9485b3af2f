/*
 * Opens TCP sockets on loopback ports that the kernel picks, so a test needs no fixed port number.
 * The port is read back right after the bind, before the socket listens.
 */
#include "LoopbackListener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Binds the socket to a free port of 127.0.0.1 and answers the port.
int BindToFreePort(int socket)
{
    // The port field stays 0, which asks for any free port; getsockname then overwrites address
    // with the one chosen.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

} // namespace

LoopbackListener::LoopbackListener(int backlog)
{
    m_socket = socket(AF_INET, SOCK_STREAM, 0);
    int on = 1;
    setsockopt(m_socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    m_port = BindToFreePort(m_socket);
    listen(m_socket, backlog);
}

LoopbackListener::~LoopbackListener()
{
    close(m_socket);
}

int LoopbackListener::Accept()
{
    return accept(m_socket, nullptr, nullptr);
}

void LoopbackListener::Stop()
{
    // Shuts down without closing, so the descriptor stays reserved until the destructor and a
    // thread still in Accept cannot meet a reused number.
    shutdown(m_socket, SHUT_RDWR);
}

int ClosedLoopbackPort()
{
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    const int port = BindToFreePort(probe);
    close(probe);
    return port;
}

bool SendAll(int socket, const std::string& bytes)
{
    // One send may take only part of the bytes, so the loop resumes at sent; empty bytes succeed
    // without touching the socket.
    for (size_t sent = 0; sent < bytes.size();)
    {
        const ssize_t n = send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}
