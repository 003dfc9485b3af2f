// Undo by logged writes: before a reversible write the old value and the word's address are
// pushed; a mark starts each unit of undo and Rewind restores everything down to it.
// Also the growable word array and the trail-logged list pool the boards keep lists in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

// A growable array of 32-bit words; used as a stack by its owners.
class WordArray
{
public:
    explicit WordArray(int n = 0);

    int Capacity() const { return m_capacity; }
    int Count() const { return m_count; }
    void SetCount(int n) { m_count = n; }
    uint32_t* Data() { return m_data.get(); }
    const uint32_t* Data() const { return m_data.get(); }
    uint32_t& operator[](int i) { return m_data[i]; }
    uint32_t operator[](int i) const { return m_data[i]; }

    // When count + extra reaches the capacity, grows by growth words or, when more, by the
    // capacity held (the cost of growing stays linear in the words pushed).
    void ReserveFree(int extra, int growth);
    // Grows to at least n words when smaller, by at least the capacity held.
    void ReserveGeometric(int n);
    // Grows to exactly n words when smaller; the trail's logged addresses into the old data
    // follow the move.
    void Reserve(int n, class Trail* trail = nullptr);
    void Push(uint32_t w) { m_data[m_count++] = w; }
    uint32_t Pop() { return m_data[--m_count]; }
    void CopyTo(uint32_t* buffer) const;

    // Words past the capacity that may be read (never written): searches read four words at a
    // time.
    static constexpr int SPARE_WORDS = 4;

private:
    void GrowTo(int n, Trail* trail);

    int m_capacity = 0;
    int m_count = 0;
    std::unique_ptr<uint32_t[]> m_data;
};

class Trail
{
public:
    // One mark (null address) or one logged word. Addresses are 64-bit on this platform,
    // so an entry keeps the address and the old value side by side, packed to 12 bytes: the
    // trail is written and read back in long runs, and its size is what they cost.
    struct __attribute__((packed)) Entry
    {
        uint32_t* address;
        uint32_t old;
    };

    explicit Trail(int capacity = 15000);

    void Clear()
    {
        m_next = m_entries.get();
        m_marks.clear();
    }
    int Count() const { return static_cast<int>(m_next - m_entries.get()); }
    void Mark()
    {
        if (m_next == m_end)
            Grow();
        m_marks.push_back(Count());
        *m_next++ = Entry{nullptr, 0};
    }
    void LogWord(uint32_t* address)
    {
        if (m_next == m_end)
            Grow();
        *m_next++ = Entry{address, *address};
    }
    void WriteLogged(uint32_t* address, uint32_t value)
    {
        LogWord(address);
        *address = value;
    }
    // Any 4-byte field (int, unsigned, the board's 32-bit flags).
    template <typename T>
    void Log(T& field)
    {
        static_assert(sizeof(T) == 4, "the trail logs 32-bit words");
        LogWord(reinterpret_cast<uint32_t*>(&field));
    }
    template <typename T, typename V>
    void Write(T& field, V value)
    {
        Log(field);
        field = static_cast<T>(value);
    }
    void Log2(uint32_t* address) { LogWord(address); LogWord(address + 1); }
    void Log3(uint32_t* address) { LogWord(address); LogWord(address + 1); LogWord(address + 2); }

    // Logging many words in a row: Open makes room for n entries and gives the first free
    // one; the caller fills them in order and hands back the next free one with Close. In
    // between nothing else may log or move the trail.
    Entry* Open(int n)
    {
        // The room is compared in bytes: a count of 12-byte entries would take a division.
        const std::ptrdiff_t room = reinterpret_cast<const char*>(m_end) - reinterpret_cast<const char*>(m_next);
        if (room <= static_cast<std::ptrdiff_t>(n) * static_cast<std::ptrdiff_t>(sizeof(Entry)))
            ReserveFree(n, n + 8000);
        return m_next;
    }
    void Close(Entry* next) { m_next = next; }

    // Restores the words written since the last mark, newest first, and removes the mark.
    void Rewind();
    // Restores the words written since Count() was count, newest first. Requires: no mark
    // was set since.
    void RewindTo(int count);
    // Logged addresses in [oldStart, oldEnd) move by newStart - oldStart.
    void Relocate(const void* oldStart, const void* oldEnd, const void* newStart);
    // When fewer than extra entries are free, grows by growth entries or, when more, by the
    // capacity held, so that a long line of moves costs copies linear in its entries.
    void ReserveFree(int extra, int growth);
    int Capacity() const { return m_capacity; }

private:
    void Grow() { ReserveFree(1, 8000); }

    int m_capacity;
    std::unique_ptr<Entry[]> m_entries;
    // The next free entry and the end of the room: kept as pointers, which the words the
    // trail restores cannot alias, so runs of logged writes need not read them again.
    Entry* m_next;
    Entry* m_end;
    // Where each mark stands, oldest first, so that a rewind knows its end before it starts.
    std::vector<int32_t> m_marks;
};

// The storage of a list inside a TrailPool: length, capacity and start index.
struct PoolListData
{
    int32_t count = 0;
    int32_t capacity = 0;
    int32_t start = 0;
};

// A pool of words whose every change is logged on a trail; lists in it double their area
// when full. Growth of the pool relocates the trail's addresses into it.
class TrailPool
{
public:
    TrailPool(int capacity, Trail& trail);

    void Clear() { m_top = 0; }
    // A fresh area of n words (logged, so undo gives it back).
    int32_t Allocate(int n)
    {
        m_trail.Log(m_top);
        if (m_top + n > m_words.Capacity())
            MakeRoom(n);
        const int32_t start = m_top;
        m_top += n;
        return start;
    }
    // An area given at reset, not logged.
    int32_t AllocateUnlogged(int n);

    uint32_t At(const PoolListData& list, int i) const { return m_words[list.start + i]; }
    const uint32_t* Begin(const PoolListData& list) const { return m_words.Data() + list.start; }
    bool Contains(const PoolListData& list, uint32_t value) const
    {
        return Find(m_words.Data() + list.start, list.count, value) >= 0;
    }
    // Appends unless present.
    void Include(PoolListData& list, uint32_t value)
    {
        if (!Contains(list, value))
            Append(list, value);
    }
    void Append(PoolListData& list, uint32_t value)
    {
        if (list.count >= list.capacity)
            Grow(list);
        // The slot above count may still hold an entry that an Exclude of this move moved down
        // and that undo brings back into the list, so it is logged like every other write.
        m_trail.WriteLogged(&m_words[list.start + list.count], value);
        m_trail.Write(list.count, list.count + 1);
    }
    // Moves the last entry into the place of value; false when absent.
    bool Exclude(PoolListData& list, uint32_t value)
    {
        uint32_t* w = m_words.Data() + list.start;
        const int i = Find(w, list.count, value);
        if (i < 0)
            return false;
        if (i != list.count - 1)
            m_trail.WriteLogged(&w[i], w[list.count - 1]);
        m_trail.Write(list.count, list.count - 1);
        return true;
    }
    // The same value appended to, or excluded from, many lists: lists[stride * k] for every
    // entry k of keys, in the order of keys, with the trail's room taken once. An append logs
    // only the count, so lists edited by AppendToEach lose entries only through
    // ExcludeFromEach, which logs every slot that undo brings back.
    void AppendToEach(PoolListData* lists, int stride, const PoolListData& keys, uint32_t value);
    // Appends written in place between the trail's Open and Close, as AppendToEach writes
    // them (only counts are logged): one to the list, with next the trail's next free entry
    // and words the pool's words, in a run of at most room appends. A full list grows, which
    // may move the pool and the trail: both are found again.
    void AppendInRun(PoolListData& list, uint32_t value, Trail::Entry*& next, uint32_t*& words, int room)
    {
        const int32_t count = list.count;
        if (count >= list.capacity)
        {
            m_trail.Close(next);
            Grow(list);
            next = m_trail.Open(room);
            words = m_words.Data();
        }
        *next++ = Trail::Entry{reinterpret_cast<uint32_t*>(&list.count), static_cast<uint32_t>(count)};
        words[list.start + count] = value;
        list.count = count + 1;
    }
    void ExcludeFromEach(PoolListData* lists, int stride, const PoolListData& keys, uint32_t value);
    // ExcludeFromEach written between the trail's Open and Close, with next the trail's next
    // free entry and room for three entries a key, so that several runs share one Open. The
    // pool never moves.
    void ExcludeInRun(PoolListData* lists, int stride, const PoolListData& keys, uint32_t value, Trail::Entry*& next);
    // Single edits of such lists, made and logged as those two make them.
    void AppendCounted(PoolListData& list, uint32_t value)
    {
        if (list.count >= list.capacity)
            Grow(list);
        m_words[list.start + list.count] = value;
        m_trail.Write(list.count, list.count + 1);
    }
    // Drops value from the list as ExcludeFromEach does when stays is false; otherwise leaves
    // the list as dropping value and appending it again would: value goes last and the last
    // entry takes its place. The same steps either way, without a branch on stays. False,
    // with nothing done, when value is not in the list; the pool never moves.
    bool DropOrMoveLast(PoolListData& list, uint32_t value, bool stays)
    {
        uint32_t* w = m_words.Data() + list.start;
        const int32_t count = list.count;
        const int found = Find(w, count, value);
        if (found < 0)
            return false;
        const int32_t last = count - 1;
        const uint32_t moved = w[last];
        Trail::Entry* e = m_trail.Open(3);
        e[0] = Trail::Entry{w + last, moved};
        e[1] = Trail::Entry{w + found, value};
        e += 1 + (found != last);
        *e = Trail::Entry{reinterpret_cast<uint32_t*>(&list.count), static_cast<uint32_t>(count)};
        e += !stays;
        m_trail.Close(e);
        w[found] = moved;
        w[last] = stays ? value : moved;
        list.count = count - !stays;
        return true;
    }
    // Logged edits of a list: emptying it, one entry replaced, entry i removed (the last
    // entry takes its place), entry i written or only logged.
    void Clear(PoolListData& list);
    bool Replace(PoolListData& list, uint32_t oldValue, uint32_t newValue);
    void RemoveAt(PoolListData& list, int i);
    // Removes the last entry and gives it. Requires: the list is not empty.
    uint32_t TakeLast(PoolListData& list)
    {
        const uint32_t value = m_words[list.start + list.count - 1];
        m_trail.Write(list.count, list.count - 1);
        return value;
    }
    void SetLogged(PoolListData& list, int i, uint32_t value);
    // The list's entries become values[0..n): each slot written is logged, the count once.
    void Assign(PoolListData& list, const uint32_t* values, int n)
    {
        while (list.capacity < n)
            Grow(list);
        Trail::Entry* e = m_trail.Open(n + 1);
        const int32_t count = list.count;
        if (count != n)
        {
            *e++ = Trail::Entry{reinterpret_cast<uint32_t*>(&list.count), static_cast<uint32_t>(count)};
            list.count = n;
        }
        // Whether a slot changes is not to be guessed: every slot's entry is written and
        // kept only when the slot changes.
        uint32_t* w = m_words.Data() + list.start;
        for (int i = 0; i < n; ++i)
        {
            const uint32_t old = w[i];
            *e = Trail::Entry{w + i, old};
            e += old != values[i];
            w[i] = values[i];
        }
        m_trail.Close(e);
    }
    // Words of the pool, for lists written in place: the pointer holds until the pool
    // next grows.
    uint32_t* WordsAt(int32_t start) { return m_words.Data() + start; }
    // Gives the list room for n words; when it grows, its entries move along (logged).
    void EnsureRoom(PoolListData& list, int n)
    {
        while (list.capacity < n)
            Grow(list);
    }
    // Moves the list to the area of capacity words at start, taken with Allocate in this unit,
    // with n entries written there in place: its old area keeps its words for undo, so only
    // the list's place, room and count are logged, between the trail's Open and Close with
    // next its next free entry and room for three entries. The room and the count are logged
    // only when they change, without a branch on it.
    void MoveToAreaInRun(PoolListData& list, int32_t start, int capacity, int n, Trail::Entry*& next)
    {
        Trail::Entry* e = next;
        e[0] = Trail::Entry{reinterpret_cast<uint32_t*>(&list.start), static_cast<uint32_t>(list.start)};
        e[1] = Trail::Entry{reinterpret_cast<uint32_t*>(&list.capacity), static_cast<uint32_t>(list.capacity)};
        e += 1 + (list.capacity != capacity);
        *e = Trail::Entry{reinterpret_cast<uint32_t*>(&list.count), static_cast<uint32_t>(list.count)};
        e += list.count != n;
        next = e;
        list.start = start;
        list.capacity = capacity;
        list.count = n;
    }
    void LogEntry(PoolListData& list, int i) { m_trail.LogWord(&m_words[list.start + i]); }
    // An empty list with room for capacity words, taken at reset without logging.
    void Reserve(PoolListData& list, int capacity);

    Trail& GetTrail() { return m_trail; }
    int Top() const { return m_top; }
    int Capacity() const { return m_words.Capacity(); }

private:
    // The first i < count with w[i] == value, or -1. The lists searched are short and the
    // place unpredictable, so four words are compared at a time: the words read past count
    // lie in the pool (the word array keeps spare words at its end) and are not counted.
    static int Find(const uint32_t* w, int count, uint32_t value)
    {
#ifdef __SSE2__
        // A word past count that matches comes after every entry of its group of four, so
        // the first match of a group is an entry unless it lies past count.
        const __m128i needle = _mm_set1_epi32(static_cast<int>(value));
        for (int j = 0; j < count; j += 4)
        {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(w + j));
            const unsigned hits =
                static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(v, needle))));
            if (hits != 0)
            {
                const int i = j + __builtin_ctz(hits);
                return i < count ? i : -1;
            }
        }
        return -1;
#else
        for (int j = 0; j < count; ++j)
            if (w[j] == value)
                return j;
        return -1;
#endif
    }
    // Moves a full list to a fresh area of twice its room.
    void Grow(PoolListData& list);
    // Grows the words so that n more fit above the top; the trail's addresses follow.
    void MakeRoom(int n);

    WordArray m_words;
    Trail& m_trail;
    int32_t m_top = 0;
};

inline void TrailPool::AppendToEach(PoolListData* lists, int stride, const PoolListData& keys, uint32_t value)
{
    // The keys' list is not one of the lists edited, so its place in the pool stays (only
    // the pool's own move on growth shifts it).
    const int n = keys.count;
    const int32_t keyStart = keys.start;
    Trail::Entry* e = m_trail.Open(n);
    uint32_t* words = m_words.Data();
    const uint32_t* key = words + keyStart;
    for (int i = 0; i < n; ++i)
    {
        PoolListData& list = lists[stride * static_cast<int>(key[i])];
        const int32_t count = list.count;
        if (count >= list.capacity)
        {
            // Growing logs and may move the pool: the trail is handed back first.
            m_trail.Close(e);
            Grow(list);
            e = m_trail.Open(n - i);
            words = m_words.Data();
            key = words + keyStart;
        }
        // Only the count is logged: every edit of these lists that drops entries logs the
        // slots that undo brings back into the list.
        *e++ = Trail::Entry{reinterpret_cast<uint32_t*>(&list.count), static_cast<uint32_t>(count)};
        words[list.start + count] = value;
        list.count = count + 1;
    }
    m_trail.Close(e);
}

inline void TrailPool::ExcludeFromEach(PoolListData* lists, int stride, const PoolListData& keys, uint32_t value)
{
    Trail::Entry* e = m_trail.Open(3 * keys.count);
    ExcludeInRun(lists, stride, keys, value, e);
    m_trail.Close(e);
}

inline void TrailPool::ExcludeInRun(PoolListData* lists, int stride, const PoolListData& keys, uint32_t value,
                                    Trail::Entry*& next)
{
    const int n = keys.count;
    Trail::Entry* e = next;
    uint32_t* const words = m_words.Data();
    const uint32_t* const key = words + keys.start;
    for (int i = 0; i < n; ++i)
    {
        PoolListData& list = lists[stride * static_cast<int>(key[i])];
        const int32_t count = list.count;
        uint32_t* w = words + list.start;
        const int found = Find(w, count, value);
        if (found < 0)
            continue;
        // The last slot is logged as well as the one it moves into: AppendToEach may write
        // over it without logging. When they are the same slot, it is logged twice with the
        // same word: the run then takes three entries a list whatever the place, so that where
        // the next list's entries go does not wait for this list's search.
        const int32_t last = count - 1;
        const uint32_t moved = w[last];
        e[0] = Trail::Entry{w + last, moved};
        e[1] = Trail::Entry{w + found, value};
        e[2] = Trail::Entry{reinterpret_cast<uint32_t*>(&list.count), static_cast<uint32_t>(count)};
        e += 3;
        w[found] = moved;
        list.count = last;
    }
    next = e;
}

// A list in a TrailPool, for owners outside a board's block records.
struct PoolList
{
    TrailPool* pool = nullptr;
    PoolListData data;

    bool Include(uint32_t value) { bool had = pool->Contains(data, value); if (!had) pool->Append(data, value); return !had; }
    void Append(uint32_t value) { pool->Append(data, value); }
    bool Exclude(uint32_t value) { return pool->Exclude(data, value); }
    int Count() const { return data.count; }
    uint32_t operator[](int i) const { return pool->At(data, i); }

    bool Contains(uint32_t value) const { return pool->Contains(data, value); }
    void Clear() { pool->Clear(data); }
    bool Replace(uint32_t oldValue, uint32_t newValue) { return pool->Replace(data, oldValue, newValue); }
    void RemoveAt(int i) { pool->RemoveAt(data, i); }
    void SetLogged(int i, uint32_t value) { pool->SetLogged(data, i, value); }
    void LogEntry(int i) { pool->LogEntry(data, i); }
    // Builds the list empty in p with room for capacity words (not logged).
    void Reserve(TrailPool& p, int capacity) { pool = &p; p.Reserve(data, capacity); }
    const uint32_t* begin() const { return pool->Begin(data); }
    const uint32_t* end() const { return pool->Begin(data) + data.count; }
};
