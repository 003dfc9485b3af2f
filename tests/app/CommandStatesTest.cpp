// The states of the window's command ids: the rules of the window over the commands' own
// answers, and the menu and clock texts that follow the game and the options.

#include "app/CommandStates.h"
#include "app/CommandDispatcher.h"
#include "app/CommandTables.h"
#include "CommandScript.h"

#include "library/PaneIds.h"

namespace {

class CommandStatesTest : public TreeCommandTest
{
protected:
    void TearDown() override
    {
        ResetCommandContext();
        TreeCommandTest::TearDown();
    }

    CommandState State(int id) { return GetCommandState(Ui(), m_handlers, m_facts, id); }
    std::string Text(int id)
    {
        WideString text;
        return GetCommandMenuText(Ui(), id, text) ? U8(text) : "none";
    }

    CommandHandlers m_handlers;
    CommandStateFacts m_facts;
};

constexpr CommandState kOn{true, true};
constexpr CommandState kOff{true, false};
constexpr CommandState kGrey{false, false};

TEST_F(CommandStatesTest, TheKeptIdsAreThoseOfTheWindowAndOnlyCheckRowsCarryTicks)
{
    const auto ids = CommandStateIds();
    EXPECT_EQ(ids.size(), 407u);
    int withButtons = 0;
    for (const auto& [id, kind] : ids) {
        EXPECT_TRUE(kind == 1 || kind == 9) << id;
        withButtons += kind == 9;
    }
    EXPECT_GT(withButtons, 150);
    for (int id : {4081, 4545, 4060, 4316, 4630, 4650, 4680, 4701, 4814})
        EXPECT_TRUE(IsCheckCommand(id)) << id;
    for (int id : {4910, 4072, 4086, 4197, 4681, 4919})
        EXPECT_FALSE(IsCheckCommand(id)) << id;
}

TEST_F(CommandStatesTest, TheWindowsRulesGiveTheSpecifiedStates)
{
    Open(BranchingGame);
    const int server = Ui().HeadlessTabs().AddTab(TabKind::Server, W("Server"));
    const int problems = Ui().HeadlessTabs().AddTab(TabKind::Problems, W("Problems"));
    const int matching = Ui().HeadlessTabs().AddTab(TabKind::Matching, W("Matching"));
    m_facts.hasInputLine = true;
    m_facts.serverIndex = 3;

    // On a games tab: no server entry ticked, the input line's focus command greyed although
    // the line exists; Open and New File enabled.
    for (int id = 4630; id <= 4639; ++id)
        EXPECT_EQ(State(id), kOff) << id;
    EXPECT_FALSE(State(4319).enabled);
    EXPECT_EQ(State(4910), kOff);
    EXPECT_EQ(State(4800), kOff);
    // On the server tab the default server is ticked and the input line can take the focus.
    Ui().HeadlessTabs().SetCurrentTab(server);
    EXPECT_EQ(State(4633), kOn);
    EXPECT_EQ(State(4632), kOff);
    EXPECT_TRUE(State(4319).enabled);
    // New File is not for problems; nothing opens into the matching tab.
    Ui().HeadlessTabs().SetCurrentTab(problems);
    EXPECT_EQ(State(4800), kGrey);
    EXPECT_EQ(State(4910), kOff);
    Ui().HeadlessTabs().SetCurrentTab(matching);
    EXPECT_EQ(State(4910), kGrey);
    EXPECT_EQ(State(4320), kGrey);
    Ui().HeadlessTabs().SetCurrentTab(0);

    // With option 19 off the property-view entries are unticked and greyed whatever 31-34 say.
    SetOptionForTest(Opt::ShowProperties, 0);
    SetOptionForTest(31, 1);
    for (int id = 4810; id <= 4813; ++id)
        EXPECT_EQ(State(id), kGrey) << id;
    SetOptionForTest(Opt::ShowProperties, 1);
    EXPECT_EQ(State(4810), kOn);
    EXPECT_EQ(State(4811).enabled, true);

    // Exactly one focus entry is ticked: the comment pane's.
    m_facts.focusPane = Pane::Comment;
    for (int id : {4316, 4317, 4313, 4318, 4319, 4314, 4315, 4308})
        EXPECT_EQ(State(id).checked, id == 4317) << id;
    m_facts.quickFilterFocused = true;
    EXPECT_TRUE(State(4308).checked);
    EXPECT_FALSE(State(4317).checked);

    // The engine band's toggle follows option 220 alone.
    SetOptionForTest(Opt::ShowEngineToolbar, 1);
    EXPECT_EQ(State(4060), kOn);
    SetOptionForTest(Opt::ShowEngineToolbar, 0);
    EXPECT_EQ(State(4060), kOff);

    // The pane menu's Close follows the pane it was opened on.
    m_facts.menuPane = Pane::Navigation;
    EXPECT_EQ(State(4197), kGrey);
    m_facts.menuPane = Pane::Comment;
    EXPECT_EQ(State(4197), kOff);

    // 4261 and 4238 are the two sides of one option.
    SetOptionForTest(Opt::ShowPrisoners, 1);
    EXPECT_TRUE(State(4261).checked);
    EXPECT_FALSE(State(4238).checked);
    SetOptionForTest(Opt::ShowPrisoners, 0);
    EXPECT_FALSE(State(4261).checked);
    EXPECT_TRUE(State(4238).checked);

    // Navigation: at the root nothing leads back; 4097 takes its state from Find Again, 4096
    // from the navigation row.
    EXPECT_EQ(State(4089), kGrey);
    EXPECT_EQ(State(4090), kOff);
    GoTo("0+5");
    EXPECT_EQ(State(4089), kOff);
    EXPECT_EQ(State(4090), kGrey);
    EXPECT_EQ(State(4096).enabled, State(4089).enabled);

    // Without a connection the connection rows are greyed; the lists' rows unticked.
    EXPECT_EQ(State(4551), kGrey);
    EXPECT_EQ(State(4622), kGrey);
    EXPECT_EQ(State(4440), kOff);
    // The language entries follow the loaded translation table, 4680 too.
    m_facts.translationLanguage = 30;
    EXPECT_EQ(State(4680), kOn);
    EXPECT_EQ(State(4650), kOff);
}

TEST_F(CommandStatesTest, MenuTextsAndClockFieldsFollowTheGameAndTheOptions)
{
    Open("(;GM[1]SZ[9];B[cc]TB[aa];FG[];TW[bb];C[x]NN[3])");
    GoTo("0+1");
    EXPECT_EQ(Text(4073), "Delete Move");  // a move with territory
    EXPECT_EQ(Text(4078), "Count Nodes");
    GoTo("0+2");
    EXPECT_EQ(Text(4073), "Delete Diagram Node");
    GoTo("0+3");
    EXPECT_EQ(Text(4073), "Delete Territory Node");
    GoTo("0+4");
    EXPECT_EQ(Text(4073), "Delete Node");
    EXPECT_EQ(Text(4078), "Erase Node Counts");
    GoTo("0");
    EXPECT_EQ(Text(4073), "Delete Node");
    EXPECT_EQ(Text(4090), "none");

    SetOptionForTest(Opt::AutoReplaySpeedSlow + 1, 2500);
    EXPECT_EQ(Text(4164), "Medium (2.5s)");
    SetOptionForTest(Opt::FindInRange, 0);
    EXPECT_EQ(Text(4244), "Limit Range of Move Numbers...");
    SetOptionForTest(Opt::FindInRange, 1);
    SetOptionForTest(Opt::FindFromNumber, 20);
    SetOptionForTest(Opt::FindToNumber, 80);
    EXPECT_EQ(Text(4244), "Limit to Moves 20 - 80");

    const struct
    {
        int64_t milliseconds;
        int stones;
        const char* text;
    } clocks[] = {
        {-1, 0, ""}, {-5, 0, " (0:00)"}, {65000, 5, " 1:05 / 5 (13s)"}, {3909000, 0, " 1:05:09"},
    };
    for (const auto& c : clocks)
        EXPECT_EQ(U8(ClockFieldText(c.milliseconds, c.stones)), c.text) << c.milliseconds;
}

} // namespace
