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

// True when every one of the n UTF-16 units can be written in codePage and read back as the
// same character: no '?' and no look-alike stands in for it. Code page 0 (a charset name that
// names none) says Latin-1; a code page without a converter says no text but the empty one.
bool CodePageCanSay(int codePage, const char16_t* units, size_t n);

// Shift-JIS, GBK, Big5 and GB 18030 characters of two bytes whose second byte may be '\' or
// ']': true when byte c starts one in the code page.
bool IsDoubleByteLead(int codePage, int c);
// True when byte c can be the second byte of such a character.
bool IsDoubleByteSecond(int c);
