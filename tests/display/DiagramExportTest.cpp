// Diagram export: the page grid and the sizes, the diagram painter's output in both dialects,
// and whole PDF and EPS files, checked by their numbers and by real readers (qpdf, poppler,
// ghostscript).
#include "DiagramExportSupport.h"

#include <cmath>
#include <filesystem>
#include <fstream>

#include "display/DiagramLayout.h"
#include "display/DiagramPainter.h"
#include "display/EpsDiagram.h"
#include "display/PdfDocument.h"
#include "platform/AtomicFile.h"

namespace {

// --- Layout and metrics

TEST_F(DiagramExportTest, LayoutCellsFollowThePageAndTheGrid)
{
    struct
    {
        const char* name;
        DiagramLayout layout;
        int columns, rows, cellWidth, cellHeight, boardSize;
        double step;
    } cases[] = {
        {"2 x 3 with game information", DiagramLayout(2, 3, 90, 20, 540, 720, 8, 10), 2, 3, 266, 203, 183, 0.0},
        {"2 x 3 without", DiagramLayout(2, 3, 0, 20, 540, 720, 8, 10), 2, 3, 266, 233, 213, 0.0},
        {"fixed step of 200 twips", DiagramLayout(200, -1, 90, 20, 540, 720, 8, 10), 2, 3, 266, 203, 183, 10.0},
        {"one cell", DiagramLayout(1, 1, 0, 0, 540, 720, 8, 10), 1, 1, 540, 720, 540, 0.0},
    };
    // The first case works out as (540 - 8) / 2 = 266 wide and (720 - 90 - 2 x 10) / 3 = 203 high,
    // rounded down. The board gets the smaller of 266 and 203 - 20 = 183. A step of 0 means that
    // none was fixed; 200 twips, at 20 to the point, fix it at 10 points.
    for (auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.layout.Columns(), c.columns);
        EXPECT_EQ(c.layout.Rows(), c.rows);
        EXPECT_EQ(c.layout.CellWidth(), c.cellWidth);
        EXPECT_EQ(c.layout.CellHeight(), c.cellHeight);
        EXPECT_EQ(c.layout.BoardSize(), c.boardSize);
        EXPECT_DOUBLE_EQ(c.layout.Step(), c.step);
        // A second computation changes nothing.
        c.layout.Compute();
        EXPECT_EQ(c.layout.Columns(), c.columns);
        EXPECT_EQ(c.layout.BoardSize(), c.boardSize);
    }

    DiagramLayout grid(2, 3, 90, 20, 540, 720, 8, 10);
    // Origins are lower-left corners, and cells fill from the top row down. The top row lies two
    // rows up, at 2 x (203 + 10) = 426, and the second column at 266 + 8 = 274. Index 6 is the
    // first cell of the next page, so it repeats index 0.
    const std::pair<int, PagePoint> origins[] = {{0, {0, 426}}, {1, {274, 426}}, {5, {274, 0}}, {6, {0, 426}}};
    for (const auto& [index, expected] : origins)
    {
        PagePoint origin;
        int width = 0, height = 0;
        // The start value differs from the expected 0, so the check below proves that CellOrigin
        // sets the step.
        double step = -1;
        grid.CellOrigin(index, origin, width, height, step);
        EXPECT_EQ(origin.x, expected.x) << index;
        EXPECT_EQ(origin.y, expected.y) << index;
        EXPECT_EQ(width, 266);
        EXPECT_EQ(height, 203);
        EXPECT_EQ(step, 0.0);
    }
    PagePoint header;
    grid.HeaderOrigin(header);
    EXPECT_EQ(header.x, 0);
    // The header starts at the top edge of the page, and its text runs down from there.
    EXPECT_EQ(header.y, 720);

    // A size that leaves no diagram on the page (none, negative, larger than the page) puts
    // one diagram on each page, as large as the page takes: never a page of no cells.
    for (int twips : {0, -200, 20000, 2000000000})
    {
        DiagramLayout onePerPage(twips, -1, 90, 20, 540, 720, 8, 10);
        EXPECT_TRUE(onePerPage.IsUsable()) << twips;
        EXPECT_EQ(onePerPage.CellsPerPage(), 1) << twips;
        EXPECT_EQ(onePerPage.CellWidth(), 540) << twips;
        // One cell takes all the height below the header: 720 - 90 = 630.
        EXPECT_EQ(onePerPage.CellHeight(), 630) << twips;
        EXPECT_DOUBLE_EQ(onePerPage.Step(), 0.0) << twips;
    }

    // A crop that leaves a board below one point is no layout either: a cell 0 points wide, or
    // one whose height does not exceed its 20-point caption ((80 - 2 x 10) / 3 = 20).
    const std::pair<const char*, DiagramLayout> cropped[] = {
        {"no width", DiagramLayout(1, 1, 0, 20, 0, 720, 8, 10)},
        {"no height", DiagramLayout(1, 1, 0, 20, 540, 0, 8, 10)},
        {"only the gap wide", DiagramLayout(2, 3, 0, 20, 8, 720, 8, 10)},
        {"cells no taller than their captions", DiagramLayout(2, 3, 0, 20, 540, 80, 8, 10)},
        {"everything below the header", DiagramLayout(2, 3, 90, 20, 540, 90, 8, 10)},
    };
    for (const auto& [name, layout] : cropped)
        EXPECT_FALSE(layout.IsUsable()) << name << ": board size " << layout.BoardSize();
    // The smallest usable case: 1 point wide, and 21 - 20 = 1 point high once the caption is taken
    // off.
    EXPECT_TRUE(DiagramLayout(1, 1, 0, 20, 1, 21, 8, 10).IsUsable()) << "one point of board";
}

TEST_F(DiagramExportTest, MetricsAndHelpersGiveTheDocumentedNumbers)
{
    // The metrics are stored values that follow the options only when they are computed, so this
    // call has to come before they are read.
    ComputeDiagramMetrics();
    const DiagramMetrics& m = GetDiagramMetrics();
    EXPECT_DOUBLE_EQ(m.pointSpacing, 26.0);
    EXPECT_NEAR(m.lineWidth, 0.8, 1e-12);
    EXPECT_NEAR(m.edgeLineWidth, 1.92, 1e-12);
    EXPECT_NEAR(m.stoneSize, 25.2, 1e-12);
    EXPECT_NEAR(m.hoshiSize, 6.0, 1e-12);
    EXPECT_NEAR(m.markLineWidth, 1.36, 1e-12);
    EXPECT_NEAR(m.triangleDrop, 17.62, 1e-12);
    EXPECT_NEAR(m.triangleInset, 3.0484, 1e-12);

    // Changed options take effect at the next computation.
    SetOption(Opt::ExportLines, 100);
    ComputeDiagramMetrics();
    EXPECT_NEAR(GetDiagramMetrics().lineWidth, 1.1, 1e-12);

    // A percentage outside 0 to 100 is held at the nearer end: 150 gives 1.1 and -5 gives 0.5.
    // Inside the range, 1 percent gives 0.5 + 0.01 x 0.6 = 0.506.
    for (auto [percent, expected] : {std::pair{0, 0.5}, {50, 0.8}, {100, 1.1}, {150, 1.1}, {-5, 0.5}, {1, 0.506}})
        EXPECT_NEAR(InterpolatePercent(percent, 0.5, 1.1), expected, 1e-12) << percent;
    // The size shrinks with the number of characters, from 0.875 of the spacing for one to 0.7 for
    // two and 0.56 for three. Four characters get no smaller font than three.
    for (auto [length, expected] : {std::pair{1, 22.75}, {2, 18.2}, {3, 14.56}, {4, 14.56}})
        EXPECT_NEAR(NumberFontSize(length, 26), expected, 1e-12) << length;
    // The limit itself is kept: only magnitudes below 0.0001 become zero, with either sign.
    for (auto [v, expected] : {std::pair{0.0001, 0.0001}, {0.00009, 0.0}, {-0.00009, 0.0}, {-0.0001, -0.0001}})
        EXPECT_EQ(SnapToZero(v), expected) << v;

    struct
    {
        int kind;
        bool postScript;
        int boldOrItalic;
        const char16_t* expected;
    } fonts[] = {
        {DiagramFont::Caption, true, 1, u"Times-Italic"}, {DiagramFont::Caption, false, 1, u"Times New Roman"},
        {DiagramFont::Caption, true, 0, u"Times-Roman"},  {DiagramFont::Number, true, 1, u"Helvetica-Bold"},
        {DiagramFont::Number, false, 1, u"Arial Bold"},   {DiagramFont::Number, true, 0, u"Helvetica"},
    };
    for (const auto& f : fonts)
    {
        // One column of the table sets both options, since a row asks for just one kind of font.
        // The italic setting shows only in the PostScript caption name, while bold shows in both
        // number names.
        SetOption(Opt::ExportCaptionItalic, f.boldOrItalic);
        SetOption(Opt::ExportBoldNumbers, f.boldOrItalic);
        EXPECT_EQ(U8String(ExportFontName(f.kind, f.postScript).Data()), U8String(f.expected));
    }
}

TEST_F(DiagramExportTest, TextsCannotBreakOutOfTheirString)
{
    struct
    {
        const char16_t* text;
        bool changed;
        const char16_t* escaped;
    } cases[] = {
        {u"Honinbo Shusaku", false, u""},
        {u"Go Seigen (9p)", true, u"Go Seigen \\(9p\\)"},
        {u"a)", true, u"a\\)"},
        // A backslash at the end would otherwise escape the closing parenthesis.
        {u"C:\\", true, u"C:\\\\"},
        // A line break stays inside the string.
        {u"one\r\ntwo", true, u"one\\r\\ntwo"},
    };
    for (const auto& c : cases)
    {
        // The marker text shows that the output is left alone when nothing needs escaping. Callers
        // must then go on using the original text.
        WideString out(u"unchanged");
        EXPECT_EQ(EscapeParentheses(WideString(c.text), out), c.changed) << U8String(c.text);
        if (c.changed)
        {
            EXPECT_EQ(U8String(out.Data()), U8String(c.escaped));
        }
        else
        {
            EXPECT_EQ(U8String(out.Data()), "unchanged");
        }
    }

    DiagramOutput out;
    out.String(WideString(u"Caf\u00e9 ) show (")).EndLine();
    // The accented letter leaves as the single byte E9, not as UTF-8, and the escaped parentheses
    // keep "show" inside the string.
    EXPECT_EQ(out.Data(), "(Caf\xe9 \\) show \\()\r\n");
}

// --- The painter

TEST_F(DiagramExportTest, TransformationPlacesTheBoardInItsCell)
{
    ViewData view(19);
    SetEmptyBoard(view);
    // The board gets 203 - 20 = 183 points. Without coordinates it is 19 x 26 = 494 units wide, so
    // the scale is 183 / 494 = 0.370445; coordinates add a step on each side, giving 183 / 546 =
    // 0.335165. It is centred at (266 - 183) / 2 = 41.5 and stands above the caption at 426 + 20 =
    // 446.
    for (auto [coordinates, expected] :
         {std::pair{false, "0.370445 0 0 0.370445 41.500000 446.000000 cm"},
          {true, "0.335165 0 0 0.335165 41.500000 446.000000 cm"}})
    {
        const std::string pdf = Paint(DiagramDialect::Pdf, view, 0, 426, 266, 203, 0.0, 20, coordinates);
        EXPECT_NE(pdf.find("q\r\n" + std::string(expected) + "\r\n"), std::string::npos) << pdf.substr(0, 200);
        // The closing Q restores the state saved by the first q, so one diagram's matrix does not
        // affect the next on the page.
        EXPECT_TRUE(pdf.ends_with("Q\r\n"));
    }
    // EPS: a 2 x 3 cell without the header band.
    const std::string eps = Paint(DiagramDialect::PostScript, view, 0, -20, 266, 233, 0.0, 20, false);
    // The board is 233 - 20 = 213 points, and 213 / 494 = 0.431174.
    EXPECT_TRUE(Contains(Lines(eps), "0.431174 0.431174 scale"));
}

TEST_F(DiagramExportTest, GridLinesRunFromStoneToStoneAndEdgesAreWider)
{
    ViewData empty(19);
    SetEmptyBoard(empty);
    const std::vector<std::string> lines = Lines(Paint(DiagramDialect::Pdf, empty, 0, 0, 266, 266, 0.0, 0, false));
    int segments = 0;
    // An edge line sets the width back to 0.8 on the same text line, hence the two endings to look
    // for.
    for (const std::string& line : lines)
        if (line.ends_with("l S") || line.ends_with("l S 0.8 w"))
            ++segments;
    // With no stone in the way each of the 19 columns and 19 rows is a single segment.
    EXPECT_EQ(segments, 38);
    // The edge lines: from the centre of the first point to the centre of the last.
    EXPECT_TRUE(Contains(lines, "1.92 w 13 481 m 13 13 l S 0.8 w"));
    // Points are 26 units apart with the first centre at 13, so the second column is at 39 and the
    // last at 13 + 18 x 26 = 481. An inner line carries no width of its own.
    EXPECT_TRUE(Contains(lines, "39 481 m 39 13 l S"));
    EXPECT_TRUE(Contains(lines, "1.92 w 13 13 m 481 13 l S 0.8 w"));
    // The drawing state set at the start: the normal line width, square line ends that close the
    // corners of the board, and black fill.
    EXPECT_TRUE(Contains(lines, "0.8 w 2 J 0 g"));

    // A 5 x 5 corner (rows 15 to 19, columns A to E) with two stones side by side on row 17.
    ViewData corner(19);
    SetPosition(corner, R"(
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . X O . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
    )");
    PointRect region;
    // Two opposite corners are enough, as the rectangle grows to hold each included point.
    region.Include(MakePoint(1, 15));
    region.Include(MakePoint(5, 19));
    corner.SetRegionRect(region);
    // Five points of 26 units make 130, the size of the cell. Column C then lies at 2.5 x 26 = 65,
    // and so does row 17, the middle of the five rows.
    const std::vector<std::string> cornerLines =
        Lines(Paint(DiagramDialect::Pdf, corner, 0, 0, 130, 130, 0.0, 0, false));
    // Column C: from the top of the top cell (not row 1) down to the stone, then from the stone
    // to the bottom edge point.
    EXPECT_TRUE(Contains(cornerLines, "65 130 m 65 65 l S"));
    // Row 19 is a real edge of the board, so the line ends at that point's centre, 13, and not at
    // the border of the cell.
    EXPECT_TRUE(Contains(cornerLines, "65 65 m 65 13 l S"));
    // Row 17: from the edge to the black stone and from the white stone to the cut; nothing between.
    EXPECT_TRUE(Contains(cornerLines, "13 65 m 65 65 l S"));
    // The right side is a cut and not an edge, so the line runs on to the border at 130. It starts
    // at column D, 3.5 x 26 = 91.
    EXPECT_TRUE(Contains(cornerLines, "91 65 m 130 65 l S"));
    EXPECT_FALSE(Contains(cornerLines, "65 65 m 91 65 l S"));
}

TEST_F(DiagramExportTest, StonesMarksAndLabelsArePlacedByName)
{
    // A 9 x 9 board is 9 x 26 = 234 units wide, the size of the cells painted below, so positions
    // can be read directly in units.
    ViewData view(9);
    SetEmptyBoard(view);
    const int b = At("C7", 9), w = At("D7", 9), small = At("E7", 9), empty = At("F7", 9);
    view.SetFlags(b, Flag1::Black | Flag1::Triangle, 0);
    // The red mark selects another form of the stone: /V in PDF and WU in PostScript.
    view.SetFlags(w, Flag1::White | Flag1::Square, Flag2::RedMark);
    view.SetFlags(small, Flag1::SmallBlack, 0);
    view.SetLabel(small, WideString(u"7"));
    view.SetLabel(empty, WideString(u"(a"));
    view.SetFlags(At("G7", 9), Flag1::RedDot | Flag1::CrossMark, 0);

    const std::vector<std::string> pdf = Lines(Paint(DiagramDialect::Pdf, view, 0, 0, 234, 234, 0.0, 0, false));
    // C7 is at (2.5, 6.5) steps from the lower-left corner.
    EXPECT_TRUE(Contains(pdf, "q 1 0 0 1 65 169 cm /B Do Q"));
    // A mark takes the grey that contrasts with what lies under it: 1 (white) on the black stone,
    // 0 on the white stone and on the empty point.
    EXPECT_TRUE(Contains(pdf, "q 1 0 0 1 65 169 cm 1 G /T Do Q"));
    EXPECT_TRUE(Contains(pdf, "q 1 0 0 1 91 169 cm /V Do Q"));
    EXPECT_TRUE(Contains(pdf, "q 1 0 0 1 91 169 cm 0 G /S Do Q"));
    EXPECT_TRUE(Contains(pdf, "q 1 0 0 1 117 169 cm /b Do Q"));
    EXPECT_TRUE(Contains(pdf, "q 1 0 0 1 169 169 cm 0 G /C Do Q"));
    // Two marks on one point are both drawn; neither flag hides the other.
    EXPECT_TRUE(Contains(pdf, "q 1 0 0 1 169 169 cm 0 G /O Do Q"));
    // Star points of 9 x 9 (the centre and the 3-3 points) unless a stone stands there.
    EXPECT_TRUE(Contains(pdf, "q 1 0 0 1 117 117 cm /H Do Q"));
    // A one-character label on a small stone: trunc(22.75 * 0.7) = 15, white, no fill behind.
    EXPECT_TRUE(Contains(pdf, "/F2 15 Tf"));
    EXPECT_TRUE(Contains(pdf, "1 g"));
    // A two-character label on an empty point: 18, with the board colour behind it, and its
    // parenthesis escaped.
    EXPECT_TRUE(Contains(pdf, "/F2 18 Tf"));
    EXPECT_TRUE(Contains(pdf, "(\\(a) Tj"));
    EXPECT_EQ(CountStartingWith(pdf, "re 1 g f"), 0);
    // Exactly one filled rectangle is expected, the one behind the label on the empty point.
    EXPECT_EQ(CountEndingWith(pdf, "re 1 g f"), 1);

    // The same view in PostScript has to give the same positions. Operands come before the
    // procedure name, and marks that take a grey get it as the last one, as in "65 169 1 T".
    const std::vector<std::string> ps = Lines(Paint(DiagramDialect::PostScript, view, 0, 0, 234, 234, 0.0, 0, false));
    EXPECT_TRUE(Contains(ps, "65 169 BS"));
    EXPECT_TRUE(Contains(ps, "65 169 1 T"));
    EXPECT_TRUE(Contains(ps, "91 169 WU"));
    EXPECT_TRUE(Contains(ps, "117 169 bs"));
    // The dot takes no grey operand, because its procedure sets its own.
    EXPECT_TRUE(Contains(ps, "169 169 O"));
    EXPECT_TRUE(Contains(ps, "169 169 0 C"));
    EXPECT_TRUE(Contains(ps, "117 117 hoshi"));
    EXPECT_TRUE(Contains(ps, "(7) CS"));
    EXPECT_TRUE(Contains(ps, "(\\(a) CS"));
    // The font size is the same whole number as in the PDF, 15.
    EXPECT_TRUE(Contains(ps, "/Helvetica-Bold 15 selectfont"));
}

TEST_F(DiagramExportTest, CaptionsBoardColourAndFontSelection)
{
    struct
    {
        const char16_t* caption;
        int mode;
        const char* expected; // the caption line, or null for none
    } cases[] = {
        {u"Diagram 1", 4, "(Diagram 1) Tj"},
        {u"Diagram 1", 1, "(Diagram 1  -  Black to play) Tj"},
        {u"", 2, "(White to play) Tj"},
        {u"", 4, nullptr},
    };
    // Mode 1 appends the side to play to the caption, and in mode 2 an empty caption leaves the
    // side alone, without the separator. With no text at all, the caption font is not even
    // selected.
    for (const auto& c : cases)
    {
        ViewData view(9);
        SetEmptyBoard(view);
        view.SetCaption(WideString(c.caption));
        view.SetCaptionMode(c.mode);
        const std::vector<std::string> lines =
            Lines(Paint(DiagramDialect::Pdf, view, 0, 0, 200, 220, 0.0, 20, false));
        if (c.expected != nullptr)
        {
            EXPECT_TRUE(Contains(lines, c.expected)) << c.expected;
            EXPECT_TRUE(Contains(lines, "/F1 10 Tf"));
        }
        else
        {
            EXPECT_FALSE(Contains(lines, "/F1 10 Tf"));
        }
    }

    // "1" is no fill at all; any other text goes into the file as it stands.
    ViewData view(9);
    SetEmptyBoard(view);
    EXPECT_EQ(CountEndingWith(Lines(Paint(DiagramDialect::Pdf, view, 0, 0, 234, 234, 0.0, 0, false)), "g f"), 0);
    SetStringOption(Opt::ExportBoardColor, WideString(u"0.9"));
    // The fill reaches half a point beyond the 234-unit board on each side, from -0.5 to 234.5,
    // hence 235 wide.
    EXPECT_TRUE(Contains(Lines(Paint(DiagramDialect::Pdf, view, 0, 0, 234, 234, 0.0, 0, false)),
                         "-0.5 -0.5 235 235 re 0.9 g f"));
    EXPECT_TRUE(Contains(Lines(Paint(DiagramDialect::PostScript, view, 0, 0, 234, 234, 0.0, 0, false)),
                         "-0.5 -0.5 235 235 0.9 setgray rectfill"));

    // Coordinates: two texts in a row of one kind and size select the font once.
    SetStringOption(Opt::ExportBoardColor, WideString(u"1"));
    const std::vector<std::string> lines = Lines(Paint(DiagramDialect::Pdf, view, 0, 0, 234, 234, 0.0, 0, true));
    // Selecting the font once also means that letters and digits share one size.
    EXPECT_EQ(CountStartingWith(lines, "/F2 18 Tf"), 1);
    EXPECT_TRUE(Contains(lines, "(J) Tj"));
    // Column letters skip I, so the ninth column is J.
    EXPECT_FALSE(Contains(lines, "(I) Tj"));
}

// --- PDF documents

TEST_F(DiagramExportTest, PdfObjectsCrossReferenceAndStreamLengths)
{
    {
        PDFExport empty;
        const std::string text = empty.ToText();
        EXPECT_TRUE(text.starts_with("%PDF-1.4\r\n\r\n1 0 obj\r\n"));
        EXPECT_NE(text.find("\r\nxref\r\n0 20\r\n0000000000 65535 f\r\n"), std::string::npos);
        EXPECT_NE(text.find("  << /Size 20\r\n"), std::string::npos);
        // A document without pages must still have a page tree, with an empty list and a count of
        // 0.
        EXPECT_NE(text.find("     /Kids [\r\n           ]\r\n     /Count 0\r\n"), std::string::npos);
        EXPECT_TRUE(text.ends_with("%%EOF"));
        // Objects 1 to 19 exist before any page is added. The table's size is 20 because it also
        // counts the free entry 0.
        ExpectConsistentXref(text, 19);
    }

    ViewData view(19);
    SetEmptyBoard(view);
    PDFExport one;
    one.NewPage();
    one.AddDiagram(view, 0, 426, 266, 203, 0.0, 20, true, false);
    const std::string text = one.ToText();
    // A page with one diagram adds two objects, and the content stream is the last of them, 21.
    // The size is again one more than the highest number.
    EXPECT_NE(text.find("  << /Size 22\r\n"), std::string::npos);
    EXPECT_NE(text.find("     /Contents [\r\n                21 0 R\r\n               ]\r\n"), std::string::npos);
    // The crop box is the 540 x 720 area that the layout divides into cells; the sheet around it
    // is larger.
    EXPECT_NE(text.find("     /MediaBox [0 0 612 792]\r\n     /CropBox [0 0 540 720]\r\n"), std::string::npos);
    ExpectConsistentXref(text, 21);
    ExpectStreamLengthsMatch(text);

    // The symbol forms at the default sizes.
    EXPECT_NE(text.find("7 0 obj\r\n  << /Type /XObject\r\n"), std::string::npos);
    EXPECT_NE(text.find("     /BBox [-26 -26 26 26]\r\n"), std::string::npos);
    // The first quarter of a circle of radius 12.6, half the stone size of 25.2. The control
    // points lie at 0.552285 x 12.6 = 6.95879, the usual Bezier approximation of an arc.
    EXPECT_NE(text.find("12.6 0 m 12.6 6.95879 6.95879 12.6 0 12.6 c\r\n"), std::string::npos);
    // The white stone's radius is smaller by 0.4, half the 0.8 line, so its stroked outline ends
    // at the same 12.6 as the black stone.
    EXPECT_NE(text.find("12.2 0 m 12.2 "), std::string::npos);
    // Two sides are drawn, and the operator s closes the path with the third before stroking it.
    EXPECT_NE(text.find("1.36 w\r\n0 11.24 m\r\n-10.156 -5.02 l\r\n10.156 -5.02 l s\r\n"), std::string::npos);
    EXPECT_NE(text.find("0 g 0 G f\r\n"), std::string::npos);
}

TEST_F(DiagramExportTest, GameInformationComesFirstOnItsPageWithEscapedNames)
{
    Node root = LoadGame("(;GM[1]SZ[19]PB[Go Seigen (9p)]PW[Kitani)]BR[9p]KM[4.5]DT[1933-10-16]RE[W+2];B[pd])");
    ViewData view(19);
    SetEmptyBoard(view);
    PDFExport doc;
    doc.NewPage();
    // A new page counts as empty until the first block or diagram is added to it.
    EXPECT_TRUE(doc.CurrentPageIsEmpty());
    doc.AddGameInfo(root, 0, 720, 90);
    doc.AddDiagram(view, 0, 426, 266, 203, 0.0, 20, true, false);
    EXPECT_FALSE(doc.CurrentPageIsEmpty());
    const std::string text = doc.ToText();
    // The streams are listed in the order they were added, and a reader runs them in that order,
    // so the information comes before the diagram.
    EXPECT_NE(text.find("     /Contents [\r\n                21 0 R\r\n                22 0 R\r\n"), std::string::npos);
    // The quote operator moves down one line of 14 points before it shows its text, so the first
    // line stands at 720 - 14 = 706 and the fifth at 650, above the diagrams, which end below 630.
    // The rank is appended only where the game has one.
    EXPECT_NE(text.find("BT\r\n/F1 12 Tf\r\n0 720 Td\r\n14 TL\r\n(Black: Go Seigen \\(9p\\), 9p)'\r\n"
                        "(White: Kitani\\))'\r\n(Komi: 4.5)'\r\n(Date: 1933-10-16)'\r\n(Result: W+2)'\r\nET\r\n"),
              std::string::npos);

    // A game without any of these texts still gets its block.
    Node bare = LoadGame("(;GM[1]SZ[19])");
    PDFExport plain;
    plain.NewPage();
    plain.AddGameInfo(bare, 0, 720, 90);
    // The block is written with no text lines in it, so the page keeps a valid content stream.
    EXPECT_NE(plain.ToText().find("stream\r\nBT\r\n/F1 12 Tf\r\n0 720 Td\r\n14 TL\r\nET\r\nendstream"),
              std::string::npos);
}

TEST_F(DiagramExportTest, PdfOfFixtureGamesReadsInRealReaders)
{
    // These checks belong in the test body itself, because skipping works by returning from the
    // function that contains it.
    PEER_OR_SKIP("qpdf");
    PEER_OR_SKIP("pdfinfo");
    PEER_OR_SKIP("pdffonts");
    PEER_OR_SKIP("pdftotext");
    PEER_OR_SKIP("pdftoppm");
    const std::string path = Folder() + "/games.pdf";
    BuildFixturePdf(path);

    const std::string check = RunCommand("qpdf --check '" + path + "'");
    EXPECT_NE(check.find("No syntax or stream encoding errors found"), std::string::npos) << check;
    // Lines are compared whole, so the expected texts include pdfinfo's padding.
    const std::vector<std::string> info = Lines(RunCommand("pdfinfo -box '" + path + "'"));
    for (const char* expected : {"Pages:           2", "MediaBox:            0.00     0.00   612.00   792.00",
                                 "CropBox:             0.00     0.00   540.00   720.00", "PDF version:     1.4"})
        EXPECT_TRUE(Contains(info, expected)) << expected;
    const std::string fonts = RunCommand("pdffonts '" + path + "'");
    EXPECT_NE(fonts.find("Times-Italic"), std::string::npos) << fonts;
    EXPECT_NE(fonts.find("Helvetica-Bold"), std::string::npos) << fonts;
    for (const std::string& line : Lines(fonts))
    {
        if (line.find("Type 1") != std::string::npos)
        {
            // The three answers are the columns for embedded, subset and Unicode map. The fonts
            // are among the standard ones that a reader supplies itself.
            EXPECT_NE(line.find(" no  no  no "), std::string::npos) << "an embedded font: " << line;
        }
    }
    // The final "-" sends the text to standard output, which is what RunCommand returns.
    const std::string text = RunCommand("pdftotext -layout '" + path + "' -");
    for (const char* expected : {"Black: Honinbo Shusaku (7d), 4d", "White: Gennan Inseki", "Result: B+2",
                                 "Moves 1-10", "The ear-reddening move", "White to play", "Corner (a)",
                                 "Black: Caf\xc3\xa9 (2k)"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;

    for (int page = 1; page <= 2; ++page)
    {
        // The prefix is shared by both pages; the page number that pdftoppm appends keeps the
        // pictures apart.
        const std::string prefix = Folder() + "/page";
        RunCommand("pdftoppm -r 50 -png -f " + std::to_string(page) + " -l " + std::to_string(page) + " '" + path + "' '" +
            prefix + "'");
        ExpectMatchesReference(FindRendered(prefix, page), "diagram-page-" + std::to_string(page));
    }
}

// --- EPS files

TEST_F(DiagramExportTest, EpsHeaderPrologAndScaleCarryTheDocumentedNumbers)
{
    ViewData view(19);
    SetEmptyBoard(view);
    view.SetCaption(WideString(u"Figure 1"));
    // The creation date is passed in, so the text is the same on each run.
    const std::string text = EPSDiagramText(view, 266, 233, 0.0, 20, true, false, "(12/14/26 10:00:00)");
    const std::vector<std::string> lines = Lines(text);
    // Fatal, because the checks below index the lines directly.
    ASSERT_GE(lines.size(), 14u);
    EXPECT_EQ(lines[0], "%!PS-Adobe-2.0 EPSF-2.0");
    // Whole points, rounded outwards, and the exact box beside them.
    EXPECT_EQ(lines[1], "%%BoundingBox: -1 -21 214 214");
    // The board is 233 - 20 = 213 points, widened by half a point on each side. The caption band
    // reaches 20 points below y = 0. The box follows the board, not the 266-point width of the
    // cell.
    EXPECT_EQ(lines[2], "%%HiResBoundingBox: -0.5 -20.5 213.5 213.5");
    EXPECT_EQ(lines[3], "%%Title: Figure 1");
    EXPECT_EQ(lines[4], "%%Creator: Mivorel");
    EXPECT_EQ(lines[5], "%%CreationDate: (12/14/26 10:00:00)");
    EXPECT_EQ(lines[6], "%%DocumentFonts: Times-Italic Helvetica-Bold");
    EXPECT_EQ(lines[7], "%%EndComments");
    EXPECT_EQ(lines[8], "/BS {12.6 0 360 arc 0 setgray fill} bind def");
    // The outline is 0.8 wide and centred on radius 12.2, so it ends at 12.6 like the black stone
    // above.
    EXPECT_EQ(lines[9], "/WS {12.2 0 360 arc gsave 1 setgray fill grestore 0 setgray 0.8 setlinewidth stroke} bind def");
    // The radius 3 is half the star point size of 6.
    EXPECT_EQ(lines[10], "/hoshi {3 0 360 arc 0 setgray fill} bind def");
    EXPECT_EQ(lines[11], "/CT {/char exch def gsave char true charpath flattenpath pathbbox grestore");
    // Only what the diagram uses.
    for (const char* procedure : {"/bs {", "/ws {", "/BU {", "/WU {", "/T {", "/C {", "/D {", "/S {", "/O {", "/M {"})
        EXPECT_EQ(text.find(procedure), std::string::npos) << procedure;
    EXPECT_TRUE(Contains(lines, "0.431174 0.431174 scale"));
    EXPECT_TRUE(text.ends_with("showpage\r\n%%EOF\r\n"));

    // Every mark: the procedures with the default sizes.
    view.SetFlags(At("D4", 19), Flag1::Black | Flag1::Triangle | Flag1::CrossMark | Flag1::Diamond, Flag2::RedMark);
    // So many marks on one point make no sensible diagram; they are there so that each procedure
    // is written out.
    view.SetFlags(At("Q4", 19), Flag1::Square | Flag1::RedDot | Flag1::Minus | Flag1::SmallWhite, 0);
    view.SetFlags(At("Q16", 19), Flag1::SmallBlack, 0);
    view.SetCaption(WideString());
    const std::vector<std::string> all = Lines(EPSDiagramText(view, 266, 233, 0.0, 20, false, false, "()"));
    // Without a caption the title comment is left out altogether rather than written empty.
    EXPECT_FALSE(StartsWithAny(all, "%%Title"));
    // An entry may match a whole line or just its start. The triangle is not the PDF one: it drops
    // 16.82 here against 11.24 + 5.02 = 16.26 there, so changing one dialect leaves the other's
    // numbers as they are.
    for (const char* expected :
         {"/T {setgray moveto 1.36 setlinewidth", "0 11.24 rmoveto", "-9.5516 -16.82 rlineto", "19.1032 0 rlineto",
          "-8.02 8.02 rmoveto", "16.04 -16.04 rlineto", "0 11.24 rmoveto", "-11.24 -11.24 rlineto",
          "/S {setgray 1.36 setlinewidth", "-8.02 add exch -8.02 add exch 16.04 16.04 rectstroke} bind def",
          "/O {5.5 0 360 arc 0.5 setgray fill} bind def", "/M {setgray moveto 3.25 setlinewidth",
          "-3.93333 0 rmoveto", "/bs {9 0 360 arc 0 setgray fill} bind def"})
        EXPECT_TRUE(Contains(all, expected) || StartsWithAny(all, expected)) << expected;
    EXPECT_TRUE(StartsWithAny(all, "/BU {12.2 0 360 arc"));
    // Again 0.4 less than the small black stone's radius of 9, to leave room for half the outline.
    EXPECT_TRUE(StartsWithAny(all, "/ws {8.6 0 360 arc"));
}

TEST_F(DiagramExportTest, EpsFilesRenderInGhostscriptWithinTheirBoundingBox)
{
    PEER_OR_SKIP("gs");
    struct
    {
        const char* name;
        bool coordinates;
        bool partial;
    } cases[] = {{"eps-full", false, false}, {"eps-corner-coords", true, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ViewData view(19);
        FixtureDiagram(view, c.partial);
        const std::string path = Folder() + "/" + c.name + ".eps";
        std::string error;
        ASSERT_TRUE(ExportEPSDiagram(view, 266, 233, 0.0, 20, true, c.coordinates, path, &error)) << error;

        const std::string png = Folder() + "/" + c.name + ".png";
        // At 72 dots per inch one pixel is one point, and -dEPSCrop makes the picture as large as
        // the bounding box. Error messages are merged into the log so that the next check sees
        // them.
        const std::string log =
            RunCommand("gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -r72 -sDEVICE=png16m -o '" + png + "' '" + path + "' 2>&1");
        EXPECT_EQ(log.find("Error"), std::string::npos) << log;
        ExpectMatchesReference(png, c.name);

        // The ink lies inside the declared box. The caption lies below y = 0, where a page
        // ends, so the drawing is moved up by 100 points and the measure moved back.
        EPSBounds declared = ReadBoundingBox(path);
        // The bbox device reports on the error stream, so without 2>&1 there would be no bounds to
        // read.
        EPSBounds ink = InkBounds(
            RunCommand("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bbox -c '100 100 translate' -f '" + path + "' 2>&1"));
        ink = {ink.x1 - 100, ink.y1 - 100, ink.x2 - 100, ink.y2 - 100};
        // Rounding the declared box outwards allows the ink less than one point beyond its exact
        // bounds.
        EXPECT_GE(ink.x1, std::floor(declared.x1));
        EXPECT_GE(ink.y1, std::floor(declared.y1));
        EXPECT_LE(ink.x2, std::ceil(declared.x2));
        EXPECT_LE(ink.y2, std::ceil(declared.y2));
        // ... and fills most of it: the board's edge lines lie half a step inside, and the
        // caption sits in its band below the board.
        EXPECT_GE(ink.x2 - ink.x1, 0.9 * (declared.x2 - declared.x1));
        EXPECT_GE(ink.y2, 0.9 * declared.y2);
        EXPECT_LT(ink.y1, 0.0);
    }
}

TEST_F(DiagramExportTest, AFailedWriteKeepsTheOldFileAndLeavesNoOther)
{
    ViewData view(19);
    SetEmptyBoard(view);
    // A folder that does not exist.
    const std::string missing = Folder() + "/no-such-folder/diagram.eps";
    std::string error;
    // The export has to report the failure and fill in the message; it must not create the folder.
    EXPECT_FALSE(ExportEPSDiagram(view, 266, 233, 0.0, 20, true, false, missing, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(std::filesystem::exists(missing));

    // A target that cannot be replaced (a folder in its place) stays, and no temporary file is left.
    const std::string target = Folder() + "/taken.pdf";
    std::filesystem::create_directory(target);
    // Something inside the folder keeps it from being replaced or removed as an empty one, and
    // shows afterwards that it was not touched.
    std::filesystem::create_directory(target + "/inside");
    PDFExport doc;
    doc.NewPage();
    doc.AddDiagram(view, 0, 426, 266, 203, 0.0, 20, true, false);
    EXPECT_FALSE(doc.WritePDF(target, &error));
    EXPECT_TRUE(std::filesystem::is_directory(target + "/inside"));
    // The dot at the end of the searched name leaves out the folder "taken.pdf" itself and finds
    // only names that extend it.
    for (const auto& entry : std::filesystem::directory_iterator(Folder()))
        EXPECT_EQ(entry.path().filename().string().find("taken.pdf."), std::string::npos) << entry.path();

    // An existing file is replaced whole.
    const std::string good = Folder() + "/good.pdf";
    // The stream is a temporary object, so the file is written and closed before WritePDF replaces
    // it.
    std::ofstream(good) << "old contents";
    // The same document is used after its failed write, so a failure must leave it fit to be
    // written again.
    ASSERT_TRUE(doc.WritePDF(good, &error)) << error;
    std::string written;
    ASSERT_TRUE(ReadWholeFile(good, written, 1 << 20));
    // Comparing the whole text rules out leftovers of the old contents, and shows that making the
    // text a second time gives the same bytes.
    EXPECT_EQ(written, doc.ToText());
}

} // namespace
