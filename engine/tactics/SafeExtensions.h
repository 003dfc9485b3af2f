// Safe extensions: the points a block can extend into without being cut off or captured at
// once. The group analysis builds a group's extension area from them (its room and eye
// chances), and the territory pass asks the one-point tests when it claims extensions. All
// tests are static apart from the capture questions they ask, and every point they read is
// marked touched.
#pragma once

#include "board/PointSet.h"
#include "foundation/CellList.h"

class GoBoard;
class MivoBoard;

// Adds to ext the safe liberties of the block at x, the points along the second and third
// lines it reaches, and the points won from weak opponent blocks next to it.
void AddSafeExtensions(MivoBoard& board, int x, PointSet& ext);
// Adds to ext the points one step beyond the block's liberties that are safe extensions and
// no self-atari, and the hane points along the edge.
void AddSafeLiberties(MivoBoard& board, int x, PointSet& ext);
// q, a point one step beyond a liberty of the block at x, is a safe extension of it.
bool IsSafeExtension(GoBoard& board, int x, int q);
// The hane beyond an opponent stone on the second line, next to the first-line liberty s of
// the block at x and the first-line point l beside it; point receives it.
bool EdgeHanePoint(GoBoard& board, int x, int s, int l, int& point);
// The safe extension points along the edge from the stone p of colour c, d the step along the
// edge and e the step towards the centre; true when one of the farther points was accepted.
bool EdgeExtensionPoints(GoBoard& board, int p, int c, int d, int e, CellList& out);
// p + d is empty, p + 2d holds a stone of p's colour and the jump between them is closed
// enough that the opponent cannot use the gap.
bool IsOneJumpShapeSafe(GoBoard& board, int p, int d);
// No direct neighbour of p holds an opponent block (of c) of two or more stones.
bool HasNoStrongOpponentNeighbour(GoBoard& board, int p, int c);
