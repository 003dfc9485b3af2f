// The main search through the solve entry: results, ko levels, first moves, play-outs, limits.
#include "SolverTestUtil.h"

#include "engine/solver/SolverHash.h"
#include "engine/solver/SolverPly.h"
#include "engine/solver/SolverSearch.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <string>

namespace {

SolverRequest MakeRequest(const char* diagram, int side, SolverPoint target)
{
    SolverDiagram d = ParseSolverDiagram(diagram);
    UseSolverSize(d.size);
    SolverRequest request;
    request.boardSize = d.size;
    std::copy(std::begin(d.cells), std::end(d.cells), request.cells);
    request.sideToMove = side;
    AppendPoint(request.targets, target);
    return request;
}

struct Shape
{
    const char* name;
    const char* diagram;
    SolverPoint target;
};

const Shape kShapes[] = {
    {"corner straight three", R"(
        . . . O X . . . .
        O O O O X . . . .
        X X X X X . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
    )", Pt(1, 2)},
    {"corner bent three", R"(
        . . O X . . . . .
        . O O X . . . . .
        O O X X . . . . .
        X X X . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
    )", Pt(1, 3)},
    {"corner straight four", R"(
        . . . . O X . . .
        O O O O O X . . .
        X X X X X X . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
    )", Pt(1, 2)},
    {"corner square four", R"(
        . . O X . . . . .
        . . O X . . . . .
        O O O X . . . . .
        X X X X . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
    )", Pt(1, 3)},
    {"corner bulky five", R"(
        . . . O X . . . .
        . . O O X . . . .
        O O O X X . . . .
        X X X X . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
    )", Pt(1, 3)},
    {"side pyramid four", R"(
        . X O . . . O X .
        . X O O . O O X .
        . X X O O O X X .
        . . X X X X X . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
    )", Pt(3, 1)},
    {"side straight three", R"(
        . X O . . . O X .
        . X O O O O O X .
        . X X X X X X X .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
    )", Pt(3, 1)},
    {"side straight four", R"(
        X O . . . . O X .
        X O O O O O O X .
        X X X X X X X X .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
    )", Pt(2, 1)},
    {"corner two eyes", R"(
        . O . O X . . . .
        O O O O X . . . .
        X X X X X . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
    )", Pt(1, 2)},
    {"corner two-point eye", R"(
        . . O X . . . . .
        O O O X . . . . .
        X X X X . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
    )", Pt(1, 2)},
    {"corner rabbity six", R"(
        . . . . O X . . .
        . . . O O X . . .
        O O O O X X . . .
        X X X X X . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
    )", Pt(1, 3)},
    // Two kos at once: Black's A9 takes the one of B9, White's D9 the one of E9.
    {"corner double ko", R"(
        . O X . X O X . .
        O X . X O O X . .
        O O O O O X X . .
        X X X X X X . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
    )", Pt(1, 3)},
    {"corner five in a row", R"(
        . . . . . O X . .
        O O O O O O X . .
        X X X X X X X . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
    )", Pt(1, 2)},
};

const Shape& ShapeNamed(const char* name)
{
    for (const Shape& shape : kShapes)
        if (std::string(shape.name) == name)
            return shape;
    throw std::runtime_error(name);
}

// Asks to stop from its n-th question on.
class StopAfter : public SolverStop
{
public:
    explicit StopAfter(int n) : m_left(n) {}
    bool ShouldStop() override
    {
        ++asked;
        return --m_left <= 0;
    }
    int asked = 0;

private:
    int m_left;
};

struct DirectSolve
{
    SolverOutcome outcome;
    int16_t status = 0;
    uint32_t nodes = 0;
    uint32_t timeUsed = 0;
};

// Runs the search itself on a prepared problem and checks that it leaves the position and the
// wall list as it found them.
DirectSolve SolveDirectly(const Shape& shape, int side, SolverLimits limits, SolverStop* stop = nullptr)
{
    PreparedProblem s;
    Prepare(s, shape.diagram, {shape.target});
    EXPECT_TRUE(s.status == 1 || s.status == 2) << shape.name;
    ResetSolverSearch();
    SolverHeuristics heuristics;
    SetSolverHeuristics(heuristics, 1);
    const SolverPosition before = s.position;
    SolverWallBoard* head = s.walls;
    DirectSolve out;
    SolveLifeAndDeath(static_cast<int16_t>(side), s.position, s.problem, s.walls, heuristics, out.outcome, limits,
                      out.timeUsed, out.status, stop, out.nodes);
    ExpectSamePosition(before, s.position);
    EXPECT_EQ(s.walls, head);
    return out;
}

std::string Line(const SolverAnswer& answer)
{
    std::string text;
    for (int i = 1; i <= answer.moves.count; ++i)
        text += "(" + std::to_string(answer.moves[i].x) + "," + std::to_string(answer.moves[i].y) + ")";
    return text;
}

// A White group, the side to move first and the answer that would be wrong.
struct GroupFate
{
    const char* name;
    const char* board;
    SolverPoint target;
    int side;
    char wrong;
};

// Black kills each group by playing first, and White first lives where the wrong answer is
// 'd' (GNU Go's owl reading agrees).
const GroupFate kGroupFates[] = {
    // Black kills with H18.
    {"first-line group, wall short of the edge", R"(
        O O O O O O O X . . . . . . . . . . .
        O . X X X X . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        X . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
    )", Pt(1, 1), 1, 'l'},
    // Black kills with B19 on the first line.
    {"corner group, first-line kill", R"(
        . . . O X . . . . . . . . . . . . . .
        . . O O . . . . . . . . . . . . . . .
        O O O X . . X . . . . . . . . . . . .
        . X . . . . . . . . . . . . . . . . .
        X . . . . . . . . . . . . . . . . . .
        . . . X . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
    )", Pt(1, 3), 1, 'l'},
    // The gap at D7 is White's way out; Black closes it.
    {"corner group with a gap in the wall", R"(
        . . O X . . . X .
        . . O X . . . . .
        O O O . . . . . .
        X X X . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
    )", Pt(1, 3), 1, 'l'},
    // White first runs out through the one-point gap at C7 (GNU Go defends there).
    {"corner group, White first through a gap in the wall", R"(
        . . O O X . . . .
        O O O O X . . . .
        X X . X . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
    )", Pt(1, 2), -1, 'd'},
    // The same group mirrored along the diagonal: the gap at C7 opens sideways.
    {"corner group, White first through a gap in the wall, mirrored", R"(
        . O X . . . . . .
        . O X . . . . . .
        O O . . . . . . .
        O O X . . . . . .
        X X . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
    )", Pt(2, 1), -1, 'd'},
    // White first lives (GNU Go defends at C17).
    {"corner group, White first", R"(
        . O O . X . . . . . . . . . . . . . .
        O O X . . . . . . . . . . . . . . . .
        X X . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
    )", Pt(1, 2), -1, 'd'},
};

} // namespace

TEST(SolverSearch, ShapesGetTheirResultAndFirstMove)
{
    struct Case
    {
        const char* shape;
        int side;
        char result;
        SolverPoint first;  // the pass point: the side to move needs no move
    };
    const Case cases[] = {
        {"corner straight three", 1, 'd', Pt(2, 1)}, {"corner straight three", -1, 'l', Pt(2, 1)},
        {"corner bent three", 1, 'd', Pt(1, 1)},     {"corner bent three", -1, 'l', Pt(1, 1)},
        {"corner bulky five", 1, 'd', Pt(2, 1)},     {"corner bulky five", -1, 'l', Pt(2, 1)},
        {"side pyramid four", 1, 'd', Pt(5, 1)},     {"side pyramid four", -1, 'l', Pt(5, 1)},
        {"corner two eyes", -1, 'l', Pt(0, 0)},      {"corner square four", 1, 'd', Pt(1, 1)},
    };
    for (const Case& c : cases)
    {
        const Shape& shape = ShapeNamed(c.shape);
        SolverAnswer answer;
        EXPECT_TRUE(SolveWithSolver(MakeRequest(shape.diagram, c.side, shape.target), answer)) << c.shape;
        EXPECT_EQ(answer.result, c.result) << c.shape << " " << c.side;
        EXPECT_EQ(answer.koLevel, 0) << c.shape;
        ASSERT_GE(answer.moves.count, 1) << c.shape;
        EXPECT_EQ(answer.moves[1], c.first) << c.shape << " " << c.side << " " << Line(answer);
        EXPECT_LE(answer.moves.count, kSolverOutcomeMoves);
    }
}

TEST(SolverSearch, ANodeLimitOrAStopRequestEndsTheSolveWithStatus2AndNothingChanged)
{
    const Shape& shape = ShapeNamed("corner rabbity six");
    SolverLimits unlimited;
    DirectSolve full = SolveDirectly(shape, 1, unlimited);
    ASSERT_LT(full.status, 2);
    ASSERT_GT(full.nodes, 12u);

    SolverLimits nodeLimited;
    nodeLimited.nodeLimit = 6;
    DirectSolve cut = SolveDirectly(shape, 1, nodeLimited);
    EXPECT_EQ(cut.status, 2);
    EXPECT_EQ(cut.outcome.status, 2);
    EXPECT_LE(cut.nodes, 7u);  // the limit, then the pass end

    // A stop request reaches node-limited solves as well.
    StopAfter stop(3);
    nodeLimited.nodeLimit = 1000000;
    DirectSolve stopped = SolveDirectly(shape, 1, nodeLimited, &stop);
    EXPECT_EQ(stopped.status, 2);
    EXPECT_EQ(stop.asked, 3);

    // A status of 1000 given by the caller stays.
    PreparedProblem s;
    Prepare(s, shape.diagram, {shape.target});
    SolverHeuristics heuristics;
    SetSolverHeuristics(heuristics, 1);
    SolverOutcome outcome;
    uint32_t timeUsed = 0;
    uint32_t nodes = 0;
    int16_t status = 1000;
    SolveLifeAndDeath(1, s.position, s.problem, s.walls, heuristics, outcome, nodeLimited, timeUsed, status, nullptr,
                      nodes);
    EXPECT_EQ(status, 1000);
}

// A search cut by the depth limit reads fewer nodes, says where it was cut, and its result is
// no proof: the entry leaves the answer open.
TEST(SolverSearch, TheDepthLimitCutsTheSearchAndLeavesTheAnswerOpen)
{
    const Shape& shape = ShapeNamed("corner bulky five");
    SolverLimits unlimited;
    DirectSolve full = SolveDirectly(shape, 1, unlimited);
    ASSERT_LT(full.status, 2);
    ASSERT_EQ(full.outcome.depthBound, -1);

    SolverLimits shallow;
    shallow.depthLimit = 2;
    DirectSolve cut = SolveDirectly(shape, 1, shallow);
    EXPECT_EQ(cut.outcome.depthBound, 2);
    EXPECT_LT(cut.nodes, full.nodes);

    SolverRequest request = MakeRequest(shape.diagram, 1, shape.target);
    SolverAnswer answer;
    ASSERT_TRUE(SolveWithSolver(request, answer));
    EXPECT_EQ(answer.result, 'd');
    request.depthLimit = 2;
    EXPECT_FALSE(SolveWithSolver(request, answer));
    EXPECT_FALSE(answer.decided);
}

// A node-limited solve that decides with its last node plays no nested solve in its line: the
// line ends where the nodes run out, as a timed solve's line ends where its time does.
TEST(SolverSearch, ThePlayOutOfANodeLimitedSolveStaysWithinTheLimit)
{
    int linesCut = 0;
    for (const Shape& shape : kShapes)
        for (int side : {1, -1})
        {
            SCOPED_TRACE(std::string(shape.name) + (side == 1 ? " black" : " white"));
            SolverLimits searchOnly;
            searchOnly.noAlternatives = 1;
            const DirectSolve search = SolveDirectly(shape, side, searchOnly);
            ASSERT_LT(search.status, 2);
            SolverLimits limits;
            limits.nodeLimit = search.nodes;
            const DirectSolve full = SolveDirectly(shape, side, limits);
            EXPECT_EQ(full.status, search.status);
            EXPECT_EQ(full.outcome.result, search.outcome.result);
            EXPECT_EQ(full.nodes, search.nodes);

            if (SolveDirectly(shape, side, SolverLimits{}).nodes > search.nodes)
                ++linesCut;
        }
    // Without a limit some of the lines run nested solves.
    EXPECT_GT(linesCut, 2);
}

namespace {

// The solver's clock as a test moves it: by hand, and by readStep at every reading.
std::atomic<uint32_t> g_manualMs{0};
std::atomic<uint32_t> g_readStep{0};
uint32_t ManualSolverClock() { return g_manualMs.fetch_add(g_readStep.load()); }

struct ManualSolverClockInUse
{
    ManualSolverClockInUse() { SetSolverClockSource(&ManualSolverClock); }
    ~ManualSolverClockInUse()
    {
        SetSolverClockSource(nullptr);
        g_readStep = 0;
    }
};

// Never asks to stop; every question moves the solver's clock on by step milliseconds. The
// stop object is asked right after the clock at each limit check, so each check sees the
// time that the previous one left.
class ClockMover : public SolverStop
{
public:
    explicit ClockMover(uint32_t step) : m_step(step) {}
    bool ShouldStop() override
    {
        ++asked;
        g_manualMs += m_step;
        return false;
    }
    int asked = 0;

private:
    uint32_t m_step;
};

} // namespace

TEST(SolverSearch, TheTimeLimitEndsTheSolveWithStatus2AndNothingChanged)
{
    const Shape& shape = ShapeNamed("corner rabbity six");
    ManualSolverClockInUse manual;

    // Time equal to the limit goes on; one check later it is over: the first check sees 0 ms,
    // the second 1000, the third 2000.
    SolverLimits limits;
    limits.timeLimit = 1000;
    ClockMover mover(1000);
    DirectSolve cut = SolveDirectly(shape, 1, limits, &mover);
    EXPECT_EQ(cut.status, 2);
    EXPECT_EQ(cut.outcome.status, 2);
    EXPECT_EQ(mover.asked, 2);
    EXPECT_EQ(cut.timeUsed, 2000u);

    // Through the entry: a limit already passed at the first check (the clock moves 50 ms
    // at every reading) gives no answer and never gets to ask the stop object.
    ClockMover asked(0);
    SolverRequest request = MakeRequest(shape.diagram, 1, shape.target);
    request.timeLimitMs = 40;
    request.stop = &asked;
    g_readStep = 50;
    SolverAnswer answer;
    EXPECT_FALSE(SolveWithSolver(request, answer));
    EXPECT_EQ(answer.status, 2);
    EXPECT_EQ(asked.asked, 0);
    EXPECT_EQ(answer.moves.count, 0);

    // The next solve, with time to spare, is decided as before.
    g_readStep = 0;
    request.timeLimitMs = 0;  // the default minute
    ASSERT_TRUE(SolveWithSolver(request, answer));
    EXPECT_EQ(answer.result, 'l');
    EXPECT_EQ(answer.koLevel, 1);
}

TEST(SolverSearch, ACancelledEntrySolveReleasesTheSolverAndTheNextSolveIsUnaffected)
{
    const Shape& shape = ShapeNamed("corner rabbity six");
    SolverAnswer first;
    ASSERT_TRUE(SolveWithSolver(MakeRequest(shape.diagram, 1, shape.target), first));

    StopAfter stop(1);
    SolverRequest cancelled = MakeRequest(shape.diagram, 1, shape.target);
    cancelled.stop = &stop;
    cancelled.nodeLimit = 100000;
    SolverAnswer answer;
    EXPECT_FALSE(SolveWithSolver(cancelled, answer));
    EXPECT_EQ(answer.status, 2);
    EXPECT_GE(stop.asked, 1);

    // Other problems in between leave nothing behind: the same problem gives the same answer.
    for (const Shape& other : kShapes)
    {
        SolverAnswer ignored;
        SolveWithSolver(MakeRequest(other.diagram, -1, other.target), ignored);
    }
    SolverAnswer again;
    ASSERT_TRUE(SolveWithSolver(MakeRequest(shape.diagram, 1, shape.target), again));
    EXPECT_EQ(again.result, first.result);
    EXPECT_EQ(again.koLevel, first.koLevel);
    EXPECT_EQ(Line(again), Line(first));
    EXPECT_EQ(again.nodes, first.nodes);
    EXPECT_EQ(again.evaluations, first.evaluations);
}

// In the double ko each side always has a ko to take back, so Black's attack runs into the same
// position again with the ko balance moved. The repetition re-solves search once more with that
// cycle judged the other way: the life rests on the ko cycle, on no plain cycle, and the
// answer itself is the first search's.
TEST(SolverSearch, TheRepetitionReSolvesTellWhetherTheAnswerRestsOnACycle)
{
    struct Case
    {
        const char* shape;
        int side;
        uint8_t dependsOnKoCycle;
    };
    const Case cases[] = {
        {"corner double ko", 1, 1},
        {"corner double ko", -1, 0},
        {"corner straight three", 1, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.shape) + (c.side == 1 ? ", Black" : ", White"));
        const Shape& shape = ShapeNamed(c.shape);
        SolverLimits plain;
        const DirectSolve first = SolveDirectly(shape, c.side, plain);
        ASSERT_EQ(first.status, 0);
        EXPECT_EQ(first.outcome.koCycleDone, 0);
        EXPECT_EQ(first.outcome.plainCycleDone, 0);

        SolverLimits checked;
        checked.repetitionCheck = 1;
        const DirectSolve again = SolveDirectly(shape, c.side, checked);
        EXPECT_EQ(again.status, 0);
        EXPECT_EQ(again.outcome.result, first.outcome.result);
        EXPECT_EQ(again.outcome.koLevel, first.outcome.koLevel);
        ASSERT_EQ(again.outcome.moveCount, first.outcome.moveCount);
        for (int i = 0; i < first.outcome.moveCount; ++i)
            EXPECT_EQ(again.outcome.moves[i], first.outcome.moves[i]) << i;
        EXPECT_EQ(again.outcome.koCycleDone, 1);
        EXPECT_EQ(again.outcome.dependsOnKoCycle, c.dependsOnKoCycle);
        EXPECT_EQ(again.outcome.plainCycleDone, 1);
        EXPECT_EQ(again.outcome.dependsOnPlainCycle, 0);
        if (c.dependsOnKoCycle)
        {
            EXPECT_GT(again.nodes, first.nodes) << "the re-solve searched";
        }
    }
    EXPECT_EQ(SolveDirectly(ShapeNamed("corner double ko"), 1, SolverLimits{}).outcome.result, 'l');
}

TEST(SolverSearch, TheOutcomeKeepsTheFarthestTurnOfTheKoSummary)
{
    SolverMoveEntry rootMoves[kSolverMoveEntries];
    rootMoves[1].point = Pt(3, 1);
    rootMoves[2].point = Pt(2, 1);
    rootMoves[3].point = Pt(1, 1);

    // The targets live without threats and die after two White threats; the -1 entry equals
    // the 0 entry and stays.
    SolverKoSummary summary;
    summary.Result(0) = 1;
    summary.Result(-1) = 1;
    summary.Result(-2) = 4;
    std::fill(std::begin(summary.depthBounds), std::end(summary.depthBounds), 255);
    summary.DepthBound(-2) = 30;
    SolverOutcome outcome;
    outcome.moveCount = 1;
    outcome.moves[0] = Pt(2, 1);
    FillSolverOutcome(summary, rootMoves, 3, outcome, -1, -1, 0);
    EXPECT_EQ(outcome.result, 'l');
    EXPECT_EQ(outcome.rootWins, 1);
    EXPECT_EQ(outcome.koLevel, 2);
    EXPECT_EQ(outcome.koResult, 'd');
    EXPECT_EQ(outcome.depthBound, 30);
    EXPECT_EQ(outcome.moveRank, 2);
    EXPECT_EQ(outcome.nodeRatio, 0.0);

    // No ko: the level stays 0 and the ko letter untouched; a pass is not a root move.
    SolverKoSummary plain;
    plain.Result(0) = 4;
    plain.DepthBound(0) = 255;
    SolverOutcome killed;
    killed.moveCount = 1;
    killed.moves[0] = SolverPass();
    killed.leafTotal = 4;
    FillSolverOutcome(plain, rootMoves, 3, killed, 1, -1, 10);
    EXPECT_EQ(killed.result, 'd');
    EXPECT_EQ(killed.rootWins, 1);
    EXPECT_EQ(killed.koLevel, 0);
    EXPECT_EQ(killed.koResult, '?');
    EXPECT_EQ(killed.depthBound, -1);
    EXPECT_EQ(killed.moveRank, 4);
    EXPECT_DOUBLE_EQ(killed.nodeRatio, 150.0);

    EXPECT_TRUE(SameKoOutcomes(summary, summary));
    EXPECT_FALSE(SameKoOutcomes(summary, plain));
}

// The solver may leave these groups open, but never answers against their fate. Each wrong
// answer here once rested on a move the search could not read (a target stone played on the
// wall, counted as joining it), on a target chain that the set-up left outside the wall,
// counted as living without a search, or on a one-point gap in the wall taken as closed.
TEST(SolverSearch, NoAnswerGoesAgainstTheGroupsFate)
{
    for (const GroupFate& g : kGroupFates)
        for (uint32_t nodeLimit : {20000u, 50u, 2u})
        {
            SolverRequest request = MakeRequest(g.board, g.side, g.target);
            request.nodeLimit = nodeLimit;
            SolverAnswer answer;
            EXPECT_FALSE(SolveWithSolver(request, answer) && answer.result == g.wrong) << g.name << " " << nodeLimit;
        }
}
