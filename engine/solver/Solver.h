// The life-and-death solver as the engine sees it: one start-up initialisation and one solve
// entry. All solver state is process-wide, so a solve holds the solver's lock from start to
// end and solves never overlap, whatever thread they come from.
#pragma once

#include "engine/solver/SolverRecords.h"
#include "engine/solver/SolverSets.h"

#include <cstdint>

// Start-up, before any worker thread exists: builds the tables for size 19 and the empty
// position. Later calls do nothing.
void InitialiseSolverModule();

struct SolverRequest
{
    int boardSize = 19;
    int16_t cells[kSolverCells] = {};  // stones at x * 21 + y: 1 black, -1 white; other values are ignored
    int sideToMove = 1;                // 1 black, -1 white
    // The only liberty of the last move's stone when that stone is in atari and taking it is
    // ko-illegal for the side to move; the pass point when there is none.
    SolverPoint koPoint;
    SolverPointList<8> targets;        // a stone of each target chain, ordered by the caller
    SolverPointList<> areaPoints;      // points whose chains make up the area chain set
    bool prepareSide = false;          // complete an open side before the search
    int radical = 1;                   // how far the side preparation goes
    int level = 1;                     // heuristic level: 1 accurate, 3 heuristic
    uint32_t timeLimitMs = 0;          // 0: 60000
    uint32_t nodeLimit = 0;            // non-zero: the time limit becomes 600000 ms; stop is still asked
    int16_t depthLimit = 200;          // the search's depth cap (the ply stack holds 62 plies)
    SolverStop* stop = nullptr;
};

struct SolverAnswer
{
    bool decided = false;  // the search finished with the targets living ("l") or dying ("d")
    char result = '?';
    int koLevel = 0;
    int16_t status = 0;
    SolverPointList<kSolverOutcomeMoves> moves;  // the winning line; the pass point stands for a pass
    SolverPointList<8> targets;  // a stone of each target chain the set-up settled on
    int targetColour = 0;
    // The region the answer depends on: the cells whose area code is not 0, and a stone of
    // every wall, inner and attacker chain.
    SolverPackedBoard area;
    SolverPointList<> regionStones;
    uint32_t nodes = 0;
    uint32_t timeUsedMs = 0;
    uint32_t evaluations = 0;
};

// Solves one local problem; true when decided. A board below 7 x 7 (or above 19 x 19) is not
// solved and leaves the solver untouched. A solve the search abandons is not decided and
// leaves the statistics at 0.
bool SolveWithSolver(const SolverRequest& request, SolverAnswer& answer);
