// Display and option commands: option toggles and their saving, lookahead bits, move
// numbers, panes, tab settings and the partial board view.
#include <gtest/gtest.h>

#include "CommandScript.h"
#include "OptionTabsFake.h"
#include "board/Point.h"
#include "commands/MarkupCommands.h"
#include "commands/MouseModeCommands.h"
#include "commands/NavigationCommands.h"
#include "commands/OptionCommands.h"
#include "commands/UserInterface.h"
#include "foundation/Options.h"

namespace {

// Runs each command through a headless interface and compares what it leaves behind: the live
// option, the stored option, the checked state, and for views the written game text. Most tests
// first fix the options they depend on, then perform commands in a set order, so later
// expectations rest on earlier steps. The pane, tab and flag tests go through TabUi, which puts
// the interface over a DisplayTabs object the test can also read directly.
int OptionPt(const char* letters)
{
    // Both letters count from 'a' as 1, so "bb" becomes MakePoint(2, 2) and "cc" MakePoint(3, 3).
    // There is no range check, so callers must pass two lower-case letters.
    return MakePoint(letters[0] - 'a' + 1, letters[1] - 'a' + 1);
}

class OptionTest : public CommandTest
{
protected:
    // A user interface over tabs that keep pane bits, colours and the maximized board.
    HeadlessUserInterface& TabUi()
    {
        // The first call decides which tabs the interface has. If m_ui already exists it is
        // returned as it is, so a test that needs `tabs` must call this before anything else
        // creates the interface.
        if (!m_ui)
            m_ui = std::make_unique<HeadlessUserInterface>(&tabs);
        return *m_ui;
    }

    // The interface gets a pointer to this object, so flags a test sets here are what the commands
    // see, and what the commands change can be read back here.
    DisplayTabs tabs;
};

// Each option is toggled twice, which checks both directions and leaves it as it was found.
TEST_F(OptionTest, OnOffTogglesAndSaves)
{
    struct Case
    {
        const char* key;
        int option;
        // The option number is a template argument and can't be picked from a row at run time, so
        // each row carries a function that builds its own instantiation. The lambdas capture
        // nothing, which lets them convert to this plain pointer.
        std::unique_ptr<Command> (*make)(UserInterface*);
    };
    const Case cases[] = {
        {"ShowCoordSystem", Opt::ShowCoordSystem,
         [](UserInterface* ui) -> std::unique_ptr<Command> { return std::make_unique<OptionOnOffCmd<0>>(ui); }},
        {"CaseSensitive", Opt::CaseSensitive,
         [](UserInterface* ui) -> std::unique_ptr<Command> { return std::make_unique<OptionOnOffCmd<194>>(ui); }},
        {"HideRedDots", 273,
         [](UserInterface* ui) -> std::unique_ptr<Command> { return std::make_unique<OptionOnOffCmd<273>>(ui); }},
    };
    // No game is shown: these commands run anyway.
    for (const Case& c : cases)
    {
        // Expectations are worked out from the value found, so the defaults don't matter as long
        // as they are 0 or 1. Starting at 1, the first Perform must give 0 and the second 1.
        const int before = GetOption(c.option);
        std::unique_ptr<Command> toggle = c.make(&Ui());
        EXPECT_EQ(Ui().IsChecked(*toggle), before != 0) << c.key;
        ASSERT_TRUE(Ui().Perform(*toggle)) << c.key;
        EXPECT_EQ(GetOption(c.option), before ? 0 : 1) << c.key;
        // The stored value is read by its key, apart from the live option, so a toggle that
        // changed only memory would fail here.
        EXPECT_EQ(StoredOption(c.key), before ? 0 : 1) << c.key;
        EXPECT_EQ(Ui().IsChecked(*toggle), before == 0) << c.key;
        ASSERT_TRUE(Ui().Perform(*toggle));
        EXPECT_EQ(GetOption(c.option), before) << c.key;
        EXPECT_EQ(StoredOption(c.key), before) << c.key;
    }
}

// With the second argument true, the third is the value to set; without them the command flips the
// option. Starting at 1, the three commands must leave 1, 0 and 1.
TEST_F(OptionTest, ExplicitValueSetsRatherThanToggles)
{
    SetOptionForTest(Opt::ShowPrisoners, 1);
    OptionOnOffCmd<178> difference(&Ui(), true, true);
    OptionOnOffCmd<178> estimate(&Ui(), true, false);
    OptionOnOffCmd<178> toggle(&Ui());
    ASSERT_TRUE(Ui().Perform(difference));
    // The option was already 1, so this tells setting from toggling: a toggle would have left 0.
    EXPECT_EQ(GetOption(Opt::ShowPrisoners), 1);
    ASSERT_TRUE(Ui().Perform(estimate));
    EXPECT_EQ(GetOption(Opt::ShowPrisoners), 0);
    EXPECT_EQ(StoredOption("ShowPrisoners"), 0);
    ASSERT_TRUE(Ui().Perform(toggle));
    EXPECT_EQ(GetOption(Opt::ShowPrisoners), 1);
    EXPECT_TRUE(Ui().IsChecked(toggle));
}

// Each bit of the lookahead word has its own option, and a command flips the bits it was given
// while leaving the others alone.
TEST_F(OptionTest, DisplayModeBits)
{
    SetOptionForTest(Opt::ShowLookahead, 0);
    SetDisplayModeCmd groups(&Ui(), 0x40);
    // One command can carry several bits; performing it turns on both ShowMoves and ShowSequence.
    SetDisplayModeCmd moves(&Ui(), 0x1 | 0x4);
    EXPECT_FALSE(Ui().IsEnabled(groups));
    // Perform must refuse a disabled command itself, not rely on the caller to ask IsEnabled
    // first.
    EXPECT_FALSE(Ui().Perform(groups));

    SetOption(Opt::ShowLookahead, 1);
    // Clears the whole run of option numbers from ShowGroups to ShowCapture, so the word starts at
    // 0 and the later sums are exact. The loop depends on these options being numbered in one
    // unbroken row.
    for (int option = Opt::ShowGroups; option <= Opt::ShowCapture; ++option)
        SetOptionForTest(option, 0);
    EXPECT_EQ(LookaheadWordFromOptions(), 0);
    ASSERT_TRUE(Ui().IsEnabled(groups));
    ASSERT_TRUE(Ui().Perform(groups));
    EXPECT_EQ(GetOption(Opt::ShowGroups), 1);
    EXPECT_EQ(StoredOption("ShowGroups"), 1);
    EXPECT_TRUE(Ui().IsChecked(groups));
    EXPECT_FALSE(Ui().IsChecked(moves));
    ASSERT_TRUE(Ui().Perform(moves));
    EXPECT_EQ(GetOption(Opt::ShowMoves), 1);
    EXPECT_EQ(GetOption(Opt::ShowSequence), 1);
    // 0x40 from the first command plus 0x1 and 0x4 from the second make 0x45. Flipping 0x40 again
    // below leaves 0x5.
    EXPECT_EQ(LookaheadWordFromOptions(), 0x45);
    ASSERT_TRUE(Ui().Perform(groups));
    EXPECT_EQ(GetOption(Opt::ShowGroups), 0);
    EXPECT_EQ(LookaheadWordFromOptions(), 0x5);

    // Without ShowLookahead the word is 0 whatever the bits' options say.
    SetOption(Opt::ShowLookahead, 0);
    EXPECT_EQ(LookaheadWordFromOptions(), 0);
}

// The rows run in order on the options the previous row left, so moving or removing one changes
// what the next should expect.
TEST_F(OptionTest, MoveNumbers)
{
    // With the warning off, the row with count 3 must bring up no message, which the last line of
    // the test checks.
    SetOptionForTest(Opt::WarnNumberAllMoves, 0);
    SetOptionForTest(Opt::ShowMoveNumber, 0);
    SetOptionForTest(Opt::MoveNumbersToShow, 1);
    SetOptionForTest(Opt::MarkNotNumber, 0);
    struct Case
    {
        int count;
        bool mark;
        int shown;
        int numbers;
        int markNotNumber;
        bool checked;
    };
    // Count -1 flips the display and keeps the number: after row one stored 2, it goes off and on
    // again with 2 kept. Count 3 stores 1000. Count 0 only hides, so the last row still has the
    // number 1 and the mark from the row before.
    const Case cases[] = {
        {2, false, 1, 2, 0, true},    {-1, false, 0, 2, 0, false}, {-1, false, 1, 2, 0, true},
        {3, false, 1, 1000, 0, true}, {1, true, 1, 1, 1, true},    {0, false, 0, 1, 1, true},
    };
    for (const Case& c : cases)
    {
        ShowMoveNumberCmd cmd(&Ui(), c.count, c.mark);
        ASSERT_TRUE(Ui().Perform(cmd));
        EXPECT_EQ(GetOption(Opt::ShowMoveNumber), c.shown) << c.count;
        EXPECT_EQ(GetOption(Opt::MoveNumbersToShow), c.numbers) << c.count;
        EXPECT_EQ(GetOption(Opt::MarkNotNumber), c.markNotNumber) << c.count;
        EXPECT_EQ(Ui().IsChecked(cmd), c.checked) << c.count;
    }
    EXPECT_EQ(StoredOption("MoveNumbersToShow"), 1);
    EXPECT_TRUE(Ui().Messages().empty());
}

// Options are written directly and no command is performed, so this covers combinations the
// commands don't leave themselves, such as 999 or 1500 numbers.
TEST_F(OptionTest, MoveNumberCheckStates)
{
    struct Case
    {
        int shown;
        int numbers;
        int markNotNumber;
        int count;
        bool mark;
        bool checked;
    };
    // Count 3 is checked from 1000 up: 1500 passes, 999 doesn't. Count 1 also accepts a stored 0,
    // but its mark argument must agree with MarkNotNumber. A positive count is unchecked while
    // numbers are hidden, count 0 is checked just then, and -1 follows ShowMoveNumber.
    const Case cases[] = {
        {1, 1000, 0, 3, false, true}, {1, 1500, 0, 3, false, true},  {1, 999, 0, 3, false, false},
        {1, 0, 0, 1, false, true},    {1, 1, 1, 1, false, false},    {1, 1, 1, 1, true, true},
        {0, 2, 0, 2, false, false},   {0, 2, 0, 0, false, true},     {1, 2, 0, -1, false, true},
        {0, 2, 0, -1, false, false},
    };
    for (const Case& c : cases)
    {
        SetOptionForTest(Opt::ShowMoveNumber, c.shown);
        SetOptionForTest(Opt::MoveNumbersToShow, c.numbers);
        SetOptionForTest(Opt::MarkNotNumber, c.markNotNumber);
        ShowMoveNumberCmd cmd(&Ui(), c.count, c.mark);
        EXPECT_EQ(Ui().IsChecked(cmd), c.checked)
            << c.shown << " " << c.numbers << " " << c.markNotNumber << " " << c.count << " " << c.mark;
    }
}

// The answer decides whether the warning stays: Yes keeps it for next time, No turns it off and
// saves that. Perform succeeds with either answer.
TEST_F(OptionTest, NumberAllMovesWarns)
{
    SetOptionForTest(Opt::WarnNumberAllMoves, 1);
    ShowMoveNumberCmd all(&Ui(), 3);
    Ui().QueueAnswer(MsgBox::Yes);
    ASSERT_TRUE(Ui().Perform(all));
    ASSERT_EQ(Ui().MessageIds(), std::vector<int>{508});
    EXPECT_EQ(Ui().Messages()[0].flags & 0x0F, 4);
    EXPECT_EQ(GetOption(Opt::WarnNumberAllMoves), 1);
    Ui().QueueAnswer(MsgBox::No);
    ASSERT_TRUE(Ui().Perform(all));
    EXPECT_EQ(GetOption(Opt::WarnNumberAllMoves), 0);
    EXPECT_EQ(StoredOption("WarnNumberAllMoves"), 0);
    // No answer is queued, because the No above must have silenced the warning; the message count
    // stays at 2.
    ASSERT_TRUE(Ui().Perform(all));
    EXPECT_EQ(Ui().Messages().size(), 2u);
}

// Panes are bits of one word per tab. A plain command flips its bit, while one made with the third
// argument true only turns it on.
TEST_F(OptionTest, PanesOfTheCurrentTab)
{
    TabUi();
    // 0x40 is left out, which is why the graph command must be disabled below.
    tabs.SetAllowed(0, 0x8 | 0x10 | 0x80);
    tabs.SetDisplayFlags(0, 0x10);
    ShowPaneCmd games(&TabUi(), 0x10);
    ShowPaneCmd tree(&TabUi(), 0x80);
    ShowPaneCmd forceGames(&TabUi(), 0x10, true);
    ShowPaneCmd graph(&TabUi(), 0x40);
    EXPECT_TRUE(TabUi().IsChecked(games));
    EXPECT_FALSE(TabUi().IsChecked(tree));
    EXPECT_FALSE(TabUi().IsEnabled(graph));

    // The pane is already shown, so the word stays 0x10; a flip would have cleared it.
    ASSERT_TRUE(TabUi().Perform(forceGames));
    EXPECT_EQ(tabs.GetDisplayFlags(0), 0x10u);
    ASSERT_TRUE(TabUi().Perform(tree));
    // 0x10 and 0x80 together give 0x90. Flipping 0x10 off leaves 0x80, and forcing it on brings
    // back 0x90.
    EXPECT_EQ(tabs.GetDisplayFlags(0), 0x90u);
    ASSERT_TRUE(TabUi().Perform(games));
    EXPECT_EQ(tabs.GetDisplayFlags(0), 0x80u);
    ASSERT_TRUE(TabUi().Perform(forceGames));
    EXPECT_EQ(tabs.GetDisplayFlags(0), 0x90u);

    // Tabs without pane settings: nothing to show or hide.
    HeadlessUserInterface plainUi;
    ShowPaneCmd plain(&plainUi, 0x10);
    EXPECT_FALSE(plainUi.IsEnabled(plain));
    EXPECT_FALSE(plainUi.IsChecked(plain));
}

// These commands name their tab by index, so the added tab 1 can change while tab 0 keeps its
// settings.
TEST_F(OptionTest, TabSettings)
{
    TabUi();
    tabs.AddTab(TabKind::Library, WideString(u"Library"));
    MaximizeBoardCmd maximize(&TabUi(), 1, true);
    MaximizeBoardCmd restore(&TabUi(), 1, false);
    TabColorCmd blue(&TabUi(), 1, 0xECCCB8);
    TabColorCmd white(&TabUi(), 1, 0xFFFFFF);
    TabColorCmd outside(&TabUi(), 5, 0xFFFFFF);
    ASSERT_TRUE(TabUi().Perform(maximize));
    EXPECT_TRUE(tabs.GetMaximizedBoard(1));
    EXPECT_FALSE(tabs.GetMaximizedBoard(0));
    EXPECT_TRUE(TabUi().IsChecked(maximize));
    ASSERT_TRUE(TabUi().Perform(restore));
    EXPECT_FALSE(TabUi().IsChecked(maximize));
    ASSERT_TRUE(TabUi().Perform(blue));
    EXPECT_EQ(tabs.GetTabColor(1), 0xECCCB8u);
    EXPECT_TRUE(TabUi().IsChecked(blue));
    EXPECT_FALSE(TabUi().IsChecked(white));
    // There is no tab 5, yet the command still reports success. DisplayTabs would store a colour
    // under any index, so the unchecked state that follows can't come from its map.
    EXPECT_TRUE(TabUi().Perform(outside));
    EXPECT_FALSE(TabUi().IsChecked(outside));
}

// Follows one drag from the menu to the finished view; each step needs the mouse mode the step
// before left.
TEST_F(OptionTest, PartialBoardByDrag)
{
    Ui().OpenSgf("(;SZ[9];B[aa];W[bb])");
    // Moving to the first move decides which node gets the view. Mode 8 is set beforehand so that
    // its return after the drag can be told from a fall back to play mode.
    RunScript(Ui(), {Step<GoInDirectionCmd>(Direction::FirstChild), Step<SetMouseModeCmd>(8)});
    PartialBoardCmd menu(&Ui(), false);
    PartialBoardCmd release(&Ui(), true);
    EXPECT_FALSE(Ui().IsChecked(menu));

    // The menu starts the rectangle drag and remembers the square mode.
    ASSERT_TRUE(Ui().Perform(menu));
    EXPECT_EQ(Ui().GetMouseMode(), MouseMode::Rectangle);
    EXPECT_EQ(Ui().GetPendingMouseMode(), 8);
    EXPECT_TRUE(Ui().IsChecked(menu));

    // A release without a rectangle asks for one and stays in the drag mode.
    ASSERT_TRUE(Ui().Perform(release));
    EXPECT_EQ(Ui().MessageIds(), std::vector<int>{511});
    EXPECT_EQ(Ui().GetMouseMode(), MouseMode::Rectangle);

    // A dragged rectangle becomes the view; back to the square mode.
    ScriptResult done = RunScript(Ui(), {Step<SelectRectCmd>(OptionPt("bb"), OptionPt("cc"), 61), Step<PartialBoardCmd>(true)});
    // The corners (2, 2) and (3, 3) are written as VW[bb:cc] on the shown move, not on the root.
    EXPECT_EQ(done.sgf, "(;GM[1]FF[4]SZ[9]\r\n;B[aa]VW[bb:cc];W[bb])\r\n\r\n");
    // The dragged rectangle was only held in property 61; once it has become the view it must be
    // gone, or it would stay in the game as a second mark.
    EXPECT_FALSE(Ui().GetCurrentGame().HasProp(61));
    EXPECT_EQ(Ui().GetMouseMode(), 8);
    EXPECT_TRUE(Ui().IsFileModified());
    EXPECT_TRUE(Ui().IsChecked(menu));
}

// Choosing the menu again during the drag cancels it without asking for a rectangle.
TEST_F(OptionTest, PartialBoardMenuInDragModeGoesBackToPlay)
{
    Ui().OpenSgf("(;SZ[9];B[aa])");
    Ui().SetMouseMode(MouseMode::Rectangle);
    PartialBoardCmd menu(&Ui(), false);
    ASSERT_TRUE(Ui().Perform(menu));
    EXPECT_TRUE(Ui().IsPlayMode());
    EXPECT_TRUE(Ui().Messages().empty());
}

TEST_F(OptionTest, EndingAPartialView)
{
    // Ended where it was set: the view goes, and so does the empty view that ended it below
    // (a non-empty one on the way is passed over).
    ScriptResult here = RunScriptOn(Ui(), "(;SZ[9]VW[aa:cc];B[aa]VW[bb:dd];W[bb]VW[];B[cc]VW[])",
                                    {Step<PartialBoardCmd>(false)});
    // Only the first empty view below is removed. The one at B[cc] stays, as does the non-empty
    // view at B[aa].
    EXPECT_EQ(here.sgf, "(;GM[1]FF[4]SZ[9]\r\n;B[aa]VW[bb:dd];W[bb];B[cc]VW[])\r\n\r\n");
    EXPECT_TRUE(here.performed[0]);

    // Ended below where it was set: an empty view here shows the whole board from here on.
    ScriptResult below = RunScriptOn(Ui(), "(;SZ[9]VW[aa:cc];B[aa];W[bb])",
                                     {Step<GoInDirectionCmd>(Direction::EndOfLine), Step<PartialBoardCmd>(false)});
    // The root's view still holds for the moves before W[bb], so it must not be removed from here.
    EXPECT_EQ(below.sgf, "(;GM[1]FF[4]SZ[9]VW[aa:cc]\r\n;B[aa];W[bb]VW[])\r\n\r\n");
    PartialBoardCmd menu(&Ui(), false);
    EXPECT_FALSE(Ui().IsChecked(menu));
}

// Checks the fixed traits of each command, then which of them are enabled while no game is shown.
TEST_F(OptionTest, FlagsNamesAndEnableTests)
{
    struct Case
    {
        std::unique_ptr<Command> command;
        uint32_t flags;
        bool keepsAutoMode;
        const char* name;
    };
    // Filled with push_back because each row owns its command through a unique_ptr and can't be
    // copied, as an initializer list would require.
    std::vector<Case> cases;
    cases.push_back({std::make_unique<OptionsCmd>(&TabUi()), 8, true, "OptionsCmd"});
    cases.push_back({std::make_unique<OptionOnOffCmd<31>>(&TabUi()), 8, true, "OptionOnOffCmd"});
    // Reports the name OptionOnOffCmd, not its own. The checks below find this row as cases[2], so
    // a row added above it would break them.
    cases.push_back({std::make_unique<LibShowContextCmd>(&TabUi()), 8, true, "OptionOnOffCmd"});
    cases.push_back({std::make_unique<SetDisplayModeCmd>(&TabUi(), 0x40), 8, true, "SetDisplayModeCmd"});
    cases.push_back({std::make_unique<ShowMoveNumberCmd>(&TabUi(), 1), 8, true, "ShowMoveNumberCmd"});
    cases.push_back({std::make_unique<ShowPaneCmd>(&TabUi(), 0x10), 8, true, "ShowPaneCmd"});
    cases.push_back({std::make_unique<MaximizeBoardCmd>(&TabUi(), 0, true), 8, false, "MaximizeBoardCmd"});
    cases.push_back({std::make_unique<TabColorCmd>(&TabUi(), 0, 0), 8, false, "TabColorCmd"});
    cases.push_back({std::make_unique<PartialBoardCmd>(&TabUi(), false), 0, true, "PartialBoardCmd"});
    for (Case& c : cases)
        ExpectCommandBasics(*c.command, c.flags, c.keepsAutoMode, c.name);
    // No game shown: only the partial board view is refused.
    SetOptionForTest(Opt::ShowLookahead, 1);
    // Expects the rows with flags 8 to be enabled, apart from cases[2], which is still off because
    // no matching is shown. ShowLookahead had to be 1 first, or SetDisplayModeCmd would be
    // disabled too.
    for (Case& c : cases)
        EXPECT_EQ(TabUi().IsEnabled(*c.command), c.flags == 8 && c.command.get() != cases[2].command.get())
            << c.name;
    // The library toggles need an area search (match area not 0) on a large board.
    TabUi().SetMatchingShown(true);
    // Showing the matching is not enough by itself: the tab's match area is still 0.
    EXPECT_FALSE(TabUi().IsEnabled(*cases[2].command));
    TabUi().Tabs()->SetMatchArea(TabUi().GetCurrentTab(), 2);
    EXPECT_TRUE(TabUi().IsEnabled(*cases[2].command));
}

} // namespace
