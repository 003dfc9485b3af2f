// Tree-editing commands that add nodes or change the order of variations.
#include "commands/TreeEditCommands.h"

#include "commands/TreeEditSupport.h"
#include "commands/UserInterface.h"
#include "records/GameContest.h"

// ---- InsertNodeCmd

InsertNodeCmd::InsertNodeCmd(UserInterface* owner, int kind) : Command(owner, CmdFlag::None), m_kind(kind) {}

bool InsertNodeCmd::IsEnabled()
{
    if (m_kind == Before || m_kind == After)
    {
        Node current = m_owner->GetCurrentGame();
        return current && current.Parent();
    }
    return true;
}

bool InsertNodeCmd::Perform()
{
    Node current = m_owner->GetCurrentGame();
    if (!current)
        return true;
    Node made;
    if (m_kind == LastChild)
        made = current.NewChild(false);
    else if (current.Parent())
        made = m_kind == After ? current.InsertNextSibling() : current.InsertParent();
    if (made)
    {
        m_owner->Record().GoToNode(made, false, -1);
        m_owner->AfterNavigate(false);
        m_owner->SetFileModified(true);
    }
    return true;
}

bool InsertNodeCmd::GetName(NarrowString& out)
{
    out = "InsertNodeCmd";
    return true;
}

// ---- InsertMoveCmd

InsertMoveCmd::InsertMoveCmd(UserInterface* owner, int count) : Command(owner, CmdFlag::None), m_count(count) {}

bool InsertMoveCmd::IsChecked()
{
    return m_owner->Record().GetInsertCounter() == m_count;
}

bool InsertMoveCmd::Perform()
{
    GameContest& record = m_owner->Record();
    record.SetInsertCounter(record.GetInsertCounter() == m_count ? 0 : m_count);
    return true;
}

bool InsertMoveCmd::GetName(NarrowString& out)
{
    out = "InsertMoveCmd";
    return true;
}

// ---- MoveNodeCmd

MoveNodeCmd::MoveNodeCmd(UserInterface* owner, Node node, int position)
    : Command(owner, CmdFlag::ChangesGame), m_node(node), m_position(position)
{
}

bool MoveNodeCmd::Perform()
{
    if (!m_node)
        return false;
    const int before = m_node.SiblingIndex();
    GameContest& record = m_owner->Record();
    Node current = record.GetCurrentNode();
    Node parent = m_node.Parent();
    // The record counts the variations on its path by first-child links; when the path runs
    // through the reordered children it must walk it again.
    if (current && parent && current != parent && current.IsAtOrBelow(parent))
    {
        GameRecordSyncGuard sync(record, false, false);
        LeaveGameScope leave(sync);
        m_node.MoveAfterChild(m_position);
    }
    else
        m_node.MoveAfterChild(m_position);
    return m_node.SiblingIndex() != before;
}

bool MoveNodeCmd::GetName(NarrowString& out)
{
    out = "MoveNodeCmd";
    return true;
}

// ---- MakeMainBranchCmd

MakeMainBranchCmd::MakeMainBranchCmd(UserInterface* owner, bool once) : Command(owner, CmdFlag::None), m_once(once) {}

bool MakeMainBranchCmd::IsEnabled()
{
    Node current = m_owner->GetCurrentGame();
    return current && !current.IsOnMainLine();
}

bool MakeMainBranchCmd::Perform()
{
    Node current = m_owner->GetCurrentGame();
    if (current && !current.IsOnMainLine())
    {
        GameRecordSyncGuard sync(m_owner->Record(), false, false);
        LeaveGameScope leave(sync);
        current.PromoteLine(m_once);
    }
    m_owner->SetFileModified(true);
    return true;
}

bool MakeMainBranchCmd::GetName(NarrowString& out)
{
    out = "MakeMainBranchCmd";
    return true;
}
