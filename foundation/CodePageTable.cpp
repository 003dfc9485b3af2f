// The table of known code pages and opening their converters.
#include "foundation/CodePageTable.h"

#include <unicode/ucnv.h>

#include <string>
#include <vector>

namespace {

// Descriptions and web charsets follow the names Windows gives these code pages, so that
// records written elsewhere name them the same way.
const CodePageEntry kCodePages[] = {
    {874, 874, "windows-874", "windows-874", "Thai (Windows)", true},
    {932, 932, "windows-932", "shift_jis", "Japanese (Shift-JIS)", true},
    {936, 936, "windows-936", "gb2312", "Chinese Simplified (GB2312)", true},
    {949, 949, "windows-949", "ks_c_5601-1987", "Korean", true},
    {950, 950, "windows-950", "big5", "Chinese Traditional (Big5)", true},
    {1250, 1250, "windows-1250", "windows-1250", "Central European (Windows)", true},
    {1251, 1251, "windows-1251", "windows-1251", "Cyrillic (Windows)", true},
    {1252, 1252, "windows-1252", "windows-1252", "Western European (Windows)", true},
    {1253, 1253, "windows-1253", "windows-1253", "Greek (Windows)", true},
    {1254, 1254, "windows-1254", "windows-1254", "Turkish (Windows)", true},
    {1255, 1255, "windows-1255", "windows-1255", "Hebrew (Windows)", true},
    {1256, 1256, "windows-1256", "windows-1256", "Arabic (Windows)", true},
    {1257, 1257, "windows-1257", "windows-1257", "Baltic (Windows)", true},
    {1258, 1258, "windows-1258", "windows-1258", "Vietnamese (Windows)", true},
    {437, 1252, "ibm-437", "IBM437", "OEM United States", true},
    {850, 1252, "ibm-850", "ibm850", "Western European (DOS)", true},
    {852, 1250, "ibm-852", "ibm852", "Central European (DOS)", true},
    {866, 1251, "ibm-866", "cp866", "Cyrillic (DOS)", true},
    {10000, 1252, "macintosh", "macintosh", "Western European (Mac)", true},
    {10007, 1251, "x-mac-cyrillic", "x-mac-cyrillic", "Cyrillic (Mac)", true},
    {10029, 1250, "x-mac-ce", "x-mac-ce", "Central European (Mac)", true},
    {20127, 1252, "US-ASCII", "us-ascii", "US-ASCII", true},
    {20866, 1251, "KOI8-R", "koi8-r", "Cyrillic (KOI8-R)", true},
    {21866, 1251, "KOI8-U", "koi8-u", "Cyrillic (KOI8-U)", true},
    {28591, 1252, "ISO-8859-1", "iso-8859-1", "Western European (ISO)", true},
    {28592, 1250, "ISO-8859-2", "iso-8859-2", "Central European (ISO)", true},
    {28593, 1254, "ISO-8859-3", "iso-8859-3", "Latin 3 (ISO)", true},
    {28594, 1257, "ISO-8859-4", "iso-8859-4", "Baltic (ISO)", true},
    {28595, 1251, "ISO-8859-5", "iso-8859-5", "Cyrillic (ISO)", true},
    {28596, 1256, "ISO-8859-6", "iso-8859-6", "Arabic (ISO)", true},
    {28597, 1253, "ISO-8859-7", "iso-8859-7", "Greek (ISO)", true},
    {28598, 1255, "ISO-8859-8", "iso-8859-8", "Hebrew (ISO-Visual)", true},
    {28599, 1254, "ISO-8859-9", "iso-8859-9", "Turkish (ISO)", true},
    {28603, 1257, "ISO-8859-13", "iso-8859-13", "Estonian (ISO)", true},
    {28605, 1252, "ISO-8859-15", "iso-8859-15", "Latin 9 (ISO)", true},
    {38598, 1255, "ISO-8859-8-I", "iso-8859-8-i", "Hebrew (ISO-Logical)", true},
    {50220, 932, "ISO-2022-JP", "iso-2022-jp", "Japanese (JIS)", true},
    {50225, 949, "ISO-2022-KR", "iso-2022-kr", "Korean (ISO)", true},
    {51932, 932, "EUC-JP", "euc-jp", "Japanese (EUC)", true},
    {51949, 949, "EUC-KR", "euc-kr", "Korean (EUC)", true},
    {51936, 936, "EUC-CN", "EUC-CN", "Chinese Simplified (EUC)", true},
    {52936, 936, "HZ-GB-2312", "hz-gb-2312", "Chinese Simplified (HZ)", true},
    {54936, 936, "GB18030", "GB18030", "Chinese Simplified (GB18030)", true},
    {65000, 1200, "UTF-7", "utf-7", "Unicode (UTF-7)", true},
    {65001, 1200, "UTF-8", "utf-8", "Unicode (UTF-8)", true},
    // UTF-16 cannot be the encoding of an 8-bit record text, so it is never offered.
    {1200, 1200, "UTF-16LE", "unicode", "Unicode", false},
    {1201, 1200, "UTF-16BE", "unicodeFFFE", "Unicode (Big-Endian)", false},
};

// ICU's own name of the converter that name opens; empty when there is none.
std::string ConverterNameOf(const char* name)
{
    // ICU functions do nothing when the status passed in already holds a failure, so it has to
    // start as U_ZERO_ERROR.
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(name, &status);
    if (!converter)
        return std::string();
    std::string canonical;
    // U_SUCCESS also accepts warnings, such as the one for an ambiguous alias. The name belongs to
    // the converter, so it is copied into the string before ucnv_close.
    if (U_SUCCESS(status))
        canonical = ucnv_getName(converter, &status);
    ucnv_close(converter);
    // Tested again because ucnv_getName may have set a failure after the converter opened.
    return U_SUCCESS(status) ? canonical : std::string();
}

}  // namespace

std::span<const CodePageEntry> KnownCodePages()
{
    // The span refers to the static table itself, so it stays valid for the life of the program
    // and callers do not free it.
    return kCodePages;
}

const CodePageEntry* FindKnownCodePage(int codePage)
{
    // The numbers in the table are unique, so its order does not affect this search; it only sets
    // the order of the list and decides ties in FindCodePageByConverterName. The returned pointer
    // stays valid, as the table is static.
    for (const CodePageEntry& entry : kCodePages)
        if (entry.codePage == codePage)
            return &entry;
    return nullptr;
}

UConverter* OpenCodePageConverter(int codePage)
{
    // The converter is opened by converterName, not by the web charset, since the two may differ:
    // 936 opens "windows-936" although records call it "gb2312".
    const CodePageEntry* entry = FindKnownCodePage(codePage);
    if (!entry)
        return nullptr;
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(entry->converterName, &status);
    // Several Windows names are ambiguous aliases in ICU: that is a warning, not a failure.
    if (U_FAILURE(status))
    {
        // Nothing may leak on the failure path. Callers get the same nullptr for an unknown number
        // and for a converter ICU cannot open, and need not tell them apart.
        if (converter)
            ucnv_close(converter);
        return nullptr;
    }
    return converter;
}

int FindCodePageByConverterName(const char* name)
{
    // Only plain ASCII names are asked: anything else is no charset name.
    int n = 0;
    // Allows at most 64 characters and refuses spaces, so "shift jis" gives 0. Bytes above 0x7F
    // fail one of the two comparisons: the first where char is signed, the second where it is
    // unsigned.
    for (; name && name[n]; ++n)
        if (name[n] <= ' ' || name[n] > '~' || n >= 64)
            return 0;
    // Catches the null name too, for which the loop never runs. It must not reach ucnv_open, which
    // opens the default converter for null instead of failing.
    if (n == 0)
        return 0;
    // Filled on the first call only, because it opens every converter of the table once; the
    // language makes this initialization thread-safe. Index i here belongs to kCodePages[i], so an
    // entry without a converter keeps its place as an empty string.
    static const std::vector<std::string> tableNames = [] {
        std::vector<std::string> names;
        for (const CodePageEntry& entry : kCodePages)
            names.push_back(ConverterNameOf(entry.converterName));
        return names;
    }();
    const std::string canonical = ConverterNameOf(name);
    // Needed before the search: an empty name would equal the empty string of an entry that is not
    // installed, and that code page would be returned.
    if (canonical.empty())
        return 0;
    // Comparing ICU's own names lets aliases meet: "latin1" and the table's "ISO-8859-1" open the
    // same converter, which gives 28591. Where several entries share a converter, the first in the
    // table wins.
    for (size_t i = 0; i < tableNames.size(); ++i)
        if (tableNames[i] == canonical)
            return kCodePages[i].codePage;
    return 0;
}
