// The game-information dialog under a display, over a headless user interface holding a few
// games: what it shows for one and for two selected games, what OK hands to the command and
// what the command then writes, the two time forms, the short and long form, the focus, and
// bad input.

#include "DialogDriver.h"
#include "GameDialogsTestSupport.h"
#include "TestOptions.h"
#include "WindowTestSupport.h"

#include "dialogs/GameInfoDialog.h"
#include "foundation/Options.h"
#include "records/Property.h"

#include <wx/textctrl.h>

namespace {

// Runs the game-information dialog with scripted typing and clicks, then checks what its controls
// showed, the record it leaves and the properties the command writes. The fixture opens the three
// games below, and Run shows a dialog over a chosen selection of them. Steps are queued before the
// dialog opens and carried out inside DoModal, so what Inspect catches is compared afterwards. The
// selection made in Run ends with that call, so a test makes its own before it performs
// GameInfoCmd.
const char* const kGames =
    "(;SZ[13]FF[4]CA[shift_jis]AP[Tester:1]PB[Ann]PW[Bo]BR[3d]EV[Cup]RO[2]DT[2001-05-01]HA[2]KM[0.5]TM[5400]OT[5x30 byo-yomi]"
    "RE[B+R]GE[fuseki]CO[4];B[cc];W[dd])"
    "(;SZ[19]PB[Cy]PW[Bo]EV[Cup]TM[1h 30m + 5x30s];B[pd])"
    "(;PB[Dee]GC[A comment])";

// GoogleTest builds a new fixture for each test, so edits made to the games by one test do not
// reach the next.
class GameInfoDialogTest : public WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        ASSERT_TRUE(StartProgramModules());
        m_roots = m_ui.OpenSgf(kGames);
        // The tests address the games by position: 0 carries most properties and a numeric time, 1
        // has its time as text, 2 has little more than a game comment. A failure here skips the
        // test body.
        ASSERT_EQ(m_roots.size(), 3u);
    }

    // Shows the dialog with the games at the given indexes selected and answers the DoModal
    // result, 1 after an accepted OK. The driver's steps must be queued before the call.
    int Run(GameInfoDialog& dialog, const std::set<int>& selected)
    {
        GameSelection selection(*m_ui.GetCurrentTabGames(), selected);
        m_ui.SetDriver(&m_driver);
        const int result = dialog.DoModal();
        for (const std::string& problem : m_driver.Problems())
            ADD_FAILURE() << problem;
        return result;
    }

    std::string Text(Node node, int property)
    {
        WideString text;
        node.GetTextProp(property, text);
        return U8(text);
    }

    TestOptions m_options;
    DialogTestUserInterface m_ui;
    // Serves one opening per test; tests that open further dialogs make a driver for each.
    DialogDriver m_driver;
    // The root nodes in the order of kGames, so m_roots[i] is the game that selection index i
    // stands for.
    std::vector<Node> m_roots;
};

TEST_F(GameInfoDialogTest, OneGameShowsItsInformationAndOkWritesTheEdits)
{
    GameInfoDialog dialog(m_ui, 0);
    std::map<int, std::string> shown;
    bool splitShown = false;
    // Queued ahead of the typing, so it catches the values as the dialog opened with them.
    m_driver.Inspect([&](wxDialog& d) {
        for (int id : {1164, 1208, 1166, 1173, 1196, 1170, 1205, 1206, 1187, 1180, 1177, 1200, 1184, 1213, 1214, 1225, 1229, 1217, 1194, 1222})
            shown[id] = ShownText(d, id);
        // 1205 is the hours field of the split form and 1215 the combined field; only one of the
        // two may be visible.
        splitShown = FindControl(d, 1205)->IsShown() && !FindControl(d, 1215)->IsShown();
    });
    // One edit of each sort: a changed name, a result with a listed reason, an emptied event and a
    // new number.
    m_driver.Type(1164, "Ann Lee").Type(1194, "W+R (Resign)").Type(1173, "").Type(1229, "7").Click(1);
    ASSERT_EQ(Run(dialog, {0}), 1);
    // TM[5400] is in seconds: 5400 s is 1 hour 30 minutes, hence "1" in 1205 and "30" in 1206. The
    // charset is shown with a readable name in front, though only "shift_jis" is stored.
    const std::map<int, std::string> expected = {
        {1164, "Ann"}, {1208, "Bo"}, {1166, "3d"}, {1173, "Cup"}, {1196, "2"}, {1170, "2001-05-01"},
        {1205, "1"}, {1206, "30"}, {1187, "5x30 byo-yomi"}, {1180, "0.5"}, {1177, "2"}, {1200, "13"},
        {1213, "Tester:1"}, {1214, "FF[4]"}, {1225, "fuseki"}, {1229, "4"}, {1217, "1 game"}, {1194, "B+R"},
        {1222, "Japanese (Shift-JIS): shift_jis"},
    };
    for (const auto& [id, text] : expected)
        EXPECT_EQ(shown[id], text) << "control " << id;
    EXPECT_FALSE(shown[1184].empty()) << "the move count";
    EXPECT_TRUE(splitShown) << "a TM of 5,400,000 ms without text opens split";

    // The edits are followed in two stages, first in the record that OK leaves, then in the games
    // once the command has run.
    EXPECT_EQ(U8(dialog.record.result), "W+R");
    EXPECT_EQ(U8(dialog.record.blackName), "Ann Lee");
    EXPECT_EQ(dialog.record.co, 7);
    // Has to stay in scope until Perform is done; Run's own selection no longer exists.
    GameSelection selection(*m_ui.GetCurrentTabGames(), {0});
    GameInfoCmd command(&m_ui, dialog.record);
    ASSERT_TRUE(m_ui.Perform(command));
    EXPECT_EQ(Text(m_roots[0], Prop::PB), "Ann Lee");
    EXPECT_EQ(Text(m_roots[0], Prop::RE), "W+R");
    // Emptying a field removes the property instead of storing an empty text.
    EXPECT_FALSE(m_roots[0].HasProp(Prop::EV));
    EXPECT_EQ(m_roots[0].GetIntProp(Prop::CO), 7);
    // The time was not edited: 1 hour 30 minutes put together again is 90 * 60 * 1000 ms.
    EXPECT_EQ(m_roots[0].GetIntProp(Prop::TM), 5400000);
    EXPECT_EQ(Text(m_roots[0], Prop::CA), "shift_jis") << "the charset name alone is stored";
    EXPECT_EQ(Text(m_roots[1], Prop::PB), "Cy") << "an unselected game keeps its information";
}

TEST_F(GameInfoDialogTest, ResultsKeepTheirNoteUnlessItIsAListedReason)
{
    // A note is dropped only if its reason is a listed one and its parenthesis is closed. "B+T
    // (Time)" loses both spaces with the note, "(close)" is no listed reason and stays, and "W+R
    // (Resign" stays because it is not closed.
    const struct
    {
        const char* typed;
        const char* kept;
    } cases[] = {
        {"W+R (Resign)", "W+R"},   {"B+T  (Time)", "B+T"}, {"B+3.5 (close)", "B+3.5 (close)"},
        {"Void (No result)", "Void"}, {"W+R (Resign", "W+R (Resign"}, {"B+1.5", "B+1.5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(U8(ShortenResult(WideString(NarrowString(c.typed), 65001))), c.kept) << c.typed;
}

TEST_F(GameInfoDialogTest, TwoGamesShowTheirDifferencesAsDashesAndNoPerGameValues)
{
    GameInfoDialog dialog(m_ui, 0);
    std::map<int, std::string> shown;
    m_driver.Inspect([&](wxDialog& d) {
        // Covers the three cases: 1164 differs between the games, 1208 and 1173 agree, and most of
        // the others belong to a single game.
        for (int id : {1164, 1208, 1173, 1177, 1180, 1205, 1206, 1200, 1184, 1214, 1217})
            shown[id] = ShownText(d, id);
    }).Type(1208, "Bob").Click(1);
    ASSERT_EQ(Run(dialog, {0, 1}), 1);
    EXPECT_EQ(shown[1164], "---");
    EXPECT_EQ(shown[1208], "Bo");
    EXPECT_EQ(shown[1173], "Cup");
    for (int id : {1177, 1180, 1205, 1206, 1184, 1214})
        EXPECT_EQ(shown[id], "") << "per-game field " << id;
    // The board sizes are 13 and 19; the size field then shows 0, not a blank or dashes.
    EXPECT_EQ(shown[1200], "0");
    EXPECT_EQ(shown[1217], "2 games");

    // Both games are selected again, so the typed white name goes to each, while the untouched
    // "---" must not overwrite either black name.
    GameSelection selection(*m_ui.GetCurrentTabGames(), {0, 1});
    GameInfoCmd command(&m_ui, dialog.record);
    ASSERT_TRUE(m_ui.Perform(command));
    EXPECT_EQ(Text(m_roots[0], Prop::PB), "Ann") << "\"---\" leaves each game's value";
    EXPECT_EQ(Text(m_roots[1], Prop::PB), "Cy");
    EXPECT_EQ(Text(m_roots[0], Prop::PW), "Bob");
    EXPECT_EQ(Text(m_roots[1], Prop::PW), "Bob");

}

TEST_F(GameInfoDialogTest, NothingSelectedGivesAnEmptyRecord)
{
    GameInfoDialog none(m_ui, 0);
    DialogDriver driver;
    std::string count;
    // The driver and the selection are local here, and the dialog is left with button 2.
    driver.Inspect([&](wxDialog& d) { count = ShownText(d, 1217); }).Click(2);
    GameSelection nothing(*m_ui.GetCurrentTabGames(), {});
    m_ui.SetDriver(&driver);
    none.DoModal();
    EXPECT_EQ(count, "0 games");
}

// A time text opens the combined field; Split and OK drop it.
TEST_F(GameInfoDialogTest, ATimeTextOpensCombinedAndSplitDropsIt)
{
    GameInfoDialog dialog(m_ui, 0);
    bool combined = false, splitAfterClick = false;
    std::string freeText, hoursShown;
    m_driver.Inspect([&](wxDialog& d) {
        // The combined field must stand alone: the split fields 1205 and 1179 are hidden while it
        // is shown.
        combined = FindControl(d, 1215)->IsShown() && !FindControl(d, 1205)->IsShown() && !FindControl(d, 1179)->IsShown();
        freeText = ShownText(d, 1215);
    }).Click(1216).Inspect([&](wxDialog& d) {
        // Runs after the click on 1216 and before the minutes are typed, so it sees the split form
        // as the click left it.
        splitAfterClick = FindControl(d, 1205)->IsShown() && !FindControl(d, 1215)->IsShown();
        hoursShown = ShownText(d, 1205);
    }).Type(1206, "45").Click(1);
    ASSERT_EQ(Run(dialog, {1}), 1);
    EXPECT_TRUE(combined);
    EXPECT_EQ(freeText, "1h 30m + 5x30s");
    EXPECT_TRUE(splitAfterClick);
    // The free text has to be gone from the record, since the number is what should be written
    // from now on.
    EXPECT_TRUE(dialog.record.freeTime.IsEmpty());

    GameSelection selection(*m_ui.GetCurrentTabGames(), {1});
    GameInfoCmd command(&m_ui, dialog.record);
    ASSERT_TRUE(m_ui.Perform(command));
    EXPECT_EQ(hoursShown, "1") << "the split fields hold the time read from the text";
    // The hour comes from the text "1h 30m + 5x30s" and the 30 minutes were overtyped with 45: 105
    // minutes, or 6,300,000 ms.
    EXPECT_EQ(m_roots[1].GetIntProp(Prop::TM), (60 + 45) * 60 * 1000);
}

TEST_F(GameInfoDialogTest, TheShortAndLongFormFollowTheButtonAndTheOptions)
{
    SetOption(Opt::ShowMoreGameInfo, 1);
    GameInfoDialog dialog(m_ui, 0);
    int longHeight = 0, shortHeight = 0;
    // The flags start as true and both heights as 0, so the checks fail if the Inspect steps never
    // run.
    bool tagsShown = true, commentShown = true, moveCountShown = true;
    std::string label;
    m_driver.Inspect([&](wxDialog& d) { longHeight = d.GetClientSize().y; }).Click(1172).Inspect([&](wxDialog& d) {
        shortHeight = d.GetClientSize().y;
        tagsShown = FindControl(d, 1218)->IsShown();
        commentShown = FindControl(d, 1160)->IsEnabled();
        moveCountShown = FindControl(d, 1184)->IsShown();
        label = FindControl(d, 1172)->GetLabel().utf8_string();
    }).Click(2);
    Run(dialog, {0});
    EXPECT_LT(shortHeight, longHeight);
    EXPECT_FALSE(tagsShown);
    EXPECT_FALSE(commentShown);
    EXPECT_FALSE(moveCountShown) << "the rows from the move count down";
    EXPECT_EQ(label, "More >>");
    // The dialog was closed with button 2, so the button's choice is stored without an OK.
    EXPECT_EQ(GetOption(Opt::ShowMoreGameInfo), 0) << "the choice persists";

    // With the automatic expansion on, a comment opens the long form all the same.
    const struct
    {
        int autoExpand;
        int game;
        bool expanded;
    } cases[] = {{1, 2, true}, {0, 2, false}, {1, 0, false}};
    // ShowMoreGameInfo is still 0 from the first half, which leaves the comment as the only reason
    // to expand. Game 2 has one and opens long only with the option on; game 0 has none and stays
    // short even then.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.game);
        SetOption(Opt::AutoExpandGameInfo, c.autoExpand);
        GameInfoDialog again(m_ui, 0);
        DialogDriver driver;
        bool shown = false;
        std::string text;
        driver.Inspect([&](wxDialog& d) {
            shown = FindControl(d, 1160)->IsShown();
            text = FindControl(d, 1172)->GetLabel().utf8_string();
        }).Click(2);
        GameSelection selection(*m_ui.GetCurrentTabGames(), {c.game});
        m_ui.SetDriver(&driver);
        again.DoModal();
        EXPECT_EQ(shown, c.expanded);
        EXPECT_EQ(text, c.expanded ? "<< Less" : "More >>");
    }
}

TEST_F(GameInfoDialogTest, OpenedForAColourItsNameIsFocusedAndSelected)
{
    // The id passed to the constructor is also the control that should receive the focus.
    for (int id : {GameInfoDialog::WhiteNameControl, GameInfoDialog::BlackNameControl}) {
        GameInfoDialog dialog(m_ui, id);
        DialogDriver driver;
        wxWindow* focused = nullptr;
        long from = -1, to = -1;
        driver.Inspect([&](wxDialog& d) {
            focused = FocusWithin(d);
            static_cast<wxTextCtrl*>(FindControl(d, id))->GetSelection(&from, &to);
        }).Click(2);
        GameSelection selection(*m_ui.GetCurrentTabGames(), {0});
        m_ui.SetDriver(&driver);
        dialog.DoModal();
        for (const std::string& problem : driver.Problems())
            ADD_FAILURE() << problem;
        EXPECT_TRUE(focused && focused->GetId() == id) << id;
        EXPECT_EQ(from, 0);
        // The end of the selection equals the length of the name: 2 for "Bo", 3 for "Ann".
        EXPECT_EQ(to, id == GameInfoDialog::WhiteNameControl ? 2 : 3) << "Bo or Ann, whole";
    }
}

TEST_F(GameInfoDialogTest, NumberFieldsCheckTheirRanges)
{
    // The upper limits are tried from both sides, as with 120 accepted and 121 refused for 1206.
    // An empty field is accepted, and text that is no number is refused with a beep alone.
    const struct
    {
        int field;
        const char* typed;
        const char* message;  // "" for a beep alone, nullptr for OK
    } cases[] = {
        {1205, "99", nullptr},
        {1205, "100", "Please enter a valid value (from 0 to 99)."},
        {1206, "120", nullptr},
        {1206, "121", "Please enter a valid value (from 0 to 120)."},
        {1206, "-1", "Please enter a valid value (from 0 to 120)."},
        {1177, "100", "Please enter a valid value (from 0 to 99)."},
        {1229, "10", nullptr},
        {1229, "11", "Please enter a valid value (from 0 to 10)."},
        {1229, "cool", ""},
        {1205, "", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.field) + " \"" + c.typed + "\"");
        // New for each case, because the beeps and messages are counted per user interface.
        DialogTestUserInterface ui;
        ui.OpenSgf("(;PB[X])");
        GameInfoDialog dialog(ui, 0);
        DialogDriver driver;
        driver.Type(c.field, c.typed).Click(1);
        GameSelection selection(*ui.GetCurrentTabGames(), {0});
        ui.SetDriver(&driver);
        const int result = dialog.DoModal();
        // A refused OK does not end the dialog with 1; the result is then 2, although no step
        // clicks button 2.
        EXPECT_EQ(result, c.message ? 2 : 1);
        // An empty message still means a refusal, so the beep depends on the pointer and the
        // message box on the text.
        EXPECT_EQ(ui.Beeps().size(), c.message ? 1u : 0u);
        if (c.message && *c.message) {
            ASSERT_EQ(ui.Messages().size(), 1u);
            EXPECT_EQ(U8(ui.Messages()[0].text), c.message);
        } else {
            EXPECT_TRUE(ui.Messages().empty());
        }
    }
}

} // namespace
