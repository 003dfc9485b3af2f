// A 32-bit picture in memory: blue, green, red and alpha bytes in that order per pixel, rows
// top to bottom. Pictures of point contents hold colour premultiplied by alpha.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class PixelImage
{
public:
    PixelImage() = default;
    PixelImage(int width, int height, uint32_t fill = 0);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool IsEmpty() const { return m_width == 0 || m_height == 0; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }

    // Requires: Contains(x, y).
    uint32_t& At(int x, int y) { return m_pixels[static_cast<size_t>(y) * m_width + x]; }
    uint32_t At(int x, int y) const { return m_pixels[static_cast<size_t>(y) * m_width + x]; }
    uint32_t* Row(int y) { return &m_pixels[static_cast<size_t>(y) * m_width]; }
    const uint32_t* Row(int y) const { return &m_pixels[static_cast<size_t>(y) * m_width]; }

    void Fill(uint32_t pixel);
    bool operator==(const PixelImage& other) const = default;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<uint32_t> m_pixels;
};

// A pixel word from its channels.
constexpr uint32_t MakePixel(int r, int g, int b, int a = 255)
{
    return static_cast<uint32_t>(b & 255) | (static_cast<uint32_t>(g & 255) << 8) |
           (static_cast<uint32_t>(r & 255) << 16) | (static_cast<uint32_t>(a & 255) << 24);
}
constexpr int PixelBlue(uint32_t p) { return static_cast<int>(p & 255); }
constexpr int PixelGreen(uint32_t p) { return static_cast<int>((p >> 8) & 255); }
constexpr int PixelRed(uint32_t p) { return static_cast<int>((p >> 16) & 255); }
constexpr int PixelAlpha(uint32_t p) { return static_cast<int>(p >> 24); }

// Box-filter reduction by factor n: each colour channel of a destination pixel is the integer
// mean of its n x n source block. The destination's alpha bytes are left as they are.
// Requires: the destination is at most source size / n on each axis.
void CompressImage(PixelImage& destination, const PixelImage& source, int n);

// Alpha from a mask of the same size (255 minus the mask's blue byte), colour premultiplied.
void SetAlphaValues(PixelImage& picture, const PixelImage& mask);

// Blends a premultiplied picture into another at (x, y), clipped to the destination:
// a = alpha x opacity / 255; channel = (source x opacity + destination x (255 - a)) / 256;
// the destination becomes opaque where the source lands.
void BlendIntoImage(const PixelImage& source, PixelImage& destination, int x, int y, int opacity);
