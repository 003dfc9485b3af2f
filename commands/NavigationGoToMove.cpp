// Going to the move that placed a stone: the go-to-move command over the shared stone search.
#include "commands/NavigationCommands.h"

#include "commands/UserInterface.h"
#include "records/GameContest.h"

// Jumps to the node that placed a stone, leaving the whole search to the StoneSearch it holds. The
// queries pass straight through to it, and Perform moves to what it finds. The owner is
// dereferenced here, so it must not be null.
GoToMoveCmd::GoToMoveCmd(UserInterface* owner, int point, bool showNode)
    : Command(owner, CmdFlag::None), m_search(*owner, point, showNode)
{
}

bool GoToMoveCmd::PlacesStone(Node node, int* colour) const
{
    return m_search.PlacesStone(node, colour);
}

Node GoToMoveCmd::FindChildPlacingStone(Node node) const
{
    return m_search.FindChildPlacingStone(node);
}

Node GoToMoveCmd::FindStoneNode() const
{
    return m_search.FindStoneNode();
}

int GoToMoveCmd::GetMoveNumber(int* colour, bool* offLine) const
{
    return m_search.GetMoveNumber(colour, offLine);
}

bool GoToMoveCmd::Perform()
{
    Node node = FindStoneNode();
    // A failed search beeps and leaves the record where it is.
    if (!node)
    {
        m_owner->Beep(0);
        return false;
    }
    m_owner->Record().GoToNode(node, false, -1);
    // Called after the move, since it sets the mouse mode from the colour to play.
    m_owner->AfterNavigate(false);
    return true;
}

bool GoToMoveCmd::GetName(NarrowString& out)
{
    out = "GoToMoveCmd";
    return true;
}
