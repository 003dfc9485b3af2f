// The main window's command-id table: what each id builds, with which arguments, and what the
// runner does with steps whose command or handler is still to come.

#include "app/CommandDispatcher.h"
#include "app/CommandTables.h"
#include "CommandScript.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

namespace {

struct Case
{
    int id;
    const char* expected;
    bool shift = false;
    bool accelerator = false;
    int contextKind = ContextKind::None;
    int contextItem = -1;
};

// A window with a games list and a players list whose row 2 is selected.
class ListHandlers : public CommandHandlers
{
public:
    explicit ListHandlers(GamesArray* games) : m_games(games) {}
    GamesArray* GamesListArray() override { return m_games; }
    int SelectedPlayer() override { return 2; }
    bool PlayersPaneHasFocus() override { return playersFocused; }
    WideString PlayerNameAt(int row) override { return row == 2 ? W("Honinbo Shusaku") : WideString(); }

    bool playersFocused = false;

private:
    GamesArray* m_games;
};

class CommandDispatcherTest : public TreeCommandTest
{
protected:
    void TearDown() override
    {
        ResetCommandContext();
        TreeCommandTest::TearDown();
    }

    std::string Resolve(CommandHandlers& handlers, const Case& c)
    {
        SetCommandContext(c.contextKind, c.contextItem);
        return ResolveCommandId(Ui(), handlers, c.id, c.shift, c.accelerator).Describe();
    }

    void ExpectTable(CommandHandlers& handlers, const std::vector<Case>& cases)
    {
        for (const Case& c : cases)
            EXPECT_EQ(Resolve(handlers, c), c.expected)
                << "id " << c.id << (c.shift ? " with Shift" : "") << (c.accelerator ? " from a key" : "");
    }
};

std::string Demangled(const Command& command)
{
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(command).name(), nullptr, nullptr, &status);
    std::string out = status == 0 ? name : typeid(command).name();
    std::free(name);
    return out;
}

TEST_F(CommandDispatcherTest, IdsOfTheBoardGameAndViewTableBuildTheirStepsWithTheirArguments)
{
    Open(BranchingGame);
    CommandHandlers plain;
    ExpectTable(plain, {
        {4072, "OnGameInfo(0)"}, {4298, "OnGameInfo(1)"}, {4301, "OnGameInfo(2)"},
        {4074, "InsertMoveCmd(1)"}, {4075, "InsertMoveCmd(2)"},
        {4077, "MakeMainBranchCmd(0)"}, {4264, "MakeMainBranchCmd(1)"},
        {4171, "DeleteAllMarksCmd(0)"}, {4368, "DeleteAllMarksCmd(1)"}, {4265, "DeleteNodesCmd(2)"},
        {4199, "RotateGameCmd(6)"}, {4200, "RotateGameCmd(3)"}, {4203, "RotateGameCmd(2)"},
        {4086, "GoInDirectionCmd(18)"}, {4087, "GoInDirectionCmd(16)"}, {4356, "GoInDirectionCmd(16)"},
        {4088, "GoInDirectionCmd(9)"}, {4091, "GoInDirectionCmd(10)"}, {4093, "GoInDirectionCmd(15)"},
        {4098, "GoInDirectionCmd(11)"}, {4099, "GoInDirectionCmd(12)"},
        {4096, "FindAgainCmd(1)"}, {4097, "FindAgainCmd(0)"},
        {4223, "GoToMoveCmd(60, 1)", false, false, ContextKind::BoardPoint, 60},
        {4385, "GoToNextGameCmd(1, 1, 0)"}, {4386, "GoToNextGameCmd(0, 1, 0)"},
        {4436, "-"},
        {4085, "OnFind(1)"}, {4178, "OnFind(1)"}, {4173, "OnFind(0)"},
        {4176, "OnFindProperty(21, \" Black Moves\")"}, {4190, "OnFindProperty(148, \" Branch Points\")"},
        {4193, "OptionOnOffCmd<194>"}, {4268, "OptionOnOffCmd<200>"},
        {4079, "ResumePlayCmd(0)"}, {4081, "SetToPlayCmd(1)"}, {4082, "SetToPlayCmd(2)"},
        {4254, "OnComputerPlays(1, 0)"}, {4256, "OnComputerPlays(1, 1)"},
        {4324, "PlayMoveCmd(61, 1, 1, 0, 0)", false, false, ContextKind::BoardPoint, 61},
        {4326, "PlayMoveCmd(61, 2, 0, 0, 1)", false, false, ContextKind::BoardPoint, 61},
        {4100, "SetMouseModeCmd(4)"}, {4102, "SetMouseModeCmd(8)"}, {4103, "SetMouseModeCmd(6)"},
        {4143, "SetMouseModeCmd(18)"}, {4271, "SetMouseModeCmd(2)"}, {4272, "SetMouseModeCmd(3)"},
        {4156, "SetMouseModeCmd(5)"}, {4144, "SetMouseModeCmd(12)"},
        {4113, "AnnotationCmd(102, 0)"}, {4113, "AnnotationCmd(102, 2)", true},
        {4114, "AnnotationCmd(102, 1)", true}, {4115, "AnnotationCmd(102, 2)"},
        {4134, "AnnotationCmd(92, 0)"}, {4136, "AnnotationCmd(92, 2)"},
        {4151, "AnnotationCmd(104, 0)"}, {4275, "DeletePropCmd(101)"},
        {4221, "MarkMoveCmd(1, 40)", false, false, ContextKind::BoardPoint, 40},
        {4270, "MarkLongestMovesCmd(10)"},
        {4146, "OptionOnOffCmd<0>; CommitLabelEdit"}, {4137, "OptionOnOffCmd<1>; CommitLabelEdit"},
        {4139, "SetDisplayModeCmd(128)"}, {4172, "SetDisplayModeCmd(512)"},
        {4142, "ShowMoveNumberCmd(-1, 0)"}, {4207, "ShowMoveNumberCmd(2, 0)"},
        {4327, "ShowMoveNumberCmd(1, 1)"}, {4311, "ShowNextMoveCmd(3)"},
        {4238, "OptionOnOffCmd<178>(1, 0)"}, {4261, "OptionOnOffCmd<178>(1, 1)"},
        {4262, "OptionOnOffCmd<27>"},
        {4167, "AutoSpeedCmd(-1)"}, {4166, "AutoSpeedCmd(3)"},
        {4157, "AnalyzePositionCmd(1)"},
        {4211, "ShowPaneCmd(128, 1); TacticsProblemCmd(1)"},
        {4214, "ShowPaneCmd(128, 1); TacticsProblemCmd(2)"},
        {4160, "ShowPaneCmd(128, 1); TacticsProblemCmd(16)"},
        {4231, "AdjustDiagramCmd(1, -1)"}, {4234, "AdjustDiagramCmd(0, 1)"},
        {4236, "FindDiagramCmd(1)"}, {4375, "OptionOnOffCmd<272>"}, {4372, "OptionOnOffCmd<270>"},
        {4438, "MarkGameCmd(94)"}, {4443, "MarkGameCmd(0)"},
        {4441, "OnOpen(1)"}, {4248, "SaveFileAs(-1, 1)"},
        {4147, "-"}, {4398, "-"},
        {4161, "none"}, {4197, "none"}, {4442, "none"},
    });
}

TEST_F(CommandDispatcherTest, ArgumentsFollowTheGameTheOptionsAndTheRememberedModes)
{
    SetOptionForTest(Opt::MarkupAlternate, 1);
    Open("(;GM[1]SZ[9]PL[B];B[cc](;W[dd])(;W[ee]))");
    CommandHandlers plain;
    SetOptionForTest(Opt::FindBranchFirst, 1);
    SetOptionForTest(Opt::ShowEndOfGame, 0);
    SetOptionForTest(Opt::NumLongestMoves, 4);
    Ui().SetMouseMode(9);
    Ui().SetMouseMode(14);
    EXPECT_EQ(GetCommandDirection(Ui(), 4096), 5);
    EXPECT_EQ(GetCommandDirection(Ui(), 4097), 6);
    EXPECT_EQ(GetCommandDirection(Ui(), 4000), 16);
    // Variations shown as siblings change the branch directions.
    EXPECT_EQ(GetCommandDirection(Ui(), 4088), 19);
    EXPECT_EQ(GetCommandDirection(Ui(), 4091), 20);
    EXPECT_EQ(GetCommandDirection(Ui(), 4093), 21);
    EXPECT_EQ(GetFindPropertyOfCommand(Ui(), 4190), 149);
    ExpectTable(plain, {
        {4385, "GoToNextGameCmd(1, 0, 0)"}, {4270, "MarkLongestMovesCmd(4)"},
        {4156, "SetMouseModeCmd(9)"}, {4144, "SetMouseModeCmd(14)"},
    });
}

TEST_F(CommandDispatcherTest, IdsOfTheListFileAndTranslationTableBuildTheirSteps)
{
    Open(BranchingGame);
    GamesArray games(false);
    ListHandlers lists(&games);
    ExpectTable(lists, {
        {4452, "OnToggleColumn(118, 1, 3, 0, \"Black\")", false, false, ContextKind::ColumnHeader, 3},
        {4436, "GoToGameCmd(4, 1, 0)", false, false, ContextKind::GamesRow, 4},
        {4480, "OnCloseColumn(2, 1)", false, false, ContextKind::ColumnHeader, 2},
        {4485, "OnCloseColumn(2, 7)", false, false, ContextKind::ColumnHeader, 2},
        {4504, "ToggleToolBand(19); LibraryJosekiCmd(1)"},
        {4504, "LibraryJosekiCmd(1)", false, true},
        {4503, "ToggleToolBand(19); LibraryJosekiCmd(0)"},
        {4490, "LibraryJosekiCmd(4)"}, {4493, "LibraryJosekiCmd(7)"}, {4498, "LibraryJosekiCmd(3)"},
        {4542, "FilterPlayerCmd(\"Honinbo Shusaku\")", false, false, ContextKind::PlayersRow, 2},
        {4542, "-", false, false, ContextKind::PlayersRow, -1},
        {4611, "OnChatPlayer(1)"}, {4809, "ChatPlayerCmd(2, \"Honinbo Shusaku\")"},
        {4618, "IGSAvailabilityCmd(1)"}, {4619, "IGSAvailabilityCmd(3)"},
        {4633, "GoServerDefaultCmd(3, 1)"},
        {4538, "-"}, {4538, "OnTabOptions(3)", false, false, ContextKind::GamesTab, 3},
        {4539, "OnCloseTab(1)", false, false, ContextKind::GamesTab, 1},
        {4705, "-"}, {4705, "OnTabColor(2, 15782640)", false, false, ContextKind::GamesTab, 2},
        {4546, "ShowPaneCmd(16, 0)"}, {4556, "ShowPaneCmd(32768, 0)"},
        {4812, "OptionOnOffCmd<33>"}, {4910, "OnOpen(0)"}, {4912, "SaveFileAs(-1, 0)"},
        {4927, "EditCopyASCIICmd"}, {4930, "PlayOneMoveCmd(1)"}, {4931, "SetMouseModeCmd(10)"},
        {4654, "SetLanguage(4)"}, {4650, "SetLanguage(0)"}, {4652, "none"},
        {4680, "SetLanguage(30)"}, {4779, "OnTranslationLanguage(29)"}, {4765, "none"},
        {4860, "NamedGameFilterCmd(0)"}, {4879, "NamedGameFilterCmd(19)"},
        {4832, "OnAcceptChange(1)"}, {4843, "OnMoveTextElement(1)"},
        {4603, "OnWebLinkGoAssociation(17)"}, {4501, "-"}, {4829, "-"},
        {4487, "none"}, {4917, "none"}, {4913, "none"}, {4700, "none"},
    });
    lists.playersFocused = true;
    ExpectTable(lists, {{4611, "ChatPlayerCmd(2, \"Honinbo Shusaku\"); OnChatPlayer(1)"}});
}

TEST_F(CommandDispatcherTest, IdsWithoutARowHaveNoCaseAndEveryBuiltCommandIsTheNamedClass)
{
    Open(BranchingGame);
    GamesArray games(false);
    ListHandlers lists(&games);
    const std::vector<std::pair<int, int>> withoutRow = {
        {4161, 4161}, {4174, 4174}, {4192, 4192}, {4194, 4194}, {4197, 4197}, {4213, 4213},
        {4216, 4218}, {4229, 4229}, {4239, 4242}, {4245, 4245}, {4259, 4260}, {4278, 4291},
        {4295, 4295}, {4305, 4305}, {4329, 4330}, {4334, 4334}, {4336, 4336}, {4338, 4354},
        {4360, 4361}, {4364, 4364}, {4366, 4366}, {4369, 4371}, {4381, 4382}, {4384, 4384},
        {4390, 4390}, {4392, 4394}, {4399, 4435}, {4442, 4442}, {4444, 4449},
        {4487, 4488}, {4494, 4497}, {4502, 4502}, {4506, 4507}, {4514, 4516}, {4519, 4531},
        {4533, 4534}, {4540, 4541}, {4549, 4549}, {4559, 4559}, {4590, 4600}, {4607, 4608},
        {4613, 4613}, {4616, 4616}, {4623, 4626}, {4640, 4649}, {4651, 4653}, {4665, 4665},
        {4676, 4676}, {4678, 4678}, {4682, 4700}, {4721, 4749}, {4751, 4753}, {4765, 4765},
        {4776, 4776}, {4778, 4778}, {4782, 4799}, {4802, 4804}, {4807, 4807}, {4815, 4820},
        {4823, 4823}, {4846, 4859}, {4880, 4906}, {4908, 4909}, {4913, 4915}, {4917, 4917},
        {4920, 4920}, {4925, 4925}, {4928, 4929}, {3800, 4071}, {4932, 4999},
    };
    for (const auto& [first, last] : withoutRow)
        for (int id = first; id <= last; ++id)
            EXPECT_FALSE(ResolveCommandId(Ui(), lists, id, false, false).handled) << id;

    int built = 0;
    for (int id = 3600; id <= 4999; ++id) {
        SetCommandContext(ContextKind::BoardPoint, 60);
        const CommandPlan plan = ResolveCommandId(Ui(), lists, id, false, false);
        for (const CommandStep& step : plan.steps) {
            if (step.kind != CommandStep::Kind::Command)
                continue;
            std::unique_ptr<Command> command = BuildCommand(Ui(), step);
            if (!command)
                continue;
            ++built;
            EXPECT_EQ(Demangled(*command), step.name) << "id " << id;
        }
    }
    EXPECT_GT(built, 100);
}

TEST_F(CommandDispatcherTest, RunningAnIdPerformsItsCommandsShowsNotYetStepsAndSpendsTheContext)
{
    Open(BranchingGame);
    CommandHandlers plain;

    SetCommandContext(ContextKind::BoardPoint, 60);
    EXPECT_TRUE(ExecuteCommand(Ui(), plain, 4087, false, false));
    EXPECT_EQ(Where(), "0");
    EXPECT_EQ(GetCommandContext().kind, ContextKind::None);
    EXPECT_EQ(GetCommandContext().item, -1);
    EXPECT_TRUE(ExecuteCommand(Ui(), plain, 4090, false, true));
    EXPECT_EQ(Where(), "0+1");

    EXPECT_TRUE(ExecuteCommand(Ui(), plain, 4080, false, false));
    EXPECT_EQ(Where(), "0+1#2");
    // A handler step that no handler answers shows the not-yet message.
    struct Refusing : CommandHandlers
    {
        bool RunHandler(UserInterface&, const CommandStep&) override { return false; }
    } refusing;
    EXPECT_TRUE(ExecuteCommand(Ui(), refusing, 4159, false, false));
    ASSERT_EQ(Ui().Messages().size(), 1u);
    EXPECT_EQ(U8(Ui().Messages()[0].text), "OnExportGameList: Not Yet Implemented");
    // A handler step runs its handler: Game Info's dialog, cancelled without a script.
    EXPECT_TRUE(ExecuteCommand(Ui(), plain, 4072, false, false));
    EXPECT_EQ(Ui().DialogsRun(), std::vector<int>({206}));

    // An id without a case leaves the context for the next idle update.
    SetCommandContext(ContextKind::GamesTab, 2);
    EXPECT_FALSE(ExecuteCommand(Ui(), plain, 4161, false, false));
    EXPECT_EQ(GetCommandContext().kind, ContextKind::GamesTab);
    // A tab command from the main menu does nothing and still counts as handled.
    ResetCommandContext();
    EXPECT_TRUE(ExecuteCommand(Ui(), plain, 4705, false, false));
    EXPECT_EQ(Ui().Messages().size(), 1u);
}

TEST_F(CommandDispatcherTest, CannedCommentsAndQuestionsWithoutAGameOrAYes)
{
    CommandHandlers plain;
    SetCommandContext(ContextKind::BoardPoint, 5);
    EXPECT_TRUE(ExecuteCommand(Ui(), plain, 3650, false, false));
    EXPECT_TRUE(Ui().Messages().empty());
    EXPECT_EQ(GetCommandContext().kind, ContextKind::None);

    Ui().QueueAnswer(MsgBox::No);
    EXPECT_TRUE(ExecuteCommand(Ui(), plain, 4083, false, false));
    ASSERT_EQ(Ui().MessageIds(), std::vector<int>({545}));
    Ui().QueueAnswer(MsgBox::Yes);
    EXPECT_TRUE(ExecuteCommand(Ui(), plain, 4605, false, false));
    ASSERT_EQ(Ui().Messages().size(), 2u);
    EXPECT_EQ(Ui().Messages()[1].id, 552);

    EXPECT_TRUE(ExecuteCommand(Ui(), plain, 4603, false, false));
    EXPECT_TRUE(ExecuteCommand(Ui(), plain, 4918, false, false));
    ASSERT_EQ(Ui().OpenedDocuments().size(), 2u);
    EXPECT_EQ(U8(Ui().OpenedDocuments()[0]), "https://www.nihonkiin.or.jp/");
    EXPECT_EQ(U8(Ui().OpenedDocuments()[1]), U8(WideString(HelpPageAddress())));
}

TEST(CommandTablesTest, TablesGiveTheirValuesAndTheOtherRow)
{
    EXPECT_EQ(GetCommandMouseMode(4499), 16);
    EXPECT_EQ(GetCommandMouseMode(4090), 0);
    const std::vector<std::pair<int, int>> images = {{2, 1}, {3, 0}, {11, 13}, {12, 12}, {17, 19},
                                                     {18, 18}, {0, -1}, {19, -1}, {-1, -1}};
    for (const auto& [mode, image] : images)
        EXPECT_EQ(GetMarkModeImage(mode), image) << mode;
    EXPECT_EQ(GetTacticsKindOfCommand(4212), 4);
    EXPECT_EQ(GetTacticsKindOfCommand(4000), 16);
    EXPECT_EQ(GetTabColorOfCommand(4720), 0xA8C3B0u);
    EXPECT_EQ(GetTabColorOfCommand(4700), 0xECCCB8u);
    EXPECT_EQ(GetToolbarHostPane(23), 13);
    EXPECT_EQ(GetPaneBitOfToolbar(23), 28);
    EXPECT_EQ(GetPaneBitOfToolbar(26), 32);
    EXPECT_EQ(GetToolbarHostPane(28), 0);
    for (int band : {0, 2, 4, 15})
        EXPECT_FALSE(IsClosableToolbar(band)) << band;
    for (int band : {1, 3, 13, 27})
        EXPECT_TRUE(IsClosableToolbar(band)) << band;
    EXPECT_TRUE(IsClosablePane(-1));
    EXPECT_FALSE(IsClosablePane(12));
    EXPECT_EQ(BandOfToggleCommand(4058), 24);
    EXPECT_EQ(BandOfToggleCommand(4059), 26);
    EXPECT_EQ(BandOfToggleCommand(4034), 0);
}

} // namespace

// The library-matching ids reach the library's own commands, none of which answers "Not Yet
// Implemented", and marking an area on a large board turns the mouse to selecting points.
TEST_F(CommandDispatcherTest, TheLibraryMatchingIdsPerformTheLibrarysCommands)
{
    Open("(;GM[1]SZ[19];B[pd];W[dp])");
    CommandHandlers plain;
    for (int id : {4489, 4490, 4491, 4492, 4493, 4498, 4500, 4503, 4504, 4505, 4499}) {
        SetCommandContext(ContextKind::BoardPoint, 60);
        EXPECT_TRUE(ExecuteCommand(Ui(), plain, id, false, false)) << id;
    }
    for (const auto& message : Ui().Messages())
        EXPECT_EQ(U8(message.text).find("Cmd::Perform: Not Yet Implemented"), std::string::npos)
            << U8(message.text);
    EXPECT_EQ(Ui().GetMouseMode(), 16);
}
