// The trail, the word array and the trail-logged pool.
#include "board/Trail.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "foundation/Failure.h"

// All n words start as zero and count as in use. An owner that wants an empty stack has to set the
// count to 0 first.
WordArray::WordArray(int n) : m_capacity(n), m_count(n), m_data(new uint32_t[(n > 0 ? n : 1) + SPARE_WORDS]())
{
}

void WordArray::GrowTo(int n, Trail* trail)
{
    std::unique_ptr<uint32_t[]> data(new uint32_t[n + SPARE_WORDS]());
    if (m_count > 0)
        std::memcpy(data.get(), m_data.get(), sizeof(uint32_t) * static_cast<size_t>(m_count));
    // Must come before the old block is released, while its address range still tells which
    // entries to move. Without a trail, logged addresses into the block would go stale, so arrays
    // grown that way must have no words logged.
    if (trail)
        trail->Relocate(m_data.get(), m_data.get() + m_capacity, data.get());
    m_data = std::move(data);
    m_capacity = n;
}

// Growth is at least the step asked for and at least the capacity already held, so that n
// words pushed one after another cost copies of O(n) words in all, however long the line.
int GrownCapacity(int capacity, int need, int growth)
{
    // Worked out in 64 bits so that doubling cannot overflow. Capacity 100, need 130 and growth 50
    // give 200; growth 500 gives 600.
    const long long grown = std::max<long long>({static_cast<long long>(capacity) + growth, 2LL * capacity, need});
    return static_cast<int>(std::min<long long>(grown, std::numeric_limits<int>::max() - WordArray::SPARE_WORDS));
}

void WordArray::ReserveFree(int extra, int growth)
{
    // Growing already at equality leaves at least one word free beyond extra.
    if (m_count + extra >= m_capacity)
        GrowTo(GrownCapacity(m_capacity, m_count + extra + 1, growth), nullptr);
}

void WordArray::ReserveGeometric(int n)
{
    if (m_capacity < n)
        GrowTo(GrownCapacity(m_capacity, n, 0), nullptr);
}

void WordArray::Reserve(int n, Trail* trail)
{
    if (m_capacity < n)
        GrowTo(n, trail);
}

void WordArray::CopyTo(uint32_t* buffer) const
{
    if (m_count > 0)
        std::memcpy(buffer, m_data.get(), sizeof(uint32_t) * static_cast<size_t>(m_count));
}

Trail::Trail(int capacity)
    : m_capacity(capacity), m_entries(new Entry[capacity]), m_next(m_entries.get()), m_end(m_entries.get() + capacity)
{
    m_marks.reserve(1024);
}

void Trail::Rewind()
{
    // Without a mark everything goes.
    int mark = 0;
    int first = 0;
    // The entry at the mark has a null address, so restoring stops one above it. With a mark at 10
    // and 16 entries, 15 down to 11 are restored and the count goes back to 10.
    if (!m_marks.empty())
    {
        mark = m_marks.back();
        first = mark + 1;
        m_marks.pop_back();
    }
    const Entry* const stop = m_entries.get() + first;
    const Entry* e = m_next;
    // Four entries at a time, still newest first: a word logged twice must end with its oldest
    // value.
    while (e - stop >= 4)
    {
        e -= 4;
        *e[3].address = e[3].old;
        *e[2].address = e[2].old;
        *e[1].address = e[1].old;
        *e[0].address = e[0].old;
    }
    while (e != stop)
    {
        --e;
        *e->address = e->old;
    }
    m_next = m_entries.get() + mark;
}

// The list of marks is not shortened here, so a mark set after count would be left pointing past
// the end.
void Trail::RewindTo(int count)
{
    for (int i = Count(); i > count;)
    {
        const Entry& e = m_entries[--i];
        if (e.address)
            *e.address = e.old;
    }
    m_next = m_entries.get() + count;
}

void Trail::Relocate(const void* oldStart, const void* oldEnd, const void* newStart)
{
    const char* begin = static_cast<const char*>(oldStart);
    const char* end = static_cast<const char*>(oldEnd);
    const std::ptrdiff_t shift = (static_cast<const char*>(newStart) - begin) & ~std::ptrdiff_t(3);
    // Goes through the entries of every unit, since any older one may point into the moved block.
    // Marks and addresses outside the block, such as a list's count, stay as they are.
    for (int i = Count() - 1; i >= 0; --i)
    {
        char* a = reinterpret_cast<char*>(m_entries[i].address);
        if (a && a >= begin && a < end)
            m_entries[i].address = reinterpret_cast<uint32_t*>(a + shift);
    }
}

// Moves the entries to a larger block. Marks are kept as indices and survive this, but m_next and
// m_end have to be set again, and a pointer obtained from Open before is no longer valid.
void Trail::ReserveFree(int extra, int growth)
{
    const int count = Count();
    if (count + extra < m_capacity)
        return;
    const int capacity = GrownCapacity(m_capacity, count + extra + 1, growth);
    std::unique_ptr<Entry[]> entries(new Entry[capacity]);
    std::memcpy(static_cast<void*>(entries.get()), m_entries.get(), sizeof(Entry) * static_cast<size_t>(count));
    m_entries = std::move(entries);
    m_capacity = capacity;
    m_next = m_entries.get() + count;
    m_end = m_entries.get() + m_capacity;
}

TrailPool::TrailPool(int capacity, Trail& trail) : m_words(capacity), m_trail(trail)
{
}

void TrailPool::MakeRoom(int n)
{
    // The count decides how many words the move copies, and the pool itself keeps only m_top up to
    // date.
    m_words.SetCount(m_top);
    m_words.Reserve(m_words.Capacity() * 2 + n, &m_trail);
}

// As m_top is not logged, undo does not give this area back by itself.
int32_t TrailPool::AllocateUnlogged(int n)
{
    if (m_top + n > m_words.Capacity())
        MakeRoom(n);
    int32_t start = m_top;
    m_top += n;
    return start;
}

// Copies the entries to an area twice as large, or of 4 words for a list without room. The old
// area is left as it is: undo restores start and capacity, and the list finds its entries there
// again.
void TrailPool::Grow(PoolListData& list)
{
    const int capacity = list.capacity > 0 ? list.capacity * 2 : 4;
    const int32_t start = Allocate(capacity);
    // Read only after Allocate, which may have moved the pool.
    uint32_t* w = m_words.Data();
    if (list.count > 0)
        std::memmove(w + start, w + list.start, sizeof(uint32_t) * static_cast<size_t>(list.count));
    m_trail.Write(list.start, start);
    m_trail.Write(list.capacity, capacity);
}

void TrailPool::Clear(PoolListData& list)
{
    // Entries above count are free; the next Append logs the slot it writes.
    if (list.count != 0)
        m_trail.Write(list.count, 0);
}

// Changes the first match only; order and count stay.
bool TrailPool::Replace(PoolListData& list, uint32_t oldValue, uint32_t newValue)
{
    uint32_t* w = m_words.Data() + list.start;
    for (int i = 0; i < list.count; ++i)
        if (w[i] == oldValue)
        {
            m_trail.WriteLogged(&w[i], newValue);
            return true;
        }
    return false;
}

// Does not keep the order: removing entry 0 of a, b, c leaves c, b. The last slot still holds c
// but is not logged, so a list edited with AppendToEach, which overwrites that slot without
// logging, must not use this.
void TrailPool::RemoveAt(PoolListData& list, int i)
{
    uint32_t* w = m_words.Data() + list.start;
    if (i != list.count - 1)
        m_trail.WriteLogged(&w[i], w[list.count - 1]);
    m_trail.Write(list.count, list.count - 1);
}

void TrailPool::SetLogged(PoolListData& list, int i, uint32_t value)
{
    m_trail.WriteLogged(&m_words[list.start + i], value);
}

// Plain writes that undo does not know of; an area the list had before is simply abandoned. With
// capacity 0 the first Append takes 4 words.
void TrailPool::Reserve(PoolListData& list, int capacity)
{
    list.count = 0;
    list.capacity = capacity;
    list.start = AllocateUnlogged(capacity);
}
