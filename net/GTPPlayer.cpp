#include "net/GTPPlayer.h"

#include <cctype>
#include <cstdio>

#include "board/GoBoard.h"
#include "board/Point.h"
#include "foundation/Failure.h"
#include "foundation/NarrowString.h"
#include "foundation/Options.h"
#include "platform/Event.h"

namespace {

constexpr int MoveNotAcceptedMessage = 538;
constexpr int UndoNotAcceptedMessage = 539;
constexpr int CommunicationErrorText = 3060;
constexpr int EngineNotFoundText = 3061;
constexpr int EngineSetupErrorText = 3062;
constexpr int SetUpEngineHint = 3063;
constexpr int UnplayableReplyMessage = 5960;
// The most of an engine's reply quoted to the user.
constexpr size_t QuotedReplyLimit = 200;

WideString FromEngineText(const std::string& text)
{
    return WideString(NarrowString(text.c_str()), 0);
}

std::string ColourWord(int colour)
{
    return colour == BLACK ? "b" : "w";
}

std::string PointWord(int point)
{
    if (point < 1 || point > MAX_POINT)
        return "pass"; // every special code, a resignation among them
    NarrowString text;
    PointToText(point, text);
    return std::string(text.Data(), static_cast<size_t>(text.Length()));
}

} // namespace

class GTPPlayer::GTPBoardObserver : public MoveObserver
{
public:
    GTPBoardObserver(GoBoard& board, GTPPlayer& player) : MoveObserver(board), m_player(player) {}
    void OnNewPosition() override { m_player.OnNewPosition(); }
    void OnMove(uint32_t entry) override { m_player.OnMove(entry); }
    void OnUndo() override { m_player.OnUndo(); }

private:
    GTPPlayer& m_player;
};

GTPPlayer::GTPPlayer(GoBoard& board, GameRecord* owner, int colour, const WideString& name, GoBoardView* view)
    : Player(board, owner, colour, Kind, name, view), m_lastEngineMove(NO_MOVE)
{
    m_engineIndex = std::max(0, FindEngineIndex(name));
}

GTPPlayer::~GTPPlayer() = default;

int GTPPlayer::FindEngineIndex(const WideString& name)
{
    for (int i = 0; i < NumEngineEntries; ++i)
    {
        WideString entryName, path, commandLine;
        if (GetEngineEntry(i, entryName, path, commandLine) && entryName.EqualsNoCase(name))
            return i;
    }
    return -1;
}

void GTPPlayer::GetName(WideString& out) const
{
    {
        LockGuard<PlainLock> guard(m_nameLock);
        if (!m_engineName.IsEmpty())
        {
            out = m_engineName;
            return;
        }
    }
    Player::GetName(out);
}

void GTPPlayer::GetErrorText(int32_t code, WideString& out) const
{
    out.Clear();
    switch (code)
    {
    case CommunicationError: out = WideString(CommunicationErrorText); break;
    case EngineNotFound: out = WideString(EngineNotFoundText); break;
    case EngineSetupError: out = WideString(EngineSetupErrorText); break;
    default: break;
    }
    out += u"\n\n";
    WideString name, path, commandLine;
    if (GetEngineEntry(m_engineIndex, name, path, commandLine))
    {
        out += u"      ";
        out += name;
        out += u"\n\n";
    }
    out += WideString(SetUpEngineHint);
}

// A vertex of a reply: Go coordinates in any case, "pass" or "resign"; never SGF letters,
// which would read "pass" as a point of the top row.
int GTPPlayer::ReadVertex(std::string text, int boardSize)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const size_t begin = text.find_first_not_of(' ');
    const size_t end = text.find_last_not_of(' ');
    if (begin == std::string::npos)
        return NO_MOVE;
    text = text.substr(begin, end - begin + 1);
    int position = 0;
    const int point = TextToPoint(NarrowString(text.c_str()), boardSize, &position, true);
    // The whole reply is the vertex: "D4x" or "D4 D5" is nothing readable.
    return position == static_cast<int>(text.size()) ? point : NO_MOVE;
}

// ---- worker's side

void GTPPlayer::OnThreadStart()
{
    Player::OnThreadStart();
    m_board = std::make_unique<GoBoard>(Settings());
    Synchronizer().SetTarget(m_board.get());
    m_observer = std::make_unique<GTPBoardObserver>(*m_board, *this);

    WideString name, path, commandLine;
    if (!GetEngineEntry(m_engineIndex, name, path, commandLine))
    {
        ReportError(EngineSetupError);
        return;
    }
    if (!m_connection.Start(path, commandLine))
    {
        ReportError(EngineNotFound);
        return;
    }
    std::string response;
    if (!Send("name", response))
    {
        ReportError(m_connection.HasTimedOut() ? CommunicationError : EngineSetupError);
        return;
    }
    WideString engineName = FromEngineText(response);
    if (Send("version", response))
    {
        engineName += u" ";
        engineName += FromEngineText(response);
    }
    {
        LockGuard<PlainLock> guard(m_nameLock);
        m_engineName = engineName;
    }
    // From here on a cancelled task abandons its wait for the engine. Not before: the owner
    // cancels once as it hands over the first task, which must not cut the start-up short.
    m_connection.SetAbortCheck([this] { return IsAbortRequested(); });
}

void GTPPlayer::OnThreadEnd()
{
    m_connection.Stop();
    m_observer.reset();
    Synchronizer().SetTarget(nullptr);
    m_board.reset();
    Player::OnThreadEnd();
}

void GTPPlayer::SettleLateReplies()
{
    if (!m_connection.SettleOwedReplies())
        return;
    while (std::optional<GTPConnection::LateReply> late = m_connection.TakeLateReply())
    {
        if (!late->ok || late->command.rfind("genmove ", 0) != 0)
            continue;
        const int point = ReadVertex(late->response, m_board->Size());
        // A resignation is not a move on the engine's board; anything else the engine played.
        if (point != NO_MOVE && point != RESIGN_MOVE)
            m_lastEngineMove = MakeMove(point, m_lastGenmoveColour);
    }
}

void GTPPlayer::OnNewPosition()
{
    if (!IsEngineUsable())
        return;
    SettleLateReplies();
    // The engine's board is cleared: no move of its own is pending any more.
    m_lastEngineMove = NO_MOVE;
    const GameSettings& settings = m_board->Settings();
    std::string response;
    char komi[32];
    std::snprintf(komi, sizeof komi, "komi %.1f", settings.komi);
    if (!Send("boardsize " + std::to_string(settings.size), response) || !Send("clear_board", response)
        || !Send(komi, response))
        return;

    if (!settings.freeHandicap && settings.handicap != 0)
    {
        if (!m_fixedHandicapKnown)
            m_fixedHandicapKnown = m_connection.KnownCommand("fixed_handicap");
        if (m_fixedHandicapKnown)
            Send("fixed_handicap " + std::to_string(settings.handicap), response);
    }

    if (m_connection.KnownCommand("time_settings") && m_connection.KnownCommand("time_left"))
    {
        m_timeKnown = true;
        // The game clock belongs to the game's thread: the settings go out with the next move
        // task, which carries a copy of the clock.
        m_timeSettingsDue = true;
    }
}

void GTPPlayer::SendTimeSettings(const GameClock& clock)
{
    m_timeSettingsDue = false;
    const int colour = GetColour() == WHITE ? WHITE : BLACK;
    // A clock without time information does not limit the engine either.
    if (clock.GetTimeLeft(colour) < 0)
        return;
    std::string line = "time_settings " + std::to_string(clock.GetTimeLeft(colour) / 1000);
    if (clock.GetStonesPerPeriod() > 0)
        line += " " + std::to_string(clock.GetPeriodTime() / 1000) + " " + std::to_string(clock.GetStonesPerPeriod());
    else
        line += " 0 0";
    std::string response;
    Send(line, response);
}

void GTPPlayer::OnMove(uint32_t entry)
{
    if (!IsEngineUsable())
        return;
    SettleLateReplies();
    const uint32_t move = entry & MOVE_MASK;
    if (m_lastEngineMove == move)
    {
        m_lastEngineMove = NO_MOVE;
        return; // the game plays the engine's own move
    }
    DropEngineMove(); // the engine's move was replaced by another
    const bool setup = (entry & GoBoard::RECORD_SETUP) != 0;
    if (!setup && (entry & (GoBoard::RECORD_ERASE | GoBoard::RECORD_KO_POINT)) != 0)
        return;
    const GameSettings& settings = m_board->Settings();
    if (setup && !settings.freeHandicap && settings.handicap != 0
        && m_board->StoneCount(BLACK) <= settings.handicap && m_fixedHandicapKnown)
        return; // the engine placed the handicap itself
    const std::string command = "play " + ColourWord(MoveColour(move)) + " " + PointWord(MovePoint(move));
    std::string response;
    if (!Send(command, response) && m_connection.IsUsable() && !m_connection.WasAborted())
        PostError(PendingError(MoveNotAcceptedMessage,
                               FromEngineText(command + " (" + m_connection.LastErrorText() + ")"),
                               PendingError::Error),
                  false);
}

void GTPPlayer::OnUndo()
{
    if (!IsEngineUsable())
        return;
    SettleLateReplies();
    DropEngineMove();
    SendUndo();
}

void GTPPlayer::BringEngineInStep()
{
    SettleLateReplies();
    DropEngineMove(); // the game never played the engine's last move
}

void GTPPlayer::DropEngineMove()
{
    if (m_lastEngineMove == NO_MOVE)
        return;
    // A resignation left the engine's board as it was: there is nothing to take back.
    const bool played = MovePoint(m_lastEngineMove) != RESIGN_MOVE;
    m_lastEngineMove = NO_MOVE;
    if (played)
        SendUndo();
}

void GTPPlayer::SendUndo()
{
    std::string response;
    if (!Send("undo", response) && m_connection.IsUsable() && !m_connection.WasAborted())
        PostError(PendingError(UndoNotAcceptedMessage, PendingError::Error), false);
}

void GTPPlayer::ReportError(ErrorCode code)
{
    // One report per player: the owner removes it on the first.
    if (m_errorReported)
        return;
    m_errorReported = true;
    SetPendingError(code);
}

void GTPPlayer::ReportLostEngine()
{
    ReportError(CommunicationError);
    // The owner removes the player on seeing the error; until then the task answers nothing.
    Event wait(true, false);
    while (!IsAbortRequested())
        wait.Wait(20);
}

void GTPPlayer::GenerateMove(GameClock& clock, PlayerMoveTask& task)
{
    if (!IsEngineUsable())
    {
        ReportLostEngine();
        return;
    }
    BringEngineInStep();
    std::string response;
    if (m_timeSettingsDue)
        SendTimeSettings(clock);
    const int colour = task.GetColour() == WHITE ? WHITE : BLACK;
    if (m_timeKnown && clock.GetTimeLeft(colour) >= 0)
        Send(std::string("time_left ") + (colour == BLACK ? "B " : "W ") + std::to_string(clock.GetTimeLeft(colour) / 1000)
                 + " " + std::to_string(clock.GetStonesLeft(colour)),
             response);

    m_lastGenmoveColour = colour;
    // The engine may think as long as it likes; a cancelled task abandons the wait.
    if (!m_connection.SendCommand(std::string("genmove ") + (colour == BLACK ? "B" : "W"), response, 0))
    {
        if (!IsEngineUsable())
            ReportLostEngine();
        else if (!m_connection.WasAborted() && !IsAbortRequested())
        {
            // An error reply, or one without a status line, is the engine's answer all the
            // same: outside input that names no move, told as such.
            ReportUnplayableReply(m_connection.LastReply());
            task.Decline();
        }
        return;
    }
    const int point = ReadVertex(response, m_board->Size());
    // A genmove plays the move on the engine's board: a point it named is taken back there
    // before the next command unless the game plays it.
    m_lastEngineMove = point == NO_MOVE ? NO_MOVE : MakeMove(point, colour);
    if (point == NO_MOVE || (point <= MAX_POINT && !m_board->IsLegal(point, colour)))
    {
        // The engine's reply is outside input, not a fault of this program: the user hears
        // of it once, and the game waits instead of playing a pass the engine never chose.
        ReportUnplayableReply(response);
        task.Decline();
        return;
    }
    task.SetMove(point);
}

void GTPPlayer::ReportUnplayableReply(const std::string& response) const
{
    WideString engine;
    GetName(engine);
    std::string quoted = response.substr(0, QuotedReplyLimit);
    for (char& c : quoted)
        if (static_cast<unsigned char>(c) < 0x20)
            c = ' ';
    if (response.size() > QuotedReplyLimit)
        quoted += "...";
    WideString text = engine;
    text += u": \"";
    text += FromEngineText(quoted);
    text += u"\"";
    PostError(PendingError(UnplayableReplyMessage, text, PendingError::Error), false);
}

// ---- GTPPlayerFactory

std::shared_ptr<Player> GTPPlayerFactory::CreatePlayer(GoBoard& board, GameRecord* record, int colour, int kind,
                                                       const WideString& name, GoBoardView* view)
{
    if (kind != GTPPlayer::Kind)
        return nullptr;
    return MakeWorker<GTPPlayer>(board, record, colour, name, view);
}

bool GTPPlayerFactory::GetKindName(int, WideString&)
{
    return false;
}

bool GTPPlayerFactory::FindKind(const WideString& name, int& kind)
{
    if (GTPPlayer::FindEngineIndex(name) < 0)
        return false;
    kind = GTPPlayer::Kind;
    return true;
}
