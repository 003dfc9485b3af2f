// Dragging variations in the game tree: which items can be dragged, where a drop lands among
// the siblings, and that the move command puts the node there.
#include "CommandScript.h"

#include <string>
#include <vector>

#include "commands/TreeEditCommands.h"
#include "display/InfoTree.h"
#include "display/MemoryTree.h"
#include "display/TreeDrag.h"

namespace {

// Four variations at the root, the second with a single follow-up.
const char* const FourVariations = "(;SZ[19](;B[aa])(;B[bb];W[ab])(;B[cc])(;B[dd]))";

class TreeDragTest : public TreeCommandTest
{
protected:
    Node Child(Node parent, int index)
    {
        Node child = parent.FirstChild();
        for (int i = 0; i < index && child; ++i)
            child = child.NextSibling();
        return child;
    }
    std::unique_ptr<NodeInfo> Item(Node node) { return std::make_unique<NodeInfo>(m_tree, nullptr, node, Node()); }
    // The root's children in order, each by its index before the move.
    std::string Order(Node root, const std::vector<Node>& before)
    {
        std::string out;
        for (Node child = root.FirstChild(); child; child = child.NextSibling())
            for (size_t i = 0; i < before.size(); ++i)
                if (before[i] == child)
                    out += std::to_string(i);
        return out;
    }

    MemoryTree m_tree;
};

TEST_F(TreeDragTest, OnlyNodesWithSiblingsOrLaterChildrenCanBeDragged)
{
    Node root = Open(FourVariations);
    Node second = Child(root, 1);
    EXPECT_FALSE(CanDragTreeItem(Item(root).get()));
    EXPECT_TRUE(CanDragTreeItem(Item(Child(root, 0)).get()));
    EXPECT_TRUE(CanDragTreeItem(Item(Child(root, 3)).get()));
    EXPECT_FALSE(CanDragTreeItem(Item(second.FirstChild()).get()));  // an only child
    EXPECT_FALSE(CanDragTreeItem(nullptr));
    TextLabelInfo label(m_tree, nullptr, 0, WideString(u"A"));
    EXPECT_FALSE(CanDragTreeItem(&label));
}

TEST_F(TreeDragTest, DropPositionsAmongSiblings)
{
    Node root = Open(FourVariations);
    struct Case { int dragged; int hit; int position; bool after; };
    const Case cases[] = {
        {3, 0, 0, false},   // the last onto the first: becomes the first child
        {0, 3, 4, true},    // the first onto the last: becomes the last
        {1, 1, -1, true},   // onto itself
        {1, 2, 3, true},    // onto the next sibling: moves below it
        {2, 1, 1, false},
        {1, 0, 0, false},
        {2, 3, 4, true},
        {3, 2, 2, false},   // onto the one before: takes its place
    };
    for (const Case& c : cases)
    {
        bool after = !c.after;
        auto hit = Item(Child(root, c.hit));
        int position = TreeDropPosition(Child(root, c.dragged), hit.get(), after);
        EXPECT_EQ(position, c.position) << c.dragged << " on " << c.hit;
        EXPECT_EQ(after, c.hit >= c.dragged) << c.dragged << " on " << c.hit;
    }
    bool after = true;
    auto other = Item(Child(root, 1).FirstChild());
    EXPECT_EQ(TreeDropPosition(Child(root, 0), other.get(), after), -1);
    EXPECT_EQ(TreeDropPosition(Child(root, 0), nullptr, after), -1);
    auto top = Item(root);
    EXPECT_EQ(TreeDropPosition(Child(root, 0), top.get(), after), -1);
}

TEST_F(TreeDragTest, MovingToTheDropPositionReordersTheVariations)
{
    struct Case { int dragged; int hit; const char* order; };
    const Case cases[] = {
        {3, 0, "3012"},
        {0, 3, "1230"},
        {1, 2, "0213"},
        {2, 1, "0213"},
    };
    for (const Case& c : cases)
    {
        Node root = Open(FourVariations);
        const std::vector<Node> before = {Child(root, 0), Child(root, 1), Child(root, 2), Child(root, 3)};
        bool after = false;
        auto hit = Item(Child(root, c.hit));
        int position = TreeDropPosition(Child(root, c.dragged), hit.get(), after);
        ASSERT_GE(position, 0);
        EXPECT_TRUE(Run<MoveNodeCmd>(Child(root, c.dragged), position));
        EXPECT_EQ(Order(root, before), c.order) << c.dragged << " on " << c.hit;
    }
}

}  // namespace
