// The update check against a local web server ("Check Now" on the Updates page and the
// automatic check), the update dialog's "Settings..." button, and the More Options list and
// its OK.

#include "OptionsTestSupport.h"

#include "dialogs/AutoUpdateDialog.h"
#include "dialogs/OptionsPropertySheet.h"
#include "foundation/Clock.h"
#include "foundation/Options.h"
#include "net/HttpRequest.h"
#include "resources/ProgramVersion.h"
#include "tests/support/Utf8Text.h"

#include <wx/combobox.h>
#include <wx/textctrl.h>

#include <strings.h>

namespace {

// The version just after the program's (delta 1) or just before it (delta -1).
std::string VersionBeside(int delta)
{
    WideString text(NarrowString(ProgramVersionText()), 65001);
    int version[4] = {};
    EXPECT_TRUE(ReadVersionText(text, version));
    int last = 3;
    if (delta < 0) {
        // The last number that is not 0 goes down; the ones after it go up to 999.
        while (last > 0 && version[last] == 0)
            version[last--] = 999;
    }
    version[last] += delta;
    return std::to_string(version[0]) + "." + std::to_string(version[1]) + "." + std::to_string(version[2]) + "." +
           std::to_string(version[3]);
}

class UpdateCheckTest : public OptionsDialogTest
{
};

// The tests of the fixture whose pictures are read from the screen and checked: another
// test's window would be in the picture, so they run alone on the display (scripts/run-tests).
class UpdateCheckScreenTest : public UpdateCheckTest
{
};

TEST_F(UpdateCheckScreenTest, CheckNowShowsTheUpdateDialogTheUpToDateMessageOrTheFailure)
{
    struct Case
    {
        const char* what;
        bool server;
        std::string body;
        int message;  // 0: the update dialog opens
    };
    const Case cases[] = {
        {"newer", true, VersionBeside(1) + "\n", 0},
        {"same", true, std::string(ProgramVersionText()) + "\n", 588},
        {"older", true, VersionBeside(-1), 588},
        {"not a version", true, "7", 595},
        {"a page that starts with a version", true, VersionBeside(1) + "<html><body>Not here</body></html>", 595},
        {"no server", false, "", 595},
        {"a build that names no version file", false, "", 5956},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<VersionFileServer> server;
        if (c.server) {
            server = std::make_unique<VersionFileServer>(c.body);
            m_ui.versionUrl = server->Url();
        } else {
            // A build names a server that does not answer, or no version file at all.
            m_ui.versionUrl = c.message == 595
                                  ? "http://127.0.0.1:" + std::to_string(ClosedLoopbackPort()) + "/version.txt"
                                  : std::string();
        }
        SetOption(Opt::UpdateCheckLast, 5);
        SetOption(Opt::ActiveOptionsTab, OptionsPropertySheet::UpdatesPage);
        m_ui.ClearMessages();
        DialogDriver sheetDriver;
        DialogDriver updateDriver;
        bool settingsShown = true;
        std::string shownVersion;
        updateDriver.Inspect([&](wxDialog& dialog) {
            settingsShown = dialog.FindWindow(2514)->IsShown();
            shownVersion = dialog.FindWindow(2518)->GetLabel().utf8_string();
        }).Shoot("update-available").Click(1);
        sheetDriver.Inspect([&](wxDialog&) { m_ui.SetDriver(&updateDriver); })
            .Click(2099)
            .Inspect([&](wxDialog&) { m_ui.SetDriver(&sheetDriver); })
            .Click(2);
        m_ui.SetDriver(&sheetDriver);
        ShowOptionsSheet(m_ui);
        for (const std::string& problem : sheetDriver.Problems())
            ADD_FAILURE() << problem;
        EXPECT_EQ(GetOption(Opt::UpdateCheckLast), c.message == 595 || c.message == 5956 ? 5 : GetDayNumber()) << "a failed check changes nothing";
        if (c.message == 0) {
            EXPECT_TRUE(m_ui.Messages().empty());
            EXPECT_FALSE(settingsShown) << "the sheet is open already";
            EXPECT_EQ(shownVersion, VersionBeside(1));
            for (const std::string& problem : updateDriver.Problems())
                ADD_FAILURE() << problem;
        } else {
            EXPECT_EQ(m_ui.MessageIds(), std::vector<int>{c.message});
        }
    }
}

TEST_F(UpdateCheckTest, TheAutomaticCheckRunsWhenDueAndReportsOnlyANewerVersion)
{
    VersionFileServer server{std::string(ProgramVersionText())};
    auto fetch = [&](WideString& text, ProgressDialog*) {
        return SendHttpRequest(WideString(NarrowString(server.Url().c_str()), 65001), text);
    };
    SetOption(Opt::UpdateCheckDays, 7);
    SetOption(Opt::UpdateCheckAuto, 1);
    SetOption(Opt::UpdateCheckLast, GetDayNumber() - 6);
    EXPECT_EQ(CheckForUpdates(m_ui, true, false, true, fetch), UpdateCheckResult::NotDue);
    EXPECT_EQ(server.Requests(), 0);
    SetOption(Opt::UpdateCheckLast, GetDayNumber() - 7);
    EXPECT_EQ(CheckForUpdates(m_ui, true, false, true, fetch), UpdateCheckResult::UpToDate);
    EXPECT_EQ(server.Requests(), 1);
    EXPECT_EQ(GetOption(Opt::UpdateCheckLast), GetDayNumber());
    SetOption(Opt::UpdateCheckLast, 0);
    SetOption(Opt::UpdateCheckAuto, 0);
    EXPECT_EQ(CheckForUpdates(m_ui, true, false, true, fetch), UpdateCheckResult::NotDue);
    EXPECT_TRUE(m_ui.Messages().empty());
}

TEST_F(UpdateCheckTest, SettingsOpensTheSheetOnTheUpdatesPageAndTheDialogStays)
{
    SetOption(Opt::ActiveOptionsTab, OptionsPropertySheet::ViewPage);
    DialogDriver updateDriver;
    DialogDriver sheetDriver;
    int sheetPage = -1;
    bool stillOpen = false;
    sheetDriver.Inspect([&](wxDialog& dialog) { sheetPage = CurrentPageOf(dialog); })
        .Inspect([&](wxDialog&) { m_ui.SetDriver(&updateDriver); })
        .Click(2);
    updateDriver.Inspect([&](wxDialog&) { m_ui.SetDriver(&sheetDriver); })
        .Click(2514)
        .Inspect([&](wxDialog& dialog) { stillOpen = dialog.IsModal(); })
        .Click(1);
    m_ui.SetDriver(&updateDriver);
    AutoUpdateDialog dialog(m_ui, WideString(u"9.0"), true);
    EXPECT_EQ(dialog.DoModal(), 1);
    EXPECT_EQ(sheetPage, OptionsPropertySheet::UpdatesPage);
    EXPECT_TRUE(stillOpen);
    for (const std::string& problem : updateDriver.Problems())
        ADD_FAILURE() << problem;
    for (const std::string& problem : sheetDriver.Problems())
        ADD_FAILURE() << problem;
}

class MoreOptionsTest : public OptionsDialogTest
{
protected:
    std::vector<std::string> ListEntries(wxDialog& dialog)
    {
        std::vector<std::string> entries;
        auto* combo = dynamic_cast<wxComboBox*>(dialog.FindWindow(1265));
        for (unsigned i = 0; combo && i < combo->GetCount(); ++i)
            entries.push_back(combo->GetString(i).utf8_string());
        return entries;
    }
};

TEST_F(MoreOptionsTest, TheListHoldsTheOrdinaryOptionsSortedByKeyWithDefaultsInBrackets)
{
    SetOption(Opt::HoshiOn9x9, 7);
    DialogDriver driver;
    std::vector<std::string> entries;
    driver.Inspect([&](wxDialog& dialog) { entries = ListEntries(dialog); }).Click(2);
    m_ui.SetDriver(&driver);
    MoreOptionsDialog dialog(m_ui);
    EXPECT_EQ(dialog.DoModal(), 2);
    ASSERT_FALSE(entries.empty());
    std::vector<std::string> keys;
    for (const std::string& entry : entries)
        keys.push_back(entry.substr(0, entry.find(':')));
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end(), [](const std::string& a, const std::string& b) {
        return strcasecmp(a.c_str(), b.c_str()) < 0;
    }));
    auto listed = [&](const std::string& key) { return std::find(keys.begin(), keys.end(), key) != keys.end(); };
    for (const char* absent : {"CurrentDate", "MaxWidth", "ExecutablePathPlayer", "ShowGroups", "TacticsNodes"})
        EXPECT_FALSE(listed(absent)) << absent;
    EXPECT_TRUE(listed("ShowCoordSystem"));
    EXPECT_NE(std::find(entries.begin(), entries.end(), "HoshiOn9x9: 7 [5]"), entries.end());
    EXPECT_NE(std::find(entries.begin(), entries.end(), "HoshiOn13x13: 9"), entries.end());
}

TEST_F(MoreOptionsTest, OkSetsTheSelectedOptionOrRefusesAValueItCannotTake)
{
    // The position of HoshiOn9x9 in the sorted list.
    int index = -1;
    {
        DialogDriver driver;
        driver.Inspect([&](wxDialog& dialog) {
            const std::vector<std::string> entries = ListEntries(dialog);
            for (size_t i = 0; i < entries.size(); ++i)
                if (entries[i].rfind("HoshiOn9x9:", 0) == 0)
                    index = static_cast<int>(i);
        }).Click(2);
        m_ui.SetDriver(&driver);
        MoreOptionsDialog(m_ui).DoModal();
    }
    ASSERT_GE(index, 0);
    struct Case
    {
        const char* what;
        bool select;
        const char* value;
        bool closes;
        int stored;
    };
    const Case cases[] = {{"a number", true, "7", true, 7},
                          {"letters", true, "seven", false, 5},
                          {"no selection", false, "3", true, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetOption(Opt::HoshiOn9x9, 5);
        SetOption(Opt::MoreOptionsIndex, c.select ? 0 : 100000);
        m_ui.ClearMessages();
        const size_t beeps = m_ui.Beeps().size();
        DialogDriver driver;
        std::string shownValue;
        if (c.select)
            driver.Pick(1265, index).Inspect([&](wxDialog& dialog) {
                shownValue = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(1264))->GetValue().utf8_string();
            });
        driver.Type(1264, c.value).Click(1);
        m_ui.SetDriver(&driver);
        MoreOptionsDialog dialog(m_ui);
        const int result = dialog.DoModal();
        EXPECT_EQ(driver.LeftOpen(), !c.closes);
        EXPECT_EQ(result, c.closes ? 1 : 2);
        EXPECT_EQ(GetOption(Opt::HoshiOn9x9), c.stored);
        if (c.select) {
            EXPECT_EQ(shownValue, "5");
        }
        if (c.closes && c.select) {
            EXPECT_EQ(GetOption(Opt::MoreOptionsIndex), index);
        }
        EXPECT_EQ(m_ui.Beeps().size() - beeps, c.closes ? 0u : 1u);
    }
}

// A value outside the option's range, a number with letters after it or a text too long to
// keep is refused with a message that names the option and what it takes; nothing is stored.
TEST_F(MoreOptionsTest, ValuesOutsideTheOptionsRangeAreRefusedWithTheRangeNamed)
{
    std::vector<std::string> entries;
    {
        DialogDriver driver;
        driver.Inspect([&](wxDialog& dialog) { entries = ListEntries(dialog); }).Click(2);
        m_ui.SetDriver(&driver);
        MoreOptionsDialog(m_ui).DoModal();
    }
    auto indexOf = [&](const std::string& key) {
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].rfind(key + ":", 0) == 0)
                return static_cast<int>(i);
        return -1;
    };
    const std::string longText(MaxStoredOptionTextLength + 1, 'x');
    const struct
    {
        const char* key;
        int option;
        std::string value;
        const char* message; // empty: stored
    } cases[] = {
        {"GTPTimeout", Opt::GTPTimeout, "4294967296", "GTPTimeout takes a whole number from 1 to 3600000."},
        {"GTPTimeout", Opt::GTPTimeout, "-5", "GTPTimeout takes a whole number from 1 to 3600000."},
        {"GTPTimeout", Opt::GTPTimeout, "0", "GTPTimeout takes a whole number from 1 to 3600000."},
        {"GTPTimeout", Opt::GTPTimeout, "12abc", "GTPTimeout takes a whole number from 1 to 3600000."},
        {"GTPTimeout", Opt::GTPTimeout, " 12000 ", ""},
        {"MoyoValue", Opt::MoyoValue, "100000000", "MoyoValue takes a whole number from 0 to 1000."},
        {"HoshiOn9x9", Opt::HoshiOn9x9, "99999999999999999999999", "HoshiOn9x9 takes a whole number from 0 to 361."},
        {"FindString", Opt::FindString, longText, "FindString takes a text of at most 32767 characters."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key + (" " + c.value.substr(0, 30)));
        const int index = indexOf(c.key);
        ASSERT_GE(index, 0);
        WideString before;
        ASSERT_TRUE(GetOptionText(c.option, before));
        m_ui.ClearMessages();
        DialogDriver driver;
        driver.Pick(1265, index).Type(1264, c.value).Click(1);
        m_ui.SetDriver(&driver);
        MoreOptionsDialog dialog(m_ui);
        const int result = dialog.DoModal();
        for (const std::string& problem : driver.Problems())
            ADD_FAILURE() << problem;
        WideString after;
        ASSERT_TRUE(GetOptionText(c.option, after));
        if (*c.message == 0) {
            EXPECT_EQ(result, 1);
            EXPECT_EQ(U8(after), "12000");
            EXPECT_TRUE(m_ui.Messages().empty());
            continue;
        }
        EXPECT_EQ(result, 2) << "the dialog stays open";
        EXPECT_EQ(U8(after), U8(before));
        ASSERT_EQ(m_ui.Messages().size(), 1u) << "beeps " << m_ui.Beeps().size() << " result " << result << " value " << U8(after);
        EXPECT_EQ(U8(m_ui.Messages()[0].text), c.message);
    }
    SetOption(Opt::GTPTimeout, 5000);
}

} // namespace
