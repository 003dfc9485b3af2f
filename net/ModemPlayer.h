// The opponent at the other end of a serial line, over the Go Modem Protocol. On its worker
// thread it keeps a board copy in step with the game; an observer on that copy sends the
// local side's moves and take-backs, and the move task waits for the other side's move.
// The player's colour is the remote side's; the local side plays the other colour.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "net/ModemLink.h"
#include "records/Player.h"

class ModemPlayer : public Player
{
public:
    static constexpr int Kind = 2;

    enum ErrorCode
    {
        NoError = 0,
        LineNotOpened = 1,
        NoGameStart = 2,
        NoAcknowledge = 3,
        LineFailed = 4,
    };

    // A name "Modem: Line 1" names the player "Line 1". device is the serial line.
    ModemPlayer(GoBoard& board, GameRecord* owner, int colour, const WideString& name, GoBoardView* view,
                std::string device);
    ~ModemPlayer() override;

    // The other side's name once it has told it, else the player's own.
    void GetName(WideString& out) const override;
    void GetErrorText(int32_t code, WideString& out) const override;
    void GenerateMove(GameClock& clock, PlayerMoveTask& task) override;

    // How long a move task waits between looks at the line.
    static constexpr int MovePollMs = 500;

    // The link, for settings of the protocol; owner's thread, before the thread runs.
    ModemLink& Link() { return m_link; }

protected:
    void OnThreadStart() override;
    void OnThreadEnd() override;

private:
    class ModemBoardObserver;

    void OnNewPosition();
    void OnMove(uint32_t entry);
    void OnUndo();
    // The line failed: the user is told once and the player is removed.
    void Fail(ErrorCode code);
    int LocalColour() const { return GetColour() ^ 3; }

    std::string m_device;
    std::string m_openError;
    std::unique_ptr<GoBoard> m_board;
    std::unique_ptr<ModemBoardObserver> m_observer;
    ModemLink m_link;
    bool m_failed = false;
};

class ModemPlayerFactory : public PlayerFactory
{
public:
    // device gives the serial line of a new player; without it, the port of the settings.
    explicit ModemPlayerFactory(std::function<std::string()> device = nullptr);

    std::shared_ptr<Player> CreatePlayer(GoBoard& board, GameRecord* record, int colour, int kind,
                                         const WideString& name, GoBoardView* view) override;
    bool GetKindName(int kind, WideString& out) override;
    bool FindKind(const WideString& name, int& kind) override;
    bool AcceptsKind(int kind) override;

private:
    std::function<std::string()> m_device;
};
