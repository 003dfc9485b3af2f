// GoBoardView: grid lines, indicator dots, rings, signs and marks of a cell.
#include "display/GoBoardView.h"

#include <algorithm>

namespace {

// One set bit out of the mask is enough, so a mask of several flags asks whether at least one of
// them is present.
bool Has(uint32_t word, uint32_t bits)
{
    return (word & bits) != 0;
}

} // namespace

// Adds up the set bits four at a time through the table. For 0xB3 the low digit 3 gives 2 and the
// digit B gives 3, so the result is 5. The loop stops once the remaining digits are zero, and a
// value of 0 gives 0 without entering it.
int CountBits64(uint64_t value)
{
    static constexpr int nibbleBits[16] = {0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4};
    int count = 0;
    for (; value != 0; value >>= 4)
        count += nibbleBits[value & 15];
    return count;
}

// Draws the part of the grid that crosses this cell, whose top left corner is x, y. The board
// point p is first turned into a display point, so that the thick edges and half lines fall on the
// right screen sides in a turned or mirrored view.
void GoBoardView::DrawPointGrid(Drawer& e, int x, int y, uint32_t w1, uint32_t w2, int p, const WideString& text)
{
    const int q = ToDisplayPoint(p);
    const int column = PointColumn(q), row = PointRow(q), n = m_boardSize;
    const int cell = m_cell, lw = m_lineWidth, h = cell / 2;
    const int cx = x + h, cy = y + h;
    const bool print = e.IsPrintStyle();

    // Start and length along one axis: half a line at the edges, twice as thick there.
    auto span = [&](int index, int base, int centre, int& start, int& length) {
        // The first line starts at the centre and reaches the far cell border: with a cell of 25,
        // h is 12 and the length 13.
        if (index == 1)
        {
            start = centre;
            length = cell - h;
        }
        else if (index == n)
        {
            start = base;
            // The extra 2 * lw carries the line across the thickness of the edge line it meets, so
            // the corner has no notch.
            length = h + 2 * lw;
        }
        else
        {
            start = base;
            length = cell;
        }
        // In print the line starts one pixel earlier and overlaps the neighbouring cell, while its
        // end stays where it was. Index 1 is left out because its line starts at the centre and
        // has no neighbour before it.
        if (print && index != 1)
        {
            --start;
            ++length;
        }
    };
    int hStart, hLength, vStart, vLength;
    span(column, x, cx, hStart, hLength);
    span(row, y, cy, vStart, vLength);
    // Thickness depends on the other axis than length does: the horizontal line is the board edge
    // in row 1 or n, whatever its column.
    const int hWidth = row == 1 || row == n ? 2 * lw : lw;
    const int vWidth = column == 1 || column == n ? 2 * lw : lw;
    const int code = MarkColorCode(w1, w2);
    if (text.IsEmpty())
    {
        e.HorzLine(hStart, cy, hLength, code, hWidth);
        e.VertLine(cx, vStart, vLength, code, vWidth);
        return;
    }
    // Only stubs at the cell border, leaving the middle to the label.
    const int g = cell >= 13 ? std::min(cell / 6 + 1, cell - 12) : 0;
    // The tests keep lengths from going negative where the line covers half the cell. In column 1
    // with a cell of 24, the line starts at x + 12, beyond the stub's end at x + 5, so the left
    // stub is skipped.
    if (x + g >= hStart)
        e.HorzLine(hStart, cy, x + g - hStart, code, hWidth);
    if (x + cell - g <= hStart + hLength)
        e.HorzLine(x + cell - g, cy, hStart + hLength - (x + cell - g), code, hWidth);
    if (y + g >= vStart)
        e.VertLine(cx, vStart, y + g - vStart, code, vWidth);
    if (y + cell - g <= vStart + vLength)
        e.VertLine(cx, y + cell - g, vStart + vLength - (y + cell - g), code, vWidth);
}

// A single dot sits in the middle of the cell, or becomes an X. Two or more go to fixed quarters
// by colour, and colours that share a quarter cover one another in drawing order.
void GoBoardView::DrawIndicatorDots(Drawer& e, int x, int y, uint32_t w1, uint32_t w2)
{
    const int cell = m_cell, lw = m_lineWidth;
    const int d = cell / 4 + 1, cx = x + cell / 2, cy = y + cell / 2;
    const uint32_t a = w1 & (Flag1::RedDot | Flag1::BlueDot | Flag1::GreenDot | Flag1::YellowDot | Flag1::BlackDot |
                             Flag1::WhiteDot);
    // Red and orange share the lower left quarter, so red removes orange here, before counting. A
    // point with just these two then has a count of 1 and gets one centred red dot.
    const uint32_t b = Has(w1, Flag1::RedDot) ? w2 & Flag2::GreyDot : w2 & (Flag2::OrangeDot | Flag2::GreyDot);
    const int n = CountBits64(a) + CountBits64(b);
    const bool squares = Has(w1, Flag1::SquareDots);
    auto dot = [&](int left, int top, int code) {
        if (squares)
            e.FillSquare(left, top, d, code, 1);
        else
            e.DrawCircle(left, top, d, code, lw, 0);
    };
    if (n == 0)
        return;
    if (n == 1)
    {
        // The starting value is the grey dot's colour: with a count of one, grey is what remains
        // when none of the tests below matches.
        int code = 17;
        if (a & Flag1::RedDot)
            code = 20;
        else if (a & Flag1::BlueDot)
            code = 24;
        else if (a & Flag1::GreenDot)
            code = 30;
        else if (a & Flag1::YellowDot)
            code = 33;
        else if (a & Flag1::BlackDot)
            code = 0;
        else if (a & Flag1::WhiteDot)
            code = 1;
        else if (b & Flag2::OrangeDot)
            code = 36;
        // Square dots take precedence over the X. DrawIndicatorX expects the cell's corner, so the
        // half cell is taken off the centre again.
        if (!squares && Has(w2, Flag2::IndicatorX))
            DrawIndicatorX(e, code, cx - cell / 2, cy - cell / 2);
        else
            dot(cx - d / 2, cy - d / 2, code);
        return;
    }
    // The gaps leave the centre lines visible. With a cell of 24 and lw of 1, d is 7, the left dot
    // starts at x + 4 and the right one at x + 14.
    const int left = cx - lw - d, right = cx + 2 * lw, top = cy - lw - d, bottom = cy + 2 * lw;
    if (a & Flag1::BlueDot)
        dot(left, top, 24);
    if (a & Flag1::BlackDot)
        dot(left, top, 0);
    if (b & Flag2::GreyDot)
        dot(left, top, 17);
    if (a & Flag1::GreenDot)
        dot(right, top, 30);
    if (a & Flag1::WhiteDot)
        dot(right, top, 1);
    if (b & Flag2::OrangeDot)
        dot(left, bottom, 36);
    if (a & Flag1::RedDot)
        dot(left, bottom, 20);
    if (a & Flag1::YellowDot)
        dot(right, bottom, 33);
}

// The inset is two pixels more than that of the cross in DrawMarkLines, which makes this X
// smaller: with a cell of 24 it is 6 against 4.
void GoBoardView::DrawIndicatorX(Drawer& e, int code, int x, int y)
{
    const int cell = m_cell, i = static_cast<int>(cell * 0.15 + 1) + 2;
    e.DrawLine(x + i, y + i, x + cell - i, y + cell - i, code, 2);
    e.DrawLine(x + cell - i, y + i, x + i, y + cell - i, code, 2);
}

// The ring has no line-drawn substitute: where BlendKind can't use a bitmap, as on a print drawer,
// nothing appears.
void GoBoardView::DrawRedRing(Drawer& e, int x, int y)
{
    BlendKind(e, ContentKind::RedRing, x, y);
}

void GoBoardView::DrawBlueRing(Drawer& e, int x, int y, int which)
{
    if (which == 1)
        BlendKind(e, ContentKind::DarkBlueRing, x, y);
    else if (which == 2)
        BlendKind(e, ContentKind::BlueRing, x, y);
}

void GoBoardView::DrawGreyRing(Drawer& e, int x, int y)
{
    BlendKind(e, ContentKind::GreyRing, x, y);
}

// The horizontal bar is drawn in either case, and a plus adds the vertical one. With both flags a
// second bar goes below: for a cell of 24 the vertical runs from y + 8 for 8 pixels and the lower
// bar lies at y + 16.
void GoBoardView::DrawPlusMinus(Drawer& e, int x, int y, uint32_t w1, uint32_t)
{
    const int cell = m_cell, t = cell / 3, width = cell < 24 ? 2 : 3;
    const int code = Has(w1, Flag1::Black) ? ColorCode::White : ColorCode::Black;
    e.HorzLine(x + t, y + cell / 2 - 1, cell - 2 * t, code, width);
    if (Has(w1, Flag1::Plus))
    {
        e.VertLine(x + cell / 2 - 1, y + t, cell - 2 * t, code, width);
        if (Has(w1, Flag1::Minus))
            e.HorzLine(x + t, y + 2 * t, cell - 2 * t, code, width);
    }
}

// Draws a mark from plain lines. The kind selects the shape alone and the colour comes from
// markColor, where 2 means white. The thickness w stays at 1 up to a cell of 43 and becomes 2 at
// 44.
void GoBoardView::DrawMarkLines(Drawer& e, int kind, int markColor, int x, int y)
{
    const int cell = m_cell, code = markColor == 2 ? ColorCode::White : ColorCode::Black;
    const int w = std::max((cell + 12) / 28, 1);
    switch (kind)
    {
    case ContentKind::TriangleBlack:
    {
        const int i = static_cast<int>((cell - 1) * 0.067), b = y + (3 * cell) / 4 - 1;
        e.DrawLine(x + cell / 2, y + 1, x + i, b, code, w);
        e.DrawLine(x + i, b, x + cell - i, b, code, w);
        e.DrawLine(x + cell - i, b, x + cell / 2, y + 1, code, w);
        break;
    }
    case ContentKind::CrossBlack:
    {
        const int i = static_cast<int>(cell * 0.15 + 1);
        e.DrawLine(x + i, y + i, x + cell - i, y + cell - i, code, w);
        e.DrawLine(x + cell - i, y + i, x + i, y + cell - i, code, w);
        break;
    }
    case ContentKind::DiamondBlack:
    {
        const int h = cell / 2;
        e.DrawLine(x + h, y + 1, x + 1, y + h, code, w);
        e.DrawLine(x + 1, y + h, x + h, y + cell - 1, code, w);
        e.DrawLine(x + h, y + cell - 1, x + cell - 1, y + h, code, w);
        e.DrawLine(x + cell - 1, y + h, x + h, y + 1, code, w);
        break;
    }
    default: // the square
    {
        const int i = static_cast<int>(cell * 0.15 + w * 0.5);
        e.DrawLine(x + i, y + i, x + cell - i, y + i, code, w);
        e.DrawLine(x + cell - i, y + i, x + cell - i, y + cell - i, code, w);
        e.DrawLine(x + cell - i, y + cell - i, x + i, y + cell - i, code, w);
        e.DrawLine(x + i, y + cell - i, x + i, y + i, code, w);
        break;
    }
    }
}

// The bitmap comes in two colours, but the fallback passes the black kind for both: DrawMarkLines
// has no case for the white kinds and would draw a square. The cross and diamond work the same
// way.
void GoBoardView::DrawTriangleMark(Drawer& e, int markColor, int x, int y)
{
    if (!BlendKind(e, markColor == 2 ? ContentKind::TriangleWhite : ContentKind::TriangleBlack, x, y))
        DrawMarkLines(e, ContentKind::TriangleBlack, markColor, x, y);
}

void GoBoardView::DrawCrossMark(Drawer& e, int markColor, int x, int y)
{
    if (!BlendKind(e, markColor == 2 ? ContentKind::CrossWhite : ContentKind::CrossBlack, x, y))
        DrawMarkLines(e, ContentKind::CrossBlack, markColor, x, y);
}

void GoBoardView::DrawDiamondMark(Drawer& e, int markColor, int x, int y)
{
    if (!BlendKind(e, markColor == 2 ? ContentKind::DiamondWhite : ContentKind::DiamondBlack, x, y))
        DrawMarkLines(e, ContentKind::DiamondBlack, markColor, x, y);
}

// No bitmap is tried for the square; the Cell kind simply leads to the default branch of
// DrawMarkLines.
void GoBoardView::DrawSquareMark(Drawer& e, int markColor, int x, int y)
{
    DrawMarkLines(e, ContentKind::Cell, markColor, x, y);
}

void GoBoardView::DrawSquareFrame(Drawer& e, int x, int y)
{
    const int cell = m_cell, w = cell < 12 ? 1 : 2;
    e.HorzLine(x, y, cell - 1, ColorCode::White, w);
    e.HorzLine(x, y + cell - w, cell - 1, ColorCode::White, w);
    e.VertLine(x, y, cell - 1, ColorCode::White, w);
    e.VertLine(x + cell - w, y, cell - 1, ColorCode::White, w);
    if (cell - w < 3)
        return;
    // Black dashes of 2 pixels go over the white frame every 4 pixels, so white shows between
    // them. A cell of 12 has w = 2 and gets dashes at offsets 2 and 6.
    for (int o = 2; o == 2 || o < cell - w; o += 4)
    {
        e.HorzLine(x + o, y, 2, ColorCode::Black, w);
        e.HorzLine(x + o, y + cell - w, 2, ColorCode::Black, w);
        e.VertLine(x, y + o, 2, ColorCode::Black, w);
        e.VertLine(x + cell - w, y + o, 2, ColorCode::Black, w);
    }
}

void GoBoardView::DrawCross(Drawer& e, int x, int y)
{
    const int cell = m_cell;
    e.DrawLine(x + 1, y + 1, x + cell - 1, y + cell - 1, ColorCode::Red, 3);
    e.DrawLine(x + cell - 1, y + 1, x + 1, y + cell - 1, ColorCode::Red, 3);
}
