// The dialog base: building, opening, closing, value exchange and handlers.

#include "dialogs/MivorelDialog.h"
#include "dialogs/DialogText.h"

#include "commands/UserInterface.h"
#include "dialogs/ControlExchange.h"
#include "dialogs/DialogControls.h"
#include "foundation/Failure.h"
#include "platform/gui/WxText.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>


// Carries a dialog from window creation to the id it closes with. DoModal has CreateDialog make
// the window, its controls and its event bindings and then call OnInitDialog; the modal loop runs
// until OnCloseCmd or another caller reaches EndDialog. Values pass between fields and controls
// through the list a derived class declares in Exchange. Handlers bound with OnCommand, and the
// closing ones, pass through RunHandler, which turns exceptions into failure reports.
int ShowMessageOverDialog(UserInterface& owner, wxWindow& dialog, const WideString& text, int flags)
{
    if (auto* host = dynamic_cast<DialogHost*>(&owner))
        return host->ShowMessageOver(&dialog, text, flags);
    return owner.ShowMessageText(text, flags);
}

// A null template is looked up by resource id. The result may still be null, which CreateDialog
// reports before it makes a window.
MivorelDialogBase::MivorelDialogBase(UserInterface& owner, int resourceId, const DialogTemplate* dialogTemplate)
    : m_owner(owner), m_resourceId(resourceId),
      m_template(dialogTemplate ? dialogTemplate : FindDialogTemplate(resourceId))
{
}

MivorelDialogBase::~MivorelDialogBase() = default;

DialogHost& MivorelDialogBase::Host()
{
    return HostOf(m_owner, m_plainHost);
}

std::string MivorelDialogBase::ClassName() const
{
    // typeid(*this) names the derived class. The demangled name is a malloc buffer, so it is
    // released with free, which also accepts the null of a failed call; then the raw type name is
    // returned.
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status);
    std::string out = status == 0 && name ? name : typeid(*this).name();
    std::free(name);
    return out;
}

bool MivorelDialogBase::CreateDialog(wxWindow* parent)
{
    if (!m_template) {
        MIVOREL_REPORT_FAILURE(false, "MivorelDialogBase::CreateDialog: no template for the dialog");
        return false;
    }
    if (!Create(parent ? parent : Host().ActiveWindow(), wxID_ANY, wxString(), wxDefaultPosition,
                wxDefaultSize, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX))
        return false;
    // The controls must exist before OnInitDialog, because layout, exchange and enabling find them
    // by id.
    CreateTemplateControls(*this, *m_template);
    OnCommand(1, wxEVT_BUTTON, "OnCloseCmd", [this] { OnCloseCmd(1); });
    OnCommand(2, wxEVT_BUTTON, "OnCloseCmd", [this] { OnCloseCmd(2); });
    // Escape and the close box cancel, also in dialogs without a Cancel button (where the
    // toolkit would press OK instead).
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        // Skip passes other keys, and Escape with a modifier, on to the focused control; without
        // it typing would stop here.
        if (event.GetKeyCode() != WXK_ESCAPE || event.HasAnyModifiers()) {
            event.Skip();
            return;
        }
        RunHandler("OnCloseCmd", [this] { OnCloseCmd(2); }, event);
    });
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        RunHandler("OnCloseCmd", [this] { OnCloseCmd(2); }, event);
    });
    // F1 does nothing in a dialog.
    Bind(wxEVT_HELP, [](wxHelpEvent&) {});
    return OnInitDialog();
}

int MivorelDialogBase::DoModal(wxWindow* parent)
{
    // -1 means that the dialog never ran, which keeps it apart from OK (1) and Cancel (2).
    if (!CreateDialog(parent))
        return -1;
    const int result = Host().RunModal(*this);
    return FromWxId(result);
}

void MivorelDialogBase::EndDialog(int controlId)
{
    // EndModal is valid only inside a modal loop. A modeless dialog just records the code and
    // stays open, so its owner must close it.
    if (IsModal())
        EndModal(ToWxId(controlId));
    else
        SetReturnCode(ToWxId(controlId));
}

wxWindow* MivorelDialogBase::Control(int controlId)
{
    return FindControl(*this, controlId);
}

bool MivorelDialogBase::OnInitDialog()
{
    // Texts are translated before the layout places them, and EnableControls follows loading so
    // that it sees the final values. The focus is chosen last, which skips controls that were just
    // disabled.
    PrepareDialog(m_owner, *this, m_resourceId, IsCentered());
    LayoutDialog();
    FillControls();
    DoDataExchange(false);
    EnableControls();
    for (wxWindow* child : GetChildren())
        if (child->IsEnabled() && child->AcceptsFocus()) {
            child->SetFocus();
            break;
        }
    return true;
}

bool MivorelDialogBase::DoDataExchange(bool save, int controlId)
{
    // The list is rebuilt for each transfer. The failed entry is used only in the two failure
    // cases, while the list is still alive.
    ExchangeList list;
    Exchange(list);
    const ExchangeEntry* failed = nullptr;
    switch (ExchangeEntries(*this, list, save, controlId, [this](int id) { return Control(id); }, failed)) {
    case ExchangeResult::Done:
        return true;
    case ExchangeResult::Unreadable:
        OnDataExchangeError(failed->controlId, save);
        return false;
    case ExchangeResult::Invalid:
        OnDataValidateError(failed->controlId, save, *failed);
        return false;
    }
    return true;
}

void MivorelDialogBase::OnDataExchangeError(int controlId, bool)
{
    m_owner.Beep(1);
    if (wxWindow* control = Control(controlId))
        control->SetFocus();
}

void MivorelDialogBase::OnDataValidateError(int controlId, bool save, const ExchangeEntry& entry)
{
    OnDataExchangeError(controlId, save);
    // Other invalid entries only beep and take the focus. For an integer entry ranged 0 to 99, an
    // input of 120 also shows message 540 with 0 and 99.
    if (entry.kind == ExchangeKind::Int && entry.ranged)
        ShowRangeMessage(m_owner, *this, static_cast<int>(entry.min), static_cast<int>(entry.max));
}

void MivorelDialogBase::OnCloseCmd(int controlId)
{
    // Apply runs only after a complete save, so it can rely on checked fields.
    if (controlId != 2 && (!DoDataExchange(true) || !Apply()))
        return;
    EndDialog(controlId);
}

void MivorelDialogBase::OnCommand(int controlId, wxEventType type, const char* handlerName,
                                  std::function<void()> handler)
{
    // The binding owns the handler but keeps only the pointer handlerName, so pass a string
    // literal or text that outlives the dialog.
    Bind(wxEventTypeTag<wxCommandEvent>(type), [this, handlerName, handler = std::move(handler)](wxCommandEvent& event) {
        RunHandler(handlerName, handler, event);
    }, ToWxId(controlId));
}

void MivorelDialogBase::RunHandler(const char* handlerName, const std::function<void()>& handler, wxEvent& event)
{
    // A handler that throws leaves the message unhandled and the dialog as it is; the fault is
    // the program's, so it goes to the failure reports.
    std::string what;
    try {
        handler();
        return;
    } catch (const std::exception& error) {
        what = error.what();
    } catch (...) {
        what = "unknown exception";
    }
    const std::string message = ClassName() + "::" + handlerName + ": " + what;
    ReportFailure(false, message.c_str(), __FILE__, __LINE__);
    event.Skip();
}

void PrepareDialog(UserInterface&, wxWindow& dialog, int titleId, bool center)
{
    // TODO: close the splash window here once the frame has one (the About dialog's issue).
    if (center)
        dialog.CentreOnParent();
    TranslateDialog(dialog, titleId);
}

void EnableDlgItem(wxWindow& dialog, int controlId, bool enable)
{
    if (wxWindow* control = FindControl(dialog, controlId))
        control->Enable(enable);
}

void ShowRangeMessage(UserInterface& owner, wxWindow& dialog, int min, int max)
{
    WideString text(540);
    // Both bounds use the same placeholder character, so the order of the calls decides which
    // bound goes where.
    text.FillPlaceholder(u'^', min);
    text.FillPlaceholder(u'^', max);
    ShowMessageOverDialog(owner, dialog, text, MsgBox::WarningIcon);
}

void ShowFloatRangeMessage(UserInterface& owner, wxWindow& dialog, double min, double max)
{
    WideString text(540);
    text.FillPlaceholder(u'^', min, 3);
    text.FillPlaceholder(u'^', max, 3);
    ShowMessageOverDialog(owner, dialog, text, MsgBox::WarningIcon);
}
