// A text control with its own one-step undo.

#include "platform/gui/UndoableText.h"

UndoableText::UndoableText(wxWindow* parent, const wxSize& size, long style)
    : wxTextCtrl(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, size, style)
{
    Bind(wxEVT_TEXT, &UndoableText::OnEdited, this);
    Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        m_inRun = false;
        event.Skip();
    });
}

void UndoableText::OnEdited(wxCommandEvent& event)
{
    event.Skip();
    const wxString value = GetValue();
    if (value == m_known)
        return;
    if (!m_inRun) {
        m_before = m_known;
        m_inRun = true;
        m_canUndo = true;
    }
    m_known = value;
}

void UndoableText::Undo()
{
    if (!m_canUndo)
        return;
    // Known before it is set, so that its own change event starts no run of typing.
    const wxString restored = m_before;
    m_before = GetValue();
    m_known = restored;
    m_inRun = false;
    wxTextCtrl::DoSetValue(restored, SetValue_SendEvent);
    SetInsertionPointEnd();
    m_known = GetValue();
}

bool UndoableText::CanUndo() const
{
    return m_canUndo;
}

void UndoableText::DoSetValue(const wxString& value, int flags)
{
    m_canUndo = false;
    m_inRun = false;
    m_before.clear();
    wxTextCtrl::DoSetValue(value, flags);
    m_known = GetValue();
}
