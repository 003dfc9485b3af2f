/*
 * Runs a stop-and-wait packet link, in which each side has at most one packet under way and a pair
 * of one-bit counters tells new packets from repeats. Bytes go from ReadLoop through ReceiveByte
 * to OnPacket, which checks the sum and the bits and passes accepted packets to HandleCommand;
 * that may answer, change the state and wake waiters. Calls from the player's thread set the
 * state, send, and then wait on the condition for what the read thread does with the reply. Open
 * must succeed before a game can start, and WaitForNewGame comes before moves are exchanged.
 */
#include "net/ModemLink.h"

#include <chrono>
#include <cstring>

#include "foundation/Failure.h"
#include "platform/Thread.h"

namespace {

// Goes into every Ok packet, whatever value the caller gave: 1023 sets all ten value bits.
constexpr int AckValue = 1023;
// How often the read thread looks whether it is to stop.
constexpr int ReadSliceMs = 50;
// How long Close waits for the read thread.
constexpr uint32_t ReaderEndMs = 5000;
// The questions this side asks at the start of a game: the other's colour, the handicap,
// who it is.
constexpr int QueryColour = 11;
constexpr int QueryHandicap = 8;
constexpr int QueryWhoAreYou = 12;
// Answered when the other side asks, but absent from OwnQueries, so this side never asks for the
// board size.
constexpr int QueryBoardSize = 9;
constexpr int OwnQueries[] = {QueryColour, QueryHandicap, QueryWhoAreYou};
// The answer to "who are you" that names this program.
constexpr int OwnIdentity = 3;

// An empty result means no name, which GetRemoteName reports as unknown. An answer of 5 gives
// "Modem-5".
std::string RemoteNameOf(int answer)
{
    if (answer <= 0)
        return {};
    if (answer == OwnIdentity)
        return "Mivorel (Modem)";
    return "Modem-" + std::to_string(answer);
}

using Clock = std::chrono::steady_clock;

} // namespace

ModemLink::ModemLink() = default;

ModemLink::~ModemLink()
{
    Close();
}

// The ten value bits are split 3 and 7 over the last two bytes, and every byte but the first has
// its top bit set. Sender bit 1, accepted bit 0, command 5 and value 300 give 01 FF D2 AC: 300 is
// 2 * 128 + 44, and the sum 383 keeps its low seven bits, 127. Value bits above the tenth are
// lost.
std::array<uint8_t, 4> ModemLink::MakePacket(int senderBit, int acceptedBit, int command, int value)
{
    std::array<uint8_t, 4> packet;
    packet[0] = static_cast<uint8_t>((acceptedBit & 1) * 2 + (senderBit & 1));
    packet[2] = static_cast<uint8_t>(0x80 | ((command & 7) << 4) | ((value >> 7) & 7));
    packet[3] = static_cast<uint8_t>(0x80 | (value & 0x7F));
    packet[1] = static_cast<uint8_t>(((packet[0] + packet[2] + packet[3]) & 0x7F) | 0x80);
    return packet;
}

bool ModemLink::Open(const std::string& device, std::string& error)
{
    Close();
    int errorNumber = 0;
    if (!m_port.Open(device, errorNumber))
    {
        error = device + ": " + std::strerror(errorNumber);
        return false;
    }
    {
        Lock lock(m_lock);
        // SendPacket flips the bit before sending, so the first packet carries 1 and differs from
        // the 0 that a freshly opened receiver has accepted.
        m_ownBit = m_acceptedBit = 0;
        m_state = Idle;
        m_waiting = false;
        m_boardSize = 19;
        m_collected = 0;
        m_queryIndex = 0;
        m_lastQuery = 0;
        m_localColour = 1;
        m_movePending = false;
        m_remoteName.clear();
    }
    m_lineFailed = false;
    // Must be set before the thread starts, because ReadLoop ends as soon as it finds the flag
    // false.
    m_running = true;
    m_reader = std::make_unique<Thread>([this] { ReadLoop(); });
    m_reader->Resume();
    return true;
}

void ModemLink::Close()
{
    if (!m_reader)
    {
        m_port.Close();
        return;
    }
    {
        // Under the lock: from here on the read thread hands no byte on, and a wait that has
        // just looked at the flag is already waiting when it is told.
        Lock lock(m_lock);
        m_running = false;
        Changed();
    }
    // The lock has been given up by now: the read thread may need it once more to see the flag and
    // return.
    if (m_reader->Wait(ReaderEndMs))
    {
        m_reader.reset();
        m_port.PurgeInput();
        m_port.Close();
        return;
    }
    // Never killed: a reader that does not end keeps the port until it does.
    MIVOREL_REPORT_FAILURE(false, "ModemLink::Close");
    m_reader.release();
}

bool ModemLink::IsOpen() const
{
    // After a line failure this is already false, though the port itself is closed only by Close.
    return m_port.IsOpen() && m_running;
}

bool ModemLink::HasLineFailed() const
{
    return m_lineFailed;
}

void ModemLink::ReadLoop()
{
    while (m_running)
    {
        uint8_t byte = 0;
        // The read is done without the lock, so a sender is not held up for the length of a read
        // slice.
        switch (m_port.ReadByte(byte, ReadSliceMs))
        {
        case SerialPort::ReadStatus::Byte:
        {
            // A byte read while the link closes is dropped: no packet is answered or handed on
            // once Close has begun.
            Lock lock(m_lock);
            if (!m_running)
                return;
            ReceiveByte(lock, byte);
            break;
        }
        case SerialPort::ReadStatus::TimedOut:
            break;
        case SerialPort::ReadStatus::Failed:
        {
            Lock lock(m_lock);
            m_lineFailed = true;
            // Clearing the flag and notifying ends the waits of the player's thread at once
            // instead of at their deadlines.
            m_running = false;
            Changed();
            return;
        }
        }
    }
}

void ModemLink::SetResendInterval(int ms)
{
    Lock lock(m_lock);
    m_resendMs = ms;
}

void ModemLink::SetAnswerWait(int ms)
{
    Lock lock(m_lock);
    m_answerWaitMs = ms;
}

int ModemLink::GetState() const
{
    Lock lock(m_lock);
    return m_state;
}

// ---- sending (under the lock)

void ModemLink::SendPacket(int command, int value)
{
    // An Ok keeps the current bit, as it is not itself acknowledged; every other command flips it
    // to count as new.
    if (command == Ok)
        value = AckValue;
    else
        m_ownBit ^= 1;
    m_lastSent = MakePacket(m_ownBit, m_acceptedBit, command, value);
    m_port.Write(m_lastSent.data(), m_lastSent.size());
}

void ModemLink::Resend()
{
    // The same bytes with the same bit, so a receiver that already has the packet recognises the
    // repeat.
    m_port.Write(m_lastSent.data(), m_lastSent.size());
}

void ModemLink::SendNextQuery()
{
    // With all questions answered, an Ok acknowledges the last answer and the game is ready.
    if (m_queryIndex >= std::size(OwnQueries))
    {
        SendPacket(Ok, 0);
        m_state = GameReady;
        m_waiting = false;
        Changed();
        return;
    }
    // Remembered because an Answer packet carries only a value, not the question it belongs to.
    m_lastQuery = OwnQueries[m_queryIndex++];
    m_waiting = true;
    SendPacket(Query, m_lastQuery);
}

bool ModemLink::WaitUntilReady(Lock& lock, int timeoutMs)
{
    // Sleeps until the deadline or the next resend, whichever is earlier. With 10000 ms and a
    // resend interval of 2500 ms, the packet is repeated after about 2.5, 5 and 7.5 seconds.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    Clock::time_point resendAt = Clock::now() + std::chrono::milliseconds(m_resendMs);
    while (m_state != GameReady && m_running)
    {
        const Clock::time_point wake = std::min(deadline, resendAt);
        if (m_changed.wait_until(lock, wake) == std::cv_status::timeout)
        {
            if (Clock::now() >= deadline)
                break;
            if (m_waiting)
                Resend(); // the packet or its answer was lost on the line
            resendAt = Clock::now() + std::chrono::milliseconds(m_resendMs);
        }
    }
    return m_state == GameReady;
}

bool ModemLink::WaitForNewGame(int localColour, int boardSize)
{
    Lock lock(m_lock);
    // The whole wait is shared among the attempts: of 10000 ms, Black gives each of its four
    // announcements 2500, while White listens once for all of it.
    const int attempts = localColour == 2 ? 1 : 4;
    for (int attempt = 0; attempt < attempts; ++attempt)
    {
        m_localColour = localColour;
        m_boardSize = boardSize;
        if (localColour == 1)
        {
            m_state = StartingGame;
            m_waiting = true;
            SendPacket(NewGame, 0);
        }
        const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(m_answerWaitMs / attempts);
        while (m_state != GameReady && m_running)
            if (m_changed.wait_until(lock, deadline) == std::cv_status::timeout)
                break;
        if (m_state == GameReady)
            return true;
        if (!m_running)
            return false;
    }
    return false;
}

bool ModemLink::SendMoveAndWait(int column, int row)
{
    Lock lock(m_lock);
    if (!m_running)
        return false;
    // Points count from 1 at the bottom left, which leaves 0 for a pass. On a 19 board, column 4,
    // row 16 gives 3 * 19 + 4 = 61; White's bit 9 makes it 573.
    int value = column == 0 && row == 0 ? 0 : (m_boardSize - row) * m_boardSize + column;
    if (m_localColour == 2)
        value |= 1 << 9;
    // State and flag are set before sending, and the lock is held until the wait begins, so the
    // reply cannot be handled too early.
    m_state = WaitingForMoveAck;
    m_waiting = true;
    SendPacket(Move, value);
    return WaitUntilReady(lock, m_answerWaitMs);
}

bool ModemLink::SendUndoAndWait(int count)
{
    Lock lock(m_lock);
    if (!m_running)
        return false;
    SendPacket(Undo, count);
    return WaitUntilReady(lock, m_answerWaitMs);
}

bool ModemLink::TakeMove(int& column, int& row)
{
    Lock lock(m_lock);
    if (!m_movePending)
        return false;
    m_movePending = false;
    column = m_moveColumn;
    row = m_moveRow;
    return true;
}

bool ModemLink::WaitForMove(int timeoutMs)
{
    Lock lock(m_lock);
    // A move that came before the link ended still counts, so the result rests on m_movePending
    // alone.
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                              [this] { return m_movePending || !m_running; })
           && m_movePending;
}

bool ModemLink::GetRemoteName(std::string& name) const
{
    Lock lock(m_lock);
    if (m_remoteName.empty())
        return false;
    name = m_remoteName;
    return true;
}

// ---- receiving (read thread)

void ModemLink::ReceiveByte(uint8_t byte)
{
    Lock lock(m_lock);
    ReceiveByte(lock, byte);
}

void ModemLink::ReceiveByte(Lock&, uint8_t byte)
{
    if (byte < 4)
    {
        // A byte below 4 always begins a packet, also in the middle of a broken one.
        m_received[0] = byte;
        m_collected = 1;
        return;
    }
    // Drops bytes that come before any packet start and bytes without the top bit; the packet
    // being collected goes on.
    if (m_collected == 0 || (byte & 0x80) == 0)
        return;
    m_received[static_cast<size_t>(m_collected++)] = byte;
    if (m_collected == 4)
    {
        m_collected = 0;
        OnPacket(m_received);
    }
}

void ModemLink::OnPacket(const std::array<uint8_t, 4>& packet)
{
    if (packet[1] != (((packet[0] + packet[2] + packet[3]) & 0x7F) | 0x80))
        return; // garbled on the line: the sender repeats it
    const int command = (packet[2] >> 4) & 7;
    const int value = ((packet[2] & 7) << 7) | (packet[3] & 0x7F);
    const int senderBit = packet[0] & 1;
    const int ackedBit = (packet[0] >> 1) & 1;
    const bool repeated = senderBit == m_acceptedBit;

    if (m_waiting)
    {
        if (command == Ok)
        {
            // An Ok does not flip its sender's bit, so a valid one looks repeated; it must also
            // acknowledge our latest packet.
            if (ackedBit == m_ownBit && repeated)
                HandleCommand(Ok, value);
            return;
        }
        if (ackedBit != m_ownBit)
        {
            // The packets crossed on the line.
            if (repeated)
                Resend();
            else
                m_ownBit ^= 1;
            return;
        }
        if (repeated)
            return;
        // Updated before the command is handled, because any reply sent from there carries this
        // bit as its acknowledge.
        m_acceptedBit = senderBit;
        // A command that has seen our packet answers it as well as an acknowledge would.
        if (m_state == WaitingForMoveAck)
        {
            m_state = GameReady;
            m_waiting = false;
            Changed();
        }
        HandleCommand(command, value);
        return;
    }
    // With nothing of ours outstanding an Ok has no meaning, and a command must show that its
    // sender has our last packet.
    if (command == Ok || ackedBit != m_ownBit)
        return;
    if (repeated)
    {
        SendPacket(Ok, 0); // our acknowledge was lost
        return;
    }
    m_acceptedBit = senderBit;
    HandleCommand(command, value);
}

// An unknown question gets 0, so the asker is never left without an answer.
int ModemLink::AnswerTo(int query) const
{
    switch (query)
    {
    case 0:
    case 6:
    case QueryHandicap: return 1;
    case QueryBoardSize: return m_boardSize;
    case QueryColour: return m_localColour == 1 ? 2 : 1;
    case QueryWhoAreYou: return OwnIdentity;
    default: return 0;
    }
}

void ModemLink::StoreMove(int value)
{
    // The inverse of the sum in SendMoveAndWait: 61 on a 19 board gives column 60 % 19 + 1 = 4 and
    // row 19 - 60 / 19 = 16. There is one slot, so a move not yet taken is overwritten.
    const int position = value & 0x1FF;
    if (position == 0)
        m_moveColumn = m_moveRow = 0;
    else
    {
        m_moveColumn = (position - 1) % m_boardSize + 1;
        m_moveRow = m_boardSize - (position - 1) / m_boardSize;
    }
    m_movePending = true;
}

void ModemLink::HandleCommand(int command, int value)
{
    switch (command)
    {
    case Ok:
    case Deny:
        if (m_state == StartingGame)
        {
            if (command == Ok)
            {
                m_queryIndex = 0;
                SendNextQuery();
            }
            else
                m_state = Idle;
        }
        else if (m_state == WaitingForMoveAck)
            m_state = GameReady;
        // While the game is starting, SendNextQuery has just sent a question and set the flag,
        // which must stay set for its answer.
        if (m_state != StartingGame)
            m_waiting = false;
        break;
    case NewGame:
        m_state = StartingGame;
        m_queryIndex = 0;
        SendNextQuery();
        break;
    case Query:
        SendPacket(Answer, AnswerTo(value));
        break;
    case Answer:
        // An answer outside 0 to 20 leaves the name as it was, but the questions still go on.
        if (m_lastQuery == QueryWhoAreYou && value >= 0 && value <= 20)
            m_remoteName = RemoteNameOf(value);
        m_waiting = false;
        SendNextQuery();
        break;
    case Move:
        // A move that answers ours gets through, since OnPacket has already turned
        // WaitingForMoveAck into GameReady. In any other state the move is dropped without a
        // reply.
        if (m_state != GameReady)
            break;
        // A position past the board cannot be played here: acknowledging it would let the
        // two programs' games part without either knowing.
        if (((value >> 9) & 1) + 1 != m_localColour && (value & 0x1FF) <= m_boardSize * m_boardSize)
        {
            SendPacket(Ok, 0);
            StoreMove(value);
        }
        else
            SendPacket(Deny, 0);
        break;
    default:
        break;
    }
    Changed();
}
