// The storage and the operations shared by WideString (UTF-16 units) and NarrowString (bytes):
// a zero-terminated text with its length and capacity, kept in an inline buffer while it is
// short and in an owned heap buffer once it grows. Not for use on its own: see WideString.h
// and NarrowString.h.
//
// Positions are 0-based unit indexes. A "pos" argument is an in/out position that the
// operation advances. Case mapping and case-free comparison touch only ASCII A-Z and a-z.
// Blanks are space, tab, vertical tab and form feed; the trim set adds CR and LF.
#pragma once

#include <cstdint>

template <typename Unit>
class StringBase
{
public:
    // Capacity of the inline buffer, without the terminator.
    static constexpr int InlineCapacity = 17;

    StringBase() noexcept;
    // A null or empty text gives the empty string.
    StringBase(const Unit* text);
    // n units of a buffer (which need not be terminated).
    StringBase(const Unit* buffer, int n);
    StringBase(const StringBase& other);
    StringBase(StringBase&& other) noexcept;
    ~StringBase();
    StringBase& operator=(const StringBase& other);
    StringBase& operator=(StringBase&& other) noexcept;

    // --- Size and raw access
    int Length() const { return m_length; }
    int Capacity() const { return m_capacity; }
    bool IsEmpty() const { return m_length == 0; }
    // Always zero-terminated, never null.
    const Unit* Data() const { return m_buffer; }
    // For writing the buffer directly (at most Capacity() units plus the terminator);
    // call SyncLength afterwards.
    Unit* Buffer() { return m_buffer; }
    // Requires: 0 <= index <= Length() (the terminator may be read).
    Unit operator[](int index) const { return m_buffer[index]; }

    // --- Setting the text
    // A null or empty text shrinks the string back to the inline buffer.
    void Assign(const Unit* text);
    void Assign(const Unit* buffer, int n);
    void Swap(StringBase& other) noexcept;
    // Length 0, buffer kept.
    void Clear();
    // Length 0, heap buffer freed.
    void ClearAndShrink();
    // Makes room for n units; when n exceeds the capacity the new capacity is n + extra.
    void Reserve(int n, int extra = 0);
    // Requires: 0 <= index < Length(). Writing 0 cuts the length at index.
    void SetAt(int index, Unit unit);
    // Recomputes the length from the terminator after the buffer was written directly.
    void SyncLength();
    // Copies the text with its terminator into buffer, at most n units (always terminated
    // when n >= 1).
    void CopyTo(Unit* buffer, int n) const;

    // --- Comparison and classification
    bool operator==(const StringBase& other) const;
    // A null text equals only the empty string.
    bool operator==(const Unit* text) const;
    // -1, 0 or 1 by unsigned units; the empty string sorts first.
    int Compare(const StringBase& other) const;
    bool EqualsNoCase(const StringBase& other) const;
    // Orders by the first unit without regard to case, then by the upper-cased texts.
    int CompareNoCase(const StringBase& other) const;
    // Empty or made only of blanks (CR and LF are not blank).
    bool IsBlank() const;
    // False for an empty string or a null text.
    bool StartsWith(const Unit* text, bool caseSensitive = true) const;
    // A null or empty text ends every string.
    bool EndsWith(const Unit* text, bool caseSensitive = true) const;
    // False for an empty string or a null text.
    bool Contains(const Unit* text, bool caseSensitive = true) const;
    // Number of maximal runs of token characters (A-Z a-z 0-9 * _ - +).
    int CountTokens() const;

    // --- Searching: -1 when the string is empty or nothing is found
    int Find(const Unit* text) const;
    int Find(Unit unit) const;
    int ReverseFind(Unit unit) const;
    // First index whose unit occurs in the zero-terminated set.
    int FindAnyOf(const Unit* set) const;
    // Moves pos just behind the next occurrence at or after pos and returns true; otherwise
    // pos becomes the length and the result is false.
    bool SkipPast(int& pos, Unit unit) const;
    // The same for a text; false with pos unchanged for an empty string or a null text.
    bool SkipPast(int& pos, const Unit* text) const;

    // --- Editing
    StringBase& operator+=(const StringBase& text);
    StringBase& operator+=(const Unit* text);
    StringBase& operator+=(Unit unit);
    // Appends n units of a buffer.
    void Append(const Unit* buffer, int n);
    // index is clamped to 0..Length().
    void Insert(int index, Unit unit);
    void Insert(int index, const Unit* text);
    // index and count are clamped; returns the new length.
    int Delete(int index, int count);
    // Removes the first n units; false unless 1 <= n <= Length().
    bool DeleteFront(int n);
    // Removes the last unit when it equals unit.
    bool RemoveLast(Unit unit);
    // Removes every occurrence; returns how many.
    int Remove(Unit unit);
    // Replaces every a by b; returns how many (0 when a == b).
    int Replace(Unit a, Unit b);
    // Replaces every occurrence of text by by, left to right, never inside an inserted
    // replacement; returns how many. An empty or null text replaces nothing.
    int ReplaceAll(const Unit* text, const Unit* by);
    // Requires: 0 <= index < Length(). Replaces the unit at index by a text.
    void ReplaceAt(int index, const Unit* text);
    // Replaces the characters that may not stand in a file name (" * + , / : ; < = > ? [ \ ] ^ |)
    // by underscores; true when any was replaced.
    bool ReplaceReservedChars();
    void MakeUpper();
    void TrimRight();
    void TrimLeft();
    void TrimTrailingDigits();
    // Copies units first..last inclusive into out; last < first gives an empty out and true;
    // false (out unchanged) unless 0 <= first and last < Length().
    bool SubString(int first, int last, StringBase& out) const;
    // Cuts the units before the first separator, and the separator, off the front; out gets
    // them. False, nothing changed, when there is no separator.
    bool TakeField(Unit separator);
    bool TakeField(Unit separator, StringBase& out);
    // Adds one to the first number of 2 to 5 digits that follows a letter ("A09" -> "A10",
    // "A99" -> "100"); false when there is none.
    bool IncrementNumber();

    // --- Parsing from a position
    // Blanks, an optional '-', decimal digits (32-bit wrap-around); 0 without digits.
    int ParseInt() const;
    int ParseInt(int& pos) const;
    // As ParseInt; true when at least one digit was read.
    bool ReadInt(int& pos, int& out) const;
    // As ParseInt, then an optional '.' and fraction digits; no exponent.
    double ParseDouble() const;
    double ParseDouble(int& pos) const;
    bool ReadDouble(int& pos, double& out) const;
    // Reads exactly n units as hexadecimal digits; other units are passed over.
    uint32_t ParseHex(int& pos, int n) const;
    uint64_t ParseHex64(int& pos, int n) const;
    // Skips to the next token character and copies the run of them; true when out is not empty.
    bool ReadToken(int& pos, StringBase& out) const;
    // The same with '?' counted as a token character.
    bool ReadPatternToken(int& pos, StringBase& out) const;
    // Skips blanks and copies the following non-blank run; true when out is not empty.
    bool ReadWord(int& pos, StringBase& out) const;
    // Copies the units up to, not including, stop; pos stops on it (or at the end).
    // True when the stop unit was found.
    bool ReadUntil(int& pos, Unit stop, StringBase& out) const;
    // Copies at most n units; true when out is not empty.
    bool ReadChars(int& pos, int n, StringBase& out) const;

    // --- Formatting (all append)
    void AppendInt(int n);
    // Two upper-case hexadecimal digits of the low byte.
    void AppendHexByte(unsigned b);
    // Eight digits, most significant first.
    void AppendHex32(uint32_t w);
    // The eight digits of high, then those of low.
    void AppendHex64(uint32_t low, uint32_t high);
    // decimals 0 to 5 as asked; any other value gives 6 decimals.
    void AppendDouble(double x, int decimals);

protected:
    bool IsInline() const { return m_buffer == m_inline; }
    // Grows by the growth rule so that need units fit.
    void Grow(int need);
    // Copies n units into the string, replacing the text; for reading operations.
    void ResetTo(const Unit* buffer, int n);

    Unit* m_buffer;
    int m_length;
    int m_capacity;
    Unit m_inline[InlineCapacity + 1];

private:
    // The position after the blanks from pos (clamped to the text) and an optional '-'.
    int SkipBlanksAndSign(int pos, bool& negative) const;
};

extern template class StringBase<char>;
extern template class StringBase<char16_t>;

// --- Free helpers over characters and zero-terminated texts

// 0 for null.
int TextLength(const char* text);
int WideTextLength(const char16_t* text);
inline bool IsAsciiLetter(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
// Space, tab, vertical tab, form feed.
inline bool IsBlankChar(int c) { return c == ' ' || c == '\t' || c == 0x0B || c == 0x0C; }
// Next letter in the order A..Z, a..z; z stays z.
char NextLabelLetter(char c);
char16_t NextLabelLetter(char16_t c);
// Next letter in the order a..z, A..Z; Z stays Z.
char NextLabelLetterLowerFirst(char c);
// Number of decimal digits of a non-negative int; 1 below 10.
int DecimalDigitCount(int n);
