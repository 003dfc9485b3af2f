// What the diagram writers (PDF and EPS) share: the page grid of equal cells, one diagram per
// cell; the sizes of lines, stones and marks in diagram units (26 units a grid step); the
// small helpers for numbers, fonts and texts; and the text output the writers build their
// files in. Page coordinates are PostScript points, origin at the lower-left corner of the
// page, y upwards. GUI thread only.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "foundation/WideString.h"

struct PagePoint
{
    int x = 0;
    int y = 0;
};

class DiagramLayout
{
public:
    // rows < 0 selects a fixed grid step: columns then holds the step in twips, and the
    // column and row counts follow from the page.
    DiagramLayout(int columns, int rows, int headerHeight, int captionHeight, int cropWidth, int cropHeight,
                  int horizontalGap, int verticalGap);

    // Fills the cell size, board size and step; does nothing once they are computed.
    void Compute();
    // The cell of the index-th diagram of a page, counted from 0 row by row from the top-left;
    // the index is taken modulo the cells of a page. origin is the cell's lower-left corner.
    void CellOrigin(int index, PagePoint& origin, int& cellWidth, int& cellHeight, double& step) const;
    // The top-left corner of the usable area, where the game information starts.
    void HeaderOrigin(PagePoint& origin) const { origin = {0, m_cropHeight}; }

    int Columns() const { return m_columns; }
    int Rows() const { return m_rows; }
    int CellsPerPage() const { return m_columns * m_rows; }
    int CellWidth() const { return m_cellWidth; }
    int CellHeight() const { return m_cellHeight; }
    int BoardSize() const { return m_boardSize; }
    double Step() const { return m_step; }
    // False when not even one board fits on the page: a fixed step too large for it, or a crop
    // that leaves a board of less than one point.
    bool IsUsable() const { return m_columns >= 1 && m_rows >= 1 && m_boardSize >= 1; }

private:
    int m_columns;
    int m_rows;
    int m_headerHeight;
    int m_captionHeight;
    int m_cropWidth;
    int m_cropHeight;
    int m_horizontalGap;
    int m_verticalGap;
    int m_cellWidth = 0;
    int m_cellHeight = 0;
    int m_boardSize = 0;
    double m_step = 0.0;
};

// Sizes of a diagram in diagram units, from the export options.
struct DiagramMetrics
{
    double pointSpacing = 26.0;
    double lineWidth = 0.0;
    double edgeLineWidth = 0.0;
    double blackStoneSize = 0.0; // diameters
    double whiteStoneSize = 0.0;
    double stoneSize = 0.0;
    double hoshiSize = 0.0;
    double circleMarkSize = 11.0;
    double smallStoneSize = 18.0;
    double markLineWidth = 0.0;
    double triangleDrop = 0.0;  // used by the EPS triangle procedure only
    double triangleInset = 0.0;
};

// The metrics of the running export.
const DiagramMetrics& GetDiagramMetrics();
// Recomputes the metrics from the five percentage options, so that changed options take
// effect at the next export.
void ComputeDiagramMetrics();

// lo below 1 percent, hi from 100 on, in proportion between.
double InterpolatePercent(int percent, double lo, double hi);

namespace DiagramFont {
enum : int
{
    Caption = 1, // captions and game information
    Number = 2,  // coordinates, labels and move numbers
};
}
// The face name (for measuring) or the PostScript name (for the file) of a text kind.
const WideString& ExportFontName(int kind, bool postScript);
// The font size of a label of that many characters, for a grid step of spacing.
double NumberFontSize(int length, double spacing);
// Rounding noise near zero becomes 0, so that it is not written as a tiny number.
double SnapToZero(double v);
// Makes a text safe inside a PDF or PostScript string: a backslash goes before every '(',
// ')' and '\', and line breaks become the escapes \r and \n, so that a text from a game
// record can neither close the string nor start a new line of the file. False (out left
// alone) when the text needs none of that.
bool EscapeParentheses(const WideString& text, WideString& out);
// True when the region covers the whole board of the thread's current size.
bool RegionIsWholeBoard(int left, int right, int top, int bottom);

// The text of a diagram file as it is built: lines end with CR LF, items of a line are
// separated by one blank, reals are written as %g with six significant digits, texts in
// Windows-1252. The writers save it in one piece, so a failed save never leaves half a file.
class DiagramOutput
{
public:
    // Appends as it stands, with no separating blank.
    DiagramOutput& Raw(std::string_view text);
    DiagramOutput& Raw(int value);
    // Items of a line: a blank before each but the first of its line.
    DiagramOutput& Item(std::string_view text);
    DiagramOutput& Item(int value);
    DiagramOutput& Item(double value);
    // A real in fixed notation with six decimals.
    DiagramOutput& Fixed(double value);
    // The text escaped, converted to Windows-1252 and put in parentheses, as an item.
    DiagramOutput& String(const WideString& text);
    // The line end.
    DiagramOutput& EndLine();
    // A whole line.
    DiagramOutput& Line(std::string_view text) { return Raw(text).EndLine(); }

    size_t Position() const { return m_data.size(); }
    // Overwrites bytes already written at position (which must lie inside the text).
    void Patch(size_t position, std::string_view text);
    const std::string& Data() const { return m_data; }

    // A real as %g with six significant digits.
    static std::string FormatReal(double value);
    // Text in Windows-1252; characters it lacks become '?'.
    static std::string ToWindows1252(const WideString& text);

private:
    void Separate();

    std::string m_data;
    bool m_lineStart = true;
};
