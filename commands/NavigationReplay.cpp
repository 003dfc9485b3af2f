// The automatic replay: switching it on and off, and its speeds.
#include "commands/NavigationCommands.h"

#include "commands/UserInterface.h"
#include "foundation/Options.h"
#include "records/GameContest.h"

namespace {

// Whether a replay (or an automatic find) has somewhere to go from the current node.
bool ReplayCanGoOn(UserInterface& ui)
{
    GameContest& record = ui.Record();
    bool can;
    if (GetOption(Opt::AutoReplayFind) && !ui.IsSolutionReplay())
        can = record.CanGoInDirection(Direction::NextPreorder);
    else
        can = record.CanGoInDirection(Direction::FirstChild);
    return can || GetOption(Opt::FindAllGames) != 0;
}

int StepFor(int delay)
{
    if (delay >= 10000)
        return 2000;
    if (delay >= 4000)
        return 1000;
    return delay / 5;
}

} // namespace

// ---- AutoReplayCmd

AutoReplayCmd::AutoReplayCmd(UserInterface* owner) : Command(owner, CmdFlag::None) {}

bool AutoReplayCmd::IsEnabled()
{
    return ReplayCanGoOn(*m_owner);
}

bool AutoReplayCmd::IsChecked()
{
    return m_owner->IsAutoReplay();
}

bool AutoReplayCmd::Perform()
{
    if (m_owner->IsAutoReplay())
        m_owner->StopAutoReplay();
    else
        m_owner->StartAutoReplay(false);
    return true;
}

bool AutoReplayCmd::GetName(NarrowString& out)
{
    out = "AutoReplayCmd";
    return true;
}

// ---- AutoSpeedCmd

AutoSpeedCmd::AutoSpeedCmd(UserInterface* owner, int speed) : Command(owner, CmdFlag::None), m_speed(speed) {}

bool AutoSpeedCmd::IsEnabled()
{
    return ReplayCanGoOn(*m_owner);
}

bool AutoSpeedCmd::IsChecked()
{
    return m_owner->GetAutoReplaySpeed() == m_speed;
}

int AutoSpeedCmd::StepDelay(int delay, bool slower)
{
    const int step = StepFor(delay);
    int next = slower ? delay + step : delay - step;
    // Long delays go back to multiples of the step taken: 9999 ms slower gives 10000 ms,
    // 11000 ms faster gives 8000 ms.
    if (next >= 4000)
        next -= next % step;
    return next;
}

bool AutoSpeedCmd::Perform()
{
    if (m_speed >= 0 && m_speed <= 2)
    {
        m_owner->SetAutoReplaySpeed(m_speed);
        return true;
    }
    if (m_speed == Faster || m_speed == Slower)
    {
        const int option = Opt::AutoReplaySpeedSlow + m_owner->GetAutoReplaySpeed();
        SetOption(option, StepDelay(GetOption(option), m_speed == Slower));
        if (Options* options = GetOptionsObject())
            options->SaveChanged();
    }
    return true;
}

bool AutoSpeedCmd::GetName(NarrowString& out)
{
    out = "AutoSpeedCmd";
    return true;
}
