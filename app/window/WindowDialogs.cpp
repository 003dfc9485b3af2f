// The table of the dialogs that handlers run, by dialog kind.

#include "app/window/WindowDialogs.h"

#include "app/GameDialogHandlers.h"
#include "app/TranslationHandlers.h"
#include "app/window/FramePrinting.h"
#include "app/window/GameDialogRunners.h"
#include "app/window/TranslationDialogRunners.h"
#include "app/HandlerDialogs.h"
#include "app/window/HandlerDialogRunners.h"
#include "app/window/ServerDialogRunners.h"
#include "app/ServerHandlers.h"

#include <map>

WindowDialogRunner FindWindowDialog(int dialog)
{
    static const std::map<int, WindowDialogRunner> runners = {
        {PrintDialogKind::PageSetup, RunPageSetupDialog},
        {PrintDialogKind::Print, RunPrintDialog},
        {GameDialogKind::NewGame, RunNewGameDialog},
        {GameDialogKind::Find, RunFindDialog},
        {GameDialogKind::GameInfo, RunGameInfoDialog},
        {GameDialogKind::NodeName, RunNodeNameDialog},
        {GameDialogKind::TimeLeft, RunTimeLeftDialog},
        {GameDialogKind::DeleteNodes, RunDeleteNodesDialog},
        {GameDialogKind::InsertNode, RunInsertNodeDialog},
        {GameDialogKind::MoveNumbers, RunMoveNumbersDialog},
        {GameDialogKind::DeleteProperties, RunDeletePropertiesDialog},
        {GameDialogKind::AddTime, RunAddTimeDialog},
        {GameDialogKind::MarkupStyle, RunMarkupStyleDialog},
        {GameDialogKind::DiagramSettings, RunDiagramSettingsDialog},
        {GameDialogKind::NewDiagram, RunNewDiagramDialog},
        {TranslationDialogKind::EditElement, RunEditElementDialog},
        {TranslationDialogKind::FindText, RunFindTextDialog},
        {TranslationDialogKind::OpenTmx, RunTmxFileDialog},
        {TranslationDialogKind::ExportChanges, RunTmxFileDialog},
        {TranslationDialogKind::ExportTranslation, RunTmxFileDialog},
        {HandlerDialog::AddToCollection, RunAddToCollectionDialog},
        {HandlerDialog::ExportDiagrams, RunExportDiagramsDialog},
        {HandlerDialog::BoardGraphics, RunBoardGraphicsDialog},
        {HandlerDialog::MoreOptions, RunMoreOptionsDialog},
        {HandlerDialog::OpenFolder, RunOpenFolderDialog},
        {HandlerDialog::AnalyzeGame, RunAnalyzeGameDialog},
        {HandlerDialog::ExportGameList, RunExportGameListDialog},
        {HandlerDialog::Tourney, RunTourneyDialog},
        {HandlerDialog::Fonts, RunFontsDialog},
        {HandlerDialog::AddColumn, RunAddColumnDialog},
        {HandlerDialog::RenameColumn, RunRenameColumnDialog},
        {HandlerDialog::AddTab, RunAddTabDialog},
        {HandlerDialog::EditTab, RunEditTabDialog},
        {HandlerDialog::EditTranslationTab, RunEditTranslationTabDialog},
        {ServerDialogKind::GoServers, RunGoServersDialog},
        {ServerDialogKind::MatchRequest, RunMatchRequestDialog},
        {ServerDialogKind::PlayerInfo, RunPlayerInfoDialog},
        {ServerDialogKind::ChatPlayer, RunChatPlayerDialog},
    };
    auto found = runners.find(dialog);
    return found == runners.end() ? nullptr : found->second;
}
