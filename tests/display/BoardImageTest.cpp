// Whole boards drawn through the software drawer and compared with the reference pictures in
// data/. Set MIVOREL_UPDATE_IMAGES=1 to write the pictures instead (then look at them).
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>

#include "DisplayTestSupport.h"
#include "display/ImageBoardView.h"
#include "display/PngFile.h"

namespace {

// A 9 x 9 board with every kind of mark, sign, indicator, background, label and number.
void MarksPosition(ViewData& d)
{
    const int n = 9;
    SetPosition(d, R"(
        . . . . . . . . .
        X O . X O . X O .
        X O . X O X O . .
        X O X O . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . X O
        X O X O X X . . .
        X . X O . . . . .
    )");
    auto at = [n](const char* c) { return At(c, n); };
    auto label = [&](const char* c, const char16_t* text) { d.SetLabel(at(c), WideString(text)); };
    auto flag = [&](const char* c, uint32_t w1, uint32_t w2) { d.SetFlags(at(c), w1, w2); };

    // First, since it clears every small stone.
    CellList sequence;
    for (const char* c : {"B1", "E1", "F1"})
        sequence.Append(static_cast<uint32_t>(at(c)));
    d.LabelSequence(sequence, BLACK);

    label("A9", u"*A");
    label("B9", u"-b");
    label("C9", u"`C");
    label("D9", u"wide label");
    label("E9", u"123");
    label("F9", u"x:a description");
    flag("G9", 0, Flag2::RedMark);
    flag("H9", Flag1::Black | Flag1::White, 0);
    flag("J9", Flag1::Black, 0);

    for (const char* c : {"A8", "B8", "C8"})
        flag(c, Flag1::Triangle, 0);
    for (const char* c : {"D8", "E8", "F8"})
        flag(c, Flag1::CrossMark, 0);
    for (const char* c : {"G8", "H8", "J8"})
        flag(c, Flag1::Square, 0);

    for (const char* c : {"A7", "B7", "C7"})
        flag(c, Flag1::Diamond, 0);
    flag("D7", Flag1::Minus, 0);
    flag("E7", Flag1::Plus, 0);
    flag("F7", Flag1::Plus | Flag1::Minus, 0);
    flag("G7", 0, Flag2::RedCross);
    flag("H7", 0, Flag2::DashedFrame);

    flag("A6", 0, Flag2::RedMark);
    flag("B6", 0, Flag2::BlueMark);
    flag("C6", 0, Flag2::DarkBlueMark);
    flag("D6", 0, Flag2::GreyMark);
    flag("E6", Flag1::SmallBlack, 0);
    flag("F6", Flag1::SmallWhite, 0);
    flag("G6", Flag1::SmallGrey, 0);
    flag("H6", 0, Flag2::NoStarPoint);

    flag("A5", Flag1::RedDot, 0);
    flag("B5", Flag1::RedDot | Flag1::GreenDot, 0);
    flag("C5", Flag1::BlackDot | Flag1::WhiteDot, 0);
    flag("D5", Flag1::BlueDot | Flag1::GreenDot | Flag1::YellowDot | Flag1::RedDot, 0);
    flag("E5", Flag1::BlueDot | Flag1::SquareDots, 0);
    flag("F5", Flag1::RedDot, Flag2::IndicatorX);
    flag("G5", 0, Flag2::OrangeDot);
    flag("H5", 0, Flag2::GreyDot);
    flag("J5", Flag1::RedDot, Flag2::OrangeDot);

    for (const char* c : {"A4", "B4", "C4"})
        flag(c, Flag1::BlackArea | Flag1::BlackDot, 0);
    for (const char* c : {"D4", "E4", "F4"})
        flag(c, Flag1::WhiteArea | Flag1::WhiteDot, 0);
    d.MarkFlagBoundary(Flag1::BlackArea, 0, false);
    d.MarkFlagBoundary(Flag1::WhiteArea, 0, true);
    flag("G4", Flag1::BlackArea | Flag1::WhiteArea, 0);
    label("G4", u"3");
    flag("H4", Flag1::BlackArea | Flag1::WhiteArea, 0);
    label("H4", u"-4");
    d.SetPointValue(at("J4"), 5);

    flag("A3", Flag1::Background14, 0);
    flag("B3", Flag1::Background25, 0);
    flag("C3", Flag1::Background31, 0);
    flag("D3", Flag1::Background34, 0);
    flag("E3", 0, Flag2::Background15);
    flag("F3", Flag1::Background14 | Flag1::BlackArea, 0);
    flag("G3", Flag1::Background14 | Flag1::WhiteArea, Flag2::DarkVariant);
    flag("H3", Flag1::Pale, 0);
    flag("J3", Flag1::Dark, 0);

    label("A2", u"1");
    label("B2", u"2");
    label("C2", u"117");
    label("D2", u"1234");
    flag("E2", 0, Flag2::PaleStone);
    d.PointSetRef().Add(at("F2"));
    label("G2", u"*B");

    label("A1", u"A");
    d.SetCaption(WideString(u"Marks, signs and labels"));
}

// A position that looks different under every symmetry.
void SymmetryPosition(ViewData& d, int symmetry)
{
    SetPosition(d, R"(
        X X X . . . . . .
        X O . . . . . . .
        . . . . . . . . .
        . . . . . . . . O
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . X . . . . . . .
        . . . . . . . . .
    )");
    d.SetFlags(At("C8", 9), Flag1::Triangle, 0);
    d.SetLabel(At("G3", 9), WideString(u"Q"));
    d.SetFlags(At("J6", 9), Flag1::WhiteArea, 0);
    d.SetFlags(At("H6", 9), Flag1::WhiteArea, 0);
    d.MarkFlagBoundary(Flag1::WhiteArea, 0, true);
    d.SetPointMap2(PointMap::OfSymmetry(symmetry, 9));
}

void PartialPosition(ViewData& d)
{
    SetPosition(d, R"(
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . X . . . . . . . . . . . . . . .
        . . O . X . . . . . . . . . . . . . .
        . . O X . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
    )");
    PointRect shown;
    shown.Include(MakePoint(2, 2));
    shown.Include(MakePoint(7, 6));
    d.SetShownRect(shown);
    d.SetLabel(At("D15", 19), WideString(u"a"));
}

void FullPosition(ViewData& d)
{
    SetPosition(d, R"(
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . O . . . . . . . . . . . X . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . X . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . O X . . . . . . . . . . . O . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
    )");
    d.SetLabel(At("C3", 19), WideString(u"2"));
    d.SetLabel(At("D3", 19), WideString(u"1"));
}

struct ImageCase
{
    std::string name;
    int size;
    int width;
    int height;
    std::function<void(ViewData&)> build;
    // Options other than their defaults, as (number, value) pairs.
    std::vector<std::pair<int, int>> options;
};

// Test listings show a case by its picture's name rather than its bytes.
void PrintTo(const ImageCase& c, std::ostream* out)
{
    *out << c.name;
}

std::vector<ImageCase> Cases()
{
    std::vector<ImageCase> cases;
    const std::vector<std::pair<int, int>> framed = {{Opt::ShowCoordSystem, 1}, {Opt::ShowCaption, 1}};
    for (int width : {180, 290, 470})
        cases.push_back({"marks-" + std::to_string(width), 9, width, width + 30, MarksPosition, framed});
    cases.push_back({"marks-flat-290", 9, 290, 320, MarksPosition, {{Opt::StoneQuality, 0}, {Opt::ShowCoordSystem, 1}}});
    cases.push_back({"marks-print-290", 9, 290, 290, MarksPosition, {{Opt::PrintOnScreen, 1}}});
    cases.push_back({"marks-colorblind-180", 9, 180, 180, MarksPosition, {{Opt::ShowColorblind, 1}}});
    cases.push_back({"marks-plain-shaded-290", 9, 290, 290, MarksPosition, {{Opt::StoneQuality, 1}}});
    cases.push_back({"partial-19", 19, 300, 260, PartialPosition, {{Opt::ShowCoordSystem, 1}}});
    cases.push_back({"full-19-400", 19, 400, 400, FullPosition, {}});
    cases.push_back({"full-19-coords-500", 19, 500, 500, FullPosition, {{Opt::ShowCoordSystem, 1}}});
    for (int s = 0; s < 8; ++s)
        cases.push_back({"symmetry-" + std::to_string(s), 9, 230, 230,
                         [s](ViewData& d) { SymmetryPosition(d, s); }, {{Opt::ShowCoordSystem, 1}}});
    cases.push_back({"symmetry-colorswap-10", 9, 230, 230, [](ViewData& d) { SymmetryPosition(d, 10); },
                     {{Opt::ShowCoordSystem, 1}}});
    return cases;
}

class BoardImageTest : public DisplayTest, public ::testing::WithParamInterface<ImageCase>
{
};

// Pictures may differ by one step of a channel, no more: enough for floating-point noise,
// far too little to hide a mark.
void ExpectSamePicture(const PixelImage& actual, const PixelImage& expected)
{
    ASSERT_EQ(actual.Width(), expected.Width());
    ASSERT_EQ(actual.Height(), expected.Height());
    int differing = 0;
    for (int y = 0; y < actual.Height(); ++y)
    {
        for (int x = 0; x < actual.Width(); ++x)
        {
            const uint32_t a = actual.At(x, y), e = expected.At(x, y);
            if (std::abs(PixelRed(a) - PixelRed(e)) > 1 || std::abs(PixelGreen(a) - PixelGreen(e)) > 1 ||
                std::abs(PixelBlue(a) - PixelBlue(e)) > 1)
            {
                if (++differing <= 5)
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") differs";
            }
        }
    }
    EXPECT_EQ(differing, 0);
}

TEST_P(BoardImageTest, MatchesTheReferencePicture)
{
    const ImageCase& c = GetParam();
    for (auto [number, value] : c.options)
        SetOption(number, value);
    ViewData data(c.size);
    c.build(data);
    ImageBoardView view(&data, c.width, c.height);
    view.PaintAll();

    const std::string path = std::string(MIVOREL_TEST_DATA) + "/" + c.name + ".png";
    if (std::getenv("MIVOREL_UPDATE_IMAGES") != nullptr)
    {
        // Rewriting the references checks nothing: never where the results count.
        ASSERT_EQ(std::getenv("CI"), nullptr) << "MIVOREL_UPDATE_IMAGES is set in a CI run";
        ASSERT_TRUE(WritePng(path, view.Window()));
        GTEST_SKIP() << "wrote " << path;
    }
    PixelImage expected;
    std::string error;
    ASSERT_TRUE(ReadPng(path, expected, error)) << path << ": " << error;
    ExpectSamePicture(view.Window(), expected);
}

INSTANTIATE_TEST_SUITE_P(Boards, BoardImageTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<ImageCase>& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (ch == '-')
                                     ch = '_';
                             return name;
                         });

} // namespace
