// The real program started with a game on its command line: the board pane of its window, as
// the X server shows it, holds the very pixels that the in-memory view draws for the same node
// at the pane's size. The pane is found in a screenshot of the whole window by its colours: the
// board's wood is the largest region of the wood colour, and the pane reaches from there over
// its own background to its edges. tests/window/data/program-window.png is such a screenshot,
// checked by eye.

#include "WindowTestSupport.h"
#include "ProgramRun.h"

#include "board/GoBoard.h"
#include "display/ImageBoardView.h"
#include "display/PngFile.h"
#include "display/RecordView.h"
#include "display/ViewData.h"
#include "foundation/CellList.h"
#include "foundation/Failure.h"
#include "foundation/Options.h"
#include "platform/SettingsStore.h"
#include "records/GameRecord.h"
#include "records/GamesArray.h"
#include "records/SgfReader.h"
#include "tests/platform/TemporaryFolders.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <thread>

namespace {

// Stones, the marks of the last move (triangle, square, label, move numbers) and a comment.
const char* const kProgramGame =
    "(;GM[1]FF[4]SZ[19]PB[Shusaku]PW[Genan];B[pd];W[dp];B[qp];W[dd];B[fq];W[cn];B[jp];W[pj];B[qh]"
    ";W[nq]C[The last move.]TR[pd]SQ[dp]LB[qp:A])";

// Both sides draw stones, marks, grid and text with the program's own code (text through its
// own font raster), so the bound on differing pixels is none at all.
constexpr int kMostDifferentPixels = 0;

uint32_t Rgb(uint32_t pixel)
{
    return pixel & 0xFFFFFF;
}

// The colour that covers most of the picture apart from except.
uint32_t CommonestColour(const PixelImage& image, uint32_t except)
{
    std::map<uint32_t, int> counts;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            ++counts[Rgb(image.At(x, y))];
    counts.erase(Rgb(except));
    uint32_t best = 0;
    int most = -1;
    for (const auto& [colour, count] : counts)
        if (count > most) {
            best = colour;
            most = count;
        }
    return best;
}

// The bounding box of the largest 4-connected region of pixels of the colour; empty when
// there is none.
PixelRect LargestRegion(const PixelImage& image, uint32_t colour)
{
    const int width = image.Width();
    std::vector<bool> seen(static_cast<size_t>(width) * image.Height());
    PixelRect best;
    long bestSize = 0;
    std::vector<std::pair<int, int>> todo;
    for (int y0 = 0; y0 < image.Height(); ++y0) {
        for (int x0 = 0; x0 < width; ++x0) {
            if (seen[static_cast<size_t>(y0) * width + x0] || Rgb(image.At(x0, y0)) != colour)
                continue;
            PixelRect box{x0, y0, x0 + 1, y0 + 1};
            long size = 0;
            todo.assign(1, {x0, y0});
            seen[static_cast<size_t>(y0) * width + x0] = true;
            while (!todo.empty()) {
                const auto [x, y] = todo.back();
                todo.pop_back();
                ++size;
                box = box.Union({x, y, x + 1, y + 1});
                for (const auto& [nx, ny] : {std::pair{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}}) {
                    if (!image.Contains(nx, ny) || seen[static_cast<size_t>(ny) * width + nx] ||
                        Rgb(image.At(nx, ny)) != colour)
                        continue;
                    seen[static_cast<size_t>(ny) * width + nx] = true;
                    todo.emplace_back(nx, ny);
                }
            }
            if (size > bestSize) {
                bestSize = size;
                best = box;
            }
        }
    }
    return best;
}

// Whether every pixel of the rectangle (clipped to nothing outside the picture) has the colour.
bool AllOf(const PixelImage& image, const PixelRect& rect, uint32_t colour)
{
    if (rect.left < 0 || rect.top < 0 || rect.right > image.Width() || rect.bottom > image.Height())
        return false;
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            if (Rgb(image.At(x, y)) != colour)
                return false;
    return true;
}

// The box grown on each side for as long as the row or column just outside it is all of the
// colour.
PixelRect GrowOver(const PixelImage& image, PixelRect box, uint32_t colour)
{
    for (bool grew = true; grew;) {
        grew = false;
        if (AllOf(image, {box.left - 1, box.top, box.left, box.bottom}, colour))
            --box.left, grew = true;
        if (AllOf(image, {box.right, box.top, box.right + 1, box.bottom}, colour))
            ++box.right, grew = true;
        if (AllOf(image, {box.left, box.top - 1, box.right, box.top}, colour))
            --box.top, grew = true;
        if (AllOf(image, {box.left, box.bottom, box.right, box.bottom + 1}, colour))
            ++box.bottom, grew = true;
    }
    return box;
}

PixelImage Crop(const PixelImage& image, const PixelRect& rect)
{
    PixelImage part(rect.Width(), rect.Height());
    for (int y = 0; y < rect.Height(); ++y)
        for (int x = 0; x < rect.Width(); ++x)
            part.At(x, y) = image.At(rect.left + x, rect.top + y) | 0xFF000000;
    return part;
}

// How many colours the picture holds.
int Colours(const PixelImage& image)
{
    std::set<uint32_t> colours;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            colours.insert(Rgb(image.At(x, y)));
    return static_cast<int>(colours.size());
}

int DifferentPixels(const PixelImage& a, const PixelImage& b)
{
    int different = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            different += Rgb(a.At(x, y)) != Rgb(b.At(x, y));
    return different;
}

class ProgramWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_started);
        m_store = std::make_unique<SettingsStore>(m_xdg.Root() + "/Registry");
        m_options = std::make_unique<MivorelOptions>(*m_store);
        m_options->RegisterAll();
        while (TakePendingError()) {
        }
        std::ofstream(m_work / "game.sgf") << kProgramGame;
    }

    void TearDown() override
    {
        m_game.GoToNode(Node());
        if (m_root)
            m_root.DeleteTree();
        m_options.reset();
        while (TakePendingError()) {
        }
    }

    // The view data of the node that the program shows first: the end of the main line,
    // as option ShowEndOfGame asks by default.
    void LoadShownNode(ViewData& data, const char* game = kProgramGame)
    {
        CellList read;
        ReadGamesFromText(game, read);
        ASSERT_EQ(read.Length(), 1);
        m_root = Node(*CellListIterator(read));
        m_game.AddGames({m_root}, false, false);
        ASSERT_NE(GetOption(Opt::ShowEndOfGame), 0);
        Node node = m_root;
        while (node.FirstChild())
            node = node.FirstChild();
        m_game.GoToNode(node);
        m_game.BuildDisplayData();
        LoadRecordDisplay(data, m_game.DisplayData());
    }

    // Where the board pane was found in the window's picture, and how many of its pixels
    // differ from the in-memory rendering of data at the pane's size (-1: no board found).
    struct PaneMatch
    {
        PixelRect found;
        int different = -1;
    };

    // Takes pictures of the shown window (to name.png, its board pane to name-board-pane.png
    // in the build folder) until its board pane matches the rendering of data: the server may
    // show the window some time before the program has painted the pane, so at most fifty.
    static PaneMatch MatchBoardPane(const ProgramWindow& shown, ViewData& data, const std::string& name)
    {
        // The pane's background and the board's wood, from a rendering at any size.
        ImageBoardView probe(&data, 500, 400);
        probe.PaintAll();
        const uint32_t background = Rgb(probe.Window().At(0, 0));
        const uint32_t wood = CommonestColour(probe.Window(), background);
        const std::string shot = BuildFile(name + ".png");
        const std::string pane = BuildFile(name + "-board-pane.png");
        PaneMatch match;
        for (int attempt = 0; !shown.id.empty() && attempt < 50 && match.different != 0; ++attempt) {
            if (attempt > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            Output("import -silent -window " + shown.id + " PNG24:" + shot);
            PixelImage screen;
            std::string error;
            if (!ReadPng(shot, screen, error))
                continue;
            const PixelRect board = LargestRegion(screen, wood);
            if (board.Width() < 100 || board.Height() < 100)
                continue;
            match.found = GrowOver(screen, board, background);
            ImageBoardView view(&data, match.found.Width(), match.found.Height());
            view.PaintAll();
            const PixelImage cut = Crop(screen, match.found);
            match.different = DifferentPixels(cut, view.Window());
            WritePng(pane, cut);
        }
        return match;
    }

    static std::string BuildFile(const std::string& name)
    {
        return (std::filesystem::path(MIVOREL_BINARY_DIR) / name).string();
    }

    TemporaryXdgFolders m_xdg;
    TemporaryFolder m_work;
    // The modules start before the board below is made: starting them afterwards would free
    // the board tables it already uses.
    const bool m_started = StartProgramModules();
    std::unique_ptr<SettingsStore> m_store;
    std::unique_ptr<MivorelOptions> m_options;
    GoBoard m_board{GameSettings(19, 0, 0.0, RULES_SIMPLE)};
    GamesArray m_games{false};
    GameRecord m_game{m_board, m_games};
    Node m_root;
};

// The tests of the fixture whose pictures are read from the screen and checked: another
// test's window would be in the picture, so they run alone on the display (scripts/run-tests).
class ProgramWindowScreenTest : public ProgramWindowTest
{
};

TEST_F(ProgramWindowScreenTest, TheBoardPaneOfTheRealWindowEqualsTheInMemoryRendering)
{
    REQUIRE_DISPLAY();
    ViewData data(19);
    LoadShownNode(data);
    if (HasFatalFailure())
        return;
    ProgramWindow shown;
    PaneMatch match;
    const ProgramRun run = RunProgram({"game.sgf"}, m_work.Path(), [&](pid_t pid) {
        shown = FindProgramWindow(pid);
        match = MatchBoardPane(shown, data, "program-window");
        kill(pid, SIGTERM);
    });
    ASSERT_FALSE(shown.id.empty()) << run.err;
    EXPECT_EQ(run.exitCode, 0) << run.err;
    ASSERT_GE(match.different, 0) << "no board found in " << BuildFile("program-window.png");
    // The pane is larger than the board it holds and lies inside the window.
    const PixelRect& found = match.found;
    EXPECT_GT(found.Width() * found.Height(), 100 * 100);
    EXPECT_LE(found.right, shown.width);
    EXPECT_LE(found.bottom, shown.height);
    EXPECT_LE(match.different, kMostDifferentPixels)
        << "pane " << found.left << "," << found.top << " " << found.Width() << "x" << found.Height()
        << " of " << BuildFile("program-window.png");
}

// A start without a file brings back the games tab of the last run with its game and node, and
// the board shows them as a start with the file does, whether the last run was closed from the
// keyboard (Ctrl+Q) or ended as a session end ends it (SIGTERM).
TEST_F(ProgramWindowScreenTest, AStartWithoutAFileShowsTheBoardOfTheRestoredTab)
{
    REQUIRE_DISPLAY();
    // A board of another size than the one the pane starts with.
    const char* const game = "(;GM[1]FF[4]SZ[9]PB[GNU Go]PW[Human];B[ee];W[cc];B[gc];W[cg];B[gg])";
    std::ofstream(m_work / "small.sgf") << game;
    ViewData data(9);
    LoadShownNode(data, game);
    if (HasFatalFailure())
        return;
    const struct
    {
        const char* quit;
        bool keyboard;
    } cases[] = {{"Ctrl+Q", true}, {"SIGTERM", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quit);
        ProgramWindow first;
        bool ended = false;
        const ProgramRun withFile = RunProgram({"small.sgf"}, m_work.Path(), [&](pid_t pid) {
            first = FindProgramWindow(pid);
            if (!first.id.empty() && c.keyboard)
                PressControlKey(first.id, 'q');
            else
                kill(pid, SIGTERM);
            ended = WaitUntilEnded(pid);
            if (!ended)
                kill(pid, SIGKILL);
        });
        ASSERT_FALSE(first.id.empty()) << withFile.err;
        EXPECT_TRUE(ended) << "the program did not quit";
        EXPECT_EQ(withFile.exitCode, 0) << withFile.err;

        ProgramWindow shown;
        std::string title;
        PaneMatch match;
        const ProgramRun restored = RunProgram({}, m_work.Path(), [&](pid_t pid) {
            shown = FindProgramWindow(pid);
            match = MatchBoardPane(shown, data, std::string("program-restored-") + (c.keyboard ? "key" : "signal"));
            title = Output("xwininfo -id " + shown.id + " 2>/dev/null");
            kill(pid, SIGTERM);
        });
        ASSERT_FALSE(shown.id.empty()) << restored.err;
        EXPECT_NE(title.find("\"small.sgf - Mivorel\""), std::string::npos) << title;
        ASSERT_GE(match.different, 0) << "no board found in " << BuildFile("program-restored-*.png");
        EXPECT_LE(match.different, kMostDifferentPixels) << "the restored board differs from its game";
        EXPECT_EQ(restored.exitCode, 0) << restored.err;
    }
}

// Started with a file that is no game record, the program says so before its window shows;
// once the message is closed the window is there without a game, and a file handed over by a
// second start shows its game in the board pane.
TEST_F(ProgramWindowScreenTest, AfterTheMessageOnADamagedFileAHandedOverGameShows)
{
    REQUIRE_DISPLAY();
    ViewData data(19);
    LoadShownNode(data);
    if (HasFatalFailure())
        return;
    std::ofstream(m_work / "damaged.sgf") << "This is not a game record.\n";
    ProgramWindow message;
    int colours = 0;
    ProgramWindow shown;
    bool closed = false;
    std::string titleBefore;
    std::string titleAfter;
    ProgramRun second;
    PaneMatch match;
    const ProgramRun run = RunProgram({"damaged.sgf"}, m_work.Path(), [&](pid_t pid) {
        message = FindProgramDialog(pid, "Mivorel");
        if (!message.id.empty()) {
            // Mapped before painted: pictures until it shows more than one colour, at most thirty.
            for (int attempt = 0; attempt < 30 && colours < 2; ++attempt) {
                if (attempt > 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                Output("import -silent -window " + message.id + " PNG24:" + BuildFile("program-message.png"));
                PixelImage picture;
                std::string error;
                if (ReadPng(BuildFile("program-message.png"), picture, error))
                    colours = Colours(picture);
            }
            closed = CloseProgramWindow(message.id);
            shown = FindProgramWindow(pid);
        }
        if (!shown.id.empty()) {
            titleBefore = Output("xwininfo -id " + shown.id + " 2>/dev/null");
            second = RunProgram({"game.sgf"}, m_work.Path());
            match = MatchBoardPane(shown, data, "program-handed-over");
            titleAfter = Output("xwininfo -id " + shown.id + " 2>/dev/null");
        }
        kill(pid, SIGTERM);
    });
    ASSERT_FALSE(message.id.empty()) << "no message box; " << run.err;
    EXPECT_GE(colours, 2) << "the message box shows nothing in " << BuildFile("program-message.png");
    EXPECT_TRUE(closed);
    ASSERT_FALSE(shown.id.empty()) << "no window after the message; " << run.err;
    EXPECT_NE(titleBefore.find(" \"Mivorel\""), std::string::npos) << titleBefore;
    EXPECT_EQ(second.exitCode, 0) << second.err;
    EXPECT_NE(titleAfter.find("\"game.sgf - Mivorel\""), std::string::npos) << titleAfter;
    ASSERT_GE(match.different, 0) << "no board found in " << BuildFile("program-handed-over.png");
    EXPECT_LE(match.different, kMostDifferentPixels) << "see " << BuildFile("program-handed-over.png");
    EXPECT_EQ(run.exitCode, 0) << run.err;
}

// A second start while the first still shows its message about a damaged file is answered at
// once; the game it hands over opens as soon as the message is closed.
TEST_F(ProgramWindowTest, AGameHandedOverWhileAMessageShowsOpensOnceItIsClosed)
{
    REQUIRE_DISPLAY();
    std::ofstream(m_work / "damaged.sgf") << "This is not a game record.\n";
    ProgramWindow message;
    ProgramRun second;
    bool closed = false;
    ProgramWindow shown;
    std::string title;
    const ProgramRun run = RunProgram({"damaged.sgf"}, m_work.Path(), [&](pid_t pid) {
        message = FindProgramDialog(pid, "Mivorel");
        if (!message.id.empty()) {
            second = RunProgram({"game.sgf"}, m_work.Path());
            closed = CloseProgramWindow(message.id);
            shown = FindProgramWindow(pid);
        }
        // The title names the game once it is open; at most fifty looks.
        for (int attempt = 0; !shown.id.empty() && attempt < 50; ++attempt) {
            if (attempt > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            title = Output("xwininfo -id " + shown.id + " 2>/dev/null");
            if (title.find("\"game.sgf - Mivorel\"") != std::string::npos)
                break;
        }
        kill(pid, SIGTERM);
    });
    ASSERT_FALSE(message.id.empty()) << "no message box; " << run.err;
    EXPECT_EQ(second.exitCode, 0) << "the hand-over was not answered: " << second.err;
    EXPECT_TRUE(closed);
    ASSERT_FALSE(shown.id.empty()) << "no window after the message; " << run.err;
    EXPECT_NE(title.find("\"game.sgf - Mivorel\""), std::string::npos) << title;
    EXPECT_EQ(run.exitCode, 0) << run.err;
}

} // namespace
