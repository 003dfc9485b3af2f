// The states of the window's command ids: the rules of the window over the commands' own
// answers, and the menu and clock texts that follow the game and the options.

#include "app/ButtonStates.h"
#include "app/CommandStates.h"
#include "app/CommandDispatcher.h"
#include "app/CommandIds.h"
#include "app/CommandTables.h"
#include "display/ListColumns.h"
#include "CommandScript.h"

#include "library/PaneIds.h"
#include "records/FindSettings.h"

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

    int Image(int id) { return GetButtonImage(Ui(), m_buttonFacts, id); }
    std::string Field(int id)
    {
        WideString text;
        return GetStatusFieldText(Ui(), id, text) ? U8(text) : "none";
    }
    void Find(int property)
    {
        FindSettings settings;
        settings.propertyNumber = property;
        settings.text = W(" Comments");
        Ui().SetFindCriteria(nullptr, settings, SearchScope());
    }

    CommandHandlers m_handlers;
    CommandStateFacts m_facts;
    ButtonStateFacts m_buttonFacts;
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

    // On a games tab: no server entry ticked (the slots without a server greyed), the input
    // line's focus command greyed although the line exists; Open and New File enabled.
    for (int slot : {2, 3})
        SetServerEntry(slot, W("Club"), W("go.example.org"), W("6969"), W(""), W(""), W(""), W(""), false);
    for (int id = 4630; id <= 4639; ++id)
        EXPECT_EQ(State(id), id <= 4633 ? kOff : kGrey) << id;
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

TEST_F(CommandStatesTest, LabelWithNumberNeedsTheBoardMenuOnAStoneThatAMovePlaced)
{
    Open("(;SZ[9]AB[ii];B[aa];W[ba])");
    GoTo("0+2");
    auto enabledAt = [this](int kind, const char* point) {
        SetCommandContext(kind, P(point));
        return State(CommandId::LabelWithNumber).enabled;
    };
    EXPECT_TRUE(enabledAt(ContextKind::BoardPoint, "ba"));
    EXPECT_TRUE(enabledAt(ContextKind::BoardPoint, "aa"));
    // A stone set up, not played, and an empty point have no move number.
    EXPECT_FALSE(enabledAt(ContextKind::BoardPoint, "ii"));
    EXPECT_FALSE(enabledAt(ContextKind::BoardPoint, "ee"));
    // Outside the board's menu there is no stone to ask about.
    EXPECT_FALSE(enabledAt(ContextKind::GamesRow, "ba"));
    ResetCommandContext();
    EXPECT_FALSE(State(CommandId::LabelWithNumber).enabled);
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

TEST_F(CommandStatesTest, ButtonPicturesFollowTheNodeTheModesAndTheOptions)
{
    Open("(;GM[1]SZ[9];B[cc]GB[2]TE[2];W[gg]GW[1]BM[2];B[dd]DO[]HO[2];W[ee]IT[])");
    // Annotation pictures: the doubled value has its own; TE and BM fall back to IT and DO.
    const struct
    {
        const char* node;
        int id;
        int image;
    } annotations[] = {
        {"0+1", 4119, 14}, {"0+1", 4113, 8},  {"0+1", 4116, 7}, {"0+2", 4122, 2}, {"0+4", 4113, 9},
        {"0+2", 4116, 11}, {"0+3", 4116, 10}, {"0+3", 4131, 12}, {"0+3", 4134, 1}, {"0", 4113, 6},
    };
    for (const auto& a : annotations) {
        GoTo(a.node);
        EXPECT_EQ(Image(a.id), a.image) << a.node << " " << a.id;
    }

    // The find scope, with its range; the move numbers shown, at least one and at most three.
    const struct
    {
        int mainLine, variations, range;
        int image;
    } scopes[] = {{0, 0, 0, 3}, {1, 0, 0, 4}, {0, 1, 0, 5}, {1, 1, 1, 7}, {0, 0, 1, 6}};
    for (const auto& c : scopes) {
        SetOptionForTest(Opt::FindOnMainLine, c.mainLine);
        SetOptionForTest(Opt::FindInVariations, c.variations);
        SetOptionForTest(Opt::FindInRange, c.range);
        EXPECT_EQ(Image(4323), c.image) << c.mainLine << c.variations << c.range;
    }
    const struct
    {
        int markNotNumber, numbers;
        int image;
    } numbers[] = {{1, 3, 8}, {0, 0, 9}, {0, 2, 10}, {0, 7, 11}};
    for (const auto& c : numbers) {
        SetOptionForTest(Opt::MarkNotNumber, c.markNotNumber);
        SetOptionForTest(Opt::MoveNumbersToShow, c.numbers);
        EXPECT_EQ(Image(4142), c.image) << c.markNotNumber << c.numbers;
    }

    // The matching area, the partial-board selection, guessing.
    for (const auto& [area, image] : {std::pair{4, 8}, {5, 9}, {6, 10}, {7, 11}, {3, 13}, {2, 12}, {0, 12}}) {
        Ui().SetMatchArea(area);
        EXPECT_EQ(Image(4504), image) << area;
    }
    EXPECT_EQ(Image(4224), 3);
    EXPECT_EQ(Image(4168), Ui().Record().VariationStyle() & 1 ? 6 : 3);
    Ui().SetGuessing(true);
    EXPECT_EQ(Image(4168), 7);
    Ui().SetGuessing(false);

    // No player: a plain stone; a library match seen with the colours swapped adds 4 while
    // option 297 asks for it.
    EXPECT_EQ(Image(4081), 0);
    m_buttonFacts.coloursSwapped = true;
    SetOptionForTest(Opt::LibShowColorSwap, 1);
    EXPECT_EQ(Image(4082), 4);
    SetOptionForTest(Opt::LibShowColorSwap, 0);
    EXPECT_EQ(Image(4082), 0);

    // The problem button belongs to a problems tab; elsewhere it is left alone.
    EXPECT_EQ(Image(4359), -1);
    EXPECT_EQ(Field(4359), "none");
    EXPECT_EQ(Field(4355), "none");

    // A find property with a picture shows it; one without resets the find.
    Find(90);
    EXPECT_EQ(FindButtonImage(Ui()), 22);
    EXPECT_EQ(Field(4178), " Comments");
    Find(60);
    EXPECT_EQ(FindButtonImage(Ui()), 0);
    EXPECT_EQ(Ui().GetFindProperty(), 0);
    EXPECT_EQ(Field(4178), "");
}

TEST_F(CommandStatesTest, StatusFieldsFollowThePlayModeTheDiagramAndTheMatching)
{
    ASSERT_FALSE(Ui().GetCurrentGame());
    EXPECT_EQ(Field(4173), "") << "no game: an empty move number field";
    Open(BranchingGame);
    // The move number: in a variation counted from its branch with option 29; the diagram's
    // range where the node starts one.
    GoTo("0+2#2+1");
    SetOptionForTest(Opt::StartBranchesAt1, 0);
    EXPECT_EQ(Field(4173), "4");
    SetOptionForTest(Opt::StartBranchesAt1, 1);
    EXPECT_EQ(Field(4173), "2+2");
    GoTo("0+2");
    EXPECT_EQ(Field(4173), "2");
    SetOptionForTest(Opt::StartBranchesAt1, 0);
    Open("(;GM[1]SZ[9];B[cc];W[gg]FG[];B[dd];W[ee])");
    GoTo("0+2");
    EXPECT_EQ(Field(4173), "2-4");

    // Only the matching shown has counts; the guess fields belong to guessing.
    EXPECT_EQ(Field(4501), "");
    EXPECT_EQ(Field(4508), "");
    Ui().SetMatchingShown(true);
    EXPECT_EQ(Field(4501), "0");
    Ui().SetMatchArea(0);
    EXPECT_EQ(Field(4508), "");
    Ui().SetMatchingShown(false);
    EXPECT_EQ(Field(4395), "none");
    EXPECT_EQ(Field(4260), "none");
    EXPECT_EQ(Field(4259), "none");

    const struct
    {
        int showCount, showPercent, count, total;
        const char* text;
    } guesses[] = {
        {0, 1, 3, 12, "25%"}, {1, 1, 3, 12, "3 (25%)"}, {1, 1, 0, 12, "0"}, {1, 0, 5, 0, "5"}, {0, 1, 2, 0, "0%"},
    };
    for (const auto& g : guesses) {
        SetOptionForTest(Opt::GuessShowCount, g.showCount);
        SetOptionForTest(Opt::GuessShowPercent, g.showPercent);
        EXPECT_EQ(U8(GuessFieldText(g.count, g.total)), g.text) << g.count << "/" << g.total;
    }
    SetOptionForTest(Opt::GuessRight, 3);
    SetOptionForTest(Opt::GuessRight + 1, 9);
    SetOptionForTest(Opt::GuessShowCount, 1);
    Ui().SetGuessing(true);
    EXPECT_EQ(Field(4395), "3 (25%)");
    EXPECT_EQ(Field(4396), "9 (75%)");
    EXPECT_EQ(Field(4173), "2-4");  // guessing is none of the play modes with fields of their own
    Ui().SetGuessing(false);
}

} // namespace

namespace {

// A header that takes every column, for column sets without a window.
class HeaderStub : public ListColumnControl
{
public:
    int InsertColumn(int position, const WideString&, int) override { return m_count++ < 0 ? 0 : position; }
    bool DeleteColumn(int) override { return --m_count >= 0; }
    void SetColumnHeader(int, const WideString&) override {}
    std::vector<int> ColumnOrder() const override
    {
        std::vector<int> order;
        for (int i = 0; i < m_count; ++i)
            order.push_back(i);
        return order;
    }
    int ColumnWidth(int) const override { return 50; }

private:
    int m_count = 0;
};

TEST_F(CommandStatesTest, ColumnTicksFollowTheListsColumnSets)
{
    HeaderStub gamesHeader, playersHeader;
    ListColumns games, players;
    games.SetControl(&gamesHeader);
    players.SetControl(&playersHeader);
    games.FromText(W(",GN,90;,PB,90;,PW,90;,BR,40;"));
    players.FromText(W(",_E,90;"));
    ListColumnSets lists{&games, &players, nullptr};
    const int gameId = 4450 + [] {
        for (int id = 4450; id < 4478; ++id)
            if (GetColumnPropertyOfCommand(id) == 112)
                return id - 4450;
        return -1;
    }();
    struct Case { int id; bool handled; bool checked; };
    const Case cases[] = {
        {gameId, true, true},   // GN shown
        {4478, true, true},     // PB and PW both shown
        {4479, true, false},    // BR without WR
        {4576, false, false},   // no files list: left as it is
        {4000, false, false},   // no column id
    };
    for (const Case& c : cases)
    {
        bool checked = false;
        EXPECT_EQ(GetColumnCheck(lists, c.id, checked), c.handled) << c.id;
        EXPECT_EQ(checked, c.checked) << c.id;
    }
    games.Remove(112);
    bool checked = true;
    EXPECT_TRUE(GetColumnCheck(lists, gameId, checked));
    EXPECT_FALSE(checked);
    for (int id = 4560; id <= 4589; ++id)
    {
        if (GetColumnPropertyOfCommand(id) != 173)
            continue;
        EXPECT_TRUE(GetColumnCheck(lists, id, checked));
        EXPECT_TRUE(checked) << "the players list shows the name";
    }
}

}  // namespace

namespace {

// With no game open, every id whose rule asks a command that needs the current game is
// greyed; the file commands that work on the tab, not on a game, stay as their rule says.
TEST_F(CommandStatesTest, WithoutAGameTheCommandsThatNeedOneAreGreyed)
{
    ASSERT_FALSE(Ui().GetCurrentGame());
    for (int id : {CommandId::GameInfo, CommandId::DiagramSettings, CommandId::InsertDiagram,
                   CommandId::DeleteProperties, CommandId::InsertNode, CommandId::NodeName,
                   CommandId::DeleteNodes, CommandId::NextMove, CommandId::Pass})
        EXPECT_FALSE(State(id).enabled) << id << " " << CommandIdName(id);
    for (int id : {CommandId::Open, CommandId::NewGame, CommandId::Close})
        EXPECT_TRUE(State(id).enabled) << id << " " << CommandIdName(id);

    Open(BranchingGame);
    for (int id : {CommandId::GameInfo, CommandId::InsertDiagram,
                   CommandId::DeleteProperties, CommandId::InsertNode, CommandId::NodeName})
        EXPECT_TRUE(State(id).enabled) << id << " " << CommandIdName(id);
}

} // namespace
