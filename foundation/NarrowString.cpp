// The 8-bit string's own operations: conversion from UTF-16 and stream output.
#include "foundation/NarrowString.h"

#include "foundation/CodePageConvert.h"
#include "foundation/WideString.h"

#include <ostream>
#include <string>

// The system's ANSI code page: UTF-8 on this platform.
constexpr int AnsiCodePage = 65001;

NarrowString::NarrowString(const WideString& text, int codePage)
{
    if (text.IsEmpty())
        return;
    std::string bytes;
    if (WideToMultiByte(codePage == 0 ? AnsiCodePage : codePage, text.Data(), size_t(text.Length()), bytes))
        Assign(bytes.data(), int(bytes.size()));
}

std::ostream& operator<<(std::ostream& out, const NarrowString& text)
{
    return out.write(text.Data(), text.Length());
}
