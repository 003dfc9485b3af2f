// The real dialogs behind UserInterface::RunDialog: for each dialog kind that a handler runs,
// the function that builds the dialog from the handler's data, runs it modally over the active
// window and, on OK, writes the user's choices back into the data. GUI thread only.
#pragma once

class DialogData;
class WindowUserInterface;

using WindowDialogRunner = int (*)(WindowUserInterface& ui, DialogData& data);

// The runner of a dialog kind; null when this program has no such dialog yet.
WindowDialogRunner FindWindowDialog(int dialog);
