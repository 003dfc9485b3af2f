// Rendering of point pictures and the per-pixel lighting of shaded stones.
#include "display/ContentBitmap.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>

#include "display/SoftwareDrawer.h"
#include "foundation/Failure.h"
#include "foundation/Options.h"

namespace {

// Draws a point picture at four times the cell size and reduces it, then draws the same shape
// again in black on white as the mask for its alpha values. Stones may be lit pixel by pixel, in
// which case the mask alone makes them round. If that lighting throws, StoneDrawingFailed switches
// the quality option to flat, and DrawContent, which reads the option again afterwards, covers the
// square with a flat disc.
constexpr int MessageStoneDrawingFailed = 591;
std::atomic<bool> g_stoneFailureReported{false};

// The outline of a flat disc on the canvas: one pixel after the 4:1 reduction.
constexpr int DiscOutline = 4;

RGBValue CodeColor(int code)
{
    return ColorCodeToRGB(code, false, false);
}

void FlatDisc(SoftwareDrawer& drawer, const PixelRect& box, RGBValue fill, bool outline)
{
    drawer.FillEllipse(box, fill, true, outline ? DiscOutline : 0, MakeRGB(0, 0, 0));
}

} // namespace

int MarkPenWidth(int cellSize)
{
    // In canvas pixels: a cell of 25 gives 148 / 28 = 5, a little over one pixel after the
    // reduction.
    return std::max(2, (4 * cellSize + 48) / 28);
}

// m_picture is sized from the clamped m_cell, so m_cell must be declared before it in the class.
ContentBitmap::ContentBitmap(int kind, RGBValue background, int cellSize)
    : m_kind(kind), m_background(background), m_cell(std::clamp(cellSize, 1, MaxContentCellSize)),
      m_picture(m_cell, m_cell)
{
    const int d = 4 * m_cell;
    PixelImage canvas(d, d);
    DrawContent(canvas, false);
    CompressImage(m_picture, canvas, 4);
    DrawContent(canvas, true);
    PixelImage mask(m_cell, m_cell);
    CompressImage(mask, canvas, 4);
    SetAlphaValues(m_picture, mask);
}

void ContentBitmap::DrawContent(PixelImage& canvas, bool mask) const
{
    const int d = canvas.Width();
    const RGBValue white = MakeRGB(255, 255, 255), black = MakeRGB(0, 0, 0);
    SoftwareDrawer drawer(canvas, false, false);
    // The constructor passes the same canvas twice, so this also wipes the picture before the mask
    // is drawn. White marks leave no trace on this ground; their shape comes from the mask.
    canvas.Fill(MakePixel(255, 255, 255));
    auto color = [mask, black](int code) { return mask ? black : CodeColor(code); };
    auto line = [&](int x1, int y1, int x2, int y2, int code) {
        drawer.DrawLine(x1, y1, x2, y2, mask ? ColorCode::Black : code, MarkPenWidth(m_cell));
    };
    switch (m_kind)
    {
    case ContentKind::Cell:
        if (mask)
            canvas.Fill(MakePixel(0, 0, 0));
        break;
    case ContentKind::StarPoint:
    {
        // Halving the cell first puts c on a multiple of 4, a whole cell pixel. For a cell of 25,
        // c = 48 and r = 9, so the box runs from 39 to 61 around 50, the middle of the canvas.
        const int c = 4 * (m_cell / 2), r = (4 * m_cell + 32) / 14;
        FlatDisc(drawer, {c - r, c - r, c + r + 4, c + r + 4}, color(ColorCode::Black), true);
        break;
    }
    case ContentKind::BlackStone:
    case ContentKind::WhiteStone:
    {
        const int code = m_kind == ContentKind::BlackStone ? ColorCode::BlackStone : ColorCode::WhiteStone;
        // The mask pass takes the flat disc because the shaded drawing fills the whole square.
        if (!mask && GetOption(Opt::StoneQuality) != 0)
        {
            DrawShadedStone(canvas, code, true);
            // Not a repeated test: a failure inside DrawShadedStone has set the option to 0 by
            // now, and the disc replaces the half-drawn stone.
            if (GetOption(Opt::StoneQuality) == 0)
                FlatDisc(drawer, {0, 0, d, d}, color(code), true);
        }
        else
            FlatDisc(drawer, {0, 0, d, d}, color(code), true);
        break;
    }
    case ContentKind::SmallBlackStone:
    case ContentKind::SmallWhiteStone:
    {
        const int code = m_kind == ContentKind::SmallBlackStone ? ColorCode::BlackStone : ColorCode::WhiteStone;
        const int inset = d / 6;
        FlatDisc(drawer, {inset, inset, d - inset, d - inset}, color(code), true);
        break;
    }
    case ContentKind::TriangleBlack:
    case ContentKind::TriangleWhite:
    {
        const int code = m_kind == ContentKind::TriangleBlack ? 0 : 1;
        // For a cell of 25 (d = 100) b = 71 and i = 8, so the corners are (50, 4), (8, 71) and
        // (92, 71).
        const int b = static_cast<int>(d * 0.75 - 4.0), i = static_cast<int>((d - 4) * 0.067 + 2.0);
        line(d / 2, 4, i, b, code);
        line(i, b, d - i, b, code);
        line(d - i, b, d / 2, 4, code);
        break;
    }
    case ContentKind::DiamondBlack:
    case ContentKind::DiamondWhite:
    {
        const int code = m_kind == ContentKind::DiamondBlack ? 0 : 1;
        line(d / 2, 6, 6, d / 2, code);
        line(6, d / 2, d / 2, d - 6, code);
        line(d / 2, d - 6, d - 6, d / 2, code);
        line(d - 6, d / 2, d / 2, 6, code);
        break;
    }
    case ContentKind::CrossBlack:
    case ContentKind::CrossWhite:
    {
        const int code = m_kind == ContentKind::CrossBlack ? 0 : 1;
        const int i = static_cast<int>(d * 0.15 + 4.0);
        line(i, i, d - i, d - i, code);
        line(d - i, i, i, d - i, code);
        break;
    }
    case ContentKind::RedRing:
    case ContentKind::DarkBlueRing:
    case ContentKind::BlueRing:
    case ContentKind::GreyRing:
    {
        // Indexed by distance from RedRing, so the four ring kinds must be consecutive numbers in
        // the order of the case labels. The inside is white in the mask too, which leaves only the
        // ring black.
        static constexpr int ringCodes[4] = {20, 28, 29, 19};
        drawer.FillEllipse({0, 0, d, d}, white, true, DiscOutline, color(ringCodes[m_kind - ContentKind::RedRing]));
        break;
    }
    case ContentKind::Shadow:
        FlatDisc(drawer, {0, 0, d, d}, color(ColorCode::BoardDark), false);
        break;
    default:
        break;
    }
}

float CalcCosAngleReflection2View(int x, int y, int r, float& incidence, float& depth)
{
    try
    {
        // Height part of the light direction. At flatness 100 it is 0.866, which makes a unit
        // vector together with the two diagonal parts of 0.3536.
        const float k = static_cast<float>(GetOption(Opt::StoneFlatness) * 0.8660253882408142 / 100.0);
        const int d2 = r * r - x * x - y * y;
        // Points beyond the sphere's edge count as height 0, which avoids the root of a negative
        // number.
        const float z = d2 >= 0 ? std::sqrt(static_cast<float>(d2)) : 0.0f;
        const float radius = static_cast<float>(r);
        depth = 1.0f - z / radius;
        const float diagonal = 0.3535533845424652f;
        incidence = (diagonal * x + diagonal * y + k * z) / radius;
        // The surface normal is (x, y, z) / r, so this is the reflected light's component along
        // the view axis. At the centre z = r, and both incidence and result equal k.
        return 2.0f * z * incidence / radius - k;
    }
    catch (...)
    {
        StoneDrawingFailed("CalcCosAngleReflection2View");
        // The caller goes on with its loop after a failure, so both outputs need defined values.
        incidence = 0;
        depth = 0;
        return 0;
    }
}

void DrawShadedStone(PixelImage& canvas, int code, bool)
{
    if (code != ColorCode::BlackStone && code != ColorCode::WhiteStone)
        return;
    const int d = canvas.Width();
    // The canvas is four times the cell; report another side but draw it all the same.
    MIVOREL_REPORT_FAILURE(d % 4 == 0 && d / 4 >= 1 && d / 4 <= MaxContentCellSize, "DrawShadedStone_x15");
    try
    {
        // Shell stripes of white stones: direction, period and offset.
        const float a = std::max(d / 20.0f, 2.5f), b = std::max(d / 5.0f, 4.0f);
        const float c = static_cast<float>(std::cos(2.450442179918352));
        const float sn = static_cast<float>(std::sin(2.450442179918352));
        const float w = a + (b - a) * 0.41999998688697815f;
        // The slanted projection subtracts at most about 1.41 d, so adding 3 d keeps the argument
        // of fmod positive and its remainder within 0..w.
        const float o = 3.0f * d + 0.5199999809265137f * w;
        const float k1 = 4.74f, k2 = 401.5f;
        const int grey = RedOf(CodeColor(code));
        const bool stripes = GetOption(Opt::StoneQuality) == 2;
        // The stone is the cap of a sphere of radius 1.5 times the stone's radius.
        const int r = d + d / 2;
        for (int row = 0; row < d; ++row)
        {
            uint32_t* pixels = canvas.Row(row);
            for (int column = 0; column < d; ++column)
            {
                // Offsets from the centre in half pixels, positive towards the upper left, where
                // the light comes from. For d = 100 they run from 99 to -99, so the stone's radius
                // is d in these units and the sphere's is r.
                const int x = d - 2 * column - 1, y = d - 2 * row - 1;
                float incidence, depth;
                const float reflection = CalcCosAngleReflection2View(x, y, r, incidence, depth);
                const float r2 = reflection * reflection;
                const float r4 = r2 * r2;
                int value;
                if (code == ColorCode::BlackStone)
                {
                    // With flatness 100 the centre has r4 = 0.5625 and incidence 0.866, so v = 96;
                    // a stone grey of 50 scales that to 77.
                    const int v = static_cast<int>(165.0 * r4 + 10.0 * incidence - 5.0);
                    value = static_cast<int>((255 - grey) * v / 255.0);
                }
                else
                {
                    float f = 1.0f;
                    if (stripes)
                    {
                        const float t = column * c - row * sn + o;
                        // The cubed depth hardly matters near the centre and bends the stripes
                        // strongly towards the rim.
                        const float u = t + k2 * w * depth * depth * depth;
                        const float m = std::fmod(u, w);
                        float g = k1 * m / w - 0.5f;
                        // Folding the negative part makes g start at 1, fall to 0 about a tenth
                        // into the period and be back at 1 after a third. Each stripe is thus a
                        // narrow dark line, without a jump where periods meet.
                        if (g < 0)
                            g = -2 * g;
                        g = std::min(g, 1.0f);
                        f = g * 0.10999999940395355f + 0.8899999856948853f;
                    }
                    f += 0.20000000298023224f;
                    float r64 = r4;
                    // Four squarings raise the reflection from its 4th to its 64th power, which
                    // confines the highlight to a small spot.
                    for (int i = 0; i < 4; ++i)
                        r64 *= r64;
                    const int v = static_cast<int>((120.0 * incidence + 110.0) * f + 250.0 * r64);
                    value = static_cast<int>(v * grey / 255.0);
                }
                // Needed at both ends: a black stone's dark side can fall below 0, and an
                // unstriped white centre with grey 255 and flatness 100 reaches 256.
                value = std::clamp(value, 0, 255);
                pixels[column] = MakePixel(value, value, value, 0);
            }
        }
    }
    catch (...)
    {
        StoneDrawingFailed("DrawShadedStone2");
    }
}

void StoneDrawingFailed(const char* step)
{
    // Switching to flat stones comes before the message, so later pictures no longer try the
    // lighting.
    SetOption(Opt::StoneQuality, 0);
    if (Options* options = GetOptionsObject())
        options->SaveChanged();
    // The exchange lets just one caller through, even when several threads fail at once; otherwise
    // each failing pixel would post its own message.
    if (!g_stoneFailureReported.exchange(true))
    {
        PostError(PendingError(MessageStoneDrawingFailed, PendingError::Error), true);
        ReportFailure(false, step, __FILE__, __LINE__);
    }
}
