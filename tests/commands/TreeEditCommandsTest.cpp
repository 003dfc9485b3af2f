// Tree-editing commands driven through the headless user interface: scripts whose saved game
// must equal the expected files, and the edge cases of inserting, deleting, counting,
// promoting, reordering, colours, symmetries, names, game information and the colour to play.
#include "CommandScript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "board/Point.h"
#include "commands/MarkupCommands.h"
#include "commands/NavigationCommands.h"
#include "commands/TreeEditCommands.h"
#include "commands/TreeEditGameInfo.h"
#include "commands/UserInterface.h"
#include "records/GameContest.h"

namespace {

// A step that goes to the node at a path text of the current game.
CommandMaker GoToPath(const char* path)
{
    // The path is resolved when the step runs, not when the script is written, so it refers to the
    // tree as the earlier steps have left it. The lambda keeps just the pointer, so the text must
    // outlive the script; the callers pass string literals.
    return [path](UserInterface& ui) -> std::unique_ptr<Command> {
        return std::make_unique<GoToNodeCmd>(&ui, Node::FromPathText(ui.GetCurrentGame(), W(path)));
    };
}

// Selects the games of an array whose indexes it holds.
class Selection : public GamesArrayObserver
{
public:
    // Attaches itself to the array through the base class. The indexes count from 0, so {0, 1}
    // selects the first two games. The object must stay alive while the command that asks for the
    // selection runs.
    Selection(GamesArray& games, std::set<int> selected) : GamesArrayObserver(games), m_selected(std::move(selected)) {}

    bool IsSelected(int index) override { return m_selected.count(index) != 0; }
    // The notices are ignored, so the held indexes are not adjusted when games are added or
    // removed. A test must not change the list of games between making a Selection and using it.
    void OnGameChanged(int) override {}
    void OnGamesChanged(int, int) override {}
    void OnCountChanged(int) override {}
    void OnCurrentChanged(int) override {}
    void OnNodeAdded(Node, int) override {}
    void OnGameInfoChanged(Node, int) override {}
    void OnNodeReset(Node, int) override {}
    void OnNodeDeleting(Node, int) override {}
    void OnNodesDeleted() override {}
    void OnNodeChanged(Node) override {}

private:
    std::set<int> m_selected;
};

class TreeEditCommandsTest : public TreeCommandTest
{
protected:
    // Returns UTF-8 so that a property can be compared with a plain literal.
    std::string Text(Node node, int number)
    {
        WideString text;
        node.GetTextProp(number, text);
        return U8(text);
    }
    // The saved game must equal a file of tests/commands/data, byte for byte.
    void ExpectSavedAs(const ScriptResult& result, const char* file)
    {
        // Checked step by step first, so that a refused step is reported by its index and not just
        // as a difference in the saved text. These checks do not stop the test, so the file is
        // compared as well.
        for (size_t i = 0; i < result.performed.size(); ++i)
            EXPECT_TRUE(result.performed[i]) << "step " << i;
        EXPECT_EQ(result.sgf, DataFile(file));
    }
};

// ---- Scripts against expected files

TEST_F(TreeEditCommandsTest, ScriptInsertsAndDeletesNodes)
{
    // The steps act on the current node, so their order matters. The names given along the way
    // mark nodes in the saved text, and the later paths count the inserted nodes too.
    ScriptResult result = RunScriptOn(Ui(), BranchingGame,
        {
            Step<GoInDirectionCmd>(Direction::FirstChild),
            Step<InsertNodeCmd>(InsertNodeCmd::LastChild),
            Step<NodeNameCmd>(W("last child")),
            Step<InsertNodeCmd>(InsertNodeCmd::Before),
            Step<NodeNameCmd>(W("before")),
            Step<InsertNodeCmd>(InsertNodeCmd::After),
            GoToPath("0+2#2+2"),
            Step<DeleteMoveCmd>(),
            GoToPath("0+3"),
            Step<DeleteNodesCmd>(DeleteNodesCmd::Everything),
            Step<InsertMoveCmd>(1),
            GoToPath("0"),
        });
    ExpectSavedAs(result, "tree-insert-delete.sgf");
}

TEST_F(TreeEditCommandsTest, ScriptPromotesAndReordersVariations)
{
    // The first promotion is the single one, for the nearest variation; the last one, with false,
    // goes all the way up. In between, the first child of 0+2 is moved to position 2. Positions
    // count from 0 and 0+2 has two children, so that target lies past the last of them.
    ScriptResult result = RunScriptOn(Ui(), BranchingGame,
        {
            GoToPath("0+2#2+1#2"),
            Step<MakeMainBranchCmd>(true),
            GoToPath("0+3"),
            [](UserInterface& ui) -> std::unique_ptr<Command> {
                // Written out as a lambda because the node to move is known only when the step
                // runs, while the arguments of Step are fixed as the list is built.
                return std::make_unique<MoveNodeCmd>(&ui, ui.GetCurrentGame(), 2);
            },
            GoToPath("0+2#2+1"),
            Step<MakeMainBranchCmd>(false),
        });
    ExpectSavedAs(result, "tree-promote-reorder.sgf");
}

TEST_F(TreeEditCommandsTest, ScriptRotatesAndMirrorsAGame)
{
    // Setup stones, moves, labels and three kinds of marks each carry points, so one that is not
    // turned along with the rest shows in the file. Points such as ab, gd and ih lie on no axis of
    // the board, so a wrong symmetry cannot leave them in place.
    const char* game = "(;SZ[9]AB[ab]TR[ab];B[cc]LB[cc:A];W[gd](;B[hh]SQ[ih]MA[aa])(;B[ca]))";
    ScriptResult result = RunScriptOn(Ui(), game,
        {
            GoToPath("0+2#2"),
            Step<RotateGameCmd>(3),
            Step<RotateGameCmd>(2),
            Step<RotateGameCmd>(6),
        });
    ExpectSavedAs(result, "tree-rotate.sgf");
}

// ---- Inserting

TEST_F(TreeEditCommandsTest, InsertMoveTogglesTheInsertCounter)
{
    struct Case
    {
        // Arguments of InsertMoveCmd, run one after the other from a counter of 0.
        std::vector<int> counts;
        int counter;
    };
    // Repeating the same count switches inserting off again, as in 1, 1 giving 0. A different
    // count replaces the earlier one, as in 1, 2 giving 2.
    const Case cases[] = {{{1}, 1}, {{1, 1}, 0}, {{2, 1}, 1}, {{1, 2}, 2}, {{2, 2}, 0}};
    Open(BranchingGame);
    for (const Case& c : cases)
    {
        // The cases share one open game, so the counter left by the case before must be cleared.
        Ui().Record().SetInsertCounter(0);
        for (int count : c.counts)
            EXPECT_TRUE(Run<InsertMoveCmd>(count));
        EXPECT_EQ(Ui().Record().GetInsertCounter(), c.counter);
        // These two are not performed, just asked for their check marks; performing them would
        // toggle the counter again.
        InsertMoveCmd one(&Ui(), 1);
        InsertMoveCmd two(&Ui(), 2);
        EXPECT_EQ(Ui().IsChecked(one), c.counter == 1);
        EXPECT_EQ(Ui().IsChecked(two), c.counter == 2);
    }
}

TEST_F(TreeEditCommandsTest, InsertNodeBeforeOrBesideNeedsAParent)
{
    // Opening shows the root, which has no parent to hold a sibling or a node in front of it. A
    // last child needs none.
    Open(BranchingGame);
    EXPECT_FALSE(Enabled<InsertNodeCmd>(InsertNodeCmd::Before));
    EXPECT_FALSE(Enabled<InsertNodeCmd>(InsertNodeCmd::After));
    EXPECT_TRUE(Enabled<InsertNodeCmd>(InsertNodeCmd::LastChild));
    GoTo("0+1");
    EXPECT_TRUE(Run<InsertNodeCmd>(InsertNodeCmd::Before));
    // The path is the same as before, but it now names the inserted node, which has no move. The
    // old first move has slid down to 0+2.
    EXPECT_EQ(Where(), "0+1");
    EXPECT_FALSE(Ui().GetCurrentGame().HasMove());
    EXPECT_EQ(MovePoint(At("0+2").GetMove()), MakePoint(3, 3));
    // The board follows: the inserted node holds no stone.
    EXPECT_EQ(Ui().DisplayBoard().GetColour(MakePoint(3, 3)), EMPTY);
}

// ---- Deleting

TEST_F(TreeEditCommandsTest, DeleteMoveRemovesOneNodeAndKeepsTheMovesAfterIt)
{
    Open("(;SZ[9];B[aa];W[bb];B[cc];W[dd])");
    GoTo("0+2");
    // Read before the deletion, because afterwards the same node is reached by another path. The
    // value holds colour and point, so the comparison also shows that the move stays black
    // although it now follows a black one.
    const uint32_t third = At("0+3").GetMove();
    EXPECT_TRUE(Run<DeleteMoveCmd>());
    EXPECT_EQ(Where(), "0+1");
    EXPECT_EQ(At("0+2").GetMove(), third);
    EXPECT_EQ(Ui().GetCurrentGame().NumChildren(), 1);
    GoTo("0");
    // The root is not a move that can be deleted.
    EXPECT_FALSE(Enabled<DeleteMoveCmd>());
}

TEST_F(TreeEditCommandsTest, DeleteLastMoveTakesTerritoryMarksFirst)
{
    // The last move needs two runs: the first takes TB and V and leaves the node, the second
    // removes the node itself. A third run removes the first move, and then the root is left,
    // where the command is refused.
    Open("(;SZ[9];B[aa];W[bb]TB[cc][dd]V[2])");
    GoTo("0+2");
    EXPECT_TRUE(Enabled<DeleteLastMoveCmd>());
    EXPECT_TRUE(Run<DeleteLastMoveCmd>());
    EXPECT_EQ(Where(), "0+2");
    EXPECT_FALSE(Ui().GetCurrentGame().HasProp(Prop::TB));
    EXPECT_FALSE(Ui().GetCurrentGame().HasProp(Prop::V));
    EXPECT_TRUE(Run<DeleteLastMoveCmd>());
    EXPECT_EQ(Where(), "0+1");
    EXPECT_FALSE(Ui().GetCurrentGame().HasChild());
    EXPECT_TRUE(Run<DeleteLastMoveCmd>());
    EXPECT_EQ(Where(), "0");
    EXPECT_FALSE(Enabled<DeleteLastMoveCmd>());
    EXPECT_FALSE(Run<DeleteLastMoveCmd>());
}

// Board marks and labels are not territory: the last move that carries them is deleted, and
// each delete kind is offered only for what it deletes.
TEST_F(TreeEditCommandsTest, DeleteLastMoveDeletesAMarkedOrLabelledMove)
{
    for (const char* game : {"(;SZ[9];B[aa];W[ba]TR[cc])", "(;SZ[9];B[aa];W[ba]LB[cc:A])"})
    {
        Open(game);
        GoTo("0+2");
        // The argument picks the kind: true stands for territory marks, false for board marks and
        // labels.
        EXPECT_TRUE(Enabled<DeleteAllMarksCmd>(false)) << game;
        EXPECT_FALSE(Enabled<DeleteAllMarksCmd>(true)) << game;
        EXPECT_TRUE(Run<DeleteLastMoveCmd>()) << game;
        EXPECT_EQ(Where(), "0+1") << game;
        EXPECT_FALSE(Ui().GetCurrentGame().HasChild()) << game;
    }
    // The opposite case, with territory and no other mark, swaps the two answers.
    Open("(;SZ[9];B[aa];W[ba]TB[cc])");
    GoTo("0+2");
    EXPECT_TRUE(Enabled<DeleteAllMarksCmd>(true));
    EXPECT_FALSE(Enabled<DeleteAllMarksCmd>(false));
}

TEST_F(TreeEditCommandsTest, DeleteVariationsBelowIgnoresTheNodesOwnBranchingUnlessAskedForAll)
{
    // The only branching is at 0+1 itself, with three children. Seen from that node nothing below
    // it branches, so VariationsBelow has nothing to delete, while AllVariations counts the node's
    // own children too.
    Open("(;SZ[9];B[aa](;W[bb];B[cc])(;W[cb])(;W[db]))");
    GoTo("0+1");
    EXPECT_FALSE(Enabled<DeleteNodesCmd>(DeleteNodesCmd::VariationsBelow));
    EXPECT_TRUE(Enabled<DeleteNodesCmd>(DeleteNodesCmd::AllVariations));
    EXPECT_TRUE(Run<DeleteNodesCmd>(DeleteNodesCmd::AllVariations));
    EXPECT_EQ(Ui().GetCurrentGame().NumChildren(), 1);
    EXPECT_EQ(Where(), "0+1");
    // The first child survives with the move after it. Saving adds GM and FF to the root, which
    // the opened text did not have.
    EXPECT_EQ(Ui().SavedSgf(), "(;GM[1]FF[4]SZ[9]\r\n;B[aa];W[bb];B[cc])\r\n\r\n");

    GoTo("0");
    // Here the branching is at 0+2 and the root is shown, so it does lie below the current node.
    Open("(;SZ[9];B[aa];W[bb](;B[cc])(;B[dd]))");
    EXPECT_TRUE(Enabled<DeleteNodesCmd>(DeleteNodesCmd::VariationsBelow));
    EXPECT_TRUE(Run<DeleteNodesCmd>(DeleteNodesCmd::VariationsBelow));
    EXPECT_EQ(At("0+2").NumChildren(), 1);
}

TEST_F(TreeEditCommandsTest, DeleteThisBranchRemovesTheWholeVariationAndNeverTheMainLine)
{
    std::vector<Node> roots = Ui().OpenSgf(BranchingGame);
    InstalledFiles files;
    files.AddFile(roots);
    // On the main line there is no variation to remove, so the command is not offered.
    GoTo("0+4");
    EXPECT_FALSE(Enabled<DeleteNodesCmd>(DeleteNodesCmd::ThisBranch));
    // Even performed directly, the main line is refused without announcing a deletion.
    files.ClearLog();
    // Calls Perform without going through the interface, so the refusal has to come from the
    // command itself. The log is cleared first, so that an empty log proves no deletion was
    // announced.
    DeleteNodesCmd mainLine(&Ui(), DeleteNodesCmd::ThisBranch);
    EXPECT_FALSE(mainLine.Perform());
    EXPECT_EQ(At("0+2").NumChildren(), 2);
    EXPECT_TRUE(files.Log().empty());
    EXPECT_TRUE(Ui().Record().CanUndoGoTo());

    // The node shown is two moves inside the second child of 0+2. The whole variation goes from
    // its first node on, and the branching node becomes current.
    GoTo("0+2#2+2");
    EXPECT_TRUE(Run<DeleteNodesCmd>(DeleteNodesCmd::ThisBranch));
    EXPECT_EQ(Where(), "0+2");
    EXPECT_EQ(Ui().GetCurrentGame().NumChildren(), 1);
    EXPECT_EQ(Ui().Record().VariationDepth(), 0);
    // After a real deletion there is no step back in the go-to history, whereas the refused one
    // above left it usable.
    EXPECT_FALSE(Ui().Record().CanUndoGoTo());
}

TEST_F(TreeEditCommandsTest, DeletionsAreAnnouncedToTheCollectionFileBeforeTheNodesGo)
{
    std::vector<Node> roots = Ui().OpenSgf(BranchingGame);
    InstalledFiles files;
    files.AddFile(roots);
    GoTo("0+2");
    files.ClearLog();
    EXPECT_TRUE(Run<DeleteNodesCmd>(DeleteNodesCmd::Everything));
    // 0+3 is the first child of 0+2 and 0+2#2 the second, so one notice is expected per child, in
    // child order.
    std::vector<std::string> expected{"deleting 0+3", "deleting 0+2#2"};
    std::vector<std::string> log = files.Log();
    // Just the beginning of the log is compared. Taking the smaller size keeps a log that is too
    // short from being padded with empty entries.
    log.resize(std::min(log.size(), expected.size()));
    EXPECT_EQ(log, expected);
    EXPECT_FALSE(Ui().GetCurrentGame().HasChild());
    EXPECT_TRUE(files.IsModified(0));

    // Deleting properties brackets each changed node with one pair of notices.
    At("0+1").SetTextProp(Prop::C, W("one"));
    // Cleared so that the pair compared below comes from this command and not from the deletion
    // before it.
    files.ClearLog();
    DeletePropsCmd command(&Ui());
    command.SetProperty(Prop::C);
    command.Nodes().Append(At("0+1").Handle());
    command.Nodes().Append(At("0+2").Handle());
    EXPECT_TRUE(Ui().Perform(command));
    log = files.Log();
    log.resize(std::min<size_t>(log.size(), 2));
    EXPECT_EQ(log, (std::vector<std::string>{"changing 0+1", "changed 0+1"}));
    EXPECT_FALSE(At("0+1").HasProp(Prop::C));
}

TEST_F(TreeEditCommandsTest, DeletePropertiesFromListedNodesOnly)
{
    Open("(;SZ[9]C[root];B[aa]C[one];W[bb]C[two];B[cc]C[three])");
    std::vector<Node> roots{Ui().GetCurrentGame().Root()};
    InstalledFiles files;
    files.AddFile(roots);
    GoTo("0+3");
    // Deleting these is refused even for a node listed by handle, and the file must stay
    // unmodified. The casts give the braced list a single element type, which the loop over it
    // requires.
    for (int refused : {int(Prop::FI), int(Prop::SZ), InPlayProp})
    {
        DeletePropsCmd command(&Ui());
        command.SetProperty(refused);
        command.Nodes().Append(At("0").Handle());
        EXPECT_FALSE(Ui().Perform(command)) << refused;
    }
    EXPECT_FALSE(files.IsModified(0));

    // Two of the four commented nodes are listed, one of them the node shown. The others keep
    // their text, and neither the position in the game nor the board changes.
    DeletePropsCmd command(&Ui());
    command.SetProperty(Prop::C);
    command.Nodes().Append(At("0+1").Handle());
    command.Nodes().Append(At("0+3").Handle());
    EXPECT_TRUE(Ui().Perform(command));
    EXPECT_EQ(Text(At("0"), Prop::C), "root");
    EXPECT_FALSE(At("0+1").HasProp(Prop::C));
    EXPECT_EQ(Text(At("0+2"), Prop::C), "two");
    EXPECT_FALSE(At("0+3").HasProp(Prop::C));
    EXPECT_EQ(Where(), "0+3");
    EXPECT_EQ(Ui().DisplayBoard().GetColour(MakePoint(3, 3)), BLACK);
    EXPECT_TRUE(files.IsModified(0));
}

TEST_F(TreeEditCommandsTest, DeleteAnnotationGroupOfTheCurrentNode)
{
    Open("(;SZ[9];B[aa]TE[1]GB[1]C[note])");
    GoTo("0+1");
    // Each group constant covers its own kind: the move group takes TE and leaves GB, the position
    // group takes GB. Running the second one again fails because nothing is left to delete, and
    // the comment belongs to neither group.
    EXPECT_TRUE(Run<DeletePropCmd>(Prop::AllMoveAnnotations));
    EXPECT_FALSE(Ui().GetCurrentGame().HasProp(Prop::TE));
    EXPECT_TRUE(Ui().GetCurrentGame().HasProp(Prop::GB));
    EXPECT_TRUE(Run<DeletePropCmd>(Prop::AllPositionAnnotations));
    EXPECT_FALSE(Ui().GetCurrentGame().HasProp(Prop::GB));
    EXPECT_FALSE(Run<DeletePropCmd>(Prop::AllPositionAnnotations));
    EXPECT_EQ(Text(Ui().GetCurrentGame(), Prop::C), "note");
}

// ---- Counting, colours, symmetries

TEST_F(TreeEditCommandsTest, CountNodesWritesSubtreeSizesAtVariationsAndRemovesThemAgain)
{
    // The root, five moves, a first variation of five and a second of three make 14 nodes. The
    // counts go to the root and to the first node of each variation, so 0+6 gets 5, 0+5#2 gets 3,
    // and 0+7, inside a variation, gets none.
    Open("(;SZ[9];B[aa];W[ba];B[ca];W[da];B[ea](;W[fa];B[ga];W[ha];B[ia];W[ab])(;W[bb];B[cb];W[db]))");
    EXPECT_TRUE(Run<CountNodesCmd>());
    EXPECT_EQ(At("0").GetIntProp(Prop::NN), 14);
    EXPECT_EQ(At("0+5#2").GetIntProp(Prop::NN), 3);
    EXPECT_EQ(At("0+6").GetIntProp(Prop::NN), 5);
    EXPECT_FALSE(At("0+7").HasProp(Prop::NN));
    // The second run finds the counts in place and takes them away.
    EXPECT_TRUE(Run<CountNodesCmd>());
    for (const char* path : {"0", "0+5#2", "0+6"})
        EXPECT_FALSE(At(path).HasProp(Prop::NN)) << path;
}

TEST_F(TreeEditCommandsTest, SwitchColorsKeepsTheFirstPlayerToMove)
{
    Open("(;SZ[9]KM[6.5];B[cc];W[dd])");
    GoTo("0+2");
    EXPECT_TRUE(Run<SwitchColorsCmd>());
    EXPECT_EQ(Where(), "0+2");
    // The game still begins with its first move, but as that move is now white, the root has White
    // to play. After White and Black have moved it is White's turn again, which the mouse mode
    // follows.
    EXPECT_EQ(At("0").GetColorToPlay(), WHITE);
    EXPECT_EQ(MoveColour(At("0+1").GetMove()), WHITE);
    EXPECT_EQ(MoveColour(At("0+2").GetMove()), BLACK);
    EXPECT_EQ(Ui().DisplayBoard().GetColour(MakePoint(3, 3)), WHITE);
    EXPECT_EQ(Ui().DisplayBoard().GetColour(MakePoint(4, 4)), BLACK);
    EXPECT_EQ(Ui().GetMouseMode(), MouseMode::PlayWhite);
}

TEST_F(TreeEditCommandsTest, FourClockwiseTurnsRestoreTheGame)
{
    Open("(;SZ[9]AB[ab]AW[ib]TR[ab];B[cc]LB[cc:A];W[gd](;B[hh]SQ[ih])(;B[ca]))");
    GoTo("0+2#2");
    // Taking the whole saved text as the reference covers moves, setup stones, marks and labels in
    // both variations at once.
    const std::string before = Ui().SavedSgf();
    EXPECT_TRUE(Run<RotateGameCmd>(3));
    const std::string turned = Ui().SavedSgf();
    EXPECT_NE(turned, before);
    // A clockwise turn on nine lines takes column x, row y to column 10 - y, row x. So cc, which
    // is 3, 3, becomes 7, 3, which is gc; a turn the other way would give cg.
    EXPECT_NE(turned.find("B[gc]"), std::string::npos) << turned;
    // The board shown has to turn with the tree, not just the stored moves.
    EXPECT_EQ(Ui().DisplayBoard().GetColour(MakePoint(7, 3)), BLACK);
    // With the turn above these make four, a full circle.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Run<RotateGameCmd>(3));
    EXPECT_EQ(Ui().SavedSgf(), before);
    EXPECT_EQ(Where(), "0+2#2");
}

// ---- Promoting and moving variations keep the open game consistent

TEST_F(TreeEditCommandsTest, MakeMainBranchPromotesOnlyTheNearestVariationWhenAskedOnce)
{
    Open(BranchingGame);
    // The path passes two branchings, at 0+2 and one move into its second child. The single
    // promotion settles the inner one, giving 0+2#2+2 and depth 1. Promoting all the way then
    // gives 0+5 and depth 0. The node stays the same throughout, five moves from the root.
    GoTo("0+2#2+1#2");
    EXPECT_TRUE(Enabled<MakeMainBranchCmd>(true));
    EXPECT_TRUE(Run<MakeMainBranchCmd>(true));
    EXPECT_EQ(Where(), "0+2#2+2");
    EXPECT_EQ(Ui().Record().VariationDepth(), 1);
    EXPECT_TRUE(Run<MakeMainBranchCmd>(false));
    EXPECT_EQ(Where(), "0+5");
    EXPECT_EQ(Ui().Record().VariationDepth(), 0);
    EXPECT_FALSE(Enabled<MakeMainBranchCmd>(false));
    // Leaving the game and coming back is no step of the history.
    EXPECT_FALSE(Ui().Record().BackList().Includes(Ui().GetCurrentGame().Handle()));
}

TEST_F(TreeEditCommandsTest, MovingAVariationOnTheCurrentPathKeepsTheVariationCount)
{
    Open(BranchingGame);
    GoTo("0+2#2+2");
    ASSERT_EQ(Ui().Record().VariationDepth(), 1);
    // Position 0 makes the variation the first child while a node two moves inside it is shown.
    // That node's path changes to 0+5, so the variation count kept for the way to it must drop
    // from 1 to 0.
    EXPECT_TRUE(Run<MoveNodeCmd>(At("0+2#2"), 0));
    EXPECT_EQ(Where(), "0+5");
    EXPECT_EQ(Ui().Record().VariationDepth(), 0);
    EXPECT_TRUE(Ui().Record().IsOnMainLine());
    // Back up the line: the counts come down to the root without going negative.
    EXPECT_TRUE(Run<GoInDirectionCmd>(Direction::Start));
    EXPECT_EQ(Ui().Record().VariationDepth(), 0);
    EXPECT_EQ(Ui().Record().MovesFromRoot(), 0);
}

// ---- Names, colours to play, the new-file stand-in

TEST_F(TreeEditCommandsTest, NodeNameSetsReplacesAndDeletesTheName)
{
    Open(BranchingGame);
    GoTo("0+1");
    EXPECT_TRUE(Run<NodeNameCmd>(W("opening")));
    // Setting a name again replaces the old one, and an empty name deletes the property instead of
    // storing an empty text.
    EXPECT_TRUE(Run<NodeNameCmd>(W("joseki")));
    EXPECT_EQ(Text(Ui().GetCurrentGame(), Prop::N), "joseki");
    EXPECT_TRUE(Run<NodeNameCmd>(WideString()));
    EXPECT_FALSE(Ui().GetCurrentGame().HasProp(Prop::N));
}

TEST_F(TreeEditCommandsTest, ColourToPlayCommands)
{
    Open("(;SZ[9];B[cc])");
    EXPECT_TRUE(Run<SetToPlayCmd>(WHITE));
    EXPECT_EQ(Ui().Record().GetColorToPlay(), WHITE);
    EXPECT_EQ(Ui().GetMouseMode(), MouseMode::PlayWhite);
    EXPECT_TRUE(At("0").HasProp(Prop::PL));
    // Both commands are kept and asked again later: the check mark reflects the colour to play at
    // the time of asking, so the same object for Black turns from unchecked to checked.
    SetToPlayCmd white(&Ui(), WHITE);
    SetToPlayCmd black(&Ui(), BLACK);
    EXPECT_TRUE(Ui().IsChecked(white));
    EXPECT_FALSE(Ui().IsChecked(black));

    // Turns the colour to play and leaves the mouse mode that SetToPlayCmd chose.
    EXPECT_TRUE(Run<OppToPlayCmd>());
    EXPECT_EQ(Ui().Record().GetColorToPlay(), BLACK);
    EXPECT_EQ(Ui().GetMouseMode(), MouseMode::PlayWhite);
    EXPECT_TRUE(Ui().IsChecked(black));
}

TEST_F(TreeEditCommandsTest, NewFileSaysItIsNotAvailable)
{
    EXPECT_FALSE(Run<NewFileCmd>());
    ASSERT_EQ(Ui().Messages().size(), 1u);
    EXPECT_EQ(U8(Ui().Messages()[0].text), "NewFileCmd::Perform: Not Yet Implemented");
    EXPECT_EQ(Ui().Messages()[0].flags, 16);
}

// ---- Game information

TEST_F(TreeEditCommandsTest, GameInfoMergesSeveralGamesAndLeavesDifferingFieldsAlone)
{
    std::vector<Node> roots = Ui().OpenSgf(
        "(;SZ[9]PB[Ann]PW[Bo]DT[2001]HA[2]KM[0.5];B[cc])(;SZ[9]PB[Ann]PW[Cy]EV[Cup];B[dd])(;PB[Zed])");
    // Equal texts stay, as with Ann. A text already filled becomes "---" when the next game
    // differs or lacks it, as with the date. An empty one takes the later value, as with Cup.
    // Handicap and komi fall back to 0 and empty.
    GameInfoRecord info;
    info.AddGame(roots[0]);
    EXPECT_EQ(info.handicap, 2);
    EXPECT_EQ(U8(info.komi), "0.5");
    EXPECT_EQ(info.boardSize, 9);
    info.AddGame(roots[1]);
    info.UpdateGamesText();
    EXPECT_EQ(info.gamesCount, 2);
    EXPECT_EQ(U8(info.blackName), "Ann");
    EXPECT_EQ(U8(info.whiteName), "---");
    EXPECT_EQ(U8(info.date), "---");
    EXPECT_EQ(U8(info.event), "Cup");
    EXPECT_EQ(info.handicap, 0);
    EXPECT_TRUE(info.komi.IsEmpty());
    EXPECT_FALSE(info.gamesCountText.IsEmpty());

    // A changed text goes to both selected games, and an emptied event deletes EV. Fields still
    // showing "---" are left alone, so each game keeps its own white name and the first keeps its
    // date.
    info.blackName = u"Ann Lee";
    info.event = WideString();
    // Not applied when the record covers several games: the first game still has HA 2 afterwards.
    info.handicap = 5;
    Selection selected(*Ui().GetCurrentTabGames(), {0, 1});
    InstalledFiles files;
    // Holds the second game alone, so its modified flag shows that the change reached that game
    // too.
    files.AddFile({roots[1]});
    EXPECT_TRUE(Run<GameInfoCmd>(info));
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ(Text(roots[i], Prop::PB), "Ann Lee");
        EXPECT_FALSE(roots[i].HasProp(Prop::EV));
    }
    EXPECT_EQ(Text(roots[0], Prop::PW), "Bo");
    EXPECT_EQ(Text(roots[1], Prop::PW), "Cy");
    EXPECT_EQ(Text(roots[0], Prop::DT), "2001");
    EXPECT_EQ(roots[0].GetIntProp(Prop::HA), 2);
    EXPECT_EQ(Text(roots[2], Prop::PB), "Zed");
    EXPECT_TRUE(files.IsModified(0));
}

TEST_F(TreeEditCommandsTest, GameInfoOfOneGameSetsHandicapTimeAndKomi)
{
    std::vector<Node> roots = Ui().OpenSgf("(;SZ[9]HA[2]AB[gc][cg]TM[5400]OT[3x30]CA[UTF-8];B[ee])");
    GameInfoRecord info;
    info.AddGame(roots[0]);
    // TM[5400] is in seconds, which makes one hour and 30 minutes.
    EXPECT_EQ(info.hours, 1);
    EXPECT_EQ(info.minutes, 30);
    EXPECT_EQ(U8(info.overtime), "3x30");
    EXPECT_EQ(U8(info.fileFormat), "");

    info.handicap = 3;
    // Leaves one hour, which the root holds as 3600 * 1000, in milliseconds. The komi 5.5 is held
    // as 88, which is 5.5 times 16. From the charset just the part after "Unicode: " is stored.
    info.minutes = 0;
    info.komi = u"5.5";
    info.charset = u"Unicode: UTF-8";
    Selection selected(*Ui().GetCurrentTabGames(), {0});
    GoTo("0+1");
    EXPECT_TRUE(Run<GameInfoCmd>(info));
    Node root = roots[0];
    EXPECT_EQ(root.GetIntProp(Prop::HA), 3);
    CellList stones;
    root.GetListProp(Prop::AB, stones);
    // The setup stones follow the handicap: two were in the file, and three are there once it is
    // raised to 3.
    EXPECT_EQ(stones.Length(), 3);
    EXPECT_EQ(root.GetIntProp(Prop::TM), 3600 * 1000);
    EXPECT_EQ(Text(root, Prop::OT), "3x30");
    EXPECT_EQ(root.GetIntProp(Prop::KM), 88);
    EXPECT_EQ(Text(root, Prop::CA), "UTF-8");
    // The root was changed while the first move was shown, so that node must still be current and
    // its stone at ee still on the board.
    EXPECT_EQ(Where(), "0+1");
    EXPECT_EQ(Ui().DisplayBoard().GetColour(MakePoint(5, 5)), BLACK);

    // A free time text replaces the clock time.
    info.freeTime = u"sudden death";
    // The record still holds one hour and an overtime text, yet the free text takes precedence and
    // the overtime is removed.
    EXPECT_TRUE(Run<GameInfoCmd>(info));
    EXPECT_EQ(Text(root, Prop::TM), "sudden death");
    EXPECT_FALSE(root.HasProp(Prop::OT));
}

TEST_F(TreeEditCommandsTest, GameInfoAppliedUnchangedLeavesTheGameAsItWas)
{
    // The first game has few fields, so an empty one written back would show as an added property.
    // The second has handicap stones, komi, time, overtime, rules and charset, which must come
    // through reading and writing unchanged.
    const char* games[] = {
        "(;SZ[9]PB[Ann]BR[3d];B[cc])",
        "(;SZ[9]PB[Ann]HA[2]AB[gc][cg]KM[0.5]TM[600]OT[5/60]RU[Japanese]CA[UTF-8];W[ee])",
    };
    for (const char* sgf : games)
    {
        std::vector<Node> roots = Ui().OpenSgf(sgf);
        const std::string before = Ui().SavedSgf();
        GameInfoRecord info;
        info.AddGame(roots[0]);
        // Made inside the loop, after opening, so that it watches the array of the tab that holds
        // the new game.
        Selection selected(*Ui().GetCurrentTabGames(), {0});
        EXPECT_TRUE(Run<GameInfoCmd>(info));
        EXPECT_EQ(Ui().SavedSgf(), before) << sgf;
    }
}

} // namespace
