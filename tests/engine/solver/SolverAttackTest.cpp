// Capture reading and attack tests: agreement with GNU Go on ladders, nets and captures, the
// passes of FindCaptureMoves, and positions left as they were.
#include "SolverTestUtil.h"

#include "GtpTestEngine.h"
#include "engine/solver/SolverAttack.h"
#include "engine/solver/SolverChains.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// Coordinates are one-based with y counted from the top row, so in the "atari" fixture (4, 7) is
// the O in the seventh diagram row. The number comes from this position's own chain table, so it
// must be looked up in the same position it is then used with.
int ChainAt(const SolverPosition& position, int x, int y) { return position.chainOf[SolverCell(x, y)]; }

// Short form of ReadCapture for tests that need just the verdict and the moves. It passes no line
// buffer, and its default limits, 10000 and 5, are the ones the line buffer test hands over
// itself. The position goes in by non-const reference and not as a copy, which is why callers
// compare it with an earlier copy afterwards.
bool Reads(SolverPosition& position, int x, int y, SolverMoveList& moves, bool giveKo = false, int depthLimit = 10000,
           int nestingLimit = 5)
{
    // ReadCapture needs these three as output arguments. They start at zero for each call and are
    // dropped on return, so a test that wants the line lengths has to call ReadCapture directly.
    int lineLength = 0, escapeLength = 0, status = 0;
    return ReadCapture(ChainAt(position, x, y), position, moves, nullptr, depthLimit, nestingLimit, lineLength,
                       escapeLength, status, false, giveKo, false);
}

// One position with one chain to capture. The target may be of either colour, so the attacker's
// colour is not stored but taken from the sign of the target's cell.
struct CaptureFixture
{
    const char* name;
    const char* diagram;
    int x, y;  // a stone of the target chain
};

// Ladders, a ladder breaker, nets, a snapback-like throw-in and plain captures; the target
// always has one or two liberties.
const CaptureFixture kCaptureFixtures[] = {
    {"ladder", R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . X O . . . .
        . . . . X X . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .)", 5, 5},
    {"ladder breaker", R"(
        . . . . . . . . .
        . . . . . . . O .
        . . . . . . . . .
        . . . . . . . . .
        . . . X O . . . .
        . . . . X X . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .)", 5, 5},
    {"loose net", R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . X O . . . .
        . . . X O . . . .
        . . . . X . X . .
        . . . . . . . . .
        . . . . . . . . .)", 5, 5},
    {"tight net", R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . X . X . . .
        . . . X O . . . .
        . . . . X . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .)", 5, 5},
    {"throw-in on the edge", R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        X X X X . . . . .
        O O O X . . . . .
        O . . . X . . . .)", 1, 8},
    {"edge ladder", R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . X . . . .
        . . . X O . . . .
        . . . . . . . . .)", 5, 8},
    {"atari", R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . X . . . . .
        . . X O . . . . .
        . . . X . . . . .
        . . . . . . . . .)", 4, 7},
    {"escape with three liberties", R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . O . . . .
        . . . X O . . . .
        . . . . X . . . .
        . . . . . . . . .
        . . . . . . . . .)", 5, 5},
    {"ladder with a stone in the way", R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . X O . . . .
        . . . O X X . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .)", 5, 5},
    {"throw-in against two chains", R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        X X X X X . . . .
        O O . O X . . . .
        . O X O X . . . .)", 2, 8},
    {"net on the edge", R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . X . . . . . .
        . X O . X . . . .
        . X O . . . . . .)", 3, 8},
    {"three stones in atari", R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . X . . . .
        . . . X O O X . .
        . . . X O X . . .
        . . . . X . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .)", 5, 4},
    {"counter-capture of an attacker stone in atari", R"(
        . . . . . . . . .
        . . . . . . X . X
        . . . . . . . . O
        . . . . . . . . X
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .)", 9, 2},
    {"two stones in a ladder", R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . X O . . . .
        . . . X O X . . .
        . . . . X . . . .
        . . . . . . . . .
        . . . . . . . . .)", 5, 5},
    // The extension joins a chain that can take a lone stone far from the target; the capture
    // gains nothing and must not hide the ladder.
    {"ladder past a capture that gains nothing", R"(
        O X X O X O . X .
        . X . . . . . X .
        . X O . . . . . .
        X . . X . X O X .
        O O . O . O . X .
        . O X . O . X . .
        O X . . . . O O X
        . X O X O . O . O
        . . X . X O . O .)", 1, 4},
    {"edge ladder past a capture that gains nothing", R"(
        O . O . . . X O .
        X . . O . X O O .
        . O O . O X X O .
        X O . O . X . . .
        O X . . X . . . O
        . O . X . X . X X
        X . . . . X X . .
        . O . . . . . . O
        . . X X . . . . .)", 9, 5},
    // The attacker's try leaves its own stone in atari next to the target: taking it answers.
    {"try that leaves its own stone in atari", R"(
        . X O X . . X X .
        . . O . . . . O .
        O X . . O . . X O
        . O O . O . . . X
        . X . O O X . . .
        O O O . X . O . .
        O O . . O O . . .
        . X O O . X O . X
        . O O O . . . . X)", 1, 3},
};

std::string Vertex(int x, int y, int size)
{
    const char* columns = "ABCDEFGHJKLMNOPQRST";
    return std::string(1, columns[x - 1]) + std::to_string(size - y + 1);
}

} // namespace

// Checks each fixture in two ways: the verdicts must agree on the position as drawn, and a move we
// claim must also hold up when GNU Go has to defend after it. The second check catches a right
// verdict reached with a wrong move.
TEST(SolverCaptureReading, AgreesWithGnuGoOnLaddersNetsAndCaptures)
{
    GTP_ENGINE_OR_SKIP(GtpTestEngine::GnuGoPath);
    GtpTestEngine engine;
    ASSERT_TRUE(engine.Start());
    bool ok = false;
    for (const CaptureFixture& f : kCaptureFixtures)
    {
        SCOPED_TRACE(f.name);
        SolverDiagram diagram = ParseSolverDiagram(f.diagram);
        // The size is taken from the diagram and sent again for each fixture, so a fixture of
        // another size can be added without touching this loop.
        const int n = diagram.size;
        engine.Send("boardsize " + std::to_string(n), ok);
        ASSERT_TRUE(ok);
        engine.Send("clear_board", ok);
        // Stones go in row by row, not in alternating colours. No stone is captured on the way as
        // long as each chain of the finished diagram has a liberty: a chain that is still
        // incomplete has an empty point where its next stone will go, and a complete one has its
        // final liberty.
        for (int y = 1; y <= n; ++y)
            for (int x = 1; x <= n; ++x)
            {
                // Cells hold 1 for X, which is Black, -1 for O, which is White, and 0 for an empty
                // point.
                int v = diagram.cells[SolverCell(x, y)];
                if (v != 0)
                {
                    engine.Send(std::string("play ") + (v == 1 ? "black " : "white ") + Vertex(x, y, n), ok);
                    ASSERT_TRUE(ok);
                }
            }
        std::vector<std::string> reply = GtpTestEngine::Words(engine.Send("attack " + Vertex(f.x, f.y, n), ok));
        ASSERT_TRUE(ok);
        ASSERT_FALSE(reply.empty());
        // A reply other than 0 or 1 depends on a ko and has no yes or no to compare with, so such
        // a fixture stops the test instead of counting as a difference.
        ASSERT_TRUE(reply[0] == "0" || reply[0] == "1") << "fixture must not be a ko";
        bool gnuGoCaptures = reply[0] == "1";

        SolverPosition position = LoadDiagram(f.diagram);
        // Kept to prove that the reading takes back each move it tried on the board.
        // FindCaptureMoves below runs on the same position, so a stone left behind here would
        // falsify its result too.
        SolverPosition before = position;
        SolverMoveList moves;
        EXPECT_EQ(gnuGoCaptures, Reads(position, f.x, f.y, moves));
        ExpectSamePosition(before, position);

        // The attack tests hand a lone chain with two liberties to the same reading and take
        // the last liberty of a chain in atari.
        SolverChainSet<> set;
        // The set holds just the target, so any move found must be aimed at it, and the count can
        // be compared directly with GNU Go's verdict.
        AddToByteSet(set, ChainAt(position, f.x, f.y), kSolverProblemSetCapacity);
        uint8_t status[kSolverChainSlots] = {};
        SolverMoveList found;
        FindCaptureMoves(set, position, status, found, nullptr, true, false, false, true, 0);
        ExpectSamePosition(before, position);
        EXPECT_EQ(gnuGoCaptures, found.count > 0);
        if (found.count > 0)
        {
            // Our first move must work for GNU Go's reading too: after it the target can no
            // longer be defended.
            SolverPoint m = found[1];
            // The opposite sign of the target's cell is the attacker: a white target is -1, so the
            // attacker is 1 and the move is sent as black.
            int attacker = -diagram.cells[SolverCell(f.x, f.y)];
            engine.Send(std::string("play ") + (attacker == 1 ? "black " : "white ") + Vertex(m.x, m.y, n), ok);
            ASSERT_TRUE(ok);
            // GNU Go may refuse this question, and that is a success as well. In the "atari"
            // fixture Black takes the last liberty (5, 7), the stone at (4, 7) leaves the board,
            // and its vertex is empty when the question arrives.
            std::string defend = engine.Send("defend " + Vertex(f.x, f.y, n), ok);
            if (ok)  // a captured target has no stone left to ask about
            {
                EXPECT_EQ("0", GtpTestEngine::Words(defend).at(0))
                    << "after " << Vertex(m.x, m.y, n) << " the target lives";
            }
        }
    }
    engine.Stop();
}

namespace {

// Random positions of a 9 x 9 board, each with a chain of two liberties as the target; every
// chain has a liberty.
struct RandomCapturePosition
{
    // Nine rows from top to bottom in the notation of the fixtures, so the same text feeds
    // ParseSolverDiagram, LoadDiagram and the failure message.
    std::string diagram;
    int x = 0, y = 0;
};

// Scatters stones, takes off the chains without a liberty and picks a stone of a chain with
// exactly two liberties. It returns false, with out untouched, when the position has no such
// chain; the caller then draws again. The result depends on nothing but the state of the
// generator.
bool MakeRandomCapturePosition(std::mt19937& random, RandomCapturePosition& out)
{
    constexpr int n = 9;
    int cells[n + 2][n + 2] = {};
    for (int y = 1; y <= n; ++y)
        for (int x = 1; x <= n; ++x)
        {
            // Of the values 0 to 99, 0 to 21 give Black, 22 to 43 White and the other 56 an empty
            // point, so on average 44 percent of the 81 points, about 36, start with a stone. The
            // remainder is taken from the raw generator because the standard library's
            // distributions may differ between implementations, while mt19937 itself does not.
            const unsigned r = random() % 100;
            cells[x][y] = r < 22 ? 1 : r < 44 ? -1 : 0;
        }
    // The unused border of the array holds zeros, which look like empty points. Without this test,
    // chains on the edge would gain liberties off the board.
    auto onBoard = [](int x, int y) { return x >= 1 && x <= n && y >= 1 && y <= n; };
    // The chain at (x, y) and its liberties.
    auto chainOf = [&](int x0, int y0, std::vector<std::pair<int, int>>& stones, std::set<std::pair<int, int>>& libs) {
        // The caller's containers are reused from call to call, so stones and liberties of the
        // previous chain have to go first. The start must be a stone, which the callers check.
        stones.clear();
        libs.clear();
        const int v = cells[x0][y0];
        // The start is marked as seen from the outset; otherwise its first neighbour of the same
        // colour would put it on the open list a second time.
        std::set<std::pair<int, int>> seen{{x0, y0}};
        std::vector<std::pair<int, int>> open{{x0, y0}};
        while (!open.empty())
        {
            auto [x, y] = open.back();
            open.pop_back();
            stones.push_back({x, y});
            for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
            {
                const int nx = x + dx, ny = y + dy;
                if (!onBoard(nx, ny))
                    continue;
                // The liberties are a set, so a point touched by two stones of the chain counts
                // once. The count of two further down relies on that.
                if (cells[nx][ny] == 0)
                    libs.insert({nx, ny});
                else if (cells[nx][ny] == v && seen.insert({nx, ny}).second)
                    open.push_back({nx, ny});
            }
        }
    };
    std::vector<std::pair<int, int>> stones;
    std::set<std::pair<int, int>> libs;
    // Removing a chain just adds empty points, so it never takes a liberty from another chain, and
    // the loop ends after a pass that removes nothing. When two touching chains both lack
    // liberties, the one met first in the scan goes, and its points become liberties of the other.
    for (bool removed = true; removed;)
    {
        removed = false;
        for (int y = 1; y <= n; ++y)
            for (int x = 1; x <= n; ++x)
                if (cells[x][y] != 0)
                {
                    chainOf(x, y, stones, libs);
                    if (libs.empty())
                    {
                        // Clearing the stones at once lets the rest of this pass see the new empty
                        // points, since chainOf reads the cells by reference.
                        for (auto [sx, sy] : stones)
                            cells[sx][sy] = 0;
                        removed = true;
                    }
                }
    }
    std::vector<std::pair<int, int>> targets;
    for (int y = 1; y <= n; ++y)
        for (int x = 1; x <= n; ++x)
            if (cells[x][y] != 0)
            {
                chainOf(x, y, stones, libs);
                if (libs.size() == 2 && stones.front() == std::pair{x, y})
                    targets.push_back({x, y});
            }
    if (targets.empty())
        return false;
    // The list is not empty here, or the remainder would divide by zero; the return above sees to
    // that.
    std::tie(out.x, out.y) = targets[random() % targets.size()];
    // The caller may pass in an object that already holds a diagram, and the rows below are
    // appended.
    out.diagram.clear();
    for (int y = 1; y <= n; ++y)
    {
        for (int x = 1; x <= n; ++x)
            out.diagram += cells[x][y] == 1 ? " X" : cells[x][y] == -1 ? " O" : " .";
        out.diagram += "\n";
    }
    return true;
}

} // namespace

// The capture reading against GNU Go's attack on 300 random two-liberty chains (ko answers
// left out). Measured: 266 of 300 agree (89%) and no capture we claim is refuted by GNU Go
// (before counter-captures were looked at: 263 agreed and 7 claims were refuted; with the
// defender's answers searched anew at every node instead of kept as a set along the line, 264
// agreed). The 34 differences are captures GNU Go finds and our reading, bounded in its
// branching, misses.
TEST(SolverCaptureReading, AgreesWithGnuGoOnRandomTwoLibertyChains)
{
    GTP_ENGINE_OR_SKIP(GtpTestEngine::GnuGoPath);
    GtpTestEngine engine;
    ASSERT_TRUE(engine.Start());
    bool ok = false;
    // Sent once, as all random positions are 9 x 9; between positions it is enough to clear the
    // board.
    engine.Send("boardsize 9", ok);
    ASSERT_TRUE(ok);
    // The fixed seed gives the same positions on each run, so the measured counts can be compared
    // between versions of the reading. Any change in how many numbers a position draws gives a
    // different sample.
    std::mt19937 random(2026);
    int compared = 0, agreed = 0, refuted = 0;
    std::string refutedCases;
    // Counts compared chains and not drawn positions: one without a target or with a ko answer is
    // skipped without adding to the total, so 300 real comparisons are made however many draws
    // that takes.
    while (compared < 300)
    {
        RandomCapturePosition p;
        if (!MakeRandomCapturePosition(random, p))
            continue;
        SolverDiagram diagram = ParseSolverDiagram(p.diagram.c_str());
        engine.Send("clear_board", ok);
        for (int y = 1; y <= 9; ++y)
            for (int x = 1; x <= 9; ++x)
                if (int v = diagram.cells[SolverCell(x, y)]; v != 0)
                {
                    engine.Send(std::string("play ") + (v == 1 ? "black " : "white ") + Vertex(x, y, 9), ok);
                    ASSERT_TRUE(ok) << p.diagram;
                }
        std::vector<std::string> reply = GtpTestEngine::Words(engine.Send("attack " + Vertex(p.x, p.y, 9), ok));
        ASSERT_TRUE(ok);
        ASSERT_FALSE(reply.empty());
        if (reply[0] != "0" && reply[0] != "1")
            continue; // a ko: no plain answer to compare
        const bool gnuGoCaptures = reply[0] == "1";
        SolverPosition position = LoadDiagram(p.diagram.c_str());
        SolverMoveList moves;
        const bool captures = Reads(position, p.x, p.y, moves);
        // Counted after the ko test, so that skipped positions do not enter the percentage. A
        // capture that GNU Go finds and we miss lowers the agreement and nothing more; one that we
        // claim and GNU Go denies is also recorded with its first move and its diagram.
        ++compared;
        if (captures == gnuGoCaptures)
            ++agreed;
        else if (captures)
        {
            ++refuted;
            refutedCases += "\n" + Vertex(p.x, p.y, 9) + " by " + Vertex(moves[1].x, moves[1].y, 9) + ":\n" + p.diagram;
        }
    }
    engine.Stop();
    std::printf("capture reading agrees with GNU Go on %d of %d chains; %d claimed captures refuted\n", agreed,
                compared, refuted);
    // Whole-number form of "at least 87 percent". With 300 chains the right side is 26100, so 261
    // agreements pass and 260 fail; the measured 266 leave a margin of five.
    EXPECT_GE(agreed * 100, 87 * compared) << agreed << " of " << compared;
    // The two kinds of difference are held to different standards: a missed capture is tolerated
    // within the margin above, but a single false claim fails the test and prints its position.
    EXPECT_EQ(refuted, 0) << refutedCases;
}

TEST(SolverCaptureReading, LibertyCountsDecideAtOnce)
{
    SolverPosition position = LoadDiagram(R"(
        . . . . . . .
        . X . . . . .
        X O X . . . .
        . . . . . O .
        . . . . . . .
        . . . . . . .
        . . . . . . .)");
    SolverMoveList moves;
    EXPECT_TRUE(Reads(position, 2, 3, moves));   // one liberty
    EXPECT_FALSE(Reads(position, 6, 4, moves));  // four liberties
    // Both readings get the same list, so the zero also shows that a failed reading leaves no move
    // behind from the one before it.
    EXPECT_EQ(0, moves.count);
}

// When the depth limit cuts a ladder short, the reading still has to give an answer, and the limit
// decides which: here 2 counts as a capture and 3 as an escape. The last call reads the ladder to
// its end and finds the capture, so the false at 3 comes from the limit and not from the position.
TEST(SolverCaptureReading, DepthLimitParityDecidesAnUnfinishedLadder)
{
    const char* ladder = R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . X O . . . .
        . . . . X X . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .)";
    SolverPosition position = LoadDiagram(ladder);
    SolverMoveList moves;
    EXPECT_TRUE(Reads(position, 5, 5, moves, false, 2));
    EXPECT_FALSE(Reads(position, 5, 5, moves, false, 3));
    EXPECT_TRUE(Reads(position, 5, 5, moves, false, 10000));
}

TEST(SolverCaptureReading, LineBufferHoldsTheCapturingOrEscapingLine)
{
    const char* ladder = R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . X O . . . .
        . . . . X X . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .)";
    SolverPosition position = LoadDiagram(ladder);
    int target = ChainAt(position, 5, 5);
    SolverMoveList moves;
    // Room for 361 points, one for each point of a 19 x 19 board and far more than this ladder
    // needs.
    SolverPointList<361> line;
    int lineLength = 0, escapeLength = 0, status = 0;
    ASSERT_TRUE(ReadCapture(target, position, moves, &line, 10000, 5, lineLength, escapeLength, status, false, false,
                            false));
    // An assertion and not an expectation, because the entries 1 and 2 are read below. Three moves
    // are the least a ladder can show: attack, escape and the next attack.
    ASSERT_GE(lineLength, 3);
    EXPECT_EQ(lineLength, line.count);
    EXPECT_EQ(moves[1], line[1]) << "the line starts with the capturing move";
    // White's liberties are (5, 4) and (6, 5). After Black (5, 4) the run to (6, 5) leaves White
    // two liberties, (6, 4) and (7, 5), and the ladder goes on. Black at (6, 5) instead would let
    // White out at (5, 4) with three.
    EXPECT_EQ(Pt(6, 5), line[2]) << "the defender runs along the ladder";

    // The same ladder with a white stone at (8, 2) in its path. White runs through (6, 5), (6, 4),
    // (7, 4), (7, 3) and (8, 3), where the chain joins that stone and gets away.
    SolverPosition breaker = LoadDiagram(R"(
        . . . . . . . . .
        . . . . . . . O .
        . . . . . . . . .
        . . . . . . . . .
        . . . X O . . . .
        . . . . X X . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .)");
    // Emptied so that the count checked below can come from the second reading alone and not from
    // the capturing line before it.
    line.Clear();
    EXPECT_FALSE(ReadCapture(ChainAt(breaker, 5, 5), breaker, moves, &line, 10000, 5, lineLength, escapeLength, status,
                             false, false, false));
    EXPECT_GT(line.count, 0) << "the escaping line is handed back";
    EXPECT_EQ(line.count, escapeLength);
}

// The two lists are treated differently: the move list is a result and starts afresh on each call,
// even when there is nothing to attack, while the liberty list belongs to the caller and is added
// to. Each gets one point beforehand to make the difference visible.
TEST(SolverAttackTests, EmptySetLeavesTheLibertyListAlone)
{
    SolverPosition position = LoadDiagram(R"(
        . . . . . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .)");
    SolverChainSet<> set;
    uint8_t status[kSolverChainSlots] = {};
    SolverMoveList moves, liberties;
    AppendPoint(moves, Pt(1, 1));
    AppendPoint(liberties, Pt(2, 2));
    FindCaptureMoves(set, position, status, moves, &liberties, true, false, false, true, 0);
    EXPECT_EQ(0, moves.count);
    EXPECT_EQ(1, liberties.count);
}

TEST(SolverAttackTests, AtariPassListsEachLastLibertyOnce)
{
    // White stones in atari on the top edge, each with a liberty below it; the two white
    // stones in the corner share the liberty (1, 1).
    SolverPosition position = LoadDiagram(R"(
        . O X O X O X O X O X O X . .
        O X . . . . . . . . . . . . .
        X . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .)");
    uint8_t status[kSolverChainSlots] = {};
    SolverChainSet<> set;
    AddToByteSet(set, ChainAt(position, 2, 1), 166);
    AddToByteSet(set, ChainAt(position, 1, 2), 166);
    // The chains at x = 4, 6, 8, 10 and 12 each have their last liberty directly below, at (x, 2).
    for (int x = 4; x <= 12; x += 2)
        AddToByteSet(set, ChainAt(position, x, 1), 166);
    SolverPosition before = position;
    SolverMoveList moves;
    FindCaptureMoves(set, position, status, moves, nullptr, true, false, false, true, 0);
    // Seven chains are in the set but only six moves come out, since the two corner chains give
    // the same point. The moves follow the order in which the chains were added: (1, 1) first,
    // then (4, 2) for i = 2 up to (12, 2) for i = 6.
    ASSERT_EQ(6, moves.count);
    EXPECT_EQ(Pt(1, 1), moves[1]);
    for (int i = 2; i <= moves.count; ++i)
        EXPECT_EQ(Pt(2 * i, 2), moves[i]) << i;
    ExpectSamePosition(before, position);

    SolverMoveList first;
    // The sixth argument is now false: the search stops at its first move instead of collecting
    // them all. That move is again the one for the chain added first.
    FindCaptureMoves(set, position, status, first, nullptr, false, false, false, true, 0);
    ASSERT_EQ(1, first.count);
    EXPECT_EQ(Pt(1, 1), first[1]);
}

TEST(SolverAttackTests, MoveListStopsAtTenInSetOrder)
{
    // Eighteen white stones in atari on the top and bottom edges, each with its own liberty.
    SolverPosition position = LoadDiagram(R"(
        X O X O X O X O X O X O X O X O X O X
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
        . . . . . . . . . . . . . . . . . . .
        X O X O X O X O X O X O X O X O X O X)");
    uint8_t status[kSolverChainSlots] = {};
    SolverChainSet<> set;
    // The bottom edge is added before the top, against the reading order of the board, so that the
    // expected moves can come from the order of the set and not from a scan of the points.
    for (int x = 2; x <= 18; x += 2)
        AddToByteSet(set, ChainAt(position, x, 19), 166);
    for (int x = 2; x <= 18; x += 2)
        AddToByteSet(set, ChainAt(position, x, 1), 166);
    SolverMoveList moves;
    FindCaptureMoves(set, position, status, moves, nullptr, true, false, false, true, 0);
    // The nine bottom chains fill the places 1 to 9 with (2, 18) to (18, 18), the first top chain
    // takes place 10 with (2, 2), and the other eight are dropped without an error. Callers can't
    // take a full list for a complete one.
    ASSERT_EQ(10, moves.count);
    for (int i = 1; i <= 9; ++i)
        EXPECT_EQ(Pt(2 * i, 18), moves[i]);
    EXPECT_EQ(Pt(2, 2), moves[10]);
}

TEST(SolverAttackTests, SharedLibertyIsListedOnceAndRecordedOnce)
{
    // Two white stones with two liberties each share (3, 3); Black's stone there is safe.
    SolverPosition position = LoadDiagram(R"(
        . . . . . . .
        . X X X . . .
        X O . O X . .
        . . X . . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .)");
    uint8_t status[kSolverChainSlots] = {};
    SolverChainSet<> set;
    AddToByteSet(set, ChainAt(position, 2, 3), 166);
    AddToByteSet(set, ChainAt(position, 4, 3), 166);
    SolverPosition before = position;
    SolverMoveList moves, liberties;
    FindCaptureMoves(set, position, status, moves, &liberties, true, false, false, true, 0);
    EXPECT_TRUE(ListContainsPoint(moves, Pt(3, 3)));
    int shared = 0;
    // Counted by hand because ListContainsPoint would be satisfied by a duplicate as well.
    for (int i = 1; i <= liberties.count; ++i)
        if (liberties[i] == Pt(3, 3))
            ++shared;
    EXPECT_EQ(1, shared);
    // (4, 4) is a liberty of the second chain alone. Finding it shows that meeting the shared
    // point again skips just that point and not the rest of the chain's liberties.
    EXPECT_TRUE(ListContainsPoint(liberties, Pt(4, 4)));
    ExpectSamePosition(before, position);
}

TEST(SolverAttackTests, KoPointLibertyNeedsTheRightToRetake)
{
    // White (2, 2) is in atari; its last liberty (3, 2) is the ko point.
    SolverPosition ko = LoadDiagram(R"(
        . X O . . . .
        X O . O . . .
        . X O . . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .)");
    SetSolverKoPoint(ko, 3, 2);
    uint8_t status[kSolverChainSlots] = {};
    SolverChainSet<> set;
    AddToByteSet(set, ChainAt(ko, 2, 2), 166);
    SolverMoveList moves;
    // Set explicitly, as it is the only thing that differs between this call and the next: with a
    // balance of 0 the ko point may not be played, and the one possible capture disappears.
    ko.koBalance = 0;
    FindCaptureMoves(set, ko, status, moves, nullptr, true, false, false, true, 0);
    EXPECT_EQ(0, moves.count);
    ko.koBalance = 1;  // Black may retake once
    FindCaptureMoves(set, ko, status, moves, nullptr, true, false, false, true, 0);
    ASSERT_EQ(1, moves.count);
    EXPECT_EQ(Pt(3, 2), moves[1]);
    // The balance still allows Black to retake, but with the give-ko argument on, a capture that
    // needs the ko no longer counts.
    FindCaptureMoves(set, ko, status, moves, nullptr, true, false, true, true, 0);
    EXPECT_EQ(0, moves.count);
}

TEST(SolverAttackTests, GiveKoSparesALoneStoneTouchingOneAttackerChain)
{
    uint8_t status[kSolverChainSlots] = {};
    // White (3, 3) is in atari at (3, 4) and touches three separate black chains: read.
    SolverPosition open = LoadDiagram(R"(
        . . . . . . .
        . . X . . . .
        . X O X . . .
        . . . X . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .)");
    SolverChainSet<> set;
    AddToByteSet(set, ChainAt(open, 3, 3), 166);
    SolverMoveList moves;
    FindCaptureMoves(set, open, status, moves, nullptr, true, false, true, true, 0);
    EXPECT_EQ(1, moves.count);

    // Inside one black ring the lone stone touches a single chain: spared with give-ko only.
    SolverPosition ring = LoadDiagram(R"(
        . . . . . . .
        . X X X . . .
        . X O X . . .
        . X . X . . .
        . X X X . . .
        . . . . . . .
        . . . . . . .)");
    SolverChainSet<> inside;
    AddToByteSet(inside, ChainAt(ring, 3, 3), 166);
    FindCaptureMoves(inside, ring, status, moves, nullptr, true, false, true, true, 0);
    EXPECT_EQ(0, moves.count);
    // The same ring with just the give-ko argument switched off: Black (3, 4) takes the stone, so
    // the empty result above comes from the argument and not from a capture that doesn't work.
    FindCaptureMoves(inside, ring, status, moves, nullptr, true, false, false, true, 0);
    EXPECT_EQ(1, moves.count);
}

TEST(SolverAttackTests, CheckSelfAtariCases)
{
    SolverPosition position = LoadDiagram(R"(
        . X O . . . .
        X O . O . . .
        . X O . . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .)");
    // The last three fields are the expected results. Black at (3, 2) takes the stone at (2, 2),
    // and that point becomes its only liberty: unsafe, but a ko shape. Black at (4, 1) touches
    // white stones at (3, 1) and (4, 2), takes nothing and keeps just (5, 1).
    struct Case
    {
        const char* what;
        int colour, x, y;
        bool safe, koShape;
        int captured;
    } cases[] = {
        {"takes one stone into a ko shape", 1, 3, 2, false, true, 1},
        {"open point", 1, 5, 5, true, false, 0},
        {"plain self-atari", 1, 4, 1, false, false, 0},
    };
    SolverPosition before = position;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        SolverSelfAtari a = CheckSelfAtari(c.colour, c.x, c.y, position);
        EXPECT_EQ(c.safe, a.safe);
        EXPECT_EQ(c.koShape, a.koShape);
        EXPECT_EQ(c.captured, a.captured);
    }
    ExpectSamePosition(before, position);
}

TEST(SolverAttackTests, AnalyseMoveLibertiesCountsCapturesAndTheLastLiberty)
{
    SolverPosition position = LoadDiagram(R"(
        . . . . . . .
        . X X . . . .
        X O O . . . .
        . X X . . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .)");
    // Here the coordinates come first and the colour last, unlike in CheckSelfAtari. White's two
    // stones have (4, 3) as their last liberty, so Black takes both; the new stone then has (4,
    // 2), (5, 3), (4, 4) and the vacated (3, 3). The expected single atari is the captured chain
    // itself, as White has no other.
    SolverMoveEstimate take = AnalyseMoveLibertiesAt(4, 3, 1, position);
    EXPECT_EQ(4, take.liberties);
    EXPECT_EQ(1, take.ataris);
    EXPECT_EQ(2, take.captured);
    // White at (1, 2) is held by black stones at (2, 2) and (1, 3), which leaves the corner. The
    // point is checked along with the count because it tells where the last liberty lies.
    SolverMoveEstimate squeezed = AnalyseMoveLibertiesAt(1, 2, -1, position);
    EXPECT_EQ(1, squeezed.liberties);
    EXPECT_EQ(Pt(1, 1), squeezed.libertyPoint);
}
