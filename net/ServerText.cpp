// Character boundaries of the multi-byte code pages and bounded number reading.
#include "net/ServerText.h"

#include "foundation/CodePageConvert.h"

namespace {

bool IsDoubleByteLead(int codePage, unsigned char byte)
{
    switch (codePage)
    {
    case 932:  // Shift_JIS
        return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    case 936: case 949: case 950:  // GBK, Korean, Big5
        return byte >= 0x81 && byte <= 0xFE;
    default:
        return false;
    }
}

// Walks back from the end to the last lead byte and compares the bytes present with the number it
// asks for. For 61 E2 82 the lead E2 is found at back 1 and needs 3 bytes where 2 are present, so
// the result is 1 and E2 82 wait for the next read.
size_t CompleteUtf8Length(const unsigned char* bytes, size_t n)
{
    // Only the last lead byte can begin an unfinished character: look back at most 3 bytes.
    size_t back = 0;
    while (back < n && back < 4)
    {
        unsigned char byte = bytes[n - 1 - back];
        if ((byte & 0xC0) != 0x80)
        {
            size_t need = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
            // A sequence longer than its lead asks for is invalid: the converter marks it.
            return back + 1 < need ? n - 1 - back : n;
        }
        ++back;
    }
    // Reached for empty input or when no lead byte is near the end: there is no character to wait
    // for, so all bytes are passed on.
    return n;
}

} // namespace

size_t CompleteCharactersLength(int codePage, const char* bytes, size_t n)
{
    const auto* units = reinterpret_cast<const unsigned char*>(bytes);
    if (codePage == 0 || codePage == 65001)
        return CompleteUtf8Length(units, n);
    // In these code pages a second byte can have the value of a lead byte, so boundaries can only
    // be found by walking from the start.
    size_t i = 0;
    while (i < n)
    {
        size_t width = IsDoubleByteLead(codePage, units[i]) ? 2 : 1;
        // A lead byte in last place lacks its partner: 41 83 in code page 932 gives 1.
        if (i + width > n)
            return i;
        i += width;
    }
    return n;
}

bool ReadBoundedNumber(const WideString& text, int& pos, int limit, int& out)
{
    int i = pos;
    while (i < text.Length() && (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\v' || text[i] == u'\f'))
        ++i;
    bool negative = i < text.Length() && text[i] == u'-';
    if (negative)
        ++i;
    if (i >= text.Length() || text[i] < u'0' || text[i] > u'9')
        return false;
    long long value = 0;
    // Digits past the limit are still consumed but no longer added, so value cannot overflow. With
    // limit 100, "99999" grows to 999, stops there and is cut to 100, while pos ends up behind the
    // last digit.
    for (; i < text.Length() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        if (value <= limit)
            value = value * 10 + (text[i] - u'0');
    if (value > limit)
        value = limit;
    out = static_cast<int>(negative ? -value : value);
    pos = i;
    return true;
}

WideString WithLineEnd(const WideString& text)
{
    WideString line = text;
    line += u"\n";
    return line;
}

WideString DecodeServerText(int codePage, const std::string& bytes)
{
    std::u16string wide;
    MultiByteToWide(codePage == 0 ? 65001 : codePage, bytes.data(), bytes.size(), wide);
    return WideString(wide.data(), static_cast<int>(wide.size()));
}

std::string EncodeServerText(int codePage, const WideString& text)
{
    std::string bytes;
    WideToMultiByte(codePage == 0 ? 65001 : codePage, text.Data(), static_cast<size_t>(text.Length()), bytes);
    return bytes;
}
