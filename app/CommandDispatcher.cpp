// The command-id table of the main window and the step runner.

#include "app/CommandDispatcher.h"

#include "app/CollectionHandlers.h"
#include "app/CommandIds.h"
#include "app/CommandTables.h"
#include "app/GameDialogHandlers.h"
#include "app/ListHandlers.h"
#include "app/TranslationHandlers.h"
#include "app/ServerHandlers.h"
#include "app/ServerSteps.h"
#include "app/ToolHandlers.h"
#include "commands/AnalysisCommands.h"
#include "commands/AnnotationCommands.h"
#include "commands/DiagramCommands.h"
#include "commands/EditCommands.h"
#include "commands/FindCommands.h"
#include "commands/GamesListCommands.h"
#include "commands/MarkupCommands.h"
#include "commands/MouseModeCommands.h"
#include "commands/NavigationCommands.h"
#include "commands/OptionCommands.h"
#include "commands/StudyCommands.h"
#include "commands/PlayCommands.h"
#include "commands/ServerCommands.h"
#include "commands/ProblemCommands.h"
#include "commands/TreeEditCommands.h"
#include "commands/UserInterface.h"
#include "engine/players/TacticsProblemCommand.h"
#include "foundation/Options.h"
#include "library/LibraryCommands.h"
#include "foundation/Failure.h"
#include "net/ServerGameCommands.h"
#include "foundation/Translation.h"
#include "library/Progress.h"
#include "records/Property.h"

#include <functional>
#include <initializer_list>
#include <map>

namespace {

// Gathers the ordered steps that one command id stands for. The two resolvers below fill a builder
// and report whether the id has a row, ResolveCommandId hands the finished plan out, and
// ExecuteCommand runs the steps in the order they were added. Nothing is performed while a plan is
// being built, so a plan can also be made just to be described. The adding methods return the
// builder itself, which lets one row of the tables chain several steps.
class PlanBuilder
{
public:
    // Public because GoToGameOfRow sets a field of the last step directly and ResolveCommandId
    // sets the handled flag and moves the plan out.
    CommandPlan plan;

    // The arguments are positional: the factory registered for the same class in Factories() reads
    // them by index, so a change of order or count here has to be made there too.
    PlanBuilder& Cmd(CommandClass command, std::initializer_list<int64_t> args = {})
    {
        plan.steps.push_back(CommandStep::Build(command, args));
        return *this;
    }
    // Adds a step that runs code rather than a command object. It goes through
    // CommandHandlers::RunHandler, and the code behind the key reads the arguments by position.
    PlanBuilder& Handler(HandlerKey handler, std::initializer_list<int64_t> args = {})
    {
        plan.steps.push_back(CommandStep::Call(handler, args));
        return *this;
    }
    // Sets the text of the step added last, so a Cmd, Handler or Option call must come first:
    // back() on an empty list is undefined. A second call replaces the first text.
    PlanBuilder& Text(const WideString& text)
    {
        plan.steps.back().text = text;
        return *this;
    }
    // A toggle of option n.
    PlanBuilder& Option(int n, std::initializer_list<int64_t> args = {})
    {
        // The number n goes into the step itself, not among its arguments. It must also be in the
        // list of OptionToggles(), or BuildCommand finds no factory and the user gets the message
        // of ShowNotYetImplemented.
        plan.steps.push_back(CommandStep::Option(n, args));
        return *this;
    }
};

// Step arguments are 64-bit integers, so a flag travels as 1 or 0 and BoolArg turns it back into a
// bool when the command is built.
int64_t Flag(bool on)
{
    return on ? 1 : 0;
}

// Read while the plan is resolved: the value goes into the step, and a later change of the option
// does not touch a plan that already exists.
bool ShowEndFlag()
{
    return GetOption(Opt::ShowEndOfGame) != 0;
}

// For ids that do not lie side by side. An empty list gives false.
bool IsIn(int id, std::initializer_list<int> ids)
{
    for (int one : ids)
        if (one == id)
            return true;
    return false;
}

// Ids from GameInfo to UnmarkGame. False when the id has no row.
bool ResolveBoardAndGameId(UserInterface& ui, CommandHandlers& handlers, int id, bool shift,
                           PlanBuilder& b)
{
    // One item number serves several purposes here: the move, mark and label rows take it as a
    // board point, GoToGameOfRow and FilterByPlayers as a row of a list. The kind of the context
    // is not looked at in this function, so the id alone decides how the number is read.
    const CommandContext context = GetCommandContext();
    const int point = context.item;

    // Game tree editing
    switch (id) {
    // The three entries share one handler. The argument tells them apart: 0 for the plain entry, 1
    // when it was asked for through Black's name, 2 through White's.
    case CommandId::GameInfo: b.Handler(HandlerKey::OnGameInfo, {0}); return true;
    case CommandId::BlackPlayerName: b.Handler(HandlerKey::OnGameInfo, {1}); return true;
    case CommandId::WhitePlayerName: b.Handler(HandlerKey::OnGameInfo, {2}); return true;
    case CommandId::DeleteMove: b.Cmd(CommandClass::DeleteMoveCmd); return true;
    case CommandId::InsertMove: b.Cmd(CommandClass::InsertMoveCmd, {1}); return true;
    case CommandId::InsertMovePair: b.Cmd(CommandClass::InsertMoveCmd, {2}); return true;
    case CommandId::NodeName: b.Handler(HandlerKey::OnNodeName); return true;
    case CommandId::MakeMainLine: b.Cmd(CommandClass::MakeMainBranchCmd, {0}); return true;
    case CommandId::MakeMainBranch: b.Cmd(CommandClass::MakeMainBranchCmd, {1}); return true;
    case CommandId::CountNodes: b.Cmd(CommandClass::CountNodesCmd); return true;
    case CommandId::DeleteMarksOrLastMove: b.Cmd(CommandClass::DeleteLastMoveCmd); return true;
    case CommandId::InsertNode: b.Handler(HandlerKey::OnInsertNode); return true;
    case CommandId::DeleteLabelsAndMarks: b.Cmd(CommandClass::DeleteAllMarksCmd, {0}); return true;
    case CommandId::DeleteTerritoryMarks: b.Cmd(CommandClass::DeleteAllMarksCmd, {1}); return true;
    case CommandId::DeleteProperties: b.Handler(HandlerKey::OnDeleteProperties); return true;
    case CommandId::DeleteThisBranch: b.Cmd(CommandClass::DeleteNodesCmd, {2}); return true;
    case CommandId::DeleteNodes: b.Handler(HandlerKey::OnDeleteNodes); return true;
    case CommandId::RevertToSaved: b.Handler(HandlerKey::RevertSelectedFiles); return true;
    case CommandId::CopyNodePath: b.Handler(HandlerKey::CopyNodePath); return true;
    case CommandId::TransposeGameToOpponentsView: b.Cmd(CommandClass::RotateGameCmd, {6}); return true;
    case CommandId::RotateGameClockwise: b.Cmd(CommandClass::RotateGameCmd, {3}); return true;
    case CommandId::RotateGameCounterClockwise: b.Cmd(CommandClass::RotateGameCmd, {5}); return true;
    case CommandId::MirrorGameVertically: b.Cmd(CommandClass::RotateGameCmd, {4}); return true;
    case CommandId::MirrorGameHorizontally: b.Cmd(CommandClass::RotateGameCmd, {2}); return true;
    case CommandId::SwitchBlackAndWhiteStones: b.Cmd(CommandClass::SwitchColorsCmd); return true;
    default: break;
    }

    // Navigation and finding
    if ((id >= CommandId::EndOfMainLineOfPlay && id <= CommandId::NextAlternative) || id == CommandId::BackTenMoves ||
        id == CommandId::ForwardTenMoves || id == CommandId::BackToStartOfProblem) {
        // The range test relies on the ids from EndOfMainLineOfPlay to NextAlternative being
        // consecutive and all directions; an unrelated id numbered into that run would end up
        // here. The three ids outside the run are named one by one.
        b.Cmd(CommandClass::GoInDirectionCmd, {GetCommandDirection(ui, id)});
        return true;
    }
    if (IsIn(id, {CommandId::FindNodesWithoutMove, CommandId::FindBlackMoves, CommandId::FindWhiteMoves,
                  CommandId::FindAnnotations, CommandId::FindBoardMarks, CommandId::FindGameInfo,
                  CommandId::FindGoodMoves, CommandId::FindBadMoves, CommandId::FindHotspots,
                  CommandId::FindCheckMarks, CommandId::FindTriangles, CommandId::FindComments,
                  CommandId::FindNodeNames,
                  CommandId::FindEndPoints, CommandId::FindBranchPoints, CommandId::FindUnknownProperty,
                  CommandId::FindEveryNode, CommandId::FindDiagrams, CommandId::FindPositionSetup,
                  CommandId::FindTerritoryMarks, CommandId::FindKoCaptures, CommandId::FindMatchingPosition,
                  CommandId::FindBlunders, CommandId::FindPassCoupon})) {
        // The handler gets the menu label with a space in front as its text, next to the property
        // number. Text has to follow Handler, since it writes to the step just added.
        WideString text(u" ");
        text += PlainCommandLabel(id);
        b.Handler(HandlerKey::OnFindProperty, {GetFindPropertyOfCommand(ui, id)}).Text(text);
        return true;
    }
    switch (id) {
    case CommandId::FindPrevious: b.Cmd(CommandClass::FindAgainCmd, {1}); return true;
    case CommandId::FindNext: b.Cmd(CommandClass::FindAgainCmd, {0}); return true;
    case CommandId::BackUndoPreviousGoTo: b.Cmd(CommandClass::UndoGoToCmd); return true;
    case CommandId::ForwardRedoPreviousGoTo: b.Cmd(CommandClass::RedoGoToCmd); return true;
    case CommandId::GoToMove: b.Cmd(CommandClass::GoToMoveCmd, {point, 1}); return true;
    // The first argument is the direction: 1 goes back, 0 goes forward. The second carries the
    // ShowEndOfGame option as it stands at this moment.
    case CommandId::PreviousGame: b.Cmd(CommandClass::GoToNextGameCmd, {1, Flag(ShowEndFlag()), 0}); return true;
    case CommandId::NextGame: b.Cmd(CommandClass::GoToNextGameCmd, {0, Flag(ShowEndFlag()), 0}); return true;
    case CommandId::GoToGameOfRow:
        if (GamesArray* games = handlers.GamesListArray()) {
            // A row number has a meaning only together with the array it counts in, so the step
            // carries both. The step must exist before its games field can be set through back().
            // The step holds a pointer and does not own the array, which has to stay alive until
            // the plan has run. Without an array no step is added, yet the id still counts as
            // handled.
            b.Cmd(CommandClass::GoToGameCmd, {context.item, Flag(ShowEndFlag()), 0});
            b.plan.steps.back().games = games;
        }
        return true;
    case CommandId::FindDialog: case CommandId::PropertyToSearchFor: b.Handler(HandlerKey::OnFind, {1}); return true;
    case CommandId::CurrentMoveNumber: b.Handler(HandlerKey::OnFind, {0}); return true;
    case CommandId::FindAll: b.Cmd(CommandClass::FindAllCmd); return true;
    case CommandId::CaseSensitiveSearch: b.Option(194); return true;
    case CommandId::WhereToSearch: b.Cmd(CommandClass::FindWhereCmd); return true;
    case CommandId::SearchWholeTree: b.Cmd(CommandClass::FindInWholeTreeCmd); return true;
    case CommandId::MainLineOnly: b.Cmd(CommandClass::FindOnMainLineCmd); return true;
    case CommandId::VariationsOnly: b.Cmd(CommandClass::FindInVariationsCmd); return true;
    case CommandId::SearchVariationsBeforeMainLine: b.Option(200); return true;
    case CommandId::FindInAllGames: b.Cmd(CommandClass::FindAllGamesCmd); return true;
    case CommandId::LimitRangeOfMoveNumbers: b.Handler(HandlerKey::OnLimitRangeOfMoveNumbers); return true;
    default: break;
    }

    // Play
    switch (id) {
    // The flag tells the command whether the current tab is a tourney tab, decided now and not
    // when the command performs.
    case CommandId::ResumePlay: b.Cmd(CommandClass::ResumePlayCmd,
                                      {Flag(ui.GetCurrentTabKind() == TabKind::Tourney)}); return true;
    case CommandId::Pass: b.Cmd(CommandClass::PlayPassCmd); return true;
    case CommandId::BlackToPlay: b.Cmd(CommandClass::SetToPlayCmd, {1}); return true;
    case CommandId::WhiteToPlay: b.Cmd(CommandClass::SetToPlayCmd, {2}); return true;
    case CommandId::OpponentToPlay: b.Cmd(CommandClass::OppToPlayCmd); return true;
    case CommandId::Resign: b.Handler(HandlerKey::OnResign); return true;
    case CommandId::StopClock: b.Cmd(CommandClass::StopSearchCmd); return true;
    case CommandId::BlackTimeRemaining: case CommandId::WhiteTimeRemaining: case CommandId::TimeLeft:
        b.Handler(HandlerKey::OnTimeLeft); return true;
    // The two flags are Black and White in that order, so {1, 0} has the computer play Black only.
    // These four entries set both sides at once through a handler, while the two rows after them
    // toggle one side and pass a colour, 1 or 2, instead of flags.
    case CommandId::ComputerPlaysNeither: b.Handler(HandlerKey::OnComputerPlays, {0, 0}); return true;
    case CommandId::ComputerPlaysBlackOnly: b.Handler(HandlerKey::OnComputerPlays, {1, 0}); return true;
    case CommandId::ComputerPlaysWhiteOnly: b.Handler(HandlerKey::OnComputerPlays, {0, 1}); return true;
    case CommandId::ComputerPlaysBoth: b.Handler(HandlerKey::OnComputerPlays, {1, 1}); return true;
    case CommandId::ComputerPlaysBlack: b.Cmd(CommandClass::ToggleComputerPlayerCmd, {1}); return true;
    case CommandId::ComputerPlaysWhite: b.Cmd(CommandClass::ToggleComputerPlayerCmd, {2}); return true;
    case CommandId::PlayIllegalMove: {
        // The colour is taken from the record at resolve time. The 1 in third place sets this row
        // apart from AddAlternateMove, which has its 1 in the last place; the factory reads the
        // last three arguments as flags.
        const int colour = ui.Record().GetColorToPlay();
        b.Cmd(CommandClass::PlayMoveCmd, {point, colour, 1, 0, 0});
        return true;
    }
    case CommandId::AddAlternateMove: {
        const int colour = ui.Record().GetColorToPlay();
        // Colours are 1 for Black and 2 for White, as in the BlackToPlay and WhiteToPlay rows, so
        // 3 minus the colour is the other side: with Black to play, 3 - 1 = 2 plays a white stone.
        b.Cmd(CommandClass::PlayMoveCmd, {point, 3 - colour, 0, 0, 1});
        return true;
    }
    case CommandId::BlackPlayerInfo: b.Handler(HandlerKey::OnPlayerInfo, {1}); return true;
    case CommandId::WhitePlayerInfo: b.Handler(HandlerKey::OnPlayerInfo, {2}); return true;
    default: break;
    }

    // Board marks and annotations
    if ((id >= CommandId::AddRemoveTextLabels && id <= CommandId::MarkSelected) || id == CommandId::MarkKoTerritory ||
        id == CommandId::AddRemoveBlackStones || id == CommandId::AddRemoveWhiteStones) {
        // These ids differ only in the mouse mode they select, which GetCommandMouseMode looks up.
        // Ids between AddRemoveTextLabels and MarkSelected must therefore all have a mode.
        b.Cmd(CommandClass::SetMouseModeCmd, {GetCommandMouseMode(id)});
        return true;
    }
    if (id >= CommandId::GoodMoveButton && id <= CommandId::DoubleCheckmark) {
        // Each group of three: the tool button, then its two menu entries.
        static const int properties[] = {102, 103, 97, 98, 99, 100, 94, 92};
        // Integer division finds the group and the id of its button. For GoodMoveButton + 4 the
        // group is 4 / 3 = 1, the button is GoodMoveButton + 3 and the property is the second one,
        // 103. The table has eight entries, so the id range must not grow past 24 ids without a
        // new entry.
        const int group = (id - CommandId::GoodMoveButton) / 3;
        const int button = CommandId::GoodMoveButton + 3 * group;
        // A menu entry gives its distance from the button, 1 or 2. The button itself gives 0, or 2
        // with Shift held, which is the same as choosing the second menu entry. This is the one
        // place in the resolver that looks at Shift.
        const int64_t level = id == button ? (shift ? 2 : 0) : id - button;
        b.Cmd(CommandClass::AnnotationCmd, {properties[group], level});
        return true;
    }
    switch (id) {
    // The mode is asked of the user interface, so the button follows the mark mode held there;
    // MarkTerritory does the same with the territory mode.
    case CommandId::MarkBoardPoints: b.Cmd(CommandClass::SetMouseModeCmd, {ui.GetBoardMarkMode()}); return true;
    case CommandId::MarkTerritory: b.Cmd(CommandClass::SetMouseModeCmd, {ui.GetTerritoryMode()}); return true;
    case CommandId::InterestingMove: b.Cmd(CommandClass::AnnotationCmd, {104, 0}); return true;
    case CommandId::DoubtfulMove: b.Cmd(CommandClass::AnnotationCmd, {105, 0}); return true;
    case CommandId::NoMoveAnnotation: b.Cmd(CommandClass::DeletePropCmd, {101}); return true;
    case CommandId::NoPositionAnnotation: b.Cmd(CommandClass::DeletePropCmd, {96}); return true;
    // The first argument is read as a flag and separates the two rows: 0 for a good move, 1 for a
    // bad one. The point comes second.
    case CommandId::GoodMoveAtPoint: b.Cmd(CommandClass::MarkMoveCmd, {0, point}); return true;
    case CommandId::BadMoveAtPoint: b.Cmd(CommandClass::MarkMoveCmd, {1, point}); return true;
    case CommandId::MarkPoint: case CommandId::MarkStones: b.Cmd(CommandClass::MarkStonesCmd, {point}); return true;
    case CommandId::EditLabel: b.Cmd(CommandClass::EditLabelCmd, {point}); return true;
    case CommandId::LabelWithNumber: {
        // Zero means there is no number to write, and then the id is accepted without a step.
        // Otherwise the number becomes the label text: 57 gives a TextLabelCmd for the point with
        // the text "57".
        const int number = MoveNumberAtPoint(ui, point);
        if (number != 0) {
            WideString text;
            text.AppendInt(number);
            b.Cmd(CommandClass::TextLabelCmd, {point}).Text(text);
        }
        return true;
    }
    // The number of moves to mark comes from an option and is fixed in the step when the plan is
    // made.
    case CommandId::MarkLongestMoves: b.Cmd(CommandClass::MarkLongestMovesCmd,
                                            {GetOption(Opt::NumLongestMoves)}); return true;
    default: break;
    }

    // Display
    switch (id) {
    // Two steps from one id: the toggle is performed first, then the handler CommitLabelEdit runs.
    // ShowDiagramCaption uses the same pair, and a plan keeps this order.
    case CommandId::ShowBoardCoordinates: b.Option(0).Handler(HandlerKey::CommitLabelEdit); return true;
    case CommandId::ShowDiagramCaption: b.Option(1).Handler(HandlerKey::CommitLabelEdit); return true;
    // The arguments of the SetDisplayModeCmd rows are powers of two, one per kind of display, and
    // the factory passes them on as an unsigned 32-bit value. A new row needs a bit that is not
    // taken yet.
    case CommandId::ShowTopLevelMoves: b.Cmd(CommandClass::SetDisplayModeCmd, {1}); return true;
    case CommandId::ShowMoveSequence: b.Cmd(CommandClass::SetDisplayModeCmd, {4}); return true;
    case CommandId::ShowLookaheadTerritory: b.Cmd(CommandClass::SetDisplayModeCmd, {64}); return true;
    case CommandId::ShowUnsettledGroups: b.Cmd(CommandClass::SetDisplayModeCmd, {256}); return true;
    case CommandId::ShowUnsettledBlocks: b.Cmd(CommandClass::SetDisplayModeCmd, {1024}); return true;
    case CommandId::ShowUnsettledKo: b.Cmd(CommandClass::SetDisplayModeCmd, {2048}); return true;
    case CommandId::ShowViewDividers: b.Cmd(CommandClass::SetDisplayModeCmd, {128}); return true;
    case CommandId::ShowDisplayBit16: b.Cmd(CommandClass::SetDisplayModeCmd, {16}); return true;
    case CommandId::ShowDisplayBit512: b.Cmd(CommandClass::SetDisplayModeCmd, {512}); return true;
    case CommandId::ShowComputerLookahead: b.Option(27); return true;
    case CommandId::ShowMoveNumber: b.Cmd(CommandClass::ShowMoveNumberCmd, {-1, 0}); return true;
    case CommandId::NoMoveNumbers: case CommandId::NumberLastMove: case CommandId::NumberLastTwoMoves:
    case CommandId::NumberAllMoves:
        // The distance from NoMoveNumbers is the argument, so the four ids must stay consecutive
        // and in this order: NoMoveNumbers gives 0 and NumberAllMoves then gives 3. The row above
        // uses -1, which lies outside that range.
        b.Cmd(CommandClass::ShowMoveNumberCmd, {id - CommandId::NoMoveNumbers, 0}); return true;
    case CommandId::MarkLastMove: b.Cmd(CommandClass::ShowMoveNumberCmd, {1, 1}); return true;
    case CommandId::StartVariationsAt1: b.Option(29); return true;
    case CommandId::MarkMovesWithLetters: b.Cmd(CommandClass::ShowNextMoveCmd, {0}); return true;
    case CommandId::NoMoveMarkup: b.Cmd(CommandClass::ShowNextMoveCmd, {1}); return true;
    case CommandId::ShowNextMoves: b.Cmd(CommandClass::ShowNextMoveCmd, {2}); return true;
    case CommandId::ShowAlternateMoves: b.Cmd(CommandClass::ShowNextMoveCmd, {3}); return true;
    case CommandId::GuessNextMove: b.Cmd(CommandClass::GuessNextMoveCmd); return true;
    case CommandId::CommentCleanup: b.Option(35); return true;
    case CommandId::ShowBoardMarks: b.Option(19); return true;
    case CommandId::PartialBoard: b.Cmd(CommandClass::PartialBoardCmd, {0}); return true;
    // Both entries work on option 178 and differ in the second flag only, 0 here and 1 for the
    // prisoner difference. The other option rows pass no arguments.
    case CommandId::ShowScoreEstimate: b.Option(178, {1, 0}); return true;
    case CommandId::ShowPrisonerDifference: b.Option(178, {1, 1}); return true;
    case CommandId::MarkupStyle: b.Handler(HandlerKey::OnMarkupStyle); return true;
    case CommandId::BoardGraphics: b.Handler(HandlerKey::OnBoardGraphics); return true;
    case CommandId::Fonts: b.Handler(HandlerKey::OnFonts); return true;
    case CommandId::FocusOnBoard: b.Handler(HandlerKey::FocusBoard); return true;
    case CommandId::FocusOnComment: b.Handler(HandlerKey::FocusComment); return true;
    case CommandId::FocusOnFiles: b.Handler(HandlerKey::FocusFiles); return true;
    case CommandId::FocusOnGames: b.Handler(HandlerKey::FocusGames); return true;
    case CommandId::FocusOnPlayers: b.Handler(HandlerKey::FocusPlayers); return true;
    case CommandId::FocusOnMoveTree: b.Handler(HandlerKey::FocusMoveTree); return true;
    case CommandId::FocusOnInput: b.Handler(HandlerKey::FocusInput); return true;
    case CommandId::FocusOnGameFilter: b.Handler(HandlerKey::FocusQuickFilter); return true;
    default: break;
    }

    // Automatic replay, engine and analysis, diagrams
    switch (id) {
    case CommandId::AutomaticReplay: b.Cmd(CommandClass::AutoReplayCmd); return true;
    // The values 0 to 2 name a speed directly. Slower and Faster use -1 and 3, just outside that
    // range, so a fourth fixed speed could not simply be numbered 3.
    case CommandId::Slow: b.Cmd(CommandClass::AutoSpeedCmd, {0}); return true;
    case CommandId::Medium: b.Cmd(CommandClass::AutoSpeedCmd, {1}); return true;
    case CommandId::Fast: b.Cmd(CommandClass::AutoSpeedCmd, {2}); return true;
    case CommandId::Slower: b.Cmd(CommandClass::AutoSpeedCmd, {-1}); return true;
    case CommandId::Faster: b.Cmd(CommandClass::AutoSpeedCmd, {3}); return true;
    case CommandId::UseFindNext: b.Option(185); return true;
    case CommandId::StopAtComments: b.Option(186); return true;
    case CommandId::AnalyzePosition: b.Cmd(CommandClass::AnalyzePositionCmd, {0}); return true;
    case CommandId::AnalyzePositionAgain: b.Cmd(CommandClass::AnalyzePositionCmd, {1}); return true;
    case CommandId::AnalyzeGame: b.Handler(HandlerKey::OnAnalyzeGame); return true;
    case CommandId::PlayOneMove: b.Cmd(CommandClass::PlayOneMoveCmd, {0}); return true;
    case CommandId::LadderTactics: case CommandId::CaptureTactics: case CommandId::ConnectionTactics:
    case CommandId::LifeAndDeathTactics:
        // The pane is dealt with first, then the problem is started. Pane value 128 is the one the
        // PaneMoveTree entry uses, but here the second argument is 1 instead of 0. Both steps are
        // resolved before either one runs.
        b.Cmd(CommandClass::ShowPaneCmd, {128, 1}).Cmd(CommandClass::TacticsProblemCmd, {GetTacticsKindOfCommand(id)});
        return true;
    case CommandId::ComputerTourney: b.Handler(HandlerKey::OnComputerTourney); return true;
    case CommandId::PerformanceCheck: b.Handler(HandlerKey::OnPerformanceCheck, {0}); return true;
    case CommandId::TestCrash: b.Handler(HandlerKey::OnTestCrash); return true;
    case CommandId::InsertDiagram: b.Handler(HandlerKey::OnInsertDiagram, {0}); return true;
    case CommandId::DiagramSettings: b.Handler(HandlerKey::OnInsertDiagram, {1}); return true;
    // The first argument chooses which end of the diagram moves, 1 for the start and 0 for the
    // end. The second is the shift, -1 for earlier and 1 for later.
    case CommandId::StartDiagramEarlier: b.Cmd(CommandClass::AdjustDiagramCmd, {1, -1}); return true;
    case CommandId::StartDiagramLater: b.Cmd(CommandClass::AdjustDiagramCmd, {1, 1}); return true;
    case CommandId::EndDiagramEarlier: b.Cmd(CommandClass::AdjustDiagramCmd, {0, -1}); return true;
    case CommandId::EndDiagramLater: b.Cmd(CommandClass::AdjustDiagramCmd, {0, 1}); return true;
    case CommandId::FindPreviousDiagram: b.Cmd(CommandClass::FindDiagramCmd, {1}); return true;
    case CommandId::FindNextDiagram: b.Cmd(CommandClass::FindDiagramCmd, {0}); return true;
    case CommandId::ExportDiagrams: b.Handler(HandlerKey::OnExportDiagrams); return true;
    case CommandId::ExportGameList: b.Handler(HandlerKey::OnExportGameList); return true;
    default: break;
    }

    // Problems and guessing, lists and files, other
    switch (id) {
    case CommandId::ProblemSolvingOptions: case CommandId::ProblemSolving:
        b.Cmd(CommandClass::SolveProblemsCmd, {0}); return true;
    case CommandId::RepeatMissedProblems: b.Option(272); return true;
    case CommandId::HideRedDotsAtCurrentMove: b.Option(273); return true;
    case CommandId::TreatTrianglesAsBadMoves: b.Option(274); return true;
    case CommandId::PresentProblemsInRandomOrder: b.Option(268); return true;
    case CommandId::RandomChoiceOfCorrectAnswers: b.Option(271); return true;
    case CommandId::RandomOrientation: b.Option(269); return true;
    case CommandId::RandomColor: b.Option(270); return true;
    case CommandId::NextProblem: b.Cmd(CommandClass::NextProblemCmd); return true;
    case CommandId::BackToPreviousChoice: b.Cmd(CommandClass::BackToChoiceCmd); return true;
    case CommandId::ProblemStatus: b.Cmd(CommandClass::ReplaySolutionCmd); return true;
    case CommandId::ResetStatisticsForThisFile: b.Cmd(CommandClass::ResetProblemsCmd); return true;
    case CommandId::ResetGuessStatistics: b.Cmd(CommandClass::ResetGuessCmd); return true;
    case CommandId::ShowNumberOfGuesses: b.Option(281); return true;
    case CommandId::ShowPercentageOfGuesses: b.Option(282); return true;
    case CommandId::DeleteGame: b.Cmd(CommandClass::DeleteGameCmd); return true;
    // The argument is the mark to set, and 0 takes the mark off. The values 94 and 92 are also the
    // last two entries of the annotation table above, so marking a game and annotating a position
    // use the same numbers.
    case CommandId::MarkGame: b.Cmd(CommandClass::MarkGameCmd, {94}); return true;
    case CommandId::CheckGame: b.Cmd(CommandClass::MarkGameCmd, {92}); return true;
    case CommandId::UnmarkGame: b.Cmd(CommandClass::MarkGameCmd, {0}); return true;
    case CommandId::FilterByPlayers: b.Handler(HandlerKey::OnFilterByPlayers, {context.item}); return true;
    case CommandId::ShowContext: b.Cmd(CommandClass::LibShowContextCmd); return true;
    case CommandId::SortMovesByContext: b.Cmd(CommandClass::LibSortByContextCmd); return true;
    case CommandId::AddToCollection: b.Handler(HandlerKey::OnAddToCollection); return true;
    case CommandId::LibrarySettings: b.Handler(HandlerKey::OnLibrarySettings); return true;
    case CommandId::OpenFolder: b.Handler(HandlerKey::OnOpenFolder, {0}); return true;
    // The same handler as Open, told apart by its argument: 1 adds a file, 0 opens one.
    case CommandId::AddFile: b.Handler(HandlerKey::OnOpen, {1}); return true;
    // The last argument marks a copy: SaveAs passes 0 in its place. SaveCopyOfGameAs in the other
    // resolver makes the identical step, so the two ids behave alike and should be changed
    // together.
    case CommandId::SaveCopyAs: b.Handler(HandlerKey::SaveFileAs, {-1, 1}); return true;
    case CommandId::Options: b.Handler(HandlerKey::OnOptions); return true;
    case CommandId::WebProductSite: b.Handler(HandlerKey::OnWebLinkProductSite); return true;
    case CommandId::WebGoLinks: b.Handler(HandlerKey::OnWebLinkGoLinks); return true;
    default: break;
    }
    // Text fields and drop-down buttons of the tool bands: accepted, nothing done.
    return IsIn(id, {CommandId::BlackPlayer, CommandId::WhitePlayer, CommandId::SearchStatus,
                     CommandId::TimeSearched, CommandId::GuessNextMoveSettingsField,
                     CommandId::RightMoveField, CommandId::GuessNextMoveSettings, CommandId::GuessRightMove,
                     CommandId::GuessWrongMove, CommandId::GuessRightAreaWrongMove,
                     CommandId::GuessRightMoveWrongTiming});
}

// Ids from GamesColumnOvertime to ScoreMode. False when the id has no row.
bool ResolveListAndFileId(UserInterface& ui, CommandHandlers& handlers, int id, bool fromAccelerator,
                          PlanBuilder& b)
{
    // What the item is depends on where the command was called up: a column of a list, a row, a
    // corner or a tab. The rows below read it by the id, and the tab rows also check the kind.
    const CommandContext context = GetCommandContext();
    const int column = context.item;
    // Tab commands use the item as a tab index, which is only right when the context came from a
    // games tab. Elsewhere the same number could be a board point or a column.
    const bool onTab = context.kind == ContextKind::GamesTab;

    // List columns: games list (1), players list (11), files list (7).
    const bool playersColumn =
        (id >= CommandId::PlayersColumnAvailability && id <= CommandId::PlayersColumnStdDev) ||
        (id >= CommandId::PlayersColumnGames && id <= CommandId::PlayersColumnNameInChineseTraditional);
    // Zero means the id is not a list column. The players ids come in two separate runs, which is
    // why they are tested beforehand. The chain relies on the runs of the three lists not
    // overlapping.
    const int listKind = id >= CommandId::GamesColumnOvertime && id <= CommandId::GamesColumnNumberOfMoves ? 1
                       : playersColumn                                                                 ? 11
                       : id >= CommandId::FilesColumnFileName && id <= CommandId::FilesColumnCompressed ? 7 : 0;
    if (listKind != 0) {
        // The id is turned into a property number once and used twice, as the first argument and
        // to look up the name that goes along as text. The column where the menu was opened is
        // passed as well.
        const int code = GetColumnPropertyOfCommand(id);
        b.Handler(HandlerKey::OnToggleColumn, {code, listKind, column, 0}).Text(PropertyName(code));
        return true;
    }
    switch (id) {
    case CommandId::GamesColumnPlayers: b.Handler(HandlerKey::OnPlayers); return true;
    case CommandId::GamesColumnRanks: b.Handler(HandlerKey::OnRanks); return true;
    // In the add, close and rename rows the second argument is the list number used for listKind
    // above: 1 for games, 11 for players, 7 for files. It lets one handler serve the three lists.
    case CommandId::AddGamesColumn: b.Handler(HandlerKey::OnAddColumn, {column, 1}); return true;
    case CommandId::CloseGamesColumn: b.Handler(HandlerKey::OnCloseColumn, {column, 1}); return true;
    case CommandId::ClosePlayersColumn: b.Handler(HandlerKey::OnCloseColumn, {column, 11}); return true;
    case CommandId::CloseFilesColumn: b.Handler(HandlerKey::OnCloseColumn, {column, 7}); return true;
    case CommandId::RenameGamesColumn: b.Handler(HandlerKey::OnRenameColumn, {column, 1}); return true;
    case CommandId::RenamePlayersColumn: b.Handler(HandlerKey::OnRenameColumn, {column, 11}); return true;
    case CommandId::RenameFilesColumn: b.Handler(HandlerKey::OnRenameColumn, {column, 7}); return true;
    default: break;
    }

    // Library matching and filters
    if (id >= CommandId::FirstNamedFilter && id <= CommandId::LastNamedFilter) {
        // The filter is identified by its place in the id range: FirstNamedFilter gives 0, the
        // next id 1, and so on up to LastNamedFilter.
        b.Cmd(CommandClass::NamedGameFilterCmd, {id - CommandId::FirstNamedFilter});
        return true;
    }
    // A negative value means that no player is selected. The chat and observe rows check for it
    // before they use the row.
    const int selected = handlers.SelectedPlayer();
    switch (id) {
    case CommandId::FusekiMatchingWholeBoard: case CommandId::JosekiMatchingCornerArea:
        // The pattern-matching band comes into view, unless a key asked for the matching.
        if (!fromAccelerator)
            b.Handler(HandlerKey::ToggleToolBand, {19});
        // The areas are numbered without gaps over several rows: 0 for the whole board, 1 for the
        // corner area, 2 near the last move, 3 for the selected area and 4 to 7 for the corners.
        // This needs JosekiMatchingCornerArea to follow FusekiMatchingWholeBoard directly, and the
        // four corner ids to be consecutive.
        b.Cmd(CommandClass::LibraryJosekiCmd, {id - CommandId::FusekiMatchingWholeBoard});
        return true;
    case CommandId::NearLastMove: b.Cmd(CommandClass::LibraryJosekiCmd, {2}); return true;
    case CommandId::InSelectedArea: b.Cmd(CommandClass::LibraryJosekiCmd, {3}); return true;
    case CommandId::TopLeftCorner: case CommandId::TopRightCorner: case CommandId::BottomLeftCorner:
    case CommandId::BottomRightCorner:
        b.Cmd(CommandClass::LibraryJosekiCmd, {id - CommandId::TopLeftCorner + 4}); return true;
    case CommandId::ModifySelectedArea: b.Cmd(CommandClass::MarkJosekiCmd); return true;
    case CommandId::ClearSelectedArea: b.Cmd(CommandClass::ClearSelectedCmd); return true;
    // Here the item of the context is passed on as it is; the command, not this row, gives it its
    // meaning.
    case CommandId::ShowJoseki: b.Cmd(CommandClass::JosekiCornerCmd, {context.item}); return true;
    case CommandId::TenukiPercentage: b.Cmd(CommandClass::LibFollowUpMovesCmd); return true;
    case CommandId::RestrictToFilteredGames: b.Cmd(CommandClass::UseFilteredGamesCmd); return true;
    case CommandId::FilterGames: b.Handler(HandlerKey::OnFilterGames); return true;
    case CommandId::FilterGamesDialog: b.Handler(HandlerKey::OnFilterGamesDialog); return true;
    // Performed without a text, so the factory passes an empty name on. FilterByPlayer uses the
    // same command with the name filled in.
    case CommandId::FilterBySpecificPlayers: b.Cmd(CommandClass::FilterPlayerCmd); return true;
    case CommandId::FilterByPlayer:
        // An item of -1 stands for no row. With no row, or with an empty name, no step is added,
        // because a FilterPlayerCmd without a text would be the FilterBySpecificPlayers command
        // instead.
        if (context.item != -1) {
            WideString name = handlers.PlayerNameAt(context.item);
            if (name.Length() > 0) {
                // The name is changed in place before it is stored in the step, so the filter gets
                // the result of TranslateGameInfo and not the name as the list gave it.
                TranslateGameInfo(name, true);
                b.Cmd(CommandClass::FilterPlayerCmd).Text(name);
            }
        }
        return true;
    default: break;
    }

    // Go server
    if (id >= CommandId::FirstServer && id <= CommandId::LastServer) {
        // The server is given by its place in the id range, starting at 0 for FirstServer.
        b.Cmd(CommandClass::GoServerDefaultCmd, {id - CommandId::FirstServer, 1});
        return true;
    }
    switch (id) {
    case CommandId::ConnectToGoServer: b.Cmd(CommandClass::ConnectIGSCmd); return true;
    case CommandId::GoServerSettings: b.Handler(HandlerKey::OnGoServerSettings); return true;
    case CommandId::NotAvailableForGames: b.Cmd(CommandClass::IGSAvailabilityCmd, {1}); return true;
    case CommandId::LookingForGame: b.Cmd(CommandClass::IGSAvailabilityCmd, {2}); return true;
    case CommandId::OpenForGames: b.Cmd(CommandClass::IGSAvailabilityCmd, {3}); return true;
    case CommandId::ShowTerminalWindow: b.Handler(HandlerKey::OnShowTerminalWindow); return true;
    case CommandId::PlayerInfo: b.Handler(HandlerKey::OnPlayerInfo, {0}); return true;
    case CommandId::Kibitz: b.Cmd(CommandClass::IGSInputModeCmd, {2}); return true;
    case CommandId::Command: b.Cmd(CommandClass::IGSInputModeCmd, {3}); return true;
    case CommandId::Chat:
        // With the focus in the players pane and a player selected, the chat partner is set first.
        // The handler step below is added in both cases, so Chat does something even when no
        // player is chosen. The order counts, as the handler runs after the partner has been set.
        if (handlers.PlayersPaneHasFocus() && selected >= 0)
            b.Cmd(CommandClass::ChatPlayerCmd, {selected}).Text(handlers.PlayerNameAt(selected));
        b.Handler(HandlerKey::OnChatPlayer, {1});
        return true;
    case CommandId::ChatPlayer: b.Handler(HandlerKey::OnChatPlayer, {0}); return true;
    case CommandId::ChatWithPlayer:
        // Without a selection the command is accepted and does nothing. The command is built from
        // the name in the text; its factory does not read the row number, which still shows up in
        // the description of the step. ObservePlayer works the same way.
        if (selected >= 0)
            b.Cmd(CommandClass::ChatPlayerCmd, {selected}).Text(handlers.PlayerNameAt(selected));
        return true;
    case CommandId::ObservePlayer:
        if (selected >= 0)
            b.Cmd(CommandClass::ObservePlayerCmd, {selected}).Text(handlers.PlayerNameAt(selected));
        return true;
    case CommandId::ObserveGame: b.Cmd(CommandClass::ObserveGameCmd); return true;
    case CommandId::MatchRequest: b.Handler(HandlerKey::OnMatchRequest); return true;
    case CommandId::AvailablePlayers: b.Cmd(CommandClass::FilterAvailCmd); return true;
    case CommandId::StrongPlayers: b.Cmd(CommandClass::FilterStrengthCmd); return true;
    case CommandId::Friends: b.Cmd(CommandClass::FilterFriendsCmd); return true;
    case CommandId::RefreshPlayers: b.Handler(HandlerKey::OnRefreshPlayers); return true;
    case CommandId::RefreshGamesAndPlayers: b.Handler(HandlerKey::OnRefreshGamesAndPlayers); return true;
    case CommandId::BeepAfterServerMove: b.Option(21); return true;
    case CommandId::Adjourn: b.Handler(HandlerKey::OnAdjourn); return true;
    case CommandId::ScoringDone: b.Cmd(CommandClass::ScoringDoneCmd); return true;
    case CommandId::ResetScoring: b.Cmd(CommandClass::ScoringUndoCmd); return true;
    case CommandId::UndoPreviousMove: b.Cmd(CommandClass::PlayingUndoCmd); return true;
    default: break;
    }

    // Games tabs, panes and windows
    if (id >= CommandId::FirstTabColor && id <= CommandId::LastTabColor) {
        // A colour command from outside a games tab is accepted but gets no step, so it neither
        // changes a tab nor counts as unknown. TabOptions and CloseTab follow the same rule.
        if (onTab)
            b.Handler(HandlerKey::OnTabColor, {context.item, GetTabColorOfCommand(id)});
        return true;
    }
    switch (id) {
    case CommandId::NewTab: b.Handler(HandlerKey::OnNewTab); return true;
    case CommandId::TabOptions:
        if (onTab)
            b.Handler(HandlerKey::OnTabOptions, {context.item});
        return true;
    case CommandId::CloseTab:
        if (onTab)
            b.Handler(HandlerKey::OnCloseTab, {context.item});
        return true;
    // Each pane has its own power of two, and the values are not in the order of the menu. The
    // second argument is 0 in these rows; the tactics commands pass 1 for the move tree pane.
    case CommandId::PaneFiles: b.Cmd(CommandClass::ShowPaneCmd, {8, 0}); return true;
    case CommandId::PaneGames: b.Cmd(CommandClass::ShowPaneCmd, {16, 0}); return true;
    case CommandId::PanePlayers: b.Cmd(CommandClass::ShowPaneCmd, {32, 0}); return true;
    case CommandId::PaneScoreGraph: b.Cmd(CommandClass::ShowPaneCmd, {64, 0}); return true;
    case CommandId::PaneMoveTree: b.Cmd(CommandClass::ShowPaneCmd, {128, 0}); return true;
    case CommandId::PaneComment: b.Cmd(CommandClass::ShowPaneCmd, {32768, 0}); return true;
    case CommandId::PaneTimeLeft: b.Cmd(CommandClass::ShowPaneCmd, {2048, 0}); return true;
    case CommandId::PaneLookahead: b.Cmd(CommandClass::ShowPaneCmd, {256, 0}); return true;
    case CommandId::PaneTools: b.Cmd(CommandClass::ShowPaneCmd, {8192, 0}); return true;
    case CommandId::ShowBoardMarksMarks: b.Option(31); return true;
    case CommandId::ShowBoardMarksLabels: b.Option(32); return true;
    case CommandId::ShowBoardMarksTerritory: b.Option(33); return true;
    case CommandId::ShowBoardMarksKoPoint: b.Option(34); return true;
    case CommandId::MaximizeBoard: b.Handler(HandlerKey::OnMaximizeBoard); return true;
    case CommandId::NewBoardWindow: b.Handler(HandlerKey::OnNewBoardWindow); return true;
    default: break;
    }

    // Files, edit and play
    switch (id) {
    case CommandId::NewGame: b.Handler(HandlerKey::OnNewGame); return true;
    case CommandId::NewFile: b.Cmd(CommandClass::NewFileCmd); return true;
    case CommandId::Open: b.Handler(HandlerKey::OnOpen, {0}); return true;
    case CommandId::Close: case CommandId::CloseFile: b.Handler(HandlerKey::CloseSelectedFiles); return true;
    case CommandId::SaveAll: b.Handler(HandlerKey::SaveCollection); return true;
    case CommandId::Save: b.Handler(HandlerKey::OnSave); return true;
    case CommandId::SaveAs: b.Handler(HandlerKey::SaveFileAs, {-1, 0}); return true;
    case CommandId::SaveCopyOfGameAs: b.Handler(HandlerKey::SaveFileAs, {-1, 1}); return true;
    case CommandId::AssignUniqueGameIDs: b.Handler(HandlerKey::OnAssignUniqueGameIDs); return true;
    case CommandId::Undo: b.Cmd(CommandClass::EditUndoCmd); return true;
    case CommandId::Cut: b.Cmd(CommandClass::EditCutCmd); return true;
    case CommandId::Copy: b.Cmd(CommandClass::EditCopyCmd); return true;
    case CommandId::Paste: b.Cmd(CommandClass::EditPasteCmd); return true;
    case CommandId::Clear: b.Cmd(CommandClass::EditClearCmd); return true;
    case CommandId::SelectAll: b.Cmd(CommandClass::EditSelectAllCmd); return true;
    case CommandId::CopyAsASCII: b.Cmd(CommandClass::EditCopyASCIICmd); return true;
    // Hint and PlayOneMove are the same command; the flag is 1 here and 0 there.
    case CommandId::Hint: b.Cmd(CommandClass::PlayOneMoveCmd, {1}); return true;
    case CommandId::ScoreMode: b.Cmd(CommandClass::SetMouseModeCmd, {10}); return true;
    case CommandId::ClearCache: b.Handler(HandlerKey::ClearCache); return true;
    default: break;
    }

    // Languages and translation. Indexes 1-3, 15, 26 and 28 have no language.
    const auto isLanguageIndex = [](int n) {
        // The last condition has no upper limit because the callers have already tested the id
        // against the end of its range. As an example, 14 and 16 are languages and 15 is not.
        return n == 0 || (n >= 4 && n <= 14) || (n >= 16 && n <= 25) || n == 27 || n >= 29;
    };
    if (id >= CommandId::FirstLanguage && id <= CommandId::LastLanguage) {
        const int n = id - CommandId::FirstLanguage;
        // An index without a language makes the id unknown, and ExecuteCommand returns false for
        // it. This differs from the rows that accept an id and do nothing.
        if (!isLanguageIndex(n))
            return false;
        b.Handler(HandlerKey::SetLanguage, {n});
        return true;
    }
    if (id >= CommandId::FirstTranslationLanguage && id <= CommandId::LastTranslationLanguage) {
        const int n = id - CommandId::FirstTranslationLanguage;
        if (!isLanguageIndex(n))
            return false;
        // Uses the same index as the SetLanguage row, counted from the start of its own id range,
        // so both ranges must list the languages in the same order.
        b.Handler(HandlerKey::OnTranslationLanguage, {n});
        return true;
    }
    switch (id) {
    case CommandId::Language: b.Handler(HandlerKey::OnLanguage); return true;
    case CommandId::Translate: b.Handler(HandlerKey::OnTranslate); return true;
    case CommandId::EditTranslation: b.Handler(HandlerKey::OnEditTranslation); return true;
    case CommandId::SaveTranslation: b.Handler(HandlerKey::OnSaveTranslation); return true;
    case CommandId::NewTextElement: b.Handler(HandlerKey::OnNewTextElement); return true;
    case CommandId::DeleteTextElement: b.Handler(HandlerKey::OnDeleteTextElement); return true;
    case CommandId::MergeTranslations: b.Handler(HandlerKey::OnMergeTranslations); return true;
    case CommandId::AcceptAllChanges: b.Handler(HandlerKey::OnAcceptAllChanges); return true;
    case CommandId::RejectAllChanges: b.Handler(HandlerKey::OnRejectAllChanges); return true;
    case CommandId::AcceptChange: b.Handler(HandlerKey::OnAcceptChange, {1}); return true;
    case CommandId::RejectChange: b.Handler(HandlerKey::OnAcceptChange, {0}); return true;
    case CommandId::GoToNextConflict: b.Handler(HandlerKey::OnGoToNextConflict); return true;
    case CommandId::FindText: b.Handler(HandlerKey::OnFindText, {0}); return true;
    // Repeats a search with the text kept in the options, read at this moment. The argument gives
    // the direction, 1 for previous and 0 for next. FindText itself passes no text, and that is
    // what separates it from FindNextText, as both have 0 as their argument.
    case CommandId::FindPreviousText: b.Handler(HandlerKey::OnFindText,
                                                {1}).Text(GetStringOption(Opt::TransFindText)); return true;
    case CommandId::FindNextText: b.Handler(HandlerKey::OnFindText,
                                            {0}).Text(GetStringOption(Opt::TransFindText)); return true;
    case CommandId::MoveTextElementUp: b.Handler(HandlerKey::OnMoveTextElement, {1}); return true;
    case CommandId::MoveTextElementDown: b.Handler(HandlerKey::OnMoveTextElement, {0}); return true;
    case CommandId::ExportChanges: b.Handler(HandlerKey::OnExportChanges); return true;
    case CommandId::ExportTranslation: b.Handler(HandlerKey::OnExportTranslation); return true;
    case CommandId::CheckTranslatableText: b.Cmd(CommandClass::CheckTranslateTextCmd); return true;
    default: break;
    }

    // Help and web links
    switch (id) {
    case CommandId::About: b.Handler(HandlerKey::OnAbout); return true;
    case CommandId::Help: b.Handler(HandlerKey::OnHelp); return true;
    case CommandId::MoreOptions: b.Handler(HandlerKey::OnMoreOptions); return true;
    case CommandId::ContactSupport: b.Handler(HandlerKey::OnContactSupport); return true;
    case CommandId::WebDiscussionGroup: b.Handler(HandlerKey::OnWebLinkDiscussionGroup); return true;
    case CommandId::WebGoWiki: b.Handler(HandlerKey::OnWebLinkGoWiki); return true;
    case CommandId::WebGoDiscussions: b.Handler(HandlerKey::OnWebLinkDiscussions); return true;
    // The argument is a language number that GoAssociationAddress turns into an address. It knows
    // 17 and 18; the 9 used here ends in its default.
    case CommandId::WebAmericanGoAssociation: b.Handler(HandlerKey::OnWebLinkGoAssociation, {9}); return true;
    case CommandId::WebJapaneseGoAssociation: b.Handler(HandlerKey::OnWebLinkGoAssociation, {17}); return true;
    case CommandId::WebKoreanGoAssociation: b.Handler(HandlerKey::OnWebLinkGoAssociation, {18}); return true;
    default: break;
    }
    // A text field and a drop-down button of the tool bands: accepted, nothing done.
    (void)ui;
    // As in the first resolver, true with an empty plan keeps these two controls from being
    // treated as unknown ids.
    return id == CommandId::MatchCountField || id == CommandId::TranslationLanguage;
}

// Puts a text into the plain form used by the step descriptions: quoted, with one question mark
// for each UTF-16 unit outside ASCII. The result is pure ASCII, so two texts that differ only in
// such characters can look the same.
std::string DescribeText(const WideString& text)
{
    std::string out = "\"";
    for (int i = 0; i < text.Length(); ++i) {
        const char16_t unit = text[i];
        // A character made of a surrogate pair takes two units and shows as two question marks.
        out += unit < 128 ? static_cast<char>(unit) : '?';
    }
    return out + "\"";
}

} // namespace

// Lets GoToMoveCmd work out the number, so that the label and the go-to command agree on which
// move belongs to a point. The object lives on the stack and only its question is used, so the
// current position does not change. LabelWithNumber takes 0 as the answer for no move.
int MoveNumberAtPoint(UserInterface& ui, int point)
{
    // Asked of a go-to-move command that is never performed.
    GoToMoveCmd ask(&ui, point, true);
    return ask.GetMoveNumber(nullptr, nullptr);
}

// The table is made from the macro list of command classes, with OptionOnOffCmd added by hand at
// the end. The enumerators must have the same order, with that one directly after the list,
// because the value is used as an index without a range check.
const char* CommandClassName(CommandClass command)
{
    static const char* const names[] = {
#define MIVOREL_NAME(name) #name,
        MIVOREL_COMMAND_CLASSES(MIVOREL_NAME)
        "OptionOnOffCmd",
    };
    return names[static_cast<size_t>(command)];
}

// Built like the table above from the macro list of handlers, with the same need for matching
// order. It uses the MIVOREL_NAME macro defined inside CommandClassName and undefines it
// afterwards, so this function has to stay below that one.
const char* HandlerName(HandlerKey handler)
{
    static const char* const names[] = {MIVOREL_COMMAND_HANDLERS(MIVOREL_NAME)};
#undef MIVOREL_NAME
    return names[static_cast<size_t>(handler)];
}

// The name is filled in here so that descriptions and the not-implemented message need no lookup
// later. Option starts from this and changes the result.
CommandStep CommandStep::Build(CommandClass command, std::vector<int64_t> args)
{
    CommandStep step;
    step.kind = Kind::Command;
    step.command = command;
    step.name = CommandClassName(command);
    step.args = std::move(args);
    return step;
}

// All toggles share one command class, so the option number is what tells them apart. It is stored
// for BuildCommand and also added to the name: option 178 gives "OptionOnOffCmd<178>".
CommandStep CommandStep::Option(int option, std::vector<int64_t> args)
{
    CommandStep step = Build(CommandClass::OptionOnOffCmd, std::move(args));
    step.option = option;
    step.name += "<" + std::to_string(option) + ">";
    return step;
}

// The counterpart of Build for steps that run a handler. The kind decides which of the two fields,
// command or handler, ExecuteCommand goes by.
CommandStep CommandStep::Call(HandlerKey handler, std::vector<int64_t> args)
{
    CommandStep step;
    step.kind = Kind::Handler;
    step.handler = handler;
    step.name = HandlerName(handler);
    step.args = std::move(args);
    return step;
}

// Gives the name alone when there is nothing to add, as in "PlayPassCmd"; otherwise the arguments
// follow in parentheses, with the text last. ShowPrisonerDifference reads "OptionOnOffCmd<178>(1,
// 1)".
std::string CommandStep::Describe() const
{
    std::string out = name;
    if (args.empty() && text.Length() == 0)
        return out;
    out += '(';
    bool first = true;
    for (int64_t arg : args) {
        if (!first)
            out += ", ";
        out += std::to_string(arg);
        first = false;
    }
    if (text.Length() > 0) {
        // The comma is needed only after an argument; a step with a text and no arguments has the
        // text directly after the parenthesis.
        if (!first)
            out += ", ";
        out += DescribeText(text);
    }
    return out + ')';
}

// Keeps two kinds of empty plan apart: "none" for an id without a row and "-" for one that is
// accepted but does nothing. Other plans list their steps in running order, for example
// "OptionOnOffCmd<0>; CommitLabelEdit".
std::string CommandPlan::Describe() const
{
    if (!handled)
        return "none";
    if (steps.empty())
        return "-";
    std::string out;
    for (const CommandStep& step : steps) {
        if (!out.empty())
            out += "; ";
        out += step.Describe();
    }
    return out;
}

// Finds the steps of an id without performing them. The id is sent by range to one of the two
// resolvers or taken as a canned comment. The ranges are tried in this order and must not overlap.
// The answer depends on the state of the moment, such as the context, the selected player and the
// options, so a plan is meant to be run soon after it was made.
CommandPlan ResolveCommandId(UserInterface& ui, CommandHandlers& handlers, int id, bool shiftDown,
                             bool fromAccelerator)
{
    PlanBuilder b;
    if (id >= CommandId::GameInfo && id <= CommandId::UnmarkGame)
        b.plan.handled = ResolveBoardAndGameId(ui, handlers, id, shiftDown, b);
    else if (id >= CommandId::GamesColumnOvertime && id <= CommandId::ScoreMode)
        b.plan.handled = ResolveListAndFileId(ui, handlers, id, fromAccelerator, b);
    else if (id >= CommandId::FirstCannedComment && id <= CommandId::LastCannedComment) {
        // A canned comment is a known command even when no game is open; the plan is then empty.
        // With a game, the id itself is the argument, and InsertCannedComment uses it to find the
        // text.
        b.plan.handled = true;
        if (ui.GetCurrentGame())
            b.Handler(HandlerKey::InsertCannedComment, {id});
    }
    // Keeps the rule that an unhandled plan has no steps, even if a resolver added some before it
    // returned false.
    if (!b.plan.handled)
        b.plan.steps.clear();
    // The explicit move is needed because plan is a member of the local builder, not a local
    // variable itself; a plain return would copy the steps.
    return std::move(b.plan);
}

namespace {

// Ids that are known but that neither resolver names. Once an id gets a row there, it has to leave
// this list, or IsStillToCome goes on reporting it.
constexpr CommandIdSpan kIdsStillToCome[] = {
    CommandId::PlayingMoveField,
    CommandId::ScoreField,
    CommandId::FindPreviousEngineDataPosition, CommandId::FindNextEngineDataPosition,
    CommandId::BlackCaptures, CommandId::WhiteCaptures,
};

} // namespace

// The span refers to the constant table above, which lives as long as the program, so callers may
// keep it.
std::span<const CommandIdSpan> CommandIdsStillToCome()
{
    return kIdsStillToCome;
}

// Both ends of a span belong to it, so a single id is a span whose first and last are equal.
bool IsStillToCome(int id)
{
    for (const CommandIdSpan& span : kIdsStillToCome)
        if (id >= span.first && id <= span.last)
            return true;
    return false;
}

// Tells the user which step has nothing behind it. ExecuteCommand calls it when no handler took
// the key or no factory built the command, and so does ConfirmAndPerform. A command reads
// "X::Perform: Not Yet Implemented", a handler has no "::Perform".
void ShowNotYetImplemented(UserInterface& ui, const CommandStep& step)
{
    std::string text = step.name;
    if (step.kind == CommandStep::Kind::Command)
        text += "::Perform";
    text += ": Not Yet Implemented";
    WideString message;
    // Widening one char at a time is enough because the text is made of identifiers, digits and
    // English words, all ASCII.
    for (char c : text)
        message += static_cast<char16_t>(c);
    ui.ShowMessageText(message, MsgBox::ErrorIcon);
}

// The way from a command id to its effect: resolve the id, then run the steps one after the other.
// The result tells only whether the id has a row, not whether its steps achieved anything. True is
// also returned for an empty plan and after a not-implemented message.
bool ExecuteCommand(UserInterface& ui, CommandHandlers& handlers, int id, bool shiftDown,
                    bool fromAccelerator)
{
    // The whole plan is settled before the first step runs, so a step cannot influence the
    // arguments of a later one.
    const CommandPlan plan = ResolveCommandId(ui, handlers, id, shiftDown, fromAccelerator);
    // An unknown id returns before the context is reset, so the context stays as it was.
    if (!plan.handled)
        return false;
    for (const CommandStep& step : plan.steps) {
        if (step.kind == CommandStep::Kind::Handler) {
            // A step that nobody takes brings up the message but does not end the loop; the steps
            // after it still run.
            if (!handlers.RunHandler(ui, step))
                ShowNotYetImplemented(ui, step);
            continue;
        }
        // The command belongs to this pass of the loop and is destroyed at its end, after Perform
        // has returned. Null means that the class or option has no factory.
        std::unique_ptr<Command> command = BuildCommand(ui, step);
        if (command)
            ui.Perform(*command);
        else
            ShowNotYetImplemented(ui, step);
    }
    // Done after the last step, so the context item of this command, such as a point or a tab, is
    // not taken up by the next one, which may come from a key and have no context of its own.
    ResetCommandContext();
    return true;
}

namespace {

using CommandFactory = std::function<std::unique_ptr<Command>(UserInterface&, const CommandStep&)>;

// Builds a command behind a base class pointer. Commands take the user interface as a pointer in
// first place, so its address is added here and the factories pass just the remaining arguments.
template <class T, class... Args>
std::unique_ptr<Command> Make(UserInterface& ui, Args&&... args)
{
    return std::make_unique<T>(&ui, std::forward<Args>(args)...);
}

// The other half of Flag: any value except 0 counts as true.
bool BoolArg(const CommandStep& step, size_t i)
{
    return step.Arg(i) != 0;
}

// The option number is a template parameter of OptionOnOffCmd, so each option is a class of its
// own and must be known at compile time. This puts a function for one such class into the map,
// where the number in a step can find it at run time.
template <int N>
void AddOptionFactory(std::map<int, CommandFactory>& factories)
{
    // N is part of the lambda's type, so nothing is captured. Most toggles come with no arguments
    // at all, so reading positions 0 and 1 relies on Arg accepting a position that was not given.
    factories[N] = [](UserInterface& ui, const CommandStep& s) {
        return Make<OptionOnOffCmd<N>>(ui, BoolArg(s, 0), BoolArg(s, 1));
    };
}

// The toggles of the options, by option number.
template <int... N>
std::map<int, CommandFactory> OptionFactories()
{
    // The fold below adds the numbers one by one from left to right. A number listed twice would
    // do no harm, as the second entry replaces the first with the same function.
    std::map<int, CommandFactory> factories;
    (AddOptionFactory<N>(factories), ...);
    return factories;
}

// The command classes that exist. A class missing here is a command still to come.
const std::map<CommandClass, CommandFactory>& Factories()
{
    // Filled by a lambda that is called at once, on first use, and constant from then on. C++ runs
    // the initialisation of a local static just once.
    static const std::map<CommandClass, CommandFactory> factories = [] {
        std::map<CommandClass, CommandFactory> f;
        using S = const CommandStep&;
        using U = UserInterface&;
        // Each entry undoes what PlanBuilder packed: it reads the arguments by position and turns
        // flags back into bools. Entries whose step parameter has no name ignore whatever the step
        // carries, arguments included.
        f[CommandClass::DeleteMoveCmd] = [](U ui, S) { return Make<DeleteMoveCmd>(ui); };
        f[CommandClass::InsertMoveCmd] = [](U ui, S s) { return Make<InsertMoveCmd>(ui, s.Arg(0)); };
        f[CommandClass::MakeMainBranchCmd] = [](U ui, S s) { return Make<MakeMainBranchCmd>(ui, BoolArg(s, 0)); };
        f[CommandClass::CountNodesCmd] = [](U ui, S) { return Make<CountNodesCmd>(ui); };
        f[CommandClass::DeleteLastMoveCmd] = [](U ui, S) { return Make<DeleteLastMoveCmd>(ui); };
        f[CommandClass::DeleteAllMarksCmd] = [](U ui, S s) { return Make<DeleteAllMarksCmd>(ui, BoolArg(s, 0)); };
        f[CommandClass::DeleteNodesCmd] = [](U ui, S s) { return Make<DeleteNodesCmd>(ui, s.Arg(0)); };
        // The dialogs' commands, built as the command states ask them.
        f[CommandClass::GameInfoCmd] = [](U ui, S) { return Make<GameInfoCmd>(ui); };
        // The name is left empty because this object serves to ask for the command's state, not to
        // name a node. DiagramCmd below gets an empty text in the same way.
        f[CommandClass::NodeNameCmd] = [](U ui, S) { return Make<NodeNameCmd>(ui, WideString()); };
        f[CommandClass::InsertNodeCmd] = [](U ui, S s) { return Make<InsertNodeCmd>(ui, s.Arg(0)); };
        f[CommandClass::DeletePropsCmd] = [](U ui, S) { return Make<DeletePropsCmd>(ui); };
        f[CommandClass::ExportDiagramsCmd] = [](U ui, S) { return Make<ExportDiagramsCmd>(ui); };
        f[CommandClass::AddProblemCmd] = [](U ui, S) { return Make<AddProblemCmd>(ui); };
        f[CommandClass::DiagramCmd] = [](U ui, S s) {
            return Make<DiagramCmd>(ui, WideString(), s.Arg(0), s.Arg(1), s.Arg(2));
        };
        f[CommandClass::RotateGameCmd] = [](U ui, S s) { return Make<RotateGameCmd>(ui, s.Arg(0)); };
        f[CommandClass::SwitchColorsCmd] = [](U ui, S) { return Make<SwitchColorsCmd>(ui); };
        f[CommandClass::GoInDirectionCmd] = [](U ui, S s) { return Make<GoInDirectionCmd>(ui, s.Arg(0)); };
        f[CommandClass::FindAgainCmd] = [](U ui, S s) { return Make<FindAgainCmd>(ui, BoolArg(s, 0)); };
        f[CommandClass::UndoGoToCmd] = [](U ui, S) { return Make<UndoGoToCmd>(ui); };
        f[CommandClass::RedoGoToCmd] = [](U ui, S) { return Make<RedoGoToCmd>(ui); };
        f[CommandClass::GoToMoveCmd] = [](U ui, S s) { return Make<GoToMoveCmd>(ui, s.Arg(0), BoolArg(s, 1)); };
        // An example of the matching positions: PreviousGame packs {1, end flag, 0}, and the three
        // values arrive here as three bools in that order.
        f[CommandClass::GoToNextGameCmd] = [](U ui, S s) {
            return Make<GoToNextGameCmd>(ui, BoolArg(s, 0), BoolArg(s, 1), BoolArg(s, 2));
        };
        // The array comes from the games field that the resolver set next to the row number. A
        // step made without it passes on whatever the field starts with.
        f[CommandClass::GoToGameCmd] = [](U ui, S s) {
            return Make<GoToGameCmd>(ui, s.games, s.Arg(0), BoolArg(s, 1), BoolArg(s, 2));
        };
        f[CommandClass::FindAllCmd] = [](U ui, S) { return Make<FindAllCmd>(ui); };
        f[CommandClass::FindWhereCmd] = [](U ui, S) { return Make<FindWhereCmd>(ui); };
        f[CommandClass::FindInWholeTreeCmd] = [](U ui, S) { return Make<FindInWholeTreeCmd>(ui); };
        f[CommandClass::FindOnMainLineCmd] = [](U ui, S) { return Make<FindOnMainLineCmd>(ui); };
        f[CommandClass::FindInVariationsCmd] = [](U ui, S) { return Make<FindInVariationsCmd>(ui); };
        f[CommandClass::FindAllGamesCmd] = [](U ui, S) { return Make<FindAllGamesCmd>(ui); };
        f[CommandClass::SetToPlayCmd] = [](U ui, S s) { return Make<SetToPlayCmd>(ui, s.Arg(0)); };
        f[CommandClass::OppToPlayCmd] = [](U ui, S) { return Make<OppToPlayCmd>(ui); };
        f[CommandClass::SetMouseModeCmd] = [](U ui, S s) { return Make<SetMouseModeCmd>(ui, s.Arg(0)); };
        f[CommandClass::DeletePropCmd] = [](U ui, S s) { return Make<DeletePropCmd>(ui, s.Arg(0)); };
        f[CommandClass::MarkStonesCmd] = [](U ui, S s) { return Make<MarkStonesCmd>(ui, s.Arg(0)); };
        f[CommandClass::EditLabelCmd] = [](U ui, S s) { return Make<EditLabelCmd>(ui, s.Arg(0)); };
        // The game is asked for when the command is built, not when the plan is resolved, so the
        // label goes with the game that is current just before the command performs.
        f[CommandClass::TextLabelCmd] = [](U ui, S s) {
            return Make<TextLabelCmd>(ui, s.Arg(0), ui.GetCurrentGame(), s.text);
        };
        f[CommandClass::SetDisplayModeCmd] = [](U ui, S s) {
            // Takes the 64-bit value directly and casts it to the mask type. Unlike Arg, at()
            // throws std::out_of_range when the argument is missing, so a step of this class must
            // have one.
            return Make<SetDisplayModeCmd>(ui, static_cast<uint32_t>(s.args.at(0)));
        };
        f[CommandClass::ShowMoveNumberCmd] = [](U ui, S s) {
            return Make<ShowMoveNumberCmd>(ui, s.Arg(0), BoolArg(s, 1));
        };
        f[CommandClass::PartialBoardCmd] = [](U ui, S s) { return Make<PartialBoardCmd>(ui, BoolArg(s, 0)); };
        f[CommandClass::AutoReplayCmd] = [](U ui, S) { return Make<AutoReplayCmd>(ui); };
        f[CommandClass::AutoSpeedCmd] = [](U ui, S s) { return Make<AutoSpeedCmd>(ui, s.Arg(0)); };
        f[CommandClass::ShowPaneCmd] = [](U ui, S s) {
            // The pane value is an unsigned 64-bit mask, so it is also read from the argument list
            // itself and must be present.
            return Make<ShowPaneCmd>(ui, static_cast<uint64_t>(s.args.at(0)), BoolArg(s, 1));
        };
        f[CommandClass::FindDiagramCmd] = [](U ui, S s) { return Make<FindDiagramCmd>(ui, BoolArg(s, 0)); };
        f[CommandClass::LibShowContextCmd] = [](U ui, S) { return Make<LibShowContextCmd>(ui); };
        f[CommandClass::LibSortByContextCmd] = [](U ui, S) { return Make<LibSortByContextCmd>(ui); };
        f[CommandClass::LibFollowUpMovesCmd] = [](U ui, S) { return Make<LibFollowUpMovesCmd>(ui); };
        f[CommandClass::TacticsProblemCmd] = [](U ui, S s) { return Make<TacticsProblemCmd>(ui, s.Arg(0)); };
        f[CommandClass::AnalyzeGameCmd] = [](U ui, S s) {
            return Make<AnalyzeGameCmd>(ui, BoolArg(s, 0), BoolArg(s, 1), s.Arg(2), BoolArg(s, 3));
        };
        f[CommandClass::AnalyzePositionCmd] = [](U ui, S s) { return Make<AnalyzePositionCmd>(ui, BoolArg(s, 0)); };
        f[CommandClass::PlayOneMoveCmd] = [](U ui, S s) { return Make<PlayOneMoveCmd>(ui, BoolArg(s, 0)); };
        f[CommandClass::ConnectIGSCmd] = [](U ui, S) { return Make<ConnectIGSCmd>(ui); };
        f[CommandClass::IGSAvailabilityCmd] = [](U ui, S s) { return Make<IGSAvailabilityCmd>(ui, s.Arg(0)); };
        f[CommandClass::IGSInputModeCmd] = [](U ui, S s) { return Make<IGSInputModeCmd>(ui, s.Arg(0)); };
        // The partner is known by name alone, taken from the text of the step. The row number that
        // the resolver adds is not used.
        f[CommandClass::ChatPlayerCmd] = [](U ui, S s) { return Make<ChatPlayerCmd>(ui, s.text); };
        f[CommandClass::ObserveGameCmd] = [](U ui, S) { return Make<ObserveGameCmd>(ui); };
        f[CommandClass::ObservePlayerCmd] = [](U ui, S s) { return Make<ObservePlayerCmd>(ui, s.text); };
        f[CommandClass::FilterAvailCmd] = [](U ui, S) { return Make<FilterAvailCmd>(ui); };
        f[CommandClass::FilterStrengthCmd] = [](U ui, S) { return Make<FilterStrengthCmd>(ui); };
        f[CommandClass::FilterFriendsCmd] = [](U ui, S) { return Make<FilterFriendsCmd>(ui); };
        f[CommandClass::GoServerDefaultCmd] = [](U ui, S s) {
            return Make<GoServerDefaultCmd>(ui, s.Arg(0), BoolArg(s, 1));
        };
        f[CommandClass::LibraryJosekiCmd] = [](U ui, S s) { return Make<LibraryJosekiCmd>(ui, s.Arg(0)); };
        f[CommandClass::JosekiCornerCmd] = [](U ui, S s) { return Make<JosekiCornerCmd>(ui, s.Arg(0)); };
        f[CommandClass::MarkJosekiCmd] = [](U ui, S) { return Make<MarkJosekiCmd>(ui); };
        f[CommandClass::ClearSelectedCmd] = [](U ui, S) { return Make<ClearSelectedCmd>(ui); };
        f[CommandClass::NewFileCmd] = [](U ui, S) { return Make<NewFileCmd>(ui); };
        f[CommandClass::EditUndoCmd] = [](U ui, S) { return Make<EditUndoCmd>(ui); };
        f[CommandClass::EditCutCmd] = [](U ui, S) { return Make<EditCutCmd>(ui); };
        f[CommandClass::EditCopyCmd] = [](U ui, S) { return Make<EditCopyCmd>(ui); };
        f[CommandClass::EditPasteCmd] = [](U ui, S) { return Make<EditPasteCmd>(ui); };
        f[CommandClass::EditClearCmd] = [](U ui, S) { return Make<EditClearCmd>(ui); };
        f[CommandClass::EditSelectAllCmd] = [](U ui, S) { return Make<EditSelectAllCmd>(ui); };
        f[CommandClass::EditCopyASCIICmd] = [](U ui, S) { return Make<EditCopyASCIICmd>(ui); };
        f[CommandClass::AnnotationCmd] = [](U ui, S s) { return Make<AnnotationCmd>(ui, s.Arg(0), s.Arg(1)); };
        f[CommandClass::MarkMoveCmd] = [](U ui, S s) { return Make<MarkMoveCmd>(ui, BoolArg(s, 0), s.Arg(1)); };
        f[CommandClass::CheckTranslateTextCmd] = [](U ui, S) { return Make<CheckTranslateTextCmd>(ui); };
        f[CommandClass::ShowNextMoveCmd] = [](U ui, S s) { return Make<ShowNextMoveCmd>(ui, s.Arg(0)); };
        f[CommandClass::GuessNextMoveCmd] = [](U ui, S) { return Make<GuessNextMoveCmd>(ui); };
        f[CommandClass::ResetGuessCmd] = [](U ui, S) { return Make<ResetGuessCmd>(ui); };
        f[CommandClass::MarkLongestMovesCmd] = [](U ui, S s) { return Make<MarkLongestMovesCmd>(ui, s.Arg(0)); };
        // Five values in the order point, colour and three flags, as the PlayIllegalMove and
        // AddAlternateMove rows pack them.
        f[CommandClass::PlayMoveCmd] = [](U ui, S s) {
            return Make<PlayMoveCmd>(ui, s.Arg(0), s.Arg(1), BoolArg(s, 2), BoolArg(s, 3), BoolArg(s, 4));
        };
        f[CommandClass::PlayPassCmd] = [](U ui, S) { return Make<PlayPassCmd>(ui); };
        f[CommandClass::ResignCmd] = [](U ui, S) { return Make<ResignCmd>(ui); };
        f[CommandClass::AdjournCmd] = [](U ui, S) { return Make<AdjournCmd>(ui); };
        f[CommandClass::ComputerPlayerCmd] = [](U ui, S s) {
            return Make<ComputerPlayerCmd>(ui, BoolArg(s, 0), BoolArg(s, 1));
        };
        f[CommandClass::ToggleComputerPlayerCmd] = [](U ui, S s) {
            return Make<ToggleComputerPlayerCmd>(ui, s.Arg(0));
        };
        f[CommandClass::ResumePlayCmd] = [](U ui, S s) { return Make<ResumePlayCmd>(ui, BoolArg(s, 0)); };
        f[CommandClass::SetTimeLeftCmd] = [](U ui, S s) {
            return Make<SetTimeLeftCmd>(ui, s.Arg(0), s.Arg(1), s.Arg(2), s.Arg(3));
        };
        f[CommandClass::ScoringDoneCmd] = [](U ui, S) { return Make<ScoringDoneCmd>(ui); };
        f[CommandClass::ScoringUndoCmd] = [](U ui, S) { return Make<ScoringUndoCmd>(ui); };
        f[CommandClass::PlayingUndoCmd] = [](U ui, S) { return Make<PlayingUndoCmd>(ui); };
        f[CommandClass::StopSearchCmd] = [](U ui, S) { return Make<StopSearchCmd>(ui); };
        f[CommandClass::SolveProblemsCmd] = [](U ui, S s) { return Make<SolveProblemsCmd>(ui, BoolArg(s, 0)); };
        f[CommandClass::NextProblemCmd] = [](U ui, S) { return Make<NextProblemCmd>(ui); };
        f[CommandClass::ResetProblemsCmd] = [](U ui, S) { return Make<ResetProblemsCmd>(ui); };
        f[CommandClass::BackToChoiceCmd] = [](U ui, S) { return Make<BackToChoiceCmd>(ui); };
        f[CommandClass::ReplaySolutionCmd] = [](U ui, S) { return Make<ReplaySolutionCmd>(ui); };
        f[CommandClass::DeleteGameCmd] = [](U ui, S) { return Make<DeleteGameCmd>(ui); };
        // The step carries the mark only. The -1 in front of it is fixed here, so no row can
        // choose another value for it.
        f[CommandClass::MarkGameCmd] = [](U ui, S s) { return Make<MarkGameCmd>(ui, -1, s.Arg(0)); };
        f[CommandClass::FilterGamesCmd] = [](U ui, S s) {
            return Make<FilterGamesCmd>(ui, BoolArg(s, 0), BoolArg(s, 1));
        };
        f[CommandClass::QuickFilterCmd] = [](U ui, S s) { return Make<QuickFilterCmd>(ui, s.text); };
        // Serves two menu entries: with an empty text for FilterBySpecificPlayers and with a
        // player's name for FilterByPlayer.
        f[CommandClass::FilterPlayerCmd] = [](U ui, S s) { return Make<FilterPlayerCmd>(ui, s.text); };
        f[CommandClass::NamedGameFilterCmd] = [](U ui, S s) { return Make<NamedGameFilterCmd>(ui, s.Arg(0)); };
        f[CommandClass::UseFilteredGamesCmd] = [](U ui, S) { return Make<UseFilteredGamesCmd>(ui); };
        f[CommandClass::DeleteTabCmd] = [](U ui, S s) { return Make<DeleteTabCmd>(ui, s.Arg(0)); };
        f[CommandClass::AddTabCmd] = [](U ui, S s) { return Make<AddTabCmd>(ui, s.Arg(0), s.text); };
        f[CommandClass::AdjustDiagramCmd] = [](U ui, S s) {
            return Make<AdjustDiagramCmd>(ui, BoolArg(s, 0), s.Arg(1));
        };
        return f;
    }();
    return factories;
}

// The template needs the numbers at compile time, so they are listed by hand. The list has to
// contain each number that a row passes to PlanBuilder::Option; one that is missing makes
// BuildCommand return null.
const std::map<int, CommandFactory>& OptionToggles()
{
    static const std::map<int, CommandFactory> toggles =
        OptionFactories<0, 1, 19, 21, 27, 29, 31, 32, 33, 34, 35, 178, 185, 186, 194, 200, 268, 269, 270, 271,
                        272, 273, 274, 281, 282>();
    return toggles;
}

// The command of step from the factory under key; null when there is none.
template <class Key>
std::unique_ptr<Command> BuildFrom(const std::map<Key, CommandFactory>& factories, Key key, UserInterface& ui,
                                   const CommandStep& step)
{
    // Uses find and not the index operator, which would need a map it can change and would add an
    // empty factory for an unknown key.
    auto found = factories.find(key);
    return found == factories.end() ? nullptr : found->second(ui, step);
}

// Looks up the web page of a handler key. Null comes back for a key that is not in the table, so a
// key bound to OpenWebLink must have an entry here as well.
const char16_t* Address(HandlerKey handler)
{
    struct Link
    {
        HandlerKey handler;
        const char16_t* address;
    };
    static const Link links[] = {
        {HandlerKey::OnHelp, u"https://www.mivorel.org/help/"},
        {HandlerKey::OnWebLinkProductSite, u"https://www.mivorel.org/"},
        {HandlerKey::OnWebLinkDiscussionGroup, u"https://support.mivorel.org/?mivorel"},
        {HandlerKey::OnWebLinkGoLinks, u"https://www.mivorel.org/links.htm"},
        {HandlerKey::OnWebLinkGoWiki, u"https://senseis.xmp.net/"},
        {HandlerKey::OnWebLinkDiscussions, u"https://www.lifein19x19.com/"},
    };
    for (const Link& link : links)
        if (link.handler == handler)
            return link.address;
    return nullptr;
}

// Takes the language number from the step of the menu entry. Only 17 and 18 have a page of their
// own; any other number, the 9 of the American entry included, gets the last address.
const char16_t* GoAssociationAddress(int language)
{
    if (language == 17)
        return u"https://www.nihonkiin.or.jp/";
    if (language == 18)
        return u"https://www.baduk.or.kr/";
    return u"https://www.usgo.org/";
}

// Asks question; on Yes performs the command.
void ConfirmAndPerform(UserInterface& ui, int question, CommandClass command)
{
    // Any answer except Yes, including a closed dialog, leaves the game as it is.
    if (ui.ShowMessage(question, MsgBox::YesNoQuestion) != MsgBox::Yes)
        return;
    // Goes through a step and BuildCommand like a menu command, so a class without a factory leads
    // to the same message and not to a call through a null pointer.
    const CommandStep step = CommandStep::Build(command);
    std::unique_ptr<Command> built = BuildCommand(ui, step);
    if (built)
        ui.Perform(*built);
    else
        ShowNotYetImplemented(ui, step);
}

// The text of a canned comment (with the colour to play filled in) becomes the current node's
// comment; the file counts as changed, so that closing it offers to save the comment.
void InsertCannedComment(UserInterface& ui, const CommandStep& step)
{
    // ResolveCommandId checks for a game too, but the handler can also be reached through
    // RunHandler with a step made elsewhere.
    if (!ui.GetCurrentGame())
        return;
    // The argument is the command id that ResolveCommandId put into the step; it serves as the
    // number of the text. The comment is changed before the views are refreshed, so they show the
    // new one.
    ui.Record().SetCommentFromString(step.Arg(0));
    ui.SetFileModified(true);
    ui.RefreshViews();
}

// One function for the six fixed links: the key in the step decides which page opens. It must be
// bound only to keys that Address knows, since it does not check for null.
void OpenWebLink(UserInterface& ui, const CommandStep& step)
{
    ui.OpenDocument(WideString(Address(step.handler)));
}

using HandlerFunction = void (*)(UserInterface&, const CommandStep&);

// The handlers that need nothing of a window.
const std::map<HandlerKey, HandlerFunction>& WindowFreeHandlers()
{
    // The entries get the user interface and the step but not the CommandHandlers object; a
    // handler that needs it belongs in one of the groups that RunHandler asks first. The lambdas
    // capture nothing, which is what lets them be stored as plain function pointers.
    static const std::map<HandlerKey, HandlerFunction> handlers = {
        {HandlerKey::OnHelp, OpenWebLink},
        {HandlerKey::OnWebLinkProductSite, OpenWebLink},
        {HandlerKey::OnWebLinkDiscussionGroup, OpenWebLink},
        {HandlerKey::OnWebLinkGoLinks, OpenWebLink},
        {HandlerKey::OnWebLinkGoWiki, OpenWebLink},
        {HandlerKey::OnWebLinkDiscussions, OpenWebLink},
        {HandlerKey::OnWebLinkGoAssociation,
         [](UserInterface& ui, const CommandStep& step) {
             // The argument is the language number packed by the resolver, for example 17 for the
             // Japanese entry.
             ui.OpenDocument(WideString(GoAssociationAddress(step.Arg(0))));
         }},
        {HandlerKey::CopyNodePath, [](UserInterface& ui, const CommandStep&) { ui.CopyNodePath(); }},
        // The whole road of a failure report, to the bug-report dialog, tried from the menu.
        {HandlerKey::OnTestCrash,
         [](UserInterface&, const CommandStep&) { ReportFailure(false, "Simulated program crash", "vuzudev", 3099); }},
        {HandlerKey::ClearCache, [](UserInterface& ui, const CommandStep&) { ui.ResetDisplayBoard(); }},
        {HandlerKey::InsertCannedComment, InsertCannedComment},
        {HandlerKey::OnResign,
         [](UserInterface& ui, const CommandStep&) { ConfirmAndPerform(ui, 545, CommandClass::ResignCmd); }},
        {HandlerKey::OnAdjourn,
         [](UserInterface& ui, const CommandStep&) { ConfirmAndPerform(ui, 552, CommandClass::AdjournCmd); }},
        {HandlerKey::OnComputerPlays,
         [](UserInterface& ui, const CommandStep& step) {
             // Built on the stack because it is needed only for the length of Perform. The flags
             // are Black and White, as in the four ComputerPlays rows.
             ComputerPlayerCmd command(&ui, BoolArg(step, 0), BoolArg(step, 1));
             ui.Perform(command);
         }},
        {HandlerKey::OnTabColor,
         [](UserInterface& ui, const CommandStep& step) {
             // The colour is a full 32-bit value, so it is cast from the 64-bit argument itself.
             // The tab index comes first. at() throws if the colour is missing.
             TabColorCmd command(&ui, step.Arg(0), static_cast<uint32_t>(step.args.at(1)));
             ui.Perform(command);
         }},
        {HandlerKey::OnRefreshPlayers,
         [](UserInterface& ui, const CommandStep&) {
             // Without a connected server the command quietly does nothing. The same holds for
             // refreshing both lists below.
             if (IGSConnection* server = ConnectedServer(ui))
                 server->SendCommand(WideString(u"user"), false);
         }},
        {HandlerKey::OnRefreshGamesAndPlayers,
         [](UserInterface& ui, const CommandStep&) {
             if (IGSConnection* server = ConnectedServer(ui))
                 server->RequestLists();
         }},
    };
    return handlers;
}

} // namespace

// Gives other parts of the program the address behind the Help command, so that it is written down
// in one place. The characters are a literal and need no freeing.
const char16_t* HelpPageAddress()
{
    return Address(HandlerKey::OnHelp);
}

// Same arrangement as HelpPageAddress, for the product site; the key has an entry in the table, so
// the result is not null.
const char16_t* ProductSiteAddress()
{
    return Address(HandlerKey::OnWebLinkProductSite);
}

// Creates the command for a step without performing it; the caller owns the result. Null means
// that no factory is registered, which callers have to check. Toggles are looked up by option
// number, because they share a single class value and could not be told apart in Factories().
std::unique_ptr<Command> BuildCommand(UserInterface& ui, const CommandStep& step)
{
    if (step.command == CommandClass::OptionOnOffCmd)
        return BuildFrom(OptionToggles(), step.option, ui, step);
    return BuildFrom(Factories(), step.command, ui, step);
}

// Offers the step to the groups one after the other. The first group that knows the key runs it
// and returns true, which stops the search, so a key claimed by two groups would reach only the
// earlier one. The table of window-free handlers comes last. False means that nobody ran the step,
// and ExecuteCommand then shows its message.
bool CommandHandlers::RunHandler(UserInterface& ui, const CommandStep& step)
{
    if (RunListHandler(*this, ui, step) || RunGameDialogHandler(ui, step) ||
        RunTranslationHandler(*this, ui, step) || RunToolHandler(*this, ui, step) ||
        RunCollectionHandler(*this, ui, step) || RunServerHandler(*this, ui, step))
        return true;
    const auto& handlers = WindowFreeHandlers();
    auto found = handlers.find(step.handler);
    if (found == handlers.end())
        return false;
    found->second(ui, step);
    return true;
}

// Answers whether RunHandler would find someone for the key, without running anything. It asks the
// same six groups and the same table, so a group added there has to be added here too, or the two
// will disagree.
bool CommandHandlers::HasHandler(HandlerKey handler) const
{
    return IsListHandler(handler) || IsGameDialogHandler(handler) || IsTranslationHandler(handler) ||
           IsToolHandler(handler) || IsCollectionHandler(handler) || IsServerHandler(handler) ||
           WindowFreeHandlers().count(handler) != 0;
}

// Gives no progress window whatever the argument, so code that asks for one must be able to work
// with null.
std::unique_ptr<FileProgressDialog> CommandHandlers::MakeProgress(int)
{
    return nullptr;
}
