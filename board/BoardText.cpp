// Texts of the board area by string id.
#include "board/BoardText.h"

#include "resources/StringTable.h"

namespace {

// Supplies board texts in UTF-16. BoardString asks the string table first, then the built-in list
// of these records, and gives an empty string for an id found in neither; both sources pass
// through Utf8ToUtf16.
struct Fallback
{
    int id;
    const char* text;
};

// TODO: replace by WideString::LoadString (translations first) once foundation/WideString.h
// and the generated string table carry these ids.
const Fallback FALLBACK_TEXTS[] = {
    {3049, "(ko)"}, {3050, "(ladder)"}, {3051, "(seki)"}, {3052, "(^ moves)"},
    {3053, "B+"},   {3054, "W+"},       {3055, "B=W"},    {3064, "Pass"},
};

} // namespace

std::u16string Utf8ToUtf16(const std::string& text)
{
    std::u16string out;
    size_t i = 0;
    while (i < text.size())
    {
        // Unsigned, because a negative plain char would pass the ASCII test below.
        unsigned char c = static_cast<unsigned char>(text[i]);
        uint32_t code;
        int extra;
        if (c < 0x80) { code = c; extra = 0; }
        else if ((c & 0xE0) == 0xC0) { code = c & 0x1F; extra = 1; }
        else if ((c & 0xF0) == 0xE0) { code = c & 0x0F; extra = 2; }
        else if ((c & 0xF8) == 0xF0) { code = c & 0x07; extra = 3; }
        else { out.push_back(u'\xFFFD'); ++i; continue; }
        bool ok = true;
        for (int k = 1; k <= extra; ++k)
        {
            // Catches both a text that ends early and a byte that does not continue the sequence.
            if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
            {
                ok = false;
                break;
            }
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        if (!ok)
        {
            // Only the lead byte is skipped, so decoding resumes at the very next byte: E2 82 at
            // the end of a text gives two replacement characters.
            out.push_back(u'\xFFFD');
            ++i;
            continue;
        }
        i += extra + 1;
        if (code >= 0x10000)
        {
            // Splits the code into a surrogate pair: 1F600 less 10000 is F600, giving D83D and
            // DE00.
            code -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        }
        else
            out.push_back(static_cast<char16_t>(code));
    }
    return out;
}

std::u16string BoardString(int id)
{
    if (const char* text = FindStringTableText(id))
        return Utf8ToUtf16(text);
    for (const Fallback& f : FALLBACK_TEXTS)
        if (f.id == id)
            return Utf8ToUtf16(f.text);
    return std::u16string();
}
