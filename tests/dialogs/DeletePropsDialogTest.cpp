// The delete properties dialog over games in a headless user interface: which rows it lists
// (short list, all properties, sizes, search matches), that deleting a checked group removes
// its properties from every node and the row, and which options OK and Escape write.

#include "SettingsDialogsSupport.h"
#include "DialogLayoutCheck.h"
#include "ListHeaderCheck.h"
#include "ShippedLanguages.h"

#include "dialogs/DeletePropsDialog.h"
#include "foundation/Options.h"
#include "foundation/Translation.h"
#include "records/Property.h"

#include <wx/listctrl.h>

namespace {

const char* const kAnnotatedGame =
    "(;GM[1]FF[4]SZ[9]C[At the root];B[aa]N[First]C[Opening move];W[bb]HO[1];B[cc]CH[1]TE[1]TR[dd])";
// The move annotation TE belongs to the annotations too.
const char* const kAnnotatedGameCleaned = "(;GM[1]FF[4]SZ[9];B[aa];W[bb];B[cc]TR[dd])";
const char* const kPlainGame = "(;GM[1]FF[4]SZ[9];B[aa];W[bb]TR[cc])";

struct ListRow
{
    std::string name;
    std::string count;
    std::string size;
};

std::vector<ListRow> RowsOf(wxDialog& dialog)
{
    std::vector<ListRow> rows;
    auto* list = dynamic_cast<wxListCtrl*>(FindControl(dialog, 1961));
    if (!list)
        return rows;
    for (long row = 0; row < list->GetItemCount(); ++row)
        rows.push_back({list->GetItemText(row, 0).utf8_string(), list->GetItemText(row, 1).utf8_string(),
                        list->GetItemText(row, 2).utf8_string()});
    return rows;
}

std::string Names(const std::vector<ListRow>& rows)
{
    std::string out;
    for (const ListRow& row : rows)
        out += (out.empty() ? "" : "|") + row.name + "=" + row.count;
    return out;
}

// Checks the row of the property number as a click on its box does.
void CheckRowOf(wxDialog& dialog, int number)
{
    auto* list = dynamic_cast<wxListCtrl*>(FindControl(dialog, 1961));
    ASSERT_NE(list, nullptr);
    for (long row = 0; row < list->GetItemCount(); ++row)
        if (static_cast<int>(list->GetItemData(row)) == number) {
            list->CheckItem(row, true);
            wxListEvent event(wxEVT_LIST_ITEM_CHECKED, list->GetId());
            event.SetEventObject(list);
            event.m_itemIndex = row;
            list->GetEventHandler()->ProcessEvent(event);
            return;
        }
    ADD_FAILURE() << "no row for property " << number;
}

class DeletePropsDialogTest : public SettingsDialogTest
{
protected:
    static std::string Indented(int number) { return "    " + Utf8Of(PropertyName(number)); }
    static std::string Header(int number) { return Utf8Of(PropertyName(number)); }
};

TEST_F(DeletePropsDialogTest, ListsTheOccurringPropertiesAsOneTable)
{
    const std::string annotations = Header(Prop::AllAnnotations);
    const std::string marks = Header(Prop::AllMarks);
    const struct
    {
        const char* what;
        const char* game;
        std::vector<int> clicks;
        std::string expected;
    } cases[] = {
        {"the short list of an annotated game", kAnnotatedGame, {},
         annotations + "=6|" + Indented(Prop::C) + "=2|" + Indented(Prop::N) + "=1|" + Indented(Prop::HO) + "=1|" +
             Indented(Prop::CH) + "=1|" + marks + "=1"},
        {"no comment row in a game without comments", kPlainGame, {}, marks + "=1"},
        {"the matches of a text search", kAnnotatedGame, {1967},
         annotations + "=2|" + Indented(Prop::C) + "=1|" + Indented(Prop::N) + "=1"},
        {"no rows when the search matches nothing", kAnnotatedGame, {1967}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QueuedDialogsUi ui;
        ui.OpenSgf(c.game);
        // The current search: the comment text of one node, or a text no node holds.
        FindSettings search;
        search.propertyNumber = FindSettings::FindText;
        search.text = WideOf(std::string(c.what).find("nothing") != std::string::npos ? "no such text" : "Opening");
        SearchScope scope;
        scope.Load();
        ui.SetFindCriteria(nullptr, search, scope);
        DeletePropsDialog dialog(ui);
        DialogDriver driver;
        for (int id : c.clicks)
            driver.Click(id);
        std::string shown;
        driver.Inspect([&](wxDialog& d) { shown = Names(RowsOf(d)); });
        driver.Inspect(PressEscape);
        EXPECT_EQ(Run(ui, dialog, driver), 2);
        EXPECT_EQ(shown, c.expected);
    }
}

// The tests of the fixture whose pictures are read from the screen and checked: another
// test's window would be in the picture, so they run alone on the display (scripts/run-tests).
class DeletePropsDialogScreenTest : public DeletePropsDialogTest
{
};

// "List all properties": every property that occurs, in number order, group rows first and
// unindented, members indented; "List size in SGF file" fills the third column.
TEST_F(DeletePropsDialogScreenTest, ListAllPropertiesAndSizes)
{
    QueuedDialogsUi ui;
    ui.OpenSgf(kAnnotatedGame);
    DeletePropsDialog dialog(ui);
    DialogDriver driver;
    std::vector<ListRow> all, sized, unsized;
    driver.Click(1965).Inspect([&](wxDialog& d) { all = RowsOf(d); }).Click(1968)
        .Inspect([&](wxDialog& d) { sized = RowsOf(d); }).Shoot("delete-props").Click(1968)
        .Inspect([&](wxDialog& d) { unsized = RowsOf(d); }).Inspect(PressEscape);
    EXPECT_EQ(Run(ui, dialog, driver), 2);
    ASSERT_FALSE(all.empty());
    int lastNumber = -1;
    bool sawMoves = false, sawB = false;
    for (const ListRow& row : all) {
        const bool indented = row.name.rfind("    ", 0) == 0;
        int number = -1;
        for (int n = 0; n < Prop::Slots && number < 0; ++n)
            if ((indented ? Indented(n) : Header(n)) == row.name)
                number = n;
        ASSERT_GE(number, 0) << row.name;
        EXPECT_GT(number, lastNumber) << "rows in number order";
        lastNumber = number;
        EXPECT_EQ(indented, (PropertyFlags(number) & PropFlag::Header) == 0) << row.name;
        sawMoves = sawMoves || number == Prop::AllMoves;
        sawB = sawB || (number == Prop::B && row.count == "2");
        EXPECT_EQ(row.size, "");
    }
    EXPECT_TRUE(sawMoves && sawB) << Names(all);
    ASSERT_EQ(sized.size(), all.size());
    for (const ListRow& row : sized) {
        EXPECT_FALSE(row.size.empty()) << row.name;
        if (row.name == Indented(Prop::C)) {
            EXPECT_EQ(row.size, std::to_string(std::string("C[At the root]C[Opening move]").size())) << "bytes of SGF text";
        }
    }
    for (const ListRow& row : unsized) {
        EXPECT_EQ(row.size, "") << row.name;
    }
}

// With "List all properties" ticked, every name shows whole in English and in each shipped
// language, the longest ones (the groups of game information and of annotations) too: the list
// is laid out as wide as its longest name needs. Each is pictured (delete-props-<code>.png).
TEST_F(DeletePropsDialogScreenTest, EveryNameShowsWholeInEveryLanguage)
{
    SetOption(Opt::PropsAllProps, 1);
    for (int language : ShippedLanguagesAfter(Lang::English)) {
        LoadLanguageFiles(language, ShippedLanguageFile(), WideString());
        const std::string code = ShippedLanguageCode(language);
        SCOPED_TRACE(code);
        QueuedDialogsUi ui;
        ui.OpenSgf("(;GM[1]FF[4]SZ[9]AP[x]CA[UTF-8]GN[g]PB[b]PW[w]DT[2024-12-31]RE[W+12.5]EV[e]RO[1]PC[p]KM[6.5]"
                   "C[c]AB[aa]AW[bb]PL[B];B[cc]BL[60]OB[5]TE[1]DM[1]N[n]TR[dd]LB[ee:A]FG[257:d]TB[ff]TW[gg])");
        DeletePropsDialog dialog(ui);
        DialogDriver driver;
        std::vector<ListRow> rows;
        driver.Inspect([&](wxDialog& d) {
                  rows = RowsOf(d);
                  for (const std::string& cut : CutListCells(d, false))
                      ADD_FAILURE() << cut;
                  for (const std::string& problem : CheckDialogLayout(d))
                      ADD_FAILURE() << problem;
              })
            .Shoot("delete-props-" + code)
            .Inspect(PressEscape);
        EXPECT_EQ(Run(ui, dialog, driver), 2);
        EXPECT_GT(rows.size(), 30u) << Names(rows);
    }
    FreeLanguageFiles();
}

// Checking "All Annotations" enables Delete; deleting removes every property of the group
// from every node, the row goes and the game saves as the one without them. OK then stores
// the choices; Escape keeps the deletions and stores nothing.
TEST_F(DeletePropsDialogTest, DeletingAGroupAndWhatOkAndEscapeStore)
{
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Escape");
        QueuedDialogsUi ui;
        ui.OpenSgf(kAnnotatedGame);
        QueuedDialogsUi expectedUi;
        expectedUi.OpenSgf(kAnnotatedGameCleaned);
        DeletePropsDialog dialog(ui);
        DialogDriver driver;
        bool deleteBefore = true, deleteChecked = false, deleteAfter = true;
        std::string after;
        driver.Inspect([&](wxDialog& d) { deleteBefore = IsEnabledIn(d, 1962); })
            .Inspect([&](wxDialog& d) {
                CheckRowOf(d, Prop::AllAnnotations);
                deleteChecked = IsEnabledIn(d, 1962);
            })
            .Click(1962)
            .Inspect([&](wxDialog& d) {
                after = Names(RowsOf(d));
                deleteAfter = IsEnabledIn(d, 1962);
            })
            .Click(1965);
        if (ok)
            driver.Click(1);
        else
            driver.Inspect(PressEscape);
        EXPECT_EQ(Run(ui, dialog, driver), ok ? 1 : 2);
        EXPECT_FALSE(deleteBefore);
        EXPECT_TRUE(deleteChecked);
        EXPECT_FALSE(deleteAfter) << "the refresh clears the check marks";
        EXPECT_EQ(after, Header(Prop::AllMarks) + "=1");
        EXPECT_EQ(ui.SavedSgf(), expectedUi.SavedSgf());
        EXPECT_EQ(GetOption(Opt::PropsAllProps), ok ? 1 : 0);
        EXPECT_EQ(GetOption(Opt::PropsFindNext), 0);
        EXPECT_EQ(GetOption(Opt::PropsAllGames), 0);
        SetOption(Opt::PropsAllProps, 0);
    }
}

// All games: "All games in collection" is offered only with two games or more, and counts
// the nodes of every shown game.
TEST_F(DeletePropsDialogTest, AllGamesCountsEveryShownGame)
{
    QueuedDialogsUi ui;
    ui.OpenSgf(std::string(kAnnotatedGame) + kPlainGame);
    DeletePropsDialog dialog(ui);
    DialogDriver driver;
    bool offered = false;
    std::string one, both;
    driver.Inspect([&](wxDialog& d) {
        offered = IsEnabledIn(d, 1963);
        one = Names(RowsOf(d));
    }).Click(1963).Inspect([&](wxDialog& d) { both = Names(RowsOf(d)); }).Click(1);
    EXPECT_EQ(Run(ui, dialog, driver), 1);
    EXPECT_TRUE(offered);
    EXPECT_NE(one.find(Header(Prop::AllMarks) + "=1"), std::string::npos) << one;
    EXPECT_NE(both.find(Header(Prop::AllMarks) + "=2"), std::string::npos) << both;
    EXPECT_EQ(GetOption(Opt::PropsAllGames), 1);

    QueuedDialogsUi single;
    single.OpenSgf(kPlainGame);
    DeletePropsDialog alone(single);
    DialogDriver aloneDriver;
    bool aloneOffered = true;
    aloneDriver.Inspect([&](wxDialog& d) { aloneOffered = IsEnabledIn(d, 1963); }).Click(1963).Inspect(PressCloseBox);
    EXPECT_EQ(Run(single, alone, aloneDriver), 2) << "the close box cancels, not OK";
    EXPECT_FALSE(aloneDriver.LeftOpen());
    EXPECT_FALSE(aloneOffered);
    SetOption(Opt::PropsAllGames, 0);
}

} // namespace
