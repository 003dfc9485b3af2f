// UTF-16 texts to and from wxString.

#include "platform/gui/WxText.h"

#include <wx/string.h>
#include <wx/strconv.h>

wxString ToWx(std::u16string_view text)
{
    if (text.empty())
        return wxString();
    wxMBConvUTF16 utf16;
    // The converter wants the length in bytes, two for each UTF-16 unit.
    return wxString(reinterpret_cast<const char*>(text.data()), utf16, text.size() * 2);
}

std::u16string FromWx(const wxString& text)
{
    std::u16string out;
    for (wxUniChar c : text) {
        const uint32_t code = c.GetValue();
        // A code point past 0xFFFF becomes a surrogate pair: 0x1F600 leaves 0xF600, whose upper
        // bits give 0xD83D and low ten bits 0xDE00.
        if (code >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(code);
        }
    }
    return out;
}
