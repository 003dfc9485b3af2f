// The system's folder chooser.

#include "platform/gui/FolderDialog.h"

#include "platform/gui/WxText.h"

#include <wx/dirdlg.h>

bool RunSystemFolderDialog(wxWindow* owner, FolderDialogRequest& request)
{
    // On GTK a chooser that must pick an existing folder has no "new folder" button.
    const long style = wxDD_DEFAULT_STYLE | (request.noNewFolderButton ? wxDD_DIR_MUST_EXIST : 0);
    wxDirDialog dialog(owner, ToWx(request.title), ToWx(request.folder), style);
    if (dialog.ShowModal() != wxID_OK || dialog.GetPath().empty())
        return false;
    request.folder = FromWx(dialog.GetPath());
    return true;
}
