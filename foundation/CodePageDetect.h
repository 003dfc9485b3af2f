// Guessing the code page of 8-bit text that does not name its encoding, with ICU's charset
// detector. A guess from statistics: the longer the text, the better it gets.
#pragma once

#include <cstddef>

struct CodePageGuess
{
    int codePage;    // 0 when no installed code page fits
    int confidence;  // 0 to 100
};

// The most likely code page of n bytes of text. Where a Windows code page extends the
// detected encoding and reads the text as well (GBK for GB 2312 text), that one is given;
// where the text needs the extension (Korean syllables beyond EUC-KR), the extension.
CodePageGuess DetectCodePage(const char* bytes, size_t n);
