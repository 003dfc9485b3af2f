// BandBar: the bar of one pane that holds tool bands in rows, as a rebar does. Each band is a
// child window (a ToolStrip or the menu bar's stand-in) with an optional caption; a band starts
// a new row or follows the previous one, and the last band of a row takes the rest of it. A
// vertical bar stacks its bands from the top. Bands are found by their band ids.
#pragma once

#include <vector>

#include <wx/window.h>

class BandBar : public wxWindow
{
public:
    BandBar(wxWindow* parent, int id, bool vertical);

    // width: the band's own width; -1 takes the child's best width.
    void AddBand(int bandId, wxWindow* child, const wxString& caption, bool newRow, int width);
    // Shows or hides a band; false when it already was so.
    bool ShowBand(int bandId, bool show);
    bool IsBandShown(int bandId) const;
    bool HasBand(int bandId) const;
    void SetBandCaption(int bandId, const wxString& caption);
    void SetBandColour(int bandId, const wxColour& colour);
    void SetBandWidth(int bandId, int width);
    // The height of the row that holds the band (a vertical bar: the band's own height).
    int RowHeight(int bandId) const;
    // The shown bands' total height.
    int ContentHeight() const;
    void LayoutBands();

private:
    struct Band
    {
        int id;
        wxWindow* child;
        wxString caption;
        bool newRow;
        int width;
        bool shown = true;
        wxColour colour;
        wxRect rect;
    };
    const Band* Find(int bandId) const;
    Band* Find(int bandId);
    int CaptionWidth(const Band& band) const;
    int BandHeight(const Band& band) const;
    void OnPaint(wxPaintEvent& event);

    bool m_vertical;
    // Filled by the bar's own paint: a background colour would cost a style sheet per bar.
    wxColour m_background;
    std::vector<Band> m_bands;
};
