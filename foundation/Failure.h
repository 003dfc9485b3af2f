// Failed checks and messages for the user, queued from any thread and shown by the GUI thread.
// The queue is process-wide, first in first out, and holds at most 12 records; what does not
// fit is dropped. Its storage belongs to the process, never to a thread's cell pool, so
// records outlive the threads that posted them.
#pragma once

#include "foundation/WideString.h"

#include <optional>

struct PendingError
{
    enum Level
    {
        Information = 0,  // information message
        Error = 1,        // error message
        Question = 2,     // Yes/No question; the idle phase acts on the answer
        Failure = 3,      // failure report, offered in the bug-report dialog
    };

    PendingError(int messageId, int level) : id(messageId), level(level) {}
    PendingError(int messageId, const WideString& text, int level)
        : id(messageId), text(text), level(level) {}
    bool operator==(const PendingError& other) const
    {
        return id == other.id && level == other.level && text == other.text;
    }

    // A string id of the message, or 0 when text is the whole message.
    int id;
    // The whole message when id is 0, else the value for the message's '^' (may be empty).
    WideString text;
    int level;
};

// The most records the queue holds.
constexpr int MaxPendingErrors = 12;

// Queues a copy of record unless 12 are waiting already or, with unique set, an equal record
// is waiting. Any thread.
void PostError(const PendingError& record, bool unique);

// Removes and returns the oldest record; nothing when the queue is empty. The GUI thread's
// idle phase takes one record per pass.
std::optional<PendingError> TakePendingError();
// Whether a record waits. Any thread.
bool HasPendingErrors();

// The GUI thread's idle phase waits for news instead of looking on a timer: wake, installed
// by the window, makes it run soon. PostError calls it after queuing a record, and so does
// WakeIdlePhase, which other threads call for news of their own (a player's error). Null
// installs none. Both any thread; wake is called from the thread with the news.
void SetIdleWake(void (*wake)());
void WakeIdlePhase();

// Does nothing when condition is true; otherwise queues a failure report reading
// "file(line) message", where file is the source file's name without its folders.
// Never throws, never blocks for long.
void ReportFailure(bool condition, const char* message, const char* file, int line);

// ReportFailure with the calling source file and line; message names the failing operation
// as Class::Method.
#define MIVOREL_REPORT_FAILURE(condition, message) \
    ReportFailure((condition), (message), __FILE__, __LINE__)
