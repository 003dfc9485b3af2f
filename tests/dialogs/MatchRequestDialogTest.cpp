// The Go server dialogs under a display: the match request sent and received (modes, colour,
// stones, ranges, the player info button), the player info with the relation, and the chat
// partner's name, which must stay one word.

#include "DialogDriver.h"
#include "GameDialogsTestSupport.h"
#include "TestOptions.h"
#include "WindowTestSupport.h"

#include "dialogs/MatchRequestDialog.h"
#include "foundation/Options.h"

#include <wx/radiobut.h>
#include <wx/textctrl.h>

namespace {

class MatchRequestDialogTest : public WindowTest
{
protected:
    // Builds a request from "me" to "rival" on a 19 x 19 board with both times at 10. Tests vary
    // the direction, the mode and the stones; the checks below rely on the other values.
    std::unique_ptr<MatchRequestDialog> Make(UserInterface& ui, bool incoming, bool autoMatch, int stones = 10)
    {
        return std::make_unique<MatchRequestDialog>(ui, incoming, 1, WideString(u"me"), WideString(u"rival"),
                                                    WideString(u"3k*"), WideString(u"Norway"), 19, 10, 10, stones,
                                                    autoMatch);
    }

    // For ids of text controls, as the cast is not checked at run time; Chosen likewise needs the
    // id of a radio button.
    static bool Editable(wxDialog& d, int id) { return static_cast<wxTextCtrl*>(FindControl(d, id))->IsEditable(); }
    static bool Chosen(wxDialog& d, int id) { return static_cast<wxRadioButton*>(FindControl(d, id))->GetValue(); }

    // GoogleTest makes a new fixture object for each test, so each gets its own TestOptions, built
    // before SetUp and destroyed after TearDown.
    TestOptions m_options;
};

TEST_F(MatchRequestDialogTest, ADirectMatchHandsBackColourSizeAndTimes)
{
    DialogTestUserInterface ui;
    auto dialog = Make(ui, false, false);
    DialogDriver driver;
    std::map<int, std::string> shown;
    bool blackChosen = false, coloursUsable = false;
    // The first step records the dialog as it opened; the later ones change size, main time and
    // colour. The byoyomi time is left alone, so it must come back as the 10 given to Make.
    driver.Inspect([&](wxDialog& d) {
        for (int id : {2334, 2335, 2338, 2343, 2332, 2333, 2337, 2321})
            shown[id] = ShownText(d, id);
        blackChosen = Chosen(d, 2341);
        coloursUsable = IsUsable(d, 2341) && IsUsable(d, 2342);
    }).Pick(2321, 1).Type(2332, "15").Click(2342).Click(1);
    ui.SetDriver(&driver);
    ASSERT_EQ(dialog->DoModal(), 1);
    // The opponent's name and rating are shown joined by a blank.
    EXPECT_EQ(shown[2334], "rival 3k*");
    EXPECT_EQ(shown[2335], "Norway");
    EXPECT_EQ(shown[2338], "me");
    EXPECT_EQ(shown[2343], "Your color:");
    EXPECT_EQ(shown[2337], "10");
    EXPECT_EQ(shown[2321], "19 x 19");
    EXPECT_TRUE(blackChosen);
    EXPECT_TRUE(coloursUsable);
    EXPECT_EQ(dialog->autoMatch, 0);
    EXPECT_EQ(dialog->colour, 2);
    EXPECT_EQ(dialog->boardSize, 13);
    EXPECT_EQ(dialog->mainTime, 15);
    EXPECT_EQ(dialog->byoyomiTime, 10);
    // OK stores the chosen board size in the options as well as in the dialog's own field.
    EXPECT_EQ(GetOption(Opt::BoardSize), 13);
}

// "Match" fixes the stones at 25, "Auto-match" gives back those the dialog opened with; the
// colour is chosen only for a direct match.
TEST_F(MatchRequestDialogTest, TheModeSetsStonesAndColour)
{
    DialogTestUserInterface ui;
    auto dialog = Make(ui, false, true, 7);
    DialogDriver driver;
    // A snapshot of the controls that depend on the mode, taken by look at four points of the
    // script.
    struct Seen
    {
        std::string stones, colourText;
        bool stonesEditable, coloursUsable;
    };
    std::vector<Seen> seen;
    auto look = [&](wxDialog& d) {
        seen.push_back({ShownText(d, 2337), ShownText(d, 2343), Editable(d, 2337), IsUsable(d, 2341)});
    };
    bool autoStillChosen = false;
    // The snapshots are: as opened in auto-match (7 stones), after the switch to a direct match
    // (25), after switching back (7), and after a switch refused because the main time reads
    // "long" (still 7). The time is set back to 10 before OK so that the dialog can close with 1.
    driver.Inspect(look).Click(2340).Inspect(look).Click(2339).Inspect(look)
        .Type(2332, "long").Click(2340).Inspect([&](wxDialog& d) { autoStillChosen = Chosen(d, 2339) && !Chosen(d, 2340); })
        .Inspect(look).Type(2332, "10").Click(1);
    ui.SetDriver(&driver);
    ASSERT_EQ(dialog->DoModal(), 1);
    // Asserted, not expected, because seen[3] is read below and would lie outside a shorter
    // vector.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_TRUE(autoStillChosen) << "a bad time stops the switch to a direct match";
    EXPECT_EQ(seen[3].stones, "7");
    EXPECT_TRUE(seen[3].stonesEditable);
    EXPECT_EQ(seen[0].stones, "7");
    EXPECT_EQ(seen[0].colourText, "Color assigned automatically");
    EXPECT_TRUE(seen[0].stonesEditable);
    EXPECT_FALSE(seen[0].coloursUsable);
    EXPECT_EQ(seen[1].stones, "25");
    EXPECT_EQ(seen[1].colourText, "Your color:");
    EXPECT_FALSE(seen[1].stonesEditable);
    EXPECT_TRUE(seen[1].coloursUsable);
    EXPECT_EQ(seen[2].stones, "7");
    EXPECT_EQ(dialog->autoMatch, 1);
    // The result carries the 7 stones the dialog opened with, not the 25 shown in between.
    EXPECT_EQ(dialog->stones, 7);
}

TEST_F(MatchRequestDialogTest, AnIncomingRequestCanOnlyBeAcceptedOrDeclined)
{
    // Either button ends the dialog, so each is tried on a new one. DoModal answers the id of the
    // button pressed.
    for (int button : {1, 2}) {
        DialogTestUserInterface ui;
        auto dialog = Make(ui, true, false);
        DialogDriver driver;
        std::string title, accept, decline;
        std::vector<bool> usable, editable;
        driver.Inspect([&](wxDialog& d) {
            title = d.GetTitle().utf8_string();
            accept = FindControl(d, 1)->GetLabel().utf8_string();
            decline = FindControl(d, 2)->GetLabel().utf8_string();
            for (int id : {2341, 2342, 2321, 2339, 2340})
                usable.push_back(IsUsable(d, id));
            // The text fields are tested for being editable, the choices above for being usable: a
            // read-only field need not be disabled.
            for (int id : {2332, 2333, 2337})
                editable.push_back(Editable(d, id));
        }).Click(button);
        ui.SetDriver(&driver);
        EXPECT_EQ(dialog->DoModal(), button);
        EXPECT_EQ(title, "Accept Match Request?");
        EXPECT_EQ(accept, "Accept");
        EXPECT_EQ(decline, "Decline");
        // Comparing whole vectors checks the number of controls looked at together with their
        // states.
        EXPECT_EQ(usable, std::vector<bool>(5, false));
        EXPECT_EQ(editable, std::vector<bool>(3, false));
    }
}

TEST_F(MatchRequestDialogTest, TimesAndStonesCheckTheirRanges)
{
    // The rows try values at a limit and just past it: 25 stones pass and 26 do not, a main time
    // of 1000 passes and 1001 does not. Text that is no number is refused with a beep but no
    // message.
    const struct
    {
        int field;
        const char* typed;
        const char* message;  // nullptr: OK closes; "" a beep alone
    } cases[] = {
        {2337, "1", nullptr},
        {2337, "25", nullptr},
        {2337, "0", "Please enter a valid value (from 1 to 25)."},
        {2337, "26", "Please enter a valid value (from 1 to 25)."},
        {2332, "1000", nullptr},
        {2332, "1001", "Please enter a valid value (from 0 to 1000)."},
        {2333, "-1", "Please enter a valid value (from 0 to 1000)."},
        {2333, "ten", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.field) + " \"" + c.typed + "\"");
        DialogTestUserInterface ui;
        // Auto-match is needed here: a direct match fixes the stones at 25 and makes their field
        // read-only, so the rows for 2337 could not be typed.
        auto dialog = Make(ui, false, true);
        DialogDriver driver;
        driver.Type(c.field, c.typed).Click(1);
        ui.SetDriver(&driver);
        // No step follows the OK, so a refused value shows as result 2 where an accepted one gives
        // 1.
        EXPECT_EQ(dialog->DoModal(), c.message ? 2 : 1);
        EXPECT_EQ(ui.Beeps().size(), c.message ? 1u : 0u);
        // The null test must come first, since a null message marks an accepted value and cannot
        // be dereferenced. An empty message goes to the other branch, where no message box is
        // expected.
        if (c.message && *c.message) {
            ASSERT_EQ(ui.Messages().size(), 1u);
            EXPECT_EQ(U8(ui.Messages()[0].text), c.message);
        } else {
            EXPECT_TRUE(ui.Messages().empty());
        }
    }
}

TEST_F(MatchRequestDialogTest, PlayerInfoIsAskedForTheOpponentAndTheRequestStaysOpen)
{
    DialogTestUserInterface ui;
    auto dialog = Make(ui, false, false);
    std::vector<std::string> asked;
    // Stands in for the real lookup and records the name it is given: the plain "rival", without
    // the rating that the dialog shows beside it.
    dialog->showPlayerInfo = [&](const WideString& name) { asked.push_back(U8(name)); };
    DialogDriver driver;
    // The second click proves that the first left the request open: the result is 1, from OK, and
    // not the info button's id.
    driver.Click(2350).Click(1);
    ui.SetDriver(&driver);
    EXPECT_EQ(dialog->DoModal(), 1);
    EXPECT_EQ(asked, std::vector<std::string>{"rival"});
}

TEST_F(MatchRequestDialogTest, PlayerInfoShowsTheRecordAndHandsBackTheRelation)
{
    for (bool showMatch : {true, false}) {
        DialogTestUserInterface ui;
        // With showMatch the match button is visible and closes the dialog; without it the button
        // is hidden and OK is used instead.
        PlayerInfoDialog dialog(ui, showMatch);
        // The fields are set before DoModal, which shows them. Relation 0 appears as the choice
        // 2416, and picking 2417 makes it 1.
        dialog.relation = 0;
        dialog.name = u"rival";
        dialog.rating = u"3k*";
        dialog.wins = 12;
        dialog.defaults = u"time 10, size 19";
        DialogDriver driver;
        bool friendChosen = false, matchShown = false;
        std::string name, wins, defaults;
        driver.Inspect([&](wxDialog& d) {
            friendChosen = static_cast<wxRadioButton*>(FindControl(d, 2416))->GetValue();
            matchShown = FindControl(d, 2430)->IsShown();
            name = ShownText(d, 2419);
            wins = ShownText(d, 2409);
            defaults = ShownText(d, 2407);
        }).Click(2417).Click(showMatch ? 2430 : 1);
        ui.SetDriver(&driver);
        // The match button closes the dialog with its own id, and the changed relation is handed
        // back on that way out too.
        EXPECT_EQ(dialog.DoModal(), showMatch ? 2430 : 1);
        EXPECT_TRUE(friendChosen);
        EXPECT_EQ(matchShown, showMatch);
        EXPECT_EQ(name, "rival");
        EXPECT_EQ(wins, "12");
        EXPECT_EQ(defaults, "time 10, size 19");
        EXPECT_EQ(dialog.relation, 1);
    }
}

TEST_F(MatchRequestDialogTest, TheChatPartnerMustBeOneWord)
{
    // A blank, tab or line break is refused wherever it stands, even in front, while an empty name
    // is accepted. One literal is split before "al" because a hex escape takes in all hex digits
    // that follow it, and "a" is one.
    const struct
    {
        const char* typed;
        bool accepted;
    } cases[] = {
        {"rival", true}, {"", true}, {"two words", false}, {" rival", false}, {"rival\ttell", false},
        {"rival\nquit", false}, {"riv\xc2\xa0" "al", false}, {"\xe6\xa3\x8b\xe5\xa3\xab", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        DialogTestUserInterface ui;
        ChatPlayerDialog dialog(ui, WideString(u"before"));
        DialogDriver driver;
        std::string shown;
        // Stays null unless the last step finds a focus; it is checked just for refused names,
        // where the dialog is still open after OK.
        wxWindow* focused = nullptr;
        driver.Inspect([&](wxDialog& d) { shown = ShownText(d, 2496); })
            .Type(2496, c.typed)
            .Click(1)
            .Inspect([&](wxDialog& d) { focused = FocusWithin(d); });
        ui.SetDriver(&driver);
        const int result = dialog.DoModal();
        EXPECT_EQ(shown, "before");
        EXPECT_EQ(result, c.accepted ? 1 : 2);
        EXPECT_EQ(ui.Beeps().size(), c.accepted ? 0u : 1u);
        if (c.accepted) {
            // An accepted name comes back exactly as typed; the empty one replaces "before" as
            // well.
            EXPECT_EQ(U8(dialog.name), c.typed);
        } else {
            // After a refusal the focus is back in the name field, ready for a correction.
            EXPECT_TRUE(focused && focused->GetId() == 2496);
        }
    }
}

} // namespace
