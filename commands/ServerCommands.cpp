/*
 * Carries out the user's choices about the Go server and tells the menus which of them are
 * available or ticked. Connection and availability go through the UserInterface, while chat
 * partner, input mode and server entry are written to the current tab's ServerTabState. The checks
 * read that same state back, so the commands keep no copy of it. Two free functions classify the
 * current game as observed or finished.
 */
#include "commands/ServerCommands.h"

#include "commands/UserInterface.h"
#include "records/Property.h"

namespace {

// The server state of the current tab; null unless the current tab is the server tab.
ServerTabState* CurrentServerTab(UserInterface& ui)
{
    GamesTabs* tabs = ui.Tabs();
    return tabs ? tabs->ServerState(ui.GetCurrentTab()) : nullptr;
}

constexpr uint32_t kNeedsServer = CmdFlag::NeedsServer | CmdFlag::NoGameNeeded;

} // namespace

bool IsObservingServerGame(UserInterface& ui)
{
    if (ui.GetCurrentTabKind() != TabKind::Server)
        return false;
    ServerLink* link = ui.GetServerLink();
    Node current = ui.GetCurrentGame();
    return link && current && link->IsObservingGame(current);
}

// The current node must have no child and its root must carry KG 1, else the answer is false. A
// game still played or observed over an open connection is live, so its last node does not count
// as an end. Without a link, or once it is disconnected, the same node gives true.
bool IsEndOfFinishedServerGame(UserInterface& ui)
{
    if (ui.GetCurrentTabKind() != TabKind::Server)
        return false;
    Node current = ui.GetCurrentGame();
    if (!current || current.HasChild() || current.Root().GetIntProp(Prop::KG) != 1)
        return false;
    ServerLink* link = ui.GetServerLink();
    const bool live = link && link->IsConnected() && (link->IsPlayingGame(current) || link->IsObservingGame(current));
    return !live;
}

// ---- ConnectIGSCmd

ConnectIGSCmd::ConnectIGSCmd(UserInterface* ui) : Command(ui, CmdFlag::NoGameNeeded) {}

bool ConnectIGSCmd::Perform()
{
    return m_owner->SetConnected(!m_owner->IsConnected());
}

bool ConnectIGSCmd::IsChecked()
{
    return m_owner->IsConnected();
}

// ---- IGSAvailabilityCmd

IGSAvailabilityCmd::IGSAvailabilityCmd(UserInterface* ui, int availability)
    : Command(ui, kNeedsServer), m_availability(availability)
{
}

bool IGSAvailabilityCmd::Perform()
{
    return m_owner->SetAvailability(m_availability);
}

bool IGSAvailabilityCmd::IsChecked()
{
    return m_owner->GetAvailability() == m_availability;
}

// ---- MatchPlayerCmd

MatchPlayerCmd::MatchPlayerCmd(UserInterface* ui, const WideString& name) : Command(ui, kNeedsServer), m_name(name) {}

// The test is on the start of the name: guest12 is refused, and so is an empty name.
bool MatchPlayerCmd::IsEnabled()
{
    // Guest accounts cannot be asked for a game; the server spells them in lower case.
    return !m_name.IsEmpty() && !m_name.StartsWith(u"guest", true);
}

// ---- ChatPlayerCmd

ChatPlayerCmd::ChatPlayerCmd(UserInterface* ui, const WideString& name) : Command(ui, kNeedsServer), m_name(name) {}

// Switches the input line to chat as well as setting the partner. The tab is tested here because
// IsEnabled looks only at the connection, which can be open while another tab is in front.
bool ChatPlayerCmd::Perform()
{
    ServerTabState* tab = CurrentServerTab(*m_owner);
    if (tab == nullptr)
        return false;
    tab->inputMode = 1;
    tab->chatPartner = m_name;
    return true;
}

bool ChatPlayerCmd::IsEnabled()
{
    return m_owner->IsConnected();
}

// Compares the partner only, so the entry stays ticked after IGSInputModeCmd has moved the input
// line to another mode.
bool ChatPlayerCmd::IsChecked()
{
    ServerTabState* tab = CurrentServerTab(*m_owner);
    return tab != nullptr && tab->chatPartner == m_name;
}

// ---- IGSInputModeCmd

IGSInputModeCmd::IGSInputModeCmd(UserInterface* ui, int mode) : Command(ui, kNeedsServer), m_mode(mode) {}

bool IGSInputModeCmd::Perform()
{
    ServerTabState* tab = CurrentServerTab(*m_owner);
    if (tab == nullptr)
        return false;
    tab->inputMode = m_mode;
    m_owner->FocusPane(PaneId::Input);
    return true;
}

bool IGSInputModeCmd::IsEnabled()
{
    if (m_mode != 2)
        return true;
    // Kibitz is for games watched, not for one's own.
    Node current = m_owner->GetCurrentGame();
    // Without a link no game counts as one's own, so a current game is enough to allow mode 2.
    ServerLink* link = m_owner->GetServerLink();
    return current && !(link != nullptr && link->IsPlayingGame(current));
}

bool IGSInputModeCmd::IsChecked()
{
    ServerTabState* tab = CurrentServerTab(*m_owner);
    return tab != nullptr && tab->inputMode == m_mode;
}

// ---- GoServerDefaultCmd

GoServerDefaultCmd::GoServerDefaultCmd(UserInterface* ui, int entry, bool reconnect)
    : Command(ui, CmdFlag::NoGameNeeded), m_entry(entry), m_reconnect(reconnect)
{
}

// With entry 2 stored and a connection open, choosing 2 only disconnects, while choosing 3
// disconnects, stores 3 and then connects if m_reconnect is set. Any answer but Yes leaves
// connection and entry as they were.
bool GoServerDefaultCmd::Perform()
{
    ServerTabState* tab = CurrentServerTab(*m_owner);
    if (tab == nullptr)
        return false;
    if (m_owner->IsConnected()) {
        if (m_owner->ShowMessage(568, MsgBox::YesNoQuestion) != MsgBox::Yes)
            return false;
        m_owner->SetConnected(false);
        // The checked entry names the connection just ended: the question was whether to
        // leave the server, and connecting again is the user's next choice.
        if (tab->serverEntry == m_entry)
            return true;
    }
    tab->serverEntry = m_entry;
    return m_reconnect ? m_owner->SetConnected(true) : true;
}

bool GoServerDefaultCmd::IsEnabled()
{
    return CurrentServerTab(*m_owner) != nullptr;
}

bool GoServerDefaultCmd::IsChecked()
{
    ServerTabState* tab = CurrentServerTab(*m_owner);
    return tab != nullptr && tab->serverEntry == m_entry;
}
