// The games list as tab-separated text: the columns the list shows in the order the user sees
// them, every field under its title even where a game has no text, and the bytes of a small
// list compared with an expected file.
#include "CommandScript.h"
#include "display/GameListExport.h"
#include "display/ListColumns.h"
#include "display/ListPanes.h"

#include <algorithm>

namespace {

// A list header whose columns the user may have dragged (order) and narrowed to nothing.
struct Header : ListColumnControl
{
    int InsertColumn(int position, const WideString&, int width) override
    {
        widths.insert(widths.begin() + position, width);
        return position;
    }
    bool DeleteColumn(int index) override
    {
        widths.erase(widths.begin() + index);
        return true;
    }
    void SetColumnHeader(int, const WideString&) override {}
    std::vector<int> ColumnOrder() const override
    {
        if (!order.empty())
            return order;
        std::vector<int> identity(widths.size());
        for (size_t i = 0; i < identity.size(); ++i)
            identity[i] = static_cast<int>(i);
        return identity;
    }
    int ColumnWidth(int index) const override { return widths.at(static_cast<size_t>(index)); }

    std::vector<int> widths;
    std::vector<int> order;
};

struct NoList : ReportList
{
    void SetItemCount(int) override {}
    void RedrawItems(int, int) override {}
    void SetRowState(int, bool, bool) override {}
    bool IsRowSelected(int) const override { return false; }
    bool IsRowFocused(int) const override { return false; }
    int SelectedCount() const override { return 0; }
    void EnsureVisible(int) override {}
    void SetCaption(const WideString&) override {}
};

class GameListExportTest : public CommandTest
{
protected:
    void SetUp() override
    {
        CommandTest::SetUp();
        m_columns.SetControl(&m_header);
        // #, game name, Black under a title of the user's, White, result and date.
        m_columns.FromText(W(",_#,30;,GN,120;Black player,PB,100;,PW,100;,RE,60;,DT,80;"));
        // The user narrowed the date to nothing.
        m_header.widths[5] = 0;
    }
    std::string Export(int rows)
    {
        GamesListModel model(Ui(), m_list);
        return GameListExportText(m_columns, rows, [&model](int property, int row, WideString& out) {
            model.GetDisplayText(property, row, out);
        });
    }

    Header m_header;
    ListColumns m_columns;
    NoList m_list;
};

TEST_F(GameListExportTest, TheBytesOfAListWithAMissingResultATabAndADraggedColumn)
{
    const std::vector<Node> roots = Ui().OpenSgf("(;SZ[9]GN[First]PB[Ann]PW[Bob]RE[B+R]DT[2024-01-02])"
                                                 "(;SZ[9]GN[Second]PB[Cy]PW[Dee]DT[2024-03-04])"
                                                 "(;SZ[9]GN[Third]PB[Eve]PW[Fay]RE[W+0.5])");
    // Names as an edit can leave them: a tab and a line break inside.
    roots[0].SetTextProp(Prop::GN, W("First\tgame"));
    roots[2].SetTextProp(Prop::GN, W("Third\r\nline"));
    // White dragged in front of the game name.
    m_header.order = {0, 3, 1, 2, 4, 5};
    EXPECT_EQ(Export(3), DataFile("game-list-export.txt"));
}

TEST_F(GameListExportTest, OneGameGivesTwoLinesAndNoGameNothing)
{
    Ui().OpenSgf("(;SZ[9]GN[Only]PB[Ann]PW[Bob])");
    const std::string text = Export(1);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
    EXPECT_EQ(text.substr(0, text.find('\n')), "#\tGame ID\tBlack player\tWhite\tResult");
    EXPECT_EQ(Export(0), "");
    m_columns.SetControl(nullptr);
    EXPECT_EQ(Export(1), "") << "no list window, no export";
}

} // namespace
