// The candidate table of a node expansion.
#include "engine/solver/SolverCandidates.h"

#include "engine/solver/SolverPlay.h"

void SolverCandidateTable::Fill(const SolverProblem& problem)
{
    for (int i = 0; i < 400; ++i)
        index[i] = 0;
    for (int i = 1; i <= problem.candidates.count; ++i)
    {
        index[problem.candidates[i].x * 20 + problem.candidates[i].y] = static_cast<uint8_t>(i);
        records[i] = SolverCandidate{};
        tags[i] = 0;
    }
}

int AddSolverCandidate(SolverPoint p, const SolverPosition& position, int side, bool noNew, bool testLegal,
                       SolverProblem& problem, SolverCandidateTable& table, int value)
{
    if (!IsOnSolverBoard(p.x, p.y) || position.cells[SolverCellOf(p)] != kSolverEmpty)
        return 0;
    int at = table.IndexOf(p);
    if (at == 0)
    {
        if (noNew || problem.candidates.count >= kSolverCandidateLimit)
            return 0;
        char reason = ' ';
        if (testLegal && !IsLegalSolverMoveWithKo(side, p.x, p.y, position, reason))
            return 0;
        at = ++problem.candidates.count;
        problem.candidates[at] = p;
        table.index[p.x * 20 + p.y] = static_cast<uint8_t>(at);
        table.records[at] = SolverCandidate{};
        table.records[at].value = static_cast<int16_t>(value);
        table.tags[at] = 0;
        return at;
    }
    SolverCandidate& record = table.records[at];
    if (record.value < kSolverMarkerLimit + 1)
        return 0;
    record.value = static_cast<int16_t>(record.value + value);
    return at;
}
