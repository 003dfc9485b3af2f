// The Go Modem Protocol over a serial line: 4-byte packets with two sequence bits, the
// acknowledges and answers of the protocol, the start-of-game exchange of queries, and the
// moves of the other side handed to the modem player. A read thread assembles the packets
// and answers them; the player's thread sends moves and take-backs and waits for their
// acknowledge. The protocol record is shared by the two threads under one lock; waits are on
// a condition, never a busy poll.
#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "platform/SerialPort.h"

class Thread;

class ModemLink
{
public:
    enum Command
    {
        Ok = 0,
        Deny = 1,
        NewGame = 2,
        Query = 3,
        Answer = 4,
        Move = 5,
        Undo = 6,
    };
    enum State
    {
        Idle = 0,
        StartingGame = 1,
        GameReady = 2,
        WaitingForMoveAck = 3,
    };
    // How long a move, a take-back or the start of a game waits for the other side.
    static constexpr int AnswerWaitMs = 10000;
    // Without an answer, the last packet is sent again after this long.
    static constexpr int DefaultResendMs = 2500;

    ModemLink();
    // Closes the link.
    ~ModemLink();
    ModemLink(const ModemLink&) = delete;
    ModemLink& operator=(const ModemLink&) = delete;

    // Opens the serial line on device and starts the read thread. False, with a text saying
    // why, when the device cannot be opened.
    bool Open(const std::string& device, std::string& error);
    // Ends the read thread (it notices within a fraction of a second) and closes the line.
    void Close();
    bool IsOpen() const;
    // True when the line failed while open (the device went away).
    bool HasLineFailed() const;

    // The start of a game: as Black (localColour 1) announces it up to 4 times, as White waits
    // for the other side's announcement; then both sides ask their questions. True when the
    // game is ready.
    bool WaitForNewGame(int localColour, int boardSize);
    // Sends a move (column and row from 1, row 1 at the top; both 0 for a pass) or a take-back
    // of count moves and waits for the other side's acknowledge.
    bool SendMoveAndWait(int column, int row);
    bool SendUndoAndWait(int count);
    // The other side's last move, once; false when none has come.
    bool TakeMove(int& column, int& row);
    // Waits up to timeoutMs for a move of the other side to come (TakeMove then has it).
    bool WaitForMove(int timeoutMs);
    // The other side's name from its answer to "who are you"; false while unknown.
    bool GetRemoteName(std::string& name) const;

    int GetState() const;
    // The interval of resending an unanswered packet, and the whole wait for an answer.
    void SetResendInterval(int ms);
    void SetAnswerWait(int ms);

    // The packet layer, used by the read thread; open for the tests of the protocol.
    void ReceiveByte(uint8_t byte);
    static std::array<uint8_t, 4> MakePacket(int senderBit, int acceptedBit, int command, int value);

private:
    using Lock = std::unique_lock<std::mutex>;

    void ReadLoop();
    void ReceiveByte(Lock& lock, uint8_t byte);
    void SendPacket(int command, int value);
    void Resend();
    void OnPacket(const std::array<uint8_t, 4>& packet);
    void HandleCommand(int command, int value);
    void SendNextQuery();
    int AnswerTo(int query) const;
    void StoreMove(int value);
    // Waits until the state is GameReady, resending the last packet when no answer comes.
    bool WaitUntilReady(Lock& lock, int timeoutMs);
    void Changed() { m_changed.notify_all(); }

    SerialPort m_port;
    std::unique_ptr<Thread> m_reader;
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_lineFailed{false};

    mutable std::mutex m_lock; // over everything below and the writes to the port
    std::condition_variable m_changed;
    int m_ownBit = 0;
    int m_acceptedBit = 0;
    std::array<uint8_t, 4> m_lastSent{};
    int m_state = Idle;
    bool m_waiting = false;
    int m_boardSize = 19;
    int m_collected = 0;
    std::array<uint8_t, 4> m_received{};
    size_t m_queryIndex = 0;
    int m_lastQuery = 0;
    int m_localColour = 1;
    int m_moveColumn = 0;
    int m_moveRow = 0;
    bool m_movePending = false;
    std::string m_remoteName;
    int m_resendMs = DefaultResendMs;
    int m_answerWaitMs = AnswerWaitMs;
};
