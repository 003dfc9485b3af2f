#include "resources/StringTable.h"

#include "resources/StringTableData.h"

#include <algorithm>

const char* FindStringTableText(int id)
{
    const StringTableEntry* end = kStringTable + kStringTableSize;
    const StringTableEntry* it = std::lower_bound(
        kStringTable, end, id, [](const StringTableEntry& e, int value) { return e.id < value; });
    return it != end && it->id == id ? it->text : nullptr;
}
