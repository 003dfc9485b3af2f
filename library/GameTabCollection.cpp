// The tab collection: adding, removing and switching tabs, the command layer's view of them
// and the "tabs" element of the settings file.
#include <algorithm>

#include "commands/NavigationCommands.h"
#include "foundation/Failure.h"
#include "foundation/Options.h"
#include "foundation/XmlReader.h"
#include "foundation/XmlWriter.h"
#include "library/FileArray.h"
#include "library/FusekiAnnotator.h"
#include "library/GamesTab.h"
#include "platform/AtomicFile.h"

namespace {

// The position of a name in this array is the tab kind: ReadXML passes the index of the matching
// "type" attribute to CreateTab. Reordering the names would reopen saved tabs as other kinds, and
// an added name needs the loop bound 7 in ReadXML raised too.
const char* const kTypes[7] = {"games", "problems", "library", "matching", "server", "tourney", "translate"};

// Messages on a damaged settings file: the line, its path, and the copy's name or why there
// is none.
constexpr int kSettingsSetAside = 5950;
constexpr int kSettingsLeftAlone = 5951;

} // namespace

namespace {

// Set by the first collection constructed and cleared by that same collection's destructor; Get()
// hands it out, so callers must expect null before and after that lifetime.
GameTabCollection* g_tabs = nullptr;

} // namespace

GameTabCollection::GameTabCollection(FileArray& files) : m_files(files)
{
    // A second collection made while the first one lives does not take its place, and its
    // destructor leaves the pointer alone.
    if (!g_tabs)
        g_tabs = this;
}

GameTabCollection::~GameTabCollection()
{
    // A matching tab may come after its library tab: it lets go before any tab is destroyed.
    ReleaseLibraryOf(nullptr);
    // Emptied here rather than by the member's own destruction, so that Get() still returns this
    // collection while the tabs are being destroyed.
    m_tabs.clear();
    if (g_tabs == this)
        g_tabs = nullptr;
}

// Makes matching tabs stop observing a library's games array before that array goes away. With
// null all matching tabs let go; otherwise just those whose library array is the very one,
// compared by address, that the going tab owns.
void GameTabCollection::ReleaseLibraryOf(GamesTab* going)
{
    for (const auto& tab : m_tabs)
        if (auto* matching = dynamic_cast<MatchingGamesTab*>(tab.get()))
            if (!going || matching->LibraryGames() == &going->Games().Games())
                matching->ObserveLibrary(nullptr);
}

GameTabCollection* GameTabCollection::Get()
{
    return g_tabs;
}

GamesTab* GameTabCollection::Tab(int index) const
{
    // Out-of-range indexes give null, including the -1 that m_current and m_active hold when there
    // is no such tab. The methods below rely on this instead of checking the range themselves.
    return index >= 0 && index < TabCount() ? m_tabs[static_cast<size_t>(index)].get() : nullptr;
}

// Builds the tab but does not put it into the collection: the caller owns it until it is passed to
// AddTab, and observers hear nothing yet.
std::unique_ptr<GamesTab> GameTabCollection::CreateTab(int kind, UserInterface* owner, const WideString& name,
                                                       bool temporary)
{
    std::unique_ptr<GamesTab> tab;
    switch (kind)
    {
    case TabKind::Problems: tab = std::make_unique<ProblemGamesTab>(owner, m_files, name, temporary); break;
    case TabKind::Library: tab = std::make_unique<LibraryGamesTab>(owner, m_files, name, temporary); break;
    case TabKind::Matching: tab = std::make_unique<MatchingGamesTab>(owner, m_files, name, temporary); break;
    case TabKind::Server: tab = std::make_unique<ServerGamesTab>(owner, m_files, name, temporary); break;
    case TabKind::Tourney: tab = std::make_unique<TourneyGamesTab>(owner, m_files, name, temporary); break;
    case TabKind::Translation: tab = std::make_unique<TranslationTab>(owner, m_files, name, temporary); break;
    // The plain games kind lands here, and so does any kind without a class of its own; this is
    // the one constructor here that is told the kind.
    default: tab = std::make_unique<GamesTab>(owner, m_files, kind, name, temporary); break;
    }
    tab->gamesWidth = std::min(tab->gamesWidth, m_sideWidthLimit);
    return tab;
}

// Takes ownership in any case: when MaxTabs is reached the result is -1 and the passed tab is
// destroyed with the parameter. Observers are told after the insertion, so they can look the tab
// up by its index. The new tab is not shown until SwitchTab is called.
int GameTabCollection::AddTab(std::unique_ptr<GamesTab> tab)
{
    if (TabCount() >= MaxTabs)
        return -1;
    m_tabs.push_back(std::move(tab));
    int index = TabCount() - 1;
    Tell([index](GameTabsObserver* o) { o->OnTabAdded(index); });
    return index;
}

bool GameTabCollection::RemoveTab(int index)
{
    if (!Tab(index))
        return false;
    // Observers hear of the removal while the tab still exists and all indexes are still the old
    // ones. Matching tabs then let go of its games array, and the erase must come last.
    Tell([index](GameTabsObserver* o) { o->OnTabRemoving(index); });
    ReleaseLibraryOf(Tab(index));
    m_tabs.erase(m_tabs.begin() + index);
    // Keeps both stored indexes on the same tabs after the erase. With m_current 3 and m_active 1,
    // removing tab 1 gives m_current 2 and m_active -1. No other tab is chosen in place of a
    // removed one; that is left to the caller.
    auto shift = [index](int& slot) {
        if (slot == index)
            slot = -1;
        else if (slot > index)
            --slot;
    };
    shift(m_current);
    shift(m_active);
    return true;
}

void GameTabCollection::RenameTab(int index, const WideString& name)
{
    if (GamesTab* tab = Tab(index))
    {
        tab->SetName(name);
        Tell([index](GameTabsObserver* o) { o->OnTabChanged(index); });
    }
}

bool GameTabCollection::MoveTab(int, int, UserInterface& ui)
{
    ui.ShowMessageText(WideString(u"GameTabCollection::MoveTab: Not Yet Implemented"), 16);
    return false;
}

// The first tab of a kind has to stay, except for tourney and translation tabs, which can always
// be closed. With the kinds games, library, games, index 2 can be closed but 0 and 1 cannot.
// RemoveTab does not ask this, so callers must.
bool GameTabCollection::CanCloseTab(int index) const
{
    GamesTab* tab = Tab(index);
    if (!tab)
        return false;
    if (tab->Kind() == TabKind::Tourney || tab->Kind() == TabKind::Translation)
        return true;
    for (int i = 0; i < index; ++i)
        if (m_tabs[static_cast<size_t>(i)]->Kind() == tab->Kind())
            return true;
    return false;
}

int GameTabCollection::TabKind(int tab) const
{
    GamesTab* t = Tab(tab);
    return t ? t->Kind() : TabKind::None;
}

// The current tab wins if it has the kind; otherwise the leftmost one does. The result is -1 when
// there is none, which Tab() turns into null.
int GameTabCollection::FindTabOfKind(int kind) const
{
    if (TabKind(m_current) == kind)
        return m_current;
    for (int i = 0; i < TabCount(); ++i)
        if (m_tabs[static_cast<size_t>(i)]->Kind() == kind)
            return i;
    return -1;
}

// Adds just the default kinds that are missing, after the tabs already there. It belongs after the
// reading of the settings: ReadXML does not look for tabs of the same kind and would add the saved
// ones as second copies.
void GameTabCollection::EnsureDefaultTabs(UserInterface* owner)
{
    for (int kind : {TabKind::Games, TabKind::Library, TabKind::Matching, TabKind::Server, TabKind::Problems})
    {
        bool present = false;
        for (const auto& tab : m_tabs)
            present = present || tab->Kind() == kind;
        if (!present)
            AddTab(CreateTab(kind, owner, WideString(), false));
    }
    for (const auto& tab : m_tabs)
    {
        tab->LoadDefaultFiles();
        tab->AddDefaultFilters();
    }
}

int GameTabCollection::AddGamesTab(UserInterface* owner)
{
    // Temporary, so WriteXML leaves this tab out and SwitchTab does not make it the active one.
    // Tourney and translation tabs are added as lasting tabs.
    return AddTab(CreateTab(TabKind::Games, owner, WideString(), true));
}

int GameTabCollection::AddTourneyTab(UserInterface* owner)
{
    return AddTab(CreateTab(TabKind::Tourney, owner, WideString(), false));
}

int GameTabCollection::AddTranslationTab(UserInterface* owner)
{
    return AddTab(CreateTab(TabKind::Translation, owner, WideString(), false));
}

void GameTabCollection::NewGameInGamesTab(const GameSettings& settings)
{
    // The first games tab in tab order takes the game, whichever tab is shown. Without a games tab
    // nothing happens, and the file index that comes back is dropped.
    for (const auto& tab : m_tabs)
        if (tab->Kind() == TabKind::Games)
        {
            int file = -1;
            tab->Files().NewGameFile(settings, file);
            return;
        }
}

// Hot games are a part of the marked ones: a root with HO counts in both, one with just CH in
// marked alone, and one with both properties once in each. Two HO games and three CH games give
// marked 5 and hot 2. Both are 0 without a current tab.
void GameTabCollection::CountMarkedGames(int& marked, int& hot) const
{
    marked = hot = 0;
    GamesTab* tab = Tab(m_current);
    if (!tab)
        return;
    GamesArray& games = tab->Games().Games();
    for (int i = 0; i < games.Count(); ++i)
    {
        Node root = games.At(i).Root();
        bool isHot = root.HasProp(Prop::HO);
        if (isHot || root.HasProp(Prop::CH))
            ++marked;
        if (isHot)
            ++hot;
    }
}

void GameTabCollection::TranslateFilterNames(int oldLanguage)
{
    for (const auto& tab : m_tabs)
        TranslateDefaultFilterNames(tab->NamedFilters(), oldLanguage);
}

GamesArray* GameTabCollection::TabGames(int tab)
{
    GamesTab* t = Tab(tab);
    return t ? &t->Games().Games() : nullptr;
}

bool GameTabCollection::SwitchTab(UserInterface& ui, int index, GameContest& record)
{
    GamesTab* tab = Tab(index);
    if (!tab)
        return false;
    // Choosing the shown tab again succeeds without touching the record, the remembered node or
    // the observers.
    if (index == m_current)
        return true;
    // The place in the old tab must be read before the record leaves its game on the next lines.
    // After the current tab was removed m_current is -1, and nothing is stored.
    if (GamesTab* old = Tab(m_current))
        old->Games().SetRememberedNode(record.GetCurrentNode());
    // The old game is left, its clock stopped and its players deleted before the record gets
    // another games array. No notice goes out here; the three ways out below each bring the views
    // up to date.
    record.GoToNode(Node(), false, -1);
    record.StopClock();
    record.DeletePlayers();
    m_current = index;
    // m_active stays on the last lasting tab, as it is the one the settings file names. Going from
    // tab 1 to a temporary tab 4 gives m_current 4 and m_active 1.
    if (!tab->IsTemporary())
        m_active = index;
    GamesArray& games = tab->Games().Games();
    record.SetGamesArray(games);
    ui.SetMarkupStyle(tab->markup);
    EnableLibraryOverlay(tab->matchingShown, tab->matchArea, record);
    // At this point the record already has the new games array but no game is open yet, so an
    // observer must not expect a current node.
    Tell([index](GameTabsObserver* o) { o->OnTabSelected(index); });
    if (games.ShownCount() == 0)
    {
        tab->Games().SetRememberedNode(Node());
        // The game was left without a word to the views above: they are told now, so that
        // the board shows no game.
        record.Refresh();
        return true;
    }
    Node remembered = tab->Games().RememberedNode();
    // The remembered game may no longer be found in the array; the -1 then leads on to opening the
    // first entry, as if nothing had been remembered.
    int game = remembered ? games.FindGame(remembered, false, -1) : -1;
    if (game >= 0)
    {
        // Notified, so that the display data is made for the node: the board shows it.
        record.GoToNode(remembered, true, game);
        return true;
    }
    // Entry 0 is opened, and the option decides which of the command's two opposite flags is set.
    // The node reached is remembered at once.
    bool showEnd = GetOption(Opt::ShowEndOfGame) != 0;
    GoToGameCmd open(&ui, &games, 0, showEnd, !showEnd);
    open.Perform();
    tab->Games().SetRememberedNode(record.GetCurrentNode());
    return true;
}

bool GameTabCollection::GetTabByte(int tab, TabByte which) const
{
    GamesTab* t = Tab(tab);
    if (!t)
        return false;
    switch (which)
    {
    case TabByte::Guessing: return t->guessing;
    case TabByte::SolvingProblems: return t->solvingProblems;
    case TabByte::MatchingShown: return t->matchingShown;
    case TabByte::Running: return t->running;
    }
    return false;
}

void GameTabCollection::SetTabByte(int tab, TabByte which, bool on)
{
    GamesTab* t = Tab(tab);
    if (!t)
        return;
    switch (which)
    {
    case TabByte::Guessing: t->guessing = on; break;
    case TabByte::SolvingProblems: t->solvingProblems = on; break;
    case TabByte::MatchingShown: t->matchingShown = on; break;
    case TabByte::Running: t->running = on; break;
    }
}

int GameTabCollection::GetMatchArea(int tab) const
{
    GamesTab* t = Tab(tab);
    return t ? t->matchArea : 0;
}

void GameTabCollection::SetMatchArea(int tab, int area)
{
    if (GamesTab* t = Tab(tab))
        t->matchArea = area;
}

void GameTabCollection::SetMarkupStyle(int tab, int style)
{
    // Just the low three bits are kept, so 9 is stored as 1. The value is only stored here;
    // SwitchTab hands it to the user interface when the tab is next shown.
    if (GamesTab* t = Tab(tab))
        t->markup = style & 7;
}

void GameTabCollection::RecomputeSummary(int tab)
{
    // Works by running the filter and the sort over the tab's whole games array again.
    if (GamesTab* t = Tab(tab))
        t->Games().Games().ApplyFilterAndSort();
}

void GameTabCollection::ClearMatchResults()
{
    for (const auto& tab : m_tabs)
        if (tab->Kind() == TabKind::Matching)
            tab->Games().ClearGames();
}

bool GameTabCollection::AcceptsGames(int tab) const
{
    // An index without a tab has the kind None and is refused like the server, matching and
    // translation kinds. AddGames depends on that when it dereferences the tab.
    int kind = TabKind(tab);
    return kind != TabKind::None && kind != TabKind::Server && kind != TabKind::Matching &&
           kind != TabKind::Translation;
}

bool GameTabCollection::AddGames(int tab, const std::vector<Node>& roots, bool intoFile)
{
    if (!AcceptsGames(tab) || roots.empty())
        return false;
    GamesTab& t = *Tab(tab);
    int file = -1;
    if (intoFile)
    {
        Node remembered = t.Games().RememberedNode();
        int fi = remembered ? m_files.IndexOfGame(remembered) : -1;
        // The target is the file of the tab's remembered game, provided this tab lists that file.
        // Otherwise the index stays -1, as it does when intoFile is false.
        if (fi >= 0 && t.Files().List().RowOf(fi) >= 0)
            file = fi;
    }
    return t.Files().NewFile(roots, file, nullptr) >= 0;
}

int GameTabCollection::TabFileCount(int tab) const
{
    GamesTab* t = Tab(tab);
    return t ? t->Files().Count() : 0;
}

Node GameTabCollection::AddNewGame(int tab, const GameSettings& settings, int& fileIndex)
{
    GamesTab* t = Tab(tab);
    if (!t)
    {
        fileIndex = -1;
        return Node();
    }
    return t->Games().AddNewGame(settings, fileIndex);
}

TourneySetup* GameTabCollection::GetTourney(int tab)
{
    auto* t = dynamic_cast<TourneyGamesTab*>(Tab(tab));
    return t ? &t->settings : nullptr;
}

bool GameTabCollection::SetTourney(int tab, const TourneySetup& settings)
{
    auto* t = dynamic_cast<TourneyGamesTab*>(Tab(tab));
    // The settings come in as their base type, but the tab stores a whole TourneySettings. An
    // object of another class is refused with false and the tab stays as it was.
    auto* own = dynamic_cast<const TourneySettings*>(&settings);
    if (!t || !own)
        return false;
    t->settings = *own;
    return true;
}

uint64_t GameTabCollection::GetDisplayFlags(int tab) const
{
    GamesTab* t = Tab(tab);
    return t ? t->GetDisplayFlags() : 0;
}

uint64_t GameTabCollection::AllowedDisplayFlags(int tab) const
{
    GamesTab* t = Tab(tab);
    return t ? t->AllowedDisplayFlags() : 0;
}

void GameTabCollection::SetDisplayFlags(int tab, uint64_t flags)
{
    if (GamesTab* t = Tab(tab))
        t->SetDisplayFlags(flags);
}

bool GameTabCollection::GetMaximizedBoard(int tab) const
{
    GamesTab* t = Tab(tab);
    return t && t->maxBoard;
}

void GameTabCollection::SetMaximizedBoard(int tab, bool on)
{
    if (GamesTab* t = Tab(tab))
        t->maxBoard = on;
}

uint32_t GameTabCollection::GetTabColor(int tab) const
{
    GamesTab* t = Tab(tab);
    return t ? t->GetColor() : 0;
}

void GameTabCollection::SetTabColor(int tab, uint32_t colour)
{
    if (GamesTab* t = Tab(tab))
        t->SetColor(colour);
}

void GameTabCollection::AddMatch(int tab, int, Node node)
{
    GamesTab* t = Tab(tab);
    // The second argument is ignored and both words of the found node are 0. A null node or a
    // missing tab drops the match silently.
    if (t && node)
        t->Games().AddFoundNode(node, 0, 0);
}

void GameTabCollection::WriteXML(XMLWriter& writer, UserInterface& ui)
{
    // SwitchTab stores a tab's place when the tab is left, so the place in the tab still shown is
    // brought up to date here before the tabs write themselves.
    if (GamesTab* shown = Tab(m_current))
        shown->Games().SetRememberedNode(ui.Record().GetCurrentNode());
    XMLElement element("tabs", writer);
    // Temporary tabs are not written: the active index counts the written tabs only.
    int written = 0;
    int active = -1;
    for (int i = 0; i < TabCount(); ++i)
        if (!m_tabs[static_cast<size_t>(i)]->IsTemporary())
        {
            // Turns the index among all tabs into one among the written tabs. With a lasting, a
            // temporary and a lasting tab and m_active 2, the last tab is the second one written,
            // so 1 is stored.
            if (i == m_active)
                active = written;
            ++written;
        }
    if (active >= 0)
        writer.WriteAttribute("active", active);
    for (const auto& tab : m_tabs)
    {
        if (tab->IsTemporary())
            continue;
        // A failure costs the tab it happens in: it is reported and the loop goes on with the next
        // one.
        try
        {
            tab->WriteXML(writer);
        }
        catch (...)
        {
            ReportFailure(false, "WriteGameTabsAsXML", __FILE__, __LINE__);
        }
    }
}

void GameTabCollection::ReadXML(XMLReader& reader, UserInterface& ui)
{
    // A file without the attribute, as WriteXML leaves it when no written tab is active, counts as
    // naming the first tab.
    m_activeRead = reader.GetIntAttribute("active", 0);
    // Damage costs the tab it lies in, from the damage on: the reading goes on after that
    // tab's end tag.
    const int tabLevel = reader.GetDepth() + 1;
    for (;;)
    {
        if (!reader.NextElement("tabs"))
        {
            // NextElement gives false at the end of the tabs as well as at damage, and HasError
            // tells the two apart. If the damage cannot be skipped the loop ends, and the tabs
            // read so far are kept.
            if (reader.HasError() && reader.SkipDamagedElement(tabLevel))
                continue;
            break;
        }
        int kind = -1;
        if (reader.IsTag("tab"))
        {
            NarrowString type(reader.GetAttribute("type"), 65001);
            for (int k = 0; k < 7; ++k)
                if (type == kTypes[k])
                    kind = k;
        }
        // An element that is not a tab, or a tab of an unknown type, is read through to its end,
        // so that its children are not taken for tabs.
        if (kind < 0)
        {
            NarrowString tag = reader.GetTagName();
            while (reader.NextElement(tag.Data()))
                ;
            continue;
        }
        std::unique_ptr<GamesTab> tab = CreateTab(kind, &ui, reader.GetAttribute("name"), false);
        // The tab is filled before it is added, so observers of OnTabAdded find its contents in
        // place. A damaged tab is added too, with what was read up to the damage.
        tab->ReadTabXML(reader);
        AddTab(std::move(tab));
        if (reader.HasError() && !reader.SkipDamagedElement(tabLevel))
            break;
    }
    // Until another tab is shown, the one read stays the active one.
    if (m_active < 0 && m_activeRead >= 0 && m_activeRead < TabCount())
        m_active = m_activeRead;
}

bool WriteSettingsFile(const WideString& path, GameTabCollection& tabs, UserInterface& ui)
{
    // Set when a damaged file could not be moved away. Nothing is written, so its contents
    // survive, and the caller still gets true because this is not a write failure.
    if (tabs.LeavesSettingsFileAlone())
        return true;
    XMLWriter writer(path);
    if (!writer.IsOpen())
        return false;
    {
        // The inner block destroys the root element before Close() runs; without the block the
        // element would outlive the closing of its file.
        XMLElement root("mivorel", writer);
        tabs.WriteXML(writer, ui);
    }
    return writer.Close();
}

namespace {

// The user hears once where the file is damaged; the file goes out of the way, so that the
// tabs saved at exit do not take the place of what could not be read.
void SetDamagedSettingsAside(const WideString& path, int line, GameTabCollection& tabs)
{
    std::string copy;
    std::string why;
    // Fills copy with the new name on success or why with the reason on failure; the same flag
    // then picks the message and its last text.
    const bool moved = MoveDamagedFileAside(NarrowString(path, 65001).Data(), copy, &why);
    WideString message(moved ? kSettingsSetAside : kSettingsLeftAlone);
    message.FillPlaceholder(u'^', line);
    message.FillPlaceholder(u'^', path);
    message.FillPlaceholder(u'^', WideString(NarrowString(moved ? copy.c_str() : why.c_str()), 65001));
    if (!moved)
        tabs.LeaveSettingsFileAlone();
    PostError(PendingError(0, message, PendingError::Error), true);
}

} // namespace

// True means that the root element was found and no damage was met. After damage the result is
// false, yet the tabs that could be read remain in the collection.
bool ReadSettingsFile(const WideString& path, GameTabCollection& tabs, UserInterface& ui)
{
    XMLReader reader(path);
    // Must come before the first read: ReadXML does its own skipping past damage, and the user is
    // told once at the end.
    reader.LeaveDamageToCaller();
    bool found = false;
    while (reader.NextElement(""))
    {
        if (!reader.IsTag("mivorel"))
        {
            NarrowString tag = reader.GetTagName();
            while (reader.NextElement(tag.Data()))
                ;
            continue;
        }
        found = true;
        while (reader.NextElement("mivorel"))
        {
            if (reader.IsTag("tabs"))
                tabs.ReadXML(reader, ui);
            else
            {
                NarrowString tag = reader.GetTagName();
                while (reader.NextElement(tag.Data()))
                    ;
            }
        }
    }
    // Asked after all reading, since ReadXML may have skipped the damage and gone on; the line of
    // the first damage is what the message shows.
    if (reader.FirstDamageLine() > 0)
    {
        SetDamagedSettingsAside(path, reader.FirstDamageLine(), tabs);
        return false;
    }
    return found;
}

ServerLink* GameTabCollection::GetServerLink()
{
    // Without a server tab the index is -1, Tab() gives null and the cast keeps it null, so the
    // result is null. If there are several server tabs, the current one is preferred.
    auto* server = dynamic_cast<ServerGamesTab*>(Tab(FindTabOfKind(TabKind::Server)));
    return server ? server->Connection() : nullptr;
}

ServerTabState* GameTabCollection::ServerState(int tab)
{
    // Unlike GetServerLink this looks at the given tab alone, and gives null if it is missing or
    // of another class.
    return dynamic_cast<ServerGamesTab*>(Tab(tab));
}

void GameTabCollection::StartServerConnection()
{
    if (auto* server = dynamic_cast<ServerGamesTab*>(Tab(FindTabOfKind(TabKind::Server))))
        server->Connect();
}
