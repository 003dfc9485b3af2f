// Stone play, captures, ko, legality and undo on the solver position.
#include "SolverTestUtil.h"

#include "engine/solver/SolverChains.h"
#include "engine/solver/SolverHash.h"
#include "engine/solver/SolverUndo.h"
#include "foundation/Random.h"

#include <vector>

namespace {

// Black takes at (3, 2) and the white stone at (2, 2) is gone: a ko at (2, 2).
const char* kKoShape = R"(
    . X O . .
    X O . O .
    . X O . .
    . . . . .
    . . . . .
)";

} // namespace

// Follows one ko on a single position: Black takes, White is refused, White retakes by spending ko
// balance, and a move elsewhere clears the ko. Each block starts from the state the previous one
// left, so their order matters.
TEST(SolverPlay, SingleStoneCaptureSetsKoAndRecaptureNeedsKoBalance)
{
    SolverPosition p = LoadDiagram(kKoShape);
    ExpectConsistent(p);
    SolverMoveEffects e;
    ASSERT_TRUE(PlaySolverStone(1, 3, 2, p, 0, e));
    ASSERT_EQ(e.capturedStones.count, 1);
    // Solver lists count from 1, so the first captured stone sits at index 1 and the last at index
    // count.
    EXPECT_EQ(e.capturedStones[1], Pt(2, 2));
    EXPECT_EQ(p.koActive, 1);
    EXPECT_EQ(Pt(p.koX, p.koY), Pt(2, 2));
    // The balance is kept from Black's side: taking one white stone gives 1, and White's retake of
    // one black stone below brings it back to 0.
    EXPECT_EQ(p.captureBalance, 1);
    ExpectConsistent(p);

    char reason;
    EXPECT_FALSE(IsLegalSolverMove(-1, 2, 2, p, reason));
    EXPECT_EQ(reason, 'k');
    // The ko-aware test refuses the point as well, because White has no ko balance to spend yet.
    EXPECT_FALSE(IsLegalSolverMoveWithKo(-1, 2, 2, p, reason));

    // Two extra recaptures for White: one is used up by taking back.
    p.koBalance = -2;
    // White's credit is the negative side of koBalance, so using one retake moves it a step
    // towards zero, from -2 to -1.
    ASSERT_TRUE(IsLegalSolverMoveWithKo(-1, 2, 2, p, reason));
    ASSERT_TRUE(PlaySolverStone(-1, 2, 2, p, 0, e));
    EXPECT_EQ(p.koBalance, -1);
    EXPECT_EQ(p.koActive, 1);
    // The ko point has moved to the stone White just took, so it is now Black who may not take
    // back at once.
    EXPECT_EQ(Pt(p.koX, p.koY), Pt(3, 2));
    EXPECT_EQ(p.captureBalance, 0);
    ExpectConsistent(p);

    // Any other move ends the ko.
    ASSERT_TRUE(PlaySolverStone(1, 5, 5, p, 0, e));
    EXPECT_EQ(p.koActive, 0);
    ExpectConsistent(p);
}

// A ko needs exactly one captured stone and a capturing stone that stands alone. Each case breaks
// one of these conditions while still making a legal capture.
TEST(SolverPlay, CapturesThatNeverMakeKo)
{
    struct Case
    {
        const char* name;
        const char* diagram;
        SolverPoint move;
        int captured;
    };
    // In the first case the stone at (4, 1) is alone with (3, 1) as its one liberty, yet two
    // stones were taken. In the second, (3, 3) fills the last liberty of both (3, 2) and (2, 3).
    // In the third, one stone is taken, but the new stone joins (4, 2).
    const Case cases[] = {
        {"a two-stone chain taken", R"(
            X O O . O
            . X X O .
            . . . . .
            . . . . .
            . . . . .
        )", Pt(4, 1), 2},
        {"two single stones taken at once", R"(
            . . X . .
            . X O X .
            X O . O .
            . X O . .
            . . . . .
        )", Pt(3, 3), 2},
        {"the taker touches its own chain", R"(
            . X O . .
            X O . X .
            . X O . .
            . . . . .
            . . . . .
        )", Pt(3, 2), 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SolverPosition p = LoadDiagram(c.diagram);
        SolverMoveEffects e;
        char reason;
        ASSERT_TRUE(IsLegalSolverMove(1, c.move.x, c.move.y, p, reason));
        ASSERT_TRUE(PlaySolverStone(1, c.move.x, c.move.y, p, 0, e));
        EXPECT_EQ(e.capturedStones.count, c.captured);
        EXPECT_EQ(p.koActive, 0);
        ExpectConsistent(p);
    }
}

// The chain that keeps its id decides which chainOf entries are rewritten and which id becomes
// free, so the tie between equal chains has to be settled the same way every time.
TEST(SolverPlay, MergeKeepsTheFirstOfEqualChainsAndFreedIdIsReusedFirst)
{
    // (3, 1) and (3, 3) are two single black stones; (3, 2) joins them. Neighbour order puts
    // (x, y + 1) = (3, 3) before (x, y - 1) = (3, 1).
    SolverPosition p = LoadDiagram(R"(
        . . X . .
        . . . . .
        . . X . .
        . . . . .
        . . . . .
    )");
    int top = p.chainOf[SolverCell(3, 1)];
    int bottom = p.chainOf[SolverCell(3, 3)];
    ASSERT_NE(top, bottom);
    SolverMoveEffects e;
    ASSERT_TRUE(PlaySolverStone(1, 3, 2, p, 0, e));
    // Both chains hold one stone, so size does not decide, and the neighbour visited first, (3,
    // 3), passes its id on to all three stones.
    EXPECT_EQ(p.chainOf[SolverCell(3, 1)], bottom);
    EXPECT_EQ(p.chainStones[bottom], 3);
    EXPECT_EQ(p.chainStones[top], 0);
    // The column from (3, 1) to (3, 3) has three empty points on its left, three on its right and
    // (3, 4) below it. The top edge adds none.
    EXPECT_EQ(e.mergedLiberties.count, 7);
    ExpectConsistent(p);

    // White's stone at (5, 5) touches no white chain and needs an id of its own. It must get the
    // one the merge has just freed rather than a fresh one.
    ASSERT_TRUE(PlaySolverStone(-1, 5, 5, p, 0, e));
    EXPECT_EQ(p.chainOf[SolverCell(5, 5)], top);
    ExpectConsistent(p);
}

TEST(SolverPlay, LegalityReasons)
{
    SolverPosition p = LoadDiagram(R"(
        . X O . .
        X O . O .
        . X O . .
        X X . . .
        . X . . .
    )");
    struct Case
    {
        int colour;
        SolverPoint point;
        bool legal;
        char reason;
    } const cases[] = {
        {1, Pt(2, 1), false, 'b'},   // occupied
        {-1, Pt(1, 5), false, 's'},  // no liberty and nothing taken
        {-1, Pt(1, 1), true, ' '},   // takes the black stone at (2, 1)
        {1, Pt(1, 1), true, ' '},    // joins a chain that keeps a liberty
        {1, Pt(3, 2), true, ' '},    // takes the white stone
        {-1, Pt(3, 2), true, ' '},   // joins a white chain with liberties to spare
        {1, Pt(0, 3), false, 'b'},   // border
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
        // Starting from '?' shows that the reason is written for legal moves too, where a blank is
        // expected.
        char reason = '?';
        EXPECT_EQ(IsLegalSolverMove(c.colour, c.point.x, c.point.y, p, reason), c.legal);
        EXPECT_EQ(reason, c.reason);
    }
    // The point (0, 0) stands for a pass. It is legal although, as a coordinate, it lies off the
    // board.
    char reason = '?';
    EXPECT_TRUE(IsLegalSolverMoveWithKo(-1, 0, 0, p, reason));
    EXPECT_EQ(reason, ' ');
}

TEST(SolverPlay, LoadIgnoresOtherCellValuesAndAnEmptyBoardGivesTheTemplate)
{
    UseSolverSize(9);
    int16_t cells[kSolverCells];
    InitSolverBoard(cells);
    SolverPosition p{};
    LoadSolverPosition(cells, p);
    // Comparing whole positions checks the bookkeeping fields as well as the cells.
    EXPECT_TRUE(p == *SolverPositionTemplate);

    cells[SolverCell(3, 3)] = 2;
    cells[SolverCell(4, 4)] = 5;
    cells[SolverCell(5, 5)] = -1;
    // Loading again into the same position must leave nothing behind from the first load. The
    // values 2 and 5 come out as empty points, while -1 stays a white stone.
    LoadSolverPosition(cells, p);
    EXPECT_EQ(p.cells[SolverCell(3, 3)], 0);
    EXPECT_EQ(p.cells[SolverCell(4, 4)], 0);
    EXPECT_EQ(p.cells[SolverCell(5, 5)], -1);
    ExpectConsistent(p);
}

TEST(SolverPlay, BadPointsAndExhaustedChainIdsFailWithoutChange)
{
    SolverPosition p = LoadDiagram(R"(
        . X . . .
        . . . . .
        . . . . .
        . . . . .
        . . . . .
    )");
    // Clears reports left from earlier, so that the counts below belong to the failures provoked
    // here.
    TakeFailureReports();
    SolverMoveEffects e;
    SolverPosition before = p;
    EXPECT_FALSE(PlaySolverStone(-1, 2, 1, p, 0, e));  // occupied
    EXPECT_FALSE(PlaySolverStone(-1, 6, 1, p, 0, e));  // border
    EXPECT_FALSE(PlaySolverStone(-1, 30, 1, p, 0, e)); // outside the board array
    EXPECT_TRUE(p == before);
    EXPECT_GE(TakeFailureReports(), 1);

    // Every id taken: a stone that needs a new chain cannot be played, one that joins can.
    for (int id = 1; id <= kSolverMaxChainId; ++id)
        if (p.chainStones[id] == 0)
            p.chainStones[id] = 1;
    // With every id in use and the next fresh id past the maximum, neither reuse nor a new number
    // can supply an id.
    p.nextChainId = kSolverMaxChainId + 1;
    before = p;
    // No black stone is next to (5, 5), so this play needs a new id and must fail before it
    // changes anything. The play at (3, 1) touches (2, 1) and takes over that chain's id.
    EXPECT_FALSE(PlaySolverStone(1, 5, 5, p, 0, e));
    EXPECT_TRUE(p == before);
    EXPECT_TRUE(PlaySolverStone(1, 3, 1, p, 0, e));
    EXPECT_EQ(p.chainOf[SolverCell(3, 1)], p.chainOf[SolverCell(2, 1)]);
    // Only the refused play at (5, 5) reports a failure; the joining play adds none.
    EXPECT_EQ(TakeFailureReports(), 1);

    // The logged form keeps its frame even when the play fails, so undo stays paired.
    SolverPosition logged = LoadDiagram("X . .\n. . .\n. . .");
    SolverPosition loggedBefore = logged;
    EXPECT_FALSE(PlaySolverStoneLogged(-1, 1, 1, logged, 0, e));
    // A caller may therefore call undo once for each logged play without looking at the result
    // first.
    EXPECT_NE(logged.undoStack, nullptr);
    UndoSolverMove(logged);
    EXPECT_TRUE(logged == loggedBefore);
    TakeFailureReports();
}

TEST(SolverPlay, UndoRestoresABigCaptureAndPasses)
{
    // Black at (7, 1) takes seven white stones: far more changes than one undo frame holds.
    SolverPosition p = LoadDiagram(R"(
        O O O O O O . 
        O X X X X X X
        X . . . . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
    )");
    // A ko balance other than zero lets the comparison after the undo notice if the field were
    // lost or reset.
    p.koBalance = 1;
    SolverPosition before = p;
    SolverMoveEffects e;
    ASSERT_TRUE(PlaySolverStoneLogged(1, 7, 1, p, 0, e));
    // The six stones on the first line and the one at (1, 2) form a single white chain whose last
    // liberty is (7, 1).
    EXPECT_EQ(e.capturedStones.count, 7);
    // Two black chains get liberties back: the second-line chain, which the new stone joins, and
    // the single stone at (1, 3).
    EXPECT_EQ(e.gainedChains.count, 2);
    // A chunk shows that the changes spilled out of the frame itself, so the undo below has to
    // replay both stores.
    ASSERT_NE(p.undoStack->newestChunk, nullptr);
    ExpectConsistent(p);
    UndoSolverMove(p);
    EXPECT_TRUE(p == before);

    // A pass without ko pushes an empty frame; a pass over a ko takes the ko away.
    ASSERT_TRUE(PlaySolverStoneLogged(1, 0, 0, p, 0, e));
    ASSERT_NE(p.undoStack, nullptr);
    EXPECT_EQ(p.undoStack->count, 0);
    UndoSolverMove(p);
    EXPECT_TRUE(p == before);

    SolverPosition ko = LoadDiagram(kKoShape);
    // This play is not logged, so the pass below pushes the only frame and the second undo finds
    // an empty stack.
    ASSERT_TRUE(PlaySolverStone(1, 3, 2, ko, 0, e));
    SolverPosition withKo = ko;
    ASSERT_TRUE(PlaySolverStoneLogged(-1, 0, 0, ko, 0, e));
    EXPECT_EQ(ko.koActive, 0);
    ExpectConsistent(ko);
    UndoSolverMove(ko);
    EXPECT_TRUE(ko == withKo);
    UndoSolverMove(ko);  // nothing left to take back
    EXPECT_TRUE(ko == withKo);
}

// Plays random games with logged moves, keeps a copy of the position before each move, then undoes
// them all and compares with the copies in reverse order. The counters at the end make the test
// fail if the games never reached captures or kos.
TEST(SolverPlay, RandomSequencesUndoEveryFieldBitForBit)
{
    int captures = 0, bigCaptures = 0, kos = 0, kosRetaken = 0;
    for (int size : {7, 9, 19})
    {
        UseSolverSize(size);
        // Seeding with the board size makes each run repeat the same games, so a failure can be
        // reproduced from the size and game number.
        RandomGenerator random(static_cast<uint32_t>(size));
        for (int game = 0; game < 12; ++game)
        {
            SCOPED_TRACE(testing::Message() << "size " << size << " game " << game);
            SolverPosition p{};
            int16_t cells[kSolverCells];
            InitSolverBoard(cells);
            LoadSolverPosition(cells, p);
            // Start values run from -2 to 2, so either colour may begin with retakes to spend, or
            // neither.
            p.koBalance = static_cast<int8_t>(random.RandomBelow(5) - 2);
            std::vector<SolverPosition> history;
            int colour = 1;
            for (int move = 0; move < size * size; ++move)
            {
                // These stay at the pass point unless a legal move is found below. A full board or
                // thirty misses thus gives a pass, not an illegal play.
                int x = 0, y = 0;
                char koReason;
                if (p.koActive && random.RandomBelow(2) == 0 && IsLegalSolverMoveWithKo(colour, p.koX, p.koY, p, koReason))
                {
                    x = p.koX;
                    y = p.koY;
                    // The same colour can move twice in a row, and filling its own ko is no
                    // retake, so only moves reported with 'k' are counted.
                    kosRetaken += koReason == 'k';
                }
                else if (random.RandomBelow(20) != 0)
                    for (int tries = 0; tries < 30; ++tries)
                    {
                        int tx = 1 + random.RandomBelow(size), ty = 1 + random.RandomBelow(size);
                        char reason;
                        if (IsLegalSolverMoveWithKo(colour, tx, ty, p, reason))
                        {
                            x = tx;
                            y = ty;
                            break;
                        }
                    }
                // The copy must be taken before the play, since it is what the matching undo has
                // to bring back.
                history.push_back(p);
                SolverMoveEffects e;
                ASSERT_TRUE(PlaySolverStoneLogged(colour, x, y, p, 0, e));
                captures += e.capturedStones.count > 0;
                bigCaptures += e.capturedStones.count >= 3;
                kos += p.koActive;
                // Black taking three stones adds 3, White taking three subtracts 3, and a pass
                // must leave the balance alone.
                ASSERT_EQ(p.captureBalance, history.back().captureBalance + (x == 0 ? 0 : e.capturedStones.count * colour));
                // A fatal failure inside the helper only returns from the helper, so this wrapper
                // is needed to end the test there.
                ASSERT_NO_FATAL_FAILURE(ExpectConsistent(p));
                // One time in eight the colour stays, which reaches positions that strict
                // alternation would not.
                if (random.RandomBelow(8) != 0)
                    colour = -colour;
            }
            while (!history.empty())
            {
                UndoSolverMove(p);
                ASSERT_TRUE(p == history.back()) << "after taking back move " << history.size();
                history.pop_back();
            }
            EXPECT_EQ(p.undoStack, nullptr);
        }
    }
    // The sequences did reach the cases that matter.
    EXPECT_GT(captures, 50);
    EXPECT_GT(bigCaptures, 5);
    EXPECT_GT(kos, 5);
    EXPECT_GT(kosRetaken, 0);
}

// Dropping frames gives up the chance to undo but leaves the stones where they are, unlike undoing
// the same moves.
TEST(SolverPlay, DropFramesKeepsThePositionAndEmptiesTheStack)
{
    SolverPosition p = LoadDiagram(kKoShape);
    SolverMoveEffects e;
    ASSERT_TRUE(PlaySolverStoneLogged(1, 4, 4, p, 0, e));
    // This is the frame of the first move. Dropping down to it removes the two frames above and
    // leaves that move undoable.
    SolverUndoFrame* keep = p.undoStack;
    ASSERT_TRUE(PlaySolverStoneLogged(-1, 4, 5, p, 0, e));
    ASSERT_TRUE(PlaySolverStoneLogged(1, 5, 4, p, 0, e));
    SolverPosition now = p;
    DropSolverUndoFrames(p, keep);
    EXPECT_EQ(p.undoStack, keep);
    // The copy still points to the old top frame, so the pointer is aligned before the remaining
    // fields are compared.
    now.undoStack = keep;
    EXPECT_TRUE(p == now);
    DropSolverUndoFrames(p, nullptr);
    EXPECT_EQ(p.undoStack, nullptr);
}

TEST(SolverPlay, LibertiesUpToALimit)
{
    SolverPosition p = LoadDiagram(R"(
        . . . . . . .
        . X X X X X .
        . . . . . . .
        . . . . . . .
        . . . . O . .
        . . . . O O .
        . . . . . . .
    )");
    SolverLibertyList libs;
    // The chain has twelve liberties: five above, five below and one at each end. The limit
    // therefore decides the count.
    ChainLibertiesUpTo(3, 2, 2, p, libs);
    EXPECT_EQ(libs.count, 3);
    ChainLibertiesUpTo(20, 2, 2, p, libs);  // at most 10 are collected
    EXPECT_EQ(libs.count, 10);
    // This white chain has seven liberties, fewer than the limit, so all of them are listed.
    ChainLibertiesUpTo(10, 5, 5, p, libs);
    EXPECT_EQ(libs.count, 7);
    for (int i = 1; i <= libs.count; ++i)
        EXPECT_EQ(p.cells[SolverCell(libs.points[i].x, libs.points[i].y)], 0);
    ChainLibertiesUpTo(4, 1, 1, p, libs);  // an empty point has no chain
    EXPECT_EQ(libs.count, 0);

    SolverPointList<> stones;
    // The count goes on past the ten that the list above can collect.
    EXPECT_EQ(CollectChainAndCountLiberties(2, 2, p, stones), 12);
    EXPECT_EQ(stones.count, 5);
}

TEST(SolverPlay, TrackedLibertiesFollowAnExtensionAndAMerge)
{
    SolverPosition p = LoadDiagram(R"(
        . . . . . . .
        . O . . . . .
        . . O O . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
    )");
    int t = p.chainOf[SolverCell(2, 2)];
    SolverTrackedLiberties libs;
    for (SolverPoint q : {Pt(2, 1), Pt(1, 2), Pt(3, 2), Pt(2, 3)})
        AppendPoint(libs, q);
    SolverMoveEffects e;
    SolverPosition before = p;

    // (3, 2) extends t and joins the bigger chain below: t's id survives.
    ASSERT_TRUE(PlayAndTrackLiberties(-1, 3, 2, p, true, e, t, libs));
    EXPECT_EQ(p.chainOf[SolverCell(4, 3)], t);
    // The four stones are (2, 2), (3, 2), (3, 3) and (4, 3). The tracked chain keeps its id
    // although the chain it joins is larger, so callers can go on using t.
    EXPECT_EQ(p.chainStones[t], 4);
    EXPECT_EQ(p.chainLiberties[t], e.mergedLiberties.count);
    // The tracked list need not be complete after a merge: the joined chain has eight liberties,
    // but four are expected here.
    EXPECT_EQ(libs.count, 4);
    EXPECT_FALSE(ListContainsPoint(libs, Pt(3, 2)));
    ExpectConsistent(p);
    UndoSolverMove(p);
    EXPECT_TRUE(p == before);

    // A capture next to t gives it the freed points.
    SolverPosition q = LoadDiagram(R"(
        . X O . .
        X O . . .
        . X . . .
        . . . . .
        . . . . .
    )");
    int tracked = q.chainOf[SolverCell(2, 1)];
    // The list starts empty on purpose. The empty point (1, 1) is also a liberty of this chain but
    // is not looked up; only the point freed by the capture is added.
    SolverTrackedLiberties known;
    ASSERT_TRUE(PlayAndTrackLiberties(1, 3, 2, q, false, e, tracked, known));
    EXPECT_EQ(e.capturedStones.count, 1);
    ASSERT_EQ(known.count, 1);
    EXPECT_EQ(known[1], Pt(2, 2));
}

// The trial object undoes its move when its scope ends, so trials must be nested and end in
// reverse order.
TEST(SolverPlay, TrialMoveTakesItselfBack)
{
    SolverPosition p = LoadDiagram(kKoShape);
    SolverPosition before = p;
    SolverMoveEffects e;
    {
        SolverTrialMove take(p, 1, 3, 2, e);
        EXPECT_TRUE(take.Played());
        EXPECT_EQ(e.capturedStones.count, 1);
        {
            SolverTrialMove occupied(p, -1, 3, 2, e);
            EXPECT_FALSE(occupied.Played());
        }
        // The refused inner trial has ended by now. It must have taken back only its own frame, or
        // the outer capture and its ko would be gone.
        EXPECT_EQ(p.koActive, 1);
    }
    EXPECT_TRUE(p == before);
    TakeFailureReports();
}
