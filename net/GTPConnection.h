// An outside Go engine that speaks the Go Text Protocol, run as a child process and talked to
// over pipes: one command line at a time, each call blocking its caller until the reply is
// complete or the time-out passes. Used from one thread at a time (the GTP player's worker,
// or the GUI thread while the engines dialog tries an engine).
//
// A reply that is not complete within the time-out makes the connection unusable for good
// (the timed-out flag is sticky), and so do a failed start and a reply longer than any
// engine needs; the owner then treats the engine as gone. A wait that the abort test ends
// leaves its reply owed: it is read (and remembered as a late reply) before the next command.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/WideString.h"
#include "platform/ChildProcess.h"

class GTPConnection
{
public:
    // The longest reply accepted; a longer one makes the connection unusable.
    static constexpr size_t MaxReplyBytes = 256 * 1024;
    // How long a stopped engine has to end after "quit" before it is ended.
    static constexpr int QuitGraceMs = 1000;

    // A reply that arrived after its command was abandoned.
    struct LateReply
    {
        std::string command; // the command as sent, without an id
        bool ok = false;     // a success reply
        std::string response;
    };

    // Reads the time-out from the options.
    GTPConnection();
    virtual ~GTPConnection();

    GTPConnection(const GTPConnection&) = delete;
    GTPConnection& operator=(const GTPConnection&) = delete;

    // Starts the program at path with the words of commandLine as its argument vector (the
    // first word being the name the program sees as its own). False, with the failed flag
    // set, when the process cannot be started.
    bool Start(const WideString& path, const WideString& commandLine);

    // Sends command and waits for the reply, at most timeoutMs for the whole of it (0: no
    // limit). True for a success reply; response then holds its text without the status
    // character, the id and the line structure. A failed reply leaves the raw text read in
    // response when reading failed, else leaves response as it was.
    bool SendCommand(const std::string& command, std::string& response, int timeoutMs);
    bool SendCommand(const std::string& command, std::string& response)
    {
        return SendCommand(command, response, m_timeoutMs);
    }
    // "known_command name" answered with a success reply that contains "true".
    bool KnownCommand(const std::string& name);

    // Sends "quit", gives the engine a short while, then ends it; the process is reaped.
    void Stop();

    // Asked while waiting for a reply; a true answer abandons the wait.
    void SetAbortCheck(std::function<bool()> abort) { m_abort = std::move(abort); }

    // Reads the replies of abandoned commands; false when the abort test ended that wait too
    // or the engine is unusable.
    bool SettleOwedReplies();
    // The oldest reply of an abandoned command that has come in since, if any.
    std::optional<LateReply> TakeLateReply();

    bool HasTimedOut() const { return m_timedOut; }
    bool HasFailed() const { return m_failed; }
    // Started, and neither a time-out nor a broken reply stream since.
    bool IsUsable() const { return m_child.IsStarted() && !m_failed && !m_timedOut && !m_broken; }
    // The text of the last error reply ("?"), cut as a response is.
    const std::string& LastErrorText() const { return m_errorText; }
    // The last reply read as it came, without the empty line that ends it.
    const std::string& LastReply() const { return m_lastReply; }
    // True when the last SendCommand was abandoned by the abort test.
    bool WasAborted() const { return m_aborted; }
    int GetTimeout() const { return m_timeoutMs; }
    int GetCommandNumber() const { return m_commandNumber; }
    bool IsRunning() const { return m_child.IsStarted(); }
    int ProcessId() const { return m_child.Pid(); }

    // Turns a raw reply into its response; false for an error reply and for a reply to another
    // command: one whose id is not commandNumber when ids are sent, one with any id when not.
    static bool ParseReply(const std::string& raw, bool idsSent, int commandNumber, std::string& response);
    // A reply that names an id other than the command's own (when ids are sent), or names one
    // at all (when none is sent): the answer to a command never sent.
    static bool IsForeignReply(const std::string& raw, bool idsSent, int commandNumber);

private:
    enum class ReadResult
    {
        Complete,
        Failed,
        Aborted,
    };

    // A command whose reply is still to be read: abandoned by the abort test, or answered first
    // by a reply to some other command.
    struct OwedReply
    {
        std::string command;
        int number = 0;
        int timeoutMs = 0; // 0: no limit (an abandoned genmove may think on)
    };

    ReadResult ReadReply(std::string& raw, int timeoutMs);
    void DiscardUnsolicited();
    void ShowDebugText(const std::string& line, const std::string& raw) const;

    ChildProcess m_child;
    int m_commandNumber = 0;
    bool m_timedOut = false;
    bool m_failed = false;
    bool m_broken = false;
    bool m_aborted = false;
    int m_timeoutMs;
    std::string m_errorText;
    std::string m_buffer; // bytes read past the end of the last reply
    std::string m_lastReply;
    std::vector<OwedReply> m_owed;
    std::vector<LateReply> m_late;
    std::function<bool()> m_abort;
};
