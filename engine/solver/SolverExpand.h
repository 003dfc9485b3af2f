// Expansion of one node of the search: candidate moves collected and scored with the heuristic
// words, the most promising tried one move ahead, and either a move that decides the node or an
// ordered move list for the search to walk (best move at the highest index).
#pragma once

#include "engine/solver/SolverBoard.h"
#include "engine/solver/SolverCandidates.h"
#include "engine/solver/SolverEmptyArea.h"
#include "engine/solver/SolverHeuristics.h"
#include "engine/solver/SolverPly.h"
#include "engine/solver/SolverRecords.h"

#include <cstdint>

// Outcome codes of an expansion.
inline constexpr uint8_t kExpandUndecided = 0;
inline constexpr uint8_t kExpandTargetSide = 2;   // decided for the target side
inline constexpr uint8_t kExpandAttacker = 5;     // decided for the attacker
inline constexpr uint8_t kExpandCaptured = 6;     // the target can be captured at once

struct SolverExpansion
{
    uint8_t outcome = kExpandUndecided;
    bool decided = false;
    // A trial left a move undecided (kUndecidedMoveMarker): should the mover lose this node,
    // the loss is no proof.
    bool undecidedMove = false;
};

// Expands the node at ply (1 to 62) with side to move. The move list goes into the ply's record
// of stack; the trials fill the ply's problem. Abandons the solve (AbandonSolve) when the target
// side must answer a wall chain in atari that has no free point left.
SolverExpansion GenerateSolverMoves(SolverPosition& position, SolverProblem& problem, int side, int ply,
                                    const SolverHeuristics& heuristics, SolverWallList& wallList,
                                    const uint8_t distanceBoard[kSolverCells], SolverPlyStack& stack);

// Writes the best candidates into the move list of record, at most maxMoves, stopping at the
// value rules of the heuristic words 39, 43, 47, 54 and 55.
void SelectSolverMoves(const SolverPosition& position, const SolverProblem& problem, const SolverCandidateTable& table,
                       int side, const SolverHeuristics& heuristics, SolverPly& record);

// What one candidate trial reads and writes.
struct SolverTrial
{
    SolverPoint move;
    SolverPoint parentMove;
    int parentWallCode = -1;
    int side = 0;
    int ply = 0;
    bool away = false;
    SolverEmptyArea* area = nullptr;
    SolverCandidate* candidate = nullptr;
    uint8_t* tag = nullptr;
    // Outputs.
    bool done = false;
    bool undecided = false;  // marked kUndecidedMoveMarker
    bool tableHit = false;
    uint8_t outcome = 0;
    SolverPoint kept;       // a move that goes with a stored marker
    SolverPoint tableMove;  // the table's move for the new position (pass: none)
};

// Tries the candidate one move ahead on a copy of the position; writes the ply's problem, the
// node's depth and ko flags in record (the ply's own), and the candidate's value and trial fields.
void TrySolverMove(SolverTrial& trial, const SolverPosition& position, SolverProblem& problem, SolverProblem& next,
                   SolverWallList& wallList, SolverPlyStack& stack, const SolverHeuristics& heuristics);

// True when p is not worth playing for colour: an own eye filled inside a safe shape, or an
// attacker stone beside nothing but safe own chains. wallCodes: the newest wall board's codes.
bool FilterSolverMove(SolverPoint p, const SolverPosition& position, int colour, const SolverProblem& problem,
                      const uint8_t wallCodes[kSolverCells]);

// Marks the candidates that cannot give anything new: mirror images of others in a symmetric
// local position (-30000), the same move as another (-30001), or one dominated by another of the
// same value and chains (-30002); each marked candidate links to the one that stands for it.
void PruneEquivalentCandidates(const SolverPosition& position, const SolverProblem& problem,
                               const uint8_t wallCodes[kSolverCells], SolverCandidateTable& table);

