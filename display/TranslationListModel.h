// TranslationListModel: the translation list without its window. One row per string id of the
// table that the current translation tab edits (the ids with an English text, in id order);
// the cells show the id, the note, the text in the table's language, a pending change and the
// texts of the other languages, coloured by what was changed and what is missing. With no
// table (any other tab current) every cell is empty and drawn in the default colours.
// The translation commands move the selection and redraw rows through it.
// GUI thread only.
#pragma once

#include <cstdint>
#include <functional>

#include "foundation/WideString.h"

class ReportList;
class TranslationTable;

class TranslationListModel
{
public:
    // The column properties of this list.
    enum : int
    {
        IdProperty = 197,
        NoteProperty = 198,
        TranslationProperty = 199,
        ConflictProperty = 200,
        FirstLanguageProperty = 201,
        LastLanguageProperty = 223,
    };
    // Cell colours (RGB with red in the low byte).
    static constexpr uint32_t Red = 0x0000FF;
    static constexpr uint32_t Green = 0x006F00;
    static constexpr uint32_t Black = 0x000000;

    // table: the table shown now, null when the current tab is no translation tab.
    TranslationListModel(ReportList& list, std::function<TranslationTable*()> table)
        : m_list(list), m_table(std::move(table))
    {
    }

    TranslationTable* GetTable() const { return m_table ? m_table() : nullptr; }
    // The text of the cell of a column showing property at row; false for an empty cell.
    bool GetCellText(int property, int row, WideString& out) const;
    // The text colour of the cell in column (the control's index) showing property; false for
    // the default colours.
    bool GetCellColour(int column, int property, int row, uint32_t& rgb) const;

    // The first selected row; -1 without one or without a table.
    int GetSelectedIndex() const;
    // Selects and focuses row alone.
    void SelectOnly(int row);
    void EnsureVisible(int row);
    void RedrawRow(int row);
    void RedrawAll();
    // The row count becomes the table's id count (0 without a table).
    void SetRowCount();
    // The row of a string id, -1 when it has none; -1 without a table.
    int RowOfId(int id) const;

private:
    // The language column a property shows: the table's language for the Translation column,
    // the notes for Note, the language of a language column; -1 for none.
    static int LanguageOf(const TranslationTable& table, int property);

    ReportList& m_list;
    std::function<TranslationTable*()> m_table;
};
