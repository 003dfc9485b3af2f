// Going to the move that placed a stone: the stone search and the go-to-move command.
#include "commands/NavigationCommands.h"

#include "board/Point.h"
#include "commands/UserInterface.h"
#include "records/GameContest.h"

namespace {

bool ListHolds(Node node, int number, int point)
{
    CellList points;
    return node.GetListProp(number, points) && points.Includes(static_cast<uint32_t>(point));
}

} // namespace

GoToMoveCmd::GoToMoveCmd(UserInterface* owner, int point, bool showNode)
    : Command(owner, CmdFlag::None), m_point(point), m_showNode(showNode)
{
}

bool GoToMoveCmd::PlacesStone(Node node, int* colour) const
{
    int found = EMPTY;
    if (node.HasMove() && MovePoint(node.GetMove()) == m_point)
        found = MoveColour(node.GetMove());
    else if (ListHolds(node, Prop::AB, m_point))
        found = BLACK;
    else if (ListHolds(node, Prop::AW, m_point))
        found = WHITE;
    if (found == EMPTY)
        return false;
    if (colour)
        *colour = found;
    return true;
}

Node GoToMoveCmd::FindChildPlacingStone(Node node) const
{
    for (Node child = node.FirstChild(); child; child = child.NextSibling())
        if (PlacesStone(child, nullptr))
            return child;
    return Node();
}

Node GoToMoveCmd::FirstOnLineBelow(Node top) const
{
    for (Node n = top.FirstChild(); n; n = n.FirstChild())
        if (PlacesStone(n, nullptr))
            return n;
    return Node();
}

Node GoToMoveCmd::FindStoneNode() const
{
    GameContest& record = m_owner->Record();
    Node current = record.GetCurrentNode();
    if (!current)
        return Node();

    // With automatic markup the variations that the board letters show come first.
    const int markup = record.GetMarkupFlags();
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
    for (Node n = current; n; n = n.Parent())
        if (PlacesStone(n, nullptr))
            return n;
    if (!m_showNode)
        return Node();
    if (Node below = FirstOnLineBelow(current))
        return below;
    if (current.IsOnMainLine())
        return Node();
    return FirstOnLineBelow(current.GetNodeInDirection(Direction::MainLine));
}

int GoToMoveCmd::GetMoveNumber(int* colour, bool* offLine) const
{
    Node node = FindStoneNode();
    if (!node)
        return 0;
    PlacesStone(node, colour);
    if (offLine)
    {
        Node current = m_owner->GetCurrentGame();
        *offLine = !current.IsAtOrBelow(node) && !node.IsAtOrBelow(current);
    }
    return node.GetMoveNumber(true, true);
}

bool GoToMoveCmd::Perform()
{
    Node node = FindStoneNode();
    if (!node)
    {
        m_owner->Beep(0);
        return false;
    }
    m_owner->Record().GoToNode(node, false, -1);
    m_owner->AfterNavigate(false);
    return true;
}

bool GoToMoveCmd::GetName(NarrowString& out)
{
    out = "GoToMoveCmd";
    return true;
}
