// A search that runs on its own thread draws through the hand-over; the view's thread applies
// what was handed over: the view shows the search's data (the position it showed, with the
// search's letters) only once a drawing is complete, and its own content comes back unchanged
// when the search ends.
#include <atomic>
#include <thread>

#include "DisplayTestSupport.h"
#include "display/ImageBoardView.h"
#include "display/ViewSearchDisplay.h"
#include "foundation/CellList.h"

namespace {

const char* HandOverPosition = R"(
    . . . . . . . . .
    . . . . . . . . .
    . . X O . . . . .
    . X O . O . . . .
    . . X O . . . . .
    . . . . . . . . .
    . . . . . . . . .
    . . . . . . . . .
    . . . . . . . . .
)";

class SearchViewHandOverTest : public DisplayTest
{
protected:
    void SetUp() override
    {
        DisplayTest::SetUp();
        SetPosition(data, HandOverPosition);
        data.SetLabel(At("A9", 9), WideString(u"x"));
        view = std::make_unique<ImageBoardView>(&data, 200, 200);
        view->PaintAll();
    }
    void TearDown() override
    {
        handOver.Withdraw(*view);
        view.reset();
        DisplayTest::TearDown();
    }

    static CellList Moves(std::initializer_list<const char*> points)
    {
        CellList moves;
        for (const char* point : points)
            moves.Append(MakeMove(At(point, 9), WHITE));
        return moves;
    }
    // The search's letters as a decision draws them.
    void DrawLetters(SearchDisplay& display, std::initializer_list<const char*> points)
    {
        display.ClearLabels();
        display.LabelPointsWithLetters(Moves(points));
        display.Refresh();
    }
    std::string CachedLabel(const char* point) const
    {
        return U8String(view->GetCachedLabel(At(point, 9)).Data());
    }

    ViewData data{9};
    std::unique_ptr<ImageBoardView> view;
    int wakes = 0;
    SearchViewHandOver handOver{[this] { ++wakes; }};
};

TEST_F(SearchViewHandOverTest, TheViewShowsTheLettersOnItsPositionAndGetsItsOwnContentBack)
{
    handOver.Show(true);
    handOver.ClearLabels();
    handOver.LabelPointsWithLetters(Moves({"E6", "D5"}));
    EXPECT_EQ(handOver.ApplyTo(*view), SearchViewHandOver::Applied::Drawn);
    EXPECT_EQ(view->GetViewContent(), &handOver.Shown()) << "the search's view is on the board";
    EXPECT_EQ(CachedLabel("E6"), "") << "the letters wait for the drawing's end";

    handOver.Refresh();
    EXPECT_EQ(wakes, 2) << "one wake-up per hand-over not yet taken";
    EXPECT_EQ(handOver.ApplyTo(*view), SearchViewHandOver::Applied::Drawn);
    EXPECT_EQ(CachedLabel("E6"), "A");
    EXPECT_EQ(CachedLabel("D5"), "B");
    EXPECT_EQ(CachedLabel("A9"), "") << "the view's labels go with the search's";
    EXPECT_TRUE(Word1(view->GetCachedFlags(At("C7", 9))) & Flag1::Black) << "the stones stay";
    handOver.Refresh();
    EXPECT_EQ(handOver.ApplyTo(*view), SearchViewHandOver::Applied::Nothing);
    EXPECT_EQ(wakes, 2) << "nothing drawn, nothing to wake for";

    // Meanwhile the view's owner writes the engine's move into its own content.
    data.SetPointFlags(At("E6", 9), MakeFlags(Flag1::White, 0));
    handOver.Show(false);
    EXPECT_EQ(handOver.ApplyTo(*view), SearchViewHandOver::Applied::Restored);
    EXPECT_EQ(view->GetViewContent(), &data);
    EXPECT_EQ(CachedLabel("E6"), "");
    EXPECT_EQ(CachedLabel("A9"), "x");
    EXPECT_TRUE(Word1(view->GetCachedFlags(At("E6", 9))) & Flag1::White) << "the owner's move is kept";
    EXPECT_TRUE(data.GetLabel(At("D5", 9)).IsEmpty()) << "no letter left in the view's own content";
}

TEST_F(SearchViewHandOverTest, EveryDecisionStartsFromThePositionShownThen)
{
    handOver.Show(true);
    DrawLetters(handOver, {"E6", "D5"});
    handOver.MarkSearchedMove(At("F6", 9));
    handOver.Show(false);
    handOver.Show(true);
    DrawLetters(handOver, {"G4"});
    handOver.ApplyTo(*view);
    EXPECT_EQ(view->GetViewContent(), &handOver.Shown());
    EXPECT_EQ(CachedLabel("E6"), "") << "the last decision's letters are gone";
    EXPECT_EQ(CachedLabel("G4"), "A");
    EXPECT_EQ(Word2(view->GetCachedFlags(At("F6", 9))) & Flag2::GreyDot, 0u);

    // A new board drops what was not handed over yet.
    handOver.ClearLabels();
    handOver.LabelPointsWithLetters(Moves({"B2"}));
    handOver.Reset(9);
    handOver.Refresh();
    handOver.ApplyTo(*view);
    EXPECT_EQ(CachedLabel("B2"), "");
    EXPECT_EQ(CachedLabel("G4"), "A");
}

TEST_F(SearchViewHandOverTest, StepsPilingUpPastTheBoundAreDroppedAndTheViewStartsFromItsOwnContent)
{
    handOver.Show(true);
    handOver.ApplyTo(*view);
    handOver.OrPointFlags(At("A1", 9), Flag1::RedDot, 0);
    handOver.Refresh();
    for (size_t i = 0; i < SearchViewHandOver::MAX_STEPS; ++i)
        handOver.MarkSearchedMove(At(i % 2 ? "B1" : "C1", 9));
    DrawLetters(handOver, {"G4"});
    handOver.Show(false);
    handOver.Show(true);
    DrawLetters(handOver, {"H3"});
    EXPECT_EQ(handOver.ApplyTo(*view), SearchViewHandOver::Applied::Restored);
    EXPECT_EQ(view->GetViewContent(), &handOver.Shown());
    EXPECT_EQ(Word1(view->GetCachedFlags(At("A1", 9))) & Flag1::RedDot, 0u) << "the dropped step's mark";
    EXPECT_EQ(CachedLabel("G4"), "");
    EXPECT_EQ(CachedLabel("H3"), "A");
    EXPECT_TRUE(Word1(view->GetCachedFlags(At("C7", 9))) & Flag1::Black);

    // Dropped while hidden: the view stays with its own content.
    handOver.Show(false);
    handOver.ApplyTo(*view);
    for (size_t i = 0; i <= SearchViewHandOver::MAX_STEPS; ++i)
        handOver.MarkSearchedMove(At("B1", 9));
    handOver.Refresh();
    handOver.ApplyTo(*view);
    EXPECT_EQ(view->GetViewContent(), &data);
}

// What the view's window shows after an apply, as a window would: a rectangle that the view
// invalidated is painted again from the view's state.
const PixelImage& AsTheWindowShows(ImageBoardView& view)
{
    if (!view.Invalidated().empty())
    {
        std::unique_ptr<Drawer> drawer(view.GetBitmapDrawer(nullptr));
        view.Paint(*drawer);
    }
    view.ClearRecords();
    return view.Window();
}

// Where a window differs from a fresh painting of content of the same size.
std::string DifferenceFromFreshPainting(const ViewContent& content, const PixelImage& window)
{
    ViewData copy(content.GetBoardSize());
    copy.Assign(content);
    ImageBoardView fresh(&copy, window.Width(), window.Height());
    fresh.PaintAll();
    int count = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < window.Height(); ++y)
    {
        for (int x = 0; x < window.Width(); ++x)
        {
            if (window.At(x, y) == fresh.Window().At(x, y))
                continue;
            if (count++ == 0)
                firstX = x, firstY = y;
        }
    }
    if (count == 0)
        return "";
    return std::to_string(count) + " pixels differ, the first at " + std::to_string(firstX) + "," +
           std::to_string(firstY);
}

// The search's marks on a 9x9 board whose search view was never given the board's size: the
// board keeps its size, the marks on its first and last lines stay inside it, and each
// decision and the search's end leave the window as a fresh painting of what it shows.
TEST_F(SearchViewHandOverTest, MarksOnTheBoardsEdgesLeaveTheWindowAsAFreshPaintingWould)
{
    const PixelImage before = view->Window();
    view->ClearRecords();
    handOver.Show(true);
    handOver.OrPointFlags(At("A1", 9), Flag1::BlackArea, 0);
    handOver.OrPointFlags(At("B1", 9), Flag1::BlackArea, 0);
    handOver.OrPointFlags(At("J9", 9), Flag1::BlackArea, 0);
    handOver.MarkBorders(Flag1::BlackArea);
    DrawLetters(handOver, {"A9", "J9", "J1", "E1", "J5", "A5"});
    CellList sequence;
    for (const char* point : {"E9", "J6", "H1"})
        sequence.Append(MakeMove(At(point, 9), BLACK));
    handOver.LabelSequence(sequence, 3);
    handOver.MarkSearchedMove(At("J4", 9));
    handOver.Refresh();
    ASSERT_EQ(handOver.ApplyTo(*view), SearchViewHandOver::Applied::Drawn);
    EXPECT_EQ(view->GetBoardSize(), 9);
    const PixelRect board = view->GetBoardRect();
    for (const PixelRect& r : view->Drawn())
        EXPECT_TRUE(r.Intersect(board) == r) << "drawn past the board: " << r.left << "," << r.top << " - "
                                              << r.right << "," << r.bottom;
    EXPECT_EQ(DifferenceFromFreshPainting(handOver.Shown(), AsTheWindowShows(*view)), "") << "the marks shown";

    // The next decision clears the marks point by point.
    handOver.ClearPointFlags(Flag1::BlackArea | Flag1::OutlineWest | Flag1::OutlineEast | Flag1::OutlineNorth |
                                 Flag1::OutlineSouth | Flag1::SmallBlack | Flag1::SmallWhite,
                             0);
    handOver.MarkSearchedMove(At("A2", 9));
    DrawLetters(handOver, {"C3"});
    ASSERT_EQ(handOver.ApplyTo(*view), SearchViewHandOver::Applied::Drawn);
    EXPECT_EQ(DifferenceFromFreshPainting(handOver.Shown(), AsTheWindowShows(*view)), "") << "the marks cleared";

    handOver.Show(false);
    ASSERT_EQ(handOver.ApplyTo(*view), SearchViewHandOver::Applied::Restored);
    EXPECT_EQ(DifferenceFromFreshPainting(data, AsTheWindowShows(*view)), "") << "the search's end";
    EXPECT_TRUE(view->Window() == before);
}

// The search draws on its own thread while the view's thread applies: each drawing shows whole
// or not at all, and the search never waits for the view.
TEST_F(SearchViewHandOverTest, ASearchThreadHandsItsDrawingsToTheViewsThread)
{
    constexpr int Drawings = 2000;
    std::atomic<bool> done{false};
    std::atomic<int> wakeCount{0};
    SearchViewHandOver threaded([&wakeCount] { wakeCount.fetch_add(1); });
    std::thread search([&] {
        {
            threaded.Show(true);
            for (int i = 0; i < Drawings; ++i)
            {
                threaded.OrPointFlags(At("A1", 9), Flag1::RedDot, 0);
                if (i % 2)
                    DrawLetters(threaded, {"E6", "D5"});
                else
                    DrawLetters(threaded, {"D5", "E6"});
            }
            threaded.Show(false);
        }
        CellPool::ReleaseAll();
        done = true;
    });
    int applied = 0;
    bool whole = true;
    for (;;)
    {
        const bool finished = done.load();
        if (threaded.ApplyTo(*view) != SearchViewHandOver::Applied::Nothing)
            ++applied;
        if (view->GetViewContent() == &threaded.Shown())
        {
            const std::string e6 = CachedLabel("E6"), d5 = CachedLabel("D5");
            whole = whole && ((e6 == "A" && d5 == "B") || (e6 == "B" && d5 == "A") || (e6.empty() && d5.empty()));
        }
        if (finished)
            break;
        std::this_thread::yield();
    }
    search.join();
    threaded.Withdraw(*view);
    EXPECT_TRUE(whole) << "a drawing was shown half done";
    EXPECT_GE(applied, 1);
    EXPECT_LE(wakeCount.load(), applied + 1) << "wake-ups come once per hand-over not yet taken";
    EXPECT_EQ(view->GetViewContent(), &data);
    EXPECT_EQ(CachedLabel("A9"), "x");
    EXPECT_EQ(Word1(view->GetCachedFlags(At("A1", 9))) & Flag1::RedDot, 0u);
}

} // namespace
