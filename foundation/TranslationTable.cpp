// TranslationTable: texts, marks, originals, merging, the id list and searching.
#include "foundation/TranslationTable.h"

#include "foundation/Translation.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace {

// GetText returns this by reference for an id out of range, so it has to outlive the call.
const WideString kEmpty;

} // namespace

TranslationTable::TranslationTable(const WideString& file, int language) : m_language(language)
{
    // The English and notes columns exist from here on and Clear keeps them: LoadEnglishTexts and
    // GetText use the English one without a null check.
    m_texts[Lang::English] = std::make_unique<WideString[]>(NumIds);
    m_texts[Lang::Notes] = std::make_unique<WideString[]>(NumIds);
    LoadEnglishTexts();
    ReadTMX(file);
    m_fileName = file;
    // Can only be decided after reading, because a language's column is what HasLanguage tests.
    if (m_language != Lang::English && !HasLanguage(m_language))
        m_language = Lang::English;
}

TranslationTable::~TranslationTable() = default;

// With the same file only m_language changes and nothing is read, since the columns of the other
// languages stay in memory.
void TranslationTable::SwitchLanguage(int language, const WideString& file)
{
    if (language == m_language && file == m_fileName)
        return;
    if (!(file == m_fileName))
    {
        // The old file's languages go with it, so that a language the new file lacks
        // falls back to English below.
        Clear();
        ReadTMX(file);
    }
    m_language = language;
    if (m_language != Lang::English && !HasLanguage(m_language))
        m_language = Lang::English;
    m_fileName = file;
}

void TranslationTable::Reload()
{
    Clear();
    ReadTMX(m_fileName);
}

// Null stands for a bad id, a bad language or a column not made yet, so callers need just one
// check before using the text. A non-null result may still be an empty text.
const WideString* TranslationTable::TextOf(int id, int language) const
{
    if (id < 0 || id >= NumIds || !IsColumn(language) || !m_texts[language])
        return nullptr;
    return &m_texts[language][id];
}

const WideString* TranslationTable::OriginalOf(int id, int language) const
{
    if (id < 0 || id >= NumIds || !IsColumn(language) || !m_originals[language])
        return nullptr;
    return &m_originals[language][id];
}

// Makes the whole column of NumIds empty texts on first use, after which HasLanguage is true for
// the language. Neither index is checked here, so the caller must have done it.
WideString& TranslationTable::MakeText(int id, int language)
{
    if (!m_texts[language])
        m_texts[language] = std::make_unique<WideString[]>(NumIds);
    return m_texts[language][id];
}

WideString& TranslationTable::MakeOriginal(int id, int language)
{
    if (!m_originals[language])
        m_originals[language] = std::make_unique<WideString[]>(NumIds);
    return m_originals[language][id];
}

const WideString& TranslationTable::GetText(int id, int language)
{
    if (id < 0 || id >= NumIds)
        return kEmpty;
    // Without a file name translations are passed over, and every language gets the English text.
    if (!m_fileName.IsEmpty())
    {
        const WideString* text = TextOf(id, language);
        if (text && !text->IsEmpty())
            return *text;
    }
    WideString& english = m_texts[Lang::English][id];
    if (english.IsEmpty() && id != 0)
    {
        english = LoadResourceText(id);
        // The id has an English text again, so the cached id list no longer matches.
        if (!english.IsEmpty())
            m_idsValid = false;
    }
    return english;
}

bool TranslationTable::HasText(int id, int language) const
{
    const WideString* text = TextOf(id, language);
    return text && !text->IsEmpty();
}

const WideString* TranslationTable::GetColumn(int language) const
{
    return IsColumn(language) ? m_texts[language].get() : nullptr;
}

void TranslationTable::Changed(int id, int language)
{
    // One bit per language: a change to English (9) sets 512, a change to a note (0) sets 1.
    m_marks[id] |= uint32_t(1) << language;
    m_modified = true;
    m_idsValid = false;
}

bool TranslationTable::HasAnyText(int id) const
{
    for (int language = 0; language < NumUsedColumns; ++language)
        if (HasText(id, language))
            return true;
    return false;
}

void TranslationTable::SetText(int id, const WideString& text, int language)
{
    if (!IsTextId(id) || !IsColumn(language))
        return;
    WideString& stored = MakeText(id, language);
    // Storing an equal text leaves the marks and the modified flag alone.
    if (stored == text)
        return;
    stored = text;
    Changed(id, language);
}

void TranslationTable::SetNote(int id, const WideString& text)
{
    SetText(id, text, Lang::Notes);
}

WideString TranslationTable::LoadResourceText(int id)
{
    WideString text;
    LoadStringTableText(id, text);
    return text;
}

void TranslationTable::ClearRange(int first, int last)
{
    // Clamped to the table, so ClearRange(-5, 7000) covers 0 to 5999; a first above last clears
    // nothing.
    first = std::max(first, 0);
    last = std::min(last, NumIds - 1);
    for (int language = 0; language < NumUsedColumns; ++language)
    {
        for (int id = first; id <= last; ++id)
        {
            if (m_texts[language])
                m_texts[language][id].ClearAndShrink();
            if (m_originals[language])
                m_originals[language][id].ClearAndShrink();
        }
    }
    for (int id = first; id <= last; ++id)
        m_marks[id] = 0;
    m_idsValid = false;
}

// Unlike ClearRange, this keeps the originals and marks. An id with a non-empty original therefore
// still counts as edited, and RevertToOriginal can bring that text back.
void TranslationTable::ClearId(int id)
{
    if (id < 0 || id >= NumIds)
        return;
    for (int language = 0; language < NumUsedColumns; ++language)
        if (m_texts[language])
            m_texts[language][id].ClearAndShrink();
    m_idsValid = false;
}

void TranslationTable::DeleteElement(int id)
{
    if (!IsTextId(id))
        return;
    ClearId(id);
    m_modified = true;
}

// Languages lose their columns, so HasLanguage is false for them until a file brings them back.
// The English and notes columns are emptied in place by ClearRange. That has to come before
// LoadEnglishTexts, which fills only empty texts and would keep the old file's English otherwise.
void TranslationTable::Clear()
{
    for (int language = 0; language < NumColumns; ++language)
    {
        m_originals[language].reset();
        if (language != Lang::English && language != Lang::Notes)
            m_texts[language].reset();
    }
    ClearRange(0, NumIds - 1);
    LoadEnglishTexts();
}

void TranslationTable::LoadEnglishTexts()
{
    // Taken whole rather than on first use, so that the id list, the counts and a saved file
    // cover every text of the program, not just those shown so far.
    WideString* english = m_texts[Lang::English].get();
    for (int id = 1; id < NumIds; ++id)
        if (english[id].IsEmpty())
            english[id] = LoadResourceText(id);
    m_idsValid = false;
}

int TranslationTable::MoveId(int id, bool up)
{
    int other = up ? id - 1 : id + 1;
    // Both ends stay put: MoveId(1, true) returns 1 and MoveId(5999, false) returns 5999.
    if (!IsTextId(id) || !IsTextId(other))
        return id;
    for (int language = 0; language < NumUsedColumns; ++language)
    {
        if (m_texts[language])
            m_texts[language][id].Swap(m_texts[language][other]);
        if (m_originals[language])
            m_originals[language][id].Swap(m_originals[language][other]);
    }
    // Bits 0 to 30, or 0x7FFFFFFF. Both ids are marked whole, without checking which languages
    // really differed.
    const uint32_t allLanguages = (uint32_t(1) << NumUsedColumns) - 1;
    m_marks[id] |= allLanguages;
    m_marks[other] |= allLanguages;
    m_modified = true;
    m_idsValid = false;
    return other;
}

// Tells whether the column exists, not whether it holds a text: a column whose texts were all
// cleared one by one still counts.
bool TranslationTable::HasLanguage(int language) const
{
    return IsColumn(language) && m_texts[language] != nullptr;
}

uint32_t TranslationTable::GetLanguageMask() const
{
    // German (7) and English (9) together give 128 + 512 = 640, which CountLanguages counts as 2.
    uint32_t mask = 0;
    NarrowString code;
    for (int language = 0; language < NumUsedColumns; ++language)
        if (m_texts[language] && GetLanguageCode(language, code))
            mask |= uint32_t(1) << language;
    return mask;
}

int TranslationTable::CountLanguages() const
{
    return std::popcount(GetLanguageMask());
}

// Adds up count(text) over the ids 1 to 5999 that have a text in language; the three counting
// methods differ only in the function they pass. Since other == 0 switches the filter off, the
// notes column cannot serve as other.
template <typename Count>
int TranslationTable::SumOverTexts(int language, int other, Count count) const
{
    int sum = 0;
    for (int id = 1; id < NumIds; ++id)
        if (HasText(id, language) && (other == 0 || !HasText(id, other)))
            sum += count(*TextOf(id, language));
    return sum;
}

int TranslationTable::CountTexts(int language, int other) const
{
    return SumOverTexts(language, other, [](const WideString&) { return 1; });
}

int TranslationTable::CountWords(int language, int other) const
{
    return SumOverTexts(language, other, [](const WideString& text) { return text.CountTokens(); });
}

int TranslationTable::CountCharacters(int language, int other) const
{
    return SumOverTexts(language, other, [](const WideString& text) { return text.Length(); });
}

int TranslationTable::GetTranslatedPercent(int language) const
{
    int english = CountTexts(Lang::English, 0);
    if (english == 0)
        return 0;
    // Multiplied before dividing, or the integer division would lose the fraction: 1,999 of 3,000
    // gives 199,900 / 3,000 = 66.
    return int(int64_t(CountTexts(language, 0)) * 100 / english);
}

bool TranslationTable::IsMarked(int id) const
{
    return id >= 0 && id < NumIds && m_marks[id] != 0;
}

bool TranslationTable::IsMarkedFor(int id, int language) const
{
    // IsMarked comes first because it checks the id before m_marks is indexed.
    return IsMarked(id) && IsColumn(language) && (m_marks[id] >> language & 1) != 0;
}

// Originals and the modified flag are untouched, so IsEdited and IsModified answer as before.
void TranslationTable::ClearEditMarks()
{
    std::fill(std::begin(m_marks), std::end(m_marks), 0);
}

WideString TranslationTable::GetOriginalText(int id, int language) const
{
    const WideString* original = OriginalOf(id, language);
    return original ? *original : kEmpty;
}

// An empty original means there is none, so such a text never counts as changed. This test, not
// the marks, decides what IsEdited, FindNextEdited and RevertToOriginal act on.
bool TranslationTable::IsChangedFromOriginal(int id, int language) const
{
    const WideString* text = TextOf(id, language);
    const WideString* original = OriginalOf(id, language);
    return text && original && !original->IsEmpty() && !(*original == *text);
}

bool TranslationTable::IsEdited(int id) const
{
    for (int language = 0; language < NumUsedColumns; ++language)
        if (IsChangedFromOriginal(id, language))
            return true;
    return false;
}

bool TranslationTable::HasEdits() const
{
    for (int id = 0; id < NumIds; ++id)
        if (IsEdited(id))
            return true;
    return false;
}

int TranslationTable::FindNextEdited(int start) const
{
    // k runs up to NumIds, so start itself is tried last and is found when it is the only edited
    // id.
    for (int k = 1; k <= NumIds; ++k)
    {
        // The second modulo brings negative values into range: start -5 with k = 1 gives -4, then
        // 5996. Start 5999 goes on at 0.
        int id = ((start + k) % NumIds + NumIds) % NumIds;
        if (IsEdited(id))
            return id;
    }
    return -1;
}

void TranslationTable::RevertToOriginal(int id)
{
    for (int language = 0; language < NumUsedColumns; ++language)
    {
        // Past this check the id is in range and both columns exist, so they can be indexed
        // directly below.
        if (!IsChangedFromOriginal(id, language))
            continue;
        WideString original = m_originals[language][id];
        SetText(id, original, language);
        m_originals[language][id].ClearAndShrink();
    }
}

void TranslationTable::RevertAll()
{
    for (int id = 0; id < NumIds; ++id)
        RevertToOriginal(id);
}

void TranslationTable::ClearOriginal(int id)
{
    // OriginalOf serves as the check for the id and for a missing column.
    for (int language = 0; language < NumUsedColumns; ++language)
        if (OriginalOf(id, language))
            m_originals[language][id].ClearAndShrink();
}

void TranslationTable::ClearAllOriginals()
{
    for (int id = 0; id < NumIds; ++id)
        ClearOriginal(id);
}

// Both flags can come out true, since the loop goes through all ids. Texts that only this table
// has set neither flag.
void TranslationTable::CompareWith(const TranslationTable& other, int language, bool& isNew,
                                   bool& changed) const
{
    isNew = false;
    changed = false;
    for (int id = 1; id < NumIds; ++id)
    {
        if (!other.HasText(id, language))
            continue;
        if (!HasText(id, language))
            isNew = true;
        else if (!(*TextOf(id, language) == *other.TextOf(id, language)))
            changed = true;
    }
}

void TranslationTable::MergeFrom(const TranslationTable& other, int language)
{
    if (!IsColumn(language))
        return;
    for (int id = 1; id < NumIds; ++id)
    {
        if (!other.HasText(id, language))
            continue;
        const WideString& theirs = *other.TextOf(id, language);
        // Null while this table has no column for the language; SetText below then makes it.
        const WideString* ours = TextOf(id, language);
        if (ours && *ours == theirs)
            continue;
        // On a conflict the table's own text stays in use and theirs waits as the original,
        // replacing an earlier one. With ours "Open" and theirs "Open file", GetText still gives
        // "Open", IsEdited reports the id, and RevertToOriginal takes "Open file".
        if (ours && !ours->IsEmpty())
            MakeOriginal(id, language) = theirs;
        else
            SetText(id, theirs, language);
    }
}

// Going through the ids in ascending order keeps m_ids sorted, which the binary search in
// IndexOfId relies on. Id 0 is left out, so GetIdAt can return 0 for no id.
void TranslationTable::BuildIdList()
{
    m_idCount = 0;
    for (int id = 1; id < NumIds; ++id)
        if (HasText(id, Lang::English))
            m_ids[m_idCount++] = id;
    m_idsValid = true;
}

int TranslationTable::GetIdCount()
{
    if (!m_idsValid)
        BuildIdList();
    return m_idCount;
}

int TranslationTable::GetIdAt(int index)
{
    if (index < 0 || index >= GetIdCount())
        return 0;
    return m_ids[index];
}

int TranslationTable::IndexOfId(int id)
{
    // Must come before m_ids is used, as it rebuilds an outdated list.
    int count = GetIdCount();
    int* end = m_ids + count;
    // Finds the first id not below the wanted one: in 3, 7, 12 a search for 8 stops at 12, which
    // is not equal, so the result is -1.
    int* it = std::lower_bound(m_ids, end, id);
    return it != end && *it == id ? int(it - m_ids) : -1;
}

// Reads the texts rather than the cached list, so it can be const and needs no rebuild. A negative
// id starts the search at 1.
int TranslationTable::NextId(int id) const
{
    for (int next = std::max(id + 1, 1); next < NumIds; ++next)
        if (HasText(next, Lang::English))
            return next;
    return 0;
}

int TranslationTable::FindNext(int start, const WideString& text, bool caseSensitive,
                               bool backwards) const
{
    // Stops short of NumIds, so a start within the table is not tried itself, unlike in
    // FindNextEdited.
    for (int k = 1; k < NumIds; ++k)
    {
        // Backwards from 2 this visits 1, 0 and then 5999, as -1 wraps to the end.
        int id = ((backwards ? start - k : start + k) % NumIds + NumIds) % NumIds;
        const WideString* english = TextOf(id, Lang::English);
        const WideString* current = TextOf(id, m_language);
        if ((english && english->Contains(text.Data(), caseSensitive)) ||
            (current && current->Contains(text.Data(), caseSensitive)))
            return id;
    }
    return -1;
}
