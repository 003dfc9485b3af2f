// A capturing-race question as the engine hands it to the semeai search: the racing blocks,
// the blocks around them, the region the search may play in, the blocks that get the search's
// block flags and the setup stones that close the region. Plain values: copies share nothing.
#pragma once

#include <cstdint>

#include "board/PointSet.h"
#include "foundation/CellList.h"

class MivoBoard;

struct RaceProblem
{
    CellList firstBlocks;   // the racing blocks, sorted when valid; the search takes the first two
    CellList secondBlocks;  // surrounding blocks
    uint32_t blockFlags = 0;  // flags given to the blocks of the flagged pair during the search
    PointSetPair givenRegion;  // per colour, the region the caller gives
    PointSet raceRegion;       // the points the search may play on
    PointSetPair flagged;      // per colour, the points whose blocks get the block flags
    PointSetPair setup;        // per colour, where setup stones go when set up with them
    uint8_t valid = 0;         // every block of both lists still stands
    uint8_t open = 0;          // the flagged sets met, or the race region did not close
    uint8_t reserved = 0;
    uint8_t regionGiven = 0;   // the given region pair is used unchanged
    PositionPattern regionPattern;  // the position of the search; empty when nothing was built

    RaceProblem() = default;
    RaceProblem(MivoBoard& board, const CellList& firstBlocks, const CellList& secondBlocks,
                const PointSetPair& givenRegion, uint32_t blockFlags, bool regionGiven);
    RaceProblem(const RaceProblem& other) = default;
    RaceProblem& operator=(RaceProblem other)
    {
        Swap(other);
        return *this;
    }
    void Swap(RaceProblem& other);

    // No stone of either list stands on an empty point.
    bool BlocksStand(const MivoBoard& board) const;
    // Builds the race region, the flagged and setup pairs and the pattern.
    void BuildRegion(MivoBoard& board);

    // Places the setup stones (when asked), passes for the side not to move and flags the
    // blocks of the flagged pair; TearDown takes all of it back.
    void SetUp(MivoBoard& board, bool withSetupStones) const;
    void TearDown(MivoBoard& board, bool withSetupStones) const;

private:
    void GrowAreas(MivoBoard& board, PointSetPair& areas, const PointSet& fence);
    void CorrectEdges(MivoBoard& board);
};
