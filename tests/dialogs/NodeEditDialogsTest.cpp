// The node editing dialogs: the name comes back from OK and not from Cancel; the insert and
// delete choices that the owner would refuse are greyed and the selection leaves them; the
// move-number range is checked against 0 to 9999 whether it is switched on or not.

#include "SettingsDialogsSupport.h"

#include "commands/TreeEditCommands.h"
#include "dialogs/NodeEditDialogs.h"
#include "foundation/Options.h"

#include <wx/radiobut.h>

namespace {

// Plays scripted steps through the node name, insert, delete and move-number dialogs and compares
// their controls while open and their fields once closed. The game and the options are set up
// before a dialog is constructed, because its opening state follows from both. For inserting and
// deleting, the expected state is not a fixed table: the commands themselves are asked at the same
// node, and the dialog has to agree. The game is B[aa], W[bb] and then two variations, B[cc] and
// B[dd], so it has a node with a sibling as well as a root.
const char* const kBranchedGame = "(;GM[1]FF[4]SZ[9];B[aa];W[bb](;B[cc])(;B[dd]))";

class NodeEditDialogsTest : public SettingsDialogTest
{
protected:
    // Answers false when the id is missing or belongs to another kind of control, so a changed
    // layout fails an expectation instead of crashing the test.
    static bool RadioOn(wxDialog& dialog, int id)
    {
        auto* radio = dynamic_cast<wxRadioButton*>(FindWindowIn(dialog, id));
        return radio && radio->GetValue();
    }
};

// The tests of the fixture whose pictures are read from the screen and checked: another
// test's window would be in the picture, so they run alone on the display (scripts/run-tests).
class NodeEditDialogsScreenTest : public NodeEditDialogsTest
{
};

TEST_F(NodeEditDialogsScreenTest, NodeNameComesBackFromOkOnly)
{
    for (const bool ok : {true, false}) {
        QueuedDialogsUi ui;
        // The name has a letter outside ASCII, so the conversion into the dialog and back is
        // covered too.
        NodeNameDialog dialog(ui, WideOf("Joseki ä"));
        DialogDriver driver;
        std::string shown;
        // The name is read and pictured before anything is typed, so both show the name the dialog
        // was given.
        driver.Inspect([&](wxDialog& d) { shown = TextOf(d, 1290); }).Shoot("node-name").Type(1290, "Tesuji").Click(ok ? 1 : 2);
        EXPECT_EQ(Run(ui, dialog, driver), ok ? 1 : 2);
        EXPECT_EQ(shown, "Joseki ä");
        // After Cancel the field still holds the name passed in, although "Tesuji" stood in the
        // edit box.
        EXPECT_EQ(Utf8Of(dialog.nodeName), ok ? "Tesuji" : "Joseki ä");
    }
}

// At the root and deeper in the tree: each radio is enabled as its command is, and a stored
// choice that is greyed gives way to the first enabled one.
TEST_F(NodeEditDialogsScreenTest, RefusedChoicesAreGreyedAndTheSelectionMovesOff)
{
    // The position in each array is the choice number: radio i goes with the command made with i
    // and with the stored option value i.
    const int insertRadios[3] = {1832, 1833, 1834};
    const int deleteRadios[3] = {1750, 1751, 1752};
    for (const bool atRoot : {true, false}) {
        for (int stored = 0; stored < 3; ++stored) {
            SCOPED_TRACE(std::string(atRoot ? "root" : "third move") + ", stored choice " + std::to_string(stored));
            QueuedDialogsUi ui;
            ui.OpenSgf(kBranchedGame);
            // Three steps down the first children lead from the root over B[aa] and W[bb] to
            // B[cc], which has B[dd] as its sibling.
            if (!atRoot)
                ui.Record().GoToNode(ui.GetCurrentGame().FirstChild().FirstChild().FirstChild(), false, 0);
            SetOption(Opt::InsertNodeIndex, stored);
            SetOption(Opt::DeleteNodesIndex, stored);

            // Each command is asked whether it is enabled before the dialogs open. The first
            // enabled index is kept as well, since that is where the selection must go when the
            // stored choice is refused; it stays -1 if nothing is enabled.
            bool insertEnabled[3], deleteEnabled[3];
            int firstInsert = -1, firstDelete = -1;
            for (int i = 0; i < 3; ++i) {
                InsertNodeCmd insert(&ui, i);
                DeleteNodesCmd remove(&ui, i);
                insertEnabled[i] = ui.IsEnabled(insert);
                deleteEnabled[i] = ui.IsEnabled(remove);
                if (insertEnabled[i] && firstInsert < 0)
                    firstInsert = i;
                if (deleteEnabled[i] && firstDelete < 0)
                    firstDelete = i;
            }
            // Guards the test itself: at the root at least one of the first two insert choices has
            // to be refused, or the moving of the selection would not be exercised there.
            if (atRoot) {
                EXPECT_FALSE(insertEnabled[0] && insertEnabled[1]) << "the root has no place before or beside it";
            }

            InsertNodeDialog insert(ui);
            DialogDriver insertDriver;
            insertDriver.Inspect([&](wxDialog& d) {
                for (int i = 0; i < 3; ++i) {
                    EXPECT_EQ(IsEnabledIn(d, insertRadios[i]), insertEnabled[i]) << i;
                }
                // For example, if choice 0 is stored but refused and 1 is refused as well, radio 2
                // must be on.
                const int expected = insertEnabled[stored] ? stored : firstInsert;
                EXPECT_TRUE(RadioOn(d, insertRadios[expected]));
                auto* name = dynamic_cast<wxTextCtrl*>(FindWindowIn(d, 1836));
                // A failed ASSERT leaves this lambda alone; the steps after it and the rest of the
                // test still run.
                ASSERT_NE(name, nullptr);
                EXPECT_EQ(FocusWithin(d), name);
            });
            // One picture is enough for the six rounds. It is queued before OK because the dialog
            // must still be open when it is taken.
            if (atRoot && stored == 0)
                insertDriver.Shoot("insert-node");
            insertDriver.Click(1);
            EXPECT_EQ(Run(ui, insert, insertDriver), 1);
            EXPECT_EQ(insert.insertChoice, insertEnabled[stored] ? stored : firstInsert);
            EXPECT_TRUE(insert.newNodeName.IsEmpty());

            DeleteNodesDialog remove(ui);
            DialogDriver deleteDriver;
            deleteDriver.Inspect([&](wxDialog& d) {
                for (int i = 0; i < 3; ++i) {
                    EXPECT_EQ(IsEnabledIn(d, deleteRadios[i]), deleteEnabled[i]) << i;
                }
            });
            if (atRoot && stored == 0)
                deleteDriver.Shoot("delete-nodes");
            deleteDriver.Click(1);
            EXPECT_EQ(Run(ui, remove, deleteDriver), 1);
            // Deleting allows for the case that no choice is enabled: firstDelete is then -1, and
            // there is no radio to move the selection to.
            if (firstDelete >= 0) {
                EXPECT_EQ(remove.deleteChoice, deleteEnabled[stored] ? stored : firstDelete);
            } else {
                EXPECT_EQ(remove.deleteChoice, stored) << "with nothing enabled the choice stays";
            }
        }
    }
}

TEST_F(NodeEditDialogsTest, InsertNodeTakesTheTypedName)
{
    QueuedDialogsUi ui;
    ui.OpenSgf(kBranchedGame);
    ui.Record().GoToNode(ui.GetCurrentGame().FirstChild(), false, 0);
    InsertNodeDialog dialog(ui);
    DialogDriver driver;
    // The third radio, 1834, is chosen by its own click here, so insertChoice is 2 whatever choice
    // was stored.
    driver.Click(1834).Type(1836, "Variation A").Click(1);
    EXPECT_EQ(Run(ui, dialog, driver), 1);
    EXPECT_EQ(dialog.insertChoice, 2);
    EXPECT_EQ(Utf8Of(dialog.newNodeName), "Variation A");
}

TEST_F(NodeEditDialogsScreenTest, MoveNumbersAreCheckedAgainstTheirRangeAsOneTable)
{
    // Both ends of the range are accepted, and numbers just outside are refused even in rows where
    // the range is off. "ten" keeps the dialog open without a message, empty fields are accepted,
    // and blanks around 25 do no harm.
    const struct
    {
        const char* from;
        const char* to;
        bool rangeOn;
        bool closes;
        bool message;
    } cases[] = {
        {"0", "9999", true, true, false},
        {"-1", "100", true, false, true},
        {"10000", "100", false, false, true},
        {"10", "10000", false, false, true},
        {"1", "-5", true, false, true},
        {"ten", "100", true, false, false},
        {"", "", true, true, false},
        {" 25 ", "9998", false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " to " + c.to);
        QueuedDialogsUi ui;
        // The option is stored as the opposite of what the row wants, and the click on 1846 then
        // switches it over. So the edits are seen to follow the click and not merely the stored
        // state.
        SetOption(Opt::FindInRange, c.rangeOn ? 0 : 1);
        MoveNumberDialog dialog(ui);
        DialogDriver driver;
        bool editsOn = false;
        driver.Click(1846).Inspect([&](wxDialog& d) { editsOn = IsEnabledIn(d, 1843) && IsEnabledIn(d, 1845) && IsEnabledIn(d, 1842); })
            .Type(1843, c.from).Type(1845, c.to).Click(1);
        // A refused OK leaves the dialog open until the driver runs out of steps, which ends it
        // with 2.
        EXPECT_EQ(Run(ui, dialog, driver), c.closes ? 1 : 2);
        EXPECT_EQ(editsOn, c.rangeOn);
        EXPECT_EQ(ui.Messages().size(), c.message ? 1u : 0u);
        if (c.message && !ui.Messages().empty()) {
            EXPECT_EQ(Utf8Of(ui.Messages()[0].text), "Please enter a valid value (from 0 to 9999).");
        }
        // Every refusal beeps once, with or without a message; the row with "ten" has the beep
        // alone.
        if (!c.closes) {
            EXPECT_EQ(ui.Beeps().size(), 1u);
        } else {
            EXPECT_EQ(dialog.useRange, c.rangeOn ? 1 : 0);
        }
    }

    QueuedDialogsUi ui;
    SetOption(Opt::FindInRange, 1);
    SetOption(Opt::FindFromNumber, 12);
    SetOption(Opt::FindToNumber, 345);
    MoveNumberDialog dialog(ui);
    DialogDriver driver;
    std::string from, to;
    // The stored 12 and 345 are read before typing. Just the upper number is then replaced, so OK
    // must return the untouched 12 together with the new 400.
    driver.Inspect([&](wxDialog& d) { from = TextOf(d, 1843); to = TextOf(d, 1845); }).Shoot("move-numbers").Type(1845, "400").Click(1);
    EXPECT_EQ(Run(ui, dialog, driver), 1);
    EXPECT_EQ(from, "12");
    EXPECT_EQ(to, "345");
    EXPECT_EQ(dialog.useRange, 1);
    EXPECT_EQ(dialog.fromMove, 12);
    EXPECT_EQ(dialog.toMove, 400);
}

} // namespace
