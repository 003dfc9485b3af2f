// The time dialogs under a display: the time control shown and stored per size and speed, a
// speed change dropping what was typed, the ranges of all three dialogs, and the time left
// handed back to the caller.

#include "DialogDriver.h"
#include "GameDialogsTestSupport.h"
#include "TestOptions.h"
#include "WindowTestSupport.h"

#include "dialogs/TimeDialog.h"
#include "foundation/Options.h"

namespace {

// Drives the three time dialogs with typed values and clicks, then compares what they show, hand
// back and store. The time control dialog keeps one option record per board size and speed level,
// found through GetTimeOptionIndex, so its tests look at the records that should change and at
// neighbours that should not. The other two dialogs are checked through their public fields.
// Bounds for all three are held in one table, whose cases write to the same options and therefore
// reset the record they use first.
class TimeDialogTest : public WindowTest
{
protected:
    TestOptions m_options;
};

// Reads the fields in the order hours, minutes, then the second and third numbers of the stored
// record. The record itself keeps hours and minutes as one total, so four texts here stand for
// three stored numbers.
std::vector<std::string> ShownTimes(wxDialog& d)
{
    return {ShownText(d, 1696), ShownText(d, 1698), ShownText(d, 1692), ShownText(d, 1690)};
}

TEST_F(TimeDialogTest, ShowsAndStoresTheRecordOfTheSpeedShownOnOk)
{
    DialogTestUserInterface ui;
    TimeDialog dialog(ui, 13, 2);
    DialogDriver driver;
    std::vector<std::string> opened, afterSwitch;
    // The 90 is typed at level 2 and the switch to level 3 follows without OK. The second Inspect
    // must show level 3's own minutes, and the 90 typed after it belongs to level 3.
    driver.Inspect([&](wxDialog& d) { opened = ShownTimes(d); })
        .Type(1698, "90")
        .Click(1704)
        .Inspect([&](wxDialog& d) { afterSwitch = ShownTimes(d); })
        .Type(1698, "90")
        .Type(1696, "0")
        .Click(1);
    ui.SetDriver(&driver);
    ASSERT_EQ(dialog.DoModal(), 1);
    EXPECT_EQ(opened, (std::vector<std::string>{"0", "15", "20", "5"}));
    EXPECT_EQ(afterSwitch, (std::vector<std::string>{"0", "22", "15", "5"})) << "level 3's record, the 90 dropped";
    EXPECT_EQ(dialog.level, 3);
    EXPECT_TRUE(IsDefaultOption(GetTimeOptionIndex(2, 13))) << "nothing stored for level 2";
    // 0 hours and 90 minutes are stored as 0 * 60 + 90 = 90, followed by the two fields that were
    // not touched.
    EXPECT_EQ(U8(GetStringOption(GetTimeOptionIndex(3, 13))), "90\t15\t5");
    EXPECT_TRUE(IsDefaultOption(GetTimeOptionIndex(3, 19))) << "other sizes untouched";

    // 90 minutes come back as 1 hour 30; Cancel stores nothing.
    TimeDialog again(ui, 12, 3);
    // This dialog is opened for size 12, yet it is expected to show the record stored under size
    // 13: both sizes share one. The total of 90 splits into 90 / 60 = 1 hour and a remainder of 30
    // minutes.
    DialogDriver second;
    std::vector<std::string> reopened;
    second.Inspect([&](wxDialog& d) { reopened = ShownTimes(d); }).Type(1698, "5").Click(2);
    ui.SetDriver(&second);
    EXPECT_EQ(again.DoModal(), 2);
    EXPECT_EQ(reopened, (std::vector<std::string>{"1", "30", "15", "5"}));
    EXPECT_EQ(U8(GetStringOption(GetTimeOptionIndex(3, 13))), "90\t15\t5");
}

// Each dialog's fields below, at and above their bounds, and letters.
TEST_F(TimeDialogTest, EveryRangeAsOneTable)
{
    enum Which { Limit, Left, Add };
    const struct
    {
        Which dialog;
        int field;
        // An empty field acts as 0: it is taken for the hours, whose range starts at 0, and
        // refused with the range message for 2062, whose range starts at 1. Text that is no
        // number, or has too many digits like 99999999999, gets the beep without a message.
        const char* typed;
        const char* message;  // "" for none; nullptr when the dialog closes
    } cases[] = {
        {Limit, 1696, "99", nullptr},
        {Limit, 1696, "100", "Please enter a valid value (from 0 to 99)."},
        {Limit, 1696, "-1", "Please enter a valid value (from 0 to 99)."},
        {Limit, 1698, "120", nullptr},
        {Limit, 1698, "121", "Please enter a valid value (from 0 to 120)."},
        {Limit, 1692, "100", nullptr},
        {Limit, 1692, "101", "Please enter a valid value (from 0 to 100)."},
        {Limit, 1690, "121", "Please enter a valid value (from 0 to 120)."},
        {Limit, 1690, "5 min", ""},
        {Limit, 1696, "", nullptr},
        {Left, 1729, "100", "Please enter a valid value (from 0 to 99)."},
        {Left, 1732, "121", "Please enter a valid value (from 0 to 120)."},
        {Left, 1735, "120", nullptr},
        {Left, 1737, "121", "Please enter a valid value (from 0 to 120)."},
        {Left, 1731, "-1", "Please enter a valid value (from 0 to 99)."},
        {Left, 1723, "101", "Please enter a valid value (from 0 to 100)."},
        {Left, 1721, "x", ""},
        {Add, 2062, "1", nullptr},
        {Add, 2062, "1000", nullptr},
        {Add, 2062, "0", "Please enter a valid value (from 1 to 1000)."},
        {Add, 2062, "1001", "Please enter a valid value (from 1 to 1000)."},
        {Add, 2062, "-5", "Please enter a valid value (from 1 to 1000)."},
        {Add, 2062, "", "Please enter a valid value (from 1 to 1000)."},
        {Add, 2062, "99999999999", ""},
        {Add, 2062, "two", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.field) + " \"" + c.typed + "\"");
        // Each case starts from the stored defaults.
        WideString defaultTime;
        GetOptionDefaultText(GetTimeOptionIndex(0, 19), defaultTime);
        // The fixture's options last for the whole test, so an accepted case such as 99 hours
        // would otherwise be what the next case opens with.
        SetOptionFromText(GetTimeOptionIndex(0, 19), defaultTime);
        DialogTestUserInterface ui;
        std::unique_ptr<MivorelDialogBase> dialog;
        if (c.dialog == Limit)
            dialog = std::make_unique<TimeDialog>(ui, 19, 0);
        else if (c.dialog == Left)
            dialog = std::make_unique<TimeLeftDialog>(ui);
        else
            dialog = std::make_unique<AddTimeDialog>(ui, 2);
        DialogDriver driver;
        wxWindow* focused = nullptr;
        // The focus is read after the click on OK, while a refusing dialog is still open. It must
        // be back in the field that was refused.
        driver.Type(c.field, c.typed).Click(1).Inspect([&](wxDialog& d) { focused = FocusWithin(d); });
        ui.SetDriver(&driver);
        const int result = dialog->DoModal();
        if (!c.message) {
            EXPECT_EQ(result, 1);
            EXPECT_TRUE(ui.Beeps().empty());
            continue;
        }
        EXPECT_EQ(result, 2);
        // The result 2 is also what Cancel gives. LeftOpen shows that the dialog was still open
        // when the driver's steps ran out, so the entry was really refused.
        EXPECT_TRUE(driver.LeftOpen());
        EXPECT_EQ(ui.Beeps().size(), 1u);
        EXPECT_TRUE(focused && focused->GetId() == c.field);
        if (*c.message) {
            ASSERT_EQ(ui.Messages().size(), 1u);
            EXPECT_EQ(U8(ui.Messages()[0].text), c.message);
        } else {
            EXPECT_TRUE(ui.Messages().empty());
        }
    }
    // Every TimeDialog in the table was opened at level 0, so the records of the other levels must
    // still be at their defaults.
    for (int level = 1; level <= 4; ++level)
        EXPECT_TRUE(IsDefaultOption(GetTimeOptionIndex(level, 19))) << "only the level shown is stored";
}

// A bad entry stops a speed change: the speed shown and what was typed stay.
TEST_F(TimeDialogTest, ABadEntryKeepsTheSpeedShown)
{
    DialogTestUserInterface ui;
    TimeDialog dialog(ui, 9, 1);
    DialogDriver driver;
    std::string minutes;
    // 500 is above the limit of 120, so the click on another speed must change nothing. The 7
    // typed next then goes to level 1, and OK stores it there with that level's other two numbers,
    // 25 and 5.
    driver.Type(1698, "500").Click(1705).Inspect([&](wxDialog& d) { minutes = ShownText(d, 1698); }).Type(1698, "7").Click(1);
    ui.SetDriver(&driver);
    ASSERT_EQ(dialog.DoModal(), 1);
    EXPECT_EQ(minutes, "500");
    EXPECT_EQ(dialog.level, 1);
    EXPECT_EQ(U8(GetStringOption(GetTimeOptionIndex(1, 9))), "7\t25\t5");
    EXPECT_TRUE(IsDefaultOption(GetTimeOptionIndex(4, 9)));
}

TEST_F(TimeDialogTest, TimeLeftAndAddTimeHandBackWhatWasEntered)
{
    DialogTestUserInterface ui;
    TimeLeftDialog left(ui);
    left.blackHours = 1;
    left.blackMinutes = 2;
    left.blackSeconds = 5;
    left.overtimeMoves = 25;
    left.overtimeMinutes = 10;
    DialogDriver driver;
    std::vector<std::string> shown;
    driver.Inspect([&](wxDialog& d) {
        // Black's hours, minutes and seconds come first, then White's, then the overtime moves and
        // minutes. White's fields were not set and are expected as 0.
        for (int id : {1729, 1732, 1735, 1731, 1734, 1737, 1723, 1721})
            shown.push_back(ShownText(d, id));
    }).Type(1734, "2").Type(1737, "120").Click(1);
    ui.SetDriver(&driver);
    ASSERT_EQ(left.DoModal(), 1);
    EXPECT_EQ(shown, (std::vector<std::string>{"1", "2", "5", "0", "0", "0", "25", "10"}));
    EXPECT_EQ(left.whiteMinutes, 2);
    // 120 seconds come back as 120 and are not carried into the minutes, which stay at the 2 that
    // was typed.
    EXPECT_EQ(left.whiteSeconds, 120);
    EXPECT_EQ(left.blackHours, 1);

    // The caller passes the option's value in. OK without typing must hand the same number back,
    // here the default of 2.
    AddTimeDialog add(ui, GetOption(Opt::ServerAddTime));
    DialogDriver addDriver;
    std::string offered;
    addDriver.Inspect([&](wxDialog& d) { offered = ShownText(d, 2062); }).Click(1);
    ui.SetDriver(&addDriver);
    ASSERT_EQ(add.DoModal(), 1);
    EXPECT_EQ(offered, "2");
    EXPECT_EQ(add.minutes, 2);
}

} // namespace
