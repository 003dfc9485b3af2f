// The games tabs of the main window: each tab owns its files and games (a file group and its
// game group), its filters, the layout of its panes, its colour and a few play settings. The
// tab collection holds at most 32 tabs, switches between them, and writes and reads them in
// the settings file ("tabs" inside "mivorel"). For the command layer it is the window's games
// tabs, their display settings and the list that library matching fills.
#pragma once

#include <climits>
#include <cstdint>
#include <memory>
#include <vector>

#include "commands/FindCommands.h"
#include "commands/OptionCommands.h"
#include "commands/UserInterface.h"
#include "library/FileGroup.h"
#include "library/GameFilters.h"
#include "library/GameGroup.h"
#include "library/PaneIds.h"
#include "library/TourneySettings.h"

class FileArray;
class TranslationTable;
class XMLReader;
class XMLWriter;

class GamesTab
{
public:
    GamesTab(UserInterface* owner, FileArray& files, int kind, const WideString& name, bool temporary);
    virtual ~GamesTab();
    GamesTab(const GamesTab&) = delete;
    GamesTab& operator=(const GamesTab&) = delete;

    // One child element of "tab"; subclasses take their own elements first.
    virtual void ReadPanesXML(XMLReader& reader);
    void ReadTabXML(XMLReader& reader);
    // Whether the tab's files and position are written.
    virtual bool SavesFileList(bool flag) const;
    uint64_t GetDisplayFlags() const;
    uint64_t DefaultDisplayFlags() const;
    // The panes a new tab of this kind shows.
    uint64_t NewTabDisplayFlags() const;
    uint64_t AllowedDisplayFlags() const;
    void WriteXML(XMLWriter& writer);
    virtual void WriteExtraXML(XMLWriter&) {}
    virtual void LoadDefaultFiles() {}
    virtual void AddDefaultFilters() {}
    virtual bool CanOpenGame(int index) const;

    int Kind() const { return m_kind; }
    // The kind for names, texts, colours and layouts: any unknown kind is a plain games tab.
    int LayoutKind() const;
    bool IsTemporary() const { return m_temporary; }
    WideString GetName() const;
    void SetName(const WideString& name) { m_name = name; }
    void GetTexts(WideString& title, WideString& description) const;
    uint32_t DefaultColor() const;
    uint32_t GetColor() const { return m_colour; }
    void SetColor(uint32_t colour) { m_colour = colour & 0xFFFFFF; }
    uint32_t LightColor() const;
    uint32_t SoftColor() const;
    void SetDisplayFlags(uint64_t flags);
    uint64_t OwnDisplayFlags() const { return m_displayFlags; }
    int GetPlayMode() const;

    FileGroup& Files() { return m_files; }
    GameGroup& Games() { return m_games; }
    UserInterface* Owner() const { return m_owner; }
    MwGameFilter& CurrentFilter() { return m_currentFilter; }
    // Null out of range.
    MwGameFilter* GetNamedFilter(int i);
    int NamedFilterCount() const { return static_cast<int>(m_namedFilters.size()); }
    std::vector<MwGameFilter>& NamedFilters() { return m_namedFilters; }
    void StoreCurrentFilter(bool remove);
    void SetCurrentFilter(int i);

    void AddFriend(const WideString& name) { m_games.Players().AddFriend(name); }
    void AddIgnored(const WideString& name) { m_games.Players().AddIgnored(name); }
    void RemoveFromFriendsAndIgnored(const WideString& name) { m_games.Players().RemoveFromLists(name); }
    bool IsFriend(const WideString& name) const { return m_gamesConst().Players().IsFriend(name); }
    bool IsIgnored(const WideString& name) const { return m_gamesConst().Players().IsIgnored(name); }

    // Reads the tab's files; the "pos" locator read from the settings becomes the remembered
    // node when there is none.
    bool LoadFiles(FileProgressDialog* progress);

    // Columns and sort keys of the files, games and players panes.
    WideString gamesColumns, playersColumns, filesColumns;
    WideString gamesSort, playersSort, filesSort;
    int paneHeights[Pane::Count] = {};
    // The side column holds the games list's default columns, a date and a result whole (a
    // new tab on a small screen starts narrower: GameTabCollection::SetSideWidthLimit).
    int gamesWidth = 640;
    bool maxBoard = false;
    // The width the side column gave up to keep the board square (not written).
    int squareExcess = 0;
    bool guessing = false;
    bool solvingProblems = false;
    bool running = false;
    int markup = 0;
    bool matchingShown = false;
    int matchArea = 2;
    bool save = true;
    bool deletes = true;
    WideString pos;

protected:
    GameGroup& m_gamesConst() const { return const_cast<GameGroup&>(m_games); }

    UserInterface* m_owner;
    int m_kind;
    bool m_temporary;
    uint64_t m_displayFlags;
    WideString m_name;
    uint32_t m_colour;
    FileGroup m_files;
    GameGroup m_games;
    MwGameFilter m_currentFilter;
    std::vector<MwGameFilter> m_namedFilters;
    MwPlayerFilter m_playerFilter;
};

class ProblemGamesTab : public GamesTab
{
public:
    ProblemGamesTab(UserInterface* owner, FileArray& files, const WideString& name, bool temporary);
    void LoadDefaultFiles() override;
    void AddDefaultFilters() override;
};

class LibraryGamesTab : public GamesTab
{
public:
    LibraryGamesTab(UserInterface* owner, FileArray& files, const WideString& name, bool temporary);
    void LoadDefaultFiles() override;
    void AddDefaultFilters() override;
};

// The matching tab's hold on the games array of the library tab whose positions it lists. It
// acts on none of the library's notices; what matters is that it is let go before that array
// goes (the tab collection sees to it).
class LibraryObserver : public GamesArrayObserver
{
public:
    explicit LibraryObserver(GamesArray& library) : GamesArrayObserver(library) {}

    void OnGameChanged(int) override {}
    void OnGamesChanged(int, int) override {}
    void OnCountChanged(int) override {}
    void OnCurrentChanged(int) override {}
    bool IsSelected(int) override { return false; }
    void OnNodeAdded(Node, int) override {}
    void OnGameInfoChanged(Node, int) override {}
    void OnNodeReset(Node, int) override {}
    void OnNodeDeleting(Node, int) override {}
    void OnNodesDeleted() override {}
    void OnNodeChanged(Node) override {}
};

class MatchingGamesTab : public GamesTab
{
public:
    MatchingGamesTab(UserInterface* owner, FileArray& files, const WideString& name, bool temporary);
    ~MatchingGamesTab() override;
    bool CanOpenGame(int index) const override { return index == -1; }

    // The listed matches come from these library games; null lets the last library go.
    void ObserveLibrary(GamesArray* library);
    // Null when the tab holds no library.
    GamesArray* LibraryGames() const { return m_library ? &m_library->GetArray() : nullptr; }

private:
    std::unique_ptr<LibraryObserver> m_library;
};

class ServerGamesTab : public GamesTab, public ServerTabState
{
public:
    ServerGamesTab(UserInterface* owner, FileArray& files, const WideString& name, bool temporary);
    ~ServerGamesTab() override;
    void ReadPanesXML(XMLReader& reader) override;
    void WriteExtraXML(XMLWriter& writer) override;
    // While connected, the server's own games (those with a server game number) are opened
    // through the connection, never from the list.
    bool CanOpenGame(int index) const override;
    // Reads the tab's server entry, has the owner make the connection when the tab has none
    // and opens it. False when the entry is missing or the connection cannot be made or opened.
    bool Connect();
    // Null until the first Connect.
    ServerLink* Connection() const { return m_connection.get(); }
    bool IsConnected() const { return m_connection && m_connection->IsConnected(); }

    // --- The server file: the games the server lists, held in a file entry of the tab's own
    // that is made with the first game and never written. The connection's game store calls
    // these; the file's notices reach the tab's games list.
    void AddServerGame(Node root);
    // Takes the game out of the file and frees its tree.
    void DeleteServerGame(Node root);
    // ended: the user stopped playing or observing the game; else started (or it changed).
    void ServerGameInfoChanged(Node root, bool ended);
    // show: the board goes to the new node.
    void ServerNodeAdded(Node node, bool show);
    void ServerNodeDeleting(Node node);
    void ServerGameReset(Node root, bool before);
    // A games list has arrived: the shown games are filtered and sorted again.
    void ServerGamesListed();
    // The colour of the stone on point in the position after node (EMPTY when none): on the
    // board when it shows node, else on a board of the tab's own that plays the game to node.
    // That board follows the nodes one moves answer adds one by one, and is let go when the
    // answer ends.
    int ServerStoneAt(Node node, int point);
    void ServerMovesEnded();
    // -1 before the first game.
    int ServerFile() const { return m_serverFile; }
    // Which players the players list shows.
    MwPlayerFilter& PlayerFilter() { return m_playerFilter; }

    // 3 when not connected; 1 and 2 while connecting and connected.
    int connectionState = 3;
    // Taken from the entry on connecting: the engine that plays the server games and whether
    // match requests are accepted without asking.
    WideString computerPlayer;
    bool acceptsMatches = false;

private:
    struct Replay;

    int m_serverFile = -1;
    std::unique_ptr<ServerLink> m_connection;
    std::unique_ptr<Replay> m_replay;
};

// The server game number of the game of root: its GN read as a decimal number; -1 for a null
// root, a game without GN or one whose GN reads as 0.
int GetServerGameNumber(Node root);

class TourneyGamesTab : public GamesTab
{
public:
    TourneyGamesTab(UserInterface* owner, FileArray& files, const WideString& name, bool temporary);
    void ReadPanesXML(XMLReader& reader) override;
    void WriteExtraXML(XMLWriter& writer) override;
    TourneySettings settings;
};

class TranslationTab : public GamesTab
{
public:
    TranslationTab(UserInterface* owner, FileArray& files, const WideString& name, bool temporary);
    void ReadPanesXML(XMLReader& reader) override;
    void WriteExtraXML(XMLWriter& writer) override;
    ~TranslationTab() override;
    void SetFileName(const WideString& name) { fileName = name; }
    // The table the tab edits, read from the tab's file in its language when first asked for.
    TranslationTable& Table();
    // Whether the table was read already.
    bool HasTable() const { return m_table != nullptr; }
    WideString fileName;
    int language = 9;

private:
    std::unique_ptr<TranslationTable> m_table;
};

// The name of a tab kind as the tab options show it: "Games", "Problems", "Library",
// "Matching", "IGS", "Tourney" or "Translate" (strings 3207 to 3212 and 3215); "Games" for any
// other kind.
WideString GamesTabKindName(int kind);

class GameTabsObserver
{
public:
    virtual ~GameTabsObserver() = default;
    virtual void OnTabSelected(int index) = 0;
    virtual void OnTabAdded(int index) = 0;
    virtual void OnTabRemoving(int index) = 0;
    virtual void OnTabChanged(int index) = 0;
};

class GameTabCollection : public GamesTabs, public GamesTabDisplay, public MatchingResults
{
public:
    static constexpr int MaxTabs = 32;

    // The first collection made is the process-wide one until it is destroyed.
    explicit GameTabCollection(FileArray& files);
    ~GameTabCollection() override;
    // Null when there is none.
    static GameTabCollection* Get();

    FileArray& Files() const { return m_files; }
    GamesTab* Tab(int index) const;
    // A new tab of kind, its side column at most the limit wide.
    std::unique_ptr<GamesTab> CreateTab(int kind, UserInterface* owner, const WideString& name, bool temporary);
    // The widest side column a tab starts with: what the window leaves beside the board
    // column's bands. A width the settings file gives is kept.
    void SetSideWidthLimit(int width) { m_sideWidthLimit = width; }
    // -1 (and the tab destroyed) when 32 tabs are there already.
    int AddTab(std::unique_ptr<GamesTab> tab);
    // Observers told; GamesTabs.
    bool RemoveTab(int index) override;
    void RenameTab(int index, const WideString& name);
    bool MoveTab(int from, int to, UserInterface& ui);
    bool CanCloseTab(int index) const;
    void EnsureDefaultTabs(UserInterface* owner);
    int AddGamesTab(UserInterface* owner);
    int AddTourneyTab(UserInterface* owner);
    int AddTranslationTab(UserInterface* owner);
    void NewGameInGamesTab(const GameSettings& settings);
    void CountMarkedGames(int& marked, int& hot) const;
    void TranslateFilterNames(int oldLanguage);
    // The tab that is written as the active one; the shown tab when it is not temporary.
    int ActiveTab() const { return m_active; }
    int ActiveRead() const { return m_activeRead; }
    std::vector<GameTabsObserver*>& Observers() { return m_observers; }

    void WriteXML(XMLWriter& writer, UserInterface& ui);
    // Damage in a tab loses that tab from the damage on; the tabs after it are read.
    void ReadXML(XMLReader& reader, UserInterface& ui);
    // The settings file was found damaged and could not be set aside: it is not written over.
    void LeaveSettingsFileAlone() { m_leaveSettingsFile = true; }
    bool LeavesSettingsFileAlone() const { return m_leaveSettingsFile; }

    // GamesTabs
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
    void Retranslate(int previousLanguage) override { TranslateFilterNames(previousLanguage); }
    // The connection of the first server tab; null when there is none.
    ServerLink* GetServerLink() override;
    ServerTabState* ServerState(int tab) override;
    // Connects the first server tab.
    void StartServerConnection() override;
    GamesArray& GlobalGames() override { return m_globalGames; }

    // GamesTabDisplay
    uint64_t GetDisplayFlags(int tab) const override;
    uint64_t AllowedDisplayFlags(int tab) const override;
    void SetDisplayFlags(int tab, uint64_t flags) override;
    bool GetMaximizedBoard(int tab) const override;
    void SetMaximizedBoard(int tab, bool on) override;
    uint32_t GetTabColor(int tab) const override;
    void SetTabColor(int tab, uint32_t colour) override;

    // GamesTabs: the games list, its filters and the tabs (GameTabFilters.cpp); nothing (or
    // false) for a tab that is not there.
    bool CanOpenGame(int tab, int index) const override;
    bool ConfirmsDelete(int tab) const override;
    void DeleteGames(int tab, const std::vector<int>& entries) override;
    bool IsFilterOn(int tab) const override;
    void SetFilterOn(int tab, bool on) override;
    void StoreCurrentFilter(int tab, bool forget) override;
    void SetQuickFilter(int tab, const WideString& text) override;
    bool GetPlayerFilter(int tab, std::vector<WideString>& names) const override;
    void SetPlayerFilter(int tab, const std::vector<WideString>& names) override;
    int NamedFilterCount(int tab) const override;
    bool IsNamedFilterCurrent(int tab, int index) const override;
    bool UseNamedFilter(int tab, int index) override;
    bool GetMatchFilteredOnly(int tab) const override;
    void SetMatchFilteredOnly(int tab, bool on) override;
    int AddTab(UserInterface& ui, bool problems, const WideString& name) override;

    // GamesTabs: new games and the tourney (GameTabCollection.cpp).
    int TabFileCount(int tab) const override;
    // Null (fileIndex -1) for a tab that is not there.
    Node AddNewGame(int tab, const GameSettings& settings, int& fileIndex) override;
    // The settings of a tourney tab; null for another tab.
    TourneySetup* GetTourney(int tab) override;
    // Takes a copy of the library's tourney settings into a tourney tab; false otherwise.
    bool SetTourney(int tab, const TourneySetup& settings) override;

    // MatchingResults: nothing for a tab that is not there.
    void AddMatch(int tab, int gameIndex, Node node) override;

private:
    // The matching tabs let go of the library games of going (about to be destroyed); of every
    // library when going is null.
    void ReleaseLibraryOf(GamesTab* going);

    template <typename Call>
    void Tell(Call call)
    {
        for (GameTabsObserver* observer : std::vector<GameTabsObserver*>(m_observers))
            call(observer);
    }

    FileArray& m_files;
    std::vector<std::unique_ptr<GamesTab>> m_tabs;
    int m_current = -1;
    int m_active = -1;
    int m_activeRead = 0;
    std::vector<GameTabsObserver*> m_observers;
    GamesArray m_globalGames{false};
    bool m_leaveSettingsFile = false;
    int m_sideWidthLimit = INT_MAX;
};

// The settings file: root element "mivorel" around the games tabs. Saved atomically; false
// (old file kept) when it cannot be written. A damaged file the collection leaves alone is
// not written (true).
bool WriteSettingsFile(const WideString& path, GameTabCollection& tabs, UserInterface& ui);
// False when the file is missing or damaged. Every tab that reads is kept; a damaged file is
// moved aside as "<file>.damaged" and the user is told once, by a message in the pending
// queue, where it is damaged and where it went.
bool ReadSettingsFile(const WideString& path, GameTabCollection& tabs, UserInterface& ui);
