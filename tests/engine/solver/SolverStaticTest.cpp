// The static tests: the attack test and the life test on corner and side shapes, agreement
// with GNU Go's dragon status, and the rules of the attack test's cascade.
#include "SolverTestUtil.h"

#include "GtpTestEngine.h"
#include "engine/solver/SolverLife.h"
#include "engine/solver/SolverRegion.h"
#include "engine/solver/SolverStatic.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// The tests read each value through one threshold: a result below 4 counts as life, 4 or more as
// death.
enum class Shape
{
    Alive,     // lives whoever moves
    Critical,  // lives with the defender to move, dies with the attacker to move
    Dead,      // dies whoever moves
};

// Points are 1-based, x from the left and y from the top row down, so target {1, 7} is the first
// cell of the seventh row.
struct ShapeFixture
{
    const char* name;
    const char* diagram;
    // Any stone of the wanted chain will do, since Prepare looks up the chain under it. In the
    // linked shapes this names just one of the white chains.
    SolverPoint target;
    Shape shape;
    SolverPoint killingMove;  // the attack test's first move with the attacker to move (pass: none)
};

// White defends in every fixture.
const ShapeFixture kShapes[] = {
    {"two eyes in the corner", R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        X X X X X X . . .
        O O O O O X . . .
        . O . O O X . . .
        O O O O O X . . .)", {1, 7}, Shape::Alive, {}},
    {"two eyes on the side", R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . X X X X X X X .
        . X O O O O O X .
        . X O . O . O X .
        . X O O O O O X .)", {3, 7}, Shape::Alive, {}},
    {"straight four", R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        X X X X X X . . .
        O O O O O X . . .
        . . . . O X . . .
        O O O O O X . . .)", {1, 7}, Shape::Alive, {}},
    {"three chains linked around their eyes", R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        X X X X X X . . .
        O O O O O X . . .
        . O . O . X . . .
        O . O O O X . . .
        . O . O . X . . .)", {1, 6}, Shape::Alive, {}},
    {"two chains sharing their eyes", R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        X X X X X X X . .
        O O O . O O X . .
        . O . O . O X . .
        O O O . O O X . .)", {1, 7}, Shape::Alive, {}},
    {"straight three", R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        X X X X X . . . .
        O O O O X . . . .
        . . . O X . . . .
        O O O O X . . . .)", {1, 7}, Shape::Critical, {2, 8}},
    {"straight three with the vital point taken", R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        X X X X X . . . .
        O O O O X . . . .
        . X . O X . . . .
        O O O O X . . . .)", {1, 7}, Shape::Dead, {}},
    {"two-point eye", R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        X X X X . . . . .
        O O O X . . . . .
        . . O X . . . . .)", {1, 8}, Shape::Dead, {}},
};

// Runs the attack test on a problem that Prepare has filled. The side is a stone colour, 1 for
// Black or -1 for White, and not a role, so callers take it from targetColour or attackerColour.
SolverStaticAttack Attack(PreparedProblem& s, int side, bool shortcut = false)
{
    return StaticAttackTest(side, s.problem, s.position, s.walls, 2, shortcut);
}

// Runs the life test on the prepared targets. The working set and the move list are scratch space
// and are dropped on return, so only the answer can be checked.
SolverLifeAnswer Life(PreparedProblem& s, int colourToMove)
{
    SolverChainSet<kSolverProblemSetCapacity> working;
    SolverPointList<10> moves;
    return RunSolverStaticLife(s.position, s.problem.targets, working, s.problem.chainStatus, colourToMove, s.problem,
                               moves);
}

} // namespace

// Runs both tests with either side to move on one prepared problem. The four calls share
// s.position, so each must put back what it tries or the next would judge a different board.
TEST(SolverStaticTests, JudgeCornerAndSideShapes)
{
    for (const ShapeFixture& f : kShapes)
    {
        SCOPED_TRACE(f.name);
        PreparedProblem s;
        Prepare(s, f.diagram, {f.target});
        // Stops the whole test here, because the answers below mean nothing for a problem that was
        // not prepared.
        ASSERT_EQ(1u, s.status);
        const int defender = s.problem.targetColour;
        const int attacker = s.problem.attackerColour;
        // Copied after Prepare, so the later comparison covers just the four test calls.
        const SolverPosition before = s.position;

        SolverLifeAnswer lifeDefender = Life(s, defender);
        SolverLifeAnswer lifeAttacker = Life(s, attacker);
        SolverStaticAttack attackDefender = Attack(s, defender);
        SolverStaticAttack attackAttacker = Attack(s, attacker);
        ExpectSamePosition(before, s.position);

        // The straight three shows the critical case: with White to move the life test stays below
        // 4, and with Black to move both tests give 4 or more.
        switch (f.shape)
        {
        case Shape::Alive:
            EXPECT_LT(lifeDefender.result, 4);
            EXPECT_LT(lifeAttacker.result, 4);
            EXPECT_LT(attackAttacker.result, 4);
            break;
        case Shape::Critical:
            EXPECT_LT(lifeDefender.result, 4);
            EXPECT_GE(lifeAttacker.result, 4);
            EXPECT_LT(attackDefender.result, 4);
            EXPECT_GE(attackAttacker.result, 4);
            break;
        case Shape::Dead:
            EXPECT_GE(lifeDefender.result, 4);
            EXPECT_GE(attackDefender.result, 4);
            EXPECT_GE(attackAttacker.result, 4);
            break;
        }
        // Move lists count from 1, so the first move is moves[1] and the count must be checked
        // before it is read. For the straight three it must be (2, 8), the middle of the eye cells
        // (1, 8) to (3, 8).
        if (!IsSolverPass(f.killingMove))
        {
            ASSERT_GE(attackAttacker.moves.count, 1);
            EXPECT_EQ(f.killingMove, attackAttacker.moves[1]);
        }
        // No fixture is decided by a ko, so a flag set here means that the attack test judged a ko
        // that the shape does not have.
        EXPECT_FALSE(attackAttacker.whiteKo || attackAttacker.blackKo);
    }
}

// Gives each diagram to both programs and compares GNU Go's word for the target with one built
// from our own two tests. It needs a running engine, so it ends early where none is available.
TEST(SolverStaticTests, AgreeWithGnuGoDragonStatus)
{
    GTP_ENGINE_OR_SKIP(GtpTestEngine::GnuGoPath);
    GtpTestEngine engine;
    ASSERT_TRUE(engine.Start());
    for (const ShapeFixture& f : kShapes)
    {
        SCOPED_TRACE(f.name);
        ASSERT_TRUE(LoadDiagramIntoGtp(engine, f.diagram));
        bool ok = false;
        std::string reply = engine.Send("dragon_status " + GtpVertex(f.target, 9), ok);
        ASSERT_TRUE(ok);
        // The reply starts with the status word. For a critical dragon the attacking point follows
        // as the second word, which is read further down.
        std::string status = GtpTestEngine::Words(reply).at(0);

        PreparedProblem s;
        Prepare(s, f.diagram, {f.target});
        bool livesDefenderFirst = Life(s, s.problem.targetColour).result < 4;
        bool diesAttackerFirst = Attack(s, s.problem.attackerColour).result >= 4;
        bool livesAttackerFirst = Life(s, s.problem.attackerColour).result < 4;
        // Life is taken from the life test and death from the attack test, since each proves only
        // its own side. "Alive" needs life even when the attacker starts; "critical" needs life
        // with the defender first and death with the attacker first. The straight three passes the
        // second condition. When the attacker moves first and neither test proves anything, the
        // word is "unknown", which fails against any firm status.
        std::string ours = !diesAttackerFirst && livesAttackerFirst ? "alive"
                           : livesDefenderFirst && diesAttackerFirst ? "critical"
                           : diesAttackerFirst                       ? "dead"
                                                                     : "unknown";
        EXPECT_EQ(status, ours);
        // For a shape that lives or dies by who moves, GNU Go's attacking point is ours.
        if (status == "critical" && !IsSolverPass(f.killingMove))
        {
            // Our point is turned into GTP form first: (2, 8) on a board of 9 becomes B2.
            EXPECT_EQ(GtpTestEngine::Words(reply).at(1), GtpVertex(f.killingMove, 9));
        }
    }
    engine.Stop();
}

// The rules of the attack test's cascade, each shown by one change to a prepared problem.
TEST(SolverStaticTests, AttackCascadeRules)
{
    // These are positions in kShapes: 5 is the straight three and 6 the same shape with the vital
    // point taken. A fixture inserted before them would put other diagrams under every rule, so
    // new ones belong at the end.
    const char* straightThree = kShapes[5].diagram;
    const char* nakade = kShapes[6].diagram;
    // One row of the table: a base shape, one change to it and the exact answer expected. Left
    // unchanged, the shape with the vital point taken is lost for White whoever moves, so a result
    // of 1 there comes from the change.
    struct Rule
    {
        const char* name;
        const char* diagram;
        int side;  // -1 the defender (White), 1 the attacker
        bool shortcut;
        // Applied after Prepare and before the attack test, so it overrides what Prepare worked
        // out and reaches one rule alone.
        std::function<void(PreparedProblem&)> change;
        int result;
        // Tells apart paths that end in the same result: both wall point rules give 1, but the tag
        // is 0 with the shortcut and 1 without it.
        int tag;
        bool whiteKo;
        bool blackKo;
    };
    const Rule rules[] = {
        {"a target on the wall counts as safe", nakade, 1, false,
         [](PreparedProblem& s) { s.problem.chainStatus[s.problem.targets.ids[1]] = kCoreWallChain; }, 1, 0, false,
         false},
        {"no inner chain is left", straightThree, -1, false, [](PreparedProblem& s) { s.problem.innerChains.Clear(); },
         10, 0, false, false},
        {"eight boundary cells are too many to kill", nakade, 1, false,
         [](PreparedProblem& s) { s.problem.outerPointCount = 8; }, 1, 0, false, false},
        {"with the shortcut, a wall point means life", nakade, 1, true,
         [](PreparedProblem& s) { AppendPoint(s.problem.wallPoints, Pt(5, 5)); }, 1, 0, false, false},
        {"without it, a wall point saves a lost group through a capture", nakade, 1, false,
         [](PreparedProblem& s) { AppendPoint(s.problem.wallPoints, Pt(5, 5)); }, 1, 1, false, false},
        {"boundary cells in two groups", nakade, 1, false,
         [](PreparedProblem& s)
         {
             // The cell (7, 2) lies far from the corner eye, so it cannot join the boundary cells
             // there. The count is raised with it to keep the area map and outerPointCount in
             // step.
             SetPackedCell(7, 2, s.problem.area, kAreaBoundary);
             ++s.problem.outerPointCount;
         },
         1, 0, false, false},
        {"a life chain beside a big inner chain", nakade, 1, false,
         [](PreparedProblem& s) { AddToByteSet(s.problem.lifeChains, s.problem.targets.ids[1], 15); }, 1, 0, false,
         false},
        {"the defender may retake a ko", nakade, -1, false,
         [](PreparedProblem& s)
         {
             // koBalance carries the sign of a colour. At -1 it favours White, the defender, and
             // the lost shape is no longer proved dead.
             s.position.koActive = 1;
             s.position.koBalance = -1;
         },
         1, 0, false, false},
        {"a ko the defender may not retake marks the attacker's ko", nakade, -1, false,
         [](PreparedProblem& s)
         {
             // Only the sign differs from the rule before: at 1 the result goes from 1 to 10 and
             // blackKo is set.
             s.position.koActive = 1;
             s.position.koBalance = 1;
         },
         10, 0, false, true},
        {"a ko does not matter with the attacker to move", nakade, 1, false,
         [](PreparedProblem& s)
         {
             // The same ko as in the rule before, but with the attacker to move the result stays
             // 10 and no flag is set.
             s.position.koActive = 1;
             s.position.koBalance = 1;
         },
         10, 0, false, false},
    };
    for (const Rule& rule : rules)
    {
        SCOPED_TRACE(rule.name);
        // Prepared afresh for each rule, so that one change cannot leak into the next.
        PreparedProblem s;
        Prepare(s, rule.diagram, {Pt(1, 7)});
        ASSERT_EQ(1u, s.status);
        rule.change(s);
        SolverStaticAttack a = Attack(s, rule.side, rule.shortcut);
        EXPECT_EQ(rule.result, a.result);
        EXPECT_EQ(rule.tag, a.tag);
        EXPECT_EQ(rule.whiteKo, a.whiteKo);
        EXPECT_EQ(rule.blackKo, a.blackKo);
    }
}

// Walks the three-cell eye of the straight three from its middle. The start comes first in the
// region, and the border holds each stone around it once: three above, three below and the one at
// (4, 8).
TEST(SolverStaticTests, CollectAreaRegionWalksOneArea)
{
    PreparedProblem s;
    Prepare(s, kShapes[5].diagram, {Pt(1, 7)});
    SolverPointList<> region;
    SolverPointList<120> border;
    CollectAreaRegion(s.problem.area, Pt(2, 8), region, border);
    ASSERT_EQ(3, region.count);
    EXPECT_EQ(Pt(2, 8), region[1]);
    EXPECT_EQ(Pt(2, 7), border[1]);  // the first cell met beside the start
    EXPECT_EQ(7, border.count);      // the stones around the eye
    // The lists still hold the eye from the first call, so a count of 0 also shows that old
    // contents are cleared.
    CollectAreaRegion(s.problem.area, Pt(5, 5), region, border);
    EXPECT_EQ(0, region.count);
}

TEST(SolverStaticTests, LifeTestEdgeCases)
{
    PreparedProblem s;
    Prepare(s, kShapes[0].diagram, {Pt(1, 7)});
    const SolverPosition before = s.position;
    SolverChainSet<kSolverProblemSetCapacity> working;
    SolverPointList<10> moves;
    SolverChainSet8 none;
    // With no target there is no life to prove, and the answer is 10 rather than a success by
    // default.
    EXPECT_EQ(10, RunSolverStaticLife(s.position, none, working, s.problem.chainStatus, -1, s.problem, moves).result);

    // A target in atari is dropped at once, and with it the whole answer.
    PreparedProblem atari;
    Prepare(atari, R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        X X X X X X . . .
        O O O O O X . . .
        . X X O O X . . .
        O O O O O X . . .)", {Pt(1, 7)});
    ASSERT_EQ(1u, atari.status);
    // White's one chain has (1, 8) as its last liberty. The result is exactly 4, the lowest value
    // that counts as not alive.
    SolverLifeAnswer dropped = Life(atari, -1);
    EXPECT_EQ(4, dropped.result);
    // This checks the first problem, s: the call with the empty target set must leave its position
    // as it was.
    ExpectSamePosition(before, s.position);
}

// The corner point of a square four touches no defender stone, so the eye-region play-out
// counts the region as too wide to judge: the attack test proves nothing (1) and leaves the
// shape to the search, which finds it dead with either side to move. The life test still
// sees no life in it.
TEST(SolverStaticTests, ASquareFourInTheCornerIsLeftToTheSearch)
{
    const char* squareFour = R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        X X X X . . . . .
        O O O X . . . . .
        . . O X . . . . .
        . . O X . . . . .)";
    PreparedProblem s;
    Prepare(s, squareFour, {Pt(1, 7)});
    ASSERT_EQ(1u, s.status);
    // A result of 1 is below the threshold of 4, so here it means "not proved dead" and not
    // "alive". The life test below gives 4 or more for the same shape.
    EXPECT_EQ(Attack(s, s.problem.attackerColour).result, 1);
    EXPECT_EQ(Attack(s, s.problem.targetColour).result, 1);
    EXPECT_GE(Life(s, s.problem.targetColour).result, 4);

    // The full solver starts from the raw cells and not from the prepared problem, so this also
    // covers its own preparation. The request is built anew for each side because targets are
    // appended to it.
    for (int side : {kSolverBlack, kSolverWhite})
    {
        SolverRequest request;
        SolverDiagram d = ParseSolverDiagram(squareFour);
        request.boardSize = d.size;
        std::copy(std::begin(d.cells), std::end(d.cells), request.cells);
        request.sideToMove = side;
        AppendPoint(request.targets, Pt(1, 7));
        SolverAnswer answer;
        EXPECT_TRUE(SolveWithSolver(request, answer)) << side;
        EXPECT_EQ(answer.result, 'd') << side;
    }
}
