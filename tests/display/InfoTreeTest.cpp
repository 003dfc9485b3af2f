// The game-tree items over an in-memory tree: item images and texts over one fixture game,
// the branch items on the path, reuse of tree items on a rebuild, and the label marks.
#include "CommandScript.h"

#include <string>

#include "display/InfoTree.h"
#include "display/MemoryTree.h"
#include "display/ViewData.h"
#include "foundation/Options.h"

namespace {

// One node of each kind down the main line, so that "0+k" names the k-th.
const char* const KindsGame =
    "(;SZ[19]GN[Kinds];B[dd];W[pp];B[];AB[aa];AW[bb];AB[cc]AW[dc];AE[aa];FG[0:Fig];TB[ee]"
    ";C[plain];GB[1];GB[2];DM[2];UC[1];MO[motive];TU[0.999];TU[1.5];TU[12.345];NN[42]"
    ";PN[0]DN[5];PN[3]DN[0];PN[3]DN[5];N[name]GW[2];B[tt]BM[1];CR[aa]"
    ";B[qq]CH[1]HO[2])";

class InfoTreeTest : public TreeCommandTest
{
protected:
    std::unique_ptr<RootInfo> Build()
    {
        auto root = RootInfo::Create(Ui(), m_tree);
        root->Update();
        return root;
    }
    std::string Text(TreeItem item) { return U8(m_tree.At(item).data.text); }
    // The tree's items below item, depth first, as "text|image" lines; bold ones marked '*'.
    std::string Dump(TreeItem item, int depth = 0)
    {
        std::string out;
        for (TreeItem child = m_tree.FirstChild(item); child; child = m_tree.NextSibling(child))
        {
            const auto& entry = m_tree.At(child);
            out += std::string(depth * 2, ' ') + (entry.bold ? "*" : "") + U8(entry.data.text) + "|" +
                   std::to_string(entry.data.image) + "\n";
            out += Dump(child, depth + 1);
        }
        return out;
    }

    MemoryTree m_tree;
};

TEST_F(InfoTreeTest, NodeItemImagesAndTextsFollowTheNode)
{
    Open(KindsGame);
    struct Case { const char* path; int image; const char* text; int state; };
    const Case cases[] = {
        {"0", 1, "0", 0},
        {"0+1", 2, "D16 ", 0},
        {"0+2", 3, "Q4 ", 0},
        {"0+3", 2, "Pass ", 0},
        {"0+4", 14, "Node", 0},
        {"0+5", 15, "Node", 0},
        {"0+6", 16, "Node", 0},
        {"0+7", 17, "Node", 0},
        {"0+8", 13, "<Fig> ", 0},
        {"0+9", 7, "Node", 0},
        {"0+10", 5, "Node", 0},
        {"0+11", 5, "(B+) ", 0},
        {"0+12", 5, "(B++) ", 0},
        {"0+13", 5, "(==) ", 0},
        {"0+14", 5, "(~) ", 0},
        {"0+15", 5, "motive ", 0},
        {"0+16", 5, "mSec: 999 ", 0},
        {"0+17", 5, "T=1.50 ", 0},
        {"0+18", 5, "T=12.3 ", 0},
        {"0+19", 5, "N=42 ", 0},
        {"0+20", 5, " [Proven]", 0},
        {"0+21", 5, " [Disproven]", 0},
        {"0+22", 5, " [PN: 3, 5]", 0},
        {"0+23", 5, "\"name\" (W++) ", 0},
        {"0+24", 2, "Pass? ", 0},
        {"0+25", 5, "Node", 0},
        {"0+26", 2, "R3 ", 7},
    };
    auto root = Build();
    for (const Case& c : cases)
    {
        Node node = At(c.path);
        ASSERT_TRUE(node) << c.path;
        NodeInfo item(m_tree, root.get(), node, Node());
        WideString text;
        item.GetText(text);
        EXPECT_EQ(U8(text), c.text) << c.path;
        EXPECT_EQ(item.GetImage(), c.image) << c.path;
        EXPECT_EQ(item.GetStateImage(), c.state) << c.path;
    }
}

TEST_F(InfoTreeTest, CurrentNodeIsBoldWithItsMoveNumberAndTheTopItemNamesTheGame)
{
    SetOptionForTest(Opt::ExpandNextMove, 1);
    Open("(;SZ[19]GN[Named];B[dd];W[pp];B[qq])");
    GoTo("0+2");
    auto root = Build();
    EXPECT_EQ(Text(root->Item()), "Named");
    EXPECT_EQ(Dump(0), "Named|4\n  *2 (Q4) |3\n    R3 |2\n");
    Info* current = root->Child(0);
    EXPECT_EQ(m_tree.GetSelection(), current->Item());
    EXPECT_TRUE(m_tree.At(current->Item()).data.hasChildren);

    current->Collapse();
    EXPECT_EQ(GetOption(Opt::ExpandNextMove), 0);
    EXPECT_EQ(Dump(0), "Named|4\n  *2 (Q4) |3\n");
    GoTo("0+1");
    root->Update();
    EXPECT_EQ(Dump(0), "Named|4\n  *1 (D16) |2\n") << "the collapsed choice carries to the next node";
}

TEST_F(InfoTreeTest, GameWithoutCurrentNodeShowsAnEmptyTopItem)
{
    auto root = Build();
    EXPECT_EQ(Text(root->Item()), "");
    EXPECT_FALSE(m_tree.At(root->Item()).data.hasChildren);
    EXPECT_EQ(m_tree.FirstChild(root->Item()), 0u);
}

TEST_F(InfoTreeTest, BranchItemsNameTheVariationsOnThePath)
{
    SetOptionForTest(Opt::ExpandNextMove, 0);
    // At the root's first move: 27 variations, the last one leading on to a labelled first
    // child "x" beside a plain one; at W[pp] a first child named "a" beside a second.
    std::string sgf = "(;SZ[19]";
    for (int i = 0; i < 26; ++i)
        sgf += "(;B[aa])";
    sgf += "(;B[dd];W[pp](;N[a]B[qq];W[cc])(;B[qd]))";
    sgf += ")";
    Open(sgf.c_str());
    GoTo("0#27+1+1");
    auto root = Build();
    EXPECT_EQ(Dump(0), "|4\n  0 -> #27 |20\n  *3 (R3) \"a\" |2\n");

    Open("(;SZ[19];B[dd](;N[x]W[pp];B[qq])(;W[qd]))");
    GoTo("0+2+1");
    root->Update();
    EXPECT_EQ(Dump(0), "|4\n  1 -> a \"x\"|19\n  *3 (R3) |2\n");
}

TEST_F(InfoTreeTest, MovingToASiblingVariationReusesEveryTreeItem)
{
    SetOptionForTest(Opt::ExpandNextMove, 1);
    Open(BranchingGame);
    GoTo("0+2#2+2");
    auto root = Build();
    EXPECT_EQ(Dump(0), "|4\n  2 -> b |20\n  *5 (E5) |2\n");
    int insertions = m_tree.Insertions();
    int deletions = m_tree.Deletions();
    TreeItem branch = root->Child(0)->Item();

    GoTo("0+2#2+1#2");
    root->Update();
    EXPECT_EQ(Dump(0), "|4\n  2 -> b |20\n  4 -> b |22\n  *5 (E4) |2\n");
    GoTo("0+2#2+2");
    root->Update();
    EXPECT_EQ(Dump(0), "|4\n  2 -> b |20\n  *5 (E5) |2\n");
    // The second branch item was added once and removed once; the others stayed.
    EXPECT_EQ(m_tree.Insertions(), insertions + 1);
    EXPECT_EQ(m_tree.Deletions(), deletions + 1);
    EXPECT_EQ(root->Child(0)->Item(), branch);

    // Between two later variations of one node the kinds line up: nothing is removed or
    // inserted, the items only change their texts.
    Open("(;SZ[9];B[cc](;W[gg])(;W[gc];B[ee])(;W[cg];B[ee]))");
    GoTo("0+1#2+1");
    root->Update();
    insertions = m_tree.Insertions();
    deletions = m_tree.Deletions();
    GoTo("0+1#3+1");
    root->Update();
    EXPECT_EQ(Dump(0), "|4\n  1 -> c |20\n  *3 (E5) |2\n");
    EXPECT_EQ(m_tree.Insertions(), insertions);
    EXPECT_EQ(m_tree.Deletions(), deletions);
}

TEST_F(InfoTreeTest, NodeItemsBelowTheCurrentNodeAndTheTextLabels)
{
    SetOptionForTest(Opt::ExpandNextMove, 1);
    SetOptionForTest(Opt::ShowTextLabels, 1);
    Open("(;SZ[19];B[dd]LB[dd:one][pp:two](;W[pp])(;W[qq]))");
    GoTo("0+1");
    auto root = Build();
    EXPECT_EQ(Dump(0), "|4\n  *1 (D16) |2\n    Text Labels|11\n    Q4 |3\n    R3 |3\n");
    Info* labels = root->Child(0)->Child(0);
    labels->Expand();
    EXPECT_EQ(Dump(labels->Item()), "one|0\ntwo|0\n");

    // Selecting a move item goes to its node; the rebuild then makes it current.
    Info* move = root->Child(0)->Child(2);
    move->OnSelect();
    EXPECT_EQ(Where(), "0+1#2");

    SetOptionForTest(Opt::ShowTextLabels, 0);
    GoTo("0+1");
    root->Update();
    EXPECT_EQ(Dump(0), "|4\n  *1 (D16) |2\n    Q4 |3\n    R3 |3\n");
}

TEST_F(InfoTreeTest, ControlDeletingAnItemDetachesItsInfo)
{
    SetOptionForTest(Opt::ExpandNextMove, 1);
    Open("(;SZ[19];B[dd];W[pp])");
    GoTo("0+1");
    auto root = Build();
    Info* current = root->Child(0);
    m_tree.DeleteItem(current->Item());
    EXPECT_EQ(root->ChildCount(), 0);
    root->Update();
    EXPECT_EQ(Dump(0), "|4\n  *1 (D16) |2\n    Q4 |3\n");
}

std::string Marked(const ViewData& view, uint32_t word1Mask)
{
    std::string out;
    for (int p = 1; p <= 379; ++p)
    {
        uint32_t word = Word1(view.GetPointFlags(p)) & word1Mask;
        if (!IsOnBoardOfSize(p, 19) || word == 0)
            continue;
        NarrowString text;
        PointToText(p, text);
        out += std::string(text.Data(), text.Length()) + ":" + std::to_string(word) + " ";
    }
    return out;
}

TEST_F(InfoTreeTest, LabelSelectionMarksTheNamedPoints)
{
    Open("(;SZ[19])");
    ViewData view(19);
    MarkLabelPoints(view, P("cc"), W("(B) D4 Q16"));
    EXPECT_EQ(Word2(view.GetPointFlags(P("cc"))), 0x20u);
    EXPECT_EQ(Word1(view.GetPointFlags(P("cc"))), 0x10000000u);
    EXPECT_EQ(Marked(view, 0x208), "Q16:8 D4:520 ");

    // A new selection clears the old marks; texts ending in a point text or a lone letter
    // are read within the text.
    struct Case { const char* label; const char* marked; };
    const Case cases[] = {
        {"(W) T1", "T1:520 "},
        {"Q", ""},
        {"xxQ1", "Q1:520 "},
        {"D", ""},
        {"", ""},
        {"\x01\x02T19", "T19:520 "},
    };
    for (const Case& c : cases)
    {
        MarkLabelPoints(view, P("dd"), W(c.label));
        EXPECT_EQ(Marked(view, 0x208), c.marked) << c.label;
        EXPECT_EQ(Word1(view.GetPointFlags(P("cc"))), 0u) << c.label;
    }
}

}  // namespace
