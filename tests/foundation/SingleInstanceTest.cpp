/*
 * Runs the instance lock, the listener and the hand-over of a command line against each other,
 * mostly within one process that plays both the running program and the second start. A first
 * check takes the lock, a listener may then be started, and a further check finds the lock held
 * and yields a connection to that listener. The path travels over the connection to the callback,
 * whose bool comes back as the hand-over result. Lock and listener outlive the local variables of
 * a test, so the fixture ends them after each one.
 */
#include "foundation/SingleInstance.h"

#include "foundation/Failure.h"
#include "platform/Folders.h"
#include "foundation/NarrowString.h"
#include "tests/platform/ChildProcess.h"
#include "tests/platform/TemporaryFolders.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace {

class SingleInstanceTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Runs before m_xdg is destroyed, so the instance ends while its folders still exist. The
        // loop then empties the failure queue, so that no report is left for the next test.
        EndSingleInstance();
        while (TakePendingError()) {
        }
    }

    TemporaryXdgFolders m_xdg;
};

TEST_F(SingleInstanceTest, FirstCallHoldsTheLockAndASecondCallFindsIt)
{
    std::unique_ptr<InstanceConnection> running;
    EXPECT_FALSE(SingleInstanceCheck(running));
    EXPECT_EQ(running, nullptr);
    struct stat info;
    ASSERT_EQ(stat(RuntimeFolder().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(access(InstanceLockPath().c_str(), F_OK), 0);

    // The lock counts as taken even for the process that holds it. True with a null connection
    // means that another instance exists but cannot be reached.
    EXPECT_TRUE(SingleInstanceCheck(running));
    EXPECT_EQ(running, nullptr) << "nobody listens yet";

    EndSingleInstance();
    EXPECT_FALSE(SingleInstanceCheck(running)) << "the lock is free again";
}

TEST_F(SingleInstanceTest, HandOverReachesTheListenerResolvedAndHearsWhetherItWasTaken)
{
    std::unique_ptr<InstanceConnection> running;
    ASSERT_FALSE(SingleInstanceCheck(running));
    std::mutex lock;
    std::vector<std::string> paths;
    // The callback runs on another thread than the test, so the mutex guards paths. Its answer
    // decides the results below: true for "" and games/x.sgf, false for y.sgf.
    ASSERT_TRUE(StartInstanceListener([&](const std::string& path) {
        std::lock_guard guard(lock);
        paths.push_back(path);
        return path.empty() || path.ends_with("x.sgf");
    }));

    ASSERT_TRUE(SingleInstanceCheck(running));
    ASSERT_NE(running, nullptr);
    EXPECT_EQ(HandOverCommandLine(*running, "games/x.sgf"), HandOverResult::Accepted);
    // Each hand-over gets a connection from a new check.
    ASSERT_TRUE(SingleInstanceCheck(running));
    ASSERT_NE(running, nullptr);
    EXPECT_EQ(HandOverCommandLine(*running, ""), HandOverResult::Accepted);
    // Not taken: the window did not answer.
    ASSERT_TRUE(SingleInstanceCheck(running));
    ASSERT_NE(running, nullptr);
    EXPECT_EQ(HandOverCommandLine(*running, "y.sgf"), HandOverResult::NotAnswered);
    EXPECT_TRUE(TakePendingError().has_value()) << "the start says so";

    char folder[4096];
    ASSERT_NE(getcwd(folder, sizeof folder), nullptr);
    EndSingleInstance(); // waits for the last callback
    std::lock_guard guard(lock);
    // Relative paths arrive joined to the sender's current folder, while an empty one stays empty.
    // y.sgf is in the list too, since NotAnswered does not mean that the path was not delivered.
    EXPECT_EQ(paths, (std::vector<std::string>{std::string(folder) + "/games/x.sgf", "", std::string(folder) + "/y.sgf"}));
}

TEST_F(SingleInstanceTest, OverlongPathIsRefusedBeforeSending)
{
    std::unique_ptr<InstanceConnection> running;
    ASSERT_FALSE(SingleInstanceCheck(running));
    ASSERT_TRUE(StartInstanceListener([](const std::string&) {
        ADD_FAILURE() << "nothing delivered";
        return false;
    }));
    ASSERT_TRUE(SingleInstanceCheck(running));
    ASSERT_NE(running, nullptr);
    // The slash makes the path one character longer than kMaxHandOverPath, and being absolute it
    // needs no folder put before it.
    EXPECT_EQ(HandOverCommandLine(*running, "/" + std::string(kMaxHandOverPath, 'x')), HandOverResult::Refused);
    EXPECT_TRUE(TakePendingError().has_value()) << "the refusal is reported";
}

// A lock file the user may not open is no sign of another instance: the start says what is
// wrong and runs on its own. In a child that runs as an ordinary user, so that the
// permission holds under root as well.
TEST_F(SingleInstanceTest, UnusableLockFileIsReportedAndTheProgramRunsAlone)
{
    ASSERT_TRUE(EnsurePrivateFolder(RuntimeFolder()));
    const int fd = open(InstanceLockPath().c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    close(fd);
    ASSERT_EQ(chmod(InstanceLockPath().c_str(), 0), 0);
    GiveToUnprivilegedUser(m_xdg.Root());
    // The exit code tells which step failed: 10 for dropping root, 1 for a wrongly found instance,
    // 2 for no report, 3 for a report without the expected reason.
    const int outcome = RunInChild([] {
        if (!DropRoot())
            return 10;
        std::unique_ptr<InstanceConnection> running;
        if (SingleInstanceCheck(running))
            return 1; // taken for another instance
        const auto report = TakePendingError();
        if (!report)
            return 2;
        const std::string text = NarrowString(report->text, 65001).Data();
        return text.find("Permission denied") != std::string::npos ? 0 : 3;
    });
    EXPECT_EQ(outcome, 0);
}

// The callback may call back into the single-instance functions while the instance ends:
// ending waits for the callback outside its lock.
TEST_F(SingleInstanceTest, CallbackMayCallBackInWhileTheInstanceEnds)
{
    std::unique_ptr<InstanceConnection> running;
    ASSERT_FALSE(SingleInstanceCheck(running));
    // entered holds back the end until the callback is running, and ending holds the callback
    // until the test is about to end the instance.
    std::atomic<bool> entered{false}, ending{false}, calledBack{false};
    ASSERT_TRUE(StartInstanceListener([&](const std::string&) {
        entered = true;
        while (!ending)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::this_thread::sleep_for(std::chrono::milliseconds(50)); // ending is under way
        std::unique_ptr<InstanceConnection> again;
        // If EndSingleInstance kept its lock while waiting for this callback, this call would
        // block and neither side could go on.
        SingleInstanceCheck(again);
        calledBack = true;
        return true;
    }));
    ASSERT_TRUE(SingleInstanceCheck(running));
    ASSERT_NE(running, nullptr);
    // The answer waits for the callback.
    std::thread start([&running] { HandOverCommandLine(*running, "/x.sgf"); });
    while (!entered)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ending = true;
    EndSingleInstance();
    // The thread uses running by reference, so it must finish before the test returns.
    start.join();
    EXPECT_TRUE(calledBack);
}

TEST_F(SingleInstanceTest, ListenerNeedsTheLock)
{
    // No check came first, so this process does not hold the lock.
    EXPECT_FALSE(StartInstanceListener([](const std::string&) { return true; }));
    EXPECT_TRUE(TakePendingError().has_value());
}

} // namespace
