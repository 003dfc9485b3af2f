// LifeTacticsTask: life questions answered by the solver.
#include "engine/players/LifeTacticsTask.h"

#include <algorithm>

#include "engine/players/SolverBridge.h"
#include "engine/tactics/BlockStatus.h"
#include "engine/tactics/MivoBoard.h"
#include "engine/tactics/SearchStatistics.h"
#include "foundation/Options.h"
#include "records/Observer.h"

namespace {

// Milliseconds of the calling thread's CPU clock (a solve's time is its own, not the wall's).
int ThreadMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    // The two parts of the clock become whole milliseconds, rounded down: 2 s and 345678901 ns
    // give 2000 + 345 = 2345.
    return static_cast<int>(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

} // namespace

bool TacticsSearchAbort::IsAborted()
{
    return m_owner.IsAbortRequested();
}

LifeTacticsTask::LifeTacticsTask(const GoBoard& board, const LifeProblem& problem, int toMove, const CellList& hints)
    : TacticsTask(board, LIFE, problem.targets, toMove, hints), m_problem(problem)
{
    // The base class is built from the whole board, so the region pattern has to replace the
    // task's position afterwards, in the body.
    Position() = problem.regionPattern;
}

std::unique_ptr<Task> LifeTacticsTask::Clone() const
{
    return std::make_unique<LifeTacticsTask>(*this);
}

bool LifeTacticsTask::IsSamePosition(const GoBoard& board) const
{
    if (Task::IsSamePosition(board))
        return true;
    // The region pattern holds the solver's virtual stones (the attacker's wall, defender
    // stones in the region).
    return MatchesOnOwnPoints(board, m_problem.region, m_problem.virtualDefenderStones);
}

int LifeTacticsTask::IsSameQuestion(const GoBoard&, const TacticsTask& other, const PointSet*) const
{
    // The key covers the region pattern alone, so colour, kind and targets are compared too: the
    // same pattern can carry several questions.
    return other.GetKey() == GetKey() && other.colour == colour && other.kind == kind && other.targets == targets
               ? 1
               : 0;
}

bool LifeTacticsTask::IsSameRegion(const TacticsTask& other, const GoBoard&) const
{
    // A tactics task of another class makes the cast null and the answer false.
    const auto* life = dynamic_cast<const LifeTacticsTask*>(&other);
    return life && life->m_problem.regionPattern == m_problem.regionPattern &&
           life->m_problem.region == m_problem.region;
}

HashCode LifeTacticsTask::GetKey() const
{
    return m_problem.regionPattern.HashCode();
}

int LifeTacticsTask::StatusOfValue(SearchValue solved, int defender)
{
    // Solver values are signed for Black, and zero counts as Black's success. With a White
    // defender, -5 gives false == false, so the defender wins; +5 gives true == false, a capture.
    const bool defenderWins = (solved >= 0) == (defender == BLACK);
    if (defenderWins)
        return IsKoValue(solved) ? STATUS_ESCAPED_KO : STATUS_ESCAPED;
    return IsKoValue(solved) ? STATUS_CAPTURED_KO : STATUS_CAPTURED;
}

void LifeTacticsTask::RunSearch(MivoBoard& board, Observer& owner, SearchBase*)
{
    if (!IsSamePosition(board))
    {
        SetState(STALE);
        return;
    }
    // A provisional answer does not stop here: a later run goes on to solve the problem
    // accurately.
    if (status != 0 && decided && !provisional)
        return;
    if (!HasTimeLeft(timeLimit))
        return;
    // Life tasks are answered by the solver alone.
    if (GetOption(Opt::UseVeRadiz) == 0)
        return;
    const int started = ThreadMilliseconds();
    int runNodes = 0;
    {
        // The enclosing block ends the guard's scope before the counters below are updated.
        ToPlayGuard toPlay(board, colour);
        const int first = targets.IsEmpty() ? NO_MOVE : static_cast<int>(targets.First());
        // Without a stone on the first target point, or with a region that is open or too large,
        // there is nothing to solve; the short-circuit keeps NO_MOVE from being used as a point.
        if (first == NO_MOVE || board.IsEmpty(first) || m_problem.open || m_problem.tooLarge)
        {
            SetState(STALE);
            status = 0;
        }
        else
        {
            // True until a run has produced an answer. After a provisional answer it is false, so
            // the next run goes straight to the accurate solve.
            const bool firstRun = State() != ANSWERED && !provisional;
            TacticsSearchAbort abort(owner);
            CellList line;
            SearchStatistics statistics;
            SearchValue solved = 0;
            // Raising the limit to at least 1 keeps a negative value from turning into a huge
            // unsigned one.
            const uint32_t limit = static_cast<uint32_t>(std::max(timeLimit, 1));
            SolveLifeProblem(m_problem, solved, board, &abort, line, statistics, limit, false, firstRun, nullptr,
                             nodeLimit);
            runNodes = static_cast<int>(statistics.nodes);
            if (IsProvenValue(solved))
            {
                value = solved;
                moves.CopyFrom(line);
                provisional = firstRun;
                if (firstRun)
                {
                    // The fast answer stands until an accurate solve with more time confirms
                    // or corrects it.
                    SearchStatistics accurate;
                    SearchValue checked = 0;
                    CellList accurateLine;
                    // The confirming solve gets three times both limits: 200 for the fast solve
                    // means 600 here. If it proves nothing, the fast value stays and remains
                    // provisional.
                    SolveLifeProblem(m_problem, checked, board, &abort, accurateLine, accurate, 3 * limit, false,
                                     false, nullptr, 3 * nodeLimit);
                    runNodes += static_cast<int>(accurate.nodes);
                    if (IsProvenValue(checked))
                    {
                        provisional = false;
                        value = checked;
                        moves.CopyFrom(accurateLine);
                    }
                }
            }
            // The value may date from an earlier run, so this run's own result must be proven as
            // well. A later run that proves nothing leaves the earlier status in place.
            if (IsProvenValue(value) && IsProvenValue(solved))
            {
                SetState(ANSWERED);
                decided = true;
                status = StatusOfValue(value, m_problem.defenderColour);
            }
            else if (firstRun)
            {
                status = 0;
            }
        }
    }
    nodes += runNodes;
    // A run is charged at least 1 ms, so that very short solves still use up time.
    timeUsed += std::max(ThreadMilliseconds() - started, 1);
}
