// The translation tab's handlers without a window: what each one does to the tab's table and
// the list's selection, what it stores and writes, and that a No, a Cancel or another tab
// leaves everything as it was.
#include "app/CommandDispatcher.h"
#include "app/CommandIds.h"
#include "app/CommandStates.h"
#include "app/TranslationHandlers.h"
#include "display/ListPanes.h"
#include "display/TranslationListModel.h"
#include "foundation/Translation.h"
#include "library/FileArray.h"
#include "library/GamesTab.h"
#include "CommandScript.h"
#include "TranslationFixture.h"

#include <fstream>
#include <set>
#include <sstream>

namespace {

// The list without a window. It records what the model and the handlers ask of it, and the tests
// read the fields directly. The selection is a set of row numbers, not element ids, so a test has
// to go through the model or the table to turn one into the other.
struct RowList : ReportList
{
    void SetItemCount(int n) override { count = n; }
    void RedrawItems(int, int) override { ++redraws; }
    void SetRowState(int row, bool isSelected, bool) override
    {
        // insert and erase return different types, so both branches are cast to void to make the
        // conditional expression compile.
        isSelected ? (void)selected.insert(row) : (void)selected.erase(row);
    }
    bool IsRowSelected(int row) const override { return selected.count(row) != 0; }
    // No row ever has the focus here, so a command must find its element through the selection.
    bool IsRowFocused(int) const override { return false; }
    int SelectedCount() const override { return static_cast<int>(selected.size()); }
    void EnsureVisible(int row) override { visible = row; }
    void SetCaption(const WideString&) override {}

    // -1 means that no count was set yet, which differs from 0 for an empty list. The same holds
    // for visible.
    int count = -1;
    int redraws = 0;
    int visible = -1;
    std::set<int> selected;
};

// The fixture is the CommandHandlers object that it passes to ExecuteCommand and GetCommandState,
// so a command finds m_model through TranslationList(). The current tab comes from m_tabUi, and
// the model looks up its table through that same tab.
class TranslationHandlersTest : public CommandTest, public CommandHandlers
{
protected:
    // The order matters. The user interface takes a reference to the tab collection, so the
    // collection is created first. The Games tab comes before the translation tab, and tests rely
    // on them being tabs 0 and 1.
    void SetUp() override
    {
        CommandTest::SetUp();
        m_tabs = std::make_unique<GameTabCollection>(m_files);
        m_tabUi = std::make_unique<HeadlessUserInterface>(*m_tabs);
        m_tabs->AddTab(m_tabs->CreateTab(TabKind::Games, m_tabUi.get(), W("Games"), false));
        m_path = TranslationFixture::Write(m_folder);
        const int added = m_tabs->AddTranslationTab(m_tabUi.get());
        // File name and language are set before the tab becomes current and before anything here
        // asks for its table.
        Tab(added).SetFileName(W(m_path));
        Tab(added).language = Lang::German;
        m_tabUi->SwitchGamesTab(added);
        // The model finds its table through the current tab, so rows can be counted only after the
        // switch.
        m_model.SetRowCount();
    }
    // The user interface refers to the collection and must go before it. FreeLanguageFiles drops
    // the texts that the save test loads from this test's own folder.
    void TearDown() override
    {
        FreeLanguageFiles();
        m_tabUi.reset();
        m_tabs.reset();
        CommandTest::TearDown();
    }

    TranslationListModel* TranslationList() override { return &m_model; }

    // The cast to a reference throws std::bad_cast when the tab is of another kind, so a wrong
    // index ends the test at once.
    TranslationTab& Tab(int index) { return dynamic_cast<TranslationTab&>(*m_tabs->Tab(index)); }
    TranslationTab* Current() { return CurrentTranslationTab(*m_tabUi); }
    // Needs a translation tab as the current one, because Current() is dereferenced unchecked. A
    // test that switches to the Games tab has to switch back before it reads the table.
    TranslationTable& Table() { return Current()->Table(); }
    // Runs the command through the dispatcher, so the tests also cover the way from the command id
    // to its handler.
    void Run(int id) { ExecuteCommand(*m_tabUi, *this, id, false, false); }
    // Leaves exactly one row selected, or none for an id of 0 or less. The id is turned into a row
    // at the time of the call, so a test that put texts straight into the table calls SetRowCount
    // first.
    void Select(int id)
    {
        m_list.selected.clear();
        if (id > 0)
            m_list.selected.insert(m_model.RowOfId(id));
    }
    // The id of the selected row; 0 without one.
    int SelectedId() { return m_list.selected.empty() ? 0 : Table().GetIdAt(*m_list.selected.begin()); }
    // A missing text and an empty one both give "", so a comparison with "" does not tell them
    // apart.
    std::string Text(int id, int language) { return Table().HasText(id, language) ? U8(Table().GetText(id, language)) : ""; }
    // Queues the answer to the next file dialog: the given path and OK. It must be called before
    // the command that opens the dialog.
    void AnswerFile(const std::string& path)
    {
        // The path is captured by value because the function runs later, after AnswerFile has
        // returned.
        m_tabUi->QueueDialog([path](DialogData& data) {
            auto* file = DialogDataAs<TmxFileDialogData>(data);
            EXPECT_NE(file, nullptr);
            // A dialog of another kind fails the test and counts as cancelled, so the null pointer
            // is not used below.
            if (!file)
                return static_cast<int>(DialogAnswer::Cancel);
            file->path = W(path);
            return static_cast<int>(DialogAnswer::Ok);
        });
    }

    // Members are destroyed in reverse order, so the file array outlives the collection that was
    // built on it.
    FileArray m_files;
    std::unique_ptr<GameTabCollection> m_tabs;
    std::unique_ptr<HeadlessUserInterface> m_tabUi;
    std::string m_path;
    RowList m_list;
    // The function asks for the current tab on every call, so the model follows a tab switch and
    // gets null outside a translation tab. It dereferences m_tabUi, which is still null while the
    // fixture is being constructed, so it may run only after SetUp has created it.
    TranslationListModel m_model{m_list, [this]() -> TranslationTable* {
                                     TranslationTab* tab = Current();
                                     return tab ? &tab->Table() : nullptr;
                                 }};
};

// Reads the bytes unchanged. A file that does not open gives an empty string, so a search in it
// fails the test instead of throwing.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// True when xmllint exits with 0, which means the file is well-formed XML. A missing xmllint gives
// a non-zero status too, so the tests that call this need the tool installed.
bool XmllintAccepts(const std::string& path)
{
    return std::system(("xmllint --noout '" + path + "' 2>/dev/null").c_str()) == 0;
}

TEST_F(TranslationHandlersTest, TranslateOpensTheChosenMemoryInANewCurrentTabAndCancelAddsNone)
{
    // Tabs are counted from 0, so the old count is also the index the new tab gets at the end.
    const int tabs = m_tabs->TabCount();
    m_tabUi->QueueDialog([](DialogData&) { return static_cast<int>(DialogAnswer::Cancel); });
    Run(CommandId::Translate);
    EXPECT_EQ(m_tabs->TabCount(), tabs);

    // This file is never created; the path only has to turn up in the dialog as its starting
    // value.
    SetStringOption(Opt::TMXFile, W(m_folder + "/old.tmx"));
    m_tabUi->QueueDialog([this](DialogData& data) {
        auto* file = DialogDataAs<TmxFileDialogData>(data);
        EXPECT_TRUE(file && file->open);
        EXPECT_EQ(U8(file->path), m_folder + "/old.tmx") << "the chooser starts at the last memory";
        file->path = W(m_path);
        return static_cast<int>(DialogAnswer::Ok);
    });
    Run(CommandId::Translate);
    // An assertion, because without a new tab the checks below would look at the fixture's own
    // translation tab, which has the same file name and texts.
    ASSERT_EQ(m_tabs->TabCount(), tabs + 1);
    EXPECT_EQ(m_tabUi->GetCurrentTab(), tabs);
    EXPECT_EQ(U8(Current()->fileName), m_path);
    EXPECT_EQ(U8(GetStringOption(Opt::TMXFile)), m_path);
    // The text shows that the file was really read, not just named in the tab.
    EXPECT_EQ(Text(5990, Lang::English), "Open the file");

    // A full collection takes no tab; the path is kept all the same.
    while (m_tabs->TabCount() < GameTabCollection::MaxTabs)
        m_tabs->AddTab(m_tabs->CreateTab(TabKind::Games, m_tabUi.get(), W("More"), false));
    // This file does not exist either. The command stores the chosen path even though the full
    // collection prevents a tab from being added.
    const std::string other = m_folder + "/other.tmx";
    AnswerFile(other);
    Run(CommandId::Translate);
    EXPECT_EQ(m_tabs->TabCount(), GameTabCollection::MaxTabs);
    EXPECT_EQ(U8(GetStringOption(Opt::TMXFile)), other);
}

TEST_F(TranslationHandlersTest, AMissingLanguageIsAddedOnYesWithIdOneAsOk)
{
    // A language command's id is the first id of the range plus the language's index.
    const int french = CommandId::FirstTranslationLanguage + int(Lang::French);
    m_tabUi->QueueAnswer(MsgBox::No);
    Run(french);
    EXPECT_FALSE(Table().HasLanguage(Lang::French));
    EXPECT_EQ(Table().GetLanguage(), Lang::German);

    // No left nothing behind, so the same command has to ask again.
    m_tabUi->QueueAnswer(MsgBox::Yes);
    Run(french);
    // The messages add up over both runs: one question answered No and one answered Yes.
    EXPECT_EQ(m_tabUi->MessageIds(), std::vector<int>({563, 563}));
    // The fixture has no French, so this text comes from adding the language and not from the
    // file.
    EXPECT_EQ(Text(1, Lang::French), "OK");
    EXPECT_EQ(Table().GetLanguage(), Lang::French);
    EXPECT_EQ(Current()->language, Lang::French);

    // A language the file has switches without a question.
    Run(CommandId::FirstTranslationLanguage + int(Lang::German));
    EXPECT_EQ(Table().GetLanguage(), Lang::German);
    // The count is still two, so the switch back to German asked nothing. No answer was queued for
    // it either.
    EXPECT_EQ(m_tabUi->MessageIds().size(), 2u);
}

// German is the current language, yet Yes removes the element's English text as well: the command
// works on the whole element.
TEST_F(TranslationHandlersTest, DeleteEmptiesTheElementOnYesOnly)
{
    const int rows = Table().GetIdCount();
    Select(5992);
    m_tabUi->QueueAnswer(MsgBox::No);
    Run(CommandId::DeleteTextElement);
    EXPECT_EQ(Text(5992, Lang::German), "Speichern");
    m_tabUi->QueueAnswer(MsgBox::Yes);
    Run(CommandId::DeleteTextElement);
    EXPECT_EQ(m_tabUi->MessageIds(), std::vector<int>({564, 564}));
    EXPECT_EQ(Text(5992, Lang::German), "");
    EXPECT_EQ(Text(5992, Lang::English), "");
    // The element has no text left and loses its row. The list has the new count without a
    // SetRowCount from the test, so the handler refreshed it.
    EXPECT_EQ(m_list.count, rows - 1);
    EXPECT_TRUE(Table().IsModified()) << "a deletion is a change to save";
}

// The ids stay where they are and the texts change places, so the selection has to move to the
// other id to stay on the same element.
TEST_F(TranslationHandlersTest, MovingSwapsWithTheNeighbourIdInEveryLanguageAndMarksBoth)
{
    // Down from 5993 past 5994, which has no English text.
    Select(5993);
    Run(CommandId::MoveTextElementDown);
    EXPECT_EQ(Text(5994, Lang::German), "Drucken");
    // Missing texts are swapped as well: 5994 had no English, so 5993 has none afterwards.
    EXPECT_EQ(Text(5993, Lang::English), "");
    // Index 0 holds the notes. French is not in the file, yet both ids are marked for it, so the
    // marks do not depend on a text being there.
    for (int language : {0, int(Lang::English), int(Lang::German), int(Lang::French)}) {
        EXPECT_TRUE(Table().IsMarkedFor(5993, language)) << language;
        EXPECT_TRUE(Table().IsMarkedFor(5994, language)) << language;
    }
    EXPECT_EQ(SelectedId(), 5994) << "the moved element stays selected";
    EXPECT_EQ(m_list.visible, m_model.RowOfId(5994));

    // Starts from 5994, where the first move left the selection, and so undoes it.
    Run(CommandId::MoveTextElementUp);
    EXPECT_EQ(Text(5993, Lang::German), "Drucken");
    EXPECT_EQ(SelectedId(), 5993);

    // 5999 has no id after it: nothing moves.
    Table().SetText(5999, W("Last"), Lang::English);
    // The text was put straight into the table, so the model has to count again before 5999 can be
    // found as a row.
    m_model.SetRowCount();
    Select(5999);
    Run(CommandId::MoveTextElementDown);
    EXPECT_EQ(Text(5999, Lang::English), "Last");
    EXPECT_EQ(SelectedId(), 5999);
}

// A pending change lies beside the current text. Accept puts it in place of that text and Reject
// drops it; both then look for the next conflict.
TEST_F(TranslationHandlersTest, AcceptAndRejectOneOrAllChangesAndGoOnToTheNextConflict)
{
    // The current texts are "Speichern" for 5992 and "Drucken" for 5993, and they stay until a
    // change is accepted.
    TranslationFixture::AddPendingChange(Table(), 5992, "Sichern");
    TranslationFixture::AddPendingChange(Table(), 5993, "Ausdrucken");
    EXPECT_TRUE(Table().HasEdits());

    Select(5992);
    Run(CommandId::AcceptChange);
    EXPECT_EQ(Text(5992, Lang::German), "Sichern");
    EXPECT_EQ(SelectedId(), 5993) << "on to the next conflict";
    // Acts on 5993 without a new Select, because Accept has moved the selection there.
    Run(CommandId::RejectChange);
    EXPECT_EQ(Text(5993, Lang::German), "Drucken");
    EXPECT_FALSE(Table().HasEdits());
    EXPECT_EQ(SelectedId(), 5993) << "no conflict left: the selection stays";

    struct Case
    {
        int command;
        int answer;
        const char* german5993;
        // Whether the pending change is still there after the command.
        bool editsLeft;
    };
    const Case cases[] = {
        {CommandId::AcceptAllChanges, MsgBox::No, "Drucken", true},
        {CommandId::AcceptAllChanges, MsgBox::Yes, "Ausdrucken", false},
        {CommandId::RejectAllChanges, MsgBox::No, "Drucken", true},
        {CommandId::RejectAllChanges, MsgBox::Yes, "Drucken", false},
    };
    for (const Case& c : cases) {
        // Each case needs the same start. Accepting all with Yes leaves "Ausdrucken" as the
        // current text, which would spoil the cases after it.
        Table().SetText(5993, W("Drucken"), Lang::German);
        TranslationFixture::AddPendingChange(Table(), 5993, "Ausdrucken");
        // Without this the list of ids would still hold the question of the case before.
        m_tabUi->ClearMessages();
        m_tabUi->QueueAnswer(c.answer);
        Run(c.command);
        EXPECT_EQ(m_tabUi->MessageIds(), std::vector<int>({c.command == CommandId::AcceptAllChanges ? 581 : 582}));
        EXPECT_EQ(Text(5993, Lang::German), c.german5993) << c.command << " " << c.answer;
        EXPECT_EQ(Table().HasEdits(), c.editsLeft) << c.command << " " << c.answer;
        // A No leaves the pending change in place; it is dropped here so that the next case starts
        // with just its own.
        Table().ClearAllOriginals();
    }
}

TEST_F(TranslationHandlersTest, NextConflictAndFindWrapAroundAndAMissingTextBeeps)
{
    // The only conflict lies before the selected 5995, so it can be reached only by wrapping
    // around.
    TranslationFixture::AddPendingChange(Table(), 5990, "Datei laden");
    Select(5995);
    Run(CommandId::GoToNextConflict);
    EXPECT_EQ(SelectedId(), 5990) << "wraps at the end of the ids";

    struct Case
    {
        int command;
        const char* text;
        int from;
        int found;
    };
    // Every other id of the table is the string table's English, which has none of these words.
    const Case cases[] = {
        {CommandId::FindNextText, "ichern", 5990, 5992},
        {CommandId::FindNextText, "ffnen", 5995, 5990},
        {CommandId::FindPreviousText, "ffnen", 5992, 5990},
        {CommandId::FindPreviousText, "EENDEN", 5990, 5995},
    };
    for (const Case& c : cases) {
        // Find Next and Find Previous ask nothing; they take the search text from this option.
        SetStringOption(Opt::TransFindText, W(c.text));
        Select(c.from);
        Run(c.command);
        EXPECT_EQ(SelectedId(), c.found) << c.command << " from " << c.from;
    }

    // Find Text asks; Cancel finds nothing, OK searches and keeps the text.
    Select(5990);
    m_tabUi->QueueDialog([](DialogData&) { return static_cast<int>(DialogAnswer::Cancel); });
    Run(CommandId::FindText);
    EXPECT_EQ(SelectedId(), 5990);
    m_tabUi->QueueDialog([](DialogData& data) {
        DialogDataAs<FindTextDialogData>(data)->text = W("quit");
        return static_cast<int>(DialogAnswer::Ok);
    });
    Run(CommandId::FindText);
    // The same element was found by "EENDEN" above, so a search looks at more than one of an
    // element's texts.
    EXPECT_EQ(SelectedId(), 5995);
    EXPECT_EQ(U8(GetStringOption(Opt::TransFindText)), "quit");

    SetStringOption(Opt::TransFindText, W("nowhere at all"));
    Run(CommandId::FindNextText);
    // Beeps add up over the whole test, so one beep also shows that none of the earlier searches,
    // wrapped or cancelled, gave one.
    EXPECT_EQ(m_tabUi->Beeps().size(), 1u);
    EXPECT_EQ(SelectedId(), 5995);
}

TEST_F(TranslationHandlersTest, NewAndEditRunTheElementDialogForTheRightId)
{
    // Set by the queued dialogs to the id they were opened for, also when they are cancelled.
    int edited = 0;
    // Builds the answer to an element dialog. It writes the English text into the table it is
    // given, as the dialog would, but only for OK. edited is captured by reference and must
    // outlive the queued functions.
    auto answer = [&edited](const char* english, int result) {
        return [&edited, english, result](DialogData& data) {
            auto* element = DialogDataAs<EditElementDialogData>(data);
            edited = element->id;
            EXPECT_EQ(element->language, Lang::German);
            if (result == DialogAnswer::Ok)
                element->table->SetText(element->id, W(english), Lang::English);
            return result;
        };
    };
    const int rows = Table().GetIdCount();
    // After 5993 the first id without English is 5994.
    Select(5993);
    m_tabUi->QueueDialog(answer("Preview", DialogAnswer::Ok));
    Run(CommandId::NewTextElement);
    EXPECT_EQ(edited, 5994);
    EXPECT_EQ(Text(5994, Lang::English), "Preview");
    // 5994 was not counted before it got this text, so the list grows by one row.
    EXPECT_EQ(m_list.count, rows + 1);

    m_tabUi->QueueDialog(answer("Ignored", DialogAnswer::Cancel));
    Select(5990);
    Run(CommandId::EditTranslation);
    // Edit takes the selected id, where New looked for a free one after it.
    EXPECT_EQ(edited, 5990);
    EXPECT_EQ(Text(5990, Lang::English), "Open the file");

    // Every id after the last one has English: no new element.
    for (int id = 5996; id <= 5999; ++id)
        Table().SetText(id, W("Taken"), Lang::English);
    // Needed before Select, since the loop filled the table without the model.
    m_model.SetRowCount();
    Select(5995);
    // The count so far, so that the check below sees only a dialog opened by the last command.
    const size_t dialogs = m_tabUi->DialogsRun().size();
    Run(CommandId::NewTextElement);
    EXPECT_EQ(m_tabUi->DialogsRun().size(), dialogs);
}

TEST_F(TranslationHandlersTest, SaveWritesTheFileClearsTheMarkAndReloadsTheInterfaceReadingIt)
{
    // The interface reads the same file that the tab edits; only then does saving have something
    // to reload.
    LoadLanguageFiles(Lang::German, W(m_path), WideString());
    ASSERT_EQ(U8(GetUIText(5992)), "Speichern");
    // Changes the tab's table alone. The interface goes on showing "Speichern" until the file is
    // saved and read again.
    Table().SetText(5992, W("Sichern"), Lang::German);
    Run(CommandId::SaveTranslation);
    EXPECT_FALSE(Table().IsModified());
    EXPECT_NE(ReadFile(m_path).find("Sichern"), std::string::npos);
    EXPECT_TRUE(XmllintAccepts(m_path));
    EXPECT_EQ(U8(GetUIText(5992)), "Sichern") << "the interface shows the saved text at once";

    // A file that cannot be written (here a link that loops) keeps the mark and says so in
    // words; it is the user's to mend, so no failure report is offered.
    std::filesystem::remove(m_path);
    // A link to itself cannot be opened by any user, whereas a file without write permission would
    // still be writable for root.
    std::filesystem::create_symlink(m_path, m_path);
    Table().SetText(5992, W("Speichern"), Lang::German);
    Run(CommandId::SaveTranslation);
    EXPECT_TRUE(TakeFailures().empty());
    EXPECT_TRUE(Table().IsModified());
    // This is the only message of the test, so the first save succeeded without one.
    EXPECT_EQ(m_tabUi->MessageIds(), std::vector<int>({532}));
    // The failed save has not put a file in place of the link.
    EXPECT_TRUE(std::filesystem::is_symlink(m_path));
}

TEST_F(TranslationHandlersTest, ExportsWriteTheChangesOrOneLanguageAndAFailedWriteSaysSo)
{
    // The single edit since the file was read; it is what tells the two exports apart.
    Table().SetText(5993, W("Ausdrucken"), Lang::German);
    const std::string changes = m_folder + "/changes.tmx";
    AnswerFile(changes);
    Run(CommandId::ExportChanges);
    const std::string german = m_folder + "/german.tmx";
    AnswerFile(german);
    Run(CommandId::ExportTranslation);
    // Assertions, because the tables below are read from these two files.
    ASSERT_TRUE(XmllintAccepts(changes));
    ASSERT_TRUE(XmllintAccepts(german));

    TranslationTable readChanges(W(changes), Lang::German);
    EXPECT_EQ(U8(readChanges.GetText(5993, Lang::German)), "Ausdrucken");
    EXPECT_FALSE(readChanges.HasText(5992, Lang::German)) << "only the edited element";
    TranslationTable readGerman(W(german), Lang::German);
    // This text was not edited, so the language export holds more than the changes.
    EXPECT_EQ(U8(readGerman.GetText(5992, Lang::German)), "Speichern");
    // The notes go along with the exported language.
    EXPECT_EQ(U8(readGerman.GetText(5990, Lang::Notes)), "menu");

    // Cancel writes nothing; an unwritable target shows 565 and leaves no file.
    m_tabUi->QueueDialog([](DialogData&) { return static_cast<int>(DialogAnswer::Cancel); });
    Run(CommandId::ExportChanges);
    // A folder that is a file.
    const std::string refused = m_path + "/changes.tmx";
    AnswerFile(refused);
    Run(CommandId::ExportChanges);
    EXPECT_TRUE(TakeFailures().empty());
    // Exactly one message: neither the two good exports nor the cancelled one said anything.
    EXPECT_EQ(m_tabUi->MessageIds(), std::vector<int>({565}));
    EXPECT_FALSE(std::filesystem::exists(refused));
}

TEST_F(TranslationHandlersTest, TheReviewCommandsComeOnWithPendingChanges)
{
    // Asks for the state afresh on each call, so it sees the pending change, selection and tab of
    // that moment.
    auto enabled = [this](int id) { return GetCommandState(*m_tabUi, *this, CommandStateFacts(), id).enabled; };
    const int reviewAll[] = {CommandId::GoToNextConflict, CommandId::AcceptAllChanges, CommandId::RejectAllChanges};
    Select(5992);
    for (int id : reviewAll)
        EXPECT_FALSE(enabled(id)) << id;
    // Without further arguments the change is put on 5993, not on the selected 5992.
    TranslationFixture::AddPendingChange(Table());
    for (int id : reviewAll)
        EXPECT_TRUE(enabled(id)) << id;
    // Accept and Reject follow the selected element.
    EXPECT_FALSE(enabled(CommandId::AcceptChange));
    Select(5993);
    EXPECT_TRUE(enabled(CommandId::AcceptChange));
    EXPECT_TRUE(enabled(CommandId::RejectChange));
    // The table keeps its pending change; only the current tab differs.
    m_tabUi->SwitchGamesTab(0);
    EXPECT_FALSE(enabled(CommandId::AcceptAllChanges)) << "another tab";
}

TEST_F(TranslationHandlersTest, OutsideATranslationTabTheHandlersDoNothing)
{
    // The row has to be looked up while the translation tab is current, because the model has no
    // table afterwards.
    Select(5993);
    m_tabUi->SwitchGamesTab(0);
    // No answers are queued. A handler that did act would show up in the messages, in the dialogs
    // or in the table.
    for (int id : {CommandId::DeleteTextElement, CommandId::MoveTextElementDown, CommandId::AcceptAllChanges,
                   CommandId::ExportChanges, CommandId::NewTextElement, CommandId::FindText})
        Run(id);
    Run(CommandId::FirstTranslationLanguage + int(Lang::French));
    EXPECT_TRUE(m_tabUi->MessageIds().empty());
    EXPECT_TRUE(m_tabUi->DialogsRun().empty());
    // Back to the translation tab, as Text and Table need it to be current.
    m_tabUi->SwitchGamesTab(1);
    EXPECT_EQ(Text(5993, Lang::German), "Drucken");
    EXPECT_FALSE(Table().IsModified());
}

} // namespace
