// The pictures of a toolbar: a picture given as the code that draws it is drawn when a button
// first shows it and never again, one that no button shows is never drawn, and each state
// shows the picture as its state makes it (brighter under the mouse, grey and faint when off).

#include "WindowTestSupport.h"

#include "app/window/ToolbarPictures.h"
#include "platform/gui/AlphaImageList.h"

#include <wx/image.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

class ToolPicturesTest : public WindowTest
{
};

// size x size pixels of one colour.
std::vector<uint8_t> Plain(int size, uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    std::vector<uint8_t> rgba;
    for (int i = 0; i < size * size; ++i)
        rgba.insert(rgba.end(), {r, g, b, a});
    return rgba;
}

} // namespace

TEST_F(ToolPicturesTest, APictureIsDrawnOnceWhenFirstShownAndEachStateShowsIt)
{
    constexpr int kSize = 4;
    AlphaImageList list(kSize);
    int drawn = 0;
    int hiddenDrawn = 0;
    const int shown = list.Add([&] {
        ++drawn;
        return Plain(kSize, 200, 100, 50, 255);
    });
    const int hidden = list.Add([&] {
        ++hiddenDrawn;
        return Plain(kSize, 0, 0, 0, 255);
    });
    // Given as pixels, and shorter than the picture: the rest is transparent.
    const int partial = list.Add(std::vector<uint8_t>{10, 20, 30, 255});
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(partial, 2);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(drawn, 0) << "nothing is drawn before a button shows it";

    struct Case
    {
        AlphaImageList::State state;
        int r, g, b, alpha;
    };
    const Case cases[] = {
        {AlphaImageList::State::Normal, 200, 100, 50, 255},
        {AlphaImageList::State::Hot, 218, 151, 118, 255},
        // Grey (200 * 30 + 100 * 59 + 50 * 11) / 100 = 124, halved over 128; alpha 2/5.
        {AlphaImageList::State::Disabled, 190, 190, 190, 102},
    };
    for (const Case& c : cases) {
        const wxBitmap& bitmap = list.Get(shown, c.state);
        ASSERT_TRUE(bitmap.IsOk());
        const wxImage image = bitmap.ConvertToImage();
        ASSERT_EQ(image.GetWidth(), kSize);
        ASSERT_TRUE(image.HasAlpha());
        // A faint picture is kept with its colours multiplied by its alpha: one step of rounding.
        EXPECT_NEAR(image.GetRed(1, 2), c.r, 1) << static_cast<int>(c.state);
        EXPECT_NEAR(image.GetGreen(1, 2), c.g, 1) << static_cast<int>(c.state);
        EXPECT_NEAR(image.GetBlue(1, 2), c.b, 1) << static_cast<int>(c.state);
        EXPECT_EQ(image.GetAlpha(1, 2), c.alpha) << static_cast<int>(c.state);
    }
    list.Get(shown, AlphaImageList::State::Normal);
    EXPECT_EQ(drawn, 1) << "the picture is drawn once for all its states";
    EXPECT_EQ(hiddenDrawn, 0);

    const wxImage partialImage = list.Get(partial, AlphaImageList::State::Normal).ConvertToImage();
    EXPECT_EQ(partialImage.GetRed(0, 0), 10);
    EXPECT_EQ(partialImage.GetAlpha(0, 0), 255);
    EXPECT_EQ(partialImage.GetAlpha(kSize - 1, kSize - 1), 0);
}

// The captures counters show the stones captured, not a tile without a name: Black's counter a
// white stone, White's a black one, at the middle of the picture.
TEST_F(ToolPicturesTest, TheCapturesCountersShowTheCapturedStones)
{
    constexpr int kSize = 32;
    const struct
    {
        int command;
        int brightness;
    } cases[] = {{4607, 250}, {4608, 20}};
    for (const auto& c : cases) {
        const std::vector<uint8_t> rgba = DrawToolPicture(c.command, kSize);
        ASSERT_EQ(rgba.size(), static_cast<size_t>(kSize * kSize * 4));
        const uint8_t* middle = &rgba[(kSize / 2 * kSize + kSize / 2) * 4];
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(middle[channel], c.brightness, 8) << c.command;
        EXPECT_EQ(middle[3], 255) << c.command;
    }
}
