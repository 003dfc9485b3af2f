// The stone search: which node placed the stone at a point, seen from the current node.
#include "commands/MarkupStoneSearch.h"

#include "board/Point.h"
#include "commands/UserInterface.h"
#include "records/GameContest.h"

namespace {

// Finds the node that put a stone on one point by testing nodes one at a time, first their move,
// then their AB and AW lists. FindStoneNode fixes the order in which nodes are tried, and
// GetMoveNumber derives the number, colour and line relation from the node it returns. The search
// object keeps no result: each call starts from the record's current node, so the same object can
// answer differently after navigation.
bool ListHolds(Node node, int number, int point)
{
    CellList points;
    return node.GetListProp(number, points) && points.Includes(static_cast<uint32_t>(point));
}

} // namespace

StoneSearch::StoneSearch(UserInterface& ui, int point, bool showNode)
    : m_ui(ui), m_point(point), m_showNode(showNode)
{
}

bool StoneSearch::PlacesStone(Node node, int* colour) const
{
    int placed = EMPTY;
    // The move is tested before the setup lists, so its colour wins in a node that holds both for
    // this point.
    if (node.HasMove() && MovePoint(node.GetMove()) == m_point)
        placed = MoveColour(node.GetMove());
    else if (ListHolds(node, Prop::AB, m_point))
        placed = BLACK;
    else if (ListHolds(node, Prop::AW, m_point))
        placed = WHITE;
    if (placed == EMPTY)
        return false;
    // Written only on success; after a false result the caller's variable keeps its old value.
    if (colour)
        *colour = placed;
    return true;
}

Node StoneSearch::FindChildPlacingStone(Node node) const
{
    for (Node child = node.FirstChild(); child; child = child.NextSibling())
        if (PlacesStone(child, nullptr))
            return child;
    return Node();
}

Node StoneSearch::FindStoneNode() const
{
    GameContest& record = m_ui.Record();
    const Node current = record.GetCurrentNode();
    if (!current)
        return Node();

    // With automatic markup the variations the board letters stand for come first: the
    // children, or the siblings when variations are shown as siblings.
    const int markup = record.GetMarkupFlags();
    // With flags 0 the children are searched, with 1 the parent's children (the current node among
    // them), and with 2 or 3 neither.
    if (!(markup & 2))
    {
        Node hit;
        if (!(markup & 1))
            hit = FindChildPlacingStone(current);
        else if (Node parent = current.Parent())
            hit = FindChildPlacingStone(parent);
        if (hit)
            return hit;
    }
    // Walking upward makes the nearest placement win: if a stone was captured and the point played
    // again, the later move is found.
    for (Node n = current; n; n = n.Parent())
        if (PlacesStone(n, nullptr))
            return n;
    if (!m_showNode)
        return Node();

    auto firstOnLineBelow = [this](Node top) {
        for (Node n = top.FirstChild(); n; n = n.FirstChild())
            if (PlacesStone(n, nullptr))
                return n;
        return Node();
    };
    if (Node below = firstOnLineBelow(current))
        return below;
    if (current.IsOnMainLine())
        return Node();
    Node mainLine = current.GetNodeInDirection(Direction::MainLine);
    if (!mainLine)
        return Node();
    // Tested separately because the walk below starts at the first child of the node it is given.
    if (PlacesStone(mainLine, nullptr))
        return mainLine;
    return firstOnLineBelow(mainLine);
}

int StoneSearch::GetMoveNumber(int* colour, bool* offLine) const
{
    const Node found = FindStoneNode();
    if (!found)
        return 0;
    if (colour)
        PlacesStone(found, colour);
    if (offLine)
    {
        const Node current = m_ui.GetCurrentGame();
        *offLine = !current.IsAtOrBelow(found) && !found.IsAtOrBelow(current);
    }
    return found.GetMoveNumber(true, true);
}
