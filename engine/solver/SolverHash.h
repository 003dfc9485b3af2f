// Position keys of the solver and its transposition table: a fixed pool of entries chained in
// buckets, remembering per key and side the ko balance under which a result holds, the move
// that achieved it and how deep the reading behind it went.
#pragma once

#include "engine/solver/SolverSets.h"

#include <cstdint>

// Keys per colour, indexed 20 * a + b for a, b from 1 to 19: [0] white, [1] black.
extern uint32_t SolverHashKeys[2][400];

extern uint32_t SolverTableCapacity;
extern uint32_t SolverTableBucketCount;
extern uint32_t SolverTableNil;
extern uint32_t SolverTableSweepLimit;
extern uint8_t SolverTableOn;

struct SolverTableEntry
{
    uint32_t key;
    uint32_t next;   // next entry of the bucket or of the free list; SolverTableNil at the end
    uint8_t flags;   // bit 7 black, bits 3-6 value + 7, bit 2 whiteOpen, bit 1 blackOpen, bit 0 swapped
    uint8_t move;    // low 8 bits of the move index y * (n + 1) + x
    uint8_t depth;   // depth (at most 127); bit 7 holds bit 8 of the move index
};

inline constexpr int kSolverTableSize = 32767;
extern SolverTableEntry SolverTable[kSolverTableSize];
extern uint32_t SolverTableBuckets[kSolverTableSize];
extern uint32_t SolverTableFree;
extern uint32_t SolverTableSweepPos;
extern int16_t SolverTableMinDepth;  // entries whose depth byte is below it are reclaimed
extern uint8_t SolverTableUsed;
extern int16_t SolverTableLevel;

// Fills both key tables from a private generator seeded with 1 (white first, then black; a
// outer, b inner) and sets the table sizes. Leaves the program's shared generator alone.
void FillSolverHashKeys();

// Applies one change to a key: colour below 1 toggles the white key of (a, b), above -1 the
// black key, so colour 0 toggles both (the ko point's share).
void UpdateSolverHash(int colour, int a, int b, uint32_t& key);

// Empties the table: every bucket nil, the free list running from the top entry down to 0.
void ResetSolverSearch();

// Stores or improves the result for (key, colour). Does nothing while the table is off.
// Requires: -7 <= value <= 8 (otherwise reported and dropped).
void StoreSolverResult(int colour, int value, bool whiteOpen, bool blackOpen, int depth, bool swapped,
                       SolverPoint move, uint32_t key);

struct SolverTableProbe
{
    int value = 0;
    int colour = 0;
    bool blackOpen = false;
    bool whiteOpen = false;
    bool swapped = false;
    SolverPoint move;
    int depth = 0;
};

// True on a usable entry for (key, colour) under the threshold; the outputs hold the last
// same-key entry read. False while the table is off.
bool ProbeSolverTable(int colour, uint32_t key, int threshold, SolverTableProbe& out);

// Reclaims entries shallower than SolverTableMinDepth, a bounded number per call, continuing
// where the previous sweep stopped.
void SweepSolverTable();

// The replacement rule of a store over an entry of the same key, colour and swapped bit.
bool SolverEntryPreferable(int colour, int oldValue, int newValue, bool newWhiteOpen, bool newBlackOpen,
                           bool swapped, bool oldBlackOpen, bool oldWhiteOpen);
