/*
 * Answers a list control's questions about cell text and colour from a translation table, and
 * passes selection, scrolling and redraw requests on to the control. The table is fetched anew
 * through the callback in each method that needs it, so a change of tab takes effect at once, and
 * a null table is handled every time. Text and colour both turn a column property into a language
 * through the same helper, which keeps them in step. Rows are positions in the table's id order,
 * so SetRowCount has to follow a change in the number of ids.
 */
#include "display/TranslationListModel.h"

#include "display/ListPanes.h"
#include "foundation/TranslationTable.h"
#include "records/Property.h"

int TranslationListModel::LanguageOf(const TranslationTable& table, int property)
{
    switch (property) {
    case TranslationProperty: return table.GetLanguage();
    case NoteProperty: return 0;
    default:
        if (property < FirstLanguageProperty || property > LastLanguageProperty)
            return -1;
        const int language = PropertyLanguage(property);
        // Language 0 stands for the notes, so a language column that maps to 0 or less counts as
        // having no language.
        return language > 0 ? language : -1;
    }
}

bool TranslationListModel::GetCellText(int property, int row, WideString& out) const
{
    out = WideString();
    TranslationTable* table = GetTable();
    if (!table)
        return false;
    const int id = table->GetIdAt(row);
    if (property == IdProperty) {
        out.AppendInt(id);
        return true;
    }
    // This must come before LanguageOf, which gives -1 for the conflict property because 200 lies
    // below the first language column.
    if (property == ConflictProperty) {
        if (table->IsChangedFromOriginal(id, table->GetLanguage()))
            out = table->GetOriginalText(id, table->GetLanguage());
        return !out.IsEmpty();
    }
    const int language = LanguageOf(*table, property);
    if (language < 0)
        return false;
    if (table->HasText(id, language))
        out = table->GetText(id, language);
    // A changed cell shows both texts, as in "new --> old"; without a current text it begins with
    // the arrow.
    if (table->IsChangedFromOriginal(id, language)) {
        out += u" --> ";
        out += table->GetOriginalText(id, language);
    }
    return !out.IsEmpty();
}

bool TranslationListModel::GetCellColour(int column, int property, int row, uint32_t& rgb) const
{
    TranslationTable* table = GetTable();
    if (!table)
        return false;
    const int id = table->GetIdAt(row);
    // The first column on screen shows the state of the whole row, whatever property it holds. An
    // edit takes precedence over having text.
    if (column == 0) {
        rgb = table->IsEdited(id) ? Red : table->HasAnyText(id) ? Green : Black;
        return true;
    }
    if (property == ConflictProperty) {
        rgb = Red;
        return true;
    }
    const int language = property == IdProperty ? -1 : LanguageOf(*table, property);
    if (language < 0)
        rgb = Black;
    else
        rgb = table->IsChangedFromOriginal(id, language) ? Red : table->HasText(id, language) ? Green : Black;
    return true;
}

int TranslationListModel::GetSelectedIndex() const
{
    TranslationTable* table = GetTable();
    if (!table)
        return -1;
    return FirstSelectedRow(m_list, table->GetIdCount());
}

void TranslationListModel::SelectOnly(int row)
{
    TranslationTable* table = GetTable();
    const int count = table ? table->GetIdCount() : 0;
    // Only rows that are selected or focused are reset, so the others get no state change.
    for (int r = 0; r < count; ++r)
        if (r != row && (m_list.IsRowSelected(r) || m_list.IsRowFocused(r)))
            m_list.SetRowState(r, false, false);
    // A row outside the table, such as -1, just clears the selection.
    if (row >= 0 && row < count)
        m_list.SetRowState(row, true, true);
}

void TranslationListModel::EnsureVisible(int row)
{
    if (row >= 0)
        m_list.EnsureVisible(row);
}

void TranslationListModel::RedrawRow(int row)
{
    if (row >= 0)
        m_list.RedrawItems(row, row);
}

void TranslationListModel::RedrawAll()
{
    TranslationTable* table = GetTable();
    const int count = table ? table->GetIdCount() : 0;
    // An empty list would otherwise ask for the range 0 to -1.
    if (count > 0)
        m_list.RedrawItems(0, count - 1);
}

void TranslationListModel::SetRowCount()
{
    TranslationTable* table = GetTable();
    m_list.SetItemCount(table ? table->GetIdCount() : 0);
}

int TranslationListModel::RowOfId(int id) const
{
    TranslationTable* table = GetTable();
    return table ? table->IndexOfId(id) : -1;
}
