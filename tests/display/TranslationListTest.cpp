// The translation list without its window: the cells and colours of a small translation
// memory as one table, a pending change marking its row, and the list with no table.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "RecordModules.h"
#include "TranslationFixture.h"
#include "Utf8Text.h"
#include "display/ListPanes.h"
#include "display/TranslationListModel.h"
#include "foundation/Translation.h"

namespace {

// A list held in plain containers instead of a window. The model under test writes rows, selection
// and focus through the ReportList interface, and the tests read them back or fill them in
// beforehand. Selection and focus are separate sets, as a row can have one without the other.
struct SelectionList : ReportList
{
    void SetItemCount(int n) override { count = n; }
    void RedrawItems(int first, int last) override { redrawn.push_back({first, last}); }
    void SetRowState(int row, bool isSelected, bool isFocused) override
    {
        // insert and erase return different types, so both branches are cast to void to make the
        // conditional expression valid.
        isSelected ? (void)selected.insert(row) : (void)selected.erase(row);
        isFocused ? (void)focused.insert(row) : (void)focused.erase(row);
    }
    bool IsRowSelected(int row) const override { return selected.count(row) != 0; }
    bool IsRowFocused(int row) const override { return focused.count(row) != 0; }
    int SelectedCount() const override { return static_cast<int>(selected.size()); }
    void EnsureVisible(int row) override { visible = row; }
    void SetCaption(const WideString&) override {}

    // Starts at -1 so that a count of 0 proves SetItemCount was called.
    int count = -1;
    int visible = -1;
    std::set<int> selected, focused;
    std::vector<std::pair<int, int>> redrawn;
};

// The columns: ID, English, Translation, Conflict, German, Note, French.
const int kColumns[] = {197, 206, 199, 200, 205, 198, 210};

class TranslationListTest : public testing::Test
{
protected:
    void SetUp() override
    {
        StartRecordModules();
        m_folder = TranslationFixture::Folder("translation-list");
        m_table = std::make_unique<TranslationTable>(TranslationFixture::Wide(TranslationFixture::Write(m_folder)),
                                                     Lang::German);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    // "text|colour" of each cell of the row of id; colour r, g, k (black) or - (default).
    std::string Row(const TranslationListModel& model, int id)
    {
        // An id without a row gives -1. The calls below then ask for row GetIdCount(), one past
        // the last, so the same helper also covers out-of-range rows.
        const int row = model.RowOfId(id);
        std::string out;
        for (int column = 0; column < static_cast<int>(std::size(kColumns)); ++column) {
            WideString text;
            model.GetCellText(kColumns[column], row < 0 ? m_table->GetIdCount() : row, text);
            uint32_t rgb = 0;
            const bool coloured = model.GetCellColour(column, kColumns[column], row < 0 ? m_table->GetIdCount() : row, rgb);
            // rgb is read only when GetCellColour returned true. A colour outside the three known
            // ones becomes '?', which makes the comparison fail visibly.
            const char colour = !coloured                             ? '-'
                                : rgb == TranslationListModel::Red   ? 'r'
                                : rgb == TranslationListModel::Green ? 'g'
                                : rgb == TranslationListModel::Black ? 'k'
                                                                     : '?';
            out += (column ? " | " : "") + U8(text) + "|" + colour;
        }
        return out;
    }

    std::filesystem::path m_folder;
    std::unique_ptr<TranslationTable> m_table;
    SelectionList m_list;
};

TEST_F(TranslationListTest, CellsAndColoursOfEachKindOfRow)
{
    // The change must be pending before the rows are read: the expected text of 5993 depends on
    // it.
    TranslationFixture::AddPendingChange(*m_table);
    // The model gets a function that returns the table, not the table itself, which is how the
    // next test can give it none.
    TranslationListModel model(m_list, [this] { return m_table.get(); });
    struct Case
    {
        int id;
        const char* cells;
    };
    // Each string lists the seven cells in kColumns order, so "5991|g" is the ID cell in green.
    // The literals are split after \xB6 because the following f's are hex digits and would
    // otherwise be read as part of the escape.
    const Case cases[] = {
        {5990, "5990|g | Open the file|g | Datei \xC3\xB6" "ffnen|g | |r | Datei \xC3\xB6" "ffnen|g | menu|g | |k"},
        {5991, "5991|g | Close|g | |k | |r | |k | |k | |k"},
        // The merged text waits beside the table's own: the row, its Translation and German cells
        // turn red and the Conflict cell shows it.
        {5993, "5993|r | Print|g | Drucken --> Ausdrucken|r | Ausdrucken|r | Drucken --> Ausdrucken|r | |k | |k"},
        // Past the last row (id 0): no text in any language, black.
        {-1, "0|k | |k | |k | |r | |k | |k | |k"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Row(model, c.id), c.cells) << "id " << c.id;
    // Asked of RowOfId directly, because Row() would turn the -1 into the row past the end.
    EXPECT_EQ(model.RowOfId(5994), -1) << "an id without English has no row";
}

TEST_F(TranslationListTest, WithoutATableEveryCellIsEmptyAndDrawnInTheDefaultColours)
{
    TranslationListModel model(m_list, [] { return nullptr; });
    for (int column = 0; column < static_cast<int>(std::size(kColumns)); ++column) {
        WideString text;
        EXPECT_FALSE(model.GetCellText(kColumns[column], 0, text));
        EXPECT_TRUE(text.IsEmpty());
        uint32_t rgb = 0;
        EXPECT_FALSE(model.GetCellColour(column, kColumns[column], 0, rgb));
    }
    // The list claims that row 0 is selected, so the -1 below comes from the missing table and not
    // from an empty selection.
    m_list.selected = {0};
    EXPECT_EQ(model.GetSelectedIndex(), -1);
    model.SetRowCount();
    EXPECT_EQ(m_list.count, 0);
}

TEST_F(TranslationListTest, SelectOnlyLeavesOneSelectedAndFocusedRow)
{
    TranslationListModel model(m_list, [this] { return m_table.get(); });
    model.SetRowCount();
    EXPECT_EQ(m_list.count, m_table->GetIdCount());
    const int first = model.RowOfId(5990), second = model.RowOfId(5995);
    // Two selected rows and a focus elsewhere: SelectOnly has to clear the old states as well as
    // set the new ones. Adding the row alone would leave these in the sets.
    m_list.selected = {first, 3};
    m_list.focused = {first};
    model.SelectOnly(second);
    EXPECT_EQ(m_list.selected, std::set<int>({second}));
    EXPECT_EQ(m_list.focused, std::set<int>({second}));
    EXPECT_EQ(model.GetSelectedIndex(), second);
}

} // namespace
