// BufferedPane: a pane window drawn through the display's drawers on a back buffer. Drawing
// goes into the buffer (by our own code, pixel for pixel as the in-memory drawer draws), and
// the window shows the buffer's changed rectangles when it paints. The board and score panes
// derive from it. GUI thread only.
#pragma once

#include <vector>

#include <wx/bitmap.h>
#include <wx/window.h>

#include "display/Drawer.h"
#include "display/PixelImage.h"
#include "display/PixelRect.h"

class BufferedPane : public wxWindow
{
public:
    explicit BufferedPane(wxWindow* parent);

    // The pane's pixels as last drawn.
    const PixelImage& BackBuffer() const { return m_buffer; }
    int PaintCount() const { return m_paints; }
    // The rectangles drawn since the last ForgetRedrawn.
    const std::vector<PixelRect>& LastRedrawn() const { return m_redrawn; }
    void ForgetRedrawn() { m_redrawn.clear(); }

    // A drawer on the buffer; what it draws is shown at the next paint. The caller deletes it.
    Drawer* NewBufferDrawer();
    void InvalidateBuffer(int left, int top, int right, int bottom);
    // Draws the whole pane anew into the buffer (nothing before the first paint made it) and
    // shows all of it at the next paint: what a change of layout needs, since parts that no
    // longer hold anything would otherwise keep their old pixels.
    void RedrawAll();

protected:
    // The window's size changed, it is painted the first time, or RedrawAll asks: draw
    // everything anew into the buffer with drawer.
    virtual void DrawAll(Drawer& drawer, const PixelRect& rect) = 0;

private:
    friend class BufferDrawer;
    void OnPaint(wxPaintEvent& event);
    void DrawWhole();
    // The buffer changed in the rectangle: the window's copy is out of date there.
    void MarkStale(const PixelRect& rect);

    PixelImage m_buffer;
    // The buffer as the window's own picture: the rectangles drawn since the last paint
    // (stale) are copied into it once, and a paint only shows it, so an expose of the whole
    // pane converts nothing.
    wxBitmap m_shown;
    std::vector<PixelRect> m_stale;
    long m_staleArea = 0;
    int m_paints = 0;
    std::vector<PixelRect> m_redrawn;
};
