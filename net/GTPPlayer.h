// A player whose moves come from an outside engine that speaks the Go Text Protocol. On its
// worker thread it keeps a board copy in step with the game; an observer on that copy turns
// every new game, move and take-back into GTP commands, and the move task asks the engine
// with "genmove". All engine traffic happens on the worker thread; what the user must see
// goes through the queue of pending messages, never a window call from the worker.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "net/GTPConnection.h"
#include "platform/Locks.h"
#include "records/Player.h"

class GTPPlayer : public Player
{
public:
    static constexpr int Kind = 3;

    // Error codes of the player (Observer::TakePendingError).
    enum ErrorCode
    {
        NoError = 0,
        CommunicationError = 1,
        EngineNotFound = 2,
        EngineSetupError = 3,
    };

    // name chooses the engine entry (the first whose name equals it without regard to case,
    // else entry 0). Owner's thread.
    GTPPlayer(GoBoard& board, GameRecord* owner, int colour, const WideString& name, GoBoardView* view);
    ~GTPPlayer() override;

    // The engine's own name and version once it answered them, else the name chosen.
    void GetName(WideString& out) const override;
    void GetErrorText(int32_t code, WideString& out) const override;
    void GenerateMove(GameClock& clock, PlayerMoveTask& task) override;

    int GetEngineIndex() const { return m_engineIndex; }

    // The move of a genmove reply: Go coordinates in any case (never SGF letters), "pass"
    // 382, "resign" 384; 381 for anything else.
    static int ReadVertex(std::string text, int boardSize);
    // The engine entry whose name equals name without regard to case; -1 when none does.
    static int FindEngineIndex(const WideString& name);

protected:
    void OnThreadStart() override;
    void OnThreadEnd() override;

    // The engine and the board copy it mirrors; worker's thread.
    GTPConnection& Connection() { return m_connection; }
    GoBoard* BoardCopy() const { return m_board.get(); }
    // Takes in late replies and takes back an engine move the game did not play (or played
    // and then took back before this worker saw it), so the engine's board is the copy's.
    void BringEngineInStep();

private:
    class GTPBoardObserver;

    void OnNewPosition();
    void OnMove(uint32_t entry);
    void OnUndo();

    // The engine answers, and no error has been reported that removes the player.
    bool IsEngineUsable() const { return m_connection.IsUsable() && !m_errorReported; }
    bool Send(const std::string& command, std::string& response) { return m_connection.SendCommand(command, response); }
    void SendUndo();
    // Forgets the engine's move that the game has not played, taking it back on the engine.
    void DropEngineMove();
    void SendTimeSettings(const GameClock& clock);
    // Takes in the reply of a genmove that was abandoned: the engine played that move, so it
    // becomes the pending engine move that the game has not played.
    void SettleLateReplies();
    // A connection that has failed for good: reported once, and the task waits until it is
    // cancelled as the player is removed.
    void ReportLostEngine();
    void ReportError(ErrorCode code);
    // Tells the user that the engine's genmove reply cannot be played, naming the engine.
    void ReportUnplayableReply(const std::string& response) const;

    std::unique_ptr<GoBoard> m_board;
    std::unique_ptr<GTPBoardObserver> m_observer;
    GTPConnection m_connection;
    int m_engineIndex = 0;
    uint32_t m_lastEngineMove;
    int m_lastGenmoveColour = 0;
    bool m_fixedHandicapKnown = false;
    bool m_timeKnown = false;
    bool m_timeSettingsDue = false;
    bool m_errorReported = false;

    mutable PlainLock m_nameLock; // over the engine's name
    WideString m_engineName;
};

// Makes GTP players for the configured engines.
class GTPPlayerFactory : public PlayerFactory
{
public:
    std::shared_ptr<Player> CreatePlayer(GoBoard& board, GameRecord* record, int colour, int kind,
                                         const WideString& name, GoBoardView* view) override;
    // GTP engines have no kind name of their own: they are found by their entry's name.
    bool GetKindName(int kind, WideString& out) override;
    bool FindKind(const WideString& name, int& kind) override;
};
