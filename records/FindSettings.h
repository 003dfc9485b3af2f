// The settings of a find in the game tree (what to look for and which lines to search),
// kept in the find options so that the find dialog and the find commands share them, and the
// marker table a game record keeps.
#pragma once

#include <cstdint>

#include "foundation/WideString.h"

// What a find looks for. A value type copied into commands.
struct FindSettings
{
    // Property numbers of the finds that are no SGF property.
    static constexpr int FindText = 147;
    static constexpr int FindKoPoints = 153;
    static constexpr int FindBlunders = 154;

    int32_t propertyNumber = 0;
    WideString text;
    uint8_t caseSensitive = 0;
    uint8_t matchEmphasis = 0;
    uint8_t findDouble = 1;
    uint8_t moveAnnotationNext = 1;
    uint8_t rightMove = 0;
    uint8_t wrongMove = 0;

    // Reads every field from the find options. With wrong move on the text ends with one
    // '~', with right move on with one '$'.
    void Load();
    void Save() const;
};

// Where a find looks. A value type.
struct SearchScope
{
    uint8_t mainLineOnly = 0;
    uint8_t variationsOnly = 0;
    uint8_t variationsFirst = 0;
    uint8_t allGames = 1;
    uint8_t moveRangeOn = 0;
    int32_t firstMove = 1;
    int32_t lastMove = 100;

    void Load();
    void Save() const;
};

// 500 marked values with change flags; what the values and the two words mean is the game
// record's business.
class MarkerTable
{
public:
    static constexpr int Slots = 500;

    struct Slot
    {
        uint8_t set = 0;
        int32_t value = 0;
        uint8_t changed = 0;
    };

    // Every slot cleared and marked changed; both words 0.
    void Reset();
    // Stores value in slot; when that changes the slot, it and the slot before it are marked
    // changed. Slots outside 0 to 499 are ignored.
    void Set(int slot, int32_t value);
    void Clear(int slot);
    void ClearAll();
    void SetChanged(int slot, bool changed);

    const Slot& At(int slot) const { return m_slots[slot]; }
    int32_t count = 0;
    int32_t second = 0;

private:
    void MarkChanged(int slot);
    Slot m_slots[Slots];
};
