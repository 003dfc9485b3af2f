// Undo frames of the solver position: logging, taking moves back and dropping frames.
#include "engine/solver/SolverUndo.h"

#include "engine/solver/SolverPlay.h"

namespace {

// Frames and chunks are recycled, so a search in full swing allocates nothing per move.
SolverUndoFrame* g_spareFrames = nullptr;
SolverUndoChunk* g_spareChunks = nullptr;

SolverUndoChunk* NewChunk()
{
    SolverUndoChunk* chunk = g_spareChunks;
    if (chunk != nullptr)
        g_spareChunks = chunk->older;
    else
        chunk = new SolverUndoChunk;
    chunk->count = 0;
    chunk->older = nullptr;
    return chunk;
}

void FreeChunk(SolverUndoChunk* chunk)
{
    chunk->older = g_spareChunks;
    g_spareChunks = chunk;
}

void FreeFrame(SolverUndoFrame* frame)
{
    while (SolverUndoChunk* chunk = frame->newestChunk)
    {
        frame->newestChunk = chunk->older;
        FreeChunk(chunk);
    }
    frame->older = g_spareFrames;
    g_spareFrames = frame;
}

void Replay(SolverPosition& p, const SolverUndoEntry& e)
{
    switch (e.kind)
    {
    case kUndoCell: p.cells[SolverCell(e.a, e.b)] = static_cast<int8_t>(e.c); break;
    case kUndoChainOf: p.chainOf[SolverCell(e.a, e.b)] = e.c; break;
    case kUndoLiberties: p.chainLiberties[e.a] = e.b; break;
    case kUndoOrigin: p.chainOrigin[e.a] = SolverPoint{e.b, e.c}; break;
    case kUndoLibertiesStones:
        p.chainLiberties[e.a] = e.b;
        p.chainStones[e.a] = e.c;
        break;
    case kUndoNextChainId: p.nextChainId = e.a; break;
    case kUndoCaptureBalance: p.captureBalance = static_cast<int16_t>(e.a | (e.b << 8)); break;
    case kUndoKoActive: p.koActive = !p.koActive; break;
    case kUndoKoPoint:
        p.koX = e.a;
        p.koY = e.b;
        break;
    case kUndoKoBalance: p.koBalance = static_cast<int8_t>(e.a); break;
    default: break;
    }
}

} // namespace

SolverUndoFrame& PushSolverUndoFrame(SolverPosition& position)
{
    SolverUndoFrame* frame = g_spareFrames;
    if (frame != nullptr)
        g_spareFrames = frame->older;
    else
        frame = new SolverUndoFrame;
    frame->hashKey = position.hashKey;
    frame->count = 0;
    frame->newestChunk = nullptr;
    frame->older = position.undoStack;
    position.undoStack = frame;
    return *frame;
}

void LogSolverUndo(SolverUndoFrame& frame, SolverUndoKind kind, int a, int b, int c)
{
    SolverUndoEntry entry{kind, static_cast<uint8_t>(a), static_cast<uint8_t>(b), static_cast<uint8_t>(c)};
    if (frame.count < kSolverUndoEntries)
    {
        frame.entries[frame.count++] = entry;
        return;
    }
    SolverUndoChunk* chunk = frame.newestChunk;
    if (chunk == nullptr || chunk->count == kSolverUndoEntries)
    {
        SolverUndoChunk* fresh = NewChunk();
        fresh->older = chunk;
        frame.newestChunk = fresh;
        chunk = fresh;
    }
    chunk->entries[chunk->count++] = entry;
}

int SmallestFreeChainId(const SolverPosition& position)
{
    for (int id = 1; id <= kSolverMaxChainId; ++id)
        if (position.chainStones[id] == 0)
            return id;
    return kSolverMaxChainId + 1;
}

void UndoSolverMove(SolverPosition& position)
{
    SolverUndoFrame* frame = position.undoStack;
    if (frame == nullptr)
        return;
    position.hashKey = frame->hashKey;
    // Newest entries first: the chunks from the newest, then the frame's own entries.
    while (SolverUndoChunk* chunk = frame->newestChunk)
    {
        for (int i = chunk->count - 1; i >= 0; --i)
            Replay(position, chunk->entries[i]);
        frame->newestChunk = chunk->older;
        FreeChunk(chunk);
    }
    for (int i = frame->count - 1; i >= 0; --i)
        Replay(position, frame->entries[i]);
    position.nextChainId = static_cast<uint8_t>(SmallestFreeChainId(position));
    position.undoStack = frame->older;
    FreeFrame(frame);
}

void DropSolverUndoFrames(SolverPosition& position, SolverUndoFrame* frame)
{
    while (position.undoStack != nullptr && position.undoStack != frame)
    {
        SolverUndoFrame* newest = position.undoStack;
        position.undoStack = newest->older;
        FreeFrame(newest);
    }
}
