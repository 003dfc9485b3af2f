// Library statistics of a position: runs a position search to its end and gathers how many
// games reach the position, which moves came next and how often, how the players of each
// move fared, in which years, how often the game went elsewhere, and the stones around the
// area in the matched games. ShowResults turns the numbers into a caption, letter labels on
// the follow-up points and per-point context values, written through LibraryViewWriter.
#pragma once

#include <cstdint>
#include <vector>

#include "board/PointSet.h"
#include "foundation/WideString.h"
#include "records/GamesArray.h"
#include "records/Node.h"

class GameGroup;

// What the statistics write into a board's display data; the display implements it.
class LibraryViewWriter
{
public:
    virtual ~LibraryViewWriter() = default;
    virtual void SetCaption(const WideString& caption) = 0;
    // The next unused label letter, capitals first.
    virtual char16_t NextFreeLetter() = 0;
    virtual void SetLabel(int point, const WideString& text) = 0;
    virtual void SetValue(int point, int value) = 0;
    // Shades exactly the points of area (the area that was searched).
    virtual void ShadeArea(const PointSet& area) = 0;
};

class LibraryMatcher
{
public:
    // One matched position: its node, whether White played the continuation (or, without
    // one, was to play) and whether the match was colour-swapped.
    struct Entry
    {
        Node node;
        bool white;
        bool swapped;
    };

    LibraryMatcher();
    virtual ~LibraryMatcher() = default;

    // True when at least one position matched. minRank 0 for none, maxTimeMs 0 for no limit;
    // matchList (may be null) receives the matched positions.
    bool Run(GamesArray& games, const PositionPattern& pattern, const PointSetPair& currentStones, int colourToPlay,
             bool swapColors, bool followUp, bool showContext, bool allGames, int minRank, int maxTimeMs,
             GameGroup* matchList);
    void ShowResults(LibraryViewWriter& view) const;
    // Adds the games of the point's continuations that their mover won or lost.
    void CountResults(int point, int& won, int& lost) const;

    int matchCount = 0;
    int tenukiCount = 0;
    int elapsedMs = 0;
    int minYear = 0;
    int maxYear = 0;
    bool timedOut = false;
    bool wholeBoard = false;
    int colourToPlay = 1;
    // Per point (0 for matches without a counted continuation).
    std::vector<std::vector<Entry>> followUps;
    std::vector<int> followUpCounts;
    std::vector<int> contextScores;
    // Per point, black and white context stones seen there.
    std::vector<int> contextBlack;
    std::vector<int> contextWhite;

private:
    void Clear();
};

// "Cho (won) vs. Kato (g1)": the game's players from the mover's side.
void FormatGamePlayers(Node root, int mover, WideString& text, bool swapped);
// +3 same point, +2 a neighbour of the eight, +1 elsewhere when the colours agree; -2 when not.
int ContextScore(int boardPoint, int gamePoint, bool sameColour);

// Follow-up points with integer keys (counts, or context scores per game), at most one entry
// per point of the board.
struct LibraryMoveList
{
    int32_t count = 0;
    int points[POINT_ARRAY_SIZE];
    int keys[POINT_ARRAY_SIZE];

    // False, adding nothing, when the list is full.
    bool Append(int point, int key);
};
// Orders the list by key, highest first: a selection sort in which a later entry replaces the
// best of a round only with a strictly higher key.
void SortLibraryMoves(LibraryMoveList& list);
// The nearest stone on the third or fourth line along one side of a corner, beyond the area;
// 0 when none (or stones of both colours).
int FindEdgeContextStone(int corner, int side, int size, const PointSet& area, const PointSetPair& stones, int& colour);

// The last run of the annotation, for the status display.
int LibraryMatchCount();
int LibraryTenukiCount();
bool LibraryTimedOut();
void PublishLibraryRun(const LibraryMatcher& matcher);
