// The Reset page under a display: the file association written into the scratch data folder
// (or refused where it cannot be written) and the reset of every setting, asked first and
// never written over by the pages at OK; the Engine page's outside-engines button.

#include "OptionsTestSupport.h"

#include "dialogs/OptionsPropertySheet.h"
#include "foundation/Options.h"

#include <filesystem>
#include <fstream>

namespace {

class OptionsResetPageTest : public OptionsDialogTest
{
protected:
    // Opens the sheet at the Reset page, lets the driver play its queued steps and returns
    // ShowOptionsSheet's result, true for a close with OK. Driver problems become test failures
    // here, so callers need not check them.
    bool RunResetPage(DialogDriver& driver)
    {
        SetOption(Opt::ActiveOptionsTab, OptionsPropertySheet::ResetPage);
        m_ui.SetDriver(&driver);
        const bool ok = ShowOptionsSheet(m_ui);
        for (const std::string& problem : driver.Problems())
            ADD_FAILURE() << problem;
        return ok;
    }
};

TEST_F(OptionsResetPageTest, AssociateWritesTheDesktopEntryAndMimePackageOrSaysItFailed)
{
    // Copied into a string because the unwritable case changes the variable and the loop puts this
    // value back afterwards.
    const std::string data = std::getenv("XDG_DATA_HOME");
    struct Case
    {
        const char* what;
        bool uncheckBoth;
        bool writable;
    };
    const Case cases[] = {{"both families", false, true}, {"sgf family only", true, true}, {"unwritable", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Leftovers of the case before would satisfy the file checks below.
        std::filesystem::remove_all(data + "/applications");
        std::filesystem::remove_all(data + "/mime");
        // A data folder below a plain file can be made by nobody, whatever the user's rights.
        const std::string blocker = m_options.Folder() + "/blocker";
        if (!c.writable) {
            std::ofstream(blocker) << "file";
            setenv("XDG_DATA_HOME", (blocker + "/data").c_str(), 1);
        }
        m_ui.ClearMessages();
        DialogDriver driver;
        bool checkedAtOpen = false;
        // The steps run in the order queued, so this sees both boxes before any click changes
        // them.
        driver.Inspect([&](wxDialog& dialog) {
            auto* go = dynamic_cast<wxCheckBox*>(dialog.FindWindow(1141));
            auto* ugf = dynamic_cast<wxCheckBox*>(dialog.FindWindow(1144));
            checkedAtOpen = go && ugf && go->GetValue() && ugf->GetValue();
        });
        // The clicks toggle boxes that start checked, leaving both off.
        if (c.uncheckBoth)
            driver.Click(1141).Click(1144);
        driver.Click(1140).Click(2);
        RunResetPage(driver);
        // Restored before the assertions, since a failing ASSERT_EQ leaves the test at once and
        // would keep the blocked folder for later tests.
        setenv("XDG_DATA_HOME", data.c_str(), 1);
        EXPECT_TRUE(checkedAtOpen);
        ASSERT_EQ(m_ui.Messages().size(), 1u);
        EXPECT_EQ(U8(m_ui.Messages()[0].text), U8(WideString(c.writable ? 525 : 500)));
        if (!c.writable)
            continue;
        std::ifstream package(data + "/mime/packages/mivorel.xml");
        std::stringstream text;
        text << package.rdbuf();
        EXPECT_NE(text.str().find("*.sgf"), std::string::npos);
        // Both sides are booleans: with the boxes unchecked the pattern must be missing, otherwise
        // present. The *.sgf pattern above is expected either way.
        EXPECT_EQ(text.str().find("*.ugf") != std::string::npos, !c.uncheckBoth);
        // The closing quote keeps a longer pattern beginning with *.go from counting as a match.
        EXPECT_EQ(text.str().find("*.go\"") != std::string::npos, !c.uncheckBoth);
        EXPECT_TRUE(std::filesystem::exists(data + "/applications/mivorel.desktop"));
    }
}

TEST_F(OptionsResetPageTest, RestoreFactoryDefaultsAsksFirstAndOkThenWritesNoPage)
{
    struct Case
    {
        const char* what;
        int answer;
        int closeWith;
        bool reset;
    };
    // Declined closes with OK and must keep both settings after one message; the other two accept,
    // so question 599 is followed by message 524, and the reset stands even when the sheet is then
    // cancelled.
    const Case cases[] = {{"declined", MsgBox::No, 1, false}, {"then OK", MsgBox::Yes, 1, true}, {"then Cancel", MsgBox::Yes, 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set anew in each round, because an accepted reset clears both: board-on-left must go
        // from 1 to 0 and the engine text to empty.
        SetOption(Opt::BoardOnLeft, 1);
        SetStringOption(Opt::GTPEngine3, WideString(u"Mine\tmine --mode gtp"));
        SetOption(Opt::ActiveOptionsTab, OptionsPropertySheet::ViewPage);
        m_ui.ClearMessages();
        m_ui.QueueAnswer(c.answer);
        DialogDriver driver;
        // The View page is shown (and holds board-on-left) before the reset.
        driver.Inspect([](wxDialog& dialog) { ShowPageOf(dialog, OptionsPropertySheet::ResetPage); })
            .Click(1145)
            .Click(c.closeWith);
        m_ui.SetDriver(&driver);
        EXPECT_EQ(ShowOptionsSheet(m_ui), c.closeWith == 1);
        std::vector<std::string> texts;
        for (const auto& message : m_ui.Messages())
            texts.push_back(U8(message.text));
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts[0], U8(WideString(599)));
        EXPECT_EQ(texts.size(), c.reset ? 2u : 1u);
        EXPECT_EQ(GetOption(Opt::BoardOnLeft), c.reset ? 0 : 1);
        EXPECT_EQ(GetStringOption(Opt::GTPEngine3).IsEmpty(), c.reset);
        if (c.reset) {
            EXPECT_EQ(texts[1], U8(WideString(524)));
        }
    }
}

} // namespace
