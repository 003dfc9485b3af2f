// The games-list commands' side of the tab collection: which games a tab lets be deleted,
// the filter-on byte, player filters, named filters, the quick-search text, matching on the
// filtered games, and adding a tab.
#include "library/GamesTab.h"

namespace {

// value when the expression is "either player == value".
bool PlayerCondition(const MwGameFilterBase* node, WideString& value)
{
    // A null root, as in a tab without a filter, makes the cast give null, so the answer is false
    // rather than a crash.
    auto* condition = dynamic_cast<const MwGameFilterCond*>(node);
    if (!condition || condition->property != FilterProp::EitherPlayer || condition->op != FilterOp::Equals)
        return false;
    value = condition->value;
    return true;
}

} // namespace

bool GameTabCollection::CanOpenGame(int tab, int index) const
{
    // The methods here take a null Tab as "no such tab": queries then answer false or 0 and
    // setters do nothing, so a stale tab number does no harm.
    GamesTab* t = Tab(tab);
    return t && t->CanOpenGame(index);
}

bool GameTabCollection::ConfirmsDelete(int tab) const
{
    GamesTab* t = Tab(tab);
    return t && t->deletes;
}

void GameTabCollection::DeleteGames(int tab, const std::vector<int>& entries)
{
    if (GamesTab* t = Tab(tab))
        t->Games().DeleteGames(entries);
}

bool GameTabCollection::IsFilterOn(int tab) const
{
    GamesTab* t = Tab(tab);
    return t && t->CurrentFilter().active;
}

void GameTabCollection::SetFilterOn(int tab, bool on)
{
    // Only the byte changes. No refiltering is started here, unlike UseNamedFilter, which ends in
    // ApplyFilterAndSort.
    if (GamesTab* t = Tab(tab))
        t->CurrentFilter().active = on;
}

void GameTabCollection::StoreCurrentFilter(int tab, bool forget)
{
    if (GamesTab* t = Tab(tab))
        t->StoreCurrentFilter(forget);
}

void GameTabCollection::SetQuickFilter(int tab, const WideString& text)
{
    if (GamesTab* t = Tab(tab))
        t->CurrentFilter().SetQuickText(text);
}

bool GameTabCollection::GetPlayerFilter(int tab, std::vector<WideString>& names) const
{
    GamesTab* t = Tab(tab);
    if (!t)
        return false;
    // Recognises the shapes SetPlayerFilter builds: a single player condition, or exactly two
    // joined by "and". Any other filter gives false and leaves names untouched.
    const MwGameFilterBase* root = t->CurrentFilter().Root();
    WideString first, second;
    if (PlayerCondition(root, first))
    {
        names = {first};
        return true;
    }
    auto* both = dynamic_cast<const MwGameFilterComb*>(root);
    if (!both || both->isOr || both->Children().size() != 2 || !PlayerCondition(both->Children()[0].get(), first) ||
        !PlayerCondition(both->Children()[1].get(), second))
        return false;
    names = {first, second};
    return true;
}

void GameTabCollection::SetPlayerFilter(int tab, const std::vector<WideString>& names)
{
    GamesTab* t = Tab(tab);
    // An empty list leaves the present filter in place; it does not clear it.
    if (!t || names.empty())
        return;
    auto condition = [](const WideString& name) {
        return std::make_unique<MwGameFilterCond>(FilterProp::EitherPlayer, FilterOp::Equals, name);
    };
    if (names.size() == 1)
    {
        t->CurrentFilter().SetRoot(condition(names[0]));
        return;
    }
    // Three or more names are combined as well, but GetPlayerFilter accepts only two children and
    // so will not read them back.
    auto both = std::make_unique<MwGameFilterComb>(false);
    for (const WideString& name : names)
        both->AddChild(condition(name));
    t->CurrentFilter().SetRoot(std::move(both));
}

int GameTabCollection::NamedFilterCount(int tab) const
{
    GamesTab* t = Tab(tab);
    return t ? t->NamedFilterCount() : 0;
}

bool GameTabCollection::IsNamedFilterCurrent(int tab, int index) const
{
    GamesTab* t = Tab(tab);
    const MwGameFilter* named = t ? t->GetNamedFilter(index) : nullptr;
    // Both name and contents must agree, so a named filter that was picked and then edited no
    // longer counts as current. When t is null, named is null too, and the test stops before t is
    // used.
    return named && named->name == t->CurrentFilter().name && named->Equals(t->CurrentFilter());
}

bool GameTabCollection::UseNamedFilter(int tab, int index)
{
    GamesTab* t = Tab(tab);
    // SetCurrentFilter ignores a bad index silently, so the index is tested here first to make the
    // return value tell whether a filter was really taken.
    if (!t || !t->GetNamedFilter(index))
        return false;
    t->SetCurrentFilter(index);
    return true;
}

bool GameTabCollection::GetMatchFilteredOnly(int tab) const
{
    GamesTab* t = Tab(tab);
    return t && t->Games().MatchesFilteredOnly();
}

void GameTabCollection::SetMatchFilteredOnly(int tab, bool on)
{
    if (GamesTab* t = Tab(tab))
        t->Games().SetMatchFilteredOnly(on);
}

int GameTabCollection::AddTab(UserInterface& ui, bool problems, const WideString& name)
{
    return AddTab(CreateTab(problems ? TabKind::Problems : TabKind::Games, &ui, name, false));
}
