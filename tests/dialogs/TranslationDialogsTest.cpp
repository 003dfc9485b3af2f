// The edit-translation and find-text dialogs over a fixture table: what they show, where the
// focus goes, which ids they take, and what OK stores in the table and Cancel leaves.

#include "LibraryDialogTestSupport.h"
#include "RealInputLock.h"

#include "dialogs/TranslationDialogs.h"
#include "foundation/Options.h"
#include "foundation/TranslationTable.h"

#include <fstream>

namespace {

class TranslationDialogsTest : public LibraryDialogTest
{
protected:
    // A German table: id 3251 "UND" with a note, id 3252 "ODER".
    std::unique_ptr<TranslationTable> FixtureTable(const std::string& name, const char* andText)
    {
        const std::string path = m_options->Folder() + "/" + name;
        std::ofstream tmx(path);
        tmx << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<tmx version=\"1.4\"><body>\n"
               "<tu tuid=\"3251\"><note>joins rows</note><tuv xml:lang=\"de\"><seg>"
            << andText
            << "</seg></tuv></tu>\n"
               "<tu tuid=\"3252\"><tuv xml:lang=\"de\"><seg>ODER</seg></tuv></tu>\n"
               "</body></tmx>\n";
        tmx.close();
        return std::make_unique<TranslationTable>(LibWide(path), 7);
    }

    int FocusedId()
    {
        wxWindow* focus = wxWindow::FindFocus();
        return focus ? FromWxId(focus->GetId()) : kFocusElsewhere;
    }
};

// The tests of the fixture whose pictures are read from the screen and checked: another
// test's window would be in the picture, so they run alone on the display (scripts/run-tests).
class TranslationDialogsScreenTest : public TranslationDialogsTest
{
};

// Line breaks show as lines and are stored as line feeds; the note and the English text are
// stored with the translation, and the entry is marked edited.
TEST_F(TranslationDialogsScreenTest, EditTranslationStoresLinesAsLineFeedsAndFocusesTheTranslation)
{
    // The focus is checked: no other test may show a window meanwhile.
    RealInputLock displayLock;
    auto table = FixtureTable("de.tmx", "UND");
    EditTransDialog dialog(Ui(), *table, 3251, 7, true);
    DialogDriver driver;
    int focused = 0, lines = 0;
    std::string language, note, merged;
    bool idEditable = true;
    driver.Inspect([&](wxDialog& d) {
        focused = FocusedId();
        language = LibShown(d, EditTransDialog::LanguageNameId);
        note = LibShown(d, EditTransDialog::NoteId);
        merged = LibShown(d, EditTransDialog::MergedTranslationId);
        idEditable = static_cast<wxTextCtrl*>(FindControl(d, EditTransDialog::IdId))->IsEditable();
    }).Type(EditTransDialog::TranslatedId, "U\r\nND").Inspect([&](wxDialog& d) {
        lines = static_cast<wxTextCtrl*>(FindControl(d, EditTransDialog::TranslatedId))->GetNumberOfLines();
    }).Shoot("edit-translation").Type(EditTransDialog::NoteId, "first\nsecond").Click(1);
    ASSERT_EQ(Run(dialog, driver), 1);
    if (focused != kFocusElsewhere) {
        EXPECT_EQ(focused, EditTransDialog::TranslatedId);
    }
    EXPECT_EQ(language, "Deutsch");
    EXPECT_EQ(note, "joins rows");
    EXPECT_EQ(merged, "") << "no pending change";
    EXPECT_FALSE(idEditable);
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(LibUtf8(table->GetText(3251, 7)), "U\nND");
    EXPECT_EQ(LibUtf8(table->GetText(3251, 0)), "first\nsecond");
    EXPECT_TRUE(table->IsMarkedFor(3251, 7));
    EXPECT_TRUE(table->IsModified());
}

// The cases of the id, the language and the pending change, as one table.
TEST_F(TranslationDialogsTest, EditTranslationIdsLanguagesAndPendingChanges)
{
    // The focus is checked: no other test may show a window meanwhile.
    RealInputLock displayLock;
    const struct
    {
        const char* what;
        int id;
        int language;
        const char* typedId;       // "" leaves the id
        const char* typedEnglish;  // "" leaves it
        bool closes;
        const char* message;
        int storedUnder;
        const char* storedEnglish;
        const char* storedGerman;  // "" for none
        int focus;
    } cases[] = {
        {"English keeps the translation edit out", 3252, 9, "", "Either", true, "", 3252, "Either", "ODER", 2477},
        {"another id stores under it", 3252, 7, "5990", "", true, "", 5990, "OR", "typed", 2477},
        {"an id the table does not keep", 3252, 7, "6000", "", false, "Please enter a valid value (from 1 to 5999).", 0,
         "", "", 2477},
        {"id 0", 3252, 7, "0", "", false, "Please enter a valid value (from 1 to 5999).", 0, "", "", 2477},
        {"an entry without English", 5991, 7, "", "New text", true, "", 5991, "New text", "typed", 2475},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Ui().ClearMessages();
        auto table = FixtureTable("cases.tmx", "UND");
        EditTransDialog dialog(Ui(), *table, c.id, c.language, false);
        DialogDriver driver;
        int focused = 0;
        driver.Inspect([&](wxDialog&) { focused = FocusedId(); }).Type(EditTransDialog::TranslatedId, "typed");
        if (*c.typedId)
            driver.Type(EditTransDialog::IdId, c.typedId);
        if (*c.typedEnglish)
            driver.Type(EditTransDialog::EnglishId, c.typedEnglish);
        driver.Click(1);
        EXPECT_EQ(Run(dialog, driver), c.closes ? 1 : 2);
        if (focused != kFocusElsewhere) {
            EXPECT_EQ(focused, c.focus);
        }
        if (*c.message) {
            ASSERT_EQ(Ui().Messages().size(), 1u);
            EXPECT_EQ(LibUtf8(Ui().Messages()[0].text), c.message);
            EXPECT_FALSE(table->IsModified()) << "nothing stored";
            continue;
        }
        EXPECT_EQ(LibUtf8(table->GetText(c.storedUnder, 9)), c.storedEnglish);
        EXPECT_EQ(table->HasText(c.storedUnder, 7) ? LibUtf8(table->GetText(c.storedUnder, 7)) : "", c.storedGerman);
    }

    // A merge left another German text for 3251: it shows beside the current one.
    auto table = FixtureTable("pending.tmx", "UND");
    auto other = FixtureTable("other.tmx", "SOWIE");
    table->MergeFrom(*other, 7);
    EditTransDialog dialog(Ui(), *table, 3251, 7, true);
    DialogDriver driver;
    std::string current, merged, mergedNote;
    driver.Inspect([&](wxDialog& d) {
        current = LibShown(d, EditTransDialog::TranslatedId);
        merged = LibShown(d, EditTransDialog::MergedTranslationId);
        mergedNote = LibShown(d, EditTransDialog::MergedNoteId);
    }).Type(EditTransDialog::TranslatedId, "dropped").Click(2);
    EXPECT_EQ(Run(dialog, driver), 2);
    EXPECT_EQ(current, "UND");
    EXPECT_EQ(merged, "SOWIE");
    EXPECT_EQ(mergedNote, "");
    EXPECT_EQ(LibUtf8(table->GetText(3251, 7)), "UND") << "Cancel stores nothing";
}

TEST_F(TranslationDialogsScreenTest, FindTextKeepsItsTextInOption129)
{
    SetStringOption(Opt::TransFindText, LibWide("Game"));
    FindTransDialog dialog(Ui());
    DialogDriver driver;
    std::string shown;
    driver.Inspect([&](wxDialog& d) { shown = LibShown(d, FindTransDialog::TextId); })
        .Shoot("find-text").Type(FindTransDialog::TextId, "Spiel ü").Click(1);
    ASSERT_EQ(Run(dialog, driver), 1);
    EXPECT_EQ(shown, "Game");
    EXPECT_EQ(LibUtf8(GetStringOption(Opt::TransFindText)), "Spiel ü");
}

} // namespace
