// The user interface without windows, its in-memory games tabs and the recorder of
// collection-file notices.
#include "commands/HeadlessUserInterface.h"

#include <algorithm>

#include "records/SgfReader.h"
#include "records/SgfWriter.h"

// ---- HeadlessGamesTabs

HeadlessGamesTabs::HeadlessGamesTabs() : m_global(true)
{
    // The first tab gets index 0, which matches the initial value of m_current.
    AddTab(TabKind::Games, WideString(u"Games"));
}

HeadlessGamesTabs::~HeadlessGamesTabs()
{
    for (auto& tab : m_tabs)
    {
        // The array drops its entries before the trees they point into are freed.
        tab->games.Clear();
        for (auto& game : tab->newGames)
            game.first.DeleteTree();
    }
    // Tabs closed earlier left their new games here, so these trees are freed together with those
    // of the remaining tabs.
    for (Node root : m_removedNewGames)
        root.DeleteTree();
}

int HeadlessGamesTabs::AddTab(int kind, const WideString& name)
{
    // Tabs are held by pointer, so a HeadlessTab keeps its address when the vector grows or
    // another tab is erased. TabGames and SwitchTab hand out the address of the games array inside
    // it and rely on that.
    m_tabs.push_back(std::make_unique<HeadlessTab>(kind, name));
    return TabCount() - 1;
}

int HeadlessGamesTabs::TabKind(int tab) const
{
    // An invalid index reads as TabKind::None, which lets AcceptsGames and the tourney methods
    // test the kind without a range check of their own.
    return Valid(tab) ? m_tabs[tab]->kind : TabKind::None;
}

int HeadlessGamesTabs::FindTabOfKind(int kind) const
{
    for (int i = 0; i < TabCount(); ++i)
        if (m_tabs[i]->kind == kind)
            return i;
    return -1;
}

GamesArray* HeadlessGamesTabs::TabGames(int tab)
{
    return Valid(tab) ? &m_tabs[tab]->games : nullptr;
}

// Points the record at the tab's array before moving it, so that the entry number passed to
// GoToNode belongs to the new array. A tab that shows no games leaves the record on a null node
// with entry -1. An invalid index changes nothing and returns false.
bool HeadlessGamesTabs::SwitchTab(UserInterface&, int tab, GameContest& record)
{
    if (!Valid(tab))
        return false;
    m_current = tab;
    GamesArray& games = m_tabs[tab]->games;
    record.SetGamesArray(games);
    if (games.ShownCount() > 0)
        record.GoToNode(games.At(0), false, 0);
    else
        record.GoToNode(Node(), false, -1);
    record.Refresh();
    return true;
}

bool HeadlessGamesTabs::GetTabByte(int tab, TabByte which) const
{
    if (!Valid(tab))
        return false;
    const HeadlessTab& t = *m_tabs[tab];
    switch (which)
    {
    case TabByte::Guessing:
        return t.guessing;
    case TabByte::SolvingProblems:
        return t.solvingProblems;
    case TabByte::MatchingShown:
        return t.matchingShown;
    case TabByte::Running:
        return t.running;
    }
    return false;
}

void HeadlessGamesTabs::SetTabByte(int tab, TabByte which, bool on)
{
    if (!Valid(tab))
        return;
    HeadlessTab& t = *m_tabs[tab];
    switch (which)
    {
    case TabByte::Guessing:
        t.guessing = on;
        break;
    case TabByte::SolvingProblems:
        t.solvingProblems = on;
        break;
    case TabByte::MatchingShown:
        t.matchingShown = on;
        break;
    case TabByte::Running:
        t.running = on;
        break;
    }
}

int HeadlessGamesTabs::GetMatchArea(int tab) const
{
    return Valid(tab) ? m_tabs[tab]->matchArea : 0;
}

void HeadlessGamesTabs::SetMatchArea(int tab, int area)
{
    if (Valid(tab))
        m_tabs[tab]->matchArea = area;
}

void HeadlessGamesTabs::SetMarkupStyle(int tab, int style)
{
    if (Valid(tab))
        m_tabs[tab]->markupStyle = style;
}

void HeadlessGamesTabs::RecomputeSummary(int tab)
{
    // Nothing is computed; the count lets a script see how often a summary was asked for.
    if (Valid(tab))
        ++m_tabs[tab]->summaryCount;
}

void HeadlessGamesTabs::ClearMatchResults()
{
    // Counts the request on matching tabs and leaves the others alone.
    for (auto& tab : m_tabs)
        if (tab->kind == TabKind::Matching)
            ++tab->matchResultsCleared;
}

bool HeadlessGamesTabs::AcceptsGames(int tab) const
{
    int kind = TabKind(tab);
    return kind != TabKind::None && kind != TabKind::Server && kind != TabKind::Matching &&
           kind != TabKind::Translation;
}

bool HeadlessGamesTabs::AddGames(int tab, const std::vector<Node>& roots, bool)
{
    if (!Valid(tab))
        return false;
    m_tabs[tab]->games.AppendGames(roots);
    return true;
}

// Creates a game, applies the settings and appends it to the tab. fileIndex works both ways: a
// negative value on entry is replaced by the tab's newGamesFile, another value is kept, and a
// refusal sets it to -1 and returns a null node. Example: with newGamesFile 2, passing -1 comes
// back as 2, while passing 5 stays 5.
Node HeadlessGamesTabs::AddNewGame(int tab, const GameSettings& settings, int& fileIndex)
{
    // A negative newGamesFile refuses the game even when the caller names a file.
    if (!Valid(tab) || m_tabs[tab]->newGamesFile < 0)
    {
        fileIndex = -1;
        return Node();
    }
    HeadlessTab& t = *m_tabs[tab];
    Node root = Node::NewRoot();
    root.ApplyGameSettings(settings);
    if (fileIndex < 0)
        fileIndex = t.newGamesFile;
    // The tab remembers the root because the destructor frees new games from this list, not from
    // the games array.
    t.newGames.emplace_back(root, fileIndex);
    t.games.AppendGames({root});
    return root;
}

TourneySetup* HeadlessGamesTabs::GetTourney(int tab)
{
    // The pointer stays owned by the tab and is null until SetTourney has run. A later SetTourney
    // replaces the object, so it must not be kept across that call.
    return TabKind(tab) == TabKind::Tourney ? m_tabs[tab]->tourney.get() : nullptr;
}

bool HeadlessGamesTabs::SetTourney(int tab, const TourneySetup& settings)
{
    if (TabKind(tab) != TabKind::Tourney)
        return false;
    // A clone is stored, so the caller's settings object can change or go away afterwards.
    m_tabs[tab]->tourney = settings.CloneSetup();
    return true;
}

// ---- HeadlessGamesTabs: the games list, filters and tabs

bool HeadlessGamesTabs::CanOpenGame(int tab, int index) const
{
    if (!Valid(tab))
        return false;
    const std::vector<int>& refused = m_tabs[tab]->refusedGames;
    // An entry of -1 in the list refuses the whole tab. Asking with index -1 thus tells whether
    // the tab refuses everything: with refused games {3}, index 3 gives false while index 4 and -1
    // give true.
    return std::find(refused.begin(), refused.end(), -1) == refused.end() &&
           std::find(refused.begin(), refused.end(), index) == refused.end();
}

void HeadlessGamesTabs::DeleteGames(int tab, const std::vector<int>& entries)
{
    if (!Valid(tab))
        return;
    GamesArray& games = m_tabs[tab]->games;
    // Roots are noted before the array removes the entries, because afterwards the indexes would
    // name other games or none. Invalid indexes are skipped here.
    for (int entry : entries)
        if (games.IsValidIndex(entry))
            m_tabs[tab]->deletedRoots.push_back(games.At(entry).Root());
    games.DeleteGames(entries, false, false);
}

void HeadlessGamesTabs::SetFilterOn(int tab, bool on)
{
    if (Valid(tab))
        m_tabs[tab]->filterOn = on;
}

// Brings the list of named filters in line with the tab's current filter. An entry matches by
// equal expression or by equal name, and the first match is used. Forgetting, or a current filter
// without a name, erases that entry; otherwise the match takes over the current name, or a copy is
// appended when there is none. Example: with a stored filter "A" for one player and a current
// filter "B" for the same player, the entry is renamed to "B" and the list does not grow.
void HeadlessGamesTabs::StoreCurrentFilter(int tab, bool forget)
{
    if (!Valid(tab))
        return;
    HeadlessTab& t = *m_tabs[tab];
    auto found = std::find_if(t.namedFilters.begin(), t.namedFilters.end(), [&](const HeadlessFilter& f) {
        return f.SameExpression(t.filter) || f.name == t.filter.name;
    });
    if (forget || t.filter.name.IsEmpty())
    {
        if (found != t.namedFilters.end())
            t.namedFilters.erase(found);
    }
    else if (found != t.namedFilters.end())
        found->name = t.filter.name;
    else
        t.namedFilters.push_back(t.filter);
}

void HeadlessGamesTabs::SetQuickFilter(int tab, const WideString& text)
{
    // Player names and the on switch stay as they are. A text that is not empty makes
    // GetPlayerFilter fail, so the player commands no longer show as checked.
    if (Valid(tab))
        m_tabs[tab]->filter.quick = text;
}

bool HeadlessGamesTabs::GetPlayerFilter(int tab, std::vector<WideString>& names) const
{
    if (!Valid(tab))
        return false;
    const HeadlessFilter& filter = m_tabs[tab]->filter;
    // Just a pure player filter of one or two names qualifies; names is left untouched when the
    // answer is false.
    if (!filter.quick.IsEmpty() || filter.players.empty() || filter.players.size() > 2)
        return false;
    names = filter.players;
    return true;
}

void HeadlessGamesTabs::SetPlayerFilter(int tab, const std::vector<WideString>& names)
{
    if (!Valid(tab))
        return;
    m_tabs[tab]->filter.players = names;
    // The quick text has to go, since GetPlayerFilter reports no names while one is set.
    m_tabs[tab]->filter.quick.Clear();
}

int HeadlessGamesTabs::NamedFilterCount(int tab) const
{
    return Valid(tab) ? static_cast<int>(m_tabs[tab]->namedFilters.size()) : 0;
}

bool HeadlessGamesTabs::IsNamedFilterCurrent(int tab, int index) const
{
    // NamedFilterCount gives 0 for an invalid tab, so this test covers the tab index as well as
    // the filter index.
    if (index < 0 || index >= NamedFilterCount(tab))
        return false;
    const HeadlessTab& t = *m_tabs[tab];
    const HeadlessFilter& named = t.namedFilters[index];
    // Both parts must agree. After UseNamedFilter the answer is true, and changing the quick text
    // makes it false although the name still matches.
    return named.name == t.filter.name && named.SameExpression(t.filter);
}

bool HeadlessGamesTabs::UseNamedFilter(int tab, int index)
{
    if (index < 0 || index >= NamedFilterCount(tab))
        return false;
    // The entry is copied, so later changes to the current filter do not reach the stored one. The
    // on switch is left to the caller.
    m_tabs[tab]->filter = m_tabs[tab]->namedFilters[index];
    return true;
}

void HeadlessGamesTabs::SetMatchFilteredOnly(int tab, bool on)
{
    if (Valid(tab))
        m_tabs[tab]->matchFilteredOnly = on;
}

int HeadlessGamesTabs::AddTab(UserInterface&, bool problems, const WideString& name)
{
    // With MaxTabs at 32, the last tab that can be added gets index 31. The two-argument AddTab
    // called below does not check this limit.
    if (TabCount() >= MaxTabs)
        return -1;
    return AddTab(problems ? TabKind::Problems : TabKind::Games, name);
}

bool HeadlessGamesTabs::RemoveTab(int tab)
{
    if (!Valid(tab))
        return false;
    // The trees outlive their tab and are freed by the destructor, so nodes that a script still
    // holds remain usable after the tab is closed.
    for (auto& game : m_tabs[tab]->newGames)
        m_removedNewGames.push_back(game.first);
    m_tabs.erase(m_tabs.begin() + tab);
    // Keeps the current index on the same tab when an earlier one goes: with current 2, removing
    // tab 1 gives 1. Removing the last tab while it is current moves to the one before it, and
    // removing the sole tab gives -1, which callers read as no current tab.
    if (m_current > tab || m_current >= TabCount())
        --m_current;
    return true;
}

// ---- HeadlessCollectionFiles

int HeadlessCollectionFiles::AddFile(const std::vector<Node>& roots)
{
    m_files.push_back(File{roots, false});
    return static_cast<int>(m_files.size()) - 1;
}

void HeadlessCollectionFiles::SetPendingNotice(Notice notice, Node root)
{
    // There is one slot, so a second notice replaces one that has not been taken yet.
    m_notice = notice;
    m_noticeRoot = root;
}

CollectionFiles::Notice HeadlessCollectionFiles::TakePendingNotice(Node& root)
{
    Notice notice = m_notice;
    root = m_noticeRoot;
    // The slot is emptied on reading, so each notice is delivered once and the next call gives
    // Notice::None with a null root.
    m_notice = Notice::None;
    m_noticeRoot = Node();
    return notice;
}

// Builds one log entry from the word and, for a node that is not null, a space and its path text.
// Path characters are narrowed to char one by one. A null node leaves just the word, as for "all".
void HeadlessCollectionFiles::Add(const char* what, Node node)
{
    std::string entry(what);
    if (node)
    {
        WideString path;
        node.GetPathText(path);
        entry += ' ';
        for (int i = 0; i < path.Length(); ++i)
            entry += static_cast<char>(path[i]);
    }
    m_log.push_back(entry);
}

void HeadlessCollectionFiles::NotifyCommandDone(Node, Node from)
{
    // The entry shows the node the command started from; the root is not logged.
    Add("done", from);
}

void HeadlessCollectionFiles::NotifyAllGamesChanged()
{
    Add("all", Node());
}

void HeadlessCollectionFiles::NotifyNodeChanging(Node node)
{
    Add("changing", node);
}

void HeadlessCollectionFiles::NotifyNodeChanged(Node node)
{
    Add("changed", node);
}

void HeadlessCollectionFiles::NotifyNodeDeleting(Node node)
{
    Add("deleting", node);
}

int HeadlessCollectionFiles::IndexOfGame(Node node)
{
    if (!node)
        return -1;
    // Files list roots, so a node from anywhere in a game is first taken to its root. If two files
    // list the same root, the lower index wins.
    Node root = node.Root();
    for (size_t i = 0; i < m_files.size(); ++i)
        for (Node r : m_files[i].roots)
            if (r == root)
                return static_cast<int>(i);
    return -1;
}

bool HeadlessCollectionFiles::IsModified(int file)
{
    return file >= 0 && file < static_cast<int>(m_files.size()) && m_files[file].modified;
}

void HeadlessCollectionFiles::SetModified(int file, bool modified)
{
    if (file >= 0 && file < static_cast<int>(m_files.size()))
        m_files[file].modified = modified;
}

// ---- HeadlessUserInterface

HeadlessUserInterface::HeadlessUserInterface(HeadlessGamesTabs* tabs)
    : HeadlessUserInterface(tabs ? nullptr : std::make_unique<HeadlessGamesTabs>(), tabs)
{
}

// The board is moved into the shared private constructor, which passes it on to the base class.
HeadlessUserInterface::HeadlessUserInterface(std::unique_ptr<GoBoard> board)
    : HeadlessUserInterface(std::make_unique<HeadlessGamesTabs>(), nullptr, std::move(board))
{
}

// The base class is initialised first and needs the raw pointer while own still holds the tabs.
// After the move own is empty, so m_headlessTabs reads from m_ownTabs, which is declared before it
// and therefore already set.
HeadlessUserInterface::HeadlessUserInterface(std::unique_ptr<HeadlessGamesTabs> own, HeadlessGamesTabs* tabs,
                                             std::unique_ptr<GoBoard> board)
    : UserInterface(tabs ? tabs : own.get(), std::move(board)), m_ownTabs(std::move(own)),
      m_headlessTabs(tabs ? tabs : m_ownTabs.get())
{
}

// Without headless tabs the pointer stays null; OpenGames and the destructor test it before use.
HeadlessUserInterface::HeadlessUserInterface(GamesTabs& tabs) : UserInterface(&tabs), m_headlessTabs(nullptr) {}

HeadlessUserInterface::~HeadlessUserInterface()
{
    // The record lets go of the games before their trees are freed.
    Record().DeletePlayers();
    Record().SetGamesArray(Games());
    Record().GoToNode(Node(), false, -1);
    // Arrays are emptied before the trees go. This matters most for tabs passed in by the caller,
    // which live on after this object and would otherwise keep entries for freed games.
    for (int i = 0; m_headlessTabs && i < m_headlessTabs->TabCount(); ++i)
        m_headlessTabs->Tab(i).games.Clear();
    for (Node root : m_ownGames)
        root.DeleteTree();
}

// Appends games to the current tab through the record, moves to the first one and runs the usual
// update after navigation. An empty list adds nothing and skips the move, but the updates still
// run.
void HeadlessUserInterface::OpenGames(const std::vector<Node>& roots)
{
    int tab = GetCurrentTab();
    // With no current tab, tab 0 is made current: directly on headless tabs, and through SwitchTab
    // on other tabs, which offer no plain setter here.
    if (tab < 0)
    {
        tab = 0;
        if (m_headlessTabs)
            m_headlessTabs->SetCurrentTab(0);
        else
            Tabs()->SwitchTab(*this, 0, Record());
    }
    GamesArray* games = Tabs()->TabGames(tab);
    if (!games)
        return;
    // The record must point at this tab's array before AddGames, which is called on the record and
    // not on the tab.
    Record().SetGamesArray(*games);
    Record().AddGames(roots, false, false);
    if (!roots.empty())
        Record().GoToNode(roots.front(), false, 0);
    AfterNavigate(false);
    Record().Refresh();
}

std::vector<Node> HeadlessUserInterface::OpenSgf(const std::string& text)
{
    CellList read;
    ReadGamesFromText(text.c_str(), read);
    std::vector<Node> roots;
    for (uint32_t handle : read)
        roots.push_back(Node(handle));
    // Ownership is noted before the games are opened, so the destructor frees every tree read from
    // the text.
    m_ownGames.insert(m_ownGames.end(), roots.begin(), roots.end());
    OpenGames(roots);
    return roots;
}

std::string HeadlessUserInterface::SavedSgf()
{
    Node current = GetCurrentGame();
    if (!current)
        return std::string();
    CellList games;
    // Starting from the root writes the whole game, wherever the current node stands.
    games.Append(current.Root().Handle());
    NarrowString text = WriteGamesToText(games, 0, false, false);
    return std::string(text.Data(), static_cast<size_t>(text.Length()));
}

std::vector<int> HeadlessUserInterface::MessageIds() const
{
    std::vector<int> ids;
    for (const Message& m : m_messages)
        ids.push_back(m.id);
    return ids;
}

int HeadlessUserInterface::RunDialog(DialogData& data)
{
    // Logged before the script check, so a dialog that gets cancelled for lack of a script still
    // appears in DialogsRun.
    m_dialogsRun.push_back(data.Dialog());
    if (m_dialogScripts.empty())
        return DialogAnswer::Cancel;
    // The script is taken off the queue before it runs, so a dialog opened from inside it gets the
    // next script and not the same one again.
    DialogScript script = std::move(m_dialogScripts.front());
    m_dialogScripts.pop_front();
    return script(data);
}

int HeadlessUserInterface::Answer()
{
    // An empty queue answers OK, so confirmations pass unless the script queues something else.
    if (m_answers.empty())
        return MsgBox::Ok;
    int answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

// All three message methods end here, which takes one queued answer per message and stores it with
// the text.
int HeadlessUserInterface::LogMessage(int id, const WideString& text, int flags)
{
    int answer = Answer();
    m_messages.push_back(Message{id, text, flags, answer});
    return answer;
}

void HeadlessUserInterface::CopyNodePath()
{
    WideString path;
    if (Node current = GetCurrentGame())
        current.GetPathText(path);
    m_clipboardOut = path;
}

int HeadlessUserInterface::ShowMessageParam(int stringId, const WideString& text, int flags)
{
    WideString shown(stringId);
    // Replaces the first '^' with the text; a string without one is shown unchanged. Example: in
    // "Open ^ now" the mark is 5, so positions 0 to 4 are kept, the text is added, and the rest
    // follows from position 6.
    int mark = shown.Find(u'^');
    if (mark >= 0)
    {
        WideString filled;
        shown.SubString(0, mark - 1, filled);
        filled += text;
        WideString rest;
        shown.SubString(mark + 1, shown.Length() - 1, rest);
        filled += rest;
        shown = filled;
    }
    return LogMessage(stringId, shown, flags);
}

int HeadlessUserInterface::ShowMessage(int stringId, int flags)
{
    return LogMessage(stringId, WideString(stringId), flags);
}

int HeadlessUserInterface::ShowMessageText(const WideString& text, int flags)
{
    // A ready text has no string id, so it is logged under 0.
    return LogMessage(0, text, flags);
}

void HeadlessUserInterface::UpdateInfoTree(bool idle)
{
    if (idle)
        ++m_infoTreeIdleUpdates;
    else
        ++m_infoTreeUpdates;
}

void HeadlessUserInterface::EditLabel(int point, const WideString&, bool)
{
    m_labelPoints.push_back(point);
}

void HeadlessUserInterface::RefreshBoard(bool)
{
    ++m_refreshBoard;
}

void HeadlessUserInterface::FocusPane(int pane)
{
    // The list keeps the history, while m_focusedPane holds the latest pane, which PaneHasFocus
    // compares against.
    m_focused.push_back(pane);
    m_focusedPane = pane;
}

bool HeadlessUserInterface::SaveGameAs(int file)
{
    // The request is recorded even when the result is set to false, so a script can check failed
    // saves too.
    m_saved.push_back(file);
    return m_saveResult;
}

bool HeadlessUserInterface::LoadGamesTab(int tab, bool)
{
    // No games are loaded; the tab number is recorded and success reported.
    m_loadedTabs.push_back(tab);
    return true;
}

bool HeadlessUserInterface::GetClipboardText(NarrowString& out)
{
    if (!m_hasClipboard)
    {
        out = NarrowString();
        return false;
    }
    out = NarrowString(m_clipboardIn.c_str());
    return true;
}

void HeadlessUserInterface::CopyTextToClipboard(const WideString& text)
{
    m_clipboardOut = text;
    // The copied text also becomes the paste source, so a copy followed by GetClipboardText gives
    // it back as UTF-8.
    m_clipboardIn = NarrowString(text, 65001).Data();
    m_hasClipboard = true;
}

void HeadlessUserInterface::SetPaneMissing(int pane, bool missing)
{
    // Removing the pane first keeps it in the list at most once, however often it is marked, and
    // one call with false is enough to bring it back.
    std::erase(m_missingPanes, pane);
    if (missing)
        m_missingPanes.push_back(pane);
}

bool HeadlessUserInterface::PaneExists(int pane)
{
    return std::find(m_missingPanes.begin(), m_missingPanes.end(), pane) == m_missingPanes.end();
}

bool HeadlessUserInterface::SendEditRequest(int pane, EditRequest request)
{
    // A request to a missing pane fails and is not logged.
    if (!PaneExists(pane))
        return false;
    m_editRequests.emplace_back(pane, request);
    switch (request)
    {
    case EditRequest::CanUndo:
    case EditRequest::CanPaste:
    case EditRequest::HasSelection: {
        // The three queries give the answer stored for this pane and request, or false if none was
        // set. The other requests are actions and succeed once logged.
        auto it = m_editAnswers.find({pane, request});
        return it != m_editAnswers.end() && it->second;
    }
    default:
        return true;
    }
}

void HeadlessUserInterface::ExportGameList(const CellList& games, const WideString& path)
{
    std::vector<Node> roots;
    for (uint32_t handle : games)
        roots.push_back(Node(handle));
    m_exported.emplace_back(path, roots);
}

bool HeadlessUserInterface::ExportEpsDiagram(const DiagramExportLayout& layout, const WideString& path)
{
    // One node is recorded, the one current at the time of the call. The entry is kept whatever
    // m_exportResult says.
    m_diagramExports.push_back({path, {GetCurrentGame()}, layout});
    return m_exportResult;
}

bool HeadlessUserInterface::ExportPdfDiagrams(const DiagramExportLayout& layout, const CellList& nodes,
                                              const WideString& path)
{
    std::vector<Node> shown;
    // Handles are turned back into nodes in the order given, so a script can compare the exported
    // sequence directly.
    for (uint32_t handle : nodes)
        shown.push_back(Node(handle));
    m_diagramExports.push_back({path, shown, layout});
    return m_exportResult;
}
