/*
 * Checks a list of 32-bit values stored as a ring of pooled cells: a list is reached through its
 * last cell, whose next link leads to the first. The list tests build input with Make, apply one
 * operation and compare the result through Values. The pool tests look at block counts, cell
 * indexes and the free list, which belong to the calling thread, so they run on threads of their
 * own. There the lists must be gone before ReleaseAll frees the blocks under their cells.
 */
#include "foundation/CellList.h"

#include <gtest/gtest.h>

#include <atomic>
#include <initializer_list>
#include <thread>
#include <vector>

namespace
{

// Negative values are stored as their unsigned 32-bit form, and Values turns them back. An empty
// initializer passes a count of 0 to Assign, which gives the empty list.
CellList Make(std::initializer_list<int> values)
{
    CellList list;
    list.Assign(values.begin(), int(values.size()));
    return list;
}

// Casting back to int lets a test write -2 where the cell holds 4294967294.
std::vector<int> Values(const CellList& list)
{
    std::vector<int> values;
    for (uint32_t v : list)
        values.push_back(int(v));
    return values;
}

// Runs body on a thread of its own, so that it starts with an empty pool and its blocks are
// freed at the end.
template <typename Body>
void OnFreshThread(Body body)
{
    // Capturing body by reference is sound because the join below keeps this call alive until the
    // thread has finished.
    std::thread thread([&] {
        body();
        // Lists local to body have been destroyed when it returns, so none of them still refers to
        // the blocks freed here.
        CellPool::ReleaseAll();
    });
    thread.join();
}

} // namespace

TEST(CellList, PositionsCountFromOneAndWrapAround)
{
    CellList list = Make({5, 7, 9});
    EXPECT_EQ(list.Length(), 3);
    EXPECT_EQ(list.Nth(1), 5u);
    EXPECT_EQ(list.Nth(3), 9u);
    // In a ring of three, position 0 is the step before the first value, hence the last, and
    // position 4 is the first again.
    EXPECT_EQ(list.Nth(0), 9u);
    EXPECT_EQ(list.Nth(4), 5u);
    EXPECT_EQ(list.First(), 5u);
    EXPECT_EQ(list.Last(), 9u);
    *list.NthRef(2) = 8;
    EXPECT_EQ(Values(list), (std::vector<int>{5, 8, 9}));
    EXPECT_EQ(list.IndexOf(9), 3);
    // 0 means absent. It must be tested before being used as a position, since Nth(0) would
    // quietly give the last value.
    EXPECT_EQ(list.IndexOf(6), 0);
    EXPECT_EQ(CellList().IndexOf(6), 0);
    EXPECT_TRUE(list.ContainsNonEmpty(5));
    EXPECT_FALSE(list.ContainsNonEmpty(4));
    EXPECT_EQ(list.Last(), 9u);  // the sentinel search put the last value back
    // Includes accepts an empty list; ContainsNonEmpty is asked here only of lists that hold
    // values.
    EXPECT_FALSE(CellList().Includes(0));
    EXPECT_TRUE(list.Includes(9));
}

TEST(CellList, CountingStopsEarly)
{
    CellList hundred;
    for (int i = 0; i < 100; ++i)
        hundred.Append(uint32_t(i));
    // Counting ends as soon as the limit is passed, so limit + 1 means "more than the limit": 3
    // here for a list of 100. A result at or below the limit is the exact length.
    EXPECT_EQ(hundred.CountUpTo(2), 3);
    EXPECT_EQ(hundred.CountUpTo(500), 100);
    EXPECT_TRUE(hundred.HasAtLeast(100));
    EXPECT_FALSE(hundred.HasAtLeast(101));
    EXPECT_EQ(CellList().CountUpTo(3), 0);
    // The constructor argument is the one value held, not a size.
    EXPECT_TRUE(CellList(4).IsSingle());
    EXPECT_FALSE(CellList().IsSingle());
    EXPECT_FALSE(Make({1, 2}).IsSingle());
}

TEST(CellList, EditingOperations)
{
    struct Case
    {
        const char* name;
        std::initializer_list<int> before;
        // The lambdas capture nothing, so they convert to a plain function pointer. Where an
        // operation has no result to check, the lambda returns true and the row rests on the
        // values left behind.
        bool (*edit)(CellList&);
        bool result;
        std::vector<int> after;
    };
    // RemoveNth(0) takes the first value, although Nth(0) reads the last. The sorted operations
    // compare as signed: -2 goes before 1 even though its stored form is the larger unsigned
    // number. Sorted insertion refuses a value already present and returns false.
    const Case cases[] = {
        {"Remove takes the first occurrence", {7, 3, 7}, [](CellList& l) { return l.Remove(7); },
         true, {3, 7}},
        {"Remove of an absent value", {1, 2}, [](CellList& l) { return l.Remove(5); }, false, {1, 2}},
        {"Remove of the last", {1, 2, 3}, [](CellList& l) { return l.Remove(3); }, true, {1, 2}},
        {"RemoveNth(0) removes the first", {5, 7, 9},
         [](CellList& l) { l.RemoveNth(0); return true; }, true, {7, 9}},
        {"RemoveNth of the last", {5, 7, 9}, [](CellList& l) { l.RemoveNth(3); return true; },
         true, {5, 7}},
        {"RemoveNth empties a one-element list", {4},
         [](CellList& l) { l.RemoveNth(6); return true; }, true, {}},
        {"InsertSorted in the middle", {1, 3, 5}, [](CellList& l) { return l.InsertSorted(4); },
         true, {1, 3, 4, 5}},
        {"InsertSorted of a present value", {1, 3, 5},
         [](CellList& l) { return l.InsertSorted(3); }, false, {1, 3, 5}},
        {"InsertSorted of the first value", {1, 3, 5},
         [](CellList& l) { return l.InsertSorted(1); }, false, {1, 3, 5}},
        {"InsertSorted prepends a negative value", {1, 3, 5},
         [](CellList& l) { return l.InsertSorted(uint32_t(-2)); }, true, {-2, 1, 3, 5}},
        {"InsertSorted appends", {1, 3}, [](CellList& l) { return l.InsertSorted(8); }, true,
         {1, 3, 8}},
        {"InsertSorted into the empty list", {}, [](CellList& l) { return l.InsertSorted(2); },
         true, {2}},
        {"RemoveSorted above the last", {1, 3, 5}, [](CellList& l) { return l.RemoveSorted(9); },
         false, {1, 3, 5}},
        {"RemoveSorted inside", {1, 3, 5}, [](CellList& l) { return l.RemoveSorted(3); }, true,
         {1, 5}},
        {"RemoveSorted compares signed", {-4, 3}, [](CellList& l) { return l.RemoveSorted(uint32_t(-4)); },
         true, {3}},
        {"SortUnique", {5, 1, 5, 3}, [](CellList& l) { l.SortUnique(); return true; }, true,
         {1, 3, 5}},
        {"SortUnique with negatives", {2, -1, 2, -7},
         [](CellList& l) { l.SortUnique(); return true; }, true, {-7, -1, 2}},
        {"Merge adds repeated values once", {1, 2},
         [](CellList& l) { l.Merge(Make({2, 3, 3})); return true; }, true, {1, 2, 3}},
        {"AppendAll keeps duplicates", {1, 2},
         [](CellList& l) { l.AppendAll(Make({2, 3, 3})); return true; }, true, {1, 2, 2, 3, 3}},
        {"AppendAll of itself doubles", {1, 2},
         [](CellList& l) { l.AppendAll(l); return true; }, true, {1, 2, 1, 2}},
        {"RemoveAll", {1, 2, 3, 2}, [](CellList& l) { return l.RemoveAll(Make({2, 9, 3})); },
         true, {1, 2}},
        {"RemoveAll of nothing present", {1}, [](CellList& l) { return l.RemoveAll(Make({2})); },
         false, {1}},
        {"AddIfAbsent of a present value", {1, 2},
         [](CellList& l) { l.AddIfAbsent(2); return true; }, true, {1, 2}},
        {"AddIfAbsent to the empty list", {}, [](CellList& l) { l.AddIfAbsent(2); return true; },
         true, {2}},
        {"Prepend", {1, 2}, [](CellList& l) { l.Prepend(0); return true; }, true, {0, 1, 2}},
        {"PopFront", {4, 5}, [](CellList& l) { return l.PopFront() == 4; }, true, {5}},
        {"PopFront of the only element", {4}, [](CellList& l) { return l.PopFront() == 4; },
         true, {}},
        {"SetSingle", {4, 5, 6}, [](CellList& l) { l.SetSingle(1); return true; }, true, {1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CellList list = Make(c.before);
        EXPECT_EQ(c.edit(list), c.result);
        EXPECT_EQ(Values(list), c.after);
        EXPECT_EQ(list.Length(), int(c.after.size()));
    }
}

TEST(CellList, EqualityAndOrder)
{
    EXPECT_FALSE(Make({1, 2}) == Make({2, 1}));
    EXPECT_TRUE(CellList() == CellList());
    EXPECT_TRUE(Make({1, 2}) == Make({1, 2}));
    EXPECT_FALSE(Make({1, 2}) == Make({1, 2, 3}));
    EXPECT_FALSE(Make({1}) == CellList());

    EXPECT_TRUE(CellList().IsAscending());
    EXPECT_TRUE(Make({4}).IsAscending());
    // Equal neighbours count as ascending, and the comparison is signed, so -3 may stand before 1.
    EXPECT_TRUE(Make({-3, 1, 1, 7}).IsAscending());
    EXPECT_FALSE(Make({1, -3}).IsAscending());
}

TEST(CellList, CopiesOwnTheirCellsAndMovesTakeThem)
{
    CellList a = Make({1, 2, 3});
    CellList b(a);
    *b.NthRef(1) = 10;
    EXPECT_EQ(Values(a), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Values(b), (std::vector<int>{10, 2, 3}));

    b = a;
    EXPECT_EQ(Values(b), (std::vector<int>{1, 2, 3}));
    // Copying a list onto itself must keep its values; clearing the target before reading the
    // source would lose them.
    b.CopyFrom(b);
    EXPECT_EQ(Values(b), (std::vector<int>{1, 2, 3}));

    // Noted before the move, because afterwards a is empty. Finding the same index in c shows that
    // the cells changed owner and were not copied.
    CellIndex last = a.LastCell();
    CellList c(std::move(a));
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_EQ(c.LastCell(), last);

    int raw[] = {-1, 0, 1};
    // c still holds three values here, so Assign has to replace them, not append.
    c.Assign(raw, 3);
    EXPECT_EQ(Values(c), (std::vector<int>{-1, 0, 1}));
    c.Assign(raw, 0);
    EXPECT_TRUE(c.IsEmpty());
}

TEST(CellList, ConcatSplicesInConstantTime)
{
    CellList a = Make({1, 2});
    CellList b = Make({3, 4, 5});
    CellIndex bLast = b.LastCell();
    a.Concat(b);
    EXPECT_TRUE(b.IsEmpty());
    EXPECT_EQ(a.LastCell(), bLast);  // the cells moved, none were copied
    EXPECT_EQ(Values(a), (std::vector<int>{1, 2, 3, 4, 5}));

    CellList empty;
    empty.Concat(a);
    EXPECT_EQ(Values(empty), (std::vector<int>{1, 2, 3, 4, 5}));
    // b was emptied by the first Concat, so this joins an empty list and the length stays 5.
    empty.Concat(b);
    EXPECT_EQ(empty.Length(), 5);
}

TEST(CellList, PairIteratorWalksEveryUnorderedPairOnce)
{
    std::vector<std::pair<int, int>> pairs;
    CellList list = Make({1, 2, 3, 4});
    CellListPairIterator it(list);
    // Next must succeed before First and Second are read. Four values give 4 * 3 / 2 = 6 pairs.
    while (it.Next())
        pairs.emplace_back(int(it.First()), int(it.Second()));
    EXPECT_EQ(pairs, (std::vector<std::pair<int, int>>{{1, 2}, {1, 3}, {1, 4}, {2, 3}, {2, 4}, {3, 4}}));
    EXPECT_FALSE(it.Next());  // stays finished

    CellList one = Make({7});
    CellListPairIterator single(one);
    EXPECT_FALSE(single.Next());
    CellList empty;
    CellListPairIterator none(empty);
    EXPECT_FALSE(none.Next());

    std::vector<int> walked;
    CellList three = Make({3, 1, 2});
    // Unlike the pair iterator, this one already stands on the first value when built, so Next
    // comes after the read.
    for (CellListIterator i(three); i; i.Next())
        walked.push_back(int(*i));
    EXPECT_EQ(walked, (std::vector<int>{3, 1, 2}));
    EXPECT_TRUE(CellListIterator(empty).AtEnd());
}

TEST(CellPool, AWholeListGoesBackInOneStep)
{
    OnFreshThread([] {
        CellList list;
        for (int i = 0; i < 10000; ++i)
            list.Append(uint32_t(i));
        int blocks = CellPool::BlockCount();
        // Five blocks hold 10,240 cells, so 240 stay free once the list is full.
        EXPECT_EQ(blocks, 5);  // 10,000 cells in blocks of 2,048
        CellIndex first = CellPool::At(list.LastCell()).next;
        // Heads the 240 cells left over.
        CellIndex freeBefore = CellPool::FreeListHead();

        list.Clear();
        EXPECT_TRUE(list.IsEmpty());
        // The list's first cell heads the free list and its last one leads on to the cells
        // that were free before: the ring was spliced in, not walked.
        EXPECT_EQ(CellPool::FreeListHead(), first);
        CellList again;
        for (int i = 0; i < 10000; ++i)
            again.Append(uint32_t(i));
        // The second list takes exactly the 10,000 cells just returned, so no block is added and
        // the free list is back at the leftover cells.
        EXPECT_EQ(CellPool::BlockCount(), blocks);
        EXPECT_EQ(CellPool::FreeListHead(), freeBefore);
    });
}

TEST(CellPool, DestroyingAnEmptyListTouchesNoPool)
{
    OnFreshThread([] {
        {
            // The inner scope ends both lists before the checks, so construction, move and
            // destruction are all covered.
            CellList empty;
            CellList moved(std::move(empty));
        }
        EXPECT_EQ(CellPool::BlockCount(), 0);
        EXPECT_EQ(CellPool::FreeListHead(), 0u);
    });
}

TEST(CellPool, TheTwoThousandFortyNinthTakeAllocatesASecondBlockAtTheFront)
{
    OnFreshThread([] {
        std::vector<CellIndex> cells;
        for (int i = 0; i < 2048; ++i)
            cells.push_back(CellPool::Take());
        EXPECT_EQ(CellPool::BlockCount(), 1);
        const CellPoolBlock* firstBlock = CellPool::FirstBlock();
        // Cells are handed out in address order.
        EXPECT_EQ(&CellPool::At(cells[0]), &firstBlock->cells[0]);
        EXPECT_EQ(&CellPool::At(cells[2047]), &firstBlock->cells[2047]);
        // A head of 0 means that no cell is free, so the next Take has to allocate.
        EXPECT_EQ(CellPool::FreeListHead(), 0u);

        CellIndex extra = CellPool::Take();
        EXPECT_EQ(CellPool::BlockCount(), 2);
        // FirstBlock is the newest block, and older ones follow through nextBlock.
        EXPECT_NE(CellPool::FirstBlock(), firstBlock);
        EXPECT_EQ(CellPool::FirstBlock()->nextBlock, firstBlock);
        EXPECT_EQ(&CellPool::At(extra), &CellPool::FirstBlock()->cells[0]);
    });
}

TEST(CellPool, EachThreadUsesItsOwnPool)
{
    // Both threads may write the flag, so it is atomic; it is checked once after the joins.
    std::atomic<bool> failed{false};
    auto work = [&failed](uint32_t base) {
        // Cells lost in a round would add up over 50 rounds and push the block count above three.
        for (int round = 0; round < 50; ++round)
        {
            CellList list;
            for (uint32_t i = 0; i < 3000; ++i)
                list.Append(base + i);
            // The two threads use separate value ranges, so a cell shared by mistake would show up
            // as a wrong value.
            uint32_t expected = base;
            for (uint32_t v : list)
                if (v != expected++)
                    failed = true;
            CellList odd;
            for (uint32_t v : list)
                if (v % 2)
                    odd.Append(v);
            list.Concat(odd);
            // Half of 3,000 consecutive numbers are odd, so 3,000 + 1,500 = 4,500 cells, which fit
            // in three blocks of 2,048 (6,144).
            if (list.Length() != 4500)
                failed = true;
        }
        // Lists of 4,500 cells at most were alive at once: three blocks, whatever the other
        // thread did meanwhile.
        if (CellPool::BlockCount() != 3)
            failed = true;
        CellPool::ReleaseAll();
        if (CellPool::BlockCount() != 0 || CellPool::FreeListHead() != 0)
            failed = true;
    };
    std::thread a(work, 1000000u), b(work, 2000000u);
    a.join();
    b.join();
    EXPECT_FALSE(failed);
}

TEST(CellPool, AListHandedToAnotherThreadIsFreedIntoThatThreadsPool)
{
    // Outlives both threads and is destroyed on the test's own thread. By then the consumer has
    // emptied it, so no cell is returned to that pool.
    CellList handed;
    std::atomic<int> stage{0};
    std::thread producer([&] {
        for (uint32_t i = 0; i < 100; ++i)
            handed.Append(i);
        // The atomic stage orders the handover: filled at 1, given up by the consumer at 2. The
        // list itself needs no lock because one thread at a time touches it.
        stage = 1;
        while (stage != 2)  // keep this thread's blocks alive until the list is gone
            std::this_thread::yield();
        CellPool::ReleaseAll();
    });
    std::thread consumer([&] {
        while (stage != 1)
            std::this_thread::yield();
        EXPECT_EQ(handed.Length(), 100);
        EXPECT_EQ(handed.Nth(100), 99u);
        CellIndex first = CellPool::At(handed.LastCell()).next;
        handed.Clear();
        EXPECT_EQ(CellPool::FreeListHead(), first);
        // The freed cells now head this thread's free list, but their blocks still belong to the
        // producer, so none is counted here.
        EXPECT_EQ(CellPool::BlockCount(), 0);
        // Forget the borrowed cells before their blocks go away with the producer.
        CellPool::ReleaseAll();
        // Set only after the consumer has dropped its free list, since the producer frees the
        // blocks as soon as it sees 2.
        stage = 2;
    });
    producer.join();
    consumer.join();
}
