// CellList operations over rings of pool cells.
#include "foundation/CellList.h"

#include <utility>

namespace
{

// Edits, searches and sorts lists kept as rings of pool cells, where a list holds only the index
// of its last cell and reaches the first through that cell's next. Links run one way, so removing
// a single element goes through UnlinkAfter with the cell before it. A lookup by value briefly
// overwrites the last cell, so even const lookups on one list must not run on two threads at once.
inline Cell& At(CellIndex index)
{
    return CellPool::At(index);
}

} // namespace

CellList::CellList(uint32_t value) : m_last(0)
{
    Append(value);
}

CellList::CellList(const CellList& other) : m_last(0)
{
    AppendAll(other);
}

CellList& CellList::operator=(const CellList& other)
{
    CopyFrom(other);
    return *this;
}

CellList& CellList::operator=(CellList&& other) noexcept
{
    // Moving a list onto itself would otherwise clear it and lose its values.
    if (this != &other)
    {
        Clear();
        m_last = other.m_last;
        other.m_last = 0;
    }
    return *this;
}

void CellList::SetSingle(uint32_t value)
{
    Clear();
    Append(value);
}

void CellList::Assign(const uint32_t* values, int n)
{
    Clear();
    if (n <= 0)
        return;
    m_last = CellPool::TakeRing(n);
    CellIndex cell = At(m_last).next;
    for (int i = 0; i < n; ++i, cell = At(cell).next)
        At(cell).value = values[i];
}

void CellList::Assign(const int* values, int n)
{
    // Cells keep a value's 32-bit pattern; an int and its unsigned type may be read through
    // each other.
    Assign(reinterpret_cast<const uint32_t*>(values), n);
}

void CellList::CopyFrom(const CellList& other)
{
    // Clear would destroy the source before it is copied.
    if (this == &other)
        return;
    Clear();
    AppendAll(other);
}

int CellList::Length() const
{
    if (m_last == 0)
        return 0;
    int n = 1;
    for (CellIndex cell = At(m_last).next; cell != m_last; cell = At(cell).next)
        ++n;
    return n;
}

int CellList::CountUpTo(int limit) const
{
    if (m_last == 0)
        return 0;
    int n = 1;
    // Stops one past the limit: with limit 2 and five elements n ends at 3, which tells the caller
    // there are more than 2.
    for (CellIndex cell = At(m_last).next; cell != m_last && n <= limit; cell = At(cell).next)
        ++n;
    return n;
}

uint32_t* CellList::NthCell(int i) const
{
    if (i < 1)
        return &At(m_last).value;
    CellIndex cell = At(m_last).next;
    // Nothing stops the walk at the last cell: in a list of three, i = 5 passes the third and ends
    // on the second.
    while (--i > 0)
        cell = At(cell).next;
    return &At(cell).value;
}

CellIndex CellList::FindCell(uint32_t value, int& position) const
{
    // The last cell holds value for the length of the walk, so the walk needs no end test.
    Cell& last = At(m_last);
    uint32_t kept = last.value;
    last.value = value;
    CellIndex cell = last.next;
    position = 1;
    while (At(cell).value != value)
    {
        cell = At(cell).next;
        ++position;
    }
    // Searching 4, 7, 9 for 5 stops on the last cell at position 3, which holds 9 again from here
    // on, so callers must compare the cell's value once more to tell a hit from a miss.
    last.value = kept;
    return cell;
}

int CellList::IndexOf(uint32_t value) const
{
    if (m_last == 0)
        return 0;
    int position;
    CellIndex cell = FindCell(value, position);
    return At(cell).value == value ? position : 0;
}

bool CellList::ContainsNonEmpty(uint32_t value) const
{
    int position;
    return At(FindCell(value, position)).value == value;
}

bool CellList::operator==(const CellList& other) const
{
    const_iterator a = begin(), b = other.begin();
    for (; a != end() && b != other.end(); ++a, ++b)
        if (*a != *b)
            return false;
    return a == end() && b == other.end();
}

CellIndex CellList::Append(uint32_t value)
{
    CellIndex cell = CellPool::Take();
    if (m_last == 0)
        At(cell).next = cell;
    else
    {
        // The new cell takes over the link to the first cell before the old last is redirected; in
        // the other order that link would be lost.
        At(cell).next = At(m_last).next;
        At(m_last).next = cell;
    }
    At(cell).value = value;
    m_last = cell;
    return cell;
}

void CellList::Prepend(uint32_t value)
{
    CellIndex last = m_last;
    Append(value);
    // The new cell sits between last and first, so naming the old last again makes it the first.
    // In an empty list it stays the last.
    if (last != 0)
        m_last = last;
}

void CellList::AddIfAbsent(uint32_t value)
{
    if (!Includes(value))
        Append(value);
}

void CellList::UnlinkAfter(CellIndex prev)
{
    CellIndex cell = At(prev).next;
    if (cell == prev)
        m_last = 0;
    else
    {
        At(prev).next = At(cell).next;
        if (cell == m_last)
            m_last = prev;
    }
    CellPool::Give(cell);
}

uint32_t CellList::PopFront()
{
    uint32_t value = First();
    UnlinkAfter(m_last);
    return value;
}

bool CellList::Remove(uint32_t value)
{
    if (m_last == 0)
        return false;
    CellIndex prev = m_last;
    do
    {
        if (At(At(prev).next).value == value)
        {
            UnlinkAfter(prev);
            return true;
        }
        prev = At(prev).next;
    } while (prev != m_last);
    return false;
}

void CellList::RemoveNth(int i)
{
    if (m_last == 0)
        return;
    CellIndex prev = m_last;
    for (; i > 1; --i)
        prev = At(prev).next;
    UnlinkAfter(prev);
}

bool CellList::RemoveAll(const CellList& other)
{
    // Walking a list while removing its own cells would step through cells already given back.
    if (this == &other)
    {
        bool any = !IsEmpty();
        Clear();
        return any;
    }
    bool any = false;
    for (uint32_t value : other)
        any |= Remove(value);
    return any;
}

void CellList::AppendAll(const CellList& other)
{
    if (other.m_last == 0)
        return;
    // Walk other up to its last cell as it stands now, which matters when other is this list.
    CellIndex otherLast = other.m_last;
    CellIndex cell = At(otherLast).next;
    while (true)
    {
        uint32_t value = At(cell).value;
        bool done = cell == otherLast;
        cell = At(cell).next;
        Append(value);
        if (done)
            break;
    }
}

void CellList::Merge(const CellList& other)
{
    if (this == &other)
        return;
    for (uint32_t value : other)
        AddIfAbsent(value);
}

void CellList::Concat(CellList& other)
{
    if (this == &other || other.m_last == 0)
        return;
    if (m_last != 0)
    {
        // Exchanging the next words of the two last cells splices the rings.
        CellIndex first = At(m_last).next;
        At(m_last).next = At(other.m_last).next;
        At(other.m_last).next = first;
    }
    m_last = other.m_last;
    // The cells now belong to this list; other must forget them or its destructor would give them
    // back too.
    other.m_last = 0;
}

bool CellList::InsertSorted(uint32_t value)
{
    int32_t v = int32_t(value);
    if (m_last == 0 || v < int32_t(First()))
    {
        Prepend(value);
        return true;
    }
    if (v > int32_t(Last()))
    {
        Append(value);
        return true;
    }
    // The loop below looks only at cells after the first, so an equal first is caught here.
    if (v == int32_t(First()))
        return false;
    CellIndex cell = At(m_last).next;
    // The value now lies above the first and not above the last, so the walk needs no end test.
    // Inserting 7 into 2, 5, 9 stops at 5 and links the new cell before 9, leaving m_last right.
    while (int32_t(At(At(cell).next).value) <= v)
    {
        cell = At(cell).next;
        if (int32_t(At(cell).value) == v)
            return false;
    }
    CellIndex inserted = CellPool::Take();
    At(inserted).value = value;
    At(inserted).next = At(cell).next;
    At(cell).next = inserted;
    return true;
}

bool CellList::RemoveSorted(uint32_t value)
{
    if (m_last == 0 || int32_t(value) < int32_t(First()) || int32_t(value) > int32_t(Last()))
        return false;
    return Remove(value);
}

void CellList::SortUnique()
{
    if (!HasAtLeast(2))
        return;
    CellList sorted;
    // Values in strictly rising or falling order land at an end without a walk; mixed input may
    // walk the sorted part each time.
    for (uint32_t value : *this)
        sorted.InsertSorted(value);
    *this = std::move(sorted);
}

bool CellList::IsAscending() const
{
    if (m_last == 0)
        return true;
    int32_t previous = int32_t(First());
    for (uint32_t value : *this)
    {
        // Equal neighbours pass, so 1, 1, 2 counts as ascending though InsertSorted expects
        // distinct values.
        if (int32_t(value) < previous)
            return false;
        previous = int32_t(value);
    }
    return true;
}

CellListPairIterator::CellListPairIterator(const CellList& list)
    : m_last(list.LastCell()), m_outer(0), m_inner(0)
{
}

bool CellListPairIterator::Next()
{
    if (m_last == 0)
        return false;
    if (m_outer == 0)
    {
        // First step: both cursors on the first cell.
        m_outer = CellPool::At(m_last).next;
        m_inner = m_outer;
    }
    else if (m_inner == m_last)
    {
        // Inner starts level with outer, and the shared step below moves it one past.
        m_outer = CellPool::At(m_outer).next;
        m_inner = m_outer;
    }
    // The last element has no partner after it; this also ends the walk at once for a list of one.
    if (m_outer == m_last)
    {
        m_last = 0;  // done: later calls keep answering false
        return false;
    }
    m_inner = CellPool::At(m_inner).next;
    return true;
}
