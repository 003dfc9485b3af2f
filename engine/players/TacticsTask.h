// TacticsTask: one expensive tactical question (the life of a group, a capturing race) as the
// tactics manager keeps it in its queues and runs it on its worker threads: the question, the
// position it belongs to, its answer, the time and nodes spent on it and its time budget.
// A task is touched by one thread at a time: the holder of its queue's lock, or the worker
// that runs its clone.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/CellList.h"
#include "records/Task.h"

class GoBoard;
class MivoBoard;
class Observer;
class SearchBase;
class SearchDisplay;

class PointSet;

class TacticsTask : public Task
{
public:
    // Task states (the Task id word).
    static constexpr int32_t NEW = 0;
    static constexpr int32_t STALE = 1;    // the position no longer matches
    static constexpr int32_t ANSWERED = 4;

    // Search kinds of the tasks.
    static constexpr int LIFE = 2;
    static constexpr int RACE = 32;

    // A question about targets with colour to move in board's position; hints stand in for
    // the principal moves until the first answer.
    TacticsTask(const GoBoard& board, int kind, const CellList& targets, int colour, const CellList& hints);
    TacticsTask(const TacticsTask& other);
    ~TacticsTask() override;

    // 0: another question; 1: the same question in the same position; 2: the same question
    // in a position that matches the task's pattern only within mask.
    virtual int IsSameQuestion(const GoBoard& board, const TacticsTask& other, const PointSet* mask) const;
    virtual bool IsSameRegion(const TacticsTask& other, const GoBoard& board) const;
    // The queue's bucket key: the hash entries of the first target and the colour to move.
    virtual HashCode GetKey() const;
    // Adds other's time and nodes and takes its position pattern.
    virtual void AddStatistics(const TacticsTask& other);
    // Whether a run with limit ms may start: a task without an answer while twice its time
    // used is at most the limit, one with an answer while its time used is at most twice it.
    virtual bool HasTimeLeft(int limit) const;
    virtual void RunSearch(MivoBoard& board, Observer& owner, SearchBase* kept) = 0;
    // Takes over other's answer for board's position, with move as the principal line and
    // pattern as the position; nothing when this task is answered already.
    virtual void TakeResult(const TacticsTask& other, const GoBoard& board, int move, const PositionPattern& pattern);

    // With the tactics display mode in displayFlags, sets (on) the task's target flags in the
    // first overlay word of every stone of its target blocks, or clears (off) those flags on
    // every point; then refreshes the display.
    void ShowTargets(GoBoard& board, SearchDisplay& display, int displayFlags, bool on) const;
    // The overlay flags that mark the targets of a running task.
    virtual uint32_t TargetFlags() const { return 0x100000; }

    // Re-aims the task at board's current position, without an answer.
    void Reinit(const GoBoard& board);
    // The first principal move of the task's colour; NO_MOVE without one. Moves without a
    // colour alternate, the task's colour first.
    int KeyMove() const;
    // The colour of the i-th principal move (1-based).
    int ColourOfMove(int i) const;

    // Whether board shows the task's position on the points of region other than placed:
    // its pattern may hold stones placed for the search (walls closed, virtual stones) that
    // the board need not have. An empty region matches nothing.
    bool MatchesOnOwnPoints(const GoBoard& board, const PointSet& region, const PointSet& placed) const;

    int State() const { return GetId(); }
    void SetState(int32_t state) { SetId(state); }

    CellList targets;
    int colour = 0;
    int status = 0;
    int32_t value = 0;
    int kind = 0;
    CellList moves;
    int timeUsed = 0;
    int nodes = 0;
    int timeLimit = -1;
    int stamp = 0;
    int effort = 3;
    // Nodes a run may search in place of its time limit; 0: the time limit bounds it. Set
    // only where the answers must not depend on how the threads were timed.
    uint32_t nodeLimit = 0;
    bool decided = false;
    uint8_t mode = 0;
    bool takenOver = false;
    bool provisional = false;
};
