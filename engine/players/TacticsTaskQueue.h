// TacticsTaskQueue: the tactics manager's store of questions (the work queue) or of answers
// (the result queue), hash-indexed in 1024 buckets by the tasks' keys. The queue owns its
// entries: it stores a clone of what it is given, and its look-ups hand out clones.
//
// Threads: every operation holds the queue's lock; the manager also holds it around a whole
// collection of runnable tasks (Lock), which is why the lock is re-entrant.
#pragma once

#include <memory>
#include <vector>

#include "engine/players/TacticsTask.h"
#include "platform/Locks.h"

class TacticsTaskQueue
{
public:
    static constexpr int BUCKETS = 1024;
    // An entry stays while its stamp lies in generation - BEHIND .. generation + AHEAD.
    static constexpr int BEHIND = 2;
    static constexpr int AHEAD = 5;

    TacticsTaskQueue() : m_buckets(BUCKETS) {}
    TacticsTaskQueue(const TacticsTaskQueue&) = delete;
    TacticsTaskQueue& operator=(const TacticsTaskQueue&) = delete;

    ReentrantLock& Lock() { return m_lock; }

    // Stores a clone of task stamped with the queue generation; it joins the active list.
    void Add(const TacticsTask& task);
    // The entry that asks task's question on board; null when none. The entry stays the
    // queue's: callers hold the lock while they use it.
    TacticsTask* Find(const TacticsTask& task, const GoBoard& board);
    // A clone of the entry Find gives, stamped and made active; null when none.
    std::unique_ptr<TacticsTask> Lookup(const TacticsTask& task, const GoBoard& board);
    // Removes every entry that Find would accept.
    void RemoveMatching(const TacticsTask& task, const GoBoard& board);
    // Books a run without an answer on its entry: a stale run marks it stale, any other adds
    // the run's time, nodes and position. False when the entry is gone.
    bool UpdateFromRun(const TacticsTask& run, const GoBoard& board);
    // The entries of a kind in mask that belong to board's position. The entries stay the
    // queue's: callers hold the lock while they use them.
    void CollectAtPosition(const GoBoard& board, int kindMask, std::vector<TacticsTask*>& out);
    // Takes generation and deletes every entry stamped outside its window; empties the
    // active list.
    void Prune(int generation);
    void Clear();
    void ClearActive();

    const std::vector<TacticsTask*>& Active() const { return m_active; }
    int Count();

private:
    std::vector<std::unique_ptr<TacticsTask>>& BucketOf(const TacticsTask& task);
    bool Accepts(const TacticsTask& entry, const TacticsTask& task, const GoBoard& board) const;
    // Stamps entry and puts it on the active list once.
    void Touch(TacticsTask& entry);

    ReentrantLock m_lock;
    int m_generation = 0;
    std::vector<std::vector<std::unique_ptr<TacticsTask>>> m_buckets;
    std::vector<TacticsTask*> m_active;
};
