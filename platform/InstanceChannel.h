// The pieces of "one running instance per user": a lock file held with flock while the
// instance lives, and a Unix-domain socket over which a later start hands its file path to
// the running instance.
//
// A hand-over message is the sender's working folder and the path as given, each a 32-bit
// little-endian byte count followed by UTF-8 bytes. The receiver answers one byte: 'A' once
// its window has taken the request (before it acts on it), 'R' when the message is malformed;
// a request that the window does not take (it does not answer, or it is ending), or whose
// sender has closed its side before it was read (it gave up), is closed without an answer. An
// empty path asks the running instance only to come to the front. Every wait on either side
// has a deadline.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <sys/types.h>

// Longest working folder, path, or resolved path a hand-over may carry, in bytes.
constexpr size_t kMaxHandOverPath = 4096;

// A flock on a lock file. The lock belongs to the open file, so a second InstanceLock on the
// same file fails even within one process.
class InstanceLock
{
public:
    InstanceLock() = default;
    ~InstanceLock() { Release(); }
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    enum class Result
    {
        Acquired,
        HeldElsewhere, // another open of the file holds it: another instance runs
        Failed         // the file could not be opened or locked
    };
    Result Acquire(const std::string& path);
    void Release();
    bool IsHeld() const { return m_fd >= 0; }
    // After Failed: what went wrong, with the path ("<path>: Permission denied").
    const std::string& Error() const { return m_error; }

private:
    int m_fd = -1;
    std::string m_error;
};

// Why a hand-over message was refused.
enum class HandOverError
{
    None,
    Truncated,      // the message ended early, or bytes follow it
    TooLong,        // a length above kMaxHandOverPath
    NotText,        // a NUL, another control character, or bytes that are not UTF-8
    NotAbsolute     // the working folder is not an absolute path
};

const char* DescribeHandOverError(HandOverError error);

// The message for a hand-over of path (as typed, relative or absolute) from workingFolder.
std::string EncodeHandOver(std::string_view workingFolder, std::string_view path);

// Checks a whole message and gives the path it asks for, resolved against the sender's working
// folder and with "." and ".." steps removed; empty when the sender only asks for the front.
HandOverError DecodeHandOver(std::string_view message, std::string& absolutePath);

// The sending side: a connection to a running instance's socket.
class InstanceConnection
{
public:
    // Connects to socketPath without blocking, trying again until timeoutMs has passed while
    // nobody listens yet or the listener's queue is full. Null when no instance could be
    // reached (a full queue at the deadline is reported), or the listener is another user's.
    static std::unique_ptr<InstanceConnection> Connect(const std::string& socketPath,
                                                       uint32_t timeoutMs);
    ~InstanceConnection();
    InstanceConnection(const InstanceConnection&) = delete;
    InstanceConnection& operator=(const InstanceConnection&) = delete;

    enum class Result
    {
        Accepted,
        Refused,
        Failed // sending or the answer failed or timed out
    };
    // Sends one message (bytes as given) and waits up to timeoutMs for the answer.
    Result SendMessage(std::string_view message, uint32_t timeoutMs);

    // The process that listens at the other end.
    pid_t PeerProcess() const { return m_peer; }

private:
    InstanceConnection(int fd, pid_t peer) : m_fd(fd), m_peer(peer) {}
    int m_fd;
    pid_t m_peer;
};

// The receiving side: listens on a socket on its own thread and hands each well-formed path to
// the callback, on that thread, which says whether the request is taken; the answer follows
// (see the top). A message must arrive whole within a second, and the callback should answer
// within a few: the sender gives up after five. Connections from other users are closed
// unread; malformed messages are refused and reported through the platform failure handler.
class InstanceListener
{
public:
    using Callback = std::function<bool(const std::string& absolutePath)>;

    InstanceListener() = default;
    ~InstanceListener() { Stop(); }
    InstanceListener(const InstanceListener&) = delete;
    InstanceListener& operator=(const InstanceListener&) = delete;

    // Binds socketPath (replacing a stale socket there; the caller holds the instance lock)
    // and starts listening. False (with why in error) when the socket cannot be made.
    bool Start(const std::string& socketPath, Callback callback, std::string* error = nullptr);
    // Stops listening and removes the socket file. A message being read is dropped at once;
    // a callback that runs is waited for, so Stop must not be called from the callback.
    void Stop();
    bool IsListening() const { return m_state != nullptr; }

    struct State;

private:
    std::shared_ptr<State> m_state;
};
