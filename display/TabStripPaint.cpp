// Triangle gradients, lines and the strip's background and tabs on a pixel image.
#include "display/TabStripPaint.h"

#include <algorithm>
#include <cstdlib>

namespace {

uint32_t Pixel(RGBValue colour)
{
    return MakePixel(RedOf(colour), GreenOf(colour), BlueOf(colour));
}

// Points outside the image are dropped here one by one, so the line drawing below can run past the
// edges without clipping its end points first.
void SetPixel(PixelImage& image, int x, int y, RGBValue colour)
{
    if (image.Contains(x, y))
        image.At(x, y) = Pixel(colour);
}

}  // namespace

void FillGradientTriangle(PixelImage& image, const GradientVertex& a, const GradientVertex& b, const GradientVertex& c)
{
    // Twice the signed area; the sign depends on the order of the corners. For a (0, 0), b (4, 0),
    // c (0, 4) it is 4 * 4 - 0 = 16, and with b and c swapped -16. The products are taken in 64
    // bits so that large coordinates do not overflow them.
    const long long area = static_cast<long long>(b.x - a.x) * (c.y - a.y) - static_cast<long long>(c.x - a.x) * (b.y - a.y);
    // Corners on one line enclose nothing, and the division below would be by zero.
    if (area == 0)
        return;
    // The scan covers the triangle's bounding box cut to the image. A triangle wholly outside
    // leaves an empty range, so the row access needs no check of its own.
    const int left = std::max(0, std::min({a.x, b.x, c.x}));
    const int right = std::min(image.Width() - 1, std::max({a.x, b.x, c.x}));
    const int top = std::max(0, std::min({a.y, b.y, c.y}));
    const int bottom = std::min(image.Height() - 1, std::max({a.y, b.y, c.y}));
    // Dividing by the signed area makes the weights positive inside for either order of the
    // corners.
    const double scale = 1.0 / static_cast<double>(area);
    for (int y = top; y <= bottom; ++y)
    {
        uint32_t* row = image.Row(y);
        for (int x = left; x <= right; ++x)
        {
            // Barycentric weights of the corners; all of one sign inside the triangle.
            const double wa = ((b.x - x) * static_cast<double>(c.y - y) - (c.x - x) * static_cast<double>(b.y - y)) * scale;
            const double wb = ((c.x - x) * static_cast<double>(a.y - y) - (a.x - x) * static_cast<double>(c.y - y)) * scale;
            const double wc = 1.0 - wa - wb;
            // The small tolerance keeps pixels that lie exactly on an edge in spite of rounding.
            // Two triangles with a common edge therefore both paint it, and the later one wins.
            if (wa < -1e-9 || wb < -1e-9 || wc < -1e-9)
                continue;
            auto channel = [&](int (*of)(RGBValue)) {
                return static_cast<int>(wa * of(a.colour) + wb * of(b.colour) + wc * of(c.colour) + 0.5);
            };
            row[x] = MakePixel(channel(RedOf), channel(GreenOf), channel(BlueOf));
        }
    }
}

void DrawStripLine(PixelImage& image, int x0, int y0, int x1, int y1, RGBValue colour)
{
    const int dx = std::abs(x1 - x0);
    const int dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    // Integer line stepping: error tracks the distance from the ideal line. From (0, 0) to (3, 1)
    // it starts at 3 - 1 = 2, and the pixels set are (0, 0), (1, 0) and (2, 1).
    int error = dx + dy;
    while (x0 != x1 || y0 != y1)
    {
        SetPixel(image, x0, y0, colour);
        // Both tests use the value from before either step, so one round can move in x and y
        // together, which gives the diagonal steps.
        const int twice = 2 * error;
        if (twice >= dy)
        {
            error += dy;
            x0 += sx;
        }
        if (twice <= dx)
        {
            error += dx;
            y0 += sy;
        }
    }
}

void PaintStripBackground(PixelImage& image, const PixelRect& rect, bool highResolution)
{
    const int l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
    // The rectangle above its two bottom rows is split along the diagonal from top left to bottom
    // right. Only the lower left half has a gradient; the other is plain light blue.
    FillGradientTriangle(image, {l, b - 2, StripBlue}, {l, t, StripLightBlue}, {r, b - 2, StripLightBlue});
    FillGradientTriangle(image, {l, t, StripLightBlue}, {r, t, StripLightBlue}, {r, b - 2, StripLightBlue});
    const int d = highResolution ? 3 : 6;
    // Painted after the two halves because it covers part of them. With l = 0 and r = 300 its left
    // corner is at x = 200.
    FillGradientTriangle(image, {(2 * (l + r)) / 3, t + d, StripLightBlue}, {r, t + d, StripBlue},
                         {r, (t + b) / 2 + 3, StripLightBlue});
    // The two bottom rows: white to light blue from left to right.
    const int width = std::max(1, r - l);
    for (int x = l; x < r; ++x)
    {
        // f stays below 1: at width 100 the last column has 0.99, so red ends at 185, just short
        // of the 184 of light blue.
        const double f = static_cast<double>(x - l) / width;
        auto mix = [f](int from, int to) { return static_cast<int>(from + (to - from) * f + 0.5); };
        const RGBValue colour = MakeRGB(mix(255, RedOf(StripLightBlue)), mix(255, GreenOf(StripLightBlue)),
                                        mix(255, BlueOf(StripLightBlue)));
        SetPixel(image, x, b - 2, colour);
        SetPixel(image, x, b - 1, colour);
    }
}

void PaintStripTab(PixelImage& image, const PixelRect& rect, RGBValue colour, RGBValue light, bool current)
{
    const int l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
    const RGBValue white = MakeRGB(255, 255, 255);
    // The trapezoid is two triangles sharing the diagonal from bottom left to top right. Each
    // slanted side is 8 pixels wide.
    FillGradientTriangle(image, {l, b, colour}, {l + 8, t, light}, {r - 9, t, light});
    FillGradientTriangle(image, {l, b, colour}, {r - 9, t, light}, {r - 1, b, colour});
    // Each line omits its end point and the next one starts there, so the three pieces join
    // without a gap. The lines must follow the fills, which would cover them.
    DrawStripLine(image, l, b - 3, l + 8, t, StripDarkBlue);
    DrawStripLine(image, l + 8, t, r - 9, t, StripDarkBlue);
    DrawStripLine(image, r - 9, t, r - 1, b - 3, StripDarkBlue);
    DrawStripLine(image, r - 10, t + 1, r - 2, b - 3, current ? white : StripLightBlue);
    DrawStripLine(image, l + 1, b - 3, l + 9, t + 1, white);
    DrawStripLine(image, l + 9, t + 1, r - 10, t + 1, white);
    // The current tab skips these rows, so its fill runs on to the bottom without a closing line.
    if (!current)
    {
        DrawStripLine(image, l, b - 1, r - 1, b - 1, white);
        DrawStripLine(image, l, b - 2, r - 1, b - 2, white);
        DrawStripLine(image, l, b - 3, r - 1, b - 3, StripDarkBlue);
    }
}
