// Candidate trials: the quick evaluation of a played move and the trial's verdicts.
#include "SolverTestUtil.h"

#include "engine/solver/SolverChains.h"
#include "engine/solver/SolverExpand.h"
#include "engine/solver/SolverHash.h"
#include "engine/solver/SolverMove.h"
#include "engine/solver/SolverTrialSupport.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

namespace {

constexpr int16_t kStartValue = 100;

// The straight three of the bottom left corner; White's chain is the target.
const char* kStraightThree = R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        X X X X X . . . .
        O O O O X . . . .
        . . . O X . . . .
        O O O O X . . . .)";

// A two-point eye in the corner: filling one point leaves the target in atari.
const char* kTwoPointEye = R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        X X X X . . . . .
        O O O X . . . . .
        . . O X . . . . .)";

// Black's chain of ten stones inside White's group, with two liberties on the right.
const char* kLongChainInside = R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        X X X X X X X X X
        O O O O O O O O O
        O X X X X X . O O
        O X X X X X . O O
        O O O O O O O O O
        . . . . . . . . .)";

// A move of side at move in the diagram, whose target chain is the one at target.
struct TrialMove
{
    const char* diagram;
    SolverPoint target;
    int side;
    SolverPoint move;
};

// The problem of a diagram as the solve entry prepares it, and the search's heuristics.
struct TrialSetUp
{
    PreparedProblem s;
    SolverHeuristics heuristics;
};

void SetUpTrial(TrialSetUp& t, const TrialMove& m)
{
    Prepare(t.s, m.diagram, {m.target});
    ASSERT_EQ(1u, t.s.status);
    SetSolverHeuristics(t.heuristics, 1);
}

struct Played : TrialSetUp
{
    std::unique_ptr<SolverPosition> after;
    SolverProblem next;
    SolverChainSet8 targetChains;
    SolverChainSet8 attackerChains;
};

// Sets the diagram up, optionally opens a ko at koPoint in the position before the move, and
// plays the move as the trial does.
void Play(Played& p, const TrialMove& m, SolverPoint koPoint = SolverPoint{})
{
    SetUpTrial(p, m);
    if (koPoint.x != 0)
    {
        p.s.position.koActive = 1;
        p.s.position.koX = koPoint.x;
        p.s.position.koY = koPoint.y;
    }
    uint8_t empty = 0;
    CollectNeighbourChains(p.s.problem.targetColour, m.move, p.s.position, empty, p.targetChains, p.attackerChains);
    p.after = std::make_unique<SolverPosition>(p.s.position);
    uint32_t status = 0;
    ExecuteSolverMove(m.side, m.move.x, m.move.y, p.s.position, *p.after, p.s.problem, p.next, p.s.walls, 1, status,
                      false, false);
}

int16_t QuickValue(Played& p, SolverPoint move, SolverExtensionTest extension = {})
{
    int16_t value = kStartValue;
    const SolverPlayedMove played{move, &p.targetChains, &p.attackerChains};
    const SolverPosition after = *p.after;
    QuickTrialVerdict(p.s.position, *p.after, p.next, played, p.heuristics, extension, value);
    ExpectSamePosition(after, *p.after);
    return value;
}

} // namespace

TEST(SolverQuickVerdict, MarksOnlyMovesThatCannotMatter)
{
    const SolverExtensionTest noSkip{false, 1, false};
    struct Case
    {
        const char* name;
        TrialMove at;
        SolverExtensionTest extension;
        int16_t expected;  // kStartValue: left alone; kLowered: lowered by word 70
    };
    constexpr int16_t kLowered = -1;
    const Case cases[] = {
        {"the eye-making point lengthens one chain: kept while the extension test is off",
         {kStraightThree, Pt(1, 7), -1, Pt(2, 8)}, SolverExtensionTest{}, kStartValue},
        {"the same move with the extension test on", {kStraightThree, Pt(1, 7), -1, Pt(2, 8)}, noSkip, -30020},
        {"filling a two-point eye puts the only target in atari", {kTwoPointEye, Pt(1, 8), -1, Pt(1, 9)},
         SolverExtensionTest{}, -30014},
        {"an attacker stone thrown into the eye space is only lowered", {kStraightThree, Pt(1, 7), 1, Pt(1, 8)},
         SolverExtensionTest{}, kLowered},
        {"a self-atari of eleven stones", {kLongChainInside, Pt(1, 5), 1, Pt(7, 6)}, SolverExtensionTest{}, -30016},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Played p;
        Play(p, c.at);
        const int16_t expected =
            c.expected == kLowered ? static_cast<int16_t>(kStartValue - p.heuristics.Word(70)) : c.expected;
        EXPECT_EQ(expected, QuickValue(p, c.at.move, c.extension));
    }
}

TEST(SolverQuickVerdict, AnOpenKoElsewhereLeavesTheSelfAtariAlone)
{
    // Without the ko the move is marked; with a ko open elsewhere the single inner chain keeps
    // the target side's move for the search.
    const TrialMove fill{kTwoPointEye, Pt(1, 8), -1, Pt(1, 9)};
    Played plain;
    Play(plain, fill);
    EXPECT_EQ(-30014, QuickValue(plain, fill.move));

    Played ko;
    Play(ko, fill, Pt(9, 1));
    EXPECT_EQ(kStartValue, QuickValue(ko, fill.move));
}

namespace {

struct TrialRun : TrialSetUp
{
    std::unique_ptr<SolverPlyStack> stack = std::make_unique<SolverPlyStack>();
    SolverCandidate candidate;
    uint8_t tag = 0;
    SolverTrial trial;
};

void RunTrial(TrialRun& r, const TrialMove& m)
{
    SetUpTrial(r, m);
    ResetSolverSearch();
    r.stack->SetRootProblem(r.s.problem);
    r.stack->Record(0).hashKey = r.s.position.hashKey;
    r.stack->Record(0).koPoint = SolverPass();
    r.candidate.value = kStartValue;
    r.trial.move = m.move;
    r.trial.parentMove = SolverPass();
    r.trial.side = m.side;
    r.trial.ply = 1;
    r.trial.candidate = &r.candidate;
    r.trial.tag = &r.tag;
    const SolverPosition before = r.s.position;
    SolverWallBoard* head = r.s.walls;
    TrySolverMove(r.trial, r.s.position, r.s.problem, r.stack->ProblemOf(1), r.s.walls, *r.stack, r.heuristics);
    ExpectSamePosition(before, r.s.position);
    EXPECT_EQ(head, r.s.walls);
}

} // namespace

TEST(SolverCandidateTrial, TheQuickEvaluationEndsSomeTrialsAndLeavesTheRestToTheSearch)
{
    struct Case
    {
        const char* name;
        TrialMove at;
        bool done;
        int16_t value;  // kStartValue: anything above the markers
    };
    const Case cases[] = {
        {"a self-atari of eleven stones is dropped", {kLongChainInside, Pt(1, 5), 1, Pt(7, 6)}, true, -30016},
        {"a move into the open eye space is searched", {kLongChainInside, Pt(1, 5), 1, Pt(5, 9)}, false, kStartValue},
        {"a stone thrown in is lowered and searched", {kStraightThree, Pt(1, 7), 1, Pt(1, 8)}, false, kStartValue},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TrialRun r;
        RunTrial(r, c.at);
        EXPECT_EQ(c.done, r.trial.done);
        if (c.value == kStartValue)
            EXPECT_GT(r.candidate.value, -30000);
        else
            EXPECT_EQ(c.value, r.candidate.value);
    }
}

namespace {

// White's reply at C8 splits the eye space into two eyes of two points: one living chain with
// four liberties. Black's last move was the far stone at G2.
const char* kTwoEyesOfTwo = R"(
        . . . . . . . . .
        . . . . . . X . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        X X X X X X X . .
        O O O O O O X . .
        . . O . . O X . .
        O O O O O O X . .)";

// The straight three after White's reply at B8: alive with two liberties.
const char* kStraightThreeLives = R"(
        . . . . . . . . .
        . . . . . . X . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        X X X X X . . . .
        O O O O X . . . .
        . O . O X . . . .
        O O O O X . . . .)";

struct Narrowed
{
    SolverPly parent;
    bool alive = false;
};

// Runs the life test on the diagram, White's reply already played, and narrows a parent list
// of moves, the last of them the attacker's move just refuted.
Narrowed Narrow(const char* diagram, SolverPoint target, SolverPoint reply, std::initializer_list<SolverPoint> moves)
{
    TrialSetUp t;
    SetUpTrial(t, TrialMove{diagram, target, -1, reply});
    PreparedProblem& s = t.s;
    Narrowed out;
    SolverLifeTest life(s.position, s.problem, s.problem.chainStatus, s.problem.attackerColour);
    out.alive = life.Run(s.problem.targets).result < 4;
    for (SolverPoint p : moves)
        out.parent.moves[++out.parent.count] = SolverMoveEntry{p, 0};
    out.parent.current = out.parent.count;
    out.parent.width = 20;
    NarrowParentMoves(SolverLivingReply{reply, &s.position, &s.problem, &s.problem, &life}, out.parent);
    return out;
}

std::vector<SolverPoint> Remaining(const SolverPly& parent)
{
    std::vector<SolverPoint> points;
    for (int i = 1; i <= parent.current; ++i)
        points.push_back(parent.moves[i].point);
    return points;
}

} // namespace

TEST(SolverParentNarrowing, OneLivingChainLeavesTheAttackerOnlyTheReplyPoint)
{
    const SolverPoint far = Pt(7, 2);
    const SolverPoint reply = Pt(3, 8);
    struct Case
    {
        const char* name;
        std::initializer_list<SolverPoint> moves;
        std::vector<SolverPoint> remaining;  // entries 1 to current, the refuted move last
    };
    const Case cases[] = {
        {"the reply point among the untried moves comes next",
         {Pt(8, 8), reply, Pt(9, 9), far},
         {reply, far}},
        {"the reply point already next", {reply, Pt(8, 8), far}, {reply, far}},
        {"no reply point left: nothing more to try", {Pt(8, 8), Pt(9, 9), far}, {far}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Narrowed n = Narrow(kTwoEyesOfTwo, Pt(1, 7), reply, c.moves);
        ASSERT_TRUE(n.alive);
        EXPECT_EQ(c.remaining, Remaining(n.parent));
        EXPECT_EQ(2, n.parent.count);
        EXPECT_EQ(2, n.parent.width);
    }
}

TEST(SolverParentNarrowing, ALifeWithTwoLibertiesKeepsOnlyTheMovesAtItsEyes)
{
    const SolverPoint far = Pt(7, 2);
    Narrowed n = Narrow(kStraightThreeLives, Pt(1, 7), Pt(2, 8),
                        {Pt(1, 8), Pt(8, 8), Pt(3, 8), Pt(9, 1), far});
    ASSERT_TRUE(n.alive);
    EXPECT_EQ((std::vector<SolverPoint>{Pt(1, 8), Pt(3, 8), far}), Remaining(n.parent));
    EXPECT_EQ(3, n.parent.count);
}

TEST(SolverCandidateTrial, AFinishedTrialLeavesItsProofInTheTableAndItsPositionInThePlyRecord)
{
    struct Case
    {
        const char* name;
        TrialMove at;
        int16_t value;    // 0: a value above the markers
        bool stored;      // the opponent's win is in the table
    };
    const Case cases[] = {
        {"the target can be taken at once", {kTwoPointEye, Pt(1, 8), -1, Pt(1, 9)}, -30030, true},
        {"a self-atari dropped without proof", {kLongChainInside, Pt(1, 5), 1, Pt(7, 6)}, -30016, false},
        {"the target side lives", {kStraightThree, Pt(1, 7), -1, Pt(2, 8)}, 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TrialRun r;
        // What an earlier move of the same ply left in the record.
        r.stack->Record(1).hashKey = 12345;
        r.stack->Record(1).storable = 0;
        RunTrial(r, c.at);
        ASSERT_TRUE(r.trial.done);
        SolverPosition after = r.s.position;
        after.undoStack = nullptr;
        PlaySolverStoneCounted(c.at.side, c.at.move.x, c.at.move.y, after);
        if (c.value != 0)
        {
            EXPECT_EQ(c.value, r.candidate.value);
        }
        SolverTableProbe hit;
        const bool found = ProbeSolverTable(-c.at.side, after.hashKey, after.koBalance, hit);
        EXPECT_EQ(c.stored, found && !hit.swapped);
        if (c.stored)
        {
            EXPECT_EQ(r.trial.kept, hit.move);
        }
        const SolverPly& record = r.stack->Record(1);
        EXPECT_EQ(1, record.storable);
        if (c.value == 0)
        {
            EXPECT_EQ(after.hashKey, record.hashKey) << "the search stores the node's result under this key";
        }
    }
}
