// The pictures of the games tab strip without a window: triangle gradients and lines on a
// pixel image, the blue background and each tab as a trapezoid in its games tab's colour. The
// window draws the captions on top.
#pragma once

#include "display/Colors.h"
#include "display/PixelImage.h"
#include "display/TabStrip.h"

struct GradientVertex
{
    int x;
    int y;
    RGBValue colour;
};

// Fills the triangle with the colours blended between its corners (pixel centres inside or on
// an edge), clipped to the image.
void FillGradientTriangle(PixelImage& image, const GradientVertex& a, const GradientVertex& b, const GradientVertex& c);
// A one-pixel line from (x0, y0) towards (x1, y1); the end point itself is left out.
void DrawStripLine(PixelImage& image, int x0, int y0, int x1, int y1, RGBValue colour);

// The strip's theme colours: blue, light blue and dark blue.
constexpr RGBValue StripBlue = MakeRGB(121, 158, 219);
constexpr RGBValue StripLightBlue = MakeRGB(184, 204, 236);
constexpr RGBValue StripDarkBlue = MakeRGB(1, 68, 207);

// The background of the rectangle: the blue gradient, its highlight triangle (raised by d = 3
// at 100 dots per inch or more, else 6) and the two bottom rows.
void PaintStripBackground(PixelImage& image, const PixelRect& rect, bool highResolution);
// One tab: the trapezoid from colour at the bottom to light at the top, its outline and inner
// highlights; a tab other than the current one is closed towards the panes.
void PaintStripTab(PixelImage& image, const PixelRect& rect, RGBValue colour, RGBValue light, bool current);
// The whole strip: the background, then every tab other than the current one in order, then
// the current tab on top. colours(tab) and lights(tab) give a collection tab's colours.
template <typename Colours, typename Lights>
void PaintStrip(PixelImage& image, const TabStripControl& control, Colours colours, Lights lights)
{
    PaintStripBackground(image, PixelRect{0, 0, image.Width(), image.Height()}, true);
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < control.Count(); ++i)
        {
            const bool current = i == control.Selection();
            if (current != (pass == 1))
                continue;
            const TabStripItem& item = control.Item(i);
            if (item.rect.right > item.rect.left)
                PaintStripTab(image, item.rect, colours(item.tab), lights(item.tab), current);
        }
}
