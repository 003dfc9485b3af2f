// The update check of the start: due once, on the first idle call two seconds or more after
// the first one, and never without a version file to fetch. Test Crash queues its report.
#include "app/CommandDispatcher.h"
#include "app/CommandIds.h"
#include "app/StartupUpdateCheck.h"
#include "CommandScript.h"
#include "foundation/Failure.h"

namespace {

using std::chrono::milliseconds;

TEST(StartupUpdateCheckTest, DueOnceTwoSecondsAfterTheFirstIdleCallAndNeverWithoutAnAddress)
{
    const auto start = StartupUpdateCheck::Clock::now();
    StartupUpdateCheck check(true);
    EXPECT_FALSE(check.IsDue(start));
    EXPECT_FALSE(check.IsDue(start + milliseconds(1999)));
    EXPECT_TRUE(check.IsDue(start + milliseconds(2000)));
    EXPECT_FALSE(check.IsDue(start + milliseconds(2500))) << "once per run";

    StartupUpdateCheck none(false);
    EXPECT_FALSE(none.IsDue(start));
    EXPECT_FALSE(none.IsDue(start + milliseconds(5000)));
}

class TestCrashTest : public CommandTest
{
};

TEST_F(TestCrashTest, TestCrashQueuesItsFailureReport)
{
    CommandHandlers handlers;
    ASSERT_TRUE(ExecuteCommand(Ui(), handlers, CommandId::TestCrash, false, false));
    const std::vector<std::string> failures = TakeFailures();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("Simulated program crash"), std::string::npos) << failures[0];
    EXPECT_TRUE(Ui().Messages().empty()) << "no not-yet message";
}

} // namespace
