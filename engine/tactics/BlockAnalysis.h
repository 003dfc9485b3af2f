// The quick capture reader: a small reader for blocks with one or two liberties (ladders,
// captures in atari, simple nets) that works straight on the board's stone arrays in a
// per-thread work area, without block records, undo records or heap allocation per fill.
// The move generators and the searches ask it many thousands of times per move before any
// full search is started.
#pragma once

#include <cstdint>

#include "board/PointSet.h"
#include "foundation/CellList.h"

class GoBoard;

// The engine thread's work area of the quick reader. One per thread, made on first use by
// GetBlockAnalysisContext and freed by FreeBlockAnalysisContext (the thread's exit hook).
class BlockAnalysisContext
{
public:
    static constexpr int STACK_SIZE = 2500;
    // The deepest the reader follows a line; a ladder across the largest board stays well
    // below it.
    static constexpr int MAX_DEPTH = 400;

    BlockAnalysisContext();
    ~BlockAnalysisContext();
    BlockAnalysisContext(const BlockAnalysisContext&) = delete;
    BlockAnalysisContext& operator=(const BlockAnalysisContext&) = delete;

    void SetBoard(GoBoard& board) { m_board = &board; }
    GoBoard& Board() const { return *m_board; }

    // Flood fills over the block at p (a single stone without a fill). Requires: p holds a
    // stone, except for the answers of an empty point noted below.
    int LibertyCount(int p);
    void Liberties(int p, CellList& out);
    void Stones(int p, CellList& out);
    int FirstLiberty(int p); // NO_MOVE when the block has none
    bool IsInAtari(int p);
    bool IsSingleStone(int p);
    // Flood from p until q is met; false when either point is empty.
    bool SameBlock(int p, int q);
    // Every opponent stone next to the block at p, each once.
    void AdjacentEnemyStones(int p, CellList& out);
    // Keeps one stone per block; a list holding a single empty point becomes empty.
    void ReduceToBlocks(CellList& list);

    // Plays on the stone arrays with captures (appended to captured); false for an occupied
    // point, a suicide, a ko repetition of the reader's own line, or a full work stack.
    bool PlayMove(int p, int colour, CellList& captured);
    // Takes back the last successful PlayMove.
    void UndoMove();

    // 0 for an empty point; 1000 - depth when the block at p lives with toMove first,
    // depth - 1000 when it is captured. moves receives the key moves.
    int QuickBlockResult(int p, int toMove, CellList& moves);

    // The number of generations started so far modulo 256 (0 never stands).
    uint8_t Generation() const { return m_generation; }
    bool IsMarked(int p) const { return m_marks[p] == m_generation; }
    int StackCount() const { return m_count; }

    // Contexts alive in the process, for the tests of thread exit.
    static int LiveCount();

private:
    struct Enemies;

    void NewGeneration();
    // Marks the block's stones under a new generation and gathers them into m_fill (count
    // returned); liberties go to m_libs when wanted.
    int Fill(int p, bool withLiberties);
    bool Push(int word);
    void LiftBlock(int p, int colour, CellList& captured, bool& overflow);
    bool RepeatsPosition();
    int EmptyNeighbours(int p) const;
    bool IsEmptyPoint(int p) const;
    int ColourAt(int p) const;
    void CollectEnemies(int target, Enemies& out);
    int StonesNextToTarget(int enemy, int target);

    int AttackWithLiberties(int depth, int n, int lib1, int lib2, const Enemies& enemies, CellList& moves);
    int TryAttack(int depth, int m, int lib1, int lib2, const Enemies& enemies, CellList& moves);
    int DefendAtari(int depth, int lib, const Enemies& enemies, CellList& moves);
    int DefendMove(int depth, int m, int lib, CellList& moves);

    GoBoard* m_board = nullptr;
    int m_stack[STACK_SIZE];
    int m_count = 0;
    uint8_t m_generation = 1;
    uint8_t m_marks[384] = {};
    int m_defender = 0;
    int m_attacker = 0;
    int m_target = 0; // a stone of the block being read
    int m_fill[384];
    int m_fillCount = 0;
    int m_libs[384];
    int m_libCount = 0;
};

// The calling thread's context pointed at board; made on first use.
BlockAnalysisContext& GetBlockAnalysisContext(GoBoard& board);
// Deletes the calling thread's context, if any.
void FreeBlockAnalysisContext();

// True when the quick reader finds the block at p lost with toMove moving first; moves
// receives the key moves found.
bool BlockCanBeCaptured(GoBoard& board, int p, int toMove, CellList& moves);
