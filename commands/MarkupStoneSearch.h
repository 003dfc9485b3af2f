// The search for the node that placed the stone at a point: used by the go-to-move command,
// "Label with Number" and the good-move and bad-move marks. The go-to-move command holds a
// StoneSearch for its point and show-node byte.
#pragma once

#include "records/Node.h"

class UserInterface;

class StoneSearch
{
public:
    StoneSearch(UserInterface& ui, int point, bool showNode);

    // True when node's move is at the point, or its AB or AW holds it; colour (may be null)
    // receives the colour placed.
    bool PlacesStone(Node node, int* colour) const;
    // The first child of node, in sibling order, that places the stone; null when none does.
    Node FindChildPlacingStone(Node node) const;
    // The node that placed the stone at the point, as seen from the current node; null when
    // none is found.
    Node FindStoneNode() const;
    // The move number of that node (0 when none is found). colour receives the colour placed;
    // offLine whether the node is neither an ancestor nor a descendant of the current node.
    int GetMoveNumber(int* colour, bool* offLine) const;

    int Point() const { return m_point; }

private:
    UserInterface& m_ui;
    int m_point;
    bool m_showNode;
};
