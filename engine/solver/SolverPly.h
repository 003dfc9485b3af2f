// The records of the main search that the node expansion, the trial and the repetition
// judgement read and write: one ply record per ply on a stack of 64 (plies -1 to 62), the
// distance board of refuting moves and the repetition flags.
#pragma once

#include "engine/solver/SolverBoard.h"
#include "engine/solver/SolverRecords.h"

#include <array>
#include <cstdint>
#include <memory>

inline constexpr int kSolverPlyRecords = 64;  // plies -1 to 62: record p + 1 holds ply p
inline constexpr int kSolverMaxPly = 62;
inline constexpr int kSolverMoveEntries = 141;  // entries 0 to 140; the search uses 1 to 140
inline constexpr int kSolverRefutations = 5;

struct SolverMoveEntry
{
    SolverPoint point;  // the pass point stands for a pass
    uint8_t tag = 0;
};

struct SolverPly
{
    uint32_t hashKey = 0;  // the position's key after this ply's move
    int16_t captureBalance = 0;
    int8_t koBalance = 0;
    SolverPoint koPoint;  // the pass point when no ko is set
    uint8_t storable = 0;
    uint8_t unsure = 0;  // the result below was cut by the depth limit
    SolverProblem* problem = nullptr;  // the problem after this ply's move; owned by SolverPlyStack
    int16_t current = 0;
    int16_t count = 0;
    int16_t width = 0;
    int16_t extraCount = 0;
    uint8_t quickRefutations = 0;
    uint8_t refutationCount = 0;
    SolverPoint refutations[kSolverRefutations];
    uint8_t childRefutationCount = 0;
    SolverPoint childRefutations[kSolverRefutations];
    SolverMoveEntry moves[kSolverMoveEntries];
    int16_t reservedFront = 0;
    uint32_t leafCount = 0;
    uint8_t depth = 0;
    uint8_t koFlagWhite = 0;  // White lost below this ply in a way that rests on a ko
    uint8_t koFlagBlack = 0;
};

// The ply stack of one solve with the problems it owns: a problem is allocated the first time
// its ply is entered and freed with the stack, also when a solve is abandoned.
class SolverPlyStack
{
public:
    SolverPly& Record(int ply) { return m_plies[ply + 1]; }
    const SolverPly& Record(int ply) const { return m_plies[ply + 1]; }
    SolverPly* Records() { return m_plies.data(); }

    // The problem of ply (1 to 62), made on first use.
    SolverProblem& ProblemOf(int ply);
    // Ply 0 reads the caller's problem.
    void SetRootProblem(SolverProblem& problem) { Record(0).problem = &problem; }
    // Forgets every ply's problem pointer; the problems stay allocated for reuse.
    void ForgetProblems();

private:
    std::array<SolverPly, kSolverPlyRecords> m_plies{};
    std::array<std::unique_ptr<SolverProblem>, kSolverPlyRecords> m_problems;
};

// Repetitions met in the current solve, and whether the main search has reversed the verdict
// for a re-solve. Cleared by the main search at the start of a solve.
extern uint8_t SolverPlainRepetitionSwapped;
extern uint8_t SolverPlainRepetitionSeen;
extern uint8_t SolverKoRepetitionSwapped;
extern uint8_t SolverKoRepetitionSeen;

void ClearSolverRepetitionFlags();

// Whether the position reached at ply (key, koBalance) repeats one of an earlier ply of the
// same side, and if so whether side loses the repetition (loses) and where (repeatPly; an
// immediate ko return writes no repeatPly). plies is the stack's record array (record p + 1
// holds ply p). A plain repetition is the attacker's; one with a changed ko balance goes to
// the side it favours. The Swapped flags reverse the verdicts.
bool CheckSolverRepetition(const SolverPly* plies, uint32_t key, int8_t koBalance, int ply, int side, int attacker,
                           uint8_t& loses, uint8_t& repeatPly);

// The start values of an outcome.
void ClearSolverResult(SolverOutcome& outcome);
