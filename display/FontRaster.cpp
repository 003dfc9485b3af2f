// FreeType behind the software drawer's texts, with a cache of rendered glyphs.
#include "display/FontRaster.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "foundation/Failure.h"

std::u32string ToCodePoints(const WideString& text)
{
    std::u32string out;
    out.reserve(text.Length());
    for (int i = 0; i < text.Length(); ++i)
    {
        const char16_t u = text[i];
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < text.Length() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
        {
            // Each half carries ten bits on top of 0x10000: D83D DE00 gives 0x10000 + (0x3D << 10)
            // + 0x200 = 0x1F600.
            out += static_cast<char32_t>(0x10000 + ((u - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        }
        else if (u >= 0xD800 && u < 0xE000)
            out += U'\uFFFD';
        else
            out += static_cast<char32_t>(u);
    }
    return out;
}

namespace {

struct Glyph
{
    int width = 0;
    int rows = 0;
    int left = 0; // bitmap offset from the pen position
    int top = 0;  // bitmap rows above the baseline
    int advance = 0;
    std::vector<uint8_t> coverage;
};

} // namespace

struct FontRaster::Impl
{
    // Guards everything below. The face has one current size and one glyph slot, so threads must
    // take turns. SetSize, GetGlyph and GetMetrics expect the caller to hold it, and as it is not
    // recursive they must not take it themselves.
    std::mutex lock;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    int currentSize = 0;
    std::map<std::pair<int, char32_t>, Glyph> glyphs;

    bool SetSize(int pixelSize)
    {
        if (face == nullptr || pixelSize < 1)
            return false;
        if (pixelSize != currentSize)
        {
            if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0)
                return false;
            // Recorded only once FreeType has accepted the size, so a refused size is tried again
            // on the next call.
            currentSize = pixelSize;
        }
        return true;
    }

    // Renders a glyph on first use and answers from the map afterwards. Entries are never erased
    // and map nodes do not move, so the reference stays valid while further glyphs are added. A
    // failed load is cached too, as a glyph without rows or advance, and is not retried.
    const Glyph& GetGlyph(int pixelSize, char32_t c)
    {
        auto key = std::make_pair(pixelSize, c);
        auto found = glyphs.find(key);
        if (found != glyphs.end())
            return found->second;
        Glyph g;
        if (SetSize(pixelSize) && FT_Load_Char(face, c, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) == 0)
        {
            FT_GlyphSlot slot = face->glyph;
            g.width = static_cast<int>(slot->bitmap.width);
            g.rows = static_cast<int>(slot->bitmap.rows);
            g.left = slot->bitmap_left;
            g.top = slot->bitmap_top;
            // The advance is in 1/64 pixel; adding 32 rounds to the nearest pixel: 600 (9.375)
            // gives 9, 608 (9.5) gives 10.
            g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
            g.coverage.resize(static_cast<size_t>(g.width) * g.rows);
            // The next load overwrites the slot, so the pixels are copied, row by row because
            // pitch may exceed width.
            for (int r = 0; r < g.rows; ++r)
                std::copy_n(slot->bitmap.buffer + r * slot->bitmap.pitch, g.width, &g.coverage[r * g.width]);
        }
        return glyphs.emplace(key, std::move(g)).first->second;
    }

    FontMetrics GetMetrics(int pixelSize)
    {
        FontMetrics m;
        if (!SetSize(pixelSize))
            return m;
        m.ascent = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
        // The descender is negative below the baseline, hence the sign change. Both parts round up
        // to whole pixels: 905/64 becomes 15.
        const int descent = static_cast<int>((-face->size->metrics.descender + 63) >> 6);
        m.height = m.ascent + descent;
        return m;
    }
};

FontRaster::FontRaster(const char* path, bool reportMissing) : m_impl(new Impl)
{
    bool loaded = FT_Init_FreeType(&m_impl->library) == 0 &&
                  FT_New_Face(m_impl->library, path, 0, &m_impl->face) == 0;
    if (reportMissing)
        MIVOREL_REPORT_FAILURE(loaded, "FontRaster::FT_New_Face");
    if (!loaded)
        m_impl->face = nullptr;
}

FontRaster::~FontRaster()
{
    // The face goes first: FT_Done_FreeType also destroys the library's remaining faces, which
    // would leave this pointer dangling.
    if (m_impl->face != nullptr)
        FT_Done_Face(m_impl->face);
    if (m_impl->library != nullptr)
        FT_Done_FreeType(m_impl->library);
    delete m_impl;
}

FontRaster& FontRaster::Default()
{
    static FontRaster font(DefaultFontPath, true);
    return font;
}

FontRaster& FontRaster::ForFile(const std::string& path)
{
    static std::mutex lock;
    static std::map<std::string, std::unique_ptr<FontRaster>> faces;
    std::lock_guard<std::mutex> guard(lock);
    // A new path gets an empty pointer here. Entries stay for the life of the process, even for
    // unreadable files, so returned references remain valid and no file is opened twice.
    std::unique_ptr<FontRaster>& face = faces[path];
    if (!face)
        face.reset(new FontRaster(path.c_str(), false));
    return *face;
}

bool FontRaster::IsLoaded() const
{
    return m_impl->face != nullptr;
}

FontMetrics FontRaster::Metrics(int pixelSize)
{
    std::lock_guard<std::mutex> guard(m_impl->lock);
    return m_impl->GetMetrics(pixelSize);
}

void FontRaster::Measure(const std::u32string& text, int pixelSize, int& width, int& height)
{
    std::lock_guard<std::mutex> guard(m_impl->lock);
    width = 0;
    height = m_impl->GetMetrics(pixelSize).height;
    // Sums the same rounded advances by which Draw moves its pen, without kerning, so the width
    // matches the drawn text.
    for (char32_t c : text)
        width += m_impl->GetGlyph(pixelSize, c).advance;
}

void FontRaster::Draw(PixelImage& image, const PixelRect& clip, int x, int y, const std::u32string& text,
                      int pixelSize, RGBValue color)
{
    std::lock_guard<std::mutex> guard(m_impl->lock);
    // The clip may reach beyond the image; the intersection keeps the At calls below inside it.
    const PixelRect bounds = clip.Intersect({0, 0, image.Width(), image.Height()});
    const int cr = RedOf(color), cg = GreenOf(color), cb = BlueOf(color);
    for (char32_t c : text)
    {
        const Glyph& g = m_impl->GetGlyph(pixelSize, c);
        // top counts rows upwards from the baseline: with y = 20 and top = 9 the first row lands
        // on 11.
        const int gx = x + g.left, gy = y - g.top;
        for (int r = 0; r < g.rows; ++r)
        {
            const int py = gy + r;
            if (py < bounds.top || py >= bounds.bottom)
                continue;
            for (int col = 0; col < g.width; ++col)
            {
                const int px = gx + col;
                const int cover = g.coverage[r * g.width + col];
                if (cover == 0 || px < bounds.left || px >= bounds.right)
                    continue;
                uint32_t& d = image.At(px, py);
                // Weighted mean, rounded by the 127: cover 255 gives exactly the text colour, and
                // cover 128 of 255 over 0 gives 32767 / 255 = 128.
                auto mix = [cover](int fg, int bg) { return (fg * cover + bg * (255 - cover) + 127) / 255; };
                d = MakePixel(mix(cr, PixelRed(d)), mix(cg, PixelGreen(d)), mix(cb, PixelBlue(d)), 255);
            }
        }
        x += g.advance;
    }
}
