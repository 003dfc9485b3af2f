// Conversion of 8-bit text in a Windows code page to UTF-16 and back.
// Code page numbers are the Windows ones (1252, 28591, 932, 936, 949, 950, 65001, ...).
#pragma once

#include <cstddef>
#include <string>

// Converts n bytes of text in codePage to UTF-16 into out. Returns false (and leaves out
// empty) when the code page is unknown; bytes that are invalid in the code page become
// U+FFFD.
bool MultiByteToWide(int codePage, const char* bytes, size_t n, std::u16string& out);

// Converts n UTF-16 units to codePage into out. Characters the code page lacks become '?'.
// Returns false (and leaves out empty) when the code page is unknown.
bool WideToMultiByte(int codePage, const char16_t* units, size_t n, std::string& out);
