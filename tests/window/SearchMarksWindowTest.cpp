// The engine's search marks in the real board pane: what a search hands over from its thread
// shows in the pane as the in-memory view paints the same picture, marks on the board's first
// and last lines stay within the board, and the search's end leaves the game's own picture.

#include "app/window/MainFrame.h"
#include "app/window/PlayerSearchViews.h"
#include "display/ImageBoardView.h"
#include "display/PngFile.h"
#include "display/RecordView.h"
#include "display/window/BoardPane.h"
#include "engine/players/MivorelPlayer.h"
#include "foundation/CellList.h"
#include "RealInputLock.h"
#include "WindowTestSupport.h"

#include <wx/utils.h>

#include <cstdlib>
#include <filesystem>

namespace {

const char* const kSearchMarksGame = "(;GM[1]FF[4]SZ[9]PB[Black]PW[White];B[cc];W[gg];B[gc];W[cg])";

class SearchMarksScreenTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_frame = new MainFrame(wxRect(0, 0, 900, 760), false);
        // The board alone, so that the board pane is large.
        m_frame->Tabs().SetDisplayFlags(m_frame->Ui().GetCurrentTab(), 0x5607);
        m_frame->Show();
        Settle();
        ASSERT_TRUE(m_frame->OpenCommandLineFile(WriteScratchFile("small.sgf", kSearchMarksGame), 0));
        m_frame->RunCommand(4086, false);  // the end of the main line
        Settle();
    }

    BoardPane& Board() { return *m_frame->Board(); }

    // The pane's picture painted by the in-memory view from content, on a board of the game's
    // size.
    PixelImage Painted(const ViewContent& content)
    {
        ViewData copy(9);
        copy.Assign(content);
        const PixelImage& shown = Board().BackBuffer();
        ImageBoardView view(&copy, shown.Width(), shown.Height());
        view.PaintAll();
        return view.Window();
    }

    // How many pixels of the pane's picture, and of the pane as the X server shows it, differ
    // from expected; -1 when no picture could be taken. Another test's window may lie over the
    // pane for a moment: it is raised and taken again, a bounded number of times.
    int ShownDifferences(const PixelImage& expected, const std::string& name)
    {
        BoardPane& board = Board();
        if (!(board.BackBuffer() == expected))
            ADD_FAILURE() << "the pane's picture differs (" << name << ")";
        return WindowTest::ShownDifferences(*m_frame, board,
                                            (std::filesystem::path(MIVOREL_BINARY_DIR) / name).string(),
                                            [&expected] { return expected; }, false);
    }

    bool ShowsLabel(const char* point, const char16_t* text)
    {
        return Board().GetCachedLabel(PointOf(point)) == WideString(text);
    }

    // Go coordinates on the 9x9 board: column letter without I, row counted from the bottom.
    static int PointOf(const char* point)
    {
        const int column = point[0] - 'A' + 1 - (point[0] > 'I' ? 1 : 0);
        return MakePoint(column, 9 - std::atoi(point + 1) + 1);
    }

    static CellList Moves(std::initializer_list<const char*> points, int colour)
    {
        CellList moves;
        for (const char* point : points)
            moves.Append(MakeMove(PointOf(point), colour));
        return moves;
    }
};

TEST_F(SearchMarksScreenTest, MarksOnTheEdgesOfASmallBoardShowAsTheInMemoryViewPaintsThem)
{
    BoardPane& board = Board();
    ASSERT_EQ(board.GetBoardSize(), 9);
    const PixelImage game = Painted(*board.GetHomeContent());
    ASSERT_EQ(ShownDifferences(game, "board-pane-small-game.png"), 0);

    // The engine's thread draws through the hand-over; the GUI thread's event loop applies it.
    PlayerSearchViews views;
    std::unique_ptr<PlayerView> player = views.Maker()(&board);
    ASSERT_TRUE(player);
    SearchDisplay& display = player->Display();
    player->Show(true);
    for (const char* point : {"A1", "B1", "J9"})
        display.OrPointFlags(PointOf(point), Flag1::BlackArea, 0);
    display.MarkBorders(Flag1::BlackArea);
    display.ClearLabels();
    display.LabelPointsWithLetters(Moves({"A9", "J9", "J1", "E1", "J5", "A5"}, WHITE));
    display.LabelSequence(Moves({"E9", "J6", "H1"}, BLACK), 3);
    display.MarkSearchedMove(PointOf("J4"));
    display.Refresh();
    ASSERT_TRUE(WaitFor([&] { return ShowsLabel("A5", u"F"); }));
    EXPECT_EQ(board.GetBoardSize(), 9);
    EXPECT_EQ(ShownDifferences(Painted(*board.GetViewContent()), "board-pane-search-marks.png"), 0);

    // The next decision takes the marks away point by point.
    display.ClearPointFlags(Flag1::BlackArea | Flag1::OutlineWest | Flag1::OutlineEast | Flag1::OutlineNorth |
                                Flag1::OutlineSouth | Flag1::SmallBlack | Flag1::SmallWhite,
                            0);
    display.MarkSearchedMove(PointOf("A2"));
    display.ClearLabels();
    display.LabelPointsWithLetters(Moves({"D4"}, WHITE));
    display.Refresh();
    ASSERT_TRUE(WaitFor([&] { return ShowsLabel("A5", u"") && ShowsLabel("D4", u"A"); }));
    EXPECT_EQ(ShownDifferences(Painted(*board.GetViewContent()), "board-pane-search-next.png"), 0);

    // The search ends: the game's own picture comes back.
    player.reset();
    ASSERT_TRUE(WaitFor([&] { return board.GetViewContent() == board.GetHomeContent(); }));
    EXPECT_EQ(ShownDifferences(game, "board-pane-search-ended.png"), 0);
    EXPECT_TRUE(TakeWxAssertions().empty());
}

} // namespace
