// The UI translation table: per string id (1 to 5999) the English text and its translations,
// read from and written to a TMX translation memory ("Language.tmx"). It also serves the
// translation editor: texts can be changed and marked, compared with and merged from another
// table, reverted to their originals, moved and searched.
// Changed from the GUI thread only. Lookups only read, except that an English text emptied by
// ClearRange or ClearId is loaded again from the string table when it is asked for.
#pragma once

#include "foundation/NarrowString.h"
#include "foundation/WideString.h"

#include <cstdint>
#include <memory>

// Language indexes: the Windows primary language identifier of a language, except that 23
// stands for Traditional Chinese. Index 0 is no language: its column holds translators' notes.
namespace Lang {
enum : int
{
    Notes = 0,
    ChineseSimplified = 4,
    German = 7,
    English = 9,
    French = 12,
    Japanese = 17,
    Korean = 18,
    ChineseTraditional = 23,
    Russian = 25,
};
}

class TranslationTable
{
public:
    static constexpr int NumIds = 6000;
    static constexpr int NumColumns = 32;
    // Columns 0 to 30 take part in clearing, merging and marks; 31 is never used.
    static constexpr int NumUsedColumns = 31;

    // Reads the file (none when empty) for the language; a language other than English that
    // the file has no texts for becomes English.
    TranslationTable(const WideString& file, int language);
    ~TranslationTable();

    TranslationTable(const TranslationTable&) = delete;
    TranslationTable& operator=(const TranslationTable&) = delete;

    int GetLanguage() const { return m_language; }
    const WideString& GetFileName() const { return m_fileName; }
    // Some text changed since the file was read.
    bool IsModified() const { return m_modified; }
    // After the table was saved to its file.
    void ClearModified() { m_modified = false; }

    // Nothing when both are unchanged; another file replaces all texts. A language without
    // texts (other than English) makes the table English.
    void SwitchLanguage(int language, const WideString& file);
    // Clears all texts and reads the table's file again.
    void Reload();

    // The text of id in language: the translation when the table has a file and the language
    // a text for id, else the English text (the string table's unless the file or SetText
    // gave another; an emptied one is loaded again).
    // An id outside 0 to 5999 gives the empty text.
    // The reference stays valid until the table changes.
    const WideString& GetText(int id, int language);
    bool HasText(int id, int language) const;
    // Some column 0 to 30 holds a text for id.
    bool HasAnyText(int id) const;
    // The column of a language (NumIds texts by id), null when the table has none.
    const WideString* GetColumn(int language) const;
    // For ids 1 to 5999: stores a changed text, marks (id, language) and the table modified.
    void SetText(int id, const WideString& text, int language);
    void SetNote(int id, const WideString& text);
    // The English text of id in the program's string table; empty when there is none.
    static WideString LoadResourceText(int id);

    // Empties the texts of ids first to last in columns 0 to 30 and clears their marks.
    void ClearRange(int first, int last);
    void ClearId(int id);
    // ClearId as an edit: the table counts as modified, so the deletion is saved.
    void DeleteElement(int id);
    // Exchanges id's texts, current and original, with those of id - 1 (up) or id + 1 in every
    // language and marks both ids in all languages. Returns the other id, or id itself when
    // that would leave 1 to 5999.
    int MoveId(int id, bool up);

    bool HasLanguage(int language) const;
    // Bit L for each language 0 to 30 that has a column and a code.
    uint32_t GetLanguageMask() const;
    int CountLanguages() const;
    // Ids with a text in language; when other is not 0, only those without a text in other.
    int CountTexts(int language, int other) const;
    // The words (runs of token characters) of those texts.
    int CountWords(int language, int other) const;
    // The units of those texts.
    int CountCharacters(int language, int other) const;
    // Texts of language x 100 / English texts, truncated; 0 without English texts.
    int GetTranslatedPercent(int language) const;

    bool IsMarked(int id) const;
    bool IsMarkedFor(int id, int language) const;
    void ClearEditMarks();

    // The text a translation had before it was changed, or a conflicting text from a merge;
    // empty when there is none.
    WideString GetOriginalText(int id, int language) const;
    bool IsChangedFromOriginal(int id, int language) const;
    // Some language is changed from its original.
    bool IsEdited(int id) const;
    bool HasEdits() const;
    // The first edited id after start, wrapping at 6,000; -1 when none.
    int FindNextEdited(int start) const;
    // Every original that differs from its text becomes the text again (marked).
    void RevertToOriginal(int id);
    void RevertAll();
    void ClearOriginal(int id);
    void ClearAllOriginals();

    // isNew: other has a text in language where this table has none; changed: where this
    // table has a different one.
    void CompareWith(const TranslationTable& other, int language, bool& isNew, bool& changed) const;
    // Takes other's texts in language: new texts directly, texts that differ from a non-empty
    // text of this table as originals, for review.
    void MergeFrom(const TranslationTable& other, int language);

    // The ids that have an English text, ascending; rebuilt on demand after a change.
    void BuildIdList();
    int GetIdCount();
    // 0 past the end.
    int GetIdAt(int index);
    // -1 when absent.
    int IndexOfId(int id);
    // The next id after id with an English text; 0 at the end.
    int NextId(int id) const;

    // From start on (exclusive), wrapping through 0 to 5999: the first id whose English text
    // or text in the current language contains text; -1 when none.
    int FindNext(int start, const WideString& text, bool caseSensitive, bool backwards) const;

    // Adds the translation memory's texts. An empty name reads nothing. A damaged file is
    // reported, and the table then holds no texts at all (everything falls back to English);
    // false in that case and when the file cannot be read.
    bool ReadTMX(const WideString& file);
    // Writes the table as a translation memory: all units or only marked ones, with or
    // without notes, every language or only onlyLanguage (0: all). False (failure reported,
    // old file kept) when it could not be written.
    bool WriteTMX(const WideString& file, bool withNotes, bool onlyMarked, int onlyLanguage) const;

private:
    using Column = std::unique_ptr<WideString[]>;

    static bool IsTextId(int id) { return id >= 1 && id < NumIds; }
    static bool IsColumn(int language) { return language >= 0 && language < NumColumns; }
    const WideString* TextOf(int id, int language) const;
    const WideString* OriginalOf(int id, int language) const;
    WideString& MakeText(int id, int language);
    WideString& MakeOriginal(int id, int language);
    // Drops every translation, original, note and mark; the English texts are the string
    // table's again.
    void Clear();
    // Fills the empty English texts from the string table.
    void LoadEnglishTexts();
    void Changed(int id, int language);
    template <typename Count>
    int SumOverTexts(int language, int other, Count count) const;

    int m_language;
    WideString m_fileName;
    Column m_texts[NumColumns];
    Column m_originals[NumColumns];
    uint32_t m_marks[NumIds] = {};
    bool m_modified = false;
    int m_ids[NumIds] = {};
    int m_idCount = 0;
    bool m_idsValid = false;
};
