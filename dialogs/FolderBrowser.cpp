// The folder browser.

#include "dialogs/FolderBrowser.h"

#include "commands/UserInterface.h"
#include "dialogs/DialogHost.h"
#include "foundation/NarrowString.h"

#include <filesystem>
#include <memory>
#include <system_error>

namespace {

bool IsFolder(const WideString& path)
{
    std::error_code error;
    return !path.IsEmpty() && std::filesystem::is_directory(NarrowString(path, 65001).Data(), error);
}

} // namespace

bool FolderBrowser(UserInterface& owner, const WideString& initialFolder, wxWindow* parent, const WideString& title,
                   int browseFlags, WideString& chosen)
{
    std::unique_ptr<DialogHost> plain;
    DialogHost& host = HostOf(owner, plain);
    if (!parent)
        parent = host.ActiveWindow();
    for (;;) {
        WideString folder = initialFolder;
        if (!host.ChooseFolder(parent, title, (browseFlags & BrowseFlag::NoNewFolderButton) != 0, folder))
            return false;
        if (!(browseFlags & BrowseFlag::Validate) || IsFolder(folder)) {
            chosen = folder;
            return true;
        }
        // The system's browser stays open after this message; the chooser here has closed,
        // so it opens again where it started.
        owner.ShowMessageParam(523, folder, MsgBox::ErrorIcon);
    }
}
