// The program's 8-bit string: code-page text read from or written to files, UTF-8, and ASCII
// keys such as option and property names. Same storage and operations as WideString
// (StringBase.h) over bytes.
#pragma once

#include "foundation/StringBase.h"

#include <iosfwd>

class WideString;

class NarrowString : public StringBase<char>
{
public:
    using StringBase<char>::StringBase;
    NarrowString() noexcept = default;
    NarrowString(const StringBase<char>& text) : StringBase<char>(text) {}
    // UTF-16 to code-page text. codePage 0 is the system's ANSI code page (UTF-8 here),
    // 65001 UTF-8; characters the code page lacks become '?', an unknown code page gives
    // the empty string.
    NarrowString(const WideString& text, int codePage);

    NarrowString& operator=(const char* text)
    {
        Assign(text);
        return *this;
    }
};

std::ostream& operator<<(std::ostream& out, const NarrowString& text);
