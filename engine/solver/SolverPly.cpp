// The ply stack's problems, the repetition judgement and the outcome reset.
#include "engine/solver/SolverPly.h"

// Keeps the global repetition flags, hands out one problem per ply and judges repeated positions.
// The check raises the Seen flags and lets the Swapped flags reverse its verdict, so stale flags
// would colour the next solve.
uint8_t SolverPlainRepetitionSwapped = 0;
uint8_t SolverPlainRepetitionSeen = 0;
uint8_t SolverKoRepetitionSwapped = 0;
uint8_t SolverKoRepetitionSeen = 0;

SolverProblem& SolverPlyStack::ProblemOf(int ply)
{
    std::unique_ptr<SolverProblem>& owned = m_problems[ply + 1];
    if (!owned)
        owned = std::make_unique<SolverProblem>();
    // Set on every call because ForgetProblems clears the pointer but not the allocation. A reused
    // problem keeps its old contents.
    Record(ply).problem = owned.get();
    return *owned;
}

void SolverPlyStack::ForgetProblems()
{
    for (SolverPly& record : m_plies)
        record.problem = nullptr;
}

void ClearSolverRepetitionFlags()
{
    SolverPlainRepetitionSwapped = 0;
    SolverPlainRepetitionSeen = 0;
    SolverKoRepetitionSwapped = 0;
    SolverKoRepetitionSeen = 0;
}

bool CheckSolverRepetition(const SolverPly* plies, uint32_t key, int8_t koBalance, int ply, int side, int attacker,
                           uint8_t& loses, uint8_t& repeatPly)
{
    // An immediate ko return: the ply before repeated the one before it, and the ko balance
    // has moved since.
    if (ply > 2 && plies[ply - 2].hashKey == plies[ply - 1].hashKey && plies[ply].koBalance != koBalance)
    {
        loses = 0;
        return true;
    }
    int repeated = -1;
    // Record i + 1 holds ply i, so from ply 7 this compares plies 5, 3 and 1 and takes the latest
    // match.
    for (int i = ply - 2; i > 0; i -= 2)
        if (plies[i + 1].hashKey == key)
        {
            repeated = i;
            break;
        }
    if (repeated < 0)
        return false;
    repeatPly = static_cast<uint8_t>(repeated);
    // If the balance was 1 and is now 0, side 1 gets d = 1 and wins, unless the verdict is
    // swapped.
    int d = (plies[repeated + 1].koBalance - koBalance) * side;
    int winner = d > 0 ? side : d < 0 ? -side : attacker;
    if (d != 0)
        SolverKoRepetitionSeen = 1;
    else
        SolverPlainRepetitionSeen = 1;
    bool sideLoses = winner != side;
    if ((SolverKoRepetitionSwapped && d != 0) || (SolverPlainRepetitionSwapped && d == 0))
        sideLoses = !sideLoses;
    loses = sideLoses ? 1 : 0;
    return true;
}

void ClearSolverResult(SolverOutcome& outcome) { outcome = SolverOutcome{}; }
