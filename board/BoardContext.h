// The board's share of the thread-local engine context: the thread's current board size, its
// geometry record, its all-points set and its list of board-size observers.
#pragma once

#include "board/PointSet.h"

struct GoBoardConst;
class BoardSizeObserver;
class GoBoardConstObserver;

struct ThreadBoardContext
{
    int currentSize = 0;
    const GoBoardConst* currentConst = nullptr;
    BoardSizeObserver* observers = nullptr; // head of the list, newest first
    PointSet allPoints;                     // on-board points of the current size
    BoardSizeObserver* allPointsObserver = nullptr;
    GoBoardConstObserver* constObserver = nullptr;
};

ThreadBoardContext& BoardContext();
inline int CurrentBoardSize() { return BoardContext().currentSize; }
inline const GoBoardConst* CurrentBoardConst() { return BoardContext().currentConst; }

// A thread's size change is told to every observer, newest first.
class BoardSizeObserver
{
public:
    BoardSizeObserver();
    virtual ~BoardSizeObserver();
    virtual void BoardSizeChanged(int newSize) = 0;

    BoardSizeObserver(const BoardSizeObserver&) = delete;
    BoardSizeObserver& operator=(const BoardSizeObserver&) = delete;

private:
    friend void SetCurrentBoardSize(int n);
    BoardSizeObserver* m_next = nullptr;
};

// Tells the thread's observers when n differs from the current size, then stores it.
void SetCurrentBoardSize(int n);

// Pieces of the per-thread set-up and tear-down: the all-points set with its observer, then
// the geometry observer; tear-down in the reverse order. Calling set-up twice does nothing.
void InitBoardThreadModules();
void ExitBoardThreadModules();

// Process-wide start-up pieces, called once in this order around the seeding of the random
// generator: InitAllPointsSets before it, InitHashTables right after SeedRandom(true), and
// InitDirectionTables later. The geometry table starts empty; ExitBoardModules deletes every
// geometry record.
void InitAllPointsSets();
void ExitBoardModules();
