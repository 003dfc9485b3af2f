// The conversion of numbered text labels into moves. A diagram copied from a book is often
// entered as a position with labels 1, 2, 3 ... on the points where the moves were played;
// when the user leaves the label mode, the labels of the current node can become a line of
// move nodes below it (UserInterface::OfferLabelConversion asks first).
#pragma once

#include "foundation/CellList.h"
#include "records/Node.h"

class GoBoard;

// What an examination or a conversion found, by label number. Each list keeps at most
// MaxEntries numbers.
struct LabelConversionReport
{
    static constexpr int MaxEntries = 380;

    CellList duplicates;   // numbers on a second point (the first point in board order keeps it)
    CellList illegal;      // numbers whose move the board refuses
    CellList connections;  // missing numbers filled with the obvious connecting move
    CellList missing;      // numbers without a point
};

// Examines (apply false) or converts (apply true) the numbered labels of node, the first
// number played by firstColour and the colours alternating. With autoConnect a missing number
// right after an atari on a lone block becomes the connection at its liberty. On apply, one
// new node per number from the lowest to the highest goes below node, each the last child of
// the one before; last gets the deepest. board is in step with node and is left as it was.
// False when node has no labels, fewer than two numbered labels, or all the same number.
bool ConvertLabelsToMoves(GoBoard& board, Node node, int firstColour, bool apply, bool autoConnect,
                          LabelConversionReport& report, Node* last);
