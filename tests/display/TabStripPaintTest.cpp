// The tab strip's pictures on a pixel image: gradient triangles blend their corners, lines
// leave out their end point, and a tab is its colour at the bottom and light at the top, the
// current one open towards the panes.
#include <gtest/gtest.h>

#include <cstdlib>

#include "display/TabStripPaint.h"

namespace {

RGBValue At(const PixelImage& image, int x, int y)
{
    const uint32_t pixel = image.At(x, y);
    return MakeRGB(PixelRed(pixel), PixelGreen(pixel), PixelBlue(pixel));
}

// Whether two colours differ by at most tolerance in every channel.
bool Near(RGBValue a, RGBValue b, int tolerance)
{
    return std::abs(RedOf(a) - RedOf(b)) <= tolerance && std::abs(GreenOf(a) - GreenOf(b)) <= tolerance &&
           std::abs(BlueOf(a) - BlueOf(b)) <= tolerance;
}

TEST(TabStripPaintTest, TrianglesBlendTheirCornersAndLinesLeaveOutTheirEnd)
{
    PixelImage image(21, 21, MakePixel(1, 2, 3));
    const RGBValue red = MakeRGB(255, 0, 0), blue = MakeRGB(0, 0, 255);
    FillGradientTriangle(image, {0, 0, red}, {20, 0, blue}, {0, 20, red});
    EXPECT_EQ(At(image, 0, 0), red);
    EXPECT_EQ(At(image, 20, 0), blue);
    EXPECT_EQ(At(image, 10, 0), MakeRGB(128, 0, 128));
    EXPECT_EQ(image.At(20, 20), MakePixel(1, 2, 3)) << "outside the triangle";
    // A triangle reaching past the image is clipped; one without area draws nothing.
    FillGradientTriangle(image, {-50, -50, red}, {70, -50, red}, {10, 90, red});
    EXPECT_EQ(At(image, 20, 20), red);
    PixelImage flat(5, 5);
    FillGradientTriangle(flat, {0, 0, red}, {2, 2, red}, {4, 4, red});
    EXPECT_EQ(flat, PixelImage(5, 5));

    PixelImage line(10, 3);
    DrawStripLine(line, 0, 1, 9, 1, red);
    EXPECT_EQ(At(line, 0, 1), red);
    EXPECT_EQ(At(line, 8, 1), red);
    EXPECT_EQ(line.At(9, 1), 0u) << "the end point is left out";
}

TEST(TabStripPaintTest, TabsShowTheirColoursAndTheCurrentOneStaysOpen)
{
    const RGBValue colour = MakeRGB(200, 40, 40), light = MakeRGB(240, 200, 200);
    PixelImage other(60, 25), current(60, 25);
    const PixelRect rect{0, 0, 60, 25};
    PaintStripBackground(other, rect, true);
    PaintStripBackground(current, rect, true);
    PaintStripTab(other, rect, colour, light, false);
    PaintStripTab(current, rect, colour, light, true);
    // Near the top the light colour, near the bottom the tab's colour.
    EXPECT_TRUE(Near(At(current, 30, 3), light, 25)) << std::hex << At(current, 30, 3);
    EXPECT_TRUE(Near(At(current, 30, 23), colour, 25)) << std::hex << At(current, 30, 23);
    EXPECT_FALSE(Near(At(current, 30, 3), colour, 25));
    // The outline is dark blue; the others are closed by white rows and a dark blue one.
    EXPECT_EQ(At(current, 30, 0), StripDarkBlue);
    EXPECT_EQ(At(other, 30, 24), MakeRGB(255, 255, 255));
    EXPECT_EQ(At(other, 30, 22), StripDarkBlue);
    EXPECT_NE(At(current, 30, 22), StripDarkBlue);
}

}  // namespace
