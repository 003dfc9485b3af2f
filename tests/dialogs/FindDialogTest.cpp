// The find dialog under a display: the fields loaded and handed back on "Find Next", the
// property entries of the list, the checks that exclude each other, the enabling of the move
// range and the emphasis, "all games" with one game, and the range of the move numbers.

#include "DialogDriver.h"
#include "GameDialogsTestSupport.h"
#include "WindowTestSupport.h"

#include "dialogs/FindDialog.h"

#include <wx/checkbox.h>
#include <wx/combobox.h>

namespace {

// Drives the find dialog by control number and compares what it shows while open with what its
// fields hold after it closes. Fill gives each dialog the same starting fields, which a test may
// then change before DoModal. A driver holds the steps for one opening and has to be set on the
// interface before DoModal, as the steps run inside that call. DoModal answers 1 when Find Next
// accepts the entries and 2 when the dialog ends without that.
class FindDialogTest : public WindowTest
{
protected:
    void Fill(FindDialog& dialog)
    {
        // The empty entry is shown as "-", a separator between the others. Those appear in angle
        // brackets, which findText has to carry as well.
        dialog.propertyItems = {WideString(u"Comment (C)"), WideString(), WideString(u"Black Moves (B)")};
        dialog.findText = u"<Comment (C)>";
        dialog.matchCase = 1;
        dialog.limitRange = 1;
        dialog.fromMove = 10;
        dialog.toMove = 50;
        dialog.allGamesEnabled = 1;
    }

    DialogTestUserInterface m_ui;
};

bool Ticked(wxDialog& d, int id)
{
    return static_cast<wxCheckBox*>(FindControl(d, id))->GetValue();
}

TEST_F(FindDialogTest, FindNextHandsBackWhatWasChosen)
{
    FindDialog dialog(m_ui);
    Fill(dialog);
    DialogDriver driver;
    std::vector<std::string> entries;
    std::string text, from;
    long selectedFrom = -1, selectedTo = -1;
    wxWindow* focused = nullptr;
    driver.Inspect([&](wxDialog& d) {
        entries = ListEntries(d, 1103);
        text = ShownText(d, 1103);
        from = ShownText(d, 1109);
        focused = FocusWithin(d);
        static_cast<wxComboBox*>(FindControl(d, 1103))->GetSelection(&selectedFrom, &selectedTo);
    });
    // 1119 turns the emphasis on and comes before 1121, a choice under it, since such choices
    // start disabled. The from field is left alone, so 10 must come back unchanged.
    driver.Pick(1103, 2).Click(1119).Click(1121).Click(1102).Type(1110, "60").Click(FindDialog::FindNextButton);
    m_ui.SetDriver(&driver);
    ASSERT_EQ(dialog.DoModal(), 1);
    for (const std::string& problem : driver.Problems())
        ADD_FAILURE() << problem;
    EXPECT_EQ(entries, (std::vector<std::string>{"<Comment (C)>", "-", "<Black Moves (B)>"}));
    EXPECT_EQ(text, "<Comment (C)>");
    EXPECT_EQ(from, "10");
    EXPECT_TRUE(focused && focused->GetId() == 1103) << "the text has the focus";
    EXPECT_EQ(selectedFrom, 0);
    // "<Comment (C)>" has 13 characters, so 0 to 13 is all of it.
    EXPECT_EQ(selectedTo, 13) << "and is selected whole";
    EXPECT_EQ(U8(dialog.findText), "<Black Moves (B)>");
    EXPECT_EQ(dialog.matchCase, 1);
    EXPECT_EQ(dialog.matchEmphasis, 1);
    EXPECT_EQ(dialog.emphasisIndex, 1);
    EXPECT_EQ(dialog.variationsFirst, 1);
    EXPECT_EQ(dialog.fromMove, 10);
    EXPECT_EQ(dialog.toMove, 60);

    // A typed word, kept as typed; Cancel answers 2 and changes nothing.
    FindDialog typed(m_ui);
    Fill(typed);
    DialogDriver second;
    second.Type(1103, "joseki").Click(FindDialog::FindNextButton);
    m_ui.SetDriver(&second);
    ASSERT_EQ(typed.DoModal(), 1);
    EXPECT_EQ(U8(typed.findText), "joseki");
    FindDialog cancelled(m_ui);
    Fill(cancelled);
    DialogDriver third;
    third.Type(1103, "tesuji").Click(1106).Click(2);
    m_ui.SetDriver(&third);
    EXPECT_EQ(cancelled.DoModal(), 2);
    EXPECT_EQ(U8(cancelled.findText), "<Comment (C)>");
    // 1106 was clicked before Cancel, yet the field keeps the value it had.
    EXPECT_EQ(cancelled.mainLineOnly, 0);
}

TEST_F(FindDialogTest, MainLineAndVariationsExcludeEachOtherAndTicksEnable)
{
    FindDialog dialog(m_ui);
    Fill(dialog);
    // Overrides Fill, so that the range starts off and the click on 1108 turns it on.
    dialog.limitRange = 0;
    dialog.allGamesEnabled = 0;
    DialogDriver driver;
    struct Seen
    {
        bool mainLine, variations, from, single, allGames;
    };
    std::vector<Seen> seen;
    auto look = [&](wxDialog& d) {
        seen.push_back({Ticked(d, 1106), Ticked(d, 1107), IsUsable(d, 1109), IsUsable(d, 1120), IsUsable(d, 1101)});
    };
    // The second look follows 1106 and then 1107, so the later tick must have cleared the earlier;
    // the third look tests the other direction. Clicking 1108 and 1119 then opens the range and
    // the emphasis.
    driver.Inspect(look).Click(1106).Click(1107).Inspect(look).Click(1106).Inspect(look).Click(1108).Click(1119).Inspect(look)
        .Click(FindDialog::FindNextButton);
    m_ui.SetDriver(&driver);
    ASSERT_EQ(dialog.DoModal(), 1);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_FALSE(seen[0].from) << "the range is off";
    EXPECT_FALSE(seen[0].single) << "the emphasis is off";
    EXPECT_FALSE(seen[0].allGames) << "one game in the collection";
    EXPECT_FALSE(seen[1].mainLine);
    EXPECT_TRUE(seen[1].variations);
    EXPECT_TRUE(seen[2].mainLine);
    EXPECT_FALSE(seen[2].variations);
    EXPECT_TRUE(seen[3].from);
    EXPECT_TRUE(seen[3].single);
    EXPECT_FALSE(seen[3].allGames);
    EXPECT_EQ(dialog.mainLineOnly, 1);
    EXPECT_EQ(dialog.variationsOnly, 0);
    EXPECT_EQ(dialog.limitRange, 1);
}

TEST_F(FindDialogTest, MoveNumbersStayWithinTheirRange)
{
    const struct
    {
        int field;
        const char* typed;
        const char* message;  // nullptr: Find Next closes; "" a beep alone
    } cases[] = {
        {1109, "0", nullptr},
        {1110, "9999", nullptr},
        {1109, "10000", "Please enter a valid value (from 0 to 9999)."},
        {1110, "10000", "Please enter a valid value (from 0 to 9999)."},
        {1109, "-1", "Please enter a valid value (from 0 to 9999)."},
        {1110, "ten", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.field) + " \"" + c.typed + "\"");
        // An interface of its own for each case, so that beeps and messages count from zero.
        DialogTestUserInterface ui;
        FindDialog dialog(ui);
        // Fill switches the range on, so both number fields take input.
        Fill(dialog);
        DialogDriver driver;
        driver.Type(c.field, c.typed).Click(FindDialog::FindNextButton);
        ui.SetDriver(&driver);
        // The script has no click on Cancel, so a 2 shows that Find Next was refused and did not
        // close the dialog.
        EXPECT_EQ(dialog.DoModal(), c.message ? 2 : 1);
        // Both kinds of refusal beep once: 10000 is a number out of range and brings the message
        // too, while "ten" is no number and brings the beep alone.
        EXPECT_EQ(ui.Beeps().size(), c.message ? 1u : 0u);
        if (c.message && *c.message) {
            ASSERT_EQ(ui.Messages().size(), 1u);
            EXPECT_EQ(U8(ui.Messages()[0].text), c.message);
        } else {
            EXPECT_TRUE(ui.Messages().empty());
        }
    }
}

} // namespace
