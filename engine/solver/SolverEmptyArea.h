// Empty-area records of a node expansion: for the first candidate met in an open area at the
// edge of the fight, the area's candidates and their distances from the area's two sides, so
// that the expansion can keep the most promising candidate of the area and mark the others.
#pragma once

#include "engine/solver/SolverBoard.h"
#include "engine/solver/SolverCandidates.h"

#include <cstdint>
#include <memory>
#include <vector>

inline constexpr int kEmptyAreaPoints = 40;

struct SolverEmptyArea
{
    uint8_t number = 0;
    uint8_t closed = 0;  // 1 while the area is usable
    uint8_t candidateCount = 0;
    SolverPoint candidatePoints[kEmptyAreaPoints + 1];
    uint8_t distance[kEmptyAreaPoints + 1] = {};  // summed rings from both sides; 100 per side not reached
    uint8_t pointCount = 0;
    SolverPoint points[kEmptyAreaPoints + 1];  // the area's cells in flood order
};

// The records of one expansion, oldest first; they free themselves with the list.
using SolverEmptyAreas = std::vector<std::unique_ptr<SolverEmptyArea>>;

// Fills record (its number already set) from the cell start: floods the open area, where dead
// attacker stones count as open, finds the two sides where it meets the border or living
// attacker stones, and the distances of the area's candidates from them. Every listed
// candidate gets the record's number. False when the area is unusable.
bool BuildEmptyArea(int targetColour, int attackerColour, SolverPoint start, const SolverPosition& position,
                    const uint8_t chainStatus[kSolverChainSlots], const uint8_t wallCodes[kSolverCells],
                    SolverCandidateTable& table, SolverEmptyArea& record);
