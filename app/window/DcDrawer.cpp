// The board view's drawer on a device context.

#include "app/window/DcDrawer.h"

#include "app/PrintPage.h"
#include "display/window/PaneText.h"

#include <algorithm>

namespace {

// Turns the board view's drawing calls into rectangles, ellipses, arcs, lines and text on a wx
// device context. Colour codes pass through ColorOf, so the flags last given to SetColorMode
// decide the RGB values of whatever is drawn afterwards. Plain areas, borders and frames are built
// from Solid, and patterned areas add clipped diagonal lines on top of it. Pens, brushes and fonts
// are set just before use and left selected. Choosing a font only stores a size; UseFont creates
// the font when text is measured or drawn, so a size must be selected before either.
wxColour Colour(RGBValue rgb)
{
    return wxColour(RedOf(rgb), GreenOf(rgb), BlueOf(rgb));
}

// The angle in degrees, counter-clockwise from east, of a pie direction.
double DirectionAngle(int direction)
{
    switch (direction)
    {
    case PieDirection::East: return 0;
    case PieDirection::NorthEast: return 45;
    case PieDirection::North: return 90;
    case PieDirection::NorthWest: return 135;
    case PieDirection::West: return 180;
    case PieDirection::SouthWest: return 225;
    case PieDirection::South: return 270;
    // Whatever is not listed above counts as south-east, 315 degrees.
    default: return 315;
    }
}

// The box to draw a round shape's outline in: wx centres the pen on the outline, so the box
// is inset by half the pen's width and the outline lies inside the square, as on the screen.
wxRect OutlineBox(int left, int top, int extent, int penWidth)
{
    if (penWidth <= 0)
        return wxRect(left, top, extent, extent);
    // With extent 20 and a pen of 2 at left 10, the inset is 1 and the box runs from 11 to 29; the
    // centred pen then reaches from 10 to 30, exactly the square.
    const double inset = penWidth / 2.0;
    const int side = wxRound(extent - 2 * inset);
    return wxRect(wxRound(left + inset), wxRound(top + inset), side, side);
}

} // namespace

// The device context is held by reference and must outlive the drawer. The resolution is kept at 1
// or more because UseFont may divide by it.
DcDrawer::DcDrawer(wxDC& dc, int ppi) : m_dc(dc), m_ppi(std::max(ppi, 1))
{
}

void DcDrawer::Solid(int left, int top, int right, int bottom, RGBValue rgb)
{
    if (left >= right || top >= bottom)
        return;
    // Without the transparent pen the rectangle would also be outlined with whichever pen was used
    // last.
    m_dc.SetPen(*wxTRANSPARENT_PEN);
    m_dc.SetBrush(wxBrush(Colour(rgb)));
    m_dc.DrawRectangle(left, top, right - left, bottom - top);
}

void DcDrawer::Hatch(int left, int top, int right, int bottom, int pattern, RGBValue background, RGBValue lines)
{
    Solid(left, top, right, bottom, background);
    // One line every eighth of an inch at 96 pixels per inch, as on the screen.
    const int step = std::max(1, m_ppi / 12);
    m_dc.SetPen(wxPen(Colour(lines), std::max(1, m_ppi / 96)));
    // The diagonals start and end outside the rectangle, so the clip is what cuts them at its
    // edges.
    m_dc.SetClippingRegion(left, top, right - left, bottom - top);
    const int height = bottom - top;
    // Each line moves sideways by the full height, giving 45 degrees. For a rectangle from 0 to
    // 100 that is 40 high, x starts at -40, so the first lines just touch the left corners and no
    // gap is left there.
    for (int x = left - height; x < right + height; x += step)
    {
        if (pattern & 1)
            m_dc.DrawLine(x, top, x + height, bottom);
        if (pattern & 2)
            m_dc.DrawLine(x + height, top, x, bottom);
    }
    // Left in place, the clip would cut off everything drawn after this hatch.
    m_dc.DestroyClippingRegion();
}

void DcDrawer::FillRectRGB(int left, int top, int right, int bottom, RGBValue rgb, int border)
{
    Solid(left, top, right, bottom, rgb);
    // The border lies inside the rectangle, over the fill, and is black in every colour mode.
    if (border >= 1)
    {
        const RGBValue black = MakeRGB(0, 0, 0);
        Solid(left, top, right, top + border, black);
        Solid(left, bottom - border, right, bottom, black);
        Solid(left, top, left + border, bottom, black);
        Solid(right - border, top, right, bottom, black);
    }
}

void DcDrawer::FillRect(int left, int top, int right, int bottom, int code, int border)
{
    int pattern, lineCode;
    // The pattern and line code are read only when PatternHatch returns true; a hatched area gets
    // no border.
    if (PatternHatch(code, pattern, lineCode))
        Hatch(left, top, right, bottom, pattern, ColorOf(code), ColorOf(lineCode));
    else
        FillRectRGB(left, top, right, bottom, ColorOf(code), border);
}

void DcDrawer::DrawCircle(int left, int top, int diameter, int fillCode, int penWidth, int penCode)
{
    // A shape too small to look round becomes a square, whose border is black whatever penCode
    // says.
    if (diameter < kSmallestRoundShape)
    {
        FillRect(left, top, left + diameter, top + diameter, fillCode, penWidth);
        return;
    }
    const int extent = RoundShapeExtent(diameter, fillCode, penWidth);
    m_dc.SetBrush(wxBrush(Colour(ColorOf(fillCode))));
    m_dc.SetPen(penWidth > 0 ? wxPen(Colour(ColorOf(penCode)), penWidth) : *wxTRANSPARENT_PEN);
    m_dc.DrawEllipse(OutlineBox(left, top, extent, penWidth));
}

void DcDrawer::FrameRect(int left, int top, int right, int bottom, int code, int width)
{
    const RGBValue rgb = ColorOf(code);
    const int w = std::max(width, 1);
    // The strips are clamped to the rectangle: in one 3 units high, a width of 5 fills it and does
    // not spill past the bottom.
    Solid(left, top, right, std::min(top + w, bottom), rgb);
    Solid(left, std::max(bottom - w, top), right, bottom, rgb);
    Solid(left, top, std::min(left + w, right), bottom, rgb);
    Solid(std::max(right - w, left), top, right, bottom, rgb);
}

void DcDrawer::ShadeRect(int left, int top, int right, int bottom, int level)
{
    const RGBValue background = ColorOf(ColorCode::Board);
    // Pattern 3 sets both bits, so the two diagonals cross.
    Hatch(left, top, right, bottom, 3, background, ShadeHatchColor(background, level));
}

void DcDrawer::GradientRect(int left, int top, int right, int bottom, RGBValue from, RGBValue to, bool vertical)
{
    if (left < right && top < bottom)
        m_dc.GradientFillLinear(wxRect(left, top, right - left, bottom - top), Colour(from), Colour(to),
                                vertical ? wxSOUTH : wxEAST);
}

void DcDrawer::DrawPie(int left, int top, int diameter, int fillCode, int penWidth, int start, int end)
{
    if (diameter < kSmallestRoundShape)
    {
        FillRect(left, top, left + diameter, top + diameter, fillCode, penWidth);
        return;
    }
    const int extent = RoundShapeExtent(diameter, fillCode, penWidth);
    double from = DirectionAngle(start);
    double to = DirectionAngle(end);
    // The arc runs counter-clockwise, so the end must be the larger angle. From south-east (315)
    // to north-east (45) the end becomes 405, a quarter facing east; equal directions give the
    // full circle.
    if (to <= from)
        to += 360;
    m_dc.SetBrush(wxBrush(Colour(ColorOf(fillCode))));
    m_dc.SetPen(penWidth > 0 ? wxPen(*wxBLACK, penWidth) : *wxTRANSPARENT_PEN);
    const wxRect box = OutlineBox(left, top, extent, penWidth);
    m_dc.DrawEllipticArc(box.x, box.y, box.width, box.height, from, to);
}

void DcDrawer::DrawLine(int x1, int y1, int x2, int y2, int code, int width)
{
    m_dc.SetPen(wxPen(Colour(ColorOf(code)), std::max(width, 1)));
    m_dc.DrawLine(x1, y1, x2, y2);
}

void DcDrawer::UseFont()
{
    // Devices map points to their units each in their own way: the size is measured once on
    // the device and scaled so that a line of text is the wanted number of units high.
    if (m_pointsPerUnit == 0)
    {
        // The large probe keeps the rounding of the measured height small. If 100 points measure
        // 160 units, the factor is 0.625 and a 20-unit line needs 12.5 points. The factor is kept,
        // so the context's scale must not change while this drawer is in use.
        wxFont probe(wxFontInfo(100.0).Family(wxFONTFAMILY_SWISS));
        m_dc.SetFont(probe);
        wxCoord w = 0, h = 0;
        m_dc.GetTextExtent("Mg", &w, &h);
        m_pointsPerUnit = h > 0 ? 100.0 / h : 72.0 / m_ppi;
    }
    wxFont font(wxFontInfo(m_fontPixels * m_pointsPerUnit).Family(wxFONTFAMILY_SWISS));
    m_dc.SetFont(font);
}

void DcDrawer::GetTextExtent(const WideString& text, int& width, int& height)
{
    width = height = 0;
    if (m_fontPixels <= 0)
        return;
    UseFont();
    wxCoord w = 0, h = 0;
    m_dc.GetTextExtent(PaneText(text), &w, &h);
    width = w;
    height = h;
}

void DcDrawer::DrawText(int left, int top, int right, int bottom, const WideString& text, TextAlign align,
                        bool ellipsis, bool white, bool fillBackground, bool* shortened)
{
    if (shortened != nullptr)
        *shortened = false;
    // The background comes before the early return, so an empty text still clears its box.
    if (fillBackground)
        Solid(left, top, right, bottom, SystemWindowColor());
    if (text.IsEmpty() || m_fontPixels <= 0)
        return;
    RGBValue color;
    WideString shown = LabelTextAndColor(*this, text, white, color);
    int width, height;
    FitTextToBox(*this, shown, right - left, align, ellipsis, width, height, shortened);
    const int x = AlignedTextLeft(left, right, width, align);
    UseFont();
    m_dc.SetTextForeground(Colour(color));
    m_dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    // Centred vertically: a text 20 high in a box from 10 to 40 starts at 15. One taller than the
    // box sticks out above and below, as nothing clips it here.
    m_dc.DrawText(PaneText(shown), x, top + (bottom - top - height) / 2);
}

void DcDrawer::SelectFont(bool, int points, int)
{
    // Paper sizes come in device units already.
    m_fontPixels = points;
}

void DcDrawer::SelectSystemFont(int height)
{
    m_fontPixels = height;
}

void DcDrawer::SetColorMode(bool pale, bool dark)
{
    m_pale = pale;
    m_dark = dark;
}

int DcDrawer::TwipsToPixels(int twips)
{
    // An inch has 1440 twips, so 240 twips at 600 pixels per inch give 100.
    return MulDivRound(twips, m_ppi, 1440);
}

RGBValue DcDrawer::ColorOf(int code)
{
    return ColorCodeToRGB(code, m_pale, m_dark);
}
