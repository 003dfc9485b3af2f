// Point tests of the generators that may be asked of a computed point: a step from a point
// near the edge can leave the board, and per-point arrays end at the last point of 19 x 19,
// so each test checks that the point is on the board before it reads its state.
#pragma once

#include "board/GoBoard.h"
#include "board/GoBoardConst.h"

namespace gen {

inline bool Holds(const GoBoard& board, int p, int colour)
{
    return board.IsOnBoard(p) && board.GetColour(p) == colour;
}
inline bool EmptyAt(const GoBoard& board, int p)
{
    return board.IsOnBoard(p) && board.IsEmpty(p);
}
inline bool StoneAt(const GoBoard& board, int p)
{
    return board.IsOnBoard(p) && board.IsOccupied(p);
}
// The line of an on-board point (1 on the edge).
inline int Line(const GoBoard& board, int p)
{
    return GoBoardConst::Get(board.Size()).MinLine(p);
}
// The step from p towards the centre: direct, diagonal in a corner, 0 at the centre point.
inline int TowardsCentre(const GoBoard& board, int p)
{
    return GoBoardConst::Get(board.Size()).TowardsCentre(p);
}

// The eight orientations of a square corner: unit steps (a, b) at right angles.
struct Orientation
{
    int a;
    int b;
};
inline constexpr Orientation ORIENTATIONS[8] = {{1, 20},  {20, 1},  {-1, 20},  {20, -1},
                                                {1, -20}, {-20, 1}, {-1, -20}, {-20, -1}};
inline constexpr int DIRECT_STEPS[4] = {-20, -1, 1, 20};

} // namespace gen
