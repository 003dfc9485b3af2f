// ExecuteCommand: the one place where a command id of the main window (a menu entry, tool
// button, accelerator, context-menu entry, list key or toolbar repeat) becomes an action.
// The id is first resolved into steps, each a command class with its arguments or a handler
// with its arguments; then each step is built and performed through UserInterface::Perform,
// or its handler runs. Resolving builds nothing, so the id table can be checked on its own.
//
// A step whose command class or handler does not exist in this program yet shows the
// "<name>: Not Yet Implemented" message instead of doing anything.
//
// Platform-neutral; GUI thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "foundation/WideString.h"

class Command;
class FileProgressDialog;
class GamesArray;
class ListColumns;
class TranslationListModel;
class UserInterface;

// The command classes that a step may build, those that exist and those still to come, and
// the handlers that a step may call. A step names them by these keys; their names are what
// the plans and the not-yet messages show.
#define MIVOREL_COMMAND_CLASSES(X) \
    X(AddProblemCmd) X(AddTabCmd) X(AdjournCmd) X(AdjustDiagramCmd) X(AnalyzeGameCmd) \
    X(AnalyzePositionCmd) X(AnnotationCmd) X(AutoReplayCmd) X(AutoSpeedCmd) X(BackToChoiceCmd) \
    X(ChatPlayerCmd) X(CheckTranslateTextCmd) X(ClearSelectedCmd) X(ComputerPlayerCmd) \
    X(ConnectIGSCmd) X(CountNodesCmd) X(DeleteAllMarksCmd) X(DeleteGameCmd) X(DeleteLastMoveCmd) \
    X(DeleteMoveCmd) X(DeleteNodesCmd) X(DeletePropCmd) X(DeletePropsCmd) X(DeleteTabCmd) \
    X(DiagramCmd) X(EditClearCmd) X(EditCopyASCIICmd) X(EditCopyCmd) X(EditCutCmd) X(EditLabelCmd) \
    X(EditPasteCmd) X(EditSelectAllCmd) X(EditUndoCmd) X(ExportDiagramsCmd) X(FilterAvailCmd) \
    X(FilterFriendsCmd) X(FilterGamesCmd) X(FilterPlayerCmd) X(FilterStrengthCmd) X(FindAgainCmd) \
    X(FindAllCmd) X(FindAllGamesCmd) X(FindDiagramCmd) X(FindInVariationsCmd) X(FindInWholeTreeCmd) \
    X(FindOnMainLineCmd) X(FindWhereCmd) X(GameInfoCmd) X(GoInDirectionCmd) X(GoServerDefaultCmd) \
    X(GoToGameCmd) X(GoToMoveCmd) X(GoToNextGameCmd) X(GuessNextMoveCmd) X(IGSAvailabilityCmd) \
    X(IGSInputModeCmd) X(InsertMoveCmd) X(InsertNodeCmd) X(JosekiCornerCmd) X(LibFollowUpMovesCmd) \
    X(LibShowContextCmd) X(LibSortByContextCmd) X(LibraryJosekiCmd) X(MakeMainBranchCmd) \
    X(MarkGameCmd) X(MarkJosekiCmd) X(MarkLongestMovesCmd) X(MarkMoveCmd) X(MarkStonesCmd) \
    X(MarkupStyleCmd) X(MaximizeBoardCmd) X(NamedGameFilterCmd) X(NewFileCmd) X(NextProblemCmd) \
    X(NodeNameCmd) X(ObserveGameCmd) X(ObservePlayerCmd) X(OppToPlayCmd) X(PartialBoardCmd) \
    X(PlayMoveCmd) X(PlayOneMoveCmd) X(PlayPassCmd) X(PlayingUndoCmd) X(QuickFilterCmd) \
    X(RedoGoToCmd) X(ReplaySolutionCmd) X(ResetGuessCmd) X(ResetProblemsCmd) X(ResignCmd) \
    X(ResumePlayCmd) X(RotateGameCmd) X(ScoringDoneCmd) X(ScoringUndoCmd) X(SetDisplayModeCmd) \
    X(SetMouseModeCmd) X(SetTimeLeftCmd) X(SetToPlayCmd) X(ShowMoveNumberCmd) X(ShowNextMoveCmd) \
    X(ShowPaneCmd) X(SolveProblemsCmd) X(StopSearchCmd) X(SwitchColorsCmd) X(TabColorCmd) \
    X(TacticsProblemCmd) X(TextLabelCmd) X(ToggleComputerPlayerCmd) X(UndoGoToCmd) \
    X(UseFilteredGamesCmd) X(WriteStatisticsCmd)

#define MIVOREL_COMMAND_HANDLERS(X) \
    X(ClearCache) X(CloseSelectedFiles) X(CommitLabelEdit) X(CopyNodePath) X(FocusBoard) \
    X(FocusComment) X(FocusFiles) X(FocusGames) X(FocusInput) X(FocusMoveTree) X(FocusPlayers) \
    X(FocusQuickFilter) X(InsertCannedComment) X(OnAbout) X(OnAcceptAllChanges) X(OnAcceptChange) \
    X(OnAddColumn) X(OnAddToCollection) X(OnAdjourn) X(OnAnalyzeGame) X(OnAssignUniqueGameIDs) \
    X(OnBoardGraphics) X(OnChatPlayer) X(OnCloseColumn) X(OnCloseTab) X(OnComputerPlays) \
    X(OnComputerTourney) X(OnContactSupport) X(OnDeleteNodes) X(OnDeleteProperties) \
    X(OnDeleteTextElement) X(OnEditTranslation) X(OnExportChanges) X(OnExportDiagrams) \
    X(OnExportGameList) X(OnExportTranslation) X(OnFilterByPlayers) X(OnFilterGames) \
    X(OnFilterGamesDialog) X(OnFind) X(OnFindProperty) X(OnFindText) X(OnFonts) X(OnGameInfo) \
    X(OnGoServerSettings) X(OnGoToNextConflict) X(OnHelp) X(OnInsertDiagram) X(OnInsertNode) \
    X(OnLanguage) X(OnLibrarySettings) X(OnLimitRangeOfMoveNumbers) X(OnMarkupStyle) \
    X(OnMatchRequest) X(OnMaximizeBoard) X(OnMergeTranslations) X(OnMoreOptions) \
    X(OnMoveTextElement) X(OnNewBoardWindow) X(OnNewGame) X(OnNewTab) X(OnNewTextElement) \
    X(OnNodeName) X(OnOpen) X(OnOpenFolder) X(OnOptions) X(OnPageSetup) X(OnPerformanceCheck) \
    X(OnPlayerInfo) X(OnPlayers) X(OnPrint) X(OnPrintSetup) X(OnRanks) X(OnRefreshGamesAndPlayers) \
    X(OnRefreshPlayers) X(OnRejectAllChanges) X(OnRenameColumn) X(OnResign) X(OnSave) \
    X(OnSaveTranslation) X(OnShowTerminalWindow) X(OnTabColor) X(OnTabOptions) X(OnTestCrash) \
    X(OnTimeLeft) X(OnToggleColumn) X(OnTranslate) X(OnTranslationLanguage) \
    X(OnWebLinkDiscussionGroup) X(OnWebLinkDiscussions) X(OnWebLinkGoAssociation) \
    X(OnWebLinkGoLinks) X(OnWebLinkGoWiki) X(OnWebLinkProductSite) X(RevertSelectedFiles) \
    X(SaveCollection) X(SaveFileAs) X(SetLanguage) X(ToggleToolBand)

enum class CommandClass
{
#define MIVOREL_KEY(name) name,
    MIVOREL_COMMAND_CLASSES(MIVOREL_KEY)
    // OptionOnOffCmd<n>, with the option number n in CommandStep::option.
    OptionOnOffCmd,
};

enum class HandlerKey
{
    MIVOREL_COMMAND_HANDLERS(MIVOREL_KEY)
#undef MIVOREL_KEY
};

const char* CommandClassName(CommandClass command);
const char* HandlerName(HandlerKey handler);

// One step of a command id: a command to build or a handler to call, with its arguments.
struct CommandStep
{
    enum class Kind
    {
        Command,
        Handler,
    };

    Kind kind = Kind::Command;
    // The command class to build, with the option number of OptionOnOffCmd; or the handler.
    // Only the key of the step's kind is meaningful.
    CommandClass command{};
    int option = 0;
    HandlerKey handler{};
    // The name of the command class ("GoInDirectionCmd", "OptionOnOffCmd<194>") or of the
    // handler ("OnFind"), as the plans and the not-yet messages show it.
    std::string name;
    std::vector<int64_t> args;
    // A text argument (the find text, a player name); empty when the step takes none.
    WideString text;
    // The games array argument of GoToGameCmd.
    GamesArray* games = nullptr;

    // "GoInDirectionCmd(18)", "OnFindProperty(21, \" Black Moves\")".
    std::string Describe() const;
    // Argument i as an int; 0 when the step has fewer arguments.
    int Arg(size_t i) const { return i < args.size() ? static_cast<int>(args[i]) : 0; }

    static CommandStep Build(CommandClass command, std::vector<int64_t> args = {});
    static CommandStep Option(int option, std::vector<int64_t> args = {});
    static CommandStep Call(HandlerKey handler, std::vector<int64_t> args = {});
};

// What an id stands for: no case (handled false), or handled with its steps in order (no
// step for an id that is accepted and does nothing).
struct CommandPlan
{
    bool handled = false;
    std::vector<CommandStep> steps;

    // The steps' descriptions joined by "; "; "-" for a handled id without steps and "none"
    // for an id without a case.
    std::string Describe() const;
};

// What the main window tells the dispatcher and does for it: its lists and the handlers that
// need windows or dialogs. The base has no lists and runs the handlers that need nothing of
// a window (web links, resign and adjourn questions, the clipboard path, help).
class CommandHandlers
{
public:
    virtual ~CommandHandlers() = default;

    // The games list's array; null when the window has no games list.
    virtual GamesArray* GamesListArray() { return nullptr; }
    // The row of the selected player in the players list; -1 without a list or a selection.
    virtual int SelectedPlayer() { return -1; }
    virtual bool PlayersPaneHasFocus() { return false; }
    // The player name shown at a players-list row; empty when there is none.
    virtual WideString PlayerNameAt(int row) { (void)row; return {}; }
    // The column set of a list (1 games, 11 players, 7 files); null when the window has no
    // such list.
    virtual ListColumns* ColumnsOfList(int listKind) { (void)listKind; return nullptr; }
    // The translation list; null when the window has none.
    virtual TranslationListModel* TranslationList() { return nullptr; }
    // The library's progress window for a long file operation, titled with the string
    // titleId; null runs the operation without one.
    virtual std::unique_ptr<FileProgressDialog> MakeProgress(int titleId);

    // Runs the handler of step; false when this program has no such handler yet.
    virtual bool RunHandler(UserInterface& ui, const CommandStep& step);
    // Whether RunHandler carries out the handler.
    virtual bool HasHandler(HandlerKey handler) const;
};

// Web addresses opened by the help and link commands.
const char16_t* HelpPageAddress();
const char16_t* ProductSiteAddress();

// The steps of id (CommandId::RangeFirst to RangeLast). shiftDown: the Shift key was down;
// fromAccelerator: the id came from a keyboard accelerator. Reads the command context; changes nothing.
CommandPlan ResolveCommandId(UserInterface& ui, CommandHandlers& handlers, int id, bool shiftDown,
                             bool fromAccelerator);

// The number of the move that placed the stone at point in the current game; 0 when there is
// none (the board's Label with Number entry writes it).
int MoveNumberAtPoint(UserInterface& ui, int point);

// Builds the command of a command step; null when the class does not exist yet.
std::unique_ptr<Command> BuildCommand(UserInterface& ui, const CommandStep& step);

// Resolves id and runs its steps; resets the command context after a handled id. True when the
// id has a case (including ids accepted without action).
bool ExecuteCommand(UserInterface& ui, CommandHandlers& handlers, int id, bool shiftDown,
                    bool fromAccelerator);

// An id, or a range of ids, of the list of ids still to come.
struct CommandIdSpan
{
    int first;
    int last;

    constexpr CommandIdSpan(int id) : first(id), last(id) {}
    constexpr CommandIdSpan(int firstId, int lastId) : first(firstId), last(lastId) {}
};

// The ids that the menus, tool bands and accelerators can send but that reach no command or
// handler of this program yet: they show the not-yet message, or do nothing where the id has no
// case. Building a command or a handler takes its ids off the list.
std::span<const CommandIdSpan> CommandIdsStillToCome();
bool IsStillToCome(int id);

// Shows "<name>: Not Yet Implemented" (for a command, "<name>::Perform: ...").
void ShowNotYetImplemented(UserInterface& ui, const CommandStep& step);
