/*
 * Carries out the commands that act on the games list of the current tab. A Perform fetches the
 * tabs object and the current tab index, or that tab's games array, from the user interface and
 * returns false when they are missing. Filter and tab changes are then handed to the tabs object,
 * which holds that state, so a command keeps just the arguments it was built with. The filter
 * toggles read their own IsChecked before they change anything, because the change alters its
 * answer. Deleting needs a fixed order: collect indexes, confirm, move the record off a doomed
 * game, delete.
 */
#include "commands/GamesListCommands.h"

#include <algorithm>
#include <memory>

#include "commands/UserInterface.h"
#include "records/GamesArray.h"
#include "records/Property.h"

namespace {

// The current tab and its tabs; false when there is none.
bool CurrentTab(UserInterface& ui, GamesTabs*& tabs, int& tab)
{
    // Both outputs are written before the test, so callers can pass uninitialised variables and
    // use them after a true result.
    tabs = ui.Tabs();
    tab = ui.GetCurrentTab();
    return tabs && tab >= 0;
}

// Marks the file that holds root modified.
void MarkFileOfGameModified(Node root)
{
    if (CollectionFiles* files = GetCollectionFiles())
    {
        // A game that belongs to no open file gives -1, and then nothing is marked.
        const int file = files->IndexOfGame(root);
        if (file != -1)
            files->SetModified(file, true);
    }
}

} // namespace

// --- DeleteGameCmd

void DeleteGameCmd::CollectGames(std::vector<int>& games)
{
    games.clear();
    GamesTabs* tabs;
    int tab;
    GamesArray* array = m_owner->GetCurrentTabGames();
    if (!CurrentTab(*m_owner, tabs, tab) || !array)
        return;
    if (!m_selected)
    {
        // A negative index is dropped before the call, because IsEnabled uses -1 in CanOpenGame to
        // ask about the tab as a whole.
        if (m_index >= 0 && tabs->CanOpenGame(tab, m_index))
            games.push_back(m_index);
        return;
    }
    for (int i = 0; i < array->Count(); ++i)
        if (array->IsGameSelected(i) && tabs->CanOpenGame(tab, i))
            games.push_back(i);
}

bool DeleteGameCmd::IsEnabled()
{
    Node current = m_owner->GetCurrentGame();
    GamesTabs* tabs;
    int tab;
    GamesArray* array = m_owner->GetCurrentTabGames();
    if (!current || !CurrentTab(*m_owner, tabs, tab) || !array)
        return false;
    if (m_selected)
    {
        // The current game passing the test is enough; the selection is not walked in that case.
        if (tabs->CanOpenGame(tab, array->FindGame(current, true, -1)))
            return true;
        // A tab that refuses -1 refuses its games in general, which saves collecting the selection
        // below.
        if (!tabs->CanOpenGame(tab, -1))
            return false;
    }
    std::vector<int> games;
    CollectGames(games);
    return !games.empty();
}

bool DeleteGameCmd::Perform()
{
    std::vector<int> games;
    CollectGames(games);
    GamesTabs* tabs;
    int tab;
    GamesArray* array = m_owner->GetCurrentTabGames();
    if (!CurrentTab(*m_owner, tabs, tab) || !array)
        return false;
    // Asked before anything is touched, so a refusal leaves the record and the list as they were.
    if (tabs->ConfirmsDelete(tab) && m_owner->ShowMessage(596, MsgBox::OkCancelQuestion) != MsgBox::Ok)
        return false;
    // The record lets go of its game before the game's tree is freed.
    GameContest& record = m_owner->Record();
    if (Node current = record.GetCurrentNode())
    {
        const Node shown = current.Root();
        // Roots are compared because the current node may lie deep inside its game. This has to
        // run before DeleteGames, while the collected indexes still match the array.
        if (std::any_of(games.begin(), games.end(), [&](int i) { return array->At(i).Root() == shown; }))
        {
            m_owner->OnNodesDeleting(shown);
            record.GoToNode(Node(), false, -1);
        }
    }
    tabs->DeleteGames(tab, games);
    m_owner->AfterNavigate(false);
    return true;
}

// --- MarkGameCmd

void MarkGameCmd::MarkRoot(Node root)
{
    GameChangeGuard guard(root);
    // Read before the deletions below, which would make the answer false. Property 0 counts as
    // present, so that case deletes and adds nothing. Example: on a game with HO, choosing CH
    // gives had = false, HO goes and CH is set to 1; choosing CH again gives had = true and leaves
    // no mark.
    const bool had = m_property == 0 || root.HasProp(m_property);
    root.DeleteProp(Prop::HO);
    root.DeleteProp(Prop::CH);
    if (!had)
        root.SetIntProp(m_property, 1);
    MarkFileOfGameModified(root);
}

bool MarkGameCmd::Perform()
{
    GamesArray* array = m_owner->GetCurrentTabGames();
    if (!array)
        return false;
    if (!m_selected)
    {
        // An index outside the array marks nothing, yet the command still reports true.
        if (array->IsValidIndex(m_index))
            MarkRoot(array->At(m_index).Root());
        return true;
    }
    for (int i = 0; i < array->Count(); ++i)
        if (array->IsGameSelected(i))
            MarkRoot(array->At(i).Root());
    return true;
}

// --- Filters

bool FilterGamesCmd::Perform()
{
    GamesTabs* tabs;
    int tab;
    if (!CurrentTab(*m_owner, tabs, tab))
        return false;
    tabs->SetFilterOn(tab, m_on);
    tabs->StoreCurrentFilter(tab, m_forget);
    return true;
}

bool FilterGamesCmd::IsChecked()
{
    GamesTabs* tabs;
    int tab;
    return CurrentTab(*m_owner, tabs, tab) && tabs->IsFilterOn(tab);
}

bool QuickFilterCmd::Perform()
{
    GamesTabs* tabs;
    int tab;
    if (!CurrentTab(*m_owner, tabs, tab))
        return false;
    tabs->SetQuickFilter(tab, m_text);
    return true;
}

namespace {

// The names of the current tab's player filter while it is on; empty otherwise.
std::vector<WideString> PlayerFilterNames(UserInterface& ui)
{
    GamesTabs* tabs;
    int tab;
    std::vector<WideString> names;
    // A failed read empties the list, so callers can judge by its size alone: no names means no
    // player filter is active.
    if (CurrentTab(ui, tabs, tab) && tabs->IsFilterOn(tab) && !tabs->GetPlayerFilter(tab, names))
        names.clear();
    return names;
}

// Sets the player filter and switches it on, or switches the filter off.
bool SetOrClearPlayerFilter(UserInterface& ui, bool set, const std::vector<WideString>& names)
{
    GamesTabs* tabs;
    int tab;
    if (!CurrentTab(ui, tabs, tab))
        return false;
    if (set)
        tabs->SetPlayerFilter(tab, names);
    // Clearing just switches the filter off; the names stay stored in the tab. PlayerFilterNames
    // tests the switch first, so the leftover names do not count as checked.
    tabs->SetFilterOn(tab, set);
    return true;
}

} // namespace

bool FilterPlayerCmd::IsChecked()
{
    const std::vector<WideString> names = PlayerFilterNames(*m_owner);
    return names.size() == 1 && names[0] == m_name;
}

bool FilterPlayerCmd::Perform()
{
    // An empty name or a filter that is already active gives set = false and turns the filter off.
    // Performing twice for the same name therefore sets the filter and then removes it.
    return SetOrClearPlayerFilter(*m_owner, !m_name.IsEmpty() && !IsChecked(), {m_name});
}

bool FilterPlayersCmd::IsChecked()
{
    const std::vector<WideString> names = PlayerFilterNames(*m_owner);
    return names.size() == 2 && ((names[0] == m_first && names[1] == m_second) ||
                                 (names[0] == m_second && names[1] == m_first));
}

bool FilterPlayersCmd::Perform()
{
    // Both names are needed; with one of them empty the command switches the filter off.
    const bool set = !m_first.IsEmpty() && !m_second.IsEmpty() && !IsChecked();
    return SetOrClearPlayerFilter(*m_owner, set, {m_first, m_second});
}

bool NamedGameFilterCmd::IsChecked()
{
    GamesTabs* tabs;
    int tab;
    return CurrentTab(*m_owner, tabs, tab) && m_index >= 0 && m_index < tabs->NamedFilterCount(tab) &&
           tabs->IsFilterOn(tab) && tabs->IsNamedFilterCurrent(tab, m_index);
}

bool NamedGameFilterCmd::Perform()
{
    GamesTabs* tabs;
    int tab;
    if (!CurrentTab(*m_owner, tabs, tab) || m_index < 0 || m_index >= tabs->NamedFilterCount(tab))
        return false;
    // The range test above already passed, so a false answer here means that the filter is off or
    // another one is current.
    if (IsChecked())
        tabs->SetFilterOn(tab, false);
    else if (tabs->UseNamedFilter(tab, m_index))
        tabs->SetFilterOn(tab, true);
    return true;
}

// The base class is built first, so m_owner is ready when IsChecked runs here. The value is fixed
// now: performing the same command object twice writes the same setting and does not toggle back.
UseFilteredGamesCmd::UseFilteredGamesCmd(UserInterface* ui)
    : Command(ui, CmdFlag::RefreshGamesList | CmdFlag::NoGameNeeded), m_value(!IsChecked())
{
}

bool UseFilteredGamesCmd::IsChecked()
{
    GamesTabs* tabs;
    int tab;
    return CurrentTab(*m_owner, tabs, tab) && tabs->GetMatchFilteredOnly(tab);
}

bool UseFilteredGamesCmd::Perform()
{
    GamesTabs* tabs;
    int tab;
    if (!CurrentTab(*m_owner, tabs, tab))
        return false;
    tabs->SetMatchFilteredOnly(tab, m_value);
    return true;
}

// --- Tabs

bool DeleteTabCmd::Perform()
{
    GamesTabs* tabs = m_owner->Tabs();
    if (!tabs)
        return false;
    const int target = m_owner->GetCurrentTabKind() == TabKind::Games ? 0 : tabs->FindTabOfKind(TabKind::Games);
    // The switch comes before the removal, since target was worked out for the present tab order
    // and removing a tab can shift the indexes behind it.
    m_owner->SwitchGamesTab(target);
    tabs->RemoveTab(m_index);
    return true;
}

bool AddTabCmd::Perform()
{
    GamesTabs* tabs = m_owner->Tabs();
    if (!tabs)
        return false;
    const int index = tabs->AddTab(*m_owner, m_problems == 1, m_name);
    // A negative index means that no tab was added; the current tab then stays, and the command
    // still reports true.
    if (index >= 0)
        m_owner->SwitchGamesTab(index);
    return true;
}
