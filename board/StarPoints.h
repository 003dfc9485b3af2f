// The star points of a board size, as the board view, the diagram writers and the text
// diagram draw them. The 9 x 9 and 13 x 13 layouts follow the options HoshiOn9x9 and
// HoshiOn13x13 (4: four corner points only, 9: nine points, else five).
#pragma once

#include <cstdint>

// Bit k set for line k (1-based) of a board of size n that carries star points.
uint32_t StarPointLines(int n);
// True when p is a star point of a board of size n; lines is StarPointLines(n).
bool IsStarPoint(int n, uint32_t lines, int p);
inline bool IsStarPoint(int n, int p) { return IsStarPoint(n, StarPointLines(n), p); }
