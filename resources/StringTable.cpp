#include "resources/StringTable.h"

#include <algorithm>
#include <iterator>

namespace {

struct Entry
{
    int id;
    const char* text;
};

// TODO: replaced by the table generated from resources/strings.
const Entry kEntries[] = {
    {501, "Illegal position: a block has no liberties."},
};

} // namespace

const char* FindStringTableText(int id)
{
    auto it = std::lower_bound(std::begin(kEntries), std::end(kEntries), id,
                               [](const Entry& e, int value) { return e.id < value; });
    return it != std::end(kEntries) && it->id == id ? it->text : nullptr;
}
