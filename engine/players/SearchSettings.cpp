// The per-level settings of the local search.
#include "engine/players/SearchSettings.h"

#include <algorithm>

#include "foundation/Options.h"

namespace {

// Added with |= these combine: 18 | 25 is 27, the flags of level 6. Assigned with = they replace
// what the lower level had.
constexpr int32_t BaseFlags = 18;
constexpr int32_t WideFlags = 25;
constexpr int32_t NarrowFlags = 1;

// Leaves opponentWidth at zero; only Widen gives the opponent moves, and only at depth 1. The own
// widths are filled down to depth 9 whatever depth is, so GetSearchSettings can deepen the record
// without touching them.
SearchSettings Base(int basicTime, int depth)
{
    SearchSettings s;
    s.depth = depth;
    s.ownWidth[1] = GenTopLevel();
    for (int d = 2; d <= SearchSettings::MAX_DEPTH; ++d)
        s.ownWidth[d] = GenOtherLevel();
    s.basicImportance = basicTime;
    s.modeFlags = BaseFlags;
    return s;
}

// Depths 3 to 9 of both colours get half the moves; depth 2 keeps its width.
void Halve(SearchSettings& s)
{
    for (int d = 3; d <= SearchSettings::MAX_DEPTH; ++d)
    {
        // Integer division rounds down: a width of 5 becomes 2, and 1 becomes 0.
        s.ownWidth[d] /= 2;
        s.opponentWidth[d] /= 2;
    }
}

void Widen(SearchSettings& s)
{
    s.ownWidth[1] += 4;
    if (GenOppTopLevel())
        s.opponentWidth[1] += 2;
}

// Levels 1 to 16, each from the base or from a lower level.
SearchSettings DefinedLevel(int basicTime, int level)
{
    // A level built on another starts from a finished copy, so a change to level 9 or 10 also
    // reaches 11, 12 and 13. The recursion ends because each case asks for a lower level.
    SearchSettings s;
    switch (level)
    {
    case 5:
        s = Base(basicTime, 3);
        Halve(s);
        break;
    case 6:
    case 8:
        s = DefinedLevel(basicTime, level - 1);
        s.modeFlags |= WideFlags;
        break;
    case 7:
        s = DefinedLevel(basicTime, 6);
        s.ownWidth[1] += 2;
        break;
    case 9:
        s = Base(basicTime, 3);
        break;
    case 10:
        s = DefinedLevel(basicTime, 9);
        s.modeFlags |= WideFlags;
        break;
    case 11:
        s = DefinedLevel(basicTime, 10);
        // Widen touches only depth 1 and Halve only depths 3 and up, so their order does not
        // matter.
        Widen(s);
        Halve(s);
        s.modeFlags = NarrowFlags;
        break;
    case 12:
        s = DefinedLevel(basicTime, 10);
        Widen(s);
        break;
    case 13:
        s = DefinedLevel(basicTime, 12);
        s.modeFlags = WideFlags;
        break;
    case 14:
        s = Base(basicTime, 5);
        Halve(s);
        s.modeFlags = NarrowFlags;
        break;
    case 15:
        s = Base(basicTime, 5);
        s.modeFlags = NarrowFlags;
        break;
    case 16:
        s = Base(basicTime, 5);
        s.modeFlags = WideFlags;
        break;
    default:  // levels 1 to 4
        s = Base(basicTime, 1);
        break;
    }
    return s;
}

}  // namespace

SearchSettings& GetSearchSettings(int basicTime, SearchSettings& out, int level)
{
    // Clamping comes first and bounds the loop below to two rounds.
    level = std::clamp(level, MIN_SEARCH_LEVEL, MAX_SEARCH_LEVEL);
    // Above 16 a level is the level three below, two plies deeper.
    int extraDepth = 0;
    // Level 22 goes to 19 and then 16, adding 4 plies to a depth of 5, which gives 9, the last
    // depth with a width. Level 17 becomes level 14 with depth 7.
    while (level > 16)
    {
        level -= 3;
        extraDepth += 2;
    }
    out = DefinedLevel(basicTime, level);
    out.depth += extraDepth;
    return out;
}
