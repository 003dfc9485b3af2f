// The splitter bars of the main window.

#include "app/window/SplitterBar.h"

#include <wx/dcclient.h>
#include <wx/settings.h>

SplitterBar::SplitterBar(wxWindow* parent, bool vertical, std::function<void(int delta)> dropped)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxSize(0, 0), wxBORDER_NONE),
      m_vertical(vertical), m_dropped(std::move(dropped))
{
    // Filled by its own paint: a background colour would give each bar a style sheet of the
    // toolkit's to parse, and the main window has one bar for every pane.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxPaintDC dc(this);
        dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
        dc.Clear();
    });
    static const wxCursor across(wxCURSOR_SIZEWE);
    static const wxCursor along(wxCURSOR_SIZENS);
    SetCursor(vertical ? across : along);
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
        m_start = Along(ClientToScreen(event.GetPosition()));
        m_dragging = true;
        CaptureMouse();
    });
    Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
        if (!m_dragging)
            return;
        m_dragging = false;
        if (HasCapture())
            ReleaseMouse();
        const int delta = Along(ClientToScreen(event.GetPosition())) - m_start;
        if (delta != 0 && m_dropped)
            m_dropped(delta);
    });
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { m_dragging = false; });
}
