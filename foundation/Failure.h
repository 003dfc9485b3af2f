// Failed checks and messages for the user, queued from any thread and shown by the GUI thread.
#pragma once

// Does nothing when condition is true; otherwise queues a failure report reading
// "file(line) message", where file is the source file's name without its folders.
// Never throws, never blocks for long.
void ReportFailure(bool condition, const char* message, const char* file, int line);
