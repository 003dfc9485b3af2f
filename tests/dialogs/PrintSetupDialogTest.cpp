// The print setup dialog: the size choice follows the typed number, the board's measures
// follow the size, the size fields are enabled only for a fixed size, the point size is checked
// against 10 to 10000, and only OK writes options 71 to 73.

#include "SettingsDialogsSupport.h"

#include "dialogs/PrintSetupDialog.h"
#include "foundation/Options.h"

#include <wx/radiobut.h>

namespace {

const int kSizeRadios[] = {1663, 1665, 1666, 1676, 1677, 1667};

class PrintSetupDialogTest : public SettingsDialogTest
{
protected:
    // The index of the size choice shown; -1 for none.
    static int ShownChoice(wxDialog& dialog)
    {
        for (int i = 0; i < 6; ++i)
            if (auto* radio = dynamic_cast<wxRadioButton*>(FindWindowIn(dialog, kSizeRadios[i])); radio && radio->GetValue())
                return i;
        return -1;
    }
};

// The tests of the fixture whose pictures are read from the screen and checked: another
// test's window would be in the picture, so they run alone on the display (scripts/run-tests).
class PrintSetupDialogScreenTest : public PrintSetupDialogTest
{
};

// A 19 x 19 board at 400 twips a point measures 5.27778 inches and 13.4039 cm.
TEST_F(PrintSetupDialogScreenTest, TypedSizesChooseTheirPresetAndMeasureTheBoardAsOneTable)
{
    const int medium = GetOption(Opt::PrintSizeMedium);
    const struct
    {
        std::string typed;
        int choice;
        const char* inches;
        const char* centimeters;
    } cases[] = {
        {"400", 5, "5.27778", "13.4039"},
        {std::to_string(medium), 2, nullptr, nullptr},
        {std::to_string(GetOption(Opt::PrintSizeTiny)), 4, nullptr, nullptr},
        {std::to_string(medium + 1), 5, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        QueuedDialogsUi ui;
        ui.OpenSgf("(;GM[1]FF[4]SZ[19];B[dd])");
        OptionsTabPrint dialog(ui);
        DialogDriver driver;
        int choice = -1;
        std::string inches, centimeters;
        driver.Type(1672, c.typed).Inspect([&](wxDialog& d) {
            choice = ShownChoice(d);
            inches = TextOf(d, 1670);
            centimeters = TextOf(d, 1668);
        });
        if (c.inches)
            driver.Shoot("print-setup");
        driver.Click(1);
        EXPECT_EQ(Run(ui, dialog, driver), 1);
        EXPECT_EQ(choice, c.choice);
        if (c.inches) {
            EXPECT_EQ(inches, c.inches);
            EXPECT_EQ(centimeters, c.centimeters);
        }
        EXPECT_EQ(GetOption(Opt::PrintFixedSize), 1);
        EXPECT_EQ(GetOption(Opt::PrintSize), std::stoi(c.typed));
    }
}

// Full page greys the size fields and keeps option 73's size in them; Other shows that size
// again with the fields enabled; a preset shows its own size.
TEST_F(PrintSetupDialogTest, SizeChoicesAndTheFieldsTheyEnable)
{
    QueuedDialogsUi ui;
    SetOption(Opt::PrintFixedSize, 1);
    SetOption(Opt::PrintSize, 777);
    OptionsTabPrint dialog(ui);
    DialogDriver driver;
    struct Seen
    {
        bool enabled;
        std::string size;
    };
    std::vector<Seen> seen;
    auto look = [&](wxDialog& d) {
        seen.push_back({IsEnabledIn(d, 1672) && IsEnabledIn(d, 1670) && IsEnabledIn(d, 1674), TextOf(d, 1672)});
    };
    driver.Inspect(look).Click(1663).Inspect(look).Click(1667).Inspect(look).Click(1665).Inspect(look).Click(1663).Click(1);
    EXPECT_EQ(Run(ui, dialog, driver), 1);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_TRUE(seen[0].enabled);
    EXPECT_EQ(seen[0].size, "777");
    EXPECT_FALSE(seen[1].enabled);
    EXPECT_EQ(seen[1].size, "777");
    EXPECT_TRUE(seen[2].enabled);
    EXPECT_EQ(seen[2].size, "777");
    EXPECT_EQ(seen[3].size, std::to_string(GetOption(Opt::PrintSizeLarge)));
    EXPECT_EQ(GetOption(Opt::PrintFixedSize), 0);
    EXPECT_EQ(GetOption(Opt::PrintSize), 777) << "full page takes the stored size, not the preset shown before";
}

TEST_F(PrintSetupDialogTest, PointSizesAreCheckedOnOkAsOneTable)
{
    const struct
    {
        const char* typed;
        bool closes;
        bool message;
    } cases[] = {
        {"9", false, true}, {"10", true, false}, {"10000", true, false}, {"10001", false, true},
        {"5", false, true}, {"-400", false, true}, {"big", false, false},
    };
    int stored = GetOption(Opt::PrintSize);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        QueuedDialogsUi ui;
        OptionsTabPrint dialog(ui);
        DialogDriver driver;
        driver.Click(1667).Type(1672, c.typed).Click(1);
        EXPECT_EQ(Run(ui, dialog, driver), c.closes ? 1 : 2);
        EXPECT_EQ(ui.Messages().size(), c.message ? 1u : 0u);
        if (c.message && !ui.Messages().empty()) {
            EXPECT_EQ(Utf8Of(ui.Messages()[0].text), "Please enter a valid value (from 10 to 10000).");
        }
        if (c.closes)
            stored = std::atoi(c.typed);
        EXPECT_EQ(GetOption(Opt::PrintSize), stored);
    }
}

// Cancel after typing a size and choosing the gray board writes nothing; Defaults shows the
// registered settings.
TEST_F(PrintSetupDialogTest, CancelWritesNothingAndDefaultsShowTheRegisteredSettings)
{
    SetOption(Opt::PrintGrayBoard, 0);
    SetOption(Opt::PrintFixedSize, 1);
    SetOption(Opt::PrintSize, 1234);
    QueuedDialogsUi ui;
    OptionsTabPrint dialog(ui);
    DialogDriver driver;
    int choice = -1;
    bool gray = false;
    std::string size;
    // A click on Defaults takes the focus from the size field.
    driver.Click(1664).Type(1672, "2000").Inspect([](wxDialog& d) { FindWindowIn(d, 1662)->SetFocus(); }).Click(1662).Inspect([&](wxDialog& d) {
        choice = ShownChoice(d);
        auto* radio = dynamic_cast<wxRadioButton*>(FindWindowIn(d, 1664));
        gray = radio && radio->GetValue();
        size = TextOf(d, 1672);
    }).Click(2);
    EXPECT_EQ(Run(ui, dialog, driver), 2);
    EXPECT_EQ(choice, GetOptionDefault(Opt::PrintFixedSize) != 0 ? 5 : 0);
    EXPECT_EQ(gray, GetOptionDefault(Opt::PrintGrayBoard) != 0);
    EXPECT_EQ(size, std::to_string(GetOptionDefault(Opt::PrintSize)));
    EXPECT_EQ(GetOption(Opt::PrintGrayBoard), 0);
    EXPECT_EQ(GetOption(Opt::PrintFixedSize), 1);
    EXPECT_EQ(GetOption(Opt::PrintSize), 1234);
}

} // namespace
