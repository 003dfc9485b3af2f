// The players and files lists without their windows: the players of a group with their
// caption and kept selection, and the files with their boxes, toggled one or several at once.
#include "../library/LibraryTestSupport.h"

#include <set>

#include "display/ListPanes.h"
#include "library/PlayerArray.h"

namespace {

struct RowList : ReportList
{
    void SetItemCount(int n) override { count = n; }
    void RedrawItems(int, int) override {}
    void SetRowState(int row, bool isSelected, bool) override
    {
        if (isSelected)
            selected.insert(row);
        else
            selected.erase(row);
    }
    bool IsRowSelected(int row) const override { return selected.count(row) != 0; }
    bool IsRowFocused(int) const override { return false; }
    int SelectedCount() const override { return static_cast<int>(selected.size()); }
    void EnsureVisible(int) override {}
    void SetCaption(const WideString& text) override { caption = U8(text); }

    int count = -1;
    std::set<int> selected;
    std::string caption;
};

class FileAndPlayerListsTest : public LibraryTest
{
protected:
    std::string Names(const PlayersListModel& model, int rows)
    {
        std::string out;
        for (int row = 0; row < rows; ++row)
        {
            WideString name;
            model.GetCellText(173, row, name);
            out += U8(name) + " ";
        }
        return out;
    }
};

TEST_F(FileAndPlayerListsTest, PlayersShowWithTheirCaptionAndKeepTheSelectionOverASort)
{
    FileGroup& group = NewGroup();
    group.OpenFile(WriteFile("p.sgf", "(;SZ[9]PB[Cy]PW[Ann]RE[B+R])(;SZ[9]PB[Bob]PW[Ann]RE[W+2.5])"), true, nullptr,
                   true);
    PlayerArray& players = group.GetGameGroup()->Players();
    RowList list;
    PlayersListModel model(list);
    model.SetArray(&players);
    EXPECT_EQ(list.count, 3);
    EXPECT_EQ(list.caption, "3 players   ");
    CellList byName(173);
    players.SetSortKeys(byName);
    players.Sort();
    EXPECT_EQ(Names(model, 3), "Ann Bob Cy ");
    WideString games;
    ASSERT_TRUE(model.GetCellText(174, 0, games));
    EXPECT_EQ(U8(games), "2") << "Ann played both games";
    EXPECT_FALSE(model.GetCellText(173, 3, games)) << "a row that is gone has no text";

    // Cy stays selected when the order turns.
    list.selected = {2};
    CellList descending(static_cast<uint32_t>(-173));
    players.SetSortKeys(descending);
    players.Sort();
    EXPECT_EQ(Names(model, 3), "Cy Bob Ann ");
    EXPECT_EQ(list.selected, std::set<int>{0});

    model.SetArray(nullptr);
    EXPECT_EQ(list.count, 0);
}

TEST_F(FileAndPlayerListsTest, ToggledBoxesTakeEverySelectedFileToTheNewState)
{
    FileGroup& group = NewGroup();
    for (const char* name : {"a.sgf", "b.sgf", "c.sgf"})
        group.OpenFile(WriteFile(name, "(;SZ[9]GN[g];B[aa])"), true, nullptr, true);
    RowList list;
    FilesListModel model(list);
    model.SetGroup(&group);
    EXPECT_EQ(list.count, 3);
    EXPECT_EQ(list.caption, U8([] { WideString t; t.AppendFileCount(3); return t; }()));
    group.SetFileEnabled(1, false, nullptr);
    ASSERT_TRUE(model.IsEnabled(0));
    ASSERT_FALSE(model.IsEnabled(1));

    // The box of one of several selected files: all of them take its opposite state.
    list.selected = {0, 1, 2};
    model.ToggleEnabled(Ui(), 1, nullptr);
    EXPECT_TRUE(model.IsEnabled(0));
    EXPECT_TRUE(model.IsEnabled(1));
    EXPECT_TRUE(model.IsEnabled(2));
    model.ToggleEnabled(Ui(), 0, nullptr);
    EXPECT_FALSE(model.IsEnabled(0));
    EXPECT_FALSE(model.IsEnabled(1));
    EXPECT_FALSE(model.IsEnabled(2));

    // A box of a file outside the selection changes that file alone.
    list.selected = {0, 1};
    model.ToggleEnabled(Ui(), 2, nullptr);
    EXPECT_FALSE(model.IsEnabled(0));
    EXPECT_FALSE(model.IsEnabled(1));
    EXPECT_TRUE(model.IsEnabled(2));
    model.ToggleEnabled(Ui(), 7, nullptr);  // a row that is gone
    WideString text;
    EXPECT_FALSE(model.GetCellText(119, 7, text));
}

}  // namespace
