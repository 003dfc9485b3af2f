// Reading text that a server sent: where a read may be cut without splitting a character, and
// numbers that never grow past their bound.
#pragma once

#include <cstddef>
#include <string>

#include "foundation/WideString.h"

// The length of the longest prefix of the n bytes that ends on a whole character of
// codePage (0 is UTF-8); the bytes after it begin a character that the next read completes.
size_t CompleteCharactersLength(int codePage, const char* bytes, size_t n);

// Blanks, an optional '-', then decimal digits from pos; the value stays within
// -limit..limit however many digits follow. False (pos unchanged) when there is no digit.
bool ReadBoundedNumber(const WideString& text, int& pos, int limit, int& out);

// text followed by a line end, as the output view shows lines.
WideString WithLineEnd(const WideString& text);

// Text of a server in codePage (0 is UTF-8) to UTF-16 and back.
WideString DecodeServerText(int codePage, const std::string& bytes);
std::string EncodeServerText(int codePage, const WideString& text);
