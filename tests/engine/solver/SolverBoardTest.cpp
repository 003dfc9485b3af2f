// Per-size tables, visit marks, symmetries, and the sets, lists and compact boards.
#include "SolverTestUtil.h"

#include <set>

// Pins down the tables that UseSolverSize sets up for one board size, together with the small
// containers the solver works with. The table tests pick a size first and then read globals such
// as SolverBorderMap, SolverMarks and SolverSymClass, so a check placed before that call would see
// whatever size was used last. The mark test drives the shared stamp through a whole cycle. The
// set, list and compact board tests use local objects and fix the conventions callers rely on:
// elements counted from 1, removal by moving the last element, and refusal when full.
TEST(SolverTables, BorderRingAndEmptyPositionOfTheCurrentSize)
{
    UseSolverSize(9);
    // The loop covers the whole kSolverWidth square, not just 0 to 10, so a ring left behind by a
    // larger size would show: (0, 15) has x == 0 but y above 10, and must read 0.
    for (int x = 0; x < kSolverWidth; ++x)
        for (int y = 0; y < kSolverWidth; ++y)
        {
            bool ring = (x <= 10 && y <= 10) && (x == 0 || y == 0 || x == 10 || y == 10);
            SCOPED_TRACE(testing::Message() << x << "," << y);
            EXPECT_EQ(SolverBorderMap[SolverCell(x, y)], ring ? 1 : 0);
            EXPECT_EQ(TestSolverBit(x, y, SolverBorderBits), ring);
            EXPECT_EQ(SolverPositionTemplate->cells[SolverCell(x, y)], ring ? 2 : 0);
            // Ring cells hold the highest stamp, so IsSolverVisited is true for them without any
            // marking, and a walk that asks it stops at the edge.
            EXPECT_EQ(SolverMarks[SolverCell(x, y)], ring ? kSolverMarkFull : 0);
        }
    const SolverPosition& empty = *SolverPositionTemplate;
    EXPECT_EQ(empty.nextChainId, 1);
    EXPECT_EQ(empty.hashKey, 0u);
    EXPECT_EQ(empty.undoStack, nullptr);
    EXPECT_EQ(SolverEdge, 10);
    EXPECT_EQ(SolverHalf, 5);
    EXPECT_EQ(SolverHalfMinus2, 3);
    EXPECT_EQ(SolverSizeMinus3, 6);
}

// Equal classes under all eight transforms show that no orbit is split over two classes; the
// number of distinct classes then shows that no two orbits share one.
TEST(SolverTables, SymmetryClassesAreTheOrbitsOfTheEightSymmetries)
{
    struct Case
    {
        // With h = SolverHalf there are h * (h + 1) / 2 orbits: h = 10 gives 55 for size 19, and h
        // = 9 gives 45 for size 18.
        int size, classes, centreClass;
    } const cases[] = {{19, 55, 55}, {9, 15, 15}, {13, 28, 28}, {18, 45, 45}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.size);
        UseSolverSize(c.size);
        std::set<int> seen;
        for (int x = 1; x <= c.size; ++x)
            for (int y = 1; y <= c.size; ++y)
            {
                int k = SolverSymClass[SolverCell(x, y)];
                seen.insert(k);
                for (int rotation = 0; rotation < 4; ++rotation)
                    for (bool mirror : {false, true})
                    {
                        int16_t tx, ty;
                        TransformSolverPoint(tx, ty, x, y, rotation, mirror);
                        ASSERT_EQ(SolverSymClass[SolverCell(tx, ty)], k) << x << "," << y;
                    }
                // Classes on the first line come before the second line's first class.
                bool firstLine = SolverLineOf(x) == 1 || SolverLineOf(y) == 1;
                EXPECT_EQ(k < SolverOrbitRowStart[2], firstLine) << x << "," << y;
            }
        EXPECT_EQ(static_cast<int>(seen.size()), c.classes);
        EXPECT_EQ(*seen.begin(), 1);
        // Lowest 1 and highest equal to the number of distinct values: the numbering has no gaps.
        EXPECT_EQ(*seen.rbegin(), c.classes);
        EXPECT_EQ(SolverSymClass[SolverCell(1, 1)], 1);
        EXPECT_EQ(SolverSymClass[SolverCell(c.size, 1)], 1);
        EXPECT_EQ(SolverSymClass[SolverCell(2, 1)], 2);
        EXPECT_EQ(SolverSymClass[SolverCell(SolverHalf, SolverHalf)], c.centreClass);
        EXPECT_EQ(SolverSymClass[SolverCell(0, 3)], 0);
        EXPECT_EQ(SolverOrbitRowStart[1], 1);
        // The first line uses up classes 1 to SolverHalf, so on size 19 the second line starts at
        // 11.
        EXPECT_EQ(SolverOrbitRowStart[2], SolverHalf + 1);
    }
}

// The result is the smaller of x and N - x, where N is the size plus one, cut off at -1. For size
// 18, x = 40 gives 19 - 40 = -21 and therefore -1.
TEST(SolverTables, LineNumbersFromTheNearerEdge)
{
    UseSolverSize(19);
    EXPECT_EQ(SolverLineOf(-1), -1);
    EXPECT_EQ(SolverLineOf(0), 0);
    EXPECT_EQ(SolverLineOf(1), 1);
    EXPECT_EQ(SolverLineOf(10), 10);
    EXPECT_EQ(SolverLineOf(11), 9);
    EXPECT_EQ(SolverLineOf(19), 1);
    EXPECT_EQ(SolverLineOf(20), 0);
    EXPECT_EQ(SolverLineOf(21), -1);
    UseSolverSize(18);
    EXPECT_EQ(SolverLineOf(9), 9);
    EXPECT_EQ(SolverLineOf(10), 9);
    EXPECT_EQ(SolverLineOf(18), 1);
    EXPECT_EQ(SolverLineOf(19), 0);
    EXPECT_EQ(SolverLineOf(20), -1);
    EXPECT_EQ(SolverLineOf(40), -1);
}

TEST(SolverTables, TransformsOfAPoint)
{
    UseSolverSize(19);  // N = 20
    struct Case
    {
        int rotation;
        bool mirror;
        SolverPoint image;
    } const cases[] = {
        {0, false, Pt(2, 5)},  {1, false, Pt(15, 2)}, {2, false, Pt(18, 15)}, {3, false, Pt(5, 18)},
        {0, true, Pt(5, 2)},   {1, true, Pt(2, 15)},  {2, true, Pt(15, 18)},  {3, true, Pt(18, 5)},
    };
    // A single turn takes (x, y) to (N - y, x), and the mirror swaps the coordinates after
    // turning: (2, 5) goes to (15, 2) and then to (2, 15).
    for (const Case& c : cases)
    {
        int16_t x = 2, y = 5;
        // The new x depends on the old y and the other way round, so both inputs have to be taken
        // before either output is written.
        TransformSolverPoint(x, y, x, y, c.rotation, c.mirror);  // outputs alias the inputs
        EXPECT_EQ(Pt(x, y), c.image) << c.rotation << " " << c.mirror;
    }
    int16_t x = 7, y = 7;
    // A rotation outside 0 to 3 leaves the outputs as they were, hence 7, 7 and not 2, 5.
    TransformSolverPoint(x, y, 2, 5, 4, false);
    EXPECT_EQ(Pt(x, y), Pt(7, 7));
}

TEST(SolverTables, StampWrapsAfter32766WalksAndForgetsOldMarks)
{
    UseSolverSize(9);
    ResetSolverMarks(SolverMarkStamp, SolverMarks);
    EXPECT_EQ(SolverMarkStamp, 1);
    MarkSolverVisited(SolverCell(4, 4));
    EXPECT_TRUE(IsSolverVisited(SolverCell(4, 4)));
    // From 1, 32766 steps lead to 32767, the last stamp before the wrap.
    for (int i = 0; i < 32766; ++i)
        NextSolverMark();
    EXPECT_EQ(SolverMarkStamp, kSolverMarkFull);
    EXPECT_FALSE(IsSolverVisited(SolverCell(4, 4)));
    // This mark carries the highest stamp, the same value as the ring. Unless the wrap clears the
    // inner cells, (4, 4) would go on looking visited in the next cycle.
    MarkSolverVisited(SolverCell(4, 4));
    EXPECT_TRUE(IsSolverVisited(SolverCell(0, 4)));
    NextSolverMark();
    EXPECT_EQ(SolverMarkStamp, 1);
    EXPECT_FALSE(IsSolverVisited(SolverCell(4, 4)));
    EXPECT_TRUE(IsSolverVisited(SolverCell(0, 4)));
    EXPECT_TRUE(IsSolverVisited(SolverCell(10, 10)));

    // The second stamp is not reset here, so its value depends on what ran before; both the plain
    // step and the wrap are accepted.
    int16_t before = SolverMarkStamp2;
    NextSolverMark2();
    EXPECT_EQ(SolverMarkStamp2, before == kSolverMarkFull ? 1 : before + 1);
}

TEST(SolverSets, ChainSets)
{
    SolverChainSet<> set;
    AddToByteSet(set, 5, 3);
    AddToByteSet(set, 5, 3);
    AddToByteSet(set, 7, 3);
    AddToByteSet(set, 9, 3);
    AddToByteSet(set, 11, 3);  // full at the given capacity
    EXPECT_EQ(set.count, 3);
    // The repeated 5 took no room, so 5, 7 and 9 fill the three places and 11 is dropped without a
    // report.
    EXPECT_TRUE(ByteSetContains(set, 9));
    EXPECT_FALSE(ByteSetContains(set, 11));

    SolverChainSet8 small;
    for (int id = 1; id <= 12; ++id)
        AddToByteSet(small, id, 166);  // the set's own room is the limit
    EXPECT_EQ(small.count, 8);

    RemoveFromByteSet(set, 5);  // the last element takes its place
    EXPECT_EQ(set.count, 2);
    // 9 moved from place 3 to place 1, so removal does not keep the order and indices held across
    // it go stale.
    EXPECT_EQ(set.ids[1], 9);
    RemoveFromByteSet(set, 7);  // the last element: just dropped
    EXPECT_EQ(set.count, 1);
    RemoveFromByteSet(set, 42);
    EXPECT_EQ(set.count, 1);

    SolverChainSet<> empty, other;
    AddToByteSet(other, 9, 10);
    AddToByteSet(other, 3, 10);
    EXPECT_TRUE(ByteSetsDisjoint(empty, other));
    EXPECT_TRUE(ByteSetsDisjoint(other, empty));
    EXPECT_FALSE(ByteSetsDisjoint(set, other));
    AddToByteSet(empty, 4, 10);
    EXPECT_TRUE(ByteSetsDisjoint(empty, other));
}

TEST(SolverSets, CountedChainSet)
{
    SolverCountedChainSet counted;
    AddCountedToByteSet(counted, 4, 100);
    AddCountedToByteSet(counted, 4, 200);
    AddCountedToByteSet(counted, 6, 300);
    EXPECT_EQ(counted.set.count, 2);
    EXPECT_EQ(counted.counts[1], 2);
    // A repeated id raises its count but keeps the value it was first given, so 200 is ignored.
    EXPECT_EQ(counted.values[1], 100);
    EXPECT_EQ(counted.values[2], 300);
    for (int id = 10; id < 250; ++id)
        AddCountedToByteSet(counted, id, id);
    // Ids 4 and 6 leave 164 places, which 10 to 173 take; the rest of the loop adds nothing.
    EXPECT_EQ(counted.set.count, 166);
    EXPECT_EQ(counted.values[10], 17);  // the tenth element, id 17, still has its value
}

TEST(SolverSets, PointLists)
{
    SolverPointList<5> list;
    // Unlike the chain sets, a point list keeps duplicates.
    for (SolverPoint p : {Pt(1, 1), Pt(2, 2), Pt(1, 1), Pt(3, 3), Pt(1, 1)})
        EXPECT_TRUE(AppendPoint(list, p));
    // Drops reports left from earlier, so the 1 expected below comes from the refused append
    // alone.
    TakeFailureReports();
    EXPECT_FALSE(AppendPoint(list, Pt(4, 4)));  // full: refused and reported
    EXPECT_EQ(list.count, 5);
    EXPECT_EQ(TakeFailureReports(), 1);

    SolverPointList<5> first = list;
    RemoveFirstPoint(first, Pt(1, 1));
    EXPECT_EQ(first.count, 4);
    EXPECT_EQ(first[1], Pt(1, 1));  // the last element moved in

    // The element moved into a freed place is not tested again: of three (1, 1), the one
    // that came from the end stays.
    RemovePointFromList(list, Pt(1, 1));
    // Place 1 takes the (1, 1) from place 5, then place 3 takes the (3, 3) from place 4, which
    // leaves three points.
    EXPECT_EQ(list.count, 3);
    EXPECT_EQ(list[1], Pt(1, 1));
    EXPECT_EQ(list[2], Pt(2, 2));
    EXPECT_EQ(list[3], Pt(3, 3));
    EXPECT_TRUE(ListContainsPoint(list, Pt(3, 3)));
    EXPECT_FALSE(ListContainsPoint(list, Pt(3, 1)));
    EXPECT_TRUE(SamePoint(Pt(2, 3), Pt(2, 3)));
    EXPECT_FALSE(SamePoint(Pt(2, 3), Pt(3, 2)));
}

TEST(SolverSets, BitAndPackedBoards)
{
    InitSolverMasks();
    // The mask for a slot clears its two bits and keeps the other six; slot 0 is the lowest pair.
    EXPECT_EQ(SolverPackMask[0], 0xFC);
    EXPECT_EQ(SolverPackMask[3], 0x3F);
    // Indexed by value, then slot: 2 shifted left by 2 is 8.
    EXPECT_EQ(SolverPackValue[2][1], 8);

    SolverBitBoard bits;
    SetSolverBit(0, 1, bits, true);
    EXPECT_EQ(bits.bytes[3], 1);  // bit 24
    SetSolverBit(20, 20, bits, true);
    EXPECT_TRUE(TestSolverBit(20, 20, bits));
    EXPECT_FALSE(TestSolverBit(19, 20, bits));
    SetSolverBit(0, 1, bits, false);
    EXPECT_FALSE(TestSolverBit(0, 1, bits));

    SolverPackedBoard packed;
    SetPackedCell(4, 5, packed, 3);
    SetPackedCell(4, 6, packed, 1);
    SetPackedCell(4, 4, packed, 2);
    EXPECT_EQ(GetPackedCell(4, 5, packed), 3);
    EXPECT_EQ(GetPackedCell(4, 6, packed), 1);
    EXPECT_EQ(GetPackedCell(4, 4, packed), 2);
    EXPECT_EQ(GetPackedCell(4, 7, packed), 0);
    EXPECT_EQ(GetPackedCell(5, 5, packed), 0);
    // Six bytes per x and four cells per byte: y = 4, 5 and 6 fall in byte 1 of x = 4, at shifts
    // 0, 2 and 4.
    EXPECT_EQ(packed.bytes[6 * 4 + 1], 2 | (3 << 2) | (1 << 4));
    SetPackedCell(20, 20, packed, 3);
    EXPECT_EQ(GetPackedCell(20, 20, packed), 3);
    EXPECT_EQ(GetPackedCell(21, 0, packed), 0);  // outside the board: 0, nothing read
}
