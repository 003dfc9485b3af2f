// Search values as text. Values are signed from Black's side, 16 units a point; 32001 is
// infinity and a magnitude of 30464 or more is a decided result whose band and low byte say
// how it was decided (ko, ladder, seki, moves to the result).
#pragma once

#include <cstdint>

#include "foundation/NarrowString.h"
#include "foundation/WideString.h"

constexpr int32_t INFINITE_VALUE = 32001;
constexpr int32_t DECIDED_VALUE = 30464;

inline bool IsDecidedValue(int32_t v) { return v <= -DECIDED_VALUE || v >= DECIDED_VALUE; }
inline bool IsInfiniteValue(int32_t v) { return v == INFINITE_VALUE || v == -INFINITE_VALUE; }
// For a decided value.
int MovesToResult(int32_t v);
int KoRank(int32_t v);
bool IsLadderBandValue(int32_t v);
bool IsSekiValue(int32_t v);

// Appends the text of v; unit is the number of value units per shown unit (16 for points,
// 1 for plain integers); roundToHalf rounds to the nearest half unit.
void FormatSearchValue(int32_t v, WideString& text, int unit = 16, bool roundToHalf = false, bool noPrefix = false);
// The same into a cleared text.
void SearchValueToText(int32_t v, WideString& text, int unit = 16, bool roundToHalf = false, bool noPrefix = false);
void SearchValueToText(int32_t v, NarrowString& text, int unit = 16, bool roundToHalf = false, bool noPrefix = false);

// An interval known to hold the true value, and one value used for comparisons.
struct ValueBounds
{
    int32_t lower = -INFINITE_VALUE;
    int32_t upper = INFINITE_VALUE;
    int32_t value = 0;

    bool IsBetterFor(const ValueBounds& other, int colour) const
    {
        return colour == 1 ? value > other.value : value < other.value;
    }
    bool operator==(const ValueBounds& other) const { return value == other.value; }
};

// The jump test of the blunder search on the stored evaluations around a move: a = V(0),
// b = V(1), c = V(2), d = V(-1), e = V(-2), f = V(-3), each V(k) the value at the same
// player's k-th next or previous move. True when the three steps before are small and both
// steps after are large.
bool IsBlunderJump(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f);
