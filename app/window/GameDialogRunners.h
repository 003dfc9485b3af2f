// The real dialogs of the game, node and find handlers: each builds its dialog from the
// handler's data, runs it modally and, on OK, writes the user's choices back into the data.
// GUI thread only.
#pragma once

class DialogData;
class WindowUserInterface;

int RunNewGameDialog(WindowUserInterface& ui, DialogData& data);
int RunGameInfoDialog(WindowUserInterface& ui, DialogData& data);
int RunNodeNameDialog(WindowUserInterface& ui, DialogData& data);
int RunInsertNodeDialog(WindowUserInterface& ui, DialogData& data);
int RunDeleteNodesDialog(WindowUserInterface& ui, DialogData& data);
int RunDeletePropertiesDialog(WindowUserInterface& ui, DialogData& data);
int RunTimeLeftDialog(WindowUserInterface& ui, DialogData& data);
int RunAddTimeDialog(WindowUserInterface& ui, DialogData& data);
int RunFindDialog(WindowUserInterface& ui, DialogData& data);
int RunMoveNumbersDialog(WindowUserInterface& ui, DialogData& data);
int RunMarkupStyleDialog(WindowUserInterface& ui, DialogData& data);
int RunDiagramSettingsDialog(WindowUserInterface& ui, DialogData& data);
int RunNewDiagramDialog(WindowUserInterface& ui, DialogData& data);
