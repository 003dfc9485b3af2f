// Placeholder pane windows.

#include "app/window/PlaceholderPane.h"

#include <wx/dcclient.h>

// Fills its rectangle with one colour and centres its name on it; wxFULL_REPAINT_ON_RESIZE keeps
// the name centred as the size changes.
PlaceholderPane::PlaceholderPane(wxWindow* parent, const wxString& name, const wxColour& colour)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxSize(0, 0), wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE),
      m_name(name), m_colour(colour)
{
    SetName(name);
    // Filled by its own paint, which spares the toolkit a style sheet for every pane.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &PlaceholderPane::OnPaint, this);
}

void PlaceholderPane::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    dc.SetBackground(wxBrush(m_colour));
    dc.Clear();
    const wxSize size = GetClientSize();
    // Without a name, or below 20 by 12 pixels, only the colour shows.
    if (m_name.empty() || size.GetWidth() < 20 || size.GetHeight() < 12)
        return;
    dc.SetFont(GetFont());
    dc.SetTextForeground(wxColour(90, 90, 90));
    const wxSize text = dc.GetTextExtent(m_name);
    // A 40 pixel text in a 100 pixel window starts at 30.
    dc.DrawText(m_name, (size.GetWidth() - text.GetWidth()) / 2, (size.GetHeight() - text.GetHeight()) / 2);
}
