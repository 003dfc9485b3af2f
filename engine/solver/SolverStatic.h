// The static tests of the solver: whether the attacker has already won a problem (the static
// attack test) and whether the defender's targets already live (the static life test), both
// without a search. They play trial moves only on private copies or take them back at once.
#pragma once

#include "engine/solver/SolverBoard.h"
#include "engine/solver/SolverRecords.h"
#include "engine/solver/SolverSets.h"

#include <cstdint>

// The static attack test's answer. result 1 to 3: the defender lives; 4 and 10: it is lost
// (10 also when no inner chain, or no area of three or more boundary cells, is left).
struct SolverStaticAttack
{
    uint8_t result = 0;
    SolverPointList<10> moves;  // the eye-region play-out; the callers use its first move
    uint8_t tag = 0;            // 1: the life rests on a capture
    bool whiteKo = false;       // set for the attacker's colour when its win rests on a ko
    bool blackKo = false;
};

// Whether the attacker has already won, judged from the problem as the region scan left it.
// level 1 skips the eye-region play-out and the broken-pair rule; wallPointsShortcut makes a
// problem with wall points count as alive at once. wall may be null (no wall board). The
// position is only read: the play-out runs on a private copy.
SolverStaticAttack StaticAttackTest(int sideToMove, const SolverProblem& problem, SolverPosition& position,
                                    const SolverWallBoard* wall, int level, bool wallPointsShortcut);

// The boundary cells (area code 3) connected to start, and the cells around them whose code is
// not 3 (at most 120), both in the order the walk finds them. A new walk on SolverMarks.
void CollectAreaRegion(const SolverPackedBoard& area, SolverPoint start, SolverPointList<>& region,
                       SolverPointList<120>& border);
