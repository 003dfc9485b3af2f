// The tactics questions of the position analysis answered at once on the calling thread, from
// the board's own searches.
// TODO: the computer player's TacticsManager (worker threads, its task list and the tactics
// budget) replaces this stand-in; until it exists every question is answered here and nothing
// waits to run.
#pragma once

#include <memory>

#include "engine/analysis/EvaluatorTactics.h"

class MivoBoard;
class EscapeSearch;

class DirectTactics : public EvaluatorTactics
{
public:
    explicit DirectTactics(MivoBoard& board);
    ~DirectTactics() override;
    DirectTactics(const DirectTactics&) = delete;
    DirectTactics& operator=(const DirectTactics&) = delete;

    // The escape search once with the container to move and, unless that settles it, once
    // with the runner to move.
    int EscapeStatus(int p, int keyMoves[2]) override;
    // The board's life-and-death status of the problem's targets at effort 3; always final.
    int LifeStatus(LifeProblem& problem, bool post, int keyMoves[2], bool& notFinal) override;
    void RunTasks(int mode, int32_t budget) override;
    void SetBudget(int32_t budget) override { m_budget = budget; }
    int32_t Budget() const override { return m_budget; }

private:
    MivoBoard& m_board;
    std::unique_ptr<EscapeSearch> m_escape;
    int32_t m_budget = 0;
};
