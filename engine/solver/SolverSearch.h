// The steps of a solve after the position is loaded: problem set-up, side preparation and the
// main search. Called by the solve entry (Solver.h) under the solve lock.
#pragma once

#include "engine/solver/SolverBoard.h"
#include "engine/solver/SolverHeuristics.h"
#include "engine/solver/SolverRecords.h"

#include <cstdint>

// Builds the problem from the position, the targets already in problem.targets and the area
// chains. status 1 or 2: the problem can be searched.
void PrepareSolverProblem(const SolverPosition& position, SolverProblem& problem, SolverWallList& wallList,
                          uint32_t& status, uint8_t extra, const SolverChainSet<>& areaChains);

// Completes the problem for an open side; ok = 0 when that fails.
void PrepareSolverSide(SolverPosition& position, SolverProblem& problem, SolverWallList& wallList, uint8_t& ok,
                       int32_t radical);

// The main search: decides whether the targets live or die with rootColour to move.
void SolveLifeAndDeath(int16_t rootColour, SolverPosition& position, SolverProblem& problem,
                       SolverWallList& wallList, const SolverHeuristics& heuristics, SolverOutcome& outcome,
                       SolverLimits limits, uint32_t& timeUsed, int16_t& status, SolverStop* stop,
                       uint32_t& nodeCounter);

// Turns the ko summary of a finished solve into the outcome: the result letter at balance 0, the
// farthest balance at which the result turned, the rank of the first result move among ply 1's
// moves (rootMoves[1..rootCount], tried from the top) and the node ratio.
struct SolverMoveEntry;
void FillSolverOutcome(SolverKoSummary& summary, const SolverMoveEntry* rootMoves, int rootCount,
                       SolverOutcome& outcome, int rootColour, int targetColour, uint32_t solveNodes);

// True when both summaries hold the same result at every balance.
bool SameKoOutcomes(const SolverKoSummary& a, const SolverKoSummary& b);

// After a decided solve: extends the outcome's first move into the line both sides play, from
// the transposition table or from nested solves, within the solve's remaining time. Leaves the
// position, the repetition flags and the wall list as it found them.
void PlayOutSolution(int rootColour, SolverPosition& position, SolverProblem problemCopy, SolverWallList& wallList,
                     SolverWallBoard* savedHead, SolverOutcome& outcome, const SolverHeuristics& heuristics,
                     SolverTimer& timer, int16_t& value, int moveLimit, uint32_t timeLimit, uint32_t nodeLimit,
                     uint32_t& nodeCounter, SolverStop* stop);

// Thrown (as this integer) by the search to abandon a whole solve; the solve entry catches it.
inline constexpr int kSolverAbandon = 1;
[[noreturn]] inline void AbandonSolve() { throw kSolverAbandon; }
