// The command-id table of the main window and the step runner.

#include "app/CommandDispatcher.h"

#include "app/CommandTables.h"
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
#include "commands/ProblemCommands.h"
#include "commands/TreeEditCommands.h"
#include "commands/UserInterface.h"
#include "foundation/Options.h"
#include "foundation/Translation.h"
#include "records/Property.h"

#include <functional>
#include <initializer_list>
#include <map>

namespace {

class PlanBuilder
{
public:
    CommandPlan plan;

    PlanBuilder& Cmd(const char* name, std::initializer_list<int64_t> args = {})
    {
        return Add(CommandStep::Kind::Command, name, args);
    }
    PlanBuilder& Handler(const char* name, std::initializer_list<int64_t> args = {})
    {
        return Add(CommandStep::Kind::Handler, name, args);
    }
    PlanBuilder& Text(const WideString& text)
    {
        plan.steps.back().text = text;
        return *this;
    }
    // A toggle of option n.
    PlanBuilder& Option(int n, std::initializer_list<int64_t> args = {})
    {
        std::string name = "OptionOnOffCmd<" + std::to_string(n) + ">";
        plan.steps.push_back({CommandStep::Kind::Command, std::move(name), args, {}, nullptr});
        return *this;
    }

private:
    PlanBuilder& Add(CommandStep::Kind kind, const char* name, std::initializer_list<int64_t> args)
    {
        plan.steps.push_back({kind, name, args, {}, nullptr});
        return *this;
    }
};

int64_t Flag(bool on)
{
    return on ? 1 : 0;
}

bool ShowEndFlag()
{
    return GetOption(Opt::ShowEndOfGame) != 0;
}

// The label of an id as a popup shows it: the text before its first line feed, without its
// mnemonic mark.
WideString PlainLabel(int id)
{
    WideString label;
    label.LoadString(id);
    const int lineFeed = label.Find(u'\n');
    if (lineFeed >= 0)
        label.Delete(lineFeed, label.Length() - lineFeed);
    label.ApplyMnemonicSuffix(true);
    return label;
}

// The move number that placed the stone at point, asked of a go-to-move command that is never
// performed.
int MoveNumberAtPoint(UserInterface& ui, int point)
{
    GoToMoveCmd ask(&ui, point, true);
    return ask.GetMoveNumber(nullptr, nullptr);
}

bool IsIn(int id, std::initializer_list<int> ids)
{
    for (int one : ids)
        if (one == id)
            return true;
    return false;
}

// Ids 4072-4443. False when the id has no row.
bool ResolveBoardAndGameId(UserInterface& ui, CommandHandlers& handlers, int id, bool shift,
                           PlanBuilder& b)
{
    const CommandContext context = GetCommandContext();
    const int point = context.item;

    // Game tree editing
    switch (id) {
    case 4072: b.Handler("OnGameInfo", {0}); return true;
    case 4298: b.Handler("OnGameInfo", {1}); return true;
    case 4301: b.Handler("OnGameInfo", {2}); return true;
    case 4073: b.Cmd("DeleteMoveCmd"); return true;
    case 4074: case 4075: b.Cmd("InsertMoveCmd", {id - 4073}); return true;
    case 4076: b.Handler("OnNodeName"); return true;
    case 4077: b.Cmd("MakeMainBranchCmd", {0}); return true;
    case 4264: b.Cmd("MakeMainBranchCmd", {1}); return true;
    case 4078: b.Cmd("CountNodesCmd"); return true;
    case 4145: b.Cmd("DeleteLastMoveCmd"); return true;
    case 4155: b.Handler("OnInsertNode"); return true;
    case 4171: b.Cmd("DeleteAllMarksCmd", {0}); return true;
    case 4368: b.Cmd("DeleteAllMarksCmd", {1}); return true;
    case 4251: b.Handler("OnDeleteProperties"); return true;
    case 4265: b.Cmd("DeleteNodesCmd", {2}); return true;
    case 4266: b.Handler("OnDeleteNodes"); return true;
    case 4250: b.Handler("RevertSelectedFiles"); return true;
    case 4307: b.Handler("CopyNodePath"); return true;
    case 4199: b.Cmd("RotateGameCmd", {6}); return true;
    case 4200: b.Cmd("RotateGameCmd", {3}); return true;
    case 4201: b.Cmd("RotateGameCmd", {5}); return true;
    case 4202: b.Cmd("RotateGameCmd", {4}); return true;
    case 4203: b.Cmd("RotateGameCmd", {2}); return true;
    case 4358: b.Cmd("SwitchColorsCmd"); return true;
    default: break;
    }

    // Navigation and finding
    if ((id >= 4086 && id <= 4095) || id == 4098 || id == 4099 || id == 4356) {
        b.Cmd("GoInDirectionCmd", {GetCommandDirection(ui, id)});
        return true;
    }
    if (IsIn(id, {4175, 4176, 4177, 4179, 4180, 4181, 4182, 4183, 4184, 4185, 4186, 4187, 4188,
                  4189, 4190, 4191, 4196, 4225, 4243, 4246, 4304, 4306, 4321, 4322})) {
        WideString text(u" ");
        text += PlainLabel(id);
        b.Handler("OnFindProperty", {GetFindPropertyOfCommand(ui, id)}).Text(text);
        return true;
    }
    switch (id) {
    case 4096: b.Cmd("FindAgainCmd", {1}); return true;
    case 4097: b.Cmd("FindAgainCmd", {0}); return true;
    case 4331: b.Cmd("UndoGoToCmd"); return true;
    case 4332: b.Cmd("RedoGoToCmd"); return true;
    case 4223: b.Cmd("GoToMoveCmd", {point, 1}); return true;
    case 4385: b.Cmd("GoToNextGameCmd", {1, Flag(ShowEndFlag()), 0}); return true;
    case 4386: b.Cmd("GoToNextGameCmd", {0, Flag(ShowEndFlag()), 0}); return true;
    case 4436:
        if (GamesArray* games = handlers.GamesListArray()) {
            b.Cmd("GoToGameCmd", {context.item, Flag(ShowEndFlag()), 0});
            b.plan.steps.back().games = games;
        }
        return true;
    case 4085: case 4178: b.Handler("OnFind", {1}); return true;
    case 4173: b.Handler("OnFind", {0}); return true;
    case 4195: b.Cmd("FindAllCmd"); return true;
    case 4193: b.Option(194); return true;
    case 4323: b.Cmd("FindWhereCmd"); return true;
    case 4277: b.Cmd("FindInWholeTreeCmd"); return true;
    case 4273: b.Cmd("FindOnMainLineCmd"); return true;
    case 4274: b.Cmd("FindInVariationsCmd"); return true;
    case 4268: b.Option(200); return true;
    case 4237: b.Cmd("FindAllGamesCmd"); return true;
    case 4244: b.Handler("OnLimitRangeOfMoveNumbers"); return true;
    default: break;
    }

    // Play
    switch (id) {
    case 4079: b.Cmd("ResumePlayCmd", {Flag(ui.GetCurrentTabKind() == TabKind::Tourney)}); return true;
    case 4080: b.Cmd("PlayPassCmd"); return true;
    case 4081: case 4082: b.Cmd("SetToPlayCmd", {id - 4080}); return true;
    case 4247: b.Cmd("OppToPlayCmd"); return true;
    case 4083: b.Handler("OnResign"); return true;
    case 4084: b.Cmd("StopSearchCmd"); return true;
    case 4149: case 4150: case 4252: b.Handler("OnTimeLeft"); return true;
    case 4253: b.Handler("OnComputerPlays", {0, 0}); return true;
    case 4254: b.Handler("OnComputerPlays", {1, 0}); return true;
    case 4255: b.Handler("OnComputerPlays", {0, 1}); return true;
    case 4256: b.Handler("OnComputerPlays", {1, 1}); return true;
    case 4299: b.Cmd("ToggleComputerPlayerCmd", {1}); return true;
    case 4302: b.Cmd("ToggleComputerPlayerCmd", {2}); return true;
    case 4324: {
        const int colour = ui.Record().GetColorToPlay();
        b.Cmd("PlayMoveCmd", {point, colour, 1, 0, 0});
        return true;
    }
    case 4326: {
        const int colour = ui.Record().GetColorToPlay();
        b.Cmd("PlayMoveCmd", {point, 3 - colour, 0, 0, 1});
        return true;
    }
    case 4296: b.Handler("OnPlayerInfo", {1}); return true;
    case 4297: b.Handler("OnPlayerInfo", {2}); return true;
    default: break;
    }

    // Board marks and annotations
    if ((id >= 4100 && id <= 4112) || id == 4143 || id == 4271 || id == 4272) {
        b.Cmd("SetMouseModeCmd", {GetCommandMouseMode(id)});
        return true;
    }
    if (id >= 4113 && id <= 4136) {
        // Each group of three: the tool button, then its two menu entries.
        static const int properties[] = {102, 103, 97, 98, 99, 100, 94, 92};
        const int group = (id - 4113) / 3;
        const int button = 4113 + 3 * group;
        const int64_t level = id == button ? (shift ? 2 : 0) : id - button;
        b.Cmd("AnnotationCmd", {properties[group], level});
        return true;
    }
    switch (id) {
    case 4156: b.Cmd("SetMouseModeCmd", {ui.GetBoardMarkMode()}); return true;
    case 4144: b.Cmd("SetMouseModeCmd", {ui.GetTerritoryMode()}); return true;
    case 4151: b.Cmd("AnnotationCmd", {104, 0}); return true;
    case 4152: b.Cmd("AnnotationCmd", {105, 0}); return true;
    case 4275: b.Cmd("DeletePropCmd", {101}); return true;
    case 4276: b.Cmd("DeletePropCmd", {96}); return true;
    case 4220: b.Cmd("MarkMoveCmd", {0, point}); return true;
    case 4221: b.Cmd("MarkMoveCmd", {1, point}); return true;
    case 4198: case 4222: b.Cmd("MarkStonesCmd", {point}); return true;
    case 4227: b.Cmd("EditLabelCmd", {point}); return true;
    case 4328: {
        const int number = MoveNumberAtPoint(ui, point);
        if (number != 0) {
            WideString text;
            text.AppendInt(number);
            b.Cmd("TextLabelCmd", {point}).Text(text);
        }
        return true;
    }
    case 4270: b.Cmd("MarkLongestMovesCmd", {GetOption(Opt::NumLongestMoves)}); return true;
    default: break;
    }

    // Display
    switch (id) {
    case 4146: b.Option(0).Handler("CommitLabelEdit"); return true;
    case 4137: b.Option(1).Handler("CommitLabelEdit"); return true;
    case 4138: b.Cmd("SetDisplayModeCmd", {1}); return true;
    case 4263: b.Cmd("SetDisplayModeCmd", {4}); return true;
    case 4140: b.Cmd("SetDisplayModeCmd", {64}); return true;
    case 4363: b.Cmd("SetDisplayModeCmd", {256}); return true;
    case 4292: b.Cmd("SetDisplayModeCmd", {1024}); return true;
    case 4362: b.Cmd("SetDisplayModeCmd", {2048}); return true;
    case 4139: b.Cmd("SetDisplayModeCmd", {128}); return true;
    case 4141: b.Cmd("SetDisplayModeCmd", {16}); return true;
    case 4172: b.Cmd("SetDisplayModeCmd", {512}); return true;
    case 4262: b.Option(27); return true;
    case 4142: b.Cmd("ShowMoveNumberCmd", {-1, 0}); return true;
    case 4205: case 4206: case 4207: case 4208: b.Cmd("ShowMoveNumberCmd", {id - 4205, 0}); return true;
    case 4327: b.Cmd("ShowMoveNumberCmd", {1, 1}); return true;
    case 4267: b.Option(29); return true;
    case 4168: b.Cmd("ShowNextMoveCmd", {0}); return true;
    case 4310: b.Cmd("ShowNextMoveCmd", {1}); return true;
    case 4309: b.Cmd("ShowNextMoveCmd", {2}); return true;
    case 4311: b.Cmd("ShowNextMoveCmd", {3}); return true;
    case 4312: b.Cmd("GuessNextMoveCmd"); return true;
    case 4337: b.Option(35); return true;
    case 4169: b.Option(19); return true;
    case 4224: b.Cmd("PartialBoardCmd", {0}); return true;
    case 4238: b.Option(178, {1, 0}); return true;
    case 4261: b.Option(178, {1, 1}); return true;
    case 4226: b.Handler("OnMarkupStyle"); return true;
    case 4170: b.Handler("OnBoardGraphics"); return true;
    case 4335: b.Handler("OnFonts"); return true;
    case 4316: b.Handler("FocusBoard"); return true;
    case 4317: b.Handler("FocusComment"); return true;
    case 4313: b.Handler("FocusFiles"); return true;
    case 4318: b.Handler("FocusGames"); return true;
    case 4314: b.Handler("FocusPlayers"); return true;
    case 4315: b.Handler("FocusMoveTree"); return true;
    case 4319: b.Handler("FocusInput"); return true;
    case 4308: b.Handler("FocusQuickFilter"); return true;
    default: break;
    }

    // Automatic replay, engine and analysis, diagrams
    switch (id) {
    case 4162: b.Cmd("AutoReplayCmd"); return true;
    case 4163: b.Cmd("AutoSpeedCmd", {0}); return true;
    case 4164: b.Cmd("AutoSpeedCmd", {1}); return true;
    case 4165: b.Cmd("AutoSpeedCmd", {2}); return true;
    case 4167: b.Cmd("AutoSpeedCmd", {-1}); return true;
    case 4166: b.Cmd("AutoSpeedCmd", {3}); return true;
    case 4293: b.Option(185); return true;
    case 4294: b.Option(186); return true;
    case 4153: b.Cmd("AnalyzePositionCmd", {0}); return true;
    case 4157: b.Cmd("AnalyzePositionCmd", {1}); return true;
    case 4380: b.Handler("OnAnalyzeGame"); return true;
    case 4154: b.Cmd("PlayOneMoveCmd", {0}); return true;
    case 4160: case 4211: case 4212: case 4214:
        b.Cmd("ShowPaneCmd", {128, 1}).Cmd("TacticsProblemCmd", {GetTacticsKindOfCommand(id)});
        return true;
    case 4158: b.Handler("OnComputerTourney"); return true;
    case 4383: b.Handler("OnPerformanceCheck", {0}); return true;
    case 4333: b.Handler("OnTestCrash"); return true;
    case 4230: b.Handler("OnInsertDiagram", {0}); return true;
    case 4228: b.Handler("OnInsertDiagram", {1}); return true;
    case 4231: b.Cmd("AdjustDiagramCmd", {1, -1}); return true;
    case 4232: b.Cmd("AdjustDiagramCmd", {1, 1}); return true;
    case 4233: b.Cmd("AdjustDiagramCmd", {0, -1}); return true;
    case 4234: b.Cmd("AdjustDiagramCmd", {0, 1}); return true;
    case 4236: b.Cmd("FindDiagramCmd", {1}); return true;
    case 4235: b.Cmd("FindDiagramCmd", {0}); return true;
    case 4269: b.Handler("OnExportDiagrams"); return true;
    case 4159: b.Handler("OnExportGameList"); return true;
    default: break;
    }

    // Problems and guessing, lists and files, other
    switch (id) {
    case 4365: case 4367: b.Cmd("SolveProblemsCmd", {0}); return true;
    case 4375: b.Option(272); return true;
    case 4378: b.Option(273); return true;
    case 4379: b.Option(274); return true;
    case 4373: b.Option(268); return true;
    case 4377: b.Option(271); return true;
    case 4374: b.Option(269); return true;
    case 4372: b.Option(270); return true;
    case 4355: b.Cmd("NextProblemCmd"); return true;
    case 4357: b.Cmd("BackToChoiceCmd"); return true;
    case 4359: b.Cmd("ReplaySolutionCmd"); return true;
    case 4376: b.Cmd("ResetProblemsCmd"); return true;
    case 4387: b.Cmd("ResetGuessCmd"); return true;
    case 4388: b.Option(281); return true;
    case 4389: b.Option(282); return true;
    case 4437: b.Cmd("DeleteGameCmd"); return true;
    case 4438: b.Cmd("MarkGameCmd", {94}); return true;
    case 4439: b.Cmd("MarkGameCmd", {92}); return true;
    case 4443: b.Cmd("MarkGameCmd", {0}); return true;
    case 4440: b.Handler("OnFilterByPlayers"); return true;
    case 4257: b.Cmd("LibShowContextCmd"); return true;
    case 4258: b.Cmd("LibSortByContextCmd"); return true;
    case 4215: b.Handler("OnAddToCollection"); return true;
    case 4249: b.Handler("OnLibrarySettings"); return true;
    case 4320: b.Handler("OnOpenFolder", {0}); return true;
    case 4441: b.Handler("OnOpen", {1}); return true;
    case 4248: b.Handler("SaveFileAs", {-1, 1}); return true;
    case 4219: b.Handler("OnOptions"); return true;
    case 4204: b.Handler("OnWebLinkProductSite"); return true;
    case 4325: b.Handler("OnWebLinkGoLinks"); return true;
    default: break;
    }
    // Text fields and drop-down buttons of the tool bands: accepted, nothing done.
    return IsIn(id, {4147, 4148, 4209, 4210, 4300, 4303, 4391, 4395, 4396, 4397, 4398});
}

// Ids 4450-4931. False when the id has no row.
bool ResolveListAndFileId(UserInterface& ui, CommandHandlers& handlers, int id, bool fromAccelerator,
                          PlanBuilder& b)
{
    const CommandContext context = GetCommandContext();
    const int column = context.item;
    const bool onTab = context.kind == ContextKind::GamesTab;

    // List columns: games list (1), players list (11), files list (7).
    const int listKind = id >= 4450 && id <= 4477 ? 1
                       : (id >= 4560 && id <= 4575) || (id >= 4583 && id <= 4589) ? 11
                       : id >= 4576 && id <= 4582 ? 7 : 0;
    if (listKind != 0) {
        const int code = GetColumnPropertyOfCommand(id);
        b.Handler("OnToggleColumn", {code, listKind, column, 0}).Text(PropertyName(code));
        return true;
    }
    switch (id) {
    case 4478: b.Handler("OnPlayers"); return true;
    case 4479: b.Handler("OnRanks"); return true;
    case 4481: b.Handler("OnAddColumn", {column, 1}); return true;
    case 4480: b.Handler("OnCloseColumn", {column, 1}); return true;
    case 4483: b.Handler("OnCloseColumn", {column, 11}); return true;
    case 4485: b.Handler("OnCloseColumn", {column, 7}); return true;
    case 4482: b.Handler("OnRenameColumn", {column, 1}); return true;
    case 4484: b.Handler("OnRenameColumn", {column, 11}); return true;
    case 4486: b.Handler("OnRenameColumn", {column, 7}); return true;
    default: break;
    }

    // Library matching and filters
    if (id >= CommandRange::FirstNamedFilter && id <= CommandRange::LastNamedFilter) {
        b.Cmd("NamedGameFilterCmd", {id - CommandRange::FirstNamedFilter});
        return true;
    }
    const int selected = handlers.SelectedPlayer();
    switch (id) {
    case 4503: case 4504:
        // The pattern-matching band comes into view, unless a key asked for the matching.
        if (!fromAccelerator)
            b.Handler("ToggleToolBand", {19});
        b.Cmd("LibraryJosekiCmd", {id - 4503});
        return true;
    case 4489: b.Cmd("LibraryJosekiCmd", {2}); return true;
    case 4498: b.Cmd("LibraryJosekiCmd", {3}); return true;
    case 4490: case 4491: case 4492: case 4493: b.Cmd("LibraryJosekiCmd", {id - 4486}); return true;
    case 4499: b.Cmd("MarkJosekiCmd"); return true;
    case 4500: b.Cmd("ClearSelectedCmd"); return true;
    case 4505: b.Cmd("JosekiCornerCmd", {context.item}); return true;
    case 4508: b.Cmd("LibFollowUpMovesCmd"); return true;
    case 4509: b.Cmd("UseFilteredGamesCmd"); return true;
    case 4543: b.Handler("OnFilterGames"); return true;
    case 4544: b.Handler("OnFilterGamesDialog"); return true;
    case 4512: b.Cmd("FilterPlayerCmd"); return true;
    case 4542:
        if (context.item != -1) {
            WideString name = handlers.PlayerNameAt(context.item);
            if (name.Length() > 0) {
                TranslateGameInfo(name, true);
                b.Cmd("FilterPlayerCmd").Text(name);
            }
        }
        return true;
    default: break;
    }

    // Go server
    if (id >= CommandRange::FirstServer && id <= CommandRange::LastServer) {
        b.Cmd("GoServerDefaultCmd", {id - CommandRange::FirstServer, 1});
        return true;
    }
    switch (id) {
    case 4615: b.Cmd("ConnectIGSCmd"); return true;
    case 4617: b.Handler("OnGoServerSettings"); return true;
    case 4618: b.Cmd("IGSAvailabilityCmd", {1}); return true;
    case 4620: b.Cmd("IGSAvailabilityCmd", {2}); return true;
    case 4619: b.Cmd("IGSAvailabilityCmd", {3}); return true;
    case 4621: b.Handler("OnShowTerminalWindow"); return true;
    case 4622: b.Handler("OnPlayerInfo", {0}); return true;
    case 4612: b.Cmd("IGSInputModeCmd", {2}); return true;
    case 4614: b.Cmd("IGSInputModeCmd", {3}); return true;
    case 4611:
        if (handlers.PlayersPaneHasFocus() && selected >= 0)
            b.Cmd("ChatPlayerCmd", {selected});
        b.Handler("OnChatPlayer", {1});
        return true;
    case 4839: b.Handler("OnChatPlayer", {0}); return true;
    case 4809:
        if (selected >= 0)
            b.Cmd("ChatPlayerCmd", {selected});
        return true;
    case 4552:
        if (selected >= 0)
            b.Cmd("ObservePlayerCmd", {selected});
        return true;
    case 4518: b.Cmd("ObserveGameCmd"); return true;
    case 4610: b.Handler("OnMatchRequest"); return true;
    case 4510: b.Cmd("FilterAvailCmd"); return true;
    case 4511: b.Cmd("FilterStrengthCmd"); return true;
    case 4513: b.Cmd("FilterFriendsCmd"); return true;
    case 4550: b.Handler("OnRefreshPlayers"); return true;
    case 4551: b.Handler("OnRefreshGamesAndPlayers"); return true;
    case 4553: b.Option(21); return true;
    case 4605: b.Handler("OnAdjourn"); return true;
    case 4627: b.Cmd("ScoringDoneCmd"); return true;
    case 4628: b.Cmd("ScoringUndoCmd"); return true;
    case 4629: b.Cmd("PlayingUndoCmd"); return true;
    default: break;
    }

    // Games tabs, panes and windows
    if (id >= CommandRange::FirstTabColor && id <= CommandRange::LastTabColor) {
        if (onTab)
            b.Handler("OnTabColor", {context.item, GetTabColorOfCommand(id)});
        return true;
    }
    switch (id) {
    case 4537: b.Handler("OnNewTab"); return true;
    case 4538:
        if (onTab)
            b.Handler("OnTabOptions", {context.item});
        return true;
    case 4539:
        if (onTab)
            b.Handler("OnCloseTab", {context.item});
        return true;
    case 4545: b.Cmd("ShowPaneCmd", {8, 0}); return true;
    case 4546: b.Cmd("ShowPaneCmd", {16, 0}); return true;
    case 4547: b.Cmd("ShowPaneCmd", {32, 0}); return true;
    case 4554: b.Cmd("ShowPaneCmd", {64, 0}); return true;
    case 4555: b.Cmd("ShowPaneCmd", {128, 0}); return true;
    case 4556: b.Cmd("ShowPaneCmd", {32768, 0}); return true;
    case 4557: b.Cmd("ShowPaneCmd", {2048, 0}); return true;
    case 4558: b.Cmd("ShowPaneCmd", {256, 0}); return true;
    case 4548: b.Cmd("ShowPaneCmd", {8192, 0}); return true;
    case 4810: b.Option(31); return true;
    case 4811: b.Option(32); return true;
    case 4812: b.Option(33); return true;
    case 4813: b.Option(34); return true;
    case 4814: b.Handler("OnMaximizeBoard"); return true;
    case 4532: b.Handler("OnNewBoardWindow"); return true;
    default: break;
    }

    // Files, edit and play
    switch (id) {
    case 4800: b.Handler("OnNewGame"); return true;
    case 4801: b.Cmd("NewFileCmd"); return true;
    case 4910: b.Handler("OnOpen", {0}); return true;
    case 4535: case 4907: b.Handler("CloseSelectedFiles"); return true;
    case 4536: b.Handler("SaveCollection"); return true;
    case 4911: b.Handler("OnSave"); return true;
    case 4912: b.Handler("SaveFileAs", {-1, 0}); return true;
    case 4517: b.Handler("SaveFileAs", {-1, 1}); return true;
    case 4805: b.Handler("OnAssignUniqueGameIDs"); return true;
    case 4919: b.Cmd("EditUndoCmd"); return true;
    case 4921: b.Cmd("EditCutCmd"); return true;
    case 4922: b.Cmd("EditCopyCmd"); return true;
    case 4923: b.Cmd("EditPasteCmd"); return true;
    case 4924: b.Cmd("EditClearCmd"); return true;
    case 4926: b.Cmd("EditSelectAllCmd"); return true;
    case 4927: b.Cmd("EditCopyASCIICmd"); return true;
    case 4930: b.Cmd("PlayOneMoveCmd", {1}); return true;
    case 4931: b.Cmd("SetMouseModeCmd", {10}); return true;
    case 4806: b.Handler("ClearCache"); return true;
    default: break;
    }

    // Languages and translation. Indexes 1-3, 15, 26 and 28 have no language.
    const auto isLanguageIndex = [](int n) {
        return n == 0 || (n >= 4 && n <= 14) || (n >= 16 && n <= 25) || n == 27 || n >= 29;
    };
    if (id >= CommandRange::FirstLanguage && id <= CommandRange::LastLanguage) {
        const int n = id - CommandRange::FirstLanguage;
        if (!isLanguageIndex(n))
            return false;
        b.Handler("SetLanguage", {n});
        return true;
    }
    if (id >= CommandRange::FirstTranslationLanguage && id <= CommandRange::LastTranslationLanguage) {
        const int n = id - CommandRange::FirstTranslationLanguage;
        if (!isLanguageIndex(n))
            return false;
        b.Handler("OnTranslationLanguage", {n});
        return true;
    }
    switch (id) {
    case 4824: b.Handler("OnLanguage"); return true;
    case 4826: b.Handler("OnTranslate"); return true;
    case 4825: b.Handler("OnEditTranslation"); return true;
    case 4827: b.Handler("OnSaveTranslation"); return true;
    case 4828: b.Handler("OnNewTextElement"); return true;
    case 4831: b.Handler("OnDeleteTextElement"); return true;
    case 4830: b.Handler("OnMergeTranslations"); return true;
    case 4841: b.Handler("OnAcceptAllChanges"); return true;
    case 4840: b.Handler("OnRejectAllChanges"); return true;
    case 4832: b.Handler("OnAcceptChange", {1}); return true;
    case 4833: b.Handler("OnAcceptChange", {0}); return true;
    case 4835: b.Handler("OnGoToNextConflict"); return true;
    case 4836: b.Handler("OnFindText", {0}); return true;
    case 4837: b.Handler("OnFindText", {1}).Text(GetStringOption(Opt::TransFindText)); return true;
    case 4838: b.Handler("OnFindText", {0}).Text(GetStringOption(Opt::TransFindText)); return true;
    case 4843: b.Handler("OnMoveTextElement", {1}); return true;
    case 4844: b.Handler("OnMoveTextElement", {0}); return true;
    case 4834: b.Handler("OnExportChanges"); return true;
    case 4842: b.Handler("OnExportTranslation"); return true;
    case 4845: b.Cmd("CheckTranslateTextCmd"); return true;
    default: break;
    }

    // Help and web links
    switch (id) {
    case 4916: b.Handler("OnAbout"); return true;
    case 4918: b.Handler("OnHelp"); return true;
    case 4808: b.Handler("OnMoreOptions"); return true;
    case 4822: b.Handler("OnContactSupport"); return true;
    case 4821: b.Handler("OnWebLinkDiscussionGroup"); return true;
    case 4601: b.Handler("OnWebLinkGoWiki"); return true;
    case 4606: b.Handler("OnWebLinkDiscussions"); return true;
    case 4602: b.Handler("OnWebLinkGoAssociation", {9}); return true;
    case 4603: b.Handler("OnWebLinkGoAssociation", {17}); return true;
    case 4604: b.Handler("OnWebLinkGoAssociation", {18}); return true;
    default: break;
    }
    // A text field and a drop-down button of the tool bands: accepted, nothing done.
    (void)ui;
    return id == 4501 || id == 4829;
}

std::string DescribeText(const WideString& text)
{
    std::string out = "\"";
    for (int i = 0; i < text.Length(); ++i) {
        const char16_t unit = text[i];
        out += unit < 128 ? static_cast<char>(unit) : '?';
    }
    return out + "\"";
}

} // namespace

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
        if (!first)
            out += ", ";
        out += DescribeText(text);
    }
    return out + ')';
}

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

CommandPlan ResolveCommandId(UserInterface& ui, CommandHandlers& handlers, int id, bool shiftDown,
                             bool fromAccelerator)
{
    PlanBuilder b;
    if (id >= 4072 && id <= 4443)
        b.plan.handled = ResolveBoardAndGameId(ui, handlers, id, shiftDown, b);
    else if (id >= 4450 && id <= 4931)
        b.plan.handled = ResolveListAndFileId(ui, handlers, id, fromAccelerator, b);
    else if (id >= CommandRange::FirstCannedComment && id <= CommandRange::LastCannedComment) {
        b.plan.handled = true;
        if (ui.GetCurrentGame())
            b.Handler("InsertCannedComment", {id});
    }
    if (!b.plan.handled)
        b.plan.steps.clear();
    return std::move(b.plan);
}

void ShowNotYetImplemented(UserInterface& ui, const CommandStep& step)
{
    std::string text = step.name;
    if (step.kind == CommandStep::Kind::Command)
        text += "::Perform";
    text += ": Not Yet Implemented";
    WideString message;
    for (char c : text)
        message += static_cast<char16_t>(c);
    ui.ShowMessageText(message, MsgBox::ErrorIcon);
}

bool ExecuteCommand(UserInterface& ui, CommandHandlers& handlers, int id, bool shiftDown,
                    bool fromAccelerator)
{
    const CommandPlan plan = ResolveCommandId(ui, handlers, id, shiftDown, fromAccelerator);
    if (!plan.handled)
        return false;
    for (const CommandStep& step : plan.steps) {
        if (step.kind == CommandStep::Kind::Handler) {
            if (!handlers.RunHandler(ui, step))
                ShowNotYetImplemented(ui, step);
            continue;
        }
        std::unique_ptr<Command> command = BuildCommand(ui, step);
        if (command)
            ui.Perform(*command);
        else
            ShowNotYetImplemented(ui, step);
    }
    ResetCommandContext();
    return true;
}

namespace {

using CommandFactory = std::function<std::unique_ptr<Command>(UserInterface&, const CommandStep&)>;

template <class T, class... Args>
std::unique_ptr<Command> Make(UserInterface& ui, Args&&... args)
{
    return std::make_unique<T>(&ui, std::forward<Args>(args)...);
}

int Arg(const CommandStep& step, size_t i)
{
    return i < step.args.size() ? static_cast<int>(step.args[i]) : 0;
}

bool BoolArg(const CommandStep& step, size_t i)
{
    return Arg(step, i) != 0;
}

template <int N>
void AddOptionFactory(std::map<std::string, CommandFactory>& factories)
{
    factories["OptionOnOffCmd<" + std::to_string(N) + ">"] = [](UserInterface& ui, const CommandStep& s) {
        return Make<OptionOnOffCmd<N>>(ui, BoolArg(s, 0), BoolArg(s, 1));
    };
}

template <int... N>
void AddOptionFactories(std::map<std::string, CommandFactory>& factories)
{
    (AddOptionFactory<N>(factories), ...);
}

// The command classes that exist, by name. A name missing here is a command still to come.
const std::map<std::string, CommandFactory>& Factories()
{
    static const std::map<std::string, CommandFactory> factories = [] {
        std::map<std::string, CommandFactory> f;
        using S = const CommandStep&;
        using U = UserInterface&;
        f["DeleteMoveCmd"] = [](U ui, S) { return Make<DeleteMoveCmd>(ui); };
        f["InsertMoveCmd"] = [](U ui, S s) { return Make<InsertMoveCmd>(ui, Arg(s, 0)); };
        f["MakeMainBranchCmd"] = [](U ui, S s) { return Make<MakeMainBranchCmd>(ui, BoolArg(s, 0)); };
        f["CountNodesCmd"] = [](U ui, S) { return Make<CountNodesCmd>(ui); };
        f["DeleteLastMoveCmd"] = [](U ui, S) { return Make<DeleteLastMoveCmd>(ui); };
        f["DeleteAllMarksCmd"] = [](U ui, S s) { return Make<DeleteAllMarksCmd>(ui, BoolArg(s, 0)); };
        f["DeleteNodesCmd"] = [](U ui, S s) { return Make<DeleteNodesCmd>(ui, Arg(s, 0)); };
        f["RotateGameCmd"] = [](U ui, S s) { return Make<RotateGameCmd>(ui, Arg(s, 0)); };
        f["SwitchColorsCmd"] = [](U ui, S) { return Make<SwitchColorsCmd>(ui); };
        f["GoInDirectionCmd"] = [](U ui, S s) { return Make<GoInDirectionCmd>(ui, Arg(s, 0)); };
        f["FindAgainCmd"] = [](U ui, S s) { return Make<FindAgainCmd>(ui, BoolArg(s, 0)); };
        f["UndoGoToCmd"] = [](U ui, S) { return Make<UndoGoToCmd>(ui); };
        f["RedoGoToCmd"] = [](U ui, S) { return Make<RedoGoToCmd>(ui); };
        f["GoToMoveCmd"] = [](U ui, S s) { return Make<GoToMoveCmd>(ui, Arg(s, 0), BoolArg(s, 1)); };
        f["GoToNextGameCmd"] = [](U ui, S s) {
            return Make<GoToNextGameCmd>(ui, BoolArg(s, 0), BoolArg(s, 1), BoolArg(s, 2));
        };
        f["GoToGameCmd"] = [](U ui, S s) {
            return Make<GoToGameCmd>(ui, s.games, Arg(s, 0), BoolArg(s, 1), BoolArg(s, 2));
        };
        f["FindAllCmd"] = [](U ui, S) { return Make<FindAllCmd>(ui); };
        f["FindWhereCmd"] = [](U ui, S) { return Make<FindWhereCmd>(ui); };
        f["FindInWholeTreeCmd"] = [](U ui, S) { return Make<FindInWholeTreeCmd>(ui); };
        f["FindOnMainLineCmd"] = [](U ui, S) { return Make<FindOnMainLineCmd>(ui); };
        f["FindInVariationsCmd"] = [](U ui, S) { return Make<FindInVariationsCmd>(ui); };
        f["FindAllGamesCmd"] = [](U ui, S) { return Make<FindAllGamesCmd>(ui); };
        f["SetToPlayCmd"] = [](U ui, S s) { return Make<SetToPlayCmd>(ui, Arg(s, 0)); };
        f["OppToPlayCmd"] = [](U ui, S) { return Make<OppToPlayCmd>(ui); };
        f["SetMouseModeCmd"] = [](U ui, S s) { return Make<SetMouseModeCmd>(ui, Arg(s, 0)); };
        f["DeletePropCmd"] = [](U ui, S s) { return Make<DeletePropCmd>(ui, Arg(s, 0)); };
        f["MarkStonesCmd"] = [](U ui, S s) { return Make<MarkStonesCmd>(ui, Arg(s, 0)); };
        f["EditLabelCmd"] = [](U ui, S s) { return Make<EditLabelCmd>(ui, Arg(s, 0)); };
        f["TextLabelCmd"] = [](U ui, S s) {
            return Make<TextLabelCmd>(ui, Arg(s, 0), ui.GetCurrentGame(), s.text);
        };
        f["SetDisplayModeCmd"] = [](U ui, S s) {
            return Make<SetDisplayModeCmd>(ui, static_cast<uint32_t>(s.args.at(0)));
        };
        f["ShowMoveNumberCmd"] = [](U ui, S s) { return Make<ShowMoveNumberCmd>(ui, Arg(s, 0), BoolArg(s, 1)); };
        f["PartialBoardCmd"] = [](U ui, S s) { return Make<PartialBoardCmd>(ui, BoolArg(s, 0)); };
        f["AutoReplayCmd"] = [](U ui, S) { return Make<AutoReplayCmd>(ui); };
        f["AutoSpeedCmd"] = [](U ui, S s) { return Make<AutoSpeedCmd>(ui, Arg(s, 0)); };
        f["ShowPaneCmd"] = [](U ui, S s) {
            return Make<ShowPaneCmd>(ui, static_cast<uint64_t>(s.args.at(0)), BoolArg(s, 1));
        };
        f["FindDiagramCmd"] = [](U ui, S s) { return Make<FindDiagramCmd>(ui, BoolArg(s, 0)); };
        f["LibShowContextCmd"] = [](U ui, S) { return Make<LibShowContextCmd>(ui); };
        f["LibSortByContextCmd"] = [](U ui, S) { return Make<LibSortByContextCmd>(ui); };
        f["LibFollowUpMovesCmd"] = [](U ui, S) { return Make<LibFollowUpMovesCmd>(ui); };
        f["NewFileCmd"] = [](U ui, S) { return Make<NewFileCmd>(ui); };
        f["EditUndoCmd"] = [](U ui, S) { return Make<EditUndoCmd>(ui); };
        f["EditCutCmd"] = [](U ui, S) { return Make<EditCutCmd>(ui); };
        f["EditCopyCmd"] = [](U ui, S) { return Make<EditCopyCmd>(ui); };
        f["EditPasteCmd"] = [](U ui, S) { return Make<EditPasteCmd>(ui); };
        f["EditClearCmd"] = [](U ui, S) { return Make<EditClearCmd>(ui); };
        f["EditSelectAllCmd"] = [](U ui, S) { return Make<EditSelectAllCmd>(ui); };
        f["EditCopyASCIICmd"] = [](U ui, S) { return Make<EditCopyASCIICmd>(ui); };
        f["AnnotationCmd"] = [](U ui, S s) { return Make<AnnotationCmd>(ui, Arg(s, 0), Arg(s, 1)); };
        f["MarkMoveCmd"] = [](U ui, S s) { return Make<MarkMoveCmd>(ui, BoolArg(s, 0), Arg(s, 1)); };
        f["CheckTranslateTextCmd"] = [](U ui, S) { return Make<CheckTranslateTextCmd>(ui); };
        f["ShowNextMoveCmd"] = [](U ui, S s) { return Make<ShowNextMoveCmd>(ui, Arg(s, 0)); };
        f["GuessNextMoveCmd"] = [](U ui, S) { return Make<GuessNextMoveCmd>(ui); };
        f["ResetGuessCmd"] = [](U ui, S) { return Make<ResetGuessCmd>(ui); };
        f["MarkLongestMovesCmd"] = [](U ui, S s) { return Make<MarkLongestMovesCmd>(ui, Arg(s, 0)); };
        f["PlayMoveCmd"] = [](U ui, S s) {
            return Make<PlayMoveCmd>(ui, Arg(s, 0), Arg(s, 1), BoolArg(s, 2), BoolArg(s, 3), BoolArg(s, 4));
        };
        f["PlayPassCmd"] = [](U ui, S) { return Make<PlayPassCmd>(ui); };
        f["ResignCmd"] = [](U ui, S) { return Make<ResignCmd>(ui); };
        f["AdjournCmd"] = [](U ui, S) { return Make<AdjournCmd>(ui); };
        f["ComputerPlayerCmd"] = [](U ui, S s) { return Make<ComputerPlayerCmd>(ui, BoolArg(s, 0), BoolArg(s, 1)); };
        f["ToggleComputerPlayerCmd"] = [](U ui, S s) { return Make<ToggleComputerPlayerCmd>(ui, Arg(s, 0)); };
        f["ResumePlayCmd"] = [](U ui, S s) { return Make<ResumePlayCmd>(ui, BoolArg(s, 0)); };
        f["SetTimeLeftCmd"] = [](U ui, S s) {
            return Make<SetTimeLeftCmd>(ui, Arg(s, 0), Arg(s, 1), Arg(s, 2), Arg(s, 3));
        };
        f["ScoringDoneCmd"] = [](U ui, S) { return Make<ScoringDoneCmd>(ui); };
        f["ScoringUndoCmd"] = [](U ui, S) { return Make<ScoringUndoCmd>(ui); };
        f["PlayingUndoCmd"] = [](U ui, S) { return Make<PlayingUndoCmd>(ui); };
        f["StopSearchCmd"] = [](U ui, S) { return Make<StopSearchCmd>(ui); };
        f["SolveProblemsCmd"] = [](U ui, S s) { return Make<SolveProblemsCmd>(ui, BoolArg(s, 0)); };
        f["NextProblemCmd"] = [](U ui, S) { return Make<NextProblemCmd>(ui); };
        f["ResetProblemsCmd"] = [](U ui, S) { return Make<ResetProblemsCmd>(ui); };
        f["BackToChoiceCmd"] = [](U ui, S) { return Make<BackToChoiceCmd>(ui); };
        f["ReplaySolutionCmd"] = [](U ui, S) { return Make<ReplaySolutionCmd>(ui); };
        f["DeleteGameCmd"] = [](U ui, S) { return Make<DeleteGameCmd>(ui); };
        f["MarkGameCmd"] = [](U ui, S s) { return Make<MarkGameCmd>(ui, -1, Arg(s, 0)); };
        f["FilterGamesCmd"] = [](U ui, S s) { return Make<FilterGamesCmd>(ui, BoolArg(s, 0), BoolArg(s, 1)); };
        f["QuickFilterCmd"] = [](U ui, S s) { return Make<QuickFilterCmd>(ui, s.text); };
        f["FilterPlayerCmd"] = [](U ui, S s) { return Make<FilterPlayerCmd>(ui, s.text); };
        f["NamedGameFilterCmd"] = [](U ui, S s) { return Make<NamedGameFilterCmd>(ui, Arg(s, 0)); };
        f["UseFilteredGamesCmd"] = [](U ui, S) { return Make<UseFilteredGamesCmd>(ui); };
        f["DeleteTabCmd"] = [](U ui, S s) { return Make<DeleteTabCmd>(ui, Arg(s, 0)); };
        f["AddTabCmd"] = [](U ui, S s) { return Make<AddTabCmd>(ui, Arg(s, 0), s.text); };
        f["AdjustDiagramCmd"] = [](U ui, S s) { return Make<AdjustDiagramCmd>(ui, BoolArg(s, 0), Arg(s, 1)); };
        AddOptionFactories<0, 1, 19, 21, 27, 29, 31, 32, 33, 34, 35, 178, 185, 186, 194, 200, 268,
                           269, 270, 271, 272, 273, 274, 281, 282>(f);
        return f;
    }();
    return factories;
}

const char16_t* Address(const char* name)
{
    struct Link
    {
        const char* handler;
        const char16_t* address;
    };
    static const Link links[] = {
        {"OnHelp", u"https://www.mivorel.org/help/"},
        {"OnWebLinkProductSite", u"https://www.mivorel.org/"},
        {"OnWebLinkDiscussionGroup", u"https://support.mivorel.org/?mivorel"},
        {"OnWebLinkGoLinks", u"https://www.mivorel.org/links.htm"},
        {"OnWebLinkGoWiki", u"https://senseis.xmp.net/"},
        {"OnWebLinkDiscussions", u"https://www.lifein19x19.com/"},
    };
    for (const Link& link : links)
        if (std::string(link.handler) == name)
            return link.address;
    return nullptr;
}

const char16_t* GoAssociationAddress(int language)
{
    if (language == 17)
        return u"https://www.nihonkiin.or.jp/";
    if (language == 18)
        return u"https://www.baduk.or.kr/";
    return u"https://www.usgo.org/";
}

// Asks question; on Yes performs the command step named.
void ConfirmAndPerform(UserInterface& ui, int question, const char* command)
{
    if (ui.ShowMessage(question, MsgBox::YesNoQuestion) != MsgBox::Yes)
        return;
    CommandStep step;
    step.name = command;
    std::unique_ptr<Command> built = BuildCommand(ui, step);
    if (built)
        ui.Perform(*built);
    else
        ShowNotYetImplemented(ui, step);
}

} // namespace

const char16_t* HelpPageAddress()
{
    return Address("OnHelp");
}

const char16_t* ProductSiteAddress()
{
    return Address("OnWebLinkProductSite");
}

std::unique_ptr<Command> BuildCommand(UserInterface& ui, const CommandStep& step)
{
    const auto& factories = Factories();
    auto found = factories.find(step.name);
    if (found == factories.end())
        return nullptr;
    return found->second(ui, step);
}

bool CommandHandlers::RunHandler(UserInterface& ui, const CommandStep& step)
{
    if (const char16_t* address = Address(step.name.c_str())) {
        ui.OpenDocument(WideString(address));
        return true;
    }
    if (step.name == "OnWebLinkGoAssociation") {
        ui.OpenDocument(WideString(GoAssociationAddress(Arg(step, 0))));
        return true;
    }
    if (step.name == "CopyNodePath") {
        ui.CopyNodePath();
        return true;
    }
    if (step.name == "OnResign") {
        ConfirmAndPerform(ui, 545, "ResignCmd");
        return true;
    }
    if (step.name == "OnAdjourn") {
        ConfirmAndPerform(ui, 552, "AdjournCmd");
        return true;
    }
    if (step.name == "OnComputerPlays") {
        ComputerPlayerCmd command(&ui, BoolArg(step, 0), BoolArg(step, 1));
        ui.Perform(command);
        return true;
    }
    if (step.name == "OnTabColor") {
        TabColorCmd command(&ui, Arg(step, 0), static_cast<uint32_t>(step.args.at(1)));
        ui.Perform(command);
        return true;
    }
    return false;
}
