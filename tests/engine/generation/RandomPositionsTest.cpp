// Every operation of the generators asked at every point of random legal positions on every
// board size from 2 to 19, and the whole shape generation there, so that the sanitizer build
// finds any read of a point off the board; the operations must also leave the board as they
// found it.
#include <gtest/gtest.h>

#include <string>

#include "GenerationTestSupport.h"
#include "board/BoardContext.h"
#include "engine/generation/EvaluationDriver.h"
#include "engine/generation/LocalReply.h"
#include "engine/generation/ShapeChecks.h"
#include "engine/generation/ShapeGenerator.h"
#include "engine/generation/SharedGenerator.h"
#include "engine/tactics/MivoBoard.h"
#include "foundation/Random.h"

using namespace gentest;

namespace {

// Drives the generators over one random position for each board size and checks that the board
// comes out unchanged. For a size, the test sets the current board size, creates a context, fills
// its board with random moves and passes it to AskEverywhere, which evaluates, calls the point
// operations and runs the shape generation. Most answers are ignored, because the calls themselves
// are the test. The board size is shared state, so the teardown puts it back to 19 for the tests
// that follow.
class RandomPositionsTest : public ::testing::Test
{
protected:
    void SetUp() override { StartGenerationModules(); }
    void TearDown() override
    {
        SetCurrentBoardSize(19);
        DropReports();
    }
};

// Random legal moves of both colours until about a third of the board is covered.
void PlayRandomMoves(MivoBoard& board, RandomGenerator& random)
{
    const int n = board.Size();
    // Size 2 gives 4 / 3 + 1 = 2 stones and size 19 gives 361 / 3 + 1 = 121.
    const int wanted = n * n / 3 + 1;
    // The limit on tries guarantees an end: occupied or illegal points use up a try, and captures
    // can lower the stone count again. Size 2 gets at most 80 tries.
    for (int tries = 0; tries < 20 * n * n && board.StoneCount(BLACK) + board.StoneCount(WHITE) < wanted; ++tries)
    {
        const int p = MakePoint(random.RandomBelow(n) + 1, random.RandomBelow(n) + 1);
        board.Play(p, board.GetToPlay());
    }
}

void AskEverywhere(PlayerContext& context)
{
    MivoBoard& board = context.Board();
    // Move number and hash are taken before the first operation and compared at the very end, so a
    // trial move that is not undone shows up whichever call made it.
    const int moves = board.MoveNumber();
    const HashCode hash = board.GetHashCode();
    // Evaluated before the generators are built, so that the operations on groups have groups to
    // work on.
    context.EvaluateForSearch(20, 2, 0);
    MoveList list;
    PointSet focus;
    focus.Add(MakePoint(1, 1));
    SharedGenerator generator(context, board.GetToPlay(), list, PointSet(), true, 0.5, focus, false);
    const int colour = board.GetToPlay();
    // The steps to the eight neighbours of a point, where 20 is one row and 1 one column. At the
    // edge the sum p + step can leave the board, which is the case to be exercised.
    const int steps[] = {-21, -20, -19, -1, 1, 19, 20, 21};
    for (int p = 1; p <= MAX_POINT; ++p)
    {
        if (!board.IsOnBoard(p))
            continue;
        const MoveReason reason(motive::Dame, p);
        generator.AddMoveChecked(p, 1.0, reason, nullptr, 1.0, true);
        generator.AddShapedMove(p, 1.0, reason);
        generator.AddMoveIfLegal(MakeMove(p, colour), 1.0, reason);
        IsEmptyTriangleMove(board, colour, p);
        IsBambooInsteadMove(board, colour, p);
        IsKoOnFirstLineMove(board, colour, p);
        generator.IsJumpBetter(p);
        generator.IsThreatBetter(p);
        generator.TouchesMarkedBlock(p);
        generator.IsUniformMarkArea(p);
        generator.IsMarkedGroupPoint(p);
        generator.IsSafeMove(MakeMove(p, colour));
        for (int d : {-20, -1, 1, 20})
        {
            generator.FindStoneAlongLine(p, d);
            // Only directions at right angles to d are used: for d = 1 these are -20 and 20, so
            // each point gets eight combinations.
            for (int s : {-20, -1, 1, 20})
                if (s != d && s != -d)
                    TestThirdLineShape(board, p, colour, d, s);
        }
        MoveDetail detail;
        generator.AddPointAreaToDetail(p, detail, false);
        generator.AddNearbyBlocksToDetail(p, detail);
        generator.AddWeakNeighboursToDetail(p, colour, detail, true);
        generator.AddGroupAtToDetail(p, detail, false);
        // The remainder varies the step from point to point without more random numbers: p = 45
        // gives index 5 and step 19 here, and (45 + 3) % 8 = 0 and step -21 on the next line.
        generator.AddGroupsOfTwoPointsToDetail(p, p + steps[p % 8], detail);
        generator.AddGroupReachAtToDetail(p, p + steps[(p + 3) % 8], detail);
        PointSet area;
        generator.NearbyTacticalArea(p, area);
        uint32_t reply = NO_MOVE;
        // These operations ask about the block at p, so they run only where a stone stands.
        if (board.IsOccupied(p))
        {
            const int owner = board.GetColour(p);
            generator.ThreatensBlock(MakeMove(p + steps[p % 8], colour), p);
            generator.AddBlockToDetail(p, detail, false);
            const uint32_t keys[2] = {MakeMove(p + steps[p % 8], BLACK), MakeMove(p + steps[(p + 5) % 8], WHITE)};
            generator.AddCaptureToDetail(p, keys, detail, false);
            FindLocalReply(board, reply, MakeMove(p, owner));
            context.BlockStatusCode(p);
        }
    }
    // The whole shape generation, and its point tests at every point with every step.
    MoveList shapes;
    ShapeGenerator shapeGenerator(context, colour, shapes, PointSet(), false, 1.0, PointSet(), false);
    // Level 1 includes the step for centre moves, which levels 2 and 3 leave out.
    shapeGenerator.GenAllMoves(1);
    for (int p = 1; p <= MAX_POINT; ++p)
    {
        if (!board.IsOnBoard(p))
            continue;
        shapeGenerator.IsOpenPoint(p);
        shapeGenerator.IsWideOpen(p);
        shapeGenerator.HasOneStoneNear(p);
        shapeGenerator.IsLoneContactPoint(p, colour);
        int owner = EMPTY;
        shapeGenerator.IsFrameworkPoint(p, owner);
        shapeGenerator.CanCutAt(p, colour);
        for (int d : {-20, -1, 1, 20})
            for (int t : {-20, -1, 1, 20})
                if (t != d && t != -d)
                    shapeGenerator.WallHeight(p, d, t);
    }
    context.LargestOpenFight(board, PointSet::AllPoints(board.Size()));
    context.MoveValueEstimate();
    context.HasUndecidedGroupOfSize(3);
    EXPECT_EQ(board.MoveNumber(), moves);
    EXPECT_TRUE(board.GetHashCode() == hash);
}

TEST_F(RandomPositionsTest, EveryOperationAtEveryPointOfEverySize)
{
    // The fixed seed makes a failure repeatable. One generator serves all sizes in turn, so the
    // position of a size depends on the sizes played before it; starting the loop at another size
    // gives other positions.
    RandomGenerator random(7);
    for (int n = 2; n <= 19; ++n)
    {
        SCOPED_TRACE("size " + std::to_string(n));
        // The size is set before the context is created, so that both agree while the board is
        // filled and asked.
        SetCurrentBoardSize(n);
        PlayerContext context(GameSettings(n, 0, 6.5, 0));
        PlayRandomMoves(context.Board(), random);
        AskEverywhere(context);
    }
}

} // namespace
