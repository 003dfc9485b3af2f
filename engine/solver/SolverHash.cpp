// Position keys and the transposition table of the solver.
#include "engine/solver/SolverHash.h"

#include "engine/solver/SolverBoard.h"
#include "foundation/Failure.h"
#include "foundation/Random.h"

#include <algorithm>

// Keeps a hash key for a position and stores search results under it, in chained buckets over a
// fixed pool of entries. Entries are linked by index, with SolverTableNil as the end mark, and an
// entry is either on the free list or in one bucket's chain. FillSolverHashKeys must run first, as
// it sets the sizes, and then ResetSolverSearch, which links the pool; storing or probing between
// the two would follow chains that do not end. StoreSolverResult sweeps when it has used the last
// free entry, while ProbeSolverTable just reads. The state is global and shared by all callers.
uint32_t SolverHashKeys[2][400];

uint32_t SolverTableCapacity;
uint32_t SolverTableBucketCount;
uint32_t SolverTableNil;
uint32_t SolverTableSweepLimit;
uint8_t SolverTableOn;

SolverTableEntry SolverTable[kSolverTableSize];
uint32_t SolverTableBuckets[kSolverTableSize];
uint32_t SolverTableFree;
uint32_t SolverTableSweepPos;
int16_t SolverTableMinDepth;
uint8_t SolverTableUsed;
int16_t SolverTableLevel;

namespace {

// The 16 values from -7 to 8 fill the four value bits of the flags byte; a wider range would spill
// into the colour bit.
constexpr int kMinValue = -7;
constexpr int kMaxValue = 8;
// Depth has seven bits, since the top bit of its byte carries the ninth bit of the move index.
constexpr int kMaxDepth = 127;
constexpr int kMoveIndexLimit = 512;

// The key is read as a signed number; a negative remainder is brought into range.
uint32_t BucketOf(uint32_t key)
{
    // The 64-bit signed count keeps the remainder signed; an unsigned count would turn the key
    // back to unsigned. Key 0xFFFFFFFF is read as -1 and lands in the last bucket, count - 1.
    int64_t count = SolverTableBucketCount;
    int64_t r = static_cast<int32_t>(key) % count;
    if (r < 0)
        r += count;
    return static_cast<uint32_t>(r);
}

// Colour 1, value 8 and blackOpen alone give 0x80 + (15 << 3) + 2 = 0xFA. The Flags readers below
// undo this layout, so both must change together.
uint8_t ComposeFlags(int colour, int value, bool whiteOpen, bool blackOpen, bool swapped)
{
    return static_cast<uint8_t>((colour == 1 ? 0x80 : 0) | ((value + 7) << 3) | (whiteOpen ? 4 : 0) |
                                (blackOpen ? 2 : 0) | (swapped ? 1 : 0));
}

int FlagsColour(uint8_t flags) { return (flags & 0x80) ? 1 : -1; }
int FlagsValue(uint8_t flags) { return ((flags >> 3) & 15) - 7; }
bool FlagsWhiteOpen(uint8_t flags) { return flags & 4; }
bool FlagsBlackOpen(uint8_t flags) { return flags & 2; }
bool FlagsSwapped(uint8_t flags) { return flags & 1; }

// The open flag that matters for side c; a side other than +1 and -1 counts as open.
bool OpenFor(int c, bool blackOpen, bool whiteOpen)
{
    if (c == 1)
        return blackOpen;
    if (c == -1)
        return whiteOpen;
    return true;
}

// Returns SolverTableNil when the pool is empty. The entry's next still points into the free list
// until FillEntry resets it.
uint32_t TakeFreeEntry()
{
    uint32_t e = SolverTableFree;
    if (e != SolverTableNil)
        SolverTableFree = SolverTable[e].next;
    return e;
}

void FillEntry(uint32_t e, uint32_t key, uint8_t flags, uint8_t move, uint8_t depth)
{
    SolverTableEntry& entry = SolverTable[e];
    entry.key = key;
    entry.next = SolverTableNil;
    entry.flags = flags;
    entry.move = move;
    entry.depth = depth;
}

} // namespace

void FillSolverHashKeys()
{
    // The fixed seed gives the same keys on each run, so keys can be compared between runs.
    RandomGenerator generator(1);
    for (int colour = 0; colour < 2; ++colour)
        for (int a = 1; a <= 19; ++a)
            for (int b = 1; b <= 19; ++b)
                SolverHashKeys[colour][20 * a + b] = generator.Random32();
    SolverTableCapacity = kSolverTableSize;
    SolverTableBucketCount = kSolverTableSize;
    SolverTableNil = kSolverTableSize;
    SolverTableSweepLimit = 3276;
    SolverTableOn = 1;
}

// XOR undoes itself, so the same call puts a stone in the key and takes it out again. Colour 0
// applies both keys, which turns a stone of one colour into the other in a single call. A point
// out of range leaves the key as it was.
void UpdateSolverHash(int colour, int a, int b, uint32_t& key)
{
    if (a < 1 || a > 19 || b < 1 || b > 19)
    {
        ReportFailure(false, "hash key point out of range", __FILE__, __LINE__);
        return;
    }
    if (colour < 1)
        key ^= SolverHashKeys[0][20 * a + b];
    if (colour > -1)
        key ^= SolverHashKeys[1][20 * a + b];
}

void ResetSolverSearch()
{
    if (SolverTableCapacity == 0)
        return;  // the keys and sizes are made first
    SolverTableMinDepth = 0;
    // The free list runs from the last entry down to entry 0, so entries are handed out from the
    // top. Old contents stay until FillEntry overwrites them.
    SolverTableFree = SolverTableCapacity - 1;
    SolverTableUsed = 0;
    SolverTableSweepPos = 0;
    SolverTableLevel = 1;
    SolverTable[0].next = SolverTableNil;
    for (uint32_t i = 1; i < SolverTableCapacity; ++i)
        SolverTable[i].next = i - 1;
    // Emptying the buckets is what drops the earlier results; without it they would lead into
    // entries that are free again.
    std::fill(SolverTableBuckets, SolverTableBuckets + kSolverTableSize, SolverTableNil);
}

// The flag order differs between the two results: white before black for the new one, black before
// white for the old. A swapped argument would still compile.
bool SolverEntryPreferable(int colour, int oldValue, int newValue, bool newWhiteOpen, bool newBlackOpen,
                           bool swapped, bool oldBlackOpen, bool oldWhiteOpen)
{
    int c = swapped ? -colour : colour;
    // The smaller value seen from side c wins: for c = 1 a new 2 replaces an old 3, for c = -1 it
    // does not. On equal values the old entry stays when the new one is open for c and the old one
    // is not.
    if (newValue * c < oldValue * c)
        return true;
    if (newValue * c == oldValue * c)
        return !OpenFor(c, newBlackOpen, newWhiteOpen) || OpenFor(c, oldBlackOpen, oldWhiteOpen);
    return false;
}

void StoreSolverResult(int colour, int value, bool whiteOpen, bool blackOpen, int depth, bool swapped,
                       SolverPoint move, uint32_t key)
{
    if (!SolverTableOn)
        return;
    int moveIndex = move.y * SolverEdge + move.x;
    if (value < kMinValue || value > kMaxValue || moveIndex < 0 || moveIndex >= kMoveIndexLimit)
    {
        ReportFailure(false, "transposition entry out of range", __FILE__, __LINE__);
        return;
    }
    uint8_t flags = ComposeFlags(colour, value, whiteOpen, blackOpen, swapped);
    uint8_t moveByte = static_cast<uint8_t>(moveIndex & 0xFF);
    // Index 300 is stored as move byte 44 with the top bit set here, and the probe rebuilds it as
    // 44 + 256.
    uint8_t depthByte = static_cast<uint8_t>(std::clamp(depth, 0, kMaxDepth) | (moveIndex >= 256 ? 0x80 : 0));

    uint32_t bucket = BucketOf(key);
    uint32_t e = SolverTableBuckets[bucket];
    if (e == SolverTableNil)
    {
        uint32_t fresh = TakeFreeEntry();
        if (fresh != SolverTableNil)
        {
            FillEntry(fresh, key, flags, moveByte, depthByte);
            SolverTableBuckets[bucket] = fresh;
        }
    }
    else
    {
        for (;;)
        {
            SolverTableEntry& entry = SolverTable[e];
            if (entry.key == key)
            {
                // An identical result keeps the old entry, with its move and depth.
                if (entry.flags == flags)
                    break;
                // Bits 0x81 are colour and swapped. A key has at most one entry for each
                // combination, so at most four; other combinations are passed over and the walk
                // goes on.
                if ((entry.flags & 0x81) == (flags & 0x81))
                {
                    if (SolverEntryPreferable(colour, FlagsValue(entry.flags), value, whiteOpen, blackOpen, swapped,
                                              FlagsBlackOpen(entry.flags), FlagsWhiteOpen(entry.flags)))
                    {
                        entry.flags = flags;
                        entry.move = moveByte;
                        entry.depth = depthByte;
                    }
                    break;
                }
            }
            if (entry.next == SolverTableNil)
            {
                uint32_t fresh = TakeFreeEntry();
                // With no free entry the result is dropped and the chain stays unchanged.
                if (fresh != SolverTableNil)
                {
                    FillEntry(fresh, key, flags, moveByte, depthByte);
                    entry.next = fresh;
                }
                break;
            }
            e = entry.next;
        }
    }

    // Keep the pool from staying empty: the next store finds room again.
    if (SolverTableFree == SolverTableNil)
    {
        SweepSolverTable();
        while (SolverTableFree == SolverTableNil)
        {
            // The bound starts at 0, where no entry is below it and a sweep frees nothing, so it
            // rises until something is freed. It stays raised for later stores until
            // ResetSolverSearch.
            ++SolverTableMinDepth;
            SweepSolverTable();
        }
    }
}

// Entries are tried until one fits. The fields of out are written before the tests, so after a
// false return they may hold a rejected entry and must not be used.
bool ProbeSolverTable(int colour, uint32_t key, int threshold, SolverTableProbe& out)
{
    if (!SolverTableOn)
        return false;
    for (uint32_t e = SolverTableBuckets[BucketOf(key)]; e != SolverTableNil; e = SolverTable[e].next)
    {
        const SolverTableEntry& entry = SolverTable[e];
        if (entry.key != key)
            continue;
        out.value = FlagsValue(entry.flags);
        out.colour = FlagsColour(entry.flags);
        out.blackOpen = FlagsBlackOpen(entry.flags);
        out.whiteOpen = FlagsWhiteOpen(entry.flags);
        out.swapped = FlagsSwapped(entry.flags);
        if (out.colour != colour)
            continue;
        int c = out.swapped ? -out.colour : out.colour;
        // A result that is not open for c fits any threshold. An open one with value 3 fits
        // thresholds of 3 and up for c = 1, and of 3 and down for c = -1.
        if (!OpenFor(c, out.blackOpen, out.whiteOpen) || threshold * c >= out.value * c)
        {
            int moveIndex = entry.move | ((entry.depth & 0x80) << 1);
            out.move.x = static_cast<int16_t>(moveIndex % SolverEdge);
            out.move.y = static_cast<int16_t>(moveIndex / SolverEdge);
            out.depth = entry.depth & 0x7F;
            return true;
        }
    }
    return false;
}

void SweepSolverTable()
{
    if (SolverTableBucketCount == 0)
        return;
    // Continues where the last sweep stopped, which spreads the losses over the buckets.
    uint32_t start = SolverTableSweepPos % SolverTableBucketCount;
    uint32_t bucket = start;
    uint32_t freed = 0;
    do
    {
        // link points at the index that leads to the current entry, in the bucket or in the entry
        // before it, so the head and later entries are unlinked in the same way.
        uint32_t* link = &SolverTableBuckets[bucket];
        while (*link != SolverTableNil)
        {
            uint32_t e = *link;
            if (SolverTable[e].depth < SolverTableMinDepth)
            {
                *link = SolverTable[e].next;
                // The bucket link must be moved past the entry first, since this overwrites its
                // next.
                SolverTable[e].next = SolverTableFree;
                SolverTableFree = e;
                ++freed;
            }
            else
                link = &SolverTable[e].next;
        }
        bucket = (bucket + 1) % SolverTableBucketCount;
    } while (freed < SolverTableSweepLimit && bucket != start);
    SolverTableSweepPos = bucket;
}
