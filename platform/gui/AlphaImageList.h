// AlphaImageList: the pictures of one toolbar in three states. Each picture is given once, as
// 32-bit RGBA with alpha; the hot picture (under the mouse) is made brighter, the disabled one
// grey and faint.
#pragma once

#include <cstdint>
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

    explicit AlphaImageList(int size = 20) : m_size(size) {}

    int Size() const { return m_size; }
    int Count() const { return static_cast<int>(m_normal.size()); }
    // rgba: size x size pixels, 4 bytes each, rows from the top. Returns the index.
    int Add(const std::vector<uint8_t>& rgba);
    const wxBitmap& Get(int index, State state) const;

private:
    int m_size;
    std::vector<wxBitmap> m_normal;
    std::vector<wxBitmap> m_hot;
    std::vector<wxBitmap> m_disabled;
};
