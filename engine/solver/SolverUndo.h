// Undo frames of logged solver moves: one frame per move, holding the key before the move and
// entries that each restore one field; entries beyond the frame's eight go into chunks.
#pragma once

#include "engine/solver/SolverBoard.h"

#include <cstdint>

// Entry kinds, each restoring one field as it was before the change.
enum SolverUndoKind : uint8_t
{
    kUndoCell = 1,             // cells[a * 21 + b] = (signed) c
    kUndoChainOf = 2,          // chainOf[a * 21 + b] = c
    kUndoLiberties = 3,        // chainLiberties[a] = b
    kUndoOrigin = 4,           // chainOrigin[a] = (b, c)
    kUndoLibertiesStones = 5,  // chainLiberties[a] = b, chainStones[a] = c
    kUndoNextChainId = 7,      // nextChainId = a
    kUndoCaptureBalance = 8,   // captureBalance = a | b << 8
    kUndoKoActive = 9,         // koActive = !koActive
    kUndoKoPoint = 10,         // (koX, koY) = (a, b)
    kUndoKoBalance = 11,       // koBalance = (signed) a
};

struct SolverUndoEntry
{
    uint8_t kind;
    uint8_t a;
    uint8_t b;
    uint8_t c;
};

inline constexpr int kSolverUndoEntries = 8;

struct SolverUndoChunk
{
    uint8_t count;
    SolverUndoEntry entries[kSolverUndoEntries];
    SolverUndoChunk* older;
};

struct SolverUndoFrame
{
    uint32_t hashKey;
    uint8_t count;
    SolverUndoEntry entries[kSolverUndoEntries];
    SolverUndoChunk* newestChunk;
    SolverUndoFrame* older;
};

// Pushes a fresh frame holding the current key on top of the position's undo stack.
SolverUndoFrame& PushSolverUndoFrame(SolverPosition& position);

void LogSolverUndo(SolverUndoFrame& frame, SolverUndoKind kind, int a, int b, int c);

// The smallest chain id from 1 whose stone count is 0; 251 when every id is taken.
int SmallestFreeChainId(const SolverPosition& position);
