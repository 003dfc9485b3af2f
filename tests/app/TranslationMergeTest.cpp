// Merge Translations over fixture translation memories, with the headless user interface
// answering the questions: which questions are asked, what Yes and No leave in the table, and
// files that do not read.

#include <gtest/gtest.h>

#include "RecordModules.h"

#include "app/TranslationMerge.h"
#include "commands/HeadlessUserInterface.h"
#include "foundation/Failure.h"
#include "foundation/TranslationTable.h"
#include "tests/platform/TemporaryFolders.h"

#include <fstream>
#include <string>
#include <vector>

namespace {

// 65001 is the Windows code page number of UTF-8, here and in MergeUtf8.
WideString MergeWide(const std::string& utf8)
{
    return WideString(NarrowString(utf8.c_str()), 65001);
}

std::string MergeUtf8(const WideString& text)
{
    return NarrowString(text, 65001).Data();
}

// <tu> lines: id, language code, text; a code "note" writes a note.
struct Unit
{
    // Several units may share an id. Write gives each one a <tu> of its own, so the reader has to
    // join them into one element.
    int id;
    const char* code;
    const char* text;
};

class TranslationMergeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The pending errors are emptied before and after each test, in a loop because there may
        // be several. The test with the damaged file takes one and must not get an older one.
        StartRecordModules();
        while (TakePendingError()) {}
    }
    void TearDown() override
    {
        while (TakePendingError()) {}
    }

    // Writes the units as a translation memory and returns its path. Texts go in unescaped, so
    // they must not contain & or <. The stream is closed on return, so the caller can read the
    // complete file.
    std::string Write(const std::string& name, const std::vector<Unit>& units)
    {
        const std::string path = m_folder / name;
        std::ofstream tmx(path);
        tmx << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<tmx version=\"1.4\"><body>\n";
        for (const Unit& unit : units) {
            tmx << "<tu tuid=\"" << unit.id << "\">";
            // A note belongs to the unit itself and has no language, so it gets no <tuv>.
            if (std::string(unit.code) == "note")
                tmx << "<note>" << unit.text << "</note>";
            else
                tmx << "<tuv xml:lang=\"" << unit.code << "\"><seg>" << unit.text << "</seg></tuv>";
            tmx << "</tu>\n";
        }
        tmx << "</body></tmx>\n";
        return path;
    }

    // The tab's table: German 3251 "UND", French 3251 "ET", a note on 3251.
    std::unique_ptr<TranslationTable> Target()
    {
        const std::string path =
            Write("target.tmx", {{3251, "de", "UND"}, {3251, "fr", "ET"}, {3251, "note", "joins rows"}});
        // 7 is the index of German, the table's language. The tests below also use 12 for French,
        // 9 for English and 0 for the notes.
        return std::make_unique<TranslationTable>(MergeWide(path), 7);
    }

    // The questions' texts in the order asked, so a test can check both their wording and their
    // sequence.
    std::vector<std::string> Questions(const HeadlessUserInterface& ui)
    {
        std::vector<std::string> out;
        for (const auto& message : ui.Messages())
            out.push_back(MergeUtf8(message.text));
        return out;
    }

    TemporaryFolder m_folder;
};

// The language name is put into the text, so a comparison also shows which language was asked
// about.
const std::string kNewGerman =
    "New items found for the following language:\n\n      German\n\nMerge this language?";
const std::string kFrenchConflict =
    "Conflicts found for the following language:\n\n      French\n\nMerge this language?";

TEST_F(TranslationMergeTest, EqualTextsEmptyTextsAndNotesAskNothing)
{
    // 3251 is in the table already and 3252 is not, so the last two cases test an existing and a
    // new element at once.
    const struct
    {
        const char* what;
        std::vector<Unit> units;
    } cases[] = {
        {"the same texts", {{3251, "de", "UND"}, {3251, "fr", "ET"}}},
        {"an empty text", {{3251, "de", ""}, {3252, "de", ""}}},
        {"a note", {{3251, "note", "other note"}, {3252, "note", "new note"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh table for each case, so that nothing merged by one could hide in the next.
        auto target = Target();
        HeadlessUserInterface ui;
        // A file that was read counts as merged even if it brought nothing new.
        EXPECT_TRUE(MergeTranslationFile(ui, *target, MergeWide(Write("same.tmx", c.units))));
        EXPECT_TRUE(ui.Messages().empty());
        EXPECT_EQ(MergeUtf8(target->GetText(3251, 7)), "UND");
        // An empty text for an unknown id is not a new item.
        EXPECT_FALSE(target->HasText(3252, 7));
        EXPECT_EQ(MergeUtf8(target->GetText(3251, 0)), "joins rows");
        EXPECT_FALSE(target->HasText(3252, 0));
        EXPECT_FALSE(target->IsModified());
    }
}

// New German texts: one question; Yes adds them as edits, No changes nothing. The tab's own
// English edits do not count as a conflict of a file without English.
TEST_F(TranslationMergeTest, NewTextsAreAddedAsEditsOnYesOnly)
{
    for (int answer : {MsgBox::Yes, MsgBox::No}) {
        SCOPED_TRACE(answer == MsgBox::Yes ? "Yes" : "No");
        auto target = Target();
        // Gives 3252 an English text, so the file's German one is new for an id that the table
        // already has.
        target->SetText(3252, MergeWide("OR else"), 9);
        // Clears the mark left by SetText, so that a mark found later comes from the merge.
        target->ClearEditMarks();
        HeadlessUserInterface ui;
        ui.QueueAnswer(answer);
        EXPECT_TRUE(MergeTranslationFile(ui, *target, MergeWide(Write("de.tmx", {{3252, "de", "ODER"}}))));
        // An assertion, because the next line reads the first message.
        ASSERT_EQ(Questions(ui), std::vector<std::string>{kNewGerman});
        EXPECT_EQ(ui.Messages()[0].flags, MsgBox::YesNoQuestion);
        // Text and mark go together: Yes gives both and No gives neither.
        EXPECT_EQ(target->HasText(3252, 7), answer == MsgBox::Yes);
        EXPECT_EQ(target->IsMarkedFor(3252, 7), answer == MsgBox::Yes);
        if (answer == MsgBox::Yes) {
            EXPECT_EQ(MergeUtf8(target->GetText(3252, 7)), "ODER");
        }
        EXPECT_EQ(MergeUtf8(target->GetText(3252, 9)), "OR else");
    }
}

// A French conflict becomes the pending change and the current text stays, unmarked; a second
// merge replaces the pending change; both kinds at once ask with string 579; the languages
// are asked in index order, each answer for its own.
TEST_F(TranslationMergeTest, ConflictsBecomePendingChangesLanguageByLanguage)
{
    // One table goes through all three merges, so each starts from what the one before left.
    auto target = Target();
    HeadlessUserInterface ui;
    ui.QueueAnswer(MsgBox::Yes);
    EXPECT_TRUE(MergeTranslationFile(ui, *target, MergeWide(Write("fr.tmx", {{3251, "fr", "ET2"}}))));
    EXPECT_EQ(Questions(ui), std::vector<std::string>{kFrenchConflict});
    EXPECT_EQ(MergeUtf8(target->GetText(3251, 12)), "ET");
    // The incoming text is kept in the table's original text, beside the current one.
    EXPECT_EQ(MergeUtf8(target->GetOriginalText(3251, 12)), "ET2");
    EXPECT_TRUE(target->IsEdited(3251));
    // A pending change alone is nothing to save; the element counts as edited, but the table does
    // not count as modified.
    EXPECT_FALSE(target->IsModified());

    ui.ClearMessages();
    ui.QueueAnswer(MsgBox::Yes);
    EXPECT_TRUE(MergeTranslationFile(ui, *target, MergeWide(Write("fr3.tmx", {{3251, "fr", "ET3"}}))));
    // The waiting "ET2" is replaced; it does not count against the new text.
    EXPECT_EQ(MergeUtf8(target->GetOriginalText(3251, 12)), "ET3");

    ui.ClearMessages();
    // Answers are used in the order queued: No goes to German, index 7, and Yes to French, index
    // 12.
    ui.QueueAnswer(MsgBox::No);
    ui.QueueAnswer(MsgBox::Yes);
    // German has a conflict, "SOWIE" against "UND" on 3251, and a new text on 3253, hence the
    // combined wording. French has just the new text on 3253.
    EXPECT_TRUE(MergeTranslationFile(
        ui, *target,
        MergeWide(Write("both.tmx", {{3251, "de", "SOWIE"}, {3253, "de", "NEU"}, {3253, "fr", "NOUVEAU"}}))));
    EXPECT_EQ(Questions(ui),
              (std::vector<std::string>{
                  "Conflicts and new items found for the following language:\n\n      German\n\nMerge this language?",
                  "New items found for the following language:\n\n      French\n\nMerge this language?"}));
    EXPECT_FALSE(target->HasText(3253, 7)) << "German was declined";
    // No applies to both kinds: the conflict has left no pending change either.
    EXPECT_EQ(MergeUtf8(target->GetOriginalText(3251, 7)), "");
    // A new text becomes the current text at once, with nothing to accept later.
    EXPECT_EQ(MergeUtf8(target->GetText(3253, 12)), "NOUVEAU");
}

// A damaged file and a file that is no translation memory merge nothing and say so.
TEST_F(TranslationMergeTest, AFileThatDoesNotReadMergesNothingAndSaysSo)
{
    const std::string damaged = m_folder / "damaged.tmx";
    {
        std::ofstream tmx(damaged);
        // The first unit is complete. The second closes <tuv> while <seg> is still open, so the
        // XML breaks only after a valid text has been read.
        tmx << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<tmx version=\"1.4\"><body>\n"
               "<tu tuid=\"3252\"><tuv xml:lang=\"de\"><seg>ODER</seg></tuv></tu>\n"
               "<tu tuid=\"3253\"><tuv xml:lang=\"de\"><seg>cut</tuv>\n";
    }
    const std::string foreign = m_folder / "notes.txt";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // it is read.
    std::ofstream(foreign) << "just some text\n";
    {
        auto target = Target();
        HeadlessUserInterface ui;
        EXPECT_FALSE(MergeTranslationFile(ui, *target, MergeWide(damaged)));
        EXPECT_TRUE(ui.Messages().empty()) << "no question";
        // 3252 was read whole before the damage, yet it is not taken over: the file is merged
        // entirely or not at all.
        EXPECT_FALSE(target->HasText(3252, 7)) << "nothing half-merged";
        // Damaged XML is reported as a pending error and not as a message box, unlike the two
        // files below.
        const auto report = TakePendingError();
        ASSERT_TRUE(report.has_value());
        const std::string text = MergeUtf8(report->text);
        EXPECT_NE(text.find("damaged.tmx"), std::string::npos) << text;
    }
    for (const std::string& path : {foreign, m_folder / "missing.tmx"}) {
        SCOPED_TRACE(path);
        auto target = Target();
        HeadlessUserInterface ui;
        EXPECT_FALSE(MergeTranslationFile(ui, *target, MergeWide(path)));
        // An assertion, because the text of the first message is read next.
        ASSERT_EQ(ui.MessageIds(), std::vector<int>{529});
        // The message names the full path, so the user can see which file was meant.
        EXPECT_NE(MergeUtf8(ui.Messages()[0].text).find(path), std::string::npos);
        EXPECT_FALSE(target->IsModified());
    }
}

} // namespace
