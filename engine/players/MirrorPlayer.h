// Two simple computer players: the mirror player answers every move with the point mirrored
// through the centre of the board, the library player with a move that games of the library
// played in the same position. Both keep a board copy on their worker thread.
#pragma once

#include <array>
#include <functional>
#include <memory>

#include "board/GoBoard.h"
#include "board/Point.h"
#include "records/Player.h"

class MirrorPlayer : public Player
{
public:
    static constexpr int Kind = 19;

    MirrorPlayer(GoBoard& board, GameRecord* owner, int colour, const WideString& name, GoBoardView* view);
    ~MirrorPlayer() override;

    void GenerateMove(GameClock& clock, PlayerMoveTask& task) override;

    // The mirror player's answer on board for colour: the point mirrored through the centre
    // of the last move, the centre when there is none, a pass when that is not legal.
    static int MirrorMove(GoBoard& board, int colour);

protected:
    void OnThreadStart() override;
    void OnThreadEnd() override;

private:
    std::unique_ptr<GoBoard> m_board;
};

// The search limits of the library player, from the options.
struct LibrarySearchLimits
{
    int maxTimeMs = 0;
    int minRank = 0;
    bool useFilter = false;
};

// What the library player asks of the game library: how many games that reached a position
// went on at each point. Made and used on the player's thread.
class LibraryContinuations
{
public:
    struct Counts
    {
        int total = 0;                             // games that reached the position
        std::array<int, POINT_ARRAY_SIZE> atPoint{}; // of those, the games that went on there
    };

    virtual ~LibraryContinuations() = default;
    // Searches the library for colour's continuations of board's position; false when no
    // game matches.
    virtual bool Find(const GoBoard& board, int colour, const LibrarySearchLimits& limits, Counts& out) = 0;
};

using LibraryContinuationsMaker = std::function<std::unique_ptr<LibraryContinuations>()>;

class GamesArray;

// The continuations that the library matcher finds in the games that gamesOf gives (the
// games of the library tab; null for none). gamesOf is called on the player's thread, at each
// move.
LibraryContinuationsMaker LibraryMatcherContinuations(std::function<GamesArray*()> gamesOf);

class LibraryPlayer : public Player
{
public:
    static constexpr int Kind = 20;

    // makeLibrary is called on the player's thread when it starts.
    LibraryPlayer(GoBoard& board, GameRecord* owner, int colour, const WideString& name, GoBoardView* view,
                  LibraryContinuationsMaker makeLibrary);
    ~LibraryPlayer() override;

    void GenerateMove(GameClock& clock, PlayerMoveTask& task) override;

    // The points that counts makes candidates, most played first: those played by at least a
    // fifth of the games, and the most played one always.
    static std::vector<int> Candidates(const LibraryContinuations::Counts& counts, int boardSize);

protected:
    void OnThreadStart() override;
    void OnThreadEnd() override;

private:
    std::unique_ptr<GoBoard> m_board;
    LibraryContinuationsMaker m_makeLibrary;
    std::unique_ptr<LibraryContinuations> m_library;
};

class MirrorPlayerFactory : public PlayerFactory
{
public:
    std::shared_ptr<Player> CreatePlayer(GoBoard& board, GameRecord* record, int colour, int kind,
                                         const WideString& name, GoBoardView* view) override;
    bool GetKindName(int kind, WideString& out) override;
    bool FindKind(const WideString& name, int& kind) override;
    bool AcceptsKind(int kind) override;
    bool IsOwnEngineKind(int kind) override;
};

class LibraryPlayerFactory : public PlayerFactory
{
public:
    // makeLibrary makes each player's library (LibraryMatcherContinuations over the library
    // tab's games); without one the players know no games and pass.
    explicit LibraryPlayerFactory(LibraryContinuationsMaker makeLibrary = nullptr);

    std::shared_ptr<Player> CreatePlayer(GoBoard& board, GameRecord* record, int colour, int kind,
                                         const WideString& name, GoBoardView* view) override;
    bool GetKindName(int kind, WideString& out) override;
    bool FindKind(const WideString& name, int& kind) override;
    bool AcceptsKind(int kind) override;
    bool IsOwnEngineKind(int kind) override;

private:
    LibraryContinuationsMaker m_makeLibrary;
};
