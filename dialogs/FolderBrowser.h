// The folder browser of the dialogs that ask for a folder (open folder): the system's folder
// chooser, which may also take a typed path, with the typed path checked to be a folder.
#pragma once

#include "foundation/WideString.h"

class UserInterface;
class wxWindow;

namespace BrowseFlag {
enum : int
{
    FileSystemOnly = 0x1,
    EditBox = 0x10,
    // A typed path that is no folder shows message 523 and the chooser opens again.
    Validate = 0x20,
    NewDialogStyle = 0x40,
    NoNewFolderButton = 0x200,
    // What the open-folder dialog passes.
    OpenFolder = FileSystemOnly | EditBox | Validate | NewDialogStyle | NoNewFolderButton,
};
}

// Shows the chooser over parent (the owner's active window when null) with title, starting at
// initialFolder. On OK chosen holds the folder and the answer is true; a cancelled chooser
// leaves chosen as it was. The chooser itself always lists file-system folders and takes a
// typed path, so FileSystemOnly, EditBox and NewDialogStyle ask for nothing more here.
bool FolderBrowser(UserInterface& owner, const WideString& initialFolder, wxWindow* parent, const WideString& title,
                   int browseFlags, WideString& chosen);
