// Position keys and the transposition table.
#include "SolverTestUtil.h"

#include "engine/solver/SolverHash.h"
#include "foundation/Random.h"

#include <vector>

namespace {

// A fresh, empty table for the current size.
class SolverTableTest : public testing::Test
{
protected:
    void SetUp() override
    {
        UseSolverSize(19);
        ResetSolverSearch();
    }

    static void Store(uint32_t key, int colour, int value, int depth = 0, SolverPoint move = Pt(1, 1),
                      bool blackOpen = false, bool whiteOpen = false, bool swapped = false)
    {
        StoreSolverResult(colour, value, whiteOpen, blackOpen, depth, swapped, move, key);
    }

    static int FreeCount()
    {
        int n = 0;
        for (uint32_t e = SolverTableFree; e != SolverTableNil; e = SolverTable[e].next)
            ++n;
        return n;
    }
};

} // namespace

TEST(SolverKeys, FilledFromTheirOwnGeneratorAndTheSameAfterSizeChanges)
{
    UseSolverSize(19);
    // The generator's first values from seed 1, white (1, 1) first and black (1, 1) after
    // the 361 white keys.
    EXPECT_EQ(SolverHashKeys[0][21], 2752610345u);
    EXPECT_EQ(SolverHashKeys[0][20 * 19 + 19], 3112774039u);
    EXPECT_EQ(SolverHashKeys[1][21], 2281797719u);

    std::vector<uint32_t> before(&SolverHashKeys[0][0], &SolverHashKeys[0][0] + 800);
    UseSolverSize(13);
    UseSolverSize(19);
    std::vector<uint32_t> after(&SolverHashKeys[0][0], &SolverHashKeys[0][0] + 800);
    EXPECT_EQ(before, after);
}

TEST(SolverKeys, SizeTablesLeaveTheSharedGeneratorAlone)
{
    UseSolverSize(19);
    SeedRandom(true);
    uint32_t first = Random32();
    uint32_t expectedSecond = Random32();
    SeedRandom(true);
    EXPECT_EQ(Random32(), first);
    UseSolverSize(9);  // rebuilds every per-size table, keys included
    EXPECT_EQ(Random32(), expectedSecond);
}

TEST(SolverKeys, PositionKeyFollowsTheStonesWhateverTheSizeOrOrder)
{
    const char* corner = R"(
        . X O . . . . . .
        X O . O . . . . .
        . X O . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
    )";
    SolverDiagram small = ParseSolverDiagram(corner);
    SolverPosition onNine = LoadDiagram(corner);
    EXPECT_EQ(onNine.hashKey, RecomputedKey(onNine));
    EXPECT_NE(onNine.hashKey, 0u);

    // The same stones on a bigger board give the same key.
    UseSolverSize(19);
    int16_t cells[kSolverCells];
    InitSolverBoard(cells);
    for (int x = 1; x <= 9; ++x)
        for (int y = 1; y <= 9; ++y)
            cells[SolverCell(x, y)] = small.cells[SolverCell(x, y)];
    SolverPosition onNineteen{};
    LoadSolverPosition(cells, onNineteen);
    EXPECT_EQ(onNineteen.hashKey, onNine.hashKey);

    // Played in another order, to the same stones: the same key.
    SolverPosition played{};
    InitSolverBoard(cells);
    LoadSolverPosition(cells, played);
    SolverMoveEffects e;
    for (SolverPoint q : {Pt(3, 3), Pt(2, 1), Pt(1, 2), Pt(4, 2), Pt(2, 3), Pt(2, 2), Pt(3, 1)})
    {
        int v = small.cells[SolverCell(q.x, q.y)];
        ASSERT_TRUE(PlaySolverStone(v, q.x, q.y, played, 0, e));
    }
    EXPECT_EQ(played.hashKey, onNine.hashKey);

    // A symmetric image of the position holds other stones and so another key; mapping the
    // image back gives the first key again.
    for (int rotation = 0; rotation < 4; ++rotation)
        for (bool mirror : {false, true})
        {
            if (rotation == 0 && !mirror)
                continue;
            int16_t image[kSolverCells];
            InitSolverBoard(image);
            for (int x = 1; x <= 9; ++x)
                for (int y = 1; y <= 9; ++y)
                {
                    int16_t tx, ty;
                    TransformSolverPoint(tx, ty, x, y, rotation, mirror);
                    image[SolverCell(tx, ty)] = small.cells[SolverCell(x, y)];
                }
            SolverPosition turned{};
            LoadSolverPosition(image, turned);
            EXPECT_NE(turned.hashKey, onNine.hashKey) << rotation << " " << mirror;
            EXPECT_EQ(turned.hashKey, RecomputedKey(turned));
        }
}

TEST(SolverKeys, KoPointIsPartOfTheKey)
{
    SolverPosition p = LoadDiagram(R"(
        . X O . .
        X O . O .
        . X O . .
        . . . . .
        . . . . .
    )");
    uint32_t stonesOnly = p.hashKey;
    SetSolverKoPoint(p, 3, 2);
    EXPECT_EQ(p.hashKey, stonesOnly ^ SolverHashKeys[0][20 * 3 + 2] ^ SolverHashKeys[1][20 * 3 + 2]);
    EXPECT_EQ(p.hashKey, RecomputedKey(p));

    uint32_t key = 0;
    UpdateSolverHash(1, 4, 5, key);
    EXPECT_EQ(key, SolverHashKeys[1][85]);
    UpdateSolverHash(-1, 4, 5, key);
    EXPECT_EQ(key, SolverHashKeys[1][85] ^ SolverHashKeys[0][85]);
    UpdateSolverHash(0, 4, 5, key);
    EXPECT_EQ(key, 0u);
}

TEST_F(SolverTableTest, FreshTableHandsOutEntriesFromTheTopAndSweepsWhenFull)
{
    for (uint32_t k = 0; k < 32767; ++k)
    {
        Store(k, 1, 0);
        ASSERT_EQ(SolverTableBuckets[k], 32766 - k) << k;
    }
    // The last store emptied the pool: a sweep at depth 0 frees nothing, the next one at
    // depth 1 frees 3276 entries from bucket 0 on.
    EXPECT_EQ(SolverTableMinDepth, 1);
    EXPECT_EQ(FreeCount(), 3276);
    EXPECT_EQ(SolverTableSweepPos, 3276u);
    SolverTableProbe probe;
    EXPECT_FALSE(ProbeSolverTable(1, 0, 0, probe));
    EXPECT_FALSE(ProbeSolverTable(1, 3275, 0, probe));
    EXPECT_TRUE(ProbeSolverTable(1, 3276, 0, probe));
    EXPECT_TRUE(ProbeSolverTable(1, 32766, 0, probe));

    ResetSolverSearch();
    EXPECT_EQ(FreeCount(), 32767);
    EXPECT_EQ(SolverTableFree, 32766u);
    EXPECT_FALSE(ProbeSolverTable(1, 5000, 0, probe));
}

TEST_F(SolverTableTest, SameKeyEntriesShareABucketAndOnlyMatchingSideHits)
{
    const uint32_t key = 123456789;
    Store(key, 1, 2, 5, Pt(4, 3));
    Store(key, 1, 2, 5, Pt(4, 3));  // the same flags again: no new entry
    EXPECT_EQ(FreeCount(), 32766);
    Store(key, -1, -3, 2, Pt(5, 6));  // another side: a second entry in the bucket
    Store(key + 32767, 1, 1, 1, Pt(1, 1));  // another key in the same bucket
    EXPECT_EQ(FreeCount(), 32764);

    SolverTableProbe probe;
    ASSERT_TRUE(ProbeSolverTable(1, key, 0, probe));
    EXPECT_EQ(probe.value, 2);
    EXPECT_EQ(probe.move, Pt(4, 3));
    EXPECT_EQ(probe.depth, 5);
    ASSERT_TRUE(ProbeSolverTable(-1, key, 0, probe));
    EXPECT_EQ(probe.value, -3);
    EXPECT_EQ(probe.move, Pt(5, 6));
    EXPECT_FALSE(ProbeSolverTable(1, key + 1, 0, probe));

    // Negative keys fold into range like the others.
    Store(0xFFFFFFFFu, 1, 0);
    EXPECT_TRUE(ProbeSolverTable(1, 0xFFFFFFFFu, 0, probe));
    EXPECT_NE(SolverTableBuckets[32766], SolverTableNil);
}

TEST_F(SolverTableTest, OpenEntriesHitOnlyWithinTheThreshold)
{
    struct Case
    {
        int colour;
        bool blackOpen, whiteOpen, swapped;
        int value, threshold;
        bool hit;
    } const cases[] = {
        {1, false, false, false, 3, -7, true},  // closed for Black: always usable
        {1, true, false, false, 3, 3, true},    // open: the threshold must reach the value
        {1, true, false, false, 3, 2, false},
        {1, false, true, false, 3, 0, true},    // White's open flag does not matter to Black
        {-1, false, true, false, -2, -2, true}, // for White the order is reversed
        {-1, false, true, false, -2, -1, false},
        {-1, false, true, false, -2, -3, true},
        {1, false, true, true, 2, 3, false},    // swapped: read from White's side
        {1, false, true, true, 2, 1, true},
    };
    uint32_t key = 1000;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "key " << key);
        Store(key, c.colour, c.value, 1, Pt(2, 2), c.blackOpen, c.whiteOpen, c.swapped);
        SolverTableProbe probe;
        EXPECT_EQ(ProbeSolverTable(c.colour, key, c.threshold, probe), c.hit);
        EXPECT_EQ(probe.swapped, c.swapped);
        ++key;
    }
}

TEST_F(SolverTableTest, ReplacementKeepsTheBetterResultForTheSide)
{
    const uint32_t key = 777;
    SolverTableProbe probe;
    Store(key, 1, 3, 4, Pt(1, 2));
    Store(key, 1, 1, 6, Pt(3, 4));  // lower is better for Black: replaced
    ASSERT_TRUE(ProbeSolverTable(1, key, 8, probe));
    EXPECT_EQ(probe.value, 1);
    EXPECT_EQ(probe.move, Pt(3, 4));
    Store(key, 1, 2, 9, Pt(5, 5));  // worse: kept
    ASSERT_TRUE(ProbeSolverTable(1, key, 8, probe));
    EXPECT_EQ(probe.value, 1);
    EXPECT_EQ(FreeCount(), 32766);

    // White prefers higher values.
    Store(key + 1, -1, -3, 1);
    Store(key + 1, -1, 0, 1);
    ASSERT_TRUE(ProbeSolverTable(-1, key + 1, 0, probe));
    EXPECT_EQ(probe.value, 0);

    // Equal values: a closed result replaces an open one, not the other way round.
    Store(key + 2, 1, 2, 1, Pt(1, 1), true);
    Store(key + 2, 1, 2, 1, Pt(2, 2), false);
    ASSERT_TRUE(ProbeSolverTable(1, key + 2, -7, probe));
    EXPECT_EQ(probe.move, Pt(2, 2));
    Store(key + 2, 1, 2, 1, Pt(3, 3), true);
    ASSERT_TRUE(ProbeSolverTable(1, key + 2, -7, probe));
    EXPECT_EQ(probe.move, Pt(2, 2));

    EXPECT_TRUE(SolverEntryPreferable(1, 2, 2, false, false, false, true, false));
    EXPECT_FALSE(SolverEntryPreferable(1, 2, 2, false, true, false, false, false));
    EXPECT_TRUE(SolverEntryPreferable(0, 2, 2, true, true, false, false, false));  // no side: open flags count as set
}

TEST_F(SolverTableTest, HighMoveIndexSurvivesSweepsAsADeepEntry)
{
    Store(10, 1, 0, 3, Pt(19, 19));  // move index 399 sets bit 7 of the depth byte
    Store(11, 1, 0, 3, Pt(2, 1));
    EXPECT_EQ(SolverTable[SolverTableBuckets[10]].depth, 0x83);
    SolverTableProbe probe;
    ASSERT_TRUE(ProbeSolverTable(1, 10, 0, probe));
    EXPECT_EQ(probe.move, Pt(19, 19));
    EXPECT_EQ(probe.depth, 3);

    SolverTableMinDepth = 100;
    SweepSolverTable();
    EXPECT_TRUE(ProbeSolverTable(1, 10, 0, probe));
    EXPECT_FALSE(ProbeSolverTable(1, 11, 0, probe));
    SolverTableMinDepth = 0x84;
    SweepSolverTable();
    EXPECT_FALSE(ProbeSolverTable(1, 10, 0, probe));

    // Depths above 127 are clipped; the pass point is move index 0.
    Store(12, -1, 0, 500, Pt(0, 0));
    ASSERT_TRUE(ProbeSolverTable(-1, 12, 0, probe));
    EXPECT_EQ(probe.depth, 127);
    EXPECT_EQ(probe.move, Pt(0, 0));
}

TEST_F(SolverTableTest, OutOfRangeValuesAndASwitchedOffTableStoreNothing)
{
    TakeFailureReports();
    Store(5, 1, 9);
    Store(6, 1, -8);
    EXPECT_EQ(FreeCount(), 32767);
    EXPECT_GE(TakeFailureReports(), 1);

    SolverTableOn = 0;
    Store(7, 1, 0);
    SolverTableProbe probe;
    EXPECT_FALSE(ProbeSolverTable(1, 7, 0, probe));
    SolverTableOn = 1;
    EXPECT_EQ(FreeCount(), 32767);
    EXPECT_FALSE(ProbeSolverTable(1, 7, 0, probe));
}

TEST_F(SolverTableTest, SweepsNeverLoseOrDuplicateAnEntry)
{
    RandomGenerator random(11);
    auto expectEveryEntryOnce = [&]
    {
        std::vector<int> seen(32767, 0);
        for (uint32_t e = SolverTableFree; e != SolverTableNil; e = SolverTable[e].next)
            ++seen[e];
        for (uint32_t b = 0; b < 32767; ++b)
            for (uint32_t e = SolverTableBuckets[b]; e != SolverTableNil; e = SolverTable[e].next)
            {
                ++seen[e];
                int64_t bucket = static_cast<int32_t>(SolverTable[e].key) % 32767;
                ASSERT_EQ(bucket < 0 ? bucket + 32767 : bucket, b) << "entry " << e << " in a wrong bucket";
            }
        for (int e = 0; e < 32767; ++e)
            ASSERT_EQ(seen[e], 1) << "entry " << e;
    };
    for (int round = 0; round < 3; ++round)
    {
        for (int i = 0; i < 40000; ++i)
            Store(random.Random32(), random.RandomBelow(2) ? 1 : -1, random.RandomBelow(16) - 7, random.RandomBelow(12),
                  Pt(1 + random.RandomBelow(19), 1 + random.RandomBelow(19)));
        ASSERT_NO_FATAL_FAILURE(expectEveryEntryOnce());
        EXPECT_NE(SolverTableFree, SolverTableNil);
    }
    EXPECT_GT(SolverTableMinDepth, 0);
}
