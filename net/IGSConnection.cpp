// IGSConnection: the socket, look-up, time-out, login, send queue and line splitting.
#include "net/IGSConnection.h"

#include <asio.hpp>

#include <atomic>
#include <optional>
#include <thread>

#include "foundation/CodePageConverter.h"
#include "foundation/Failure.h"
#include "foundation/NarrowString.h"
#include "foundation/Options.h"
#include "library/PlayerArray.h"
#include "net/ServerText.h"
#include "records/Property.h"
#include "resources/ProgramVersion.h"

namespace {

std::atomic<int> echoLevel{0};

// The texts of socket errors, by meaning; an unknown error is shown with its number.
void DescribeSocketError(const std::error_code& error, WideString& text, int& number)
{
    number = 0;
    if (error == asio::error::connection_aborted)
        text = WideString(3290);
    else if (error == asio::error::connection_reset)
        text = WideString(3288);
    else if (error == asio::error::connection_refused)
        text = WideString(3289);
    else
    {
        text = WideString(3291);
        number = error.value();
    }
}

// Where the io side sends the results of one connection: they run on the queue's thread, and
// only while the connection exists and that connection is still its current one.
struct Delivery
{
    CompletionQueue* queue;
    std::weak_ptr<IGSConnection*> alive;
    const std::atomic<unsigned>* generation;
    unsigned current;

    template <typename Work>
    void operator()(Work work) const
    {
        queue->Post([alive = alive, generation = generation, current = current, work = std::move(work)]() mutable {
            std::shared_ptr<IGSConnection*> connection = alive.lock();
            if (connection && *generation == current)
                work(**connection);
        });
    }
};

} // namespace

// The asio side: one io thread that runs the socket, the resolver and the timers. The GUI side
// reaches it only by posting to io; results come back through the completion queue.
//
// Every connection has a number of its own (generation), which the GUI side moves on before it
// posts a close and at each connect. A completion on the io side first asks whether its
// connection is still the current one: one that completes once the close has begun, even
// before the close has run on the io thread, is dropped, so no read, time-out or connect of a
// closing connection goes on, and none calls anything of the next one.
struct IGSConnection::Transport
{
    asio::io_context io;
    asio::executor_work_guard<asio::io_context::executor_type> work{io.get_executor()};
    asio::ip::tcp::resolver resolver{io};
    asio::ip::tcp::socket socket{io};
    asio::steady_timer timer{io};
    asio::steady_timer loginTimer{io};
    std::array<char, 1024> buffer{};
    std::atomic<unsigned> generation{0};
    // The read loop's connection (io thread only); none while no loop runs.
    std::optional<Delivery> reader;
    // Between the start of a connect and its end (io thread only): the time-out may end it.
    bool connecting = false;
    // Reading pauses while too much read text waits on the GUI side.
    std::atomic<bool> paused{false};
    std::atomic<size_t> unparsed{0};
    std::thread thread;

    Transport() : thread([this] { io.run(); }) {}
    ~Transport()
    {
        ++generation;
        asio::post(io, [this] { CloseAll(); });
        work.reset();
        thread.join();
    }
    bool IsCurrent(unsigned connection) const { return generation == connection; }
    void StartReading(const Delivery& delivery)
    {
        reader = delivery;
        ReadMore();
    }
    // Reads the next chunk of the current connection; every chunk goes to the queue as it
    // arrives, until too much waits there.
    void ReadMore()
    {
        if (!reader || !IsCurrent(reader->current))
            return;
        socket.async_read_some(asio::buffer(buffer), [this, deliver = *reader](const std::error_code& error, size_t n) {
            if (error == asio::error::operation_aborted || !IsCurrent(deliver.current))
                return;
            if (error)
            {
                reader.reset();
                deliver([error](IGSConnection& c) { c.OnReadFailed(error == asio::error::eof ? 0 : error.value()); });
                return;
            }
            // Counted and paused before the window can see the bytes: its OnRead takes them
            // off and resumes what paused.
            const bool pause = (unparsed += n) > MaxUnparsedBytes;
            if (pause)
                paused = true;
            std::string bytes(buffer.data(), n);
            deliver([bytes = std::move(bytes)](IGSConnection& c) mutable { c.OnRead(std::move(bytes)); });
            if (!pause)
                ReadMore();
        });
    }
    void CloseAll()
    {
        std::error_code ignored;
        timer.cancel();
        loginTimer.cancel();
        resolver.cancel();
        reader.reset();
        connecting = false;
        paused = false;
        unparsed = 0;
        socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
        socket.close(ignored);
    }
};

IGSConnection::IGSConnection(IGSOutput& output, CompletionQueue& queue)
    : m_output(output), m_queue(queue), m_transport(std::make_unique<Transport>()),
      m_alive(std::make_shared<IGSConnection*>(this))
{
    Reset();
}

IGSConnection::~IGSConnection()
{
    m_alive.reset();
    m_transport.reset();
}

int IGSConnection::EchoLevel() { return echoLevel; }
void IGSConnection::SetEchoLevel(int level) { echoLevel = level; }

bool IGSConnection::Connect(const WideString& host, const WideString& port, const WideString& user,
                            const WideString& password, const WideString& encoding)
{
    if (m_busy || m_connected)
        return false;
    m_user = user;
    m_password = password;
    m_codePage = encoding.IsEmpty() ? 0 : CharsetToCodePage(encoding);
    int portNumber = 0, pos = 0;
    if (!ReadBoundedNumber(port, pos, 65535, portNumber) || portNumber <= 0)
    {
        ShowError(u"Invalid port", 0);
        return false;
    }
    m_host = host;
    m_busy = true;
    m_statusText = u"Looking up host ";
    m_statusText += host;

    Transport& transport = *m_transport;
    const Delivery deliver{&m_queue, m_alive, &transport.generation, ++transport.generation};
    std::string hostName = EncodeServerText(65001, host);
    std::string service = std::to_string(portNumber);
    std::chrono::milliseconds timeout = m_connectTimeout;
    std::chrono::milliseconds loginTimeout = m_loginTimeout;
    asio::post(transport.io, [&transport, deliver, hostName, service, timeout, loginTimeout] {
        if (!transport.IsCurrent(deliver.current))
            return;
        transport.connecting = true;
        transport.timer.expires_after(timeout);
        transport.timer.async_wait([&transport, deliver](const std::error_code& error) {
            if (error || !transport.IsCurrent(deliver.current) || !transport.connecting)
                return;
            transport.CloseAll();
            deliver([](IGSConnection& c) { c.OnConnectFailed(0, true); });
        });
        transport.resolver.async_resolve(hostName, service,
            [&transport, deliver, loginTimeout](const std::error_code& error, asio::ip::tcp::resolver::results_type endpoints) {
                if (error == asio::error::operation_aborted || !transport.IsCurrent(deliver.current))
                    return;
                if (error)
                {
                    transport.connecting = false;
                    transport.timer.cancel();
                    int number = error.value();
                    deliver([number](IGSConnection& c) { c.OnConnectFailed(number, false); });
                    return;
                }
                deliver([](IGSConnection& c) { c.m_statusText = u"Connecting to server"; });
                asio::async_connect(transport.socket, endpoints,
                    [&transport, deliver, loginTimeout](const std::error_code& error, const asio::ip::tcp::endpoint&) {
                        if (error == asio::error::operation_aborted || !transport.IsCurrent(deliver.current))
                            return;
                        transport.connecting = false;
                        transport.timer.cancel();
                        if (error)
                        {
                            deliver([error](IGSConnection& c) {
                                WideString text;
                                int number;
                                DescribeSocketError(error, text, number);
                                c.ShowError(text, number);
                                c.CloseSocket();
                            });
                            return;
                        }
                        deliver([](IGSConnection& c) { c.OnConnected(); });
                        transport.loginTimer.expires_after(loginTimeout);
                        transport.loginTimer.async_wait([&transport, deliver](const std::error_code& error) {
                            if (!error && transport.IsCurrent(deliver.current))
                                deliver([](IGSConnection& c) { c.OnLoginTimedOut(); });
                        });
                        transport.StartReading(deliver);
                    });
            });
    });
    return true;
}

void IGSConnection::OnConnected()
{
    m_busy = false;
    m_connected = true;
}

void IGSConnection::OnConnectFailed(int error, bool timedOut)
{
    if (timedOut)
        PostError(PendingError(569, m_statusText, PendingError::Information), false);
    else
        ShowError(u"Lookup failed", error);
    CloseSocket();
}

void IGSConnection::OnReadFailed(int error)
{
    if (error == 0)
        ShowError(WideString(3492), 0);
    else
    {
        WideString text;
        int number;
        DescribeSocketError(std::error_code(error, std::system_category()), text, number);
        ShowError(text, number);
    }
    CloseSocket();
}

void IGSConnection::OnLoginTimedOut()
{
    // The login lasts until the server answers in client mode: one that goes silent after its
    // welcome, or after the switch into client mode, is left as one that never answered.
    if (!m_connected || m_clientModeAnswered)
        return;
    PostError(PendingError(569, WideString(5930), PendingError::Information), false);
    m_closing = true;
    CloseSocket();
}

void IGSConnection::RefuseLogin()
{
    // The server will not take another password: closing is the only way on.
    PostError(PendingError(590, WideString(), PendingError::Information), false);
    m_closing = true;
    CloseSocket();
}

void IGSConnection::StripTelnet(std::string& bytes)
{
    constexpr unsigned char Iac = 255, Se = 240, Sb = 250, Will = 251, Dont = 254;
    bytes.insert(0, m_partialTelnet);
    m_partialTelnet.clear();
    std::string kept;
    kept.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();)
    {
        if (static_cast<unsigned char>(bytes[i]) != Iac)
        {
            kept += bytes[i++];
            continue;
        }
        if (i + 1 >= bytes.size())
        {
            m_partialTelnet = bytes.substr(i);
            break;
        }
        const auto command = static_cast<unsigned char>(bytes[i + 1]);
        if (command == Iac)
        {
            // An escaped 255 is a byte of the text.
            kept += bytes[i];
            i += 2;
        }
        else if (command >= Will && command <= Dont)
        {
            if (i + 2 >= bytes.size())
            {
                m_partialTelnet = bytes.substr(i);
                break;
            }
            i += 3;
        }
        else if (command == Sb)
        {
            // A subnegotiation runs to IAC SE; one cut by the read waits, within a bound.
            size_t end = i + 2;
            while (end + 1 < bytes.size()
                   && !(static_cast<unsigned char>(bytes[end]) == Iac && static_cast<unsigned char>(bytes[end + 1]) == Se))
                ++end;
            if (end + 1 >= bytes.size())
            {
                if (bytes.size() - i < 1024)
                    m_partialTelnet = bytes.substr(i);
                break;
            }
            i = end + 2;
        }
        else
            i += 2;
    }
    bytes.swap(kept);
}

void IGSConnection::OnRead(std::string bytes)
{
    const size_t length = bytes.size();
    if (m_connected)
        ReadBytes(std::move(bytes));
    // The read loop goes on once the window has caught up with what it was sent.
    Transport& transport = *m_transport;
    if ((transport.unparsed -= std::min(length, transport.unparsed.load())) <= MaxUnparsedBytes / 2 && transport.paused)
        asio::post(transport.io, [&transport, current = transport.generation.load()] {
            if (transport.IsCurrent(current) && transport.paused)
            {
                transport.paused = false;
                transport.ReadMore();
            }
        });
}

size_t IGSConnection::UnparsedBytes() const
{
    return m_transport->unparsed;
}

void IGSConnection::ReadBytes(std::string bytes)
{
    StripTelnet(bytes);
    bytes.insert(0, m_partialCharacter);
    size_t complete = CompleteCharactersLength(m_codePage, bytes.data(), bytes.size());
    m_partialCharacter.assign(bytes, complete, std::string::npos);
    bytes.resize(complete);
    m_received += DecodeServerText(m_codePage, bytes);
    InterpretTextRead();
    if (m_connected && m_received.Length() > MaxPendingLine)
    {
        ShowError(u"The server sent a line that is too long; the connection is closed.", 0);
        CloseSocket();
    }
}

void IGSConnection::InterpretTextRead()
{
    // Waits that pump messages inside a handler may deliver the next read meanwhile.
    if (m_interpreting)
        return;
    m_interpreting = true;
    WideString text;
    text.Swap(m_received);
    int start = 0;
    for (int i = 0; i < text.Length() && m_connected; ++i)
        if (text[i] == u'\r' || text[i] == u'\n')
        {
            if (i > start)
            {
                WideString line(text.Data() + start, i - start);
                ParseLine(line);
            }
            start = i + 1;
        }
    m_interpreting = false;
    if (!m_connected)
        return;
    WideString rest;
    if (start < text.Length())
        rest = WideString(text.Data() + start, text.Length() - start);
    if (!m_received.IsEmpty())
    {
        // Read while a handler pumped messages: it follows the rest, and all of it is
        // interpreted now.
        rest += m_received;
        m_received.Swap(rest);
        InterpretTextRead();
        return;
    }
    if (rest.IsEmpty())
        return;
    if (rest.StartsWith(u"Login: "))
    {
        // A second login prompt: the server did not take the name or its password.
        if (m_promptState == BeforeLogin)
            SendLogin();
        else if (!m_setUp)
            RefuseLogin();
        else
            m_received = rest;
    }
    else if (m_promptState == PasswordDue && rest.StartsWith(u"Password: "))
        SendPassword();
    else if (!rest.Contains(u"#>"))
        m_received = rest;
    else if (!m_sendQueue.empty())
        FlushQueue(true);
    else
        OnPrompt();
}

void IGSConnection::SendLogin()
{
    SendCommand(m_user, true);
    FlushQueue(true);
    m_promptState = m_user == u"guest" ? Waiting : PasswordDue;
}

void IGSConnection::SendPassword()
{
    // Written directly: the password never passes the queue, the echo or the output.
    WriteBytes(EncodeServerText(0, m_password) + '\r');
    m_statusText = u"Sending text to server";
}

void IGSConnection::OnWelcome()
{
    m_entrySeen = true;
    if (m_setUp)
        ClientSetUp();
}

void IGSConnection::OnPrompt()
{
    m_ready = true;
    if (!m_setUp)
    {
        m_setUp = true;
        if (m_entrySeen)
            ClientSetUp();
    }
}

void IGSConnection::ClientSetUp()
{
    if (m_clientSetUpDone)
        return;
    m_clientSetUpDone = true;
    m_promptState = Waiting;
    if (m_dialect == IGS)
    {
        for (const char16_t* line : {u"toggle client on", u"toggle quiet off", u"toggle newundo on", u"toggle newrating on"})
            SendCommand(WideString(line), false);
        WideString id = u"id Mivorel ";
        // The version text may hold anything: only its first line goes out.
        const std::string version = ProgramVersionText();
        id += DecodeServerText(28591, version.substr(0, version.find_first_of("\r\n")));
        SendCommand(id, false);
    }
    else
    {
        SendCommand(WideString(u"set client on"), false);
        SendCommand(WideString(u"set quiet off"), false);
    }
    // NNGS has no "user": its players come from "who".
    m_usersByWho = m_dialect == NNGS;
    RequestLists();
}

void IGSConnection::SendCommand(const WideString& text, bool echo)
{
    WideString line = text;
    line.Replace(u'\r', u' ');
    line.Replace(u'\n', u' ');
    if (echo && TakeEchoCommand(line))
    {
        ShowSent(WithLineEnd(line));
        return;
    }
    if (line == u"quit" || line == u"exit")
        m_closing = true;
    NoteOwnMatch(line);
    m_sendQueue += EncodeServerText(m_codePage, line);
    m_sendQueue += '\r';
    if (m_ready && FlushQueue(echo))
        m_ready = false;
}

bool IGSConnection::TakeEchoCommand(const WideString& line)
{
    if (line.Length() != 5 || !line.StartsWith(u"echo") || line[4] < u'0' || line[4] > u'3')
        return false;
    SetEchoLevel(line[4] - u'0');
    return true;
}

void IGSConnection::SendCommand(const NarrowString& line)
{
    WideString text(line, 65001);
    // IGS asks the opponent with "undoplease"; NNGS does not know it, and its own "undo" takes
    // back the last move at once (the server lets only the side to move, or a player while
    // scoring, do it).
    if (m_dialect == NNGS && text == u"undoplease")
        text = u"undo";
    SendCommand(text, true);
}

bool IGSConnection::FlushQueue(bool echo)
{
    if (m_sendQueue.empty())
        return false;
    if (EchoLevel() >= 1)
        echo = true;
    size_t end = m_sendQueue.find_first_of("\r\n");
    std::string line = m_sendQueue.substr(0, end + 1);
    m_sendQueue.erase(0, end + 1);
    WriteBytes(line);
    if (echo)
    {
        line.back() = '\n';
        ShowSent(DecodeServerText(m_codePage, line));
    }
    return true;
}

void IGSConnection::WriteBytes(const std::string& bytes)
{
    if (!m_connected)
        return;
    Transport& transport = *m_transport;
    const Delivery deliver{&m_queue, m_alive, &transport.generation, transport.generation};
    auto data = std::make_shared<std::string>(bytes);
    asio::post(transport.io, [&transport, deliver, data] {
        // Writes are posted in order and the io thread runs them in order, each before a close
        // posted after it; asio's write sends the whole line or fails. The failure of a
        // connection that has begun to close is not told.
        std::error_code error;
        asio::write(transport.socket, asio::buffer(*data), error);
        if (error)
            deliver([error](IGSConnection& c) {
                c.ShowError(u"send() failure", error.value());
                c.CloseSocket();
            });
    });
}

bool IGSConnection::SendAvailability(int kind)
{
    static const char16_t* const lines[4][2] = {
        {nullptr, nullptr},
        {u"toggle open off", u"toggle looking off"},
        {u"toggle open on", u"toggle looking on"},
        {u"toggle open on", u"toggle looking off"},
    };
    if (kind < 1 || kind > 3)
        return false;
    for (const char16_t* text : lines[kind])
    {
        WideString line = text;
        if (m_dialect != IGS)
            line.ReplaceAll(u"toggle", u"set");
        SendCommand(line, false);
    }
    m_availability = kind;
    return true;
}

void IGSConnection::RequestLists()
{
    SendCommand(WideString(u"games"), false);
    SendCommand(WideString(m_usersByWho ? u"who" : u"user"), false);
    m_userListAsked = !m_usersByWho;
    m_lastListRequest = std::chrono::steady_clock::now();
}

void IGSConnection::AutoRefresh()
{
    const auto due = NextAutoRefresh();
    if (due && std::chrono::steady_clock::now() >= *due)
        RequestLists();
}

std::optional<std::chrono::steady_clock::time_point> IGSConnection::NextAutoRefresh() const
{
    auto interval = std::chrono::milliseconds(static_cast<long long>(GetOption(Opt::ServerAutoRefresh)) * 1000);
    if (interval.count() < 1 || m_closing || !m_ready)
        return std::nullopt;
    return m_lastListRequest + interval;
}

bool IGSConnection::PumpUntil(UserInterface& ui, const std::function<bool()>& done)
{
    auto deadline = std::chrono::steady_clock::now() + m_waitTimeout;
    while (!done())
    {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        ui.RunModalLoop(true);
    }
    return true;
}

bool IGSConnection::WaitUntilReady(UserInterface& ui)
{
    return PumpUntil(ui, [this] { return m_ready; });
}

bool IGSConnection::GetPlayerStats(UserInterface& ui, const WideString& name, IGSPlayerInfo& info)
{
    m_playerInfo = IGSPlayerInfo();
    WideString line = u"stats ";
    line += name;
    SendCommand(line, false);
    if (!PumpUntil(ui, [&] { return m_playerInfo.complete && m_playerInfo.name == name; }))
        return false;
    info = m_playerInfo;
    return true;
}

void IGSConnection::Disconnect(UserInterface& ui)
{
    if (!m_connected)
        return;
    if (!m_closing)
        SendCommand(WideString(u"quit"), false);
    if (!PumpUntil(ui, [this] { return !m_connected; }))
        CloseSocket();
}

void IGSConnection::Disconnect()
{
    if (!m_connected && !m_busy)
        return;
    m_closing = true;
    CloseSocket();
}

void IGSConnection::Resign()
{
    if (IsPlaying())
        SendCommand(WideString(u"resign"), false);
}

void IGSConnection::Adjourn(Node, bool decline)
{
    if (IsPlaying())
        SendCommand(WideString(decline ? u"decline adjourn" : u"adjourn"), false);
}

void IGSConnection::SendDone()
{
    if (IsScoring())
        SendCommand(WideString(u"done"), false);
}

void IGSConnection::ShowError(const WideString& text, int number)
{
    WideString line = text;
    if (number != 0)
    {
        line += u" (";
        line += DecodeServerText(65001, std::to_string(number));
        line += u")";
    }
    line += u"\n";
    m_output.AppendText(line, IGSOutput::Error);
}

void IGSConnection::ShowSent(const WideString& text)
{
    m_output.AppendText(text, IGSOutput::Sent);
}

void IGSConnection::ShowPlain(const WideString& text)
{
    m_output.AppendText(text, IGSOutput::Plain);
}

void IGSConnection::CloseSocket()
{
    // From here on nothing of this connection completes: what the io thread finishes before it
    // runs the close is dropped.
    ++m_transport->generation;
    asio::post(m_transport->io, [&transport = *m_transport] { transport.CloseAll(); });
    bool wasOpen = m_connected || m_busy;
    if (m_store)
    {
        // Every game the user neither plays nor observes leaves the file; the others stay
        // as records, without their observed mark and without the server number, which
        // names nothing once the connection is gone: the user's own game reads as adjourned
        // (the server adjourns a game whose player leaves), a watched one as closed.
        SweepGames();
        for (size_t number = 1; number < m_games.size(); ++number)
            if (Node root = m_games[number])
            {
                root.SetTextProp(Prop::GN, WideString(IsPlayed(static_cast<int>(number)) ? 3286 : 3294));
                root.DeleteProp(Prop::CH);
                m_store->GameInfoChanged(root, true);
            }
        m_store->MovesEnded();
    }
    if (m_players)
        m_players->Clear(true);
    if (wasOpen && !m_closing)
        PostError(PendingError(3492, PendingError::Error), false);
    Reset();
}

void IGSConnection::Reset()
{
    m_busy = m_connected = false;
    m_statusText.Clear();
    m_host.Clear();
    m_user.Clear();
    m_password.Clear();
    m_partialCharacter.clear();
    m_partialTelnet.clear();
    m_received.Clear();
    m_sendQueue.clear();
    m_ready = m_closing = m_entrySeen = m_setUp = m_clientSetUpDone = m_clientModeAnswered = false;
    m_promptState = BeforeLogin;
    m_dialect = IGS;
    m_usersByWho = m_userListAsked = false;
    m_listKind = 0;
    m_codePage = 932;
    m_availability = 0;
    m_chatChanged = m_commentChanged = m_marksChanged = m_clockChanged = m_scoringStarted = false;
    m_playerInfo = IGSPlayerInfo();
    m_requestPending = m_automatchPending = m_asked = m_accepted = false;
    m_request = MatchRequest();
    ClearGames();
}
