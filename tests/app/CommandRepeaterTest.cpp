// The toolbar auto-repeat: its delays and the swallowed release click.

#include "app/CommandRepeater.h"
#include "CommandScript.h"

namespace {

class CommandRepeaterTest : public CommandTest
{
protected:
    CommandRepeater repeater{[this](int id) { runs.push_back(id); },
                             [this](int milliseconds) { delays.push_back(milliseconds); },
                             [this] { ++stops; }};
    std::vector<int> runs;
    std::vector<int> delays;
    int stops = 0;
};

TEST_F(CommandRepeaterTest, AHeldButtonRepeatsAfterTheDelayTenTimesSlowThenAtTheSpeed)
{
    SetOptionForTest(Opt::RepeatDelay, 400);
    SetOptionForTest(Opt::RepeatSpeed, 50);
    repeater.Start(4090);
    for (int tick = 0; tick < 13; ++tick)
        repeater.OnTimer();
    EXPECT_EQ(runs, std::vector<int>(14, 4090));
    const std::vector<int> expected = {400, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 50, 50, 50};
    EXPECT_EQ(delays, expected);

    // The release ends the repeat; its click is dropped once, the next one is not.
    repeater.Stop();
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(repeater.IsRunning());
    repeater.OnTimer();
    EXPECT_EQ(runs.size(), 14u);
    EXPECT_TRUE(repeater.SwallowsCommand(4090));
    EXPECT_FALSE(repeater.SwallowsCommand(4090));
}

TEST_F(CommandRepeaterTest, AShortPressPerformsTheCommandOnce)
{
    repeater.Start(4089);
    repeater.Stop();
    EXPECT_TRUE(repeater.SwallowsCommand(4089));
    EXPECT_EQ(runs, std::vector<int>({4089}));
    // Another command clears the swallow id without being dropped.
    repeater.Start(4089);
    repeater.Stop();
    EXPECT_FALSE(repeater.SwallowsCommand(4090));
    EXPECT_FALSE(repeater.SwallowsCommand(4089));
}

} // namespace
