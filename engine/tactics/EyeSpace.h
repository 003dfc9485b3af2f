// Static judgement of eye spaces: the eye value of one space by its size and shape, the
// shapes that make only one eye once the opponent takes the vital point, and whether
// filling a point inside an eye space leaves a dead shape. Values are in half eyes.
#pragma once

#include "board/PointSet.h"

class GoBoard;

int NumNeighboursInSet(int p, const PointSet& set);
int MaxInSetNeighbours(const PointSet& set);
// Some p has p + 1, p + 20 and p + 21 in the set as well.
bool ContainsSquare(const PointSet& set);
// The empty point of the set with the most direct neighbours in it (the first on a tie);
// NO_MOVE when none has one.
int VitalPoint(GoBoard& board, const PointSet& set);
// The eye value of one connected space (stones inside count as points of the space);
// vitalPoint, when given, receives the point that decides a space worth 1.5, else is left.
double EyeSpaceValue(GoBoard& board, const PointSet& set, int* vitalPoint = nullptr);
// The sum over the connected components; once the total reaches 2 the vital point is
// NO_MOVE.
double SumEyeValues(GoBoard& board, const PointSet& set, int colour, int& components, int* vitalPoint = nullptr);
// The shape makes only one eye.
bool IsNakadeShape(const PointSet& set);
// A stone of colour at p leaves a dead shape: a block of one to three stones, or of four
// to six whose stones with the adjoining blocks form a nakade shape.
bool IsSacrificeShape(GoBoard& board, int colour, int p);
