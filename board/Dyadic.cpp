// Dyadic numbers: the library operations and the fixed conversions.
#include "board/Dyadic.h"

#include <cmath>

namespace {

constexpr uint32_t FractionMask = uint32_t(Q_ONE) - 1;

bool IsWhole(int32_t q)
{
    return (static_cast<uint32_t>(q) & FractionMask) == 0;
}

// The lowest set bit of a value with fraction bits (so below 2^18).
int32_t LowestSetBit(int32_t q)
{
    const uint32_t u = static_cast<uint32_t>(q);
    return static_cast<int32_t>(u & (~u + 1));
}

// n shifted left by bits as 32-bit arithmetic: no signed overflow on the way.
int32_t ShiftLeft(int64_t n, int bits)
{
    return Q_wrap(static_cast<int64_t>(static_cast<uint64_t>(n) << bits));
}

}  // namespace

int32_t Q_denominator(int32_t q)
{
    return IsWhole(q) ? 1 : Q_ONE / LowestSetBit(q);
}

int32_t Q_numerator(int32_t q)
{
    // The arithmetic shift of a negative whole value keeps its sign (C++20 defines it).
    return IsWhole(q) ? q >> Q_FRACTION_BITS : q / LowestSetBit(q);
}

int32_t Q_multiply(int32_t a, int32_t b)
{
    // In 64 bits the product of the denominators cannot wrap, so a product of 2^32 or more
    // gives the quotient 0 like any other above 2^18.
    const int64_t denominators = int64_t(Q_denominator(a)) * Q_denominator(b);
    const int64_t scale = Q_ONE / denominators;
    if (scale == 0)
        return 0;
    // The low 32 bits of the product, computed unsigned so that it may wrap.
    const uint64_t product = static_cast<uint64_t>(scale) * static_cast<uint64_t>(int64_t(Q_numerator(a))) *
                             static_cast<uint64_t>(int64_t(Q_numerator(b)));
    return Q_wrap(static_cast<int64_t>(product));
}

int32_t Q_from_integer(int32_t n)
{
    return ShiftLeft(Q_from_int(n), 18);
}

int32_t Q_from_sixteenths(int32_t sixteenths)
{
    return ShiftLeft(Q_from_int(sixteenths), 14);
}

int32_t Q_to_sixteenths(int32_t q)
{
    // An odd numerator above 2^27 times 16 does not fit 32 bits; the quotient always does.
    return static_cast<int32_t>(int64_t(Q_numerator(q)) * 16 / Q_denominator(q));
}

int32_t Q_from_double(double d)
{
    const double scaled = std::trunc(d * 256.0);
    if (!std::isfinite(scaled))
        return 0;
    // Only the low 32 bits of the 1/256 count matter after the shift; fmod keeps them for a
    // value too large for a 64-bit integer.
    const double wrapped = std::fmod(scaled, 4294967296.0);
    return ShiftLeft(Q_wrap(static_cast<int64_t>(wrapped)), 10);
}
