// The local shape tests behind the generators' shape checks: a move that makes a known bad
// shape, and the better-shaped point to play instead. Each answers for the current position
// of the board; a trial play the test needs is taken back before it returns. The alternative
// is written only when asked for.
#pragma once

class GoBoard;

// Test 1: colour at p makes an empty triangle with two of its stones, where an empty point
// next to the new stone would not be a protected liberty.
bool IsEmptyTriangleMove(GoBoard& board, int colour, int p, int* alternative = nullptr);
// Test 2: colour at p makes an empty triangle where the bamboo joint's missing point does.
bool IsBambooInsteadMove(const GoBoard& board, int colour, int p, int* alternative = nullptr);
// The third-line scan of the position analysis: p on line 3 with an empty run of five from
// the edge through p + step and p + 3 step, a single opponent stone in the run through
// p + 2 step (not on the edge), and a stone of colour at p + 4 step or p + 4 step - sideStep.
bool TestThirdLineShape(const GoBoard& board, int p, int colour, int step, int sideStep);
