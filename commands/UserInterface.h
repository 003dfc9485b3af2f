// UserInterface: the platform-neutral object through which commands, the game layer and the
// network code reach the screen, and the owner of the current game (a GameContest over the
// display board and a games array). One exists per main window; the window side derives from
// it and overrides the operations that need windows (messages, panes, clipboard, files).
// HeadlessUserInterface keeps all of that in memory, for tests and scripts.
//
// Every command runs through UserInterface::Perform, and the enabled and checked states are
// asked through UserInterface::IsEnabled and UserInterface::IsChecked, never of the command
// directly. The games tabs (the library's tab collection) are reached through the GamesTabs
// interface handed to the constructor.
//
// GUI thread only; nothing here locks. Players run on their own threads and are reached only
// through the GameContest.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "board/GameSettings.h"
#include "board/GoBoard.h"
#include "foundation/CellList.h"
#include "foundation/NarrowString.h"
#include "foundation/WideString.h"
#include "records/Annotator.h"
#include "records/FindSettings.h"
#include "records/GameContest.h"
#include "records/GamesArray.h"
#include "records/Player.h"

class Command;
class GoBoardView;
class IGSConnection;
class Info;
class SearchDisplay;
class UserInterface;

// A games tab's state bytes that commands read and set.
enum class TabByte
{
    Guessing,          // guess-the-next-move mode
    SolvingProblems,   // problem solving (problem tabs)
    MatchingShown,     // library matching is shown
    Running,           // a tourney tab runs its games
};

// Games-tab kinds.
namespace TabKind {
enum : int
{
    None = -1, Games = 0, Problems = 1, Library = 2, Matching = 3, Server = 4, Tourney = 5,
    Translation = 6,
};
}

// The server connection as the command layer sees it (implemented by the connections).
class ServerLink
{
public:
    virtual ~ServerLink() = default;
    virtual bool IsConnected() const = 0;
    // The open and looking toggles; 0 when not connected.
    virtual int GetAvailability() const = 0;
    // Sends the switches of kind; false when that failed.
    virtual bool SendAvailability(int kind) = 0;
    virtual void Disconnect() = 0;
    // Opens the connection to a server entry's host and port (a decimal number) and logs in
    // with the user and password; the encoding names the server's character set. False when
    // it could not be started.
    virtual bool Connect(const WideString& host, const WideString& port, const WideString& user,
                         const WideString& password, const WideString& encoding)
    {
        (void)host; (void)port; (void)user; (void)password; (void)encoding;
        return false;
    }

    // The play commands on a server game. A link that plays no games keeps the defaults.
    // True when the connection plays the game of node.
    virtual bool IsPlayingGame(Node node) { (void)node; return false; }
    // Sends "resign", "done" or a plain command line; Adjourn asks for (or agrees to) the
    // adjournment, or with decline refuses the opponent's request.
    virtual void Resign() {}
    virtual void Adjourn(Node node, bool decline) { (void)node; (void)decline; }
    virtual void SendDone() {}
    virtual void SendCommand(const NarrowString& line) { (void)line; }
    // Sends the dead-stone marks of node that the server does not hold yet; all of them, or
    // only the group that holds point.
    virtual void SendDeadStones(Node node) { (void)node; }
    virtual void SendDeadGroup(Node node, int point) { (void)node; (void)point; }
    // Whether the user watches the game of node.
    virtual bool IsObservingGame(Node node) const { (void)node; return false; }
    // The user's opponent's colour in the game of root: 1 when the user plays White, 2 Black,
    // else 0.
    virtual int OpponentColour(Node root) const { (void)root; return 0; }
    // Sends the move of node when the user played it in a server game.
    virtual void SendMoveAndTime(Node node) { (void)node; }
    // Counts node of a game the user plays, its position on board, as the server counts it
    // (the score that Done agrees to): writes its territory (TB, TW), dead stones (DS) and
    // score (V). False when the link leaves the count to the record.
    virtual bool CountScore(Node node, const GoBoard& board) { (void)node; (void)board; return false; }
};

// What the server commands keep in the server games tab.
struct ServerTabState
{
    // The server entry (0-9) that the tab connects with.
    int serverEntry = 0;
    // What a line typed in the server input line is: 1 a tell to the chat partner, 2 a kibitz
    // in the current game, 3 a server command.
    int inputMode = 3;
    WideString chatPartner;
};

// A computer tourney's settings as the tourney runner reads and counts them (the library's
// tourney settings implement it; a tourney tab keeps its own copy).
class TourneySetup
{
public:
    virtual ~TourneySetup() = default;
    // A copy with its own copies of the start positions.
    virtual std::unique_ptr<TourneySetup> CloneSetup() const = 0;
    // The number of games to play; 0 for no limit.
    virtual int GamesToPlay() const = 0;
    // The games started so far.
    virtual int GamesStarted() const = 0;
    virtual void SetGamesStarted(int count) = 0;
    virtual const WideString& FirstProgram() const = 0;
    virtual const WideString& SecondProgram() const = 0;
    // The game comment (GC) of every game.
    virtual const WideString& GameComment() const = 0;
    // Whether the game name gets "B" or "W" for the first program's colour.
    virtual bool AddsColourLetter() const = 0;
    // For the next game: its board, handicap, komi and rules; its start position (null when
    // there is none); the first program's colour; each side's time in seconds.
    virtual GameSettings NextGameSettings() const = 0;
    virtual Node NextStartPosition() const = 0;
    virtual int FirstProgramColour() const = 0;
    virtual int SecondsPerGame() const = 0;
};

// The games tabs of a main window and the window's shared games array (the library's tab
// collection implements it). Tab indexes run from 0 to TabCount() - 1.
class GamesTabs
{
public:
    virtual ~GamesTabs() = default;

    virtual int TabCount() const = 0;
    // -1 when there is no current tab.
    virtual int CurrentTab() const = 0;
    virtual int TabKind(int tab) const = 0;
    // The first tab of kind; -1 when none.
    virtual int FindTabOfKind(int kind) const = 0;
    virtual GamesArray* TabGames(int tab) = 0;
    // Makes tab current and shows its games in record; false when it cannot.
    virtual bool SwitchTab(UserInterface& ui, int tab, GameContest& record) = 0;

    virtual bool GetTabByte(int tab, TabByte which) const = 0;
    virtual void SetTabByte(int tab, TabByte which, bool on) = 0;
    virtual int GetMatchArea(int tab) const = 0;
    virtual void SetMatchArea(int tab, int area) = 0;
    virtual void SetMarkupStyle(int tab, int style) = 0;
    // The game-list summary of tab, after its games array filtered and sorted again.
    virtual void RecomputeSummary(int tab) = 0;
    // Empties the result lists of the matching tabs.
    virtual void ClearMatchResults() = 0;
    // False for server, matching and translation tabs.
    virtual bool AcceptsGames(int tab) const = 0;
    // Adds games to the tab: into the current game's collection file when intoFile, else
    // into its game group as new games. False when that failed.
    virtual bool AddGames(int tab, const std::vector<Node>& roots, bool intoFile) = 0;
    virtual void Retranslate(int previousLanguage) = 0;
    // The connection held by the server tab; null when there is none.
    virtual ServerLink* GetServerLink() = 0;
    // The server commands' state of tab; null unless it is a server tab.
    virtual ServerTabState* ServerState(int tab) { (void)tab; return nullptr; }
    virtual void StartServerConnection() = 0;
    // The window's shared games array (the built-in problem collection).
    virtual GamesArray& GlobalGames() = 0;

    // ---- The games list, its filters and the tabs (the games-list commands)
    // Whether the tab lets the game at index be opened or deleted; index -1 asks whether it
    // allows that for any game.
    virtual bool CanOpenGame(int tab, int index) const = 0;
    // Whether the tab asks before games are deleted.
    virtual bool ConfirmsDelete(int tab) const = 0;
    // Deletes the games at these entries of the tab's games array from their files.
    virtual void DeleteGames(int tab, const std::vector<int>& entries) = 0;
    // The filter-on byte of the tab's current filter.
    virtual bool IsFilterOn(int tab) const = 0;
    virtual void SetFilterOn(int tab, bool on) = 0;
    // Brings the named filters in line with the current filter: the entry with its expression
    // or its name is removed with forget (or when the current filter has no name), else it
    // takes the current name, or a copy of the current filter is added.
    virtual void StoreCurrentFilter(int tab, bool forget) = 0;
    // The quick-search text of the tab's filter.
    virtual void SetQuickFilter(int tab, const WideString& text) = 0;
    // When the current filter is exactly one "either player ==" condition, or an AND of
    // exactly two, names receives their values in order; false otherwise.
    virtual bool GetPlayerFilter(int tab, std::vector<WideString>& names) const = 0;
    // Makes "either player == name" (one name) or the AND of two such conditions the
    // current filter's expression.
    virtual void SetPlayerFilter(int tab, const std::vector<WideString>& names) = 0;
    virtual int NamedFilterCount(int tab) const = 0;
    // Whether the current filter has the named filter's name and expression.
    virtual bool IsNamedFilterCurrent(int tab, int index) const = 0;
    // The current filter becomes a copy of the named filter; false when there is none.
    virtual bool UseNamedFilter(int tab, int index) = 0;
    // Whether library matching looks at the filtered games only.
    virtual bool GetMatchFilteredOnly(int tab) const = 0;
    virtual void SetMatchFilteredOnly(int tab, bool on) = 0;
    // Adds a plain games tab or a problems tab; its index, or -1 when the tabs are full.
    virtual int AddTab(UserInterface& ui, bool problems, const WideString& name) = 0;
    virtual bool RemoveTab(int tab) = 0;

    // ---- New games and the tourney
    // The number of collection files the tab's game group holds.
    virtual int TabFileCount(int tab) const = 0;
    // A new game of settings in the tab's game group: in the collection file fileIndex, or
    // for -1 where the group puts new games. fileIndex becomes the file that took the game;
    // when none did it is -1 and the result null.
    virtual Node AddNewGame(int tab, const GameSettings& settings, int& fileIndex) = 0;
    // The tourney settings a tourney tab keeps; null for any other tab.
    virtual TourneySetup* GetTourney(int tab) = 0;
    // A tourney tab takes a copy of settings; false (nothing kept) for any other tab.
    virtual bool SetTourney(int tab, const TourneySetup& settings) = 0;
};

// Board mouse modes.
namespace MouseMode {
enum : int
{
    PlayBlack = 0, PlayWhite = 1, AddStones = 2, RemoveStones = 3, Labels = 4,
    FirstBoardMark = 5, LastBoardMark = 9, Score = 10, FirstTerritory = 11, LastTerritory = 14,
    MarkPoints15 = 15, SelectPoints = 16, Rectangle = 17, Territory18 = 18,
};
bool IsBoardMarkMode(int mode);
bool IsTerritoryMode(int mode);
}

// The figures of a running engine search that the status text shows.
struct SearchStatusFigures
{
    uint32_t evaluations = 0;
    uint32_t timeUsed = 0;      // milliseconds
    uint32_t maxDepth = 0;
    uint32_t partialDepth = 0;
    bool statusFlag = false;    // the built-in engine's status flag
};

// " E=1234 (2468/s) D=5.07": evaluations, their rate, " U" with the status flag, the depth
// and the partial depth (two digits).
void FormatSearchStatus(const SearchStatusFigures& figures, WideString& out);

// The panes of the main window by id, as the focus and edit operations name them. The
// quick-filter box of the games list has no pane of its own; it gets an id here.
namespace PaneId {
enum : int
{
    Files = 3, Games = 4, Players = 5, Board = 12, BoardView = 14, Comment = 15, Input = 30, Output = 31,
    QuickFilter = 100,
};
}

// What the edit commands ask of the edit control (or list) of a pane. The queries (CanUndo,
// CanPaste, HasSelection) answer through the result; the others say whether the pane took
// the request.
enum class EditRequest
{
    Undo, CanUndo, Cut, Copy, Paste, Clear, CanPaste, HasSelection,
    // Everything in the pane; the quick-filter box also scrolls the caret into view.
    SelectAll,
    // The whole text of the pane (the server output) to the clipboard.
    CopyAll,
};

// How the diagram export lays out its diagrams: the page grid (rows -1: columns is a diagram
// size in twips), the heights of the game-information header and the captions, the crop size
// and the gaps, in the units of the export options.
struct DiagramExportLayout
{
    int columns = 1;
    int rows = 1;
    int headerHeight = 0;
    int captionHeight = 0;
    int cropWidth = 0;
    int cropHeight = 0;
    int horizontalGap = 0;
    int verticalGap = 0;
    bool autoCrop = false;
    bool coordinates = false;
    // The side to play goes into the caption.
    bool showToPlay = false;
    // Each game's information heads a new page (PDF).
    bool gameInfo = false;
};

// Message-box style bits and answers.
namespace MsgBox {
enum : int
{
    ErrorIcon = 16, WarningIcon = 48, InformationIcon = 64, OkCancelQuestion = 0x21, YesNoQuestion = 0x24,
    Ok = 1, Cancel = 2, Yes = 6, No = 7,
};
}

class DialogData;

class UserInterface
{
public:
    // tabs: the main window's games tabs (not owned; may be null, then there is no tab).
    // board: the display board, which whoever builds the user interface supplies (the window
    // gives the engine's board with its tactics); null makes a plain board.
    explicit UserInterface(GamesTabs* tabs, std::unique_ptr<GoBoard> board = nullptr);
    virtual ~UserInterface();
    UserInterface(const UserInterface&) = delete;
    UserInterface& operator=(const UserInterface&) = delete;

    // The first user interface built; null before.
    static UserInterface* Global();

    // ---- Operations the window side implements (the base does what each line says)
    // The board view model of the main window; null.
    virtual GoBoardView* GetBoardView() { return nullptr; }
    // A display for a search's progress on the board: the board view shows a fresh view of the
    // display board until EndSearchView; null (nothing is shown).
    virtual SearchDisplay* BeginSearchView() { return nullptr; }
    virtual void EndSearchView() {}
    // Writes the given games (roots) of the games pane to a tab-separated text file; nothing.
    virtual void ExportGameList(const CellList& games, const WideString& path);
    // Runs a command: the enable test, the end of automatic replay, the legal-position test,
    // Command::Perform (and the file's modified mark after a command that changes the game),
    // and Command::AfterPerform; exceptions become failure reports. True when the command ran
    // and did what was asked.
    virtual bool Perform(Command& command);
    // Sets the modified flag of the current game's collection file.
    virtual void SetFileModified(bool modified);
    // The step after every navigation.
    virtual void AfterNavigate(bool keepMode);
    // Kind 9 loads the built-in collection of 9x9 games into the tabs' global games array,
    // when that is empty, once per user interface: true when this call loaded it. A collection
    // that does not read cleanly shows message 530 and is not tried again. The games stay for
    // the whole run; their match data is computed when a library search first needs it.
    virtual bool LoadBuiltInCollection(int kind);
    // Loads the games of a tab by its kind; false.
    virtual bool LoadGamesTab(int tab, bool refresh);
    // Default file name of a data file kind (1 problems, 2 game database); false.
    virtual bool GetDefaultFileName(int kind, WideString& out);
    // Puts the current node's path text on the clipboard.
    virtual void CopyNodePath() = 0;
    // Message boxes with the product caption; the result is the button pressed (1 in the base).
    virtual int ShowMessageParam(int stringId, const WideString& text, int flags);
    virtual int ShowMessage(int stringId, int flags);
    virtual int ShowMessageText(const WideString& text, int flags);
    // Kind 1 the default sound, any other the error sound; nothing.
    virtual void Beep(int kind);
    virtual void UpdateInfoTree(bool idle);
    virtual Info* GetSelectedTreeItem() { return nullptr; }
    // " E=<evaluations> (<rate>/s) D=<depth>.<partial>" of the running search; empty without.
    virtual void GetSearchStatusText(WideString& out);
    // The elapsed time of the running search as a clock text; empty without.
    virtual void GetSearchSeconds(WideString& out);
    // Opens the label editor at point with text; point 381 closes it.
    virtual void EditLabel(int point, const WideString& text, bool flag);
    virtual void RefreshBoard(bool full);
    virtual void RefreshViews();
    virtual void LayoutPanes();
    virtual void FocusPane(int pane);
    virtual bool PaneHasFocus(int pane);
    // Whether the pane is built (shown or hidden); false.
    virtual bool PaneExists(int pane);
    // Sends an edit request to the pane (see EditRequest); false.
    virtual bool SendEditRequest(int pane, EditRequest request);
    // Connects to or disconnects from the Go server.
    virtual bool SetConnected(bool connect);
    virtual bool IsConnected();
    virtual int GetAvailability();
    virtual bool SetAvailability(int kind);
    virtual void ShowPane(int pane);
    // A new connection for the server entry (the server tab owns it); null (the window user
    // interface makes one that shows its lines in the server window).
    virtual ServerLink* CreateServerConnection(int serverEntry);
    // The idle processing; the window side also shows the queued failure reports.
    virtual void OnIdle();
    // Whether idle work waits for time to pass rather than for an event: a pass put off as
    // too soon after the last, automatic replay, a thinking player, a game analysis or a
    // tourney under way. The window wakes its idle phase on a timer only then.
    virtual bool IdleWorkWaits();
    // When idle work is next due at a moment known in advance: the running clock's next
    // whole second (the clocks show seconds). None when no such work waits. The window wakes
    // its idle phase then, besides the timer of IdleWorkWaits.
    virtual std::optional<std::chrono::steady_clock::time_point> NextIdleWorkDue();
    // Saves a collection file (-1 the current game's); false.
    virtual bool SaveGameAs(int file);
    // The path and the name of the current game's file as the window title last took them:
    // an empty name for a file without one, a blank for no game.
    void SetSelectionTexts(const WideString& path, const WideString& name);
    // The file name recorded last when its file has a path; null otherwise.
    const WideString* GetSelectionField() const;
    virtual bool RunModalLoop(bool wait);
    // Tells the system that it is in use; run after every performed command.
    virtual void KeepAwake();
    // Opens a file or link with the desktop.
    virtual void OpenDocument(const WideString& pathOrLink) = 0;
    // The diagram of the current node as one EPS file; false when it was not written (the
    // base writes nothing).
    virtual bool ExportEpsDiagram(const DiagramExportLayout& layout, const WideString& path);
    // The diagrams at nodes as one PDF file, the record going to each in turn and coming back;
    // false when it was not written (the base writes nothing).
    virtual bool ExportPdfDiagrams(const DiagramExportLayout& layout, const CellList& nodes, const WideString& path);
    // The clipboard's plain text; false when there is none.
    virtual bool GetClipboardText(NarrowString& out);
    virtual void CopyTextToClipboard(const WideString& text);
    // Runs the dialog of data's kind modally over the active window, started from data; on
    // DialogAnswer::Ok data holds the user's choices. The answer is the id the dialog ended
    // with (DialogAnswer::Ok, DialogAnswer::Cancel or a button of its own); DialogAnswer::
    // Missing when there is no such dialog (the base shows none).
    virtual int RunDialog(DialogData& data);

    // ---- Command execution
    bool IsEnabled(Command& command);
    bool IsChecked(Command& command);

    // ---- Games tabs and the current game
    bool SwitchGamesTab(int tab);
    bool IsFileModified();
    // The current node (the node shown); null when no game is shown.
    Node GetCurrentGame() const { return m_record.GetCurrentNode(); }
    GameContest& Record() { return m_record; }
    GoBoard& DisplayBoard() { return m_board; }
    GamesArray& Games() { return m_games; }
    GamesTabs* Tabs() { return m_tabs; }
    int GetCurrentTab() const;
    // -1 without a tab.
    int GetCurrentTabKind() const;
    GamesArray* GetCurrentTabGames();
    ServerLink* GetServerLink();

    // ---- State that command bodies use
    // 3 while the tab guesses moves, else the game's state (0 editing, 1 playing, 2 scoring).
    int GetPlayMode() const;
    bool IsGuessing() const;
    void SetGuessing(bool on);
    bool IsSolvingProblems() const;
    void SetSolvingProblems(bool on);
    bool IsGuessingOrSolving() const { return IsGuessing() || IsSolvingProblems(); }
    void ResetNextMoveMarking();
    int GetProblemReplyColor();
    bool IsMatchingShown() const;
    void SetMatchingShown(bool on);
    int GetMatchArea() const;
    void SetMatchArea(int area);
    void SetMarkupStyle(int style);
    void SetColorToPlay(int colour);
    // Returns whether label editing is on (mode 4).
    bool SetMouseMode(int mode);
    // Writes V of the current node when the record counts a score from that node's own
    // territory; a value inherited from the parent is not copied down.
    void StoreCountedScore();
    int GetMouseMode() const { return m_mouseMode; }
    int GetBoardMarkMode() const { return m_boardMarkMode; }
    int GetTerritoryMode() const { return m_territoryMode; }
    int GetPendingMouseMode() const { return m_pendingMouseMode; }
    void SavePendingMouseMode();
    bool IsPlayMode() const { return m_mouseMode == 0 || m_mouseMode == 1; }
    bool LabelEditorClosed() const { return m_labelEditorClosed != 0; }
    void UpdateLookaheadDisplay();
    // Before a command deletes node (or its subtree).
    void OnNodesDeleting(Node node);
    bool VariationLettersShown() const { return m_variationLettersShown != 0; }
    bool SiblingVariations() const { return m_siblingVariations != 0; }
    int GetReplyColor() const { return m_replyColor; }
    void SetReplyColor(int colour) { m_replyColor = colour; }
    uint8_t GetNavigationByte() const { return m_navigationByte; }
    void SetNavigationByte(uint8_t value) { m_navigationByte = value; }
    void ClearSaveEachMoveFailed() { m_saveEachMoveFailed = 0; }
    // Stops the save after each computer move until a new game: an unnamed game would ask
    // for a file after every move.
    void SuspendSaveEachMove() { m_saveEachMoveFailed = 1; }
    bool SaveEachMoveFailed() const { return m_saveEachMoveFailed != 0; }

    // ---- Automatic replay
    void StartAutoReplay(bool solution);
    void StopAutoReplay();
    bool IsAutoReplay() const { return m_autoReplay != 0; }
    bool IsSolutionReplay() const { return m_solutionReplay != 0; }
    int GetAutoReplaySpeed() const { return m_replaySpeed; }
    void SetAutoReplaySpeed(int speed);
    int GetNextReplayStep() const { return m_nextReplayStep; }

    // ---- Players and game settings
    void SetTimeControl(int colour, int mainMinutes, int overtimeStones, int overtimeMinutes);
    // The factories own their objects and are asked in the order they were added; each
    // answers only for its own player kinds.
    void AddPlayerFactory(std::unique_ptr<PlayerFactory> factory);
    const std::vector<std::unique_ptr<PlayerFactory>>& PlayerFactories() const { return m_factories; }
    bool GetPlayerKindName(int kind, bool capableOnly, WideString& name);
    int FindPlayerKind(const WideString& name);
    // Gives colour a player of kind made by the first factory that makes one (kind 0 removes
    // the player) and writes its name into the game unless the game names that side already.
    void SetPlayer(int colour, int kind, const WideString& name);
    // The server connection when the current tab is the server tab and its connection plays
    // the current game; null otherwise.
    ServerLink* GetServerGame();
    // Clears the running byte of the current tab when it is a tourney tab; false otherwise.
    bool StopTourney();
    // Hands settings to the current tab when it is a tourney tab and runs its tourney: the
    // next game starts, or with resume the tab's last game goes on.
    void StartTourney(const TourneySetup& settings, bool resume);
    // Starts the next game of the current tourney tab (the idle step does when a game is over).
    void NextTourneyGame();
    // Whether the current tab is a tourney tab whose tourney runs.
    bool IsTourneyRunning() const;
    void RetranslateGamesTabs(int previousLanguage);
    bool PasteGames();
    void ResetDisplayBoard();
    // Target blocks (one stone each) of a tactics problem of kind; false when there is none.
    bool GetTacticsTargets(int kind, CellList& blocks, bool& messageShown);
    // Called at every left-button press on the board before it is handled.
    void PrepareBoardClick() { IdleStep(); }

    // ---- Idle processing (UserInterfaceIdle.cpp)
    void IdleStep();
    void ShowPlayerErrors();
    void StartGameAnalysis(int milliseconds, bool repeat, const CellList& nodes);
    void StopGameAnalysis();
    bool IsAnalyzingGame() const;
    int GetAnalysisTime() const { return m_analysisTime; }
    const CellList& NodesToAnalyse() const { return m_nodesToAnalyse; }
    const CellList& AnalysedNodes() const { return m_analysedNodes; }
    int PrepareAnalysisPlayer(const WideString& name);
    void MarkProblemMissed(Node node);
    void MarkProblemSolved(Node node);
    GamesArray* GetLibraryGames(int boardSize, bool load);
    void OfferLabelConversion();
    Node GetLastPromptedLeaf() const { return m_lastPromptedLeaf; }

    // ---- Find state (FindState.cpp)
    // Makes a search current; criterion (may be null: built from settings) is taken over.
    void SetFindCriteria(Annotator* criterion, const FindSettings& settings, const SearchScope& scope);
    // Finds and shows the next (or previous) match from start, or follows the go-to target.
    bool Find(Node start, Annotator* criterion, const SearchScope& scope, bool backwards);
    void GoToMoveNumber(int number);
    void ClearFindTarget();
    void RefreshFindCriteria();
    void CollectMatchingNodes(Annotator* criterion, const SearchScope& scope, CellList& nodes);
    void CollectFigureNodes(const SearchScope& scope, CellList& nodes);
    Annotator* GetFindCriterion() const { return m_findCriterion.get(); }
    int GetFindProperty() const { return m_findProperty; }
    const WideString& GetFindText() const { return m_findText; }
    const WideString& GetFindPath() const { return m_findPath; }
    int GetFindMoveNumber() const { return m_findMoveNumber; }
    const FindSettings& GetFindSettings() const { return m_findSettings; }
    const SearchScope& GetSearchScope() const { return m_searchScope; }

    // The problem trainer's rules (records/ProblemReplies.h).
    // The answer move for colour at node; 0 when there is none.
    virtual uint32_t ChooseProblemReply(Node node, int colour, bool randomChoice);
    // 1 going on, 2 the end of a correct line reached, 3 the correct lines left, 0 no problem.
    virtual int GetProblemStatus(Node node);

protected:
    // Performs the computer's waiting move (or the problem's answer) as a command.
    virtual bool PlayComputerMove();
    // The figures of the running engine search; false when none runs.
    virtual bool GetSearchFigures(SearchStatusFigures& figures);
    // Saves the options and applies them to the user interface (the options command).
    virtual void ApplyOptions();
    // The SGF text of the built-in 9x9 games, closed by a zero: the one compiled in.
    virtual const char* BuiltInCollectionText();

private:
    bool RunCommand(Command& command, bool& result);
    void KeepCurrentGameShown();
    bool AutoReplayStep();
    void GameAnalysisStep();
    void SaveAfterMove();

    std::vector<std::unique_ptr<PlayerFactory>> m_factories;
    GamesTabs* m_tabs;
    std::unique_ptr<GoBoard> m_ownBoard;
    GoBoard& m_board;
    GamesArray m_games;
    GameContest m_record;
    uint8_t m_saveEachMoveFailed = 0;
    WideString m_selectionPath;
    WideString m_selectionName{u" "};
    bool m_builtInCollectionTried = false;
    int m_mouseMode = 0;
    int m_boardMarkMode = 5;
    int m_territoryMode = 12;
    int m_pendingMouseMode = 0;
    uint8_t m_navigationByte = 0;
    uint8_t m_solutionReplay = 0;
    uint8_t m_variationLettersShown = 0;
    uint8_t m_siblingVariations = 0;
    int m_replyColor = 2;
    std::unique_ptr<Annotator> m_findCriterion;
    int m_findProperty = 0;
    WideString m_findText;
    WideString m_findPath;
    int m_findMoveNumber = -1;
    FindSettings m_findSettings;
    SearchScope m_searchScope;
    int m_lastIdleTick = 0;
    bool m_idlePassPutOff = false;
    int m_lastTreeUpdateTick = 0;
    Node m_lastPromptedLeaf;
    uint8_t m_autoReplay = 0;
    int m_nextReplayStep = 0;
    int m_replaySpeed = 0;
    uint8_t m_labelEditorClosed = 0;
    int m_analysisTime = 0;
    uint8_t m_analysisRepeats = 0;
    CellList m_nodesToAnalyse;
    CellList m_analysedNodes;
};

// Deletes CH from node and from every node on its line of first children; true when any was
// deleted.
bool ClearCheckmarksAlongLine(Node node);
