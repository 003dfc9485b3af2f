#pragma once
// Tests compare and print wide texts as UTF-8.

#include "foundation/NarrowString.h"
#include "foundation/WideString.h"

#include <cstddef>
#include <string>

inline std::string U8(const WideString& text)
{
    NarrowString bytes(text, 65001);
    return std::string(bytes.Data(), static_cast<std::size_t>(bytes.Length()));
}
