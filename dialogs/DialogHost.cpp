// The system's folder and file choosers every host offers, and the plain dialog host for user interfaces
// without a window of their own.

#include "dialogs/DialogHost.h"

#include "commands/UserInterface.h"
#include "platform/gui/FileDialog.h"
#include "platform/gui/FolderDialog.h"

#include <wx/app.h>
#include <wx/dialog.h>

// Supplies the default file and folder choosers of DialogHost and finds a host for a given user
// interface. HostOf returns the user interface itself when it is also a DialogHost; otherwise it
// builds a PlainHost once and keeps it in the caller's pointer.
bool DialogHost::ChooseFile(wxWindow* parent, FileDialogRequest& request)
{
    return RunSystemFileDialog(parent, request);
}

// The request starts at the folder passed in, and folder is written only after OK, so a cancelled
// chooser leaves the caller's value as it was.
bool DialogHost::ChooseFolder(wxWindow* parent, const WideString& title, bool noNewFolderButton, WideString& folder)
{
    FolderDialogRequest request;
    request.title.assign(title.Data(), static_cast<size_t>(title.Length()));
    request.noNewFolderButton = noNewFolderButton;
    request.folder.assign(folder.Data(), static_cast<size_t>(folder.Length()));
    if (!RunSystemFolderDialog(parent, request))
        return false;
    folder = WideString(request.folder.data(), static_cast<int>(request.folder.size()));
    return true;
}

namespace {

// Holds only a reference, so the user interface must outlive the host.
class PlainHost : public DialogHost
{
public:
    explicit PlainHost(UserInterface& owner) : m_owner(owner) {}
    wxWindow* ActiveWindow() override { return wxTheApp ? wxTheApp->GetTopWindow() : nullptr; }
    int RunModal(wxDialog& dialog) override { return dialog.ShowModal(); }
    int ShowMessageOver(wxWindow*, const WideString& text, int flags) override
    {
        return m_owner.ShowMessageText(text, flags);
    }

private:
    UserInterface& m_owner;
};

} // namespace

std::unique_ptr<DialogHost> MakePlainDialogHost(UserInterface& owner)
{
    return std::make_unique<PlainHost>(owner);
}

// The caller owns plain, and the reference returned may point into it, so plain must live as long
// as the host is used. A filled pointer is reused without looking at owner, which calls for one
// pointer per owner.
DialogHost& HostOf(UserInterface& owner, std::unique_ptr<DialogHost>& plain)
{
    if (auto* host = dynamic_cast<DialogHost*>(&owner))
        return *host;
    if (!plain)
        plain = MakePlainDialogHost(owner);
    return *plain;
}
