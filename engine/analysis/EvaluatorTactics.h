// The tactics manager as the position evaluator and its group records see it: the computer
// player's manager of tactical questions, which may answer them on worker threads. The player
// sits above this layer and implements the interface; nothing here knows its threads.
#pragma once

#include <cstdint>

struct LifeProblem;

class EvaluatorTactics
{
public:
    virtual ~EvaluatorTactics() = default;

    // The two-sided escape status of the block at p as a BlockStatus code, with each colour's
    // key move (keyMoves[0] Black's, [1] White's; NO_MOVE where there is none).
    // Requires: p holds a stone.
    virtual int EscapeStatus(int p, int keyMoves[2]) = 0;
    // The two-sided life-and-death status of a problem as a BlockStatus code (Escaped: the
    // group lives, Captured: it dies), with each colour's key move. With post set the question
    // may be started on the worker threads; without it, only an answer already there is
    // collected. notFinal is set when the answer is not final.
    virtual int LifeStatus(LifeProblem& problem, bool post, int keyMoves[2], bool& notFinal) = 0;
    // Runs the waiting tasks within the budget and returns when they are done. mode is
    // RunWaiting, or FinishOpen to complete answers that were not final.
    virtual void RunTasks(int mode, int32_t budget) = 0;
    // The budget the manager's wait loop gets with each question the analysis starts: the
    // analysis reads it back and hands it to RunTasks.
    virtual void SetBudget(int32_t budget) = 0;
    virtual int32_t Budget() const = 0;

    static constexpr int RunWaiting = 2;
    static constexpr int FinishOpen = 0x102;
};
