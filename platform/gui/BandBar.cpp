// The band bar of a pane.

#include "platform/gui/BandBar.h"

#include <wx/dcclient.h>
#include <wx/settings.h>

#include <algorithm>

namespace {

constexpr int kBandGap = 2;

} // namespace

BandBar::BandBar(wxWindow* parent, int id, bool vertical)
    : wxWindow(parent, id, wxDefaultPosition, wxSize(100, 100), wxBORDER_NONE | wxCLIP_CHILDREN),
      m_vertical(vertical), m_background(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE))
{
    // Leaves the background to OnPaint, which clears the whole bar itself; without a separate
    // erase the bar does not flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &BandBar::OnPaint, this);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        LayoutBands();
        event.Skip();
    });
}

// The band counts as shown and takes the bar's own colour until SetBandColour. Ids are not checked
// for duplicates: Find returns the first match, so a second band with the same id could not be
// reached.
void BandBar::AddBand(int bandId, wxWindow* child, const wxString& caption, bool newRow, int width)
{
    m_bands.push_back({bandId, child, caption, newRow, width, true, m_background, wxRect()});
    LayoutBands();
}

const BandBar::Band* BandBar::Find(int bandId) const
{
    for (const Band& band : m_bands)
        if (band.id == bandId)
            return &band;
    return nullptr;
}

// The pointer is good only until the next AddBand, which may move the vector's elements.
BandBar::Band* BandBar::Find(int bandId)
{
    for (Band& band : m_bands)
        if (band.id == bandId)
            return &band;
    return nullptr;
}

bool BandBar::HasBand(int bandId) const
{
    return Find(bandId) != nullptr;
}

// An id the bar does not hold also gives false. A change moves the other bands at once, as hidden
// ones take no room.
bool BandBar::ShowBand(int bandId, bool show)
{
    Band* band = Find(bandId);
    if (!band || band->shown == show)
        return false;
    band->shown = show;
    band->child->Show(show);
    LayoutBands();
    return true;
}

bool BandBar::IsBandShown(int bandId) const
{
    const Band* band = Find(bandId);
    return band && band->shown;
}

void BandBar::SetBandCaption(int bandId, const wxString& caption)
{
    if (Band* band = Find(bandId); band && band->caption != caption) {
        band->caption = caption;
        LayoutBands();
    }
}

void BandBar::SetBandColour(int bandId, const wxColour& colour)
{
    if (Band* band = Find(bandId); band && band->colour != colour) {
        band->colour = colour;
        band->child->SetBackgroundColour(colour);
        band->child->Refresh();
        // Colour does not affect the layout, so a repaint is enough; the bar itself paints the
        // strip behind the caption.
        Refresh();
    }
}

void BandBar::SetBandWidth(int bandId, int width)
{
    if (Band* band = Find(bandId); band && band->width != width) {
        band->width = width;
        LayoutBands();
    }
}

int BandBar::CaptionWidth(const Band& band) const
{
    // The 6 pixels are a margin of 3 on each side of the text, matching the offset at which
    // OnPaint draws it.
    return band.caption.empty() ? 0 : GetTextExtent(band.caption).GetWidth() + 6;
}

int BandBar::BandHeight(const Band& band) const
{
    return band.child->GetBestSize().GetHeight();
}

// Bands of one row are recognised by the equal rect.y that LayoutBands gave them, while their
// heights are asked from the children afresh. An unknown id gives 0.
int BandBar::RowHeight(int bandId) const
{
    const Band* band = Find(bandId);
    if (!band)
        return 0;
    if (m_vertical)
        return BandHeight(*band);
    // The tallest band of the row the band is in.
    int height = 0;
    bool inRow = false;
    for (const Band& other : m_bands) {
        if (other.newRow && inRow && &other != band && height > 0 && other.rect.y != band->rect.y)
            break;
        if (other.rect.y == band->rect.y || &other == band) {
            inRow = true;
            height = std::max(height, BandHeight(other));
        }
    }
    return height;
}

int BandBar::ContentHeight() const
{
    int bottom = 0;
    for (const Band& band : m_bands)
        if (band.shown)
            bottom = std::max(bottom, band.rect.GetBottom() + 1);
    return bottom;
}

// Works in two passes: the first gives every band its rectangle, the second moves the children
// into them. The rectangles must be complete first, because closing a row still widens its last
// band. In a bar 300 wide, bands of 100 and 80 start at 0 and 102, and the second is then
// stretched to 198.
void BandBar::LayoutBands()
{
    const wxSize client = GetClientSize();
    int x = 0;
    int y = 0;
    int rowHeight = 0;
    Band* rowLast = nullptr;
    // Ends a horizontal row: its last band grows to the right edge but never shrinks, and the next
    // row starts directly below the tallest band.
    auto closeRow = [&] {
        if (rowLast && !m_vertical)
            rowLast->rect.width = std::max(rowLast->rect.width, client.GetWidth() - rowLast->rect.x);
        y += rowHeight;
        x = 0;
        rowHeight = 0;
        rowLast = nullptr;
    };
    for (Band& band : m_bands) {
        if (!band.shown) {
            // A hidden band is skipped before its newRow is looked at, so the band after it may
            // join the row above.
            band.rect = wxRect();
            continue;
        }
        const int height = BandHeight(band);
        if (m_vertical) {
            band.rect = wxRect(0, y, client.GetWidth(), height);
            y += height + kBandGap;
            continue;
        }
        // The first shown band has no row before it to close, whatever its newRow says.
        if (band.newRow && rowLast)
            closeRow();
        // The caption's room comes on top of the band's own width. Any negative width takes the
        // child's best one, while 0 is taken as given.
        int width = (band.width >= 0 ? band.width : band.child->GetBestSize().GetWidth()) + CaptionWidth(band);
        // A band ends at the bar's right edge: its toolbar fits its buttons to what it gets.
        if (client.GetWidth() > x)
            width = std::min(width, client.GetWidth() - x);
        band.rect = wxRect(x, y, width, height);
        x += width + kBandGap;
        rowHeight = std::max(rowHeight, height);
        rowLast = &band;
    }
    // No further band closes the last row, so it is closed here to get its stretch.
    if (rowLast)
        closeRow();
    for (Band& band : m_bands) {
        if (!band.shown)
            continue;
        const int caption = CaptionWidth(band);
        // The child starts right of the caption; a band narrower than its caption leaves it a
        // width of 0, not a negative one.
        band.child->SetSize(band.rect.x + caption, band.rect.y, std::max(0, band.rect.width - caption),
                            band.rect.height);
    }
    Refresh();
}

void BandBar::OnPaint(wxPaintEvent&)
{
    // wx requires a paint handler to create this DC even when there is nothing to draw.
    wxPaintDC dc(this);
    dc.SetBackground(wxBrush(m_background));
    dc.Clear();
    dc.SetFont(GetFont());
    for (const Band& band : m_bands) {
        if (!band.shown)
            continue;
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(band.colour));
        // Covers the area under the child too; wxCLIP_CHILDREN, set in the constructor, keeps the
        // fill off the child window.
        dc.DrawRectangle(band.rect);
        // Centred in the band's height: 24 with a character height of 14 puts the text 5 pixels
        // down.
        if (!band.caption.empty())
            dc.DrawText(band.caption, band.rect.x + 3, band.rect.y + (band.rect.height - dc.GetCharHeight()) / 2);
    }
}
