// The system's folder chooser (the toolkit's directory picker) behind one call, for the
// dialogs' folder browser.
#pragma once

#include <string>

class wxWindow;

struct FolderDialogRequest
{
    std::u16string title;
    // Without it the chooser offers a button that makes a new folder.
    bool noNewFolderButton = false;
    // In: the folder shown first. Out: the path chosen or typed (not checked to be a folder).
    std::u16string folder;
};

// Shows the chooser over owner; false when it was cancelled.
bool RunSystemFolderDialog(wxWindow* owner, FolderDialogRequest& request);
