// The trail, the word array and the trail-logged pool.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "board/Trail.h"

namespace {

TEST(TrailTest, RewindRestoresNewestFirstDownToTheMark)
{
    uint32_t a = 1, b = 2;
    Trail trail(4);
    trail.Mark();
    trail.WriteLogged(&a, 10);
    trail.Mark();
    trail.WriteLogged(&a, 20);
    trail.WriteLogged(&b, 30);
    trail.WriteLogged(&a, 40); // the same word twice in one unit
    trail.Rewind();
    EXPECT_EQ(a, 10u);
    EXPECT_EQ(b, 2u);
    EXPECT_EQ(trail.Count(), 2);
    trail.Mark();
    trail.Rewind(); // a mark with nothing above it: only the mark goes
    EXPECT_EQ(trail.Count(), 2);
    trail.Rewind();
    EXPECT_EQ(a, 1u);
    EXPECT_EQ(trail.Count(), 0);
    EXPECT_GE(trail.Capacity(), 5); // grew past its first four entries
}

TEST(TrailTest, RewindToTakesBackPartOfAUnitAndKeepsItsStart)
{
    uint32_t a = 1, b = 2;
    Trail trail(8);
    trail.Mark();
    trail.WriteLogged(&a, 10);
    const int middle = trail.Count();
    trail.WriteLogged(&b, 20);
    trail.WriteLogged(&a, 30);
    trail.WriteLogged(&b, 40); // the same word twice after the count
    trail.RewindTo(middle);
    EXPECT_EQ(a, 10u); // written before the count: kept
    EXPECT_EQ(b, 2u);
    EXPECT_EQ(trail.Count(), middle);
    trail.WriteLogged(&b, 50);
    trail.Rewind(); // the unit's mark still bounds a whole undo
    EXPECT_EQ(a, 1u);
    EXPECT_EQ(b, 2u);
    EXPECT_EQ(trail.Count(), 0);
}

TEST(TrailTest, RelocatedAddressesFollowAMovedArray)
{
    Trail trail(16);
    WordArray words(4);
    words[2] = 7;
    trail.Mark();
    trail.WriteLogged(&words[2], 8);
    const uint32_t* old = words.Data();
    words.Reserve(1000, &trail);
    ASSERT_NE(words.Data(), old);
    EXPECT_EQ(words[2], 8u);
    trail.Rewind();
    EXPECT_EQ(words[2], 7u); // written into the new array, not the freed one
}

TEST(TrailTest, WordArrayGrowth)
{
    WordArray words(10);
    words.SetCount(0);
    for (uint32_t i = 0; i < 6; ++i)
        words.Push(i);
    words.ReserveFree(5, 20);
    EXPECT_EQ(words.Capacity(), 30);
    EXPECT_EQ(words.Count(), 6);
    EXPECT_EQ(words.Pop(), 5u);
    uint32_t copy[5];
    words.CopyTo(copy);
    EXPECT_EQ(copy[4], 4u);
}

TEST(TrailTest, PoolListsGrowAndUndo)
{
    Trail trail(64);
    TrailPool pool(8, trail);
    PoolList list{&pool, PoolListData{0, 2, pool.AllocateUnlogged(2)}};
    PoolList other{&pool, PoolListData{0, 2, pool.AllocateUnlogged(2)}};
    other.Append(99);
    trail.Mark();
    for (uint32_t v = 1; v <= 20; ++v) // moves the list several times and grows the pool
        list.Include(v);
    EXPECT_FALSE(list.Include(5));
    EXPECT_EQ(list.Count(), 20);
    EXPECT_TRUE(list.Exclude(1));
    EXPECT_EQ(list[0], 20u); // the last entry takes the excluded one's place
    EXPECT_FALSE(list.Exclude(77));
    EXPECT_EQ(other[0], 99u);
    trail.Rewind();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.data.capacity, 2);
    EXPECT_EQ(other.Count(), 1);
    EXPECT_EQ(other[0], 99u);
}

TEST(TrailTest, UndoBringsBackEntriesAnExcludeMoved)
{
    Trail trail(64);
    TrailPool pool(64, trail);
    PoolList list{&pool, PoolListData{0, 15, pool.AllocateUnlogged(15)}};
    list.Append(23);
    list.Append(42);
    trail.Mark();
    list.Exclude(23); // 42 moves down to the first slot
    list.Append(3);   // and the freed slot is written again
    trail.Rewind();
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list[0], 23u);
    EXPECT_EQ(list[1], 42u);
}

TEST(TrailTest, AssignedListsUndoToEachEarlierState)
{
    Trail trail(64);
    TrailPool pool(64, trail);
    PoolList list{&pool, PoolListData{0, 2, pool.AllocateUnlogged(2)}};
    for (uint32_t v : {4u, 5u, 6u})
        list.Append(v); // grows the list past its first two words
    trail.Mark();
    list.RemoveAt(0); // 6 moves down; the slot above the count still holds it
    trail.Mark();
    const uint32_t longer[] = {6, 5, 9, 8};
    pool.Assign(list.data, longer, 4); // overwrites that slot
    EXPECT_EQ(std::vector<uint32_t>(list.begin(), list.end()), (std::vector<uint32_t>{6, 5, 9, 8}));
    trail.Mark();
    const uint32_t same[] = {6, 5, 9, 8};
    pool.Assign(list.data, same, 4);
    trail.Rewind();
    EXPECT_EQ(list.Count(), 4);
    trail.Rewind();
    EXPECT_EQ(std::vector<uint32_t>(list.begin(), list.end()), (std::vector<uint32_t>{6, 5}));
    trail.Rewind();
    EXPECT_EQ(std::vector<uint32_t>(list.begin(), list.end()), (std::vector<uint32_t>{4, 5, 6}));
}

TEST(TrailTest, LongUnitsRewindWholeAndAClearedTrailStartsOver)
{
    uint32_t words[5] = {};
    Trail trail(8);
    trail.Mark();
    for (uint32_t i = 1; i <= 13; ++i) // units of many entries, words written several times
        trail.WriteLogged(&words[i % 5], i);
    trail.Mark();
    for (uint32_t i = 20; i < 27; ++i)
        trail.WriteLogged(&words[i % 3], i);
    trail.Rewind();
    EXPECT_EQ((std::vector<uint32_t>{10, 11, 12, 13, 9}), std::vector<uint32_t>(words, words + 5));
    trail.Rewind();
    EXPECT_EQ(std::vector<uint32_t>(5, 0), std::vector<uint32_t>(words, words + 5));
    EXPECT_EQ(0, trail.Count());

    // A trail cleared with marks still set forgets them: a rewind without a mark takes back
    // everything logged since the clear.
    trail.Mark();
    trail.WriteLogged(&words[1], 5);
    trail.Mark();
    trail.Clear();
    trail.WriteLogged(&words[0], 1);
    trail.WriteLogged(&words[0], 2);
    trail.WriteLogged(&words[0], 3);
    trail.Rewind();
    EXPECT_EQ(0u, words[0]);
    EXPECT_EQ(5u, words[1]);
    EXPECT_EQ(0, trail.Count());
}

// A long line of words pushed one at a time, as the board's trail, its undo stack and the
// logged writes of a deep search push them: each growth at least doubles the room, so the
// line is moved a handful of times, not once for every fixed step of growth.
TEST(TrailTest, LongLinesGrowByTheirSizeNotByAFixedStep)
{
    constexpr int Words = 1 << 21;
    uint32_t word = 0;
    struct Line
    {
        const char* what;
        std::function<int()> capacity;
        std::function<void(uint32_t)> push;
    };
    WordArray trailWords;
    WordArray undo;
    int undoTop = 0;
    Trail trail(64);
    const Line lines[] = {
        {"word array by free room", [&] { return trailWords.Capacity(); },
         [&](uint32_t w) {
             trailWords.ReserveFree(5000, 8000);
             trailWords.Push(w);
         }},
        {"word array to a size", [&] { return undo.Capacity(); },
         [&](uint32_t w) {
             if (undoTop >= undo.Capacity())
             {
                 undo.SetCount(undoTop);
                 undo.ReserveGeometric(undoTop + 8000);
             }
             undo[undoTop++] = w;
         }},
        {"trail entries", [&] { return trail.Capacity(); }, [&](uint32_t w) { trail.WriteLogged(&word, w); }},
    };
    for (const Line& line : lines)
    {
        SCOPED_TRACE(line.what);
        std::vector<int> sizes{line.capacity()};
        for (uint32_t i = 0; i < Words; ++i)
        {
            line.push(i);
            if (line.capacity() != sizes.back())
                sizes.push_back(line.capacity());
        }
        EXPECT_GE(sizes.back(), Words);
        // The first growth gives about 8000 words; from there to two million takes nine
        // doublings at most.
        EXPECT_LE(sizes.size() - 1, 10u) << "grown " << sizes.size() - 1 << " times";
        const auto slow = std::adjacent_find(sizes.begin() + 1, sizes.end(), [](int a, int b) { return b < 2 * a; });
        EXPECT_TRUE(slow == sizes.end()) << "grown from " << *slow << " to only " << *(slow + 1);
    }
}

} // namespace
