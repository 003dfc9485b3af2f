// LifeTacticsTask: the life and death of a group as a tactics task, answered by the
// life-and-death solver: a fast heuristic solve first, then an accurate one with three
// times the time.
#pragma once

#include "engine/players/TacticsTask.h"
#include "engine/tactics/LifeProblem.h"
#include "engine/tactics/PNBoardSearch.h"
#include "engine/tactics/SearchValue.h"

class LifeTacticsTask : public TacticsTask
{
public:
    // The question of problem with colour to move; the task's position is the problem's
    // region.
    LifeTacticsTask(const GoBoard& board, const LifeProblem& problem, int colour, const CellList& hints);
    LifeTacticsTask(const LifeTacticsTask& other) = default;

    std::unique_ptr<Task> Clone() const override;
    // The board matches the task's pattern, or at least the problem region's points that
    // hold no virtual stone.
    bool IsSamePosition(const GoBoard& board) const override;
    // 1 for equal keys, colours, kinds and targets; else 0.
    int IsSameQuestion(const GoBoard& board, const TacticsTask& other, const PointSet* mask) const override;
    bool IsSameRegion(const TacticsTask& other, const GoBoard& board) const override;
    // The hash code of the problem's region pattern.
    HashCode GetKey() const override;
    uint32_t TargetFlags() const override { return 0x300000; }
    void RunSearch(MivoBoard& board, Observer& owner, SearchBase* kept) override;

    const LifeProblem& Problem() const { return m_problem; }

    // The status of a decided solver value for a group of colour defender.
    static int StatusOfValue(SearchValue value, int defender);

private:
    LifeProblem m_problem;
};

// The solver's cancel hook for a task: the owner thread's abort.
class TacticsSearchAbort : public SearchAbort
{
public:
    explicit TacticsSearchAbort(Observer& owner) : m_owner(owner) {}
    bool IsAborted() override;

private:
    Observer& m_owner;
};
