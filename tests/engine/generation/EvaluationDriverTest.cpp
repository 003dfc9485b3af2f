// The evaluation driver: the pre-pass's block flags and the urgent points as pictures, the
// tactics budgets of the group passes, and the same flags and points whether the task
// list's workers answer the questions or the calling thread does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoardSetUp.h"
#include "GenerationTestSupport.h"
#include "SgfPositions.h"
#include "engine/analysis/DirectTactics.h"
#include "engine/analysis/PositionEvaluator.h"
#include "engine/generation/EvaluationDriver.h"
#include "engine/tactics/BlockStatus.h"
#include "engine/tactics/MivoBoard.h"

using namespace gentest;

namespace {

class EvaluationDriverTest : public ::testing::Test
{
protected:
    void SetUp() override { StartGenerationModules(); }
    void TearDown() override
    {
        UseTacticsWorkers(0);
        DropReports();
    }
};

// A stone's pre-pass flags as a letter: s safe (none), c captured (0x6), u unsettled (0x3),
// k ko (0x403), b can be captured (0x203), ? anything else.
char FlagLetter(MivoBoard& board, int p)
{
    if (!board.IsOccupied(p))
        return board.GetStateBits(p, UrgentPointMark) ? '!' : '.';
    switch (board.BlockFlags(p) & PrePassFlag::All)
    {
    case 0:
        return 's';
    case 0x6:
        return 'c';
    case 0x3:
        return 'u';
    case 0x403:
        return 'k';
    case 0x203:
        return 'b';
    default:
        return '?';
    }
}

std::string FlagGrid(MivoBoard& board)
{
    return Grid(board.Size(), [&](int p) { return FlagLetter(board, p); });
}

// Black to play. In the corner White's stone at B2 is caught, Black's at B1 lives by a ko
// and White's at C1 is taken only if Black moves first; the stones in the middle stand.
const char* FIGHT = R"(
    . X O . . . . . .
    X O X . . . . . .
    X . X . . . . . .
    . X . . O . . . .
    . . . O X . . . .
    . . . . . . . . .
    . . . . . . . . .
    . . . . . . . . .
    . . . . . . . . .)";

// Black's corner stone G7 stands in atari and cannot run, but White's two stones above it
// are caught if Black moves first: the stone is part of a fight.
const char* CORNER_RACE = R"(
    . . . . . . .
    . . . . . . .
    . . . . . . .
    . . . . . . .
    . . . . . X O
    . . . . . . O
    . . . . . . X)";

struct PrePassCase
{
    const char* name;
    const char* diagram; // Black to play
    int settled;         // a stone whose block carries flag 0x80 before the pre-pass, or NO_MOVE
    const char* flags;   // the picture after the pre-pass
};

const PrePassCase PRE_PASS_CASES[] = {
    // White's B2 is captured beside Black's B1, which is open (in a ko) but a single stone:
    // B2 stays captured.
    {"each block's status", FIGHT, NO_MOVE, R"(
        . k b . . . . . .
        s c s . . . . . .
        s . s . . . . . .
        . s . . s . . . .
        . . . s s . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .)"},
    // A settled block is not examined and keeps none of the 11 flag bits.
    {"a settled block", FIGHT, Pt(2, 2), R"(
        . k b . . . . . .
        s s s . . . . . .
        s . s . . . . . .
        . s . . s . . . .
        . . . s s . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .)"},
    // The captured G7 beside White's open block of two stones becomes open itself (0x3).
    {"a captured block beside an open block of two stones", CORNER_RACE, NO_MOVE, R"(
        . . . . . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
        . . . . . s b
        . . . . . . b
        . . . . . . u)"},
    // With White's two stones settled there is no open neighbour: G7 stays captured.
    {"a captured block beside a settled block", CORNER_RACE, Pt(7, 5), R"(
        . . . . . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
        . . . . . s s
        . . . . . . s
        . . . . . . c)"},
};

// The same pictures whether the task list's workers answer the questions or the calling
// thread does.
TEST_F(EvaluationDriverTest, PrePassWritesEachBlocksStatusAsFlags)
{
    for (int workers : {0, 2})
        for (const PrePassCase& c : PRE_PASS_CASES)
        {
            SCOPED_TRACE(std::string(c.name) + ", workers " + std::to_string(workers));
            UseTacticsWorkers(workers);
            auto context = ContextOn(c.diagram);
            MivoBoard& board = context->Board();
            if (c.settled != NO_MOVE)
                board.SetBlockFlags(c.settled, PrePassFlag::Settled | PrePassFlag::Captured | PrePassFlag::Unsafe);
            TacticalPrePass(board, context->Evaluator(), 2);
            EXPECT_EQ(FlagGrid(board), CompactDiagram(c.flags));
        }
}

TEST_F(EvaluationDriverTest, EffortRisesForTheBlockOfTheLastMoveOnly)
{
    auto context = ContextOn(FIGHT, WHITE);
    MivoBoard& board = context->Board();
    ASSERT_TRUE(board.Play(Pt(8, 8), WHITE));
    EXPECT_EQ(CaptureEffortFor(board, 2, Pt(8, 8)), 3);
    EXPECT_EQ(CaptureEffortFor(board, 2, Pt(5, 5)), 2);
    EXPECT_EQ(CaptureEffortFor(board, 4, Pt(8, 8)), 4);
}

TEST_F(EvaluationDriverTest, SettledOrCapturedTargetsAreNotUrgent)
{
    auto context = ContextOn(FIGHT);
    MivoBoard& board = context->Board();
    for (int target : {Pt(2, 2), Pt(1, 2)})
    {
        EXPECT_FALSE(MarkUrgentTargets(board, context->Evaluator(), CellList(static_cast<uint32_t>(target)), 2,
                                       NO_MOVE, NO_MOVE, true));
    }
    EXPECT_EQ(board.PointsWithStateBits(UrgentPointMark).Count(), 0);
    EXPECT_EQ(board.BlockFlags(Pt(1, 2)) & PrePassFlag::All, 0u);
}

// Tactics that note the budgets they are given.
class BudgetRecorder : public DirectTactics
{
public:
    using DirectTactics::DirectTactics;
    void SetBudget(int32_t budget) override
    {
        budgets.push_back(budget);
        DirectTactics::SetBudget(budget);
    }
    std::vector<int32_t> budgets;
};

TEST_F(EvaluationDriverTest, TacticsTimeGivesTheBudgetsOfTheGroupPasses)
{
    const char* position = FIGHT;
    SetCurrentBoardSize(DiagramSize(position));
    MivoBoard board(GameSettings(DiagramSize(position), 0, 6.5, 0), true);
    SetUpDiagram(board, position);
    for (const auto& [time, first, second] : {std::tuple{20, 3, 1}, std::tuple{100, 12, 5}, std::tuple{0, 3, 1}})
    {
        BudgetRecorder tactics(board);
        PositionEvaluator evaluator(board, &tactics, AreaRegion());
        evaluator.SetAreaRegion(AreaRegion());
        GenerateCandidates(evaluator, time, 2, 0);
        EXPECT_EQ(tactics.budgets, (std::vector<int32_t>{first, second})) << "tactics time " << time;
    }
}

// Tactics whose first answer to every life question is not final, so that the group
// analysis waits for it; they note the budget of each wait.
class WaitRecorder : public DirectTactics
{
public:
    using DirectTactics::DirectTactics;
    int LifeStatus(LifeProblem& problem, bool post, int keyMoves[2], bool& notFinal) override
    {
        if (post)
        {
            keyMoves[0] = keyMoves[1] = NO_MOVE;
            notFinal = true;
            return 0;
        }
        return DirectTactics::LifeStatus(problem, post, keyMoves, notFinal);
    }
    void RunTasks(int mode, int32_t budget) override
    {
        waits.push_back(budget);
        DirectTactics::RunTasks(mode, budget);
    }
    std::vector<int32_t> waits;
};

// The group analysis waits for a life question with the budget the pipeline set for its
// pass, not with the budget its records were made with: a full-board search makes them with
// none, and a question would then get a millisecond.
TEST_F(EvaluationDriverTest, TheWaitForALifeQuestionGetsThePassesBudget)
{
    // White's corner group has a straight three: whoever moves first decides.
    const char* position = R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        X X X X X X . . .
        O O O O O X . . .
        . . . O X X . . .)";
    SetCurrentBoardSize(DiagramSize(position));
    MivoBoard board(GameSettings(DiagramSize(position), 0, 6.5, 0), true);
    SetUpDiagram(board, position);
    WaitRecorder tactics(board);
    PositionEvaluator evaluator(board, &tactics, AreaRegion());
    evaluator.SetAreaRegion(AreaRegion());
    GenerateCandidates(evaluator, 100, 2, 0);
    ASSERT_FALSE(tactics.waits.empty()) << "the position asks life questions";
    EXPECT_EQ(tactics.waits.front(), 12) << "the group building's budget, max(100 / 8, 3)";
    for (const int32_t wait : tactics.waits)
        EXPECT_TRUE(wait == 12 || wait == 5) << wait;
}

// Everything the driver writes: the flags of every stone, the urgent points with their
// target lists.
std::string DriverResult(MivoBoard& board)
{
    std::string out = FlagGrid(board);
    for (int p = 1; p <= MAX_POINT; ++p)
        if (board.IsOnBoard(p) && board.GetStateBits(p, UrgentPointMark))
        {
            out += "\n" + std::to_string(p) + ":";
            for (uint32_t t : board.PointList(p))
                out += " " + std::to_string(t);
        }
    return out;
}

TEST_F(EvaluationDriverTest, WorkersGiveTheSameFlagsAndUrgentPoints)
{
    const std::vector<SgfPosition> positions
        = ReadSgfPositions(std::string(MIVOREL_SOURCE_DIR "/tests/engine/tactics/data/gnugo-midgame.sgf"));
    ASSERT_GE(positions.size(), 3u);
    for (size_t g = 0; g < 3; ++g)
    {
        const SgfPosition& position = positions[g];
        std::string alone;
        for (int workers : {0, 1, 2, 4})
        {
            SCOPED_TRACE("game " + std::to_string(g + 1) + ", workers " + std::to_string(workers));
            UseTacticsWorkers(workers);
            SetCurrentBoardSize(position.size);
            PlayerContext context(GameSettings(position.size, 0, 6.5, 0));
            MivoBoard& board = context.Board();
            for (int colour : {BLACK, WHITE})
                for (int p : colour == BLACK ? position.black : position.white)
                    board.SetupStone(colour, p);
            board.SetToPlay(position.toPlay);
            context.EvaluateForSearch(40, 2, 0);
            const std::string result = DriverResult(board);
            if (workers == 0)
                alone = result;
            else
                EXPECT_EQ(result, alone);
        }
    }
}

} // namespace

namespace {

// White's stone at C1 is taken if Black moves first and saved if White does: Black to play,
// its capturing point D1 becomes urgent with the stone as its target, and the stone is
// flagged as an equally important target.
TEST_F(EvaluationDriverTest, OpenTargetsMarkTheKeyPointOfTheColourToPlay)
{
    auto context = ContextOn(FIGHT);
    MivoBoard& board = context->Board();
    const CellList target(static_cast<uint32_t>(Pt(3, 1)));
    EXPECT_TRUE(MarkUrgentTargets(board, context->Evaluator(), target, 2, NO_MOVE, NO_MOVE, true));
    EXPECT_EQ(Grid(board.Size(), [&](int p) { return board.GetStateBits(p, UrgentPointMark) ? '!' : '.'; }),
              CompactDiagram(R"(
        . . . ! . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .)"));
    EXPECT_TRUE(board.PointList(Pt(4, 1)) == target);
    EXPECT_EQ(board.BlockFlags(Pt(3, 1)) & PrePassFlag::All, PrePassFlag::WeakGroup | PrePassFlag::Unsafe);
    // With extra and at given, at is marked instead of the key point, extra follows the
    // targets in its list, and the targets are not flagged.
    auto other = ContextOn(FIGHT);
    MivoBoard& second = other->Board();
    EXPECT_TRUE(MarkUrgentTargets(second, other->Evaluator(), target, 2, Pt(5, 1), Pt(5, 2), true));
    EXPECT_TRUE(second.GetStateBits(Pt(5, 2), UrgentPointMark) && !second.GetStateBits(Pt(4, 1), UrgentPointMark));
    CellList withExtra(target);
    withExtra.Append(static_cast<uint32_t>(Pt(5, 1)));
    EXPECT_TRUE(second.PointList(Pt(5, 2)) == withExtra);
    EXPECT_EQ(second.BlockFlags(Pt(3, 1)) & PrePassFlag::All, 0u);
}

} // namespace
