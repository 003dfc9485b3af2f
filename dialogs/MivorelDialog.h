// The base of every dialog: a wx dialog built from its template (resources/dialogs), with
// the user interface that opened it. Opening runs, in order: PrepareDialog (translation of
// texts and title), the dialog's layout routine (LayoutDialog, a box tree ending in
// TopBox::DoLayout), FillControls, loading the exchange list into the controls and
// EnableControls. OK saves the exchange list (a failure keeps the dialog open with the
// offending control focused), applies and ends with 1; Cancel ends with 2 without saving.
// Handlers run inside a catch-all: a throwing handler is reported as a failure naming the
// dialog class and the handler, and the dialog stays usable.
//
// A dialog X derives MivorelDialogImpl<X> and names its template id in X::IDD; it fills its
// member fields in its constructor (never touching windows), declares them in Exchange(),
// and the creator reads them after DoModal answers 1. GUI thread only.
#pragma once

#include <functional>
#include <memory>

#include <wx/dialog.h>

#include "dialogs/DataExchange.h"
#include "dialogs/DialogHost.h"
#include "foundation/WideString.h"
#include "resources/DialogTemplates.h"

class UserInterface;

class MivorelDialogBase : public wxDialog
{
public:
    // dialogTemplate: null takes the compiled template of resourceId.
    MivorelDialogBase(UserInterface& owner, int resourceId, const DialogTemplate* dialogTemplate = nullptr);
    ~MivorelDialogBase() override;

    // Makes the window over parent (the host's active window when null), opens it and runs
    // it modally: 1 for OK, 2 for Cancel, else the id given to EndDialog.
    int DoModal(wxWindow* parent = nullptr);
    // Makes and opens the window without showing it (modeless windows show it themselves).
    bool CreateDialog(wxWindow* parent);
    void EndDialog(int controlId);

    // Moves the exchange list between fields and controls (only controlId's entry unless it
    // is -1). Saving stops at the first entry that fails and answers false.
    bool DoDataExchange(bool save, int controlId = -1);

    int ResourceId() const { return m_resourceId; }
    UserInterface& Owner() { return m_owner; }
    DialogHost& Host();
    // The control with the template id; null when the dialog has none.
    wxWindow* Control(int controlId);
    // The dialog's class name, for failure reports.
    std::string ClassName() const;

    // Runs handler for events of type from the control; a throwing handler is reported and
    // the event left unhandled.
    void OnCommand(int controlId, wxEventType type, const char* handlerName, std::function<void()> handler);

protected:
    // Opening, step by step (see the header comment); answers true.
    virtual bool OnInitDialog();
    // Whether opening centres the dialog on its parent (and its layout keeps it there).
    virtual bool IsCentered() const { return true; }
    virtual void LayoutDialog() {}
    virtual void FillControls() {}
    virtual void EnableControls() {}
    // OK after a good save: what the dialog applies itself; false keeps it open.
    virtual bool Apply() { return true; }
    // The fields the dialog edits, in exchange order.
    virtual void Exchange(ExchangeList& list) { (void)list; }
    // Bad input: beep and focus; a value out of an integer range also shows message 540.
    virtual void OnDataExchangeError(int controlId, bool save);
    virtual void OnDataValidateError(int controlId, bool save, const ExchangeEntry& entry);

    // OK and Cancel: Cancel ends with 2; any other id saves, applies and ends with it.
    virtual void OnCloseCmd(int controlId);

private:
    void RunHandler(const char* handlerName, const std::function<void()>& handler, wxEvent& event);

    UserInterface& m_owner;
    int m_resourceId;
    const DialogTemplate* m_template;
    std::unique_ptr<DialogHost> m_plainHost;
};

template <class X>
class MivorelDialogImpl : public MivorelDialogBase
{
public:
    explicit MivorelDialogImpl(UserInterface& owner, const DialogTemplate* dialogTemplate = nullptr)
        : MivorelDialogBase(owner, X::IDD, dialogTemplate)
    {
    }
};

// The first step of opening: centre on the parent when asked, then translate the texts and
// the title (titleId is the dialog's resource id).
void PrepareDialog(UserInterface& owner, wxWindow& dialog, int titleId, bool center);
// Gives every control whose id has a string in the current language that string, with a
// unique mnemonic for controls that take one (all but OK, Cancel, "..." buttons and links);
// controls past the mnemonic table's capacity keep their translated text without one. The
// title gets the string of titleId when there is one.
void TranslateDialog(wxWindow& dialog, int titleId);
void EnableDlgItem(wxWindow& dialog, int controlId, bool enable);
// Message 540 with the bounds, over the dialog, with the warning icon.
void ShowRangeMessage(UserInterface& owner, wxWindow& dialog, int min, int max);
// A message box over the dialog (message-box style flags); its answer.
int ShowMessageOverDialog(UserInterface& owner, wxWindow& dialog, const WideString& text, int flags);
// The same with both bounds written with 3 decimals.
void ShowFloatRangeMessage(UserInterface& owner, wxWindow& dialog, double min, double max);
