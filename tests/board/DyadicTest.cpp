// Dyadic numbers: numerator and denominator, the product and the conversions, on the telling
// cases and against exact rational arithmetic on random values.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

#include "board/Dyadic.h"

namespace {

constexpr int32_t Units(double points)
{
    return static_cast<int32_t>(points * Q_ONE);
}

TEST(DyadicTest, NumeratorAndDenominatorInLowestTerms)
{
    struct Case
    {
        int32_t q;
        int32_t numerator;
        int32_t denominator;
    };
    const Case cases[] = {
        {Units(0.75), 3, 4},
        {Units(-0.25), -1, 4},
        {Units(5), 5, 1},
        {INT32_MIN, -8192, 1},       // -8192, the least value
        {0, 0, 1},
        {1, 1, Q_ONE},               // one unit
        {-1, -1, Q_ONE},
        {INT32_MAX, INT32_MAX, Q_ONE},  // the largest odd numerator
        {Units(-2.5), -5, 2},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Q_numerator(c.q), c.numerator) << c.q;
        EXPECT_EQ(Q_denominator(c.q), c.denominator) << c.q;
    }
}

TEST(DyadicTest, ProductOnTheTellingCases)
{
    struct Case
    {
        int32_t a;
        int32_t b;
        int32_t product;
    };
    const Case cases[] = {
        {Units(0.5), Units(0.5), Units(0.25)},
        {1 << 8, 1 << 9, 0},                   // 2^-10 x 2^-9: the denominators make 2^19
        {Q_THIRD, Units(3), Q_ONE - 1},
        {Units(0.25), Units(-6), Units(-1.5)},
        {1, 1, 0},                             // denominators 2^36: 0, not a division by 0
        {3, Units(1.5), 0},                    // 2^19
        {Units(4096), Units(2), INT32_MIN},    // 8192 wraps to -8192
        {INT32_MIN, Units(-1), INT32_MIN},     // -(-8192) wraps as well
    };
    for (const Case& c : cases)
        EXPECT_EQ(Q_multiply(c.a, c.b), c.product) << c.a << " x " << c.b;
}

TEST(DyadicTest, Conversions)
{
    EXPECT_EQ(Q_from_integer(3), Units(3));
    EXPECT_EQ(Q_from_integer(-8192), INT32_MIN);
    EXPECT_EQ(Q_from_integer(8192), INT32_MIN);  // wraps like a sum
    EXPECT_EQ(Q_from_sixteenths(40), Units(2.5));
    EXPECT_EQ(Q_from_sixteenths(-8), Units(-0.5));
    EXPECT_EQ(Q_QUARTER, Units(0.25));
    EXPECT_EQ(Q_THIRD, 87381);

    struct Case
    {
        int32_t q;
        int32_t sixteenths;
    };
    const Case toSixteenths[] = {
        {87381, 5},
        {Units(2.5), 40},
        {Units(-2.5), -40},
        {Units(-0.03125), 0},           // truncated toward zero
        {INT32_MAX, 8192 * 16 - 1},     // an odd numerator far above 2^27
        {INT32_MIN + 1, -(8192 * 16 - 1)},
        {INT32_MIN, -8192 * 16},
    };
    for (const Case& c : toSixteenths)
        EXPECT_EQ(Q_to_sixteenths(c.q), c.sixteenths) << c.q;

    EXPECT_EQ(Q_from_double(0.3), 77824);  // 0.296875
    EXPECT_EQ(Q_from_double(-0.3), -77824);
    EXPECT_EQ(Q_from_double(2.5), Units(2.5));
    EXPECT_EQ(Q_from_double(8192.0), INT32_MIN);
    EXPECT_EQ(Q_from_double(1e300), 0);  // the count of 1/256 has its low 32 bits 0
    EXPECT_EQ(Q_from_double(std::nan("")), 0);
}

TEST(DyadicTest, SumsWrapWithoutOverflow)
{
    EXPECT_EQ(Q_add(INT32_MAX, 1), INT32_MIN);
    EXPECT_EQ(Q_subtract(INT32_MIN, 1), INT32_MAX);
    EXPECT_EQ(Q_add(Units(1.5), Units(-2)), Units(-0.5));
}

// The exact value of a x b in units, as a 128-bit fraction over 2^18; exact when the
// remainder is 0.
struct ExactProduct
{
    __int128 quotient;
    __int128 remainder;
};

ExactProduct Exact(int32_t a, int32_t b)
{
    const __int128 product = static_cast<__int128>(a) * b;
    return {product / Q_ONE, product % Q_ONE};
}

TEST(DyadicTest, ProductAgreesWithExactArithmetic)
{
    std::mt19937 random(20261215);
    // Values with few to many fraction bits, so that every pair of denominators occurs.
    auto draw = [&] {
        const int fractionBits = static_cast<int>(random() % 19);
        const int32_t raw = static_cast<int32_t>(random());
        const int shift = Q_FRACTION_BITS - fractionBits;
        return static_cast<int32_t>(static_cast<uint32_t>(raw) >> shift << shift);
    };
    int exactCases = 0;
    for (int i = 0; i < 20000; ++i)
    {
        const int32_t a = draw();
        const int32_t b = draw();
        const int64_t denominators = int64_t(Q_denominator(a)) * Q_denominator(b);
        const int32_t product = Q_multiply(a, b);
        // Numerator and denominator give the number back.
        ASSERT_EQ(static_cast<__int128>(Q_numerator(a)) * Q_ONE, static_cast<__int128>(a) * Q_denominator(a)) << a;
        if (denominators > Q_ONE)
        {
            EXPECT_EQ(product, 0) << a << " x " << b;
            continue;
        }
        const ExactProduct exact = Exact(a, b);
        ASSERT_EQ(exact.remainder, 0) << a << " x " << b;
        // The product wraps around as 32-bit arithmetic does.
        EXPECT_EQ(product, static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(exact.quotient))))
            << a << " x " << b;
        ++exactCases;
    }
    EXPECT_GT(exactCases, 1000);
}

TEST(DyadicTest, SixteenthsAgreeWithExactArithmetic)
{
    std::mt19937 random(7);
    for (int i = 0; i < 20000; ++i)
    {
        const int32_t q = static_cast<int32_t>(random());
        // q / 2^18 points are q / 2^14 sixteenths; C++ division truncates toward zero.
        EXPECT_EQ(Q_to_sixteenths(q), static_cast<int32_t>(int64_t(q) / (1 << 14))) << q;
        const int32_t sixteenths = static_cast<int32_t>(random()) >> 14;
        EXPECT_EQ(Q_to_sixteenths(Q_from_sixteenths(sixteenths)), sixteenths) << sixteenths;
    }
}

}  // namespace
