// A command whose flags, answers and failures a test chooses, counting what was asked of it.
#pragma once

#include <functional>
#include <stdexcept>

#include "commands/Command.h"

struct ProbeCounts
{
    int performed = 0;
    int afterPerform = 0;
    int enabledAsked = 0;
    int checkedAsked = 0;
    int navigationFlag = 0;
};

class ProbeCommand : public Command
{
public:
    enum Throw
    {
        Never,
        InPerform,
        InAfterPerform,
        InIsEnabled,
        InIsChecked,
    };

    ProbeCommand(UserInterface* ui, uint32_t flags, ProbeCounts& counts) : Command(ui, flags), m_counts(counts) {}

    bool Perform() override
    {
        ++m_counts.performed;
        if (throwAt == InPerform)
            throw std::runtime_error("probe");
        if (onPerform)
            onPerform();
        return result;
    }
    void AfterPerform() override
    {
        ++m_counts.afterPerform;
        if (throwAt == InAfterPerform)
            throw 7;
        Command::AfterPerform();
    }
    bool IsEnabled() override
    {
        ++m_counts.enabledAsked;
        if (throwAt == InIsEnabled)
            throw std::runtime_error("probe");
        return enabled;
    }
    bool IsChecked() override
    {
        ++m_counts.checkedAsked;
        if (throwAt == InIsChecked)
            throw std::runtime_error("probe");
        return checked;
    }
    bool KeepsAutoMode() override { return keepsAutoMode; }
    void SetNavigationFlag(uint8_t* flag) override
    {
        ++m_counts.navigationFlag;
        Command::SetNavigationFlag(flag);
    }
    bool GetName(NarrowString& out) override
    {
        if (!named)
            return false;
        out = "ProbeCmd";
        return true;
    }

    bool result = true;
    bool enabled = true;
    bool checked = false;
    bool keepsAutoMode = false;
    bool named = true;
    Throw throwAt = Never;
    std::function<void()> onPerform;

private:
    ProbeCounts& m_counts;
};
