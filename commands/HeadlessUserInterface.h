// HeadlessUserInterface: a UserInterface without windows. Messages, dialog answers, pane and
// refresh requests, clipboard texts, opened documents and saves are kept in memory, so that
// every command can be driven and checked by a script. Answers to message boxes are taken from
// a queue the script fills (1, OK, when it is empty).
//
// HeadlessGamesTabs is an in-memory games-tab collection (each tab a kind, a name, a games
// array and its state bytes), and HeadlessCollectionFiles records what the command layer
// tells the open collection files.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "commands/Command.h"
#include "commands/DialogData.h"
#include "commands/UserInterface.h"

// A filter of a headless tab: its expression is the player names of its "either player =="
// conditions (ANDed) and a quick-search text.
struct HeadlessFilter
{
    WideString name;
    std::vector<WideString> players;
    WideString quick;

    bool SameExpression(const HeadlessFilter& other) const { return players == other.players && quick == other.quick; }
};

// One games tab of HeadlessGamesTabs.
struct HeadlessTab
{
    HeadlessTab(int kind, const WideString& name) : kind(kind), name(name), games(false) {}

    int kind;
    WideString name;
    GamesArray games;
    bool guessing = false;
    bool solvingProblems = false;
    bool matchingShown = false;
    bool running = false;
    int matchArea = 0;
    int markupStyle = 0;
    int summaryCount = 0;
    int matchResultsCleared = 0;
    bool filterOn = false;
    HeadlessFilter filter;
    std::vector<HeadlessFilter> namedFilters;
    bool matchFilteredOnly = false;
    bool confirmsDelete = false;
    // Game indexes the tab does not let be opened or deleted; -1 refuses every game.
    std::vector<int> refusedGames;
    // The roots of the games deleted, in order (the trees stay for the test to free).
    std::vector<Node> deletedRoots;
    // The number of collection files the tab's game group holds.
    int fileCount = 0;
    // The file that takes a new game for which no file is asked; -1 refuses new games.
    int newGamesFile = 0;
    // The new games added (their trees freed with the tabs) and the file each went to.
    std::vector<std::pair<Node, int>> newGames;
    // The tourney settings of a tourney tab.
    std::unique_ptr<TourneySetup> tourney;
};

class HeadlessGamesTabs : public GamesTabs
{
public:
    // One tab of kind 0 ("Games"), current.
    HeadlessGamesTabs();
    ~HeadlessGamesTabs() override;

    // Appends a tab; returns its index.
    int AddTab(int kind, const WideString& name);
    HeadlessTab& Tab(int tab) { return *m_tabs[tab]; }
    // The tab that is current without switching through a user interface.
    void SetCurrentTab(int tab) { m_current = tab; }
    // Installs a server connection (not owned) for the server tab; null removes it.
    void SetServerLink(ServerLink* link) { m_server = link; }
    int ServerStarts() const { return m_serverStarts; }
    int LastRetranslation() const { return m_lastRetranslation; }

    int TabCount() const override { return static_cast<int>(m_tabs.size()); }
    int CurrentTab() const override { return m_current; }
    int TabKind(int tab) const override;
    int FindTabOfKind(int kind) const override;
    GamesArray* TabGames(int tab) override;
    bool SwitchTab(UserInterface& ui, int tab, GameContest& record) override;
    bool GetTabByte(int tab, TabByte which) const override;
    void SetTabByte(int tab, TabByte which, bool on) override;
    int GetMatchArea(int tab) const override;
    void SetMatchArea(int tab, int area) override;
    void SetMarkupStyle(int tab, int style) override;
    void RecomputeSummary(int tab) override;
    void ClearMatchResults() override;
    bool AcceptsGames(int tab) const override;
    bool AddGames(int tab, const std::vector<Node>& roots, bool intoFile) override;
    void Retranslate(int previousLanguage) override { m_lastRetranslation = previousLanguage; }
    ServerLink* GetServerLink() override { return m_server; }
    void StartServerConnection() override { ++m_serverStarts; }
    GamesArray& GlobalGames() override { return m_global; }

    bool CanOpenGame(int tab, int index) const override;
    bool ConfirmsDelete(int tab) const override { return Valid(tab) && m_tabs[tab]->confirmsDelete; }
    void DeleteGames(int tab, const std::vector<int>& entries) override;
    bool IsFilterOn(int tab) const override { return Valid(tab) && m_tabs[tab]->filterOn; }
    void SetFilterOn(int tab, bool on) override;
    void StoreCurrentFilter(int tab, bool forget) override;
    void SetQuickFilter(int tab, const WideString& text) override;
    bool GetPlayerFilter(int tab, std::vector<WideString>& names) const override;
    void SetPlayerFilter(int tab, const std::vector<WideString>& names) override;
    int NamedFilterCount(int tab) const override;
    bool IsNamedFilterCurrent(int tab, int index) const override;
    bool UseNamedFilter(int tab, int index) override;
    bool GetMatchFilteredOnly(int tab) const override { return Valid(tab) && m_tabs[tab]->matchFilteredOnly; }
    void SetMatchFilteredOnly(int tab, bool on) override;
    // A tab of kind 1 or 0 named name; -1 when 32 tabs are there.
    int AddTab(UserInterface& ui, bool problems, const WideString& name) override;
    bool RemoveTab(int tab) override;

    int TabFileCount(int tab) const override { return Valid(tab) ? m_tabs[tab]->fileCount : 0; }
    // Appends the new game to the tab's games array; the file asked for takes it, else the
    // tab's newGamesFile.
    Node AddNewGame(int tab, const GameSettings& settings, int& fileIndex) override;
    TourneySetup* GetTourney(int tab) override;
    bool SetTourney(int tab, const TourneySetup& settings) override;

    static constexpr int MaxTabs = 32;

private:
    bool Valid(int tab) const { return tab >= 0 && tab < TabCount(); }

    std::vector<std::unique_ptr<HeadlessTab>> m_tabs;
    int m_current = 0;
    GamesArray m_global;
    // New games of tabs removed since.
    std::vector<Node> m_removedNewGames;
    ServerLink* m_server = nullptr;
    int m_serverStarts = 0;
    int m_lastRetranslation = -1;
};

// Records every notice in order as text: "changing <path>", "changed <path>", "deleting
// <path>", "done <path>", "all" (paths are node path texts). Games whose root is listed as
// in a file (AddFile) belong to that file.
class HeadlessCollectionFiles : public CollectionFiles
{
public:
    // Game roots of one file; returns the file index.
    int AddFile(const std::vector<Node>& roots);
    void SetPendingNotice(Notice notice, Node root = Node());
    const std::vector<std::string>& Log() const { return m_log; }
    void ClearLog() { m_log.clear(); }

    Notice TakePendingNotice(Node& root) override;
    void NotifyCommandDone(Node root, Node from) override;
    void NotifyAllGamesChanged() override;
    void NotifyNodeChanging(Node node) override;
    void NotifyNodeChanged(Node node) override;
    void NotifyNodeDeleting(Node node) override;
    int IndexOfGame(Node node) override;
    bool IsModified(int file) override;
    void SetModified(int file, bool modified) override;

private:
    struct File
    {
        std::vector<Node> roots;
        bool modified = false;
    };
    void Add(const char* what, Node node);

    std::vector<File> m_files;
    Notice m_notice = Notice::None;
    Node m_noticeRoot;
    std::vector<std::string> m_log;
};

class HeadlessUserInterface : public UserInterface
{
public:
    // A message box that was shown: string id (0 for a ready text), the text as shown (with
    // its '^' filled in), the style flags and the answer given.
    struct Message
    {
        int id;
        WideString text;
        int flags;
        int answer;
    };

    // Builds its own HeadlessGamesTabs unless tabs is given (not owned).
    explicit HeadlessUserInterface(HeadlessGamesTabs* tabs = nullptr);
    // Runs over other games tabs (the library's, not owned); HeadlessTabs is then unusable.
    explicit HeadlessUserInterface(GamesTabs& tabs);
    // Its own games tabs, with board as the display board (an engine board for the searches).
    explicit HeadlessUserInterface(std::unique_ptr<GoBoard> board);
    ~HeadlessUserInterface() override;

    HeadlessGamesTabs& HeadlessTabs() { return *m_headlessTabs; }

    // Opens games in the current tab (its games array, which the record then shows) and shows
    // the first one at its root. The tab's array does not own them: the caller frees them.
    void OpenGames(const std::vector<Node>& roots);
    // Reads SGF text and opens its games; they are freed with the user interface. Returns the
    // roots read.
    std::vector<Node> OpenSgf(const std::string& text);
    // The current game written as SGF text; empty without a current game.
    std::string SavedSgf();

    // ---- Script control
    // Answers for the next message boxes, in order.
    void QueueAnswer(int answer) { m_answers.push_back(answer); }
    void SetSaveResult(bool ok) { m_saveResult = ok; }
    // The clipboard's text as UTF-8 (what the window's clipboard gives back).
    void SetClipboardText(const std::string& text) { m_clipboardIn = text; m_hasClipboard = true; }
    // Panes exist unless marked missing here.
    void SetPaneMissing(int pane, bool missing);
    // The answer of an edit query (CanUndo, CanPaste, HasSelection) of a pane; false unless set.
    void SetEditAnswer(int pane, EditRequest request, bool answer) { m_editAnswers[{pane, request}] = answer; }
    // Answers the next dialog that a handler runs: the script reads what the dialog starts
    // with, writes the user's choices into it and returns the end code. A dialog without a
    // script waiting is cancelled.
    using DialogScript = std::function<int(DialogData&)>;
    void QueueDialog(DialogScript script) { m_dialogScripts.push_back(std::move(script)); }

    // ---- What happened
    const std::vector<Message>& Messages() const { return m_messages; }
    // The string ids of the messages shown, in order.
    std::vector<int> MessageIds() const;
    void ClearMessages() { m_messages.clear(); }
    int RefreshViewsCount() const { return m_refreshViews; }
    int RefreshBoardCount() const { return m_refreshBoard; }
    int InfoTreeUpdates() const { return m_infoTreeUpdates; }
    int InfoTreeIdleUpdates() const { return m_infoTreeIdleUpdates; }
    int LayoutCount() const { return m_layouts; }
    int KeepAwakeCount() const { return m_keepAwake; }
    const std::vector<int>& FocusedPanes() const { return m_focused; }
    const std::vector<int>& ShownPanes() const { return m_shownPanes; }
    const std::vector<int>& Beeps() const { return m_beeps; }
    const std::vector<int>& LabelEditorPoints() const { return m_labelPoints; }
    // The text last put on the clipboard; copying also makes it the text that is pasted.
    const WideString& ClipboardOut() const { return m_clipboardOut; }
    // The games lists exported: the path and the roots written, per export.
    const std::vector<std::pair<WideString, std::vector<Node>>>& ExportedLists() const { return m_exported; }
    // The diagram exports asked for: the file and the nodes (EPS: the node shown).
    struct DiagramExport
    {
        WideString path;
        std::vector<Node> nodes;
        DiagramExportLayout layout;
    };
    const std::vector<DiagramExport>& ExportedDiagrams() const { return m_diagramExports; }
    // What the diagram exports answer (true unless set).
    void SetExportResult(bool ok) { m_exportResult = ok; }
    // The edit requests sent, in order.
    const std::vector<std::pair<int, EditRequest>>& EditRequests() const { return m_editRequests; }
    const std::vector<WideString>& OpenedDocuments() const { return m_documents; }
    // The kinds of the dialogs run, in order.
    const std::vector<int>& DialogsRun() const { return m_dialogsRun; }
    const std::vector<int>& SavedFiles() const { return m_saved; }
    const std::vector<int>& LoadedTabs() const { return m_loadedTabs; }
    void SetFocusedPane(int pane) { m_focusedPane = pane; }

    // ---- UserInterface
    void CopyNodePath() override;
    int ShowMessageParam(int stringId, const WideString& text, int flags) override;
    int ShowMessage(int stringId, int flags) override;
    int ShowMessageText(const WideString& text, int flags) override;
    void Beep(int kind) override { m_beeps.push_back(kind); }
    void UpdateInfoTree(bool idle) override;
    void EditLabel(int point, const WideString& text, bool flag) override;
    void RefreshBoard(bool full) override;
    void RefreshViews() override { ++m_refreshViews; }
    void LayoutPanes() override { ++m_layouts; }
    void FocusPane(int pane) override;
    bool PaneHasFocus(int pane) override { return pane == m_focusedPane; }
    void ShowPane(int pane) override { m_shownPanes.push_back(pane); }
    bool SaveGameAs(int file) override;
    bool LoadGamesTab(int tab, bool refresh) override;
    void KeepAwake() override { ++m_keepAwake; }
    void OpenDocument(const WideString& pathOrLink) override { m_documents.push_back(pathOrLink); }
    bool GetClipboardText(NarrowString& out) override;
    void CopyTextToClipboard(const WideString& text) override;
    void ExportGameList(const CellList& games, const WideString& path) override;
    bool ExportEpsDiagram(const DiagramExportLayout& layout, const WideString& path) override;
    bool ExportPdfDiagrams(const DiagramExportLayout& layout, const CellList& nodes, const WideString& path) override;
    bool PaneExists(int pane) override;
    bool SendEditRequest(int pane, EditRequest request) override;
    int RunDialog(DialogData& data) override;

private:
    HeadlessUserInterface(std::unique_ptr<HeadlessGamesTabs> own, HeadlessGamesTabs* tabs,
                          std::unique_ptr<GoBoard> board = nullptr);
    int Answer();
    int LogMessage(int id, const WideString& text, int flags);

    std::unique_ptr<HeadlessGamesTabs> m_ownTabs;
    HeadlessGamesTabs* m_headlessTabs;
    std::vector<Node> m_ownGames;
    std::deque<int> m_answers;
    std::deque<DialogScript> m_dialogScripts;
    std::vector<int> m_dialogsRun;
    std::vector<Message> m_messages;
    bool m_saveResult = true;
    std::string m_clipboardIn;
    bool m_hasClipboard = false;
    WideString m_clipboardOut;
    std::vector<int> m_missingPanes;
    std::vector<DiagramExport> m_diagramExports;
    bool m_exportResult = true;
    std::vector<std::pair<WideString, std::vector<Node>>> m_exported;
    std::map<std::pair<int, EditRequest>, bool> m_editAnswers;
    std::vector<std::pair<int, EditRequest>> m_editRequests;
    int m_refreshViews = 0;
    int m_refreshBoard = 0;
    int m_infoTreeUpdates = 0;
    int m_infoTreeIdleUpdates = 0;
    int m_layouts = 0;
    int m_keepAwake = 0;
    int m_focusedPane = 0;
    std::vector<int> m_focused;
    std::vector<int> m_shownPanes;
    std::vector<int> m_beeps;
    std::vector<int> m_labelPoints;
    std::vector<WideString> m_documents;
    std::vector<int> m_saved;
    std::vector<int> m_loadedTabs;
};
