// Writes one board diagram as text: PDF content-stream operators for a page of a PDF
// document, or PostScript for an EPS file. Everything drawn comes from a ViewData: the
// region, stones, marks, shading, labels and the caption. Stones, star points and marks are
// placed by name; the document defines them once (form XObjects in PDF, prolog procedures
// in EPS). Sizes come from GetDiagramMetrics; texts are measured with the file's own fonts
// so that they can be centred in their boxes. One painter draws one diagram once.
#pragma once

#include "display/DiagramLayout.h"
#include "display/ViewData.h"

namespace DiagramDialect {
enum : int
{
    PostScript = 0,
    Pdf = 1,
};
}

// Where a diagram goes: its origin and size in page points, and the box in diagram units it
// is scaled from.
struct DiagramPlacement
{
    double originX = 0.0;
    double originY = 0.0;
    double width = 0.0;
    double height = 0.0;
    double unitX = 0.0;
    double unitY = 0.0;
    double unitWidth = 0.0;
    double unitHeight = 0.0;
};

class DiagramPainter
{
public:
    // The box is in page points; step is points per grid step, 0.0 to fit the box.
    // Requires: the view's region is not empty and outlives the painter.
    DiagramPainter(int dialect, const ViewData& view, int boxX, int boxY, int boxWidth, int boxHeight, double step,
                   int captionHeight, bool coordinates);

    // centre: the diagram is centred across the box.
    DiagramPlacement ComputePlacement(bool centre) const;
    void Draw(DiagramOutput& out);

    // The advance width of the text and the height of its capitals and digits (the font's
    // em less its descent, times 0.9), in points, in the PostScript font of the text kind as
    // a screen of 96 dots per inch shows it.
    static void MeasureText(int kind, int size, const WideString& text, double& width, double& height);

private:
    // Lower-left corner of the cell of the point in row r, column c.
    double PointX(int c) const { return (c - m_left) * m_spacing + m_originX; }
    double PointY(int r) const { return (m_bottom - r) * m_spacing + m_originY; }
    bool HasStone(int r, int c) const;

    void DrawCaption(DiagramOutput& out, const DiagramPlacement& placement);
    void DrawTransformation(DiagramOutput& out, const DiagramPlacement& placement);
    void DrawCoordinates(DiagramOutput& out);
    void DrawGrid(DiagramOutput& out);
    void DrawPoint(DiagramOutput& out, int r, int c, uint32_t hoshiMask);

    void DrawLine(DiagramOutput& out, double x1, double y1, double x2, double y2, double width);
    void DrawColumnSegment(DiagramOutput& out, int c, int from, int to);
    void DrawRowSegment(DiagramOutput& out, int r, int from, int to);
    // grey below 0 sets no colour (PDF).
    void PlaceSymbol(DiagramOutput& out, const char* name, double x, double y, double grey);
    void ShadePoint(DiagramOutput& out, double x, double y, double w, double h, bool dark);
    void FillBoardColor(DiagramOutput& out, double x, double y, double w, double h);
    void DrawTextInBox(DiagramOutput& out, int kind, int size, const WideString& text, double grey, double x,
                       double y, double w, double h, bool background);
    void WriteText(DiagramOutput& out, int kind, int size, const WideString& text, double grey, double x, double y,
                   bool centred);

    bool IsPdf() const { return m_dialect == DiagramDialect::Pdf; }

    int m_dialect;
    const ViewData& m_view;
    int m_boardSize;
    int m_boxX;
    int m_boxY;
    int m_boxWidth;
    int m_boxHeight;
    double m_step;
    int m_captionHeight;
    bool m_coordinates;
    int m_columns;
    int m_rows;
    int m_top;
    int m_bottom;
    int m_left;
    int m_right;
    double m_originX;
    double m_originY;
    double m_spacing;
    double m_marginX;
    double m_marginY;
    int m_currentKind = 0;
    int m_currentSize = 0;
};
