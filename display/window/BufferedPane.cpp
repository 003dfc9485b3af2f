// Pane windows drawn on a back buffer.

#include "display/window/BufferedPane.h"

#include "display/SoftwareDrawer.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

// Draws into the pane's back buffer and marks what it touched for the next paint.
class BufferDrawer : public SoftwareDrawer
{
public:
    // The base draws straight into the pane's m_buffer, so the pane has to outlive the drawer.
    explicit BufferDrawer(BufferedPane& pane) : SoftwareDrawer(pane.m_buffer), m_pane(pane) {}
    ~BufferDrawer() override
    {
        // This runs when the caller deletes the drawer, while the SoftwareDrawer part still
        // exists, so Touched() can still be read. Until then nothing drawn is reported to the
        // pane.
        for (const PixelRect& r : Touched()) {
            m_pane.m_redrawn.push_back(r);
            m_pane.MarkStale(r);
            m_pane.InvalidateBuffer(r.left, r.top, r.right, r.bottom);
        }
    }
    void InvalidateRect(int left, int top, int right, int bottom, bool) override
    {
        m_pane.InvalidateBuffer(left, top, right, bottom);
    }

private:
    BufferedPane& m_pane;
};

namespace {

// A rectangle of the buffer as a picture the window can draw.
wxBitmap BufferPart(const PixelImage& buffer, const wxRect& r)
{
    // The pixels are left unset because the loop below writes all three bytes of each one.
    wxImage image(r.width, r.height, false);
    unsigned char* rgb = image.GetData();
    for (int y = 0; y < r.height; ++y) {
        // The rectangle must lie inside the buffer; the clipping in MarkStale sees to that for the
        // stale ones.
        const uint32_t* row = buffer.Row(r.y + y) + r.x;
        for (int x = 0; x < r.width; ++x) {
            // Red sits in bits 16 to 23, so 0x00102030 yields the bytes 0x10, 0x20, 0x30; the top
            // byte is dropped.
            const uint32_t pixel = row[x];
            *rgb++ = static_cast<unsigned char>(pixel >> 16);
            *rgb++ = static_cast<unsigned char>(pixel >> 8);
            *rgb++ = static_cast<unsigned char>(pixel);
        }
    }
    return wxBitmap(image);
}

} // namespace

BufferedPane::BufferedPane(wxWindow* parent)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxWANTS_CHARS)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &BufferedPane::OnPaint, this);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        Refresh(false);
        event.Skip();
    });
}

Drawer* BufferedPane::NewBufferDrawer()
{
    return new BufferDrawer(*this);
}

void BufferedPane::InvalidateBuffer(int left, int top, int right, int bottom)
{
    MarkStale(PixelRect{left, top, right, bottom});
    // Right and bottom are exclusive: 10, 20, 30, 25 refreshes 20 by 5 pixels at 10, 20.
    RefreshRect(wxRect(left, top, right - left, bottom - top), false);
}

void BufferedPane::RedrawAll()
{
    if (m_buffer.IsEmpty())
        return;
    DrawWhole();
    Refresh(false);
}

void BufferedPane::DrawWhole()
{
    const PixelRect whole{0, 0, m_buffer.Width(), m_buffer.Height()};
    // A plain SoftwareDrawer does not refresh the window, which matters when OnPaint calls this in
    // the middle of a paint. The stale list is therefore set by hand below, and RedrawAll
    // refreshes for itself.
    SoftwareDrawer drawer(m_buffer);
    DrawAll(drawer, whole);
    m_redrawn.push_back(whole);
    m_stale.assign(1, whole);
    m_staleArea = static_cast<long>(whole.Width()) * whole.Height();
}

void BufferedPane::MarkStale(const PixelRect& rect)
{
    const PixelRect whole{0, 0, m_buffer.Width(), m_buffer.Height()};
    const PixelRect part = rect.Intersect(whole);
    if (part.IsEmpty())
        return;
    m_stale.push_back(part);
    // In a 100 by 100 pane, a sum of 5,000 still keeps the separate rectangles, while 5,001
    // replaces them by the whole.
    m_staleArea += static_cast<long>(part.Width()) * part.Height();
    // Many rectangles, or most of the pane: one copy of the whole is cheaper.
    if (m_staleArea * 2 > static_cast<long>(whole.Width()) * whole.Height() || m_stale.size() > 64) {
        m_stale.assign(1, whole);
        m_staleArea = static_cast<long>(whole.Width()) * whole.Height();
    }
}

void BufferedPane::OnPaint(wxPaintEvent&)
{
    // A paint handler must create its wxPaintDC even when it returns early, or the system may keep
    // asking for the paint.
    wxPaintDC dc(this);
    const wxSize size = GetClientSize();
    if (size.GetWidth() <= 0 || size.GetHeight() <= 0)
        return;
    if (m_buffer.Width() != size.GetWidth() || m_buffer.Height() != size.GetHeight()) {
        m_buffer = PixelImage(size.GetWidth(), size.GetHeight(), MakePixel(255, 255, 255));
        // The new bitmap has no defined content; DrawWhole marks everything stale, so the copy
        // below fills it.
        m_shown.Create(size, 24);
        DrawWhole();
    }
    // What the buffer drew since the last paint goes into the window's picture once.
    if (!m_stale.empty()) {
        // The block ends the memory DC before m_shown is drawn, since a bitmap should not be drawn
        // while it is selected into another DC.
        wxMemoryDC picture(m_shown);
        for (const PixelRect& stale : m_stale)
            picture.DrawBitmap(BufferPart(m_buffer, wxRect(stale.left, stale.top, stale.Width(), stale.Height())),
                               stale.left, stale.top);
        m_stale.clear();
        m_staleArea = 0;
    }
    // Clipped to the update region by the paint.
    dc.DrawBitmap(m_shown, 0, 0);
    ++m_paints;
}
