/*
 * Keeps a count per date key in a table of fixed size, trying the slot used last before searching
 * from the front.
 */
#include "library/DateCounter.h"

DateCounter::DateCounter() : m_slots(Slots) {}

void DateCounter::Clear()
{
    for (int i = 0; i < m_used; ++i)
        m_slots[i] = Slot{};
    m_used = 0;
    m_last = -1;
}

// The '-' is left for ParseInt to read as a sign, so "-05" comes out as -5 and is negated to 5. A
// missing part counts as 0. "2024-05-17" gives 1036465.
uint32_t DateCounter::Key(const WideString& date)
{
    int pos = 0;
    int year = date.ParseInt(pos);
    int month = pos < date.Length() && date[pos] == u'-' ? -date.ParseInt(pos) : 0;
    int day = pos < date.Length() && date[pos] == u'-' ? -date.ParseInt(pos) : 0;
    return (uint32_t(year) * 16 + uint32_t(month)) * 32 + uint32_t(day);
}

int DateCounter::Increment(const WideString& date)
{
    return IncrementKey(Key(date));
}

int DateCounter::IncrementKey(uint32_t key)
{
    if (m_last >= 0 && m_slots[m_last].key == key)
        return ++m_slots[m_last].count;
    for (int i = 0; i < m_used; ++i)
        if (m_slots[i].key == key)
        {
            m_last = i;
            return ++m_slots[i].count;
        }
    // Dates already held were counted above, so a full table turns away new ones alone.
    if (m_used == Slots)
        return 0;
    m_last = m_used++;
    m_slots[m_last].key = key;
    return ++m_slots[m_last].count;
}
