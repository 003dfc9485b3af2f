// The real dialogs of the translation handlers: the translation-memory file choosers and the
// element and find dialogs, each built from the handler's data. GUI thread only.
#pragma once

class DialogData;
class WindowUserInterface;

int RunTmxFileDialog(WindowUserInterface& ui, DialogData& data);
int RunEditElementDialog(WindowUserInterface& ui, DialogData& data);
int RunFindTextDialog(WindowUserInterface& ui, DialogData& data);
