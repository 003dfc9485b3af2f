// The process-wide queue of pending messages and failure reports.
#include "foundation/Failure.h"

#include "foundation/NarrowString.h"

#include <atomic>
#include <deque>
#include <mutex>

namespace
{

struct PendingQueue
{
    std::mutex lock;
    std::deque<PendingError> records;  // oldest first
};

// Created on first use and never destroyed, so that reports from static initialisers and
// from threads still running at exit find it in place.
PendingQueue& Queue()
{
    static PendingQueue* queue = new PendingQueue;
    return *queue;
}

std::atomic<void (*)()> g_idleWake{nullptr};

// The name after the last folder separator; the whole text when there is none or the text
// ends in one.
const char* FileNameOnly(const char* path)
{
    const char* last = nullptr;
    for (const char* p = path; *p; ++p)
        if (*p == '\\' || *p == '/')
            last = p;
    return last && last[1] != 0 ? last + 1 : path;
}

} // namespace

void PostError(const PendingError& record, bool unique)
{
    try
    {
        PendingQueue& queue = Queue();
        {
            std::lock_guard<std::mutex> guard(queue.lock);
            if (int(queue.records.size()) >= MaxPendingErrors)
                return;
            if (unique)
                for (const PendingError& waiting : queue.records)
                    if (waiting == record)
                        return;
            queue.records.push_back(record);
        }
        WakeIdlePhase();
    }
    catch (...)
    {
        // Out of memory: the report is lost, as when the queue is full.
    }
}

bool HasPendingErrors()
{
    PendingQueue& queue = Queue();
    std::lock_guard<std::mutex> guard(queue.lock);
    return !queue.records.empty();
}

void SetIdleWake(void (*wake)())
{
    g_idleWake = wake;
}

void WakeIdlePhase()
{
    if (void (*wake)() = g_idleWake.load())
        wake();
}

std::optional<PendingError> TakePendingError()
{
    PendingQueue& queue = Queue();
    std::lock_guard<std::mutex> guard(queue.lock);
    if (queue.records.empty())
        return std::nullopt;
    std::optional<PendingError> record(std::move(queue.records.front()));
    queue.records.pop_front();
    return record;
}

void ReportFailure(bool condition, const char* message, const char* file, int line)
{
    if (condition)
        return;
    try
    {
        NarrowString text(FileNameOnly(file ? file : ""));
        text += '(';
        text.AppendInt(line);
        text += ") ";
        text += message;
        PostError(PendingError(0, WideString(text, 0), PendingError::Failure), true);
    }
    catch (...)
    {
    }
}
