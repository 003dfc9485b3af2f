// Lists in the trail pool: every edit comes back on rewind, growth included.
#include <gtest/gtest.h>

#include <algorithm>

#include "board/Trail.h"

namespace {

std::vector<uint32_t> Entries(const PoolList& list)
{
    return std::vector<uint32_t>(list.begin(), list.end());
}

} // namespace

TEST(PoolListTest, GrowthMovesTheListAndRewindBringsItBack)
{
    Trail trail(100);
    TrailPool pool(64, trail);
    PoolList list;
    list.Reserve(pool, 6);
    for (uint32_t v = 1; v <= 6; ++v)
        list.Append(v);
    const PoolListData held = list.data;
    const int top = pool.Top();
    trail.Mark();
    list.Append(7);
    EXPECT_EQ(12, list.data.capacity);
    EXPECT_NE(held.start, list.data.start);
    EXPECT_EQ((std::vector<uint32_t>{1, 2, 3, 4, 5, 6, 7}), Entries(list));
    trail.Rewind();
    EXPECT_EQ(held.start, list.data.start);
    EXPECT_EQ(held.capacity, list.data.capacity);
    EXPECT_EQ(held.count, list.data.count);
    EXPECT_EQ(top, pool.Top());
    EXPECT_EQ((std::vector<uint32_t>{1, 2, 3, 4, 5, 6}), Entries(list));
}

TEST(PoolListTest, EditsThatChangeNothingLogNothing)
{
    Trail trail(100);
    TrailPool pool(64, trail);
    PoolList list;
    list.Reserve(pool, 4);
    trail.Mark();
    const int marked = trail.Count();
    list.Clear();
    EXPECT_FALSE(list.Exclude(9));
    list.Append(5);
    const int afterAppend = trail.Count();
    EXPECT_FALSE(list.Include(5));
    EXPECT_FALSE(list.Exclude(9));
    EXPECT_FALSE(list.Replace(9, 1));
    EXPECT_EQ(afterAppend, trail.Count());
    EXPECT_GT(afterAppend, marked);
    EXPECT_TRUE(list.Exclude(5));
    EXPECT_EQ(0, list.Count());
}

TEST(PoolListTest, EveryEditComesBackOnRewind)
{
    Trail trail(100);
    TrailPool pool(64, trail);
    PoolList list;
    list.Reserve(pool, 8);
    for (uint32_t v : {10u, 20u, 30u, 40u})
        list.Append(v);
    const std::vector<uint32_t> start = Entries(list);
    const struct
    {
        const char* what;
        void (*edit)(PoolList&);
        std::vector<uint32_t> after;
    } cases[] = {
        {"exclude moves the last entry", [](PoolList& l) { l.Exclude(20); }, {10, 40, 30}},
        {"exclude then append reuses the slot", [](PoolList& l) { l.Exclude(20); l.Append(50); }, {10, 40, 30, 50}},
        {"remove at keeps the rest", [](PoolList& l) { l.RemoveAt(0); }, {40, 20, 30}},
        {"remove the last", [](PoolList& l) { l.RemoveAt(3); }, {10, 20, 30}},
        {"replace", [](PoolList& l) { l.Replace(30, 33); }, {10, 20, 33, 40}},
        {"set logged", [](PoolList& l) { l.SetLogged(1, 21); }, {10, 21, 30, 40}},
        {"clear then append", [](PoolList& l) { l.Clear(); l.Append(7); }, {7}},
        {"include a new value", [](PoolList& l) { l.Include(60); }, {10, 20, 30, 40, 60}},
    };
    for (const auto& c : cases)
    {
        trail.Mark();
        c.edit(list);
        EXPECT_EQ(c.after, Entries(list)) << c.what;
        trail.Rewind();
        EXPECT_EQ(start, Entries(list)) << c.what;
    }
}

TEST(PoolListTest, PoolGrowthKeepsLoggedAddressesValid)
{
    Trail trail(100);
    TrailPool pool(16, trail);
    PoolList a;
    a.Reserve(pool, 8);
    for (uint32_t v : {1u, 2u, 3u})
        a.Append(v);
    trail.Mark();
    a.SetLogged(0, 100);
    PoolList b;
    b.Reserve(pool, 4);
    for (uint32_t v = 0; v < 40; ++v) // grows b and the pool several times
        b.Append(v);
    EXPECT_GT(pool.Capacity(), 16);
    a.SetLogged(1, 200);
    trail.Rewind();
    EXPECT_EQ((std::vector<uint32_t>{1, 2, 3}), Entries(a));
    EXPECT_EQ(0, b.Count());
}

// Appending to, and excluding from, many lists at once must leave what the one-by-one edits
// leave, growth of a list, of the pool and of the trail in the middle of the pass included,
// and the rewind must bring every list back, also where a later append wrote over a slot that
// an exclusion had freed.
TEST(PoolListTest, EditsOfManyListsMatchOneByOne)
{
    struct Lists
    {
        Trail trail{8};
        TrailPool pool{24, trail};
        PoolListData lists[5][2]; // the second column is not addressed: the stride skips it
        PoolListData keys;

        Lists()
        {
            for (auto& row : lists)
                for (PoolListData& list : row)
                    pool.Reserve(list, 2);
            pool.Reserve(keys, 8);
            for (uint32_t k : {3u, 0u, 4u, 1u})
                pool.Append(keys, k);
            for (uint32_t v : {7u, 8u}) // list 4 is full before the pass
                pool.Append(lists[4][0], v);
            pool.Append(lists[1][0], 9);
        }
        std::vector<uint32_t> Entries(int k) const
        {
            const PoolListData& list = lists[k][0];
            return std::vector<uint32_t>(pool.Begin(list), pool.Begin(list) + list.count);
        }
        std::vector<std::vector<uint32_t>> All() const
        {
            std::vector<std::vector<uint32_t>> all;
            for (int k = 0; k < 5; ++k)
                all.push_back(Entries(k));
            return all;
        }
    };
    Lists batch;
    Lists single;
    const auto start = batch.All();
    const int logged = batch.trail.Count();
    batch.trail.Mark();
    single.trail.Mark();
    batch.pool.AppendToEach(&batch.lists[0][0], 2, batch.keys, 5);
    for (uint32_t k : {3, 0, 4, 1})
        single.pool.Append(single.lists[k][0], 5);
    EXPECT_EQ(single.All(), batch.All());
    EXPECT_EQ((std::vector<uint32_t>{7, 8, 5}), batch.Entries(4));
    const auto appended = batch.All();
    batch.trail.Mark();
    // 9 is only in list 1 and 8 only in list 4; 6 is nowhere.
    for (uint32_t v : {9u, 6u, 8u})
    {
        batch.pool.ExcludeFromEach(&batch.lists[0][0], 2, batch.keys, v);
        for (uint32_t k : {3, 0, 4, 1})
            single.pool.Exclude(single.lists[k][0], v);
        EXPECT_EQ(single.All(), batch.All()) << v;
    }
    EXPECT_EQ((std::vector<uint32_t>{7, 5}), batch.Entries(4));
    EXPECT_EQ((std::vector<uint32_t>{5}), batch.Entries(1));
    // Appending in a later unit writes over the slots the exclusions freed (lists 1 and 4);
    // undo of each unit must bring back what the slots held.
    const auto excluded = batch.All();
    batch.trail.Mark();
    batch.pool.AppendToEach(&batch.lists[0][0], 2, batch.keys, 6);
    for (uint32_t k : {3, 0, 4, 1})
        single.pool.Append(single.lists[k][0], 6);
    EXPECT_EQ(single.All(), batch.All());
    EXPECT_EQ((std::vector<uint32_t>{7, 5, 6}), batch.Entries(4));
    batch.trail.Rewind();
    EXPECT_EQ(excluded, batch.All());
    batch.trail.Rewind();
    EXPECT_EQ(appended, batch.All());
    batch.trail.Rewind();
    EXPECT_EQ(start, batch.All());
    EXPECT_EQ(logged, batch.trail.Count());
}

// The exclusion compares several words at a time: entries past the count (left there by an
// earlier exclusion) are not found, at the end of the pool's words too, and a miss logs nothing.
TEST(PoolListTest, ExclusionIgnoresEntriesPastTheCount)
{
    Trail trail(100);
    TrailPool pool(8, trail);
    PoolListData keys;
    pool.Reserve(keys, 1);
    PoolListData lists[3];
    for (int k = 0; k < 3; ++k)
        pool.Reserve(lists[k], k == 2 ? 3 : 2); // the last list ends where the pool's words end
    pool.Append(keys, 2);
    EXPECT_EQ(pool.Capacity(), lists[2].start + lists[2].capacity);
    for (uint32_t v : {1u, 2u, 3u})
        pool.AppendToEach(lists, 1, keys, v);
    trail.Mark();
    pool.ExcludeFromEach(lists, 1, keys, 3);
    const int logged = trail.Count();
    pool.ExcludeFromEach(lists, 1, keys, 3);
    EXPECT_EQ(logged, trail.Count());
    EXPECT_EQ(2, lists[2].count);
    pool.ExcludeFromEach(lists, 1, keys, 1);
    EXPECT_EQ(2u, *pool.Begin(lists[2]));
    EXPECT_EQ(1, lists[2].count);
    trail.Rewind();
    EXPECT_EQ((std::vector<uint32_t>{1, 2, 3}), std::vector<uint32_t>(pool.Begin(lists[2]), pool.Begin(lists[2]) + 3));
    EXPECT_EQ(3, lists[2].count);
}

// The single edits of appended-to-each lists leave a list as the batch edits do, and undo brings
// back every slot, also after a later append wrote over a slot they freed without logging it.
// Moving an entry last leaves the list as excluding it and appending it again would.
TEST(PoolListTest, SingleEditsMatchTheBatchEdits)
{
    struct Case
    {
        std::vector<uint32_t> entries;
        uint32_t value;
        bool stays;
    };
    const Case cases[] = {
        {{4, 5, 6}, 4, false}, {{4, 5, 6}, 5, false}, {{4, 5, 6}, 6, false}, {{4, 5, 6}, 9, false},
        {{4, 5, 6}, 4, true},  {{4, 5, 6}, 5, true},  {{4, 5, 6}, 6, true},  {{4, 5, 6}, 9, true},
        {{4}, 4, false},       {{4}, 4, true},        {{4, 5, 6, 7, 8, 1}, 1, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::PrintToString(c.entries) + " value " + std::to_string(c.value) +
                     (c.stays ? " stays" : " goes"));
        struct Side
        {
            Trail trail{4};
            TrailPool pool{4, trail};
            PoolListData keys;
            PoolListData list; // the only list: every key is 0
            std::vector<uint32_t> Entries() const
            {
                return std::vector<uint32_t>(pool.Begin(list), pool.Begin(list) + list.count);
            }
        };
        Side single;
        Side batch;
        for (Side* side : {&single, &batch})
        {
            side->pool.Reserve(side->keys, 1);
            side->pool.Append(side->keys, 0);
            side->pool.Reserve(side->list, 2); // lists of more than two entries have grown
            for (uint32_t e : c.entries)
                side->pool.AppendToEach(&side->list, 1, side->keys, e);
        }
        const std::vector<uint32_t> start = single.Entries();
        single.trail.Mark();
        batch.trail.Mark();
        const bool held = single.pool.DropOrMoveLast(single.list, c.value, c.stays);
        EXPECT_EQ(held, std::find(c.entries.begin(), c.entries.end(), c.value) != c.entries.end());
        if (!held && c.stays)
            single.pool.AppendCounted(single.list, c.value);
        batch.pool.ExcludeFromEach(&batch.list, 1, batch.keys, c.value);
        if (c.stays)
            batch.pool.AppendToEach(&batch.list, 1, batch.keys, c.value);
        EXPECT_EQ(batch.Entries(), single.Entries());
        const std::vector<uint32_t> edited = single.Entries();
        // A later unit appends twice, the first over a freed slot when the value went.
        single.trail.Mark();
        single.pool.AppendCounted(single.list, 2);
        Trail::Entry* next = single.trail.Open(1);
        uint32_t* words = single.pool.WordsAt(0);
        single.pool.AppendInRun(single.list, 3, next, words, 1);
        single.trail.Close(next);
        batch.pool.AppendToEach(&batch.list, 1, batch.keys, 2);
        batch.pool.AppendToEach(&batch.list, 1, batch.keys, 3);
        EXPECT_EQ(batch.Entries(), single.Entries());
        single.trail.Rewind();
        EXPECT_EQ(edited, single.Entries());
        single.trail.Rewind();
        EXPECT_EQ(start, single.Entries());
    }
}
