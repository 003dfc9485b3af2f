#include "platform/InstanceChannel.h"

#include "tests/platform/FailureCounter.h"
#include "tests/platform/TemporaryFolders.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace {

std::string Lengthed(std::string_view text)
{
    std::string out;
    for (int shift = 0; shift < 32; shift += 8)
        out += static_cast<char>((text.size() >> shift) & 0xFF);
    return out + std::string(text);
}

struct DecodeCase
{
    std::string message;
    HandOverError error;
    std::string path;
};

TEST(InstanceChannelTest, DecodeAcceptsOnlyCleanPaths)
{
    const std::string longFolder = "/" + std::string(4000, 'f');
    const DecodeCase cases[] = {
        {EncodeHandOver("/home/u", "game.sgf"), HandOverError::None, "/home/u/game.sgf"},
        {EncodeHandOver("/home/u", "/abs/x.sgf"), HandOverError::None, "/abs/x.sgf"},
        {EncodeHandOver("/home/u/", "./a/../b//c.sgf"), HandOverError::None, "/home/u/b/c.sgf"},
        {EncodeHandOver("/", "../../x"), HandOverError::None, "/x"},
        {EncodeHandOver("/home/u", "\xe5\x9b\xb2 go.sgf"), HandOverError::None,
         "/home/u/\xe5\x9b\xb2 go.sgf"},
        {EncodeHandOver("/home/u", ""), HandOverError::None, ""},
        {EncodeHandOver("relative", "x"), HandOverError::NotAbsolute, ""},
        {EncodeHandOver("", "/x"), HandOverError::NotAbsolute, ""},
        {EncodeHandOver("/h", std::string("a\0b", 3)), HandOverError::NotText, ""},
        {EncodeHandOver(std::string("/h\0", 3), "a"), HandOverError::NotText, ""},
        {EncodeHandOver("/h", "a\nb"), HandOverError::NotText, ""},
        {EncodeHandOver("/h", "bad\xff"), HandOverError::NotText, ""},
        {EncodeHandOver("/h", "\xc0\xaf"), HandOverError::NotText, ""},     // overlong '/'
        {EncodeHandOver("/h", "\xed\xa0\x80"), HandOverError::NotText, ""}, // surrogate
        {EncodeHandOver("/h", "cut\xe5\x9b"), HandOverError::NotText, ""},
        {EncodeHandOver("/h", std::string(4097, 'a')), HandOverError::TooLong, ""},
        {EncodeHandOver(longFolder, std::string(200, 'p')), HandOverError::TooLong, ""},
        {EncodeHandOver("/h", "x") + "!", HandOverError::Truncated, ""},
        {EncodeHandOver("/h", "xyz").substr(0, 12), HandOverError::Truncated, ""},
        {Lengthed("/h").substr(0, 3), HandOverError::Truncated, ""},
        {"", HandOverError::Truncated, ""},
        {std::string("\xff\xff\xff\xff", 4), HandOverError::TooLong, ""},
    };
    for (const auto& c : cases) {
        std::string path = "untouched";
        EXPECT_EQ(DecodeHandOver(c.message, path), c.error) << c.message;
        EXPECT_EQ(path, c.path) << c.message;
    }
    EXPECT_EQ(EncodeHandOver("/h", "x"), Lengthed("/h") + Lengthed("x"));
}

TEST(InstanceChannelTest, LockIsHeldOncePerFileEvenInOneProcess)
{
    TemporaryFolder folder;
    const std::string path = folder / "instance.lock";
    InstanceLock first, second;
    EXPECT_EQ(first.Acquire(path), InstanceLock::Result::Acquired);
    EXPECT_EQ(second.Acquire(path), InstanceLock::Result::HeldElsewhere);
    first.Release();
    EXPECT_EQ(second.Acquire(path), InstanceLock::Result::Acquired);
    EXPECT_EQ(first.Acquire(folder / "missing/instance.lock"), InstanceLock::Result::Failed);
    EXPECT_NE(first.Error().find("missing/instance.lock"), std::string::npos) << first.Error();
}

// The lock goes with its process: an instance that dies leaves no stale lock behind.
TEST(InstanceChannelTest, LockOfAnEndedProcessIsFree)
{
    TemporaryFolder folder;
    const std::string path = folder / "instance.lock";
    int ready[2], quit[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(quit), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(quit[1]); // so that the parent's close is the end of the pipe
        InstanceLock lock;
        const char ok = lock.Acquire(path) == InstanceLock::Result::Acquired ? 'y' : 'n';
        (void)!write(ready[1], &ok, 1);
        char ignored;
        (void)!read(quit[0], &ignored, 1);
        _exit(0);
    }
    char ok = 0;
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, 'y');
    InstanceLock mine;
    EXPECT_EQ(mine.Acquire(path), InstanceLock::Result::HeldElsewhere);
    close(quit[1]);
    waitpid(child, nullptr, 0);
    EXPECT_EQ(mine.Acquire(path), InstanceLock::Result::Acquired);
    for (int fd : {ready[0], ready[1], quit[0]})
        close(fd);
}

// A listener on a socket in a temporary folder that records the paths it is given and takes
// them, as a window that answers does; a test may make it take none, or hold the next one
// until it lets go.
class InstanceListenerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_socket = m_folder / "instance.sock";
        std::string why;
        ASSERT_TRUE(m_listener.Start(m_socket, [this](const std::string& path) {
            std::unique_lock guard(m_lock);
            m_paths.push_back(path);
            m_delivered.notify_all();
            m_delivered.wait(guard, [this] { return !m_hold; });
            return m_take;
        }, &why)) << why;
    }

    void LetGo()
    {
        std::lock_guard guard(m_lock);
        m_hold = false;
        m_delivered.notify_all();
    }

    // The paths delivered so far, once there are count of them; what there is after a
    // generous wait otherwise.
    std::vector<std::string> Paths(size_t count = 0)
    {
        std::unique_lock guard(m_lock);
        m_delivered.wait_for(guard, std::chrono::seconds(10), [&] { return m_paths.size() >= count; });
        return m_paths;
    }

    InstanceConnection::Result Send(std::string_view message)
    {
        auto connection = InstanceConnection::Connect(m_socket, 1000);
        if (!connection)
            return InstanceConnection::Result::Failed;
        return connection->SendMessage(message, 3000);
    }

    // Sends bytes over a raw connection, closes the sending side, and returns the answer
    // byte ('\0' when the listener closed without one).
    char SendRaw(const std::string& bytes)
    {
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, m_socket.c_str());
        if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            close(fd);
            return '?';
        }
        (void)!send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        shutdown(fd, SHUT_WR);
        char answer = 0;
        if (recv(fd, &answer, 1, 0) != 1)
            answer = 0;
        close(fd);
        return answer;
    }

    TemporaryFolder m_folder;
    std::string m_socket;
    std::mutex m_lock;
    std::condition_variable m_delivered;
    std::vector<std::string> m_paths;
    bool m_take = true;
    bool m_hold = false;
    InstanceListener m_listener; // last: it stops before what its callback uses goes
};

// A client in a process of its own that connects, announces a 200-byte path and then sends
// one byte of it every 100 ms until it is killed. Started once its first bytes are sent.
class TricklingClient
{
public:
    explicit TricklingClient(const std::string& socketPath)
    {
        int ready[2];
        if (pipe(ready) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::strcpy(address.sun_path, socketPath.c_str());
            if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
                _exit(1);
            const std::string start = Lengthed("/h") + std::string("\xc8\0\0\0", 4);
            (void)!send(fd, start.data(), start.size(), MSG_NOSIGNAL);
            (void)!write(ready[1], "y", 1);
            for (;;) {
                usleep(100000);
                if (send(fd, "p", 1, MSG_NOSIGNAL) != 1)
                    _exit(0);
            }
        }
        char ok = 0;
        m_started = m_pid > 0 && read(ready[0], &ok, 1) == 1;
        close(ready[0]);
        close(ready[1]);
    }
    ~TricklingClient()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    bool Started() const { return m_started; }

private:
    pid_t m_pid = -1;
    bool m_started = false;
};

TEST_F(InstanceListenerTest, DeliversAResolvedPathAndAnswersAccepted)
{
    EXPECT_EQ(Send(EncodeHandOver("/home/u/games", "../x.sgf")),
              InstanceConnection::Result::Accepted);
    EXPECT_EQ(Send(EncodeHandOver("/home/u", "")), InstanceConnection::Result::Accepted);
    EXPECT_EQ(Paths(2), (std::vector<std::string>{"/home/u/x.sgf", ""}));
    struct stat info;
    ASSERT_EQ(stat(m_socket.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 077, 0u) << "the socket is the user's alone";
}

TEST_F(InstanceListenerTest, RefusesBadMessagesWithAFailureAndKeepsServing)
{
    FailureCounter failures;
    const std::string bad[] = {
        EncodeHandOver("/h", std::string("a\0b", 3)),
        EncodeHandOver("/h", std::string(5000, 'a')),
        std::string("\xff\xff\xff\x7f", 4) + "whatever",
        EncodeHandOver("not/absolute", "x"),
        EncodeHandOver("/h", "x") + "trailing",
        Lengthed("/h") + std::string("\x10\0\0\0", 4) + "short", // ends early
        "",
    };
    for (const auto& message : bad) {
        const char answer = SendRaw(message);
        EXPECT_TRUE(answer == 'R' || answer == 0) << "answer " << int(answer);
    }
    EXPECT_EQ(failures.Count(), static_cast<int>(std::size(bad)));
    EXPECT_TRUE(Paths().empty());
    EXPECT_EQ(Send(EncodeHandOver("/h", "fine.sgf")), InstanceConnection::Result::Accepted);
    EXPECT_EQ(Paths(1), (std::vector<std::string>{"/h/fine.sgf"}));
}

// A request that the callback does not take (the window did not answer) is closed without an
// answer: the sender hears at once that the instance did not take it, not at its deadline.
TEST_F(InstanceListenerTest, ARequestNotTakenGoesUnanswered)
{
    {
        std::lock_guard guard(m_lock);
        m_take = false;
    }
    auto connection = InstanceConnection::Connect(m_socket, 1000);
    ASSERT_NE(connection, nullptr);
    EXPECT_EQ(connection->PeerProcess(), getpid());
    EXPECT_EQ(connection->SendMessage(EncodeHandOver("/h", "x.sgf"), 600000), InstanceConnection::Result::Failed);
    EXPECT_EQ(Paths(1), (std::vector<std::string>{"/h/x.sgf"}));
}

// A sender that gave up before its request was read (the instance was stopped, or busy with
// an earlier request) has gone on without it: the request is dropped, never handed on.
TEST_F(InstanceListenerTest, ARequestWhoseSenderHasGoneIsDropped)
{
    {
        std::lock_guard guard(m_lock);
        m_hold = true;
    }
    std::thread first([this] { EXPECT_EQ(Send(EncodeHandOver("/h", "first.sgf")), InstanceConnection::Result::Accepted); });
    ASSERT_EQ(Paths(1).size(), 1u);
    {
        auto gone = InstanceConnection::Connect(m_socket, 1000);
        ASSERT_NE(gone, nullptr);
        // Sent while the listener is held by the first, and not waited for.
        EXPECT_EQ(gone->SendMessage(EncodeHandOver("/h", "gone.sgf"), 0), InstanceConnection::Result::Failed);
    }
    LetGo();
    first.join();
    EXPECT_EQ(Send(EncodeHandOver("/h", "next.sgf")), InstanceConnection::Result::Accepted);
    EXPECT_EQ(Paths(2), (std::vector<std::string>{"/h/first.sgf", "/h/next.sgf"}));
}

// A client that trickles its message gets one deadline for all of it: the next start is
// answered meanwhile, and stopping the listener does not wait for the trickle.
TEST_F(InstanceListenerTest, TricklingClientHoldsUpNeitherTheNextStartNorTheEnd)
{
    FailureCounter failures;
    {
        TricklingClient slow(m_socket);
        ASSERT_TRUE(slow.Started());
        EXPECT_EQ(Send(EncodeHandOver("/h", "next.sgf")), InstanceConnection::Result::Accepted);
        EXPECT_EQ(Paths(1), (std::vector<std::string>{"/h/next.sgf"}));
        EXPECT_EQ(failures.Count(), 1) << "the trickle was refused as incomplete";
    }
    TricklingClient slow(m_socket);
    ASSERT_TRUE(slow.Started());
    std::this_thread::sleep_for(std::chrono::milliseconds(150)); // the listener is reading it
    m_listener.Stop();
    EXPECT_FALSE(m_listener.IsListening());
}

// A running instance that takes no connections (its queue is full, here of a process that
// listens and never accepts): the sender gives up at its deadline and says why.
TEST(InstanceChannelTest, ConnectGivesUpOnAFullQueueAtTheDeadline)
{
    TemporaryFolder folder;
    const std::string path = folder / "instance.sock";
    int ready[2], quit[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(quit), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(quit[1]);
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, path.c_str());
        const bool listening = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                               listen(fd, 0) == 0;
        (void)!write(ready[1], listening ? "y" : "n", 1);
        char ignored;
        (void)!read(quit[0], &ignored, 1);
        _exit(0);
    }
    char ok = 0;
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, 'y');
    // Fill the queue with connections nobody takes.
    std::vector<int> waiting;
    for (int i = 0; i < 64; ++i) {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, path.c_str());
        if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            close(fd);
            break;
        }
        waiting.push_back(fd);
    }
    ASSERT_LT(waiting.size(), 64u) << "the queue never filled";

    FailureCounter failures;
    EXPECT_EQ(InstanceConnection::Connect(path, 100), nullptr);
    EXPECT_EQ(failures.Count(), 1);
    EXPECT_NE(failures.LastMessage().find("full"), std::string::npos) << failures.LastMessage();

    for (int fd : waiting)
        close(fd);
    close(quit[1]);
    waitpid(child, nullptr, 0);
    for (int fd : {ready[0], ready[1], quit[0]})
        close(fd);
}

TEST_F(InstanceListenerTest, StopRemovesTheSocketAndLaterConnectsFindNobody)
{
    m_listener.Stop();
    EXPECT_NE(access(m_socket.c_str(), F_OK), 0);
    EXPECT_EQ(InstanceConnection::Connect(m_socket, 50), nullptr);
}

TEST(InstanceChannelTest, StartReplacesAStaleSocketButNoOtherFile)
{
    TemporaryFolder folder;
    const std::string path = folder / "instance.sock";
    {
        InstanceListener crashed;
        ASSERT_TRUE(crashed.Start(path, [](const std::string&) { return true; }));
        // Leave the socket file behind, as a crashed instance would.
        ASSERT_EQ(rename(path.c_str(), (folder / "kept").c_str()), 0);
        crashed.Stop();
        ASSERT_EQ(rename((folder / "kept").c_str(), path.c_str()), 0);
    }
    InstanceListener next;
    EXPECT_TRUE(next.Start(path, [](const std::string&) { return true; }));
    next.Stop();

    FILE* file = std::fopen((folder / "plain").c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    std::string why;
    EXPECT_FALSE(next.Start(folder / "plain", [](const std::string&) { return true; }, &why));
    EXPECT_EQ(access((folder / "plain").c_str(), F_OK), 0);
    EXPECT_FALSE(next.Start(folder.Path() + "/" + std::string(120, 's'),
                            [](const std::string&) { return true; }, &why));
}

// Only possible to show with the rights to switch users: a connection from another user is
// closed without an answer and nothing is delivered.
TEST_F(InstanceListenerTest, RefusesAnotherUser)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to connect as another user";
    FailureCounter failures;
    chmod(m_folder.Path().c_str(), 0755);
    chmod(m_socket.c_str(), 0777);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(2);
        _exit(SendRaw(EncodeHandOver("/h", "x.sgf")) == 0 ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "no answer for another user";
    EXPECT_TRUE(Paths().empty());
    EXPECT_EQ(failures.Count(), 1);
}

} // namespace
