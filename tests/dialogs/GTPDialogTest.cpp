// The GTP engine dialogs under a display, with real engines: GNU Go in the first slot, a
// program that is not there, and the net tests' scripted engine answering badly, oddly or
// never; then editing, creating and removing slots through the list, and the file chooser.

#include "DialogDriver.h"
#include "GameDialogsTestSupport.h"
#include "GtpTestEngine.h"
#include "ListHeaderCheck.h"
#include "TestOptions.h"
#include "WindowTestSupport.h"

#include "dialogs/GTPDialog.h"
#include "foundation/Options.h"

#include <cerrno>
#include <filesystem>
#include <fstream>

#include <sys/wait.h>

#include <wx/listctrl.h>

namespace {

// The tests put engine entries into option slots, run a dialog modally while a DialogDriver plays
// the user's clicks and typing, then check what the dialog showed or stored. DoModal blocks until
// a scripted click ends the dialog, so the driver must be given to the test user interface before
// the call. What is visible only while the dialog is open is copied into locals by Inspect steps
// and compared afterwards. One test needs no dialog and calls the text clean-up for engine answers
// directly.
WideString WideOf(const std::string& utf8)
{
    return WideString(NarrowString(utf8.c_str()), 65001);
}

class GTPDialogTest : public WindowTest
{
protected:
    // The scripted engine with the script in a file of the options' scratch folder.
    void SetScriptedSlot(int slot, const std::string& script)
    {
        // The slot number in the file name keeps the scripts apart when one list holds several
        // scripted engines.
        const std::string path = m_options.Folder() + "/engine-" + std::to_string(slot) + ".script";
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the script before an engine can be started on it.
        std::ofstream(path) << script;
        SetEngineEntry(slot, WideOf("Scripted"), WideOf(SCRIPTED_GTP_ENGINE), WideOf("scripted-gtp-engine " + path));
    }

    // The list's rows as the dialog opens: name and status of each slot.
    std::vector<std::pair<std::string, std::string>> OpenList()
    {
        DialogTestUserInterface ui;
        GTPDialog dialog(ui);
        DialogDriver driver;
        std::vector<std::pair<std::string, std::string>> rows;
        // The rows are read in one pass before the click on 1 ends the dialog, so each status must
        // already be final when this step runs. Column 0 holds the name and column 3 the status.
        driver.Inspect([&](wxDialog& d) {
            auto& list = *static_cast<wxListCtrl*>(FindControl(d, 2001));
            for (int i = 0; i < list.GetItemCount(); ++i)
                rows.push_back({list.GetItemText(i, 0).utf8_string(), list.GetItemText(i, 3).utf8_string()});
        }).Click(1);
        ui.SetDriver(&driver);
        EXPECT_EQ(dialog.DoModal(), 1);
        return rows;
    }

    // True when this process has no child left, running or unreaped.
    static bool NoChildLeft()
    {
        int status = 0;
        // With WNOHANG, waitpid gives 0 while a child still runs and a process id for one that
        // ended unreaped; only -1 with ECHILD means there is none. errno is meaningful only after
        // the -1, hence the order of the two tests. The call reaps an ended child it finds, so a
        // repeated call could hide a failure.
        return waitpid(-1, &status, WNOHANG) == -1 && errno == ECHILD;
    }

    TestOptions m_options;
};

TEST_F(GTPDialogTest, GnuGoInTheFirstSlotShowsItsNameAndVersion)
{
    GTP_ENGINE_OR_SKIP(GtpTestEngine::GnuGoPath);
    GtpTestEngine gnugo;
    ASSERT_TRUE(gnugo.Start());
    bool ok = false;
    // The expected status is built from what the installed engine itself answers, so the test is
    // not tied to one version.
    const std::string name = gnugo.Send("name", ok);
    ASSERT_TRUE(ok);
    const std::string version = gnugo.Send("version", ok);
    ASSERT_TRUE(ok);
    // NoChildLeft counts every child of the process, so this engine must be ended before the final
    // check.
    gnugo.Stop();

    const auto rows = OpenList();
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[0].first, "GNU Go");
    EXPECT_EQ(rows[0].second, "OK:" + name + " " + version);
    for (int i = 1; i < 10; ++i) {
        EXPECT_EQ(rows[i].first, "<none>") << i;
        EXPECT_EQ(rows[i].second, "") << i;
    }
    EXPECT_TRUE(NoChildLeft());
}

TEST_F(GTPDialogTest, EnginesThatFailShowWhy)
{
    // Only the engine that never answers waits out the time-out; the others answer or fail
    // well within it, however loaded the machine.
    SetOption(Opt::GTPTimeout, 30000);
    SetEngineEntry(0, WideOf("Gone"), WideOf("/nonexistent/engine"), WideOf("engine --mode gtp"));
    SetScriptedSlot(1, "name: err unknown command\n");
    SetScriptedSlot(3, "name: flood 1048576\n");
    // The doubled backslashes put the escapes into the script as text, such as a backslash
    // followed by x01; only the single \n ends a script line.
    SetScriptedSlot(4, "name: raw =bin\\x01\\x02ary\\xff\\x7f end\\n\\n\nversion: ok 1.0\n");
    // A refused version does not fail the engine: the row is still OK, with the name alone and no
    // trailing blank.
    SetScriptedSlot(5, "name: ok " + std::string(300, 'x') + "\nversion: err none\n");
    SetScriptedSlot(6, "name: ok Scripted Engine\nversion: ok 2.5\n");
    SetScriptedSlot(7, "name: exit\n");
    const auto rows = OpenList();
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[0].second, "Can't find engine");
    EXPECT_EQ(rows[1].second, "GTP not working");
    EXPECT_EQ(rows[2].first, "<none>");
    EXPECT_EQ(rows[3].second, "GTP not working") << "a megabyte of name";
    EXPECT_EQ(rows[4].second.rfind("OK:", 0), 0u) << rows[4].second;
    // Reading the bytes as unsigned char matters: as a signed char, 0xFF would be -1 and fail the
    // comparison with 0x20, as would the bytes of valid UTF-8 letters.
    for (unsigned char c : rows[4].second)
        EXPECT_TRUE(c >= 0x20 && c != 0x7F) << "binary bytes never reach the list: " << rows[4].second;
    EXPECT_EQ(rows[5].second, "OK:" + std::string(80, 'x') + "...") << "a long name cut";
    EXPECT_EQ(rows[6].second, "OK:Scripted Engine 2.5");
    EXPECT_EQ(rows[7].second, "GTP not working") << "an engine that ends at once";
    EXPECT_EQ(rows[8].first, "<none>");
    EXPECT_TRUE(NoChildLeft()) << "every engine tried is ended and reaped";

    // Only the silent engine is tried again: the others would each take their turn first.
    for (int slot : {0, 1, 3, 4, 5, 6, 7})
        SetEngineEntry(slot, WideString(), WideString(), WideString());
    // The silent engine uses up the whole time-out, so it is cut to a hundredth of the earlier
    // value.
    SetOption(Opt::GTPTimeout, 300);
    SetScriptedSlot(2, "name: hang\n");
    EXPECT_EQ(OpenList()[2].second, "GTP not working") << "an engine that never answers";
    EXPECT_TRUE(NoChildLeft());
}

// A path longer than the list can show takes the room the other columns can give and no more,
// the other texts staying whole; the pointer over it shows the whole path as a tooltip.
TEST_F(GTPDialogTest, ALongPathTakesTheRoomOfTheListAndShowsWholeAsATooltip)
{
    // The path is 141 characters long: 13 + 60 + 1 + 60 + 7.
    const std::string path = "/nonexistent/" + std::string(60, 'd') + "/" + std::string(60, 'e') + "/engine";
    SetEngineEntry(0, WideOf("Gone"), WideOf(path), WideOf("engine --mode gtp"));
    DialogTestUserInterface ui;
    GTPDialog dialog(ui);
    DialogDriver driver;
    std::vector<std::string> unshown, cut;
    driver.Inspect([&](wxDialog& d) {
        unshown = CutListCells(d);
        cut = CutListCells(d, false);
    }).Click(1);
    ui.SetDriver(&driver);
    EXPECT_EQ(dialog.DoModal(), 1);
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty vector.
    EXPECT_TRUE(unshown.empty()) << unshown.front();
    // The ASSERT ends the test on any other count, which keeps front() below from running on an
    // empty vector.
    ASSERT_EQ(cut.size(), 1u) << "only the path is cut";
    EXPECT_NE(cut.front().find(path), std::string::npos) << cut.front();
}

TEST(GTPEngineTextTest, AnswersAreShownPrintableAndShort)
{
    // Each control or invalid byte becomes one blank: \x01\x02 gives two, and \t\x7f plus the real
    // blank gives three. Valid UTF-8 stays, and blanks at the end are dropped. Exactly 80
    // characters pass whole, while 81 become 80 plus "...". The "bin" literal is split because a
    // hex escape would otherwise take the "a" of "ary" as another digit.
    const struct
    {
        std::string answer;
        std::string shown;
    } cases[] = {
        {"GNU Go", "GNU Go"},
        {"bin\x01\x02" "ary\t\x7f end", "bin  ary   end"},
        {"caf\xc3\xa9", "caf\xc3\xa9"},
        {"bad \xff byte", "bad   byte"},
        {std::string(81, 'y'), std::string(80, 'y') + "..."},
        {std::string(80, 'z'), std::string(80, 'z')},
        {"trailing  \r", "trailing"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(U8(PrintableEngineText(c.answer)), c.shown) << c.answer;
}

TEST_F(GTPDialogTest, EditingCreatingAndRemovingSlotsShowInTheOptions)
{
    // Clearing the first slot keeps its default engine from being tried when the list opens.
    SetEngineEntry(0, WideString(), WideString(), WideString());
    SetScriptedSlot(2, "name: ok Two\nversion: ok 2\n");
    DialogTestUserInterface ui;
    GTPDialog dialog(ui);
    DialogDriver driver, editor;
    struct Buttons
    {
        bool edit, remove;
    };
    // Three entries are recorded in order: nothing selected, the free row 3, then the occupied row
    // 2.
    std::vector<Buttons> buttons;
    std::vector<std::string> editorFields;
    std::string row3, row2;
    auto select = [&](int row) {
        // The row is captured by value because the returned step runs after select has returned,
        // when a reference to its parameter would dangle.
        return [&, row](wxDialog& d) {
            auto& list = *static_cast<wxListCtrl*>(FindControl(d, 2001));
            list.SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
            buttons.push_back({IsUsable(d, 2003), IsUsable(d, 2004)});
        };
    };
    // The fields are read before anything is typed, to show that a free slot opens empty.
    editor.Inspect([&](wxDialog& d) {
        editorFields = {ShownText(d, 2017), ShownText(d, 2011), ShownText(d, 2013)};
    }).Type(2017, "Three").Type(2011, SCRIPTED_GTP_ENGINE).Type(2013, "scripted-gtp-engine --none").Click(1);
    // The click on 2003 opens the editor modally inside this driver's own sequence. The user
    // interface must therefore hold the editor's driver before that click, or the nested dialog
    // would be given the wrong steps.
    driver.Inspect([&](wxDialog& d) { buttons.push_back({IsUsable(d, 2003), IsUsable(d, 2004)}); })
        .Inspect(select(3))
        .Inspect([&](wxDialog&) { ui.SetDriver(&editor); })
        .Click(2003)
        .Inspect([&](wxDialog& d) {
            // The editor has closed by now, so the list's driver is put back.
            ui.SetDriver(&driver);
            row3 = static_cast<wxListCtrl*>(FindControl(d, 2001))->GetItemText(3, 0).utf8_string();
        })
        .Inspect(select(2))
        .Click(2004)
        .Inspect([&](wxDialog& d) { row2 = static_cast<wxListCtrl*>(FindControl(d, 2001))->GetItemText(2, 0).utf8_string(); })
        .Click(1);
    ui.SetDriver(&driver);
    EXPECT_EQ(dialog.DoModal(), 1);
    // Driver problems are reported before the ASSERT on the button count, so a step that failed is
    // still named when that ASSERT ends the test.
    for (const std::string& problem : driver.Problems())
        ADD_FAILURE() << problem;
    for (const std::string& problem : editor.Problems())
        ADD_FAILURE() << problem;
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_FALSE(buttons[0].remove);
    EXPECT_FALSE(buttons[0].edit) << "nothing selected";
    EXPECT_TRUE(buttons[1].edit) << "a <none> row can be edited";
    EXPECT_FALSE(buttons[1].remove) << "but not removed";
    EXPECT_TRUE(buttons[2].remove);
    EXPECT_EQ(editorFields, (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(row3, "Three");
    EXPECT_EQ(row2, "<none>");
    // A slot is one string option, numbered from GTPEngine0, with name, path and command line
    // separated by tabs.
    EXPECT_EQ(U8(GetStringOption(Opt::GTPEngine0 + 3)),
              std::string("Three\t") + SCRIPTED_GTP_ENGINE + "\tscripted-gtp-engine --none");
    WideString name, path, commandLine;
    EXPECT_FALSE(GetEngineEntry(2, name, path, commandLine)) << "slot 2 removed";
}

TEST_F(GTPDialogTest, TheEditorKeepsTypedValuesAndChoosesTheProgram)
{
    DialogTestUserInterface ui;
    ui.SetFileAnswer([](FileDialogRequest& request) {
        // The request carries the path typed in the editor, so the typed text picks the outcome:
        // "first" acts as a cancelled chooser, anything else as a chosen program.
        if (request.path == u"first")
            return false;
        request.path = u"/usr/local/bin/engine";
        return true;
    });
    EditGTPDialog dialog(ui, 4);
    DialogDriver driver;
    std::string afterCancel, afterChoice;
    driver.Type(2017, "Mine").Type(2011, "first").Click(2015)
        .Inspect([&](wxDialog& d) { afterCancel = ShownText(d, 2011); })
        .Type(2011, "second").Click(2015)
        .Inspect([&](wxDialog& d) { afterChoice = ShownText(d, 2011); })
        .Click(1);
    ui.SetDriver(&driver);
    ASSERT_EQ(dialog.DoModal(), 1);
    EXPECT_EQ(afterCancel, "first");
    EXPECT_EQ(afterChoice, "/usr/local/bin/engine");
    ASSERT_EQ(ui.FileRequests().size(), 2u);
    EXPECT_TRUE(ui.FileRequests()[0].open);
    EXPECT_TRUE(ui.FileRequests()[0].filter == u"Executables\t*\t");
    EXPECT_TRUE(ui.FileRequests()[0].defaultExtension.empty());
    WideString name, path, commandLine;
    ASSERT_TRUE(GetEngineEntry(4, name, path, commandLine));
    EXPECT_EQ(U8(path), "/usr/local/bin/engine");

    // Without a program only the name is kept, and the slot reads as free.
    EditGTPDialog nameOnly(ui, 5);
    DialogDriver second;
    second.Type(2017, "Nameless").Type(2013, "x").Click(1);
    ui.SetDriver(&second);
    ASSERT_EQ(nameOnly.DoModal(), 1);
    // The command line "x" is dropped along with the missing program, and the option holds the
    // bare name without tabs.
    EXPECT_FALSE(GetEngineEntry(5, name, path, commandLine));
    EXPECT_EQ(U8(GetStringOption(Opt::GTPEngine0 + 5)), "Nameless");

    // Cancel stores nothing.
    EditGTPDialog cancelled(ui, 4);
    DialogDriver third;
    third.Type(2017, "Other").Click(2);
    ui.SetDriver(&third);
    EXPECT_EQ(cancelled.DoModal(), 2);
    // Slot 4 still holds what the first editor stored, although "Other" was typed before the click
    // on 2.
    ASSERT_TRUE(GetEngineEntry(4, name, path, commandLine));
    EXPECT_EQ(U8(name), "Mine");
}

} // namespace
