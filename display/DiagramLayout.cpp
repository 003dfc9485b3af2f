/*
 * Computes the page grid, the sizes and the text encoding that the PDF and EPS writers share. A
 * layout works out its cells in its constructor and then answers where the n-th diagram of a page
 * goes. The line and stone sizes sit in one global set that keeps its values until
 * ComputeDiagramMetrics reads the options again, so that call has to come before drawing.
 * DiagramOutput collects the file as one string and tracks whether a line has begun, which decides
 * where blanks go.
 */
#include "display/DiagramLayout.h"

#include <algorithm>
#include <charconv>

#include "board/BoardContext.h"
#include "foundation/CodePageConvert.h"
#include "foundation/Options.h"

namespace {

DiagramMetrics g_metrics;

constexpr int WesternCodePage = 1252;

} // namespace

// --- The page grid

DiagramLayout::DiagramLayout(int columns, int rows, int headerHeight, int captionHeight, int cropWidth,
                             int cropHeight, int horizontalGap, int verticalGap)
    : m_columns(columns), m_rows(rows), m_headerHeight(headerHeight), m_captionHeight(captionHeight),
      m_cropWidth(cropWidth), m_cropHeight(cropHeight), m_horizontalGap(horizontalGap), m_verticalGap(verticalGap)
{
    Compute();
}

void DiagramLayout::Compute()
{
    // A nonzero board size marks the work as done. The fixed-step branch overwrites m_rows with a
    // count, so a second pass would take the other branch and clear the step.
    if (m_boardSize != 0)
        return;
    const int availableHeight = m_cropHeight - m_headerHeight;
    if (m_rows < 0)
    {
        // A full 19 x 19 board takes 19 steps, half a step of margin on each side included.
        m_step = m_columns / 20.0;
        // m_columns arrives in twips, 20 to a point: 240 gives a step of 12. With a gap of 12 a
        // cell takes 19 * 12 + 12 = 240 points, and a crop width of 468 holds (12 + 468) / 240 = 2
        // columns. The gap is added to the page width because the last cell needs none after it.
        const double cellWidth = 19 * m_step + m_horizontalGap;
        const double cellHeight = 19 * m_step + m_verticalGap;
        m_columns = cellWidth > 0 ? static_cast<int>(std::min((m_horizontalGap + m_cropWidth) / cellWidth, 1e6)) : 0;
        m_rows = cellHeight > 0 ? static_cast<int>(std::min((m_verticalGap + availableHeight) / cellHeight, 1e6)) : 0;
        // A size that leaves no diagram on the page (none, negative, larger than the page)
        // puts one diagram on each page, as large as the page takes.
        if (m_step <= 0 || m_columns < 1 || m_rows < 1)
        {
            m_columns = 1;
            m_rows = 1;
            m_step = 0.0;
        }
    }
    else
    {
        // A step of 0 lets the painter scale each diagram to fit its cell.
        m_step = 0.0;
    }
    // A step too large for the page leaves no cell; IsUsable tells the caller.
    if (m_columns < 1 || m_rows < 1)
        return;
    m_cellWidth = (m_cropWidth - (m_columns - 1) * m_horizontalGap) / m_columns;
    m_cellHeight = (availableHeight - (m_rows - 1) * m_verticalGap) / m_rows;
    m_boardSize = std::min(m_cellWidth, m_cellHeight - m_captionHeight);
}

void DiagramLayout::CellOrigin(int index, PagePoint& origin, int& cellWidth, int& cellHeight, double& step) const
{
    const int cells = std::max(CellsPerPage(), 1);
    // The second modulo turns a negative index into a valid cell: -1 of 6 gives -1, then 5.
    const int k = ((index % cells) + cells) % cells;
    const int columns = std::max(m_columns, 1);
    const int column = k % columns;
    const int row = k / columns;
    origin.x = (m_horizontalGap + m_cellWidth) * column;
    // y grows upwards, so the top row gets the largest offset and the last row sits at 0.
    origin.y = (m_verticalGap + m_cellHeight) * (m_rows - row - 1);
    cellWidth = m_cellWidth;
    cellHeight = m_cellHeight;
    step = m_step;
}

// --- Metrics

const DiagramMetrics& GetDiagramMetrics() { return g_metrics; }

void ComputeDiagramMetrics()
{
    DiagramMetrics& m = g_metrics;
    m = DiagramMetrics();
    m.lineWidth = InterpolatePercent(GetOption(Opt::ExportLines), 0.5, 1.1);
    // The edge width is a multiple of the line width, so the line width has to be set first. At 50
    // percent each they are 0.8 and 2.4 * 0.8 = 1.92.
    m.edgeLineWidth = InterpolatePercent(GetOption(Opt::ExportEdges), 1.0, 3.8) * m.lineWidth;
    m.blackStoneSize = InterpolatePercent(GetOption(Opt::ExportStones), 24.4, 26.0);
    m.whiteStoneSize = m.blackStoneSize;
    m.stoneSize = std::min(m.blackStoneSize, m.whiteStoneSize);
    m.hoshiSize = InterpolatePercent(GetOption(Opt::ExportHoshi), 3.0, 9.0);
    m.markLineWidth = InterpolatePercent(GetOption(Opt::ExportMarks), 1.0, 1.72);
    // Three quarters of a diameter is the height of an equilateral triangle inscribed in the
    // circle; half the pen width comes off it.
    m.triangleDrop = (m.stoneSize - m.lineWidth) * 3.0 * 0.25 - m.markLineWidth * 0.5;
    m.triangleInset = m.markLineWidth + m.stoneSize * 0.067;
}

double InterpolatePercent(int percent, double lo, double hi)
{
    if (percent < 1)
        return lo;
    if (percent >= 100)
        return hi;
    return (hi - lo) * percent / 100 + lo;
}

// --- Fonts, numbers and texts

const WideString& ExportFontName(int kind, bool postScript)
{
    int face;
    if (kind == DiagramFont::Caption)
        face = GetOption(Opt::ExportCaptionItalic) != 0 ? Opt::ExportFontItalic : Opt::ExportFontCaption;
    else
        face = GetOption(Opt::ExportBoldNumbers) != 0 ? Opt::ExportFontBold : Opt::ExportFontNormal;
    // Each face-name option is followed by its PostScript name.
    return GetStringOption(postScript ? face + 1 : face);
}

double NumberFontSize(int length, double spacing)
{
    // A spacing of 26 gives 22.75 for one character, 18.2 for two and 14.56 for three or more.
    double size = spacing * 0.7;
    if (length == 1)
        size *= 1.25;
    else if (length >= 3)
        size *= 0.8;
    return size;
}

// FormatReal would write a value such as 1e-15 with an exponent, which PDF numbers do not allow.
double SnapToZero(double v) { return v > -0.0001 && v < 0.0001 ? 0.0 : v; }

bool EscapeParentheses(const WideString& text, WideString& out)
{
    if (text.FindAnyOf(u"()\\\r\n") < 0)
        return false;
    WideString escaped;
    for (int i = 0; i < text.Length(); ++i)
    {
        const char16_t c = text[i];
        if (c == u'(' || c == u')' || c == u'\\')
        {
            escaped += u'\\';
            escaped += c;
        }
        else if (c == u'\r')
            escaped += u"\\r";
        else if (c == u'\n')
            escaped += u"\\n";
        else
            escaped += c;
    }
    // The result is built apart from out, so text and out may be the same string.
    out = escaped;
    return true;
}

bool RegionIsWholeBoard(int left, int right, int top, int bottom)
{
    const int n = CurrentBoardSize();
    return right - left + 1 == n && bottom - top + 1 == n;
}

// --- Output

void DiagramOutput::Separate()
{
    if (!m_lineStart)
        m_data += ' ';
    m_lineStart = false;
}

DiagramOutput& DiagramOutput::Raw(std::string_view text)
{
    m_data += text;
    m_lineStart = false;
    return *this;
}

DiagramOutput& DiagramOutput::Raw(int value) { return Raw(std::to_string(value)); }

DiagramOutput& DiagramOutput::Item(std::string_view text)
{
    Separate();
    m_data += text;
    return *this;
}

DiagramOutput& DiagramOutput::Item(int value) { return Item(std::to_string(value)); }

DiagramOutput& DiagramOutput::Item(double value) { return Item(FormatReal(value)); }

DiagramOutput& DiagramOutput::Fixed(double value)
{
    // The longest double in fixed notation has 309 digits before the point; with sign, point and
    // six decimals it still fits.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    return Item(std::string_view(buffer, result.ptr - buffer));
}

DiagramOutput& DiagramOutput::String(const WideString& text)
{
    WideString escaped;
    const WideString& shown = EscapeParentheses(text, escaped) ? escaped : text;
    Separate();
    m_data += '(';
    m_data += ToWindows1252(shown);
    m_data += ')';
    return *this;
}

DiagramOutput& DiagramOutput::EndLine()
{
    m_data += "\r\n";
    m_lineStart = true;
    return *this;
}

void DiagramOutput::Patch(size_t position, std::string_view text)
{
    // The text replaces as many bytes as it has, so offsets taken earlier with Position stay
    // valid. Text running past the end lengthens the data.
    m_data.replace(position, std::min(text.size(), m_data.size() - position), text);
}

std::string DiagramOutput::FormatReal(double value)
{
    // %g with six significant digits, whatever the C locale says about the decimal point.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    return std::string(buffer, result.ptr);
}

std::string DiagramOutput::ToWindows1252(const WideString& text)
{
    std::string out;
    WideToMultiByte(WesternCodePage, text.Data(), static_cast<size_t>(text.Length()), out);
    return out;
}
