// The real dialogs of the Go server handlers behind UserInterface::RunDialog: each builds its
// dialog from the handler's data, runs it modally and, on OK, writes the choices back.
// GUI thread only.
#pragma once

class DialogData;
class WindowUserInterface;

int RunMatchRequestDialog(WindowUserInterface& ui, DialogData& data);
int RunPlayerInfoDialog(WindowUserInterface& ui, DialogData& data);
int RunChatPlayerDialog(WindowUserInterface& ui, DialogData& data);
int RunGoServersDialog(WindowUserInterface& ui, DialogData& data);
