// The games-tab and column dialogs: their start from options and fields, the controls they
// grey, and what OK leaves; the translation tab's counts of a fixture table.

#include "LibraryDialogTestSupport.h"
#include "RealInputLock.h"

#include "dialogs/GamesTabDialogs.h"
#include "foundation/Options.h"
#include "foundation/TranslationTable.h"
#include "records/Property.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

// Opens the column and tab dialogs under a driver and compares the state of their controls, then
// the fields they leave after OK. Each test sets up its options, games or table first, constructs
// the dialog, queues the steps on a DialogDriver and passes both to Run. Values caught by Inspect
// are therefore checked only once Run has returned. The fixture adds nothing to LibraryDialogTest,
// from which it takes Ui, Run and m_options.
class GamesTabDialogsScreenTest : public LibraryDialogTest
{
};

// The radio comes from option 259, the texts start empty; the lists hold the properties
// (sorted) and the tab's tags, and the drop-down of the radio chosen is the one enabled.
TEST_F(GamesTabDialogsScreenTest, AddColumnStartsFromOption259AndOffersPropertiesAndTags)
{
    const std::vector<Node> roots = Ui().OpenSgf("(;GM[1]SZ[19]PB[Cho])");
    // The tag list should offer the part before the colon, so "Region: Japan" becomes "Region
    // (T)".
    roots[0].SetTextProp(Prop::T, LibWide("Region: Japan"));
    // Set before the dialog is made, so that it starts on the tag radio.
    SetOption(Opt::AddColumnTag, 1);
    AddColumnDialog dialog(Ui());
    DialogDriver driver;
    std::vector<std::string> properties, tags;
    // Each flag starts as the opposite of what is expected, so an Inspect that never ran cannot
    // pass.
    bool tagEnabled = false, propertyEnabled = true, propertyEnabledAfter = false;
    driver.Inspect([&](wxDialog& d) {
        properties = LibItems(d, AddColumnDialog::PropertyId);
        tags = LibItems(d, AddColumnDialog::TagId);
        tagEnabled = LibEnabled(d, AddColumnDialog::TagId);
        propertyEnabled = LibEnabled(d, AddColumnDialog::PropertyId);
    }).Shoot("add-column").Pick(AddColumnDialog::TagId, 0).Click(1);
    ASSERT_EQ(Run(dialog, driver), 1);
    EXPECT_EQ(tags, std::vector<std::string>{"Region (T)"});
    const auto black = std::find(properties.begin(), properties.end(), "Black (PB)");
    const auto white = std::find(properties.begin(), properties.end(), "White (PW)");
    // Both names must be found before their positions are compared: a missing "White (PW)" would
    // be end(), and any found entry lies before that.
    ASSERT_NE(black, properties.end());
    ASSERT_NE(white, properties.end());
    EXPECT_LT(black, white) << "the list is sorted";
    EXPECT_TRUE(tagEnabled);
    EXPECT_FALSE(propertyEnabled);
    EXPECT_EQ(dialog.columnKind, 1);
    EXPECT_EQ(LibUtf8(dialog.tagText), "Region (T)");
    EXPECT_EQ(GetOption(Opt::AddColumnTag), 1) << "the handler stores the radio";

    // The option is still 1, so this dialog too starts on the tag side, and the click on the other
    // radio has to enable the property list.
    AddColumnDialog again(Ui());
    DialogDriver second;
    std::string shownTag;
    second.Click(AddColumnDialog::PropertyRadioId).Inspect([&](wxDialog& d) {
        propertyEnabledAfter = LibEnabled(d, AddColumnDialog::PropertyId);
        shownTag = LibShown(d, AddColumnDialog::TagId);
    }).Type(AddColumnDialog::PropertyId, "Komi (KM)").Click(1);
    ASSERT_EQ(Run(again, second), 1);
    EXPECT_TRUE(propertyEnabledAfter);
    EXPECT_EQ(shownTag, "") << "the texts are not remembered";
    // 0 stands for the property radio and 1 for the tag radio.
    EXPECT_EQ(again.columnKind, 0);
    EXPECT_EQ(LibUtf8(again.propertyText), "Komi (KM)");
}

TEST_F(GamesTabDialogsScreenTest, RenameColumnAndAddTabHandBackWhatWasTyped)
{
    // The focus is checked: no other test may show a window meanwhile.
    RealInputLock displayLock;
    RenameColumnDialog rename(Ui(), LibWide("Black"), LibWide("Black (PB)"));
    DialogDriver driver;
    std::string property;
    int focused = 0;
    driver.Inspect([&](wxDialog& d) {
        property = LibShown(d, RenameColumnDialog::PropertyId);
        wxWindow* focus = wxWindow::FindFocus();
        // No focused window is recorded as 0, and the focus check below is then skipped.
        focused = focus ? FromWxId(focus->GetId()) : 0;
    }).Shoot("rename-column").Type(RenameColumnDialog::NameId, "a,b;c:d").Click(1);
    ASSERT_EQ(Run(rename, driver), 1);
    EXPECT_EQ(property, "Black (PB)");
    if (focused != 0) {
        EXPECT_EQ(focused, RenameColumnDialog::NameId);
    }
    // The dialog hands back the separators as typed.
    EXPECT_EQ(LibUtf8(rename.columnName), "a,b;c:d") << "the handler replaces the separators";

    AddTabDialog add(Ui());
    DialogDriver tabDriver;
    // The "ü" shows that a name outside ASCII comes back unchanged, and the click on the problems
    // radio gives kind 1.
    tabDriver.Shoot("add-tab").Type(AddTabDialog::NameId, "Tsumego ü").Click(AddTabDialog::ProblemsId).Click(1);
    ASSERT_EQ(Run(add, tabDriver), 1);
    EXPECT_EQ(add.tabKind, 1);
    EXPECT_EQ(LibUtf8(add.tabName), "Tsumego ü");
}

// Tab Options: the duplicate radios follow the detection box (never on a translation tab),
// and the mode read back is 0 without detection whatever radio was chosen.
TEST_F(GamesTabDialogsScreenTest, TabOptionsGreysTheDuplicateRadiosWithoutDetection)
{
    const struct
    {
        const char* what;
        // 0 is a games tab, 1 a problems tab and 6 a translation tab, as the expected kind texts
        // below show.
        int kind;
        // The duplicate mode the dialog starts with: 0 is no detection and 2 is marking.
        int mode;
        bool clickDetect;
        bool clickMark;
        bool radiosEnabled;  // after the clicks
        int modeAfter;
    } cases[] = {
        {"marking stays marking", 0, 2, false, false, true, 2},
        {"detection switched off", 0, 2, true, false, false, 0},
        {"detection switched on, mark chosen", 1, 0, true, true, true, 2},
        {"translation tab", 6, 1, false, false, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The last two arguments are the starting states of the two questions; no step touches
        // them, so they come back as 1 and 0.
        EditTabDialog dialog(Ui(), c.kind, LibWide("Mine"), c.mode, true, false);
        DialogDriver driver;
        // A click toggles the box: from mode 2 it switches detection off, from mode 0 on. It must
        // come before the click on the mark radio, which is grey until detection is on.
        if (c.clickDetect)
            driver.Click(EditTabDialog::DetectId);
        if (c.clickMark)
            driver.Click(EditTabDialog::MarkId);
        bool enabled = false;
        std::string kindText;
        driver.Inspect([&](wxDialog& d) {
            // Both radios have to be enabled for this to be true.
            enabled = LibEnabled(d, EditTabDialog::HideId) && LibEnabled(d, EditTabDialog::MarkId);
            kindText = LibShown(d, EditTabDialog::KindId);
        });
        if (c.kind == 0)
            driver.Shoot("tab-options");
        driver.Click(1);
        ASSERT_EQ(Run(dialog, driver), 1);
        EXPECT_EQ(enabled, c.radiosEnabled);
        // With detection off the mode is 0 although the mark radio was chosen. On the translation
        // tab the radios are grey, yet mode 1 comes back as it went in.
        EXPECT_EQ(dialog.DuplicateMode(), c.modeAfter);
        EXPECT_EQ(kindText, c.kind == 6 ? "Translate" : c.kind == 1 ? "Problems" : "Games");
        EXPECT_EQ(dialog.askSave, 1);
        EXPECT_EQ(dialog.askDelete, 0);
    }
}

// The counts of a table with German texts for two one-word English texts.
TEST_F(GamesTabDialogsScreenTest, TranslationTabShowsTheCountsOfItsTable)
{
    const std::string path = m_options->Folder() + "/counts.tmx";
    {
        // The inner block closes the stream, so the file is complete before the table reads it.
        std::ofstream tmx(path);
        tmx << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<tmx version=\"1.4\"><body>\n"
               "<tu tuid=\"3251\"><tuv xml:lang=\"de\"><seg>UND</seg></tuv></tu>\n"
               "<tu tuid=\"3252\"><tuv xml:lang=\"de\"><seg>ODER</seg></tuv></tu>\n"
               "</body></tmx>\n";
    }
    TranslationTable table(LibWide(path), 7);
    // Shows that the table took the file as the language asked for; the counts below would mean
    // nothing otherwise.
    ASSERT_EQ(table.GetLanguage(), 7);
    EditTransTabDialog dialog(Ui(), LibWide("Deutsch"), table);
    // The counts are ready before the dialog opens. The lower bound makes sure that the program's
    // own texts were counted, not just the two of the file.
    EXPECT_GT(dialog.stringCount, 100);
    EXPECT_EQ(dialog.stringsLeft, dialog.stringCount - 2);
    EXPECT_EQ(dialog.wordsLeft, dialog.wordCount - 2);
    DialogDriver driver;
    std::vector<std::string> shown;
    driver.Inspect([&](wxDialog& d) {
        for (int id : {EditTransTabDialog::StringCountId, EditTransTabDialog::WordCountId,
                       EditTransTabDialog::StringsLeftId, EditTransTabDialog::WordsLeftId})
            shown.push_back(LibShown(d, id));
    }).Shoot("edit-translation-tab").Type(EditTransTabDialog::NameId, "German").Click(1);
    ASSERT_EQ(Run(dialog, driver), 1);
    // The order matches that of the ids in the loop above.
    EXPECT_EQ(shown, (std::vector<std::string>{std::to_string(dialog.stringCount), std::to_string(dialog.wordCount),
                                               std::to_string(dialog.stringsLeft), std::to_string(dialog.wordsLeft)}));
    EXPECT_EQ(LibUtf8(dialog.tabName), "German");
}

} // namespace
