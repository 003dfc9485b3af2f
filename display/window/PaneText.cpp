// Texts and typed characters of the panes.
#include "display/window/PaneText.h"

#include "platform/gui/WxText.h"

// Converts texts by their stored length, without relying on a terminator, and tests typed
// characters.
wxString PaneText(const WideString& text)
{
    return ToWx(std::u16string_view(text.Data(), static_cast<size_t>(text.Length())));
}

WideString PaneWide(const wxString& text)
{
    const std::u16string units = FromWx(text);
    WideString out;
    out.Append(units.data(), static_cast<int>(units.size()));
    return out;
}

bool IsCommentChar(int code)
{
    // Only ASCII passes: accented letters, spaces and punctuation give false.
    return (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z') || (code >= '0' && code <= '9');
}
