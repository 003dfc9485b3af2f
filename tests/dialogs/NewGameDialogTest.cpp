// The new-game dialog under a display: what OK stores and hands to the caller, the enabling of
// an empty board, the time list following the size, komi following the handicap, the time
// dialog opened from it, and bad input.

#include "DialogDriver.h"
#include "GameDialogsTestSupport.h"
#include "TestOptions.h"
#include "WindowTestSupport.h"

#include "dialogs/NewGameDialog.h"
#include "dialogs/TimeDialog.h"
#include "foundation/Options.h"

namespace {

// Each test queues clicks, typing and list picks as steps in a DialogDriver and hands it to the
// test user interface. The steps are played while the modal dialog is open, and the test then
// compares the dialog's fields and the stored options. Steps act in the order queued, so an
// Inspect sees what the steps before it left. Run does this for the fixture's own driver; a test
// that opens a further dialog gives m_ui another driver before calling DoModal. Options stay set
// from one dialog to the next within a test, and several tests build on that.
class NewGameDialogTest : public WindowTest
{
protected:
    TestOptions m_options;
    DialogTestUserInterface m_ui;
    DialogDriver m_driver;

    // A step that goes wrong is recorded by the driver instead of stopping the dialog, so the
    // problems are turned into test failures once DoModal has returned. The result is returned
    // even then, and callers check it with ASSERT_EQ before they look at the fields.
    int Run(NewGameDialog& dialog)
    {
        m_ui.SetDriver(&m_driver);
        const int result = dialog.DoModal();
        for (const std::string& problem : m_driver.Problems())
            ADD_FAILURE() << problem;
        return result;
    }
};

TEST_F(NewGameDialogTest, OkStoresTheChoicesAndHandsThemToTheCaller)
{
    NewGameDialog dialog(m_ui);
    std::string shownKomi, shownLevel;
    // Queued before any other step, so both strings hold what the dialog shows on opening.
    m_driver.Inspect([&](wxDialog& d) {
        shownKomi = ShownText(d, 1051);
        shownLevel = ShownText(d, 1056);
    });
    // The size is picked before the level, and the last click, on 1, is OK. The clicks on 1050 and
    // 1062 toggle the two check boxes whose options are compared with their defaults below.
    m_driver.Pick(1043, 1).Pick(1061, 3).Type(1040, "Alice").Type(1058, "Bob").Pick(1056, 1).Click(1050).Click(1062).Click(1);
    ASSERT_EQ(Run(dialog), 1);
    EXPECT_EQ(shownKomi, "6.5");
    EXPECT_EQ(shownLevel, "Casual (30 min + 20 / 5 min)");

    EXPECT_EQ(dialog.mode, 1);
    EXPECT_EQ(dialog.emptyBoard, 0);
    EXPECT_EQ(dialog.boardSize, 13);
    EXPECT_EQ(dialog.rulesIndex, 3);
    EXPECT_EQ(U8(dialog.blackName), "Alice");
    EXPECT_EQ(U8(dialog.whiteName), "Bob");
    EXPECT_EQ(dialog.timeLevel, 1);
    // The list opened with level 1 as 30 minutes and 20 stones in 5 minutes. After the size became
    // 13 the same level gives 10 minutes and 25 stones in 5, so the times come from the table of
    // the size picked.
    EXPECT_EQ(dialog.blackTime.mainMinutes, 10);
    EXPECT_EQ(dialog.blackTime.overtimeStones, 25);
    EXPECT_EQ(dialog.whiteTime.overtimeMinutes, 5);
    EXPECT_EQ(dialog.komi, 6.5);

    EXPECT_EQ(U8(GetStringOption(Opt::BlackPlayer)), "Alice");
    EXPECT_EQ(U8(GetStringOption(Opt::WhitePlayer)), "Bob");
    EXPECT_EQ(GetOption(Opt::TimeSpeed), 1);
    EXPECT_EQ(GetOption(Opt::BoardSize), 13);
    EXPECT_EQ(U8(GetStringOption(Opt::Rules)), U8(dialog.rulesText));
    EXPECT_EQ(GetOption(Opt::PlayGame), 1);
    // These two options hold the opposite of their fields: a field of 0 is stored as 1. The
    // comparison goes through the field, so it would also hold with untouched boxes; the two
    // checks against the defaults prove that the clicks had an effect.
    EXPECT_EQ(GetOption(Opt::ComputerTimeOnly), dialog.keepTimeForHuman == 0 ? 1 : 0);
    EXPECT_EQ(GetOption(Opt::AddGameToColl), dialog.newFile == 0 ? 1 : 0);
    EXPECT_NE(GetOption(Opt::ComputerTimeOnly), GetOptionDefault(Opt::ComputerTimeOnly)) << "the check was toggled";
    EXPECT_NE(GetOption(Opt::AddGameToColl), GetOptionDefault(Opt::AddGameToColl)) << "the check was toggled";

    // The next dialog opens with what was stored; Cancel stores nothing.
    NewGameDialog again(m_ui);
    // The second dialog gets a driver of its own, set on m_ui directly, because Run would hand
    // over m_driver.
    DialogDriver second;
    std::string size, black;
    second.Inspect([&](wxDialog& d) {
        size = ShownText(d, 1043);
        black = ShownText(d, 1040);
    }).Type(1040, "Carol").Pick(1043, 2).Click(2);
    m_ui.SetDriver(&second);
    EXPECT_EQ(again.DoModal(), 2);
    EXPECT_EQ(size, "13 x 13");
    EXPECT_EQ(black, "Alice");
    // "Carol" and the third size were entered before Cancel, yet the name and size stored by the
    // first dialog remain.
    EXPECT_EQ(U8(GetStringOption(Opt::BlackPlayer)), "Alice");
    EXPECT_EQ(GetOption(Opt::BoardSize), 13);
}

TEST_F(NewGameDialogTest, AnEmptyBoardKeepsOnlySizeRulesAndFileUsable)
{
    NewGameDialog dialog(m_ui);
    std::vector<int> usable, unusable;
    // Controls that must stay usable with an empty board. 1045 and 1053 are the two choices of
    // mode themselves; greying 1053 would leave no way back to playing.
    const int board[] = {1043, 1061, 1062, 1045, 1053};
    const int play[] = {1054, 1057, 1047, 1055, 1041, 1059, 1052, 1040, 1058, 1056, 1050, 1049, 1046, 1051};
    // The offending ids are collected here and judged after the dialog has closed, so a failure
    // can name the first wrong control.
    m_driver.Click(1045).Inspect([&](wxDialog& d) {
        for (int id : board)
            if (!IsUsable(d, id))
                unusable.push_back(id);
        for (int id : play)
            if (IsUsable(d, id))
                usable.push_back(id);
    }).Pick(1043, 0).Click(1);
    ASSERT_EQ(Run(dialog), 1);
    EXPECT_TRUE(unusable.empty()) << "first disabled: " << (unusable.empty() ? 0 : unusable[0]);
    EXPECT_TRUE(usable.empty()) << "first enabled: " << (usable.empty() ? 0 : usable[0]);
    EXPECT_EQ(dialog.emptyBoard, 1);
    EXPECT_EQ(dialog.boardSize, 9);
    EXPECT_EQ(GetOption(Opt::PlayGame), 0);

    // Play game enables them again.
    NewGameDialog again(m_ui);
    DialogDriver second;
    bool enabledAgain = false;
    // PlayGame was just stored as 0, so this dialog starts from the empty board and the click on
    // 1053 has something to change. Two controls of the play list stand for the rest.
    second.Click(1053).Inspect([&](wxDialog& d) { enabledAgain = IsUsable(d, 1040) && IsUsable(d, 1049); }).Click(2);
    m_ui.SetDriver(&second);
    again.DoModal();
    EXPECT_TRUE(enabledAgain);
}

// The size typed or picked chooses the table of times the level list shows.
TEST_F(NewGameDialogTest, TheTimeListFollowsTheSize)
{
    // Sizes outside 2 to 19 are brought to the nearer end: 1 becomes 2 and 25 becomes 19. The
    // table of times follows the typed number, so 25 shows the 10 minute level. For "abc" the two
    // readings differ: the list shows the times of the smallest boards, while OK gives 19.
    const struct
    {
        const char* typed;
        const char* firstLevel;
        int size;  // on OK
    } cases[] = {
        {"11", "Lightning (5 min + 50 / 5 min)", 11},
        {"9", "Lightning (3 min + 50 / 5 min)", 9},
        {"1", "Lightning (3 min + 50 / 5 min)", 2},
        {"25", "Lightning (10 min + 50 / 5 min)", 19},
        {"abc", "Lightning (3 min + 50 / 5 min)", 19},  // reads as 0 while typed, as none on OK
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        NewGameDialog dialog(m_ui);
        DialogDriver driver;
        std::string first;
        int selected = -1;
        // The level is picked before the size is typed, because the test is about the selection
        // surviving when the list is filled again with other times.
        driver.Pick(1056, 4).Type(1043, c.typed).Inspect([&](wxDialog& d) {
            first = ListEntries(d, 1056).at(0);
            selected = ListSelection(d, 1056);
        }).Click(1);
        m_ui.SetDriver(&driver);
        // OK closes the dialog for each row, so a size out of range or unreadable is replaced, not
        // refused with a message.
        ASSERT_EQ(dialog.DoModal(), 1);
        EXPECT_EQ(first, c.firstLevel);
        EXPECT_EQ(selected, 4) << "the level chosen stays chosen";
        EXPECT_EQ(dialog.boardSize, c.size);
    }
    // Letters before the number are passed over, and a text with no number gives 19.
    EXPECT_EQ(BoardSizeOfText(WideString(u"size 11")), 11);
    EXPECT_EQ(BoardSizeOfText(WideString(u"")), 19);
}

TEST_F(NewGameDialogTest, KomiFollowsTheHandicap)
{
    NewGameDialog dialog(m_ui);
    std::vector<std::string> komi;
    double lastValid = 0;
    // Appends the komi shown at each call, so the vector compared below reads as the course of the
    // dialog.
    auto look = [&](wxDialog& d) { komi.push_back(ShownText(d, 1051)); };
    // Komi 7.5 gives way to 0.5 when a handicap of 2 is picked, stays 0.5 when 3 is typed, and
    // returns as 7.5 at handicap 0. LastValidKomi is read while the dialog is still open, which
    // shows that 7.5 is saved when the handicap comes in and not first on OK.
    m_driver.Type(1051, "7.5").Pick(1046, 2).Inspect(look).Inspect([&](wxDialog&) {
        lastValid = GetDoubleOption(Opt::LastValidKomi);
    }).Type(1046, "3").Inspect(look).Pick(1046, 0).Inspect(look).Click(1);
    ASSERT_EQ(Run(dialog), 1);
    EXPECT_EQ(komi, (std::vector<std::string>{"0.5", "0.5", "7.5"}));
    EXPECT_EQ(lastValid, 7.5);
    EXPECT_EQ(dialog.handicap, 0);
    EXPECT_EQ(GetDoubleOption(Opt::Komi), 7.5);

    // A komi of 0 is stored as komi but never as the last valid one.
    NewGameDialog zero(m_ui);
    DialogDriver driver;
    // Picking a handicap is the moment at which the typed komi would be saved as last valid. As 0
    // is not, the 7.5 left by the first dialog stays there, and it is what the handicap of 0
    // brings back and OK returns.
    driver.Type(1051, "0").Pick(1046, 2).Type(1046, "0").Click(1);
    m_ui.SetDriver(&driver);
    ASSERT_EQ(zero.DoModal(), 1);
    EXPECT_EQ(GetDoubleOption(Opt::LastValidKomi), 7.5);
    EXPECT_EQ(zero.komi, 7.5) << "back from the handicap, the last valid komi returns";
}

TEST_F(NewGameDialogTest, BadInputKeepsTheDialogOpen)
{
    // A number outside the range brings a message and a beep, a text that is no number just a
    // beep. "inf" and "nan" have rows of their own because common number readers accept them as
    // floating-point values.
    const struct
    {
        const char* what;
        int field;
        const char* typed;
        const char* message;  // "" for a beep alone
    } cases[] = {
        {"100 stones", 1046, "100", "Please enter a valid value (from 0 to 99)."},
        {"-1 stones", 1046, "-2", "Please enter a valid value (from 0 to 99)."},
        {"letters as stones", 1046, "two", ""},
        {"letters as komi", 1051, "six", ""},
        {"komi not finite", 1051, "inf", ""},
        {"komi nan", 1051, "nan", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new user interface for each row, so the counts of beeps and messages start from zero.
        DialogTestUserInterface ui;
        NewGameDialog dialog(ui);
        DialogDriver driver;
        wxWindow* focused = nullptr;
        // The Inspect is queued after OK, so it runs because the dialog stayed open, and it notes
        // which control has the focus after the refusal.
        driver.Type(c.field, c.typed).Click(1).Inspect([&](wxDialog& d) { focused = FocusWithin(d); });
        ui.SetDriver(&driver);
        // No step closes the dialog after the refused OK. The driver ends it when its steps run
        // out, which gives 2, the same result as Cancel, and LeftOpen tells the two apart.
        EXPECT_EQ(dialog.DoModal(), 2);
        EXPECT_TRUE(driver.LeftOpen());
        EXPECT_EQ(ui.Beeps().size(), 1u);
        if (*c.message) {
            ASSERT_EQ(ui.Messages().size(), 1u);
            EXPECT_EQ(U8(ui.Messages()[0].text), c.message);
        } else {
            EXPECT_TRUE(ui.Messages().empty());
        }
        EXPECT_TRUE(focused && focused->GetId() == c.field);
        EXPECT_EQ(GetOption(Opt::BoardSize), 19) << "nothing stored";
    }
    // 99 stones are allowed.
    NewGameDialog dialog(m_ui);
    // The upper end of the range, one below the refused 100.
    m_driver.Type(1046, "99").Click(1);
    ASSERT_EQ(Run(dialog), 1);
    EXPECT_EQ(GetOption(Opt::Handicap), 99);
}

// "..." opens the time dialog for the size shown; its OK puts the new times into the list.
TEST_F(NewGameDialogTest, TheTimeButtonStoresTimesThatTheListThenShows)
{
    NewGameDialog dialog(m_ui);
    DialogDriver timeDriver;
    int timeSize = 0;
    // The cast holds because this driver is set just while the time dialog opens. The 1 typed into
    // 1696 and the 10 typed into 1698 come out as 70 minutes of main time; 7 stones and 3 minutes
    // are the overtime.
    timeDriver.Inspect([&](wxDialog& d) { timeSize = static_cast<TimeDialog&>(d).boardSize; })
        .Click(1704).Type(1696, "1").Type(1698, "10").Type(1692, "7").Type(1690, "3").Click(1);
    std::string shown;
    int selected = -1;
    // The click on 1049 opens a second modal dialog inside the first, and that dialog is played by
    // whichever driver m_ui holds at that moment. So the driver is swapped in the step before the
    // click and put back in the step after it.
    m_driver.Type(1043, "12").Inspect([&](wxDialog&) { m_ui.SetDriver(&timeDriver); }).Click(1049).Inspect([&](wxDialog& d) {
        m_ui.SetDriver(&m_driver);
        selected = ListSelection(d, 1056);
        shown = ListEntries(d, 1056).at(3);
    }).Click(1);
    ASSERT_EQ(Run(dialog), 1);
    // Run reports the problems of m_driver alone, so those of the nested dialog's driver are added
    // here.
    for (const std::string& problem : timeDriver.Problems())
        ADD_FAILURE() << problem;
    EXPECT_EQ(timeSize, 12);
    EXPECT_EQ(selected, 3);
    EXPECT_EQ(shown, "Normal (70 min + 7 / 3 min)");
    EXPECT_EQ(dialog.timeLevel, 3);
    EXPECT_EQ(dialog.blackTime.mainMinutes, 70);
    // The times typed for size 12 are stored under the option for size 13, as main minutes, stones
    // and overtime minutes with tabs between them.
    EXPECT_EQ(U8(GetStringOption(GetTimeOptionIndex(3, 13))), "70\t7\t3");
}

} // namespace
