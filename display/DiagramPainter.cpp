/*
 * Turns one view of the board into PDF or EPS drawing operators, both from the same walk over the
 * points. Draw places the diagram in its box, writes the caption in page points, then switches to
 * diagram units for everything else. Painting goes from back to front: coordinates, board colour,
 * area shading, grid, then stones, marks and labels. The formats differ mainly in the operators
 * written, chosen by IsPdf. The current font kind and size are remembered between texts, so an
 * unchanged font is not selected again except after a clipped text.
 */
#include "display/DiagramPainter.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "display/FontRaster.h"
#include "foundation/Options.h"

namespace {

// The resolution texts are measured at, as a common screen shows them.
constexpr int MeasureDotsPerInch = 96;

// Fonts with the metrics of the PostScript standard fonts, as ghostscript installs them.
const char* const FontFolders[] = {"/usr/share/fonts/opentype/urw-base35/", "/usr/share/fonts/type1/urw-base35/"};

struct StandardFont
{
    const char* postScriptName;
    const char* file;
};
constexpr StandardFont StandardFonts[] = {
    {"Helvetica", "NimbusSans-Regular"},
    {"Helvetica-Bold", "NimbusSans-Bold"},
    {"Helvetica-Oblique", "NimbusSans-Italic"},
    {"Helvetica-BoldOblique", "NimbusSans-BoldItalic"},
    {"Times-Roman", "NimbusRoman-Regular"},
    {"Times-Bold", "NimbusRoman-Bold"},
    {"Times-Italic", "NimbusRoman-Italic"},
    {"Times-BoldItalic", "NimbusRoman-BoldItalic"},
    {"Courier", "NimbusMonoPS-Regular"},
    {"Courier-Bold", "NimbusMonoPS-Bold"},
    {"Courier-Oblique", "NimbusMonoPS-Italic"},
    {"Courier-BoldOblique", "NimbusMonoPS-BoldItalic"},
    {"Symbol", "StandardSymbolsPS"},
    {"ZapfDingbats", "D050000L"},
};

// The face that measures like the PostScript font; the program's own face when the name is
// not a standard font or its file is missing.
FontRaster& FontFor(const WideString& postScriptName)
{
    const std::string name = DiagramOutput::ToWindows1252(postScriptName);
    // The name has to match the table exactly. Each folder is tried with .otf before .t1 and the
    // first file that loads wins; when none does, the loop runs out and the default face is
    // returned.
    for (const StandardFont& font : StandardFonts)
    {
        if (name != font.postScriptName)
            continue;
        for (const char* folder : FontFolders)
            for (const char* extension : {".otf", ".t1"})
            {
                FontRaster& raster = FontRaster::ForFile(std::string(folder) + font.file + extension);
                if (raster.IsLoaded())
                    return raster;
            }
    }
    return FontRaster::Default();
}

// A positive value moves the characters of numbers closer together: DrawTextInBox takes it off the
// measured width, and WriteText writes it negated as the PDF character spacing.
double KerningOption()
{
    return GetStringOption(Opt::ExportNumberKerning).ParseDouble();
}

// Full-size stones interrupt the grid lines; small stones do not, because HasStone tests this mask
// alone.
constexpr uint32_t StoneBits = Flag1::Black | Flag1::White;
constexpr uint32_t SmallStoneBits = Flag1::SmallBlack | Flag1::SmallWhite;
// The diagram's circle mark is the board's first indicator bit.
constexpr uint32_t CircleMark = Flag1::RedDot;

} // namespace

DiagramPainter::DiagramPainter(int dialect, const ViewData& view, int boxX, int boxY, int boxWidth, int boxHeight,
                               double step, int captionHeight, bool coordinates)
    : m_dialect(dialect), m_view(view), m_boardSize(view.GetBoardSize()), m_boxX(boxX), m_boxY(boxY),
      m_boxWidth(boxWidth), m_boxHeight(boxHeight), m_step(step), m_captionHeight(captionHeight),
      m_coordinates(coordinates)
{
    const PointRect& region = view.GetRegionRect();
    m_top = region.top;
    m_bottom = region.bottom;
    m_left = region.left;
    m_right = region.right;
    m_columns = m_right - m_left + 1;
    m_rows = m_bottom - m_top + 1;
    m_spacing = GetDiagramMetrics().pointSpacing;
    const double margin = coordinates ? m_spacing : 0.0;
    m_originX = m_originY = m_marginX = m_marginY = margin;
}

DiagramPlacement DiagramPainter::ComputePlacement(bool centre) const
{
    // Coordinates add one step on each side, so 19 columns take 21 steps. Without a fixed step the
    // tighter direction decides: a box of 420 by 240 with a caption of 30 allows 420 / 21 = 20
    // across and 210 / 21 = 10 down, so the step is 10, the diagram is 210 wide, and centring
    // moves it right by 105.
    const int m = m_coordinates ? 1 : 0;
    double s = m_step;
    if (s == 0.0)
        s = std::min(m_boxWidth / static_cast<double>(m_columns + 2 * m),
                     (m_boxHeight - m_captionHeight) / static_cast<double>(m_rows + 2 * m));
    DiagramPlacement p;
    p.width = (m_columns + 2 * m) * s;
    p.height = (m_rows + 2 * m) * s;
    p.originX = m_boxX + (centre ? (m_boxWidth - p.width) * 0.5 : 0.0);
    p.originY = m_boxY + m_captionHeight;
    p.unitX = PointX(m_left) - m_marginX;
    p.unitY = PointY(m_bottom) - m_marginY;
    p.unitWidth = PointX(m_right) + m_spacing + m_marginX - p.unitX;
    p.unitHeight = PointY(m_top) + m_spacing + m_marginY - p.unitY;
    return p;
}

bool DiagramPainter::HasStone(int r, int c) const
{
    // MakePoint takes the column first, while the methods here take the row first.
    return (Word1(m_view.GetPointFlags(MakePoint(c, r))) & StoneBits) != 0;
}

void DiagramPainter::Draw(DiagramOutput& out)
{
    // A region without points has nothing to draw.
    if (m_columns < 1 || m_rows < 1)
        return;
    const DiagramPlacement placement = ComputePlacement(IsPdf());
    // The caption has to come before DrawTransformation: its box is in page points, and afterwards
    // coordinates are read in diagram units.
    DrawCaption(out, placement);
    DrawTransformation(out, placement);
    if (m_coordinates)
        DrawCoordinates(out);
    // 1 is white in the grey scale of both formats, so the board-wide fill is left out. The
    // comparison is on the text: 1.0 would still be filled.
    if (DiagramOutput::ToWindows1252(GetStringOption(Opt::ExportBoardColor)) != "1")
    {
        const double x = PointX(m_left) - 0.5, y = PointY(m_bottom) - 0.5;
        FillBoardColor(out, x, y, PointX(m_right) + m_spacing - PointX(m_left) + 1,
                       PointY(m_top) + m_spacing - PointY(m_bottom) + 1);
    }
    for (int r = m_top; r <= m_bottom; ++r)
        for (int c = m_left; c <= m_right; ++c)
        {
            const uint32_t word1 = Word1(m_view.GetPointFlags(MakePoint(c, r)));
            if (word1 & (Flag1::WhiteArea | Flag1::BlackArea))
                ShadePoint(out, PointX(c), PointY(r), m_spacing, m_spacing, (word1 & Flag1::BlackArea) != 0);
        }
    DrawGrid(out);
    const uint32_t hoshiMask = ViewData::HoshiMask(m_boardSize);
    for (int r = m_top; r <= m_bottom; ++r)
        for (int c = m_left; c <= m_right; ++c)
            DrawPoint(out, r, c, hoshiMask);
    // Closes the q that DrawTransformation wrote; for EPS no state was saved there.
    if (IsPdf())
        out.Line("Q");
}

void DiagramPainter::DrawCaption(DiagramOutput& out, const DiagramPlacement& placement)
{
    if (m_captionHeight <= 0)
        return;
    WideString text = m_view.GetCaption();
    // Mode 4 adds nothing, 1 names Black and other values name White. The linking text
    // BeforeToPlay goes in only after a caption that is not empty.
    const int mode = m_view.GetCaptionMode();
    if (mode != 4)
    {
        if (!text.IsEmpty())
            text += GetStringOption(Opt::BeforeToPlay);
        text += GetStringOption(mode == 1 ? Opt::BlackToPlay : Opt::WhiteToPlay);
    }
    if (text.IsEmpty())
        return;
    // A PDF diagram is centred in its box, so the caption spans the box; an EPS diagram starts at
    // the box's left edge, so the caption spans the diagram.
    const double width = IsPdf() ? m_boxWidth : placement.width;
    DrawTextInBox(out, DiagramFont::Caption, GetOption(Opt::ExportCaptionFontSize), text, 0.0, m_boxX, m_boxY, width,
                  m_captionHeight, false);
}

void DiagramPainter::DrawTransformation(DiagramOutput& out, const DiagramPlacement& placement)
{
    const double sx = placement.width / placement.unitWidth;
    const double sy = placement.height / placement.unitHeight;
    if (IsPdf())
    {
        out.Line("q");
        out.Fixed(sx).Item("0 0").Fixed(sy);
        out.Fixed(SnapToZero(placement.originX - placement.unitX));
        out.Fixed(SnapToZero(placement.originY - placement.unitY)).Item("cm").EndLine();
    }
    else
    {
        out.Item(sx).Item(sy).Item("scale").EndLine();
    }
}

void DiagramPainter::DrawCoordinates(DiagramOutput& out)
{
    const int size = static_cast<int>(m_spacing * 0.7);
    for (int r = m_top; r <= m_bottom; ++r)
    {
        WideString number;
        number.AppendInt(m_boardSize + 1 - r);
        DrawTextInBox(out, DiagramFont::Number, size, number, 0.0, PointX(m_left) - m_marginX, PointY(r), m_marginX,
                      m_spacing, false);
        DrawTextInBox(out, DiagramFont::Number, size, number, 0.0, PointX(m_right) + m_spacing, PointY(r), m_marginX,
                      m_spacing, false);
    }
    for (int c = m_left; c <= m_right; ++c)
    {
        // Go coordinates have no letter I.
        const WideString letter(static_cast<char16_t>(u'A' - 1 + c + (c >= 9 ? 1 : 0)));
        DrawTextInBox(out, DiagramFont::Number, size, letter, 0.0, PointX(c), PointY(m_bottom) - m_marginY, m_spacing,
                      m_marginY, false);
        DrawTextInBox(out, DiagramFont::Number, size, letter, 0.0, PointX(c), PointY(m_top) + m_spacing, m_spacing,
                      m_marginY, false);
    }
}

void DiagramPainter::DrawGrid(DiagramOutput& out)
{
    // DrawLine relies on this width being current and restores it after a line of another width.
    // Cap style 2 lets lines run on by half their width, which closes the corners of the board.
    const double lineWidth = GetDiagramMetrics().lineWidth;
    if (IsPdf())
        out.Item(lineWidth).Item("w 2 J 0 g").EndLine();
    else
        out.Item(lineWidth).Item("setlinewidth 2 setlinecap 0 setgray").EndLine();

    // Lines run from stone to stone: between two neighbouring stones there is none.
    for (int c = m_left; c <= m_right; ++c)
    {
        // start is where the next segment begins; one past the bottom means none is open yet. With
        // stones on rows 3 and 4 of 1 to 5, row 1 sets start to 1, row 3 draws 1 to 3, row 4 draws
        // nothing and moves start to 4, and after the loop 4 to 5 is drawn. The walk along the
        // rows below works the same way.
        int start = m_bottom + 1;
        bool previous = false;
        for (int r = m_top; r <= m_bottom; ++r)
        {
            const bool stone = HasStone(r, c);
            if (stone)
            {
                if (!previous)
                    DrawColumnSegment(out, c, start, r);
                start = r;
            }
            else if (r < start)
            {
                start = r;
            }
            previous = stone;
        }
        if (!previous)
            DrawColumnSegment(out, c, start, m_bottom);
    }
    for (int r = m_top; r <= m_bottom; ++r)
    {
        int start = m_right + 1;
        bool previous = false;
        for (int c = m_left; c <= m_right; ++c)
        {
            const bool stone = HasStone(r, c);
            if (stone)
            {
                if (!previous)
                    DrawRowSegment(out, r, start, c);
                start = c;
            }
            else if (c < start)
            {
                start = c;
            }
            previous = stone;
        }
        if (!previous)
            DrawRowSegment(out, r, start, m_right);
    }
}

void DiagramPainter::DrawColumnSegment(DiagramOutput& out, int c, int from, int to)
{
    // Drops the empty segment that comes up when the region starts with a stone: start is then
    // still one past the end.
    if (from > to)
        return;
    const DiagramMetrics& metrics = GetDiagramMetrics();
    const double width = c == 1 || c == m_boardSize ? metrics.edgeLineWidth : metrics.lineWidth;
    const double x = PointX(c) + m_spacing * 0.5;
    // Lines end at the centre of edge points and stones, and run on to the cell's border
    // where the region cuts the board.
    const double y1 = from == 1 || HasStone(from, c) ? PointY(from) + m_spacing * 0.5 : PointY(from) + m_spacing;
    // Rows count downwards while y grows upwards, so from is the upper end: a cut line reaches the
    // top border of its cell at from and the bottom border at to.
    const double y2 = to == m_boardSize || HasStone(to, c) ? PointY(to) + m_spacing * 0.5 : PointY(to);
    DrawLine(out, x, y1, x, y2, width);
}

void DiagramPainter::DrawRowSegment(DiagramOutput& out, int r, int from, int to)
{
    if (from > to)
        return;
    const DiagramMetrics& metrics = GetDiagramMetrics();
    const double width = r == 1 || r == m_boardSize ? metrics.edgeLineWidth : metrics.lineWidth;
    const double y = PointY(r) + m_spacing * 0.5;
    const double x1 = from == 1 || HasStone(r, from) ? PointX(from) + m_spacing * 0.5 : PointX(from);
    const double x2 = to == m_boardSize || HasStone(r, to) ? PointX(to) + m_spacing * 0.5 : PointX(to) + m_spacing;
    DrawLine(out, x1, y, x2, y, width);
}

void DiagramPainter::DrawLine(DiagramOutput& out, double x1, double y1, double x2, double y2, double width)
{
    const double lineWidth = GetDiagramMetrics().lineWidth;
    // The ordinary width arrives unchanged from the metrics, so an exact comparison works. An edge
    // width equal to it, as with the edge option at 0 percent, needs no switch either.
    const bool otherWidth = width != lineWidth;
    if (IsPdf())
    {
        if (otherWidth)
            out.Item(width).Item("w");
        out.Item(SnapToZero(x1)).Item(SnapToZero(y1)).Item("m");
        out.Item(SnapToZero(x2)).Item(SnapToZero(y2)).Item("l S");
        if (otherWidth)
            out.Item(lineWidth).Item("w");
        out.EndLine();
    }
    else
    {
        if (otherWidth)
            out.Item(width).Item("setlinewidth").EndLine();
        out.Item(x1).Item(y1).Item("moveto").Item(x2).Item(y2).Item("lineto stroke");
        if (otherWidth)
            out.Item(lineWidth).Item("setlinewidth");
        out.EndLine();
    }
}

void DiagramPainter::DrawPoint(DiagramOutput& out, int r, int c, uint32_t hoshiMask)
{
    const int p = MakePoint(c, r);
    const uint64_t flags = m_view.GetPointFlags(p);
    const uint32_t word1 = Word1(flags), word2 = Word2(flags);
    const bool black = (word1 & (Flag1::Black | Flag1::SmallBlack)) != 0;
    const double cx = PointX(c) + m_spacing * 0.5, cy = PointY(r) + m_spacing * 0.5;
    const bool pdf = IsPdf();

    // At most one of stone, small stone and star point is drawn, in that order of priority.
    if (word1 & StoneBits)
    {
        const bool dashed = (word2 & Flag2::RedMark) != 0;
        // A grey of -1 makes PlaceSymbol leave out the colour in PDF. The EPS branch writes its
        // own line, as PlaceSymbol would put the -1 in front of the name there.
        if (pdf)
            PlaceSymbol(out, dashed ? (black ? "U" : "V") : (black ? "B" : "W"), cx, cy, -1);
        else
            out.Item(cx).Item(cy).Item(dashed ? (black ? "BU" : "WU") : (black ? "BS" : "WS")).EndLine();
    }
    else if (word1 & SmallStoneBits)
    {
        if (pdf)
            PlaceSymbol(out, black ? "b" : "w", cx, cy, -1);
        else
            out.Item(cx).Item(cy).Item(black ? "bs" : "ws").EndLine();
    }
    else if (ViewData::IsHoshi(m_boardSize, hoshiMask, p) && !(word2 & Flag2::NoStarPoint))
    {
        if (pdf)
            PlaceSymbol(out, "H", cx, cy, -1);
        else
            out.Item(cx).Item(cy).Item("hoshi").EndLine();
    }

    // Marks are white on black stones and black elsewhere.
    const double grey = black ? 1.0 : 0.0;
    if (word1 & Flag1::Triangle)
        PlaceSymbol(out, "T", cx, cy, grey);
    if (word1 & Flag1::CrossMark)
        PlaceSymbol(out, "C", cx, cy, grey);
    if (word1 & Flag1::Diamond)
        PlaceSymbol(out, "D", cx, cy, grey);
    if (word1 & Flag1::Square)
        PlaceSymbol(out, "S", cx, cy, grey);
    if (word1 & CircleMark)
    {
        if (pdf)
            PlaceSymbol(out, "O", cx, cy, grey);
        else
            out.Item(cx).Item(cy).Item("O").EndLine();
    }
    if (word1 & Flag1::Minus)
        PlaceSymbol(out, "M", cx, cy, grey);

    WideString label;
    if (m_view.GetLabelText(p, label))
    {
        // With a spacing of 26 one character gets 22.75, cut to 22 by the cast below; on a small
        // stone 22.75 * 0.7 = 15.925 becomes 15. The board colour is laid under the label only
        // where there is no stone of either size.
        double size = NumberFontSize(label.Length(), m_spacing);
        if (!(word1 & StoneBits) && (word1 & SmallStoneBits))
            size *= 0.7;
        DrawTextInBox(out, DiagramFont::Number, static_cast<int>(size), label, grey, PointX(c), PointY(r), m_spacing,
                      m_spacing, (word1 & (StoneBits | SmallStoneBits)) == 0);
    }
}

void DiagramPainter::PlaceSymbol(DiagramOutput& out, const char* name, double x, double y, double grey)
{
    if (IsPdf())
    {
        // q and Q confine the shifted origin and the grey to this one symbol. Raw joins the name
        // to the slash, since Item would put a blank between them.
        out.Item("q 1 0 0 1").Item(SnapToZero(x)).Item(SnapToZero(y)).Item("cm");
        if (grey >= 0)
            out.Item(grey).Item("G");
        out.Item("/").Raw(name).Item("Do Q").EndLine();
    }
    else
    {
        out.Item(x).Item(y).Item(grey).Item(name).EndLine();
    }
}

void DiagramPainter::ShadePoint(DiagramOutput& out, double x, double y, double w, double h, bool dark)
{
    const double g = dark ? 0.75 : 0.88;
    out.Item(SnapToZero(x)).Item(SnapToZero(y)).Item(w).Item(h);
    if (IsPdf())
        out.Item("re").Item(g).Item("g f 0 g").EndLine();
    else
        out.Item(g).Item("setgray rectfill").EndLine();
}

void DiagramPainter::FillBoardColor(DiagramOutput& out, double x, double y, double w, double h)
{
    // The option's text goes into the file as it stands, so it has to be a number that both
    // formats accept. The fill colour stays set afterwards; the grid and each text set their own
    // grey.
    const std::string grey = DiagramOutput::ToWindows1252(GetStringOption(Opt::ExportBoardColor));
    out.Item(SnapToZero(x)).Item(SnapToZero(y)).Item(w).Item(h);
    if (IsPdf())
        out.Item("re").Item(grey).Item("g f").EndLine();
    else
        out.Item(grey).Item("setgray rectfill").EndLine();
}

void DiagramPainter::MeasureText(int kind, int size, const WideString& text, double& width, double& height)
{
    FontRaster& font = FontFor(ExportFontName(kind, true));
    // Converts points to pixels, with 36 added to round to the nearest: 22 gives (22 * 96 + 36) /
    // 72 = 29.
    const int pixelSize = (size * MeasureDotsPerInch + 36) / 72;
    int advance = 0, lineHeight = 0;
    font.Measure(ToCodePoints(text), pixelSize, advance, lineHeight);
    const FontMetrics metrics = font.Metrics(pixelSize);
    const int descent = metrics.height - metrics.ascent;
    width = advance * 72.0 / MeasureDotsPerInch;
    // The height used for centring leaves out the descent and a further tenth. At 24 pixels with a
    // descent of 6 it is 18 * 0.75 * 0.9 = 12.15.
    height = (pixelSize - descent) * 72.0 / MeasureDotsPerInch * 0.9;
}

void DiagramPainter::DrawTextInBox(DiagramOutput& out, int kind, int size, const WideString& text, double grey,
                                   double x, double y, double w, double h, bool background)
{
    double tw = 0.0, th = 0.0;
    MeasureText(kind, size, text, tw, th);
    if (kind == DiagramFont::Number)
        tw -= KerningOption() * (text.Length() - 1);
    // Text too large for its box starts at the box's edge, as the offset is held at 0, and the
    // clip cuts off what runs beyond.
    const double dx = std::max(0.0, (w - tw) * 0.5);
    const double dy = std::max(0.0, (h - th) * 0.5);
    const bool clip = tw > w || th >= h;
    if (clip)
    {
        if (IsPdf())
        {
            out.Line("q");
            out.Item(SnapToZero(x)).Item(SnapToZero(y)).Item(w).Item(h).Item("re W n").EndLine();
        }
        else
        {
            out.Line("gsave");
            out.Item(x).Item(y).Item(w).Item(h).Item("rectclip").EndLine();
        }
    }
    // The board colour behind a label keeps the grid lines from crossing it.
    if (background)
        FillBoardColor(out, std::max(x, x + dx - 3), std::max(y, y + dy - 3), std::min(w, tw + 6), std::min(h, th + 6));
    // EPS text that fits is placed by the middle of its box, other text by the corner worked out
    // from the measured size. Returning here skips no restore, because without a clip nothing was
    // saved.
    if (!IsPdf() && !clip)
    {
        WriteText(out, kind, size, text, grey, x + w * 0.5, y + h * 0.5, true);
        return;
    }
    WriteText(out, kind, size, text, grey, x + dx, y + dy, false);
    if (clip)
    {
        // This undoes the clip and the font together; a remembered size of 0 then makes the next
        // WriteText select a font again.
        out.Line(IsPdf() ? "Q" : "grestore");
        // The font was selected inside the saved state.
        m_currentSize = 0;
    }
}

void DiagramPainter::WriteText(DiagramOutput& out, int kind, int size, const WideString& text, double grey, double x,
                               double y, bool centred)
{
    const bool changed = kind != m_currentKind || size != m_currentSize;
    m_currentKind = kind;
    m_currentSize = size;
    const double kerning = kind == DiagramFont::Number ? KerningOption() : 0.0;
    if (IsPdf())
    {
        // BT resets the text position, so Td takes absolute coordinates. The font set with Tf
        // outlives ET, which is why the next text of the same kind and size can leave it out.
        out.Line("BT");
        if (changed)
            out.Item("/F").Raw(kind).Item(size).Item("Tf").EndLine();
        out.Item(SnapToZero(x)).Item(SnapToZero(y)).Item("Td").EndLine();
        out.Item(grey).Item("g").EndLine();
        // Tc also outlives ET. Numbers are written between the q and Q of Draw, so their spacing
        // does not carry over to a later caption.
        if (kerning != 0.0)
            out.Item(-kerning).Item("Tc").EndLine();
        out.String(text).Item("Tj").EndLine();
        out.Line("ET");
    }
    else
    {
        if (changed)
        {
            out.Item("/").Raw(DiagramOutput::ToWindows1252(ExportFontName(kind, true)));
            out.Item(size).Item("selectfont").EndLine();
        }
        out.Item(x).Item(y).Item("moveto").Item(grey).Item("setgray").EndLine();
        out.String(text);
        if (centred)
            out.Item(kind == DiagramFont::Number ? "CS" : "CT");
        else
            out.Item("show newpath");
        out.EndLine();
    }
}
