// Conversion between 8-bit text in a Windows code page and UTF-16, on ICU's converters.
#include "foundation/CodePageConvert.h"

#include "foundation/CodePageTable.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>

#include <climits>

namespace {

// Every byte sequence the code page cannot map becomes one U+FFFD. ICU's own substitution
// gives U+001A for unassigned bytes of some single-byte tables, which would read as a control
// character downstream.
void ToUnicodeReplacement(const void*, UConverterToUnicodeArgs* args, const char*, int32_t,
                          UConverterCallbackReason reason, UErrorCode* status)
{
    if (reason > UCNV_IRREGULAR)
        return;  // reset, close and clone notices
    *status = U_ZERO_ERROR;
    const UChar replacement = 0xFFFD;
    ucnv_cbToUWriteUChars(args, &replacement, 1, 0, status);
}

// Opened converters kept per thread: opening one per call costs more than the conversion of
// a typical record value. ICU converters are not shareable between threads.
class ConverterCache
{
public:
    ~ConverterCache()
    {
        for (Slot& slot : m_slots)
            if (slot.converter)
                ucnv_close(slot.converter);
    }

    UConverter* Get(int codePage)
    {
        for (Slot& slot : m_slots)
            if (slot.converter && slot.codePage == codePage)
                return slot.converter;
        UConverter* converter = OpenCodePageConverter(codePage);
        if (!converter)
            return nullptr;
        UErrorCode status = U_ZERO_ERROR;
        ucnv_setToUCallBack(converter, ToUnicodeReplacement, nullptr, nullptr, nullptr, &status);
        const UChar question = u'?';
        ucnv_setSubstString(converter, &question, 1, &status);
        if (U_FAILURE(status))
        {
            ucnv_close(converter);
            return nullptr;
        }
        Slot& slot = m_slots[m_next];
        m_next = (m_next + 1) % kSlots;
        if (slot.converter)
            ucnv_close(slot.converter);
        slot = {codePage, converter};
        return converter;
    }

private:
    static constexpr int kSlots = 4;
    struct Slot
    {
        int codePage = 0;
        UConverter* converter = nullptr;
    };
    Slot m_slots[kSlots];
    int m_next = 0;
};

UConverter* ConverterFor(int codePage)
{
    thread_local ConverterCache cache;
    return cache.Get(codePage);
}

// ICU counts in int32_t; texts beyond a quarter of its range (with room for growth) fail.
bool FitsIcu(size_t n)
{
    return n <= static_cast<size_t>(INT32_MAX / 4);
}

// Runs one ICU conversion into out, sized first to guess units and once more to the length
// ICU asks for when that was short.
template <typename In, typename Out>
bool ConvertWithIcu(int codePage, const In* in, size_t n, Out& out, size_t guess,
                    int32_t (*convert)(UConverter*, typename Out::value_type*, int32_t, const In*,
                                       int32_t, UErrorCode*))
{
    out.clear();
    UConverter* converter = ConverterFor(codePage);
    if (!converter)
        return false;
    if (n == 0)
        return true;
    if (!FitsIcu(n))
        return false;
    out.resize(guess);
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = convert(converter, out.data(), static_cast<int32_t>(out.size()), in,
                             static_cast<int32_t>(n), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR)
    {
        out.resize(length);
        status = U_ZERO_ERROR;
        length = convert(converter, out.data(), length, in, static_cast<int32_t>(n), &status);
    }
    if (U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING)
    {
        out.clear();
        return false;
    }
    out.resize(length);
    return true;
}

}  // namespace

bool MultiByteToWide(int codePage, const char* bytes, size_t n, std::u16string& out)
{
    // ucnv_toUChars resets the converter and flushes it at the end, so stateful encodings
    // start from their initial state on every call.
    return ConvertWithIcu(codePage, bytes, n, out, n + 16, ucnv_toUChars);
}

bool WideToMultiByte(int codePage, const char16_t* units, size_t n, std::string& out)
{
    return ConvertWithIcu(codePage, units, n, out, n * 3 + 16, ucnv_fromUChars);
}

bool CodePageCanSay(int codePage, const char16_t* units, size_t n)
{
    if (codePage == 65001)
        return true;
    // 0 stands for a charset name that names no code page: only Latin-1 counts as said.
    if (codePage == 28591 || codePage == 0)
    {
        for (size_t i = 0; i < n; ++i)
            if (units[i] >= 256)
                return false;
        return true;
    }
    if (n == 0)
        return true;
    UConverter* converter = ConverterFor(codePage);
    if (!converter || !FitsIcu(n))
        return false;
    // The cached converter writes '?' for what it cannot map; asked with the stop callback,
    // a size-only conversion fails at the first such character instead.
    UConverterFromUCallback substitute = nullptr;
    const void* context = nullptr;
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setFromUCallBack(converter, UCNV_FROM_U_CALLBACK_STOP, nullptr, &substitute, &context, &status);
    if (U_FAILURE(status))
        return false;
    ucnv_fromUChars(converter, nullptr, 0, units, static_cast<int32_t>(n), &status);
    const bool fits = status == U_BUFFER_OVERFLOW_ERROR || U_SUCCESS(status);
    UErrorCode restored = U_ZERO_ERROR;
    ucnv_setFromUCallBack(converter, substitute, context, nullptr, nullptr, &restored);
    return fits;
}

bool IsDoubleByteLead(int codePage, int c)
{
    switch (codePage)
    {
    case 932:
        return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
    case 936:
    case 950:
    case 54936:
        return c >= 0x81 && c <= 0xFE;
    default:
        return false;
    }
}

bool IsDoubleByteSecond(int c) { return c >= 0x40 && c <= 0xFE && c != 0x7F; }
