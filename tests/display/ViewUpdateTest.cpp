// Updates of a laid-out view: exactly the points whose flags, label or value changed are
// redrawn, as the rectangles drawn on the window show.
#include <set>
#include <thread>

#include "DisplayTestSupport.h"
#include "display/ImageBoardView.h"

namespace {

const char* Position = R"(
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

class ViewUpdateTest : public DisplayTest
{
protected:
    void SetUp() override
    {
        DisplayTest::SetUp();
        SetPosition(data, Position);
    }

    std::unique_ptr<ImageBoardView> PaintedView()
    {
        auto view = std::make_unique<ImageBoardView>(&data, 200, 200);
        view->PaintAll();
        view->ClearRecords();
        return view;
    }

    // The points whose whole cell was drawn; every drawn rectangle must lie in the cell of
    // such a point (widened by the margin line at the board's edge).
    static std::set<int> RedrawnPoints(const ImageBoardView& view)
    {
        std::set<int> points;
        for (const PixelRect& r : view.Drawn())
        {
            bool inside = false;
            for (int p = 1; p <= MAX_POINT; ++p)
            {
                if (!IsOnBoardOfSize(p, view.GetBoardSize()))
                    continue;
                PixelRect cell;
                view.GetPointRect(p, cell);
                const PixelRect exact{cell.left, cell.top, cell.right + 1, cell.bottom + 1};
                if (r == exact)
                    points.insert(p);
                if (r.Intersect(exact.Inflated(view.GetLineWidth())) == r)
                    inside = true;
            }
            EXPECT_TRUE(inside) << "drawn outside any cell: " << r.left << "," << r.top << " - " << r.right << ","
                                << r.bottom;
        }
        return points;
    }

    ViewData data{9};
};

TEST_F(ViewUpdateTest, UpdateBeforeTheFirstLayoutCopiesAndDrawsNothing)
{
    ImageBoardView view(&data, 200, 200);
    data.SetLabel(At("E5", 9), WideString(u"A"));
    view.Update();
    EXPECT_TRUE(view.Drawn().empty());
    EXPECT_TRUE(view.GetCachedLabel(At("E5", 9)) == WideString(u"A"));
}

TEST_F(ViewUpdateTest, OneChangedLabelRedrawsExactlyThatPointOnce)
{
    auto view = PaintedView();
    const int p = At("E5", 9);
    data.SetLabel(p, WideString(u"B"));
    view->Update();
    EXPECT_EQ(RedrawnPoints(*view), std::set<int>{p});
    EXPECT_EQ(view->Drawn().size(), 1u);

    view->ClearRecords();
    view->Update();
    EXPECT_TRUE(view->Drawn().empty());

    // Removing it again is a change as well; so is a shade value.
    data.SetLabel(p, WideString());
    data.SetPointValue(At("A1", 9), 3);
    view->Update();
    EXPECT_EQ(RedrawnPoints(*view), (std::set<int>{p, At("A1", 9)}));
}

TEST_F(ViewUpdateTest, APlayedMoveRedrawsTheChangedPointsAndTheirShadows)
{
    // Black captures the white stone at C6 by playing at D6.
    const int move = At("D6", 9), captured = At("C6", 9);
    for (int quality : {0, 2})
    {
        SCOPED_TRACE(quality);
        SetOption(Opt::StoneQuality, quality);
        SetPosition(data, Position);
        auto view = PaintedView();
        data.ClearFlags(move, Flag1::Empty, 0);
        data.SetFlags(move, Flag1::Black, 0);
        data.ClearFlags(captured, Flag1::White, 0);
        data.SetFlags(captured, Flag1::Empty, 0);
        view->Update();
        std::set<int> expected{move, captured};
        if (quality != 0)
        {
            // The shadows of a stone fall on the points right of it and below it: they
            // appear right of and below the move and go from below the captured stone.
            expected.insert({move + 1, move + 20, captured + 20});
        }
        EXPECT_EQ(RedrawnPoints(*view), expected);
        view->ClearRecords();
        view->Update();
        EXPECT_TRUE(view->Drawn().empty());
    }
}

TEST_F(ViewUpdateTest, AShortenedLabelIsNotRedrawnByEveryUpdate)
{
    auto view = PaintedView();
    const int p = At("C3", 9);
    data.SetLabel(p, WideString(u"a label far too wide"));
    view->Update();
    EXPECT_TRUE(view->HasToolTip(p));
    view->ClearRecords();
    view->Update();
    EXPECT_TRUE(view->Drawn().empty());
    EXPECT_TRUE(view->HasToolTip(p));
}

TEST_F(ViewUpdateTest, ShowingCoordinatesLaysOutAgainAndRedrawsEveryPoint)
{
    auto view = PaintedView();
    const int cellBefore = view->GetCell();
    SetOption(Opt::ShowCoordSystem, 1);
    view->Update();
    ASSERT_FALSE(view->Invalidated().empty());
    EXPECT_EQ(view->Invalidated().front(), view->WindowRect());
    EXPECT_LT(view->GetCell(), cellBefore);
    EXPECT_EQ(RedrawnPoints(*view).size(), 81u);
}

TEST_F(ViewUpdateTest, ANewPointMapRedrawsEveryPointTurned)
{
    auto view = PaintedView();
    data.SetPointMap2(PointMap::OfSymmetry(2, 9));
    view->Update();
    EXPECT_EQ(view->GetDisplaySymmetry(), 2);
    EXPECT_EQ(RedrawnPoints(*view).size(), 81u);
    EXPECT_EQ(view->ToDisplayPoint(MakePoint(1, 1)), MakePoint(9, 1));
}

TEST_F(ViewUpdateTest, NewContentStartsAsACopyOfWhatTheViewShows)
{
    data.SetLabel(At("C7", 9), WideString(u"*A:why"));
    data.SetCaption(WideString(u"caption"));
    data.SetPointMap2(PointMap::OfSymmetry(5, 9));
    data.PointSetRef().Add(At("D6", 9));
    auto view = PaintedView();

    ViewData engine(9);
    EXPECT_EQ(view->SetViewContent(&engine), &data);
    EXPECT_EQ(data.GetView(), nullptr);
    EXPECT_EQ(engine.GetView(), view.get());
    for (int p = 0; p < POINT_ARRAY_SIZE; ++p)
    {
        EXPECT_EQ(engine.GetPointFlags(p), view->GetCachedFlags(p)) << p;
        EXPECT_TRUE(engine.GetLabel(p) == view->GetCachedLabel(p)) << p;
    }
    EXPECT_TRUE(engine.GetCaption() == view->GetCachedCaption());
    EXPECT_TRUE(engine.GetShownRect() == view->GetShownRect());
    EXPECT_EQ(engine.GetPointMap2(), view->GetPointMap2());
    EXPECT_TRUE(engine.GetPointSet() == view->GetPointSet());
    EXPECT_EQ(engine.UsedLetters(), uint64_t{1}); // the 'A' of the copied label

    // Nothing changed by the swap itself; the engine's own marks show at the next update.
    view->Update();
    EXPECT_TRUE(view->Drawn().empty());
    engine.SetFlags(At("E5", 9), Flag1::GreenDot, 0);
    engine.Refresh();
    EXPECT_EQ(RedrawnPoints(*view), std::set<int>{At("E5", 9)});
    view.reset(); // a view needs the content it shows until it goes
}

TEST_F(ViewUpdateTest, ShadowBitsFollowTheStoneQualityAndTheDisplayedNeighbours)
{
    const int right = At("D6", 9); // right of the white stone at C6
    const uint64_t fromLeft = MakeFlags(0, Flag2::ShadowFromLeft), fromAbove = MakeFlags(0, Flag2::ShadowFromAbove);
    ImageBoardView view(&data, 200, 200);
    EXPECT_EQ(view.ApplyShadowBits(right, 0) & fromLeft, fromLeft);
    EXPECT_EQ(view.ApplyShadowBits(At("C5", 9), 0) & fromAbove, fromAbove); // below C6
    SetOption(Opt::StoneQuality, 0);
    EXPECT_EQ(view.ApplyShadowBits(right, fromLeft | fromAbove), 0u);
}

TEST_F(ViewUpdateTest, PointSetMembershipGoesThroughBothMaps)
{
    const int p = At("B2", 9);
    data.PointSetRef().Add(p);
    auto view = PaintedView();
    EXPECT_TRUE(Word2(view->GetCachedFlags(p)) & Flag2::InPointSet);
    int marked = 0;
    for (int q = 1; q <= MAX_POINT; ++q)
        marked += (Word2(view->GetCachedFlags(q)) & Flag2::InPointSet) != 0;
    EXPECT_EQ(marked, 1);

    // The set given in a mirrored frame marks the mirrored point of the shown board.
    data.SetPointMap(PointMap::OfSymmetry(2, 9));
    view->Update();
    EXPECT_FALSE(Word2(view->GetCachedFlags(p)) & Flag2::InPointSet);
    EXPECT_TRUE(Word2(view->GetCachedFlags(At("H2", 9))) & Flag2::InPointSet);
}

} // namespace

namespace {

// A worker shows its own data in the view while the GUI thread keeps painting; when the
// worker puts the home content back, the view shows the worker's last picture and the home
// content has become a copy of it.
TEST_F(ViewUpdateTest, AWorkerShowsItsOwnContentWhileTheWindowPaints)
{
    auto view = PaintedView();
    ViewData engine(9);
    const int p = At("G3", 9);
    std::thread worker([&] {
        ViewContent* home = view->SetViewContent(&engine);
        for (int i = 0; i < 200; ++i)
        {
            {
                auto lock = view->LockContent();
                engine.SetLabel(p, WideString(i % 2 == 0 ? u"A" : u"B"));
                engine.SetFlags(At("A1", 9), Flag1::RedDot, 0);
            }
            engine.Refresh();
        }
        view->SetViewContent(home);
    });
    std::unique_ptr<Drawer> drawer(view->GetBitmapDrawer(nullptr));
    for (int i = 0; i < 50; ++i)
        view->Paint(*drawer);
    worker.join();

    EXPECT_EQ(view->GetViewContent(), &data);
    EXPECT_EQ(data.GetView(), view.get());
    EXPECT_EQ(engine.GetView(), nullptr);
    EXPECT_TRUE(view->GetCachedLabel(p) == WideString(u"B"));
    EXPECT_TRUE(data.GetLabel(p) == WideString(u"B"));
    view->ClearRecords();
    view->Update();
    EXPECT_TRUE(view->Drawn().empty());
}

} // namespace

namespace {

TEST_F(ViewUpdateTest, AContentOutlivingItsViewNoLongerCallsIt)
{
    {
        auto view = PaintedView();
        EXPECT_EQ(data.GetView(), view.get());
    }
    EXPECT_EQ(data.GetView(), nullptr);
    data.SetLabel(At("E5", 9), WideString(u"A"));
    data.Refresh(); // would reach the destroyed view
}

} // namespace
