// AlphaImageList: the pictures of one toolbar in three states. Each picture is given once, as
// 32-bit RGBA with alpha; the hot picture (under the mouse) is made brighter, the disabled one
// grey and faint. A picture can be given as the code that draws it: it is drawn when a button
// first shows it, so the pictures of toolbars that stay hidden cost nothing, and each state's
// bitmap is made when it is first asked for.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <wx/bitmap.h>

class AlphaImageList
{
public:
    enum class State
    {
        Normal,
        Hot,
        Disabled,
    };

    // Draws size x size pixels, 4 bytes each, rows from the top.
    using Painter = std::function<std::vector<uint8_t>()>;

    explicit AlphaImageList(int size = 20) : m_size(size) {}

    int Size() const { return m_size; }
    int Count() const { return static_cast<int>(m_entries.size()); }
    // rgba: size x size pixels, 4 bytes each, rows from the top. Returns the index.
    int Add(const std::vector<uint8_t>& rgba);
    // The picture that paint draws, drawn at the first Get. Returns the index.
    int Add(Painter paint);
    const wxBitmap& Get(int index, State state) const;
    // Every picture given as code is drawn again when next asked for (their texts follow the
    // interface language).
    void Redraw();

private:
    struct Entry
    {
        Painter paint;                 // kept: a redraw calls it again
        std::vector<uint8_t> picture;  // empty until drawn
        wxBitmap bitmaps[3];           // by state; made when first asked for
    };

    int m_size;
    mutable std::vector<Entry> m_entries;
};
