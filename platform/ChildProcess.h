// A child process started from an argument vector (never through a shell), talked to over
// pipes: its standard input, its standard output, and its standard error kept apart so that
// diagnostics never mix into the answers read from standard output. The child is always
// reaped: Stop (and the destructor) end it within a bounded time.
// One thread uses an object at a time.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class ChildProcess
{
public:
    enum class ReadStatus
    {
        Data,     // bytes were read
        Closed,   // the child closed its output (or it died)
        TimedOut, // nothing came within the time-out
        Aborted,  // the abort test said to stop waiting
        Failed,   // the pipe cannot be read
    };

    ChildProcess() = default;
    // Stops the child as Stop does.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts program (a path; it is not looked up in PATH) with arguments as its whole
    // argument vector, arguments[0] being the name the program sees as its own (program
    // itself when arguments is empty). False, with errorNumber set to the system's error,
    // when the pipes or the process cannot be made (no such file, not executable).
    bool Start(const std::string& program, const std::vector<std::string>& arguments, int& errorNumber);
    bool IsStarted() const { return m_pid > 0; }
    int Pid() const { return m_pid; }

    // Writes all of data to the child's input; false when the child no longer reads it.
    bool Write(const std::string& data);
    // Waits until output is there (at most timeoutMs; negative waits without limit), then
    // reads up to size bytes of it. While waiting, abort is asked about every few
    // milliseconds; a true answer ends the wait with Aborted. Output the child writes to its
    // standard error is kept apart (ErrorTail), never returned here.
    ReadStatus Read(char* buffer, size_t size, size_t& got, int timeoutMs,
                    const std::function<bool()>& abort = nullptr);

    // The last bytes (up to 4 KiB) the child wrote to its standard error.
    const std::string& ErrorTail() const { return m_errorTail; }

    // Closes the child's input, gives it up to graceMs to exit on its own, then ends it
    // (a terminate signal, then a kill) and reaps it. Does nothing when no child runs.
    void Stop(int graceMs);

    // True when the child has exited (it is reaped then).
    bool HasExited();

    // Splits a command line into words: blanks separate words, double quotes group blanks
    // into a word, a backslash before a double quote (or before a backslash that comes before
    // one) stands for that character; other backslashes are kept as they are.
    static std::vector<std::string> SplitCommandLine(const std::string& line);

private:
    void DrainErrors();
    void CloseAll();

    int m_pid = -1;
    int m_input = -1;  // our end of the child's standard input
    int m_output = -1; // our end of the child's standard output
    int m_errors = -1; // our end of the child's standard error
    std::string m_errorTail;
};
