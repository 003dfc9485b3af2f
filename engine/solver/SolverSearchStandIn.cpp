// Temporary parts of the main search: the search itself decides nothing, so every solve
// reports "not solved"; the equivalent candidates and the quick trial evaluation that the node
// expansion calls pass everything.
#include "engine/solver/SolverExpand.h"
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

// TODO: replaced by the marking of symmetric and equivalent candidates; until then none is marked.
void PruneEquivalentCandidates(const SolverPosition&, const SolverProblem&, int, SolverCandidateTable&) {}

// TODO: replaced by the quick evaluation of a trial move; until then it never decides.
bool QuickTrialVerdict(SolverTrial&, const SolverPosition&, const SolverProblem&) { return false; }
