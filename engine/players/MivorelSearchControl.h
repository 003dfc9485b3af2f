// The engine's time for one decision: AllocateMoveTime turns the game clock into a budget, and
// a MivorelSearchControl, attached to the full-board search for the length of the decision,
// enforces it: whether to stop now, whether another deepening iteration fits, how much time a
// tactical question at a depth may take. It also copies the running statistics to the player
// at most once a second.
//
// All times are milliseconds of the process clock (GetClockMSec, which tests can drive by
// hand), the clock the search's timer reads.
#pragma once

#include <cstdint>

#include "engine/tactics/Search.h"

class GameClock;
class GoBoard;

// What the control needs of the player that owns the search. The engine player implements it.
class SearchControlPlayer
{
public:
    virtual ~SearchControlPlayer() = default;
    // The player has been asked to stop (a task was posted or cancelled).
    virtual bool IsAbortRequested() = 0;
    // Copies the search's statistics into the player's, under the player's statistics lock.
    virtual void UpdateStatistics() = 0;
    // Root moves searched so far in the running iteration of the local search; 0 when none
    // runs.
    virtual int RootMovesSearched() = 0;
};

// The full-board search as its control sees it: the framework's search (timer, iteration
// counter, time divisor) and three fields of its own. The engine's full-board search derives
// it beside its search class.
class TimedSearch
{
public:
    virtual ~TimedSearch() = default;
    virtual Search& GetSearch() = 0;

    // Moves wanted at the top level.
    int TopLevelWidth() const { return m_topLevelWidth; }
    void SetTopLevelWidth(int width) { m_topLevelWidth = width; }
    // Handed to the move generator.
    int SearchFlag() const { return m_searchFlag; }
    void SetSearchFlag(int flag) { m_searchFlag = static_cast<uint8_t>(flag); }
    // Clear during an analysis pass: tactical questions may then use all the time left.
    bool TacticsTimeFlag() const { return m_tacticsTimeFlag != 0; }
    void SetTacticsTimeFlag(bool on) { m_tacticsTimeFlag = on ? 1 : 0; }

protected:
    explicit TimedSearch(int topLevelWidth) : m_topLevelWidth(topLevelWidth) {}

private:
    int m_topLevelWidth;
    uint8_t m_searchFlag = 1;
    uint8_t m_tacticsTimeFlag = 1;
};

// What a move decision costs beyond the time its search control bounds: the engine's board
// brought up to date, the work before and after the search, and the hand-over of the answer to
// the game, whose owner polls for it. The clock charges it all the same, so the budgets keep it
// free for every move the clock has to last.
constexpr int DecisionHandOverMs = 300;

// The budget of one decision for the colour to play on board. In move mode it is at least
// 2000 ms unless the clock leaves less (time left less the overhead the clock charges per move,
// with the first overtime period when the main time runs into it, less a hand-over for this
// move and for each move the same time has to last for); it never exceeds what the clock
// leaves. In analysis mode the formula's result is returned unchanged (it may be 0 or
// negative).
// On a sudden-death clock (no overtime) the floor and the budget are also held to a share of
// what the clock leaves, so that the clock lasts the rest of the game.
int AllocateMoveTime(const GoBoard& board, const GameClock& clock, bool moveMode);

// The longest a move decision with this budget may take, from its start, whatever the stop
// rules would allow past the deadline, at a fixed level too: half the budget more, never more
// than the clock leaves the searches. 0 when the clock sets no limit.
int DecisionTimeLimit(const GoBoard& board, const GameClock& clock, int budget);

class MivorelSearchControl : public SearchControl
{
public:
    // Attaches to the search, keeps its top-level width and search flag and sets them to width
    // and flag, and sets its time divisor to 1. level 0 plays by time; 1 to 9 stop after that
    // many iterations.
    MivorelSearchControl(TimedSearch& search, SearchControlPlayer& player, int budget, int width, int flag,
                         int level);
    // Puts the width and flag back, then detaches.
    ~MivorelSearchControl() override;

    bool ShouldStop() override;
    // kind chooses the reserve past the deadline; percent scales the time used so far into
    // the forecast of the next step.
    bool ShouldStopIteration(int kind, int percent) override;
    // Milliseconds to the deadline; negative past it.
    int TimeRemaining() const;
    // Milliseconds for the tactical work at search depth (0 when the deadline has passed),
    // never past the hard limit.
    int TacticsTimeForDepth(int depth) const;
    // From limit milliseconds after the control was made, both stop tests are true whatever
    // the iteration, at a fixed level too: a level is searched only as far as the game's clock
    // allows. 0 (the default) sets no limit.
    void SetHardLimit(int limit);
    // Milliseconds to the hard limit; the largest int without one.
    int HardTimeRemaining() const;

    int Level() const { return m_level; }
    int Budget() const { return m_budget; }
    // The budget less a twentieth, shared by the time divisor.
    int IterationTime() const;

private:
    int Deadline() const;
    int Iteration() const;
    void CopyStatisticsWhenDue();
    bool PastHardLimit() const;

    TimedSearch& m_search;
    SearchControlPlayer& m_player;
    int m_lastStatisticsTime;
    int m_budget;
    int m_savedWidth;
    int m_level;
    int m_savedFlag;
    int64_t m_decisionStart;
    int m_hardLimit = 0;
};
