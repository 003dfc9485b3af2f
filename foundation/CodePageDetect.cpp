// Guessing code pages with ICU's charset detector.
#include "foundation/CodePageDetect.h"

#include "foundation/CodePageTable.h"

#include <unicode/ucnv.h>
#include <unicode/ucsdet.h>

#include <climits>
#include <string>

namespace {

// The code pages to try, in order, when the detector names the first: the Windows code page
// that records of that language are usually written in, and the encoding as detected.
struct Preference
{
    int detected;
    int candidates[2];
};

const Preference kPreferences[] = {
    {54936, {936, 54936}},   // GB 18030 text is mostly GBK text
    {51949, {51949, 949}},   // EUC-KR, or the Windows code page that extends it
};

// True when every byte sequence of the text is valid and assigned in the code page.
bool ReadsCleanly(int codePage, const char* bytes, int32_t n)
{
    UConverter* converter = OpenCodePageConverter(codePage);
    if (!converter)
        return false;
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setToUCallBack(converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    std::u16string out(static_cast<size_t>(n) + 16, u'\0');
    status = U_ZERO_ERROR;
    int32_t length = ucnv_toUChars(converter, out.data(), static_cast<int32_t>(out.size()), bytes,
                                   n, &status);
    if (status == U_BUFFER_OVERFLOW_ERROR)
    {
        out.resize(static_cast<size_t>(length));
        status = U_ZERO_ERROR;
        ucnv_toUChars(converter, out.data(), length, bytes, n, &status);
    }
    ucnv_close(converter);
    if (U_FAILURE(status))
        return false;
    // Some tables pass bytes they do not assign through as C1 controls, which real text
    // never holds.
    for (int32_t i = 0; i < length; ++i)
        if (out[i] >= 0x80 && out[i] <= 0x9F)
            return false;
    return true;
}

int Prefer(int codePage, const char* bytes, int32_t n)
{
    for (const Preference& preference : kPreferences)
        if (preference.detected == codePage)
        {
            for (int candidate : preference.candidates)
                if (ReadsCleanly(candidate, bytes, n))
                    return candidate;
            break;
        }
    return codePage;
}

}  // namespace

CodePageGuess DetectCodePage(const char* bytes, size_t n)
{
    if (n == 0 || n > static_cast<size_t>(INT32_MAX / 2))
        return {0, 0};
    const int32_t length = static_cast<int32_t>(n);
    UErrorCode status = U_ZERO_ERROR;
    UCharsetDetector* detector = ucsdet_open(&status);
    if (U_FAILURE(status))
        return {0, 0};
    ucsdet_setText(detector, bytes, length, &status);
    int32_t count = 0;
    const UCharsetMatch** matches = ucsdet_detectAll(detector, &count, &status);
    CodePageGuess guess{0, 0};
    // Matches come best first; some name encodings this program does not list (EBCDIC
    // Arabic, UTF-32), so the first listed one wins.
    for (int32_t i = 0; U_SUCCESS(status) && i < count; ++i)
    {
        const char* name = ucsdet_getName(matches[i], &status);
        const int codePage = name && U_SUCCESS(status) ? FindCodePageByConverterName(name) : 0;
        if (codePage != 0)
        {
            guess = {Prefer(codePage, bytes, length), ucsdet_getConfidence(matches[i], &status)};
            break;
        }
    }
    ucsdet_close(detector);
    return guess;
}
