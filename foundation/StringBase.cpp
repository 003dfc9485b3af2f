// Storage, comparison, searching, editing, parsing and formatting shared by both string classes.
#include "foundation/StringBase.h"

#include "platform/HexDigits.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <functional>
#include <type_traits>
#include <vector>

namespace
{

// Above this length a string grows by a fixed step instead of doubling.
constexpr int MaxGrowthStep = 5000;

// Changes only the ASCII letters a to z, so the comparisons that ignore case still tell accented
// letters of different case apart.
template <typename Unit>
Unit ToUpper(Unit u)
{
    return (u >= 'a' && u <= 'z') ? Unit(u - ('a' - 'A')) : u;
}

template <typename Unit>
bool IsDigit(Unit u)
{
    return u >= '0' && u <= '9';
}

// The units that make up a token for CountTokens and ReadToken; anything else separates tokens.
template <typename Unit>
bool IsTokenChar(Unit u)
{
    return IsAsciiLetter(u) || IsDigit(u) || u == '*' || u == '_' || u == '-' || u == '+';
}

template <typename Unit>
bool IsPatternTokenChar(Unit u)
{
    return IsTokenChar(u) || u == '?';
}

template <typename Unit>
bool IsTrimChar(Unit u)
{
    return IsBlankChar(u) || u == '\r' || u == '\n';
}

// A null pointer counts as an empty text, which lets the callers pass one on unchecked.
template <typename Unit>
int UnitLength(const Unit* text)
{
    if (!text)
        return 0;
    const Unit* p = text;
    while (*p)
        ++p;
    return int(p - text);
}

template <typename Unit>
bool UnitsEqual(Unit a, Unit b, bool caseSensitive)
{
    return caseSensitive ? a == b : ToUpper(a) == ToUpper(b);
}

// Index of the first occurrence of needle (length m) in hay (length n) at or after from.
template <typename Unit>
int Search(const Unit* hay, int n, const Unit* needle, int m, int from, bool caseSensitive)
{
    // The last start tried is the last one where the needle still fits: n 5 and m 2 stop at 3. An
    // empty needle matches at once unless from lies beyond n.
    for (int i = std::max(from, 0); i + m <= n; ++i)
    {
        int k = 0;
        while (k < m && UnitsEqual(hay[i + k], needle[k], caseSensitive))
            ++k;
        if (k == m)
            return i;
    }
    return -1;
}

// printf into a growing byte buffer, so that no number is ever cut.
template <typename... Args>
std::vector<char> FormatBytes(const char* format, Args... args)
{
    char small[64];
    // snprintf returns the length the whole text needs, even when small could not hold it.
    int n = std::snprintf(small, sizeof small, format, args...);
    if (n < 0)
        return {};
    // One more than the text, for the zero that snprintf writes; it is dropped again at the end.
    std::vector<char> bytes(size_t(n) + 1);
    if (size_t(n) < sizeof small)
        std::memcpy(bytes.data(), small, size_t(n) + 1);
    else
        std::snprintf(bytes.data(), bytes.size(), format, args...);
    bytes.pop_back();
    return bytes;
}

} // namespace

// --- Storage

template <typename Unit>
StringBase<Unit>::StringBase() noexcept
    : m_buffer(m_inline), m_length(0), m_capacity(InlineCapacity)
{
    // An empty string uses the inline buffer and allocates nothing. The capacity leaves out the
    // terminating zero, so a buffer has one unit more than m_capacity.
    m_inline[0] = 0;
}

template <typename Unit>
StringBase<Unit>::StringBase(const Unit* text) : StringBase()
{
    Assign(text);
}

template <typename Unit>
StringBase<Unit>::StringBase(const Unit* buffer, int n) : StringBase()
{
    Assign(buffer, n);
}

template <typename Unit>
StringBase<Unit>::StringBase(const StringBase& other) : StringBase()
{
    Assign(other.m_buffer, other.m_length);
}

// Swapping with a fresh empty string leaves other empty and usable.
template <typename Unit>
StringBase<Unit>::StringBase(StringBase&& other) noexcept : StringBase()
{
    Swap(other);
}

template <typename Unit>
StringBase<Unit>::~StringBase()
{
    if (!IsInline())
        delete[] m_buffer;
}

template <typename Unit>
StringBase<Unit>& StringBase<Unit>::operator=(const StringBase& other)
{
    // The copy is made before anything is given up, so a failed allocation leaves this string as
    // it was.
    if (this != &other)
    {
        StringBase copy(other);
        Swap(copy);
    }
    return *this;
}

template <typename Unit>
StringBase<Unit>& StringBase<Unit>::operator=(StringBase&& other) noexcept
{
    if (this != &other)
    {
        // Releasing the old text first means that other receives an empty string from the swap,
        // not the old text.
        ClearAndShrink();
        Swap(other);
    }
    return *this;
}

template <typename Unit>
void StringBase<Unit>::Assign(const Unit* text)
{
    Assign(text, UnitLength(text));
}

template <typename Unit>
void StringBase<Unit>::Assign(const Unit* buffer, int n)
{
    // A null buffer or a length of 0 or less empties the string and also gives back its heap
    // buffer.
    if (!buffer || n <= 0)
    {
        ClearAndShrink();
        return;
    }
    if (n > m_capacity)
    {
        // A text that no longer fits gets a buffer of exactly its size; it cannot lie inside
        // the current buffer, so freeing first is safe.
        ClearAndShrink();
        Reserve(n, 0);
    }
    // The source may be a part of this very string, as when SubString writes to its own object, so
    // the two ranges may overlap.
    std::memmove(m_buffer, buffer, size_t(n) * sizeof(Unit));
    m_buffer[n] = 0;
    m_length = n;
}

template <typename Unit>
void StringBase<Unit>::Swap(StringBase& other) noexcept
{
    std::swap(m_buffer, other.m_buffer);
    std::swap(m_length, other.m_length);
    std::swap(m_capacity, other.m_capacity);
    std::swap(m_inline, other.m_inline);
    // After the swap a pointer to inline storage still leads into the other object. It has to be
    // turned to the object's own array, or it would dangle once the other is gone.
    if (m_buffer == other.m_inline)
        m_buffer = m_inline;
    if (other.m_buffer == m_inline)
        other.m_buffer = other.m_inline;
}

// Keeps the buffer for further use, unlike ClearAndShrink, which frees it.
template <typename Unit>
void StringBase<Unit>::Clear()
{
    m_length = 0;
    m_buffer[0] = 0;
}

template <typename Unit>
void StringBase<Unit>::ClearAndShrink()
{
    if (!IsInline())
        delete[] m_buffer;
    m_buffer = m_inline;
    m_capacity = InlineCapacity;
    m_length = 0;
    m_inline[0] = 0;
}

// Keeps the text but may move it, so pointers into the old buffer are invalid afterwards. It does
// not shrink a buffer.
template <typename Unit>
void StringBase<Unit>::Reserve(int n, int extra)
{
    if (n <= m_capacity)
        return;
    int capacity = n + std::max(extra, 0);
    Unit* buffer = new Unit[size_t(capacity) + 1];
    // The length plus one takes the terminating zero along.
    std::memcpy(buffer, m_buffer, (size_t(m_length) + 1) * sizeof(Unit));
    if (!IsInline())
        delete[] m_buffer;
    m_buffer = buffer;
    m_capacity = capacity;
}

// When the buffer is too small, a need of 100 gives a capacity of 200, and a need of 20000 gives
// 25000. Appending unit by unit therefore reallocates only now and then.
template <typename Unit>
void StringBase<Unit>::Grow(int need)
{
    Reserve(need, std::min(need, MaxGrowthStep));
}

template <typename Unit>
void StringBase<Unit>::ResetTo(const Unit* buffer, int n)
{
    // ClearAndShrink would destroy a source inside this string, so it is copied first; the second
    // call then sees a foreign buffer. std::less_equal is used because a plain <= between pointers
    // into different arrays has no specified result.
    if (std::less_equal<const Unit*>()(m_buffer, buffer)
        && std::less_equal<const Unit*>()(buffer, m_buffer + m_capacity))
    {
        StringBase copy(buffer, n);
        ResetTo(copy.m_buffer, copy.m_length);
        return;
    }
    ClearAndShrink();
    Append(buffer, n);
}

// An index outside the text is ignored. Writing a zero ends the text there, so that the length and
// the terminator agree.
template <typename Unit>
void StringBase<Unit>::SetAt(int index, Unit unit)
{
    if (index < 0 || index >= m_length)
        return;
    m_buffer[index] = unit;
    if (unit == 0)
        m_length = index;
}

// Finds the length again from the first zero, for use after the buffer has been written to
// directly.
template <typename Unit>
void StringBase<Unit>::SyncLength()
{
    int n = 0;
    while (n < m_capacity && m_buffer[n] != 0)
        ++n;
    // When no zero was found, n equals the capacity and this puts the terminator in the one unit
    // kept for it.
    m_buffer[n] = 0;
    m_length = n;
}

// n is the size of the buffer with its terminating zero: a buffer of 4 gets at most 3 units, and a
// longer text is cut.
template <typename Unit>
void StringBase<Unit>::CopyTo(Unit* buffer, int n) const
{
    if (!buffer || n < 1)
        return;
    int count = std::min(m_length, n - 1);
    std::memcpy(buffer, m_buffer, size_t(count) * sizeof(Unit));
    buffer[count] = 0;
}

// --- Comparison and classification

template <typename Unit>
bool StringBase<Unit>::operator==(const StringBase& other) const
{
    return m_length == other.m_length
        && std::memcmp(m_buffer, other.m_buffer, size_t(m_length) * sizeof(Unit)) == 0;
}

template <typename Unit>
bool StringBase<Unit>::operator==(const Unit* text) const
{
    // Null equals an empty string.
    if (!text)
        return m_length == 0;
    int i = 0;
    while (i < m_length && m_buffer[i] == text[i])
        ++i;
    return i == m_length && text[i] == 0;
}

// Compared as unsigned, so that units from 0x80 up come after ASCII even where char is signed. The
// terminating zero is the smallest value, which puts "ab" before "abc".
template <typename Unit>
int StringBase<Unit>::Compare(const StringBase& other) const
{
    using U = std::make_unsigned_t<Unit>;
    for (int i = 0;; ++i)
    {
        U a = U(m_buffer[i]);
        U b = U(other.m_buffer[i]);
        if (a != b)
            return a < b ? -1 : 1;
        if (a == 0)
            return 0;
    }
}

template <typename Unit>
bool StringBase<Unit>::EqualsNoCase(const StringBase& other) const
{
    if (m_length != other.m_length)
        return false;
    for (int i = 0; i < m_length; ++i)
        if (ToUpper(m_buffer[i]) != ToUpper(other.m_buffer[i]))
            return false;
    return true;
}

template <typename Unit>
int StringBase<Unit>::CompareNoCase(const StringBase& other) const
{
    using U = std::make_unsigned_t<Unit>;
    // Texts are ordered by their first letter whatever its case, and only then by their
    // upper-cased text.
    for (int i = 0;; ++i)
    {
        // As letters are compared in upper case, '_' comes after all of them.
        U a = U(ToUpper(m_buffer[i]));
        U b = U(ToUpper(other.m_buffer[i]));
        if (a != b)
            return a < b ? -1 : 1;
        if (a == 0)
            return 0;
    }
}

// True for an empty string too.
template <typename Unit>
bool StringBase<Unit>::IsBlank() const
{
    for (int i = 0; i < m_length; ++i)
        if (!IsBlankChar(m_buffer[i]))
            return false;
    return true;
}

// Giving Search only the first n units leaves index 0 as the single place to match. An empty
// string starts with nothing, not even an empty text.
template <typename Unit>
bool StringBase<Unit>::StartsWith(const Unit* text, bool caseSensitive) const
{
    if (m_length == 0 || !text)
        return false;
    int n = UnitLength(text);
    return n <= m_length && Search(m_buffer, n, text, n, 0, caseSensitive) == 0;
}

template <typename Unit>
bool StringBase<Unit>::EndsWith(const Unit* text, bool caseSensitive) const
{
    int n = UnitLength(text);
    // An empty or null text ends every string, even an empty one; StartsWith decides differently
    // for an empty string.
    if (n == 0)
        return true;
    if (n > m_length)
        return false;
    // Starting at the last place where text fits makes this the only place tried.
    int from = m_length - n;
    return Search(m_buffer, m_length, text, n, from, caseSensitive) == from;
}

template <typename Unit>
bool StringBase<Unit>::Contains(const Unit* text, bool caseSensitive) const
{
    if (m_length == 0 || !text)
        return false;
    return Search(m_buffer, m_length, text, UnitLength(text), 0, caseSensitive) >= 0;
}

// Counts the steps from a separator into a token: "ab, c-d" has two, because '-' belongs to a
// token.
template <typename Unit>
int StringBase<Unit>::CountTokens() const
{
    int count = 0;
    bool inToken = false;
    for (int i = 0; i < m_length; ++i)
    {
        bool token = IsTokenChar(m_buffer[i]);
        if (token && !inToken)
            ++count;
        inToken = token;
    }
    return count;
}

// --- Searching

template <typename Unit>
int StringBase<Unit>::Find(const Unit* text) const
{
    // In a string that is not empty, an empty text is found at 0.
    if (m_length == 0 || !text)
        return -1;
    return Search(m_buffer, m_length, text, UnitLength(text), 0, true);
}

template <typename Unit>
int StringBase<Unit>::Find(Unit unit) const
{
    for (int i = 0; i < m_length; ++i)
        if (m_buffer[i] == unit)
            return i;
    return -1;
}

template <typename Unit>
int StringBase<Unit>::ReverseFind(Unit unit) const
{
    for (int i = m_length - 1; i >= 0; --i)
        if (m_buffer[i] == unit)
            return i;
    return -1;
}

// Returns the earliest place in this string; the order of the units in set does not matter.
template <typename Unit>
int StringBase<Unit>::FindAnyOf(const Unit* set) const
{
    if (!set)
        return -1;
    for (int i = 0; i < m_length; ++i)
        for (const Unit* s = set; *s; ++s)
            if (m_buffer[i] == *s)
                return i;
    return -1;
}

template <typename Unit>
bool StringBase<Unit>::SkipPast(int& pos, Unit unit) const
{
    for (int i = std::max(pos, 0); i < m_length; ++i)
        if (m_buffer[i] == unit)
        {
            pos = i + 1;
            return true;
        }
    // Moving to the end on failure makes a later call from the same position fail as well.
    pos = m_length;
    return false;
}

template <typename Unit>
bool StringBase<Unit>::SkipPast(int& pos, const Unit* text) const
{
    // Here pos stays as it is, whereas a failed search below moves it to the end.
    if (m_length == 0 || !text)
        return false;
    int n = UnitLength(text);
    int i = Search(m_buffer, m_length, text, n, pos, true);
    if (i < 0)
    {
        pos = m_length;
        return false;
    }
    pos = i + n;
    return true;
}

// --- Editing

template <typename Unit>
StringBase<Unit>& StringBase<Unit>::operator+=(const StringBase& text)
{
    // Append copes with text being this string itself, as in s += s.
    Append(text.m_buffer, text.m_length);
    return *this;
}

template <typename Unit>
StringBase<Unit>& StringBase<Unit>::operator+=(const Unit* text)
{
    Append(text, UnitLength(text));
    return *this;
}

template <typename Unit>
StringBase<Unit>& StringBase<Unit>::operator+=(Unit unit)
{
    // A zero inside the text would make the length disagree with the terminator.
    if (unit == 0)
        return *this;
    Grow(m_length + 1);
    m_buffer[m_length++] = unit;
    m_buffer[m_length] = 0;
    return *this;
}

template <typename Unit>
void StringBase<Unit>::Append(const Unit* buffer, int n)
{
    if (!buffer || n <= 0)
        return;
    // The text may be part of this string, whose buffer growing would free.
    std::less_equal<const Unit*> le;
    if (le(m_buffer, buffer) && le(buffer, m_buffer + m_capacity))
    {
        // Grow may free the old buffer, so the place is remembered as a distance and applied to
        // the new one.
        std::ptrdiff_t offset = buffer - m_buffer;
        Grow(m_length + n);
        buffer = m_buffer + offset;
    }
    else
        Grow(m_length + n);
    std::memmove(m_buffer + m_length, buffer, size_t(n) * sizeof(Unit));
    m_length += n;
    m_buffer[m_length] = 0;
}

// A zero unit makes an empty text, and nothing is inserted.
template <typename Unit>
void StringBase<Unit>::Insert(int index, Unit unit)
{
    Unit text[2] = {unit, 0};
    Insert(index, text);
}

template <typename Unit>
void StringBase<Unit>::Insert(int index, const Unit* text)
{
    int n = UnitLength(text);
    if (n == 0)
        return;
    std::less_equal<const Unit*> le;
    if (le(m_buffer, text) && le(text, m_buffer + m_capacity))
    {
        // Opening the gap would shift a text that lies in this buffer, so it is inserted from a
        // copy.
        StringBase copy(text, n);
        Insert(index, copy.m_buffer);
        return;
    }
    // A negative index inserts at the front, one beyond the end appends.
    index = std::clamp(index, 0, m_length);
    Grow(m_length + n);
    // The extra unit is the terminator. Inserting "XY" at 1 into "abc" moves "bc" and its zero to
    // index 3, giving "aXYbc".
    std::memmove(m_buffer + index + n, m_buffer + index, size_t(m_length - index + 1) * sizeof(Unit));
    std::memcpy(m_buffer + index, text, size_t(n) * sizeof(Unit));
    m_length += n;
}

// Returns the new length.
template <typename Unit>
int StringBase<Unit>::Delete(int index, int count)
{
    index = std::max(index, 0);
    // Limits the count to what is there: 10 units from index 3 of a text of 5 become 2. An index
    // beyond the end makes the count negative, and nothing is deleted.
    count = std::min(std::max(count, 0), m_length - index);
    if (count < 1)
        return m_length;
    std::memmove(m_buffer + index, m_buffer + index + count,
        size_t(m_length - index - count + 1) * sizeof(Unit));
    m_length -= count;
    return m_length;
}

// All or nothing, unlike Delete, which cuts down a count that is too large.
template <typename Unit>
bool StringBase<Unit>::DeleteFront(int n)
{
    if (n < 1 || n > m_length)
        return false;
    Delete(0, n);
    return true;
}

template <typename Unit>
bool StringBase<Unit>::RemoveLast(Unit unit)
{
    if (m_length == 0 || m_buffer[m_length - 1] != unit)
        return false;
    m_buffer[--m_length] = 0;
    return true;
}

template <typename Unit>
int StringBase<Unit>::Remove(Unit unit)
{
    // The units that stay are moved forward in place; kept is at most i, so no unit is overwritten
    // before it has been read.
    int kept = 0;
    for (int i = 0; i < m_length; ++i)
        if (m_buffer[i] != unit)
            m_buffer[kept++] = m_buffer[i];
    int removed = m_length - kept;
    m_length = kept;
    m_buffer[m_length] = 0;
    return removed;
}

template <typename Unit>
int StringBase<Unit>::Replace(Unit a, Unit b)
{
    // A zero unit would cut the text; that is Remove's job.
    if (a == b || b == 0)
        return 0;
    int count = 0;
    for (int i = 0; i < m_length; ++i)
        if (m_buffer[i] == a)
        {
            m_buffer[i] = b;
            ++count;
        }
    return count;
}

template <typename Unit>
int StringBase<Unit>::ReplaceAll(const Unit* text, const Unit* by)
{
    // An empty text would match everywhere without moving on, so it replaces nothing.
    int n = UnitLength(text);
    if (n == 0)
        return 0;
    int byLength = UnitLength(by);
    // Searching on from behind each replacement is the same as one left-to-right pass over
    // the original text, which is built up in result.
    StringBase result;
    int count = 0;
    int from = 0;
    // A replacement is not searched again. In "aaa", replacing "aa" by "b" gives "ba": the search
    // goes on at 2, where only one unit is left.
    for (int i; (i = Search(m_buffer, m_length, text, n, from, true)) >= 0; from = i + n)
    {
        result.Append(m_buffer + from, i - from);
        result.Append(by, byLength);
        ++count;
    }
    if (count == 0)
        return 0;
    result.Append(m_buffer + from, m_length - from);
    // This string changes only now that result is complete, so text and by may point into it.
    Grow(result.m_length);
    std::memcpy(m_buffer, result.m_buffer, (size_t(result.m_length) + 1) * sizeof(Unit));
    m_length = result.m_length;
    return count;
}

// Puts a text in place of one unit: "XY" at 1 in "abc" gives "aXYc". An empty text removes the
// unit.
template <typename Unit>
void StringBase<Unit>::ReplaceAt(int index, const Unit* text)
{
    if (index < 0 || index >= m_length)
        return;
    std::less_equal<const Unit*> le;
    if (le(m_buffer, text) && le(text, m_buffer + m_capacity))
    {
        StringBase copy(text);
        ReplaceAt(index, copy.m_buffer);
        return;
    }
    int n = UnitLength(text);
    Grow(m_length - 1 + n);
    // Moves the units behind index together with the terminator, which is m_length - index units.
    std::memmove(m_buffer + index + n, m_buffer + index + 1, size_t(m_length - index) * sizeof(Unit));
    std::memcpy(m_buffer + index, text, size_t(n) * sizeof(Unit));
    m_length += n - 1;
}

template <typename Unit>
bool StringBase<Unit>::ReplaceReservedChars()
{
    static const char reserved[] = "\"*+,/:;<=>?[\\]^|";
    bool any = false;
    for (int i = 0; i < m_length; ++i)
    {
        Unit u = m_buffer[i];
        // strchr would also find the terminating zero, hence u > 0. The upper bound keeps a wide
        // unit from being cut to a reserved one: 0x012A would become 0x2A, which is '*'.
        if (u > 0 && u < 0x80 && std::strchr(reserved, char(u)))
        {
            m_buffer[i] = '_';
            any = true;
        }
    }
    return any;
}

template <typename Unit>
void StringBase<Unit>::MakeUpper()
{
    for (int i = 0; i < m_length; ++i)
        m_buffer[i] = ToUpper(m_buffer[i]);
}

template <typename Unit>
void StringBase<Unit>::TrimRight()
{
    while (m_length > 0 && IsTrimChar(m_buffer[m_length - 1]))
        --m_length;
    m_buffer[m_length] = 0;
}

template <typename Unit>
void StringBase<Unit>::TrimLeft()
{
    int n = 0;
    while (n < m_length && IsTrimChar(m_buffer[n]))
        ++n;
    // A text of nothing but blanks and line ends also gives back its heap buffer; TrimRight keeps
    // it.
    if (n == m_length)
        ClearAndShrink();
    else
        Delete(0, n);
}

// "game12" becomes "game", and a text of digits alone becomes empty.
template <typename Unit>
void StringBase<Unit>::TrimTrailingDigits()
{
    while (m_length > 0 && IsDigit(m_buffer[m_length - 1]))
        --m_length;
    m_buffer[m_length] = 0;
}

// Both indexes are inclusive: 1 to 2 of "abcd" is "bc". A last before first gives an empty text
// and counts as success, while a range outside the text returns false and leaves out as it was.
template <typename Unit>
bool StringBase<Unit>::SubString(int first, int last, StringBase& out) const
{
    if (last < first)
    {
        out.ClearAndShrink();
        return true;
    }
    if (first < 0 || last >= m_length)
        return false;
    out.Assign(m_buffer + first, last - first + 1);
    return true;
}

// Drops the first field with its separator. Without a separator nothing changes, so the last field
// stays in the string for the caller.
template <typename Unit>
bool StringBase<Unit>::TakeField(Unit separator)
{
    int i = Find(separator);
    if (i < 0)
        return false;
    Delete(0, i + 1);
    return true;
}

template <typename Unit>
bool StringBase<Unit>::TakeField(Unit separator, StringBase& out)
{
    int i = Find(separator);
    if (i < 0)
        return false;
    // When out is this string, the field is dropped and the rest remains.
    if (&out != this)
        out.Assign(m_buffer, i);
    Delete(0, i + 1);
    return true;
}

template <typename Unit>
bool StringBase<Unit>::IncrementNumber()
{
    constexpr int MaxDigits = 5;
    // Looks for the first letter followed by at least two digits, so the last two units cannot be
    // the start.
    for (int i = 0; i < m_length - 2; ++i)
    {
        if (!IsAsciiLetter(m_buffer[i]) || !IsDigit(m_buffer[i + 1]) || !IsDigit(m_buffer[i + 2]))
            continue;
        int last = i + 2;
        while (last + 1 < m_length && IsDigit(m_buffer[last + 1]))
            ++last;
        // The difference is the number of digits. Longer runs are passed over and the search goes
        // on behind them.
        if (last - i > MaxDigits)
            continue;
        int number = 0;
        for (int k = i + 1; k <= last; ++k)
        {
            number = number * 10 + (m_buffer[k] - '0');
            // Zeroing the digits keeps the width of the number: "a007" becomes "a008".
            m_buffer[k] = '0';
        }
        // Written right-aligned; a carry out of the field takes the letter's place.
        int k = last;
        // "a99" becomes "100": two zeros fill the digits, and the carry overwrites the letter at
        // i. The length of the text does not change.
        for (int value = number + 1; value > 0 && k >= i; value /= 10)
            m_buffer[k--] = Unit('0' + value % 10);
        return true;
    }
    return false;
}

// --- Parsing

template <typename Unit>
int StringBase<Unit>::ParseInt() const
{
    int pos = 0;
    return ParseInt(pos);
}

// Gives 0 both for the number 0 and for no number; ReadInt tells the two apart.
template <typename Unit>
int StringBase<Unit>::ParseInt(int& pos) const
{
    int value = 0;
    ReadInt(pos, value);
    return value;
}

// Only a minus counts as a sign. Blanks behind it are not skipped, so "- 5" has no number.
template <typename Unit>
int StringBase<Unit>::SkipBlanksAndSign(int pos, bool& negative) const
{
    int i = std::clamp(pos, 0, m_length);
    while (i < m_length && IsBlankChar(m_buffer[i]))
        ++i;
    negative = i < m_length && m_buffer[i] == '-';
    return negative ? i + 1 : i;
}

template <typename Unit>
bool StringBase<Unit>::ReadInt(int& pos, int& out) const
{
    bool negative = false;
    int i = SkipBlanksAndSign(pos, negative);
    uint32_t value = 0;  // wraps around like the 32-bit arithmetic it stands for
    int start = i;
    while (i < m_length && IsDigit(m_buffer[i]))
        value = value * 10 + uint32_t(m_buffer[i++] - '0');
    // Moves past blanks and a sign even when no digit follows. From 0, "  -12x" gives -12 and
    // position 5.
    pos = i;
    out = int(negative ? 0u - value : value);
    return i > start;
}

template <typename Unit>
double StringBase<Unit>::ParseDouble() const
{
    int pos = 0;
    return ParseDouble(pos);
}

template <typename Unit>
double StringBase<Unit>::ParseDouble(int& pos) const
{
    double value = 0;
    ReadDouble(pos, value);
    return value;
}

// Reads digits with an optional fraction but no exponent: "2.5e3" gives 2.5 and stops at the 'e'.
template <typename Unit>
bool StringBase<Unit>::ReadDouble(int& pos, double& out) const
{
    bool negative = false;
    int i = SkipBlanksAndSign(pos, negative);
    double value = 0;
    bool digits = false;
    while (i < m_length && IsDigit(m_buffer[i]))
    {
        value = value * 10 + (m_buffer[i++] - '0');
        digits = true;
    }
    if (i < m_length && m_buffer[i] == '.')
    {
        ++i;
        double weight = 0.1;
        while (i < m_length && IsDigit(m_buffer[i]))
        {
            value += (m_buffer[i++] - '0') * weight;
            weight /= 10;
            digits = true;
        }
    }
    pos = i;
    out = negative ? -value : value;
    // ".5" and "5." are numbers, while a point alone is not, although pos has moved past it.
    return digits;
}

template <typename Unit>
uint32_t StringBase<Unit>::ParseHex(int& pos, int n) const
{
    // Keeps the low 32 bits, so of more than eight digits the last eight count.
    return uint32_t(ParseHex64(pos, n));
}

template <typename Unit>
uint64_t StringBase<Unit>::ParseHex64(int& pos, int n) const
{
    uint64_t value = 0;
    int i = std::clamp(pos, 0, m_length);
    // n limits the units looked at, not the digits found.
    int end = std::min(m_length, i + std::max(n, 0));
    for (; i < end; ++i)
    {
        int digit = HexDigitValue(m_buffer[i]);
        // Units that are no hex digit are skipped but use up part of n. With more than 16 digits
        // the first ones are shifted out.
        if (digit >= 0)
            value = value * 16 + uint64_t(digit);
    }
    pos = end;
    return value;
}

namespace
{

// Copies the run of units from pos for which keep holds, after skipping those for which
// skip holds; the out string is cleared with shrinking first.
template <typename Unit, typename Skip, typename Keep>
bool ReadRun(const StringBase<Unit>& s, int& pos, StringBase<Unit>& out, Skip skip, Keep keep)
{
    int i = std::clamp(pos, 0, s.Length());
    while (i < s.Length() && skip(s[i]))
        ++i;
    int start = i;
    while (i < s.Length() && keep(s[i]))
        ++i;
    // The unit that ended the run is not consumed.
    pos = i;
    // Built up as by appending, then swapped in: out may be s itself.
    StringBase<Unit> run;
    run.Append(s.Data() + start, i - start);
    out.Swap(run);
    return !out.IsEmpty();
}

} // namespace

// From 0, "  ab,cd" gives "ab" and position 4; the next call skips the comma and gives "cd".
template <typename Unit>
bool StringBase<Unit>::ReadToken(int& pos, StringBase& out) const
{
    return ReadRun(*this, pos, out, [](Unit u) { return !IsTokenChar(u); }, IsTokenChar<Unit>);
}

template <typename Unit>
bool StringBase<Unit>::ReadPatternToken(int& pos, StringBase& out) const
{
    return ReadRun(*this, pos, out, [](Unit u) { return !IsPatternTokenChar(u); },
        IsPatternTokenChar<Unit>);
}

// Splits at blanks alone, so punctuation belongs to the word.
template <typename Unit>
bool StringBase<Unit>::ReadWord(int& pos, StringBase& out) const
{
    return ReadRun(*this, pos, out, IsBlankChar, [](Unit u) { return !IsBlankChar(u); });
}

// Tells whether stop was found, not whether out has text. pos is left on the stop unit, so the
// caller has to step over it or the next call returns an empty run.
template <typename Unit>
bool StringBase<Unit>::ReadUntil(int& pos, Unit stop, StringBase& out) const
{
    ReadRun(*this, pos, out, [](Unit) { return false; }, [stop](Unit u) { return u != stop; });
    return pos < m_length;
}

// Takes fewer than n units at the end of the text and returns false only when there are none.
template <typename Unit>
bool StringBase<Unit>::ReadChars(int& pos, int n, StringBase& out) const
{
    int start = std::clamp(pos, 0, m_length);
    int count = std::clamp(n, 0, m_length - start);
    pos = start + count;
    // ResetTo copies first when out is this string.
    out.ResetTo(m_buffer + start, count);
    return count > 0;
}

// --- Formatting

namespace
{

template <typename Unit>
void AppendBytes(StringBase<Unit>& s, const std::vector<char>& bytes)
{
    // Going through unsigned char keeps a byte from 0x80 up from being sign-extended in a wide
    // string.
    for (char c : bytes)
        s += Unit(static_cast<unsigned char>(c));
}

} // namespace

template <typename Unit>
void StringBase<Unit>::AppendInt(int n)
{
    AppendBytes(*this, FormatBytes("%d", n));
}

template <typename Unit>
void StringBase<Unit>::AppendHexByte(unsigned b)
{
    // Only the low byte is written: 0x1AB gives "AB".
    AppendBytes(*this, FormatBytes("%02X", b & 0xFF));
}

template <typename Unit>
void StringBase<Unit>::AppendHex32(uint32_t w)
{
    AppendBytes(*this, FormatBytes("%08X", unsigned(w)));
}

template <typename Unit>
void StringBase<Unit>::AppendHex64(uint32_t low, uint32_t high)
{
    // The high half comes first, so that the 16 digits read as one number.
    AppendHex32(high);
    AppendHex32(low);
}

template <typename Unit>
void StringBase<Unit>::AppendDouble(double x, int decimals)
{
    // Any count outside 0 to 5 gives six decimals.
    if (decimals < 0 || decimals > 5)
        decimals = 6;
    AppendBytes(*this, FormatBytes("%.*f", decimals, x));
}

// The members are defined in this source file, so other sources can link only against the two
// instantiations made here.
template class StringBase<char>;
template class StringBase<char16_t>;

// --- Free helpers

int TextLength(const char* text)
{
    return UnitLength(text);
}

int WideTextLength(const char16_t* text)
{
    return UnitLength(text);
}

namespace
{

// Goes through two runs of 26 letters. With 'A' and 'a' as starts, 'Y' gives 'Z', 'Z' gives 'a'
// and 'z' stays 'z'; a unit that is no letter is returned unchanged.
template <typename Unit>
Unit NextLetter(Unit c, Unit firstRunStart, Unit secondRunStart)
{
    Unit firstEnd = Unit(firstRunStart + 25);
    Unit secondEnd = Unit(secondRunStart + 25);
    if (c >= firstRunStart && c < firstEnd)
        return Unit(c + 1);
    if (c == firstEnd)
        return secondRunStart;
    if (c >= secondRunStart && c < secondEnd)
        return Unit(c + 1);
    return c;
}

} // namespace

char NextLabelLetter(char c)
{
    return NextLetter<char>(c, 'A', 'a');
}

char16_t NextLabelLetter(char16_t c)
{
    return NextLetter<char16_t>(c, u'A', u'a');
}

// Here 'z' is followed by 'A', and 'Z' is the last letter.
char NextLabelLetterLowerFirst(char c)
{
    return NextLetter<char>(c, 'a', 'A');
}

int DecimalDigitCount(int n)
{
    int count = 1;
    // 345 is divided twice and gives 3; 0 counts as one digit.
    for (; n >= 10; n /= 10)
        ++count;
    return count;
}
