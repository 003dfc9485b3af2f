// Three-state toolbar pictures.

#include "platform/gui/AlphaImageList.h"

#include <wx/image.h>

#include <algorithm>

namespace {

// wxImage keeps colour and alpha in separate planes, so the four bytes of each pixel are split
// between them. rgba must hold at least 4 * size * size bytes, which Get ensures by its resize.
wxBitmap ToBitmap(const std::vector<uint8_t>& rgba, int size)
{
    wxImage image(size, size);
    image.InitAlpha();
    unsigned char* rgb = image.GetData();
    unsigned char* alpha = image.GetAlpha();
    for (int i = 0; i < size * size; ++i) {
        rgb[3 * i] = rgba[4 * i];
        rgb[3 * i + 1] = rgba[4 * i + 1];
        rgb[3 * i + 2] = rgba[4 * i + 2];
        alpha[i] = rgba[4 * i + 3];
    }
    return wxBitmap(image, 32);
}

// The picture as the state shows it.
std::vector<uint8_t> InState(std::vector<uint8_t> picture, AlphaImageList::State state)
{
    for (size_t i = 0; i + 3 < picture.size(); i += 4) {
        uint8_t* p = &picture[i];
        if (state == AlphaImageList::State::Hot) {
            // Moves each channel a third of the way to white: 100 becomes 100 + 155 / 3 = 151.
            // Alpha stays as it was.
            for (int c = 0; c < 3; ++c)
                p[c] = static_cast<uint8_t>(std::min(255, p[c] + (255 - p[c]) / 3));
        } else if (state == AlphaImageList::State::Disabled) {
            const int grey = (p[0] * 30 + p[1] * 59 + p[2] * 11) / 100;
            // Grey is squeezed into the upper half of the range, so black becomes 128 and white
            // stays 255; an opaque alpha of 255 falls to 102.
            p[0] = p[1] = p[2] = static_cast<uint8_t>(128 + grey / 2);
            p[3] = static_cast<uint8_t>(p[3] * 2 / 5);
        }
    }
    return picture;
}

} // namespace

int AlphaImageList::Add(const std::vector<uint8_t>& rgba)
{
    // The lambda owns a copy of the pixels, so Redraw works the same for both kinds of entry.
    return Add([rgba] { return rgba; });
}

int AlphaImageList::Add(Painter paint)
{
    m_entries.push_back(Entry{std::move(paint), {}, {}});
    return Count() - 1;
}

// An index out of range throws from at(). The reference points into m_entries, so a later Add may
// leave it dangling.
const wxBitmap& AlphaImageList::Get(int index, State state) const
{
    Entry& entry = m_entries.at(static_cast<size_t>(index));
    wxBitmap& bitmap = entry.bitmaps[static_cast<int>(state)];
    if (!bitmap.IsOk()) {
        if (entry.picture.empty()) {
            entry.picture = entry.paint();
            // A painter's result of the wrong length is cut, or filled up with transparent pixels.
            entry.picture.resize(4 * static_cast<size_t>(m_size) * m_size, 0);
        }
        bitmap = ToBitmap(InState(entry.picture, state), m_size);
    }
    return bitmap;
}

void AlphaImageList::Redraw()
{
    for (Entry& entry : m_entries) {
        entry.picture.clear();
        for (wxBitmap& bitmap : entry.bitmaps)
            bitmap = wxBitmap();
    }
}
