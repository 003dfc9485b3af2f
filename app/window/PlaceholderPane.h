// A plain window that stands where a pane's own window will be: it fills its rectangle with a
// light colour and shows the pane's name, so that the layout can be seen.
#pragma once

#include <wx/window.h>

class PlaceholderPane : public wxWindow
{
public:
    PlaceholderPane(wxWindow* parent, const wxString& name, const wxColour& colour);

private:
    void OnPaint(wxPaintEvent& event);

    wxString m_name;
    wxColour m_colour;
};
