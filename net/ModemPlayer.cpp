/*
 * Plays one colour of a Go game through a modem link, on a worker thread. OnThreadStart builds a
 * private board, hangs an observer on it and opens the line; after that, changes on the board
 * reach OnNewPosition, OnMove and OnUndo, which pass them to the link and wait for its answer,
 * while GenerateMove polls the link for the remote move. These methods share m_failed: once Fail
 * has set it, they send nothing more and GenerateMove only idles until it is aborted. The factory
 * at the end picks the serial device and creates the player.
 */
#include "net/ModemPlayer.h"

#include "board/GoBoard.h"
#include "board/Point.h"
#include "foundation/NarrowString.h"
#include "foundation/Options.h"
#include "platform/Event.h"

namespace {

constexpr int LineNotOpenedText = 5940;
constexpr int NoGameStartText = 5941;
constexpr int NoAcknowledgeText = 5942;
constexpr int LineFailedText = 5943;

// "Modem: Line 1" names the player "Line 1".
WideString PlayerName(const WideString& name)
{
    if (!name.StartsWith(u"Modem:", false))
        return name;
    // 6 is the length of "Modem:". When only blanks follow the colon, the loop stops at the end of
    // the text and the name comes out empty.
    int start = 6;
    while (start < name.Length()
           && (name[start] == u' ' || name[start] == u'\t' || name[start] == u'\v' || name[start] == u'\f'))
        ++start;
    return WideString(name.Data() + start, name.Length() - start);
}

} // namespace

class ModemPlayer::ModemBoardObserver : public MoveObserver
{
public:
    ModemBoardObserver(GoBoard& board, ModemPlayer& player) : MoveObserver(board), m_player(player) {}
    void OnNewPosition() override { m_player.OnNewPosition(); }
    void OnMove(uint32_t entry) override { m_player.OnMove(entry); }
    void OnUndo() override { m_player.OnUndo(); }

private:
    ModemPlayer& m_player;
};

ModemPlayer::ModemPlayer(GoBoard& board, GameRecord* owner, int colour, const WideString& name, GoBoardView* view,
                         std::string device)
    : Player(board, owner, colour, Kind, PlayerName(name), view), m_device(std::move(device))
{
}

ModemPlayer::~ModemPlayer() = default;

void ModemPlayer::GetName(WideString& out) const
{
    std::string remote;
    if (m_link.GetRemoteName(remote))
        out = WideString(NarrowString(remote.c_str()), 0);
    else
        Player::GetName(out);
}

void ModemPlayer::GetErrorText(int32_t code, WideString& out) const
{
    switch (code)
    {
    case LineNotOpened:
        out = WideString(LineNotOpenedText);
        out.FillPlaceholder(u'^', WideString(NarrowString(m_openError.c_str()), 0));
        break;
    case NoGameStart: out = WideString(NoGameStartText); break;
    case NoAcknowledge: out = WideString(NoAcknowledgeText); break;
    case LineFailed: out = WideString(LineFailedText); break;
    default: out.Clear(); break;
    }
}

void ModemPlayer::Fail(ErrorCode code)
{
    // Only the first failure is kept, so a later one that follows from it cannot replace the code
    // the owner has yet to see.
    if (m_failed)
        return;
    m_failed = true;
    SetPendingError(code);
}

// ---- worker's side

void ModemPlayer::OnThreadStart()
{
    Player::OnThreadStart();
    // The synchronizer and the observer both need the board, so it is made first. If the line does
    // not open, both stay attached and the handlers return early on m_failed.
    m_board = std::make_unique<GoBoard>(Settings());
    Synchronizer().SetTarget(m_board.get());
    m_observer = std::make_unique<ModemBoardObserver>(*m_board, *this);
    if (!m_link.Open(m_device, m_openError))
        Fail(LineNotOpened);
}

void ModemPlayer::OnThreadEnd()
{
    m_link.Close();
    // The observer and the synchronizer still point to the board, so both let go of it before it
    // is destroyed.
    m_observer.reset();
    Synchronizer().SetTarget(nullptr);
    m_board.reset();
    Player::OnThreadEnd();
}

void ModemPlayer::OnNewPosition()
{
    // A false result has two causes: the link is asked whether the line itself broke, and if not,
    // the missing game start is reported.
    if (!m_failed && !m_link.WaitForNewGame(LocalColour(), m_board->Size()))
        Fail(m_link.HasLineFailed() ? LineFailed : NoGameStart);
}

void ModemPlayer::OnMove(uint32_t entry)
{
    if (m_failed || (entry & (GoBoard::RECORD_SETUP | GoBoard::RECORD_ERASE | GoBoard::RECORD_KO_POINT)) != 0)
        return;
    // LocalColour flips the colour with XOR 3, so 1 and 2 change places.
    if (MoveColour(entry) != LocalColour())
        return; // the other side's own move, which came from the line
    const int point = MovePoint(entry);
    // Column 0, row 0 stands for a pass on the link; GenerateMove turns the same pair back into
    // PASS_MOVE.
    int column = 0, row = 0;
    if (IsOnBoardOfSize(point, m_board->Size()))
    {
        column = PointColumn(point);
        row = PointRow(point);
    }
    else if (!IsPass(point))
        return; // a resignation is not a move on the line
    if (!m_link.SendMoveAndWait(column, row))
        Fail(m_link.HasLineFailed() ? LineFailed : NoAcknowledge);
}

void ModemPlayer::OnUndo()
{
    if (!m_failed && !m_link.SendUndoAndWait(1))
        Fail(m_link.HasLineFailed() ? LineFailed : NoAcknowledge);
}

void ModemPlayer::GenerateMove(GameClock&, PlayerMoveTask& task)
{
    // Nothing signals this local event, so waiting on it is a plain pause that keeps the loop from
    // spinning after a failure.
    Event pause(true, false);
    while (!IsAbortRequested())
    {
        if (m_failed)
        {
            // The owner removes the player on seeing the error; until then nothing comes.
            pause.Wait(20);
            continue;
        }
        // The wait is cut into MovePollMs pieces so that the loop regularly gets back to the abort
        // request and the line check.
        if (m_link.WaitForMove(MovePollMs))
        {
            int column = 0, row = 0;
            if (m_link.TakeMove(column, row))
            {
                task.SetMove(column == 0 && row == 0 ? PASS_MOVE : MakePoint(column, row));
                return;
            }
        }
        if (m_link.HasLineFailed())
            Fail(LineFailed);
    }
}

// ---- ModemPlayerFactory

ModemPlayerFactory::ModemPlayerFactory(std::function<std::string()> device) : m_device(std::move(device)) {}

std::shared_ptr<Player> ModemPlayerFactory::CreatePlayer(GoBoard& board, GameRecord* record, int colour, int kind,
                                                         const WideString& name, GoBoardView* view)
{
    if (kind != ModemPlayer::Kind)
        return nullptr;
    std::string device = m_device ? m_device() : SerialPort::DeviceOfPort(GetOption(Opt::ModemPort));
    return MakeWorker<ModemPlayer>(board, record, colour, name, view, std::move(device));
}

bool ModemPlayerFactory::GetKindName(int kind, WideString& out)
{
    if (kind != ModemPlayer::Kind)
        return false;
    out = WideString(u"Modem");
    return true;
}

bool ModemPlayerFactory::FindKind(const WideString& name, int& kind)
{
    // The word may stand anywhere in the name, whereas PlayerName strips it only as a prefix with
    // its colon.
    if (!name.Contains(u"Modem", false))
        return false;
    kind = ModemPlayer::Kind;
    return true;
}

bool ModemPlayerFactory::AcceptsKind(int)
{
    return false;
}
