/*
 * Builds a PDF in memory as a list of numbered objects and turns it into text in one pass.
 * PDFExport forwards to PDFDocument, whose constructor adds the fixed objects in the order of the
 * Obj numbers, so that pages and catalog can refer to them by constant. Diagrams and game
 * information become stream objects, owned by the document and listed by the current page. Write
 * lets each object print itself and note its byte offset, then builds the cross-reference table
 * from those offsets. Views and game texts are captured when added, but drawing and the page size
 * options wait until Write.
 */
#include "display/PdfDocument.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "display/DiagramPainter.h"
#include "foundation/Failure.h"
#include "foundation/Options.h"
#include "platform/AtomicFile.h"
#include "records/Property.h"

// --- Objects

class PDFObject
{
public:
    explicit PDFObject(uint32_t number) : m_number(number) {}
    // The document deletes its objects through base pointers, so the destructor must be virtual.
    virtual ~PDFObject() = default;

    uint32_t Number() const { return m_number; }
    // Holds 0 until WriteObject has run, and afterwards the place in the latest output.
    size_t Offset() const { return m_offset; }
    // The object with its number line and "endobj"; remembers where it starts.
    size_t WriteObject(DiagramOutput& out)
    {
        // Taken before the number line, because the cross-reference table must point to the start
        // of "n 0 obj".
        m_offset = out.Position();
        out.Item(static_cast<int>(m_number)).Item("0 obj").EndLine();
        WriteBody(out);
        out.Line("endobj").EndLine();
        return m_offset;
    }

protected:
    virtual void WriteBody(DiagramOutput& out) = 0;

    // "prefix" directly followed by the number, then "0 R".
    static void Reference(DiagramOutput& out, const char* prefix, uint32_t number)
    {
        out.Raw(prefix).Raw(static_cast<int>(number)).Item("0 R").EndLine();
    }

private:
    uint32_t m_number;
    size_t m_offset = 0;
};

// Fixes the frame of a stream object: dictionary, length field, data, then the real length. A
// subclass supplies the opening of the dictionary and the data. It must leave the dictionary open,
// since WriteStreamHeader adds /Length and the closing brackets.
class PDFStream : public PDFObject
{
public:
    using PDFObject::PDFObject;

protected:
    void WriteBody(DiagramOutput& out) override
    {
        WriteStreamDict(out);
        const size_t lengthField = WriteStreamHeader(out);
        // Measured after the "stream" line, so that only the data counts towards the length.
        const size_t start = out.Position();
        WriteStreamContent(out);
        // With start 500 and end 620 the length is 118, without the two-byte line end. Data
        // shorter than two bytes gives 0, as the unsigned subtraction would otherwise wrap to a
        // huge number.
        const size_t end = out.Position();
        // The data's last line end belongs to the "endstream" line.
        WriteStreamEnd(out, end - start >= 2 ? end - start - 2 : 0, lengthField);
    }
    // Ten blanks hold the place of the length, which is known only after the data.
    size_t WriteStreamHeader(DiagramOutput& out)
    {
        out.Raw("/Length ");
        const size_t field = out.Position();
        out.Raw("          ").EndLine();
        out.Line("  >>").Line("stream");
        return field;
    }
    void WriteStreamEnd(DiagramOutput& out, size_t length, size_t lengthField)
    {
        out.Line("endstream");
        // The number goes into the reserved blanks, so nothing behind it moves and the offsets
        // already noted stay right. A length of 118 uses three of them; the rest is white space to
        // a PDF reader.
        out.Patch(lengthField, std::to_string(length));
    }
    virtual void WriteStreamDict(DiagramOutput& out) = 0;
    virtual void WriteStreamContent(DiagramOutput& out) = 0;
};

namespace {

// The default resource numbers of the objects every document starts with.
namespace Obj {
// These values must match the order of the Add calls in the PDFDocument constructor, which numbers
// objects by counting. The single letters are also the resource names in PDFPage, where case
// matters: B and b are two different forms.
enum : uint32_t
{
    Catalog = 1, Outlines = 2, Pages = 3, ProcSet = 4, FontCaption = 5, FontNumber = 6,
    B = 7, b = 8, U = 9, W = 10, w = 11, V = 12, H = 13, T = 14, C = 15, D = 16, S = 17, O = 18, M = 19,
    FirstPage = 20,
};
}

// One diagram as page content. It is drawn only when the document is written, so it keeps its own
// copy of the view; the caller may change or drop the original after adding it.
class PDFContents : public PDFStream
{
public:
    PDFContents(uint32_t number, const ViewData& view, int x, int y, int width, int height, double step,
                int captionHeight, bool autoCrop, bool coordinates)
        : PDFStream(number), m_view(std::make_unique<ViewData>(view.GetBoardSize())), m_x(x), m_y(y),
          m_width(width), m_height(height), m_captionHeight(captionHeight), m_step(step), m_autoCrop(autoCrop),
          m_coordinates(coordinates)
    {
        m_view->Assign(view);
    }

protected:
    void WriteStreamDict(DiagramOutput& out) override { out.Raw("  << "); }
    void WriteStreamContent(DiagramOutput& out) override
    {
        const PointRect& r = m_view->GetRegionRect();
        // Only a view that still shows the whole board is cropped; a region chosen beforehand
        // stays as it is. The crop works on the copy and leaves the caller's view alone.
        if (m_autoCrop && RegionIsWholeBoard(r.left, r.right, r.top, r.bottom))
            m_view->AutoCrop();
        DiagramPainter painter(DiagramDialect::Pdf, *m_view, m_x, m_y, m_width, m_height, m_step, m_captionHeight,
                               m_coordinates);
        painter.Draw(out);
    }

private:
    std::unique_ptr<ViewData> m_view;
    int m_x, m_y, m_width, m_height, m_captionHeight;
    double m_step;
    bool m_autoCrop, m_coordinates;
};

// The game information block. The texts are copied out of the root node in the constructor, so
// later edits to the game do not reach a document already begun.
class PDFGameInfo : public PDFStream
{
public:
    PDFGameInfo(uint32_t number, Node root, int x, int y) : PDFStream(number), m_x(x), m_y(y)
    {
        root.GetTextProp(Prop::PB, m_black);
        root.GetTextProp(Prop::PW, m_white);
        root.GetTextProp(Prop::BR, m_blackRank);
        root.GetTextProp(Prop::WR, m_whiteRank);
        root.GetTextProp(Prop::DT, m_date);
        root.GetTextProp(Prop::PC, m_place);
        root.GetTextProp(Prop::RE, m_result);
        root.GetPropText(Prop::KM, m_komi);
    }

protected:
    void WriteStreamDict(DiagramOutput& out) override { out.Raw("  << "); }
    void WriteStreamContent(DiagramOutput& out) override
    {
        out.Line("BT");
        out.Raw("/F1 ").Raw(12).Item("Tf").EndLine();
        // Sets the start point once; each text line then moves down by the leading of 14 before it
        // shows. With y = 800 the first line stands at 786 and the second at 772.
        out.Item(m_x).Item(m_y).Item("Td").EndLine();
        out.Item(14).Item("TL").EndLine();
        // One known name is enough to print both player lines, the other then being a bare label.
        // With neither name the ranks are dropped too.
        if (!m_black.IsEmpty() || !m_white.IsEmpty())
        {
            Player(out, u"Black: ", m_black, m_blackRank);
            Player(out, u"White: ", m_white, m_whiteRank);
        }
        Entry(out, u"Komi: ", m_komi);
        Entry(out, u"Date: ", m_date);
        Entry(out, u"Place: ", m_place);
        Entry(out, u"Result: ", m_result);
        out.Line("ET");
    }

private:
    // One text line moved down by the leading first (the ' operator).
    static void Show(DiagramOutput& out, const WideString& text) { out.String(text).Raw("'").EndLine(); }
    static void Player(DiagramOutput& out, const char16_t* label, const WideString& name, const WideString& rank)
    {
        WideString text(label);
        text += name;
        // The comma comes only with a rank, as in "Black: name, 3d".
        if (!rank.IsEmpty())
        {
            text += u", ";
            text += rank;
        }
        Show(out, text);
    }
    static void Entry(DiagramOutput& out, const char16_t* label, const WideString& value)
    {
        // An empty value writes no line at all, so the entries below it move up without a gap.
        if (value.IsEmpty())
            return;
        WideString text(label);
        text += value;
        Show(out, text);
    }

    int m_x, m_y;
    WideString m_black, m_white, m_blackRank, m_whiteRank, m_date, m_place, m_result, m_komi;
};

// A form XObject centred on its origin, reaching one point spacing to each side. A viewer clips to
// this box, so a symbol drawn larger would lose its edges.
class PDFXObject : public PDFStream
{
public:
    using PDFStream::PDFStream;

protected:
    void WriteStreamDict(DiagramOutput& out) override
    {
        const double s = GetDiagramMetrics().pointSpacing;
        out.Line("  << /Type /XObject").Line("     /Subtype /Form").Line("     /FormType 1");
        out.Raw("     /BBox [").Raw(DiagramOutput::FormatReal(-s)).Item(-s).Item(s).Item(s).Raw("]").EndLine();
        out.Line("     /Matrix [1 0 0 1 0 0]").Line("     /Resources << /ProcSet [/PDF] >>");
        // Leaves the dictionary open on this line for the /Length entry.
        out.Raw("     ");
    }
};

namespace SymbolColor {
enum : int { Black = 1, White = 2, Grey = 4 };
}

// A stone, star point or circle mark. The line width given here only shrinks the path; no width is
// written to the stream, so an outline takes the one in force where the form is placed.
class PDFCircle : public PDFXObject
{
public:
    PDFCircle(uint32_t number, int color, double radius, double lineWidth, bool dashed)
        : PDFXObject(number), m_color(color), m_radius(radius), m_lineWidth(lineWidth), m_dashed(dashed)
    {
    }

protected:
    void WriteStreamContent(DiagramOutput& out) override
    {
        // Four Bezier quarters.
        const double r = m_radius - m_lineWidth * 0.5;
        const double k = 0.5522847498 * r;
        if (m_dashed)
            out.Line("[2] 0 d 0 J");
        // Runs counterclockwise from (r, 0) through (0, r), (-r, 0) and (0, -r) back to the start.
        out.Item(r).Item("0 m").Item(r).Item(k).Item(k).Item(r).Item("0").Item(r).Item("c").EndLine();
        out.Item(-k).Item(r).Item(-r).Item(k).Item(-r).Item("0 c").EndLine();
        out.Item(-r).Item(-k).Item(-k).Item(-r).Item("0").Item(-r).Item("c").EndLine();
        out.Item(k).Item(-r).Item(r).Item(-k).Item(r).Item("0 c").EndLine();
        // The operator f fills only, B fills and strokes. A plain black stone needs no outline, a
        // dashed one gets white dashes on its black edge, and a white one needs the black line to
        // stand out from the paper.
        if (m_color == SymbolColor::Black)
            out.Line(m_dashed ? "0 g 1 G B" : "0 g 0 G f");
        else if (m_color == SymbolColor::Grey)
            out.Line("0.5 g 0.5 G f");
        else
            out.Line("1 g 0 G B");
    }

private:
    int m_color;
    double m_radius;
    double m_lineWidth;
    bool m_dashed;
};

// The marks stroke in the grey the painter sets before placing them.
class PDFMark : public PDFXObject
{
public:
    PDFMark(uint32_t number, double radius, double lineWidth)
        : PDFXObject(number), m_radius(radius), m_lineWidth(lineWidth)
    {
    }

protected:
    // Half the side of the cross and the square.
    double CrossHalf() const { return m_radius - (0.3 * m_radius + m_lineWidth * 0.5); }

    double m_radius;
    double m_lineWidth;
};

// An upright triangle with its tip at the top, its corners pulled in so that the stroke stays near
// the stone's circle.
class PDFTriangle : public PDFMark
{
public:
    using PDFMark::PDFMark;

protected:
    void WriteStreamContent(DiagramOutput& out) override
    {
        const double R = m_radius, w = m_lineWidth, L = GetDiagramMetrics().lineWidth;
        // Three halves of a radius is the height of the equilateral triangle inscribed in its
        // circle. With R = 10 and w = L = 1, A is 13.75 and B is 1.9, so the corners are (0, 9),
        // (-8.1, -3.75) and (8.1, -3.75).
        const double A = (R - L * 0.5) * 3 * 0.5 - w * 0.5;
        const double B = w * 0.5 + R * 0.14;
        out.Item(w).Item("w").EndLine();
        out.Item("0").Item(R - w).Item("m").EndLine();
        out.Item(B - R).Item(R - A).Item("l").EndLine();
        // The s operator closes the path before stroking, which draws the third side and joins the
        // corner at the tip.
        out.Item(R - B).Item(R - A).Item("l s").EndLine();
    }
};

// Two separate diagonals stroked by a single S, which leaves them open.
class PDFCross : public PDFMark
{
public:
    using PDFMark::PDFMark;

protected:
    void WriteStreamContent(DiagramOutput& out) override
    {
        const double c = CrossHalf();
        out.Item(m_lineWidth).Item("w").EndLine();
        out.Item(-c).Item(c).Item("m").EndLine();
        out.Item(c).Item(-c).Item("l").EndLine();
        out.Item(-c).Item(-c).Item("m").EndLine();
        out.Item(c).Item(c).Item("l S").EndLine();
    }
};

// Four corners on the axes, one line width inside the radius; the final s draws the fourth side.
class PDFDiamond : public PDFMark
{
public:
    using PDFMark::PDFMark;

protected:
    void WriteStreamContent(DiagramOutput& out) override
    {
        const double d = m_radius - m_lineWidth;
        out.Item(m_lineWidth).Item("w").EndLine();
        out.Item("0").Item(d).Item("m").EndLine();
        out.Item(-d).Item("0").Item("l").EndLine();
        out.Item("0").Item(-d).Item("l").EndLine();
        out.Item(d).Item("0").Item("l s").EndLine();
    }
};

class PDFSquare : public PDFMark
{
public:
    using PDFMark::PDFMark;

protected:
    void WriteStreamContent(DiagramOutput& out) override
    {
        const double c = CrossHalf();
        out.Item(m_lineWidth).Item("w").EndLine();
        // The re operator takes a corner, a width and a height, hence -6.5 -6.5 13 13 for that
        // example.
        out.Item(-c).Item(-c).Item(c + c).Item(c + c).Item("re s").EndLine();
    }
};

// A horizontal bar whose thickness follows from the radius, so the base class gets a line width of
// 0.
class PDFMinus : public PDFMark
{
public:
    PDFMinus(uint32_t number, double radius) : PDFMark(number, radius, 0.0) {}

protected:
    void WriteStreamContent(DiagramOutput& out) override
    {
        const double R = m_radius;
        // An eighth of the diameter but at least 2: radius 10 gives 2.5, while radius 6 would give
        // 1.5 and is raised to 2.
        const double v = std::max(2.0, R * 2 * 0.125);
        // A third of the radius, so the bar spans a third of the diameter.
        const double e = R - R * 2 / 3;
        out.Item(v).Item("w").EndLine();
        out.Item(-e).Item("0").Item("m").EndLine();
        out.Item(e).Item("0").Item("l S").EndLine();
    }
};

class PDFProcSet : public PDFObject
{
public:
    using PDFObject::PDFObject;

protected:
    void WriteBody(DiagramOutput& out) override { out.Line("  [/PDF /Text]"); }
};

// An empty outline tree, there so that the catalog's reference leads to an object.
class PDFOutlines : public PDFObject
{
public:
    using PDFObject::PDFObject;

protected:
    void WriteBody(DiagramOutput& out) override
    {
        out.Line("  << /Type /Outlines").Line("     /Count 0").Line("  >>");
    }
};

// Names a Type 1 font without embedding it, so a viewer has to supply the font or a substitute.
class PDFFont : public PDFObject
{
public:
    PDFFont(uint32_t number, int kind) : PDFObject(number), m_kind(kind) {}

protected:
    void WriteBody(DiagramOutput& out) override
    {
        out.Line("  << /Type /Font").Line("     /Subtype /Type1");
        out.Raw("     /BaseFont /").Raw(DiagramOutput::ToWindows1252(ExportFontName(m_kind, true))).EndLine();
        // The texts are written in Windows-1252; without this a viewer would read them in the
        // font's own encoding and show other letters for accented ones.
        out.Line("     /Encoding /WinAnsiEncoding");
        out.Line("  >>");
    }

private:
    int m_kind;
};

// The root of the document. It must stay object 1, because the trailer names it by that number.
class PDFCatalog : public PDFObject
{
public:
    using PDFObject::PDFObject;

protected:
    void WriteBody(DiagramOutput& out) override
    {
        out.Line("  << /Type /Catalog");
        Reference(out, "     /Outlines ", Obj::Outlines);
        Reference(out, "     /Pages ", Obj::Pages);
        out.Line("  >>");
    }
};


class PDFPages : public PDFObject
{
public:
    using PDFObject::PDFObject;

    // In page order, not owned. The pointers hold while the document's list grows, since that
    // moves only the unique_ptrs and not the objects.
    std::vector<const PDFObject*> kids;

protected:
    void WriteBody(DiagramOutput& out) override
    {
        out.Line("  << /Type /Pages").Line("     /Kids [");
        // The page tree is written before its pages; that works because references carry numbers,
        // not offsets.
        for (const PDFObject* page : kids)
            Reference(out, "        ", page->Number());
        out.Line("           ]");
        out.Raw("     /Count ").Raw(static_cast<int>(kids.size())).EndLine();
        out.Line("  >>");
    }
};

class PDFPage : public PDFObject
{
public:
    using PDFObject::PDFObject;

    // Not owned. A viewer runs these streams one after the other as a single content stream, so a
    // later one paints over an earlier one.
    std::vector<const PDFObject*> contents;

protected:
    void WriteBody(DiagramOutput& out) override
    {
        out.Line("  << /Type /Page");
        Reference(out, "     /Parent ", Obj::Pages);
        // The sizes are read while writing, so all pages of a file share the options in force at
        // that moment, not those of the time they were added.
        out.Raw("     /MediaBox [0 0 ").Raw(GetOption(Opt::ExportMediaWidth)).Item("");
        out.Raw(GetOption(Opt::ExportMediaHeight)).Raw("]").EndLine();
        out.Raw("     /CropBox [0 0 ").Raw(GetOption(Opt::ExportCropWidth)).Item("");
        out.Raw(GetOption(Opt::ExportCropHeight)).Raw("]").EndLine();
        out.Line("     /Contents [");
        for (const PDFObject* stream : contents)
            Reference(out, "                ", stream->Number());
        out.Line("               ]");
        // Opens the resource dictionary, which the lines below fill and the second-last ">>"
        // closes.
        Reference(out, "     /Resources << /ProcSet ", Obj::ProcSet);
        Reference(out, "                   /Font << /F1 ", Obj::FontCaption);
        Reference(out, "                            /F2 ", Obj::FontNumber);
        out.Line("                         >>");
        Reference(out, "                   /XObject << /B ", Obj::B);
        // All forms are listed on each page, used or not, with B already written on the opening
        // line. These names are what the diagram content calls the forms by, so a new form needs
        // an Obj number, an Add in the constructor and an entry here.
        const std::pair<const char*, uint32_t> forms[] = {{"W", Obj::W}, {"b", Obj::b}, {"w", Obj::w},
                                                          {"H", Obj::H}, {"U", Obj::U}, {"V", Obj::V},
                                                          {"T", Obj::T}, {"C", Obj::C}, {"D", Obj::D},
                                                          {"S", Obj::S}, {"O", Obj::O}, {"M", Obj::M}};
        for (const auto& [name, number] : forms)
        {
            out.Raw("                               /").Raw(name);
            out.Item(static_cast<int>(number)).Item("0 R").EndLine();
        }
        out.Line("                            >>");
        out.Line("                >>");
        out.Line("  >>");
    }
};

} // namespace

// --- The document

class PDFDocument
{
public:
    PDFDocument()
    {
        // Must come first, as the symbols below take their sizes from these metrics.
        ComputeDiagramMetrics();
        const DiagramMetrics& m = GetDiagramMetrics();
        // The order of these calls is the numbering: the catalog becomes 1, the minus form 19.
        // Adding or moving one without changing Obj would make pages refer to the wrong objects.
        Add<PDFCatalog>();
        Add<PDFOutlines>();
        m_pages = Add<PDFPages>();
        Add<PDFProcSet>();
        Add<PDFFont>(DiagramFont::Caption);
        Add<PDFFont>(DiagramFont::Number);
        Add<PDFCircle>(SymbolColor::Black, m.blackStoneSize / 2, 0.0, false);
        Add<PDFCircle>(SymbolColor::Black, m.smallStoneSize / 2, m.lineWidth, false);
        Add<PDFCircle>(SymbolColor::Black, m.blackStoneSize / 2, 0.0, true);
        Add<PDFCircle>(SymbolColor::White, m.whiteStoneSize / 2, m.lineWidth, false);
        Add<PDFCircle>(SymbolColor::White, m.smallStoneSize / 2, m.lineWidth, false);
        Add<PDFCircle>(SymbolColor::White, m.whiteStoneSize / 2, m.lineWidth, true);
        Add<PDFCircle>(SymbolColor::Black, m.hoshiSize / 2, 0.0, false);
        Add<PDFTriangle>(m.stoneSize / 2, m.markLineWidth);
        Add<PDFCross>(m.stoneSize / 2, m.markLineWidth);
        Add<PDFDiamond>(m.stoneSize / 2, m.markLineWidth);
        Add<PDFSquare>(m.stoneSize / 2, m.markLineWidth);
        Add<PDFCircle>(SymbolColor::Grey, m.circleMarkSize / 2, m.lineWidth, false);
        Add<PDFMinus>(m.stoneSize / 2);
    }

    // A new object with the next number, owned by the list.
    template <class T, class... Args>
    T* Add(Args&&... args)
    {
        // The number goes in front of the other arguments, so each object type must take it as its
        // first constructor parameter.
        auto object = std::make_unique<T>(m_nextNumber++, std::forward<Args>(args)...);
        T* raw = object.get();
        m_objects.push_back(std::move(object));
        return raw;
    }

    // The new page is entered in the page tree at once and receives whatever is added until the
    // next call. The page before it can no longer be reached for adding.
    void NewPage()
    {
        m_currentPage = Add<PDFPage>();
        m_pages->kids.push_back(m_currentPage);
    }
    PDFPage* CurrentPage() const { return m_currentPage; }

    // Can be called again: each call starts a fresh output, and the objects overwrite their
    // offsets.
    std::string Write()
    {
        DiagramOutput out;
        out.Line("%PDF-1.4").EndLine();
        // All objects must be written before the table, since only writing sets their offsets.
        for (const auto& object : m_objects)
            object->WriteObject(out);
        const size_t xref = out.Position();
        out.Line("xref");
        // One more than the objects, for the free entry 0 that the format requires. The fixed 19
        // plus one page and one diagram make 21 objects and a count of 22.
        out.Item("0").Item(static_cast<int>(m_objects.size() + 1)).EndLine();
        out.Line("0000000000 65535 f");
        // Entries carry no number of their own; a reader finds object n by position. The list is
        // in number order, so the two agree.
        for (const auto& object : m_objects)
        {
            char entry[32];
            // Ten digits, five digits and a letter with two blanks make 18 characters; with the
            // two-byte line end that is the 20 bytes the format fixes per entry.
            std::snprintf(entry, sizeof entry, "%010zu 00000 n", object->Offset());
            out.Line(entry);
        }
        out.EndLine();
        out.Line("trailer");
        // The next free number equals the object count plus one, the same value as in the table's
        // head.
        out.Raw("  << /Size").Item(static_cast<int>(m_nextNumber)).EndLine();
        out.Line("     /Root 1 0 R").Line("  >>").Line("startxref");
        out.Raw(std::to_string(xref)).EndLine();
        out.Raw("%%EOF");
        return out.Data();
    }

private:
    uint32_t m_nextNumber = 1;
    std::vector<std::unique_ptr<PDFObject>> m_objects;
    PDFPages* m_pages = nullptr;
    PDFPage* m_currentPage = nullptr;
};

PDFExport::PDFExport() : m_document(std::make_unique<PDFDocument>()) {}

// Defined here, where PDFDocument is complete, because the unique_ptr in the header needs the full
// type to delete it.
PDFExport::~PDFExport() = default;

void PDFExport::NewPage() { m_document->NewPage(); }

void PDFExport::AddDiagram(const ViewData& view, int x, int y, int width, int height, double step,
                           int captionHeight, bool autoCrop, bool coordinates)
{
    // A first diagram without a page starts one by itself, so there is always a page to list the
    // stream.
    if (m_document->CurrentPage() == nullptr)
        NewPage();
    PDFObject* stream =
        m_document->Add<PDFContents>(view, x, y, width, height, step, captionHeight, autoCrop, coordinates);
    m_document->CurrentPage()->contents.push_back(stream);
}

void PDFExport::AddGameInfo(Node root, int x, int y, int /*headerHeight*/)
{
    if (m_document->CurrentPage() == nullptr)
        NewPage();
    PDFObject* stream = m_document->Add<PDFGameInfo>(root, x, y);
    m_document->CurrentPage()->contents.push_back(stream);
}

bool PDFExport::CurrentPageIsEmpty() const
{
    const PDFPage* page = m_document->CurrentPage();
    // A page counts as empty until a stream is added to it, so a caller can avoid starting a
    // second blank one.
    return page == nullptr || page->contents.empty();
}

// Const for the caller, although writing still updates the offsets inside the document, which
// constness does not reach through the pointer.
std::string PDFExport::ToText() const { return m_document->Write(); }

bool PDFExport::WritePDF(const std::string& path, std::string* error) const
{
    std::string text;
    try
    {
        // The whole text is built before the file is touched, so a failure here leaves the old
        // file as it was. Standard exceptions end as false with a message; errors in saving are
        // reported by SaveFileAtomically through the same pointer.
        text = ToText();
    }
    catch (const std::exception&)
    {
        MIVOREL_REPORT_FAILURE(false, "WritePDF");
        if (error != nullptr)
            *error = "the document could not be built";
        return false;
    }
    return SaveFileAtomically(path, text, error);
}
