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

// Thrown (as this integer) by the search to abandon a whole solve; the solve entry catches it.
inline constexpr int kSolverAbandon = 1;
[[noreturn]] inline void AbandonSolve() { throw kSolverAbandon; }
