// The handlers of the analysis, export and other tool commands.

#include "app/ToolHandlers.h"

#include "app/HandlerDialogs.h"
#include "board/GoBoard.h"
#include "commands/AnalysisCommands.h"
#include "commands/DiagramCommands.h"
#include "commands/NavigationCommands.h"
#include "commands/OptionCommands.h"
#include "commands/PlayCommands.h"
#include "commands/StudyCommands.h"
#include "commands/UserInterface.h"
#include "foundation/Options.h"
#include "library/GamesTab.h"
#include "library/TourneySettings.h"
#include "platform/Thread.h"
#include "records/WaitCursor.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

constexpr int kInformationIcon = 64;
constexpr uint64_t kScoreGraphPane = 0x40;


// While a game is analysed the command stops it; a running position analysis does not count,
// so that it does not keep the dialog from opening.
void OnAnalyzeGame(UserInterface& ui)
{
    if (ui.IsAnalyzingGame()) {
        StopSearchCmd stop(&ui);
        ui.Perform(stop);
        // Between two positions nothing runs that the stop command would end: the job itself
        // ends here.
        if (ui.IsAnalyzingGame())
            ui.StopGameAnalysis();
        return;
    }
    AnalyzeGameData data;
    data.movesKind = GetOption(Opt::AnalyzeMainLine) != 0 ? 0 : 1;
    data.allGames = GetOption(Opt::AnalyzeAllGames) != 0;
    data.secondsPerMove = static_cast<float>(GetOption(Opt::AnalyzeTimeLimit) / 1000.0);
    data.increase = GetOption(Opt::AnalyzeIncrease) != 0;
    if (ui.RunDialog(data) != DialogAnswer::Ok)
        return;
    const bool mainLine = data.movesKind == 0;
    // To the nearest millisecond: a typed 0.7 seconds is 0.69999999 in single precision, which
    // would truncate to 699.
    const double seconds = std::clamp(static_cast<double>(data.secondsPerMove), 0.0, 2000000.0);
    const int milliseconds = static_cast<int>(std::lround(seconds * 1000.0));
    SetOption(Opt::AnalyzeMainLine, mainLine);
    SetOption(Opt::AnalyzeAllGames, data.allGames);
    SetOption(Opt::AnalyzeTimeLimit, milliseconds);
    SetOption(Opt::AnalyzeIncrease, data.increase);
    SaveChangedOptions();
    ShowPaneCmd scores(&ui, kScoreGraphPane, true);
    ui.Perform(scores);
    AnalyzeGameCmd analyze(&ui, mainLine, data.allGames, milliseconds, data.increase);
    ui.Perform(analyze);
}

// The games list as a tab-separated text file, opened afterwards when asked.
void OnExportGameList(UserInterface& ui)
{
    ExportGameListData data;
    data.file = GetStringOption(Opt::WriteStatFile);
    data.showFile = GetOption(Opt::GameListShowFile) != 0;
    if (ui.RunDialog(data) != DialogAnswer::Ok)
        return;
    SetStringOption(Opt::WriteStatFile, data.file);
    SetOption(Opt::GameListShowFile, data.showFile);
    SaveChangedOptions();
    WriteStatisticsCmd write(&ui, data.file, data.showFile);
    ui.Perform(write);
}

void OnExportDiagrams(UserInterface& ui)
{
    ExportDiagramsData data;
    data.Load();
    if (ui.RunDialog(data) != DialogAnswer::Ok)
        return;
    data.Store();
    SaveChangedOptions();
    ExportDiagramsCmd::Settings settings;
    settings.path = data.format == 0 ? data.epsFile : data.pdfFile;
    settings.format = data.format;
    settings.what = data.what;
    settings.openAfterwards = data.showFile;
    settings.caption = data.caption;
    settings.gameInfo = data.gameInfo;
    settings.allGames = data.allGames;
    settings.autoCrop = data.autoCrop;
    settings.showToPlay = data.toPlay;
    ReadExportLayout(data.layoutText, settings.columns, settings.rows);
    ExportDiagramsCmd exportDiagrams(&ui, settings);
    ui.Perform(exportDiagrams);
}

// The tourney runs in a tourney tab, added when the current tab is none; with the tabs full
// the first tab is shown and no dialog opens. A tab added for a dialog that is cancelled goes
// again, and the tab shown before comes back: no empty tourney tab is left behind to take
// the files and games opened later.
void OnComputerTourney(UserInterface& ui)
{
    auto* tabs = dynamic_cast<GameTabCollection*>(ui.Tabs());
    if (!tabs)
        return;
    const int before = ui.GetCurrentTab();
    int added = -1;
    if (ui.GetCurrentTabKind() != TabKind::Tourney) {
        added = tabs->AddTourneyTab(&ui);
        ui.SwitchGamesTab(std::max(added, 0));
    }
    auto* tab = dynamic_cast<TourneyGamesTab*>(tabs->Tab(ui.GetCurrentTab()));
    if (!tab)
        return;
    const TourneySettings& current = tab->settings;
    TourneyData data;
    data.program = current.program;
    data.opponent = current.opponent;
    data.gameCount = current.games;
    data.gamesPlayed = current.started;
    data.timeFactor = current.timeFactor;
    data.openings = current.openings;
    data.comment = current.comment;
    data.swapColors = current.swapColors;
    data.canContinue = data.gamesPlayed != 0 && data.gamesPlayed != data.gameCount;
    data.startKind = data.canContinue ? 1 : 0;
    if (ui.RunDialog(data) != DialogAnswer::Ok) {
        if (added >= 0) {
            ui.SwitchGamesTab(before >= 0 ? before : std::max(tabs->FindTabOfKind(TabKind::Games), 0));
            tabs->RemoveTab(added);
        }
        return;
    }
    const bool resume = data.startKind == 1;
    // Going on resumes after the games played; a new series starts after the games skipped.
    const TourneySettings settings(data.gameCount, data.timeFactor, data.program, data.opponent, data.openings,
                                   data.comment, data.swapColors, resume ? data.gamesPlayed : data.skipGames);
    TourneyCmd start(&ui, settings, resume);
    ui.Perform(start);
}

void OnPerformanceCheck(UserInterface& ui, bool quiet)
{
    WaitCursor wait;
    // The check plays on the engine board, which the game lets go of meanwhile.
    const Node back = ui.GetCurrentGame();
    GoToNodeCmd leave(&ui, Node());
    ui.Perform(leave);
    int speed = 0;
    {
        CurrentThreadPriority highest(ThreadPriority::Highest);
        speed = ui.DisplayBoard().MeasureMoveSpeed();
    }
    GoToNodeCmd goBack(&ui, back);
    ui.Perform(goBack);
    if (!quiet)
        ui.ShowMessageText(PerformanceCheckText(speed), kInformationIcon);
}

void RunPlainDialog(UserInterface& ui, int dialog, bool optionsAfterwards)
{
    PlainDialogData data(dialog);
    if (ui.RunDialog(data) == DialogAnswer::Ok && optionsAfterwards)
        PerformOptionsCmd(ui);
}

using ToolHandler = void (*)(UserInterface&, const CommandStep&);

const std::map<HandlerKey, ToolHandler>& Handlers()
{
    static const std::map<HandlerKey, ToolHandler> handlers = {
        {HandlerKey::OnAnalyzeGame, [](UserInterface& ui, const CommandStep&) { OnAnalyzeGame(ui); }},
        {HandlerKey::OnExportDiagrams, [](UserInterface& ui, const CommandStep&) { OnExportDiagrams(ui); }},
        {HandlerKey::OnExportGameList, [](UserInterface& ui, const CommandStep&) { OnExportGameList(ui); }},
        {HandlerKey::OnComputerTourney, [](UserInterface& ui, const CommandStep&) { OnComputerTourney(ui); }},
        {HandlerKey::OnPerformanceCheck,
         [](UserInterface& ui, const CommandStep& step) {
             OnPerformanceCheck(ui, !step.args.empty() && step.args[0] != 0);
         }},
        {HandlerKey::OnBoardGraphics,
         [](UserInterface& ui, const CommandStep&) { RunPlainDialog(ui, HandlerDialog::BoardGraphics, true); }},
        {HandlerKey::OnFonts,
         [](UserInterface& ui, const CommandStep&) { RunPlainDialog(ui, HandlerDialog::Fonts, false); }},
        {HandlerKey::OnMoreOptions,
         [](UserInterface& ui, const CommandStep&) { RunPlainDialog(ui, HandlerDialog::MoreOptions, false); }},
    };
    return handlers;
}

} // namespace

bool RunToolHandler(CommandHandlers&, UserInterface& ui, const CommandStep& step)
{
    auto found = Handlers().find(step.handler);
    if (found == Handlers().end())
        return false;
    found->second(ui, step);
    return true;
}

bool IsToolHandler(HandlerKey handler)
{
    return Handlers().count(handler) != 0;
}

WideString PerformanceCheckText(int movesPerSecond)
{
    WideString text(555);
    text += u":\n\n";
    text += WideString(556);
    text += u": ";
    text.AppendInt(movesPerSecond / 1000);
    text += u'k';
    return text;
}
