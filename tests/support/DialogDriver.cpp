// The dialog driver.

#include "DialogDriver.h"

#include "DialogScreenshot.h"

#include "dialogs/DialogControls.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

namespace {

// Setters such as SetSelection change a control without notifying anyone, so the event a user's
// action would cause is sent by hand. The handlers run before this returns.
void Emit(wxWindow& control, wxEventType type, int intValue, const wxString& text = wxString())
{
    wxCommandEvent event(type, control.GetId());
    event.SetEventObject(&control);
    event.SetInt(intValue);
    event.SetString(text);
    control.HandleWindowEvent(event);
}

} // namespace

// Queues the step only; the control is looked up when the step runs, so it may be created by an
// earlier one. The lambda keeps this, so the driver must stay in place until Run ends.
DialogDriver& DialogDriver::Type(int controlId, const std::string& utf8)
{
    m_steps.push_back({"type into " + std::to_string(controlId), [this, controlId, utf8](wxDialog& dialog) {
        wxWindow* control = FindControl(dialog, controlId);
        const wxString text = wxString::FromUTF8(utf8);
        if (auto* combo = dynamic_cast<wxComboBox*>(control)) {
            combo->SetFocus();
            combo->SetValue(text);  // emits the text event
        } else if (auto* edit = dynamic_cast<wxTextCtrl*>(control)) {
            edit->SetFocus();
            edit->SetValue(text);   // emits the text event
        } else {
            m_problems.push_back("no edit " + std::to_string(controlId));
        }
    }});
    return *this;
}

DialogDriver& DialogDriver::Click(int controlId)
{
    m_steps.push_back({"click " + std::to_string(controlId), [this, controlId](wxDialog& dialog) {
        wxWindow* control = FindControl(dialog, controlId);
        if (auto* check = dynamic_cast<wxCheckBox*>(control)) {
            check->SetValue(!check->GetValue());
            // Sent after the toggle, so that handlers see the new state: a box that was clear
            // reports 1.
            Emit(*check, wxEVT_CHECKBOX, check->GetValue() ? 1 : 0);
        } else if (auto* radio = dynamic_cast<wxRadioButton*>(control)) {
            radio->SetValue(true);
            Emit(*radio, wxEVT_RADIOBUTTON, 1);
        } else if (auto* button = dynamic_cast<wxButton*>(control)) {
            Emit(*button, wxEVT_BUTTON, 0);
        } else {
            m_problems.push_back("nothing to click at " + std::to_string(controlId));
        }
    }});
    return *this;
}

DialogDriver& DialogDriver::Pick(int controlId, int index)
{
    m_steps.push_back({"pick in " + std::to_string(controlId), [this, controlId, index](wxDialog& dialog) {
        wxWindow* control = FindControl(dialog, controlId);
        // Tested before wxChoice because wxComboBox derives from it on some platforms, where the
        // other order would send the wrong event.
        if (auto* combo = dynamic_cast<wxComboBox*>(control)) {
            combo->SetSelection(index);
            Emit(*combo, wxEVT_COMBOBOX, index, combo->GetString(index));
        } else if (auto* choice = dynamic_cast<wxChoice*>(control)) {
            choice->SetSelection(index);
            Emit(*choice, wxEVT_CHOICE, index, choice->GetString(index));
        } else {
            m_problems.push_back("no list " + std::to_string(controlId));
        }
    }});
    return *this;
}

DialogDriver& DialogDriver::Inspect(std::function<void(wxDialog&)> look)
{
    m_steps.push_back({"inspect", std::move(look)});
    return *this;
}

DialogDriver& DialogDriver::Shoot(const std::string& name)
{
    m_steps.push_back({"picture " + name, [this, name](wxDialog& dialog) {
        // A failed picture is noted as a problem and the remaining steps still run.
        const std::string problem = ShootDialog(dialog, name);
        if (!problem.empty())
            m_problems.push_back(problem);
    }});
    return *this;
}

bool DialogTestUserInterface::ChooseFile(wxWindow*, FileDialogRequest& request)
{
    // Recorded before the answer is asked for, so a request appears in the list even when no
    // answer function is set and the result is false.
    m_fileRequests.push_back(request);
    return m_fileAnswer && m_fileAnswer(request);
}

int DialogTestUserInterface::RunModal(wxDialog& dialog)
{
    return m_driver ? m_driver->Run(dialog) : dialog.ShowModal();
}

int DialogDriver::Run(wxDialog& dialog)
{
    m_leftOpen = false;
    // Queued before ShowModal because that call blocks until the dialog closes; the modal loop
    // then runs the first step.
    dialog.CallAfter([this, &dialog] { RunStep(dialog, 0); });
    return dialog.ShowModal();
}

// Runs one step and queues the next instead of looping, so the dialog handles pending events in
// between. With two steps the calls have index 0, 1 and 2, and the last finds none left, so it
// cancels the dialog and sets m_leftOpen. If step 0 closes the dialog, the call with index 1
// reports step 1 as not reached; closing in the final step is no problem.
void DialogDriver::RunStep(wxDialog& dialog, size_t index)
{
    if (!dialog.IsModal()) {
        if (index < m_steps.size())
            m_problems.push_back("the dialog closed before: " + m_steps[index].what);
        return;
    }
    if (index == m_steps.size()) {
        m_leftOpen = true;
        dialog.EndModal(wxID_CANCEL);
        return;
    }
    // A step that opens a nested modal dialog holds this call until that one closes, so the next
    // step is queued only afterwards.
    m_steps[index].act(dialog);
    dialog.CallAfter([this, &dialog, index] { RunStep(dialog, index + 1); });
}

