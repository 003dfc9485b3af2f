// GoBoardView: construction, layout, frame painting and pixel geometry.
#include "display/GoBoardView.h"

#include <algorithm>

#include "display/ViewData.h"
#include "foundation/Options.h"

// Registers with the content before copying its state. m_layoutNeeded starts true, so the first
// Layout with a non-empty rectangle runs in full.
GoBoardView::GoBoardView(ViewContent* content)
    : m_content(content), m_homeContent(content), m_boardSize(content->GetBoardSize()),
      m_fontSize(GetOption(Opt::BoardFontSize)), m_showCoordinates(GetOption(Opt::ShowCoordSystem) != 0),
      m_showCaption(GetOption(Opt::ShowCaption) != 0), m_stonesAlike(GetOption(Opt::ShowColorblind) != 0),
      m_shown(content->GetShownRect())
{
    m_content->SetView(this);
    LoadContent();
}

GoBoardView::~GoBoardView()
{
    // A content that still names this view would call it on its next refresh.
    if (auto* data = dynamic_cast<ViewData*>(m_content); data != nullptr && data->GetView() == this)
        data->SetView(nullptr);
    std::lock_guard<std::mutex> guard(m_bitmapLock);
    DeleteBitmaps();
}

std::unique_lock<std::recursive_mutex> GoBoardView::LockContent() const
{
    return std::unique_lock<std::recursive_mutex>(m_viewLock);
}

// The colour-blind option is not compared: it plays no part in the geometry, and Layout rereads it
// before its early returns.
bool GoBoardView::LayoutInputsChanged() const
{
    return m_content->GetBoardSize() != m_boardSize || !(m_content->GetShownRect() == m_shown) ||
           (GetOption(Opt::ShowCoordSystem) != 0) != m_showCoordinates ||
           (GetOption(Opt::ShowCaption) != 0) != m_showCaption || GetOption(Opt::BoardFontSize) != m_fontSize;
}

PixelRect GoBoardView::Layout(const PixelRect& r, Drawer& drawer)
{
    std::lock_guard<std::recursive_mutex> lock(m_viewLock);
    const PixelRect old = m_viewRect;
    m_stonesAlike = GetOption(Opt::ShowColorblind) != 0;
    // An empty rectangle leaves the pending flags set, so the next real size still gets its
    // layout.
    if (r.IsEmpty())
        return old;
    if (!m_layoutNeeded && !m_relayoutForced && r == m_viewRect && !LayoutInputsChanged())
        return old;

    m_boardSize = m_content->GetBoardSize();
    m_shown = m_content->GetShownRect();
    m_viewRect = r;
    m_showCoordinates = GetOption(Opt::ShowCoordSystem) != 0;
    m_showCaption = GetOption(Opt::ShowCaption) != 0;
    m_fontSize = GetOption(Opt::BoardFontSize);

    const int width = r.Width(), height = r.Height();
    const int k = m_showCoordinates ? 1 : 0, c = m_showCaption ? 1 : 0;
    // First estimate of the cell, counting the labels as one extra column and row and the caption
    // as another row. For 19 by 19 points with both options on and 640 by 700 pixels: min(640 /
    // 20, 700 / 21) = 32. It serves the print font and the margin; the final cell has to wait
    // until the texts are measured.
    const int t = std::min(width / (Columns() + k), height / (Rows() + k + c));
    if (m_showCoordinates || m_showCaption)
    {
        if (drawer.IsPrintStyle())
            drawer.SelectFont(true, (t != 0 ? t : m_cell) / 2, 1);
        if (m_showCoordinates)
            MeasureCoordLabels(drawer);
        if (m_showCaption)
            MeasureCaptionHeight(drawer);
    }
    m_margin = std::max(t / 50, 3);
    const int side = m_showCoordinates ? m_coordWidth + 2 * m_margin : m_margin;
    const int topBand = m_showCoordinates ? m_coordHeight + 2 * m_margin : m_margin;
    const int captionBand = m_showCaption ? m_captionHeight + m_margin : 0;
    const int availableWidth = std::max(0, width - 2 * side);
    const int availableHeight = std::max(0, height - 2 * topBand - captionBand);
    const int previousCell = m_cell;
    // Final cell, from the space the measured bands leave. In the same example, with labels 20 by
    // 18, caption height 18 and margin 3, side is 26 and topBand 24, so min(588 / 19, 631 / 19) =
    // 30. The floor of 4 can make the board larger than the rectangle.
    m_cell = std::max(std::min(availableWidth / Columns(), availableHeight / Rows()), 4);
    if (drawer.IsPrintStyle() && GetOption(Opt::PrintFixedSize) != 0)
        m_cell = std::min(m_cell, drawer.TwipsToPixels(GetOption(Opt::PrintSize)));
    m_lineWidth = drawer.IsPrintStyle() ? std::max(m_cell / 50, 1) : 1;
    // Centres the board in what is left over: 26 + (588 - 570) / 2 = 35 from r.left. The max keeps
    // an oversized board from starting inside its label band.
    m_originX = r.left + side + std::max(0, (availableWidth - Columns() * m_cell) / 2);
    m_originY = r.top + topBand + std::max(0, (availableHeight - Rows() * m_cell) / 2);
    m_starRadius = (m_cell + 8) / 12;
    m_starLines = ViewData::HoshiMask(m_boardSize);

    // The pictures are made for one cell size, so a forced layout that ends with the same cell
    // keeps them.
    if (m_cell != previousCell || m_layoutNeeded)
    {
        std::lock_guard<std::mutex> guard(m_bitmapLock);
        DeleteBitmaps();
        for (int kind : {ContentKind::Cell, ContentKind::BlackStone, ContentKind::WhiteStone, ContentKind::StarPoint})
            UseBitmap(kind, drawer);
        if (GetOption(Opt::StoneQuality) != 0)
            UseBitmap(ContentKind::Shadow, drawer);
    }
    m_layoutNeeded = false;
    m_relayoutForced = false;
    return old;
}

// Measures for the whole board size, not the shown part, so a cropped board reserves room for the
// longest number too.
void GoBoardView::MeasureCoordLabels(Drawer& drawer)
{
    m_coordWidth = m_coordHeight = 0;
    for (int n = 1; n <= m_boardSize; ++n)
    {
        WideString number;
        number.AppendInt(n);
        for (const WideString& text : {number, WideString(static_cast<char16_t>(u'A' + n - 1))})
        {
            int w, h;
            drawer.GetTextExtent(text, w, h);
            m_coordWidth = std::max(m_coordWidth, w);
            m_coordHeight = std::max(m_coordHeight, h);
        }
    }
}

// The height comes from a fixed alphabet rather than the caption itself, so a new caption text
// does not shift the board.
void GoBoardView::MeasureCaptionHeight(Drawer& drawer)
{
    int w;
    drawer.GetTextExtent(WideString(u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"), w, m_captionHeight);
}

// Works on a copy, so m_labels keeps the description for ToolTipText: "12:good" is drawn as "12".
WideString GoBoardView::ShownText(const WideString& label)
{
    WideString text(label);
    const int colon = text.Find(u':');
    if (colon >= 0)
        text.Delete(colon, text.Length() - colon);
    return text;
}

void GoBoardView::Paint(Drawer& drawer)
{
    if (drawer.IsPrintStyle())
        drawer.SelectFont(true, m_cell / 2, 1);
    std::lock_guard<std::recursive_mutex> lock(m_viewLock);
    for (int row = m_shown.top; row <= m_shown.bottom; ++row)
    {
        for (int column = m_shown.left; column <= m_shown.right; ++column)
        {
            const int p = MakePoint(column, row);
            int x, y;
            PointToPixel(p, x, y);
            DrawPoint(drawer, x, y, p, m_flags[p][0], m_flags[p][1], m_content->GetPointValue(p),
                      ShownText(m_labels[p]));
            // Cleared only after the flags went to DrawPoint, which therefore still sees the mark;
            // the cached point now counts as drawn.
            m_flags[p][1] &= ~Flag2::Changed;
        }
    }
    if (m_showCaption)
        DrawCaption(drawer);

    const PixelRect board = GetBoardRect();
    const PixelRect& v = m_viewRect;
    // Must equal the y that DrawCaption computes, or the fills below would leave a gap or wipe the
    // caption just drawn. With m_originY at 54 and the numbers from Layout: 54 + 570 + 3 + 18 + 3
    // = 648.
    const int captionTop = m_showCaption ? m_originY + Rows() * m_cell + m_margin +
                                               (m_showCoordinates ? m_coordHeight + m_margin : 0)
                                         : v.bottom;
    const int window = ColorCode::Window;
    if (m_showCoordinates && ShowsBoard())
    {
        // Only the four corners; the loops below fill the strips between them just before drawing
        // each label. The first and last strips stretch to the board rectangle so that no gap
        // remains.
        drawer.FillRect(v.left, v.top, board.left, board.top, window, 0);
        drawer.FillRect(board.right, v.top, v.right, board.top, window, 0);
        drawer.FillRect(v.left, board.bottom, board.left, captionTop, window, 0);
        drawer.FillRect(board.right, board.bottom, v.right, captionTop, window, 0);
        const int m = m_margin, cell = m_cell;
        for (int row = m_shown.top; row <= m_shown.bottom; ++row)
        {
            WideString text;
            // Numbers count up from the bottom: row 1 of 19 is labelled 19. Labels belong to
            // screen positions and do not turn with the display symmetry.
            text.AppendInt(m_boardSize - row + 1);
            const int y0 = m_originY + (row - m_shown.top) * cell + m / 2;
            const int top = row == m_shown.top ? board.top : y0;
            const int bottom = row == m_shown.bottom ? board.bottom : y0 + cell;
            drawer.FillRect(v.left, top, board.left, bottom, window, 0);
            drawer.FillRect(board.right, top, v.right, bottom, window, 0);
            drawer.DrawText(m_originX - m_coordWidth - m, y0, m_originX - m, y0 + cell, text, TextAlign::Centre,
                            false, false, false, nullptr);
            const int right = m_originX + Columns() * cell + m;
            drawer.DrawText(right, y0, right + m_coordWidth, y0 + cell, text, TextAlign::Centre, false, false, false,
                            nullptr);
        }
        for (int column = m_shown.left; column <= m_shown.right; ++column)
        {
            const WideString letter(static_cast<char16_t>(u'A' + column - 1 + (column >= 9 ? 1 : 0)));
            const int x0 = m_originX + (column - m_shown.left) * cell;
            const int left = column == m_shown.left ? board.left : x0;
            const int right = column == m_shown.right ? board.right : x0 + cell;
            drawer.FillRect(left, v.top, right, board.top, window, 0);
            drawer.FillRect(left, board.bottom, right, captionTop, window, 0);
            drawer.DrawText(x0, m_originY - m_coordHeight - m, x0 + cell, m_originY - m, letter, TextAlign::Centre,
                            false, false, false, nullptr);
            const int bottom = m_originY + Rows() * cell + m;
            drawer.DrawText(x0, bottom, x0 + cell, bottom + m_coordHeight, letter, TextAlign::Centre, false, false,
                            false, nullptr);
        }
    }
    else
    {
        // Four rectangles laid round the board like a pinwheel cover the frame down to captionTop
        // without overlapping.
        drawer.FillRect(v.left, v.top, board.right, board.top, window, 0);
        drawer.FillRect(board.right, v.top, v.right, board.bottom, window, 0);
        drawer.FillRect(v.left, board.top, board.left, captionTop, window, 0);
        drawer.FillRect(board.left, board.bottom, v.right, captionTop, window, 0);
    }
}

bool GoBoardView::ShowsBoard() const
{
    for (int row = m_shown.top; row <= m_shown.bottom; ++row)
        for (int column = m_shown.left; column <= m_shown.right; ++column)
            if (m_flags[MakePoint(column, row)][1] & Flag2::Shown)
                return true;
    return false;
}

void GoBoardView::DrawCaption(Drawer& drawer)
{
    int y = m_viewRect.bottom;
    if (m_showCaption)
    {
        y = m_originY + Rows() * m_cell + m_margin;
        if (m_showCoordinates)
            y += m_coordHeight + m_margin;
    }
    drawer.FillRect(m_viewRect.left, y, m_viewRect.right, m_viewRect.bottom, ColorCode::Window, 0);
    drawer.DrawText(m_originX, y, m_originX + Columns() * m_cell, y + m_captionHeight, m_caption, TextAlign::Centre,
                    true, false, true, nullptr);
}

PixelRect GoBoardView::GetBoardRect() const
{
    return PixelRect{m_originX, m_originY, m_originX + Columns() * m_cell, m_originY + Rows() * m_cell}.Inflated(
        m_lineWidth);
}

// Composes the two point maps into one symmetry by sending three points through both, the first
// map's origin and its column and row neighbours, and reading the combined steps from the
// differences.
void GoBoardView::ComputeDisplaySymmetry()
{
    const int n = m_boardSize;
    const PointMap a = PointMap::OfSymmetry(std::max(m_pointMap.SymmetryIndex(), 0), n);
    const PointMap b = PointMap::OfSymmetry(std::max(m_pointMap2.SymmetryIndex(), 0), n);
    // Applies map b to a point number, with 20 numbers to a row: p = 63 splits into 3 row steps
    // and 2 column steps.
    auto byB = [&](int p) { return (p / 20) * b.RowStep() + (p % 20 - 1) * b.ColumnStep() + b.Origin(); };
    const int t0 = byB(a.Origin()), t1 = byB(a.Origin() + a.ColumnStep()), t2 = byB(a.Origin() + a.RowStep());
    PointMap composed;
    composed.Set(t0 & 0x3FF, t1 - t0, t2 - t0, false);
    const int k = std::max(composed.SymmetryIndex(), 0);
    // Stored inverted, so ToDisplayPoint undoes the composed maps and FromDisplayPoint, inverting
    // again, follows them. The colour swap is added as 8, outside the three bits those two methods
    // keep.
    m_displaySymmetry = InverseSymmetry(m_pointMap2.ColorSwap() ? k + 8 : k);
}

int GoBoardView::ToDisplayPoint(int p) const
{
    return TransformPoint(p, m_displaySymmetry & 7, m_boardSize);
}

int GoBoardView::FromDisplayPoint(int q) const
{
    return TransformPoint(q, InverseSymmetry(m_displaySymmetry) & 7, m_boardSize);
}

// The symmetry comes first, the pixels second: display column 4 with m_shown.left 1, cell 30 and
// origin 35 starts at 3 * 30 + 35 = 125.
void GoBoardView::PointToPixel(int p, int& x, int& y) const
{
    const int q = ToDisplayPoint(p);
    x = (PointColumn(q) - m_shown.left) * m_cell + m_originX;
    y = (PointRow(q) - m_shown.top) * m_cell + m_originY;
}

bool GoBoardView::GetPointRect(int p, PixelRect& r) const
{
    if (p == NO_MOVE)
        return false;
    int x, y;
    PointToPixel(p, x, y);
    r = {x, y, x + m_cell - 1, y + m_cell - 1};
    return true;
}

bool GoBoardView::PixelToPoint(int x, int y, int* p) const
{
    const int right = m_originX + Columns() * m_cell - 1, bottom = m_originY + Rows() * m_cell - 1;
    // Decided on the raw pixel, before the clamping below: a pixel left of the board returns false
    // although p still receives a point of the first shown column.
    const bool inside = x >= m_originX && x <= right && y >= m_originY && y <= bottom;
    if (p != nullptr)
    {
        x = std::clamp(x, m_originX, std::max(m_originX, right));
        y = std::clamp(y, m_originY, std::max(m_originY, bottom));
        const int row = (y - m_originY) / m_cell + m_shown.top;
        const int column = (x - m_originX) / m_cell + m_shown.left;
        *p = FromDisplayPoint(MakePoint(column, row));
    }
    return inside;
}

// Requires p to be a valid index into the cached arrays; ToolTipText tests the range before it
// calls this.
bool GoBoardView::HasToolTip(int p) const
{
    return (m_flags[p][1] & Flag2::Shortened) != 0 || m_labels[p].Find(u':') >= 0;
}

WideString GoBoardView::ToolTipText(int p) const
{
    if (p < 0 || p >= POINT_ARRAY_SIZE || m_labels[p].IsEmpty() || !HasToolTip(p))
        return WideString();
    const WideString& label = m_labels[p];
    // The first character only picks the text's colour on the board.
    const char16_t first = label[0];
    if (first != u'*' && first != u'-' && first != u'`')
        return label;
    WideString shown;
    label.SubString(1, label.Length() - 1, shown);
    return shown;
}

// Widens the two outer columns by the line width, so that a fully shown board's cells fill
// GetBoardRect: 2 * 31 + 17 * 30 = 572 = 570 + 2. Column 1 grows leftwards and so moves x; the
// last column grows rightwards.
int GoBoardView::CellWidth(int p, int& x) const
{
    const int column = PointColumn(p);
    if (column == 1)
    {
        x -= m_lineWidth;
        return m_cell + m_lineWidth;
    }
    return column == m_boardSize ? m_cell + m_lineWidth : m_cell;
}

// The same rule for rows: only row 1 moves y, because the last row grows downwards.
int GoBoardView::CellHeight(int p, int& y) const
{
    const int row = PointRow(p);
    if (row == 1)
    {
        y -= m_lineWidth;
        return m_cell + m_lineWidth;
    }
    return row == m_boardSize ? m_cell + m_lineWidth : m_cell;
}
