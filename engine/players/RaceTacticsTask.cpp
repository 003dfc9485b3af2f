// RaceTacticsTask: capturing races answered by the semeai search.
#include "engine/players/RaceTacticsTask.h"

#include <algorithm>

#include "engine/tactics/BlockStatus.h"
#include "engine/tactics/MivoBoard.h"
#include "engine/tactics/SearchStatistics.h"
#include "engine/tactics/SearchValue.h"
#include "engine/tactics/SemeaiSearch.h"
#include "records/Observer.h"

// Holds owner by reference, so the observer must outlive the control. The limits are kept as
// given; ShouldStop deals with negative ones.
TacticsSearchControl::TacticsSearchControl(SearchProtocol& search, Observer& owner, int timeLimit, int nodeLimit)
    : SearchControl(search), m_owner(owner), m_timeLimit(timeLimit), m_nodeLimit(nodeLimit)
{
}

bool TacticsSearchControl::ShouldStop()
{
    SearchProtocol& search = ControlledSearch();
    // Negative limits are raised to 0 before the unsigned comparison. A limit of -1 would
    // otherwise turn into a huge number and never stop the search; as 0 it stops at the first
    // check.
    return search.ElapsedThreadTime() >= static_cast<uint32_t>(std::max(m_timeLimit, 0)) ||
           search.NumNodes() >= static_cast<uint32_t>(std::max(m_nodeLimit, 0)) || m_owner.IsAbortRequested();
}

RaceTacticsTask::RaceTacticsTask(const GoBoard& board, const RaceProblem& problem, int toMove, const CellList& hints)
    : TacticsTask(board, RACE, problem.firstBlocks, toMove, hints), m_problem(problem)
{
    // Replaces the position held by the base class with the problem's region, which IsSameRegion
    // compares and RunSearch hands to the search.
    Position() = problem.regionPattern;
}

std::unique_ptr<Task> RaceTacticsTask::Clone() const
{
    return std::make_unique<RaceTacticsTask>(*this);
}

bool RaceTacticsTask::IsSamePosition(const GoBoard& board) const
{
    if (Task::IsSamePosition(board))
        return true;
    // The region pattern holds the setup stones that close the walls' gaps.
    return MatchesOnOwnPoints(board, m_problem.raceRegion, m_problem.setup.Union());
}

bool RaceTacticsTask::IsSameRegion(const TacticsTask& other, const GoBoard&) const
{
    // The cast gives null for a task of another kind, which then counts as a different region.
    const auto* race = dynamic_cast<const RaceTacticsTask*>(&other);
    return race && race->m_problem.regionPattern == m_problem.regionPattern;
}

void RaceTacticsTask::RunSearch(MivoBoard& board, Observer& owner, SearchBase* kept)
{
    // A decided task is not searched again, and one without time left is not started; both leave
    // the counters untouched.
    if (status != 0 && decided)
        return;
    if (!HasTimeLeft(timeLimit))
        return;
    auto* semeai = dynamic_cast<SemeaiSearch*>(kept);
    SemeaiSearch& search = semeai ? *semeai : board.GetSemeaiSearch();
    const int nodeLimit = search.NodeLimit(effort);
    // nodes adds up over all runs, so an undecided task returns at once when its total has reached
    // the limit of its present effort. A higher limit from NodeLimit lets it go on.
    if (status == 0 && nodes >= nodeLimit)
        return;
    SearchValue found = 0;
    bool cutShort = false;
    SearchStatistics statistics;
    {
        // The block bounds the lifetime of the control and the side-to-play guard. SetUp and
        // TearDown form a pair inside it, so TearDown also runs when the race is not searched.
        TacticsSearchControl control(search, owner, timeLimit, nodeLimit);
        ToPlayGuard toPlay(board, colour);
        m_problem.SetUp(board, false);
        // The search needs two blocks to race and a board where no block lacks liberties.
        // Otherwise found stays 0 and the statistics stay empty.
        if (board.AllBlocksHaveLiberties() && m_problem.firstBlocks.HasAtLeast(2))
        {
            CellList line;
            found = search.SearchSemeai(static_cast<int>(m_problem.firstBlocks.Nth(1)),
                                        static_cast<int>(m_problem.firstBlocks.Nth(2)), m_problem.blockFlags, &line,
                                        &Position());
            cutShort = search.IsAborted();
            moves.CopyFrom(line);
            search.GetStatistics(statistics);
        }
        m_problem.TearDown(board, false);
    }
    value = found;
    // The sign of found tells the sides apart, so its size is what is tested. A result from an
    // aborted search is not accepted, however large.
    if (std::abs(found) >= ACCEPT_ANY_PROOF && !cutShort)
    {
        status = STATUS_UNSETTLED;
        decided = true;
        SetState(ANSWERED);
    }
    else if (Position().IsEmpty())
    {
        SetState(STALE);
        // With no region left to tie the result to, the task falls back on the whole board, read
        // after TearDown.
        Position() = PositionPattern::FromBoard(board.ColourSets());
    }
    else
    {
        status = 0;
    }
    nodes += static_cast<int>(statistics.nodes);
    // Each run counts at least one unit of time, even when the search reports 0.
    timeUsed += std::max(static_cast<int>(statistics.timeUsed), 1);
}
