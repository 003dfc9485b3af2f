// Units of work handed to a worker thread (an Observer) and the results it hands back. A task
// is cloned on each side of the hand-over, so owner and worker never share one object.
#pragma once

#include <cstdint>
#include <memory>

#include "board/Point.h"
#include "board/PointSet.h"
#include "board/TerritorySets.h"
#include "foundation/Clock.h"
#include "records/Node.h"

class GoBoard;

// What a computer player adds to its answer for the game record (its reasons, statistics,
// variations); it travels with the task as its payload.
class ResultWriter
{
public:
    virtual ~ResultWriter() = default;
    virtual std::unique_ptr<ResultWriter> CloneWriter() const = 0;
    // Writes into node; justAdded is true when the node was made for the player's move.
    // Returns the node that got the results (node itself or one made beside it), null when
    // none did; the game layer adds the task's territory there.
    virtual Node WriteToNode(Node node, bool justAdded, GoBoard& board) = 0;
    virtual void SetDisplayMode(int mode) = 0;
};

class Task
{
public:
    Task() = default;
    // A task for the current position of board (its hash).
    explicit Task(const GoBoard& board);
    Task(const Task& other);
    Task& operator=(const Task&) = delete;
    virtual ~Task();

    virtual std::unique_ptr<Task> Clone() const;
    // With a position pattern: whether board matches it; else whether board's hash is the
    // task's.
    virtual bool IsSamePosition(const GoBoard& board) const;

    int32_t GetId() const { return m_id; }
    void SetId(int32_t id) { m_id = id; }

    ResultWriter* GetPayload() const { return m_payload.get(); }
    // Stores a clone of payload (none for null) in place of the old one.
    void SetPayload(const ResultWriter* payload);
    std::unique_ptr<ResultWriter> TakePayload() { return std::move(m_payload); }

    PositionPattern& Position() { return m_position; }
    const PositionPattern& Position() const { return m_position; }
    HashCode GetHashCode() const { return m_hash; }
    void SetHashCode(HashCode hash) { m_hash = hash; }

    // After the task the worker goes on with Observer::ComputeInBackground.
    bool ContinuesInBackground() const { return m_continue; }
    void SetContinueInBackground(bool on) { m_continue = on; }

private:
    int32_t m_id = 0;
    std::unique_ptr<ResultWriter> m_payload;
    PositionPattern m_position;
    HashCode m_hash;
    bool m_continue = false;
};

// Asks a player for a move (or, with the analysis-only or hint-only flag, for what it would
// play); the player writes its answer into the move word.
class PlayerMoveTask : public Task
{
public:
    PlayerMoveTask(const GoBoard& board, int colour, const GameClock& clock, bool keepTree, bool resign,
                   bool analysisOnly, bool hintOnly, int move = NO_MOVE, const ResultWriter* payload = nullptr);
    PlayerMoveTask(const PlayerMoveTask& other) = default;

    std::unique_ptr<Task> Clone() const override;

    int GetColour() const { return m_colour; }
    GameClock& Clock() { return m_clock; }
    const GameClock& Clock() const { return m_clock; }
    bool KeepsTree() const { return m_keepTree; }
    bool IsAnalysisOnly() const { return m_analysisOnly; }
    bool IsHintOnly() const { return m_hintOnly; }
    bool MayResign() const { return m_resign; }

    // The answer: a point, 382 pass or 384 resign; 381 until the player answers.
    int GetMove() const { return m_move; }
    void SetMove(int move) { m_move = move; }
    // The player has no move to give because its outside peer answered with something that
    // cannot be played, and it has told the user so: no move is played, the game waits.
    void Decline()
    {
        m_move = NO_MOVE;
        m_declined = true;
    }
    bool IsDeclined() const { return m_declined; }
    TerritorySets& Territory() { return m_territory; }
    const TerritorySets& Territory() const { return m_territory; }

private:
    int32_t m_colour;
    GameClock m_clock;
    bool m_keepTree;
    bool m_analysisOnly;
    bool m_hintOnly;
    bool m_resign;
    int32_t m_move;
    bool m_declined = false;
    TerritorySets m_territory;
};

// Asks a player to analyse the position for colour, over the whole board (scope 380) or the
// player's own choice of area (scope 0).
class AnalyzePositionTask : public Task
{
public:
    static constexpr int WHOLE_BOARD = 380;

    AnalyzePositionTask(const GoBoard& board, int colour, const GameClock& clock, bool firstFlag,
                        bool secondFlag, int scope);
    AnalyzePositionTask(const AnalyzePositionTask& other) = default;

    std::unique_ptr<Task> Clone() const override;

    int GetColour() const { return m_colour; }
    GameClock& Clock() { return m_clock; }
    const GameClock& Clock() const { return m_clock; }
    bool GetFlag(int i) const { return m_flags[i != 0 ? 1 : 0]; }
    int GetScope() const { return m_scope; }
    TerritorySets& Territory() { return m_territory; }
    const TerritorySets& Territory() const { return m_territory; }

private:
    int32_t m_colour;
    GameClock m_clock;
    bool m_flags[2];
    int32_t m_scope;
    TerritorySets m_territory;
};
