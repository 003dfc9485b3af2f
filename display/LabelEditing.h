// The label editor's rules that need no window: the label it suggests for a point and the
// point its arrow and Tab keys move to. Points are board points (column = point mod 20,
// row = point div 20 + 1); the keys walk board rows and columns, not the shown symmetry.
#pragma once

#include "board/Point.h"
#include "foundation/WideString.h"
#include "records/Node.h"

enum class LabelStep
{
    Left,
    Right,
    Up,
    Down,
};

// The text the editor starts with at point: the node's label there; when it has none, the
// next free single letter from the smallest one on the node on (A-Z, then a-z, stopping
// at z); on a node without labels the character of option MarkLabelStart (none when 0).
WideString SuggestedLabel(Node node, int point);

// The point one step away inside region; left and right wrap into the previous and next row
// (and from the first row to the last), up and down wrap within the column.
int StepLabelPoint(int point, LabelStep step, const PointRect& region);
