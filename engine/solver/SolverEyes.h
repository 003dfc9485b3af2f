// Eye shapes of the static life test: the classifier of small shapes (the attacker's stones in
// an eye region, or the region's points) and the local play-out that values one eye region.
#pragma once

#include "engine/solver/SolverBoard.h"
#include "engine/solver/SolverSets.h"

#include <cstdint>

struct SolverEyeShape
{
    bool settled = false;       // S: the shape's verdict is fixed
    bool libertyBound = false;  // L: the verdict depends on the defender chain's outside liberties
    bool corner = false;        // C: a corner shape
};

// Classifies shape (mode 0: the attacker's stones in a region, counts their attacker
// neighbours; mode 1: the region's points, counts their empty or attacker neighbours).
// chainPoint is a stone of the defender chain whose outside liberties matter ((0, 0): none);
// colour is the attacker's.
SolverEyeShape ClassifyEyeShape(const SolverPointList<>& shape, const uint8_t counts[kSolverCells], int mode,
                                const SolverPosition& position, SolverPoint chainPoint, int colour);

// The liberties of the chain at chainPoint outside the shape (mode 1: the shape's points;
// mode 0: the open area around its first point), counted up to 2.
int CountOutsideLiberties(const SolverPointList<>& shape, int mode, const SolverPosition& position,
                          SolverPoint chainPoint, int colour);

// Counts the empty points of liberties that are not in list, up to 2.
int CountLibertiesNotInList(const SolverPointList<>& list, const SolverPointList<>& liberties,
                            const SolverPosition& position);

// What an eye region gives the defender.
struct SolverEyeValue
{
    int value = 0;  // 1 life (or a failed attack), 2-4 by shape, 9 open, 10 no eye
    SolverPointList<10> moves;  // the play-out; passes as the pass point
    bool koFirst = false;
    bool koSecond = false;
};

// Plays the region out locally, side to move first. The moves stay on position (logged when
// callerFlag is set); the caller takes them back. basePosition is the position of the test
// that compares chains (the same object as position for the life test).
SolverEyeValue EvaluateEyeRegion(int colourToMove, int defender, SolverPosition& position,
                                 SolverPosition& basePosition, const SolverPointList<>& regionPoints,
                                 SolverPoint chainPoint, bool callerFlag);
