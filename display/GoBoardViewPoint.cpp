// GoBoardView: drawing one point, composed in a cell picture and copied to the target.
#include "display/GoBoardView.h"

#include <cstdio>
#include <exception>

#include "display/ViewData.h"
#include "foundation/Failure.h"
#include "foundation/Options.h"

namespace {

// Guards UseBitmap against re-entry while it makes a picture.
thread_local bool t_makingBitmap = false;

bool Has(uint32_t word, uint32_t bits)
{
    return (word & bits) != 0;
}

// The number at the start of a label: blanks skipped, an optional minus sign, digits.
int LeadingNumber(const WideString& text)
{
    return text.ParseInt();
}

} // namespace

// The order of the tests decides when several mark bits are set: dark blue, blue, red, then grey.
// The result colours the grid lines on empty points and goes to the plain circle that stands in
// for a stone bitmap.
int MarkColorCode(uint32_t, uint32_t w2)
{
    if (w2 & Flag2::DarkBlueMark)
        return ColorCode::DarkBlue;
    if (w2 & Flag2::BlueMark)
        return 29;
    if (w2 & Flag2::RedMark)
        return ColorCode::Red;
    if (w2 & Flag2::GreyMark)
        return ColorCode::DarkGrey;
    return ColorCode::Black;
}

// Exchanges two flags by flipping both when exactly one is set: with a = 1 and b = 2, flags of 1
// become 1 ^ 3 = 2. With both or neither set an exchange changes nothing, so the word is returned
// as it came.
uint32_t SwapFlagPair(uint32_t flags, uint32_t a, uint32_t b)
{
    const bool hasA = (flags & a) != 0, hasB = (flags & b) != 0;
    if (hasA != hasB)
        flags ^= a | b;
    return flags;
}

bool IsLibShowColorSwapOn()
{
    return GetOption(Opt::LibShowColorSwap) != 0;
}

// Makes sure the cached picture of this kind exists and tells whether m_bitmaps[kind] may be used.
// A picture is made on first use with the current m_cell and then reused without a size check, so
// a new cell size calls for DeleteBitmaps first. On false the caller has to draw plain shapes or
// do without.
bool GoBoardView::UseBitmap(int kind, Drawer& drawer)
{
    // This return comes before the flag is touched, so a nested call leaves it set for the outer
    // call that is still making its picture.
    if (t_makingBitmap)
        return false;
    t_makingBitmap = true;
    bool made = false;
    try
    {
        if (!drawer.IsPrintStyle())
        {
            // An empty slot stays empty when no picture comes back, so the next call tries again.
            if (m_bitmaps[kind] == nullptr)
                m_bitmaps[kind].reset(drawer.CreateBitmap(kind, ColorCode::Board, m_cell));
            made = m_bitmaps[kind] != nullptr;
        }
    }
    catch (...)
    {
        // The exception ends here so that the flag below is still cleared. Left set, it would
        // refuse bitmaps to this thread from then on.
        char message[48];
        std::snprintf(message, sizeof message, "GoBoardView::UseBitmap%d", kind);
        ReportFailure(false, message, "mwview", __LINE__);
        made = false;
    }
    t_makingBitmap = false;
    return made;
}

// Empties the cache; UseBitmap then makes pictures again on demand, in the cell size that holds at
// that time.
void GoBoardView::DeleteBitmaps()
{
    for (auto& bitmap : m_bitmaps)
        bitmap.reset();
}

// A false result means that nothing was drawn, which is the caller's cue to draw the shape itself.
bool GoBoardView::BlendKind(Drawer& e, int kind, int x, int y)
{
    if (!UseBitmap(kind, e))
        return false;
    e.BlendBitmap(x, y, *m_bitmaps[kind]);
    return true;
}

// Paints from back to front: background, neighbours' shadows, outlines, grid or stone, small
// stone, dots, rings, marks, label and frame. A later step covers an earlier one, so their order
// matters. The lock is held throughout because the Cell picture is one scratch surface shared by
// successive calls; it isn't recursive, so nothing called from here may call DrawPoint again.
void GoBoardView::DrawPoint(Drawer& d, int x, int y, int p, uint32_t w1, uint32_t w2, int value,
                            const WideString& text)
{
    std::lock_guard<std::mutex> guard(m_bitmapLock);
    // The swap changes the local copies of the flag words, while m_flags keeps the colours as the
    // content gave them.
    if (m_pointMap2.ColorSwap() && IsLibShowColorSwapOn())
    {
        w1 = SwapFlagPair(w1, Flag1::Black, Flag1::White);
        const uint32_t pairs1 = Flag1::BlackDot | Flag1::WhiteDot | Flag1::WhiteArea | Flag1::BlackArea |
                                Flag1::SmallBlack | Flag1::SmallWhite;
        const uint32_t pairs2 = Flag2::Background15 | Flag2::Background14 | Flag2::DarkBlueMark | Flag2::BlueMark;
        // A shortcut: with none of these bits set, the swaps below would leave both words as they
        // are.
        if (Has(w1, pairs1) || Has(w2, pairs2))
        {
            w1 = SwapFlagPair(w1, Flag1::BlackDot, Flag1::WhiteDot);
            w1 = SwapFlagPair(w1, Flag1::WhiteArea, Flag1::BlackArea);
            w1 = SwapFlagPair(w1, Flag1::SmallBlack, Flag1::SmallWhite);
            w2 = SwapFlagPair(w2, Flag2::Background15, Flag2::Background14);
            w2 = SwapFlagPair(w2, Flag2::DarkBlueMark, Flag2::BlueMark);
        }
    }

    // A point that isn't shown is blanked with the window colour. On a print drawer nothing is
    // painted, and the paper stays as it is.
    if (!Has(w2, Flag2::Shown))
    {
        if (!d.IsPrintStyle())
        {
            int left = x, top = y;
            const int width = CellWidth(p, left), height = CellHeight(p, top);
            d.FillRect(left, top, left + width, top + height, ColorCode::Window, 0);
        }
        return;
    }

    std::unique_ptr<Drawer> cellDrawer;
    // With a cell picture, drawing goes to e at 0, 0 and the target receives the finished cell in
    // one copy. Without one, as in print, e is the target itself and X, Y are its coordinates.
    // Steps inside the cell must therefore use e with X, Y, and steps outside it d with x, y.
    if (UseBitmap(ContentKind::Cell, d))
        cellDrawer.reset(GetBitmapDrawer(m_bitmaps[ContentKind::Cell].get()));
    Drawer& e = cellDrawer ? *cellDrawer : d;
    const int X = cellDrawer ? 0 : x, Y = cellDrawer ? 0 : y;
    const bool dark = Has(w1, Flag1::Dark) || Has(w2, Flag2::InPointSet);
    e.SetColorMode(Has(w1, Flag1::Pale), dark);

    int code = d.IsPrintStyle() ? (GetOption(Opt::PrintGrayBoard) != 0 ? 4 : 1) : ColorCode::Board;
    // Later choices override earlier ones, and an area flag wins over the plain backgrounds. A
    // black area with Background14 in the first word gives 10, and 12 if DarkVariant is set too.
    // Background14 in the second word doesn't select these variants.
    if (Has(w2, Flag2::Background15))
        code = 15;
    else if (Has(w1, Flag1::Background14) || Has(w2, Flag2::Background14))
        code = 14;
    const bool whiteArea = Has(w1, Flag1::WhiteArea), blackArea = Has(w1, Flag1::BlackArea);
    const bool variant = Has(w1, Flag1::Background14), darker = variant && Has(w2, Flag2::DarkVariant);
    // Both area flags together mean neither area: the shade is then taken from the number in the
    // label.
    if (whiteArea && blackArea)
        code = ColorCode::ShadeByLabel;
    else if (whiteArea)
        code = darker ? 13 : variant ? 11 : 8;
    else if (blackArea)
        code = darker ? 12 : variant ? 10 : 6;
    else if (Has(w1, Flag1::Background25))
        code = 25;
    else if (Has(w1, Flag1::Background31))
        code = 31;
    else if (Has(w1, Flag1::Background34))
        code = 34;

    // The cell is composed at 0, 0, so the brush origin is shifted by the cell's place on the
    // target. Otherwise a pattern would start afresh in each cell and show seams.
    e.SetBrushOrigin(-x, -y);
    DrawCellShade(e, X, Y, w1, w2, value, p, text, code);
    // The margin lies outside the cell and wouldn't fit in its picture, so it goes straight to the
    // target.
    DrawEdgeMargin(d, x, y, w1, w2, p, code);
    // PaleStone takes effect from here on, after the background has been painted in its normal
    // strength.
    e.SetColorMode(Has(w1, Flag1::Pale) || Has(w2, Flag2::PaleStone), dark);

    const int cell = m_cell, lw = m_lineWidth;
    const int shadow = GetOption(Opt::StoneShadow);
    const bool shaded = GetOption(Opt::StoneQuality) != 0;
    // The part of a neighbour's shadow that spills into this cell. It is placed as if drawn from
    // the neighbour's corner: with a cell of 24 and a shadow of 3, the left one goes to X - 21, Y
    // + 3. ApplyShadowBits sets the two flags.
    if (shaded && shadow != 0 && UseBitmap(ContentKind::Shadow, e))
    {
        if (Has(w2, Flag2::ShadowFromLeft))
            e.BlendBitmap(X - cell + shadow, Y + shadow, *m_bitmaps[ContentKind::Shadow]);
        if (Has(w2, Flag2::ShadowFromAbove))
            e.BlendBitmap(X + shadow, Y - cell + shadow, *m_bitmaps[ContentKind::Shadow]);
    }

    // Region outlines, turned into screen sides through the display symmetry.
    {
        const PointMap display = PointMap::OfSymmetry(m_displaySymmetry & 7, m_boardSize);
        const int cs = display.ColumnStep(), rs = display.RowStep();
        // Fills out in the order left, right, top, bottom. The steps tell how a move along the
        // board shows on screen: 1 is right, 20 is down, and negative values are the opposite. If
        // a column step is 20, columns run downwards and a west outline becomes the top side.
        auto sides = [&](uint32_t word, uint32_t west, uint32_t north, uint32_t east, uint32_t south, bool out[4]) {
            out[0] = (Has(word, west) && cs == 1) || (Has(word, east) && cs == -1) || (Has(word, north) && rs == 1) ||
                     (Has(word, south) && rs == -1);
            out[1] = (Has(word, east) && cs == 1) || (Has(word, west) && cs == -1) || (Has(word, south) && rs == 1) ||
                     (Has(word, north) && rs == -1);
            out[2] = (Has(word, north) && rs == 20) || (Has(word, south) && rs == -20) ||
                     (Has(word, west) && cs == 20) || (Has(word, east) && cs == -20);
            out[3] = (Has(word, south) && rs == 20) || (Has(word, north) && rs == -20) ||
                     (Has(word, east) && cs == 20) || (Has(word, west) && cs == -20);
        };
        bool line[4], blue[4];
        sides(w1, Flag1::OutlineWest, Flag1::OutlineNorth, Flag1::OutlineEast, Flag1::OutlineSouth, line);
        sides(w2, Flag2::BlueOutlineWest, Flag2::BlueOutlineNorth, Flag2::BlueOutlineEast, Flag2::BlueOutlineSouth,
              blue);
        // left, right, top, bottom: the inner line first, then the edge line.
        if (line[0])
            e.VertLine(X + 1, Y, cell, ColorCode::BlackArea, 1);
        if (line[2])
            e.HorzLine(X, Y + 1, cell, ColorCode::BlackArea, 1);
        if (line[1])
            e.VertLine(X + cell - 2, Y, cell, ColorCode::BlackArea, 1);
        if (line[3])
            e.HorzLine(X, Y + cell - 2, cell, ColorCode::BlackArea, 1);
        // Blue merely recolours an edge line: a side with the blue flag but no outline flag gets
        // no line.
        auto edgeCode = [&](int side) { return blue[side] ? ColorCode::Blue : ColorCode::BoardLight; };
        if (line[0])
            e.VertLine(X, Y, cell, edgeCode(0), 1);
        if (line[2])
            e.HorzLine(X, Y, cell, edgeCode(2), 1);
        if (line[1])
            e.VertLine(X + cell - 1, Y, cell, edgeCode(1), 1);
        if (line[3])
            e.HorzLine(X, Y + cell - 1, cell, edgeCode(3), 1);
    }

    if (Has(w1, Flag1::Empty))
    {
        DrawPointGrid(e, X, Y, w1, w2, p, text);
        const int r = m_starRadius;
        // A label takes the star point's place. The dot is lw + 2 * r wide, which centres it on a
        // line of thickness lw: r = 2 and lw = 1 give 5 pixels, starting 2 before the centre.
        if (r > 0 && !Has(w2, Flag2::NoStarPoint) && text.IsEmpty() && ViewData::IsHoshi(m_boardSize, m_starLines, p))
        {
            if (!BlendKind(e, ContentKind::StarPoint, X, Y))
                e.DrawCircle(X + cell / 2 - r, Y + cell / 2 - r, lw + 2 * r, 0, 0, 0);
        }
        // Empty together with a stone flag draws slices of a stone over the grid just painted,
        // rather than a whole stone.
        if (Has(w1, Flag1::Black) && Has(w1, Flag1::White))
        {
            e.DrawPie(X, Y, cell - 1, ColorCode::BlackStone, lw, PieDirection::NorthEast, PieDirection::West);
            e.DrawPie(X, Y, cell - 1, ColorCode::WhiteStone, lw, PieDirection::South, PieDirection::NorthEast);
        }
        else if (Has(w1, Flag1::Black))
            e.DrawPie(X, Y, cell - 1, ColorCode::BlackStone, lw, PieDirection::NorthEast, PieDirection::SouthWest);
        else if (Has(w1, Flag1::White))
            e.DrawPie(X, Y, cell - 1, ColorCode::WhiteStone, lw, PieDirection::NorthEast, PieDirection::SouthWest);
    }
    else if (Has(w1, Flag1::Black) && Has(w1, Flag1::White))
    {
        e.DrawPie(X, Y, cell - 1, ColorCode::BlackStone, lw, PieDirection::NorthEast, PieDirection::SouthWest);
        e.DrawPie(X, Y, cell - 1, ColorCode::WhiteStone, lw, PieDirection::SouthWest, PieDirection::NorthEast);
    }
    else if (Has(w1, Flag1::Black) || Has(w1, Flag1::White))
    {
        // With m_stonesAlike set, black stones are drawn as white ones, and the mark and label
        // colours below follow suit.
        const bool black = Has(w1, Flag1::Black) && !m_stonesAlike;
        const int kind = black ? ContentKind::BlackStone : ContentKind::WhiteStone;
        // The shadow goes first so that the stone covers all but its offset edge. In print the
        // ring bitmaps are unavailable too, so the plain circle is given the mark colour.
        if (UseBitmap(kind, e))
        {
            if (shaded && shadow != 0 && UseBitmap(ContentKind::Shadow, e))
                e.BlendBitmap(X + shadow, Y + shadow, *m_bitmaps[ContentKind::Shadow]);
            e.BlendBitmap(X, Y, *m_bitmaps[kind]);
        }
        else
            e.DrawCircle(X, Y, cell - 1, black ? ColorCode::BlackStone : ColorCode::WhiteStone, lw,
                         MarkColorCode(w1, w2));
    }

    // Grey takes precedence over the other small stones, and a small black one becomes white when
    // stones look alike. With a cell of 24 the plain circle starts 4 pixels in and is 16 wide.
    if (Has(w1, Flag1::SmallGrey))
        e.DrawCircle(X + cell / 6, Y + cell / 6, cell - (2 * cell) / 6, 17, lw, 0);
    else if (Has(w1, Flag1::SmallBlack) && !m_stonesAlike)
    {
        if (!BlendKind(e, ContentKind::SmallBlackStone, X, Y))
            e.DrawCircle(X + cell / 6, Y + cell / 6, cell - (2 * cell) / 6, ColorCode::Black, lw, 0);
    }
    else if (Has(w1, Flag1::SmallWhite) || Has(w1, Flag1::SmallBlack))
    {
        if (!BlendKind(e, ContentKind::SmallWhiteStone, X, Y))
            e.DrawCircle(X + cell / 6, Y + cell / 6, cell - (2 * cell) / 6, ColorCode::White, lw, 0);
    }

    const uint32_t dots1 = Flag1::RedDot | Flag1::BlueDot | Flag1::GreenDot | Flag1::YellowDot | Flag1::BlackDot |
                           Flag1::WhiteDot;
    // Below a cell of 12 the dots are left out; at 11 they would be just 3 pixels across.
    if (cell >= 12 && (Has(w1, dots1) || Has(w2, Flag2::OrangeDot | Flag2::GreyDot)))
        DrawIndicatorDots(e, X, Y, w1, w2);

    // Rings belong to points that aren't empty. On an empty point the same bits colour the grid
    // lines through MarkColorCode.
    if (!Has(w1, Flag1::Empty))
    {
        if (Has(w2, Flag2::DarkBlueMark))
            DrawBlueRing(e, X, Y, 1);
        if (Has(w2, Flag2::BlueMark))
            DrawBlueRing(e, X, Y, 2);
        // The two blue rings may both be drawn, but red and grey appear only without them, and red
        // hides grey.
        if (!Has(w2, Flag2::DarkBlueMark | Flag2::BlueMark))
        {
            if (Has(w2, Flag2::RedMark))
                DrawRedRing(e, X, Y);
            else if (Has(w2, Flag2::GreyMark))
                DrawGreyRing(e, X, Y);
        }
    }
    if (Has(w1, Flag1::Minus | Flag1::Plus))
        DrawPlusMinus(e, X, Y, w1, w2);

    // 2 selects white marks, for contrast on a black stone; 1 selects black ones.
    const int markColor = Has(w1, Flag1::Black) && !m_stonesAlike ? 2 : 1;
    if (Has(w1, Flag1::Triangle))
        DrawTriangleMark(e, markColor, X, Y);
    if (Has(w2, Flag2::RedCross))
        DrawCross(e, X, Y);
    if (Has(w1, Flag1::CrossMark))
        DrawCrossMark(e, markColor, X, Y);
    if (Has(w1, Flag1::Diamond))
        DrawDiamondMark(e, markColor, X, Y);
    if (Has(w1, Flag1::Square))
        DrawSquareMark(e, markColor, X, Y);

    if (!text.IsEmpty())
    {
        bool shortened = false;
        const bool white = Has(w1, Flag1::Black | Flag1::SmallBlack) && !m_stonesAlike;
        // Whether the text had to be shortened is known only after drawing it, so the result goes
        // into m_flags and not into the local w2. Update holds the view lock around this call,
        // which covers the write.
        e.DrawText(X, Y, X + cell, Y + cell, text, TextAlign::Centre, false, white, false, &shortened);
        if (shortened)
            m_flags[p][1] |= Flag2::Shortened;
        else
            m_flags[p][1] &= ~Flag2::Shortened;
    }
    if (Has(w2, Flag2::DashedFrame))
        DrawSquareFrame(e, X, Y);
    // In print e is the target itself, so a mode left set would carry over to whatever is drawn
    // next.
    e.SetColorMode(false, false);

    if (cellDrawer)
    {
        // The drawer is released before its picture is copied, so that nothing is still drawing
        // into the source.
        cellDrawer.reset();
        d.DrawBitmap(x, y, *m_bitmaps[ContentKind::Cell]);
    }
}

// The label's number comes first and replaces value; then a value other than 0 gives a shade; the
// flat colour code is used when neither applies.
void GoBoardView::DrawCellShade(Drawer& e, int x, int y, uint32_t, uint32_t, int value, int, const WideString& text,
                                int code)
{
    if (code == ColorCode::ShadeByLabel)
        e.ShadeRect(x, y, x + m_cell, y + m_cell, LeadingNumber(text));
    else if (value != 0)
        e.ShadeRect(x, y, x + m_cell, y + m_cell, value);
    else
        e.FillRect(x, y, x + m_cell, y + m_cell, code, 0);
}

// Fills strips lw wide just outside the board's edge cells, in the background colour of the cell
// beside them. x and y are target coordinates, and points away from the edge draw nothing.
void GoBoardView::DrawEdgeMargin(Drawer& d, int x, int y, uint32_t, uint32_t, int p, int code)
{
    // This code stands for a shade computed from the label and isn't a colour to fill with, so the
    // margin takes the board colour.
    if (code == ColorCode::ShadeByLabel)
        code = ColorCode::Board;
    const int q = ToDisplayPoint(p);
    const int column = PointColumn(q), row = PointRow(q), n = m_boardSize, lw = m_lineWidth, cell = m_cell;
    // In column 1 the start moves left by lw and the width grows by lw, which keeps the right end
    // at x + cell. Rows work likewise, so the strips also fill the corners.
    const int x0 = column == 1 ? x - lw : x, y0 = row == 1 ? y - lw : y;
    const int width = column == 1 || column == n ? cell + lw : cell;
    const int height = row == 1 || row == n ? cell + lw : cell;
    if (column == 1)
        d.FillRect(x0, y0, x0 + lw, y0 + height, code, 0);
    if (column == n)
        d.FillRect(x + cell, y0, x0 + width, y0 + height, code, 0);
    if (row == 1)
        d.FillRect(x0, y0, x0 + width, y0 + lw, code, 0);
    if (row == n)
        d.FillRect(x0, y + cell, x0 + width, y0 + height, code, 0);
}
