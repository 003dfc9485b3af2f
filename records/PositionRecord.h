// A new one-node game record made from the position on the board: for copying the position
// as SGF and for adding it as a problem to a problem file.
#pragma once

#include "board/Point.h"
#include "foundation/WideString.h"
#include "records/Node.h"

class GoBoard;

// What the record is made from: the board of the shown game, its current node (whose tree
// gives the root) and the part of the board that is shown.
struct PositionContext
{
    const GoBoard* board = nullptr;
    Node current;
    PointRect shown;
};

// Fills the empty root with the position: size, the stones inside the shown part, the colour
// to play and a ko point, game information and markup of the current node, and with
// includeNextMoves the answers (children of the current node marked with a move annotation)
// as its children. Point lists are cut to the shown part.
void BuildRecordFromPosition(const PositionContext& context, const WideString& title, const WideString& source,
                             bool includeAnnotations, bool includeNextMoves, Node root);

// Appends the position as one SGF game to the file (created when absent). The old contents
// stay as they were when anything fails; false then, and the failure is reported.
bool AddProblemToFile(const PositionContext& context, const WideString& filePath, const WideString& title,
                      const WideString& source, bool includeAnnotations, bool includeNextMoves);
