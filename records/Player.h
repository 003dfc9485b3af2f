// A computer player: a worker (Observer) that answers PlayerMoveTask and AnalyzePositionTask
// for one colour of the game being played. Player kinds (the built-in engine, engines over
// GTP, the modem, mirror and library players) derive from it and supply GenerateMove.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "foundation/WideString.h"
#include "records/Node.h"
#include "records/Observer.h"

class GameRecord;
class GoBoardView;

// The kind of the program's own engine, which analyses for the user.
constexpr int ENGINE_PLAYER_KIND = 1;

class Player : public Observer
{
public:
    // How long the board copy waits for the game's board to come back to a task's position
    // while the owner's board is quiet (BoardSynchronizer::CatchUp).
    static constexpr uint32_t CATCH_UP_QUIET_MS = 5000;

    // owner is the game record the player plays in and view the board view it may show its
    // thinking in; both belong to the owner's thread and are kept for the player kinds until
    // Stop cuts them. colour: 1 Black, 2 White, 0 analysis.
    Player(GoBoard& board, GameRecord* owner, int colour, int kind, const WideString& name,
           GoBoardView* view);
    ~Player() override;

    // False for the kinds that are not the program's own engine (2 to 11, 19 and 20).
    virtual bool IsOwnEngine() const;
    // A copy of the statistics of the running search, or null.
    virtual std::shared_ptr<SearchStatistics> CloneStatistics();
    virtual void GetName(WideString& out) const;
    virtual void GetDisplayName(WideString& out) const;
    // Appends the player's non-default settings to the node's comment. Owner's thread.
    virtual void WriteSettingsComment(Node node);
    // The text of a pending error code (Observer::TakePendingError).
    virtual void GetErrorText(int32_t code, WideString& out) const;
    virtual bool ShouldResign(Node node);
    // Writes the answer into task (the worker's clone, which becomes the result): its move,
    // and optionally its territory and a result writer as payload. Polls IsAbortRequested.
    virtual void GenerateMove(GameClock& clock, PlayerMoveTask& task) = 0;
    virtual void AnalyzePosition(GameClock& clock, AnalyzePositionTask& task);

    // What the player shows while computing; under the player lock.
    void SetDisplayMode(int mode);
    int GetDisplayMode() const;

    // The owner may change the colour while the worker runs (players swap sides).
    int GetColour() const { return m_colour.load(); }
    void SetColour(int colour) { m_colour.store(colour); }
    int GetKind() const { return m_kind; }

    // Stops the worker (Observer::Stop), then cuts the links to the owner's record and view:
    // a worker left running finds them null from then on.
    void Stop() override;

protected:
    void ComputeTask(Task& task) override;
    void OnThreadEnd() override;

    // The owner's record and view for one short use on the worker's thread, both null once
    // the owner has stopped the player. The owner's Stop waits while one is held, so hold it
    // briefly and never across a wait for the owner's thread.
    class OwnerAccess
    {
    public:
        explicit OwnerAccess(const Player& player)
            : m_guard(player.m_linkLock), m_owner(player.m_owner), m_view(player.m_view)
        {
        }
        GameRecord* Record() const { return m_owner; }
        GoBoardView* View() const { return m_view; }

    private:
        LockGuard<PlainLock> m_guard;
        GameRecord* m_owner;
        GoBoardView* m_view;
    };
    OwnerAccess AccessOwner() const { return OwnerAccess(*this); }
    uint32_t& PlayerWord() { return m_word; }
    // An object of the player kind's that lives until the thread ends.
    void SetPendingObject(std::shared_ptr<void> object) { m_pending = std::move(object); }

private:
    // The board copy stands at the task's position for colour, or there is no copy.
    bool CatchUpWith(const Task& task, int colour);
    void CheckAnswer(PlayerMoveTask& task);

    uint32_t m_word = 0;
    mutable PlainLock m_linkLock; // over the two links below
    GoBoardView* m_view;
    GameRecord* m_owner;
    WideString m_name;
    std::atomic<int32_t> m_colour;
    int32_t m_kind;
    friend class PlayerLock;
    // The player's one lock, over the display mode and the data the display reads of the
    // player (PlayerLock); re-entrant, so a holder may still ask for the display mode.
    mutable ReentrantLock m_playerLock;
    std::shared_ptr<void> m_pending;
    int32_t m_displayMode = 0;
};

// Holds the player's lock for a scope: the lock under which the player's shared data is
// written and the display reads it.
class PlayerLock
{
public:
    explicit PlayerLock(const Player& player) : m_lock(player.m_playerLock) { m_lock.lock(); }
    ~PlayerLock() { m_lock.unlock(); }
    PlayerLock(const PlayerLock&) = delete;
    PlayerLock& operator=(const PlayerLock&) = delete;

private:
    ReentrantLock& m_lock;
};

// Makes the players of some kinds. Owners keep a list of factories and ask them in turn; a
// player kind is not a position in that list: each factory answers only for its own kinds.
class PlayerFactory
{
public:
    virtual ~PlayerFactory() = default;

    // A new player (made through MakeWorker, not yet resumed) or null.
    virtual std::shared_ptr<Player> CreatePlayer(GoBoard& board, GameRecord* record, int colour, int kind,
                                                 const WideString& name, GoBoardView* view);
    // The display name of a kind this factory makes; false for other kinds.
    virtual bool GetKindName(int kind, WideString& out);
    // The first of the kinds 5 to 12 whose name occurs in name, without regard to case.
    virtual bool FindKind(const WideString& name, int& kind);
    virtual bool AcceptsKind(int kind);
    virtual bool IsOwnEngineKind(int kind);
};
