// What dialogs need of the main window beyond UserInterface: the window to open over, running
// a dialog modally (tests and the frame's modal runner step in here), message boxes over a
// given window and the system's folder and file choosers (tests answer them themselves). The window user
// interface implements it; a user interface that does not (HeadlessUserInterface in tests)
// gets the plain behaviour: the top window as parent, wx's own modal loop, and the user
// interface's message boxes.
#pragma once

#include <memory>

#include "foundation/WideString.h"

class UserInterface;
struct FileDialogRequest;
class wxDialog;
class wxWindow;

class DialogHost
{
public:
    virtual ~DialogHost() = default;
    // The window a new dialog opens over; null for none.
    virtual wxWindow* ActiveWindow() = 0;
    // Runs the dialog's modal loop; the answer is its end code.
    virtual int RunModal(wxDialog& dialog) = 0;
    // A message box over owner (the main window when null); the answer as
    // UserInterface::ShowMessageText's.
    virtual int ShowMessageOver(wxWindow* owner, const WideString& text, int flags) = 0;
    // The system's folder chooser over parent, starting at folder; on OK folder holds the path
    // chosen or typed, which need not be a folder. False when cancelled.
    virtual bool ChooseFolder(wxWindow* parent, const WideString& title, bool noNewFolderButton, WideString& folder);
    // The system's open or save dialog over parent; false when cancelled.
    virtual bool ChooseFile(wxWindow* parent, FileDialogRequest& request);
};

// The plain host over a user interface that is no host itself.
std::unique_ptr<DialogHost> MakePlainDialogHost(UserInterface& owner);
// The owner itself when it is a host; otherwise a plain host over it, made in plain once.
DialogHost& HostOf(UserInterface& owner, std::unique_ptr<DialogHost>& plain);
