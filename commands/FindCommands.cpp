// Find commands: find, find again, find all, the search scope and the diagram finds.
#include "commands/FindCommands.h"

#include "commands/UserInterface.h"
#include "foundation/Options.h"
#include "records/GameContest.h"
#include "records/GamesArray.h"
#include "records/SearchCriteria.h"

namespace {

// Where a walk over the current games starts: the current node, else the root of the first
// game; null without a game. gameIndex receives the game's index (-1 when unknown).
Node StartOfWalk(UserInterface& ui, int& gameIndex)
{
    GameContest& record = ui.Record();
    gameIndex = record.GetGameIndex();
    if (Node current = record.GetCurrentNode())
        return current;
    GamesArray& games = record.Games();
    if (games.Count() == 0)
        return Node();
    gameIndex = 0;
    return games.At(0).Root();
}

// True when ui holds a search to make: a go-to target, or a criterion made from something to
// look for. Property 0 matches every node: with its text (" Every Node", from the find menu
// or the find dialog) it is that search; without one (what an empty find text becomes, and
// the start-up state before any find) it counts as no search at all.
bool HasSearch(UserInterface& ui)
{
    if (ui.GetFindMoveNumber() != -1)
        return true;
    return ui.GetFindCriterion() && (ui.GetFindProperty() != 0 || !ui.GetFindText().IsEmpty());
}

// Finds the next (previous) match of ui's current search from the current node and shows
// it; beeps when there is no search or no match.
bool FindAndShow(UserInterface& ui, const SearchScope& scope, bool backwards)
{
    if (HasSearch(ui) && ui.Find(ui.GetCurrentGame(), ui.GetFindCriterion(), scope, backwards))
    {
        ui.AfterNavigate(false);
        return true;
    }
    ui.Beep(0);
    return false;
}

} // namespace

bool ScopeAccepts(const SearchScope& scope, bool onMainLine, int moveNumber)
{
    if (scope.mainLineOnly && !onMainLine)
        return false;
    if (scope.variationsOnly && onMainLine)
        return false;
    if (!scope.moveRangeOn)
        return true;
    return scope.firstMove <= moveNumber && moveNumber <= scope.lastMove;
}

// --- FindCmd

FindCmd::FindCmd(UserInterface* ui, const FindSettings& settings, const SearchScope& scope)
    : Command(ui, CmdFlag::NoGameNeeded), m_settings(settings), m_scope(scope)
{
}

bool FindCmd::Perform()
{
    m_owner->SetFindCriteria(nullptr, m_settings, m_scope);
    return FindAndShow(*m_owner, m_scope, false);
}

bool FindCmd::GetName(NarrowString& out)
{
    return WriteName(out, "FindCmd");
}

// --- FindAgainCmd

FindAgainCmd::FindAgainCmd(UserInterface* ui, bool backward)
    : Command(ui, CmdFlag::NoGameNeeded), m_backward(backward)
{
}

bool FindAgainCmd::Perform()
{
    SearchScope scope;
    scope.Load();
    return FindAndShow(*m_owner, scope, m_backward != 0);
}

bool FindAgainCmd::GetName(NarrowString& out)
{
    return WriteName(out, "FindAgainCmd");
}

// --- FindAllCmd

FindAllCmd::FindAllCmd(UserInterface* ui) : Command(ui, CmdFlag::NoGameNeeded) {}

bool FindAllCmd::Perform()
{
    m_owner->ClearFindTarget();
    SearchScope scope;
    scope.Load();
    GamesTabs* tabs = m_owner->Tabs();
    auto* results = dynamic_cast<MatchingResults*>(tabs);
    const int tab = tabs ? tabs->FindTabOfKind(TabKind::Matching) : -1;
    Annotator* criterion = m_owner->GetFindCriterion();
    if (!HasSearch(*m_owner) || !results || tab < 0)
        return false;
    // The ko-point finder only marks the board; it has nothing to collect.
    if (criterion->Kind() == Annotator::ByBoard)
        return true;

    int gameIndex = -1;
    Node start = StartOfWalk(*m_owner, gameIndex);
    if (!start)
        return true;
    start = start.Root();
    for (GamesNodeIterator it(m_owner->Record().Games(), gameIndex, start, Direction::NextPreorder,
                              scope.allGames != 0, false);
         it.More(); it.Next())
    {
        Node node = it.Current();
        if (!node)
            break;
        if (criterion->MatchesNode(node, nullptr)
            && ScopeAccepts(scope, node.IsOnMainLine(), node.GetMoveNumber(true, false)))
            results->AddMatch(tab, it.CurrentGame(), node);
    }
    return true;
}

bool FindAllCmd::GetName(NarrowString& out)
{
    return WriteName(out, "FindAllCmd");
}

// --- Scope commands

FindOnMainLineCmd::FindOnMainLineCmd(UserInterface* ui) : Command(ui, CmdFlag::NoGameNeeded) {}

bool FindOnMainLineCmd::Perform()
{
    SetOption(Opt::FindInVariations, 0);
    SetOption(Opt::FindOnMainLine, 1);
    SetOption(Opt::FindWhereIsMain, 1);
    PerformOptionsCmd(*m_owner);
    return true;
}

bool FindOnMainLineCmd::IsChecked()
{
    return GetOption(Opt::FindOnMainLine) != 0;
}

bool FindOnMainLineCmd::GetName(NarrowString& out)
{
    return WriteName(out, "FindOnMainLineCmd");
}

FindInVariationsCmd::FindInVariationsCmd(UserInterface* ui) : Command(ui, CmdFlag::NoGameNeeded) {}

bool FindInVariationsCmd::Perform()
{
    SetOption(Opt::FindOnMainLine, 0);
    SetOption(Opt::FindInVariations, 1);
    SetOption(Opt::FindWhereIsMain, 0);
    PerformOptionsCmd(*m_owner);
    return true;
}

bool FindInVariationsCmd::IsChecked()
{
    return GetOption(Opt::FindInVariations) != 0;
}

bool FindInVariationsCmd::GetName(NarrowString& out)
{
    return WriteName(out, "FindInVariationsCmd");
}

FindInWholeTreeCmd::FindInWholeTreeCmd(UserInterface* ui) : Command(ui, CmdFlag::NoGameNeeded) {}

bool FindInWholeTreeCmd::Perform()
{
    SetOption(Opt::FindOnMainLine, 0);
    SetOption(Opt::FindInVariations, 0);
    PerformOptionsCmd(*m_owner);
    return true;
}

bool FindInWholeTreeCmd::IsChecked()
{
    return GetOption(Opt::FindOnMainLine) == 0 && GetOption(Opt::FindInVariations) == 0;
}

bool FindInWholeTreeCmd::GetName(NarrowString& out)
{
    return WriteName(out, "FindInWholeTreeCmd");
}

FindWhereCmd::FindWhereCmd(UserInterface* ui) : Command(ui, CmdFlag::NoGameNeeded) {}

bool FindWhereCmd::Perform()
{
    if (IsChecked())
    {
        FindInWholeTreeCmd whole(m_owner);
        return m_owner->Perform(whole);
    }
    if (GetOption(Opt::FindWhereIsMain))
    {
        FindOnMainLineCmd mainLine(m_owner);
        return m_owner->Perform(mainLine);
    }
    FindInVariationsCmd variations(m_owner);
    return m_owner->Perform(variations);
}

bool FindWhereCmd::IsChecked()
{
    return GetOption(Opt::FindOnMainLine) != 0 || GetOption(Opt::FindInVariations) != 0;
}

bool FindWhereCmd::GetName(NarrowString& out)
{
    return WriteName(out, "FindWhereCmd");
}

// --- FindAllGamesCmd

bool FindAllGamesCmd::IsEnabled()
{
    return m_owner->Record().Games().Count() >= 2;
}

bool FindAllGamesCmd::IsChecked()
{
    return IsEnabled() && OptionOnOffBase::IsChecked();
}

bool FindAllGamesCmd::GetName(NarrowString& out)
{
    return WriteName(out, "FindAllGamesCmd");
}

// --- FindDiagramCmd

FindDiagramCmd::FindDiagramCmd(UserInterface* ui, bool previous)
    : Command(ui, CmdFlag::None), m_previous(previous)
{
}

bool FindDiagramCmd::Perform()
{
    int gameIndex = -1;
    const Node start = StartOfWalk(*m_owner, gameIndex);
    if (!start)
        return false;
    const int direction = m_previous ? Direction::PrevVariationsFirst : Direction::NextVariationsFirst;
    PropSearchCriteria diagram(Prop::FG, false, true, true);
    const bool allGames = GetOption(Opt::FindAllGames) != 0;
    GamesArray& games = m_owner->Record().Games();
    for (GamesNodeIterator it(games, gameIndex, start, direction, allGames, true); it.More(); it.Next())
    {
        Node node = it.Current();
        if (!node || node == start)
            break;
        if (diagram.MatchesNode(node, nullptr))
        {
            m_owner->Record().GoToNode(node, false, it.CurrentGame());
            m_owner->AfterNavigate(false);
            return true;
        }
    }
    m_owner->Beep(0);
    return false;
}

bool FindDiagramCmd::GetName(NarrowString& out)
{
    return WriteName(out, "FindDiagramCmd");
}
