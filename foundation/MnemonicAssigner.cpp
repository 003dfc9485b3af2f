/*
 * Gives each of up to 32 labels a keyboard letter, working with one bit per letter of the alphabet
 * that the language selects. AddLabel takes a mnemonic brought as a suffix and records which
 * letters the remaining text holds; AssignMissing then hands out letters that no label holds yet.
 * GetLabel and GetMnemonic read the result, so they belong after AssignMissing, which in turn
 * needs all labels added. Reset starts a new set.
 */
#include "foundation/MnemonicAssigner.h"

#include <bit>

namespace {

constexpr int kRussian = 25;

// The lowest set bit's position; requires mask != 0.
int LowestBit(uint32_t mask) { return std::countr_zero(mask); }

} // namespace

MnemonicAssigner::MnemonicAssigner(int language)
    : m_language(language), m_cyrillic(language == kRussian)
{
    Reset();
}

void MnemonicAssigner::Reset()
{
    m_count = 0;
    m_cyrillic = m_language == kRussian;
    for (int i = 0; i < MaxLabels; ++i)
    {
        m_labels[i].ClearAndShrink();
        m_wordStartLetters[i] = 0;
        m_otherLetters[i] = 0;
        m_mnemonics[i] = 0;
    }
}

bool MnemonicAssigner::IsLetter(char16_t c) const
{
    // One range covers both cases of the 32 letters. U+0401 and U+0451 lie outside it and do not
    // count as letters.
    if (m_cyrillic)
        return c >= 0x0410 && c <= 0x044F;
    return IsAsciiLetter(c);
}

char16_t MnemonicAssigner::ToUpper(char16_t c) const
{
    if (m_cyrillic)
        return c >= 0x0430 && c <= 0x044F ? char16_t(c - 0x20) : c;
    return c >= u'a' && c <= u'z' ? char16_t(c - 0x20) : c;
}

char16_t MnemonicAssigner::ToLower(char16_t c) const
{
    if (m_cyrillic)
        return c >= 0x0410 && c <= 0x042F ? char16_t(c + 0x20) : c;
    return c >= u'A' && c <= u'Z' ? char16_t(c + 0x20) : c;
}

int MnemonicAssigner::PositionOf(char16_t c) const
{
    return ToUpper(c) - (m_cyrillic ? 0x0410 : u'A');
}

char16_t MnemonicAssigner::LetterAt(int position) const
{
    return char16_t((m_cyrillic ? 0x0410 : u'A') + position);
}

int MnemonicAssigner::AddLabel(const WideString& text)
{
    if (m_count >= MaxLabels)
        return -1;
    int index = m_count++;
    WideString& label = m_labels[index];
    label = text;

    int n = label.Length();
    // At least one character must stand before the suffix, so a text that is just " (X)" stays
    // whole. For "ab (F)", n is 6, the letter is at 4 and Delete(2, 4) leaves "ab".
    if (n >= 5 && label[n - 4] == u' ' && label[n - 3] == u'(' && label[n - 1] == u')')
    {
        char16_t c = label[n - 2];
        if (IsLetter(c) || (c >= u'0' && c <= u'9'))
        {
            m_mnemonics[index] = ToUpper(c);
            label.Delete(n - 4, 4);
        }
    }

    // The masks are built after the cut, so the suffix letter does not count as one of the label's
    // own.
    uint32_t wordStart = 0;
    uint32_t other = 0;
    for (int i = 0; i < label.Length(); ++i)
    {
        char16_t c = label[i];
        if (!IsLetter(c))
            continue;
        // Both cases share a bit: c and C give bit 2. The IsLetter test above keeps the shift
        // within 0 to 31.
        uint32_t bit = uint32_t(1) << PositionOf(c);
        if (i == 0 || IsBlankChar(label[i - 1]))
            wordStart |= bit;
        else
            other |= bit;
    }
    m_wordStartLetters[index] = wordStart;
    m_otherLetters[index] = other & ~wordStart;
    return index;
}

void MnemonicAssigner::Assign(int index, int position, uint32_t& free)
{
    m_mnemonics[index] = LetterAt(position);
    free &= ~(uint32_t(1) << position);
}

void MnemonicAssigner::AssignMissing()
{
    // Shifting a 32-bit value by 32 is undefined, hence the separate case for 32 letters; 26
    // letters give 0x3FFFFFF.
    uint32_t free = AlphabetSize() == 32 ? ~uint32_t(0) : (uint32_t(1) << AlphabetSize()) - 1;
    // Digits use up no letter and have no position in the mask.
    for (int i = 0; i < m_count; ++i)
        if (m_mnemonics[i] != 0 && IsLetter(m_mnemonics[i]))
            free &= ~(uint32_t(1) << PositionOf(m_mnemonics[i]));

    // Each round gives the first label that can take a letter of its own the lowest such
    // letter, then starts over, so earlier labels always get the first pick.
    bool assigned = true;
    while (free != 0 && assigned)
    {
        assigned = false;
        for (int i = 0; i < m_count && !assigned; ++i)
        {
            if (m_mnemonics[i] != 0)
                continue;
            uint32_t own = m_wordStartLetters[i] & free;
            if (own == 0)
                own = m_otherLetters[i] & free;
            if (own != 0)
            {
                // Lowest means first in the alphabet, not in the text: after "Cut" takes C, "Copy"
                // gets O.
                Assign(i, LowestBit(own), free);
                assigned = true;
            }
        }
    }

    // A bracketed letter is for a label written without letters of the alphabet (a script of
    // its own); a label that has letters but none free goes without a mnemonic.
    for (int i = 0; i < m_count && free != 0; ++i)
        if (m_mnemonics[i] == 0 && m_wordStartLetters[i] == 0 && m_otherLetters[i] == 0)
            Assign(i, LowestBit(free), free);
}

char16_t MnemonicAssigner::GetMnemonic(int index) const
{
    return index >= 0 && index < m_count ? m_mnemonics[index] : 0;
}

bool MnemonicAssigner::GetLabel(int index, WideString& out) const
{
    // An index from m_count to 31 passes but finds the empty label and zero mnemonic left by
    // Reset, so the result is still false.
    if (index < 0 || index >= MaxLabels)
    {
        out.ClearAndShrink();
        return false;
    }
    out = m_labels[index];
    char16_t mnemonic = m_mnemonics[index];
    if (mnemonic == 0)
        return false;
    out = MarkMnemonic(out, mnemonic);
    return true;
}

WideString MnemonicAssigner::MarkMnemonic(const WideString& label, char16_t mnemonic) const
{
    WideString out = label;
    if (mnemonic == 0)
        return out;
    // The upper-case form is searched through the whole text first: "save As" with A becomes "save
    // &As".
    int at = out.Find(mnemonic);
    if (at < 0)
        at = out.Find(ToLower(mnemonic));
    if (at >= 0)
    {
        out.Insert(at, u'&');
    }
    else
    {
        out += u" (&";
        out += mnemonic;
        out += u')';
    }
    return out;
}
