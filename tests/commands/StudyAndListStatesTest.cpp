// For each Edit, annotation, move-mark, guessing, games-list and diagram command: its flags,
// whether it keeps the automatic replay, its name in failure reports, and when the user
// interface finds it enabled and checked, with no game shown and at chosen nodes of a game.
#include "CommandScript.h"

#include <gtest/gtest.h>

#include "board/Point.h"
#include "commands/AnnotationCommands.h"
#include "commands/DiagramCommands.h"
#include "commands/EditCommands.h"
#include "commands/GamesListCommands.h"
#include "commands/StudyCommands.h"
#include "commands/UserInterface.h"
#include "records/Property.h"

namespace {

// One expectation: how to build a command, where to ask about it, and what it should answer. A
// command takes several rows when its state depends on its arguments or on the node shown.
struct StateRow
{
    // Compared with the name the command gives in failure reports, and also used to label the row
    // when a check fails.
    const char* name;
    // Builds the command once the row's user interface has been chosen, which is why the table
    // holds makers rather than finished commands.
    CommandMaker make;
    uint32_t flags;
    bool keepsAutoMode;
    // The node shown (a path text of the game), or null for no game at all.
    const char* at;
    // Enabled and checked are separate answers: AnnotationCmd with TE 1 at 0+1 is enabled but not
    // checked, because the node carries TE[2].
    bool enabled;
    bool checked;
};

// Lets a row give just the command type and its arguments. The arguments are taken by value, so a
// temporary such as W("x") is not held by reference here.
template <typename Cmd, typename... Args>
CommandMaker Make(Args... args)
{
    return Step<Cmd>(args...);
}

class StudyAndListStatesTest : public CommandTest
{
};

TEST_F(StudyAndListStatesTest, FlagsEnabledAndCheckedStates)
{
    const uint32_t noGame = CmdFlag::NoGameNeeded;
    // The rows with these flags concern the list rather than one game, so they expect to be
    // enabled even where no game is shown.
    const uint32_t list = CmdFlag::NoGameNeeded | CmdFlag::RefreshGamesList;
    // Column 3, row 3, counted from 1: the point cc of the first move in the game below.
    const int cc = MakePoint(3, 3);
    // A row with a path moves to its node first, so rows may be added or reordered freely. In the
    // annotation rows TE[2] at 0+1 checks value 2 and not value 1, while value 0 is checked there
    // too. The diagram rows depend on the FG at 0+2: AdjustDiagramCmd(true, 1) is enabled there
    // and disabled one node before or after it.
    const StateRow rows[] = {
        // The Edit commands without a focused pane (the focus cases are in the clipboard tests).
        {"EditUndoCmd", Make<EditUndoCmd>(), 0, false, "0", false, false},
        {"EditCutCmd", Make<EditCutCmd>(), 0, false, "0", false, false},
        {"EditCopyCmd", Make<EditCopyCmd>(), 0, false, "0", false, false},
        {"EditPasteCmd", Make<EditPasteCmd>(), 0, false, "0", false, false},
        {"EditClearCmd", Make<EditClearCmd>(), 0, false, "0", false, false},
        {"EditSelectAllCmd", Make<EditSelectAllCmd>(), 0, false, "0", true, false},
        {"EditSelectAllCmd", Make<EditSelectAllCmd>(), 0, false, nullptr, false, false},
        {"EditCopyASCIICmd", Make<EditCopyASCIICmd>(), 0, false, "0", true, false},
        {"EditCopyASCIICmd", Make<EditCopyASCIICmd>(), 0, false, nullptr, false, false},
        // Annotations: move annotations need a move.
        {"AnnotationCmd", Make<AnnotationCmd>(Prop::TE, 1), 0, true, "0", false, false},
        {"AnnotationCmd", Make<AnnotationCmd>(Prop::TE, 1), 0, true, "0+1", true, false},
        {"AnnotationCmd", Make<AnnotationCmd>(Prop::TE, 2), 0, true, "0+1", true, true},
        {"AnnotationCmd", Make<AnnotationCmd>(Prop::TE, 0), 0, true, "0+1", true, true},
        {"AnnotationCmd", Make<AnnotationCmd>(Prop::GB, 0), 0, true, "0", true, true},
        {"AnnotationCmd", Make<AnnotationCmd>(Prop::GB, 0), 0, true, nullptr, false, false},
        {"MarkMoveCmd", Make<MarkMoveCmd>(false, cc), 0, true, "0+1", true, false},
        {"MarkMoveCmd", Make<MarkMoveCmd>(true, cc), 0, true, nullptr, false, false},
        {"MarkupStyleCmd", Make<MarkupStyleCmd>(), 0, true, "0", true, false},
        {"MarkupStyleCmd", Make<MarkupStyleCmd>(), 0, true, nullptr, false, false},
        {"CheckTranslateTextCmd", Make<CheckTranslateTextCmd>(), 0, false, "0", true, false},
        {"CheckTranslateTextCmd", Make<CheckTranslateTextCmd>(), 0, false, nullptr, false, false},
        // Move marks and guessing (style 0: the next moves shown as letters).
        {"ShowNextMoveCmd", Make<ShowNextMoveCmd>(0), noGame, true, nullptr, true, true},
        {"ShowNextMoveCmd", Make<ShowNextMoveCmd>(1), noGame, true, "0", true, false},
        {"ShowNextMoveCmd", Make<ShowNextMoveCmd>(2), noGame, true, "0", true, true},
        {"ShowNextMoveCmd", Make<ShowNextMoveCmd>(3), noGame, true, "0", true, false},
        {"GuessNextMoveCmd", Make<GuessNextMoveCmd>(), 0, true, "0", true, false},
        {"GuessNextMoveCmd", Make<GuessNextMoveCmd>(), 0, true, nullptr, false, false},
        {"ResetGuessCmd", Make<ResetGuessCmd>(), noGame, false, nullptr, true, false},
        {"WriteStatisticsCmd", Make<WriteStatisticsCmd>(W("list.xls"), false), 0, false, "0", true, false},
        {"WriteStatisticsCmd", Make<WriteStatisticsCmd>(W("list.xls"), false), 0, false, nullptr, false, false},
        {"MarkLongestMovesCmd", Make<MarkLongestMovesCmd>(10), 0, false, "0", true, false},
        {"MarkLongestMovesCmd", Make<MarkLongestMovesCmd>(10), 0, false, nullptr, false, false},
        // The games list, its filters and the tabs.
        {"DeleteGameCmd", Make<DeleteGameCmd>(), 0, false, "0", true, false},
        {"DeleteGameCmd", Make<DeleteGameCmd>(), 0, false, nullptr, false, false},
        {"MarkGameCmd", Make<MarkGameCmd>(-1, Prop::HO), 0, false, "0", true, false},
        {"MarkGameCmd", Make<MarkGameCmd>(-1, Prop::HO), 0, false, nullptr, false, false},
        {"FilterGamesCmd", Make<FilterGamesCmd>(true, false), list, false, nullptr, true, false},
        {"QuickFilterCmd", Make<QuickFilterCmd>(W("x")), list, false, nullptr, true, false},
        {"FilterPlayerCmd", Make<FilterPlayerCmd>(W("Ann")), list, false, nullptr, true, false},
        {"FilterPlayersCmd", Make<FilterPlayersCmd>(W("Ann"), W("Bob")), list, false, "0", true, false},
        {"NamedGameFilterCmd", Make<NamedGameFilterCmd>(0), list, false, nullptr, true, false},
        {"UseFilteredGamesCmd", Make<UseFilteredGamesCmd>(), list, false, nullptr, true, false},
        {"DeleteTabCmd", Make<DeleteTabCmd>(1), noGame, false, nullptr, true, false},
        {"AddTabCmd", Make<AddTabCmd>(0, W("New")), noGame, false, "0", true, false},
        // Diagrams: W[gg] (0+2) starts one that runs to the end of the line.
        {"DiagramCmd", Make<DiagramCmd>(W("c"), 0, 1, 0), 0, false, "0", false, false},
        {"DiagramCmd", Make<DiagramCmd>(W("c"), 0, 1, 0), 0, false, "0+2", true, false},
        {"NewDiagramCmd", Make<NewDiagramCmd>(Node(), 0, 0, 0, false, WideString()), 0, false, "0", true, false},
        {"NewDiagramCmd", Make<NewDiagramCmd>(Node(), 0, 0, 0, false, WideString()), 0, false, nullptr, false, false},
        {"AdjustDiagramCmd", Make<AdjustDiagramCmd>(true, -1), 0, false, "0+2", true, false},
        {"AdjustDiagramCmd", Make<AdjustDiagramCmd>(true, 1), 0, false, "0+2", true, false},
        {"AdjustDiagramCmd", Make<AdjustDiagramCmd>(false, -1), 0, false, "0+2", true, false},
        {"AdjustDiagramCmd", Make<AdjustDiagramCmd>(false, 1), 0, false, "0+2", false, false},
        {"AdjustDiagramCmd", Make<AdjustDiagramCmd>(true, 1), 0, false, "0+1", false, false},
        {"AdjustDiagramCmd", Make<AdjustDiagramCmd>(true, 1), 0, false, "0+3", false, false},
        {"ExportDiagramsCmd", Make<ExportDiagramsCmd>(), 0, false, "0", true, false},
        {"ExportDiagramsCmd", Make<ExportDiagramsCmd>(), 0, false, nullptr, false, false},
    };

    // These three values together make markup style 0, on which the ShowNextMoveCmd rows rest:
    // modes 0 and 2 are checked, modes 1 and 3 are not. They are set before the second interface
    // is built and the game is opened, so neither can start from other values.
    SetOptionForTest(Opt::AutoMarkup, 1);
    SetOptionForTest(Opt::MarkupAlternate, 0);
    SetOptionForTest(Opt::MarkupUppercase, 0);
    // Has no game opened in it at any point, so it serves the rows whose path is null while the
    // fixture's own interface keeps its game.
    HeadlessUserInterface empty;
    // Supplies what the rows look for: GB[1] at the root, TE[2] on the first move, and FG on the
    // second move, which is followed by two variations.
    Ui().OpenSgf("(;SZ[9]GB[1];B[cc]TE[2];W[gg]FG[0:](;B[cg])(;B[gc]))");
    // GetCurrentGame gives the node shown, which is the root just after opening. It is kept
    // because the loop then moves around the tree, and the path texts are to be resolved from one
    // fixed node.
    const Node root = Ui().GetCurrentGame();
    for (const StateRow& row : rows)
    {
        UserInterface* ui = &empty;
        if (row.at)
        {
            ui = &Ui();
            // The move comes before the command is built and asked, so that both happen with the
            // row's node shown.
            Ui().Record().GoToNode(Node::FromPathText(root, W(row.at)), false, -1);
        }
        std::unique_ptr<Command> command = row.make(*ui);
        const std::string where = std::string(row.name) + " at " + (row.at ? row.at : "no game");
        // Adds the row to failures raised inside ExpectCommandBasics, which is not passed the path
        // and so could not tell two rows of the same command apart.
        SCOPED_TRACE(where);
        ExpectCommandBasics(*command, row.flags, row.keepsAutoMode, row.name);
        EXPECT_EQ(ui->IsEnabled(*command), row.enabled) << where;
        EXPECT_EQ(ui->IsChecked(*command), row.checked) << where;
    }
    // Looked at once after the loop, so a failure left behind by some row is caught here, but
    // without saying which row it was.
    EXPECT_TRUE(TakeFailures().empty());
}

} // namespace
