/*
 * Builds a board diagram as the text of an EPS file and saves it. The text is assembled in one
 * DiagramOutput: header comments and the prolog of drawing procedures, then the painter's drawing,
 * then the trailer. The diagram sizes must be computed before the header is written, because the
 * radii and mark shapes in the prolog are worked out from them. The same set of point flags that
 * describes the view decides which optional procedures are defined. The caller's view stays
 * untouched, since cropping is done on a copy.
 */
#include "display/EpsDiagram.h"

#include <cmath>
#include <string>

#include <algorithm>
#include <ctime>
#include <memory>

#include "display/DiagramPainter.h"
#include "foundation/Failure.h"
#include "platform/AtomicFile.h"

namespace {

// "(%m/%d/%y %H:%M:%S)" of the local time now.
std::string CreationDateNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[64];
    // The parentheses are part of the format and go into the comment as they stand. The result has
    // 19 characters, well within the buffer.
    std::strftime(buffer, sizeof buffer, "(%m/%d/%y %H:%M:%S)", &local);
    return buffer;
}

// A comment line ends at the first line break, so a text that goes into one has its control
// characters turned into blanks.
std::string CommentText(const WideString& text)
{
    std::string bytes = DiagramOutput::ToWindows1252(text);
    // Without the cast, a platform with signed char would see bytes from 0x80 up as negative and
    // blank out accented letters.
    for (char& c : bytes)
        if (static_cast<unsigned char>(c) < 0x20)
            c = ' ';
    return bytes;
}

} // namespace

// The prolog procedures take their operands from the stack, so their order there is a contract
// with the code that calls them: stones, hoshi and O expect x y, the other marks x y grey, and the
// text procedures a string with the current point already set.
void WriteEPSHeader(DiagramOutput& out, const WideString& caption, const EPSBounds& bounds, uint64_t usedFlags,
                    const std::string& creationDate)
{
    const DiagramMetrics& m = GetDiagramMetrics();
    const double L = m.lineWidth, M = m.markLineWidth, R = m.stoneSize * 0.5;
    const uint32_t word1 = Word1(usedFlags), word2 = Word2(usedFlags);

    out.Line("%!PS-Adobe-2.0 EPSF-2.0");
    // The box comment takes whole points, rounded outwards; the exact box follows.
    out.Raw("%%BoundingBox: ").Raw(std::to_string(static_cast<long>(std::floor(bounds.x1))));
    out.Item(std::to_string(static_cast<long>(std::floor(bounds.y1))));
    // Bounds from -0.5 to 200.5 are written as -1 and 201, so rounding cannot cut off the edge of
    // the drawing.
    out.Item(std::to_string(static_cast<long>(std::ceil(bounds.x2))));
    out.Item(std::to_string(static_cast<long>(std::ceil(bounds.y2)))).EndLine();
    out.Raw("%%HiResBoundingBox: ").Raw(DiagramOutput::FormatReal(bounds.x1));
    out.Item(bounds.y1).Item(bounds.x2).Item(bounds.y2).EndLine();
    if (!caption.IsEmpty())
        out.Raw("%%Title: ").Raw(CommentText(caption)).EndLine();
    out.Line("%%Creator: Mivorel");
    out.Raw("%%CreationDate: ").Raw(creationDate).EndLine();
    out.Raw("%%DocumentFonts:").Item(DiagramOutput::ToWindows1252(ExportFontName(DiagramFont::Caption, true)));
    out.Item(DiagramOutput::ToWindows1252(ExportFontName(DiagramFont::Number, true))).EndLine();
    out.Line("%%EndComments");

    // The fill uses up the path, so it runs between gsave and grestore; the same circle is then
    // still there to be stroked as the rim.
    const char* const whiteStoneBody = "0 360 arc gsave 1 setgray fill grestore 0 setgray";
    out.Raw("/BS {").Raw(DiagramOutput::FormatReal(m.blackStoneSize * 0.5));
    out.Item("0 360 arc 0 setgray fill} bind def").EndLine();
    // The radius is reduced by half the line width because a stroke spreads to both sides of its
    // path: size 10 with line width 1 gives radius 4.5, and the rim ends at 5.
    out.Raw("/WS {").Raw(DiagramOutput::FormatReal(m.whiteStoneSize * 0.5 - L * 0.5));
    out.Item(whiteStoneBody).Item(L).Item("setlinewidth stroke} bind def").EndLine();
    if (word1 & Flag1::SmallBlack)
    {
        out.Raw("/bs {").Raw(DiagramOutput::FormatReal(m.smallStoneSize * 0.5));
        out.Item("0 360 arc 0 setgray fill} bind def").EndLine();
    }
    if (word1 & Flag1::SmallWhite)
    {
        out.Raw("/ws {").Raw(DiagramOutput::FormatReal(m.smallStoneSize * 0.5 - L * 0.5));
        out.Item(whiteStoneBody).Item(L).Item("setlinewidth stroke} bind def").EndLine();
    }
    out.Raw("/hoshi {").Raw(DiagramOutput::FormatReal(m.hoshiSize * 0.5));
    out.Item("0 360 arc 0 setgray fill} bind def").EndLine();
    // CT shifts the current point by minus half the width and minus half the height of the
    // string's outline box, which centres the text on that point. The closing newpath drops the
    // leftover point, which a following arc would otherwise join with a line.
    out.Line("/CT {/char exch def gsave char true charpath flattenpath pathbbox grestore");
    out.Line("     exch 3 1 roll sub 2 div 3 1 roll sub 2 div exch rmoveto");
    out.Line("     char show newpath} bind def");
    // CS centres vertically like CT but horizontally by the advance width. widthshow then moves on
    // a seventh of a digit's width less after each "1" (character code 49), so that digits such as
    // "11" stand closer.
    out.Line("/CS {/char exch def gsave char true charpath flattenpath pathbbox grestore");
    out.Line("     exch 3 1 roll sub 2 div 3 1 roll pop pop");
    out.Line("     char stringwidth pop -2 div exch rmoveto");
    out.Line("     (1) stringwidth pop -7 div 0 49 char widthshow newpath} bind def");
    if (word2 & Flag2::RedMark)
    {
        // BU and WU are stones with a dashed rim. Butt caps keep the dashes at length 2, as
        // projecting caps would eat into the gaps; afterwards the line is solid again and the cap
        // style is 2.
        out.Raw("/BU {").Raw(DiagramOutput::FormatReal(m.blackStoneSize * 0.5 - L * 0.5));
        out.Item("0 360 arc gsave 0 setgray fill grestore 0 setlinecap 1 setgray").Item(L);
        out.Item("setlinewidth [2] 0 setdash stroke [] 0 setdash 0 setgray 2 setlinecap} bind def").EndLine();
        out.Raw("/WU {").Raw(DiagramOutput::FormatReal(m.whiteStoneSize * 0.5 - L * 0.5));
        out.Item("0 360 arc gsave 1 setgray fill grestore 0 setlinecap 0 setgray").Item(L);
        out.Item("setlinewidth [2] 0 setdash stroke [] 0 setdash 2 setlinecap} bind def").EndLine();
    }
    // Half the side of the cross and the square.
    const double c = R - (m.pointSpacing * 0.5 * 0.3 + M * 0.5);
    if (word1 & Flag1::Triangle)
    {
        // Starts at the top corner, goes to the lower left, then across. With stone size 20 and
        // inset 3 the steps are 7 to the left and 14 to the right, so the base is centred under
        // the top.
        out.Raw("/T {setgray moveto ").Raw(DiagramOutput::FormatReal(M)).Item("setlinewidth").EndLine();
        out.Item("0").Item(R - M).Item("rmoveto").EndLine();
        out.Item(m.triangleInset - R).Item(L - m.triangleDrop).Item("rlineto").EndLine();
        out.Item(m.stoneSize - 2 * m.triangleInset).Item("0 rlineto").EndLine();
        out.Item("closepath stroke").Item(L).Item("setlinewidth} bind def").EndLine();
    }
    if (word1 & Flag1::CrossMark)
    {
        out.Raw("/C {setgray moveto ").Raw(DiagramOutput::FormatReal(M)).Item("setlinewidth").EndLine();
        // With c = 3 the first stroke runs from (-3, 3) to (3, -3), the pen moves up 6 to (3, 3),
        // and the second stroke ends at (-3, -3).
        out.Item(-c).Item(c).Item("rmoveto").EndLine();
        out.Item(c + c).Item(-2 * c).Item("rlineto").EndLine();
        out.Item("0").Item(c + c).Item("rmoveto").EndLine();
        out.Item(-2 * c).Item(-2 * c).Item("rlineto stroke} bind def").EndLine();
    }
    if (word1 & Flag1::Diamond)
    {
        const double d = R - M;
        out.Raw("/D {setgray moveto ").Raw(DiagramOutput::FormatReal(M)).Item("setlinewidth").EndLine();
        // Visits the top, left, bottom and right corners in turn; closepath draws the fourth side.
        out.Item("0").Item(d).Item("rmoveto").EndLine();
        out.Item(-d).Item(-d).Item("rlineto").EndLine();
        out.Item(d).Item(-d).Item("rlineto").EndLine();
        out.Item(d).Item(d).Item("rlineto closepath stroke} bind def").EndLine();
    }
    if (word1 & Flag1::Square)
    {
        out.Raw("/S {setgray ").Raw(DiagramOutput::FormatReal(M)).Item("setlinewidth").EndLine();
        // rectstroke wants the lower-left corner, so c is taken from y, then from x, and the
        // second exch restores the order x y.
        out.Item(-c).Item("add exch").Item(-c).Item("add exch").Item(c + c).Item(c + c);
        out.Item("rectstroke} bind def").EndLine();
    }
    if (word1 & Flag1::RedDot)
    {
        out.Raw("/O {").Raw(DiagramOutput::FormatReal(m.circleMarkSize * 0.5));
        out.Item("0 360 arc 0.5 setgray fill} bind def").EndLine();
    }
    if (word1 & Flag1::Minus)
    {
        const double e = R - m.pointSpacing / 3;
        // The bar is an eighth of the point spacing thick but at least 2: spacing 24 gives 3,
        // spacing 12 gives 2.
        out.Raw("/M {setgray moveto ").Raw(DiagramOutput::FormatReal(std::max(2.0, m.pointSpacing * 0.125)));
        out.Item("setlinewidth").EndLine();
        out.Item(-e).Item("0").Item("rmoveto").EndLine();
        out.Item(e + e).Item("0").Item("rlineto stroke} bind def").EndLine();
    }
}

void WriteEPSTrailer(DiagramOutput& out)
{
    out.Line("showpage");
    out.Line("%%EOF");
}

std::string EPSDiagramText(const ViewData& view, int cellWidth, int cellHeight, double step, int captionHeight,
                           bool autoCrop, bool coordinates, const std::string& creationDate)
{
    // Has to precede the painter and the header, which both take their sizes from these metrics.
    ComputeDiagramMetrics();
    auto copy = std::make_unique<ViewData>(view.GetBoardSize());
    copy->Assign(view);
    const PointRect& r = copy->GetRegionRect();
    // A region already smaller than the board is kept as it is, even with autoCrop set.
    if (autoCrop && RegionIsWholeBoard(r.left, r.right, r.top, r.bottom))
        copy->AutoCrop();

    // The painter keeps a reference to the copy, which must therefore outlive it, and the crop has
    // to be finished before this point.
    DiagramPainter painter(DiagramDialect::PostScript, *copy, 0, -captionHeight, cellWidth, cellHeight, step,
                           captionHeight, coordinates);
    // A placement of 200 by 100 with a caption height of 20 gives bounds from (-0.5, -20.5) to
    // (200.5, 100.5); the half point leaves room around the edge.
    const DiagramPlacement placement = painter.ComputePlacement(false);
    // The caption band lies below the board, from -captionHeight to 0.
    const EPSBounds bounds{-0.5, -captionHeight - 0.5, placement.width + 0.5, placement.height + 0.5};

    DiagramOutput out;
    // The procedures must be defined before the drawing calls them, so the header goes out ahead
    // of Draw.
    WriteEPSHeader(out, copy->GetCaption(), bounds, copy->UnionOfPointFlags(), creationDate);
    painter.Draw(out);
    WriteEPSTrailer(out);
    return out.Data();
}

// The whole text is built in memory first, so a failure while building returns false before the
// path is touched. error may be null.
bool ExportEPSDiagram(const ViewData& view, int cellWidth, int cellHeight, double step, int captionHeight,
                      bool autoCrop, bool coordinates, const std::string& path, std::string* error)
{
    std::string text;
    try
    {
        text = EPSDiagramText(view, cellWidth, cellHeight, step, captionHeight, autoCrop, coordinates,
                              CreationDateNow());
    }
    catch (const std::exception&)
    {
        MIVOREL_REPORT_FAILURE(false, "ExportEPSDiagram");
        if (error != nullptr)
            *error = "the diagram could not be built";
        return false;
    }
    return SaveFileAtomically(path, text, error);
}
