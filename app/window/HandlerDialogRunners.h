// The real dialogs behind the handlers' dialog data (app/HandlerDialogs.h): each runner builds
// its dialog, gives it the data's fields, runs it modally over the active window and on OK
// writes the dialog's fields back into the data. GUI thread only.
#pragma once

class DialogData;
class WindowUserInterface;

int RunOpenFolderDialog(WindowUserInterface& ui, DialogData& data);
int RunAddToCollectionDialog(WindowUserInterface& ui, DialogData& data);
int RunAddColumnDialog(WindowUserInterface& ui, DialogData& data);
int RunRenameColumnDialog(WindowUserInterface& ui, DialogData& data);
int RunAddTabDialog(WindowUserInterface& ui, DialogData& data);
int RunEditTabDialog(WindowUserInterface& ui, DialogData& data);
int RunEditTranslationTabDialog(WindowUserInterface& ui, DialogData& data);
int RunAnalyzeGameDialog(WindowUserInterface& ui, DialogData& data);
int RunExportGameListDialog(WindowUserInterface& ui, DialogData& data);
int RunTourneyDialog(WindowUserInterface& ui, DialogData& data);
int RunExportDiagramsDialog(WindowUserInterface& ui, DialogData& data);
int RunBoardGraphicsDialog(WindowUserInterface& ui, DialogData& data);
int RunFontsDialog(WindowUserInterface& ui, DialogData& data);
int RunMoreOptionsDialog(WindowUserInterface& ui, DialogData& data);
