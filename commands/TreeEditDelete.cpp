// Tree-editing commands that delete nodes or properties.
#include "commands/TreeEditCommands.h"

#include "commands/MarkupCommands.h"
#include "commands/TreeEditSupport.h"
#include "commands/UserInterface.h"
#include "records/GameContest.h"
#include "records/WaitCursor.h"

namespace {

void AnnounceChildrenDeleting(UserInterface& ui, Node node)
{
    for (Node child = node.FirstChild(); child; child = child.NextSibling())
        ui.OnNodesDeleting(child);
}

// Some node of the first-child line below node branches.
bool LineBelowBranches(Node node)
{
    for (Node n = node.FirstChild(); n; n = n.FirstChild())
        if (n.HasVariations())
            return true;
    return false;
}

} // namespace

// ---- DeleteMoveCmd

DeleteMoveCmd::DeleteMoveCmd(UserInterface* owner) : Command(owner, CmdFlag::None) {}

bool DeleteMoveCmd::IsEnabled()
{
    return m_owner->Record().HasParent();
}

bool DeleteMoveCmd::Perform()
{
    GameContest& record = m_owner->Record();
    Node node = record.GetCurrentNode();
    if (!node || !node.Parent())
        return false;
    m_owner->OnNodesDeleting(node);
    if (record.GetCurrentNode() == node)
        record.DeleteCurrentMove();
    else
        node.DeleteNode();
    if (Node current = record.GetCurrentNode())
        current.UpdateGameLength();
    m_owner->SetFileModified(true);
    return true;
}

bool DeleteMoveCmd::GetName(NarrowString& out)
{
    out = "DeleteMoveCmd";
    return true;
}

// ---- DeleteLastMoveCmd

DeleteLastMoveCmd::DeleteLastMoveCmd(UserInterface* owner) : Command(owner, CmdFlag::None) {}

bool DeleteLastMoveCmd::IsLastMove() const
{
    Node current = m_owner->GetCurrentGame();
    return current && current.Parent() && !current.HasChild() && current.HasMove();
}

bool DeleteLastMoveCmd::IsEnabled()
{
    if (IsLastMove())
        return true;
    DeleteAllMarksCmd marks(m_owner, true);
    return m_owner->IsEnabled(marks);
}

bool DeleteLastMoveCmd::Perform()
{
    DeleteAllMarksCmd marks(m_owner, true);
    if (m_owner->IsEnabled(marks))
        return m_owner->Perform(marks);
    if (IsLastMove())
    {
        DeleteMoveCmd move(m_owner);
        return m_owner->Perform(move);
    }
    return false;
}

bool DeleteLastMoveCmd::GetName(NarrowString& out)
{
    out = "DeleteLastMoveCmd";
    return true;
}

// ---- DeleteNodesCmd

DeleteNodesCmd::DeleteNodesCmd(UserInterface* owner, int kind) : Command(owner, CmdFlag::None), m_kind(kind) {}

bool DeleteNodesCmd::IsEnabled()
{
    Node current = m_owner->GetCurrentGame();
    if (!current)
        return false;
    switch (m_kind)
    {
    case VariationsBelow: return LineBelowBranches(current);
    case Everything: return current.HasChild();
    case ThisBranch: return !current.IsOnMainLine();
    default:
        // AllVariations, and the dialog's own enable test (-1), which offers it.
        return current.HasChild() || !current.IsOnMainLine();
    }
}

bool DeleteNodesCmd::Perform()
{
    GameContest& record = m_owner->Record();
    Node current = record.GetCurrentNode();
    if (!current)
        return false;
    switch (m_kind)
    {
    case VariationsBelow:
    case AllVariations:
        AnnounceChildrenDeleting(*m_owner, current);
        current.DeleteVariationsBelow();
        break;
    case Everything:
        AnnounceChildrenDeleting(*m_owner, current);
        current.DeleteDescendants();
        break;
    case ThisBranch:
    {
        // The main line is refused before anyone hears of a deletion that does not happen.
        if (current.IsOnMainLine())
            return false;
        m_owner->OnNodesDeleting(current);
        Node start = current;
        while (!start.IsVariation())
            start = start.Parent();
        record.GoToNode(start.Parent(), false, -1);
        m_owner->OnNodesDeleting(start);
        start.DeleteDescendants();
        start.DeleteNode();
        current = record.GetCurrentNode();
        break;
    }
    default:
        return false;
    }
    current.UpdateGameLength();
    m_owner->SetFileModified(true);
    m_owner->AfterNavigate(false);
    return true;
}

bool DeleteNodesCmd::GetName(NarrowString& out)
{
    out = "DeleteNodesCmd";
    return true;
}

// ---- DeletePropsCmd

DeletePropsCmd::DeletePropsCmd(UserInterface* owner) : Command(owner, CmdFlag::None) {}

bool DeletePropsCmd::Perform()
{
    // The file's own identity, the board size and the in-play mark are never removed here.
    if (m_number == Prop::FI || m_number == Prop::SZ || m_number == InPlayProp)
        return false;
    bool changed = false;
    {
        GameRecordSyncGuard sync(m_owner->Record(), false, true);
        LeaveGameScope leave(sync);
        WaitCursor wait;
        for (CellListIterator it(m_nodes); it; it.Next())
        {
            Node node(*it);
            if (!node || !node.HasProp(m_number))
                continue;
            GameChangeGuard guard(node);
            if (node.DeleteProp(m_number, nullptr))
                changed = true;
        }
    }
    if (changed)
        m_owner->SetFileModified(true);
    return true;
}

bool DeletePropsCmd::GetName(NarrowString& out)
{
    out = "DeletePropsCmd";
    return true;
}

// ---- DeletePropCmd

DeletePropCmd::DeletePropCmd(UserInterface* owner, int number)
    : Command(owner, CmdFlag::ChangesGame), m_number(number)
{
}

bool DeletePropCmd::Perform()
{
    Node current = m_owner->GetCurrentGame();
    if (!current)
        return false;
    GameChangeGuard guard(current);
    return current.DeleteProp(m_number, nullptr);
}

bool DeletePropCmd::GetName(NarrowString& out)
{
    out = "DeletePropCmd";
    return true;
}
