// The time budget of a decision and the control that enforces it.
#include "engine/players/MivorelSearchControl.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "board/GoBoard.h"
#include "engine/tactics/Interpolation.h"
#include "foundation/Clock.h"

namespace {

constexpr int MinimumMoveTime = 2000;
// On a sudden-death clock no decision takes more than this share of what the clock leaves:
// the moves still to come are counted on the empty points, which a game that fills the board
// and goes on capturing outlives.
constexpr int SuddenDeathShares = 8;
constexpr int StatisticsInterval = 1000;
// Moves a sudden-death clock is kept for beyond the moves counted to come: captures empty
// points again, and the dame and the passes at the end are moves too.
constexpr int ExtraMovesToCome = 10;

int ClampToInt(int64_t value)
{
    return static_cast<int>(std::clamp<int64_t>(value, std::numeric_limits<int>::min(),
                                                 std::numeric_limits<int>::max()));
}

int64_t Now()
{
    return GetClockMSec();
}

// Moves still to come for the colour to play: the stones left in the overtime period, else at
// most 70 % of the empty points, falling to 50 % from move 330 on, half of them this colour's;
// at least 1.
int MovesToCome(const GoBoard& board, const GameClock& clock, bool inOvertime)
{
    if (inOvertime)
        return std::max(clock.GetStonesLeft(board.GetToPlay()), 1);
    const int size = board.Size();
    const int empty = size * size - board.StoneCount(BLACK) - board.StoneCount(WHITE);
    const int moves = static_cast<int>(std::trunc(InterpolateLinear(board.MoveNumber(), 200, 330, 0.7, 0.5) * empty)) / 2;
    return moves < 2 ? 1 : moves;
}

bool InOvertime(const GoBoard& board, const GameClock& clock)
{
    return clock.GetStonesPerPeriod() > 0 && clock.GetStonesLeft(board.GetToPlay()) > 0;
}

// The time the searches of this move may use on the clock of the colour to play: its time
// left less what the clock charges after the move, with a whole overtime period when the main
// time runs into it, less the hand-over of this move and of the moves the same time has to
// last for. -1 (no bound) when the colour has no time limit.
int64_t SearchAllowance(const GoBoard& board, const GameClock& clock)
{
    const int colour = board.GetToPlay();
    const int64_t left = clock.GetTimeLeft(colour);
    if (left < 0)
        return -1;
    const bool inOvertime = InOvertime(board, clock);
    int64_t allowance = left - clock.GetMoveAmount(colour);
    if (clock.GetStonesPerPeriod() > 0 && !inOvertime)
        allowance += clock.GetPeriodTime();
    // Sudden death lasts the moves to come and then some (captures empty points again, the
    // dame and the passes at the end are moves too); a period lasts its stones.
    const int movesCovered = clock.GetStonesPerPeriod() <= 0 ? MovesToCome(board, clock, false) + ExtraMovesToCome
                             : inOvertime                   ? MovesToCome(board, clock, true)
                                                            : clock.GetStonesPerPeriod();
    allowance -= int64_t(DecisionHandOverMs) * movesCovered;
    return std::max<int64_t>(allowance, 0);
}

}  // namespace

int AllocateMoveTime(const GoBoard& board, const GameClock& clock, bool moveMode)
{
    const int size = board.Size();
    const int moves = board.MoveNumber();
    const int colour = board.GetToPlay();
    const int stonesPerPeriod = clock.GetStonesPerPeriod();
    const int periodTime = clock.GetPeriodTime();
    const int64_t moveAmount = clock.GetMoveAmount(colour);
    const int64_t timeLeft = clock.GetTimeLeft(colour);
    const int stonesLeft = clock.GetStonesLeft(colour);

    const bool inOvertime = stonesPerPeriod > 0 && stonesLeft > 0;
    const int movesToCome = MovesToCome(board, clock, inOvertime);
    int64_t perMove = timeLeft / movesToCome - moveAmount;

    int64_t result;
    if (inOvertime)
    {
        result = static_cast<int64_t>(std::trunc(InterpolateLinear(movesToCome, 1, 4, 0.5, 1.4) * perMove));
    }
    else
    {
        if (stonesPerPeriod > 0 && perMove <= periodTime / stonesPerPeriod)
            perMove = periodTime / stonesPerPeriod;  // never less than the overtime rate
        const double opening = InterpolateLinear(moves, 2, std::trunc(2 * size / 3), 0.15, 1.0);
        const double stage = InterpolateLinear(moves, 0, std::trunc(size * size / 3), 0.85, 1.1);
        const double plenty = stonesPerPeriod > 0 ? 1.4 : InterpolateLinear(timeLeft, 0, 720000, 1.0, 1.4);
        result = static_cast<int64_t>(std::trunc(perMove * opening * stage * plenty));
    }
    if (!moveMode)
        return ClampToInt(result);

    // The floor must not make the engine lose on time: what the clock leaves the searches caps
    // the budget, and on a sudden-death clock neither the floor nor the budget takes more than
    // its share of it.
    const int64_t allowance = SearchAllowance(board, clock);
    const bool suddenDeath = allowance >= 0 && stonesPerPeriod <= 0;
    int64_t floor = MinimumMoveTime;
    if (suddenDeath)
        floor = std::min<int64_t>(floor, allowance / std::max(movesToCome, SuddenDeathShares));
    if (result <= floor)
        result = floor;
    if (suddenDeath)
        result = std::min<int64_t>(result, allowance / SuddenDeathShares);
    if (allowance >= 0)
        result = std::min(result, allowance);
    return ClampToInt(result);
}

int DecisionTimeLimit(const GoBoard& board, const GameClock& clock, int budget)
{
    const int64_t allowance = SearchAllowance(board, clock);
    if (allowance < 0)
        return 0;
    const int64_t limit = std::min<int64_t>(int64_t(budget) + budget / 2, allowance);
    // 0 means no limit: a clock that leaves nothing still gets the shortest decision.
    return ClampToInt(std::max<int64_t>(limit, 1));
}

// ---- MivorelSearchControl

MivorelSearchControl::MivorelSearchControl(TimedSearch& search, SearchControlPlayer& player, int budget, int width,
                                           int flag, int level)
    : SearchControl(search.GetSearch()), m_search(search), m_player(player),
      m_lastStatisticsTime(static_cast<int>(Now())), m_budget(budget), m_savedWidth(search.TopLevelWidth()),
      m_level(level), m_savedFlag(search.SearchFlag()), m_decisionStart(Now())
{
    search.SetTopLevelWidth(width);
    search.SetSearchFlag(flag);
    search.GetSearch().SetTimeDivisor(1);
}

MivorelSearchControl::~MivorelSearchControl()
{
    m_search.SetTopLevelWidth(m_savedWidth);
    m_search.SetSearchFlag(m_savedFlag);
}

int MivorelSearchControl::IterationTime() const
{
    const int divisor = std::max(1, m_search.GetSearch().TimeDivisor());
    return (m_budget - m_budget / 20) / divisor;
}

int MivorelSearchControl::Deadline() const
{
    return static_cast<int>(m_search.GetSearch().StartTick()) + IterationTime();
}

int MivorelSearchControl::Iteration() const
{
    return m_search.GetSearch().Iteration();
}

int MivorelSearchControl::TimeRemaining() const
{
    return ClampToInt(int64_t(Deadline()) - Now());
}

void MivorelSearchControl::SetHardLimit(int limit)
{
    m_hardLimit = std::max(limit, 0);
}

bool MivorelSearchControl::PastHardLimit() const
{
    return m_hardLimit > 0 && Now() >= m_decisionStart + m_hardLimit;
}

int MivorelSearchControl::HardTimeRemaining() const
{
    if (m_hardLimit <= 0)
        return std::numeric_limits<int>::max();
    return ClampToInt(m_decisionStart + m_hardLimit - Now());
}

void MivorelSearchControl::CopyStatisticsWhenDue()
{
    const int now = static_cast<int>(Now());
    if (now - m_lastStatisticsTime < StatisticsInterval)
        return;
    m_player.UpdateStatistics();
    m_lastStatisticsTime = now;
}

bool MivorelSearchControl::ShouldStop()
{
    CopyStatisticsWhenDue();
    const int iteration = Iteration();
    if (m_level != 0)
        return iteration > m_level || PastHardLimit();
    if (m_player.IsAbortRequested() || PastHardLimit())
        return true;
    const int64_t now = Now();
    const int64_t deadline = Deadline();
    const int64_t t = IterationTime();
    // The root moves searched in the running iteration: an iteration that has looked at a few
    // of them may run past the deadline to finish, one that has looked at none stops on time
    // only from the fifth iteration on.
    const int rootMoves = m_player.RootMovesSearched();
    const bool thirdRule = (rootMoves >= 11 && now >= deadline + t / 10) ||
                           (rootMoves >= 3 && now >= deadline + t / 5) || now >= deadline + t / 3;
    switch (iteration)
    {
    case 0:
        return now >= deadline;
    case 1:
        return (rootMoves >= 3 && now >= deadline + t) || (rootMoves >= 5 && now >= deadline + t / 2);
    case 2:
        return now >= deadline + t / 2;
    case 3:
        return thirdRule;
    case 4:
        return (rootMoves >= 3 && now >= deadline) || thirdRule;
    default:
        return now >= deadline;
    }
}

bool MivorelSearchControl::ShouldStopIteration(int kind, int percent)
{
    CopyStatisticsWhenDue();
    const int64_t now = Now();
    const int64_t deadline = Deadline();
    if (m_level != 0)
    {
        if (Iteration() > m_level || PastHardLimit())
            return true;
        if (m_budget == 0)
            return false;
        return m_player.IsAbortRequested() || now >= deadline;
    }
    const int64_t t = IterationTime();
    int64_t reserve;
    switch (kind)
    {
    case 1: reserve = -t / 10; break;
    case 2: reserve = 0; break;
    case 3: reserve = t / 4; break;
    case 4: reserve = t / 2; break;
    default: reserve = -t / 5; break;
    }
    const int64_t elapsed = std::max<int64_t>(now - m_search.GetSearch().StartTick(), 0);
    if (m_player.IsAbortRequested() || PastHardLimit())
        return true;
    // The time used so far, scaled by percent, forecasts the next step.
    return now + elapsed * percent / 100 >= deadline + reserve;
}

int MivorelSearchControl::TacticsTimeForDepth(int depth) const
{
    const int remaining = TimeRemaining();
    if (remaining <= 0)
        return 0;
    // No tactical question outlasts the decision's hard limit.
    const int hard = std::max(HardTimeRemaining(), 0);
    if (!m_search.TacticsTimeFlag())
        return std::min(remaining, hard);
    const int iteration = Iteration();
    int share = 1;  // 6 to the power min(depth, 5)
    for (int k = 0; k < std::min(depth, 5); ++k)
        share *= 6;
    const int quota = iteration <= 2 && depth == iteration ? remaining / (5 * share) : remaining / (10 * share);
    int t = iteration == 1 ? 3 * quota : depth == iteration + 1 ? quota : quota / 10;
    t /= 2;
    int floor;
    switch (depth)
    {
    case 1: floor = 3000; break;
    case 2: floor = 750; break;
    case 3: floor = 120; break;
    case 4: floor = 20; break;
    default: floor = 2; break;
    }
    if (t <= floor)
        return std::min(floor, hard);
    // Time above four seconds counts a quarter.
    if (t >= 4000)
        t = (t - 4000) / 4 + 4000;
    return std::min(t, hard);
}
