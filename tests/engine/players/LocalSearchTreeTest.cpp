// The local search tree: node creation and look-up, transpositions (one class per position and
// depth under one root), passes kept out of the table, growth past the first allocation, the
// node cap, the board walk with a refused move, value ranges, killers and the statistics.
#include <gtest/gtest.h>

#include <vector>

#include "LocalSearchSupport.h"
#include "TestOptions.h"
#include "engine/players/LocalSearchController.h"

namespace {

using localtest::BoardFromDiagram;
using localtest::StoneCountSearch;

// The tests lean on the one stone at the centre, (3,3): it makes White's move there refusable in
// the board walk, while the other points used for moves are empty.
const char* kTreeBoard = R"(
  . . . . .
  . . . . .
  . . X . .
  . . . . .
  . . . . .
)";

class LocalSearchTreeTest : public ::testing::Test
{
protected:
    void SetUp() override { localtest::StartLocalSearchModules(); }

    TestOptions options;
    std::unique_ptr<MivoBoard> board = BoardFromDiagram(kTreeBoard, BLACK);
    // Holds a reference to the board, so it must stay declared after it: members are built in
    // declaration order and destroyed in reverse.
    StoneCountSearch search{*board};

    // The tests pick keys by hand instead of deriving them from stones. The second word is fixed,
    // so two keys are equal exactly when their first words are, and an equal key stands for an
    // equal position.
    static HashCode Key(uint32_t first) { return HashCode{first, 0x5A5A}; }
    // Adds move below parent through AddNode, naming the current last child as predecessor so that
    // siblings keep the order in which they were added. The result is the index of the new node,
    // of the existing one if the move was already there, or 0 when the tree is at its cap.
    static uint32_t Add(LocalSearchController& tree, uint32_t parent, uint32_t move, HashCode key, bool* created = nullptr)
    {
        uint32_t prev = tree.LastChild(parent);
        bool made = false;
        // The depth comes from the parent. A root has depth 1, so its children get 2 and their
        // children 3, and two nodes compared for transposition must agree in this number as well
        // as in the key.
        const uint32_t node = tree.AddNode(parent, tree.Node(parent).depth + 1, move, key, prev, made);
        if (created)
            *created = made;
        return node;
    }
    // The root on the board's path, as a search starts.
    static uint32_t StartAtRoot(LocalSearchController& tree)
    {
        const uint32_t root = tree.CreateRoot();
        tree.SetRootNode(root);
        tree.SetCurrentNode(root);
        // The root's path mark is set by hand, since no move leads to it. For nodes below,
        // GoToNode keeps the mark, as the board walk test checks.
        tree.Node(root).onPath = 1;
        return root;
    }
};

TEST_F(LocalSearchTreeTest, AFreshTreeHasTheNullNodeAndItsFirstRootIsIndexOne)
{
    LocalSearchController tree(search);
    // Index 0 is the null node and counts as in use from the start. That is why later totals are
    // one higher than the nodes a test has added.
    EXPECT_EQ(tree.NodesInUse(), 1u);
    EXPECT_EQ(tree.Capacity(), 10001u);
    const uint32_t root = tree.CreateRoot();
    EXPECT_EQ(root, 1u);
    EXPECT_EQ(tree.Node(root).depth, 1);
    EXPECT_EQ(tree.Node(root).move, uint32_t(NO_MOVE));
    EXPECT_EQ(tree.Node(root).leader, root);
    // The outer entries start at the widest limits, -32001 and 32001, with 0 in the middle, so an
    // unsearched node claims no bound.
    EXPECT_EQ(tree.Node(root).result, (ValueRange{-32001, -32001, 0, 32001, 32001}));
    EXPECT_EQ(tree.Node(root).depthSearched, -1000);
    // A reset forgets the nodes: the next root is 1 again.
    tree.Reset();
    EXPECT_EQ(tree.CreateRoot(), 1u);
}

TEST_F(LocalSearchTreeTest, AnExistingMoveIsFoundAndTranspositionsShareOneLeaderUnderOneRootOnly)
{
    LocalSearchController tree(search);
    const uint32_t root = tree.CreateRoot();
    const uint32_t a = Add(tree, root, MakeMove(MakePoint(1, 1), BLACK), Key(1));
    const uint32_t b = Add(tree, root, MakeMove(MakePoint(2, 1), BLACK), Key(2));
    const uint32_t a1 = Add(tree, a, MakeMove(MakePoint(5, 5), WHITE), Key(99));

    // Starts as true so that the EXPECT_FALSE below proves the flag was written, not merely left
    // alone.
    bool created = true;
    const uint32_t inUse = tree.NodesInUse();
    // Same parent, move and key: the look-up must hand back a1 and leave the node count as it was.
    EXPECT_EQ(Add(tree, a, MakeMove(MakePoint(5, 5), WHITE), Key(99), &created), a1);
    EXPECT_FALSE(created);
    EXPECT_EQ(tree.NodesInUse(), inUse);

    // The same position at the same depth by another order joins a1's class.
    const uint32_t b1 = Add(tree, b, MakeMove(MakePoint(4, 5), WHITE), Key(99), &created);
    EXPECT_TRUE(created);
    // b1 is a node of its own with its own parent and move, but its leader is a1, because both
    // have depth 3 and key 99. The two moves differ, which shows that the key decides and not the
    // move.
    EXPECT_EQ(tree.Node(b1).leader, a1);
    EXPECT_EQ(tree.Node(a1).nextMember, b1);
    EXPECT_EQ(tree.FirstChild(b1), tree.FirstChild(a1)) << "children are read from the leader";
    // b1 was reached by a White move, so Black is next.
    EXPECT_EQ(tree.ColoursToPlay(b1), BLACK);

    // Under another root the same key makes a class of its own.
    const uint32_t otherRoot = tree.CreateRoot();
    const uint32_t c = Add(tree, otherRoot, MakeMove(MakePoint(3, 1), BLACK), Key(3));
    // Key 99 at depth 3 once more, as for a1. The different root alone must keep c1 out of that
    // class, so c1 leads itself and the chain from a1 still ends after b1, where nextMember is 0.
    const uint32_t c1 = Add(tree, c, MakeMove(MakePoint(5, 5), WHITE), Key(99));
    EXPECT_EQ(tree.Node(c1).leader, c1);
    EXPECT_EQ(tree.Node(a1).nextMember, b1);
    EXPECT_EQ(tree.Node(b1).nextMember, 0u);
}

TEST_F(LocalSearchTreeTest, APassChildIsNeverFoundThroughTheTable)
{
    LocalSearchController tree(search);
    const uint32_t root = tree.CreateRoot();
    const uint32_t a = Add(tree, root, MakeMove(MakePoint(1, 1), BLACK), Key(1));
    const uint32_t b = Add(tree, root, MakeMove(MakePoint(2, 1), BLACK), Key(2));
    // The pass and the move below share key 77 and depth 3 under one root. Two ordinary moves
    // would form one class here, so a leader other than itself for the second node would mean the
    // pass had been entered.
    const uint32_t pass = Add(tree, a, MakeMove(PASS_MOVE, WHITE), Key(77));
    const uint32_t other = Add(tree, b, MakeMove(MakePoint(4, 4), WHITE), Key(77));
    EXPECT_EQ(tree.Node(pass).leader, pass);
    EXPECT_EQ(tree.Node(other).leader, other) << "the pass did not enter the table, so nothing joins it";
}

TEST_F(LocalSearchTreeTest, GrowingPastTheFirstAllocationKeepsEveryIndexAndLink)
{
    LocalSearchController tree(search);
    const uint32_t root = tree.CreateRoot();
    // A tree two wide at every node: node k's parent is node k / 2.
    std::vector<uint32_t> parents(1, 0);
    for (uint32_t k = 2; k <= 10050; ++k)
    {
        // The parent index is smaller than k, so the parent exists already: nodes 2 and 3 hang
        // below root 1, nodes 6 and 7 below 3. This needs the root to be index 1 and indices to be
        // given out without gaps, which the ASSERT_EQ on node checks at each step.
        const uint32_t parent = k / 2;
        // The two children of a node differ in point and colour, so neither is taken for the
        // other. Distinct keys keep transpositions out, which is why each node is expected to be
        // its own leader.
        const uint32_t node = Add(tree, parent, MakeMove(MakePoint(1 + static_cast<int>(k % 2), 1), k % 2 ? WHITE : BLACK),
                                  Key(k));
        ASSERT_EQ(node, k);
    }
    // Twice the first allocation of 10001. The nodes in use are 0 to 10050, hence 10051.
    EXPECT_EQ(tree.Capacity(), 20002u);
    EXPECT_EQ(tree.NodesInUse(), 10051u);
    for (uint32_t k = 2; k <= 10050; ++k)
    {
        const LocalNode& node = tree.Node(k);
        ASSERT_EQ(node.parent, k / 2);
        ASSERT_EQ(node.depth, tree.Node(k / 2).depth + 1);
        ASSERT_EQ(node.leader, k);
    }
    // The loop stops at k = 5024, whose children are 10048 and 10049. Node 5025 has the single
    // child 10050 and would fail the check for two.
    for (uint32_t k = root; 2 * k + 1 <= 10050; ++k)
    {
        ASSERT_EQ(tree.FirstChild(k), 2 * k);
        ASSERT_EQ(tree.NextSibling(2 * k), 2 * k + 1);
        ASSERT_EQ(tree.NumChildren(k), 2);
    }
}

TEST_F(LocalSearchTreeTest, AtItsCapTheTreeRefusesNewNodesAndSaysSo)
{
    // The last argument, 5, is the cap and includes the null node: index 0, the root at 1 and
    // three children at 2, 3 and 4 use it up.
    LocalSearchController tree(search, 2, 64, 5);
    const uint32_t root = tree.CreateRoot();
    uint32_t last = 0;
    for (uint32_t k = 0; k < 3; ++k)
        last = Add(tree, root, MakeMove(MakePoint(1 + static_cast<int>(k), 1), BLACK), Key(10 + k));
    EXPECT_EQ(last, 4u);
    // Having all five nodes in use does not yet count as full. The flag goes up when a further
    // node is refused, and Reset takes it down again.
    EXPECT_FALSE(tree.Full());
    // A refused node comes back as index 0 and is not linked, so the root still has three
    // children.
    EXPECT_EQ(Add(tree, root, MakeMove(MakePoint(5, 5), BLACK), Key(20)), 0u);
    EXPECT_TRUE(tree.Full());
    EXPECT_EQ(tree.NodesInUse(), 5u);
    EXPECT_EQ(tree.NumChildren(root), 3);
    tree.Reset();
    EXPECT_FALSE(tree.Full());
}

TEST_F(LocalSearchTreeTest, GoToNodeBelowARefusedMoveStopsAtTheLastPlayablePosition)
{
    LocalSearchController tree(search);
    // Later counts are taken relative to this, so the test does not depend on how the diagram was
    // set up.
    const int start = board->MoveNumber();
    const uint32_t root = StartAtRoot(tree);
    const uint32_t a = Add(tree, root, MakeMove(MakePoint(1, 1), BLACK), Key(1));
    // AddNode takes the move although the point is occupied. The refusal comes when the walk tries
    // to play it on the board.
    const uint32_t refused = Add(tree, a, MakeMove(MakePoint(3, 3), WHITE), Key(2)); // occupied
    const uint32_t below = Add(tree, refused, MakeMove(MakePoint(5, 5), BLACK), Key(3));
    const uint32_t b = Add(tree, a, MakeMove(MakePoint(2, 2), WHITE), Key(4));

    // The path is a, refused, below. The move of a is played, the next one is not possible, so the
    // walk returns false with a as the current node and one move on the board.
    EXPECT_FALSE(tree.GoToNode(below));
    EXPECT_EQ(tree.CurrentNode(), a);
    EXPECT_EQ(board->MoveNumber(), start + 1);
    EXPECT_EQ(board->GetLastMove(1), MakeMove(MakePoint(1, 1), BLACK));
    EXPECT_EQ(tree.FirstMoveColour(), BLACK);

    // b is the other child of a, so the walk goes on from where the failed one stopped and ends
    // two moves past the start.
    EXPECT_TRUE(tree.GoToNode(b));
    EXPECT_EQ(board->MoveNumber(), start + 2);
    EXPECT_TRUE(tree.GoToNode(root));
    EXPECT_EQ(board->MoveNumber(), start);
    // At the root no tree move is on the board, so there is no first colour. Undoing the move of a
    // must also clear its path mark.
    EXPECT_EQ(tree.FirstMoveColour(), 0);
    EXPECT_FALSE(tree.Node(a).onPath);
}

TEST_F(LocalSearchTreeTest, NegatingAValueRangeSeesItFromTheOtherSide)
{
    struct Row
    {
        ValueRange range;
        ValueRange negated;
    };
    // Negating reverses the order of the five entries and flips each sign: the lower bounds -40,
    // -20 become the upper bounds 20, 40. The limits are symmetric, so they turn into each other
    // exactly and a second negation restores the range.
    const Row rows[] = {
        {{-32001, -5, 3, 7, 32001}, {-32001, -7, -3, 5, 32001}},
        {{-32001, -32001, -32001, 32001, 32001}, {-32001, -32001, 32001, 32001, 32001}},
        {{-40, -20, 0, 10, 50}, {-50, -10, 0, 20, 40}},
    };
    for (const Row& row : rows)
    {
        EXPECT_EQ(row.range.Negated(), row.negated);
        EXPECT_EQ(row.range.Negated().Negated(), row.range);
    }
}

TEST_F(LocalSearchTreeTest, KillerEntriesCountRepeatsAndPromoteTheSecondWhenItCatchesUp)
{
    const uint32_t m = MakeMove(MakePoint(1, 1), BLACK);
    const uint32_t n = MakeMove(MakePoint(2, 1), BLACK);
    const uint32_t o = MakeMove(MakePoint(3, 1), BLACK);
    struct Row
    {
        std::vector<uint32_t> learned;
        KillerEntry expected;
    };
    // A move new to the entry takes the second place with count 1 and does not overtake, even at 1
    // to 1. A repeat of the second move swaps the two once its count reaches the first's, ties
    // included: m, m, n, n ends with n first at 2 to 2. In the last row o displaces n, and m keeps
    // its count.
    const Row rows[] = {
        {{m}, {m, NO_MOVE, 1, 0}},
        {{m, m}, {m, NO_MOVE, 2, 0}},
        {{m, n}, {m, n, 1, 1}},
        {{m, n, n}, {n, m, 2, 1}},
        {{m, m, n, n}, {n, m, 2, 2}},
        {{m, m, n, o}, {m, o, 2, 1}},
    };
    for (const Row& row : rows)
    {
        KillerEntry entry;
        for (uint32_t move : row.learned)
            entry.Learn(move);
        EXPECT_EQ(entry.first, row.expected.first);
        EXPECT_EQ(entry.second, row.expected.second);
        EXPECT_EQ(entry.firstCount, row.expected.firstCount);
        EXPECT_EQ(entry.secondCount, row.expected.secondCount);
    }
}

TEST_F(LocalSearchTreeTest, StatisticsGiveTheIterationDepthRoundedUpAndTheRootMovesSearched)
{
    LocalSearchController tree(search);
    // 33 / 16 is just over 2 and rounds up to 3, while 16 / 16 below stays 1. The third number is
    // reported both as the root moves searched and as the partial depth.
    tree.UpdateStatistics(33, 16, 4);
    EXPECT_EQ(tree.RootMovesSearched(), 4);
    MivorelStatistics copy;
    // A value other than 0, so that the check below shows CopyStatistics overwriting it.
    copy.Settings().depth = 7;
    tree.CopyStatistics(copy);
    EXPECT_EQ(copy.maxDepth, 3u);
    EXPECT_EQ(copy.partialDepth, 4u);
    EXPECT_EQ(copy.Settings().depth, 0) << "the controller's settings words stay cleared";
    tree.UpdateStatistics(16, 16, 0);
    tree.CopyStatistics(copy);
    EXPECT_EQ(copy.maxDepth, 1u);
    EXPECT_EQ(copy.partialDepth, 0u);
}

TEST_F(LocalSearchTreeTest, ThePrincipalLineFollowsTheFirstPlayableReplyOfEachColour)
{
    LocalSearchController tree(search);
    const uint32_t root = tree.CreateRoot();
    const uint32_t unplayable = Add(tree, root, MakeMove(MakePoint(1, 1), BLACK), Key(1));
    // The first child in order is ruled out, so the line has to pass over it and begin with a.
    tree.Node(unplayable).playable = 0;
    const uint32_t a = Add(tree, root, MakeMove(MakePoint(2, 1), BLACK), Key(2));
    tree.Node(a).reason = MoveReason(motive::LocalReply);
    tree.Node(a).result.value = 48;
    const uint32_t a1 = Add(tree, a, MakeMove(MakePoint(4, 4), WHITE), Key(3));
    tree.Node(a1).result.value = -32001; // never searched: the value stays that of a
    CellList line;
    MoveReason reason;
    const int32_t value = tree.PrincipalLine(root, BLACK, line, reason);
    ASSERT_EQ(line.Length(), 2);
    // Nth counts from 1, and the line holds bare points, whereas the nodes hold moves that include
    // the colour.
    EXPECT_EQ(line.Nth(1), uint32_t(MakePoint(2, 1)));
    EXPECT_EQ(line.Nth(2), uint32_t(MakePoint(4, 4)));
    EXPECT_EQ(reason.Motive(), motive::LocalReply);
    EXPECT_EQ(value, 3 * Q_ONE) << "48 sixteenths are three points";

    MoveAnalysisArray flat;
    tree.Flatten(flat, root);
    // Flattening keeps the unplayable child too: the root, its two children and a1 make four
    // entries, with parents ahead of their children.
    ASSERT_EQ(flat.Count(), 4);
    EXPECT_EQ(flat.At(0).move, uint32_t(NO_MOVE));
    EXPECT_FALSE(flat.At(0).leaf);
    EXPECT_EQ(flat.At(1).move, MakeMove(MakePoint(1, 1), BLACK));
    EXPECT_TRUE(flat.At(1).hasNextSibling);
    EXPECT_EQ(flat.At(2).move, MakeMove(MakePoint(2, 1), BLACK));
    EXPECT_EQ(flat.At(2).data.result.value, 48);
    EXPECT_TRUE(flat.At(3).leaf);
}

} // namespace
