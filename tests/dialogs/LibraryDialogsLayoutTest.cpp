// The library, tourney and translation dialogs as one table for the layout check: each lays
// out soundly in English and under a pseudo-translation that makes every text half as long
// again, and grows with it. The English pictures are saved as dialog-layout-<name>.png.

#include "DialogLayoutCheck.h"
#include "LibraryDialogTestSupport.h"

#include "dialogs/FilterDialog.h"
#include "dialogs/FolderDialogs.h"
#include "dialogs/GamesTabDialogs.h"
#include "dialogs/LanguageFileDialog.h"
#include "dialogs/TourneyDialogs.h"
#include "dialogs/TranslationDialogs.h"
#include "foundation/Translation.h"
#include "ShippedLanguages.h"
#include "foundation/TranslationTable.h"
#include "library/TourneySettings.h"

#include <filesystem>
#include <fstream>
#include <functional>

namespace {

// One dialog of the table. The make function builds it on the given user interface; templateId
// finds the template whose title and control texts get lengthened; the name labels the failure
// traces and the picture.
struct LibraryDialogRow
{
    const char* name;
    int templateId;
    std::function<std::unique_ptr<MivorelDialogBase>(UserInterface&)> make;
    // Control ids in groups, passed on unchanged to CheckDialogLayout. An empty list hands over no
    // group.
    std::vector<std::vector<int>> leftEdgeGroups;
};

// The table is built at the first call and lives until the program ends, so it outlasts the
// dialogs made over it. Later passes over the rows get the same table again, not a fresh one.
TranslationTable& LayoutTable()
{
    static TranslationTable table{WideString(), 9};
    return table;
}

// A row holds a way to make its dialog, not the dialog itself. The dialog is thus built when make
// is called, after the test has loaded the language it wants to check, and each pass gets a new
// one.
std::vector<LibraryDialogRow> LibraryDialogRows()
{
    return {
        {"filter", FilterDialog::IDD, [](UserInterface& ui) { return std::make_unique<FilterDialog>(ui); },
         {{2361, 2364, 2367, 2370}, {2362, 2365, 2368, 2371}, {2363, 2366, 2369, 2372}}},
        {"open-folder", OpenFolderDialog::IDD, [](UserInterface& ui) { return std::make_unique<OpenFolderDialog>(ui); },
         {}},
        {"add-to-collection", AddToCollDialog::IDD,
         [](UserInterface& ui) { return std::make_unique<AddToCollDialog>(ui, WideString(u"pro.sgf")); },
         {{1070, 1072, 1073}}},
        {"add-column", AddColumnDialog::IDD, [](UserInterface& ui) { return std::make_unique<AddColumnDialog>(ui); },
         {{2215, 2211, 2216}}},
        {"rename-column", RenameColumnDialog::IDD,
         [](UserInterface& ui) {
             return std::make_unique<RenameColumnDialog>(ui, WideString(u"Black"), WideString(u"Black (PB)"));
         },
         {}},
        {"add-tab", AddTabDialog::IDD, [](UserInterface& ui) { return std::make_unique<AddTabDialog>(ui); }, {}},
        {"tab-options", EditTabDialog::IDD,
         [](UserInterface& ui) { return std::make_unique<EditTabDialog>(ui, 0, WideString(u"Games"), 1, true, true); },
         {{2301, 2303}}},
        {"edit-translation-tab", EditTransTabDialog::IDD,
         [](UserInterface& ui) {
             return std::make_unique<EditTransTabDialog>(ui, WideString(u"German"), 1200, 3600, 12, 40);
         },
         {{2310, 2312}, {2313, 2314, 2315}}},
        {"tourney", TourneyDialog::IDD,
         [](UserInterface& ui) {
             // The settings go in before the dialog is returned, so the layout is checked with
             // player names and a path filled in.
             auto dialog = std::make_unique<TourneyDialog>(ui);
             dialog->SetFromTourney(TourneySettings(10, 1.0, WideString(u"GNU Go"), WideString(u"Mivorel"),
                                                    WideString(u"/tmp/openings.sgf"), WideString(), false, 3));
             return dialog;
         },
         {{2033, 2035, 2038, 2045, 2041, 2053}}},
        {"analyze-game", AnalyzeGameDialog::IDD,
         [](UserInterface& ui) { return std::make_unique<AnalyzeGameDialog>(ui); }, {}},
        {"export-statistics", ExportStatDialog::IDD,
         [](UserInterface& ui) { return std::make_unique<ExportStatDialog>(ui); }, {}},
        {"edit-translation", EditTransDialog::IDD,
         [](UserInterface& ui) { return std::make_unique<EditTransDialog>(ui, LayoutTable(), 3251, 7, false); },
         {{2475, 2477, 2479}, {2480, 2481, 2482}}},
        {"find-text", FindTransDialog::IDD, [](UserInterface& ui) { return std::make_unique<FindTransDialog>(ui); },
         {}},
        {"language", LanguageFileDialog::IDD,
         [](UserInterface& ui) { return std::make_unique<LanguageFileDialog>(ui, nullptr); },
         {{2463, 2466, 2468, 2449}}},
    };
}

// Every control text and title of the rows' templates half as long again, as German.
std::string WriteLongerLibraryTexts(const std::string& folder)
{
    const std::string path = folder + "/library-dialogs-longer.tmx";
    std::ofstream tmx(path);
    tmx << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<tmx version=\"1.4\">\n<body>\n";
    // Writes one translation unit. Empty texts and a bare "..." get none, so the file offers no
    // longer text for them.
    auto unit = [&](int id, const std::string& text) {
        if (text.empty() || text == "...")
            return;
        // Words of five letters, so that wrapped labels still wrap.
        std::string longer = text + " ";
        // Adds half the text's length after a space: "Cancel" has 6 characters and becomes "Cancel
        // www". A text of 14 gets 7 more, "wwwww w", where i = 5 gives the blank.
        for (size_t i = 0; i < text.size() / 2; ++i)
            longer += i % 6 == 5 ? ' ' : 'w';
        std::string escaped;
        // The text goes into XML, where these three characters are markup. Working character by
        // character keeps the "&" of an inserted "&amp;" from being escaped again: "&OK" becomes
        // "&amp;OK".
        for (char c : longer)
            escaped += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : std::string(1, c);
        tmx << "<tu tuid=\"" << id << "\"><tuv xml:lang=\"de\"><seg>" << escaped << "</seg></tuv></tu>\n";
    };
    for (const LibraryDialogRow& row : LibraryDialogRows()) {
        // A row without a template is passed over here; the English pass has already asserted that
        // each row has one.
        const DialogTemplate* dialogTemplate = FindDialogTemplate(row.templateId);
        if (!dialogTemplate)
            continue;
        unit(row.templateId, dialogTemplate->title);
        for (int i = 0; i < dialogTemplate->controlCount; ++i)
            unit(dialogTemplate->controls[i].id, dialogTemplate->controls[i].text);
    }
    // The stream closes when the function returns, which flushes these last tags before the caller
    // loads the file by its path.
    tmx << "</body>\n</tmx>\n";
    return path;
}

class LibraryDialogsLayoutTest : public LibraryDialogTest
{
protected:
    void TearDown() override
    {
        // The tests leave another language loaded. Language 9 is loaded here from paths that do
        // not exist, while the base fixture's options still stand; its TearDown then releases
        // them.
        LoadLanguageFiles(9, WideString(u"/nonexistent/Language.tmx"), WideString(u"/nonexistent/GameInfo.tmx"));
        LibraryDialogTest::TearDown();
    }

    // Opens the row's dialog, checks its layout and answers its client size.
    wxSize OpenAndCheck(const LibraryDialogRow& row, bool picture)
    {
        // The dialog is built under whatever language is loaded now, so a caller must load the
        // language first.
        std::unique_ptr<MivorelDialogBase> dialog = row.make(Ui());
        DialogDriver driver;
        wxSize size;
        // This step runs inside DoModal, while the dialog is open, and fills size for the return
        // below. Problems are added as failures without stopping, so one run reports them all and
        // the dialog still gets closed.
        driver.Inspect([&](wxDialog& d) {
            size = d.GetClientSize();
            for (const std::string& problem : CheckDialogLayout(d, row.leftEdgeGroups))
                ADD_FAILURE() << problem;
        });
        if (picture)
            driver.Shoot(std::string("layout-") + row.name);
        // Must stay the last step: it ends the dialog, and the inspection and the picture need it
        // open.
        driver.Click(2);
        Run(*dialog, driver);
        return size;
    }
};

// The tests of the fixture whose pictures are read from the screen and checked: another
// test's window would be in the picture, so they run alone on the display (scripts/run-tests).
class LibraryDialogsLayoutScreenTest : public LibraryDialogsLayoutTest
{
};

TEST_F(LibraryDialogsLayoutScreenTest, EveryDialogLaysOutSoundlyAndGrowsWithLongerTexts)
{
    std::vector<wxSize> english;
    for (const LibraryDialogRow& row : LibraryDialogRows()) {
        SCOPED_TRACE(std::string(row.name) + " in English");
        // Stops the test here, since WriteLongerLibraryTexts would skip a missing template without
        // a word.
        ASSERT_NE(FindDialogTemplate(row.templateId), nullptr);
        english.push_back(OpenAndCheck(row, true));
    }
    LoadLanguageFiles(7, LibWide(WriteLongerLibraryTexts(m_options->Folder())), WideString());
    // Without the switch the second pass would measure the same texts again, and its sizes would
    // say nothing about growth.
    ASSERT_EQ(GetLanguage(), 7);
    const std::vector<LibraryDialogRow> rows = LibraryDialogRows();
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(std::string(rows[i].name) + " with longer texts");
        // Both passes go through the rows in the same order, so english[i] is the size of this
        // same dialog.
        const wxSize longer = OpenAndCheck(rows[i], false);
        EXPECT_GE(longer.x, english[i].x);
        EXPECT_GE(longer.y, english[i].y);
        // Growth in one direction is enough: 300 x 200 to 300 x 220 passes, while an unchanged 300
        // x 200 meets the two checks above and fails this one.
        EXPECT_GT(longer.x * longer.y, english[i].x * english[i].y);
    }
}

// Checks the layout alone and compares no sizes, because a real translation may be shorter than
// the English text.
TEST_F(LibraryDialogsLayoutTest, EveryDialogLaysOutSoundlyInEachShippedLanguage)
{
    for (int language : ShippedLanguages()) {
        LoadLanguageFiles(language, ShippedLanguageFile(), WideString());
        // Stops if the language did not load, as the rows would otherwise be checked under the
        // wrong texts.
        ASSERT_EQ(GetLanguage(), language);
        for (const LibraryDialogRow& row : LibraryDialogRows()) {
            SCOPED_TRACE(std::string(row.name) + " in " + ShippedLanguageCode(language));
            OpenAndCheck(row, false);
        }
    }
}

} // namespace
