// Point pictures (stones, marks, rings) and how single points are drawn from their flags.
#include "DisplayTestSupport.h"
#include "display/ContentBitmap.h"
#include "display/ImageBoardView.h"
#include "display/SoftwareDrawer.h"
#include "foundation/Failure.h"

namespace {

using PointPictureTest = DisplayTest;

// The bitmap must not be null, and a bitmap of another class makes the cast throw. The reference
// points into the bitmap, so a picture taken from a temporary may be used only within the same
// expression.
const PixelImage& PictureOf(const std::unique_ptr<Bitmap>& bitmap)
{
    return dynamic_cast<const ContentBitmap&>(*bitmap).Picture();
}

// The drawer needs an image to draw on, but the new bitmap does not depend on it, so one pixel
// will do and both may go at the end. The caller owns the bitmap; it is null when the cell size is
// out of range.
std::unique_ptr<Bitmap> Make(int kind, int cell)
{
    PixelImage scratch(1, 1);
    SoftwareDrawer drawer(scratch, false, false);
    return std::unique_ptr<Bitmap>(drawer.CreateBitmap(kind, ColorCode::Board, cell));
}

TEST_F(PointPictureTest, PicturesAreMadeUpToTwoHundredPixels)
{
    // Asserted first because the next line dereferences the same kind of result. The limits are
    // inclusive at 200; 201 and 0 give no bitmap.
    ASSERT_NE(Make(ContentKind::BlackStone, 200), nullptr);
    EXPECT_EQ(PictureOf(Make(ContentKind::BlackStone, 200)).Width(), 200);
    EXPECT_EQ(Make(ContentKind::BlackStone, 201), nullptr);
    EXPECT_EQ(Make(ContentKind::Cell, 0), nullptr);
}

TEST_F(PointPictureTest, MasksGiveTheAlpha)
{
    auto cell = Make(ContentKind::Cell, 20);
    EXPECT_EQ(PictureOf(cell), PixelImage(20, 20, MakePixel(255, 255, 255, 255)));

    auto ring = Make(ContentKind::RedRing, 40);
    EXPECT_EQ(PixelAlpha(PictureOf(ring).At(20, 20)), 0);   // the inside
    EXPECT_EQ(PixelAlpha(PictureOf(ring).At(0, 0)), 0);     // the corner
    EXPECT_EQ(PictureOf(ring).At(20, 0), MakePixel(255, 0, 0, 255)); // the outline, top middle

    auto stone = Make(ContentKind::BlackStone, 40);
    EXPECT_EQ(PixelAlpha(PictureOf(stone).At(20, 20)), 255);
    EXPECT_EQ(PictureOf(stone).At(0, 0), MakePixel(0, 0, 0, 0)); // premultiplied: nothing
}

TEST_F(PointPictureTest, ShadedStonesFollowTheStoneOptions)
{
    // Returns the pixel by value, so nothing refers to the bitmap once it is gone. Each call makes
    // a new stone and so sees the options as they are then.
    auto centre = [](int kind) { return PictureOf(Make(kind, 40)).At(20, 20); };
    const uint32_t striped = centre(ContentKind::WhiteStone);
    EXPECT_GT(PixelRed(striped), 150);
    SetOption(Opt::StoneQuality, 1);
    // Made before the option changes; the picture keeps the look it was made with, which is what
    // the comparison below needs.
    auto plain = Make(ContentKind::WhiteStone, 40);
    SetOption(Opt::StoneQuality, 2);
    EXPECT_NE(PictureOf(plain), PictureOf(Make(ContentKind::WhiteStone, 40)));

    SetOption(Opt::WhiteStoneColor, 0);
    EXPECT_EQ(PixelRed(centre(ContentKind::WhiteStone)), 0);
    // The scale runs opposite to the white stone's: 255 leaves no red anywhere, as 0 does in the
    // centre of a white stone. The corners pass too, being fully transparent and therefore zero.
    SetOption(Opt::BlackStoneColor, 255);
    auto black = Make(ContentKind::BlackStone, 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(PixelRed(PictureOf(black).At(x, y)), 0) << x << "," << y;
}

TEST_F(PointPictureTest, LightOfAFullyRoundStone)
{
    SetOption(Opt::StoneFlatness, 100);
    float incidence, depth;
    // At the top of the sphere the normal is the viewing axis: incidence is the light's
    // component along it, and so is the reflection.
    const float r = CalcCosAngleReflection2View(0, 0, 60, incidence, depth);
    // 0.8660254 is the cosine of 30 degrees, the light's tilt from the viewing axis.
    EXPECT_NEAR(incidence, 0.8660254f, 1e-6f);
    EXPECT_NEAR(r, 0.8660254f, 1e-6f);
    EXPECT_FLOAT_EQ(depth, 0.0f);
    // 0.125 + 0.125 + 0.75 = 1: the direction has unit length, so its component along the axis is
    // the cosine itself.
    const double length = 2 * 0.3535533845424652 * 0.3535533845424652 + 0.8660253882408142 * 0.8660253882408142;
    EXPECT_NEAR(length, 1.0, 1e-7);
    // Every pixel of the square lies inside the sphere: its rim is reached only outside.
    CalcCosAngleReflection2View(-79, 79, 120, incidence, depth);
    // The offset (-79, 79) lies about 111.7 from the centre, short of the 120 passed as the last
    // number. Depth grows from 0 at the centre and has to stay below 1 for such a pixel.
    EXPECT_LT(depth, 1.0f);
}

TEST_F(PointPictureTest, AStoneDrawingFailureSwitchesToFlatStonesAndSaysSoOnce)
{
    StoneDrawingFailed("DrawShadedStone4");
    StoneDrawingFailed("DrawShadedStone5");
    EXPECT_EQ(GetOption(Opt::StoneQuality), 0);
    int messages = 0, reports = 0;
    // Takes errors until none is left, so that a second message or report would be counted. Each
    // comparison adds 1 when it holds.
    while (auto error = TakePendingError())
    {
        messages += error->id == 591;
        reports += error->level == PendingError::Failure;
    }
    EXPECT_EQ(messages, 1);
    EXPECT_EQ(reports, 1);
    // Stones made from now on are flat: a black outline on the stone's grey.
    auto flat = Make(ContentKind::WhiteStone, 40);
    EXPECT_EQ(PictureOf(flat).At(20, 20), MakePixel(246, 246, 246, 255));
    EXPECT_EQ(PictureOf(flat).At(20, 0), MakePixel(0, 0, 0, 255));
}

// One 9 x 9 board at 20-pixel cells; the picture of the cell of p.
PixelImage CellPicture(ViewData& data, int p)
{
    // 186 = 9 * 20 + 2 * 3, which gives cells of exactly 20 pixels. A new view is painted on each
    // call, so changed flags, labels and options take effect.
    ImageBoardView view(&data, 186, 186);
    view.PaintAll();
    PixelRect r;
    // The result is not checked, so p must be on the board. The rectangle follows the display
    // maps: the cell is the one where p is shown, not where it is stored.
    view.GetPointRect(p, r);
    // The rectangle's right and bottom are inclusive, hence the + 1: 49 - 30 + 1 = 20.
    PixelImage cell(r.right - r.left + 1, r.bottom - r.top + 1);
    for (int y = 0; y < cell.Height(); ++y)
        for (int x = 0; x < cell.Width(); ++x)
            cell.At(x, y) = view.Window().At(r.left + x, r.top + y);
    return cell;
}

class PointDrawingTest : public DisplayTest
{
protected:
    void SetUp() override
    {
        DisplayTest::SetUp();
        SetOption(Opt::StoneQuality, 0); // no shadows from neighbours
    }
    ViewData data{9};
    const int p = MakePoint(5, 5);
};

TEST_F(PointDrawingTest, APointNotShownIsWindowColouredOnScreenAndLeftAloneOnPaper)
{
    data.SetFlags(p, Flag1::Black, 0);
    EXPECT_EQ(CellPicture(data, p), PixelImage(20, 20, MakePixel(255, 255, 255)));
    SetOption(Opt::PrintOnScreen, 1);
    ImageBoardView view(&data, 186, 186);
    // An arbitrary colour that painting would not produce here. Finding it again in the middle of
    // the cell shows that the point was skipped, not filled with some background.
    view.Window().Fill(MakePixel(1, 2, 3));
    view.PaintAll();
    PixelRect r;
    view.GetPointRect(p, r);
    EXPECT_EQ(view.Window().At(r.left + 10, r.top + 10), MakePixel(1, 2, 3));
}

TEST_F(PointDrawingTest, StonesAlikeDrawBlackStonesWhite)
{
    data.SetFlags(p, Flag1::Black | Flag1::Triangle, Flag2::Shown);
    ViewData white(9);
    white.SetFlags(p, Flag1::White | Flag1::Triangle, Flag2::Shown);
    // The two must differ first, otherwise the equality under ShowColorblind would prove nothing.
    // The triangle is there because the mark's colour has to follow the stone's as well.
    EXPECT_NE(CellPicture(data, p), CellPicture(white, p));
    SetOption(Opt::ShowColorblind, 1);
    EXPECT_EQ(CellPicture(data, p), CellPicture(white, p));
}

TEST_F(PointDrawingTest, BothAreaBitsShadeByTheLabelsNumber)
{
    data.SetFlags(p, Flag1::Empty | Flag1::BlackArea | Flag1::WhiteArea, Flag2::Shown);
    data.SetLabel(p, WideString(u"4"));
    ViewData valued(9);
    valued.SetFlags(p, Flag1::Empty, Flag2::Shown);
    valued.SetPointValue(p, 4);
    // The same text goes on both boards, so that only the source of the shading differs: the
    // label's number on one, the point value on the other.
    valued.SetLabel(p, WideString(u"4"));
    EXPECT_EQ(CellPicture(data, p), CellPicture(valued, p));
    // The corner is clear of both the label and the grid lines, so it shows the shading alone. A
    // positive number darkens the board colour and a negative one lightens it.
    const uint32_t darkHatch = CellPicture(data, p).At(0, 0);
    data.SetLabel(p, WideString(u"-3"));
    const uint32_t lightHatch = CellPicture(data, p).At(0, 0);
    const uint32_t board = MakePixel(252, 191, 106);
    EXPECT_LT(PixelRed(darkHatch) + PixelGreen(darkHatch), PixelRed(board) + PixelGreen(board));
    // Lightening is measured in green and blue because the board's red, 252, has almost no room
    // left to rise.
    EXPECT_GT(PixelGreen(lightHatch) + PixelBlue(lightHatch), PixelGreen(board) + PixelBlue(board));
}

TEST_F(PointDrawingTest, SwappedColoursShowBlackTerritoryAsWhite)
{
    data.SetFlags(p, Flag1::Empty | Flag1::BlackDot | Flag1::BlackArea, Flag2::Shown);
    // The identity's steps and origin with only the swap added, so the point stays in place and
    // just its colours change. With LibShowColorSwap off the swap is ignored and black is drawn as
    // black.
    data.SetPointMap2(PointMap(PointMap::IdentityWord | PointMap::ColorSwapBit));
    ViewData white(9);
    white.SetFlags(p, Flag1::Empty | Flag1::WhiteDot | Flag1::WhiteArea, Flag2::Shown);
    EXPECT_EQ(CellPicture(data, p), CellPicture(white, p));
    SetOption(Opt::LibShowColorSwap, 0);
    EXPECT_NE(CellPicture(data, p), CellPicture(white, p));
}

TEST_F(PointDrawingTest, OutlinesTurnWithTheBoard)
{
    // Column 2 mirrors to column 8 on a board of 9, so both boards draw into the same cell of the
    // window.
    const int q = MakePoint(2, 4), mirroredQ = TransformPoint(q, 2, 9); // no star point there
    data.SetFlags(q, Flag1::Empty | Flag1::OutlineWest, Flag2::Shown);
    data.SetPointMap2(PointMap::OfSymmetry(2, 9)); // a mirror: west is drawn on the right
    ViewData east(9);
    east.SetFlags(mirroredQ, Flag1::Empty | Flag1::OutlineEast, Flag2::Shown);
    const PixelImage mirrored = CellPicture(data, q); // shown where the other shows mirroredQ
    EXPECT_EQ(mirrored, CellPicture(east, mirroredQ));
    const RGBValue light = ColorCodeToRGB(9, false, false), area = ColorCodeToRGB(6, false, false);
    // The outline is drawn inwards from the right edge: pixel 19 in the light colour, 18 in the
    // area colour. Row 3 keeps clear of the horizontal grid line through the middle, and pixel 0
    // shows that the left edge stays plain.
    EXPECT_EQ(mirrored.At(19, 3), MakePixel(RedOf(light), GreenOf(light), BlueOf(light)));
    EXPECT_EQ(mirrored.At(18, 3), MakePixel(RedOf(area), GreenOf(area), BlueOf(area)));
    EXPECT_EQ(mirrored.At(0, 3), MakePixel(252, 191, 106));
}

TEST_F(PointDrawingTest, NoIndicatorsBelowTwelvePixels)
{
    data.SetFlags(p, Flag1::Empty | Flag1::RedDot, Flag2::Shown);
    ViewData plain(9);
    plain.SetFlags(p, Flag1::Empty, Flag2::Shown);
    auto smallCell = [&](ViewData& d) {
        // (105 - 6) / 9 = 11, one pixel below the limit. The window is returned as a copy, since
        // the view ends with the call.
        ImageBoardView view(&d, 105, 105); // 11-pixel cells
        view.PaintAll();
        EXPECT_EQ(view.GetCell(), 11);
        return view.Window();
    };
    EXPECT_EQ(smallCell(data), smallCell(plain));
    // The same dot does show at 20 pixels, so the equality above comes from the cell size and not
    // from the flag.
    EXPECT_NE(CellPicture(data, p), CellPicture(plain, p));
}

TEST_F(PointDrawingTest, LabelsLeaveOnlyStubsOfTheGrid)
{
    data.SetFlags(p, Flag1::Empty, Flag2::Shown);
    data.SetLabel(p, WideString(u"`"));
    // The label is only its colour character: nothing drawn but the stubs, 20/6 + 1 = 4
    // pixels long on each side.
    const PixelImage cell = CellPicture(data, p);
    const uint32_t black = MakePixel(0, 0, 0);
    // The left stub covers pixels 0 to 3 and the right one 16 to 19, so 4 and 15 are the first
    // clear ones. The grid lines run through pixel 10 of the cell.
    EXPECT_EQ(cell.At(3, 10), black);
    EXPECT_NE(cell.At(4, 10), black);
    EXPECT_EQ(cell.At(16, 10), black);
    EXPECT_NE(cell.At(15, 10), black);
    EXPECT_EQ(cell.At(10, 3), black);
    EXPECT_NE(cell.At(10, 4), black);
}

} // namespace
