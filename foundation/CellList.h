// CellList: the program's list of 32-bit values, one 32-bit word wide, with its cells taken
// from the calling thread's CellPool without locking and given back whole in constant time.
//
// Layout. A cell is 8 bytes: the index of the next cell and the value. Cells are addressed
// by a 32-bit index rather than a pointer so that cells stay 8 bytes and a list stays one
// 32-bit word on 64-bit systems: the index names a block in one process-wide block directory
// (index >> 11) and a cell inside it (index & 2047). The directory is shared by all threads,
// so a cell taken on one thread can be chained into another thread's free list, as happens
// when a list built on a worker is freed on the GUI thread. Index 0 is never a cell and
// stands for null. Blocks belong to the thread that allocated them and go back to the
// system only through that thread's CellPool::ReleaseAll.
//
// A list word names the LAST cell of a ring; the last cell's next is the first, so both ends
// are one step away. Positions count from 1. Values are stored unsigned; the ordered
// operations compare them as signed ints.
#pragma once

#include <cstdint>

using CellIndex = uint32_t;

struct Cell
{
    CellIndex next;
    uint32_t value;
};

// A block of cells as allocated from the system.
struct CellPoolBlock
{
    static constexpr int CellCount = 2048;
    CellPoolBlock* nextBlock;   // the owning thread's block chain
    uint32_t directorySlot;     // this block's number in the block directory
    Cell cells[CellCount];
};

namespace cell_detail
{
// The process-wide block directory; slot 0 is never used.
constexpr int BlockShift = 11;
constexpr uint32_t MaxBlocks = 1u << (32 - BlockShift);
extern CellPoolBlock* g_blocks[MaxBlocks];
}

// The calling thread's pool of free cells. All operations act on the calling thread's pool.
class CellPool
{
public:
    // Requires: index names a cell that is in use.
    static Cell& At(CellIndex index)
    {
        return cell_detail::g_blocks[index >> cell_detail::BlockShift]
            ->cells[index & (CellPoolBlock::CellCount - 1)];
    }

    // Allocates one block, chains its cells in address order onto the free list and puts
    // the block at the front of the thread's block chain.
    static void Refill();
    // Pops a free cell, refilling first when none is left.
    static CellIndex Take();
    // Requires: n >= 1. Takes n cells linked as a ring and returns the one that is to be the
    // list's last.
    static CellIndex TakeRing(int n);
    // Puts the ring whose last cell is given (cut after it) onto the free list in one step.
    static void GiveRing(CellIndex last);
    // Puts one cell onto the free list.
    static void Give(CellIndex cell);
    // Frees every block of the thread and empties its free list. Every list that holds cells
    // of this thread's blocks must be gone by then.
    static void ReleaseAll();

    // For tests and statistics: the thread's free-list head (0 when empty) and its blocks.
    static CellIndex FreeListHead();
    static int BlockCount();
    static const CellPoolBlock* FirstBlock();
};

class CellList
{
public:
    CellList() noexcept : m_last(0) {}
    explicit CellList(uint32_t value);
    CellList(const CellList& other);
    CellList(CellList&& other) noexcept : m_last(other.m_last) { other.m_last = 0; }
    ~CellList() { Clear(); }
    CellList& operator=(const CellList& other);
    CellList& operator=(CellList&& other) noexcept;

    // Gives every cell back in constant time; the list becomes empty.
    void Clear()
    {
        if (m_last != 0)
        {
            CellPool::GiveRing(m_last);
            m_last = 0;
        }
    }
    // Frees the cells and holds exactly value.
    void SetSingle(uint32_t value);
    // Frees the cells and holds the n values of an array in order.
    void Assign(const uint32_t* values, int n);
    void Assign(const int* values, int n);
    // Replaces the list by a copy of other.
    void CopyFrom(const CellList& other);

    bool IsEmpty() const { return m_last == 0; }
    // Walks the ring.
    int Length() const;
    // min(Length(), limit + 1), without walking further.
    int CountUpTo(int limit) const;
    bool HasAtLeast(int n) const { return CountUpTo(n) >= n; }
    bool IsSingle() const { return m_last != 0 && CellPool::At(m_last).next == m_last; }

    // Requires: !IsEmpty(). Value at position i; i < 1 gives the last, i above the length
    // counts on around the ring.
    uint32_t Nth(int i) const { return *NthCell(i); }
    uint32_t* NthRef(int i) { return NthCell(i); }
    // Requires: !IsEmpty().
    uint32_t First() const { return CellPool::At(CellPool::At(m_last).next).value; }
    uint32_t Last() const { return CellPool::At(m_last).value; }
    // Position of the first occurrence from 1; 0 when absent or empty.
    int IndexOf(uint32_t value) const;
    // Requires: !IsEmpty().
    bool ContainsNonEmpty(uint32_t value) const;
    // False for the empty list.
    bool Includes(uint32_t value) const { return m_last != 0 && ContainsNonEmpty(value); }
    bool operator==(const CellList& other) const;

    // Adds value as the new last element and returns its cell.
    CellIndex Append(uint32_t value);
    // Adds value as the new first element.
    void Prepend(uint32_t value);
    void AddIfAbsent(uint32_t value);
    // Requires: !IsEmpty(). Removes the first element and returns it.
    uint32_t PopFront();
    // Removes the first occurrence; true when found.
    bool Remove(uint32_t value);
    // Requires: !IsEmpty(). Removes the element at position i; i < 2 removes the first.
    void RemoveNth(int i);
    // Removes, for each value of other in order, its first occurrence; true when any was.
    bool RemoveAll(const CellList& other);
    // Appends every value of other, duplicates included.
    void AppendAll(const CellList& other);
    // Appends each value of other that this list does not hold at that moment.
    void Merge(const CellList& other);
    // Moves all cells of other behind this list's last in constant time; other becomes empty.
    void Concat(CellList& other);
    // For an ascending list without duplicates: inserts value in its place; false (list
    // unchanged) when present.
    bool InsertSorted(uint32_t value);
    // For such a list: false at once when value lies outside first..last; else Remove.
    bool RemoveSorted(uint32_t value);
    // Turns the list into the ascending list of its distinct values.
    void SortUnique();
    // Values never decrease from first to last.
    bool IsAscending() const;

    // The cell of the last element; 0 for the empty list.
    CellIndex LastCell() const { return m_last; }

    // Iteration from first to last: for (uint32_t v : list).
    class const_iterator
    {
    public:
        const_iterator(CellIndex cell, CellIndex last) : m_cell(cell), m_last(last) {}
        uint32_t operator*() const { return CellPool::At(m_cell).value; }
        const_iterator& operator++()
        {
            m_cell = m_cell == m_last ? 0 : CellPool::At(m_cell).next;
            return *this;
        }
        bool operator==(const const_iterator& other) const { return m_cell == other.m_cell; }

    private:
        CellIndex m_cell;
        CellIndex m_last;
    };
    const_iterator begin() const { return {m_last == 0 ? 0 : CellPool::At(m_last).next, m_last}; }
    const_iterator end() const { return {0, m_last}; }

private:
    uint32_t* NthCell(int i) const;
    // Walks from the first cell to the first one holding value, using the last cell as a
    // sentinel; returns the cell and its position.
    CellIndex FindCell(uint32_t value, int& position) const;
    // Unlinks the cell after prev (prev == m_last unlinks the first).
    void UnlinkAfter(CellIndex prev);

    CellIndex m_last;
};

// Walks a list from the first to the last element.
class CellListIterator
{
public:
    explicit CellListIterator(const CellList& list)
        : m_last(list.LastCell()), m_cell(m_last == 0 ? 0 : CellPool::At(m_last).next) {}
    // A temporary list would give its cells back before the walk.
    explicit CellListIterator(CellList&&) = delete;
    bool AtEnd() const { return m_cell == 0; }
    explicit operator bool() const { return m_cell != 0; }
    // Requires: !AtEnd().
    uint32_t Value() const { return CellPool::At(m_cell).value; }
    uint32_t operator*() const { return Value(); }
    void Next() { m_cell = m_cell == m_last ? 0 : CellPool::At(m_cell).next; }

private:
    CellIndex m_last;
    CellIndex m_cell;
};

// Walks all unordered pairs of a list's elements in order: for a, b, c the pairs (a,b),
// (a,c), (b,c). A list of fewer than two elements gives none.
//   for (CellListPairIterator it(list); it.Next(); ) use(it.First(), it.Second());
class CellListPairIterator
{
public:
    explicit CellListPairIterator(const CellList& list);
    explicit CellListPairIterator(CellList&&) = delete;
    // Moves to the next pair; false when there is none.
    bool Next();
    uint32_t First() const { return CellPool::At(m_outer).value; }
    uint32_t Second() const { return CellPool::At(m_inner).value; }

private:
    CellIndex m_last;
    CellIndex m_outer;
    CellIndex m_inner;
};
