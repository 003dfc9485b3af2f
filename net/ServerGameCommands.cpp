// Observing server games and filtering the server's players.
#include "net/ServerGameCommands.h"

#include "commands/NavigationCommands.h"
#include "commands/UserInterface.h"
#include "foundation/Options.h"
#include "library/GamesTab.h"
#include "net/IGSConnection.h"
#include "records/Property.h"

namespace {

constexpr uint32_t kNeedsServer = CmdFlag::NeedsServer | CmdFlag::NoGameNeeded;

// The server numbers of the selected games among the shown ones, in list order; -1 for a
// selected game that is not the server's.
std::vector<int> SelectedServerGames(ServerGamesTab& tab)
{
    std::vector<int> numbers;
    GamesArray& games = tab.Games().Games();
    for (int i = 0; i < games.ShownCount(); ++i)
        if (games.IsGameSelected(i))
            numbers.push_back(GetServerGameNumber(games.At(i).Root()));
    return numbers;
}

bool PlaysIn(Node root, const WideString& name)
{
    WideString black, white;
    // The property must be present before its text is compared, so a game without a player name
    // does not match even an empty name.
    return (root.GetTextProp(Prop::PB, black) && black == name) || (root.GetTextProp(Prop::PW, white) && white == name);
}

} // namespace

ServerGamesTab* CurrentServerGamesTab(UserInterface& ui)
{
    // dynamic_cast passes null through, so a missing tab collection and a tab of another type both
    // end in the one null that callers test for.
    auto* tabs = dynamic_cast<GameTabCollection*>(ui.Tabs());
    return tabs ? dynamic_cast<ServerGamesTab*>(tabs->Tab(tabs->CurrentTab())) : nullptr;
}

IGSConnection* ConnectedServerOf(UserInterface& ui)
{
    auto* server = dynamic_cast<IGSConnection*>(ui.GetServerLink());
    return server && server->IsConnected() ? server : nullptr;
}

// ---- ObserveGameCmd

ObserveGameCmd::ObserveGameCmd(UserInterface* ui) : Command(ui, kNeedsServer) {}

// One server game in the selection is enough; Perform skips the others.
bool ObserveGameCmd::IsEnabled()
{
    ServerGamesTab* tab = CurrentServerGamesTab(*m_owner);
    if (!tab || !ConnectedServerOf(*m_owner))
        return false;
    for (int number : SelectedServerGames(*tab))
        if (number >= 0)
            return true;
    return false;
}

// True unless a selected game is found that is not observed. An empty selection therefore also
// gives true, but Perform then has no numbers to work on and returns false.
bool ObserveGameCmd::IsChecked()
{
    ServerGamesTab* tab = CurrentServerGamesTab(*m_owner);
    IGSConnection* server = ConnectedServerOf(*m_owner);
    if (!tab || !server)
        return false;
    GamesArray& games = tab->Games().Games();
    for (int i = 0; i < games.ShownCount(); ++i)
        if (games.IsGameSelected(i) && !server->IsObservingGame(games.At(i)))
            return false;
    return true;
}

bool ObserveGameCmd::Perform()
{
    ServerGamesTab* tab = CurrentServerGamesTab(*m_owner);
    IGSConnection* server = ConnectedServerOf(*m_owner);
    if (!tab || !server)
        return false;
    // Decided once for the whole selection, before the first request can change what is observed.
    // With two of three selected games observed, IsChecked is false and ObserveGame is called for
    // all three.
    const bool stop = IsChecked();
    bool sent = false;
    for (int number : SelectedServerGames(*tab))
    {
        if (number < 0)
            continue;
        if (stop)
            server->UnobserveGame(number);
        else
            server->ObserveGame(number);
        // Stays false when the selection holds no server game, so the command then reports that it
        // did nothing.
        sent = true;
    }
    return sent;
}

// ---- ObservePlayerCmd

ObservePlayerCmd::ObservePlayerCmd(UserInterface* ui, const WideString& name) : Command(ui, kNeedsServer), m_name(name) {}

bool ObservePlayerCmd::IsEnabled()
{
    ServerGamesTab* tab = CurrentServerGamesTab(*m_owner);
    if (!tab || m_name.IsEmpty())
        return false;
    PlayerArray& players = tab->Games().Players();
    int position = players.FindPlayer(m_name);
    // The position is tested first, since a name that is not in the list gives no record to read.
    return position >= 0 && players.Record(position).number1 != -1;
}

bool ObservePlayerCmd::IsChecked()
{
    // Goes by the game that is current in the user interface, not by the server tab's list or its
    // selection.
    Node current = m_owner->GetCurrentGame();
    return current && !m_name.IsEmpty() && PlaysIn(current.Root(), m_name);
}

bool ObservePlayerCmd::Perform()
{
    ServerGamesTab* tab = CurrentServerGamesTab(*m_owner);
    if (!tab || m_name.IsEmpty())
        return false;
    GamesArray& games = tab->Games().Games();
    // The shown games are tried in list order and the first match is opened. IsEnabled goes by the
    // players list instead, so an enabled command can still find no shown game here and return
    // false.
    for (int i = 0; i < games.ShownCount(); ++i)
        if (PlaysIn(games.At(i).Root(), m_name))
        {
            GoToGameCmd command(m_owner, &games, i, ShowEndOfGame(), false);
            return m_owner->Perform(command);
        }
    return false;
}

// ---- The player filters

PlayerFilterSwitchCmd::PlayerFilterSwitchCmd(UserInterface* ui, Which which) : Command(ui, kNeedsServer), m_which(which) {}

// Returns a pointer into the tab's own filter, so that Perform can flip and IsChecked can read the
// same flag. It is null when the current tab is not the server tab.
bool* PlayerFilterSwitchCmd::Switch()
{
    ServerGamesTab* tab = CurrentServerGamesTab(*m_owner);
    if (!tab)
        return nullptr;
    MwPlayerFilter& filter = tab->PlayerFilter();
    return m_which == Available ? &filter.available : m_which == Strong ? &filter.strong : &filter.friendsOnly;
}

bool PlayerFilterSwitchCmd::Perform()
{
    bool* on = Switch();
    if (!on)
        return false;
    *on = !*on;
    // The flag has only been flipped so far; the list is filtered again here. The tab is not null,
    // because Switch has just found it.
    CurrentServerGamesTab(*m_owner)->Games().Players().ApplyFilter();
    return true;
}

bool PlayerFilterSwitchCmd::IsChecked()
{
    bool* on = Switch();
    return on && *on;
}

bool PlayerFilterSwitchCmd::GetName(NarrowString& out)
{
    // Indexed by m_which, so the order must follow the enum: Available is 0, Strong 1 and Friends
    // 2. A new filter needs its name at the matching place.
    static const char* const names[] = {"FilterAvailCmd", "FilterStrengthCmd", "FilterFriendsCmd"};
    return WriteName(out, names[m_which]);
}
