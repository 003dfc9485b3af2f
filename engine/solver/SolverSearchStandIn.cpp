// Temporary set-up and search: they find nothing to solve, so every solve reports "not solved".
#include "engine/solver/SolverSearch.h"

// TODO: replaced by the region builder and region scan (problem set-up), which derive the
// wall, the inner and attacker chains, the area and the candidates.
void PrepareSolverProblem(const SolverPosition&, SolverProblem& problem, SolverWallList& wallList, uint32_t& status,
                          uint8_t, const SolverChainSet<>&)
{
    FreeSolverList(wallList);
    problem.wallChains.Clear();
    problem.innerChains.Clear();
    problem.attackerChains.Clear();
    status = 0;
}

// TODO: replaced by the side preparation, which fills the outside of an open problem.
void PrepareSolverSide(SolverPosition&, SolverProblem&, SolverWallList&, uint8_t& ok, int32_t)
{
    ok = 0;
}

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
