// Diagram commands: setting a diagram, inserting diagrams in bulk, moving the start and end
// of a diagram, and the export's choice of diagrams, file names and failure messages (the
// writers themselves are tested with the display).
#include <gtest/gtest.h>

#include <string>

#include "CommandScript.h"
#include "board/Point.h"
#include "commands/DiagramCommands.h"
#include "commands/NavigationCommands.h"
#include "commands/UserInterface.h"
#include "foundation/Options.h"
#include "records/Property.h"
#include "records/PropertyValues.h"

namespace {

// A main line of n moves on distinct points of a 19 x 19 board.
std::string LongGame(int n)
{
    std::string sgf = "(;SZ[19]";
    for (int i = 0; i < n; ++i)
    {
        const char column = static_cast<char>('a' + i % 19), row = static_cast<char>('a' + i / 19);
        sgf += std::string(i % 2 ? ";W[" : ";B[") + column + row + "]";
    }
    return sgf + ")";
}

// The moves between the diagrams of the main line: "27 41 32".
std::string DiagramLengths(Node root)
{
    std::string lengths;
    int moves = -1;
    for (Node n = root; n; n = n.FirstChild())
    {
        if (n.HasProp(Prop::FG))
        {
            if (moves >= 0)
                lengths += std::to_string(moves) + " ";
            moves = 0;
        }
        if (n.HasMove() && moves >= 0)
            ++moves;
    }
    return lengths + std::to_string(moves);
}

std::string Caption(Node node)
{
    auto* figure = dynamic_cast<IntTextProperty*>(node.FindProp(Prop::FG));
    return figure ? U8(figure->Text()) : "-";
}

class DiagramTest : public TreeCommandTest
{
};

TEST_F(DiagramTest, DiagramSettingsSetTheNodesDiagram)
{
    Open("(;SZ[9];B[ee];W[gg]FG[0:old]MN[5];B[cc])");
    GoTo("0+1");
    EXPECT_FALSE(Enabled<DiagramCmd>(W("x"), 0, 1, 0));
    GoTo("0+2");
    ASSERT_TRUE(Run<DiagramCmd>(W("New caption"), 3, 2, 0));
    Node node = At("0+2");
    EXPECT_EQ(Where(), "0+2");
    EXPECT_EQ(Caption(node), "New caption");
    EXPECT_EQ(node.GetIntProp(Prop::PM), 2);
    EXPECT_FALSE(node.HasProp(Prop::MN));
    EXPECT_EQ(GetOption(Opt::DiagramFlags), 3);
    EXPECT_EQ(GetOption(Opt::PrintNumbers), 2);
    ASSERT_TRUE(Run<DiagramCmd>(W("New caption"), 3, 2, 40));
    EXPECT_EQ(At("0+2").GetIntProp(Prop::MN), 40);
}

// Where a single diagram goes: above a move, on a node holding only a name (whose name becomes
// the caption), and with a restarted numbering in a variation.
TEST_F(DiagramTest, InsertingADiagramAtANode)
{
    Open("(;SZ[9];B[ee];W[gg](;B[cc];N[Quiet])(;B[dd]))");
    GoTo("0+1");
    ASSERT_TRUE(Run<NewDiagramCmd>(At("0+1"), 0, 0, 0, false, WideString()));
    EXPECT_FALSE(At("0+1").HasMove());
    EXPECT_TRUE(At("0+1").HasProp(Prop::FG));
    EXPECT_EQ(At("0+2").GetMove(), MakeMove(MakePoint(5, 5), 1));
    EXPECT_EQ(Where(), "0+1");

    Node variation = At("0+4").NextSibling();
    ASSERT_TRUE(Run<NewDiagramCmd>(variation, 0, 0, 0, false, WideString()));
    Node inserted = At("0+4").NextSibling();
    EXPECT_TRUE(inserted.HasProp(Prop::FG));
    EXPECT_EQ(inserted.GetIntProp(Prop::MN), 1);

    Node named = At("0+5");
    ASSERT_TRUE(named.HasProp(Prop::N));
    ASSERT_TRUE(Run<NewDiagramCmd>(named, 0, 0, 0, false, WideString()));
    EXPECT_EQ(At("0+5"), named);
    EXPECT_EQ(Caption(named), "Quiet");
}

TEST_F(DiagramTest, DiagramsInBulk)
{
    Node root = Open(LongGame(100).c_str());
    ASSERT_TRUE(Run<NewDiagramCmd>(root, 4, 0, 3, false, WideString()));
    EXPECT_EQ(DiagramLengths(root), "27 41 32");

    root = Open(LongGame(25).c_str());
    ASSERT_TRUE(Run<NewDiagramCmd>(root, 3, 10, 0, false, WideString()));
    EXPECT_EQ(DiagramLengths(root), "10 10 5");
    // Again: the diagrams there are taken as they are.
    ASSERT_TRUE(Run<NewDiagramCmd>(root, 3, 10, 0, false, WideString()));
    EXPECT_EQ(DiagramLengths(root), "10 10 5");

    root = Open("(;SZ[9];B[ee](;W[gg];B[cc](;W[dd])(;W[de]))(;W[cg]))");
    ASSERT_TRUE(Run<NewDiagramCmd>(root, 5, 0, 0, false, WideString()));
    CellList tree;
    root.CollectNodes(tree);
    int diagrams = 0;
    for (uint32_t handle : tree)
        diagrams += Node(handle).HasProp(Prop::FG) ? 1 : 0;
    EXPECT_EQ(diagrams, 2);
    EXPECT_FALSE(Run<NewDiagramCmd>(At("0+4"), 6, 0, 0, false, WideString()));
}

// Moving the start and the end of a diagram, with the enabled states around them.
TEST_F(DiagramTest, AdjustingTheStartAndEnd)
{
    Open("(;SZ[9];B[aa];W[ba]FG[0:]PM[1];B[ca];W[da];B[ea];W[fa])");
    GoTo("0+2");
    struct State
    {
        bool start;
        int delta;
        bool enabled;
    };
    for (const State& s : {State{true, -1, true}, State{true, 1, true}, State{false, -1, true}, State{false, 1, false}})
        EXPECT_EQ(Enabled<AdjustDiagramCmd>(s.start, s.delta), s.enabled) << s.start << s.delta;

    // Start later: the diagram moves to the next move and stays current.
    ASSERT_TRUE(Run<AdjustDiagramCmd>(true, 1));
    EXPECT_FALSE(At("0+2").HasProp(Prop::FG));
    EXPECT_TRUE(At("0+3").HasProp(Prop::FG));
    EXPECT_EQ(Where(), "0+3");
    ASSERT_TRUE(Run<AdjustDiagramCmd>(true, -1));
    EXPECT_TRUE(At("0+2").HasProp(Prop::FG));
    EXPECT_EQ(Where(), "0+2");

    // End earlier with no diagram after this one: one is inserted above the last move.
    ASSERT_TRUE(Run<AdjustDiagramCmd>(false, -1));
    EXPECT_EQ(Where(), "0+2");
    EXPECT_FALSE(At("0+6").HasMove());
    EXPECT_TRUE(At("0+6").HasProp(Prop::FG));
    EXPECT_EQ(At("0+7").GetMove(), MakeMove(MakePoint(6, 1), 2));
    ASSERT_TRUE(Run<AdjustDiagramCmd>(false, -1));
    EXPECT_TRUE(At("0+5").HasProp(Prop::FG));
    EXPECT_FALSE(At("0+6").HasProp(Prop::FG));
    // End later: the next diagram moves down to an empty node after the last move, and then
    // that node goes, so the diagram runs to the end of the line.
    ASSERT_TRUE(Run<AdjustDiagramCmd>(false, 1));
    ASSERT_TRUE(Run<AdjustDiagramCmd>(false, 1));
    EXPECT_TRUE(At("0+7").HasProp(Prop::FG));
    EXPECT_FALSE(At("0+7").HasMove());
    ASSERT_TRUE(Run<AdjustDiagramCmd>(false, 1));
    int nodes = 0;
    for (Node n = At("0"); n; n = n.FirstChild())
        ++nodes;
    EXPECT_EQ(nodes, 7);
    EXPECT_EQ(Where(), "0+2");
    for (Node n = At("0+3"); n; n = n.FirstChild())
        EXPECT_FALSE(n.HasProp(Prop::FG));
}

TEST_F(DiagramTest, DiagramScriptSavesTheExpectedGame)
{
    ScriptResult result = RunScriptOn(Ui(), LongGame(12),
                                      {Step<GoInDirectionCmd>(Direction::FirstChild),
                                       Step<DiagramCmd>(W("unused"), 0, 1, 0),
                                       [](UserInterface& ui) -> std::unique_ptr<Command> {
                                           return std::make_unique<NewDiagramCmd>(&ui, ui.GetCurrentGame().Root(), 3, 5,
                                                                                  0, false, W("Part"));
                                       },
                                       Step<AdjustDiagramCmd>(true, 1), Step<AdjustDiagramCmd>(false, -1),
                                       Step<DiagramCmd>(W("Opening"), 0, 1, 3)});
    EXPECT_EQ(result.performed, std::vector<bool>({true, false, true, true, true, true}));
    EXPECT_EQ(result.sgf, DataFile("diagram_script.sgf"));
}

TEST_F(DiagramTest, EpsFileNames)
{
    EXPECT_EQ(U8(EpsFileName(W("fig"), W(".eps"), WideString(), false, 7, 120)), "fig007.eps");
    EXPECT_EQ(U8(EpsFileName(W("fig"), W(".eps"), WideString(), false, 120, 120)), "fig120.eps");
    EXPECT_EQ(U8(EpsFileName(W("fig"), W(".eps"), W("x"), false, 1, 1)), "fig.eps");
    EXPECT_EQ(U8(EpsFileName(W("fig"), W(".eps"), W("Game 1: opening"), true, 3, 9)), "fig Game 1_ opening.eps");
    EXPECT_EQ(U8(EpsFileName(W("fig_"), W(".ps"), W("a/b?\"c"), true, 3, 9)), "fig_a_b__c.ps");
    EXPECT_EQ(U8(EpsFileName(W("f"), W(".eps"), WideString(), true, 12345, 20000)), "f12345.eps");
}

// The export's choice of diagrams and what it tells on failure, through the headless
// writers.
TEST_F(DiagramTest, ExportChoosesDiagramsAndReportsFailures)
{
    Open("(;SZ[9]FG[0:Start];B[ee];W[gg]FG[0:Middle];B[cc];W[dd]FG[0:End])");
    ExportDiagramsCmd::Settings settings;
    settings.path = W("/tmp/figures.v2/fig");
    settings.what = ExportWhat::AllDiagrams;
    settings.openAfterwards = true;
    SetOptionForTest(Opt::ExportAppendName, 0);
    SetOptionForTest(Opt::ExportMaxShowFile, 2);
    GoTo("0+1");
    ASSERT_TRUE(Run<ExportDiagramsCmd>(settings));
    ASSERT_EQ(Ui().ExportedDiagrams().size(), 3u);
    EXPECT_EQ(U8(Ui().ExportedDiagrams()[0].path), "/tmp/figures.v2/fig1.eps");
    EXPECT_EQ(Ui().ExportedDiagrams()[1].nodes, std::vector<Node>({At("0+2")}));
    EXPECT_EQ(U8(Ui().ExportedDiagrams()[2].path), "/tmp/figures.v2/fig3.eps");
    EXPECT_EQ(Ui().OpenedDocuments().size(), 2u);
    EXPECT_EQ(Where(), "0+1");

    // One PDF of all three; the extension is added.
    settings.format = 1;
    settings.openAfterwards = false;
    ASSERT_TRUE(Run<ExportDiagramsCmd>(settings));
    ASSERT_EQ(Ui().ExportedDiagrams().size(), 4u);
    EXPECT_EQ(U8(Ui().ExportedDiagrams()[3].path), "/tmp/figures.v2/fig.pdf");
    EXPECT_EQ(Ui().ExportedDiagrams()[3].nodes.size(), 3u);

    // A failed EPS asks whether to go on; No ends the export.
    Ui().SetExportResult(false);
    settings.format = 0;
    Ui().QueueAnswer(MsgBox::No);
    ASSERT_TRUE(Run<ExportDiagramsCmd>(settings));
    EXPECT_EQ(Ui().MessageIds(), std::vector<int>({535}));
    EXPECT_EQ(Ui().ExportedDiagrams().size(), 5u);
    settings.what = ExportWhat::CurrentNode;
    GoTo("0+2");
    ASSERT_TRUE(Run<ExportDiagramsCmd>(settings));
    settings.format = 1;
    ASSERT_TRUE(Run<ExportDiagramsCmd>(settings));
    EXPECT_EQ(Ui().MessageIds(), std::vector<int>({535, 536, 520}));

    // No diagram at all.
    Open("(;SZ[9];B[ee])");
    settings.what = ExportWhat::AllDiagrams;
    EXPECT_FALSE(Run<ExportDiagramsCmd>(settings));
    EXPECT_EQ(Ui().MessageIds().back(), 519);
}

} // namespace
