#include "foundation/SingleInstance.h"

#include "foundation/Failure.h"
#include "platform/Folders.h"
#include "tests/platform/TemporaryFolders.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <mutex>
#include <vector>

namespace {

class SingleInstanceTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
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

    EXPECT_TRUE(SingleInstanceCheck(running));
    EXPECT_EQ(running, nullptr) << "nobody listens yet";

    EndSingleInstance();
    EXPECT_FALSE(SingleInstanceCheck(running)) << "the lock is free again";
}

TEST_F(SingleInstanceTest, HandOverReachesTheListenerResolvedAgainstTheWorkingFolder)
{
    std::unique_ptr<InstanceConnection> running;
    ASSERT_FALSE(SingleInstanceCheck(running));
    std::mutex lock;
    std::vector<std::string> paths;
    ASSERT_TRUE(StartInstanceListener([&](const std::string& path) {
        std::lock_guard guard(lock);
        paths.push_back(path);
    }));

    ASSERT_TRUE(SingleInstanceCheck(running));
    ASSERT_NE(running, nullptr);
    EXPECT_TRUE(HandOverCommandLine(*running, "games/x.sgf"));
    ASSERT_TRUE(SingleInstanceCheck(running));
    ASSERT_NE(running, nullptr);
    EXPECT_TRUE(HandOverCommandLine(*running, ""));

    char folder[4096];
    ASSERT_NE(getcwd(folder, sizeof folder), nullptr);
    std::lock_guard guard(lock);
    EXPECT_EQ(paths, (std::vector<std::string>{std::string(folder) + "/games/x.sgf", ""}));
}

TEST_F(SingleInstanceTest, OverlongPathIsRefusedBeforeSending)
{
    std::unique_ptr<InstanceConnection> running;
    ASSERT_FALSE(SingleInstanceCheck(running));
    ASSERT_TRUE(StartInstanceListener([](const std::string&) { FAIL() << "nothing delivered"; }));
    ASSERT_TRUE(SingleInstanceCheck(running));
    ASSERT_NE(running, nullptr);
    EXPECT_FALSE(HandOverCommandLine(*running, "/" + std::string(kMaxHandOverPath, 'x')));
    EXPECT_TRUE(TakePendingError().has_value()) << "the refusal is reported";
}

TEST_F(SingleInstanceTest, ListenerNeedsTheLock)
{
    EXPECT_FALSE(StartInstanceListener([](const std::string&) {}));
    EXPECT_TRUE(TakePendingError().has_value());
}

} // namespace
