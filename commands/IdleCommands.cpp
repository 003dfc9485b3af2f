// The commands the user interface performs by itself.
#include "commands/IdleCommands.h"

#include "commands/UserInterface.h"
#include "foundation/Options.h"

namespace {

// TODO: the navigation, find and option command families replace these four once they are
// built (GoInDirectionCmd, FindAgainCmd, GoToNextGameCmd, OptionsCmd).

class StepCmd : public Command
{
public:
    StepCmd(UserInterface* ui, int direction) : Command(ui, CmdFlag::None), m_direction(direction) {}
    bool Perform() override
    {
        GameContest& record = m_owner->Record();
        if (!record.CanGoInDirection(m_direction))
            return false;
        record.GoInDirection(m_direction);
        m_owner->AfterNavigate(false);
        return true;
    }
    bool IsEnabled() override { return m_owner->Record().CanGoInDirection(m_direction); }
    bool KeepsAutoMode() override { return true; }
    void SetNavigationFlag(uint8_t* flag) override { *flag = 1; }
    bool GetName(NarrowString& out) override { out = "GoInDirectionCmd"; return true; }

private:
    int m_direction;
};

class FindNextCmd : public Command
{
public:
    FindNextCmd(UserInterface* ui, bool previous) : Command(ui, CmdFlag::NoGameNeeded), m_previous(previous) {}
    bool Perform() override
    {
        return m_owner->Find(m_owner->GetCurrentGame(), m_owner->GetFindCriterion(), m_owner->GetSearchScope(),
                             m_previous);
    }
    bool KeepsAutoMode() override { return true; }
    bool GetName(NarrowString& out) override { out = "FindAgainCmd"; return true; }

private:
    bool m_previous;
};

class NextGameCmd : public Command
{
public:
    NextGameCmd(UserInterface* ui, bool backward, bool showEnd)
        : Command(ui, CmdFlag::NoGameNeeded), m_backward(backward), m_showEnd(showEnd)
    {
    }
    bool Perform() override
    {
        GameContest& record = m_owner->Record();
        GamesArray& games = record.Games();
        int index = record.GetGameIndex() + (m_backward ? -1 : 1);
        if (index < 0 || index >= games.ShownCount())
            return false;
        Node target = games.At(index).Root();
        if (m_showEnd)
            while (target.HasChild())
                target = target.FirstChild();
        record.GoToNode(target, false, index);
        m_owner->AfterNavigate(false);
        return true;
    }
    bool GetName(NarrowString& out) override { out = "GoToNextGameCmd"; return true; }

private:
    bool m_backward;
    bool m_showEnd;
};

class SaveOptionsCmd : public Command
{
public:
    explicit SaveOptionsCmd(UserInterface* ui) : Command(ui, CmdFlag::NoGameNeeded) {}
    bool Perform() override
    {
        if (Options* options = GetOptionsObject())
            options->SaveChanged();
        m_owner->UpdateLookaheadDisplay();
        m_owner->RefreshViews();
        return true;
    }
    bool KeepsAutoMode() override { return true; }
    bool GetName(NarrowString& out) override { out = "OptionsCmd"; return true; }
};

} // namespace

std::unique_ptr<Command> MakeGoInDirectionCmd(UserInterface* ui, int direction)
{
    return std::make_unique<StepCmd>(ui, direction);
}

std::unique_ptr<Command> MakeFindAgainCmd(UserInterface* ui, bool previous)
{
    return std::make_unique<FindNextCmd>(ui, previous);
}

std::unique_ptr<Command> MakeGoToNextGameCmd(UserInterface* ui, bool backward, bool showEnd, bool)
{
    return std::make_unique<NextGameCmd>(ui, backward, showEnd);
}

std::unique_ptr<Command> MakeOptionsCmd(UserInterface* ui)
{
    return std::make_unique<SaveOptionsCmd>(ui);
}
