// The software drawer: shapes, hatches, text and pictures on a PixelImage.
#include "display/SoftwareDrawer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "display/ContentBitmap.h"
#include "foundation/Options.h"

namespace {

uint32_t Opaque(RGBValue rgb)
{
    return MakePixel(RedOf(rgb), GreenOf(rgb), BlueOf(rgb), 255);
}

// The % operator keeps the sign of its left side, so a plain v % 8 would break the hatch left of
// or above the brush origin: -3 must give 5.
int Mod8(int v)
{
    return ((v % 8) + 8) % 8;
}

// Where a pie's radial line in direction d meets the bounding square.
void PieEdgePoint(int d, double left, double top, double extent, double& x, double& y)
{
    // A diagonal direction sets one flag of each pair and yields a corner; a straight one leaves
    // the other axis at the middle of the square.
    const bool west = d == PieDirection::West || d == PieDirection::NorthWest || d == PieDirection::SouthWest;
    const bool east = d == PieDirection::East || d == PieDirection::NorthEast || d == PieDirection::SouthEast;
    const bool north = d == PieDirection::North || d == PieDirection::NorthWest || d == PieDirection::NorthEast;
    const bool south = d == PieDirection::South || d == PieDirection::SouthWest || d == PieDirection::SouthEast;
    x = west ? left : east ? left + extent : left + extent / 2;
    y = north ? top : south ? top + extent : top + extent / 2;
}

// Brings an angle into the range from 0 up to, but not including, a full turn. fmod keeps the
// sign, so a negative rest needs one turn added: -pi/2 becomes 3pi/2.
double NormalAngle(double a)
{
    const double turn = 2 * std::numbers::pi;
    a = std::fmod(a, turn);
    return a < 0 ? a + turn : a;
}

} // namespace

SoftwareDrawer::SoftwareDrawer(PixelImage& target, bool blends)
    : SoftwareDrawer(target, blends, GetOption(Opt::PrintOnScreen) != 0)
{
}

SoftwareDrawer::SoftwareDrawer(PixelImage& target, bool blends, bool printStyle)
    : m_target(target), m_blends(blends), m_printStyle(printStyle), m_clip{0, 0, target.Width(), target.Height()}
{
    // Relies on m_printStyle, already set by the initialiser list, to choose how points become
    // pixels.
    SelectFont(true, GetOption(Opt::BoardFontSize));
}

void SoftwareDrawer::SetClip(const PixelRect& clip)
{
    // The clip is kept inside the picture at all times. The drawing loops depend on this, as they
    // write pixels without a bounds check of their own.
    m_clip = clip.Intersect({0, 0, m_target.Width(), m_target.Height()});
}

void SoftwareDrawer::ClearClip()
{
    m_clip = {0, 0, m_target.Width(), m_target.Height()};
}

// Cuts a shape's rectangle to the clip and records the result in m_touched and, when one is
// attached, in the log. A shape must pass through here once before it writes pixels, or its area
// goes unrecorded. An empty result is returned as all zeros and not recorded, so the callers'
// loops simply do not run.
PixelRect SoftwareDrawer::Limit(const PixelRect& r)
{
    PixelRect limited = r.Intersect(m_clip);
    if (limited.IsEmpty())
        return PixelRect{};
    m_touched.push_back(limited);
    if (m_log != nullptr)
        m_log->push_back(limited);
    return limited;
}

// Tests the clip for each pixel but records nothing, so the caller has to report the area through
// Limit, as ThinLine does.
void SoftwareDrawer::Put(int x, int y, RGBValue rgb)
{
    if (x >= m_clip.left && x < m_clip.right && y >= m_clip.top && y < m_clip.bottom)
        m_target.At(x, y) = Opaque(rgb);
}

void SoftwareDrawer::Solid(const PixelRect& r, RGBValue rgb)
{
    const PixelRect area = Limit(r);
    const uint32_t pixel = Opaque(rgb);
    for (int y = area.top; y < area.bottom; ++y)
        std::fill(m_target.Row(y) + area.left, m_target.Row(y) + area.right, pixel);
}

void SoftwareDrawer::Hatch(const PixelRect& r, int pattern, RGBValue background, RGBValue lines)
{
    const PixelRect area = Limit(r);
    const uint32_t back = Opaque(background), line = Opaque(lines);
    for (int y = area.top; y < area.bottom; ++y)
    {
        uint32_t* row = m_target.Row(y);
        // The pattern repeats every 8 pixels, counted from the brush origin and not from the
        // rectangle, so adjoining hatched areas join without a seam.
        const int py = Mod8(y - m_brushY);
        for (int x = area.left; x < area.right; ++x)
        {
            const int px = Mod8(x - m_brushX);
            // Bit 0 draws the diagonal falling to the right, bit 1 the one rising to the right,
            // and 3 draws both as a lattice.
            const bool on = ((pattern & 1) && px == py) || ((pattern & 2) && px + py == 7);
            row[x] = on ? line : back;
        }
    }
}

// Only notes the rectangle, unclipped; no pixel changes.
void SoftwareDrawer::InvalidateRect(int left, int top, int right, int bottom, bool)
{
    m_invalidated.push_back({left, top, right, bottom});
}

// The border lies inside the rectangle and is painted over the fill, so the order of the calls
// matters.
void SoftwareDrawer::FillRectRGB(int left, int top, int right, int bottom, RGBValue rgb, int border)
{
    Solid({left, top, right, bottom}, rgb);
    if (border >= 1)
    {
        const RGBValue black = MakeRGB(0, 0, 0);
        Solid({left, top, right, top + border}, black);
        Solid({left, bottom - border, right, bottom}, black);
        Solid({left, top, left + border, bottom}, black);
        Solid({right - border, top, right, bottom}, black);
    }
}

void SoftwareDrawer::FillRect(int left, int top, int right, int bottom, int code, int border)
{
    // PatternHatch tells whether the code stands for a hatch and supplies pattern and line colour,
    // which are used only in that case. A hatched area gets no border.
    int pattern, lineCode;
    if (PatternHatch(code, pattern, lineCode))
        Hatch({left, top, right, bottom}, pattern, ColorOf(code), ColorOf(lineCode));
    else
        FillRectRGB(left, top, right, bottom, ColorOf(code), border);
}

// Decides each pixel by its centre, hence the 0.5 offsets. The pen occupies the ring between the
// outer ellipse and one whose radii are smaller by penWidth. In a box of 10 by 10 with pen 2 the
// radii are 5 and 3: in row 5, pixel 1 (3.5 from the centre) is pen and pixel 2 (2.5 away) is
// fill. With filled false the inside keeps what was there. An empty box has no area to loop over,
// so the divisions by the radii are not reached.
void SoftwareDrawer::FillEllipse(const PixelRect& box, RGBValue fill, bool filled, int penWidth, RGBValue pen)
{
    const PixelRect area = Limit(box);
    const double cx = (box.left + box.right) / 2.0, cy = (box.top + box.bottom) / 2.0;
    const double rx = box.Width() / 2.0, ry = box.Height() / 2.0;
    const double ix = rx - penWidth, iy = ry - penWidth;
    const uint32_t fillPixel = Opaque(fill), penPixel = Opaque(pen);
    for (int y = area.top; y < area.bottom; ++y)
    {
        const double dy = y + 0.5 - cy;
        for (int x = area.left; x < area.right; ++x)
        {
            const double dx = x + 0.5 - cx;
            if ((dx * dx) / (rx * rx) + (dy * dy) / (ry * ry) > 1)
                continue;
            // A pen at least as wide as a radius leaves no inner ellipse, and the whole shape
            // takes the pen colour.
            const bool inner =
                penWidth <= 0 || (ix > 0 && iy > 0 && (dx * dx) / (ix * ix) + (dy * dy) / (iy * iy) <= 1);
            if (!inner)
                m_target.At(x, y) = penPixel;
            else if (filled)
                m_target.At(x, y) = fillPixel;
        }
    }
}

void SoftwareDrawer::DrawCircle(int left, int top, int diameter, int fillCode, int penWidth, int penCode)
{
    // Very small discs are drawn as squares, with penWidth becoming the border width.
    if (diameter < kSmallestRoundShape)
    {
        FillRect(left, top, left + diameter, top + diameter, fillCode, penWidth);
        return;
    }
    const int extent = RoundShapeExtent(diameter, fillCode, penWidth);
    FillEllipse({left, top, left + extent, top + extent}, ColorOf(fillCode), true, std::max(penWidth, 0),
                ColorOf(penCode));
}

void SoftwareDrawer::FrameRect(int left, int top, int right, int bottom, int code, int width)
{
    const RGBValue rgb = ColorOf(code);
    // Draws nested one-pixel frames from the outside in, at least one. It stops once they meet: a
    // square of 5 with width 9 gets three frames, the last a single pixel.
    for (int i = 0; i < std::max(width, 1); ++i)
    {
        const int l = left + i, t = top + i, r = right - i, b = bottom - i;
        if (l >= r || t >= b)
            break;
        Solid({l, t, r, t + 1}, rgb);
        Solid({l, b - 1, r, b}, rgb);
        Solid({l, t, l + 1, b}, rgb);
        Solid({r - 1, t, r, b}, rgb);
    }
}

void SoftwareDrawer::ShadeRect(int left, int top, int right, int bottom, int level)
{
    const RGBValue background = ColorOf(ColorCode::Board);
    Hatch({left, top, right, bottom}, 3, background, ShadeHatchColor(background, level));
}

void SoftwareDrawer::GradientRect(int left, int top, int right, int bottom, RGBValue from, RGBValue to,
                                  bool vertical)
{
    const PixelRect area = Limit({left, top, right, bottom});
    // The span and k are measured on the whole rectangle, not on the clipped area, so a partial
    // repaint gives the same colours as a full one. The minimum of 1 avoids a division by zero.
    const int span = std::max(1, vertical ? bottom - top : right - left);
    for (int y = area.top; y < area.bottom; ++y)
    {
        for (int x = area.left; x < area.right; ++x)
        {
            const int k = vertical ? y - top : x - left;
            // k stays below span, so the end colour itself is not reached: from 0 to 100 over 4
            // rows gives 0, 25, 50, 75.
            auto mix = [&](int a, int b) { return a + (b - a) * k / span; };
            m_target.At(x, y) = MakePixel(mix(RedOf(from), RedOf(to)), mix(GreenOf(from), GreenOf(to)),
                                          mix(BlueOf(from), BlueOf(to)), 255);
        }
    }
}

void SoftwareDrawer::DrawPie(int left, int top, int diameter, int fillCode, int penWidth, int start, int end)
{
    if (diameter < kSmallestRoundShape)
    {
        FillRect(left, top, left + diameter, top + diameter, fillCode, penWidth);
        return;
    }
    const int extent = RoundShapeExtent(diameter, fillCode, penWidth);
    const double cx = left + extent / 2.0, cy = top + extent / 2.0;
    double sx, sy, ex, ey;
    PieEdgePoint(start, left, top, extent, sx, sy);
    PieEdgePoint(end, left, top, extent, ex, ey);
    // Screen y grows downwards, so the differences in y are turned round and angles run
    // anticlockwise from east. The pie covers the way from start to end in that sense: east to
    // north is a quarter turn, north to east three quarters.
    const double startAngle = std::atan2(cy - sy, sx - cx);
    double sweep = NormalAngle(std::atan2(cy - ey, ex - cx) - startAngle);
    // Equal start and end directions mean the full disc, not an empty slice.
    if (sweep == 0)
        sweep = 2 * std::numbers::pi;

    const PixelRect area = Limit({left, top, left + extent, top + extent});
    const double r = extent / 2.0, inner = r - std::max(penWidth, 0);
    const uint32_t fillPixel = Opaque(ColorOf(fillCode)), penPixel = Opaque(MakeRGB(0, 0, 0));
    for (int y = area.top; y < area.bottom; ++y)
    {
        for (int x = area.left; x < area.right; ++x)
        {
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            const double d2 = dx * dx + dy * dy;
            // Taking the angle relative to the start and normalising it lets one comparison with
            // the sweep work even for slices that cross east.
            if (d2 > r * r || NormalAngle(std::atan2(-dy, dx) - startAngle) > sweep)
                continue;
            // The black pen covers the outermost penWidth pixels of the radius; everything further
            // in is fill.
            m_target.At(x, y) = penWidth > 0 && d2 > inner * inner ? penPixel : fillPixel;
        }
    }
    if (penWidth > 0)
    {
        // The two radii, ending on the circle.
        for (double angle : {startAngle, startAngle + sweep})
        {
            // Drawn after the fill, which would otherwise cover them. The end is pulled in by half
            // a pixel to stay on the rim.
            const double tx = cx + (r - 0.5) * std::cos(angle), ty = cy - (r - 0.5) * std::sin(angle);
            if (penWidth == 1)
                ThinLine(static_cast<int>(cx), static_cast<int>(cy), static_cast<int>(tx), static_cast<int>(ty),
                         MakeRGB(0, 0, 0));
            else
                ThickLine(cx, cy, tx, ty, penWidth, MakeRGB(0, 0, 0));
        }
    }
}

void SoftwareDrawer::ThinLine(int x1, int y1, int x2, int y2, RGBValue rgb)
{
    // Bresenham; the end point is not drawn.
    Limit({std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) + 1, std::max(y1, y2) + 1});
    // dy is held as a negative number, so error = dx + dy balances both axes in one value. From
    // (0,0) to (4,2) it starts at 4 - 2 = 2 and the pixels are (0,0), (1,1), (2,1) and (3,2).
    // Equal end points draw nothing.
    const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
    const int stepX = x1 < x2 ? 1 : -1, stepY = y1 < y2 ? 1 : -1;
    int error = dx + dy;
    while (x1 != x2 || y1 != y2)
    {
        Put(x1, y1, rgb);
        // Both tests must use the error from before either step; passing both makes a diagonal
        // move.
        const int e2 = 2 * error;
        if (e2 >= dy)
        {
            error += dy;
            x1 += stepX;
        }
        if (e2 <= dx)
        {
            error += dx;
            y1 += stepY;
        }
    }
}

void SoftwareDrawer::ThickLine(double x1, double y1, double x2, double y2, double width, RGBValue rgb)
{
    // Pixels whose centre lies within width/2 of the segment (round ends). An odd width is
    // centred on pixel centres, an even one on pixel corners, so either covers exactly
    // width rows of a straight line.
    const double offset = static_cast<int>(width) % 2 == 1 ? 0.5 : 0.0;
    x1 += offset; y1 += offset; x2 += offset; y2 += offset;
    // A horizontal line at y = 10 with width 2 has radius 0.99 and covers the pixel centres 9.5
    // and 10.5, which are rows 9 and 10. With width 3 it is shifted to 10.5 and covers rows 9 to
    // 11.
    const double radius = width / 2 - 0.01;
    const PixelRect area = Limit({static_cast<int>(std::floor(std::min(x1, x2) - radius)),
                                  static_cast<int>(std::floor(std::min(y1, y2) - radius)),
                                  static_cast<int>(std::ceil(std::max(x1, x2) + radius)) + 1,
                                  static_cast<int>(std::ceil(std::max(y1, y2) + radius)) + 1});
    const double vx = x2 - x1, vy = y2 - y1, length2 = vx * vx + vy * vy;
    const uint32_t pixel = Opaque(rgb);
    for (int y = area.top; y < area.bottom; ++y)
    {
        for (int x = area.left; x < area.right; ++x)
        {
            const double px = x + 0.5 - x1, py = y + 0.5 - y1;
            // t is the position of the nearest point on the segment, 0 at its start and 1 at its
            // end; the clamp is what rounds the ends. A segment of no length would divide by zero,
            // so it takes t = 0 and becomes a dot.
            const double t = length2 == 0 ? 0 : std::clamp((px * vx + py * vy) / length2, 0.0, 1.0);
            const double qx = px - t * vx, qy = py - t * vy;
            if (qx * qx + qy * qy <= radius * radius)
                m_target.At(x, y) = pixel;
        }
    }
}

void SoftwareDrawer::DrawLine(int x1, int y1, int x2, int y2, int code, int width)
{
    // The two ways differ at the end point: a thin line leaves it out, while a thick one covers it
    // and extends half its width beyond.
    if (width <= 1)
        ThinLine(x1, y1, x2, y2, ColorOf(code));
    else
        ThickLine(x1, y1, x2, y2, width, ColorOf(code));
}

// Fills row by row by the even-odd rule: the edges crossing the middle of a row are sorted by x,
// and the pixels between the first and second, third and fourth and so on are set. Parts enclosed
// twice by a self-crossing outline therefore stay open. The outline closes itself from the last
// point to the first.
void SoftwareDrawer::FillPolygon(const PixelPoint* points, int n, RGBValue rgb)
{
    if (n < 3)
        return;
    double top = points[0].y, bottom = points[0].y, left = points[0].x, right = points[0].x;
    for (int i = 1; i < n; ++i)
    {
        top = std::min(top, points[i].y);
        bottom = std::max(bottom, points[i].y);
        left = std::min(left, points[i].x);
        right = std::max(right, points[i].x);
    }
    const PixelRect area = Limit({static_cast<int>(std::floor(left)), static_cast<int>(std::floor(top)),
                                  static_cast<int>(std::ceil(right)) + 1, static_cast<int>(std::ceil(bottom)) + 1});
    const uint32_t pixel = Opaque(rgb);
    std::vector<double> crossings;
    for (int y = area.top; y < area.bottom; ++y)
    {
        const double cy = y + 0.5;
        crossings.clear();
        for (int i = 0; i < n; ++i)
        {
            const PixelPoint& a = points[i];
            const PixelPoint& b = points[(i + 1) % n];
            // One end is included and the other is not, so a corner where two edges continue in
            // the same vertical direction counts once. Horizontal edges never match, which also
            // keeps b.y - a.y from being zero in the division.
            if ((a.y <= cy && b.y > cy) || (b.y <= cy && a.y > cy))
                crossings.push_back(a.x + (cy - a.y) * (b.x - a.x) / (b.y - a.y));
        }
        std::sort(crossings.begin(), crossings.end());
        for (size_t k = 0; k + 1 < crossings.size(); k += 2)
        {
            // Pixels whose centre lies between the two crossings.
            const int from = std::max(area.left, static_cast<int>(std::ceil(crossings[k] - 0.5)));
            // Crossings at 2.3 and 6.8 give pixels 2 to 6, whose centres run from 2.5 to 6.5. Two
            // shapes sharing an edge thus do not both claim a pixel along it.
            const int to = std::min(area.right, static_cast<int>(std::ceil(crossings[k + 1] - 0.5)));
            for (int x = from; x < to; ++x)
                m_target.At(x, y) = pixel;
        }
    }
}

void SoftwareDrawer::DrawText(int left, int top, int right, int bottom, const WideString& text, TextAlign align,
                              bool ellipsis, bool white, bool fillBackground, bool* shortened)
{
    // Set before any early return, so the caller gets a defined answer for empty text too.
    if (shortened != nullptr)
        *shortened = false;
    // Comes before the test for empty text, so that drawing an empty string still clears the box.
    if (fillBackground)
        Solid({left, top, right, bottom}, SystemWindowColor());
    if (text.IsEmpty())
        return;
    RGBValue color;
    WideString shown = LabelTextAndColor(*this, text, white, color);
    int width, height;
    FitTextToBox(*this, shown, right - left, align, ellipsis, width, height, shortened);
    if (m_fontPixels <= 0)
        return;

    const int x = AlignedTextLeft(left, right, width, align);
    FontRaster& font = FontRaster::Default();
    const FontMetrics metrics = font.Metrics(m_fontPixels);
    // The baseline that centres the line vertically: for a box from 10 to 30, height 14 and ascent
    // 11 it is 10 + 3 + 11 = 24.
    const int y = top + (bottom - top - metrics.height) / 2 + metrics.ascent;
    // Text is held to its box as well as to the clip, so glyphs taller than the box are cut and do
    // not run into what lies next to it.
    const PixelRect box = Limit(PixelRect{left, top, right, bottom}.Intersect({x, y - metrics.ascent, x + width,
                                                                               y - metrics.ascent + metrics.height}));
    if (!box.IsEmpty())
        font.Draw(m_target, box, x, y, ToCodePoints(shown), m_fontPixels, color);
}

// Both results stay 0 unless the selected font size is positive.
void SoftwareDrawer::GetTextExtent(const WideString& text, int& width, int& height)
{
    width = height = 0;
    if (m_fontPixels > 0)
        FontRaster::Default().Measure(ToCodePoints(text), m_fontPixels, width, height);
}

void SoftwareDrawer::SelectFont(bool, int points, int)
{
    // Paper sizes are given in device units already; the screen converts points at 96 pixels
    // per inch. Either sign of the height selects the same em size here.
    m_fontPixels = m_printStyle ? points : static_cast<int>(PixelsPerInch * points / 72.0);
}

// The height is already in pixels and, unlike in SelectFont, is not converted.
void SoftwareDrawer::SelectSystemFont(int height)
{
    m_fontPixels = height;
}

// Affects colours looked up from now on, not pixels already drawn. Pale mode also lowers the
// opacity used by BlendBitmap.
void SoftwareDrawer::SetColorMode(bool pale, bool dark)
{
    m_pale = pale;
    m_dark = dark;
}

void SoftwareDrawer::FillSolidRGB(int left, int top, int right, int bottom, RGBValue rgb)
{
    Solid({left, top, right, bottom}, rgb);
}

// The background colour is looked up now, so a bitmap made before a change of colour mode keeps
// the old one. The drawer holds no reference to the new object; whoever receives it must delete
// it. A cell size out of range gives null.
Bitmap* SoftwareDrawer::CreateBitmap(int kind, int backgroundCode, int cellSize)
{
    if (cellSize < 1 || cellSize > MaxContentCellSize)
        return nullptr;
    return new ContentBitmap(kind, ColorOf(backgroundCode), cellSize);
}

void SoftwareDrawer::DrawBitmap(int left, int top, const Bitmap& bitmap)
{
    const auto* content = dynamic_cast<const ContentBitmap*>(&bitmap);
    if (content == nullptr)
        return;
    const PixelImage& picture = content->Picture();
    // The offsets from area back to left and top pick the matching part of the picture: with left
    // = -3 and the clip starting at 0, copying begins at source column 3.
    const PixelRect area = Limit({left, top, left + picture.Width(), top + picture.Height()});
    for (int y = area.top; y < area.bottom; ++y)
        std::copy(picture.Row(y - top) + (area.left - left), picture.Row(y - top) + (area.right - left),
                  m_target.Row(y) + area.left);
}

void SoftwareDrawer::BlendBitmap(int left, int top, const Bitmap& bitmap)
{
    const auto* content = dynamic_cast<const ContentBitmap*>(&bitmap);
    if (!m_blends || content == nullptr)
        return;
    const PixelImage& picture = content->Picture();
    Limit({left, top, left + picture.Width(), top + picture.Height()});
    // Pale mode blends at two thirds of full strength (170 of 255).
    BlendIntoImage(picture, m_target, left, top, m_pale ? 170 : 255);
}

int SoftwareDrawer::TwipsToPixels(int twips)
{
    // An inch has 1440 twips, so at 96 pixels per inch 15 twips make a pixel; the result is
    // rounded to the nearest, so 22 give 1 and 23 give 2.
    return static_cast<int>(std::lround(twips * static_cast<double>(PixelsPerInch) / 1440));
}

void SoftwareDrawer::SetBrushOrigin(int x, int y)
{
    m_brushX = x;
    m_brushY = y;
}

RGBValue SoftwareDrawer::ColorOf(int code)
{
    return ColorCodeToRGB(code, m_pale, m_dark);
}
