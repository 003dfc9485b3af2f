// Counts the games named per date, so that games of one day get the letters a, b, c, ...
// 50,000 dates at most; a new date past that is not counted (0), so that no count, and no
// game name made from it, is ever handed out twice.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/WideString.h"

class DateCounter
{
public:
    static constexpr int Slots = 50000;

    DateCounter();
    void Clear();
    // The key of a "YYYY-MM-DD" date: (year x 16 + month) x 32 + day.
    static uint32_t Key(const WideString& date);
    // The date's new count; 0 when the counter is full and does not hold the date.
    int Increment(const WideString& date);
    int IncrementKey(uint32_t key);

private:
    struct Slot
    {
        uint32_t key = 0;
        int count = 0;
    };
    std::vector<Slot> m_slots;
    int m_used = 0;
    int m_last = -1;
};
