// IGSPlayerInfo: one player's statistics as the server's answer to "stats" gives them. The
// connection fills it line by line; the user interface copies it out.
#pragma once

#include "foundation/WideString.h"

struct IGSPlayerInfo
{
    WideString name, rating, rank, language;
    int ratedGames = 0, wins = 0, losses = 0;
    WideString idleTime, lastAccessGMT, lastAccessLocal, address, country, registrationDate;
    WideString information, defaults;
    int defaultMainTime = 90, defaultBoardSize = 19, defaultOvertime = 10, defaultOvertimeStones = 25;
    // The line of the answer that lists the player's switches ("Open ... On", "Quiet Off").
    WideString flagsLine;
    // Set when the answer ended.
    bool complete = false;

    // Takes one statistics line: the key is the text before the first ':', the value the
    // rest trimmed. A key that names no field changes nothing.
    void ReadLine(const WideString& key, const WideString& value);
};
