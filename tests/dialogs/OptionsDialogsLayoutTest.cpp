// The Options sheet's pages and the application dialogs laid out on the real toolkit: the
// shared layout check holds for each in English and under a pseudo-translation that makes
// every text half as long again, and each is pictured in both (dialog-options-<page>.png,
// dialog-about.png and so on in the build folder).

#include "AccessKeyCheck.h"
#include "DialogLayoutCheck.h"
#include "RealInputLock.h"
#include "OptionsTestSupport.h"

#include "dialogs/AboutDialog.h"
#include "dialogs/AutoUpdateDialog.h"
#include "dialogs/OptionsPropertySheet.h"
#include "foundation/Translation.h"
#include "ShippedLanguages.h"
#include "resources/DialogTemplates.h"

#include <filesystem>
#include <fstream>

#include <wx/bookctrl.h>

namespace {

// The dialog templates of these dialogs and pages.
constexpr int OptionsLayoutTemplates[] = {200, 220, 221, 222, 223, 226, 234, 235, 236, 250, 263, 277, 283, 284};

// Every text of those templates half as long again, as a German translation tends to be.
std::string WriteOptionsLongerTranslation()
{
    // The name is fixed and opening the stream empties an older file, so each call starts afresh.
    const std::string path = (std::filesystem::temp_directory_path() / "mivorel-options-longer.tmx").string();
    std::ofstream tmx(path);
    tmx << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<tmx version=\"1.4\">\n<body>\n";
    // A text of 10 characters becomes the text, a blank and 5 letters w, 16 in all. The added part
    // is a single word with no place inside it for a line break.
    auto unit = [&](int id, const std::string& text) {
        // Texts left out here get no unit in the file: empty ones, the dots of a browse button,
        // and OK and Cancel.
        if (text.empty() || text == "..." || text == "OK" || text == "Cancel")
            return;
        std::string longer = text + " " + std::string(text.size() / 2, 'w');
        tmx << "<tu tuid=\"" << id << "\"><tuv xml:lang=\"de\"><seg>" << longer << "</seg></tuv></tu>\n";
    };
    for (int id : OptionsLayoutTemplates) {
        const DialogTemplate* dialogTemplate = FindDialogTemplate(id);
        // A title is filed under the number of its template and a control's text under the number
        // of the control, so those numbers are the keys by which the translation is found.
        unit(id, dialogTemplate->title);
        for (int i = 0; i < dialogTemplate->controlCount; ++i)
            unit(dialogTemplate->controls[i].id, dialogTemplate->controls[i].text);
    }
    tmx << "</body>\n</tmx>\n";
    // The stream is closed as the function returns, so the file is complete when the caller loads
    // it.
    return path;
}

// One application dialog to check: the name goes into failure messages and picture names, open
// makes the dialog and runs it modally, and the groups of control ids are handed to the layout
// check.
struct LayoutRow
{
    const char* name;
    std::function<int(UserInterface&)> open;
    std::vector<std::vector<int>> leftEdgeGroups;
};

// Indexed by page number, so the order must be that of the sheet's pages, with a name for each one
// up to PageCount.
const char* const PageNames[] = {"view", "general", "edit", "sgf", "library", "analyze", "engine", "updates", "reset"};

class OptionsDialogsLayoutScreenTest : public OptionsDialogTest
{
protected:
    // Drops the loaded translation before the base class cleans up, also when an ASSERT ended the
    // test early. Otherwise the next test would start in a foreign language.
    void TearDown() override
    {
        FreeLanguageFiles();
        OptionsDialogTest::TearDown();
    }

    // Runs one full pass in whatever language is loaded at the time; the caller loads it first.
    // The suffix goes into each picture's name, so the passes do not overwrite one another's
    // pictures.
    void CheckAll(const std::string& suffix)
    {
        // The sheet: every page shown, checked and pictured.
        {
            DialogDriver driver;
            // One entry for each page. Just pages 5 and 6, the analyze and engine pages, have
            // controls whose left edges are compared; the others get the general checks.
            const std::vector<std::vector<int>> pageGroups[] = {{}, {}, {}, {}, {}, {{1776, 1760, 1764, 1771}},
                                                                {{1507, 1513, 1514, 1515, 1503}}, {}, {}};
            for (int page = 0; page < OptionsPropertySheet::PageCount; ++page) {
                driver.Inspect([page](wxDialog& dialog) { ShowPageOf(dialog, page); });
                // The steps run after this loop has ended, so the page number is captured by
                // value. The groups can be captured by reference because the sheet runs inside the
                // same block.
                driver.Inspect([page, &pageGroups](wxDialog& dialog) {
                    SCOPED_TRACE(PageNames[page]);
                    wxWindow* panel = SheetOf(dialog).GetBookCtrl()->GetPage(static_cast<size_t>(page));
                    for (const std::string& problem : CheckDialogLayout(*panel, pageGroups[page]))
                        ADD_FAILURE() << problem;
                    // A page that needs more room than the sheet gives it would be cut off at the
                    // edge, so the least size of the page is compared with its actual size.
                    const wxSize needed = panel->GetMinSize();
                    const wxSize shown = panel->GetSize();
                    EXPECT_TRUE(shown.x >= needed.x && shown.y >= needed.y) << "the sheet fits the page";
                });
                driver.Shoot(std::string("options-") + PageNames[page] + suffix);
            }
            // The sheet remembers the page last shown, so the start page is set again for every
            // pass.
            SetOption(Opt::ActiveOptionsTab, 0);
            m_ui.SetDriver(&driver);
            ShowOptionsSheet(m_ui);
            for (const std::string& problem : driver.Problems())
                ADD_FAILURE() << problem;
        }
        // Each dialog is made inside its function, at the moment it is opened, so it takes its
        // texts from the language then loaded.
        const LayoutRow rows[] = {
            {"about", [](UserInterface& ui) { return AboutDialog(ui).DoModal(); }, {{1011, 1013, 1015, 1017, 1019, 1021}}},
            {"bug-report",
             [](UserInterface& ui) { return ReportBugDialog(ui, WideString(u"GoBoard.cpp(120) GoBoard::Play")).DoModal(); },
             {{2141, 2143, 2145, 2147}}},
            {"contact-support", [](UserInterface& ui) { return ContactSupportDialog(ui).DoModal(); }, {}},
            {"update-available", [](UserInterface& ui) { return AutoUpdateDialog(ui, WideString(u"9.1.0.0"), true).DoModal(); },
             {{2517, 2518}}},
            {"more-options", [](UserInterface& ui) { return MoreOptionsDialog(ui).DoModal(); }, {{1265, 1264}}},
        };
        for (const LayoutRow& row : rows) {
            SCOPED_TRACE(row.name);
            DialogDriver driver;
            driver.Inspect([&](wxDialog& dialog) {
                for (const std::string& problem : CheckDialogLayout(dialog, row.leftEdgeGroups))
                    ADD_FAILURE() << problem;
            });
            // Queued after the check, so a picture exists for a dialog with layout problems as
            // well.
            driver.Shoot(row.name + suffix);
            m_ui.SetDriver(&driver);
            row.open(m_ui);
            for (const std::string& problem : driver.Problems())
                ADD_FAILURE() << problem;
        }
    }
};

TEST_F(OptionsDialogsLayoutScreenTest, EveryPageAndDialogLaysOutSoundlyInEnglishAndWithLongerTexts)
{
    // The English pass has to come first, while no translation is loaded.
    CheckAll("");
    // The file marks its texts as "de" and is loaded as language 7. The path is converted with
    // 65001, the code page number of UTF-8.
    LoadLanguageFiles(7, WideString(NarrowString(WriteOptionsLongerTranslation().c_str()), 65001), WideString());
    CheckAll("-longer");
}

TEST_F(OptionsDialogsLayoutScreenTest, EveryPageAndDialogLaysOutSoundlyInEachShippedLanguage)
{
    for (int language : ShippedLanguages()) {
        SCOPED_TRACE(ShippedLanguageCode(language));
        LoadLanguageFiles(language, ShippedLanguageFile(), WideString());
        // Without this check a language that failed to load would be tested with other texts under
        // its own name and could pass.
        ASSERT_EQ(GetLanguage(), language);
        CheckAll("-" + ShippedLanguageCode(language));
    }
}

} // namespace

namespace {

// The tests that type through the X server run alone on the display (scripts/run-tests).
class OptionsAccessKeysInputTest : public OptionsDialogTest
{
protected:
    void TearDown() override
    {
        FreeLanguageFiles();
        OptionsDialogTest::TearDown();
    }
};

// In English and each shipped language, every access letter a label of an Options page or of
// the About box shows moves the keyboard to the control the label names, and no group title
// shows one.
TEST_F(OptionsAccessKeysInputTest, EveryShownAccessLetterMovesTheKeyboardInEachLanguage)
{
    // The keys go through the X server and land wherever the keyboard focus is, so the lock is
    // held until the test ends and not just for one dialog.
    RealInputLock input;
    // The list includes 0 for English, for which no file is loaded.
    const std::vector<int> languages = ShippedLanguagesAfter(0);
    for (int language : languages) {
        const std::string code = language ? ShippedLanguageCode(language) : "en";
        if (language != 0)
            LoadLanguageFiles(language, ShippedLanguageFile(), WideString());
        DialogDriver sheet;
        for (int page = 0; page < OptionsPropertySheet::PageCount; ++page) {
            sheet.Inspect([page](wxDialog& dialog) { ShowPageOf(dialog, page); });
            // The page is captured by value because the loop has moved on when the step runs. The
            // code can be captured by reference, as the sheet runs within the same round.
            sheet.Inspect([page, &code](wxDialog& dialog) {
                SCOPED_TRACE(std::string(PageNames[page]) + " in " + code);
                wxWindow* panel = SheetOf(dialog).GetBookCtrl()->GetPage(static_cast<size_t>(page));
                // Passing the panel limits the check to this page. The About box below is checked
                // as a whole.
                for (const std::string& problem : PressEveryAccessKey(dialog, panel))
                    ADD_FAILURE() << problem;
            });
        }
        SetOption(Opt::ActiveOptionsTab, 0);
        m_ui.SetDriver(&sheet);
        ShowOptionsSheet(m_ui);
        DialogDriver about;
        about.Inspect([&code](wxDialog& dialog) {
            SCOPED_TRACE("about in " + code);
            for (const std::string& problem : PressEveryAccessKey(dialog))
                ADD_FAILURE() << problem;
        });
        m_ui.SetDriver(&about);
        AboutDialog(m_ui).DoModal();
        // Freed at the end of each round so that the next one starts with no translation; TearDown
        // does the same for a round that was left early.
        FreeLanguageFiles();
    }
}

} // namespace
