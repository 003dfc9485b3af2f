// The heuristic parameter table per level, the solve timer and the limit check.
#include "engine/solver/SolverHeuristics.h"
#include "engine/solver/SolverRecords.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The base table, [entry - 1][row - 1].
const int16_t kBase[18][4] = {
    {30, 0, 250, 70},         {128, 70, 71, 600},    {200, 70, 129, 30}, {5, 60, 40, 20},
    {0, 15, 63, 0},           {1, 25, 10, 15},       {0, 15, 350, 110},  {3, 15, 200, 260},
    {1800, -25000, 102, 500}, {1800, 1, 130, 400},   {5, 3, 250, 400},   {700, 3, 380, 100},
    {1000, 70, 1000, 30},     {600, 0, 7, 200},      {30, 0, 8, 40},     {150, 31000, 400, 1},
    {50, 31000, 250, 150},    {600, -1, 200, 500},
};

// One changed cell of the table. The order is row, then entry, as in words[row][entry] and the
// reverse of kBase: {2, 3, 25} replaces the 70 at kBase[2][1].
struct Override
{
    int row, entry, value;
};

// Level-dependent entries, and those that every level of 2 and above changes.
std::vector<Override> Overrides(int level)
{
    if (level < 2)
        return {};
    // The last of these stores the level itself at [4][16], where the base table holds 1; that
    // agrees with the Level() of 1 expected below level 2.
    std::vector<Override> common = {{2, 3, 25}, {2, 11, 6}, {2, 13, 50}, {4, 16, level}};
    std::vector<Override> specific;
    switch (level)
    {
    case 2:
        specific = {{2, 2, 8}, {2, 5, 5}, {2, 6, 5}, {2, 7, 3}, {2, 8, 4}, {2, 9, -5000},
                    {2, 16, 7000}, {2, 17, 7000}, {4, 18, 500}};
        break;
    case 3:
        specific = {{2, 2, 4}, {2, 5, 2}, {2, 6, 3}, {2, 7, 1}, {2, 8, 2}, {2, 9, -1500},
                    {2, 16, 4000}, {2, 17, 4000}, {4, 18, 600}};
        break;
    // Level 4 is no midpoint between 3 and 5: entries 5, 7, 8, 9, 16 and 17 of row 2 keep their
    // base values, so [2][9] stays at -25000.
    case 4:
        specific = {{2, 2, 1}, {2, 6, 15}, {4, 18, 600}};
        break;
    // From level 5 up the tables differ only at [4][16].
    default:
        specific = {{2, 2, 1}, {2, 5, 0}, {2, 6, 2}, {2, 7, 0}, {2, 8, 2}, {2, 9, 100},
                    {2, 16, 1000}, {2, 17, 1000}, {4, 18, 600}};
        break;
    }
    common.insert(common.end(), specific.begin(), specific.end());
    return common;
}

} // namespace

TEST(SolverHeuristics, EveryLevelGivesTheBaseTableWithItsOverrides)
{
    for (int level : {-5, 0, 1, 2, 3, 4, 5, 7, 100})
    {
        SCOPED_TRACE(testing::Message() << "level " << level);
        SolverHeuristics table;
        table.words[0][5] = 99;  // row 0 and entry 0 are never written
        table.words[3][0] = 77;
        SetSolverHeuristics(table, level);
        // The zeros also require row 0 and entry 0 of a new table to be zero outside the two
        // marked cells.
        int16_t expected[5][19] = {};
        expected[0][5] = 99;
        expected[3][0] = 77;
        for (int entry = 1; entry <= 18; ++entry)
            for (int row = 1; row <= 4; ++row)
                expected[row][entry] = kBase[entry - 1][row - 1];
        for (const Override& o : Overrides(level))
            expected[o.row][o.entry] = static_cast<int16_t>(o.value);
        for (int row = 0; row < 5; ++row)
            for (int entry = 0; entry < 19; ++entry)
                EXPECT_EQ(table.words[row][entry], expected[row][entry]) << "[" << row << "][" << entry << "]";
        EXPECT_EQ(table.Level(), level < 2 ? 1 : level);
    }
    // Word() takes the flat index row * 19 + entry: 40 is [2][2], 92 is [4][16] and 94 is [4][18].
    SolverHeuristics table;
    SetSolverHeuristics(table, 3);
    EXPECT_EQ(table.Word(41), 25);  // [2][3]
    EXPECT_EQ(table.Word(40), 4);
    EXPECT_EQ(table.Word(92), 3);
    EXPECT_EQ(table.Word(94), 600);
}

TEST(SolverTimer, AccumulatesClockDifferencesAcrossAWrap)
{
    SolverTimer timer;
    // The clock wraps between these two readings: 0x10 - 0xFFFFFFF0 is 0x20 in 32-bit unsigned
    // arithmetic.
    timer.mark = 0xFFFFFFF0u;
    timer.Update(0x10u);
    EXPECT_EQ(timer.elapsed, 0x20u);
    EXPECT_EQ(timer.mark, 0x10u);
    timer.Update(0x10u);
    EXPECT_EQ(timer.elapsed, 0x20u);
    timer.Update(0x15u);
    EXPECT_EQ(timer.elapsed, 0x25u);
    timer.Reset();
    EXPECT_EQ(timer.elapsed, 0u);
    EXPECT_EQ(timer.mark, 0u);
    // Reset leaves mark at 0, so Start has to come before Update() or the first difference would
    // be taken from 0.
    timer.Start();
    timer.Update();
    timer.Update();
    EXPECT_LT(timer.elapsed, 1000u);
}

namespace {

class CountingStop : public SolverStop
{
public:
    explicit CountingStop(int after) : m_after(after) {}
    // The current call is counted before the comparison: CountingStop(3) answers false, false,
    // true, and stays true afterwards.
    bool ShouldStop() override { return ++m_asked >= m_after; }
    int asked() const { return m_asked; }

private:
    int m_after;
    int m_asked = 0;
};

} // namespace

TEST(SolverTimer, LimitsStopASolve)
{
    // A search that only checks its limits runs until the time limit is over it.
    SolverLimits limits;
    limits.timeLimit = 30;
    SolverTimer timer;
    timer.Reset();
    timer.Start();
    uint32_t checks = 0;
    // Nothing here calls Update, so the check itself has to advance the timer, or the loop would
    // not end.
    while (!SolverLimitReached(timer, limits, nullptr, 0))
        ++checks;
    EXPECT_GT(timer.elapsed, 30u);
    EXPECT_LT(timer.elapsed, 10000u);
    EXPECT_GT(checks, 0u);

    // The stop object is asked at every check point that is within the time.
    limits.timeLimit = 600000;
    CountingStop stop(3);
    timer.Reset();
    timer.Start();
    // Starts at 1 because the check that ends the loop skips the body: false, false, true leaves
    // rounds at 3.
    int rounds = 1;
    while (!SolverLimitReached(timer, limits, &stop, 0))
        ++rounds;
    EXPECT_EQ(rounds, 3);
    EXPECT_EQ(stop.asked(), 3);

    // The node limit, unless it is 0.
    limits.nodeLimit = 100;
    // The node limit is inclusive: 99 nodes go on, 100 stop.
    EXPECT_FALSE(SolverLimitReached(timer, limits, nullptr, 99));
    EXPECT_TRUE(SolverLimitReached(timer, limits, nullptr, 100));
    limits.nodeLimit = 0;
    EXPECT_FALSE(SolverLimitReached(timer, limits, nullptr, 1000000));
}
