// A board view whose window is a picture in memory: what tests, benchmarks and picture
// export draw on. Invalidated rectangles and every rectangle drawn on the window are
// recorded, so callers can see what an update redrew.
#pragma once

#include <vector>

#include "display/GoBoardView.h"
#include "display/PixelImage.h"
#include "display/PixelRect.h"

class ImageBoardView : public GoBoardView
{
public:
    ImageBoardView(ViewContent* content, int width, int height);

    // Lays the view out for the whole picture, brings it up to date and paints it all.
    void PaintAll();

    PixelImage& Window() { return m_window; }
    const PixelImage& Window() const { return m_window; }
    PixelRect WindowRect() const { return {0, 0, m_window.Width(), m_window.Height()}; }

    // Rectangles drawn on the window by drawers this view made, since the last clear.
    const std::vector<PixelRect>& Drawn() const { return m_drawn; }
    const std::vector<PixelRect>& Invalidated() const { return m_invalidated; }
    void ClearRecords();

    void InvalidatePoints(int left, int top, int right, int bottom, bool erase) override;
    Drawer* GetBitmapDrawer(Bitmap* bitmap) override;

private:
    PixelImage m_window;
    std::vector<PixelRect> m_drawn;
    std::vector<PixelRect> m_invalidated;
};
