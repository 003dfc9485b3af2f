// Observers of a GoBoard. Each registers itself with its board when constructed and leaves
// when destroyed; the board tells them about resets, moves, block changes and stones.
#pragma once

#include <cstdint>

#include "foundation/CellList.h"

class GoBoard;

// The points, or the block anchors, that one move changed: each once, in the order the board
// met them. A view into the board's store, read while the board tells its observers or until
// the next move.
struct ChangeList
{
    const uint32_t* items = nullptr;
    int count = 0;

    bool IsEmpty() const { return count == 0; }
    const uint32_t* begin() const { return items; }
    const uint32_t* end() const { return items + count; }
};

class BoardObserver
{
public:
    explicit BoardObserver(GoBoard& board);
    virtual ~BoardObserver();
    virtual void Reset() {}
    GoBoard& Board() const { return m_board; }

    BoardObserver(const BoardObserver&) = delete;
    BoardObserver& operator=(const BoardObserver&) = delete;

private:
    GoBoard& m_board;
};

class MoveObserver
{
public:
    explicit MoveObserver(GoBoard& board);
    virtual ~MoveObserver();
    virtual void OnNewPosition() {}
    virtual void OnMove(uint32_t /*moveRecordWord*/) {}
    virtual void OnUndo() {}
    virtual void OnToPlayChanged() {}
    GoBoard& Board() const { return m_board; }

    MoveObserver(const MoveObserver&) = delete;
    MoveObserver& operator=(const MoveObserver&) = delete;

private:
    GoBoard& m_board;
};

class BlockObserver
{
public:
    explicit BlockObserver(GoBoard& board);
    virtual ~BlockObserver();
    virtual void Reset() {}
    // The points whose stone changed and the anchors of the blocks touched by the move.
    virtual void BlocksChanged(const ChangeList& /*changedPoints*/, const ChangeList& /*changedBlocks*/) {}
    GoBoard& Board() const { return m_board; }

    BlockObserver(const BlockObserver&) = delete;
    BlockObserver& operator=(const BlockObserver&) = delete;

private:
    GoBoard& m_board;
};

class StoneObserver
{
public:
    explicit StoneObserver(GoBoard& board);
    virtual ~StoneObserver();
    virtual void Reset() {}
    virtual void StoneAdded(int /*p*/, int /*colour*/) {}
    virtual void StoneRemoved(int /*p*/, int /*colour*/) {}
    GoBoard& Board() const { return m_board; }

    StoneObserver(const StoneObserver&) = delete;
    StoneObserver& operator=(const StoneObserver&) = delete;

private:
    GoBoard& m_board;
};
