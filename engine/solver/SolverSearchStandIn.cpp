// Temporary main search: it decides nothing, so every solve reports "not solved".
#include "engine/solver/SolverSearch.h"

// TODO: replaced by the main search with its ply stack, passes and ko threats.
void SolveLifeAndDeath(int16_t, SolverPosition&, SolverProblem&, SolverWallList&, const SolverHeuristics&,
                       SolverOutcome& outcome, SolverLimits, uint32_t& timeUsed, int16_t& status, SolverStop*,
                       uint32_t&)
{
    outcome = SolverOutcome{};
    outcome.nothingToSolve = 1;
    timeUsed = 0;
    status = 0;
}
