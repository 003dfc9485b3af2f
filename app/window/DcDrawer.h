// DcDrawer: the board view's drawer on a wx device context, for printing. Everything is drawn
// as shapes and text of the device (paths and text in a PDF or PostScript file, the printer's
// own resolution on paper), never as a picture; point pictures are not made, so the view
// draws every point content as shapes. Always in print style. GUI thread only.
#pragma once

#include <wx/dc.h>

#include "display/Drawer.h"

class DcDrawer : public Drawer
{
public:
    // ppi: the device's pixels per inch, by which twips and font sizes are measured.
    DcDrawer(wxDC& dc, int ppi);

    void InvalidateRect(int, int, int, int, bool) override {}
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
    bool IsPrintStyle() override { return true; }
    void SetColorMode(bool pale, bool dark) override;
    Bitmap* CreateBitmap(int, int, int) override { return nullptr; }
    void DrawBitmap(int, int, const Bitmap&) override {}
    void BlendBitmap(int, int, const Bitmap&) override {}
    int TwipsToPixels(int twips) override;
    void SetBrushOrigin(int, int) override {}
    RGBValue ColorOf(int code) override;

private:
    void Solid(int left, int top, int right, int bottom, RGBValue rgb);
    // The background, then diagonal lines: pattern bit 1 "\", bit 2 "/".
    void Hatch(int left, int top, int right, int bottom, int pattern, RGBValue background, RGBValue lines);
    // The font of the current size on the device.
    void UseFont();

    wxDC& m_dc;
    int m_ppi;
    bool m_pale = false;
    bool m_dark = false;
    int m_fontPixels = 0;
    // Font points per device unit of line height; 0 until measured.
    double m_pointsPerUnit = 0;
};
