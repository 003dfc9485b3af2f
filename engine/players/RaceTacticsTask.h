// RaceTacticsTask: a capturing race between two blocks as a tactics task, answered by the
// engine's semeai search on the worker's board.
#pragma once

#include "engine/players/TacticsTask.h"
#include "engine/tactics/RaceProblem.h"
#include "engine/tactics/Search.h"

class RaceTacticsTask : public TacticsTask
{
public:
    // The race of problem with colour to move; the task's position is the problem's region.
    RaceTacticsTask(const GoBoard& board, const RaceProblem& problem, int colour, const CellList& hints);
    RaceTacticsTask(const RaceTacticsTask& other) = default;

    std::unique_ptr<Task> Clone() const override;
    // The board matches the task's pattern, or at least the race region's points where no
    // setup stone would go.
    bool IsSamePosition(const GoBoard& board) const override;
    // Equal region patterns.
    bool IsSameRegion(const TacticsTask& other, const GoBoard& board) const override;
    uint32_t TargetFlags() const override { return 0x300000; }
    // Searches the race between the first two blocks within the task's time limit and the node
    // limit of its effort; kept is used when it is a semeai search, else the board's own.
    void RunSearch(MivoBoard& board, Observer& owner, SearchBase* kept) override;

    const RaceProblem& Problem() const { return m_problem; }

private:
    RaceProblem m_problem;
};

// Stops a task's search at its time or node limit, or when the worker that runs it is asked to
// stop. Registered with the search for its lifetime.
class TacticsSearchControl : public SearchControl
{
public:
    TacticsSearchControl(SearchProtocol& search, Observer& owner, int timeLimit, int nodeLimit);
    bool ShouldStop() override;

private:
    Observer& m_owner;
    int m_timeLimit;
    int m_nodeLimit;
};
