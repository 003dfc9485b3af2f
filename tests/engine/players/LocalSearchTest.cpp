// The local search on a search object that counts stones: the capture found and the board
// restored, one root move ending the deepening, the quiescence floor, the extensions, an abort
// that stores nothing, the bounds of a cutoff, the node cap, the root moves counted as they are
// searched, and the score with the search's weights.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "LocalSearchSupport.h"
#include "TestOptions.h"
#include "Utf8Text.h"
#include "board/Dyadic.h"
#include "board/TerritorySets.h"
#include "engine/players/LocalSearch.h"
#include "engine/players/LocalSearchController.h"
#include "foundation/Failure.h"

namespace {

using localtest::BoardFromDiagram;
using localtest::CountingControl;
using localtest::StoneCountSearch;

// Black to play captures the white stone at C2 (column 3, row 4) or lets it escape.
const char* kCaptureBoard = R"(
  . . . . .
  . . X . .
  . X O X .
  . . . . .
  . . . . .
)";

class LocalSearchTest : public ::testing::Test
{
protected:
    void SetUp() override { localtest::StartLocalSearchModules(); }

    void Use(const char* diagram, int toPlay)
    {
        board = BoardFromDiagram(diagram, toPlay);
        search = std::make_unique<StoneCountSearch>(*board);
        tree = std::make_unique<LocalSearchController>(*search);
    }
    // The root on the board's path, as DoSearch leaves it before its iterations.
    uint32_t StartAtRoot()
    {
        tree->Reset();
        tree->SetRootColour(board->GetToPlay());
        const uint32_t root = tree->CreateRoot();
        tree->SetRootNode(root);
        tree->SetCurrentNode(root);
        tree->Node(root).onPath = 1;
        tree->LoadSearchSettings(5);
        search->Reset(false);
        return root;
    }
    uint32_t Child(uint32_t parent, uint32_t move, int motiveId = motive::Mivorel)
    {
        search->Execute(move);
        const HashCode key = search->PositionHash();
        search->Undo();
        uint32_t prev = tree->LastChild(parent);
        bool created = false;
        const uint32_t node = tree->AddNode(parent, tree->Node(parent).depth + 1, move, key, prev, created);
        tree->Node(node).reason = MoveReason(motiveId);
        return node;
    }

    TestOptions options;
    std::unique_ptr<MivoBoard> board;
    std::unique_ptr<StoneCountSearch> search;
    std::unique_ptr<LocalSearchController> tree;
};

TEST_F(LocalSearchTest, TheSearchFindsTheCaptureAndLeavesTheBoardAtTheRoot)
{
    Use(kCaptureBoard, BLACK);
    const HashCode before = board->GetHashCode();
    const int moves = board->MoveNumber();
    CountingControl control(*search, 2);
    uint32_t root = 0;
    LocalSearch(*tree).DoSearch(root, PointSetPair());
    ASSERT_EQ(root, 1u);
    EXPECT_EQ(board->GetHashCode(), before);
    EXPECT_EQ(board->MoveNumber(), moves);
    EXPECT_EQ(tree->CurrentNode(), 0u);
    EXPECT_FALSE(tree->Node(root).onPath);
    EXPECT_EQ(search->Iteration(), 3) << "stopped at the start of the third iteration";
    EXPECT_EQ(tree->Node(root).reason.Motive(), motive::StoreSearchLevel);
    EXPECT_EQ(tree->Node(root).reason.PointA(), 1);

    CellList line;
    MoveReason reason;
    const int32_t value = tree->PrincipalLine(root, BLACK, line, reason);
    ASSERT_FALSE(line.IsEmpty());
    EXPECT_EQ(line.First(), uint32_t(MakePoint(3, 4)));
    EXPECT_GT(value, 0) << "Black gains a stone";
    EXPECT_GT(search->evaluations, 0);
    EXPECT_EQ(search->Depth(), 1) << "every played move was taken back";
}

TEST_F(LocalSearchTest, AFailureInsideTheSearchIsReportedAndTheBoardReturnsToTheRoot)
{
    Use(kCaptureBoard, BLACK);
    while (TakePendingError())
    {
    }
    const HashCode before = board->GetHashCode();
    search->throwAtEvaluation = 5; // deep inside the first iteration
    CountingControl control(*search, 3);
    uint32_t root = 0;
    LocalSearch(*tree).DoSearch(root, PointSetPair());
    EXPECT_EQ(root, 1u);
    EXPECT_EQ(board->GetHashCode(), before);
    EXPECT_EQ(tree->CurrentNode(), 0u);
    EXPECT_FALSE(tree->Node(root).onPath);
    EXPECT_GT(tree->NodesInUse(), 2u) << "the tree is left as it was";
    const std::optional<PendingError> report = TakePendingError();
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(report->level, PendingError::Failure);
    EXPECT_NE(U8(report->text).find("LocalSearch::DoSearch"), std::string::npos) << U8(report->text);
    EXPECT_FALSE(TakePendingError().has_value());
}

TEST_F(LocalSearchTest, ARootWithOneChildEndsTheDeepeningAfterTheFirstIteration)
{
    Use(kCaptureBoard, BLACK);
    search->candidates.Add(MakePoint(3, 4));
    CountingControl control(*search, 10);
    uint32_t root = 0;
    LocalSearch(*tree).DoSearch(root, PointSetPair());
    EXPECT_EQ(search->Iteration(), 1);
    ASSERT_EQ(tree->NumChildren(root), 1);
    const uint32_t child = tree->FirstChild(root);
    EXPECT_EQ(tree->Node(root).result, tree->Leader(child).result);
    EXPECT_EQ(tree->Node(root).depthSearched, 1);
}

// C1 would join the black stone at B1 into a chain of two with C2 its only liberty; a lone
// stone played into atari (E2, a throw-in) and a quiet move (C4) stay.
TEST_F(LocalSearchTest, TheRootNeverOffersAMoveThatGivesAChainAway)
{
    Use(R"(
  O X . O .
  . O . O .
  . . . . O
  . . . . .
  . . . . .
)",
        BLACK);
    const int selfAtari = MakePoint(3, 1);
    const int throwIn = MakePoint(5, 2);
    const int quiet = MakePoint(3, 4);
    for (int p : {selfAtari, throwIn, quiet})
        search->candidates.Add(p);
    CountingControl control(*search, 1);
    uint32_t root = 0;
    LocalSearch(*tree).DoSearch(root, PointSetPair());
    std::vector<int> children;
    for (uint32_t c = tree->FirstChild(root); c != 0; c = tree->Node(c).nextSibling)
        children.push_back(MovePoint(tree->Node(c).move));
    EXPECT_EQ(std::count(children.begin(), children.end(), selfAtari), 0);
    EXPECT_EQ(std::count(children.begin(), children.end(), throwIn), 1);
    EXPECT_EQ(std::count(children.begin(), children.end(), quiet), 1);
}

// A search told to stop at its very first question still expands the root, so that the
// decision has the generator's best move instead of a pass.
TEST_F(LocalSearchTest, ASearchOutOfTimeAtOnceStillHasRootMoves)
{
    Use(kCaptureBoard, BLACK);
    CountingControl control(*search, 5, 1);
    uint32_t root = 0;
    LocalSearch(*tree).DoSearch(root, PointSetPair());
    EXPECT_GT(tree->NumChildren(root), 0);
    CellList line;
    MoveReason reason;
    tree->PrincipalLine(root, BLACK, line, reason);
    ASSERT_FALSE(line.IsEmpty());
    EXPECT_FALSE(IsPass(static_cast<int>(line.First())));
    EXPECT_EQ(search->Depth(), 1) << "the board is back at the root";
}

// A position's value is Black's score whichever colour searches it: open points of a
// territory count for that territory's owner in both cases.
TEST_F(LocalSearchTest, OpenTerritoryCountsForItsOwnerWhicheverColourSearches)
{
    int32_t values[3] = {0, 0, 0};
    for (int colour : {BLACK, WHITE})
    {
        Use(kCaptureBoard, colour);
        // Four open points of Black's territory, one of White's.
        for (int p : {MakePoint(1, 5), MakePoint(2, 5), MakePoint(3, 5), MakePoint(4, 5)})
            search->openTerritory[BLACK].Add(p);
        search->openTerritory[WHITE].Add(MakePoint(5, 1));
        search->candidates.Add(MakePoint(5, 5));
        CountingControl control(*search, 1);
        uint32_t root = 0;
        LocalSearch(*tree).DoSearch(root, PointSetPair());
        values[colour] = tree->Leader(root).staticValue.value;
    }
    EXPECT_EQ(values[BLACK], values[WHITE]);
    EXPECT_GT(values[BLACK], 0) << "Black has more territory";
}

TEST_F(LocalSearchTest, QuiescenceGoesAtMostThreePliesBelowDepthZero)
{
    Use(kCaptureBoard, BLACK);
    const uint32_t root = StartAtRoot();
    const uint32_t n = Child(root, MakeMove(MakePoint(1, 1), BLACK));
    LocalSearch local(*tree);
    struct Row
    {
        uint32_t flags;
        bool forced;
        int depth;
        bool searched;
    };
    const Row rows[] = {
        {0x1000, false, 0, true},   {0x1000, false, -48, true}, {0x1000, false, -49, false},
        {0, false, 0, false},       {0, true, -16, false},      {0x200, false, -16, false},
        {0x200, true, -16, true},   {0x200, true, -64, false},
    };
    for (const Row& row : rows)
    {
        tree->Node(n).changeFlags = row.flags;
        tree->Node(n).forcedExtension = row.forced ? 1 : 0;
        EXPECT_EQ(local.QuiescenceRule(n, row.depth), row.searched)
            << "flags " << row.flags << " forced " << row.forced << " depth " << row.depth;
    }
}

TEST_F(LocalSearchTest, AtDepthZeroAQuietNodeReturnsItsStaticRange)
{
    Use(kCaptureBoard, WHITE);
    const uint32_t root = StartAtRoot();
    LocalSearch local(*tree);
    const ValueRange r = local.Search(root, 0, -30464, 30464);
    const LocalNode& node = tree->Node(root);
    EXPECT_EQ(node.changeFlags, 0u);
    EXPECT_EQ(tree->FirstChild(root), 0u) << "nothing was expanded";
    EXPECT_EQ(r, node.staticValue.Negated()) << "seen from White, who is to move";
    EXPECT_EQ(node.result, node.staticValue);
    EXPECT_EQ(node.staticValue.value, (3 - 1) * 16) << "three black stones, one white";
}

// Black's move at A5 changes one point q (a stone of the parent's first pair) between the
// parent's analysis and the node's: which sets q is in decides the change flag and whether the
// node's result counts as certain.
TEST_F(LocalSearchTest, ChangeFlagsComeFromThePointsThatLeaveOrJoinTheOpenSet)
{
    Use(kCaptureBoard, BLACK);
    const int q = MakePoint(2, 3);
    const int move = MakePoint(1, 5);
    enum Where { ParentOpen = 1, NodeOpen = 2, ParentBlack = 4, ParentWhite = 8, NodeBlack = 16, NodeWhite = 32,
                 MoveInWhite = 64 };
    struct Row
    {
        int where;
        uint32_t flags;
        bool certain;
    };
    const Row rows[] = {
        {ParentOpen | ParentBlack | NodeBlack, change::OwnGain, true},
        {ParentOpen | ParentWhite | NodeBlack, change::OwnLoss, true},
        {NodeOpen | NodeBlack | ParentWhite, change::OpponentGainKept, false},
        {NodeOpen | NodeWhite | ParentWhite, change::OpponentGain, false},
        {ParentOpen | NodeOpen | ParentBlack | NodeBlack, 0, true},
        {MoveInWhite, change::IntoOpponentArea, true},
    };
    for (const Row& row : rows)
    {
        const uint32_t root = StartAtRoot();
        const uint32_t a = Child(root, MakeMove(move, BLACK));
        TerritorySets& parent = tree->Node(root).sets;
        TerritorySets& node = tree->Node(a).sets;
        parent.ClearSets();
        node.ClearSets();
        parent.Set(9).Add(q);
        auto put = [&](int bit, TerritorySets& sets, int set, int point) {
            if (row.where & bit)
                sets.Set(set).Add(point);
        };
        put(ParentOpen, parent, 3, q);
        put(NodeOpen, node, 3, q);
        put(ParentBlack, parent, 0, q);
        put(ParentWhite, parent, 1, q);
        put(NodeBlack, node, 0, q);
        put(NodeWhite, node, 1, q);
        put(MoveInWhite, node, 1, move);
        ASSERT_TRUE(tree->GoToNode(a));
        LocalSearch(*tree).UpdateChangeFlags(a);
        EXPECT_EQ(tree->Node(a).changeFlags, row.flags) << row.where;
        EXPECT_EQ(tree->Node(a).certain != 0, row.certain) << row.where;
        ASSERT_TRUE(tree->GoToNode(root));
    }
}

TEST_F(LocalSearchTest, ExtensionsByReasonPlyAndForcedFlag)
{
    Use(kCaptureBoard, BLACK);
    const uint32_t root = StartAtRoot();
    const uint32_t ply1 = Child(root, MakeMove(MakePoint(1, 1), BLACK), motive::LocalReply);
    const uint32_t ply2 = Child(ply1, MakeMove(MakePoint(5, 5), WHITE), motive::LocalReply);
    const uint32_t plain = Child(ply1, MakeMove(MakePoint(5, 4), WHITE));
    LocalSearch local(*tree);
    EXPECT_EQ(local.Extension(ply1, 16), 0) << "a local reply at ply 1 is not extended";
    EXPECT_EQ(local.Extension(ply2, 16), 12);
    EXPECT_EQ(local.Extension(plain, 16), 0);
    tree->Node(plain).forcedExtension = 1;
    EXPECT_EQ(local.Extension(plain, 16), 8);
    tree->Node(ply2).forcedExtension = 1;
    EXPECT_EQ(local.Extension(ply2, 16), 12) << "the local reply's extension wins";
}

TEST_F(LocalSearchTest, AnAbortDuringTheFirstChildReturnsTheWindowAndStoresNothing)
{
    Use(kCaptureBoard, BLACK);
    const uint32_t root = StartAtRoot();
    LocalSearch local(*tree);
    local.Evaluate(root, false);
    const LocalNode stored = tree->Node(root);
    // Questions: the node's own test, the loop's test before the first child, the child's own.
    CountingControl control(*search, 100, 3);
    const ValueRange r = local.Search(root, 33, -100, 100);
    EXPECT_EQ(control.questions, 3);
    EXPECT_EQ(r, (ValueRange{-32001, -32001, -100, 32001, 32001}));
    EXPECT_TRUE(tree->Node(tree->FirstChild(root)).searchedNow) << "the abort came inside the first child";
    EXPECT_EQ(tree->Node(root).result, stored.result);
    EXPECT_EQ(tree->Node(root).failLow, stored.failLow);
    EXPECT_EQ(tree->Node(root).failHigh, stored.failHigh);
    EXPECT_EQ(tree->CurrentNode(), root) << "the board is back at the node";
}

TEST_F(LocalSearchTest, ACutoffStoresAFailHighResultWithOpenUpperBounds)
{
    Use(kCaptureBoard, BLACK);
    const uint32_t root = StartAtRoot();
    LocalSearch local(*tree);
    // Any reply reaches a window that ends far below the position's value.
    const ValueRange r = local.Search(root, 17, -30464, -2000);
    const LocalNode& node = tree->Node(root);
    EXPECT_GE(r.value, -2000);
    EXPECT_EQ(r.upper1, 32001);
    EXPECT_EQ(r.upper2, 32001);
    EXPECT_TRUE(node.failHigh);
    EXPECT_FALSE(node.failLow);
    EXPECT_EQ(node.result.upper1, 32001);
    EXPECT_EQ(node.result.upper2, 32001);
    int searched = 0;
    for (uint32_t c = tree->FirstChild(root); c != 0; c = tree->NextSibling(c))
        searched += tree->Node(c).searchedNow;
    EXPECT_EQ(searched, 1) << "the first child's cutoff ends the loop";
    EXPECT_GT(tree->NumChildren(root), 1);
}

TEST_F(LocalSearchTest, AtTheNodeCapTheSearchEndsWithTheLineItHas)
{
    Use(kCaptureBoard, BLACK);
    tree = std::make_unique<LocalSearchController>(*search, 8, 64, 40);
    const HashCode before = board->GetHashCode();
    CountingControl control(*search, 20);
    uint32_t root = 0;
    LocalSearch(*tree).DoSearch(root, PointSetPair());
    EXPECT_TRUE(tree->Full());
    EXPECT_LE(tree->NodesInUse(), 40u);
    EXPECT_EQ(board->GetHashCode(), before);
    EXPECT_EQ(tree->CurrentNode(), 0u);
    CellList line;
    MoveReason reason;
    tree->PrincipalLine(root, BLACK, line, reason);
    EXPECT_FALSE(line.IsEmpty());
    EXPECT_LT(search->Iteration(), 20);
}

TEST_F(LocalSearchTest, TheRootMovesSearchedAreCurrentAtEveryRootMove)
{
    Use(kCaptureBoard, BLACK);
    CountingControl control(*search, 1);
    std::vector<int> seen;
    control.onQuestion = [&](int) { seen.push_back(tree->RootMovesSearched()); };
    uint32_t root = 0;
    LocalSearch(*tree).DoSearch(root, PointSetPair());
    const int children = tree->NumChildren(root);
    ASSERT_GE(children, 3);
    // Before the k-th root move the count reads k - 1, and the iteration ends at all of them.
    for (int k = 0; k < children; ++k)
        EXPECT_NE(std::find(seen.begin(), seen.end(), k), seen.end()) << k;
    EXPECT_EQ(tree->RootMovesSearched(), children);
    MivorelStatistics statistics;
    tree->CopyStatistics(statistics);
    EXPECT_EQ(statistics.partialDepth, static_cast<uint32_t>(children));
    EXPECT_EQ(statistics.maxDepth, 1u);
}

// The local score maps the search's moyo, influence and weak-group weights to w1, w2 and w4
// of the territory score; the unit scales the extra count into the open-point measure.
TEST_F(LocalSearchTest, TheScoreTakesMoyoInfluenceAndWeakGroupWeightsAsW1W2AndW4)
{
    SetCurrentBoardSize(5);
    TerritorySets t;
    auto add = [&](int set, std::initializer_list<int> points) {
        for (int p : points)
            t.Set(set).Add(p);
    };
    // Black: the bottom two rows; one point of it is moyo (TY), one is open (TZ) next to the
    // empty middle. White: the top row. Two points weigh for Black's influence (set 11).
    add(0, {MakePoint(1, 5), MakePoint(2, 5), MakePoint(3, 5), MakePoint(4, 5), MakePoint(5, 5), MakePoint(1, 4),
            MakePoint(2, 4), MakePoint(3, 4), MakePoint(4, 4), MakePoint(5, 4)});
    add(2, {MakePoint(1, 5)});
    add(3, {MakePoint(3, 4)});
    add(1, {MakePoint(1, 1), MakePoint(2, 1), MakePoint(3, 1), MakePoint(4, 1), MakePoint(5, 1)});
    add(11, {MakePoint(2, 3), MakePoint(4, 3)});

    int extra = 0;
    t.Score(0, 0, 0, &extra, false);
    ASSERT_GT(extra, 0) << "the open point reaches the middle";
    const int32_t quarter = Q_ONE / 4;
    const int32_t half = Q_ONE / 2;
    struct Row
    {
        int32_t moyo, influence, weak;
        int32_t sixteenths; // the score
    };
    // 9 counted black points, one of them moyo; 5 white points; the moyo point counts w1 in
    // place of 1, two influence points w2 each, the extra points -w4 each for Black.
    const Row rows[] = {
        {0, 0, 0, (8 - 5) * 16},
        {quarter, 0, 0, (8 - 5) * 16 + 4},
        {0, half, 0, (8 - 5) * 16 + 2 * 8},
        {0, 0, half, (8 - 5) * 16 - extra * 8},
        {quarter, half, half, (8 - 5) * 16 + 4 + 16 - extra * 8},
    };
    for (const Row& row : rows)
    {
        const int32_t weights[3] = {row.moyo, row.influence, row.weak};
        int32_t open = 0;
        const int32_t score = LocalScore(t, weights, 1 << 17, open);
        EXPECT_EQ(Q_to_sixteenths(score), row.sixteenths);
        EXPECT_EQ(score, t.Score(row.moyo, row.influence, row.weak, nullptr, false));
        EXPECT_EQ(open, 16 + extra * 8) << "one open point and half a point per extra point";
    }
    int32_t open = 0;
    const int32_t weights[3] = {0, 0, 0};
    LocalScore(t, weights, Q_ONE, open);
    EXPECT_EQ(open, 16 + extra * 16) << "a whole unit counts each extra point whole";
}

} // namespace
