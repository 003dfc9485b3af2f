// A counted set of 64-bit position keys: the board's repetition test keeps the key of every
// earlier position in one, so that asking whether a position came before costs the same however
// long the game is. Open addressing with linear probing; no allocation while it has room.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class PositionKeyCounts
{
public:
    void Clear();
    void Add(uint64_t key);
    // Takes one count of the key away. Requires: the key was added more often than removed.
    void Remove(uint64_t key);
    bool Contains(uint64_t key) const;
    // Distinct keys held.
    int Size() const { return m_used; }

private:
    struct Slot
    {
        uint64_t key;
        uint32_t count; // 0: the slot is free
    };

    size_t Home(uint64_t key) const;
    // The slot holding the key, or the free slot where the probe for it ends.
    size_t Find(uint64_t key) const;
    void Grow();

    std::vector<Slot> m_slots; // a power of two in size, at most half used
    int m_used = 0;
};
