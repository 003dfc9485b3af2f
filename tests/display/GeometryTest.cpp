// Point maps, display symmetries, the view's layout and its pixel geometry.
#include "DisplayTestSupport.h"
#include "display/ImageBoardView.h"
#include "display/SoftwareDrawer.h"

namespace {

using GeometryTest = DisplayTest;

TEST_F(GeometryTest, LocalCoordinatesOfTheIdentityAndAQuarterTurn)
{
    const PointMap identity;
    for (int p : {MakePoint(1, 1), MakePoint(19, 1), MakePoint(7, 12), MakePoint(19, 19)})
    {
        EXPECT_EQ(identity.LocalX(p), PointColumn(p) - 1);
        EXPECT_EQ(identity.LocalY(p), PointRow(p) - 1);
    }
    // Points are numbered in rows of 20, so MakePoint(19, 19) is 18 * 20 + 19 = 379. Symmetry 7
    // starts there; a local column goes back one row (-20) and a local row goes back one column
    // (-1). Point 1 is 379 - 18 * 20 - 18 * 1, hence local (18, 18).
    const PointMap seven = PointMap::OfSymmetry(7, 19);
    EXPECT_EQ(seven.Origin(), 21 * 19 - 20);
    EXPECT_EQ(seven.ColumnStep(), -20);
    EXPECT_EQ(seven.RowStep(), -1);
    EXPECT_EQ(seven.LocalX(1), 18);
    EXPECT_EQ(seven.LocalY(1), 18);
    // Every point is the origin plus its local coordinates along the steps.
    for (int s = 0; s < 8; ++s)
    {
        const PointMap map = PointMap::OfSymmetry(s, 13);
        for (int p = 1; p <= MAX_POINT; ++p)
        {
            // The numbers up to MAX_POINT include ones outside a 13 x 13 board; the equation is
            // checked for the board's own points only.
            if (!IsOnBoardOfSize(p, 13))
                continue;
            ASSERT_EQ(map.Origin() + map.LocalX(p) * map.ColumnStep() + map.LocalY(p) * map.RowStep(), p) << s;
        }
    }
}

TEST_F(GeometryTest, SymmetryIndexesAndInverses)
{
    // Indexes 8 to 15 are the eight symmetries again with the colours swapped.
    for (int s = 0; s < 16; ++s)
        EXPECT_EQ(PointMap::OfSymmetry(s, 19).SymmetryIndex(), s);
    // Both steps are 1, so columns and rows would run along the same line. No symmetry does that,
    // hence -1.
    PointMap odd;
    odd.Set(1, 1, 1, false);
    EXPECT_EQ(odd.SymmetryIndex(), -1);
    // The quarter turns 3 and 5 undo each other. The colour swap's 8 stays in place: 13 = 8 + 5
    // becomes 8 + 3 = 11.
    EXPECT_EQ(InverseSymmetry(3), 5);
    EXPECT_EQ(InverseSymmetry(13), 11);
    EXPECT_EQ(InverseSymmetry(6), 6);
    // The inverse undoes the symmetry on every point.
    for (int s = 0; s < 8; ++s)
        for (int p : {MakePoint(1, 1), MakePoint(3, 7), MakePoint(19, 2)})
            EXPECT_EQ(TransformPoint(TransformPoint(p, s, 19), InverseSymmetry(s), 19), p) << s;
}

TEST_F(GeometryTest, SettingAMapKeepsTheBitsAboveTheColourSwap)
{
    PointMap map(0xFF800000u);
    // Set replaces the steps, the origin and the swap but must leave the top nine bits alone.
    // Index 8 below is the identity plus the swap, so those bits do not disturb the lookup either.
    map.Set(1, 1, 20, true);
    EXPECT_EQ(map.word & 0xFF800000u, 0xFF800000u);
    EXPECT_TRUE(map.ColorSwap());
    EXPECT_EQ(map.SymmetryIndex(), 8);
}

TEST_F(GeometryTest, DisplaySymmetryComposesTheTwoMaps)
{
    ViewData data(19);
    ImageBoardView view(&data, 400, 400);
    auto displayed = [&](int a, int b) {
        data.SetPointMap(PointMap::OfSymmetry(a, 19));
        data.SetPointMap2(PointMap::OfSymmetry(b, 19));
        view.PaintAll();
        return view.GetDisplaySymmetry();
    };
    EXPECT_EQ(displayed(0, 0), 0);
    EXPECT_EQ(displayed(0, 2), 2);
    // These two lines use the maps left by the call just before, displayed(0, 2), so they must
    // stay ahead of the next one. Symmetry 2 mirrors the columns.
    EXPECT_EQ(view.ToDisplayPoint(MakePoint(1, 1)), MakePoint(19, 1));
    EXPECT_EQ(view.FromDisplayPoint(MakePoint(19, 1)), MakePoint(1, 1));
    EXPECT_EQ(displayed(2, 2), 0);
    EXPECT_EQ(displayed(0, 10), 10);
    EXPECT_EQ(displayed(0, 3), 5); // a quarter turn is shown undone
}

TEST_F(GeometryTest, LayoutOfAFullBoard)
{
    ViewData data(19);
    ImageBoardView view(&data, 400, 400);
    view.PaintAll();
    // The margin takes 3 pixels on each side: (400 - 6) / 19 = 20. The board is then 380 pixels
    // wide, and half of the 20 left over gives the origin 10.
    EXPECT_EQ(view.GetCell(), 20);
    EXPECT_EQ(view.GetMargin(), 3);
    EXPECT_EQ(view.GetOriginX(), 10);
    EXPECT_EQ(view.GetOriginY(), 10);
    EXPECT_EQ(view.GetStarPointRadius(), 2);
    EXPECT_EQ(view.GetBoardRect(), (PixelRect{9, 9, 391, 391}));
    PixelRect cell;
    ASSERT_TRUE(view.GetPointRect(MakePoint(2, 3), cell));
    // Right and bottom are inclusive. Column 2 starts at 10 + 1 * 20 = 30 and ends at 49; row 3
    // starts at 10 + 2 * 20 = 50.
    EXPECT_EQ(cell, (PixelRect{30, 50, 49, 69}));
    EXPECT_FALSE(view.GetPointRect(NO_MOVE, cell));
}

TEST_F(GeometryTest, ATinyWindowKeepsCellsOfFourPixels)
{
    ViewData data(19);
    ImageBoardView view(&data, 6, 6);
    view.PaintAll();
    // (6 - 6) / 19 would be 0, so the minimum of 4 applies. The board is larger than the window
    // and starts at the margin instead of being centred.
    EXPECT_EQ(view.GetCell(), 4);
    EXPECT_EQ(view.GetOriginX(), 3);
}

TEST_F(GeometryTest, APartialBoardIsLaidOutForItsShownPoints)
{
    ViewData data(19);
    PointRect shown;
    shown.Include(MakePoint(3, 2));
    shown.Include(MakePoint(7, 5)); // 5 columns, 4 rows
    data.SetShownRect(shown);
    ImageBoardView view(&data, 400, 400);
    view.PaintAll();
    // The smaller quotient wins: 394 / 5 = 78 for the columns against 394 / 4 = 98 for the rows.
    EXPECT_EQ(view.GetCell(), (400 - 2 * 3) / 5);
    int x, y;
    view.PointToPixel(MakePoint(3, 2), x, y);
    EXPECT_EQ(x, view.GetOriginX());
    EXPECT_EQ(y, view.GetOriginY());
}

TEST_F(GeometryTest, PixelsToPoints)
{
    ViewData data(19);
    ImageBoardView view(&data, 400, 400);
    view.PaintAll();
    int p = 0;
    EXPECT_TRUE(view.PixelToPoint(10, 10, &p));
    EXPECT_EQ(p, MakePoint(1, 1));
    // 389 is the last pixel of column 19: 10 + 19 * 20 - 1. Pixel 390, tried below, is already
    // outside.
    EXPECT_TRUE(view.PixelToPoint(389, 389, &p));
    EXPECT_EQ(p, MakePoint(19, 19));
    // Left of the board: false, and the first column of that row.
    EXPECT_FALSE(view.PixelToPoint(2, 75, &p));
    // The row still comes from the pixel, (75 - 10) / 20 = 3, so row 4, while the column is held
    // at 1.
    EXPECT_EQ(p, MakePoint(1, 4));
    EXPECT_FALSE(view.PixelToPoint(390, 10, nullptr));

    // On a mirrored board the pixel maps back to the mirrored point.
    data.SetPointMap2(PointMap::OfSymmetry(2, 19));
    view.Update();
    EXPECT_TRUE(view.PixelToPoint(10, 10, &p));
    EXPECT_EQ(p, MakePoint(19, 1));
}

TEST_F(GeometryTest, CoordinatesAndCaptionTakeTheirBands)
{
    SetOption(Opt::ShowCoordSystem, 1);
    SetOption(Opt::ShowCaption, 1);
    ViewData data(19);
    ImageBoardView view(&data, 400, 400);
    view.PaintAll();
    PixelImage scratch(1, 1);
    SoftwareDrawer measure(scratch);
    int width, height;
    measure.GetTextExtent(WideString(u"19"), width, height);
    // Text 19 wide plus the margin on both sides, taken off the left and the right alike. The
    // height loses a band above and below and the caption's line, and the smaller cell wins.
    const int side = width + 2 * 3;
    EXPECT_EQ(view.GetCell(), std::min((400 - 2 * side) / 19, (400 - 2 * (height + 6) - (height + 3)) / 19));
    EXPECT_GE(view.GetOriginX(), side);
}

TEST_F(GeometryTest, ToolTipsForDescriptionsAndShortenedLabels)
{
    ViewData data(9);
    data.SetFlags(21, Flag1::Empty, Flag2::Shown);
    data.SetLabel(21, WideString(u"A:the best move"));
    data.SetFlags(22, Flag1::Empty, Flag2::Shown);
    data.SetLabel(22, WideString(u"B"));
    ImageBoardView view(&data, 200, 200);
    view.PaintAll();
    EXPECT_TRUE(view.HasToolTip(21));
    EXPECT_FALSE(view.HasToolTip(22));
}

} // namespace
