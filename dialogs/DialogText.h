// The program's texts as wx texts, for the dialogs' controls and measurements.
#pragma once

#include "foundation/WideString.h"
#include "platform/gui/WxText.h"

#include <wx/string.h>

#include <string_view>

inline wxString ToWxText(const WideString& text)
{
    return ToWx(std::u16string_view(text.Data(), static_cast<size_t>(text.Length())));
}

inline WideString FromWxText(const wxString& text)
{
    const std::u16string units = FromWx(text);
    return WideString(StringBase<char16_t>(units.data(), static_cast<int>(units.size())));
}
