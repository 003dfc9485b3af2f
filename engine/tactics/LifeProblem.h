// A local life-and-death question as the engine hands it to the life-and-death solver: the
// target blocks, the blocks around them, the area of the group and the region the solver may
// play in, with the attacker wall that closes it. Plain values: copies share nothing.
#pragma once

#include <cstdint>

#include "board/PointSet.h"
#include "foundation/CellList.h"

class MivoBoard;

struct LifeProblem
{
    CellList targets;            // target block points; after a solve, the targets the solver used
    CellList surroundingBlocks;  // blocks around the group; the attacker's seed the wall
    PointSet innerArea;          // the caller's area of the group
    PointSet region;             // the caller's outer area on input, then the points the solver may play on
    int defenderColour = 1;      // colour of the first target's stone; 1 without a target stone
    PointSet wall;               // attacker points around the region, taken as attacker stones
    PointSet virtualDefenderStones;  // region points taken as defender stones
    uint8_t open = 0;            // the region did not close within four growth steps
    uint8_t tooLarge = 0;        // the inside of the region holds more than 40 points
    uint8_t regionGiven = 0;     // the caller's outer area is the region, unchanged
    PositionPattern regionPattern;  // the position the solver sees; empty when nothing was built

    LifeProblem() = default;
    // Takes the defender colour from the first target (marking it touched) and builds the region.
    LifeProblem(MivoBoard& board, const CellList& targets, const CellList& surroundingBlocks,
                const PointSet& innerArea, const PointSet& outerArea, bool regionGiven);
    LifeProblem(const LifeProblem& other) = default;
    LifeProblem& operator=(LifeProblem other)
    {
        Swap(other);
        return *this;
    }
    void Swap(LifeProblem& other);

    int AttackerColour() const { return defenderColour ^ 3; }

    // Grows the region from the inner area until the attacker wall closes it, takes in weak
    // wall blocks whose fate decides the fight, puts the wall around the region, corrects the
    // edge shapes and fills the region pattern. Leaves everything empty when there is nothing
    // to build, and stops early for an open or too large problem.
    void BuildRegion(MivoBoard& board);

private:
    void GrowFromInnerArea(MivoBoard& board);
    void AbsorbWeakWallBlocks(MivoBoard& board);
    bool IsWeakWallBlock(MivoBoard& board, int anchor);
    void CorrectEdges(MivoBoard& board);
    void FillPattern(MivoBoard& board);
};
