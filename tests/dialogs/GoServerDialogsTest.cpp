// The Go server dialogs over the options of a scratch settings store: ten rows with "<none>"
// for free slots, adding into the first free slot and refusing an eleventh, removing (kept
// after Cancel), the encoding stored as its charset name, the password masked and kept out of
// the list and the options, and an edited entry keeping its computer player and accept flag.

#include "SettingsDialogsSupport.h"

#include "dialogs/GoServerDialogs.h"
#include "foundation/Options.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include <wx/combobox.h>
#include <wx/listctrl.h>

namespace {

std::vector<std::string> ListRows(wxDialog& dialog)
{
    std::vector<std::string> rows;
    auto* list = dynamic_cast<wxListCtrl*>(FindControl(dialog, 2232));
    if (!list)
        return rows;
    for (long row = 0; row < list->GetItemCount(); ++row) {
        std::string text;
        for (int column = 0; column < list->GetColumnCount(); ++column)
            text += (column ? "|" : "") + list->GetItemText(row, column).utf8_string();
        rows.push_back(text);
    }
    return rows;
}

void SelectRow(wxDialog& dialog, int row)
{
    auto* list = dynamic_cast<wxListCtrl*>(FindControl(dialog, 2232));
    ASSERT_NE(list, nullptr);
    list->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    wxListEvent event(wxEVT_LIST_ITEM_SELECTED, list->GetId());
    event.SetEventObject(list);
    event.m_itemIndex = row;
    list->GetEventHandler()->ProcessEvent(event);
}

struct Entry
{
    WideString name, host, port, user, password, encoding, computer;
    bool accept = false;
    bool exists = false;
};

Entry ReadEntry(int index)
{
    Entry e;
    e.exists = GetServerEntry(index, e.name, e.host, e.port, e.user, e.password, e.encoding, e.computer, e.accept);
    return e;
}

class GoServerDialogsTest : public SettingsDialogTest
{
};

// The tests of the fixture whose pictures are read from the screen and checked: another
// test's window would be in the picture, so they run alone on the display (scripts/run-tests).
class GoServerDialogsScreenTest : public GoServerDialogsTest
{
};

// The defaults: the two IGS entries, then eight free slots; Remove only for an entry, Edit for
// any row, and editing a free slot stores a new entry there.
TEST_F(GoServerDialogsScreenTest, TheListShowsTenRowsAndEditsAFreeSlot)
{
    QueuedDialogsUi ui;
    GoServersDialog dialog(ui);
    DialogDriver list, edit;
    std::vector<std::string> before, after;
    bool removeOnFree = true, editOnFree = false, removeOnEntry = false;
    list.Inspect([&](wxDialog& d) { before = ListRows(d); }).Shoot("go-servers")
        .Inspect([&](wxDialog& d) {
            SelectRow(d, 0);
            removeOnEntry = IsEnabledIn(d, 2235);
            SelectRow(d, 4);
            removeOnFree = IsEnabledIn(d, 2235);
            editOnFree = IsEnabledIn(d, 2234);
        })
        .Click(2234).Inspect([&](wxDialog& d) { after = ListRows(d); }).Click(1);
    std::string nameAtOpen = "?";
    edit.Inspect([&](wxDialog& d) { nameAtOpen = TextOf(d, 2253); }).Shoot("go-server")
        .Type(2253, "Home server").Type(2255, "go.example.org").Type(2259, "6969").Type(2256, "tester").Click(1);
    EXPECT_EQ(Run(ui, dialog, list, {&edit}), 1);
    ASSERT_EQ(before.size(), 10u);
    EXPECT_EQ(before[0].substr(0, before[0].find('|')), "IGS Guest");
    EXPECT_EQ(before[1].substr(0, before[1].find('|')), "IGS");
    for (int i = 2; i < 10; ++i) {
        EXPECT_EQ(before[i], "<none>||||") << i;
    }
    EXPECT_TRUE(removeOnEntry);
    EXPECT_FALSE(removeOnFree);
    EXPECT_TRUE(editOnFree);
    EXPECT_EQ(nameAtOpen, "");
    ASSERT_EQ(after.size(), 10u);
    EXPECT_EQ(after[4], "Home server|go.example.org|6969|tester|");
    const Entry stored = ReadEntry(4);
    EXPECT_TRUE(stored.exists);
    EXPECT_EQ(Utf8Of(stored.host), "go.example.org");
}

// Add edits the first free slot; with all ten taken it shows message 542 and opens nothing.
TEST_F(GoServerDialogsTest, AddTakesTheFirstFreeSlotAndRefusesAnEleventh)
{
    for (int i = 2; i < 10; ++i)
        if (i != 6)
            SetServerEntry(i, WideOf("Server " + std::to_string(i)), WideOf("host"), WideOf("6969"), WideOf("me"),
                           WideString(), WideString(), WideString(), false);
    {
        QueuedDialogsUi ui;
        GoServersDialog dialog(ui);
        DialogDriver list, edit;
        list.Click(2236).Click(1);
        edit.Type(2253, "Tenth").Click(1);
        EXPECT_EQ(Run(ui, dialog, list, {&edit}), 1);
        EXPECT_EQ(Utf8Of(ReadEntry(6).name), "Tenth");
        EXPECT_TRUE(ui.Messages().empty());
    }
    QueuedDialogsUi ui;
    GoServersDialog dialog(ui);
    DialogDriver list;
    list.Click(2236).Click(1);
    EXPECT_EQ(Run(ui, dialog, list), 1);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(Utf8Of(ui.Messages()[0].text), "Too many connections. Please remove a connection before adding a new one.");
    EXPECT_EQ(ui.Messages()[0].flags, MsgBox::ErrorIcon);
}

// Remove stores the slot empty at once, so the close box (Cancel) keeps it removed; an entry
// saved with an empty name is stored empty too.
TEST_F(GoServerDialogsTest, RemovingAndEmptyNamesLeaveTheSlotFree)
{
    QueuedDialogsUi ui;
    GoServersDialog dialog(ui);
    DialogDriver list, edit;
    std::vector<std::string> rows;
    list.Inspect([](wxDialog& d) { SelectRow(d, 1); }).Click(2235).Inspect([](wxDialog& d) { SelectRow(d, 0); })
        .Click(2234).Inspect([&](wxDialog& d) { rows = ListRows(d); }).Inspect(PressCloseBox);
    edit.Type(2253, "").Click(1);
    EXPECT_EQ(Run(ui, dialog, list, {&edit}), 2);
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[0], "<none>||||");
    EXPECT_EQ(rows[1], "<none>||||");
    EXPECT_FALSE(ReadEntry(0).exists);
    EXPECT_FALSE(ReadEntry(1).exists);
    EXPECT_TRUE(GetStringOption(Opt::GoServer0 + 1).IsEmpty());
}

TEST_F(GoServerDialogsTest, EncodingsAreStoredAsTheirCharsetNameAsOneTable)
{
    const struct
    {
        const char* typed;  // null: the list's Shift-JIS entry picked
        const char* stored;
    } cases[] = {
        {nullptr, "shift_jis"},
        {"Japanese (Shift-JIS): shift_jis", "shift_jis"},
        {"euc-jp", "euc-jp"},
        {"Chinese:  gb2312", "gb2312"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed ? c.typed : "picked");
        QueuedDialogsUi ui;
        GoServerDialog dialog(ui, 3);
        DialogDriver driver;
        driver.Type(2253, "Encoded");
        if (c.typed) {
            driver.Type(2262, c.typed);
        } else {
            driver.Inspect([](wxDialog& d) {
                auto* combo = dynamic_cast<wxComboBox*>(FindWindowIn(d, 2262));
                ASSERT_NE(combo, nullptr);
                const int index = combo->FindString("Japanese (Shift-JIS): shift_jis");
                ASSERT_NE(index, wxNOT_FOUND);
                combo->SetSelection(index);
            });
        }
        driver.Click(1);
        EXPECT_EQ(Run(ui, dialog, driver), 1);
        EXPECT_EQ(Utf8Of(ReadEntry(3).encoding), c.stored);
    }

    // A stored charset name shows as the list's entry.
    QueuedDialogsUi ui;
    DialogDriver driver;
    std::string shown;
    driver.Inspect([&](wxDialog& d) {
        shown = dynamic_cast<wxComboBox*>(FindWindowIn(d, 2262))->GetValue().utf8_string();
    }).Click(2);
    SetServerEntry(3, WideOf("Encoded"), WideOf("h"), WideOf("1"), WideOf("u"), WideString(), WideOf("shift_jis"),
                   WideString(), false);
    GoServerDialog reopened(ui, 3);
    EXPECT_EQ(Run(ui, reopened, driver), 2);
    EXPECT_NE(shown.find(": shift_jis"), std::string::npos) << shown;
}

// The password field masks what is typed; the password goes to the secret store, never into
// the option text or the list; an edited entry keeps its computer player and accept flag.
TEST_F(GoServerDialogsTest, PasswordsStayHiddenAndEditingKeepsTheComputerPlayer)
{
    SetServerEntry(2, WideOf("Club"), WideOf("club.example.org"), WideOf("7777"), WideOf("member"), WideOf("old secret"),
                   WideOf("utf-8"), WideOf("GNU Go"), true);
    QueuedDialogsUi ui;
    GoServersDialog dialog(ui);
    DialogDriver list, edit;
    std::vector<std::string> rows;
    list.Inspect([](wxDialog& d) { SelectRow(d, 2); }).Click(2234).Inspect([&](wxDialog& d) { rows = ListRows(d); }).Click(1);
    bool masked = false;
    std::string passwordShown;
    edit.Inspect([&](wxDialog& d) {
        masked = FindWindowIn(d, 2261)->HasFlag(wxTE_PASSWORD);
        passwordShown = TextOf(d, 2261);
    }).Type(2255, "new.example.org").Type(2261, "s3cret pass").Click(1);
    EXPECT_EQ(Run(ui, dialog, list, {&edit}), 1);
    EXPECT_TRUE(masked);
    EXPECT_EQ(passwordShown, "old secret") << "the masked field holds the stored password";
    const Entry stored = ReadEntry(2);
    EXPECT_EQ(Utf8Of(stored.host), "new.example.org");
    EXPECT_EQ(Utf8Of(stored.password), "s3cret pass");
    EXPECT_EQ(Utf8Of(stored.computer), "GNU Go");
    EXPECT_TRUE(stored.accept);
    EXPECT_EQ(Utf8Of(GetStringOption(Opt::GoServer0 + 2)).find("s3cret"), std::string::npos);
    // OK saved the options: the settings store on disk holds the entry but not the password.
    const std::filesystem::path store = m_xdg.Root() + "/Registry";
    ASSERT_TRUE(std::filesystem::exists(store));
    std::string onDisk;
    auto readFile = [&](const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        onDisk += std::string(std::istreambuf_iterator<char>(in), {});
    };
    if (std::filesystem::is_directory(store)) {
        for (const auto& file : std::filesystem::recursive_directory_iterator(store))
            if (file.is_regular_file())
                readFile(file.path());
    } else {
        readFile(store);
    }
    EXPECT_NE(onDisk.find("new.example.org"), std::string::npos);
    EXPECT_EQ(onDisk.find("s3cret"), std::string::npos);
    for (const std::string& row : rows) {
        EXPECT_EQ(row.find("s3cret"), std::string::npos) << row;
        EXPECT_EQ(row.find("GNU Go"), std::string::npos) << row;
    }
}

TEST_F(GoServerDialogsTest, EncodingComboTexts)
{
    EXPECT_EQ(Utf8Of(EncodingOfComboText(WideOf("Western European (ISO): iso-8859-1"))), "iso-8859-1");
    EXPECT_EQ(Utf8Of(EncodingOfComboText(WideOf("a: b: c"))), "c");
    EXPECT_EQ(Utf8Of(EncodingOfComboText(WideOf("utf-8"))), "utf-8");
    EXPECT_EQ(Utf8Of(EncodingOfComboText(WideOf("trailing:"))), "");
}

} // namespace
