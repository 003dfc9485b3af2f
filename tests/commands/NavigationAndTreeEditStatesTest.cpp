// For each navigation and tree-editing command: its flags, whether it keeps the automatic
// replay, its name in failure reports, and when the user interface finds it enabled and
// checked, with no game shown and at chosen nodes of a branching game.
#include "CommandScript.h"

#include <gtest/gtest.h>

#include "board/Point.h"
#include "commands/NavigationCommands.h"
#include "commands/TreeEditCommands.h"
#include "commands/TreeEditGameInfo.h"
#include "commands/UserInterface.h"

namespace {

// Each row is one command at one place, with everything expected of it there. The same command may
// fill several rows, since its enabled and checked answers depend on the node, while its flags and
// name stay the same.
struct StateRow
{
    const char* name;
    // A maker rather than a finished command: the table is built before any game is open, and the
    // row's user interface is picked only inside the loop.
    CommandMaker make;
    uint32_t flags;
    bool keepsAutoMode;
    // The node shown (a path text of the game), or null for no game at all.
    const char* at;
    bool enabled;
    bool checked;
};

// Cmd is named by the caller and Args are deduced, so a row spells out only the command type and
// its arguments. The arguments are taken by value and handed on to Step.
template <typename Cmd, typename... Args>
CommandMaker Make(Args... args)
{
    return Step<Cmd>(args...);
}

// A node cannot be written straight into the table, because the game is opened after the table is
// built. The path is therefore kept as text and looked up when the maker runs, starting from what
// the user interface shows at that moment. The lambda keeps only the pointer, so path must outlive
// the row; a string literal does.
CommandMaker MakeWithNode(const char* path, int position)
{
    return [path, position](UserInterface& ui) -> std::unique_ptr<Command> {
        return std::make_unique<MoveNodeCmd>(&ui, Node::FromPathText(ui.GetCurrentGame(), W(path)), position);
    };
}

// The games array belongs to whichever user interface the row is given, so it too is asked for
// only when the command is made.
CommandMaker MakeGoToGame(int index)
{
    return [index](UserInterface& ui) -> std::unique_ptr<Command> {
        return std::make_unique<GoToGameCmd>(&ui, ui.GetCurrentTabGames(), index, false, false);
    };
}

class NavigationAndTreeEditStatesTest : public CommandTest
{
};

// Walks one table with two user interfaces, one never given a game and one holding the branching
// game, and puts the same three questions to every command.
TEST_F(NavigationAndTreeEditStatesTest, FlagsEnabledAndCheckedStates)
{
    using namespace Direction;
    const uint32_t noGame = CmdFlag::NoGameNeeded;
    const int cc = MakePoint(3, 3);
    // In a path text "0" is the root, "+n" goes down n first children and "#k" picks the k-th
    // child. So "0+3" and "0+2#2" are the two children of "0+2", and "0+5" is the leaf ending the
    // main line. Many commands appear in pairs around a boundary: DeleteLastMoveCmd is on at the
    // leaf "0+5" but off at "0+4", which has a child. At "0+5" FirstChild is off while
    // NextPreorder is on, because "0+2#2" still follows in tree order.
    const StateRow rows[] = {
        {"GoInDirectionCmd", Make<GoInDirectionCmd>(FirstChild), 0, true, nullptr, false, false},
        {"GoInDirectionCmd", Make<GoInDirectionCmd>(FirstChild), 0, true, "0", true, false},
        {"GoInDirectionCmd", Make<GoInDirectionCmd>(FirstChild), 0, true, "0+5", false, false},
        {"GoInDirectionCmd", Make<GoInDirectionCmd>(Parent), 0, false, "0", false, false},
        {"GoInDirectionCmd", Make<GoInDirectionCmd>(NextPreorder), 0, true, "0+5", true, false},
        {"GoInDirectionCmd", Make<GoInDirectionCmd>(NextVariationsFirst), 0, true, "0", true, false},
        {"GoInDirectionCmd", Make<GoInDirectionCmd>(Forward10), 0, true, "0", true, false},
        {"GoInDirectionCmd", Make<GoInDirectionCmd>(EndOfLine), 0, false, "0+5", false, false},
        {"GoInDirectionCmd", Make<GoInDirectionCmd>(MainLine), 0, false, "0+2#2+1", true, false},
        {"GoToNodeCmd", Make<GoToNodeCmd>(Node()), noGame, false, nullptr, true, false},
        {"UndoGoToCmd", Make<UndoGoToCmd>(), 0, false, "0+1", true, false},
        {"RedoGoToCmd", Make<RedoGoToCmd>(), 0, false, "0+1", false, false},
        {"GoToMoveNumberCmd", Make<GoToMoveNumberCmd>(3), 0, true, nullptr, false, false},
        {"GoToMoveNumberCmd", Make<GoToMoveNumberCmd>(3), 0, true, "0", true, false},
        {"GoToMoveCmd", Make<GoToMoveCmd>(cc, true), 0, false, "0", true, false},
        {"GoToGameCmd", MakeGoToGame(0), noGame, true, nullptr, true, false},
        {"GoToFileCmd", Make<GoToFileCmd>(std::vector<int>{0}, 0), noGame, true, nullptr, true, false},
        {"GoToNextGameCmd", Make<GoToNextGameCmd>(false, false, false), noGame, false, "0", false, false},
        {"AutoReplayCmd", Make<AutoReplayCmd>(), 0, true, "0", true, false},
        {"AutoReplayCmd", Make<AutoReplayCmd>(), 0, true, "0+5", false, false},
        {"AutoSpeedCmd", Make<AutoSpeedCmd>(1), 0, true, "0", true, true},
        {"AutoSpeedCmd", Make<AutoSpeedCmd>(AutoSpeedCmd::Faster), 0, true, "0", true, false},

        {"InsertNodeCmd", Make<InsertNodeCmd>(InsertNodeCmd::Before), 0, false, "0", false, false},
        {"InsertNodeCmd", Make<InsertNodeCmd>(InsertNodeCmd::After), 0, false, "0+1", true, false},
        {"InsertNodeCmd", Make<InsertNodeCmd>(InsertNodeCmd::LastChild), 0, false, "0", true, false},
        {"InsertNodeCmd", Make<InsertNodeCmd>(InsertNodeCmd::LastChild), 0, false, nullptr, false, false},
        {"InsertMoveCmd", Make<InsertMoveCmd>(1), 0, false, "0", true, false},
        {"MoveNodeCmd", MakeWithNode("0+3", 2), CmdFlag::ChangesGame, false, "0", true, false},
        {"MakeMainBranchCmd", Make<MakeMainBranchCmd>(false), 0, false, "0+3", false, false},
        {"MakeMainBranchCmd", Make<MakeMainBranchCmd>(true), 0, false, "0+2#2", true, false},
        {"DeleteMoveCmd", Make<DeleteMoveCmd>(), 0, false, "0", false, false},
        {"DeleteMoveCmd", Make<DeleteMoveCmd>(), 0, false, "0+2", true, false},
        {"DeleteLastMoveCmd", Make<DeleteLastMoveCmd>(), 0, false, "0+5", true, false},
        {"DeleteLastMoveCmd", Make<DeleteLastMoveCmd>(), 0, false, "0+4", false, false},
        {"DeleteNodesCmd", Make<DeleteNodesCmd>(DeleteNodesCmd::VariationsBelow), 0, false, "0+1", true, false},
        {"DeleteNodesCmd", Make<DeleteNodesCmd>(DeleteNodesCmd::VariationsBelow), 0, false, "0+2", false, false},
        {"DeleteNodesCmd", Make<DeleteNodesCmd>(DeleteNodesCmd::Everything), 0, false, "0+5", false, false},
        {"DeleteNodesCmd", Make<DeleteNodesCmd>(DeleteNodesCmd::ThisBranch), 0, false, "0+2#2", true, false},
        {"DeleteNodesCmd", Make<DeleteNodesCmd>(DeleteNodesCmd::ThisBranch), 0, false, "0+5", false, false},
        {"DeleteNodesCmd", Make<DeleteNodesCmd>(DeleteNodesCmd::AllVariations), 0, false, "0+2#2+2", true, false},
        {"DeleteNodesCmd", Make<DeleteNodesCmd>(DeleteNodesCmd::AllVariations), 0, false, "0+5", false, false},
        {"DeletePropsCmd", Make<DeletePropsCmd>(), 0, false, "0", true, false},
        {"DeletePropCmd", Make<DeletePropCmd>(Prop::AllMoveAnnotations), CmdFlag::ChangesGame, false, "0", true, false},
        {"CountNodesCmd", Make<CountNodesCmd>(), 0, false, "0", true, false},
        {"CountNodesCmd", Make<CountNodesCmd>(), 0, false, nullptr, false, false},
        {"SwitchColorsCmd", Make<SwitchColorsCmd>(), 0, false, "0", true, false},
        {"RotateGameCmd", Make<RotateGameCmd>(3), 0, false, "0", true, false},
        {"RotateGameCmd", Make<RotateGameCmd>(3), 0, false, nullptr, false, false},
        {"NodeNameCmd", Make<NodeNameCmd>(W("n")), 0, false, "0", true, false},
        {"NewFileCmd", Make<NewFileCmd>(), noGame, false, nullptr, true, false},
        {"GameInfoCmd", Make<GameInfoCmd>(), CmdFlag::RefreshGamesList, true, "0", true, false},
        {"GameInfoCmd", Make<GameInfoCmd>(), CmdFlag::RefreshGamesList, true, nullptr, false, false},
        {"SetToPlayCmd", Make<SetToPlayCmd>(BLACK), 0, false, "0", true, true},
        {"SetToPlayCmd", Make<SetToPlayCmd>(WHITE), 0, false, "0", true, false},
        {"SetToPlayCmd", Make<SetToPlayCmd>(WHITE), 0, false, "0+1", true, true},
        {"OppToPlayCmd", Make<OppToPlayCmd>(), 0, false, "0", true, false},
    };

    // Either of these options, when set, keeps AutoReplayCmd enabled at a leaf, so both must be 0
    // for its "0+5" row to hold.
    SetOptionForTest(Opt::AutoReplayFind, 0);
    SetOptionForTest(Opt::FindAllGames, 0);
    HeadlessUserInterface empty;
    Ui().OpenSgf(BranchingGame);
    // Kept aside because GetCurrentGame follows the node shown, while the paths of the rows are
    // meant from the root.
    const Node root = Ui().GetCurrentGame();
    for (const StateRow& row : rows)
    {
        UserInterface* ui = &empty;
        if (row.at)
        {
            ui = &Ui();
            // Returning to the root first makes each row reach its node from the same place,
            // wherever the row before it ended.
            Ui().Record().GoToNode(root, false, -1);
            Ui().Record().GoToNode(Node::FromPathText(root, W(row.at)), false, -1);
        }
        // Made only after the move to the row's node, since some makers read the current game or
        // tab as they run.
        std::unique_ptr<Command> command = row.make(*ui);
        // The test for null is needed here as well: adding a null char pointer to a std::string is
        // undefined.
        const std::string where = std::string(row.name) + " at " + (row.at ? row.at : "no game");
        // ExpectCommandBasics is not given this text, so the trace is what ties a failure inside
        // it to a row.
        SCOPED_TRACE(where);
        ExpectCommandBasics(*command, row.flags, row.keepsAutoMode, row.name);
        // The state is only asked for; the loop never performs a command, so the tree stays as
        // opened for the rows that follow.
        EXPECT_EQ(ui->IsEnabled(*command), row.enabled) << where;
        EXPECT_EQ(ui->IsChecked(*command), row.checked) << where;
    }
    // Asking must not report a failure either, not even with no game shown. One check after the
    // loop covers all rows together, so it cannot tell which row was at fault.
    EXPECT_TRUE(TakeFailures().empty());
}

} // namespace
