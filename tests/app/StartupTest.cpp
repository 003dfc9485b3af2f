// Starts the real program next to an instance that this test plays: the test holds the
// instance lock and listens, as the running program's window would.

#include "foundation/Failure.h"
#include "foundation/SingleInstance.h"
#include "tests/platform/TemporaryFolders.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <mutex>
#include <string>
#include <vector>

extern char** environ;

namespace {

const std::string kNotBuiltLine = "Mivorel: the main window is not built yet.\n";

struct ProgramRun
{
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs the program with arguments in folder and collects its output.
ProgramRun RunProgram(const std::vector<std::string>& arguments, const std::string& folder)
{
    int outPipe[2], errPipe[2];
    if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    std::vector<std::string> words = {MIVOREL_PROGRAM};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t child = -1;
    const int spawned = posix_spawn(&child, MIVOREL_PROGRAM, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(outPipe[1]);
    close(errPipe[1]);
    ProgramRun run;
    pollfd streams[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    std::string* texts[2] = {&run.out, &run.err};
    int open = spawned == 0 ? 2 : 0;
    while (open > 0 && poll(streams, 2, 20000) > 0) {
        for (int i = 0; i < 2; ++i) {
            if (streams[i].fd < 0 || streams[i].revents == 0)
                continue;
            char buffer[4096];
            const ssize_t got = read(streams[i].fd, buffer, sizeof buffer);
            if (got <= 0) {
                close(streams[i].fd);
                streams[i].fd = -1;
                --open;
            } else {
                texts[i]->append(buffer, static_cast<size_t>(got));
            }
        }
    }
    for (const auto& stream : streams)
        if (stream.fd >= 0)
            close(stream.fd);
    int status = 0;
    if (spawned == 0 && waitpid(child, &status, 0) == child && WIFEXITED(status))
        run.exitCode = WEXITSTATUS(status);
    return run;
}

class StartupTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        EndSingleInstance();
        while (TakePendingError()) {
        }
    }

    // Makes this test process the running instance, listening for hand-overs.
    void BecomeTheRunningInstance()
    {
        std::unique_ptr<InstanceConnection> other;
        ASSERT_FALSE(SingleInstanceCheck(other));
        ASSERT_TRUE(StartInstanceListener([this](const std::string& path) {
            std::lock_guard guard(m_lock);
            m_paths.push_back(path);
        }));
    }

    std::vector<std::string> Paths()
    {
        std::lock_guard guard(m_lock);
        return m_paths;
    }

    TemporaryXdgFolders m_xdg;
    TemporaryFolder m_work;
    std::mutex m_lock;
    std::vector<std::string> m_paths;
};

TEST_F(StartupTest, AloneTheProgramStartsAndLeavesTheLockFree)
{
    const ProgramRun run = RunProgram({"game.sgf"}, m_work.Path());
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, kNotBuiltLine);
    EXPECT_EQ(run.err, "");
    std::unique_ptr<InstanceConnection> other;
    EXPECT_FALSE(SingleInstanceCheck(other)) << "the ended program holds no lock";
}

TEST_F(StartupTest, SecondStartHandsItsFileToTheRunningInstanceAndExits)
{
    BecomeTheRunningInstance();
    const struct
    {
        std::vector<std::string> arguments;
        std::string delivered;
    } cases[] = {
        {{"game.sgf"}, m_work / "game.sgf"},
        {{"-n", "3", "../up.sgf"}, m_work.Path().substr(0, m_work.Path().rfind('/')) + "/up.sgf"},
        {{"/images/a b.sgf"}, "/images/a b.sgf"}, // a path, not the switch /i
        {{}, ""},                                 // no file: the instance only comes forward
    };
    for (const auto& c : cases) {
        m_paths.clear();
        const ProgramRun run = RunProgram(c.arguments, m_work.Path());
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, "") << "the second start builds no window";
        EXPECT_EQ(Paths(), std::vector<std::string>{c.delivered});
    }
}

TEST_F(StartupTest, IndependentSwitchStartsAnotherInstance)
{
    BecomeTheRunningInstance();
    const std::vector<std::string> cases[] = {{"-i", "game.sgf"}, {"game.sgf", "/i"}, {"-i"}};
    for (const auto& arguments : cases) {
        const ProgramRun run = RunProgram(arguments, m_work.Path());
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.out, kNotBuiltLine);
    }
    EXPECT_TRUE(Paths().empty());
}

TEST_F(StartupTest, FailedHandOverSaysSoAndExitsWithAnError)
{
    BecomeTheRunningInstance();
    const ProgramRun overlong = RunProgram({"/" + std::string(5000, 'x')}, m_work.Path());
    EXPECT_EQ(overlong.exitCode, 1);
    EXPECT_NE(overlong.err.find("too long"), std::string::npos) << overlong.err;
    EXPECT_TRUE(Paths().empty());

    EndSingleInstance(); // gone: nobody holds the lock now, so the next start is alone
    std::unique_ptr<InstanceConnection> other;
    ASSERT_FALSE(SingleInstanceCheck(other)); // holds the lock but does not listen
    const ProgramRun unanswered = RunProgram({"game.sgf"}, m_work.Path());
    EXPECT_EQ(unanswered.exitCode, 1);
    EXPECT_NE(unanswered.err.find("did not answer"), std::string::npos) << unanswered.err;
    EXPECT_EQ(unanswered.out, "");
}

} // namespace
