// Search values: the one signed word in which every search of the engine reports its verdict,
// always from Black's side (positive good for Black). The word says whether the result is
// proven, who wins, whether the win needs a ko, a ladder or a seki, and in how many moves.
// The band readers shared with the value texts (MovesToResult, KoRank, IsSekiValue and the
// infinite and decided tests) live in board/SearchValue.h; this adds how searches build and
// test values, and the small vocabularies every search shares: search kinds, effort levels
// and display flags.
#pragma once

#include <cstdint>

#include "board/SearchValue.h"

using SearchValue = int32_t;

// The largest magnitude of a heuristic (undecided) estimate.
constexpr SearchValue MAX_UNDECIDED_VALUE = DECIDED_VALUE - 1;

// The base of each decided band; a decided value is base - moves, negated for White.
constexpr SearchValue OUTRIGHT_BASE = 32000;
constexpr SearchValue SEKI_BASE = 31744;
constexpr SearchValue LADDER_BASE = 31488;
// The ko band lies below LADDER_BASE: 32000 - (k + 2) x 256 for k ko threats.
constexpr SearchValue KoBase(int koCount) { return OUTRIGHT_BASE - (koCount + 2) * 256; }

// Proof thresholds: a proof-number search accepts a result whose magnitude reaches the
// threshold it was given.
constexpr SearchValue ACCEPT_ANY_PROOF = 30464;    // every decided band
constexpr SearchValue REFUSE_KO_PROOF = 31232;     // no ko results
constexpr SearchValue REFUSE_LADDER_PROOF = 31488; // no ko or ladder results

// winner is 1 (Black) or 2 (White); moves is the depth at which the result was found. A
// non-zero koCount (ko threats needed on the way) overrides the ladder and seki flags; from
// four ko threats on the value falls out of the decided range for moves >= 1.
constexpr SearchValue MakeSearchValue(int winner, int moves, int koCount, bool ladder, bool seki)
{
    SearchValue v = OUTRIGHT_BASE - moves;
    if (koCount != 0)
        v = KoBase(koCount) - moves;
    else if (ladder)
        v = LADDER_BASE - moves;
    else if (seki)
        v = SEKI_BASE - moves;
    return winner == 2 ? -v : v;
}

// Decided for the side of the sign. The infinite window bounds pass this test too: they
// never come back from a search as a result.
inline bool IsProvenValue(SearchValue v) { return IsDecidedValue(v); }

inline bool IsKoValue(SearchValue v)
{
    return (v >= -31231 && v <= -30464) || (v >= 30464 && v <= 31231);
}
inline bool IsLadderValue(SearchValue v) { return IsLadderBandValue(v); }

// The ko threats behind a value: k for ko-band values, 0 for the other bands and for
// undecided values. At the band edge 31232 (a ladder value) it still reads 1.
inline int KoCount(SearchValue v) { return IsProvenValue(v) ? KoRank(v) : 0; }

inline bool IsGoodForBlack(SearchValue v) { return v >= 0; }

// Turns a Black-side value into the side of colour (1 Black, 2 White) and back.
constexpr SearchValue ValueForColour(SearchValue v, int colour) { return colour == 2 ? -v : v; }

// The kind code every search object carries; it also keys the engine board's own search of
// that kind and its best-move memory.
enum SearchKind : int
{
    FULL_BOARD_SEARCH = 0,
    CAPTURE_SEARCH = 1,
    LIFE_SEARCH = 2,
    CONNECTION_SEARCH = 4,
    SEMEAI_SEARCH = 32,
    ESCAPE_SEARCH = 64,
};

// Effort levels 1 to 5 with which a tactical question is asked; each search turns a level
// into its own node budget.
constexpr int MIN_EFFORT_LEVEL = 1;
constexpr int MAX_EFFORT_LEVEL = 5;
// A level outside 1..5 counts as level 1.
constexpr int EffortLevel(int level)
{
    return level < MIN_EFFORT_LEVEL || level > MAX_EFFORT_LEVEL ? MIN_EFFORT_LEVEL : level;
}

// Display flags of a search that has a display.
constexpr int SHOW_ROOT_CANDIDATES = 1; // label the sorted candidate moves of the root
constexpr int SHOW_SEQUENCE = 4;        // number the moves of the current sequence
constexpr int SHOW_TERRITORY = 64;      // show the territory point sets

// A search shows its progress when it has a display and is asked to label candidates or
// number the sequence.
constexpr bool IsShowingSearch(bool hasDisplay, int flags)
{
    return hasDisplay && (flags & (SHOW_ROOT_CANDIDATES | SHOW_SEQUENCE)) != 0;
}
