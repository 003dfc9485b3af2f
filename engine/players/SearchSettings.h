// The settings of one run of the local search: how deep it goes, how many moves of each colour
// it looks at per depth, its basic importance and a word of mode flags. Levels are numbered
// from 1; each is a small change of a lower one.
#pragma once

#include <cstdint>

// 25 words, in this order.
struct SearchSettings
{
    static constexpr int MAX_DEPTH = 9;

    int32_t depth = 0;
    // Moves of the colour to play at depths 0 to 9 (depth 1 is the top level).
    int32_t ownWidth[MAX_DEPTH + 1] = {};
    // Moves of the opponent at depths 0 to 9.
    int32_t opponentWidth[MAX_DEPTH + 1] = {};
    int32_t basicImportance = 0;
    int32_t flagByte = 0;   // only the low byte is used
    int32_t extraWord = 0;
    int32_t modeFlags = 0;

    bool operator==(const SearchSettings&) const = default;
};
static_assert(sizeof(SearchSettings) == 25 * sizeof(int32_t));

// The lowest and highest level with a record of its own. A level outside is clamped: below 1
// nothing is defined, and from 23 on the depth would pass the deepest level the widths cover.
constexpr int MIN_SEARCH_LEVEL = 1;
constexpr int MAX_SEARCH_LEVEL = 22;

// Fills out for level (clamped into the range above) and returns it. basicTime is the basic
// time of the calling controller (option BasicTime); options GenTopLevel, GenOtherLevel and
// GenOppTopLevel are read at every call.
SearchSettings& GetSearchSettings(int basicTime, SearchSettings& out, int level);
