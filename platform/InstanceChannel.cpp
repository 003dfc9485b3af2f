/*
 * Provides a lock file held with flock and a Unix socket that carries a later start's path to the
 * running instance. The sender encodes its folder and path, connects with retries and waits for
 * one answer byte. The listener's thread takes one connection at a time: it checks the peer's
 * user, reads two counted parts, decodes them, runs the callback and answers. Transfers do not
 * block; poll does the waiting against a fixed deadline. A pipe lets Stop end both the accept loop
 * and a half-read message. Hold the lock before calling Start, which removes a socket found at its
 * path.
 */
#include "platform/InstanceChannel.h"

#include "platform/PlatformFailure.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

namespace {

// How long the listener gives one connection for its whole message, and the sender for its
// answer to be sent: one deadline per message, not per read, so that a client that trickles
// bytes cannot hold the only listener thread.
constexpr uint32_t kListenerMessageTimeoutMs = 1000;

using Clock = std::chrono::steady_clock;

// Milliseconds left until deadline, for poll (0 once it has passed).
int MillisecondsLeft(Clock::time_point deadline)
{
    // The cast drops fractions, so less than a millisecond left counts as 0 and poll only looks
    // without waiting. The cap keeps the value within an int.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(std::min<long long>(left, 60000)) : 0;
}

// Writes the low 32 bits, lowest byte first: 300 becomes the bytes 2C 01 00 00.
void AppendLength(std::string& out, size_t length)
{
    for (int shift = 0; shift < 32; shift += 8)
        out += static_cast<char>((length >> shift) & 0xFF);
}

// Needs at least four bytes. It starts from the last one, so 2C 01 00 00 gives 300 again; the
// unsigned cast keeps bytes from 0x80 up from being sign-extended.
uint32_t ReadLength(std::string_view bytes)
{
    uint32_t length = 0;
    for (int i = 3; i >= 0; --i)
        length = (length << 8) | static_cast<unsigned char>(bytes[static_cast<size_t>(i)]);
    return length;
}

// True for UTF-8 text without NULs or other control characters.
bool IsCleanUtf8(std::string_view text)
{
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            if (lead < 0x20 || lead == 0x7F)
                return false;
            ++i;
            continue;
        }
        size_t extra;
        uint32_t code;
        // C0 and C1 could only begin overlong forms, and F5 and above would pass 0x10FFFF, so
        // these leads reach the refusal below, as does a continuation byte without a lead.
        if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2;
            code = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3;
            code = lead & 0x07;
        } else {
            return false;
        }
        // The last continuation byte sits at i + extra and must exist: a lone C3 gives 0 + 1 >= 1
        // and is refused before the loop reads past the text.
        if (i + extra >= text.size())
            return false;
        for (size_t k = 1; k <= extra; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        const uint32_t smallest[] = {0, 0x80, 0x800, 0x10000};
        // Refuses overlong forms, values beyond Unicode and surrogates. E0 80 80 decodes to 0,
        // below the 0x800 that three bytes must reach; ED A0 80 decodes to 0xD800.
        if (code < smallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        if (code >= 0x80 && code < 0xA0)
            return false; // C1 control characters
        i += extra + 1;
    }
    return true;
}

// Joins path to folder (unless it is absolute) and removes "." and ".." steps and doubled
// slashes, without looking at the file system.
std::string ResolvePath(std::string_view folder, std::string_view path)
{
    std::string joined = path.starts_with('/') ? std::string(path)
                                               : std::string(folder) + "/" + std::string(path);
    // These are views into joined, which must stay unchanged until resolved has been built.
    std::vector<std::string_view> steps;
    std::string_view rest = joined;
    while (!rest.empty()) {
        const size_t slash = rest.find('/');
        const std::string_view step = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (step.empty() || step == ".")
            continue;
        if (step == "..") {
            // A ".." at the root is dropped, as the root is its own parent: "/a" with "../../b"
            // gives "/b".
            if (!steps.empty())
                steps.pop_back();
            continue;
        }
        steps.push_back(step);
    }
    std::string resolved;
    for (const auto& step : steps) {
        resolved += '/';
        resolved.append(step);
    }
    return resolved.empty() ? "/" : resolved;
}

// False for an empty path or one that does not fit. The ending NUL needs room too, so a path
// exactly as long as sun_path is refused rather than cut.
bool FillAddress(const std::string& path, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

void SetNonBlocking(int fd)
{
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0)
        fcntl(fd, F_SETFL, flags | O_NONBLOCK);
}

// Waits until fd is ready for events or deadline passes; false at the deadline, on an error,
// or when wakeFd (when given) becomes readable first.
bool WaitReady(int fd, short events, Clock::time_point deadline, int wakeFd = -1)
{
    for (;;) {
        pollfd watched[2] = {{fd, events, 0}, {wakeFd, POLLIN, 0}};
        // The time left is worked out anew on each round, so signals that interrupt poll do not
        // lengthen the wait.
        const int ready = poll(watched, wakeFd >= 0 ? 2 : 1, MillisecondsLeft(deadline));
        if (ready < 0 && errno == EINTR)
            continue;
        // A wake-up wins even when fd is ready as well, so a sender with data waiting cannot hold
        // up Stop.
        if (ready <= 0 || (wakeFd >= 0 && watched[1].revents != 0))
            return false;
        // Also reached when poll reports an error or hang-up on fd; the caller's next call on the
        // socket then meets it.
        return true;
    }
}

// The process at the other end of fd when it runs as this user; 0 when it does not.
pid_t PeerOfThisUser(int fd)
{
    // The kernel notes these credentials at connect for the client and at listen for the listener,
    // so they do not depend on anything in the message.
    ucred peer;
    socklen_t size = sizeof peer;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || size != sizeof peer || peer.uid != geteuid())
        return 0;
    return peer.pid;
}

// Reads exactly size bytes from a non-blocking socket; false on end of stream, error, the
// deadline, or a wake-up on wakeFd.
bool ReadExactly(int fd, size_t size, std::string& out, Clock::time_point deadline, int wakeFd = -1)
{
    // New bytes go behind what out already holds. On failure out is cut back to the bytes that did
    // arrive, so no zero filling is left in it.
    const size_t start = out.size();
    out.resize(start + size);
    size_t got = 0;
    while (got < size) {
        const ssize_t n = recv(fd, out.data() + start + got, size - got, MSG_DONTWAIT);
        if (n > 0) {
            got += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // Only "nothing there yet" leads to a wait. End of stream (n == 0) and other errors fall
        // through to the failure. A size of 0, as for an empty path, never enters the loop and
        // succeeds.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && WaitReady(fd, POLLIN, deadline, wakeFd))
            continue;
        out.resize(start + got);
        return false;
    }
    return true;
}

// Sends what the socket takes and waits for room for the rest. MSG_NOSIGNAL turns a write to a
// closed peer into an error; without it SIGPIPE would by default end the process.
bool SendAll(int fd, std::string_view bytes, Clock::time_point deadline)
{
    while (!bytes.empty()) {
        const ssize_t n = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            bytes.remove_prefix(static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && WaitReady(fd, POLLOUT, deadline))
            continue;
        return false;
    }
    return true;
}

// The text lives only until this returns, so a failure handler that keeps it must copy it.
void ReportRefusal(const char* why)
{
    const std::string message = std::string("InstanceListener: refused a hand-over: ") + why;
    PLATFORM_FAILURE(message.c_str());
}

} // namespace

InstanceLock::Result InstanceLock::Acquire(const std::string& path)
{
    // Drops a lock this object already holds. Otherwise a second Acquire on the same path would
    // meet its own flock and report HeldElsewhere.
    Release();
    m_error.clear();
    // Another instance holds the lock through flock, never by keeping the file from us: a
    // file we cannot open is a fault of its own, said as it is.
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        m_error = path + ": " + std::strerror(errno);
        return Result::Failed;
    }
    // LOCK_NB makes flock return at once with EWOULDBLOCK when another open of the file holds the
    // lock; only an interrupted call is repeated.
    int result;
    while ((result = flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (result != 0) {
        // Saved first, because close may change errno.
        const int error = errno;
        close(fd);
        if (error == EWOULDBLOCK)
            return Result::HeldElsewhere;
        m_error = path + ": flock: " + std::strerror(error);
        return Result::Failed;
    }
    m_fd = fd;
    return Result::Acquired;
}

void InstanceLock::Release()
{
    if (m_fd >= 0) {
        // Closing the descriptor gives up the flock. The file itself stays: if it were removed,
        // one instance could hold the old file while another locks a new one of the same name.
        close(m_fd);
        m_fd = -1;
    }
}

const char* DescribeHandOverError(HandOverError error)
{
    switch (error) {
    case HandOverError::None:
        return "no error";
    case HandOverError::Truncated:
        return "the message is incomplete or has extra bytes";
    case HandOverError::TooLong:
        return "the path is too long";
    case HandOverError::NotText:
        return "the path is not clean UTF-8 text";
    case HandOverError::NotAbsolute:
        return "the working folder is not an absolute path";
    }
    return "unknown error";
}

// Folder "/a" and path "b" give 02 00 00 00 "/a" 01 00 00 00 "b", 11 bytes in all. Nothing is
// checked here; the receiver applies the limits in DecodeHandOver.
std::string EncodeHandOver(std::string_view workingFolder, std::string_view path)
{
    std::string message;
    AppendLength(message, workingFolder.size());
    message.append(workingFolder);
    AppendLength(message, path.size());
    message.append(path);
    return message;
}

// absolutePath is emptied first and filled only at the very end, so after an error it is empty. An
// empty result with None is the request to come to the front, so callers must look at the return
// value to tell the two apart.
HandOverError DecodeHandOver(std::string_view message, std::string& absolutePath)
{
    absolutePath.clear();
    std::string_view parts[2];
    for (auto& part : parts) {
        if (message.size() < 4)
            return HandOverError::Truncated;
        const uint32_t length = ReadLength(message);
        // Tested before the count is compared with the bytes present, so an oversized count is
        // reported as TooLong even when the message is short.
        if (length > kMaxHandOverPath)
            return HandOverError::TooLong;
        message.remove_prefix(4);
        if (message.size() < length)
            return HandOverError::Truncated;
        part = message.substr(0, length);
        message.remove_prefix(length);
    }
    if (!message.empty())
        return HandOverError::Truncated;
    const std::string_view folder = parts[0];
    const std::string_view path = parts[1];
    if (!IsCleanUtf8(folder) || !IsCleanUtf8(path))
        return HandOverError::NotText;
    if (!folder.starts_with('/'))
        return HandOverError::NotAbsolute;
    if (path.empty())
        return HandOverError::None;
    std::string resolved = ResolvePath(folder, path);
    // Joining can pass the limit although both parts kept to it: a folder of 4000 bytes and a path
    // of 1000 make up to 5001.
    if (resolved.size() > kMaxHandOverPath)
        return HandOverError::TooLong;
    absolutePath = std::move(resolved);
    return HandOverError::None;
}

// Each round uses a new socket. A missing socket file or a refused connection is tried again
// because the other instance may hold the lock but not listen yet; errors outside the notYet list
// end the attempt at once. The deadline is tested after a try, so even a timeout of 0 makes one.
std::unique_ptr<InstanceConnection> InstanceConnection::Connect(const std::string& socketPath,
                                                                uint32_t timeoutMs)
{
    sockaddr_un address;
    if (!FillAddress(socketPath, address))
        return nullptr;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // Without blocking: a running instance whose queue of connections is full must not
        // hang this start past the deadline.
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0)
            return nullptr;
        int error = 0;
        if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            error = errno;
            if (error == EINPROGRESS && WaitReady(fd, POLLOUT, deadline)) {
                // Being writable only says that the connection attempt has ended. SO_ERROR holds
                // its outcome, with 0 for success, and that replaces EINPROGRESS in error.
                socklen_t size = sizeof error;
                if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0)
                    error = errno;
            }
        }
        if (error == 0) {
            // The new object takes over fd and closes it in its destructor; on the other paths it
            // is closed here.
            if (const pid_t peer = PeerOfThisUser(fd))
                return std::unique_ptr<InstanceConnection>(new InstanceConnection(fd, peer));
            close(fd);
            PLATFORM_FAILURE("InstanceConnection: the instance socket belongs to another user");
            return nullptr;
        }
        close(fd);
        const bool notYet = error == ENOENT || error == ECONNREFUSED || error == EAGAIN ||
                            error == EINTR || error == EINPROGRESS;
        if (!notYet)
            return nullptr;
        if (Clock::now() >= deadline) {
            if (error == EAGAIN || error == EINPROGRESS)
                PLATFORM_FAILURE("InstanceConnection: the running instance takes no connections "
                                 "(its queue stays full)");
            return nullptr;
        }
        // A short pause keeps the retries from spinning while the other side starts or empties its
        // queue.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

InstanceConnection::~InstanceConnection()
{
    close(m_fd);
}

// One deadline covers both the sending and the wait for the answer. A connection closed without an
// answer makes ReadExactly fail and so gives Failed, as does an answer byte other than 'A' or 'R'.
InstanceConnection::Result InstanceConnection::SendMessage(std::string_view message,
                                                           uint32_t timeoutMs)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    if (!SendAll(m_fd, message, deadline))
        return Result::Failed;
    std::string answer;
    if (!ReadExactly(m_fd, 1, answer, deadline))
        return Result::Failed;
    if (answer[0] == 'A')
        return Result::Accepted;
    return answer[0] == 'R' ? Result::Refused : Result::Failed;
}

// What the listener's thread works on. The thread holds only a plain pointer to it, so it must
// outlive the thread: Stop joins before letting go. The destructor closes whichever descriptors
// were opened, which lets Start give up halfway by simply dropping it.
struct InstanceListener::State
{
    std::string socketPath;
    ino_t socketInode = 0;
    Callback callback;
    int listenFd = -1;
    int wakeRead = -1;
    int wakeWrite = -1;
    std::thread thread;

    ~State()
    {
        for (int fd : {listenFd, wakeRead, wakeWrite})
            if (fd >= 0)
                close(fd);
    }

    void Serve();
    // Reads, answers and closes one connection, then hands an accepted path to the callback.
    void Handle(int fd);
};

// Runs on the listener's thread, so the next connection waits until this returns. The peer's user
// is checked before a byte is read, and the callback sees only a message that has passed
// DecodeHandOver.
void InstanceListener::State::Handle(int fd)
{
    // Closes the connection on every way out, which is also how the sender learns that its request
    // was not taken.
    struct Closer
    {
        int& fd;
        ~Closer()
        {
            if (fd >= 0)
                close(fd);
        }
    };
    Closer closer{fd};
    if (!PeerOfThisUser(fd)) {
        PLATFORM_FAILURE("InstanceListener: refused a connection from another user");
        return;
    }
    SetNonBlocking(fd);
    // Read the two counted parts, checking each count before reading what it announces. The
    // whole message has one deadline, and Stop cuts the wait short.
    const auto deadline = Clock::now() + std::chrono::milliseconds(kListenerMessageTimeoutMs);
    std::string message;
    HandOverError error = HandOverError::None;
    for (int part = 0; part < 2 && error == HandOverError::None; ++part) {
        if (!ReadExactly(fd, 4, message, deadline, wakeRead)) {
            error = HandOverError::Truncated;
            break;
        }
        // The count just read is the last four bytes of message, behind the first part when this
        // is the second round. message keeps the counts as well, because DecodeHandOver expects
        // the whole message.
        const uint32_t length = ReadLength(std::string_view(message).substr(message.size() - 4));
        if (length > kMaxHandOverPath)
            error = HandOverError::TooLong;
        else if (!ReadExactly(fd, length, message, deadline, wakeRead))
            error = HandOverError::Truncated;
    }
    // Peeks past the message without waiting: a byte there means the message is too long for its
    // counts, 0 means the sender has closed its side, and -1 is the usual case of a sender waiting
    // for its answer.
    char extra;
    const ssize_t more = error == HandOverError::None ? recv(fd, &extra, 1, MSG_DONTWAIT | MSG_PEEK) : -1;
    if (more > 0)
        error = HandOverError::Truncated;
    std::string path;
    if (error == HandOverError::None)
        error = DecodeHandOver(message, path);
    if (error != HandOverError::None) {
        ReportRefusal(DescribeHandOverError(error));
        SendAll(fd, "R", deadline);
        return;
    }
    // The sender closed its side: it gave up waiting (this process was stopped meanwhile) and
    // does without the request.
    if (more == 0)
        return;
    // Answered once the callback has taken it (which is not yet opened), so that the sender
    // knows the running instance acts; not taken, the sender hears nothing and does without it.
    bool taken = false;
    // An exception that left the thread's function would end the process, so it is reported here
    // and counts as not taken.
    try {
        taken = callback(path);
    } catch (...) {
        PLATFORM_FAILURE("InstanceListener: the hand-over callback failed");
    }
    // A fresh deadline, since the callback may have used up the one for reading.
    if (taken)
        SendAll(fd, "A", Clock::now() + std::chrono::milliseconds(kListenerMessageTimeoutMs));
}

// Waits without a time limit for a connection or for Stop. If poll itself fails the thread ends,
// but IsListening stays true until Stop, which can still join the ended thread.
void InstanceListener::State::Serve()
{
    for (;;) {
        pollfd watched[2] = {{listenFd, POLLIN, 0}, {wakeRead, POLLIN, 0}};
        if (poll(watched, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            PLATFORM_FAILURE("InstanceListener: poll failed; no more hand-overs are taken");
            return;
        }
        // The byte from Stop is never read out of the pipe, so a wake-up that cut a read short in
        // Handle is still seen here. It is looked at before new connections, which then stay
        // unanswered.
        if (watched[1].revents != 0)
            return;
        if ((watched[0].revents & POLLIN) == 0)
            continue;
        const int fd = accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        Handle(fd); // closes fd
    }
}

// The state is built in a local and kept in m_state only once all steps have succeeded. An earlier
// return closes the descriptors through its destructor, but the bound socket file has to be
// unlinked by hand.
bool InstanceListener::Start(const std::string& socketPath, Callback callback, std::string* error)
{
    Stop();
    auto fail = [error](const std::string& why) {
        if (error)
            *error = why;
        return false;
    };
    sockaddr_un address;
    if (!FillAddress(socketPath, address))
        return fail(socketPath + ": path too long for a socket");
    struct stat existing;
    if (lstat(socketPath.c_str(), &existing) == 0) {
        // Left behind by an instance that ended without cleaning up. Only a socket is removed.
        if (!S_ISSOCK(existing.st_mode))
            return fail(socketPath + ": exists and is not a socket");
        unlink(socketPath.c_str());
    }
    auto state = std::make_shared<State>();
    state->socketPath = socketPath;
    state->callback = std::move(callback);
    state->listenFd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (state->listenFd < 0)
        return fail(std::string("socket: ") + std::strerror(errno));
    if (bind(state->listenFd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return fail(socketPath + ": bind: " + std::strerror(errno));
    // bind creates the file with rights that follow the umask. They are narrowed before listen,
    // and until listen is called connections are refused.
    chmod(socketPath.c_str(), 0600);
    // The inode lets Stop tell this socket file from one that another instance has since put at
    // the same path.
    if (stat(socketPath.c_str(), &existing) == 0)
        state->socketInode = existing.st_ino;
    if (listen(state->listenFd, 8) != 0) {
        unlink(socketPath.c_str());
        return fail(std::string("listen: ") + std::strerror(errno));
    }
    int wake[2];
    if (pipe2(wake, O_CLOEXEC) != 0) {
        unlink(socketPath.c_str());
        return fail(std::string("pipe: ") + std::strerror(errno));
    }
    state->wakeRead = wake[0];
    state->wakeWrite = wake[1];
    // Started last, when the descriptors and the callback are in place. The move below hands over
    // the pointer, not the State, so raw stays valid.
    state->thread = std::thread([raw = state.get()] { raw->Serve(); });
    m_state = std::move(state);
    return true;
}

// Does nothing when not listening, so Start and the destructor can call it freely. The order
// matters: wake the thread, join it, remove the file, then drop the state whose descriptors the
// thread was using.
void InstanceListener::Stop()
{
    if (!m_state)
        return;
    const char wake = 1;
    while (write(m_state->wakeWrite, &wake, 1) < 0 && errno == EINTR) {
    }
    m_state->thread.join();
    struct stat current;
    if (lstat(m_state->socketPath.c_str(), &current) == 0 && current.st_ino == m_state->socketInode)
        unlink(m_state->socketPath.c_str());
    m_state.reset();
}
