// The diagram dialogs over a game in a headless user interface: the diagram settings apply
// each change to the node at once and Cancel puts the node and the diagram options back as
// they were; the insert-diagram dialog enables its fields by the choice and checks its counts.

#include "SettingsDialogsSupport.h"

#include "dialogs/DiagramDialogs.h"
#include "foundation/Options.h"
#include "records/Property.h"
#include "records/PropertyValues.h"

#include <wx/radiobut.h>

namespace {

// A diagram at the first move; its FG flags are given by the test.
std::string DiagramGame(int flags)
{
    // The figure sits on the first move, so the node to work on is the first child of the root.
    // The flags go into the text in decimal: 0x101 is written as FG[257:Figure 1].
    return "(;GM[1]FF[4]SZ[9];B[aa]FG[" + std::to_string(flags) + ":Figure 1];W[bb];B[cc])";
}

// The helpers turn a node's diagram properties and a dialog's buttons into plain values, so that a
// test can compare them before, during and after a dialog runs.
class DiagramDialogsTest : public SettingsDialogTest
{
protected:
    // Opens the game with the diagram shown.
    static void OpenAtDiagram(QueuedDialogsUi& ui, int flags)
    {
        ui.OpenSgf(DiagramGame(flags));
        // The dialogs work on the current node, so this move comes before the dialog is built.
        // FirstChild is taken from the root, where the game stands after opening.
        ui.Record().GoToNode(ui.GetCurrentGame().FirstChild(), false, 0);
    }
    static int FlagsAt(QueuedDialogsUi& ui)
    {
        // The cast gives null both for a missing FG and for a property of another type; -1 then
        // keeps a lost figure from passing for one with flags 0.
        auto* figure = dynamic_cast<IntTextProperty*>(ui.GetCurrentGame().FindProp(Prop::FG));
        return figure ? figure->Value() : -1;
    }
    // FG's flags and name, PM and MN of the current node, "-" for one it lacks.
    static std::string DiagramProps(QueuedDialogsUi& ui)
    {
        Node node = ui.GetCurrentGame();
        auto* figure = dynamic_cast<IntTextProperty*>(node.FindProp(Prop::FG));
        std::string out = figure ? std::to_string(figure->Value()) + ":" + Utf8Of(figure->Text()) : "-";
        // HasProp is asked first because an absent property and a stored 0 must read differently:
        // the one gives "-", the other "0". CancelPutsBackWhatItFound relies on this to notice a
        // PM or MN left behind.
        for (int number : {Prop::PM, Prop::MN})
            out += " " + (node.HasProp(number) ? std::to_string(node.GetIntProp(number)) : std::string("-"));
        return out;
    }
    static bool RadioOn(wxDialog& dialog, int id)
    {
        // A missing control or one of another class reads as off here, so a wrong id shows up as a
        // failure where the button is expected to be on.
        auto* radio = dynamic_cast<wxRadioButton*>(FindWindowIn(dialog, id));
        return radio && radio->GetValue();
    }
    static bool Checked(wxDialog& dialog, int id)
    {
        auto* check = dynamic_cast<wxCheckBox*>(FindWindowIn(dialog, id));
        return check && check->GetValue();
    }
};

// A node whose flags hold 0x8000 shows the default flags in the check boxes. OK without a change
// keeps that bit; changing one box writes the defaults with the change applied.
TEST_F(DiagramDialogsTest, DefaultFlagsKeepTheirMarkUntilACheckBoxChanges)
{
    const int defaults = GetOptionDefault(Opt::DiagramFlags);
    for (const bool change : {false, true}) {
        SCOPED_TRACE(change ? "a check box changed" : "OK without changes");
        QueuedDialogsUi ui;
        // 0x2000 is set beside 0x8000 to tell the two sources apart: box 1640 must follow that bit
        // in the defaults, not in the node.
        OpenAtDiagram(ui, 0x8000 | 0x2000);
        DiagramDialog dialog(ui);
        DialogDriver driver;
        bool hoshi = false, range = false, repeat = true, name = false;
        // The steps are queued here and carried out while Run shows the dialog, so the captured
        // locals hold their values only after Run returns.
        driver.Inspect([&](wxDialog& d) {
            hoshi = Checked(d, 1642);
            range = Checked(d, 1647);
            repeat = Checked(d, 1640);
            name = Checked(d, 1643);
        });
        if (change)
            driver.Click(1644);
        driver.Click(1);
        EXPECT_EQ(Run(ui, dialog, driver), 1);
        // Boxes 1642 and 1643 are inverted: they are checked when their bit, 0x200 or 0x2, is
        // clear. Boxes 1647 and 1640 are checked when their bit is set.
        EXPECT_EQ(hoshi, (defaults & 0x200) == 0);
        EXPECT_EQ(range, (defaults & 0x1000) != 0);
        EXPECT_EQ(repeat, (defaults & 0x2000) != 0) << "the node's own bits give way to the defaults";
        EXPECT_EQ(name, (defaults & 0x2) == 0);
        if (change) {
            // The whole value is compared, so the node's own 0x2000 may remain only if the
            // defaults have it too.
            EXPECT_EQ(FlagsAt(ui), defaults | 0x4000);
        } else {
            EXPECT_NE(FlagsAt(ui) & 0x8000, 0);
        }
    }
}

// The tests of the fixture whose pictures are read from the screen and checked: another
// test's window would be in the picture, so they run alone on the display (scripts/run-tests).
class DiagramDialogsScreenTest : public DiagramDialogsTest
{
};

// What a numbering choice stores in PM and MN, and what reopening the dialog shows.
TEST_F(DiagramDialogsScreenTest, MoveNumberingAsOneTable)
{
    // A null text leaves the start number alone, while "" empties it. The emptied row stores PM 1
    // and MN 0, and on reopening radio 1631 is on instead of 1645, because no start number is left
    // to show.
    const struct
    {
        const char* what;
        int radio;
        const char* typed;  // into the start number; null for nothing
        int printMode;
        int start;
        int shownRadio;
        const char* shownStart;
    } cases[] = {
        {"start at 37", 1645, "37", 1, 37, 1645, "37"},
        {"start at an emptied number", 1645, "", 1, 0, 1631, ""},
        {"no move numbers", 1639, nullptr, 0, 0, 1639, ""},
        {"last two digits", 1635, nullptr, 2, 0, 1635, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QueuedDialogsUi ui;
        OpenAtDiagram(ui, 0x101);
        DiagramDialog dialog(ui);
        DialogDriver driver;
        bool editOn = false;
        driver.Click(c.radio).Inspect([&](wxDialog& d) { editOn = IsEnabledIn(d, 1637); });
        // The 5 goes in first so that the row with "" has something to empty; the last text typed
        // is the one that counts.
        if (c.typed)
            driver.Type(1637, "5").Type(1637, c.typed);
        driver.Click(1);
        EXPECT_EQ(Run(ui, dialog, driver), 1);
        EXPECT_EQ(editOn, c.radio == 1645);
        Node node = ui.GetCurrentGame();
        EXPECT_EQ(node.GetIntProp(Prop::PM), c.printMode);
        EXPECT_EQ(node.GetIntProp(Prop::MN), c.start);

        // A second dialog on the same node has nothing but the stored PM and MN to show the
        // numbering from, which checks the way back from the properties to the controls.
        DiagramDialog again(ui);
        DialogDriver look;
        bool shown = false;
        std::string start;
        look.Inspect([&](wxDialog& d) {
            shown = RadioOn(d, c.shownRadio);
            start = TextOf(d, 1637);
        });
        // The radio is tested first because the rows with other radios have a null text, which
        // must not be dereferenced. With the emptied row ruled out as well, the picture is taken
        // for the start at 37.
        if (c.radio == 1645 && *c.typed)
            look.Shoot("diagram-settings");
        look.Click(2);
        EXPECT_EQ(Run(ui, again, look), 2);
        EXPECT_TRUE(shown);
        EXPECT_EQ(start, c.shownStart);
    }
}

// Changes show on the node at once; Cancel gives the node its FG, PM and MN back exactly (PM
// absent stays absent) and the diagram options their values.
TEST_F(DiagramDialogsTest, CancelPutsBackWhatItFound)
{
    for (const bool withPrintMode : {false, true}) {
        SCOPED_TRACE(withPrintMode ? "PM on the node" : "no PM on the node");
        QueuedDialogsUi ui;
        std::string game = DiagramGame(0x8000 | 0x2);
        // The two properties are put in front of FG by replacing its first three characters, so
        // the rest of the game text stays the same in both passes.
        if (withPrintMode)
            game.replace(game.find("FG["), 3, "PM[2]MN[12]FG[");
        ui.OpenSgf(game);
        ui.Record().GoToNode(ui.GetCurrentGame().FirstChild(), false, 0);
        const std::string before = DiagramProps(ui);
        // The starting state is checked as text, 0x8002 being 32770, so that the comparison after
        // Cancel rests on known values.
        EXPECT_EQ(before, withPrintMode ? "32770:Figure 1 2 12" : "32770:Figure 1 - -");
        // Both options are set before the dialog is built, as these are the values that Cancel has
        // to give back.
        SetOption(Opt::DiagramFlags, 0x1107);
        SetOption(Opt::PrintNumbers, 0);
        DiagramDialog dialog(ui);
        DialogDriver driver;
        int flagsMeanwhile = 0, startMeanwhile = 0;
        // Neither 0x1107 nor the node's 0x8002 contains 0x2000 or 0x200, so boxes 1640 and 1642
        // start with both bits clear and the two clicks must set them, giving 0x2200. The click on
        // 1632 follows the inspection, so its effects are covered by the checks after Cancel.
        driver.Type(1633, "Renamed").Click(1640).Click(1642).Click(1645).Type(1637, "41").Inspect([&](wxDialog&) {
            flagsMeanwhile = FlagsAt(ui);
            startMeanwhile = ui.GetCurrentGame().GetIntProp(Prop::MN);
        }).Click(1632).Click(2);
        EXPECT_EQ(Run(ui, dialog, driver), 2);
        EXPECT_EQ(flagsMeanwhile & 0x2200, 0x2200) << "each click applied at once";
        EXPECT_EQ(startMeanwhile, 41);
        EXPECT_EQ(DiagramProps(ui), before);
        EXPECT_EQ(GetOption(Opt::DiagramFlags), 0x1107);
        EXPECT_EQ(GetOption(Opt::PrintNumbers), 0);
    }

    QueuedDialogsUi ui;
    OpenAtDiagram(ui, 0x101);
    // Here the whole saved game is compared, not just FG, PM and MN, so a change anywhere in it
    // would show.
    const std::string before = ui.SavedSgf();
    DiagramDialog dialog(ui);
    DialogDriver driver;
    driver.Click(2);
    EXPECT_EQ(Run(ui, dialog, driver), 2);
    EXPECT_EQ(ui.SavedSgf(), before) << "Cancel without a change changes nothing";
}

TEST_F(DiagramDialogsTest, AStartNumberThatDoesNotReadBeepsAndAppliesNothing)
{
    QueuedDialogsUi ui;
    OpenAtDiagram(ui, 0x101);
    DiagramDialog dialog(ui);
    DialogDriver driver;
    // It starts at -1, so the 0 expected later also proves that the inspection ran.
    int startMeanwhile = -1;
    driver.Click(1645).Type(1637, "3x").Inspect([&](wxDialog&) { startMeanwhile = ui.GetCurrentGame().GetIntProp(Prop::MN); })
        .Click(1);
    EXPECT_EQ(Run(ui, dialog, driver), 2);
    // OK is refused and the dialog is still open when the steps run out, which is why Run gives 2
    // instead of 1. Text that is no number beeps without a message.
    EXPECT_TRUE(driver.LeftOpen());
    EXPECT_EQ(startMeanwhile, 0);
    EXPECT_EQ(ui.Beeps().size(), 2u);
    EXPECT_TRUE(ui.Messages().empty());
}

// The radio ids follow the choice: stored choice 1 shows as 1801, and clicking 1805 gives choice
// 5. The name fields belong to choice 1, and box 1807 needs both choice 5 and a second game.
TEST_F(DiagramDialogsScreenTest, InsertDiagramEnablesByTheChoice)
{
    for (const int games : {1, 2}) {
        SCOPED_TRACE(std::to_string(games) + " games");
        QueuedDialogsUi ui;
        // Two game trees written one after the other form a collection of two games.
        ui.OpenSgf(games == 2 ? DiagramGame(0x101) + DiagramGame(0x101) : DiagramGame(0x101));
        SetOption(Opt::DiagramIndex, 1);
        NewDiagramDialog dialog(ui);
        DialogDriver driver;
        // The values start opposite to what is expected, so an inspection that did not run fails
        // the test; for allAfter this holds with two games.
        bool nameBefore = false, allBefore = true, nameAfter = true, allAfter = false, movesAfter = true;
        bool storedShown = false;
        driver.Inspect([&](wxDialog& d) {
            storedShown = RadioOn(d, 1801) && !RadioOn(d, 1800);
            nameBefore = IsEnabledIn(d, 1808) && IsEnabledIn(d, 1809);
            allBefore = IsEnabledIn(d, 1807);
        });
        // It starts true because the pass with one game takes no picture and must still meet the
        // check below.
        bool shownAfterPicture = true;
        if (games == 2)
            driver.Shoot("insert-diagram").Inspect([&](wxDialog& d) { shownAfterPicture = RadioOn(d, 1801); });
        driver.Click(1805).Inspect([&](wxDialog& d) {
            nameAfter = IsEnabledIn(d, 1808);
            allAfter = IsEnabledIn(d, 1807);
            movesAfter = IsEnabledIn(d, 1815) || IsEnabledIn(d, 1813);
        }).Click(1);
        EXPECT_EQ(Run(ui, dialog, driver), 1);
        EXPECT_TRUE(storedShown) << "the stored choice shows";
        EXPECT_TRUE(shownAfterPicture) << "showing the window keeps the choice";
        EXPECT_TRUE(nameBefore);
        EXPECT_FALSE(allBefore);
        EXPECT_FALSE(nameAfter);
        EXPECT_EQ(allAfter, games == 2);
        EXPECT_FALSE(movesAfter);
        EXPECT_EQ(dialog.choice, 5);
    }
}

// Radio 1803 goes with the field for moves and 1804 with the one for diagrams. Both accept 1 to
// 300 with the ends included: 300 closes the dialog and 301 brings the message. Text that is no
// number keeps it open without one.
TEST_F(DiagramDialogsTest, InsertDiagramCountsAsOneTable)
{
    const struct
    {
        int radio;
        int edit;
        const char* typed;
        bool closes;
        bool message;
    } cases[] = {
        {1803, 1815, "0", false, true},     {1803, 1815, "1", true, false},   {1803, 1815, "300", true, false},
        {1803, 1815, "301", false, true},   {1804, 1813, "-3", false, true},  {1804, 1813, "12", true, false},
        {1804, 1813, "twelve", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.edit) + " = " + c.typed);
        QueuedDialogsUi ui;
        ui.OpenSgf(DiagramGame(0x101));
        NewDiagramDialog dialog(ui);
        DialogDriver driver;
        bool editOn = false;
        // The radio is clicked before typing because its choice is what enables the field.
        driver.Click(c.radio).Inspect([&](wxDialog& d) { editOn = IsEnabledIn(d, c.edit); }).Type(c.edit, c.typed).Click(1);
        EXPECT_EQ(Run(ui, dialog, driver), c.closes ? 1 : 2);
        EXPECT_TRUE(editOn);
        EXPECT_EQ(ui.Messages().size(), c.message ? 1u : 0u);
        // EXPECT_EQ lets the test run on after a failure, so the emptiness check protects the
        // index.
        if (c.message && !ui.Messages().empty()) {
            EXPECT_EQ(Utf8Of(ui.Messages()[0].text), "Please enter a valid value (from 1 to 300).");
        }
        if (c.closes) {
            // The conversion is kept to the rows that close, since std::stoi would throw on
            // "twelve".
            EXPECT_EQ(c.edit == 1815 ? dialog.moves : dialog.diagrams, std::stoi(c.typed));
        }
    }
}

} // namespace
