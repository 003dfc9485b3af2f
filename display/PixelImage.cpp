// Pixel pictures and the reduction, alpha and blending routines on them.
#include "display/PixelImage.h"
#include "display/PixelRect.h"

#include <algorithm>

// Negative sizes become 0 and give an empty picture. The count is multiplied as size_t so that
// large sizes do not overflow int. It reads m_width and m_height, which must therefore be declared
// before m_pixels.
PixelImage::PixelImage(int width, int height, uint32_t fill)
    : m_width(std::max(width, 0)), m_height(std::max(height, 0)),
      m_pixels(static_cast<size_t>(m_width) * m_height, fill)
{
}

void PixelImage::Fill(uint32_t pixel)
{
    std::fill(m_pixels.begin(), m_pixels.end(), pixel);
}

// Shrinks by averaging blocks of n by n pixels. Requires n of at least 1.
void CompressImage(PixelImage& destination, const PixelImage& source, int n)
{
    // Incomplete blocks at the right and bottom are left out: a source 10 wide with n = 3 fills 3
    // columns and ignores the last pixel.
    const int width = std::min(destination.Width(), source.Width() / n);
    const int height = std::min(destination.Height(), source.Height() / n);
    const int area = n * n;
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            int r = 0, g = 0, b = 0;
            for (int j = 0; j < n; ++j)
            {
                const uint32_t* row = source.Row(y * n + j) + x * n;
                for (int i = 0; i < n; ++i)
                {
                    r += PixelRed(row[i]);
                    g += PixelGreen(row[i]);
                    b += PixelBlue(row[i]);
                }
            }
            uint32_t& d = destination.At(x, y);
            // Only the colour is replaced; the target keeps its alpha. The average is cut, not
            // rounded: 43 / 4 gives 10.
            d = (d & 0xFF000000u) | MakePixel(r / area, g / area, b / area, 0);
        }
    }
}

void SetAlphaValues(PixelImage& picture, const PixelImage& mask)
{
    const int width = std::min(picture.Width(), mask.Width());
    const int height = std::min(picture.Height(), mask.Height());
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            // A black mask pixel means solid, a white one clear. Mask 155 gives alpha 100, and
            // colour 200 becomes 78, premultiplied as BlendIntoImage expects. A second call would
            // scale the colours again.
            const int a = 255 - PixelBlue(mask.At(x, y));
            uint32_t& p = picture.At(x, y);
            auto scale = [a](int c) { return static_cast<int>(c * (a / 255.0)); };
            p = MakePixel(scale(PixelRed(p)), scale(PixelGreen(p)), scale(PixelBlue(p)), a);
        }
    }
}

void BlendIntoImage(const PixelImage& source, PixelImage& destination, int x, int y, int opacity)
{
    // Clips in source coordinates: x = -3 starts at column 3, and x = 7 in a target 10 wide stops
    // before column 3. Without overlap the loops do not run.
    const int firstColumn = std::max(0, -x), lastColumn = std::min(source.Width(), destination.Width() - x);
    const int firstRow = std::max(0, -y), lastRow = std::min(source.Height(), destination.Height() - y);
    for (int row = firstRow; row < lastRow; ++row)
    {
        const uint32_t* s = source.Row(row);
        uint32_t* d = destination.Row(row + y) + x;
        for (int column = firstColumn; column < lastColumn; ++column)
        {
            const uint32_t sp = s[column];
            // Opacity 128 on a solid pixel gives a = 128; source 200 over target 100 then mixes to
            // 150. Adding 127 rounds to the nearest value.
            const int a = PixelAlpha(sp) * opacity / 255;
            const uint32_t dp = d[column];
            // The source is premultiplied: a clear pixel leaves the target exactly as it was, a
            // solid one replaces it exactly (no step of darkening from a shift by 256).
            auto mix = [&](int sc, int dc) { return (sc * opacity + dc * (255 - a) + 127) / 255; };
            d[column] = MakePixel(mix(PixelRed(sp), PixelRed(dp)), mix(PixelGreen(sp), PixelGreen(dp)),
                                  mix(PixelBlue(sp), PixelBlue(dp)), 255);
        }
    }
}

PixelRect PixelRect::Intersect(const PixelRect& other) const
{
    // Rectangles that do not meet give crossed edges, such as left 8 and right 5 for 0..5 and
    // 8..10.
    return {std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
            std::min(bottom, other.bottom)};
}

PixelRect PixelRect::Union(const PixelRect& other) const
{
    // An empty rectangle adds nothing; otherwise its coordinates would stretch the result.
    if (IsEmpty())
        return other;
    if (other.IsEmpty())
        return *this;
    return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
            std::max(bottom, other.bottom)};
}
