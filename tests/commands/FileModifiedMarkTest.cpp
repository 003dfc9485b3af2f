// The modified mark of the current game's collection file, command by command: every command
// that changes the game marks the file (so that closing it asks whether to save), and the
// commands that only look at the game leave it as it was.
#include "CommandScript.h"

#include <gtest/gtest.h>

#include "board/Point.h"
#include "commands/AnnotationCommands.h"
#include "commands/DiagramCommands.h"
#include "commands/GamesListCommands.h"
#include "commands/MarkupCommands.h"
#include "commands/MouseModeCommands.h"
#include "commands/NavigationCommands.h"
#include "commands/PlayCommands.h"
#include "commands/TreeEditCommands.h"
#include "commands/TreeEditGameInfo.h"
#include "commands/UserInterface.h"
#include "records/Property.h"

namespace {

// Annotations, marks, territory, a label and a comment on the first move, variations below.
const char* const MarkedGame =
    "(;SZ[9]PB[Ann];B[cc]TE[1]GB[1]TR[aa]TB[ii]LB[dd:A]C[note];W[gg](;B[cg];W[gc])(;B[gc]))";

// One case of the two tables below: a game, the node to stand on and the command to perform there.
// Adding a case means adding a line to the table whose expectation fits, since the expected mark
// belongs to the test and not to the row.
struct Row
{
    // Reaches the output only through SCOPED_TRACE, to tell which row failed.
    const char* name;
    // A plain pointer that owns nothing, so the text must outlive the table, as string literals
    // do.
    const char* sgf;
    // The node the command starts from, as a path text of the game.
    const char* at;
    // Called by PerformRow only after the game is open and the node is current. A maker can
    // therefore look up nodes through the UserInterface it receives, although the table is built
    // before any game of the test is opened.
    CommandMaker make;
};

// The variation after the current node's first child becomes the first.
CommandMaker DragSecondVariationFirst()
{
    return [](UserInterface& ui) -> std::unique_ptr<Command> {
        // The current node needs at least two children here, because the sibling is taken without
        // a check.
        return std::make_unique<MoveNodeCmd>(&ui, ui.GetCurrentGame().FirstChild().NextSibling(), 0);
    };
}

// The current node's first child dropped on its own place.
CommandMaker DragFirstVariationOntoItself()
{
    return [](UserInterface& ui) -> std::unique_ptr<Command> {
        // Index 0 is the place the first child already has, so the order of the children stays the
        // same.
        return std::make_unique<MoveNodeCmd>(&ui, ui.GetCurrentGame().FirstChild(), 0);
    };
}

// Needs a current node that holds a comment if the command is to change anything; the first move
// of MarkedGame has C[note].
CommandMaker DeleteCommentHere()
{
    return [](UserInterface& ui) -> std::unique_ptr<Command> {
        auto command = std::make_unique<DeletePropsCmd>(&ui);
        command->SetProperty(Prop::C);
        // The command works on an explicit list of node handles, which has to be filled before the
        // command is handed over.
        command->Nodes().Append(ui.GetCurrentGame().Handle());
        return command;
    };
}

CommandMaker LabelHere(const char* point, const char* text)
{
    // Captures by value because the maker runs long after LabelHere has returned. Only the two
    // pointers are copied, not the characters, so callers pass string literals.
    return [=](UserInterface& ui) -> std::unique_ptr<Command> {
        return std::make_unique<TextLabelCmd>(&ui, P(point), ui.GetCurrentGame(), W(text));
    };
}

// Edits the game information by reading the current game into a record, changing one field and
// giving the whole record to the command.
CommandMaker EditGameInfo()
{
    return [](UserInterface& ui) -> std::unique_ptr<Command> {
        GameInfoRecord info;
        info.Clear();
        // The record is read from the root, as the row may stand on a later node.
        info.AddGame(ui.GetCurrentGame().Root());
        info.UpdateGamesText();
        // Set after the game has been read in, so this name is the one the command receives.
        info.blackName = u"Bea";
        return std::make_unique<GameInfoCmd>(&ui, info);
    };
}

class FileModifiedMarkTest : public TreeCommandTest
{
protected:
    // Opens the row's game in a collection file of its own, unmodified, at the row's node;
    // performs the command and answers its result.
    bool PerformRow(const Row& row, InstalledFiles& files)
    {
        // Each row opens its game anew, so changes made by one row's command cannot reach the next
        // row.
        Node root = Open(row.sgf);
        // The caller passes a fresh InstalledFiles for each row, which makes this file number 0 in
        // the calls below and in the tests.
        files.AddFile({root});
        GoTo(row.at);
        // Comes after opening, adding and moving to the node, so that a mark left by these steps
        // is not taken for the command's.
        files.SetModified(0, false);
        // The games list shows the game selected, as after a click on its row.
        SelectedGames selected(*Ui().GetCurrentTabGames(), {Ui().GetCurrentTabGames()->FindGame(root, false, -1)});
        // Made only now, since several makers start from the current node. The selection above
        // lasts until the function returns and so covers both making and performing the command.
        std::unique_ptr<Command> command = row.make(Ui());
        return Ui().Perform(*command);
    }
};

// Each row must succeed and leave the mark set, seen both in the file and through the user
// interface. The table includes commands whose names sound like mere reading, such as Count Nodes
// and Check Translatable Comments.
TEST_F(FileModifiedMarkTest, EveryCommandThatChangesTheGameMarksItsFile)
{
    using Tree = DeleteNodesCmd;
    // The starting nodes are chosen so that the command has something to change. For example, the
    // annotation deletions start at 0+1 of MarkedGame, which holds TE[1] and GB[1], and Diagram
    // brings its own game because its node must already hold an FG property.
    const Row rows[] = {
        {"a drag in the move tree", BranchingGame, "0+2", DragSecondVariationFirst()},
        {"No Move Annotation", MarkedGame, "0+1", Step<DeletePropCmd>(Prop::AllMoveAnnotations)},
        {"No Position Annotation", MarkedGame, "0+1", Step<DeletePropCmd>(Prop::AllPositionAnnotations)},
        {"Delete Properties", MarkedGame, "0+1", DeleteCommentHere()},
        {"Insert Node before", BranchingGame, "0+1", Step<InsertNodeCmd>(InsertNodeCmd::Before)},
        {"Insert Node after", BranchingGame, "0+1", Step<InsertNodeCmd>(InsertNodeCmd::After)},
        {"Insert Node as last child", BranchingGame, "0", Step<InsertNodeCmd>(InsertNodeCmd::LastChild)},
        {"Make Main Line", BranchingGame, "0+2#2", Step<MakeMainBranchCmd>(false)},
        {"Make Main Branch", BranchingGame, "0+2#2", Step<MakeMainBranchCmd>(true)},
        {"Delete Move", BranchingGame, "0+2", Step<DeleteMoveCmd>()},
        {"Delete Last Move", BranchingGame, "0+5", Step<DeleteLastMoveCmd>()},
        {"Delete Variations Below", BranchingGame, "0+1", Step<DeleteNodesCmd>(Tree::VariationsBelow)},
        {"Delete Everything Below", BranchingGame, "0+2", Step<DeleteNodesCmd>(Tree::Everything)},
        {"Delete This Branch", BranchingGame, "0+2#2", Step<DeleteNodesCmd>(Tree::ThisBranch)},
        {"Delete All Variations", BranchingGame, "0+2#2+2", Step<DeleteNodesCmd>(Tree::AllVariations)},
        {"Count Nodes", BranchingGame, "0", Step<CountNodesCmd>()},
        {"Switch Black and White Stones", BranchingGame, "0+1", Step<SwitchColorsCmd>()},
        {"Rotate Game Clockwise", BranchingGame, "0+1", Step<RotateGameCmd>(3)},
        {"Node Name", BranchingGame, "0+1", Step<NodeNameCmd>(W("name"))},
        {"White to Play", BranchingGame, "0", Step<SetToPlayCmd>(WHITE)},
        {"Opponent to Play", BranchingGame, "0", Step<OppToPlayCmd>()},
        {"Game Information", BranchingGame, "0+1", EditGameInfo()},
        {"Good Move", MarkedGame, "0+2", Step<AnnotationCmd>(Prop::TE, 0)},
        {"Even Position", MarkedGame, "0+2", Step<AnnotationCmd>(Prop::DM, 0)},
        {"Mark as Bad Move", MarkedGame, "0+2", Step<MarkMoveCmd>(true, P("gg"))},
        {"Check Translatable Comments", MarkedGame, "0", Step<CheckTranslateTextCmd>()},
        {"a triangle clicked on the board", MarkedGame, "0+1",
         Step<MarkPointCmd>(P("ee"), P("ee"), true, false, false, false, false, Prop::TR)},
        {"Delete All Marks", MarkedGame, "0+1", Step<DeleteAllMarksCmd>(false)},
        {"Delete Territory Marks", MarkedGame, "0+1", Step<DeleteAllMarksCmd>(true)},
        {"a label typed on the board", MarkedGame, "0+1", LabelHere("ee", "B")},
        {"Mark Stones", MarkedGame, "0+1", Step<MarkStonesCmd>(P("cc"))},
        {"a move played", BranchingGame, "0+5", Step<PlayMoveCmd>(P("aa"), WHITE, false, false, false)},
        {"Pass", BranchingGame, "0+5", Step<PlayPassCmd>()},
        {"Resign", BranchingGame, "0+5", Step<ResignCmd>()},
        {"Done (scoring)", BranchingGame, "0+5", Step<ScoringDoneCmd>()},
        {"Score marking started", BranchingGame, "0+5", Step<SetMouseModeCmd>(MouseMode::Score)},
        {"Time Left", BranchingGame, "0", Step<SetTimeLeftCmd>(600, 600, 25, 10)},
        {"Undo (two moves back)", BranchingGame, "0+5", Step<PlayingUndoCmd>()},
        {"Diagram", "(;SZ[9];B[cc];W[gg]FG[0:Figure])", "0+2", Step<DiagramCmd>(W("Figure 2"), 0, 1, 0)},
        {"Mark Game", BranchingGame, "0", Step<MarkGameCmd>(0, Prop::CH, false)},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        InstalledFiles files;
        // EXPECT rather than ASSERT lets the remaining rows run after one has failed.
        EXPECT_TRUE(PerformRow(row, files));
        EXPECT_TRUE(files.IsModified(0));
        // What closing the file asks about.
        EXPECT_TRUE(Ui().IsFileModified());
    }
    // Checked once after the loop, outside the scope of the row trace, so a failure here carries
    // no row name.
    EXPECT_TRUE(TakeFailures().empty());
}

// The counterpart of the test above: moving about, selecting, and edits that find nothing to
// change.
TEST_F(FileModifiedMarkTest, CommandsThatLeaveTheGameAsItWasLeaveItsFileUnmarked)
{
    // Some rows repeat a command of the first table where it has no effect. No Position
    // Annotation, for example, starts at 0+2 of MarkedGame, the move W[gg], which has no
    // annotation, instead of at 0+1.
    const Row rows[] = {
        {"Next Move", BranchingGame, "0", Step<GoInDirectionCmd>(Direction::FirstChild)},
        {"a click in the move tree", BranchingGame, "0", [](UserInterface& ui) -> std::unique_ptr<Command> {
             // The path is resolved when the command is made, starting from the current node,
             // which is the root in this row.
             return std::make_unique<GoToNodeCmd>(&ui, Node::FromPathText(ui.GetCurrentGame(), W("0+2#2")));
         }},
        {"Go to Move Number", BranchingGame, "0", Step<GoToMoveNumberCmd>(3)},
        {"a drag that drops a variation on its own place", BranchingGame, "0+2", DragFirstVariationOntoItself()},
        {"No Move Annotation without one", BranchingGame, "0+1", Step<DeletePropCmd>(Prop::AllMoveAnnotations)},
        {"No Position Annotation without one", MarkedGame, "0+2", Step<DeletePropCmd>(Prop::AllPositionAnnotations)},
        {"Black to Play where Black plays", BranchingGame, "0", Step<SetToPlayCmd>(BLACK)},
        {"Insert Move", BranchingGame, "0", Step<InsertMoveCmd>(1)},
        {"a rectangle selected on the board", BranchingGame, "0+1", Step<SelectRectCmd>(P("aa"), P("bb"), 61)},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        InstalledFiles files;
        // The result is left unchecked, as a command may be refused when there is nothing to do;
        // only the mark counts here.
        PerformRow(row, files);
        EXPECT_FALSE(files.IsModified(0));
        EXPECT_FALSE(Ui().IsFileModified());
    }
    EXPECT_TRUE(TakeFailures().empty());
}

} // namespace
