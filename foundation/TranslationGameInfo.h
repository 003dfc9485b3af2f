// The pool of game-information texts (player names, events, places): each distinct text is
// stored once and known by its index, with its Chinese, Japanese and Korean translations
// from the game-information translation memory ("GameInfo.tmx").
#pragma once

#include "foundation/WideString.h"

#include <cstdint>
#include <vector>

class GameInfoTranslations
{
public:
    static constexpr int InitialCapacity = 8192;

    // Empty but for the empty text as entry 0.
    GameInfoTranslations();

    // Frees the texts and starts over with the initial capacity and the empty text.
    void Clear();
    // The index of an equal text (case matters), added when absent; never fails.
    int Intern(const WideString& text);
    int GetCount() const { return m_count; }
    // The stored text itself; the empty text for an index outside the pool. The reference
    // holds until the next Intern.
    const WideString& Text(int index) const
    {
        return index >= 0 && index < m_count ? m_texts[index] : m_texts[0];
    }
    // The text in a language: with option TranslateGameInfo on, the Chinese (4), Japanese
    // (17) or Korean (18) translation when there is one (for Korean with preferKanji and
    // option KoreanNamesInKanji, the Japanese kanji form first); otherwise the text itself.
    // Requires: 0 <= index < GetCount().
    WideString GetText(int index, int language, bool preferKanji) const;
    // English (9) replaces the text itself; 4, 17 and 18 set that translation; other
    // languages are ignored. Requires: 0 <= index < GetCount().
    void SetText(int index, int language, const WideString& text);
    // Empties every translation (before a translation memory is read again).
    void ClearTranslations();
    // Refiles every entry for a larger capacity; nothing unless newCapacity is larger.
    void Grow(int newCapacity);
    // Empties the translations and reads the file's units: per unit, the English text
    // selects its entry and the Chinese, Japanese and Korean texts that are not empty become
    // its translations. False when the file is missing or damaged.
    bool ReadTMX(const WideString& file);

private:
    static uint32_t Hash(const WideString& text);
    // Appends index at the end of its text's bucket chain, or takes it out of that chain.
    void File(int index);
    void Unfile(int index);

    int m_count = 0;
    int m_capacity = 0;
    std::vector<WideString> m_texts;
    std::vector<int> m_buckets;
    std::vector<int> m_next;
    std::vector<WideString> m_japanese;
    std::vector<WideString> m_korean;
    std::vector<WideString> m_chinese;
};
