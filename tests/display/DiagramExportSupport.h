// Shared set-up of the diagram export tests: fixture diagrams from game records, painting to
// text, reading the written files back, running the PDF and PostScript readers, and comparing
// their pictures with the reference pictures of tests/display/data.
#pragma once

#include "DisplayTestSupport.h"

#include <string>
#include <vector>

#include "board/GoBoard.h"
#include "display/EpsDiagram.h"
#include "records/GameRecord.h"
#include "records/GamesArray.h"

// True when the program is installed; a missing one skips the test, or fails it when the
// environment variable CI is set. Use at the top of a test.
bool HavePeer(const char* program);
#define PEER_OR_SKIP(program)                                                           \
    do                                                                                  \
    {                                                                                   \
        if (!HavePeer(program))                                                         \
        {                                                                               \
            if (std::getenv("CI"))                                                      \
                FAIL() << (program) << " is missing; CI requires it";                  \
            GTEST_SKIP() << (program) << " is missing";                                 \
        }                                                                               \
    } while (false)

class DiagramExportTest : public DisplayTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Reads one game, shows it in the open game and returns its root (freed at the end).
    Node LoadGame(const std::string& sgf);
    // The view of the open game at the node moves steps along the main line from the root.
    void ShowNode(ViewData& view, int moves);
    // A fixture position with stones, marks, labels and a caption: the whole board, or its
    // lower-left corner.
    void FixtureDiagram(ViewData& view, bool corner);
    // Two games of diagrams on a 2 x 3 grid with their game information: two pages.
    void BuildFixturePdf(const std::string& path);

    GoBoard board{GameSettings(19, 0, 0.0, RULES_SIMPLE)};
    GamesArray games{false};
    GameRecord game{board, games};
    std::vector<Node> roots;
};

// Every point of the view's board empty and shown.
void SetEmptyBoard(ViewData& view);
// The diagram's text as the painter writes it, with the metrics of the current options.
std::string Paint(int dialect, const ViewData& view, int x, int y, int width, int height, double step,
                  int captionHeight, bool coordinates);

std::vector<std::string> Lines(const std::string& text);
bool Contains(const std::vector<std::string>& lines, const std::string& line);
bool StartsWithAny(const std::vector<std::string>& lines, const std::string& start);
int CountStartingWith(const std::vector<std::string>& lines, const std::string& start);
int CountEndingWith(const std::vector<std::string>& lines, const std::string& end);

// Every cross-reference entry is 20 bytes and points at its object's "N 0 obj" line, and
// startxref points at the table.
void ExpectConsistentXref(const std::string& pdf, int lastObject);
// Every stream's /Length is the number of its data bytes.
void ExpectStreamLengthsMatch(const std::string& pdf);

// The standard output of a command line (the tests build it from their own paths only).
std::string RunCommand(const std::string& commandLine);
// The PNG file pdftoppm made of a page.
std::string FindRendered(const std::string& prefix, int page);
// The picture matches data/<name>.png within one step per channel; MIVOREL_UPDATE_IMAGES=1
// writes the reference instead.
void ExpectMatchesReference(const std::string& pngPath, const std::string& name);

EPSBounds ReadBoundingBox(const std::string& epsPath);
// The %%HiResBoundingBox line of ghostscript's bbox device.
EPSBounds InkBounds(const std::string& bboxOutput);
