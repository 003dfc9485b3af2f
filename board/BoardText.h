// Texts of the board area by string id, for points and search values.
#pragma once

#include <string>

// The text of a string id in UTF-16.
std::u16string BoardString(int id);
// ASCII or UTF-8 text widened to UTF-16.
std::u16string Utf8ToUtf16(const std::string& text);
