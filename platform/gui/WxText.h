// Texts across the wx edge: the program's UTF-16 units to wxString and back, never through the
// C locale.
#pragma once

#include <string>
#include <string_view>

class wxString;

wxString ToWx(std::u16string_view text);
std::u16string FromWx(const wxString& text);
