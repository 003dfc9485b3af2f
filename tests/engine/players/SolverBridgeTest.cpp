// The bridge to the life-and-death solver: problems solved end to end from an engine board,
// compared with GNU Go's owl reading, and the bridge's own rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>
#include <string>

#include "BoardSetUp.h"
#include "GtpTestEngine.h"
#include "LifeProblems.h"
#include "board/GameSettings.h"
#include "engine/players/SolverBridge.h"
#include "engine/tactics/LifeProblem.h"
#include "engine/tactics/MivoBoard.h"
#include "engine/tactics/PatternObserver.h"
#include "engine/tactics/SearchValue.h"
#include "engine/tactics/Interpolation.h"
#include "engine/tactics/PNBoardSearch.h"
#include "engine/tactics/SearchStatistics.h"

namespace {

// Turns diagram fixtures into engine boards, runs SolveLifeProblem on them and reduces its signed
// value to a letter and a ko level that can be compared with known answers or with GNU Go. Solve
// and AskOwl both build their position through BoardOf, so the two readers judge the same stones.
// StartSolverBridge has to run before a solve, which the fixture's SetUp sees to. The later tests
// call the bridge directly to check its region output, its handling of small boards and aborts,
// and two helper rules.
void StartSolverBridge()
{
    StartBoardModules();
    // SetUp calls this before each test, but the pattern tables and solver parameters are set up
    // once per process.
    static bool started = false;
    if (!started)
    {
        InitPatternTables();
        RegisterSolverParams();
        started = true;
    }
}

std::unique_ptr<MivoBoard> BoardOf(const char* diagram, int toPlay)
{
    auto board = std::make_unique<MivoBoard>(GameSettings(DiagramSize(diagram), 0, 6.5, 0), true);
    SetUpDiagram(*board, diagram);
    board->SetToPlay(toPlay);
    return board;
}

// Points are numbered 20 to a row whatever the board size, with columns and rows counted from 1:
// Pt6(2, 1) is 2 and Pt6(1, 2) is 21.
constexpr int Pt6(int column, int row) { return column + 20 * (row - 1); }

// Rows count from the top here but from the bottom in GTP, and GTP columns skip the letter I. On a
// 9x9 board, column 9 of row 1 becomes J9. The 19 letters limit this to boards up to 19x19, and a
// pass has no vertex, so callers must handle it first.
std::string Vertex(int p, int size)
{
    const char* columns = "ABCDEFGHJKLMNOPQRST";
    return std::string(1, columns[PointColumn(p) - 1]) + std::to_string(size - PointRow(p) + 1);
}

struct Solved
{
    // 'd' when the target dies, 'l' when it lives; '?' stays if the solver gives no value.
    char result = '?';
    int koLevel = 0;
    CellList moves;
    SearchStatistics statistics;
    SearchValue value = 0;
};

Solved Solve(const LifeProblemFixture& f, int toPlay, bool heuristic = false)
{
    auto board = BoardOf(f.diagram, toPlay);
    LifeProblem problem = FixtureProblem(*board, f.target);
    Solved out;
    SolveLifeProblem(problem, out.value, *board, nullptr, out.moves, out.statistics, 0, false, heuristic, nullptr);
    // A positive value is a win for Black, so it means death only when White defends. With White
    // defending, 31999 gives 'd' and -31999 gives 'l'; with Black defending the two swap.
    if (out.value != 0)
        out.result = (out.value > 0) == (problem.defenderColour == 2) ? 'd' : 'l';
    out.koLevel = KoCount(out.value);
    return out;
}


std::string Describe(const LifeProblemFixture& f, int toPlay)
{
    return std::string(f.name) + (toPlay == 1 ? ", Black to play" : ", White to play");
}

// Replays the diagram stone by stone, then asks about the target. The board size is fixed at 9, so
// the fixtures must be 9x9. Black to play becomes owl_attack and White to play owl_defend, which
// fits only problems where White is the defender.
OwlVerdict AskOwl(GtpTestEngine& engine, const LifeProblemFixture& f, int toPlay)
{
    bool ok = false;
    engine.Send("boardsize 9", ok);
    engine.Send("clear_board", ok);
    auto board = BoardOf(f.diagram, toPlay);
    for (int p = 1; p <= MAX_POINT; ++p)
        if (board->IsOnBoard(p) && board->IsOccupied(p))
            engine.Send(std::string("play ") + (board->GetColour(p) == 1 ? "black " : "white ") + Vertex(p, 9), ok);
    const std::string reply =
        engine.Send(std::string(toPlay == 1 ? "owl_attack " : "owl_defend ") + Vertex(f.target, 9), ok);
    return ok ? ReadOwlReply(reply, toPlay) : OwlVerdict{};
}

const LifeProblemFixture& FixtureNamed(const char* name)
{
    const auto& fixtures = LifeProblemFixtures();
    auto it = std::find_if(fixtures.begin(), fixtures.end(),
                           [&](const LifeProblemFixture& f) { return std::string(f.name) == name; });
    // A misspelt name fails with that name in the message instead of dereferencing the end
    // iterator.
    if (it == fixtures.end())
        throw std::invalid_argument(name);
    return *it;
}

class SolverBridgeTest : public ::testing::Test
{
protected:
    void SetUp() override { StartSolverBridge(); }
};

} // namespace

TEST_F(SolverBridgeTest, EnclosedCornerAndSideProblemsAreSolvedEndToEnd)
{
    int solved = 0;
    for (const LifeProblemFixture& f : LifeProblemFixtures())
        for (int toPlay : {1, 2})
        {
            const LifeAnswer& expected = f.Answer(toPlay);
            const Solved s = Solve(f, toPlay);
            EXPECT_EQ(s.result, expected.result) << Describe(f, toPlay);
            EXPECT_EQ(s.koLevel, expected.koLevel) << Describe(f, toPlay);
            EXPECT_GE(s.statistics.nodes, 1u) << Describe(f, toPlay);
            EXPECT_LE(s.moves.Length(), 62) << Describe(f, toPlay);
            // An empty list of first moves means the known answer names none, so only the verdict
            // is checked.
            if (!expected.firstMoves.empty())
            {
                // ASSERT, not EXPECT: First() below needs a move in the list.
                ASSERT_FALSE(s.moves.IsEmpty()) << Describe(f, toPlay);
                const int first = static_cast<int>(s.moves.First());
                EXPECT_NE(std::find(expected.firstMoves.begin(), expected.firstMoves.end(), first),
                          expected.firstMoves.end())
                    << Describe(f, toPlay) << ": " << (first == PASS_MOVE ? "pass" : Vertex(first, 9));
            }
            ++solved;
        }
    // Counts runs, not passes, and each fixture is run twice, so this demands at least 15 fixtures
    // and keeps an emptied list from passing unnoticed.
    EXPECT_GE(solved, 30);
}

// The heuristic level prunes harder (among others it narrows the attacker's moves once the
// defender has lived) but must reach the same verdicts; its first moves may differ.
TEST_F(SolverBridgeTest, HeuristicSolvesReachTheSameVerdicts)
{
    for (const LifeProblemFixture& f : LifeProblemFixtures())
        for (int toPlay : {1, 2})
        {
            const LifeAnswer& expected = f.Answer(toPlay);
            const Solved s = Solve(f, toPlay, true);
            EXPECT_EQ(s.result, expected.result) << Describe(f, toPlay);
            EXPECT_EQ(s.koLevel, expected.koLevel) << Describe(f, toPlay);
        }
}

TEST_F(SolverBridgeTest, TheVerdictsAgreeWithGnuGosOwlReading)
{
    GTP_ENGINE_OR_SKIP(GtpTestEngine::GnuGoPath);
    GtpTestEngine engine;
    ASSERT_TRUE(engine.Start());
    for (const LifeProblemFixture& f : LifeProblemFixtures())
        for (int toPlay : {1, 2})
        {
            const OwlVerdict owl = AskOwl(engine, f, toPlay);
            ASSERT_NE(owl.result, '?') << Describe(f, toPlay);
            const Solved s = Solve(f, toPlay);
            // For a listed misreading, owl must still differ from the known answer. If GNU Go came
            // to read the problem correctly, this check would fail and show that the entry is out
            // of date.
            if (const char* misread = f.OwlMisreads(toPlay))
            {
                // Known misreadings of owl's: ours stays with the known answer.
                EXPECT_NE(owl.result, f.Answer(toPlay).result) << Describe(f, toPlay) << ": " << misread;
                EXPECT_EQ(s.result, f.Answer(toPlay).result) << Describe(f, toPlay);
                continue;
            }
            EXPECT_EQ(s.result, owl.result) << Describe(f, toPlay);
            // Owl's verdict only tells whether there is a ko, so any ko level above 0 counts as
            // agreement.
            EXPECT_EQ(s.koLevel > 0, owl.ko) << Describe(f, toPlay);
        }
    engine.Stop();
}

TEST_F(SolverBridgeTest, TheValueCarriesTheWinnerAndTheKoLevelAndAPassIsMarked)
{
    // White is the defender: its death is Black's win.
    EXPECT_EQ(Solve(FixtureNamed("corner straight three"), 1).value, 31999);
    EXPECT_EQ(Solve(FixtureNamed("corner straight three"), 2).value, -31999);
    EXPECT_EQ(Solve(FixtureNamed("corner rabbity six"), 1).value, MakeSearchValue(2, 1, 1, false, false));
    // The group already has its two eyes, so White needs no move: the answer is a list of exactly
    // one entry, the pass, rather than an empty list.
    const Solved pass = Solve(FixtureNamed("corner two eyes"), 2);
    ASSERT_EQ(pass.moves.Length(), 1);
    EXPECT_EQ(pass.moves.First(), static_cast<uint32_t>(PASS_MOVE));

    // A decided answer gives the region it depends on, the target group included.
    const LifeProblemFixture& f = FixtureNamed("corner bulky five");
    auto board = BoardOf(f.diagram, 1);
    LifeProblem problem = FixtureProblem(*board, f.target);
    PositionPattern region;
    SearchValue value = 0;
    CellList moves;
    SearchStatistics statistics;
    EXPECT_GT(SolveLifeProblem(problem, value, *board, nullptr, moves, statistics, 0, false, true, &region), 0);
    EXPECT_TRUE(region.StonesOf(2).Contains(f.target));
    // An implication: if the region has free points, it must have constrained ones too.
    EXPECT_TRUE(region.FreePoints().IsEmpty() || !region.ConstrainedPoints().IsEmpty());
    EXPECT_EQ(problem.defenderColour, 2);
    // The target may be stored under another point than the block's anchor, so a single target of
    // whatever point is accepted as well.
    EXPECT_TRUE(problem.targets.Includes(static_cast<uint32_t>(board->Anchor(f.target))) ||
                problem.targets.Length() == 1);
}

namespace {

class AbortAfter : public SearchAbort
{
public:
    explicit AbortAfter(int n) : m_left(n) {}
    // Lets n polls pass and aborts from then on. With n = 0 the first poll already takes m_left to
    // -1 and aborts; with n = 2 the third one does.
    bool IsAborted() override { return --m_left < 0; }

private:
    int m_left;
};

} // namespace

TEST_F(SolverBridgeTest, SmallBoardsAndAbortedSolvesGiveNoValue)
{
    auto small = std::make_unique<MivoBoard>(GameSettings(6, 0, 6.5, 0), true);
    small->Play(Pt6(1, 1), 2);
    small->Play(Pt6(2, 1), 1);
    LifeProblem problem = FixtureProblem(*small, Pt6(1, 1));
    // The value and the node count start out non-zero, so the zeros expected below prove that the
    // call resets its outputs even when it declines the board.
    SearchValue value = 5;
    CellList moves(7);
    SearchStatistics statistics;
    statistics.nodes = 9;
    EXPECT_EQ(SolveLifeProblem(problem, value, *small, nullptr, moves, statistics, 0, false, false, nullptr), 0);
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(moves.IsEmpty());
    EXPECT_EQ(statistics.nodes, 0u);

    // An abort reaches the solve, long runs too; the next solve is not affected.
    const LifeProblemFixture& f = FixtureNamed("corner rabbity six");
    auto board = BoardOf(f.diagram, 1);
    LifeProblem rabbity = FixtureProblem(*board, f.target);
    AbortAfter abort(0);
    EXPECT_EQ(SolveLifeProblem(rabbity, value, *board, &abort, moves, statistics, 0, true, false, nullptr), 0);
    EXPECT_TRUE(moves.IsEmpty());
    // Solves the same problem again without an abort, to show that the stopped run left nothing
    // behind that changes the verdict.
    EXPECT_EQ(Solve(f, 1).result, 'l');
}

TEST(SolverBridgeRules, LocalProblemPositionsHoldFewStonesInFewRegions)
{
    StartBoardModules();
    struct Case
    {
        const char* name;
        std::vector<int> stones;
        bool local;
    };
    std::vector<int> thirty;
    // The last stone, i = 29, is 1 + 5 + 80 = 86: column 6, row 5. Point 7, added to the second
    // list, is column 7 of the first row and takes the count just past the limit.
    for (int i = 0; i < 30; ++i)
        thirty.push_back(1 + i % 6 + 20 * (i / 6));  // columns 1-6, rows 1-5: one corner
    std::vector<int> thirtyOne = thirty;
    thirtyOne.push_back(7);
    // The corner rows hold at most four stones, far below thirty, so there the number of regions
    // decides: three are accepted, four are not.
    const Case cases[] = {
        {"empty board", {}, true},
        {"thirty stones in a corner", thirty, true},
        {"thirty-one stones", thirtyOne, false},
        {"three corners", {1, 19, 20 * 18 + 1}, true},
        {"four corners", {1, 19, 20 * 18 + 1, 20 * 18 + 19}, false},
    };
    for (const Case& c : cases)
    {
        GoBoard board(GameSettings(19, 0, 6.5, 0));
        for (int p : c.stones)
            board.SetupStone(1, p);
        EXPECT_EQ(IsLocalProblemPosition(board), c.local) << c.name;
    }
}

TEST(SolverBridgeRules, InterpolateLinearHoldsItsEndsAndRunsStraightBetween)
{
    struct Case
    {
        double x, x0, x1, y0, y1, expected;
    };
    // Outside x0 to x1 the nearer end's value is held: -3 gives 100 and 12 gives 200. A falling
    // line works too: 2.5 is a quarter of the way from 200 to 100, so 175. In the last row x0
    // equals x1, and the result is y0 rather than a division by zero.
    const Case cases[] = {
        {5, 0, 10, 100, 200, 150}, {-3, 0, 10, 100, 200, 100}, {0, 0, 10, 100, 200, 100},
        {10, 0, 10, 100, 200, 200}, {12, 0, 10, 100, 200, 200}, {2.5, 0, 10, 200, 100, 175},
        {3, 3, 3, 1, 2, 1},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(InterpolateLinear(c.x, c.x0, c.x1, c.y0, c.y1), c.expected) << c.x;
}
