// Keyboard mnemonics for labels built from translated texts: a label may bring its own as a
// " (X)" suffix (the Asian custom); the others get a free letter of the language's alphabet,
// so that the labels of one menu or dialog all have distinct mnemonics.
// The alphabet is A-Z (ASCII letters only), or for Russian the 32 Cyrillic letters U+0410-U+042F.
#pragma once

#include "foundation/WideString.h"

#include <cstdint>

class MnemonicAssigner
{
public:
    static constexpr int MaxLabels = 32;

    // language: a language index; 25 (Russian) selects the Cyrillic alphabet.
    explicit MnemonicAssigner(int language);

    // No labels, no mnemonics.
    void Reset();

    // Stores a label; a " (X)" suffix with X a letter of the alphabet or a digit becomes the
    // label's mnemonic and is cut off. Returns the label's index, -1 when 32 are there.
    int AddLabel(const WideString& text);

    // Gives each label without a mnemonic a free letter: its own word-start letters first,
    // then its other letters, then any letter left.
    void AssignMissing();

    // The label with its mnemonic marked by '&' before its first occurrence, or with " (&X)"
    // appended when the label lacks the letter. False for an index outside the labels or a
    // label without a mnemonic (out then holds the plain label, or nothing).
    bool GetLabel(int index, WideString& out) const;

    // label with mnemonic marked as GetLabel marks it; for a label replaced at run time that
    // keeps the mnemonic it was given among its menu's labels.
    WideString MarkMnemonic(const WideString& label, char16_t mnemonic) const;

    // The upper-case mnemonic of a label, 0 for none.
    char16_t GetMnemonic(int index) const;
    int GetCount() const { return m_count; }

    bool IsLetter(char16_t c) const;
    char16_t ToUpper(char16_t c) const;
    char16_t ToLower(char16_t c) const;
    int AlphabetSize() const { return m_cyrillic ? 32 : 26; }

private:
    // Requires: IsLetter(c).
    int PositionOf(char16_t c) const;
    char16_t LetterAt(int position) const;
    void Assign(int index, int position, uint32_t& free);

    int m_count = 0;
    WideString m_labels[MaxLabels];
    uint32_t m_wordStartLetters[MaxLabels];
    uint32_t m_otherLetters[MaxLabels];
    int m_language;
    bool m_cyrillic;
    char16_t m_mnemonics[MaxLabels];
};
