// Chain and neighbour routines.
#include "SolverTestUtil.h"

#include "engine/solver/SolverChains.h"

#include <algorithm>

namespace {

// Tests the helpers that look around a single point: which chains touch it, how many liberties
// they have, whether it may become a candidate and what it scores for the area. Two of the tests
// share this diagram, in which (3, 2) is an empty point between four single White stones and (6,
// 6) one closed in by Black. The expected counts follow from the liberties of those stones, so
// moving one stone changes results in several places. The scoring test uses a board of its own and
// passes its inputs through a SolverScoreContext.
const char* kShape = R"(
    . X O . . . .
    X O . O . . .
    . X O . . . .
    . . . . . . .
    . . . . X X .
    . . . . X . X
    . . . . . X .
)";

} // namespace

TEST(SolverChains, NeighbourChainsAndLiberties)
{
    SolverPosition p = LoadDiagram(kShape);
    // (6, 6) is surrounded by two black chains; the left one touches it twice.
    SolverChainSet8 chains;
    NeighbourChainsOfColour(p, Pt(6, 6), 1, chains);
    // Four stones but three chains: (6, 5) and (5, 6) are joined through (5, 5), while (7, 6) and
    // (6, 7) stand alone.
    EXPECT_EQ(chains.count, 3);
    NeighbourChainsOfColour(p, Pt(6, 6), -1, chains);
    EXPECT_EQ(chains.count, 0);
    NeighbourChainsOfColour(p, Pt(3, 2), -1, chains);
    EXPECT_EQ(chains.count, 4);

    // Starts at a wrong value so that the 0 below proves the routine sets it rather than adding to
    // it.
    uint8_t empty = 9;
    SolverChainSet8 friends, enemies;
    CollectNeighbourChains(1, Pt(3, 2), p, empty, friends, enemies);
    EXPECT_EQ(empty, 0);
    EXPECT_EQ(friends.count, 0);
    EXPECT_EQ(enemies.count, 4);
    EXPECT_EQ(enemies.ids[1], p.chainOf[SolverCell(3, 3)]);  // (x, y + 1) comes first

    EXPECT_TRUE(TouchesChainInAtari(-1, Pt(3, 2), p));   // the white stone at (2, 2)
    // Colour -1 finds (2, 2), whose only liberty is (3, 2) itself; no Black stone touches the
    // point, so colour 1 finds nothing.
    EXPECT_FALSE(TouchesChainInAtari(1, Pt(3, 2), p));
    EXPECT_TRUE(TouchesChainInAtari(1, Pt(1, 1), p));    // the black stone at (2, 1)

    SolverChainSet<> weak;
    // The last argument is an exclusive limit. Of the four White stones (2, 2) has 1 liberty, (3,
    // 1) has 2, (3, 3) has 3 and (4, 2) has 4, so a limit of 2 takes only the first.
    AddWeakNeighbourChains(p, Pt(3, 2), -1, weak, 15, 2);
    ASSERT_EQ(weak.count, 1);
    EXPECT_EQ(weak.ids[1], p.chainOf[SolverCell(2, 2)]);
    AddWeakNeighbourChains(p, Pt(3, 2), -1, weak, 15, 4);  // (4, 2) has 4 liberties
    EXPECT_EQ(weak.count, 3);
    AddWeakNeighbourChains(p, Pt(3, 2), -1, weak, 15, 4);  // present chains are not added again
    EXPECT_EQ(weak.count, 3);
    // With a limit of 9 the stone at (4, 2) would qualify too, but three chains already fill the
    // capacity of 3.
    AddWeakNeighbourChains(p, Pt(3, 2), -1, weak, 3, 9);   // nor beyond the capacity
    EXPECT_EQ(weak.count, 3);

    // Of the empty neighbours of (6, 4) only (5, 4) already touches the chain at (5, 5); of
    // (7, 5)'s, (7, 4) touches nothing and (6, 5) is a stone.
    EXPECT_EQ(CountSharedLiberties(Pt(6, 6), p, p.chainOf[SolverCell(5, 5)]), 0);
    EXPECT_EQ(CountSharedLiberties(Pt(6, 4), p, p.chainOf[SolverCell(5, 5)]), 1);
    EXPECT_EQ(CountSharedLiberties(Pt(7, 5), p, p.chainOf[SolverCell(5, 5)]), 0);
    EXPECT_EQ(CountSharedLiberties(Pt(4, 4), p, p.chainOf[SolverCell(5, 5)]), 2);  // (4, 5) and (5, 4)

    EXPECT_EQ(FirstEmptyNeighbour(p, Pt(3, 2)), Pt(0, 0));  // none: the pass point
    // (5, 3) is empty as well; (x, y + 1) is looked at first.
    EXPECT_EQ(FirstEmptyNeighbour(p, Pt(4, 3)), Pt(4, 4));
    SolverPointList<4> empties;
    ListEmptyNeighbours(p, Pt(4, 1), empties);
    // The border cell above (4, 1) does not count as empty.
    ASSERT_EQ(empties.count, 1);
    EXPECT_EQ(empties[1], Pt(5, 1));
}

TEST(SolverChains, SmallSetsAndByteBoards)
{
    SolverChainSet8 set;
    // The return value is the place in the set, counted from 1: 10 gets 1 and 17 gets 8. An id
    // already present returns its old place, and 0 means the set is full.
    for (int id = 10; id < 18; ++id)
        EXPECT_EQ(AddToChainSet8(set, id), id - 9);
    EXPECT_EQ(AddToChainSet8(set, 12), 3);
    EXPECT_EQ(AddToChainSet8(set, 99), 0);
    EXPECT_EQ(set.count, 8);

    UseSolverSize(7);
    uint8_t board[kSolverCells] = {};
    board[SolverCell(3, 4)] = 7;
    EXPECT_TRUE(NeighbourHasValue(Pt(3, 3), board, 7));
    EXPECT_TRUE(NeighbourHasValue(Pt(4, 4), board, 7));
    // (4, 3) touches (3, 4) only diagonally, and the point itself is not one of its own
    // neighbours.
    EXPECT_FALSE(NeighbourHasValue(Pt(4, 3), board, 7));
    EXPECT_FALSE(NeighbourHasValue(Pt(3, 4), board, 7));
}

TEST(SolverChains, CandidatesAndTheCoreWall)
{
    SolverPosition p = LoadDiagram(kShape);
    SolverProblem problem;
    uint8_t index[400] = {};
    EXPECT_TRUE(AddCandidateIfLegal(p, Pt(4, 4), problem, index, false, true, 1));
    EXPECT_EQ(index[4 * 20 + 4], 1);
    EXPECT_FALSE(AddCandidateIfLegal(p, Pt(4, 4), problem, index, false, true, 1));  // numbered already
    EXPECT_FALSE(AddCandidateIfLegal(p, Pt(2, 2), problem, index, false, false, 1));  // occupied
    EXPECT_FALSE(AddCandidateIfLegal(p, Pt(5, 4), problem, index, true, false, 1));   // skipped
    EXPECT_FALSE(AddCandidateIfLegal(p, Pt(6, 6), problem, index, false, true, -1));  // suicide for White
    EXPECT_TRUE(AddCandidateIfLegal(p, Pt(6, 6), problem, index, false, false, -1));  // unless not asked
    // (3, 2) has no empty neighbour, but Black captures (2, 2) by playing there, so it is not
    // suicide.
    EXPECT_TRUE(AddCandidateIfLegal(p, Pt(3, 2), problem, index, false, true, 1));

    // A full list takes nothing more.
    SolverProblem full;
    uint8_t fullIndex[400] = {};
    for (int i = 0; i < kSolverCandidateLimit; ++i)
        AppendPoint(full.candidates, Pt(7, 7));
    EXPECT_FALSE(AddSolverProblemCandidate(p, full, fullIndex, Pt(4, 4)));
    EXPECT_EQ(full.candidates.count, kSolverCandidateLimit);
    // The index must stay 0 for a refused point, or it would name a list entry that does not
    // exist.
    EXPECT_EQ(fullIndex[4 * 20 + 4], 0);

    problem.attackerColour = 1;
    problem.targetColour = -1;
    EXPECT_FALSE(TouchesCoreWallChain(p, problem, Pt(6, 6)));
    problem.chainStatus[p.chainOf[SolverCell(7, 6)]] = 10;
    EXPECT_TRUE(TouchesCoreWallChain(p, problem, Pt(6, 6)));
    // The marked stone is Black. Once White is the attacker it no longer counts, so both the
    // status and the attacker's colour have to fit.
    problem.attackerColour = -1;
    EXPECT_FALSE(TouchesCoreWallChain(p, problem, Pt(6, 6)));
}

TEST(SolverChains, AreaScoringTermsOfACandidate)
{
    // White is the target colour, Black attacks.
    SolverPosition p = LoadDiagram(R"(
        . . . . . . .
        . . . . . . .
        . . . X O . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
    )");
    SolverProblem problem;
    problem.targetColour = -1;
    problem.attackerColour = 1;
    uint8_t wall[kSolverCells];
    std::fill(wall, wall + kSolverCells, 15);
    SolverHeuristics words;
    SetSolverHeuristics(words, 1);  // words 58 to 61: 250, 71, 129, 40
    SolverChainSet8 chains;
    // The context refers to these objects instead of copying them: the area cells, wall codes and
    // cleared chains changed further down are seen through it. They have to outlive it.
    SolverScoreContext context{p, problem, words, wall, chains};
    int attacker = p.chainOf[SolverCell(4, 3)];
    problem.chainStatus[attacker] = 25;

    // Only (3, 3) is an inner point, value 1; the cells marked 3 are the boundary whose contact
    // scores.
    SetPackedCell(3, 3, problem.area, 1);
    SetPackedCell(4, 3, problem.area, 3);
    SetPackedCell(3, 4, problem.area, 3);
    SetPackedCell(7, 4, problem.area, 3);

    struct Case
    {
        const char* name;
        SolverPoint p;
        int dx, dy;
        int value;
        int chains;
    } const cases[] = {
        {"inner point, target stone beyond, empty behind", Pt(3, 3), 1, 0, 250 + 129, 1},
        {"inner point, nothing beyond", Pt(3, 3), 0, 1, 250, 0},
        {"neighbour outside the boundary", Pt(3, 3), -1, 0, 0, 0},
        {"from a point outside the inner area, border beyond", Pt(6, 4), 1, 0, 71 + 129, 0},
        {"neighbour on the border ring", Pt(7, 4), 1, 0, 0, 0},
    };
    // The first case scores 250 for the inner point plus 129 for a target stone beyond, 379 in
    // all; the fourth starts outside the area, so 71 replaces 250 and the sum is 200.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        chains.Clear();
        int16_t value = 0;
        ScoreAreaNeighbour(c.dx, c.dy, c.p, value, context);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(chains.count, c.chains);
    }

    // A target stone behind the candidate as well: word 61.
    SolverPosition behind = p;
    SolverMoveEffects e;
    ASSERT_TRUE(PlaySolverStone(-1, 2, 3, behind, 0, e));
    // Only the position differs from the first context; problem, words, wall and chains are
    // shared.
    SolverScoreContext behindContext{behind, problem, words, wall, chains};
    int16_t value = 0;
    ScoreAreaNeighbour(1, 0, Pt(3, 3), value, behindContext);
    // With a White stone on (2, 3) too, 40 takes the place of 129: 290 instead of 379.
    EXPECT_EQ(value, 250 + 40);

    // The wall itself scores nothing.
    wall[SolverCell(4, 3)] = 14;
    value = 0;
    ScoreAreaNeighbour(1, 0, Pt(3, 3), value, context);
    EXPECT_EQ(value, 0);

    chains.Clear();
    value = 0;
    ScoreAreaPointNeighbour(Pt(4, 3), value, context);  // collected, but in the wall now
    EXPECT_EQ(value, 0);
    // Collecting the chain does not depend on the wall code, only the score does.
    EXPECT_EQ(chains.count, 1);
    ScoreAreaPointNeighbour(Pt(3, 4), value, context);
    EXPECT_EQ(value, 250);
    // A border neighbour adds nothing, and the running value of 250 is kept.
    ScoreAreaPointNeighbour(Pt(0, 4), value, context);
    EXPECT_EQ(value, 250);
}
