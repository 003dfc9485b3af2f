// TacticsTaskQueue: buckets by key, the active list and the generation window.
#include "engine/players/TacticsTaskQueue.h"

#include <algorithm>

// Look-ups scan a single bucket, so tasks that Accepts treats as equal must have equal keys. Equal
// targets and colour ensure this for the base key.
std::vector<std::unique_ptr<TacticsTask>>& TacticsTaskQueue::BucketOf(const TacticsTask& task)
{
    return m_buckets[task.GetKey().first % BUCKETS];
}

bool TacticsTaskQueue::Accepts(const TacticsTask& entry, const TacticsTask& task, const GoBoard& board) const
{
    // Without a mask the base comparison yields only 0 or 1; a 2 can come only from an override.
    const int same = entry.IsSameQuestion(board, task, nullptr);
    if (same == 1 || same == 2)
        return true;
    return entry.kind == task.kind && entry.colour == task.colour && entry.targets == task.targets &&
           entry.IsSameRegion(task, board);
}

void TacticsTaskQueue::Touch(TacticsTask& entry)
{
    entry.stamp = m_generation;
    // The list is searched first so that repeated look-ups do not enter the same entry twice.
    if (std::find(m_active.begin(), m_active.end(), &entry) == m_active.end())
        m_active.push_back(&entry);
}

// No check for an equal entry is made, and Find would return the older one; a caller that wants to
// replace it removes it first.
void TacticsTaskQueue::Add(const TacticsTask& task)
{
    LockGuard<ReentrantLock> guard(m_lock);
    std::unique_ptr<Task> clone = task.Clone();
    auto* entry = static_cast<TacticsTask*>(clone.release());
    entry->stamp = m_generation;
    BucketOf(*entry).emplace_back(entry);
    m_active.push_back(entry);
}

TacticsTask* TacticsTaskQueue::Find(const TacticsTask& task, const GoBoard& board)
{
    LockGuard<ReentrantLock> guard(m_lock);
    for (auto& entry : BucketOf(task))
        if (Accepts(*entry, task, board))
            return entry.get();
    return nullptr;
}

std::unique_ptr<TacticsTask> TacticsTaskQueue::Lookup(const TacticsTask& task, const GoBoard& board)
{
    LockGuard<ReentrantLock> guard(m_lock);
    // Find takes the lock again, which works because it is re-entrant. Holding it here keeps the
    // entry alive until the clone is made.
    TacticsTask* entry = Find(task, board);
    if (!entry)
        return nullptr;
    Touch(*entry);
    // Cloned after Touch, so the copy carries the new stamp and can be used without the lock.
    return std::unique_ptr<TacticsTask>(static_cast<TacticsTask*>(entry->Clone().release()));
}

void TacticsTaskQueue::RemoveMatching(const TacticsTask& task, const GoBoard& board)
{
    LockGuard<ReentrantLock> guard(m_lock);
    auto& bucket = BucketOf(task);
    for (auto it = bucket.begin(); it != bucket.end();)
    {
        if (!Accepts(**it, task, board))
        {
            ++it;
            continue;
        }
        // The active list holds bare pointers, so the entry must leave it before the bucket
        // deletes the task.
        m_active.erase(std::remove(m_active.begin(), m_active.end(), it->get()), m_active.end());
        it = bucket.erase(it);
    }
}

bool TacticsTaskQueue::UpdateFromRun(const TacticsTask& run, const GoBoard& board)
{
    LockGuard<ReentrantLock> guard(m_lock);
    TacticsTask* entry = Find(run, board);
    if (!entry)
        return false;
    // A stale run changes only the state; its time and nodes are not booked.
    if (run.State() == TacticsTask::STALE)
        entry->SetState(TacticsTask::STALE);
    else
        entry->AddStatistics(run);
    return true;
}

// Matches are appended; what out already holds stays.
void TacticsTaskQueue::CollectAtPosition(const GoBoard& board, int kindMask, std::vector<TacticsTask*>& out)
{
    LockGuard<ReentrantLock> guard(m_lock);
    for (auto& bucket : m_buckets)
        for (auto& entry : bucket)
            if ((entry->kind & kindMask) != 0 && entry->IsSamePosition(board))
                out.push_back(entry.get());
}

void TacticsTaskQueue::Prune(int generation)
{
    LockGuard<ReentrantLock> guard(m_lock);
    m_generation = generation;
    // Emptied before the deletions, which could leave dangling pointers in it. Survivors become
    // active again through Lookup.
    m_active.clear();
    // Generation 10 keeps the stamps 8 to 15 and deletes the rest.
    for (auto& bucket : m_buckets)
        std::erase_if(bucket, [&](const std::unique_ptr<TacticsTask>& entry) {
            return entry->stamp < generation - BEHIND || entry->stamp > generation + AHEAD;
        });
}

void TacticsTaskQueue::Clear()
{
    LockGuard<ReentrantLock> guard(m_lock);
    m_active.clear();
    for (auto& bucket : m_buckets)
        bucket.clear();
}

// The entries stay in their buckets, and Lookup can make them active again.
void TacticsTaskQueue::ClearActive()
{
    LockGuard<ReentrantLock> guard(m_lock);
    m_active.clear();
}

int TacticsTaskQueue::Count()
{
    LockGuard<ReentrantLock> guard(m_lock);
    int count = 0;
    for (auto& bucket : m_buckets)
        count += static_cast<int>(bucket.size());
    return count;
}
