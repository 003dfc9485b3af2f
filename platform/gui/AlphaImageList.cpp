// Three-state toolbar pictures.

#include "platform/gui/AlphaImageList.h"

#include <wx/image.h>

#include <algorithm>

namespace {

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

} // namespace

int AlphaImageList::Add(const std::vector<uint8_t>& rgba)
{
    const size_t pixels = static_cast<size_t>(m_size) * m_size;
    std::vector<uint8_t> picture(rgba);
    picture.resize(4 * pixels, 0);
    std::vector<uint8_t> hot(picture);
    std::vector<uint8_t> disabled(picture);
    for (size_t i = 0; i < pixels; ++i) {
        uint8_t* h = &hot[4 * i];
        for (int c = 0; c < 3; ++c)
            h[c] = static_cast<uint8_t>(std::min(255, h[c] + (255 - h[c]) / 3));
        uint8_t* d = &disabled[4 * i];
        const int grey = (d[0] * 30 + d[1] * 59 + d[2] * 11) / 100;
        d[0] = d[1] = d[2] = static_cast<uint8_t>(128 + grey / 2);
        d[3] = static_cast<uint8_t>(d[3] * 2 / 5);
    }
    m_normal.push_back(ToBitmap(picture, m_size));
    m_hot.push_back(ToBitmap(hot, m_size));
    m_disabled.push_back(ToBitmap(disabled, m_size));
    return Count() - 1;
}

const wxBitmap& AlphaImageList::Get(int index, State state) const
{
    const std::vector<wxBitmap>& set = state == State::Hot ? m_hot
                                     : state == State::Disabled ? m_disabled : m_normal;
    return set.at(static_cast<size_t>(index));
}
