// EscapeSearch: can a block that is not yet short of liberties run out into open space, or
// can the opponent contain it? A proof-number search on the engine board whose moves are
// long-range running and blocking shapes measured in frames around the runner's newest stone
// (the one-space jump, the diagonal step and the knight's move; a blocking stone two steps
// ahead for the container), not the liberty filling of the capture search.
// The tactics threads keep one per board and ask it once with each colour to move.
#pragma once

#include "board/Symmetry.h"
#include "engine/tactics/PNBoardSearch.h"

class EscapeSearch : public PNBoardSearch
{
public:
    static constexpr int NODE_COUNT = 1000;
    static constexpr int TABLE_SIZE = 32768;

    explicit EscapeSearch(MivoBoard& board, SearchDisplay* display = nullptr, int displayFlags = 0);
    ~EscapeSearch() override;

    // Searches whether the block at p (a stone) escapes with the board's colour to play;
    // the value reads from Black's side. moves receives the principal moves and region the
    // part of the board the answer rests on; both may be null.
    SearchValue SearchEscape(int p, CellList* moves, PositionPattern* region, Node record = Node());
    // 0 undecided; 13 or 14 (ko) when the runner escapes, 1 or 4 (ko) when it is contained.
    int StatusOf(SearchValue value) const;

    int IsKind(int mask) const override { return mask & ESCAPE_SEARCH; }
    void GenerateMoves(CellList& moves, int depth) override;
    SearchValue Evaluate(int depth, int index, bool flag, int* proof, int* disproof, int* koColours,
                         uint32_t* bestMove) override;
    // A running move becomes the runner's newest stone.
    bool Execute(uint32_t move) override;
    void Undo() override;
    // The escape question has no node budget: its tree bounds it.
    int NodeLimit(int effort) const override;
    int TargetColor(GoBoard& board, const CellList& targets) const override;

    // The proof numbers of an open position at depth, without looking at the board.
    virtual void InitialProofNumbers(int depth, bool flag, int* proof, int* disproof) const;
    virtual void GenerateMoveList(CellList& moves);

    // The runner's newest stone first, then the older running points.
    const CellList& Targets() const { return m_targets; }
    int Runner() const { return m_runner; }

private:
    CellList m_targets;
    int m_runner = BLACK;
};

// The direction of (x, y) seen from the origin of a frame: 0 straight ahead, 12 for 45
// degrees, 24 straight sideways, up to 48 straight behind. Requires: (x, y) != (0, 0).
int EscapeAngle(int x, int y);

// A frame is usable when x and y reach from -1 to 3 at least on the board.
bool IsUsableEscapeFrame(const SymmetryFrame& frame);

// The frames around the stone at p in which its side may run: the stone is the origin and
// the point one step ahead is empty, in each of the eight orientations.
void EscapeFrames(const MivoBoard& board, int p, CellList& frames);

// The running shape i (0 the one-space jump, 1 the diagonal step, 2 the knight's move) of
// the stone at the frame's origin, with colour to play. True when it gives a move; left
// and right receive the two containing stones, both NO_MOVE when the move needs none.
bool RunningShapeMove(GoBoard& board, const SymmetryFrame& frame, int toPlay, int shape, int& move, int& left,
                      int& right);

// The blocking stone of colour c in the frame, scanning the blocker offsets from start
// (with mirrored, on the other side). False when there is none, or when a stone of the
// other colour stands nearer.
bool FindEscapeBlocker(GoBoard& board, const SymmetryFrame& frame, int c, int start, bool mirrored, int& x, int& y,
                       int& weight);
