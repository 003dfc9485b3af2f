// UndoableText: a text control whose Edit > Undo works on every platform. The toolkit's GTK
// text controls keep no undo history (Undo does nothing, CanUndo is always false), so this one
// keeps the text as it was before the latest run of typing: Undo brings that text back, and
// Undo again the undone one, as a classic edit control does. Text set by the program (another
// node's comment) starts afresh with nothing to undo.
#pragma once

#include <wx/textctrl.h>

class UndoableText : public wxTextCtrl
{
public:
    UndoableText(wxWindow* parent, const wxSize& size, long style);

    void Undo() override;
    bool CanUndo() const override;

protected:
    void DoSetValue(const wxString& value, int flags) override;

private:
    void OnEdited(wxCommandEvent& event);

    // The text before the latest run of typing, while there is one to undo.
    wxString m_before;
    // The text as last seen, so that a run of typing knows where it started.
    wxString m_known;
    bool m_canUndo = false;
    // Typing goes on in the same run until an undo, a text set by the program or the focus
    // leaving the control.
    bool m_inRun = false;
};
