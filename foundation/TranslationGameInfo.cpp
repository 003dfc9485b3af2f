/*
 * Keeps game texts under fixed indexes in a chained hash table built from parallel vectors: a
 * bucket holds the first index of its chain, m_next the following one, and -1 ends it. Intern
 * walks the chain of a text's hash and adds an entry when none is equal, doubling a full pool.
 * GetText looks up a translation by the same index and falls back to the stored text. ReadTMX
 * finds entries through Intern and fills them through SetText, so indexes handed out earlier
 * survive a reading.
 */
#include "foundation/TranslationGameInfo.h"

#include "foundation/Options.h"
#include "foundation/TmxReader.h"
#include "foundation/TranslationTable.h"

GameInfoTranslations::GameInfoTranslations()
{
    Clear();
}

void GameInfoTranslations::Clear()
{
    m_count = 0;
    m_capacity = 0;
    m_texts.clear();
    m_buckets.clear();
    m_next.clear();
    m_japanese.clear();
    m_korean.clear();
    m_chinese.clear();
    // m_capacity is 0 here, so Grow does not return early. It must run before Intern, which takes
    // the hash modulo the capacity; the empty text then becomes entry 0.
    Grow(InitialCapacity);
    Intern(WideString());
}

uint32_t GameInfoTranslations::Hash(const WideString& text)
{
    // FNV-1a over the code units.
    uint32_t hash = 2166136261u;
    for (int i = 0; i < text.Length(); ++i)
    {
        hash ^= text[i];
        hash *= 16777619u;
    }
    return hash;
}

void GameInfoTranslations::File(int index)
{
    m_next[index] = -1;
    int bucket = int(Hash(m_texts[index]) % uint32_t(m_capacity));
    if (m_buckets[bucket] < 0)
    {
        m_buckets[bucket] = index;
        return;
    }
    int last = m_buckets[bucket];
    while (m_next[last] >= 0)
        last = m_next[last];
    m_next[last] = index;
}

void GameInfoTranslations::Unfile(int index)
{
    // The bucket comes from the stored text, so Unfile must run before m_texts[index] changes.
    int bucket = int(Hash(m_texts[index]) % uint32_t(m_capacity));
    // link points at the slot holding the index, bucket head or m_next, so one assignment unlinks
    // an entry anywhere in the chain.
    int* link = &m_buckets[bucket];
    while (*link >= 0 && *link != index)
        link = &m_next[*link];
    if (*link == index)
        *link = m_next[index];
    m_next[index] = -1;
}

void GameInfoTranslations::Grow(int newCapacity)
{
    if (newCapacity <= m_capacity)
        return;
    m_capacity = newCapacity;
    m_texts.resize(newCapacity);
    m_japanese.resize(newCapacity);
    m_korean.resize(newCapacity);
    m_chinese.resize(newCapacity);
    // A text's bucket depends on the capacity, so the chains are rebuilt: hash 10000 falls in
    // bucket 1808 of 8192 but in bucket 10000 of 16384.
    m_buckets.assign(newCapacity, -1);
    m_next.assign(newCapacity, -1);
    for (int i = 0; i < m_count; ++i)
        File(i);
}

int GameInfoTranslations::Intern(const WideString& text)
{
    int bucket = int(Hash(text) % uint32_t(m_capacity));
    for (int i = m_buckets[bucket]; i >= 0; i = m_next[i])
        if (m_texts[i] == text)
            return i;
    // Growing makes bucket stale; File works it out again.
    if (m_count == m_capacity)
        Grow(m_capacity * 2);
    int index = m_count++;
    m_texts[index] = text;
    File(index);
    return index;
}

WideString GameInfoTranslations::GetText(int index, int language, bool preferKanji) const
{
    const WideString& text = m_texts[index];
    if (GetOption(Opt::TranslateGameInfo) == 0)
        return text;
    const WideString* translation = nullptr;
    switch (language)
    {
    case Lang::ChineseSimplified:
        translation = &m_chinese[index];
        break;
    case Lang::Japanese:
        translation = &m_japanese[index];
        break;
    case Lang::Korean:
        // A name without a Japanese form still gets its Korean text.
        if (preferKanji && GetOption(Opt::KoreanNamesInKanji) != 0 && !m_japanese[index].IsEmpty())
            translation = &m_japanese[index];
        else
            translation = &m_korean[index];
        break;
    default:
        break;
    }
    return translation && !translation->IsEmpty() ? *translation : text;
}

void GameInfoTranslations::SetText(int index, int language, const WideString& text)
{
    switch (language)
    {
    case Lang::English:
        // Refiled under the new text's hash, or Intern would no longer find it.
        Unfile(index);
        m_texts[index] = text;
        File(index);
        break;
    case Lang::ChineseSimplified:
        m_chinese[index] = text;
        break;
    case Lang::Japanese:
        m_japanese[index] = text;
        break;
    case Lang::Korean:
        m_korean[index] = text;
        break;
    default:
        break;
    }
}

void GameInfoTranslations::ClearTranslations()
{
    for (int i = 0; i < m_count; ++i)
    {
        m_japanese[i].ClearAndShrink();
        m_korean[i].ClearAndShrink();
        m_chinese[i].ClearAndShrink();
    }
}

bool GameInfoTranslations::ReadTMX(const WideString& file)
{
    ClearTranslations();
    TmxStatus status = ReadTmxUnits(file, [this](const TmxUnit& unit) {
        const WideString* english = nullptr;
        // English is looked for first, since translations may precede it in the unit.
        for (const auto& [language, text] : unit.texts)
            if (language == Lang::English)
                english = &text;
        if (!english || english->IsEmpty())
            return;
        int index = Intern(*english);
        for (const auto& [language, text] : unit.texts)
            if (language != Lang::English && !text.IsEmpty())
                SetText(index, language, text);
    });
    return status == TmxStatus::Read;
}
