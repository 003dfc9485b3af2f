// MainFrame: the top-level window. It owns the games tabs and the window user interface,
// builds the menu bar, the tool bands and every pane in code, routes command ids to the
// dispatcher, lays the panes out from the current tab's display flags, runs the idle phase
// (queued reports, the base idle work, the command states and fields) after events, with
// timer 1 waking it four times a second only while work waits for time to pass, repeats held
// tool buttons with timer 2, and saves Settings.xml and the window placement when it is
// closed. GUI thread only.
//
// New Board Window makes secondary frames: each shows one game in a hidden games tab of its
// own over the first frame's open files, with the board, the tool bands and the menus but no
// list panes, no idle timer and no settings of its own. The first frame owns the files and
// deletes the secondary frames still open before its own parts go.
//
// The board pane, the comment, the game tree, the games, players, files and translation
// lists, the tab strip, the score graph, the server window (the output pane) and the server input line are
// real; the panes whose own windows come later hold placeholder windows that show the pane's
// name.
#pragma once

#include <array>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <wx/frame.h>
#include <wx/timer.h>

#include "app/CommandDispatcher.h"
#include "app/CommandIds.h"
#include "app/CommandRepeater.h"
#include "app/CommandStates.h"
#include "app/PaneLayout.h"
#include "app/QuickFilterState.h"
#include "app/RecentDocuments.h"
#include "app/window/WindowTabs.h"
#include "app/window/WindowUserInterface.h"
#include "library/FileArray.h"
#include "platform/gui/AlphaImageList.h"
#include "platform/gui/FileDialog.h"

class BandBar;
class BoardPane;
class GameTreePane;
class GamesListPane;
class FilesListPane;
class PlayersListPane;
class TabStripPane;
class TranslationListPane;
class GamesTabStripHost;
class FramePrinting;
class IGSWindow;
class SharedGameGuard;
class ToolStrip;
class wxDialog;
class wxMenu;
class wxTextCtrl;

class MainFrame : public wxFrame
{
public:
    // placement: the stored window rectangle (options WindowX to WindowH), the one a maximized
    // window restores to. Where no window manager maximizes windows, a maximized window is made
    // as large as the primary screen's work area.
    MainFrame(const wxRect& placement, bool maximized);
    // The stored window rectangle the first window opens with, once the options know the primary
    // screen: a new user's is the screen's work area. A rectangle too small or off the screen
    // gives way to one inside the screen.
    static wxRect StartPlacement();
    // A secondary frame over the files of primary (itself a primary frame) that shows start,
    // or an empty board for a null node.
    MainFrame(MainFrame& primary, Node start);
    ~MainFrame() override;

    bool IsSecondary() const { return m_primary != nullptr; }
    // New Board Window: a secondary frame showing node, made and shown; the first frame keeps
    // it in its list until it is deleted.
    MainFrame* OpenNewBoardWindow(Node node);
    // The secondary frames still open (of the first frame).
    const std::vector<MainFrame*>& SecondaryFrames() const { return Primary().m_secondaries; }

    WindowUserInterface& Ui() { return m_ui; }
    WindowTabs& Tabs() { return m_tabs; }
    CommandHandlers& Handlers() { return *m_handlers; }
    // The printer's settings, the margins and the print job.
    FramePrinting& Printing();
    wxWindow* Window() { return this; }
    bool IsReady() const { return m_created && m_laidOut; }

    // Runs a command id as the menus and buttons do.
    bool RunCommand(int id, bool fromAccelerator);
    // The ids that the frame carries out itself instead of the dispatcher (Exit, Close, the
    // tool-band toggles, the print commands), and the handler that such an id calls, if any.
    static bool IsOwnCommand(int id);
    static std::optional<HandlerKey> OwnCommandHandler(int id);
    // Opens the file of the command line (also a path handed over by a second start): quotes
    // are dropped, the path made full, and move moveNumber shown when it is not 0; the opened
    // file joins the recent documents (written with their next change). False when nothing
    // was opened.
    bool OpenCommandLineFile(const std::string& path, int moveNumber);
    // The one open routine of every path (Open, Add File, the recent files, the command line,
    // a hand-over): the current tab shows all its games, the file opens into the tab that
    // takes it, and a file that does not read gives message 529 with its path when report is
    // set. False when the file was not opened.
    bool OpenFile(const WideString& path, const WideString& name, bool report, int moveNumber, bool commandLine,
                  bool add);
    // Filter Games: switches the current tab's filter on or off; a tab without a filter
    // expression goes to the filter dialog instead.
    void OnFilterGames();
    // Filter Games...: the filter dialog over the current tab's filter; OK applies the rows'
    // expression, under the name typed, through FilterGamesCmd.
    void OnFilterGamesDialog();
    // The interface language n (commands 4650 + n): the translation table switches to it and,
    // when that changed the language, option 126 keeps it and the window's texts follow.
    void SetLanguage(int language);
    // Tools > Special > Language...: the language dialog, which applies its choice itself.
    void OnLanguage();
    // The menus, the recent files and the tabs' texts anew in the current language.
    void ApplyLanguage(int previousLanguage);
    // The tab strip's captions and the lists' headers, captions and rows anew.
    void RetranslateLists();
    // Merge Translations (translation tabs only): a translation memory chosen in the open
    // dialog is merged into the tab's table, and the translation list is drawn again.
    void OnMergeTranslations();
    // File > Open (add clear) and Add File (add set): the Open dialog, then the open routine;
    // a file opened with Open joins the recent documents.
    void OnOpen(bool add);
    // File > Save: the current game's file under its name (Save As for a file without one).
    void OnSave();
    // Shows the system's open or save dialog over owner; false when cancelled.
    bool RunFileDialog(wxWindow* owner, FileDialogRequest& request);
    // Tests answer the open and save dialogs themselves (false: cancelled).
    void SetFileDialogRunner(std::function<bool(FileDialogRequest&)> runner) { m_fileDialogRunner = std::move(runner); }
    // The toolkit's menus take ids below 0x7FFF: the recent-file items 57616 to 57631 carry
    // these ids in the menu.
    static constexpr int kRecentMenuId = 0x7F00;
    // A Recent Files item: opens its entry; an entry that does not open leaves the list.
    void OnFileRecent(int id);
    // Makes path the newest recent document; with write the list is stored at once.
    void AddRecentFile(const WideString& path, bool write);
    RecentDocuments& Recent() { return m_recent; }
    // The Recent Files submenu as the list stands.
    void RebuildRecentMenu();

    void LayoutWindows();
    const LayoutResult& LastLayout() const { return m_lastLayout; }
    // The pane of a splitter was dragged by delta pixels (Pane::Count for the main splitter).
    void OnSplitterDrag(int pane, int delta);
    void UpdateWindowTitle();
    // The title follows the current game's file and its modified mark.
    void UpdateTitleState();
    void RefreshBoard(bool full);
    void RefreshPanes();
    // Hands the comment pane's text to the current game and shows the node's comment.
    void UpdateComment();
    void UpdateComment(bool focused);
    // Text typed into the comment pane reaches the game when the pane is left; a command or a
    // save while the pane still has the keyboard takes it first through this.
    void TakeCommentEdit();
    // Taking and leaving the focus exchanges the comment with the current node.
    void OnCommentFocus(wxFocusEvent& event);
    void RefreshScores();
    void FocusPane(int pane);
    bool PaneHasFocus(int pane);
    // Shows the games pane and puts the focus in the quick-filter box, its text selected.
    void FocusQuickFilter();
    wxTextCtrl* QuickFilterBox() { return m_quickFilter; }
    // Shows a modal dialog (message boxes too) and returns its result.
    int ShowModal(wxDialog& dialog);
    // Greys and ticks the tool buttons (and menu entries as they open) as the user interface
    // answers for their commands.
    void UpdateUIState();
    // Whether the command of id is enabled and checked now.
    void CommandState(int id, bool& enabled, bool& checked);
    // Greys and ticks the entries of a menu that opens.
    void ApplyMenuStates(wxMenu& menu);
    // What only the window knows of the command states: focus, the pane menu, the panes.
    CommandStateFacts StateFacts();
    // The column sets of the lists, for the column ticks.
    ListColumnSets ListSets();
    // Tests answer the dialogs themselves.
    void SetModalRunner(std::function<int(wxDialog&)> runner) { m_modalRunner = std::move(runner); }
    // Whether timer 1 runs: while idle work of this frame or of its secondary frames waits for
    // time to pass (never in a secondary frame).
    bool IdleTimerRuns() const { return m_idleTimer.IsRunning(); }
    // Whether it runs every 250 ms for work that polls; else it runs once, for the moment
    // that IdleTimerDue gives.
    bool IdleTimerPolls() const { return m_idleTimerPolls && m_idleTimer.IsRunning(); }
    std::optional<std::chrono::steady_clock::time_point> IdleTimerDue() const
    {
        return m_idleTimer.IsRunning() ? m_idleTimerDue : std::nullopt;
    }

    // Tool bands.
    static constexpr int kToolbarCount = 27;
    BandBar* PaneBar(int pane) { return m_bars[pane]; }
    ToolStrip* Toolbar(int band) { return m_toolbars[band]; }
    bool ShowBand(int band, bool show);
    bool IsBandShown(int band) const;
    void ToggleToolBand(int band);
    CommandRepeater& Repeater() { return m_repeater; }
    // The pane windows by pane id (placeholders for those still to come); null when the pane
    // has none.
    wxWindow* PaneWindow(int pane);
    BoardPane* Board();
    GameTreePane* GameTree() { return m_gameTree; }
    GamesListPane* GamesList() { return m_games; }
    TabStripPane* TabStrip() { return m_strip; }
    PlayersListPane* PlayersList() { return m_playersPane; }
    FilesListPane* FilesList() { return m_filesPane; }
    TranslationListPane* TranslationList() { return m_translationPane; }
    // The caption of a tool band (the lists' counts).
    void SetBandText(int band, const WideString& text);
    // A letter or digit typed in a list or the game tree: the comment pane shows, takes the
    // focus and gets the character.
    void TypeIntoComment(wxChar ch);
    // The server window: the output pane, where the server connection shows its lines.
    IGSWindow* ServerWindow() { return m_serverWindow; }
    bool IsServerWindowShown() const;
    // Shows or hides the server window: the output pane of the server tab.
    void ShowServerWindow(bool show);

    // The settings file (option SettingsFile, else Settings.xml in the data folder).
    static std::string SettingsPath();

private:
    class FrameHandlers;
    class StripHost;

    MainFrame(MainFrame* primary, Node start, const wxRect& placement, bool maximized);
    MainFrame& Primary() { return m_primary ? *m_primary : *this; }
    const MainFrame& Primary() const { return m_primary ? *m_primary : *this; }
    // The hidden tab of a secondary frame: the open file of start joins it, and start is shown.
    void ShowStartNode(Node start);
    // A secondary frame lets go of its tab, its game and its players, and leaves the first
    // frame's list; the first frame closes its secondary frames. Both run once.
    void DetachSecondary();
    void CloseSecondaries();

    void CreatePanes();
    void CreateTextPanes();
    void CreateListPanes();
    void CreateTabStrip();
    void DestroyListPanes();
    // The context menu of a list, a list's header or the tab strip over the window, its
    // command states asked for the context kind and item (row, column or tab).
    void ShowListMenu(wxWindow* over, int menuKind, int contextKind, int item);
    // The context menu of a board point, opened at a right click on the board pane: for a stone,
    // an empty point where the side to move may play, or one where it may not.
    void ShowBoardMenu(int point, const wxPoint& at);
    void CreateBands();
    // The bands' button texts and captions in the current language.
    void RetranslateBands();
    void CreateMenus();
    void CreateAccelerators();
    void OnCommand(wxCommandEvent& event);
    void OnIdle(wxIdleEvent& event);
    // Idle work of this frame that waits for time to pass (UserInterface::IdleWorkWaits, the
    // quick filter's pause, the search figures' half second, the server output's end).
    bool IdleWorkWaits();
    void RunIdleTimerWhileWorkWaits();
    void OnClose(wxCloseEvent& event);
    void OnCloseSecondary(wxCloseEvent& event);
    void SaveState();
    // The menu texts that follow the current node or the options; only a changed one is set.
    void UpdateMenuTexts();
    // The menus were made anew with their own texts.
    void ForgetMenuTexts();
    // The text fields and shown buttons of the tool bands.
    void UpdateFields();
    // The pictures of the buttons that follow a state; a state's picture is drawn the first
    // time it shows.
    void UpdateButtonImages();
    void SetButtonImage(int band, int id, int image);
    // The quick-filter box: its typing filters the games once it pauses; the box shows the
    // current tab's own filter text otherwise.
    void OnQuickFilterText();
    // Return in the quick-filter box.
    void FilterNow();
    void FilterOnPause();
    void SyncQuickFilter();
    void SetFieldText(int id, const WideString& text);
    void ShowField(int id, bool visible);
    void ReadTabs();
    void InitRecentMenu();
    bool WriteRecentList();
    void RememberRestoredRect();
    void OnRepeatTimer(wxTimerEvent& event);
    void OnToggleToolBand(int id);
    void RunOwnCommand(int id);
    // Runs the handler, or says that it is not there yet.
    void RunHandlerStep(HandlerKey handler);
    // The ids that the frame carries out with a function of its own.
    static const std::map<int, void (MainFrame::*)()>& FrameActions();
    void OnExit();
    void OnClosePane();
    void ShowDropDown(int id, ToolStrip* strip, const wxRect& button);
    void ApplyLayout(const LayoutResult& layout);
    LayoutInput MakeLayoutInput();
    // The width the board column's bands need whole: the navigation band, and the widest band
    // that has a row of its own there (problems, playing, scoring, guessing).
    int BoardBandsWidth() const;
    wxMenu* MakeMenu(const struct MenuNode& node);

    // The first frame that a secondary frame shares the files of; null in the first frame.
    MainFrame* m_primary = nullptr;
    std::vector<MainFrame*> m_secondaries;
    // The files come first and go last: the tabs and the user interface hold their games.
    // The first frame owns them; a secondary frame uses the first frame's.
    std::unique_ptr<FileArray> m_ownFiles;
    FileArray& m_files;
    WindowTabs m_tabs;
    WindowUserInterface m_ui;
    // Moves the game shown away from nodes that another frame deletes.
    std::unique_ptr<SharedGameGuard> m_deletionGuard;
    RecentDocuments m_recent;
    wxMenu* m_recentMenu = nullptr;
    std::string m_noRecentText;
    std::unique_ptr<CommandHandlers> m_handlers;
    PaneLayout m_layout;
    LayoutResult m_lastLayout;
    std::array<BandBar*, Pane::Count> m_bars{};
    std::array<ToolStrip*, kToolbarCount> m_toolbars{};
    std::array<std::unique_ptr<AlphaImageList>, kToolbarCount> m_images;
    // The image-list index of each (command id, state picture) drawn so far.
    std::map<std::pair<int, int>, int> m_stateImages;
    std::array<wxWindow*, Pane::Count> m_views{};
    wxWindow* m_tabStrip = nullptr;
    GameTreePane* m_gameTree = nullptr;
    GamesListPane* m_games = nullptr;
    TabStripPane* m_strip = nullptr;
    PlayersListPane* m_playersPane = nullptr;
    FilesListPane* m_filesPane = nullptr;
    std::unique_ptr<GamesTabStripHost> m_stripHost;
    wxWindow* m_scoreGraph = nullptr;
    wxWindow* m_filesList = nullptr;
    wxWindow* m_gamesList = nullptr;
    wxWindow* m_playersList = nullptr;
    wxWindow* m_inputLine = nullptr;
    IGSWindow* m_serverWindow = nullptr;
    // The server tab lays out its server window; Show Terminal Window switches it.
    bool m_serverWindowWanted = true;
    wxWindow* m_translationList = nullptr;
    TranslationListPane* m_translationPane = nullptr;
    wxWindow* m_mainSplitter = nullptr;
    std::array<wxWindow*, 4> m_borders{};
    std::array<wxWindow*, Pane::Count> m_splitters{};
    wxTextCtrl* m_quickFilter = nullptr;
    QuickFilterState m_quickFilterState;
    wxTextCtrl* m_comment = nullptr;
    wxTimer m_idleTimer;
    bool m_idleTimerPolls = false;
    std::optional<std::chrono::steady_clock::time_point> m_idleTimerDue;
    wxTimer m_repeatTimer;
    CommandRepeater m_repeater;
    std::function<int(wxDialog&)> m_modalRunner;
    std::function<bool(FileDialogRequest&)> m_fileDialogRunner;
    int m_menuPane = -1;
    wxRect m_restoredRect;
    // The work area a maximized window covers where no window manager maximizes it; empty
    // otherwise.
    wxRect m_maximizedCover;
    bool m_created = false;
    bool m_laidOut = false;
    bool m_smallScreen = false;
    // The name text of the window title: " " for none, empty for an unnamed file.
    WideString m_nameText{u" "};
    bool m_shownModified = false;
    std::chrono::steady_clock::time_point m_nextSearchRefresh;
    // The search figures shown last, and whether newer ones wait for their half second.
    WideString m_searchSeconds;
    WideString m_searchStatus;
    bool m_searchFiguresWait = false;
    // The menu entries whose texts follow the current node or the options, with the text each
    // shows (empty: the menu's own).
    std::array<std::pair<int, WideString>, 6> m_menuTexts{{{CommandId::DeleteMove, {}},
                                                          {CommandId::CountNodes, {}},
                                                          {CommandId::Slow, {}},
                                                          {CommandId::Medium, {}},
                                                          {CommandId::Fast, {}},
                                                          {CommandId::LimitRangeOfMoveNumbers, {}}}};
};
