// A Drawer that paints into a PixelImage in memory: the board without a window (tests,
// benchmarks, pictures of point contents). Shapes are drawn without anti-aliasing, as a
// window's device context draws them; texts are anti-aliased by the font rasteriser.
// Every drawing call records the rectangle it touched, so callers can see what was redrawn.
#pragma once

#include <vector>

#include "display/Drawer.h"
#include "display/FontRaster.h"
#include "display/PixelImage.h"

struct PixelPoint
{
    double x;
    double y;
};

class SoftwareDrawer : public Drawer
{
public:
    // blends: the target is a point picture, so BlendBitmap blends into it; other targets
    // ignore BlendBitmap, as windows do. Print style starts as option PrintOnScreen says.
    SoftwareDrawer(PixelImage& target, bool blends = false);
    SoftwareDrawer(PixelImage& target, bool blends, bool printStyle);

    // Drawing is limited to the clip rectangle (the whole image without one).
    void SetClip(const PixelRect& clip);
    void ClearClip();

    // The rectangles touched by drawing calls since construction or the last ClearTouched,
    // clipped to the image.
    const std::vector<PixelRect>& Touched() const { return m_touched; }
    void ClearTouched() { m_touched.clear(); }
    // Also appends every touched rectangle to log (null stops that).
    void LogTouchedTo(std::vector<PixelRect>* log) { m_log = log; }
    // The rectangles given to InvalidateRect.
    const std::vector<PixelRect>& Invalidated() const { return m_invalidated; }

    // Fills a polygon (even-odd rule, pixel centres) in an RGB colour.
    void FillPolygon(const PixelPoint* points, int n, RGBValue rgb);
    // The ellipse inscribed in the rectangle, filled, with an inward outline of penWidth.
    void FillEllipse(const PixelRect& box, RGBValue fill, bool filled, int penWidth, RGBValue pen);

    static constexpr int PixelsPerInch = 96;

    void InvalidateRect(int left, int top, int right, int bottom, bool erase) override;
    void FillRectRGB(int left, int top, int right, int bottom, RGBValue rgb, int border) override;
    void FillRect(int left, int top, int right, int bottom, int code, int border) override;
    void DrawCircle(int left, int top, int diameter, int fillCode, int penWidth, int penCode) override;
    void FrameRect(int left, int top, int right, int bottom, int code, int width) override;
    void ShadeRect(int left, int top, int right, int bottom, int level) override;
    void GradientRect(int left, int top, int right, int bottom, RGBValue from, RGBValue to, bool vertical) override;
    void DrawPie(int left, int top, int diameter, int fillCode, int penWidth, int start, int end) override;
    void DrawLine(int x1, int y1, int x2, int y2, int code, int width) override;
    void DrawText(int left, int top, int right, int bottom, const WideString& text, TextAlign align, bool ellipsis,
                  bool white, bool fillBackground, bool* shortened) override;
    void GetTextExtent(const WideString& text, int& width, int& height) override;
    void SelectFont(bool negativeHeight, int points, int unused = 0) override;
    void SelectSystemFont(int height) override;
    bool IsPrintStyle() override { return m_printStyle; }
    void SetColorMode(bool pale, bool dark) override;
    void FillSolidRGB(int left, int top, int right, int bottom, RGBValue rgb) override;
    Bitmap* CreateBitmap(int kind, int backgroundCode, int cellSize) override;
    void DrawBitmap(int left, int top, const Bitmap& bitmap) override;
    void BlendBitmap(int left, int top, const Bitmap& bitmap) override;
    int TwipsToPixels(int twips) override;
    void SetBrushOrigin(int x, int y) override;
    RGBValue ColorOf(int code) override;

    // The current font's pixel size (em height); 0 when no font is selected.
    int FontPixelSize() const { return m_fontPixels; }

private:
    // The rectangle within the image and the clip; records it as touched.
    PixelRect Limit(const PixelRect& r);
    void Solid(const PixelRect& r, RGBValue rgb);
    // An 8 x 8 hatch on the brush origin: pattern bit 1 for "\" lines, 2 for "/" lines.
    void Hatch(const PixelRect& r, int pattern, RGBValue background, RGBValue lines);
    void ThickLine(double x1, double y1, double x2, double y2, double width, RGBValue rgb);
    void ThinLine(int x1, int y1, int x2, int y2, RGBValue rgb);
    void Put(int x, int y, RGBValue rgb);

    PixelImage& m_target;
    bool m_blends;
    bool m_printStyle;
    bool m_pale = false;
    bool m_dark = false;
    int m_brushX = 0;
    int m_brushY = 0;
    int m_fontPixels = 0;
    PixelRect m_clip;
    std::vector<PixelRect> m_touched;
    std::vector<PixelRect>* m_log = nullptr;
    std::vector<PixelRect> m_invalidated;
};
