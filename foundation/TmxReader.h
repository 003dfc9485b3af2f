// Walks the translation units of a TMX translation memory: tmx, body, tu, tuv with seg, note.
// Other elements are passed over. Shared by the UI table and the game-information pool.
#pragma once

#include "foundation/WideString.h"

#include <functional>
#include <utility>
#include <vector>

struct TmxUnit
{
    // The tuid attribute; 0 when absent or not a number.
    int id = 0;
    // (language index, text) of each seg, in file order. A tuv whose language code is
    // unknown gives none: its text must not pass for English.
    std::vector<std::pair<int, WideString>> texts;
    bool hasNote = false;
    WideString note;
};

enum class TmxStatus
{
    Read,
    // Missing, unreadable, or no tmx element in it.
    NotFound,
    // Found damaged: the units that read were passed on, a damaged unit was skipped, and
    // damage that could not be passed over ended the reading. The user is told once, by an
    // error message in the pending queue naming the file and the line; no failure report.
    Damaged,
};

// Calls onUnit for every tu of the file.
TmxStatus ReadTmxUnits(const WideString& path, const std::function<void(const TmxUnit&)>& onUnit);
