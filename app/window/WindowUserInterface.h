// WindowUserInterface: the user interface of the main window. It owns, through its base, the
// display board (the engine's board with its tactics), the games array and the current game,
// and carries out the window operations of UserInterface on the frame: message boxes, beeps,
// the clipboard, pane focus and layout, refreshes, and the idle work that shows one queued
// failure report per idle phase. GUI thread only.
#pragma once

#include "app/StartupUpdateCheck.h"
#include "app/window/PlayerSearchViews.h"
#include "app/window/WindowReplayProgress.h"
#include "net/HttpRequest.h"

#include <functional>
#include <memory>
#include <vector>

#include "commands/BoardClickTracker.h"
#include "commands/UserInterface.h"
#include "dialogs/DialogHost.h"
#include "dialogs/OptionsPropertySheet.h"
#include "display/ViewData.h"
#include "display/ViewSearchDisplay.h"
#include "display/window/BoardPane.h"
#include "net/IGSConnection.h"

class FileArray;
class LabelEditor;
class MainFrame;
class WindowTabs;
class wxWindow;

class WindowUserInterface : public UserInterface, public DialogHost, public OptionsSheetServices
{
public:
    WindowUserInterface(WindowTabs& tabs, MainFrame& frame);
    ~WindowUserInterface() override;

    WindowTabs& Tabs() { return m_tabs; }
    FileArray& Files();

    // Opens a file into the games tab its extension chooses (with chooseTab) through the tab's
    // file group and shows its first game, then goes to move moveNumber when it is not 0.
    // False when the file could not be read or holds no game. A file that reads with problems
    // opens with what was read, and the reader shows its summary (file, line and column).
    bool OpenFileInGamesTab(const WideString& path, const WideString& fileName, int moveNumber,
                            bool chooseTab, bool insert);
    // Whether the file may close: a changed file that some tab saves is offered for saving
    // ("Save changes to ^ ?": Yes saves, No drops the changes, Cancel refuses). Without
    // prompt, only a file that this one tab holds is offered.
    bool CanCloseFile(int fileIndex, bool prompt);
    // Whether every file of the tab may close, asked in the tab's order.
    bool CanCloseTab(int tab, bool prompt);
    // The file indexes the file commands act on (at most 12).
    std::vector<int> GetSelectedFiles();
    // Close File: each selected file that may close (a changed one is offered for saving
    // first) leaves the current tab; the game shown leaves the board when its file goes.
    void CloseSelectedFiles();
    // Revert to Saved: each selected file that is changed and has a name is read again from
    // its file once the user agrees to drop the changes ("Discard changes to ^?"); the game
    // shown is found again at the same place in the file as read.
    void RevertSelectedFiles();
    // Saves the file (the current game's file for -1) under its name; an unnamed file, or one
    // whose format is read only (.go, .ug?), goes through the Save As dialog.
    bool SaveGameAs(int fileIndex) override;
    // Save As (wholeTab clear): the file (-1: the current game's) is written under the name and
    // in the format chosen in the save dialog, and takes that name. Save Copy As (wholeTab set):
    // every game of the current tab goes into the chosen file, and the open files stay as they
    // are. The dialog proposes the file's name (sgf for a format only read), else one made from
    // the game. False when cancelled or not saved; a failed save has told the user why.
    bool SaveFileAs(int fileIndex, bool wholeTab);
    // Save All: writes every file of the current tab, a changed one without a name through the
    // save dialog first; false when one could not be written or a name was not given.
    bool SaveCollection();
    // The system's file dialog over owner (the main window when null). Trailing separators
    // leave the path first; an open dialog takes only a file that exists; a save dialog asks
    // before it replaces a file when overwritePrompt is set, and gives a name without an
    // extension defaultExtension. On OK path and filterIndex hold the choice and the result
    // is true. filter: label, tab, patterns, tab, for each row.
    bool RunFileDialog(wxWindow* owner, const WideString& defaultExtension, const WideString& filter,
                       WideString& path, int& filterIndex, bool overwritePrompt, bool open) override;
    // The Options sheet's services (WindowOptionsServices.cpp): the desktop's file
    // association, and the update check with the program's version file.
    bool AssociateFileTypes(bool withGo, bool withUgf) override;
    void CheckForUpdates(bool automatic, bool report, bool showSettings) override;
    bool LoadGamesTab(int tab, bool refresh) override;
    // A server connection that shows its lines in the frame's server window and runs its
    // socket completions on the GUI thread.
    ServerLink* CreateServerConnection(int serverEntry) override;
    // A line typed into the server input line (Enter).
    void SendServerInput(const WideString& text);
    // The figures of the running engine player's search; false while none searches.
    bool GetSearchFigures(SearchStatusFigures& figures) override;
    // Opens the label editor over the point (made on first use), moves it, or closes it for
    // point 381; the open text is committed first unless discard is set.
    void EditLabel(int point, const WideString& text, bool discard) override;
    // The open label editor commits its text and reopens at its point (after a new layout).
    void CommitLabelEdit();
    LabelEditor* GetLabelEditor() const { return m_labelEditor; }

    bool Perform(Command& command) override;
    // Whether a command of this user interface is being performed.
    bool IsPerforming() const { return m_performDepth > 0; }
    void SetFileModified(bool modified) override;
    void CopyNodePath() override;
    int ShowMessageParam(int stringId, const WideString& text, int flags) override;
    int ShowMessage(int stringId, int flags) override;
    int ShowMessageText(const WideString& text, int flags) override;
    // A message box over owner (the main window when null); the answer as ShowMessageText's.
    int ShowMessageOver(wxWindow* owner, const WideString& text, int flags) override;
    wxWindow* FrameWindow();
    // The top-level window that is active, else the main window.
    wxWindow* ActiveWindow() override;
    // The frame's file dialog (which tests of the frame answer themselves).
    bool ChooseFile(wxWindow* parent, FileDialogRequest& request) override;
    // Through the frame's modal runner.
    int RunModal(wxDialog& dialog) override;
    // Lets the windows handle their input and repaint, without timers or idle work, and runs
    // the server connection's completions (with wait, waiting briefly for one).
    bool RunModalLoop(bool wait) override;
    // The real dialog of data's kind (WindowDialogs.cpp) over the active window; a test's
    // script, when one is set, answers in its place.
    int RunDialog(DialogData& data) override;
    void SetDialogScript(std::function<int(DialogData&)> script) { m_dialogScript = std::move(script); }
    void Beep(int kind) override;
    void RefreshBoard(bool full) override;
    void RefreshViews() override;
    // Rebuilds the game-tree pane's items (idle: their idle refresh).
    void UpdateInfoTree(bool idle) override;
    // The base steps, then the files list selects the current game's file and the title follows.
    void AfterNavigate(bool keepMode) override;
    Info* GetSelectedTreeItem() override;
    // The board pane, on which the engine's players show their search.
    GoBoardView* GetBoardView() override;
    // The board pane shows a view of the display board that the search draws into.
    SearchDisplay* BeginSearchView() override;
    void EndSearchView() override;
    void LayoutPanes() override;
    void FocusPane(int pane) override;
    bool PaneHasFocus(int pane) override;
    bool PaneExists(int pane) override;
    // Requests to the pane's text control; false for a pane without one.
    bool SendEditRequest(int pane, EditRequest request) override;
    void OnIdle() override;
    // Also a queued report and the start-up update check until it has run.
    bool IdleWorkWaits() override;
    // Also the server connection's next list refresh.
    std::optional<std::chrono::steady_clock::time_point> NextIdleWorkDue() override;
    void OpenDocument(const WideString& pathOrLink) override;
    bool GetClipboardText(NarrowString& out) override;
    // The games list's rows of the given games (by their place in the list) as tab-separated
    // text, saved atomically; a failed write says so (message 532 with the system's reason)
    // and leaves the old file.
    void ExportGameList(const CellList& games, const WideString& path) override;
    // The display's EPS and PDF writers.
    bool ExportEpsDiagram(const DiagramExportLayout& layout, const WideString& path) override;
    bool ExportPdfDiagrams(const DiagramExportLayout& layout, const CellList& nodes, const WideString& path) override;
    void CopyTextToClipboard(const WideString& text) override;
    // The text sizes of options ToolbarFontSize and CommentFontSize (0: the toolkit's own) on
    // the tool bands and the comment pane, the player names (PlayerFontSize, read as the
    // scores are drawn) drawn again, and the panes laid out again.
    void CreateFonts() override;

    // The idle steps of the window: one queued failure report, then the base idle work.
    // Nested calls (a message box pumps messages) return at once.
    void WindowIdle();

    // A left-button event of the board pane. A press with Alt goes to the move played at
    // the point; any other press starts a click tracker that the drags and the release feed.
    void OnBoardMouse(BoardMouseEvent kind, int point, const BoardMouseKeys& keys);

private:
    // The idle steps while connected (WindowUserInterfaceServer.cpp): a waiting match request
    // is answered, else the connection's own idle step runs.
    void ServerIdle();
    // In kibitz mode the output view shows the kibitz of the current game as it arrives.
    void ShowKibitz(IGSConnection& server, bool commentChanged);
    // The server removed stones of the user's game while it is scored: the territory and the
    // score are counted again from the dead stones, as a click in a local count does.
    void RecountServerScoring();
    void AnswerMatchRequest(IGSConnection& server, const IGSConnection::MatchRequest& request);
    // The index of the current game's file; -1 without one.
    int CurrentFileIndex();
    // The record leaves the game shown when it lies in one of files.
    void LeaveGameOfFiles(const std::vector<int>& files);

    WindowTabs& m_tabs;
    MainFrame& m_frame;
    // The server input mode of the last idle step, and the game whose kibitz the output view
    // showed in kibitz mode with how much of its comment.
    int m_shownInputMode = 3;
    Node m_kibitzRoot;
    int m_kibitzShown = 0;
    uint64_t m_laidOutFlags = 0;
    int m_idleDepth = 0;
    // The update check two seconds after start (the first frame's only).
    StartupUpdateCheck m_startupCheck;
    // Shows a long way down the tree and lets the user stop it.
    WindowReplayProgress m_replayProgress;
    int m_performDepth = 0;
    // The user asked to hear of no further failure reports in this run.
    bool m_reportsSuppressed = false;
    // The click on the board in progress; null between clicks.
    std::unique_ptr<BoardClickTracker> m_clickTracker;
    // The point where the last click put a move, until the next press.
    int m_clickPlayedPoint = NO_MOVE;
    // A child of the board pane, which destroys it.
    LabelEditor* m_labelEditor = nullptr;
    std::function<int(DialogData&)> m_dialogScript;
    // The view a search draws into while it runs, and its display.
    std::unique_ptr<ViewData> m_searchView;
    std::unique_ptr<ViewSearchDisplay> m_searchDisplay;
    // Declared last: the players' views leave the board pane before anything else goes.
    PlayerSearchViews m_playerViews;
};
