// The UTF-16 string's own operations: code-page conversion, resource texts, placeholders,
// counted words and menu mnemonics.
#include "foundation/WideString.h"

#include "foundation/CodePageConvert.h"
#include "foundation/NarrowString.h"
#include "resources/StringTable.h"

#include <atomic>
#include <cstdarg>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>

namespace
{

// Null while no translations are installed. Atomic, so one thread can replace the lookup while
// another loads texts.
std::atomic<TranslationLookup> g_translationLookup{nullptr};

// UTF-8, which is also what code page 0 (the system's ANSI code page) means here.
constexpr int Utf8CodePage = 65001;

bool IsDigitUnit(char16_t u)
{
    return u >= u'0' && u <= u'9';
}

// Changes ASCII letters only; every other unit comes back as it is.
char16_t UpperUnit(char16_t u)
{
    return (u >= u'a' && u <= u'z') ? char16_t(u - (u'a' - u'A')) : u;
}

char16_t LowerUnit(char16_t u)
{
    return (u >= u'A' && u <= u'Z') ? char16_t(u + (u'a' - u'A')) : u;
}

} // namespace

WideString::WideString(char16_t unit)
{
    *this += unit;
}

WideString::WideString(int stringId)
{
    LoadString(stringId);
}

// Empty input or a failed conversion leaves the string as constructed, that is empty.
WideString::WideString(const NarrowString& text, int codePage)
{
    if (text.IsEmpty())
        return;
    std::u16string units;
    if (MultiByteToWide(codePage == 0 ? Utf8CodePage : codePage, text.Data(), size_t(text.Length()), units))
        Assign(units.data(), int(units.size()));
}

// The length is measured first, so the buffer is reserved once. A null pointer or an n of 0 or
// less gives the empty string.
void WideString::AssignBytes(const char* bytes, int n)
{
    int count = 0;
    while (bytes && count < n && bytes[count] != 0)
        ++count;
    ClearAndShrink();
    Reserve(count, 0);
    // Without the unsigned step a byte such as 0xE9 could be sign-extended to 0xFFE9 where char is
    // signed, instead of becoming 0x00E9.
    for (int i = 0; i < count; ++i)
        m_buffer[i] = char16_t(static_cast<unsigned char>(bytes[i]));
    m_buffer[count] = 0;
    m_length = count;
}

void WideString::AssignUpTo(const char16_t* units, int n)
{
    int count = 0;
    while (units && count < n && units[count] != 0)
        ++count;
    Assign(units, count);
}

// The high byte is lost: 0x20AC is copied as 0xAC. HasNonLatin1Chars tells beforehand whether that
// would happen. One of the n bytes is kept for the terminator, so n = 4 copies at most three
// units.
void WideString::CopyLowBytes(char* buffer, int n) const
{
    if (!buffer || n < 1)
        return;
    int count = m_length < n - 1 ? m_length : n - 1;
    for (int i = 0; i < count; ++i)
        buffer[i] = char(m_buffer[i] & 0xFF);
    buffer[count] = 0;
}

bool WideString::HasNonLatin1Chars() const
{
    for (int i = 0; i < m_length; ++i)
        if (m_buffer[i] >= 256)
            return true;
    return false;
}

// --- Resource texts and placeholders

void SetTranslationLookup(TranslationLookup lookup)
{
    g_translationLookup.store(lookup);
}

bool LoadStringTableText(int id, WideString& text)
{
    const char* utf8 = FindStringTableText(id);
    std::u16string units;
    if (!utf8 || !MultiByteToWide(Utf8CodePage, utf8, std::strlen(utf8), units))
    {
        text.ClearAndShrink();
        return false;
    }
    text.Assign(units.data(), int(units.size()));
    return !text.IsEmpty();
}

bool WideString::LoadString(int id)
{
    // Loaded once into a local, so the pointer tested is the one called even if
    // SetTranslationLookup runs in between.
    TranslationLookup lookup = g_translationLookup.load();
    // An empty translation counts as none and falls through to the string table, which overwrites
    // whatever the lookup left here.
    if (lookup && lookup(id, *this) && !IsEmpty())
        return true;
    return LoadStringTableText(id, *this);
}

// Each call searches the whole string again: "^ of ^" filled with 3 and then 10 gives "3 of 10". A
// text inserted earlier that itself contains the mark would therefore be hit by the next call.
bool WideString::FillPlaceholder(char16_t mark, const char16_t* text)
{
    int i = Find(mark);
    if (i < 0)
        return false;
    ReplaceAt(i, text ? text : u"");
    return true;
}

bool WideString::FillPlaceholder(char16_t mark, int value)
{
    WideString text;
    text.AppendInt(value);
    return FillPlaceholder(mark, text.Data());
}

bool WideString::FillPlaceholder(char16_t mark, double value, int decimals)
{
    WideString text;
    text.AppendDouble(value, decimals);
    return FillPlaceholder(mark, text.Data());
}

namespace
{

// Only exactly 1 takes the singular; 0 and negative numbers take the plural. Callers pass the
// singular id first.
void AppendCount(WideString& s, int n, int singularId, int pluralId)
{
    s.AppendInt(n);
    s += u' ';
    s += WideString(n == 1 ? singularId : pluralId);
}

} // namespace

void WideString::AppendGameCount(int n)
{
    AppendCount(*this, n, 3031, 3032);
}

void WideString::AppendFileCount(int n)
{
    AppendCount(*this, n, 3033, 3034);
}

void WideString::AppendMoveCount(int n)
{
    AppendCount(*this, n, 3039, 3040);
}

void WideString::AppendPlayerCount(int n)
{
    AppendCount(*this, n, 3223, 3224);
}

void WideString::AppendProblemCount(int n)
{
    AppendCount(*this, n, 3229, 3230);
}

// --- Menu labels

char16_t WideString::RemoveMnemonic()
{
    int i = Find(u'&');
    if (i < 0)
        return 0;
    // When the ampersand is the last unit, this reads the terminator 0, which fails the test
    // below, so the string stays unchanged.
    char16_t next = m_buffer[i + 1];
    if (!IsAsciiLetter(next) && !IsDigitUnit(next) && next != u'&')
        return 0;
    // "&Open" becomes "Open" and gives 'O'; "&&" becomes "&" and gives '&'.
    Delete(i, 1);
    return UpperUnit(next);
}

void WideString::ApplyMnemonicSuffix(bool removeOnly)
{
    // A literal ampersand must be doubled so that the menu does not take it as a mnemonic; one
    // the text has doubled already stays as it is (a third would make the blank the mnemonic).
    int literal = Find(u"& ");
    // "Drag & Drop" becomes "Drag && Drop". This happens before the suffix is looked at, so it
    // also applies to labels without one and with removeOnly. Only the first ampersand followed by
    // a blank is considered.
    if (literal >= 0 && (literal == 0 || m_buffer[literal - 1] != u'&'))
        Insert(literal, u'&');

    constexpr int SuffixLength = 4;  // " (X)"
    // At least one unit must stand before the suffix, so a bare " (X)" is left alone.
    if (m_length < SuffixLength + 1)
        return;
    // Computed after the insertion above, which may have lengthened the string.
    int suffix = m_length - SuffixLength;
    char16_t letter = m_buffer[suffix + 2];
    if (m_buffer[suffix] != u' ' || m_buffer[suffix + 1] != u'(' || m_buffer[suffix + 3] != u')'
        || !(IsAsciiLetter(letter) || IsDigitUnit(letter)))
        return;
    if (removeOnly)
    {
        Delete(suffix, SuffixLength);
        return;
    }

    // The mnemonic goes to the first upper-case occurrence in the label itself, else to the
    // first lower-case one (a digit: the first one), else it stays in the suffix.
    int target = -1;
    // Always finds something, since the suffix holds the digit itself.
    if (IsDigitUnit(letter))
        target = Find(letter);
    else
    {
        char16_t upper = UpperUnit(letter);
        char16_t lower = LowerUnit(letter);
        for (int i = 0; i < suffix && target < 0; ++i)
            if (m_buffer[i] == upper)
                target = i;
        // Runs into the suffix too, so a lower-case letter with no match in the label is found
        // between its own parentheses. An upper-case one is handled by the fallback below.
        for (int i = 0; i < m_length && target < 0; ++i)
            if (m_buffer[i] == lower)
                target = i;
        if (target < 0)
            target = suffix + 2;
    }
    Insert(target, u'&');
    // The inserted ampersand moved the suffix one unit to the right. For "Open (O)", suffix is 4
    // and target 0: the text becomes "&Open (O)" and four units go from index 5. In "Save (X)" the
    // target is 6, inside the suffix, so the suffix stays as "(&X)".
    if (target < suffix)
        Delete(suffix + 1, SuffixLength);
}

// --- Free helpers

std::ostream& operator<<(std::ostream& out, const WideString& text)
{
    NarrowString bytes(text, 0);
    return out.write(bytes.Data(), bytes.Length());
}

void AppendShortCode(WideString& text, const char code[2])
{
    if (code[0] != 0)
        text += char16_t(static_cast<unsigned char>(code[0]));
    if (code[1] != 0)
        text += char16_t(static_cast<unsigned char>(code[1]));
}

namespace
{

// Width and precision of a text conversion, applied in units rather than bytes.
WideString PadText(const WideString& text, const std::string& flags)
{
    bool left = flags.find('-') != std::string::npos;
    size_t dot = flags.find('.');
    int width = 0;
    // Stops at the dot, or at the end when there is none. Leading zeros are skipped as a flag and
    // do not count towards the width.
    for (size_t i = 0; i < flags.size() && i < dot; ++i)
        if (flags[i] >= '0' && flags[i] <= '9' && !(width == 0 && flags[i] == '0'))
            width = width * 10 + (flags[i] - '0');
    // A dot without digits gives precision 0 and so an empty text, as in C; -1 stands for no
    // limit.
    int precision = dot == std::string::npos ? -1 : std::atoi(flags.c_str() + dot + 1);
    WideString cut = text;
    if (precision >= 0 && precision < cut.Length())
        cut.Delete(precision, cut.Length() - precision);
    WideString pad;
    for (int i = cut.Length(); i < width; ++i)
        pad += u' ';
    WideString result = left ? cut : pad;
    result += left ? pad : cut;
    return result;
}

// The first snprintf only measures, the second writes. The type of value must match the conversion
// and length modifier in format. If measuring fails, n is negative and AssignBytes makes the text
// empty.
template <typename Value>
WideString FormatNumber(const std::string& format, Value value)
{
    int n = std::snprintf(nullptr, 0, format.c_str(), value);
    std::string bytes(size_t(n > 0 ? n : 0) + 1, '\0');
    std::snprintf(bytes.data(), bytes.size(), format.c_str(), value);
    WideString text;
    text.AssignBytes(bytes.data(), n);
    return text;
}

} // namespace

// The whole result is built first and buffer is written only at the end, after every argument has
// been read. A result that does not fit is cut, and size - 1 is returned.
int FormatText(char16_t* buffer, int size, const char16_t* format, ...)
{
    if (!buffer || size < 1)
        return 0;
    WideString result;
    va_list args;
    va_start(args, format);
    for (const char16_t* p = format; p && *p; ++p)
    {
        if (*p != u'%')
        {
            result += *p;
            continue;
        }
        // Flags, width and precision, in ASCII for the C library.
        std::string flags;
        const char16_t* q = p + 1;
        // Each '*' takes its int here and is replaced by the digits, so "%*d" with 5 and 42 is
        // formatted as "%5d". The 0x80 test comes first because the cast to char would make some
        // non-ASCII units look like flags.
        for (; *q && *q < 0x80 && std::strchr("-+ #0123456789.*", char(*q)); ++q)
            flags += *q == u'*' ? std::to_string(va_arg(args, int)) : std::string(1, char(*q));
        std::string lengthModifier;
        for (; *q == u'h' || *q == u'l' || *q == u'z'; ++q)
            lengthModifier += char(*q);
        char16_t conversion = *q;
        // A format that ends inside a conversion drops that piece: "100%" gives "100".
        if (conversion == 0)
            break;
        p = q;
        std::string conversionFormat = "%" + flags + lengthModifier + char(conversion);
        switch (conversion)
        {
        case u'%':
            result += u'%';
            break;
        case u'c':
            result += PadText(WideString(char16_t(va_arg(args, int))), flags);
            break;
        case u's':
            if (lengthModifier == "h")
            {
                const char* bytes = va_arg(args, const char*);
                WideString text;
                text.AssignBytes(bytes ? bytes : "(null)", TextLength(bytes ? bytes : "(null)"));
                result += PadText(text, flags);
            }
            else
            {
                const char16_t* text = va_arg(args, const char16_t*);
                result += PadText(WideString(text ? text : u"(null)"), flags);
            }
            break;
        case u'd':
        case u'i':
        case u'u':
        case u'x':
        case u'X':
        case u'o':
            // The type read must have the size the caller passed, or the arguments after it are
            // misread. An h modifier needs no case of its own, since short values arrive promoted
            // to int.
            if (lengthModifier == "ll")
                result += FormatNumber(conversionFormat, va_arg(args, long long));
            else if (lengthModifier == "l" || lengthModifier == "z")
                result += FormatNumber(conversionFormat, va_arg(args, long));
            else
                result += FormatNumber(conversionFormat, va_arg(args, int));
            break;
        case u'f':
        case u'F':
        case u'e':
        case u'E':
        case u'g':
        case u'G':
            // The length modifier is left out: %f and %lf both take a double.
            result += FormatNumber("%" + flags + char(conversion), va_arg(args, double));
            break;
        default:
            // Not a conversion this function knows: written as it stands.
            result += u'%';
            // No argument is taken for the unknown conversion itself, but a '*' before it has
            // already taken one and appears as its number.
            for (char c : flags + lengthModifier)
                result += char16_t(c);
            result += conversion;
            break;
        }
    }
    va_end(args);
    result.CopyTo(buffer, size);
    return result.Length() < size ? result.Length() : size - 1;
}
