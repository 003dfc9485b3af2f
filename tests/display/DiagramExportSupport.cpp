/*
 * Loads small SGF games into the open game, copies what a node shows into a ViewData, and turns
 * such views into painter text or a PDF file. A fixture is built in a fixed order: LoadGame makes
 * the new game current, ShowNode walks its main line and refreshes the display data, and the view
 * is then painted or added to a document. LoadGame and TearDown share roots, the list of trees to
 * delete at the end. The other helpers read output back: they split it into lines, check a PDF's
 * offsets and stream lengths, run outside programs, and compare pictures or bounding boxes.
 */
#include "DiagramExportSupport.h"

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "RecordModules.h"
#include "display/DiagramPainter.h"
#include "display/PngFile.h"
#include "foundation/CellList.h"
#include "platform/AtomicFile.h"
#include "records/SgfReader.h"
#include "display/PdfDocument.h"

namespace {

// The view model of what the open game shows at its current node.
void CopyDisplayData(const RecordDisplayData& d, ViewData& view)
{
    view.Reset(d.size);
    for (int p = 0; p < POINT_ARRAY_SIZE; ++p)
    {
        view.SetPointFlags(p, MakeFlags(d.flags[p][0], d.flags[p][1]));
        if (!d.labels[p].IsEmpty())
            view.SetLabel(p, d.labels[p]);
    }
    view.SetShownRect(PointRect(d.shownFirst, d.shownLast));
    view.SetRegionRect(PointRect(d.regionFirst, d.regionLast));
    view.SetCaption(d.caption);
}

} // namespace

bool HavePeer(const char* program)
{
    // Only these three folders are searched, not PATH, so a program installed elsewhere counts as
    // missing even if the shell would find it.
    for (const char* folder : {"/usr/bin/", "/usr/local/bin/", "/bin/"})
        if (std::filesystem::exists(std::string(folder) + program))
            return true;
    return false;
}

void DiagramExportTest::SetUp()
{
    DisplayTest::SetUp();
    StartRecordModules();
}

void DiagramExportTest::TearDown()
{
    // The game must leave the loaded trees before they are deleted, or its current node would
    // point into freed records.
    game.GoToNode(Node());
    for (Node root : roots)
        root.DeleteTree();
    DisplayTest::TearDown();
}

Node DiagramExportTest::LoadGame(const std::string& sgf)
{
    CellList read;
    ReadGamesFromText(sgf.c_str(), read);
    // This is EXPECT rather than ASSERT because a fatal assertion cannot be used in a function
    // that returns a value. The next line therefore has to cope with an empty list.
    EXPECT_EQ(read.Length(), 1);
    Node root(read.Length() > 0 ? *CellListIterator(read) : 0);
    // From here on TearDown deletes the tree, so a test must not delete the returned root itself.
    roots.push_back(root);
    game.AddGames({root}, false, false);
    game.GoToNode(root);
    return root;
}

void DiagramExportTest::ShowNode(ViewData& view, int moves)
{
    // Counting starts at the root of the current tree, so the result does not depend on which node
    // was shown before. A main line shorter than moves stops at its last node.
    Node at = game.GetCurrentNode().Root();
    for (int i = 0; i < moves && at.FirstChild(); ++i)
        at = at.FirstChild();
    game.GoToNode(at);
    game.BuildDisplayData();
    CopyDisplayData(game.DisplayData(), view);
}

void DiagramExportTest::FixtureDiagram(ViewData& view, bool corner)
{
    std::string sgf = "(;GM[1]FF[4]SZ[19]PB[Honinbo Shusaku (7d)]BR[4d]PW[Gennan Inseki]RE[B+2]"
                      ";B[qd];W[dc];B[pq];W[oc];B[cp];W[qo];B[pe];W[eq];B[jp];W[dn]"
                      ";B[cq]N[Corner (a)]TR[cp]SQ[eq]CR[dn]MA[jp]LB[cn:a][do:b][fq:12]";
    // The text still ends inside the last node, after its LB property, so VW becomes one more
    // property of the node that ShowNode reaches with 11 moves.
    if (corner)
        sgf += "VW[ak:ks]";
    sgf += ")";
    LoadGame(sgf);
    ShowNode(view, 11);
}

void DiagramExportTest::BuildFixturePdf(const std::string& path)
{
    const DiagramLayout layout(2, 3, 90, 20, 540, 720, 8, 10);
    PDFExport doc;
    int index = 0;
    auto add = [&](const ViewData& view) {
        // The grid has 2 x 3 = 6 cells, so indexes 6, 12 and so on open a page. Index 0 does not,
        // because the caller has already opened one and put the game information on it.
        if (index > 0 && index % layout.CellsPerPage() == 0)
            doc.NewPage();
        PagePoint origin;
        int width = 0, height = 0;
        double step = 0;
        layout.CellOrigin(index, origin, width, height, step);
        doc.AddDiagram(view, origin.x, origin.y, width, height, step, 20, true, false);
        ++index;
    };
    PagePoint header;
    layout.HeaderOrigin(header);

    // The first game: a numbered figure, a position with the side to play, a marked corner.
    Node first = LoadGame("(;GM[1]FF[4]SZ[19]PB[Honinbo Shusaku (7d)]BR[4d]PW[Gennan Inseki]KM[0]"
                          "DT[1846-09-11]PC[Osaka]RE[B+2]PM[1]FG[0:Moves 1-10]"
                          ";B[qd];W[dc];B[pq];W[oc];B[cp];W[qo];B[pe];W[eq];B[jp];W[dn]"
                          ";B[cq]FG[0:]N[The ear-reddening move]"
                          ";W[co]N[Corner (a)]VW[aj:js]TR[cp]SQ[eq]CR[dn]MA[jp]LB[cn:a][do:b][fq:12])");
    doc.NewPage();
    doc.AddGameInfo(first, header.x, header.y, 90);
    ViewData view(19);
    ShowNode(view, 0);
    add(view);
    ShowNode(view, 11);
    // The mode is set after ShowNode, which resets the view and fills it anew.
    view.SetCaptionMode(2);
    add(view);
    ShowNode(view, 12);
    add(view);

    // The second game starts a page of its own.
    Node second = LoadGame("(;GM[1]FF[4]CA[UTF-8]SZ[9]PB[Caf\xc3\xa9 (2k)]PW[B\\\\ob]KM[5.5]"
                           ";B[ee];W[cc];B[gc]N[Nine]TR[ee]LB[cc:A])");
    // Starting again at 0 puts the next diagram in the first cell and keeps add from opening a
    // page in addition to the one opened here.
    index = 0;
    doc.NewPage();
    doc.AddGameInfo(second, header.x, header.y, 90);
    ShowNode(view, 3);
    add(view);

    std::string error;
    // A failure here leaves only this helper; the calling test runs on.
    ASSERT_TRUE(doc.WritePDF(path, &error)) << error;
}

void SetEmptyBoard(ViewData& view)
{
    const int n = view.GetBoardSize();
    for (int r = 1; r <= n; ++r)
        for (int c = 1; c <= n; ++c)
            view.SetFlags(MakePoint(c, r), Flag1::Empty, Flag2::Shown);
}

std::string Paint(int dialect, const ViewData& view, int x, int y, int width, int height, double step,
                  int captionHeight, bool coordinates)
{
    // Computed on each call, so that options a test has changed since the last painting take
    // effect.
    ComputeDiagramMetrics();
    DiagramPainter painter(dialect, view, x, y, width, height, step, captionHeight, coordinates);
    DiagramOutput out;
    painter.Draw(out);
    return out.Data();
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find('\n', start);
        // Text after the last line feed still counts as a line, while a final line feed adds no
        // empty one: "a\r\n\r\nb" gives "a", "" and "b", and "a\r\n" gives just "a".
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

bool Contains(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

bool StartsWithAny(const std::vector<std::string>& lines, const std::string& start)
{
    return CountStartingWith(lines, start) > 0;
}

int CountStartingWith(const std::vector<std::string>& lines, const std::string& start)
{
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(start); }));
}

int CountEndingWith(const std::vector<std::string>& lines, const std::string& end)
{
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.ends_with(end); }));
}

void ExpectConsistentXref(const std::string& pdf, int lastObject)
{
    // The leading line break keeps the search from matching the tail of "startxref". It is also
    // why the table itself begins at xref + 2.
    const size_t xref = pdf.rfind("\r\nxref\r\n");
    ASSERT_NE(xref, std::string::npos);
    const size_t startxref = pdf.rfind("startxref\r\n");
    ASSERT_NE(startxref, std::string::npos);
    EXPECT_EQ(std::stoul(pdf.substr(startxref + 11)), xref + 2);
    size_t entry = pdf.find("0000000000 65535 f\r\n", xref);
    ASSERT_NE(entry, std::string::npos);
    // Entry 0 heads the list of free objects and has no object to point at, so the loop starts at
    // the 20 bytes after it.
    entry += 20;
    for (int n = 1; n <= lastObject; ++n, entry += 20)
    {
        ASSERT_LE(entry + 20, pdf.size());
        const std::string line = pdf.substr(entry, 20);
        ASSERT_EQ(line.substr(10), " 00000 n\r\n") << "entry " << n;
        const size_t offset = std::stoul(line.substr(0, 10));
        // The 8 is the length of " 0 obj\r\n"; for object 12 the ten bytes "12 0 obj\r\n" are
        // compared.
        EXPECT_EQ(pdf.substr(offset, std::to_string(n).size() + 8), std::to_string(n) + " 0 obj\r\n") << "object " << n;
    }
    // An empty line right after the last entry shows that the table holds no more than lastObject
    // objects.
    EXPECT_EQ(pdf.substr(entry, 2), "\r\n");
}

void ExpectStreamLengthsMatch(const std::string& pdf)
{
    size_t at = 0;
    int streams = 0;
    while ((at = pdf.find("/Length ", at)) != std::string::npos)
    {
        const size_t length = std::stoul(pdf.substr(at + 8));
        // The number stands in a field ten characters wide, padded with spaces.
        EXPECT_EQ(pdf.substr(at + 8, 10).find_first_not_of("0123456789 "), std::string::npos);
        const size_t data = pdf.find("stream\r\n", at) + 8;
        const size_t end = pdf.find("endstream", data);
        // The 2 bytes taken off are the line break before "endstream", which is not part of the
        // data.
        EXPECT_EQ(end - data - 2, length) << "stream at " << at;
        // Going on from the end of the data keeps a "/Length " inside a stream from being taken
        // for a dictionary entry.
        at = end;
        ++streams;
    }
    EXPECT_GT(streams, 0);
}

std::string RunCommand(const std::string& commandLine)
{
    std::string out;
    // The pipe carries standard output only; a command whose messages matter has to add 2>&1.
    // Callers judge by the text, as the exit status is not returned.
    FILE* pipe = popen(commandLine.c_str(), "r");
    if (pipe == nullptr)
        return out;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    pclose(pipe);
    return out;
}

std::string FindRendered(const std::string& prefix, int page)
{
    // pdftoppm pads the page number to the width of the document's page count, so page 1 may be
    // "-1", "-01" or "-001". If none exists, the unpadded name is returned and shows up in the
    // reader's failure message.
    for (const char* format : {"%s-%d.png", "%s-%02d.png", "%s-%03d.png"})
    {
        char name[1024];
        std::snprintf(name, sizeof name, format, prefix.c_str(), page);
        if (std::filesystem::exists(name))
            return name;
    }
    return prefix + "-" + std::to_string(page) + ".png";
}

void ExpectMatchesReference(const std::string& pngPath, const std::string& name)
{
    PixelImage actual;
    std::string error;
    ASSERT_TRUE(ReadPng(pngPath, actual, error)) << pngPath << ": " << error;
    const std::string reference = std::string(MIVOREL_TEST_DATA) + "/" + name + ".png";
    if (std::getenv("MIVOREL_UPDATE_IMAGES") != nullptr)
    {
        ASSERT_TRUE(WritePng(reference, actual));
        return;
    }
    PixelImage expected;
    ASSERT_TRUE(ReadPng(reference, expected, error)) << reference << ": " << error;
    // The sizes must agree before the loop, which uses the actual picture's size to index both.
    ASSERT_EQ(actual.Width(), expected.Width());
    ASSERT_EQ(actual.Height(), expected.Height());
    int differing = 0;
    for (int y = 0; y < actual.Height(); ++y)
        for (int x = 0; x < actual.Width(); ++x)
        {
            const uint32_t a = actual.At(x, y), e = expected.At(x, y);
            if (std::abs(PixelRed(a) - PixelRed(e)) > 1 || std::abs(PixelGreen(a) - PixelGreen(e)) > 1 ||
                std::abs(PixelBlue(a) - PixelBlue(e)) > 1)
            {
                // Five pixels are reported one by one and the rest only counted, so a wholly
                // different picture does not flood the log.
                if (++differing <= 5)
                    ADD_FAILURE() << name << ": pixel (" << x << ", " << y << ") differs";
            }
        }
    EXPECT_EQ(differing, 0) << name;
}

namespace {

EPSBounds BoundsAfter(const std::string& text, const std::string& key)
{
    EPSBounds b;
    const size_t at = text.find(key);
    if (at == std::string::npos)
    {
        ADD_FAILURE() << "no " << key << " in " << text;
        return b;
    }
    std::istringstream in(text.substr(at + key.size()));
    in >> b.x1 >> b.y1 >> b.x2 >> b.y2;
    return b;
}

} // namespace

EPSBounds ReadBoundingBox(const std::string& epsPath)
{
    std::string text;
    ReadWholeFile(epsPath, text, 1 << 22);
    // With "HiRes" in the key, the line of whole-number bounds is not matched.
    return BoundsAfter(text, "%%HiResBoundingBox: ");
}

EPSBounds InkBounds(const std::string& bboxOutput) { return BoundsAfter(bboxOutput, "%%HiResBoundingBox: "); }
