// Colour codes, the software drawer's shapes and texts, and PNG files.
#include <filesystem>

#include "DisplayTestSupport.h"
#include "display/PngFile.h"
#include "display/SoftwareDrawer.h"
#include "foundation/Options.h"

namespace {

using DrawerTest = DisplayTest;

// Images hold packed pixels rather than RGBValue, so an expected colour is repacked channel by
// channel before it is compared with PixelImage::At.
uint32_t Pixel(RGBValue rgb)
{
    return MakePixel(RedOf(rgb), GreenOf(rgb), BlueOf(rgb));
}

TEST_F(DrawerTest, ColourCodesWithTheDefaultBoardOptions)
{
    struct Case
    {
        int code;
        RGBValue rgb;
    };
    // With both mode flags false these are the unmodified colours. Code -1 must come out black, as
    // codes 0, 2 and 42 do.
    const Case cases[] = {
        {0, MakeRGB(0, 0, 0)},          {1, MakeRGB(255, 255, 255)},   {2, MakeRGB(0, 0, 0)},
        {3, MakeRGB(246, 246, 246)},    {4, MakeRGB(220, 220, 220)},   {5, MakeRGB(174, 101, 0)},
        {6, MakeRGB(251, 182, 85)},     {7, MakeRGB(252, 191, 106)},   {8, MakeRGB(252, 200, 127)},
        {9, MakeRGB(254, 236, 212)},    {10, MakeRGB(251, 182, 85)},   {13, MakeRGB(252, 200, 127)},
        {14, MakeRGB(252, 191, 106)},   {15, MakeRGB(252, 191, 106)},  {19, MakeRGB(79, 79, 79)},
        {20, MakeRGB(255, 0, 0)},       {28, MakeRGB(0, 0, 175)},      {29, MakeRGB(0, 0, 255)},
        {36, MakeRGB(255, 160, 66)},    {38, MakeRGB(118, 80, 124)},   {39, MakeRGB(255, 255, 255)},
        {41, MakeRGB(184, 204, 236)},   {42, MakeRGB(0, 0, 0)},        {-1, MakeRGB(0, 0, 0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColorCodeToRGB(c.code, false, false), c.rgb) << "code " << c.code;
}

TEST_F(DrawerTest, ColourModeMakesPaleFirstThenDark)
{
    // The numbers fit a step of one third towards white: 0 + 255 / 3 = 85.
    EXPECT_EQ(ColorCodeToRGB(42, true, false), MakeRGB(85, 85, 85));
    // White shows the order of the steps: pale leaves 255 alone and dark takes four fifths of it,
    // 204. Dark first would give 204 + 51 / 3 = 221.
    EXPECT_EQ(ColorCodeToRGB(1, true, true), MakeRGB(204, 204, 204));
    EXPECT_EQ(ColorCodeToRGB(20, false, true), MakeRGB(204, 0, 0));
}

TEST_F(DrawerTest, ColourCodesFollowTheBoardAndStoneOptions)
{
    SetOption(Opt::BoardColorSat, 0);
    SetOption(Opt::BoardColorVal, 0);
    // Value 0 still yields white, so this option is not the plain HSV value, where 0 would mean
    // black.
    EXPECT_EQ(ColorCodeToRGB(7, false, false), MakeRGB(255, 255, 255));
    // Only the lowest byte counts: 0xC8 is 200, and the stone is a grey of that level with no
    // trace of 0x12 or 0x34.
    SetOption(Opt::WhiteStoneColor, 0x1234C8);
    EXPECT_EQ(ColorCodeToRGB(3, false, false), MakeRGB(200, 200, 200));
}

TEST_F(DrawerTest, HsvRoundTripAndShades)
{
    int hue;
    double s, v;
    RGBToHSV(MakeRGB(252, 191, 106), hue, s, v);
    // The hue is cut to whole degrees: 60 x (191 - 106) / (252 - 106) = 34.9 becomes 34.
    EXPECT_EQ(hue, 34);
    EXPECT_NEAR(v, 252 / 255.0, 1e-9);
    // Channels are cut as well, not rounded: 0.5 x 255 = 127.5 gives 127.
    EXPECT_EQ(HSVToRGB(0, 0, 0.5), MakeRGB(127, 127, 127));
    EXPECT_EQ(HSVToRGB(240, 1, 1), MakeRGB(0, 0, 255));
    EXPECT_EQ(DarkerShade(MakeRGB(200, 200, 200), 0.5), MakeRGB(100, 100, 100));
    EXPECT_EQ(LighterShade(MakeRGB(0, 0, 0), 0.5), MakeRGB(127, 127, 127));
}

TEST_F(DrawerTest, SmallCirclesAndPiesAreSquares)
{
    PixelImage image(20, 20, MakePixel(255, 255, 255));
    SoftwareDrawer drawer(image);
    // Size 4 at (2, 2) covers pixels 2 to 5 each way. Both corners are filled, which a round shape
    // would leave out, and 6 is the first pixel outside.
    drawer.DrawCircle(2, 2, 4, 20, 0, 0);
    const uint32_t red = Pixel(MakeRGB(255, 0, 0));
    EXPECT_EQ(image.At(2, 2), red);
    EXPECT_EQ(image.At(5, 5), red);
    EXPECT_EQ(image.At(6, 6), MakePixel(255, 255, 255));

    drawer.DrawPie(10, 10, 4, 20, 0, PieDirection::NorthEast, PieDirection::SouthWest);
    EXPECT_EQ(image.At(10, 10), red); // a square's corner: no pie has it
    // At size 5 the shape is a real pie over pixels 10 to 14. The edge from north-east to
    // south-west runs where the offsets add up to 4: (11, 12) adds up to 3 and is filled, while
    // (14, 14) adds up to 8 and lies across it.
    drawer.DrawPie(10, 10, 5, 24, 1, PieDirection::NorthEast, PieDirection::SouthWest);
    EXPECT_NE(image.At(14, 14), Pixel(MakeRGB(0, 0, 255))); // the pie keeps to its upper-left half
    EXPECT_EQ(image.At(11, 12), Pixel(MakeRGB(0, 0, 255)));
}

TEST_F(DrawerTest, ShadeLevelsLightenAndDarkenTheBoardColour)
{
    PixelImage image(16, 16);
    SoftwareDrawer drawer(image);
    // Each call repaints the whole image before reading the pixel, so no level is affected by the
    // one before it.
    auto hatchColour = [&](int level) {
        drawer.ShadeRect(0, 0, 16, 16, level);
        return image.At(0, 0); // on the diagonal of the cross hatch
    };
    const uint32_t board = Pixel(ColorCodeToRGB(7, false, false));
    EXPECT_EQ(hatchColour(0), board);
    // Level 0 has no hatch: a pixel off the diagonal has the same colour as one on it.
    EXPECT_EQ(image.At(1, 0), board);
    EXPECT_EQ(hatchColour(1), Pixel(DarkerShade(ColorCodeToRGB(7, false, false), 0.2)));
    EXPECT_EQ(hatchColour(-1), Pixel(LighterShade(ColorCodeToRGB(7, false, false), 0.3)));
    // Levels stop getting darker at 18 or earlier, so larger ones look alike.
    EXPECT_EQ(hatchColour(18), hatchColour(40));
    EXPECT_EQ(hatchColour(-10), Pixel(LighterShade(ColorCodeToRGB(7, false, false), 0.75)));
}

TEST_F(DrawerTest, ThreeDigitNumbersTooWideShowTheirLastTwoDigits)
{
    PixelImage image(40, 40, MakePixel(255, 255, 255));
    SoftwareDrawer drawer(image);
    struct Case
    {
        const char16_t* text;
        int boxWidth;
        bool shortened;
    };
    // The flag reports more than a dropped digit: "1234" and "12a" set it in a narrow box too,
    // although DropFirstOfThreeDigits refuses "1234".
    const Case cases[] = {
        {u"123", 12, true}, {u"123", 40, false}, {u"1234", 12, true}, {u"12a", 12, true}, {u"12", 40, false},
    };
    for (const Case& c : cases)
    {
        bool shortened = false;
        drawer.DrawText(0, 0, c.boxWidth, 20, WideString(c.text), TextAlign::Centre, false, false, false, &shortened);
        EXPECT_EQ(shortened, c.shortened) << c.boxWidth;
    }
    // The last two digits of "123" are drawn exactly as "23" is.
    PixelImage a(14, 20, MakePixel(255, 255, 255)), b(14, 20, MakePixel(255, 255, 255));
    SoftwareDrawer da(a), db(b);
    da.DrawText(0, 0, 14, 20, WideString(u"123"), TextAlign::Centre, false, false, false, nullptr);
    db.DrawText(0, 0, 14, 20, WideString(u"23"), TextAlign::Centre, false, false, false, nullptr);
    EXPECT_EQ(a, b);
    // A four-digit number is not cut that way (it is only drawn left-aligned).
    WideString digits(u"1234");
    // A refusal must also leave the string untouched, which the next check confirms.
    EXPECT_FALSE(DropFirstOfThreeDigits(digits));
    EXPECT_TRUE(digits == WideString(u"1234"));
}

TEST_F(DrawerTest, AColourCharacterPicksTheTextColourAndIsNotDrawn)
{
    PixelImage starred(30, 24, MakePixel(255, 255, 255)), plain(30, 24, MakePixel(255, 255, 255));
    SoftwareDrawer a(starred), b(plain);
    a.DrawText(0, 0, 30, 24, WideString(u"*A"), TextAlign::Centre, false, false, false, nullptr);
    b.DrawText(0, 0, 30, 24, WideString(u"A"), TextAlign::Centre, false, false, false, nullptr);
    int red = 0, inked = 0;
    for (int y = 0; y < 24; ++y)
    {
        for (int x = 0; x < 30; ++x)
        {
            const bool inkA = starred.At(x, y) != MakePixel(255, 255, 255);
            // The ink has to match pixel for pixel, so the star may not take up any width either;
            // otherwise the centred "A" would move sideways.
            EXPECT_EQ(inkA, plain.At(x, y) != MakePixel(255, 255, 255)) << x << "," << y;
            inked += inkA;
            red += starred.At(x, y) == Pixel(MakeRGB(255, 0, 0));
        }
    }
    // Two blank images would pass the comparison above, so some ink is required. Only pixels of
    // pure red count as red; other shades count just as ink.
    EXPECT_GT(inked, 10);
    EXPECT_GT(red, 5);
}

TEST_F(DrawerTest, FontSizesFollowTheScreenOrThePage)
{
    PixelImage image(10, 10);
    SoftwareDrawer screen(image, false, false), paper(image, false, true);
    screen.SelectFont(true, 14);
    paper.SelectFont(true, 14);
    // On the screen 14 points at 96 pixels per inch are 14 x 96 / 72 = 18.67, cut to 18. The page
    // drawer keeps the 14.
    EXPECT_EQ(screen.FontPixelSize(), 18);
    EXPECT_EQ(paper.FontPixelSize(), 14);
    // An inch has 1440 twips, which gives the 96 pixels.
    EXPECT_EQ(screen.TwipsToPixels(1440), 96);
}

TEST_F(DrawerTest, DrawingStaysInsideTheClipAndRecordsWhatItTouched)
{
    PixelImage image(20, 20, MakePixel(255, 255, 255));
    SoftwareDrawer drawer(image);
    // The four numbers are left, top, right and bottom, the last two exclusive: pixel (10, 10), on
    // the path of the line below, must stay white.
    drawer.SetClip({5, 5, 10, 10});
    drawer.FillRect(0, 0, 20, 20, 0, 0);
    drawer.DrawLine(0, 0, 19, 19, 20, 3);
    EXPECT_EQ(image.At(4, 4), MakePixel(255, 255, 255));
    EXPECT_EQ(image.At(10, 10), MakePixel(255, 255, 255));
    // One rectangle is recorded for each of the two drawing calls. The size is asserted first
    // because the next line indexes the list. The fill's entry is already cut down to the clip.
    ASSERT_EQ(drawer.Touched().size(), 2u);
    EXPECT_EQ(drawer.Touched()[0], (PixelRect{5, 5, 10, 10}));
}

TEST_F(DrawerTest, BlendingOnlyIntoPictures)
{
    PixelImage window(8, 8, MakePixel(10, 20, 30));
    SoftwareDrawer onWindow(window, false, false);
    // The caller owns the bitmap that CreateBitmap returns, hence the unique_ptr.
    std::unique_ptr<Bitmap> stone(onWindow.CreateBitmap(2, 7, 8));
    ASSERT_NE(stone, nullptr);
    // A drawer made with false as its second argument ignores the blend, so the window must stay
    // exactly as it was.
    onWindow.BlendBitmap(0, 0, *stone);
    EXPECT_EQ(window, PixelImage(8, 8, MakePixel(10, 20, 30)));

    PixelImage picture(8, 8, MakePixel(255, 255, 255));
    SoftwareDrawer onPicture(picture, true, false);
    // The bitmap is not tied to the drawer that created it: the one made by onWindow is blended
    // here through onPicture.
    onPicture.BlendBitmap(0, 0, *stone);
    EXPECT_LT(PixelRed(picture.At(4, 4)), 100); // the middle of the black stone
    EXPECT_GT(PixelRed(picture.At(0, 0)), 200); // a corner stays background
}

TEST_F(DrawerTest, BlendIntoImageFormula)
{
    PixelImage source(1, 1, MakePixel(100, 50, 0, 128)), destination(1, 1, MakePixel(200, 200, 200, 0));
    // The source colour is premultiplied: 100 counts in full despite alpha 128, where plain
    // blending would give about 150 for red. Results are rounded to the nearest, 199.6 to 200, and
    // the destination's alpha goes from 0 to 255.
    BlendIntoImage(source, destination, 0, 0, 255);
    // (100 x 255 + 200 x 127) / 255 = 200, (50 x 255 + 200 x 127) / 255 = 150, 200 x 127 / 255 = 100.
    EXPECT_EQ(destination.At(0, 0), MakePixel(200, 150, 100, 255));
    PixelImage pale(1, 1, MakePixel(200, 200, 200, 0));
    BlendIntoImage(source, pale, 0, 0, 170);
    // a = 128 x 170 / 255 = 85: (100 x 170 + 200 x 170) / 255 = 200.
    EXPECT_EQ(PixelRed(pale.At(0, 0)), 200);
    // Outside the destination nothing is written.
    BlendIntoImage(source, destination, 1, 0, 255);
    EXPECT_EQ(destination.At(0, 0), MakePixel(200, 150, 100, 255));
    // A clear pixel leaves the board's wood as it is, and a solid one replaces it: the clear
    // corners of a star point's picture leave no faint square around it.
    const struct
    {
        uint32_t pixel;
        uint32_t result;
    } cases[] = {{MakePixel(0, 0, 0, 0), MakePixel(227, 187, 109, 255)},
                 {MakePixel(20, 30, 40, 255), MakePixel(20, 30, 40, 255)}};
    for (const auto& c : cases) {
        // Fresh wood for each case, as blending changes its destination. Alpha 0 adds 0 and keeps
        // 255 / 255 of the wood; alpha 255 keeps none of it.
        PixelImage wood(1, 1, MakePixel(227, 187, 109, 255));
        BlendIntoImage(PixelImage(1, 1, c.pixel), wood, 0, 0, 255);
        EXPECT_EQ(wood.At(0, 0), c.result);
    }
}

TEST_F(DrawerTest, PngFilesKeepEveryChannel)
{
    PixelImage image(3, 2);
    // Four different values reveal swapped channels, and the alpha of 4 reveals colours that were
    // scaled by alpha on the way.
    image.At(0, 0) = MakePixel(1, 2, 3, 4);
    image.At(2, 1) = MakePixel(255, 128, 0, 255);
    const std::string path = Folder() + "/picture.png";
    ASSERT_TRUE(WritePng(path, image));
    // No temporary file may remain beside the picture after a successful write.
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    PixelImage read;
    std::string error;
    ASSERT_TRUE(ReadPng(path, read, error)) << error;
    EXPECT_EQ(read, image);

    // The PNG signature and header chunk take 8 + 25 = 33 bytes, so a cut at 40 leaves a valid
    // start but ends inside the next chunk's own header. Reading must report failure, not return a
    // partly filled picture as a success.
    std::filesystem::resize_file(path, 40);
    EXPECT_FALSE(ReadPng(path, read, error));
    EXPECT_FALSE(ReadPng(Folder() + "/missing.png", read, error));
}

} // namespace
