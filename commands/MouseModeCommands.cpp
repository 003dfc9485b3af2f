// SetMouseModeCmd: chooses what a plain click on the board writes.
#include "commands/MouseModeCommands.h"

#include "commands/UserInterface.h"
#include "records/GameContest.h"

// Switches the board's mouse mode and adjusts the current node's count to suit it. Perform treats
// a repeated choice as a return to play, and otherwise stores the mode first, so the switch holds
// even with no game shown. Only then may it start a count or drop the DS property.
SetMouseModeCmd::SetMouseModeCmd(UserInterface* ui, int mode) : Command(ui, CmdFlag::None), m_mode(mode) {}

bool SetMouseModeCmd::Perform()
{
    GameContest& record = m_owner->Record();
    if (m_owner->GetMouseMode() == m_mode)
    {
        m_owner->SetColorToPlay(record.GetColorToPlay());
        return true;
    }
    m_owner->SetMouseMode(m_mode);
    Node node = m_owner->GetCurrentGame();
    if (!node)
        return true;
    // Either territory property is enough to count as an existing count, which is then left
    // untouched.
    if (m_mode == MouseMode::Score && !node.HasProp(Prop::TB) && !node.HasProp(Prop::TW))
    {
        {
            // The inner block closes the guard before the file is marked as modified.
            GameChangeGuard guard(node);
            // Start counting: territory from the nearest count above, dead stones guessed.
            record.UpdateTerritory(true, true);
            m_owner->StoreCountedScore();
        }
        m_owner->SetFileModified(true);
    }
    else if ((m_mode == MouseMode::FirstTerritory || m_mode == MouseMode::FirstTerritory + 1)
             && node.HasProp(Prop::DS))
    {
        {
            GameChangeGuard guard(node);
            node.DeleteProp(Prop::DS);
        }
        m_owner->SetFileModified(true);
    }
    return true;
}

bool SetMouseModeCmd::IsChecked()
{
    return m_owner->GetMouseMode() == m_mode;
}

bool SetMouseModeCmd::GetName(NarrowString& out)
{
    out = "SetMouseModeCmd";
    return true;
}
