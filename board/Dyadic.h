// Dyadic numbers: an integer divided by a power of two, held as a signed 32-bit fixed-point
// value with 18 fraction bits (1 is 0x40000). The engine's area values, weights, score terms
// and principal values use them. Plain functions on int32_t; there is no class.
//
// Sums, differences and products wrap around as 32-bit two's-complement arithmetic does, but
// are computed wider and wrapped explicitly, so that no signed overflow ever happens.
#pragma once

#include <cstdint>

constexpr int Q_FRACTION_BITS = 18;
constexpr int32_t Q_ONE = int32_t(1) << Q_FRACTION_BITS;
// One third, rounded down to the unit 2^-18.
constexpr int32_t Q_THIRD = 87381;
constexpr int32_t Q_QUARTER = Q_ONE / 4;

// The low 32 bits of value as a signed number.
constexpr int32_t Q_wrap(int64_t value)
{
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}
constexpr int32_t Q_add(int32_t a, int32_t b)
{
    return Q_wrap(int64_t(a) + b);
}
constexpr int32_t Q_subtract(int32_t a, int32_t b)
{
    return Q_wrap(int64_t(a) - b);
}

// The same 32 bits as n; the conversions below shift it into place.
constexpr int32_t Q_from_int(int32_t n)
{
    return n;
}
// 1 for a value without fraction bits, else 2^k for the smallest k that makes q x 2^k whole.
int32_t Q_denominator(int32_t q);
// The numerator in lowest terms: odd unless q is whole, when it is q / 2^18.
int32_t Q_numerator(int32_t q);
// (2^18 / (den(a) x den(b))) x num(a) x num(b), the quotient an integer division: exact when
// the denominators multiply to at most 2^18, 0 when they multiply to more.
int32_t Q_multiply(int32_t a, int32_t b);

// --- Conversions

// An integer n as the number n.
int32_t Q_from_integer(int32_t n);
// A score in sixteenths of a point as a number of points.
int32_t Q_from_sixteenths(int32_t sixteenths);
// A number of points in sixteenths, truncated toward zero.
int32_t Q_to_sixteenths(int32_t q);
// d at a resolution of 1/256, truncated toward zero; a value beyond the range wraps like a
// sum; not-a-number and the infinities give 0.
int32_t Q_from_double(double d);
