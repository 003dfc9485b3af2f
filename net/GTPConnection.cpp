#include "net/GTPConnection.h"

#include <cctype>

#include "foundation/Failure.h"
#include "foundation/NarrowString.h"
#include "foundation/Options.h"
#include "platform/SystemClock.h"

namespace {

constexpr size_t ReadChunk = 4096;
// The most of an engine's text shown in one debug message.
constexpr size_t DebugTextLimit = 4000;

std::string Utf8(const WideString& text)
{
    NarrowString narrow(text, 65001);
    return std::string(narrow.Data(), static_cast<size_t>(narrow.Length()));
}

bool IsQuit(const std::string& command)
{
    if (command.size() != 4)
        return false;
    const char* quit = "quit";
    for (size_t i = 0; i < 4; ++i)
        if (std::tolower(static_cast<unsigned char>(command[i])) != quit[i])
            return false;
    return true;
}

// A command with a line break or a zero byte in it would be read by the engine as more than
// one command.
bool IsOneLine(const std::string& command)
{
    for (char c : command)
        if (c == '\n' || c == '\r' || c == '\0')
            return false;
    return true;
}

// Engine text as plain text: control characters other than line breaks and tabs become
// blanks, and a long text is cut.
std::string PrintableText(const std::string& text)
{
    std::string out = text.substr(0, DebugTextLimit);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\t')
            c = ' ';
    if (text.size() > DebugTextLimit)
        out += "...";
    return out;
}

} // namespace

GTPConnection::GTPConnection() : m_timeoutMs(GetOption(Opt::GTPTimeout)) {}

GTPConnection::~GTPConnection()
{
    // The owner stops the engine; a connection dropped without Stop still never leaves its
    // child behind.
    m_child.Stop(0);
}

bool GTPConnection::Start(const WideString& path, const WideString& commandLine)
{
    int error = 0;
    const std::string program = Utf8(path);
    std::vector<std::string> words = ChildProcess::SplitCommandLine(Utf8(commandLine));
    if (program.empty() || !m_child.Start(program, words, error))
    {
        m_failed = true;
        return false;
    }
    return true;
}

void GTPConnection::ShowDebugText(const std::string& line, const std::string& raw) const
{
    std::string text = "Command & response\n\n" + line + raw;
    PostError(PendingError(0, WideString(NarrowString(PrintableText(text).c_str()), 0), PendingError::Error), false);
}

GTPConnection::ReadResult GTPConnection::ReadReply(std::string& raw, int timeoutMs)
{
    raw.clear();
    if (!IsUsable())
        return ReadResult::Failed;
    char chunk[ReadChunk];
    // The time-out bounds the whole reply: an engine that trickles its reply out a byte at a
    // time must not keep its caller waiting for ever.
    const uint64_t deadline = SteadyMilliseconds() + static_cast<uint64_t>(timeoutMs);
    for (;;)
    {
        // Carriage returns go before the end test, so engines that end lines with CR LF are
        // understood; empty lines before a reply are not part of it.
        std::erase(m_buffer, '\r');
        const size_t start = m_buffer.find_first_not_of('\n');
        m_buffer.erase(0, start == std::string::npos ? m_buffer.size() : start);
        const size_t end = m_buffer.find("\n\n");
        if (end != std::string::npos)
        {
            raw = m_buffer.substr(0, end + 2);
            m_buffer.erase(0, end + 2);
            return ReadResult::Complete;
        }
        if (m_buffer.size() > MaxReplyBytes)
        {
            m_broken = true;
            raw = m_buffer.substr(0, DebugTextLimit);
            m_buffer.clear();
            return ReadResult::Failed;
        }
        size_t got = 0;
        int waitMs = -1;
        if (timeoutMs > 0)
        {
            const uint64_t now = SteadyMilliseconds();
            waitMs = now >= deadline ? 0 : static_cast<int>(deadline - now);
        }
        const ChildProcess::ReadStatus status = m_child.Read(chunk, sizeof chunk, got, waitMs, m_abort);
        switch (status)
        {
        case ChildProcess::ReadStatus::Data:
            m_buffer.append(chunk, got);
            break;
        case ChildProcess::ReadStatus::TimedOut:
            m_timedOut = true;
            raw = m_buffer;
            return ReadResult::Failed;
        case ChildProcess::ReadStatus::Aborted:
            return ReadResult::Aborted;
        case ChildProcess::ReadStatus::Closed:
        case ChildProcess::ReadStatus::Failed:
            // An engine that closed its output is gone for good.
            m_broken = true;
            raw = m_buffer;
            m_buffer.clear();
            return ReadResult::Failed;
        }
    }
}

bool GTPConnection::SettleOwedReplies()
{
    const bool idsSent = GetOption(Opt::GTPSendCommandID) != 0;
    while (!m_owed.empty())
    {
        if (!IsUsable())
            return false;
        std::string raw;
        // The engine may still be thinking about an abandoned genmove: no time-out then, but
        // the abort test still ends the wait.
        const ReadResult result = ReadReply(raw, m_owed.front().timeoutMs);
        if (result == ReadResult::Aborted)
            return false;
        LateReply late;
        late.command = m_owed.front().command;
        const int number = m_owed.front().number;
        m_owed.erase(m_owed.begin());
        if (result == ReadResult::Complete)
            late.ok = ParseReply(raw, idsSent, number, late.response);
        m_late.push_back(late);
        if (result == ReadResult::Failed)
            return false;
    }
    return true;
}

std::optional<GTPConnection::LateReply> GTPConnection::TakeLateReply()
{
    if (m_late.empty())
        return std::nullopt;
    LateReply late = m_late.front();
    m_late.erase(m_late.begin());
    return late;
}

// Output that no command asked for would be taken for the next command's reply.
void GTPConnection::DiscardUnsolicited()
{
    m_buffer.clear();
    char chunk[ReadChunk];
    size_t got = 0;
    size_t discarded = 0;
    while (discarded <= MaxReplyBytes && m_child.Read(chunk, sizeof chunk, got, 0) == ChildProcess::ReadStatus::Data)
        discarded += got;
}

bool GTPConnection::SendCommand(const std::string& command, std::string& response, int timeoutMs)
{
    m_aborted = false;
    ++m_commandNumber;
    if (!m_child.IsStarted() || !IsOneLine(command))
        return false;
    if (IsUsable())
    {
        if (!SettleOwedReplies())
        {
            m_aborted = !m_owed.empty() && IsUsable();
            return false;
        }
        DiscardUnsolicited();
    }
    const bool idsSent = GetOption(Opt::GTPSendCommandID) != 0;
    std::string line;
    if (idsSent)
        line = std::to_string(m_commandNumber) + " ";
    line += command;
    line += '\n';
    if (!m_child.Write(line))
    {
        m_broken = true;
        return false;
    }
    if (IsQuit(command))
        return true;

    std::string raw;
    const ReadResult result = ReadReply(raw, timeoutMs);
    if (result == ReadResult::Aborted)
    {
        m_owed.push_back({command, m_commandNumber, 0});
        m_aborted = true;
        return false;
    }
    if (GetOption(Opt::GTPDebug) != 0)
        ShowDebugText(line, raw);
    m_lastReply = raw;
    while (!m_lastReply.empty() && std::isspace(static_cast<unsigned char>(m_lastReply.back())))
        m_lastReply.pop_back();
    if (result == ReadResult::Failed)
    {
        response = raw;
        return false;
    }
    if (IsForeignReply(raw, idsSent, m_commandNumber))
    {
        // Never taken for this command's answer (an engine's stray "=77 A1" is no move). The
        // answer to this command may still follow: it is read before the next command, so
        // that it is not taken for that one's either.
        m_owed.push_back({command, m_commandNumber, timeoutMs});
        return false;
    }
    if (!raw.empty() && raw[0] == '?')
    {
        // The error text goes with the command into the message the owner shows.
        std::string text = raw;
        text[0] = '=';
        m_errorText.clear();
        ParseReply(text, idsSent, m_commandNumber, m_errorText);
        return false;
    }
    return ParseReply(raw, idsSent, m_commandNumber, response);
}

namespace {

// The id of a reply: with ids sent, the number after the status character (blanks skipped);
// without, only digits that follow the status character at once. -1 when there is none.
long long ReplyId(const std::string& raw, bool idsSent)
{
    size_t i = 1;
    if (idsSent)
        while (i < raw.size() && raw[i] == ' ')
            ++i;
    long long id = -1;
    for (; i < raw.size() && std::isdigit(static_cast<unsigned char>(raw[i])) && id <= 1000000000LL; ++i)
        id = (id < 0 ? 0 : id * 10) + (raw[i] - '0');
    return id;
}

} // namespace

bool GTPConnection::IsForeignReply(const std::string& raw, bool idsSent, int commandNumber)
{
    if (raw.empty() || (raw[0] != '=' && raw[0] != '?'))
        return false;
    const long long id = ReplyId(raw, idsSent);
    return idsSent ? id >= 0 && id != commandNumber : id >= 0;
}

bool GTPConnection::ParseReply(const std::string& raw, bool idsSent, int commandNumber, std::string& response)
{
    if (raw.empty() || raw[0] != '=')
        return false;
    if (ReplyId(raw, idsSent) != (idsSent ? commandNumber : -1))
        return false;
    std::string clean;
    clean.reserve(raw.size());
    for (char c : raw)
    {
        if (c == '\r')
            continue;
        clean += (c == '\t' || c == '\n') ? ' ' : c;
    }
    while (!clean.empty() && std::isspace(static_cast<unsigned char>(clean.back())))
        clean.pop_back();
    const size_t blank = clean.find(' ');
    const size_t begin = blank == std::string::npos ? clean.size() : blank + 1;
    const size_t hash = clean.find('#', begin);
    response = clean.substr(begin, hash == std::string::npos ? std::string::npos : hash - begin);
    return true;
}

bool GTPConnection::KnownCommand(const std::string& name)
{
    std::string response;
    return SendCommand("known_command " + name, response, m_timeoutMs) && response.find("true") != std::string::npos;
}

void GTPConnection::Stop()
{
    if (!m_child.IsStarted())
        return;
    // Replies still owed are not waited for: the engine is ended either way.
    m_owed.clear();
    std::string ignored;
    SendCommand("quit", ignored, m_timeoutMs);
    m_child.Stop(QuitGraceMs);
    m_buffer.clear();
}
