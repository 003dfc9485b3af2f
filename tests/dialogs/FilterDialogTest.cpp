// The filter dialog over a tab whose games carry tags: the lists it offers, which rows it
// enables as the user picks, Clear, and what OK and Cancel leave in the fields and option 239.

#include "LibraryDialogTestSupport.h"

#include "dialogs/FilterDialog.h"
#include "foundation/Options.h"
#include "library/GameFilters.h"
#include "records/Property.h"

namespace {

// Runs the filter dialog from scripted steps and checks it from two sides: the controls as seen
// while it is open, and the public fields, option and filter left once it has closed. Fields set
// before Run are what the dialog opens with; Run carries out the driver's steps and answers 1 for
// OK or 2 for Cancel. The two games made here give the property lists the tag names Era and Style.
// Rows count from 0, and the picks by number in later tests rest on the list contents the first
// test pins down.
class FilterDialogTest : public LibraryDialogTest
{
protected:
    void SetUp() override
    {
        LibraryDialogTest::SetUp();
        const std::vector<Node> roots = Ui().OpenSgf("(;GM[1]FF[4]SZ[19]PB[Cho]PW[Go])(;GM[1]FF[4]SZ[19]PB[Sakata])");
        ASSERT_EQ(roots.size(), 2u);
        // Tags are "name: value" pairs parted by commas. Style occurs in both games with different
        // values and still has to be offered once.
        roots[0].SetTextProp(Prop::T, LibWide("Era: Meiji, Style: fast"));
        roots[1].SetTextProp(Prop::T, LibWide("Style: slow"));
    }
};

// The tests of the fixture whose pictures are read from the screen and checked: another
// test's window would be in the picture, so they run alone on the display (scripts/run-tests).
class FilterDialogScreenTest : public FilterDialogTest
{
};

TEST_F(FilterDialogScreenTest, OffersTheTagsAndTheFixedListAndPutsAnUnknownTextFirst)
{
    FilterDialog dialog(Ui());
    dialog.properties[0] = LibWide("Black (PB)");
    dialog.conditions[0] = LibWide("==  equals");
    dialog.values[0] = LibWide("Cho");
    // connectors[0] joins rows 0 and 1 and is shown by ConnectorId(1), so the control's number is
    // one above the field's.
    dialog.connectors[0] = LibWide("OR");
    // This text is not among the offered ones, unlike the one of row 0, so the two rows show both
    // cases.
    dialog.properties[1] = LibWide("Sponsor (SP)");
    DialogDriver driver;
    std::vector<std::string> first, second, conditions, connectors;
    std::string shownSecond;
    // Starts as true so that the check below fails if the inspection does not run.
    bool listAllShown = true;
    driver.Inspect([&](wxDialog& d) {
        first = LibItems(d, FilterDialog::PropertyId(0));
        second = LibItems(d, FilterDialog::PropertyId(1));
        conditions = LibItems(d, FilterDialog::ConditionId(0));
        connectors = LibItems(d, FilterDialog::ConnectorId(1));
        shownSecond = LibShown(d, FilterDialog::PropertyId(1));
        listAllShown = FindControl(d, FilterDialog::ListAllId)->IsShown();
    }).Shoot("filter").Click(2);
    EXPECT_EQ(Run(dialog, driver), 2);

    // The empty entry, the two tags and 36 fixed properties make 39.
    ASSERT_EQ(first.size(), 1u + 2u + 36u);
    EXPECT_EQ(first[0], "");
    EXPECT_EQ(first[1], "Era (T)");
    EXPECT_EQ(first[2], "Style (T)");
    EXPECT_EQ(first[3], "Any Game Info (~I)");
    // Entry 5 is what Pick(PropertyId(0), 5) takes in the later tests.
    EXPECT_EQ(first[5], "Black (PB)");
    EXPECT_EQ(first.back(), "Encoding (CA)");
    ASSERT_EQ(second.size(), first.size() + 1);
    EXPECT_EQ(second[0], "Sponsor (SP)") << "a text not in the list comes first";
    EXPECT_EQ(shownSecond, "Sponsor (SP)");
    // The order counts too: later tests pick 2 for "==" and 4 for "~~".
    EXPECT_EQ(conditions, (std::vector<std::string>{"", "|=  starts with", "==  equals", "!=  does not equal",
                                                    "~~  contains", "!~  does not contain", ">=  is at least",
                                                    "<=  is at most"}));
    EXPECT_EQ(connectors, (std::vector<std::string>{"", "AND", "OR"}));
    EXPECT_FALSE(listAllShown);
}

// Each row opens as the rows and connectors before it are filled; "Remove from menu" follows
// selection changes, never typing.
TEST_F(FilterDialogTest, RowsOpenAsTheyAreFilledAndTheRemovalCheckFollowsSelections)
{
    FilterDialog dialog(Ui());
    // One flag for each watched control. The numbers in these names count from 1, the control ids
    // from 0: property3 is PropertyId(2).
    struct State
    {
        bool condition1, value1, property2, condition2, property3, remove;
    };
    std::vector<State> states;
    auto look = [&](wxDialog& d) {
        states.push_back({LibEnabled(d, FilterDialog::ConditionId(0)), LibEnabled(d, FilterDialog::ValueId(0)),
                          LibEnabled(d, FilterDialog::PropertyId(1)), LibEnabled(d, FilterDialog::ConditionId(1)),
                          LibEnabled(d, FilterDialog::PropertyId(2)), LibEnabled(d, FilterDialog::RemoveId)});
    };
    DialogDriver driver;
    // Each step is followed by a look, so state i shows the dialog after i steps; the first look
    // comes before any step.
    driver.Inspect(look)
        .Pick(FilterDialog::PropertyId(0), 5).Inspect(look)
        .Pick(FilterDialog::ConditionId(0), 2).Inspect(look)
        .Pick(FilterDialog::ConnectorId(1), 1).Inspect(look)
        .Pick(FilterDialog::PropertyId(1), 4).Inspect(look)
        .Type(FilterDialog::NameId, "Cho's games").Inspect(look)
        .Pick(FilterDialog::ConnectorId(2), 2).Inspect(look)
        .Type(FilterDialog::NameId, " ").Inspect(look)
        .Pick(FilterDialog::ConnectorId(2), 0).Inspect(look)
        .Click(2);
    Run(dialog, driver);
    // A condition opens with its property, a value with its condition, and the next row's property
    // with the connector. The value itself is not needed: the second row opens in state 3 with
    // nothing typed.
    const State expected[] = {
        {false, false, false, false, false, false},
        {true, false, false, false, false, false},
        {true, true, false, false, false, false},
        {true, true, true, false, false, false},
        {true, true, true, true, false, false},
        {true, true, true, true, false, false},  // typing a name changes nothing
        {true, true, true, true, true, true},    // the next selection enables the removal
        {true, true, true, true, true, true},
        {true, true, true, true, false, false},  // a blank name disables it again
    };
    // Stops here if a look is missing, as the loop indexes both lists.
    ASSERT_EQ(states.size(), std::size(expected));
    for (size_t i = 0; i < states.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        EXPECT_EQ(states[i].condition1, expected[i].condition1);
        EXPECT_EQ(states[i].value1, expected[i].value1);
        EXPECT_EQ(states[i].property2, expected[i].property2);
        EXPECT_EQ(states[i].condition2, expected[i].condition2);
        EXPECT_EQ(states[i].property3, expected[i].property3);
        EXPECT_EQ(states[i].remove, expected[i].remove);
    }
}

// OK reads every row, the name and the removal check, and writes option 239 back as it was;
// Clear empties rows and name but keeps the removal check; Cancel writes no option.
TEST_F(FilterDialogTest, OkReadsTheRowsClearKeepsTheRemovalCheckCancelChangesNothing)
{
    SetOption(Opt::FilterAllProps, 1);
    {
        FilterDialog dialog(Ui());
        EXPECT_EQ(dialog.listAll, 1);
        // With a name there from the start, the picks enable the removal check before it is
        // clicked; the name typed later would not, since typing leaves the check as it is.
        dialog.filterName = LibWide("Old");
        DialogDriver driver;
        driver.Pick(FilterDialog::PropertyId(0), 5)
            .Pick(FilterDialog::ConditionId(0), 2)
            .Type(FilterDialog::ValueId(0), "Cho")
            .Pick(FilterDialog::ConnectorId(1), 1)
            .Pick(FilterDialog::PropertyId(1), 1)
            .Pick(FilterDialog::ConditionId(1), 4)
            .Type(FilterDialog::ValueId(1), "Meiji")
            .Type(FilterDialog::NameId, "Meiji Cho")
            .Click(FilterDialog::RemoveId)
            .Click(1);
        ASSERT_EQ(Run(dialog, driver), 1);
        EXPECT_EQ(LibUtf8(dialog.properties[0]), "Black (PB)");
        EXPECT_EQ(LibUtf8(dialog.conditions[0]), "==  equals");
        EXPECT_EQ(LibUtf8(dialog.values[0]), "Cho");
        EXPECT_EQ(LibUtf8(dialog.connectors[0]), "AND");
        EXPECT_EQ(LibUtf8(dialog.properties[1]), "Era (T)");
        EXPECT_EQ(LibUtf8(dialog.conditions[1]), "~~  contains");
        EXPECT_EQ(LibUtf8(dialog.values[1]), "Meiji");
        // No third row was joined on, so this stays empty.
        EXPECT_EQ(LibUtf8(dialog.connectors[1]), "");
        EXPECT_EQ(LibUtf8(dialog.filterName), "Meiji Cho");
        EXPECT_EQ(dialog.removeFromMenu, 1);
        EXPECT_EQ(GetOption(Opt::FilterAllProps), 1) << "the hidden List all is written back unchanged";
    }
    {
        FilterDialog dialog(Ui());
        dialog.properties[0] = LibWide("White (PW)");
        dialog.conditions[0] = LibWide("|=  starts with");
        dialog.values[0] = LibWide("Go");
        dialog.filterName = LibWide("Named");
        DialogDriver driver;
        std::vector<std::string> after;
        bool removeChecked = false;
        // The check is ticked before Clear, so that Clear has something it could wrongly undo; the
        // controls are read while the dialog is open, before OK hands them back.
        driver.Click(FilterDialog::RemoveId).Click(FilterDialog::ClearId).Inspect([&](wxDialog& d) {
            after = {LibShown(d, FilterDialog::PropertyId(0)), LibShown(d, FilterDialog::ConditionId(0)),
                     LibShown(d, FilterDialog::ValueId(0)), LibShown(d, FilterDialog::NameId)};
            removeChecked = LibChecked(d, FilterDialog::RemoveId);
        }).Click(1);
        ASSERT_EQ(Run(dialog, driver), 1);
        EXPECT_EQ(after, (std::vector<std::string>{"", "", "", ""}));
        EXPECT_TRUE(removeChecked);
        EXPECT_EQ(dialog.removeFromMenu, 1);
        EXPECT_EQ(GetOption(Opt::FilterAllProps), 1);
    }
    {
        SetOption(Opt::FilterAllProps, 0);
        FilterDialog dialog(Ui());
        // Set against the stored 0, so that a write on Cancel would show up as 1.
        dialog.listAll = 1;
        DialogDriver driver;
        driver.Pick(FilterDialog::PropertyId(0), 3).Type(FilterDialog::NameId, "typed").Click(2);
        EXPECT_EQ(Run(dialog, driver), 2);
        EXPECT_EQ(GetOption(Opt::FilterAllProps), 0) << "Cancel writes no option";
    }
}

// A row after one whose property was cleared is shown disabled, and OK hands it on as taking no
// part: the filter built from the fields is the one the user sees.
TEST_F(FilterDialogTest, ARowShownDisabledAfterAnEmptiedRowTakesNoPart)
{
    FilterDialog dialog(Ui());
    const char* const properties[] = {"Black (PB)", "White (PW)", "Black (PB)"};
    const char* const values[] = {"Cho", "Go", "Sakata"};
    // All three rows start out complete and joined by OR, so emptying the middle one is the sole
    // reason for the last to drop out.
    for (int row = 0; row < 3; ++row) {
        dialog.properties[row] = LibWide(properties[row]);
        dialog.conditions[row] = LibWide("==  equals");
        dialog.values[row] = LibWide(values[row]);
    }
    dialog.connectors[0] = LibWide("OR");
    dialog.connectors[1] = LibWide("OR");
    bool thirdEnabled = true;
    DialogDriver driver;
    // Entry 0 is the empty text; the steps touch neither the middle row's connector nor the third
    // row.
    driver.Pick(FilterDialog::PropertyId(1), 0)
        .Inspect([&](wxDialog& d) { thirdEnabled = LibEnabled(d, FilterDialog::PropertyId(2)); })
        .Click(1);
    ASSERT_EQ(Run(dialog, driver), 1);
    EXPECT_FALSE(thirdEnabled);
    FilterRowTexts rows;
    // Hands the fields over row by row as the dialog left them, so that the filter is built from
    // its output alone.
    for (int row = 0; row < FilterDialog::Rows; ++row) {
        rows.properties[row] = dialog.properties[row];
        rows.conditions[row] = dialog.conditions[row];
        rows.values[row] = dialog.values[row];
    }
    // A connector stands between two rows, so there is one fewer than rows.
    for (int row = 0; row < FilterDialog::Rows - 1; ++row)
        rows.connectors[row] = dialog.connectors[row];
    const std::unique_ptr<MwGameFilterBase> expression = BuildFilterExpression(rows);
    ASSERT_NE(expression, nullptr);
    // Rows 0 and 2 both had texts when the dialog opened; counting the last one would give 2.
    EXPECT_EQ(expression->LeafCount(), 1) << "only the first row filters";
}

} // namespace
