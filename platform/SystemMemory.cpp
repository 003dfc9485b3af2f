/*
 * Scans the kernel's memory table line by line and turns two of its kB figures into bytes and a
 * load percentage, writing the caller's struct only on success.
 */
#include "platform/SystemMemory.h"

#include <cstdio>
#include <cstring>

bool GetMemoryStatus(MemoryStatus& status)
{
    // MemAvailable counts reclaimable caches, which is what "available" means to a reader.
    FILE* file = std::fopen("/proc/meminfo", "r");
    if (!file)
        return false;
    unsigned long long totalKb = 0;
    unsigned long long availableKb = 0;
    char line[256];
    while (std::fgets(line, sizeof line, file))
    {
        unsigned long long value = 0;
        if (std::sscanf(line, "MemTotal: %llu kB", &value) == 1)
            totalKb = value;
        else if (std::sscanf(line, "MemAvailable: %llu kB", &value) == 1)
            availableKb = value;
    }
    std::fclose(file);
    // A table without a total counts as unreadable, which also keeps the division below from
    // dividing by zero.
    if (totalKb == 0)
        return false;
    status.availableBytes = availableKb * 1024;
    // 16000 kB in total with 4000 kB available gives 100 - 25 = 75.
    status.loadPercent = static_cast<int>(100 - availableKb * 100 / totalKb);
    return true;
}
