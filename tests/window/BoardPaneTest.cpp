// The board pane of the real window: what it shows equals the in-memory rendering of the same
// node, and a move redraws only the points that changed.

#include "app/GoInit.h"
#include "app/CommandIds.h"
#include "app/window/MainFrame.h"
#include "display/Colors.h"
#include "display/ImageBoardView.h"
#include "display/InfoTree.h"
#include "display/PngFile.h"
#include "display/RecordView.h"
#include "display/window/BoardPane.h"
#include "display/window/GameTreePane.h"
#include "display/window/ScorePane.h"
#include "platform/gui/ToolStrip.h"
#include "foundation/Failure.h"
#include "foundation/Options.h"
#include "platform/SettingsStore.h"
#include "tests/platform/TemporaryFolders.h"
#include "RealInputLock.h"
#include "WindowTestSupport.h"

#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <filesystem>
#include <functional>
#include <fstream>

namespace {

const char* const kGame =
    "(;GM[1]FF[4]SZ[19]PB[Shusaku]PW[Genan];B[pd];W[dp];B[qp];W[dd];B[fq];W[cn];B[jp];W[pj];B[qh]"
    ";W[nq]C[The last move.]TR[pd]SQ[dp]LB[qp:A])";

constexpr uint64_t kBoardAlone = 0x5607;

class BoardPaneTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_frame = new MainFrame(wxRect(0, 0, 900, 760), false);
        // The board with its rows alone, so that the board pane is large and each test shows the
        // panes it needs.
        m_frame->Tabs().SetDisplayFlags(m_frame->Ui().GetCurrentTab(), kBoardAlone);
        m_frame->Show();
        Settle();
        ASSERT_TRUE(m_frame->OpenCommandLineFile(WriteScratchFile("game.sgf", kGame), 0));
        m_frame->RunCommand(4086, false);  // the end of the main line
        Settle();
    }

    // The same node drawn by the in-memory view at the pane's size.
    PixelImage Expected()
    {
        ViewData data(19);
        LoadRecordDisplay(data, m_frame->Ui().Record().DisplayData());
        const PixelImage& shown = m_frame->Board()->BackBuffer();
        ImageBoardView view(&data, shown.Width(), shown.Height());
        view.PaintAll();
        return view.Window();
    }

    // How many pixels of the pane on the screen differ from the in-memory view at the pane's size.
    int ShownDifferences(const std::string& name)
    {
        return WindowTest::ShownDifferences(*m_frame, *m_frame->Board(),
                                            (std::filesystem::path(MIVOREL_BINARY_DIR) / name).string(),
                                            [this] { return Expected(); }, true);
    }

};

// The tests of the fixture whose pictures are read from the screen and checked: another
// test's window would be in the picture, so they run alone on the display (scripts/run-tests).
class BoardPaneScreenTest : public BoardPaneTest
{
};

TEST_F(BoardPaneScreenTest, TheWindowShowsTheSamePixelsAsTheInMemoryView)
{
    BoardPane& board = *m_frame->Board();
    ASSERT_FALSE(board.BackBuffer().IsEmpty());
    const PixelImage expected = Expected();
    EXPECT_TRUE(board.BackBuffer() == expected);

    // Stones, marks, grid and coordinates are drawn by the same code: no pixel differs.
    EXPECT_EQ(ShownDifferences("board-pane.png"), 0);
}

// Each change of layout draws the whole pane anew: the coordinates around the board when they
// are switched on, and nothing of the former board at the edges after it moved or shrank.
TEST_F(BoardPaneScreenTest, EveryChangeOfLayoutRepaintsTheWholePane)
{
    BoardPane& board = *m_frame->Board();
    const std::string small = m_xdg.Root() + "/small.sgf";
    std::ofstream(small) << "(;GM[1]FF[4]SZ[9]PB[Kato]PW[Sato];B[cc];W[gg];B[gc];W[cg])";
    const struct
    {
        const char* change;
        std::function<void()> apply;
        bool coordinates;
    } changes[] = {
        {"coordinates on", [&] { m_frame->RunCommand(4146, false); }, true},
        {"coordinates off", [&] { m_frame->RunCommand(4146, false); }, false},
        {"coordinates on again", [&] { m_frame->RunCommand(4146, false); }, true},
        {"a 9x9 game", [&] { ASSERT_TRUE(m_frame->OpenCommandLineFile(small, 0)); }, true},
        {"the 19x19 game again", [&] { ASSERT_TRUE(m_frame->OpenCommandLineFile(m_xdg.Root() + "/game.sgf", 0)); },
         true},
        {"coordinates off on 19x19", [&] { m_frame->RunCommand(4146, false); }, false},
        {"a 9x9 game without coordinates", [&] { ASSERT_TRUE(m_frame->OpenCommandLineFile(small, 0)); }, false},
        {"a smaller window",
         [&] {
             // The X server resizes the window when it gets to it; the pane's new size is
             // waited for, a bounded number of times.
             const int before = board.BackBuffer().Width();
             m_frame->SetSize(wxSize(760, 620));
             for (int round = 0; round < 100 && board.BackBuffer().Width() == before; ++round) {
                 Settle();
                 if (board.BackBuffer().Width() == before)
                     wxMilliSleep(20);
             }
             ASSERT_LT(board.BackBuffer().Width(), before);
         },
         false},
        {"coordinates on in the smaller window", [&] { m_frame->RunCommand(4146, false); }, true},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.change);
        c.apply();
        Settle();
        EXPECT_EQ(GetOption(Opt::ShowCoordSystem) != 0, c.coordinates);
        const PixelImage expected = Expected();
        EXPECT_TRUE(board.BackBuffer() == expected);
        // The first picture with coordinates is kept as board-pane-coordinates.png.
        const bool kept = &c == &changes[0];
        EXPECT_EQ(ShownDifferences(kept ? "board-pane-coordinates.png" : "board-pane-layout.png"), 0);
    }
}

TEST_F(BoardPaneScreenTest, OneMoveRedrawsOnlyThePointsThatChanged)
{
    BoardPane& board = *m_frame->Board();
    const PixelImage before = board.BackBuffer();
    m_frame->RunCommand(4089, false);  // one move back
    Settle();
    const std::vector<PixelRect>& redrawn = board.LastRedrawn();
    ASSERT_FALSE(redrawn.empty());
    long area = 0;
    for (const PixelRect& r : redrawn)
        area += static_cast<long>(r.right - r.left) * (r.bottom - r.top);
    const long whole = static_cast<long>(before.Width()) * before.Height();
    // The removed stone and the marks of the last move, not the board.
    EXPECT_LT(area * 20, whole);
    const PixelImage expected = Expected();
    EXPECT_TRUE(board.BackBuffer() == expected);
    EXPECT_FALSE(board.BackBuffer() == before);
    // The window shows the move too when the whole pane is painted again afterwards.
    EXPECT_EQ(ShownDifferences("board-pane-move.png"), 0);

    // Many moves, and the window still shows the node they reach.
    for (int step = 0; step < 8; ++step)
        m_frame->RunCommand(4089, false);
    Settle();
    EXPECT_EQ(ShownDifferences("board-pane-moves.png"), 0);
}

TEST_F(BoardPaneTest, ToolButtonsFollowTheCommandStates)
{
    ToolStrip& navigation = *m_frame->Toolbar(9);
    // At the end of the game: forward steps greyed, backward ones not.
    m_frame->UpdateUIState();
    EXPECT_TRUE(navigation.FindButton(4089)->enabled);
    EXPECT_FALSE(navigation.FindButton(4090)->enabled);
    m_frame->RunCommand(4087, false);  // the start of the game
    Settle();
    EXPECT_FALSE(navigation.FindButton(4089)->enabled);
    EXPECT_TRUE(navigation.FindButton(4090)->enabled);

    // A pane toggle is ticked while its pane shows.
    ToolStrip& panes = *m_frame->Toolbar(15);
    EXPECT_FALSE(panes.FindButton(4556)->checked);
    m_frame->RunCommand(4556, false);
    Settle();
    EXPECT_TRUE(panes.FindButton(4556)->checked);
}

TEST_F(BoardPaneTest, TheStatePassTicksMenusAndWritesTheTitleMenuTextsAndFields)
{
    m_frame->UpdateUIState();
    EXPECT_EQ(m_frame->GetTitle(), "game.sgf - Mivorel");
    m_frame->Ui().SetFileModified(true);
    m_frame->UpdateUIState();
    EXPECT_EQ(m_frame->GetTitle(), "game.sgf* - Mivorel");

    // A pane toggle of the View menu is ticked while its pane shows; Open stays enabled.
    wxMenuBar& bar = *m_frame->GetMenuBar();
    wxMenuItem* comment = bar.FindItem(4556);
    ASSERT_NE(comment, nullptr);
    ASSERT_TRUE(comment->IsCheckable());
    m_frame->ApplyMenuStates(*comment->GetMenu());
    EXPECT_FALSE(comment->IsChecked());
    m_frame->RunCommand(4556, false);
    m_frame->ApplyMenuStates(*comment->GetMenu());
    EXPECT_TRUE(comment->IsChecked());
    m_frame->ApplyMenuStates(*bar.FindItem(4910)->GetMenu());
    EXPECT_TRUE(bar.FindItem(4910)->IsEnabled());

    // The Delete entry names what the node holds; the fields show the players and hide the
    // captures while there are none.
    m_frame->UpdateUIState();
    EXPECT_EQ(bar.FindItem(4073)->GetItemLabelText(), "Delete Move");
    ToolStrip* black = nullptr;
    for (int band = 1; band <= 26; ++band)
        if (m_frame->Toolbar(band) && m_frame->Toolbar(band)->FindButton(4147))
            black = m_frame->Toolbar(band);
    ASSERT_NE(black, nullptr);
    EXPECT_NE(black->FindButton(4147)->text.Find("Shusaku"), wxNOT_FOUND);
    for (int band = 1; band <= 26; ++band) {
        if (ToolStrip* strip = m_frame->Toolbar(band); strip && strip->FindButton(4607)) {
            EXPECT_FALSE(strip->FindButton(4607)->visible);
        }
    }

    // Without a game, a translation tab names its translation file.
    const int translation = m_frame->Tabs().AddTranslationTab(&m_frame->Ui());
    ASSERT_GE(translation, 0);
    static_cast<TranslationTab*>(m_frame->Tabs().Tab(translation))->SetFileName(WideString(u"German.tmx"));
    m_frame->Ui().SwitchGamesTab(translation);
    ASSERT_FALSE(m_frame->Ui().GetCurrentGame());
    m_frame->UpdateUIState();
    EXPECT_EQ(m_frame->GetTitle(), "German.tmx - Mivorel");

    // On a server tab the entry of its default server is ticked, no other; the slots without
    // a server (all but the two the program comes with and the 3 set here) cannot be chosen.
    SetServerEntry(3, WideString(u"Club"), WideString(u"go.example.org"), WideString(u"6969"), WideString(),
                   WideString(), WideString(), WideString(), false);
    const int server = m_frame->Tabs().FindTabOfKind(TabKind::Server);
    ASSERT_GE(server, 0);
    static_cast<ServerGamesTab*>(m_frame->Tabs().Tab(server))->serverEntry = 2;
    m_frame->Ui().SwitchGamesTab(server);
    for (int id = 4630; id <= 4639; ++id) {
        bool enabled = false, checked = false;
        m_frame->CommandState(id, enabled, checked);
        EXPECT_EQ(checked, id == 4632) << id;
        EXPECT_EQ(enabled, id <= 4631 || id == 4633) << id;
    }
}

TEST_F(BoardPaneTest, StateButtonsShowTheirStatesPictureAndTheModesTexts)
{
    ToolStrip* view = nullptr;
    ToolStrip* moves = nullptr;
    for (int band = 1; band <= 26; ++band) {
        if (ToolStrip* strip = m_frame->Toolbar(band); strip && strip->FindButton(4142))
            view = strip;
        if (ToolStrip* strip = m_frame->Toolbar(band); strip && strip->FindButton(4173))
            moves = strip;
    }
    ASSERT_NE(view, nullptr);
    ASSERT_NE(moves, nullptr);
    const int numbers = GetOption(Opt::MoveNumbersToShow);
    SetOption(Opt::MoveNumbersToShow, 1);
    m_frame->UpdateUIState();
    const int one = view->FindButton(4142)->image;
    SetOption(Opt::MoveNumbersToShow, 3);
    m_frame->UpdateUIState();
    const int three = view->FindButton(4142)->image;
    EXPECT_NE(one, three);
    // A state shown before keeps its picture.
    SetOption(Opt::MoveNumbersToShow, 1);
    m_frame->UpdateUIState();
    EXPECT_EQ(view->FindButton(4142)->image, one);
    SetOption(Opt::MoveNumbersToShow, numbers);

    // The move-number field at the end of the game, and in the diagram a node starts.
    m_frame->UpdateUIState();
    EXPECT_EQ(moves->FindButton(4173)->text, "10");
}

TEST_F(BoardPaneTest, DraggingASplitterResizesThePanesWithinTheirLimitsAndKeepsTheSizes)
{
    m_frame->RunCommand(4556, false);  // the comment pane, below the board
    Settle();
    wxWindow& board = *m_frame->PaneWindow(Pane::Board);
    const int height = board.GetSize().GetHeight();
    m_frame->OnSplitterDrag(Pane::Comment, -60);
    Settle();
    EXPECT_EQ(board.GetSize().GetHeight(), height - 60);
    EXPECT_EQ(m_frame->Tabs().Sizes(0).boardHeight, height - 60);
    // Far beyond the limit the board keeps its minimum.
    m_frame->OnSplitterDrag(Pane::Comment, -5000);
    Settle();
    EXPECT_EQ(board.GetSize().GetHeight(), 80);
    // The main splitter moves the side column.
    m_frame->RunCommand(4546, false);  // the games list makes a side column
    Settle();
    const int side = m_frame->Tabs().Sizes(0).sideWidth;
    m_frame->OnSplitterDrag(Pane::Count, 40);
    Settle();
    EXPECT_EQ(m_frame->Tabs().Sizes(0).sideWidth, side + 40);
    EXPECT_EQ(m_frame->PaneWindow(Pane::Games)->GetSize().GetWidth(), side + 40);
}

TEST_F(BoardPaneTest, TheCommentAndScorePanesFollowNavigation)
{
    m_frame->RunCommand(4556, false);  // show the comment pane
    Settle();
    auto* comment = dynamic_cast<wxTextCtrl*>(m_frame->PaneWindow(Pane::Comment));
    ASSERT_NE(comment, nullptr);
    EXPECT_TRUE(comment->IsShown());
    EXPECT_EQ(comment->GetValue(), "The last move.");
    auto* scores = dynamic_cast<ScorePane*>(m_frame->PaneWindow(Pane::ScoreGraph));
    ASSERT_NE(scores, nullptr);
    const int marker = scores->MarkerMove();
    m_frame->RunCommand(4089, false);
    Settle();
    EXPECT_EQ(comment->GetValue(), "");
    EXPECT_NE(scores->MarkerMove(), marker);
}

class EmptyBoardPaneScreenTest : public MainWindowTest
{
};

// With no game open the record shows no point: the board pane is the window's colour with the
// caption, as the in-memory view draws it, not a wooden board without lines.
TEST_F(EmptyBoardPaneScreenTest, WithNoGameOpenTheBoardIsNoWoodenBoardWithoutLines)
{
    m_frame = new MainFrame(wxRect(0, 0, 900, 760), false);
    m_frame->Tabs().SetDisplayFlags(m_frame->Ui().GetCurrentTab(), kBoardAlone);
    m_frame->Show();
    Settle();
    ASSERT_FALSE(m_frame->Ui().GetCurrentGame());
    BoardPane& board = *m_frame->Board();
    const PixelImage& shown = board.BackBuffer();
    ASSERT_FALSE(shown.IsEmpty());

    const RGBValue wood = ColorCodeToRGB(ColorCode::Board, false, false);
    const uint32_t woodPixel = MakePixel(RedOf(wood), GreenOf(wood), BlueOf(wood)) & 0xFFFFFF;
    int woodPixels = 0;
    for (int y = 0; y < shown.Height(); ++y)
        for (int x = 0; x < shown.Width(); ++x)
            woodPixels += (shown.At(x, y) & 0xFFFFFF) == woodPixel ? 1 : 0;
    EXPECT_EQ(woodPixels, 0);
    const RGBValue window = ColorCodeToRGB(ColorCode::Window, false, false);
    EXPECT_EQ(shown.At(shown.Width() / 2, shown.Height() / 2) & 0xFFFFFF,
              MakePixel(RedOf(window), GreenOf(window), BlueOf(window)) & 0xFFFFFF)
        << "the middle of the pane, where the board's centre point would be";

    ViewData data(19);
    LoadRecordDisplay(data, m_frame->Ui().Record().DisplayData());
    ImageBoardView view(&data, shown.Width(), shown.Height());
    view.PaintAll();
    EXPECT_TRUE(shown == view.Window());
    const std::string shot = (std::filesystem::path(MIVOREL_BINARY_DIR) / "board-pane-no-game.png").string();
    EXPECT_EQ(WindowTest::ShownDifferences(*m_frame, board, shot, [&shown] { return shown; }, true), 0);
    EXPECT_TRUE(TakeWxAssertions().empty());
}

// A game left without a word to the views (the record leaves it when another tab becomes
// current, or when its file closes) leaves no picture of it behind: the board shows no game,
// and no coordinates around a board that is not there, also with the Tools pane beside it; the
// move tree shows no game either. The game's tab shows it again with its coordinates.
TEST_F(EmptyBoardPaneScreenTest, LeavingTheGameLeavesNoPictureOfItNorCoordinatesAroundNothing)
{
    SetOption(Opt::ShowCoordSystem, 1);
    m_frame = new MainFrame(wxRect(0, 0, 1000, 760), false);
    const int games = m_frame->Ui().GetCurrentTab();
    m_frame->Tabs().SetDisplayFlags(games, kBoardAlone | (uint64_t{1} << Pane::MoveTree));
    m_frame->Show();
    Settle();
    ASSERT_TRUE(m_frame->OpenCommandLineFile(WriteScratchFile("game.sgf", kGame), 0));
    Settle();
    BoardPane& board = *m_frame->Board();
    const RGBValue window = ColorCodeToRGB(ColorCode::Window, false, false);
    const uint32_t windowPixel = MakePixel(RedOf(window), GreenOf(window), BlueOf(window)) & 0xFFFFFF;
    // Pixels of the pane that are not the window's colour: the board, its coordinates.
    auto drawn = [&] {
        const PixelImage& shown = board.BackBuffer();
        int count = 0;
        for (int y = 0; y < shown.Height(); ++y)
            for (int x = 0; x < shown.Width(); ++x)
                count += (shown.At(x, y) & 0xFFFFFF) != windowPixel ? 1 : 0;
        return count;
    };
    auto expected = [&] {
        ViewData data(19);
        LoadRecordDisplay(data, m_frame->Ui().Record().DisplayData());
        const PixelImage& shown = board.BackBuffer();
        ImageBoardView view(&data, shown.Width(), shown.Height());
        view.PaintAll();
        return view.Window();
    };
    auto treeItems = [&] {
        GameTreePane* tree = m_frame->GameTree();
        return tree && tree->Top() ? tree->Top()->ChildCount() : -1;
    };
    ASSERT_GT(drawn(), 0);
    ASSERT_GT(treeItems(), 0);

    struct Case
    {
        const char* what;
        std::function<void()> leave;
        const char* picture;
    };
    const Case cases[] = {
        {"a tab without games with Tools shown",
         [&] {
             const int tourney = m_frame->Tabs().AddTourneyTab(&m_frame->Ui());
             ASSERT_GE(tourney, 0);
             m_frame->Tabs().SetDisplayFlags(tourney, kBoardAlone | (uint64_t{1} << Pane::MoveTree) |
                                                          (uint64_t{1} << Pane::Tools));
             ASSERT_TRUE(m_frame->Ui().SwitchGamesTab(tourney));
         },
         "board-pane-tab-without-games.png"},
        {"the file closed",
         [&] {
             ASSERT_TRUE(m_frame->Ui().SwitchGamesTab(games));
             Settle();
             ASSERT_TRUE(m_frame->Ui().GetCurrentGame());
             ASSERT_TRUE(m_frame->RunCommand(CommandId::CloseFile, false));
         },
         "board-pane-file-closed.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.leave();
        if (HasFatalFailure())
            return;
        Settle();
        ASSERT_FALSE(m_frame->Ui().GetCurrentGame());
        EXPECT_EQ(drawn(), 0) << "the pane is the window's colour: no stones, no wood, no coordinates";
        EXPECT_EQ(treeItems(), 0) << "the move tree holds no game";
        const std::string shot = (std::filesystem::path(MIVOREL_BINARY_DIR) / c.picture).string();
        EXPECT_EQ(WindowTest::ShownDifferences(*m_frame, board, shot, expected, true), 0);
        EXPECT_TRUE(Screenshot(*m_frame, shot));
    }

    // A game again: the board comes back with its coordinates.
    ASSERT_TRUE(m_frame->OpenCommandLineFile(WriteScratchFile("again.sgf", kGame), 0));
    Settle();
    ASSERT_TRUE(m_frame->Ui().GetCurrentGame());
    EXPECT_GT(drawn(), 0);
    EXPECT_EQ(WindowTest::ShownDifferences(*m_frame, board,
                                           (std::filesystem::path(MIVOREL_BINARY_DIR) / "board-pane-game-again.png").string(),
                                           expected, true),
              0)
        << "the board and its coordinates, as the in-memory view draws them";
    EXPECT_TRUE(TakeWxAssertions().empty());
}

} // namespace
