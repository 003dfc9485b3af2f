/*
 * Checks the generator against fixed values, and the range and percent helpers at their edges.
 */
#include "foundation/Random.h"

#include <gtest/gtest.h>

TEST(Random, SeedOneGivesTheClassicSequence)
{
    RandomGenerator gen(1);
    const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358};
    for (int value : expected)
        EXPECT_EQ(gen.Step(), value);
}

TEST(Random, Random32CombinesThreeSteps)
{
    SeedRandom(true);
    // This equals 41 + (18467 << 15) + (6334 << 30) in 32 bits, so only the low two bits of the
    // third step count.
    EXPECT_EQ(Random32(), 2752610345u);
    RandomGenerator gen(1);
    EXPECT_EQ(gen.Random32(), 2752610345u);
}

TEST(Random, RandomBelowStaysInRange)
{
    SeedRandom(true);
    EXPECT_EQ(RandomBelow(0), 0);
    for (int i = 0; i < 100; ++i)
    {
        EXPECT_EQ(RandomBelow(1), 0);
        int v = RandomBelow(7);
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 7);
    }
}

TEST(Random, PercentTruncatesTowardsZero)
{
    struct Case { int a, b, expected; };
    // -1 of 3 is -33.3 and must give -33, where rounding down would give -34; a zero divisor gives
    // 0.
    const Case cases[] = {{1, 3, 33}, {5, 0, 0}, {-1, 3, -33}, {3, 3, 100}, {2, 3, 66}};
    for (const Case& c : cases)
        EXPECT_EQ(Percent(c.a, c.b), c.expected) << c.a << "/" << c.b;
}
