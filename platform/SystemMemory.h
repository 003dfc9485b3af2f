// The machine's memory figures, for the readers that stop before memory runs out.
#pragma once

#include <cstdint>

struct MemoryStatus
{
    int loadPercent = 0;          // share of physical memory in use, 0 to 100
    uint64_t availableBytes = 0;  // physical memory still available
};

// False when the figures cannot be read.
bool GetMemoryStatus(MemoryStatus& status);
