// The plain dialog host for user interfaces without a window of their own.

#include "dialogs/DialogHost.h"

#include "commands/UserInterface.h"

#include <wx/app.h>
#include <wx/dialog.h>

namespace {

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
