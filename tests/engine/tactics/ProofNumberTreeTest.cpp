// The proof-number tree on small hand-made games: an owner search that plays an abstract game
// of numbered positions, so every value, move and transposition is chosen by the test.
#include "engine/tactics/ProofNumberTree.h"

#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "SearchTestSupport.h"
#include "engine/tactics/Search.h"

namespace {

// One position of the abstract game. Values are from the side to move, Black moves at the
// root and the colours alternate.
struct Position
{
    SearchValue value = 0;
    std::vector<std::pair<int, int>> moves; // (point, next position)
    int koBits = 0;
    int koAnswer = 0;
    uint32_t evaluationBest = NO_MOVE;
    uint32_t cachedMove = NO_MOVE;
    int proof = 0; // the owner's initial numbers
    int disproof = 0;
};

class GameOwner : public SearchBase
{
public:
    std::map<int, Position> positions;
    std::vector<int> path{0};
    std::map<int, int> evaluations;
    std::map<int, int> generations;
    std::vector<std::pair<int, uint32_t>> stored;
    // Points whose move is refused once they have been played this many times.
    std::map<int, int> refuseAfter;
    std::map<int, int> played;
    bool abort = false;
    // When not negative, CheckAbort answers true once it has been asked this many times: a
    // fuse that turns a search that would never end into a failed expectation.
    int checksBeforeAbort = -1;

    int Current() const { return path.back(); }
    int ToPlay() const override { return path.size() % 2 == 1 ? BLACK : WHITE; }
    int IsKind(int) const override { return 0; }
    int NodeLimit(int) const override { return 0; }
    int TargetColor(GoBoard&, const CellList&) const override { return BLACK; }

    void GenerateMoves(CellList& moves, int) override
    {
        ++generations[Current()];
        for (const auto& [point, next] : positions[Current()].moves)
            moves.Append(MakeMove(point, ToPlay()));
    }
    SearchValue Evaluate(int, int, bool, int* proof, int* disproof, int* ko, uint32_t* best) override
    {
        const Position& p = positions[Current()];
        ++evaluations[Current()];
        *proof = p.proof;
        *disproof = p.disproof;
        *ko = p.koBits;
        *best = p.evaluationBest;
        return p.value;
    }
    bool Execute(uint32_t move) override
    {
        const int point = MovePoint(move);
        auto limit = refuseAfter.find(point);
        if (limit != refuseAfter.end() && played[point] >= limit->second)
            return false;
        for (const auto& [p, next] : positions[Current()].moves)
            if (p == point)
            {
                ++played[point];
                path.push_back(next);
                return true;
            }
        return false;
    }
    void Undo() override { path.pop_back(); }
    bool CheckAbort() override
    {
        if (checksBeforeAbort == 0)
            return true;
        if (checksBeforeAbort > 0)
            --checksBeforeAbort;
        return abort || SearchBase::CheckAbort();
    }
    int KoThreatAnswerColor() override { return positions[Current()].koAnswer; }
    void StoreBestMove(uint32_t move) override { stored.emplace_back(Current(), move); }
    uint32_t LookupBestMove() override { return positions[Current()].cachedMove; }
    HashCode PositionHash() override
    {
        const uint32_t id = static_cast<uint32_t>(Current());
        return HashCode{id * 2654435761u + 17, id};
    }
};

class ProofNumberTreeTest : public ::testing::Test
{
protected:
    void SetUp() override { StartSearchTestModules(); }

    // Adds a position with its moves (point, next position).
    Position& Add(int id, SearchValue value, std::vector<std::pair<int, int>> moves = {})
    {
        Position& p = owner.positions[id];
        p.value = value;
        p.moves = std::move(moves);
        return p;
    }

    std::vector<int> Points(const CellList& list)
    {
        std::vector<int> points;
        for (uint32_t v : list)
            points.push_back(static_cast<int>(v));
        return points;
    }

    // The nodes of the tree at a depth, in index order.
    std::vector<uint32_t> NodesAtDepth(const SearchTree& tree, int depth)
    {
        std::vector<uint32_t> nodes;
        for (uint32_t i = 1; i <= tree.NumNodes(); ++i)
            if (tree.At(i).depth == depth)
                nodes.push_back(i);
        return nodes;
    }

    GameOwner owner;
};

TEST_F(ProofNumberTreeTest, FreshTreeCountsNoNodes)
{
    SearchTree tree(owner, 1000, 32768);
    EXPECT_EQ(tree.NumNodes(), 0u);
    EXPECT_EQ(tree.Capacity(), 1001u);
    EXPECT_EQ(tree.At(0).move, static_cast<uint32_t>(NO_MOVE));
    EXPECT_EQ(tree.At(0).Proof(), 1);
    EXPECT_EQ(tree.At(0).Disproof(), 1);
}

TEST_F(ProofNumberTreeTest, DecidedRootSettlesWithoutSearch)
{
    struct Case
    {
        SearchValue evaluated;
        SearchValue result;
        int proof, disproof;
    };
    const Case cases[] = {
        {31990, 31990, 0, PN_INFINITY},
        {-31990, -31990, PN_INFINITY, 0},
        // A ko result is kept as a loss for the side to move.
        {30500, -30500, PN_INFINITY, 0},
        {-30500, -30500, PN_INFINITY, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.evaluated);
        GameOwner fresh;
        fresh.positions[0].value = c.evaluated;
        fresh.positions[0].moves = {{45, 1}};
        SearchTree tree(fresh, 100, 64);
        CellList moves;
        EXPECT_EQ(tree.Run(ACCEPT_ANY_PROOF, &moves), c.result);
        EXPECT_EQ(tree.LeaderOf(tree.Root()).Proof(), c.proof);
        EXPECT_EQ(tree.LeaderOf(tree.Root()).Disproof(), c.disproof);
        EXPECT_EQ(fresh.generations[0], 0);
        EXPECT_EQ(tree.NumNodes(), 1u) << "the root alone";
        EXPECT_TRUE(moves.IsEmpty());
    }
}

TEST_F(ProofNumberTreeTest, FindsTwoMoveWinAndItsPrincipalLine)
{
    // Black's a (21) leaves White two replies that both lose; b (22) loses at once.
    Add(0, 0, {{22, 2}, {21, 1}});
    Add(2, 0, {{30, 6}});
    Add(6, -31999);                    // Black to move and lost
    Add(1, 0, {{23, 3}, {24, 4}});
    Add(3, 31999);                     // Black to move and won
    Add(4, 0, {{25, 5}});
    Add(5, -31999);                    // White to move and lost
    SearchTree tree(owner, 100, 64);
    CellList moves;
    EXPECT_EQ(tree.Run(ACCEPT_ANY_PROOF, &moves), 31999);
    EXPECT_EQ(Points(moves), (std::vector<int>{21, 23}));
    EXPECT_EQ(tree.LeaderOf(tree.Root()).Proof(), 0);
    EXPECT_EQ(owner.path.size(), 1u) << "every move taken back";
    // The proved root remembers its winning move.
    ASSERT_FALSE(owner.stored.empty());
    EXPECT_EQ(owner.stored.back(), std::make_pair(0, MakeMove(21, BLACK)));
}

TEST_F(ProofNumberTreeTest, LostRootIsDisproved)
{
    Add(0, 0, {{21, 1}, {22, 2}});
    Add(1, 0, {{23, 3}});
    Add(3, -31998); // Black to move, lost
    Add(2, 31999);  // White to move, won
    SearchTree tree(owner, 100, 64);
    CellList moves;
    const SearchValue v = tree.Run(ACCEPT_ANY_PROOF, &moves);
    EXPECT_LE(v, -LADDER_BASE);
    EXPECT_EQ(tree.LeaderOf(tree.Root()).Proof(), PN_INFINITY);
    EXPECT_EQ(tree.LeaderOf(tree.Root()).Disproof(), 0);
    EXPECT_FALSE(moves.IsEmpty());
}

TEST_F(ProofNumberTreeTest, PositionWithoutPlayableMovesIsLostOnceComplete)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<int, int>> moves;
    };
    const Case cases[] = {
        {"no moves", {}},
        {"every move refused", {{21, 1}, {22, 2}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GameOwner fresh;
        fresh.positions[0].value = 100;
        fresh.positions[0].moves = c.moves;
        fresh.refuseAfter = {{21, 0}, {22, 0}};
        SearchTree tree(fresh, 100, 64);
        EXPECT_EQ(tree.Run(ACCEPT_ANY_PROOF, nullptr), -OUTRIGHT_BASE) << "lost at once";
        EXPECT_EQ(tree.LeaderOf(tree.Root()).Proof(), PN_INFINITY);
        EXPECT_EQ(tree.LeaderOf(tree.Root()).Disproof(), 0);
        EXPECT_TRUE(tree.LeaderOf(tree.Root()).complete);
        EXPECT_EQ(tree.NumNodes(), 1u);
    }
}

TEST_F(ProofNumberTreeTest, MoveRefusedLaterBecomesInvalid)
{
    // 21 is playable when the root is expanded, refused when the search wants to enter it;
    // the search then wins through 22.
    Add(0, 0, {{21, 1}, {22, 2}});
    Add(1, 0, {{23, 3}});
    Add(3, 0, {{24, 4}});
    Add(4, 0);
    Add(2, 0, {{25, 5}});
    Add(5, 31999); // Black to move, won
    owner.refuseAfter[21] = 1;
    SearchTree tree(owner, 100, 64);
    CellList moves;
    EXPECT_EQ(tree.Run(ACCEPT_ANY_PROOF, &moves), 31999);
    const uint32_t first = tree.LeaderOf(tree.Root()).firstChild;
    ASSERT_NE(first, 0u);
    EXPECT_EQ(MovePoint(tree.At(first).move), 21);
    EXPECT_FALSE(tree.At(first).valid);
    EXPECT_EQ(Points(moves), (std::vector<int>{22, 25}));
}

TEST_F(ProofNumberTreeTest, TranspositionsShareOneLeader)
{
    // a then b and b then a reach position 3 at the same depth; 3 is evaluated once.
    Add(0, 0, {{21, 1}, {22, 2}});
    Add(1, 0, {{22, 3}});
    Add(2, 0, {{21, 3}});
    Add(3, 0, {{23, 4}});
    owner.refuseAfter[23] = 0; // 3 is lost for Black: White's a fails and b is tried too
    SearchTree tree(owner, 100, 64);
    tree.Run(ACCEPT_ANY_PROOF, nullptr);
    const std::vector<uint32_t> deep = NodesAtDepth(tree, 3);
    ASSERT_EQ(deep.size(), 2u);
    EXPECT_EQ(tree.At(deep[0]).leader, deep[0]);
    EXPECT_EQ(tree.At(deep[1]).leader, deep[0]);
    EXPECT_EQ(tree.At(deep[0]).nextMember, deep[1]);
    EXPECT_NE(tree.At(deep[0]).parent, tree.At(deep[1]).parent);
}

TEST_F(ProofNumberTreeTest, AddNodeFindsChildrenAndClassesButNoStaleEntries)
{
    SearchTree tree(owner, 4, 16);
    tree.Clear();
    bool created = false;
    const uint32_t root = tree.AddNode(0, 1, NO_MOVE, HashCode(), created);
    EXPECT_EQ(root, 1u);
    const uint32_t a = tree.AddNode(root, 2, MakeMove(21, BLACK), HashCode{100, 1}, created);
    const uint32_t b = tree.AddNode(root, 2, MakeMove(22, BLACK), HashCode{200, 1}, created);
    const uint32_t capacity = tree.Capacity();

    EXPECT_EQ(tree.AddNode(root, 2, MakeMove(21, BLACK), HashCode{100, 1}, created), a);
    EXPECT_FALSE(created);
    EXPECT_EQ(tree.NumNodes(), 3u);
    EXPECT_EQ(tree.Capacity(), capacity);

    const HashCode same{300, 7};
    const uint32_t x = tree.AddNode(a, 3, MakeMove(22, WHITE), same, created);
    const uint32_t y = tree.AddNode(b, 3, MakeMove(21, WHITE), same, created);
    EXPECT_TRUE(created);
    EXPECT_EQ(tree.At(y).leader, x);
    EXPECT_EQ(tree.At(x).nextMember, y);
    // The same key at another depth is another position.
    const uint32_t z = tree.AddNode(x, 4, MakeMove(23, BLACK), HashCode{300, 7}, created);
    EXPECT_EQ(tree.At(z).leader, z);

    // A new search forgets the old nodes, though the table still names them.
    tree.Clear();
    const uint32_t root2 = tree.AddNode(0, 1, NO_MOVE, HashCode(), created);
    const uint32_t a2 = tree.AddNode(root2, 2, MakeMove(21, BLACK), HashCode{100, 1}, created);
    const uint32_t x2 = tree.AddNode(a2, 3, MakeMove(22, WHITE), same, created);
    EXPECT_EQ(tree.At(x2).leader, x2);
    EXPECT_EQ(tree.NumNodes(), 3u);
}

TEST_F(ProofNumberTreeTest, PassesAreNeverFoundThroughTheTable)
{
    Add(0, 0, {{21, 1}, {22, 2}});
    Add(1, 0, {{PASS_MOVE, 3}});
    Add(2, 0, {{PASS_MOVE, 3}});
    Add(3, 0);
    SearchTree tree(owner, 100, 64);
    tree.Run(ACCEPT_ANY_PROOF, nullptr);
    const std::vector<uint32_t> deep = NodesAtDepth(tree, 3);
    ASSERT_EQ(deep.size(), 2u);
    EXPECT_EQ(tree.At(deep[0]).leader, deep[0]);
    EXPECT_EQ(tree.At(deep[1]).leader, deep[1]);
    EXPECT_EQ(owner.evaluations[3], 2);
}

TEST_F(ProofNumberTreeTest, RememberedMoveIsTriedBeforeTheFullList)
{
    struct Case
    {
        const char* name;
        SearchValue cachedResult; // of the position after the remembered move
        int rootGenerations;
        size_t rootChildren;
    };
    const Case cases[] = {
        {"the remembered move wins", -31999, 0, 1},
        {"the remembered move is open", 0, 1, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GameOwner fresh;
        fresh.positions[0].moves = {{21, 1}, {22, 2}, {23, 3}};
        fresh.positions[0].cachedMove = MakeMove(23, BLACK);
        fresh.positions[3].value = c.cachedResult;
        fresh.positions[1].value = 31999;
        fresh.positions[2].value = 31999;
        SearchTree tree(fresh, 100, 64);
        tree.Run(ACCEPT_ANY_PROOF, nullptr);
        EXPECT_EQ(fresh.generations[0], c.rootGenerations);
        size_t children = 0;
        for (uint32_t k = tree.LeaderOf(tree.Root()).firstChild; k != 0; k = tree.At(k).nextSibling)
            ++children;
        EXPECT_EQ(children, c.rootChildren) << "the remembered move is added once";
        EXPECT_EQ(MovePoint(tree.At(tree.LeaderOf(tree.Root()).firstChild).move), 23);
    }
}

TEST_F(ProofNumberTreeTest, EvaluationsKoBitsAndBestMoveReachTheTree)
{
    Add(0, 0, {{21, 1}});
    Add(1, -30600).koBits = 3; // reported for both colours: the colour of the move counts
    SearchTree tree(owner, 100, 64);
    CellList moves;
    tree.Run(ACCEPT_ANY_PROOF, &moves);
    const uint32_t child = tree.LeaderOf(tree.Root()).firstChild;
    ASSERT_NE(child, 0u);
    EXPECT_TRUE(tree.At(child).koBlack);
    EXPECT_FALSE(tree.At(child).koWhite);
    EXPECT_EQ(tree.LeaderOf(child).value, -30600);
}

TEST_F(ProofNumberTreeTest, FirstExpansionEvensTheOwnersNumbersAndAbortStopsAtOnce)
{
    Add(0, 0, {{21, 1}, {22, 2}});
    Add(1, 0, {{23, 3}}).proof = 5;
    owner.positions[1].disproof = 7;
    Add(2, 0, {{23, 3}}).proof = 5;
    owner.positions[2].disproof = 7;
    owner.abort = true;
    SearchTree tree(owner, 100, 64);
    tree.Run(ACCEPT_ANY_PROOF, nullptr);
    // Only the root was expanded; its children entered the race as equals.
    EXPECT_EQ(tree.NumNodes(), 3u);
    EXPECT_EQ(owner.path.size(), 1u);
    EXPECT_EQ(tree.LeaderOf(tree.Root()).Proof(), 1);
    EXPECT_EQ(tree.LeaderOf(tree.Root()).Disproof(), 2);
    EXPECT_EQ(owner.generations[1], 0);
}

TEST_F(ProofNumberTreeTest, RootBestMoveStandsInForAnEmptyLine)
{
    Add(0, 100);
    owner.positions[0].evaluationBest = MakeMove(40, BLACK);
    SearchTree tree(owner, 100, 64);
    CellList moves;
    tree.Run(ACCEPT_ANY_PROOF, &moves);
    EXPECT_EQ(Points(moves), std::vector<int>{40});
}

TEST_F(ProofNumberTreeTest, ChildNumbersAndValuesOnAHandMadeTree)
{
    SearchTree tree(owner, 100, 64);
    tree.Clear();
    bool created = false;
    const uint32_t root = tree.AddNode(0, 1, NO_MOVE, HashCode(), created);
    const uint32_t n = tree.AddNode(root, 2, MakeMove(21, BLACK), HashCode{5, 5}, created);
    struct Child
    {
        int point, proof, disproof;
        SearchValue value;
        bool valid;
    };
    const Child children[] = {
        {31, 4, 7, 0, true},
        {32, 2, 3, 0, true},
        {33, 1, 1, 0, false}, // invalid: counts for nothing
        {34, 5, 3, 0, true},
    };
    for (const Child& c : children)
    {
        const uint32_t k = tree.AddNode(n, 3, MakeMove(c.point, WHITE), HashCode{uint32_t(c.point), 9}, created);
        tree.Mutable(k).SetNumbers(c.proof, c.disproof);
        tree.Mutable(k).value = c.value;
        tree.Mutable(k).valid = c.valid;
    }
    tree.Mutable(n).SetNumbers(9, 9);
    // Not complete: the search may still find a cheaper move.
    EXPECT_EQ(tree.ChildrenProof(n), 3);
    EXPECT_EQ(tree.ChildrenDisproof(n), 4 + 2 + 5 + 1);
    tree.Mutable(n).SetNumbers(2, 9);
    EXPECT_EQ(tree.ChildrenProof(n), 2) << "proof number / 2 + 1";
    tree.Mutable(n).complete = 1;
    EXPECT_EQ(tree.ChildrenProof(n), 3);
    EXPECT_EQ(tree.ChildrenDisproof(n), 11);
    EXPECT_FALSE(tree.HasKoRelation(n));
}

TEST_F(ProofNumberTreeTest, KoRelationSkipsChildrenDecidedByKo)
{
    SearchTree tree(owner, 100, 64);
    tree.Clear();
    bool created = false;
    const uint32_t root = tree.AddNode(0, 1, NO_MOVE, HashCode(), created);
    const uint32_t n = tree.AddNode(root, 2, MakeMove(21, BLACK), HashCode{5, 5}, created);
    const uint32_t ko = tree.AddNode(n, 3, MakeMove(31, WHITE), HashCode{31, 9}, created);
    const uint32_t open = tree.AddNode(n, 3, MakeMove(32, WHITE), HashCode{32, 9}, created);
    tree.Mutable(ko).SetNumbers(PN_INFINITY, 0);
    tree.Mutable(ko).value = -30700;
    tree.Mutable(open).SetNumbers(3, 4);
    tree.Mutable(n).complete = 1;

    EXPECT_TRUE(tree.HasKoRelation(n));
    EXPECT_EQ(tree.ChildrenProof(n), 4) << "the ko win does not prove n";
    EXPECT_EQ(tree.ChildrenDisproof(n), 3 + 1);
    // A ko-threat answer colour equal to n's move colour lifts the relation.
    owner.positions[0].koAnswer = BLACK;
    EXPECT_FALSE(tree.HasKoRelation(n));
    EXPECT_EQ(tree.ChildrenProof(n), 0);
    owner.positions[0].koAnswer = 0;

    // The value: ko and ladder wins are skipped while the relation holds; n stays open.
    tree.Mutable(n).SetNumbers(2, 2);
    tree.UpdateValue(n, false);
    EXPECT_EQ(tree.LeaderOf(n).value, 0);
    // The ko-loss form takes them.
    tree.UpdateValue(n, true);
    EXPECT_EQ(tree.LeaderOf(n).value, 30700);
}

// A tree whose owner wants the outright result first gives the root a ko relation too: a ko
// win at the root stands only once no other root move is open. By default the first ko win
// decides the root.
TEST_F(ProofNumberTreeTest, OutrightFirstRootLooksOnPastAKoWin)
{
    Add(0, 0, {{21, 1}, {22, 2}});
    Add(1, 30500);             // White to move, lost by ko
    Add(2, 0, {{23, 3}});
    Add(3, 0, {{24, 4}});
    Add(4, -31900);            // White to move and lost outright
    for (const bool outrightFirst : {false, true})
    {
        SCOPED_TRACE(outrightFirst);
        GameOwner fresh;
        fresh.positions = owner.positions;
        SearchTree tree(fresh, 100, 64);
        tree.SetOutrightFirst(outrightFirst);
        CellList moves;
        const SearchValue v = tree.Run(ACCEPT_ANY_PROOF, &moves);
        EXPECT_EQ(tree.LeaderOf(tree.Root()).Proof(), 0);
        ASSERT_FALSE(moves.IsEmpty());
        if (outrightFirst)
        {
            EXPECT_GE(v, LADDER_BASE);
            EXPECT_EQ(Points(moves), (std::vector<int>{22, 23, 24}));
        }
        else
        {
            EXPECT_TRUE(IsKoValue(v)) << v;
            EXPECT_EQ(static_cast<int>(moves.First()), 21);
        }
    }
}

// A side that may not rely on a ko, because its opponent already has, loses that ko but
// still wins with an outright move it has not searched yet. Black's 21 wins by ko, 26 loses
// outright; against 22 White has a ko win (23) and an outright one (24), read only when the
// search comes back to 22 after 26.
TEST_F(ProofNumberTreeTest, SideBarredFromKoStillFindsItsOutrightWin)
{
    Add(0, 0, {{21, 1}, {22, 2}, {26, 6}});
    Add(1, 30500);             // White to move, lost by ko
    Add(2, 0, {{23, 3}, {24, 4}});
    Add(3, 30600);             // Black to move, lost by ko
    Add(4, 0, {{25, 5}});
    Add(5, 31900);             // White to move, wins outright
    Add(6, 0, {{27, 7}});
    Add(7, -31950);            // Black to move and lost outright
    SearchTree tree(owner, 100, 64);
    tree.SetOutrightFirst(true);
    CellList moves;
    const SearchValue v = tree.Run(ACCEPT_ANY_PROOF, &moves);
    EXPECT_TRUE(IsKoValue(v)) << v;
    EXPECT_EQ(Points(moves), (std::vector<int>{21}));
    uint32_t reply = 0;
    for (uint32_t c = tree.LeaderOf(tree.Root()).firstChild; c != 0; c = tree.At(c).nextSibling)
        if (MovePoint(tree.At(c).move) == 22)
            reply = c;
    ASSERT_NE(reply, 0u);
    EXPECT_EQ(tree.LeaderOf(reply).Proof(), 0) << "White refutes 22 outright";
    EXPECT_EQ(owner.path.size(), 1u);
}

TEST_F(ProofNumberTreeTest, KoRelationIsReadInTheNodesOwnPosition)
{
    // White to move at position 1 has a ko win (2) and an open reply (3). After the open
    // reply the board answers with Black as the ko-threat answer colour, which would lift
    // the relation of position 1 if it were asked there: the ko win would then count as a
    // child that can never be proved, the open reply would get no room to search in, and
    // the search would play it again and again without growing.
    Add(0, 0, {{21, 1}});
    Add(1, 0, {{22, 2}, {23, 3}});
    Add(2, 30500);
    Add(3, 0, {{24, 4}}).koAnswer = BLACK;
    Add(4, 31900); // White to move wins outright
    owner.checksBeforeAbort = 1000;
    SearchTree tree(owner, 100, 64);
    const SearchValue v = tree.Run(ACCEPT_ANY_PROOF, nullptr);
    EXPECT_GT(owner.checksBeforeAbort, 0) << "the search ran into the fuse";
    EXPECT_LE(owner.played[23], 2);
    EXPECT_LE(v, -LADDER_BASE) << "Black's only move loses outright";
    EXPECT_EQ(owner.path.size(), 1u);
}

TEST_F(ProofNumberTreeTest, BestChildReadsValuesFromTheParentsSide)
{
    struct Case
    {
        SearchValue first, second;
        int best; // 1 or 2
    };
    const Case cases[] = {
        {-100, -200, 2},      // plain values change sides
        {30500, -30800, 2},   // a ko win of the child's side is taken as it is: 30500 < 30800
        {31600, -31590, 1},   // so is a seki: 31600 > 31590
        {-31999, -31999, 1},  // ties go to the first
        {31999, 100, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.first << " " << c.second);
        SearchTree tree(owner, 100, 64);
        tree.Clear();
        bool created = false;
        const uint32_t root = tree.AddNode(0, 1, NO_MOVE, HashCode(), created);
        const uint32_t a = tree.AddNode(root, 2, MakeMove(21, BLACK), HashCode{21, 1}, created);
        const uint32_t b = tree.AddNode(root, 2, MakeMove(22, BLACK), HashCode{22, 1}, created);
        tree.Mutable(a).value = c.first;
        tree.Mutable(b).value = c.second;
        EXPECT_EQ(tree.BestChild(root), c.best == 1 ? a : b);
    }
}

TEST_F(ProofNumberTreeTest, WritesTheTreeWithNumbersFromTheRootsSide)
{
    Add(0, 0, {{21, 1}, {22, 2}});
    Add(1, 0, {{23, 3}});
    Add(3, -31999); // Black to move, lost
    Add(2, -31999); // White to move, lost: Black wins with 22
    SearchTree tree(owner, 100, 64);
    Node record = Node::NewRoot();
    const SearchValue v = tree.Run(ACCEPT_ANY_PROOF, nullptr, record);
    EXPECT_EQ(v, 31999);

    const Node root = record.FirstChild();
    ASSERT_FALSE(root.IsNull());
    const SearchTreeNode& rootNode = tree.LeaderOf(tree.Root());
    // Depth 1 is odd: proof and disproof change places.
    EXPECT_EQ(root.GetIntProp(Prop::PN), rootNode.Disproof());
    EXPECT_EQ(root.GetIntProp(Prop::DN), rootNode.Proof());
    EXPECT_EQ(root.GetIntProp(Prop::V), 31999) << "Black to move wins";

    ASSERT_EQ(root.NumChildren(), 2);
    const Node second = root.NthChild(2);
    EXPECT_EQ(second.GetMove(), MakeMove(22, BLACK));
    uint32_t node2 = 0;
    for (uint32_t k = rootNode.firstChild; k != 0; k = tree.At(k).nextSibling)
        if (MovePoint(tree.At(k).move) == 22)
            node2 = k;
    ASSERT_NE(node2, 0u);
    EXPECT_EQ(second.GetIntProp(Prop::PN), tree.LeaderOf(node2).Proof()) << "depth 2: as they are";
    EXPECT_EQ(second.GetIntProp(Prop::DN), tree.LeaderOf(node2).Disproof());
    EXPECT_EQ(second.GetIntProp(Prop::V), 31999) << "White to move loses";
    record.DeleteTree();
}

TEST_F(ProofNumberTreeTest, ResumeReopensResultsThatRestedOnKo)
{
    // At first White's position after 21 is a loss by ko for White; under the stricter rules
    // of the second search White has a winning reply.
    Add(0, 0, {{21, 1}});
    Add(1, -30500).koBits = 3;
    Add(2, -31999); // Black to move, lost
    SearchTree tree(owner, 100, 64);
    EXPECT_EQ(tree.Run(ACCEPT_ANY_PROOF, nullptr), 30500);

    owner.positions[1].moves = {{23, 2}};
    CellList moves;
    EXPECT_EQ(tree.Resume(REFUSE_KO_PROOF, &moves), -31999);
    EXPECT_EQ(Points(moves), (std::vector<int>{21, 23}));
    EXPECT_EQ(owner.path.size(), 1u);
}

TEST_F(ProofNumberTreeTest, ResumeWithoutKoResultsChangesNothing)
{
    Add(0, 0, {{21, 1}, {22, 2}});
    Add(1, 31999);
    Add(2, -31999);
    SearchTree tree(owner, 100, 64);
    const SearchValue first = tree.Run(ACCEPT_ANY_PROOF, nullptr);
    const uint32_t nodes = tree.NumNodes();
    EXPECT_EQ(tree.Resume(REFUSE_LADDER_PROOF, nullptr), first);
    EXPECT_EQ(tree.NumNodes(), nodes);
}

TEST_F(ProofNumberTreeTest, FullTreeStopsCleanly)
{
    // Ten open moves at every level; the tree may hold 6 nodes.
    for (int id = 0; id < 200; ++id)
    {
        std::vector<std::pair<int, int>> moves;
        for (int k = 0; k < 10; ++k)
            moves.emplace_back(21 + k, id * 10 + k + 1);
        Add(id, 0, moves);
    }
    SearchTree tree(owner, 2, 64, 6);
    tree.Run(ACCEPT_ANY_PROOF, nullptr);
    EXPECT_TRUE(tree.IsFull());
    EXPECT_EQ(tree.NumNodes(), 5u);
    EXPECT_EQ(tree.Capacity(), 6u);
    EXPECT_EQ(owner.path.size(), 1u) << "the position is restored";
}

TEST_F(ProofNumberTreeTest, ArrayGrowsAndKeepsLinks)
{
    // A small first allocation: the tree doubles several times during the search.
    Add(0, 0, {{21, 1}, {22, 2}, {23, 3}});
    for (int id = 1; id <= 3; ++id)
        Add(id, 0, {{24, id * 10}, {25, id * 10 + 1}});
    for (int id = 1; id <= 3; ++id)
    {
        Add(id * 10, -31999); // Black to move, lost
        Add(id * 10 + 1, -31999);
    }
    SearchTree tree(owner, 1, 64);
    CellList moves;
    // Each of White's positions is won with its first reply.
    EXPECT_EQ(tree.Run(ACCEPT_ANY_PROOF, &moves), -31999);
    EXPECT_GE(tree.Capacity(), 8u);
    EXPECT_FALSE(tree.IsFull());
    EXPECT_EQ(tree.NumNodes(), 7u);
    for (uint32_t k = tree.LeaderOf(tree.Root()).firstChild; k != 0; k = tree.At(k).nextSibling)
    {
        EXPECT_EQ(tree.At(k).parent, tree.Root());
        EXPECT_EQ(tree.At(k).depth, 2);
    }
}

TEST_F(ProofNumberTreeTest, DeepLineNeedsNoDeepStack)
{
    // One move per position down a line far deeper than any thread stack would allow a
    // recursive search; the last position is lost for its side to move.
    constexpr int length = 100000;
    for (int id = 0; id < length; ++id)
        Add(id, 0, {{21 + id % 300, id + 1}});
    Add(length, -31999);
    SearchTree tree(owner, 1000, 32768);
    CellList moves;
    const SearchValue v = tree.Run(ACCEPT_ANY_PROOF, &moves);
    // The side to move at the root has an even number of moves to the end: it loses.
    EXPECT_EQ(v, length % 2 == 0 ? -31999 : 31999);
    EXPECT_EQ(moves.Length(), length);
    EXPECT_EQ(owner.path.size(), 1u);

    Node record = Node::NewRoot();
    tree.WriteToGameTree(tree.Root(), WHITE, record);
    int depth = 0;
    for (Node n = record.FirstChild(); !n.IsNull(); n = n.FirstChild())
        ++depth;
    EXPECT_EQ(depth, length + 1);
    record.DeleteTree();
}

} // namespace
