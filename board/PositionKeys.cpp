// PositionKeyCounts: open addressing with backward-shift removal, so no tombstones pile up
// over a long game of moves and take-backs.
#include "board/PositionKeys.h"

#include <algorithm>

#include "foundation/Failure.h"

size_t PositionKeyCounts::Home(uint64_t key) const
{
    // The keys are random already; the multiplication only spreads a parity bit or a small
    // difference over the index bits.
    return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 20) & (m_slots.size() - 1);
}

size_t PositionKeyCounts::Find(uint64_t key) const
{
    const size_t mask = m_slots.size() - 1;
    size_t i = Home(key);
    while (m_slots[i].count != 0 && m_slots[i].key != key)
        i = (i + 1) & mask;
    return i;
}

void PositionKeyCounts::Clear()
{
    if (m_used == 0)
        return;
    std::fill(m_slots.begin(), m_slots.end(), Slot{0, 0});
    m_used = 0;
}

void PositionKeyCounts::Grow()
{
    std::vector<Slot> old;
    old.swap(m_slots);
    m_slots.assign(old.empty() ? 64 : old.size() * 2, Slot{0, 0});
    for (const Slot& slot : old)
        if (slot.count != 0)
            m_slots[Find(slot.key)] = slot;
}

void PositionKeyCounts::Add(uint64_t key)
{
    if (static_cast<size_t>(m_used + 1) * 2 > m_slots.size())
        Grow();
    Slot& slot = m_slots[Find(key)];
    if (slot.count == 0)
    {
        slot.key = key;
        ++m_used;
    }
    ++slot.count;
}

bool PositionKeyCounts::Contains(uint64_t key) const
{
    return !m_slots.empty() && m_slots[Find(key)].count != 0;
}

void PositionKeyCounts::Remove(uint64_t key)
{
    if (m_slots.empty())
    {
        ReportFailure(false, "PositionKeyCounts::Remove", __FILE__, __LINE__);
        return;
    }
    size_t hole = Find(key);
    if (m_slots[hole].count == 0)
    {
        ReportFailure(false, "PositionKeyCounts::Remove", __FILE__, __LINE__);
        return;
    }
    if (--m_slots[hole].count != 0)
        return;
    --m_used;
    // Later slots of the run move back into the hole when their probe would pass it.
    const size_t mask = m_slots.size() - 1;
    for (size_t j = (hole + 1) & mask; m_slots[j].count != 0; j = (j + 1) & mask)
    {
        const size_t home = Home(m_slots[j].key);
        if (((j - home) & mask) >= ((j - hole) & mask))
        {
            m_slots[hole] = m_slots[j];
            hole = j;
        }
    }
    m_slots[hole].count = 0;
}
