// Node storage (compact words, records, roots), tree editing, navigation and path texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "RecordsTestSupport.h"
#include "board/BoardContext.h"
#include "records/NodeStorage.h"
#include "records/PropertyValues.h"

namespace {

// Holds every free item of a pool, so that the next item taken comes from a new block.
template <typename T>
class HeldFreeItems
{
public:
    // Drains the pool at construction, so the object has to be declared before the nodes whose
    // storage it should influence. It keeps a reference to the pool, which must outlive it.
    explicit HeldFreeItems(node_detail::ItemPool<T>& pool) : m_pool(pool) { TakeAllFree(); }
    // Gives back each index taken, including those from later TakeAllFree calls, so the pool's
    // in-use count no longer includes them once the scope ends.
    ~HeldFreeItems()
    {
        for (uint32_t index : m_held)
            m_pool.Give(index);
    }
    // Takes (and holds) the items that became free since; returns their number.
    int TakeAllFree()
    {
        int taken = 0;
        uint32_t index;
        // HasFree is asked before Take because Take on a pool with nothing free would get a new
        // block, and the loop would then go on draining blocks it had caused itself.
        while (m_pool.HasFree() && m_pool.Take(index))
        {
            m_held.push_back(index);
            ++taken;
        }
        return taken;
    }

private:
    node_detail::ItemPool<T>& m_pool;
    // Indexes owed to the pool. It grows with each TakeAllFree call and is paid back in the
    // destructor.
    std::vector<uint32_t> m_held;
};

// New words come from a fresh block, in order.
struct FreshWordBlock : HeldFreeItems<uint32_t>
{
    FreshWordBlock() : HeldFreeItems(node_detail::WordPool()) {}
};

// The fixture tree, with its nodes by move letters.
//   root - aa - ba - ga - ha - la
//              |          + ia
//              |          + ja - ka
//              + ca - da
//                   + ea - fa
class TreeTest : public ::testing::Test
{
protected:
    // Each test gets its own tree, so a test may delete or reorder nodes freely. An opening
    // parenthesis starts an alternative to the move just before it: ca becomes a sibling of ba
    // under aa, and ea a sibling of da under ca.
    void SetUp() override
    {
        root = BuildTree("aa ba ( ca da ( ea fa ) ) ga ha ( ia ) ( ja ka ) la");
        NodeWalk walk(root, false);
        // The letters of the move serve as the key, so the text given to BuildTree must not repeat
        // a move; a repeat would overwrite the earlier entry.
        for (Node n; walk.Next(n);)
            nodes[n.HasMove() ? MoveLetters(n) : "root"] = n;
    }
    // Frees whatever is still below root. Tests therefore delete just the extra trees they build,
    // and must leave root itself alive.
    void TearDown() override { root.DeleteTree(); }
    Node operator[](const char* name) { return nodes.at(name); }
    // Null is tested first, so that HasMove is asked of real nodes. Any node without a move is
    // named "root", which matters in tests that add moveless nodes.
    std::string Name(Node n)
    {
        if (n.IsNull())
            return "null";
        return n.HasMove() ? MoveLetters(n) : "root";
    }

    Node root;
    // Filled once in SetUp and not updated by edits: after a node is deleted its entry is stale
    // and must not be used again.
    std::map<std::string, Node> nodes;
};

} // namespace

// Follows one node, second, through both forms of storage. A compact node is a single word whose
// parent is the word before it, so the test checks handle arithmetic as well as the links, and
// relies on the words being handed out in order.
TEST(NodeStorage, CompactChildrenAndTheirExpansion)
{
    FreshWordBlock fresh;
    Node root = Node::NewRoot();
    Node first = root.NewFirstChild(true);
    EXPECT_FALSE(first.IsCompact()) << "a root is not the word before any word";
    Node second = first.NewFirstChild(true);
    ASSERT_EQ(second.Handle(), first.Handle() + 1);
    EXPECT_TRUE(second.IsCompact());
    EXPECT_EQ(second.Parent(), first);
    EXPECT_EQ(first.FirstChild(), second);

    // A main line read move by move costs one word per move.
    Node last = second;
    node_detail::ItemPool<NodeRecord>& records = node_detail::RecordPool();
    // Counted after first has got its record, so the hundred moves that follow must leave the
    // number exactly as it is.
    int recordsBefore = records.InUse();
    for (int i = 0; i < 100; ++i)
    {
        last = last.NewFirstChild(true);
        // Points run from 21 to 120 for i from 0 to 99, and colours alternate 1, 2, 1, 2.
        last.SetMove(MakeMove(21 + i % 300, 1 + i % 2), false);
    }
    EXPECT_EQ(records.InUse(), recordsBefore);
    EXPECT_TRUE(last.IsCompact());

    // A sibling makes the compact child a pointer word with a record linking to it.
    Node sibling = first.NewChild(true);
    EXPECT_FALSE(second.IsCompact());
    EXPECT_EQ(second.NextSibling(), sibling);
    EXPECT_EQ(sibling.Parent(), first);
    EXPECT_EQ(second.FirstChild().Parent(), second) << "the handle survived the expansion";
    sibling.DeleteNode();
    EXPECT_TRUE(second.NextSibling().IsNull());

    // Removing the last property compacts it again, keeping its child in the word after.
    second.SetTextProp(Prop::C, W("note"));
    EXPECT_FALSE(second.IsCompact());
    // Setting an empty text removes the property. That leaves second with no sibling and no
    // properties, the state in which one word is enough.
    second.SetTextProp(Prop::C, W(""));
    EXPECT_TRUE(second.IsCompact());
    EXPECT_EQ(second.FirstChild().Handle(), second.Handle() + 1);
    EXPECT_EQ(second.Parent(), first);

    // Only a record whose parent is the word before may become compact.
    Node detached = root.NewChild(true);
    detached.SetTextProp(Prop::C, W("x"));
    detached.SetTextProp(Prop::C, W(""));
    EXPECT_FALSE(detached.IsCompact());
    root.DeleteTree();
}

TEST(NodeStorage, NewRootDefaults)
{
    Node root = Node::NewRoot();
    EXPECT_TRUE(root.IsRoot());
    EXPECT_FALSE(root.HasMove());
    EXPECT_EQ(root.GetRootIntField(Prop::SZ), 19);
    EXPECT_EQ(root.GetRootIntField(Prop::GM), 1);
    EXPECT_EQ(root.GetRootIntField(Prop::FI), -1);
    EXPECT_EQ(root.GetRootIntField(Prop::HA), 0);
    EXPECT_EQ(root.GetRootIntField(Prop::FF), 0);
    // NM is not counted until asked for.
    RootRecord* record = node_detail::RootOf(root.Handle());
    // Twelve bits starting at bit 16 hold the move count, and 0xFFF there means not yet counted.
    // Reading NM on the next line stores the result, here 0, so these three expectations depend on
    // their order.
    EXPECT_EQ((record->sizeWord >> 16) & 0xFFF, 0xFFFu);
    EXPECT_EQ(root.GetRootIntField(Prop::NM), 0);
    EXPECT_EQ((record->sizeWord >> 16) & 0xFFF, 0u);
    EXPECT_EQ(root.MatchData(), nullptr);
    root.DeleteTree();
}

// Compares in-use counts before and after instead of expecting zero, since other live objects may
// hold items of the same pools. The copy is deleted first, which also shows that it shares no node
// storage that the original still needs.
TEST(NodeStorage, PoolsGetEveryItemBack)
{
    NodePoolStats before = GetNodePoolStats();
    Node root = BuildTree("aa ba ( ca da ( ea fa ) ) ga ha ( ia ) ( ja ka ) la");
    // A comment gives this node a property, so the copy and both deletions also have to deal with
    // a node that is more than a compact word.
    root.FirstChild().SetTextProp(Prop::C, W("comment"));
    Node copy = root.CopySubtree();
    copy.DeleteTree();
    root.DeleteTree();
    NodePoolStats after = GetNodePoolStats();
    EXPECT_EQ(after.words, before.words);
    EXPECT_EQ(after.records, before.records);
    EXPECT_EQ(after.roots, before.roots);
}

// A path starts at 0 for the root; +n takes n steps to the first child, and #k goes to child k
// counted from 1. For ka, 0+3#3+1 goes down aa, ba, ga, then to ga's third child ja, then one step
// to ka.
TEST_F(TreeTest, PathTextsRoundTripForEveryNode)
{
    std::map<std::string, std::string> expected = {
        {"root", "0"},       {"aa", "0+1"},       {"ba", "0+2"},         {"ca", "0+1#2"},
        {"da", "0+1#2+1"},   {"ea", "0+1#2#2"},   {"fa", "0+1#2#2+1"},   {"ga", "0+3"},
        {"ha", "0+4"},       {"la", "0+5"},       {"ia", "0+3#2"},       {"ja", "0+3#3"},
        {"ka", "0+3#3+1"},
    };
    for (auto& [name, node] : nodes)
    {
        WideString text;
        node.GetPathText(text);
        EXPECT_EQ(text, W(expected.at(name).c_str())) << name;
        // Parsing starts from ka for each text, so this also checks that the leading 0 leads to
        // the root from any place in the tree.
        EXPECT_EQ(Node::FromPathText(nodes["ka"], text), node) << name;
    }
}

// Steps that cannot be made leave the position where it is: 0+999 stops at la after five steps,
// and 0+3#9 stays at ga, which has three children. A stray character ends the reading, so 0+2x+1
// gives ba and not ga. A text that does not begin with 0 as a complete element gives null.
TEST_F(TreeTest, MalformedPathTexts)
{
    struct Case
    {
        const char* text;
        const char* expected;
    } cases[] = {
        {"0+999", "la"}, {"0#3", "root"}, {"0+3#9", "ga"}, {"0+", "root"}, {"0", "root"},
        {"1+2", "null"}, {"0abc", "null"}, {"", "null"}, {"0+2x+1", "ba"}, {"0#0", "root"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Name(Node::FromPathText(root, W(c.text))), c.expected) << c.text;
}

TEST_F(TreeTest, NavigationDirections)
{
    // Several directions agree on many nodes, and the rows are chosen to tell them apart. Back to
    // a branch (9) takes la past ha, which has one child, to ga; forward (10) takes root to aa,
    // and ends at la where no branch is left. Directions 13 and 14 wrap among siblings, so ha goes
    // back to ja and ja on to ha. For ka, 15 gives ga, where its line leaves the main line, and 21
    // gives ha, the main move there. The numbers 22 and -1 leave the node unchanged.
    struct Case
    {
        const char* from;
        int direction;
        const char* expected;
    } cases[] = {
        {"ga", 0, "ba"},   {"root", 0, "null"}, {"ga", 1, "ha"},   {"la", 1, "null"},
        {"ga", 2, "ja"},   {"ba", 3, "aa"},     {"ca", 3, "ka"},   {"root", 3, "fa"},
        {"fa", 4, "root"}, {"la", 4, "ia"},     {"ja", 7, "ia"},   {"root", 8, "la"},
        {"la", 9, "ga"},   {"ba", 9, "aa"},     {"root", 9, "null"}, {"root", 10, "aa"},
        {"ha", 10, "la"},  {"la", 10, "null"},  {"la", 11, "root"}, {"root", 11, "null"},
        {"root", 12, "la"}, {"la", 12, "null"}, {"ha", 13, "ja"},  {"ja", 13, "ia"},
        {"la", 13, "la"},  {"ja", 14, "ha"},    {"ha", 14, "ia"},  {"la", 14, "la"},
        {"ka", 15, "ga"},  {"fa", 15, "aa"},    {"la", 15, "la"},  {"da", 16, "root"},
        {"ca", 17, "da"},  {"ja", 17, "ka"},    {"la", 17, "la"},  {"ka", 18, "la"},
        {"la", 19, "ha"},  {"ka", 19, "ja"},    {"root", 19, "null"}, {"ga", 20, "ha"},
        {"root", 20, "ba"}, {"ka", 21, "ha"},   {"fa", 21, "ba"},  {"la", 21, "la"},
        {"la", 22, "la"},  {"la", -1, "la"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Name(nodes[c.from].GetNodeInDirection(c.direction)), c.expected)
            << c.from << " direction " << c.direction;
}

TEST_F(TreeTest, DepthFirstAndVariationsFirstOrders)
{
    std::vector<std::string> preorder;
    // Both orders are cycles: the step after the last node returns to root. Hence the do-while
    // loops, which must visit root once before comparing with it.
    Node n = root;
    do
    {
        preorder.push_back(Name(n));
        n = n.NextInPreorder();
    } while (n != root);
    EXPECT_EQ(preorder, (std::vector<std::string>{"root", "aa", "ba", "ga", "ha", "la", "ia", "ja", "ka",
                                                  "ca", "da", "ea", "fa"}));
    // At each branch: the main move, each alternative line completely, then the main move's
    // continuation.
    std::vector<std::string> variationsFirst;
    n = root;
    do
    {
        variationsFirst.push_back(Name(n));
        Node next = n.NextVariationsFirst();
        // Each forward step is undone at once. The pre-order pair is checked in the same loop,
        // since this order reaches the same nodes.
        EXPECT_EQ(next.PrevVariationsFirst(), n) << Name(n);
        EXPECT_EQ(n.NextInPreorder().PrevInPreorder(), n) << Name(n);
        // The tree has 13 nodes, so the limit of 20 in the loop condition is not reached by a
        // correct cycle; with a broken one the loop still ends and the comparison below fails.
        n = next;
    } while (n != root && variationsFirst.size() < 20);
    EXPECT_EQ(variationsFirst, (std::vector<std::string>{"root", "aa", "ba", "ca", "da", "ea", "fa", "ga",
                                                         "ha", "ia", "ja", "ka", "la"}));
}

TEST_F(TreeTest, RelationsAndWalks)
{
    EXPECT_EQ(nodes["ga"].NumChildren(), 3);
    // NthChild counts from 1, while SiblingIndex further down counts from 0: ja is child 3 and has
    // index 2. Numbers outside the range are clamped, 0 to the first child and 9 to the last.
    EXPECT_EQ(Name(nodes["ga"].NthChild(2)), "ia");
    EXPECT_EQ(Name(nodes["ga"].NthChild(0)), "ha");
    EXPECT_EQ(Name(nodes["ga"].NthChild(9)), "ja");
    EXPECT_EQ(nodes["ja"].SiblingIndex(), 2);
    EXPECT_EQ(Name(nodes["ja"].PrevSibling()), "ia");
    EXPECT_TRUE(nodes["ha"].PrevSibling().IsNull());
    EXPECT_EQ(Name(nodes["ja"].FirstSibling()), "ha");
    EXPECT_TRUE(nodes["la"].IsOnMainLine());
    EXPECT_FALSE(nodes["ka"].IsOnMainLine());
    EXPECT_TRUE(nodes["ka"].IsAtOrBelow(nodes["ga"]));
    EXPECT_FALSE(nodes["ka"].IsAtOrBelow(nodes["ha"]));
    EXPECT_TRUE(nodes["ha"].HasSiblings());
    EXPECT_FALSE(nodes["la"].HasSiblings());

    std::vector<std::string> post;
    // The walk in post-order stays within the subtree it starts from and gives children before
    // their parent, so ga comes last. That order is what lets a caller free nodes while walking.
    NodeWalk walk(nodes["ga"], true);
    for (Node n; walk.Next(n);)
        post.push_back(Name(n));
    EXPECT_EQ(post, (std::vector<std::string>{"la", "ha", "ia", "ka", "ja", "ga"}));

    // A pre-order walk from inside the tree goes on through the rest of it.
    CellList collected;
    // ca and its descendants are four nodes (ca, da, ea, fa), so 13 can be reached only by taking
    // in the rest of the tree as well.
    nodes["ca"].CollectNodes(collected);
    EXPECT_EQ(collected.Length(), 13);

    Node found;
    // The letters ja mean column 10, row 1, and White (2) plays at that depth. The same point with
    // colour 1 must not match, as the colour is part of the move compared.
    EXPECT_TRUE(nodes["ga"].FindChildWithMove(MakeMove(MakePoint(10, 1), 2), false, found));
    EXPECT_EQ(Name(found), "ja");
    EXPECT_FALSE(nodes["ga"].FindChildWithMove(MakeMove(MakePoint(10, 1), 1), false, found));
}

// Builds la, a moveless node, then a move below it. The second argument of FindChildWithMove
// decides whether the search looks through moveless children; without it just the direct children
// are compared.
TEST_F(TreeTest, FindingChildrenThroughMovelessNodes)
{
    Node empty = nodes["la"].NewChild(false);
    Node deeper = empty.NewChild(false);
    deeper.SetMove(MakeMove(MakePoint(5, 5), 2), false);
    Node found;
    EXPECT_FALSE(nodes["la"].FindChildWithMove(deeper.GetMove(), false, found));
    EXPECT_TRUE(nodes["la"].FindChildWithMove(deeper.GetMove(), true, found));
    EXPECT_EQ(found, deeper);
}

TEST_F(TreeTest, DeletingANodeLiftsItsChildren)
{
    nodes["ga"].DeleteNode();
    std::vector<std::string> children;
    for (Node c = nodes["ba"].FirstChild(); !c.IsNull(); c = c.NextSibling())
        children.push_back(Name(c));
    EXPECT_EQ(children, (std::vector<std::string>{"ha", "ia", "ja"}));
    EXPECT_EQ(nodes["ja"].Parent(), nodes["ba"]);

    // A variation with children: they take its place, its later siblings follow them.
    Node extra = nodes["ba"].NewChild(false);
    nodes["ia"].NewChild(false);
    nodes["ia"].NewChild(false);
    nodes["ia"].DeleteNode();
    int count = nodes["ba"].NumChildren();
    EXPECT_EQ(count, 5);
    EXPECT_EQ(nodes["ba"].LastChild(), extra);
    EXPECT_EQ(Name(nodes["ba"].NthChild(4)), "ja");

    // The first child of a node with one child: the node takes that child's children.
    nodes["da"].Parent().FirstChild().DeleteNode();
    EXPECT_EQ(Name(nodes["ca"].FirstChild()), "ea");
    nodes["ea"].DeleteNode();
    EXPECT_EQ(Name(nodes["ca"].FirstChild()), "fa");
    EXPECT_EQ(nodes["fa"].Parent(), nodes["ca"]);
}

// The deletion follows first children all the way down from aa: ca goes at aa, then ia and ja go
// at ga. The entries for the removed nodes are stale afterwards, so the test looks only at the
// main line.
TEST_F(TreeTest, DeletingVariationsKeepsOneLine)
{
    nodes["aa"].DeleteVariationsBelow();
    EXPECT_EQ(nodes["aa"].NumChildren(), 1);
    EXPECT_EQ(nodes["ga"].NumChildren(), 1);
    EXPECT_EQ(Name(nodes["aa"].GetNodeInDirection(Direction::EndOfLine)), "la");
    // The node's own siblings are kept.
    Node n = BuildTree("aa ( bb cc ( dd ) ) ee");
    Node bb = n.FirstChild().NextSibling();
    bb.DeleteVariationsBelow();
    EXPECT_EQ(n.NumChildren(), 2);
    EXPECT_EQ(bb.NumChildren(), 1);
    n.DeleteTree();
}

// MoveAfterChild(k) puts the node behind child k, counted from 1 in the order before the move; 0
// makes it first and a k beyond the end makes it last. With ha, ja, ia, moving ha after child 2
// puts it behind ja, giving ja, ha, ia. Each step starts from the order the previous one left, so
// they cannot be rearranged.
TEST_F(TreeTest, ReorderingSiblings)
{
    auto order = [this](Node parent) {
        std::string text;
        for (Node c = parent.FirstChild(); !c.IsNull(); c = c.NextSibling())
            text += Name(c) + " ";
        return text;
    };
    Node ga = nodes["ga"];
    nodes["ja"].MakeFirstChild();
    EXPECT_EQ(order(ga), "ja ha ia ");
    EXPECT_TRUE(nodes["ka"].IsOnMainLine());
    nodes["ha"].MoveAfterChild(2);
    EXPECT_EQ(order(ga), "ja ha ia ") << "k equal to index or index plus one changes nothing";
    nodes["ha"].MoveAfterChild(9);
    EXPECT_EQ(order(ga), "ja ia ha ");
    nodes["ha"].MoveAfterChild(0);
    EXPECT_EQ(order(ga), "ha ja ia ");
    nodes["ha"].MoveAfterChild(2);
    EXPECT_EQ(order(ga), "ja ha ia ");
    nodes["ia"].MoveAfterChild(1);
    EXPECT_EQ(order(ga), "ja ia ha ");
    EXPECT_EQ(nodes["ha"].Parent(), ga);
    EXPECT_EQ(nodes["la"].Root(), root);

    // fa lies below aa, ca and ea, and two of those are not first children. Promotion has to act
    // at both levels: ea goes ahead of da, and ca ahead of ba.
    nodes["fa"].PromoteLine(false);
    EXPECT_TRUE(nodes["fa"].IsOnMainLine());
    EXPECT_EQ(order(nodes["aa"]), "ca ba ");
}

TEST_F(TreeTest, InsertingAndMovingContent)
{
    // The new node takes over ha's place among ga's children, including the link to ia, and ha
    // becomes its child. Deleting it lifts ha back, which restores the links checked next.
    Node inserted = nodes["ha"].InsertParent();
    EXPECT_EQ(inserted.Parent(), nodes["ga"]);
    EXPECT_EQ(inserted.FirstChild(), nodes["ha"]);
    EXPECT_EQ(inserted.NextSibling(), nodes["ia"]);
    EXPECT_EQ(nodes["ha"].Parent(), inserted);
    inserted.DeleteNode();
    EXPECT_EQ(nodes["ga"].FirstChild(), nodes["ha"]);

    Node sibling = nodes["ia"].InsertNextSibling();
    EXPECT_EQ(sibling.NextSibling(), nodes["ja"]);
    EXPECT_EQ(sibling.Parent(), nodes["ga"]);

    nodes["la"].SetTextProp(Prop::C, W("end"));
    // The checks go on with the returned node, because that is the one holding la's move and
    // comment after the exchange. The line ga, ha, la becomes ga, la, ha, which leaves ha without
    // a child.
    Node up = nodes["la"].MoveAboveParent();
    EXPECT_EQ(MoveLetters(up), "la");
    EXPECT_EQ(up.Parent(), nodes["ga"]);
    EXPECT_EQ(up.FirstChild(), nodes["ha"]);
    WideString text;
    EXPECT_TRUE(up.GetTextProp(Prop::C, text));
    EXPECT_EQ(text, W("end"));
    EXPECT_FALSE(nodes["ha"].HasChild());

    // The reverse exchange: da comes to stand directly above ca. Again the result is read through
    // the returned node.
    Node down = nodes["ca"].MoveBelowChild();
    EXPECT_EQ(MoveLetters(down), "ca");
    EXPECT_EQ(down.Parent(), nodes["da"]);
    EXPECT_EQ(Name(root.NewChild(false).MoveAboveParent()), "root") << "needs a grandparent";
}

// The search may mark nodes on the way up, so the test looks for F_MARK in both trees afterwards.
// The case with two separate trees matters most, since there no common node is met and the marks
// still have to be cleared up to both roots.
TEST_F(TreeTest, CommonAncestorsLeaveNoMarks)
{
    EXPECT_EQ(Node::CommonAncestor(nodes["ka"], nodes["la"]), nodes["ga"]);
    EXPECT_EQ(Node::CommonAncestor(nodes["ka"], nodes["ga"]), nodes["ga"]);
    EXPECT_EQ(Node::CommonAncestor(nodes["fa"], nodes["la"]), nodes["aa"]);
    Node other = BuildTree("aa bb");
    EXPECT_TRUE(Node::CommonAncestor(nodes["ka"], other.FirstChild().FirstChild()).IsNull());
    NodeWalk walk(root, false);
    for (Node n; walk.Next(n);)
        EXPECT_EQ(node_detail::FlagsOf(n.Handle()) & Node::F_MARK, 0u) << Name(n);
    EXPECT_EQ(node_detail::FlagsOf(other.FirstChild().Handle()) & Node::F_MARK, 0u);
    other.DeleteTree();

    int steps;
    CellList path;
    // The result has two parts: steps counts the moves up from the first node, and path lists the
    // nodes down to the second, without the ancestor. From ka it is two up (ja, ga), then ha and
    // la. For a node and itself both parts are empty.
    EXPECT_EQ(Node::PathBetween(nodes["ka"], nodes["la"], steps, path), nodes["ga"]);
    EXPECT_EQ(steps, 2);
    ASSERT_EQ(path.Length(), 2);
    EXPECT_EQ(Node(path.First()), nodes["ha"]);
    EXPECT_EQ(Node(path.Last()), nodes["la"]);
    Node::PathBetween(nodes["ka"], nodes["ka"], steps, path);
    EXPECT_EQ(steps, 0);
    EXPECT_TRUE(path.IsEmpty());
}

TEST_F(TreeTest, CopiesHaveTheSameShapeAndContent)
{
    root.SetTextProp(Prop::PB, W("Honinbo"));
    nodes["ja"].SetTextProp(Prop::C, W("variation"));
    Node copy = root.CopySubtree();
    std::vector<std::string> a, b;
    NodeWalk wa(root, false), wb(copy, false);
    for (Node n; wa.Next(n);)
    {
        WideString path;
        n.GetPathText(path);
        // One dot for each character of the path text makes the entry depend on position as well
        // as on the move: ja at 0+3#3 becomes ja followed by five dots.
        a.push_back(Name(n) + std::string(path.Length(), '.'));
    }
    for (Node n; wb.Next(n);)
    {
        WideString path;
        n.GetPathText(path);
        b.push_back(Name(n) + std::string(path.Length(), '.'));
    }
    EXPECT_EQ(a, b);
    WideString text;
    EXPECT_TRUE(copy.GetTextProp(Prop::PB, text));
    EXPECT_EQ(text, W("Honinbo"));
    Node copiedJa = Node::FromPathText(copy, W("0+3#3"));
    EXPECT_TRUE(copiedJa.GetTextProp(Prop::C, text));
    EXPECT_EQ(text, W("variation"));
    // Changes the copy and then reads the original, to show that the two do not share the
    // property.
    copiedJa.SetTextProp(Prop::C, W("changed"));
    nodes["ja"].GetTextProp(Prop::C, text);
    EXPECT_EQ(text, W("variation"));
    copy.DeleteTree();
}

// The deepest node is 100000 levels down, where a method calling itself once per level could
// exhaust the call stack. Some calls, such as SwapColorsSubtree, have no expectation of their own
// and just have to return.
TEST(NodeDeepTree, HundredThousandNestedVariationsNeedNoRecursion)
{
    const int depth = 100000;
    Node root = Node::NewRoot();
    Node at = root;
    for (int i = 0; i < depth; ++i)
    {
        // The main move is made first, so that each variation is child 2 and adds #2 to the path.
        // That gives one character for the root and two for each level, 200001 in all.
        Node main = at.NewChild(true);
        main.SetMove(MakeMove(MakePoint(1 + i % 19, 1), 1 + i % 2), false);
        Node variation = at.NewChild(true);
        variation.SetMove(MakeMove(MakePoint(1 + i % 19, 2), 1 + i % 2), false);
        at = variation;
    }
    WideString path;
    at.GetPathText(path);
    EXPECT_EQ(path.Length(), 1 + 2 * depth);
    EXPECT_EQ(Node::FromPathText(root, path), at);

    int count = 0;
    NodeWalk post(root, true);
    for (Node n; post.Next(n);)
        ++count;
    EXPECT_EQ(count, 2 * depth + 1);
    EXPECT_EQ(root.SetSubtreeNodeCounts(), 2 * depth + 1);
    EXPECT_EQ(Node::CommonAncestor(at, root.FirstChild()), root);
    root.SwapColorsSubtree();
    // The path to the deepest node leaves the main line at the very first move, so the nearest
    // main line node is root.
    EXPECT_EQ(at.GetNodeInDirection(Direction::MainLine), root);
    EXPECT_EQ(at.GetMoveNumber(false, false), depth);

    Node copy = root.CopySubtree();
    WideString copyPath;
    // One step back in pre-order from a root wraps to the last node of the tree, which is the
    // deepest variation, so the copy's counterpart is found without a path.
    Node copyDeepest = copy.GetNodeInDirection(Direction::PrevPreorder);
    copyDeepest.GetPathText(copyPath);
    EXPECT_EQ(copyPath, path);
    copy.DeleteTree();
    root.DeleteTree();
}

TEST(NodeStorage, DeletingTakesNoNewStorage)
{
    // Main lines of compact words at three levels: taking such a line apart node by node
    // would give the lifted words records of their own.
    FreshWordBlock fresh;
    Node root = Node::NewRoot();
    std::vector<Node> lineStarts;
    for (int variation = 0; variation < 3; ++variation)
    {
        // Each later line branches off from the second node of the line before it, which nests the
        // variations instead of placing them side by side at the root.
        Node at = variation == 0 ? root : lineStarts.back().FirstChild();
        Node n = at.NewChild(true);
        lineStarts.push_back(n);
        for (int i = 0; i < 40; ++i)
        {
            n.SetMove(MakeMove(MakePoint(1 + i % 19, 1 + variation), 1 + i % 2), false);
            n = n.NewChild(true);
        }
    }
    int compact = 0;
    NodeWalk walk(root, false);
    for (Node n; walk.Next(n);)
        compact += n.IsCompact() ? 1 : 0;
    // Makes sure the tree really consists mostly of compact words. With records everywhere the
    // deletions would need no new ones, and the test would prove nothing.
    ASSERT_GT(compact, 100);

    struct Case
    {
        const char* name;
        // The cases share one tree and run in this order, each working on what the last one left:
        // first the variations go, then the rest of the main line below its first move, then the
        // remaining nodes with the root.
        void (*remove)(Node root);
    } cases[] = {
        {"variations", [](Node r) { r.DeleteVariationsBelow(); }},
        {"descendants", [](Node r) { r.FirstChild().DeleteDescendants(); }},
        {"tree", [](Node r) { r.DeleteTree(); }},
    };
    for (const Case& c : cases)
    {
        // Both pools are drained before the counts are taken, so held items count as in use in
        // both. If a deletion took an item, it would open a new block, and the unused rest of that
        // block would make TakeAllFree return more than the drop in use.
        HeldFreeItems<NodeRecord> records(node_detail::RecordPool());
        HeldFreeItems<uint32_t> words(node_detail::WordPool());
        NodePoolStats before = GetNodePoolStats();
        c.remove(root);
        NodePoolStats after = GetNodePoolStats();
        EXPECT_LT(after.words, before.words) << c.name;
        // What is free now is exactly what the deletion gave back: no new block was needed.
        EXPECT_EQ(records.TakeAllFree(), before.records - after.records) << c.name;
        EXPECT_EQ(words.TakeAllFree(), before.words - after.words) << c.name;
    }
}

TEST(NodeProperties, AccessByNumber)
{
    Node root = BuildTree("dd pp dp");
    Node move = root.FirstChild();
    EXPECT_TRUE(move.HasProp(Prop::B));
    EXPECT_FALSE(move.HasProp(Prop::W));
    EXPECT_TRUE(move.HasProp(Prop::AllMoves));
    EXPECT_TRUE(root.HasProp(Prop::AllGameInfo));
    EXPECT_TRUE(move.GetNodeInDirection(Direction::EndOfLine).HasProp(Prop::Leaf));
    EXPECT_FALSE(move.HasProp(Prop::Leaf));

    // Root-only properties stay at the root; game information of a root lives in its fields.
    auto size = std::make_unique<IntProperty>(Prop::SZ, 9);
    bool added = move.AddProp(size.get());
    if (added)
        size.release();
    EXPECT_FALSE(added) << "root-only properties are refused below the root";
    root.SetIntProp(Prop::SZ, 13);
    EXPECT_EQ(root.GetIntProp(Prop::SZ), 13);
    // The size reads back as 13 although no property object exists: it is stored in the root's own
    // fields, which is why the root has no property list either.
    EXPECT_EQ(root.FindProp(Prop::SZ), nullptr);
    EXPECT_FALSE(root.HasPropertyList());

    move.SetTextProp(Prop::C, W("first"));
    EXPECT_TRUE(move.HasProp(Prop::C));
    EXPECT_TRUE(move.HasProp(Prop::AllAnnotations)) << "a comment is an annotation";
    move.SetIntProp(Prop::V, 32);
    EXPECT_EQ(move.GetIntProp(Prop::V), 32);
    CellList empty;
    move.SetListProp(Prop::MA, empty);
    EXPECT_TRUE(move.HasProp(Prop::MA)) << "an absent list property is created even when empty";
    CellList points;
    points.Append(61);
    move.SetListProp(Prop::MA, points);
    CellList read;
    EXPECT_TRUE(move.GetListProp(Prop::MA, read));
    EXPECT_EQ(read, points);
    move.SetListProp(Prop::MA, empty);
    EXPECT_FALSE(move.HasProp(Prop::MA)) << "an existing list emptied is removed";

    EXPECT_TRUE(move.DeleteProp(Prop::V));
    EXPECT_FALSE(move.DeleteProp(Prop::V));

    // The list is set on pp and read from its child dp, which has none of its own, so the value
    // has to come from an ancestor.
    move.FirstChild().SetListProp(Prop::VW, points);
    CellList inherited;
    move.FirstChild().FirstChild().FindInheritedListProp(Prop::VW, inherited);
    EXPECT_EQ(inherited, points);

    move.SetTextProp(Prop::C, W(""));
    EXPECT_FALSE(move.HasProp(Prop::C));
    root.DeleteTree();
}

// Works on a single root from start to end, and later steps rely on values set earlier, such as
// the size and the player names. Insert new steps with care for what the following ones read.
TEST(NodeProperties, FixedRootFields)
{
    Node root = Node::NewRoot();
    root.SetTextProp(Prop::PB, W("Go Seigen"));
    root.SetTextProp(Prop::PW, W("Honinbo Shusai"));
    root.SetTextProp(Prop::GN, W("Game"));
    root.SetTextProp(Prop::RE, W("B+2"));
    root.SetTextProp(Prop::AP, W("Mivorel"));
    root.SetIntProp(Prop::KM, 104);
    root.SetIntProp(Prop::FF, 4);
    root.SetIntProp(Prop::GM, 1);

    WideString text;
    EXPECT_TRUE(root.GetRootFieldText(Prop::KM, text));
    EXPECT_EQ(text, W("6.5"));
    // Winner and Loser are derived from the result and the player names. With B+2 the winner is
    // the PB text and the loser the PW text.
    EXPECT_TRUE(root.GetTextProp(Prop::Winner, text));
    EXPECT_EQ(text, W("Go Seigen"));
    EXPECT_TRUE(root.GetTextProp(Prop::Loser, text));
    EXPECT_EQ(text, W("Honinbo Shusai"));
    EXPECT_TRUE(root.HasProp(Prop::Winner));
    Node other = Node::NewRoot();
    EXPECT_EQ(root.GetRootTextIndex(Prop::PB), other.SetRootTextField(Prop::PB, W("Go Seigen")))
        << "equal texts share one index";
    other.DeleteTree();

    NarrowString out;
    EXPECT_TRUE(root.WriteRootField(Prop::KM, out, 4, 19, 65001));
    EXPECT_EQ(out, NarrowString("6.5"));
    // HA is still 0, its default, so there is nothing to write and the call returns false. Once 3
    // has been read from file text, the field has a value.
    EXPECT_FALSE(root.WriteRootField(Prop::HA, out, 4, 19, 65001));
    root.SetRootFieldFromFileText(Prop::HA, NarrowString("3"), 65001);
    EXPECT_EQ(root.GetIntProp(Prop::HA), 3);
    // The bytes c3 b6 are the UTF-8 form of U+00F6, and 65001 is the code page number of UTF-8, so
    // the two bytes must come out as one character.
    root.SetRootFieldFromFileText(Prop::PC, NarrowString("T\xc3\xb6kyo"), 65001);
    EXPECT_TRUE(root.GetTextProp(Prop::PC, text));
    EXPECT_EQ(text, WideString(u"T\u00f6kyo"));

    // Deleting the root-property header resets those fields but keeps SZ and FI.
    root.SetIntProp(Prop::SZ, 9);
    root.SetIntProp(Prop::FI, 5);
    // The return value is false even though fields change: FF falls from 4 to 0 and AP disappears,
    // while game information such as PB stays.
    EXPECT_FALSE(root.DeleteProp(Prop::AllRoot));
    EXPECT_EQ(root.GetIntProp(Prop::FF), 0);
    EXPECT_FALSE(root.HasProp(Prop::AP));
    EXPECT_EQ(root.GetIntProp(Prop::SZ), 9);
    EXPECT_EQ(root.GetIntProp(Prop::FI), 5);
    EXPECT_TRUE(root.HasProp(Prop::PB));

    EXPECT_TRUE(root.DeleteProp(Prop::KM));
    EXPECT_FALSE(root.GetRootFieldText(Prop::KM, text));

    // Dynamic properties are tags of the root's T text.
    int level = FindDynamicProperty(W("Lvl:"));
    root.SetRootTag(level, W("5"));
    EXPECT_TRUE(root.GetTextProp(Prop::T, text));
    EXPECT_EQ(text, W("Lvl:5"));
    // Setting the tag again replaces its value instead of adding a second tag. Read through its
    // own number, the property gives the value without the Lvl: prefix.
    root.SetRootTag(level, W("7"));
    EXPECT_TRUE(root.GetTextProp(level, text));
    EXPECT_EQ(text, W("7"));
    EXPECT_TRUE(root.HasProp(level));

    int era = FindDynamicProperty(W("Era:"));
    root.SetTextProp(era, W("Meiji"));
    EXPECT_TRUE(root.GetTextProp(era, text));
    EXPECT_EQ(text, W("Meiji"));

    // Game information in the fixed fields counts for the writer's choice of encoding.
    EXPECT_FALSE(root.HasWideChars(28591));
    root.SetTextProp(Prop::PW, WideString(u"\u674e\u660c\u9550"));
    EXPECT_TRUE(root.HasWideChars(28591));
    // Restored so that the copy below is compared with a known name.
    root.SetTextProp(Prop::PW, W("Honinbo Shusai"));

    Node copy = Node::NewRoot();
    copy.CopyMoveAndRootFields(root);
    EXPECT_TRUE(copy.GetTextProp(Prop::PW, text));
    EXPECT_EQ(text, W("Honinbo Shusai"));
    EXPECT_EQ(copy.GetIntProp(Prop::SZ), 9);
    copy.DeleteTree();
    root.DeleteTree();
}

// Whether a root's texts fit the file's character set decides its encoding when it is saved.
// The game name and date live in fields of their own, the players among the other texts; each
// counts by the code page asked: accented Latin letters do not fit Shift_JIS, kanji do not fit
// Latin-1.
TEST(NodeProperties, RootTextsCountByTheCodePageAsked)
{
    // Windows code page numbers: 932 is Shift_JIS and 28591 is ISO 8859-1.
    constexpr int ShiftJis = 932, Latin1 = 28591;
    const char16_t* const muller = u"M\u00fcller";
    const char16_t* const honinbo = u"\u672c\u56e0\u574a";
    const struct
    {
        int prop;
        const char16_t* text;
        int codePage;
        bool wide;
    } cases[] = {
        {Prop::GN, muller, ShiftJis, true},  {Prop::GN, muller, Latin1, false},
        {Prop::GN, honinbo, ShiftJis, false}, {Prop::GN, honinbo, Latin1, true},
        {Prop::DT, u"1926 \u00e0 Tokyo", ShiftJis, true}, {Prop::DT, u"1926 \u00e0 Tokyo", Latin1, false},
        {Prop::PB, muller, ShiftJis, true},  {Prop::PB, muller, Latin1, false},
        {Prop::PB, honinbo, ShiftJis, false}, {Prop::PB, u"plain", ShiftJis, false},
    };
    for (const auto& c : cases)
    {
        // A new root for each case, so that the one text set is all that can affect the answer.
        Node root = Node::NewRoot();
        root.SetTextProp(c.prop, WideString(c.text));
        EXPECT_EQ(root.HasWideChars(c.codePage), c.wide) << c.prop << " in code page " << c.codePage;
        root.DeleteTree();
    }
}

TEST(NodeProperties, MoveTexts)
{
    // The text depends on the board size, because rows count from the top in a point but from the
    // bottom in the text. On 19 lines row 1 becomes 19 and row 16 becomes 20 - 16 = 4. The last
    // argument asks for the colour prefix, which a pass does not get.
    SetCurrentBoardSize(19);
    WideString text;
    MoveToText(MakeMove(RESIGN_MOVE, 2), text, true);
    EXPECT_EQ(text, W("White resigned"));
    MoveToText(MakeMove(RESIGN_MOVE, 1), text, true);
    EXPECT_EQ(text, W("Black resigned"));
    MoveToText(MakeMove(MakePoint(1, 1), 1), text, true);
    EXPECT_EQ(text, W("B.A19"));
    MoveToText(MakeMove(MakePoint(4, 16), 2), text, false);
    EXPECT_EQ(text, W("D4"));
    MoveToText(MakeMove(PASS_MOVE, 2), text, true);
    EXPECT_EQ(text, W("Pass"));
}

TEST(NodeOrders, EveryOrderVisitsEachNodeOnceAndStepsBack)
{
    // Random trees of every shape: both orders are cycles through all nodes, and each
    // backward step undoes the forward one.
    std::srand(7);
    // The fixed seed above makes the trials repeat in the same sequence under the same C library,
    // so a reported trial number can be run again.
    for (int trial = 0; trial < 30; ++trial)
    {
        Node root = Node::NewRoot();
        std::vector<Node> nodes{root};
        int size = 1 + std::rand() % 40;
        for (int i = 0; i < size; ++i)
        {
            // Picking any existing node as the parent gives long lines as well as wide branches;
            // the tree has between 2 and 41 nodes, root included.
            Node parent = nodes[static_cast<size_t>(std::rand()) % nodes.size()];
            Node child = parent.NewChild(std::rand() % 2 == 0);
            child.SetMove(MakeMove(1 + i, 1), false);
            nodes.push_back(child);
        }
        for (int direction : {Direction::NextPreorder, Direction::NextVariationsFirst})
        {
            int back = direction == Direction::NextPreorder ? Direction::PrevPreorder : Direction::PrevVariationsFirst;
            std::set<NodeHandle> seen;
            Node n = root;
            do
            {
                EXPECT_TRUE(seen.insert(node_detail::RecordHandle(n.Handle())).second) << "trial " << trial;
                Node next = n.GetNodeInDirection(direction);
                EXPECT_EQ(next.GetNodeInDirection(back), n) << "trial " << trial;
                n = next;
            } while (n != root && seen.size() <= nodes.size());
            EXPECT_EQ(seen.size(), nodes.size()) << "trial " << trial << " direction " << direction;
        }
        for (Node n : nodes)
        {
            WideString path;
            n.GetPathText(path);
            EXPECT_EQ(Node::FromPathText(root, path), n);
        }
        root.DeleteTree();
    }
}

namespace {

// A plain model of a tree: children by node id, in order.
struct TreeModel
{
    std::map<int, std::vector<int>> children;
    // The root has no entry here, so the tree has one node more than this map has entries.
    std::map<int, int> parent;

    void Add(int id, int parentId, int position)
    {
        auto& list = children[parentId];
        list.insert(list.begin() + position, id);
        parent[id] = parentId;
        // Creates an empty child list for the new node, so that a leaf has an entry of its own
        // like other nodes.
        children[id];
    }
};

// The point of the move doubles as the node's id, and 0 stands for the moveless root. Every other
// node must therefore be given a unique, nonzero point as soon as it is made.
int IdOf(Node n) { return n.HasMove() ? MovePoint(n.GetMove()) : 0; }

// Compares the tree with the model, child by child, and every parent link.
void ExpectSameShape(Node root, TreeModel& model, int step)
{
    std::vector<Node> stack{root};
    size_t visited = 0;
    while (!stack.empty())
    {
        Node n = stack.back();
        stack.pop_back();
        ++visited;
        std::vector<int> ids;
        for (Node c = n.FirstChild(); !c.IsNull(); c = c.NextSibling())
        {
            ids.push_back(IdOf(c));
            ASSERT_EQ(c.Parent(), n) << "step " << step;
            stack.push_back(c);
        }
        ASSERT_EQ(ids, model.children[IdOf(n)]) << "step " << step << " node " << IdOf(n);
    }
    // Comparing child lists covers nodes reachable from the root. The total also catches a model
    // that still holds nodes the walk did not reach.
    ASSERT_EQ(visited, model.parent.size() + 1) << "step " << step;
}

} // namespace

// Applies each random edit to the tree and to the model, then compares the two after every step,
// so a failure names the first step that broke a link. Handles kept in byId are never refreshed,
// which also tests that they survive changes of storage.
TEST(NodeStorage, RandomEditsKeepEveryLinkRight)
{
    std::srand(11);
    int compactSeen = 0;
    for (int trial = 0; trial < 20; ++trial)
    {
        FreshWordBlock fresh;
        // Taken while fresh already holds the free words, and compared at the end of the trial
        // while it still holds them, so the held words cancel out.
        const NodePoolStats start = GetNodePoolStats();
        Node root = Node::NewRoot();
        TreeModel model;
        model.children[0];
        std::map<int, Node> byId{{0, root}};
        int nextId = 1;
        auto newId = [&]() {
            int id = nextId++;
            // NO_MOVE cannot serve as an id, since a node with that value would count as having no
            // move; the number after it is used instead.
            return id == NO_MOVE ? nextId++ : id;
        };
        auto anyNode = [&](bool allowRoot) {
            std::vector<int> ids;
            for (auto& [id, node] : byId)
                if (allowRoot || id != 0)
                    ids.push_back(id);
            return ids.empty() ? -1 : ids[static_cast<size_t>(std::rand()) % ids.size()];
        };
        // Changes the model and byId, not the tree. The entry of top in its parent's child list is
        // left for the caller to remove.
        auto removeSubtree = [&](int top) {
            std::vector<int> stack{top};
            while (!stack.empty())
            {
                int id = stack.back();
                stack.pop_back();
                stack.insert(stack.end(), model.children[id].begin(), model.children[id].end());
                model.children.erase(id);
                model.parent.erase(id);
                byId.erase(id);
            }
        };
        for (int step = 0; step < 150 && nextId < 370; ++step)
        {
            // Operations 6 and 7 set and clear a comment. They change how a node is stored but not
            // the shape, so the model has no matching step.
            int op = std::rand() % 8;
            // Now and then a whole subtree goes.
            if (std::rand() % 16 == 0)
                op = 8 + std::rand() % 2;
            // Adding a child (0 and 1) may choose the root; the others exclude it, as most of them
            // need a parent. With nothing but the root left the answer is -1 and the step is
            // skipped.
            int x = anyNode(op <= 1);
            if (x < 0)
                continue;
            Node node = byId[x];
            if (op == 0 || op == 1)
            {
                int id = newId();
                // Must be decided before the child exists, since it also gives the position in the
                // model: 0 for a first child, otherwise the end of the list.
                bool first = op == 0 && !node.HasChild();
                Node child = first ? node.NewFirstChild(std::rand() % 4 != 0) : node.NewChild(std::rand() % 2 == 0);
                child.SetMove(MakeMove(id, 1), false);
                byId[id] = child;
                model.Add(id, x, first ? 0 : static_cast<int>(model.children[x].size()));
            }
            else if (op == 2)
            {
                int p = model.parent[x];
                auto& list = model.children[p];
                auto at = std::find(list.begin(), list.end(), x);
                // Copied before the entry of x is erased. The children go in where x was: deleting
                // 7 with children 11 and 12 from 5, 7, 9 gives 5, 11, 12, 9.
                std::vector<int> lifted = model.children[x];
                at = list.erase(at);
                list.insert(at, lifted.begin(), lifted.end());
                for (int c : lifted)
                    model.parent[c] = p;
                model.children.erase(x);
                model.parent.erase(x);
                byId.erase(x);
                node.DeleteNode();
            }
            else if (op == 3)
            {
                auto& list = model.children[model.parent[x]];
                list.erase(std::find(list.begin(), list.end(), x));
                list.insert(list.begin(), x);
                node.MakeFirstChild();
            }
            else if (op == 4)
            {
                auto& list = model.children[model.parent[x]];
                int i = static_cast<int>(std::find(list.begin(), list.end(), x) - list.begin());
                // Ranges from 0 to one past the number of children, so moving to the front,
                // staying in place and a k beyond the end all come up.
                int k = std::rand() % (static_cast<int>(list.size()) + 2);
                if (k != i && k != i + 1)
                {
                    if (k == 0)
                    {
                        list.erase(list.begin() + i);
                        list.insert(list.begin(), x);
                    }
                    else
                    {
                        // The target is remembered by id, because erasing x shifts the positions
                        // behind it. A k beyond the end means the last child, and that may be x
                        // itself: with three children, i = 2 and k = 4 the target is x and nothing
                        // moves.
                        int target = list[static_cast<size_t>(std::min(k, static_cast<int>(list.size())) - 1)];
                        if (target != x)
                        {
                            list.erase(list.begin() + i);
                            auto after = std::find(list.begin(), list.end(), target);
                            list.insert(after + 1, x);
                        }
                    }
                }
                node.MoveAfterChild(k);
            }
            else if (op == 5)
            {
                int id = newId();
                int p = model.parent[x];
                auto& list = model.children[p];
                *std::find(list.begin(), list.end(), x) = id;
                model.parent[id] = p;
                model.children[id] = {x};
                model.parent[x] = id;
                Node inserted = node.InsertParent();
                // The colour differs from that of added children, but ids are read from the point
                // alone, so the comparison is unaffected.
                inserted.SetMove(MakeMove(id, 2), false);
                byId[id] = inserted;
            }
            else if (op == 6)
                node.SetTextProp(Prop::C, W("note"));
            else if (op == 7)
                node.SetTextProp(Prop::C, W(""));
            else if (op == 8)
            {
                for (int c : std::vector<int>(model.children[x]))
                    removeSubtree(c);
                model.children[x].clear();
                node.DeleteDescendants();
            }
            else
            {
                // Follows the first children down from x, as DeleteVariationsBelow does, and at
                // each level cuts the list to its first entry. The value -1 ends the walk at a
                // leaf.
                for (int n = model.children[x].empty() ? -1 : model.children[x][0]; n >= 0;)
                {
                    std::vector<int>& list = model.children[model.parent[n]];
                    for (size_t k = 1; k < list.size(); ++k)
                        removeSubtree(list[k]);
                    list.resize(1);
                    n = model.children[n].empty() ? -1 : model.children[n][0];
                }
                node.DeleteVariationsBelow();
            }
            ExpectSameShape(root, model, step);
            // A failed ASSERT inside ExpectSameShape leaves that function alone, so the test has
            // to stop here itself before it edits a tree that no longer matches.
            if (::testing::Test::HasFatalFailure())
                return;
            for (auto& [id, n] : byId)
                compactSeen += n.IsCompact() ? 1 : 0;
        }
        for (auto& [id, node] : byId)
            ASSERT_EQ(IdOf(node), id) << "handles stay valid through expansion and compaction";
        root.DeleteTree();
        const NodePoolStats end = GetNodePoolStats();
        EXPECT_EQ(end.words, start.words);
        EXPECT_EQ(end.records, start.records);
        EXPECT_EQ(end.roots, start.roots);
    }
    // Guards against the edits running on records alone, in which case the checks above would say
    // nothing about compact words.
    EXPECT_GT(compactSeen, 100) << "the edits went through compact nodes";
}
