/*
 * Turns text diagrams into solver positions and prepared problems, and checks positions against
 * values worked out again from the bare cells. One parser feeds both the solver and the GTP
 * engine, so both see the same stones. The board size is global solver state: loading a diagram
 * switches it, and the key and consistency checks read it, so they fit only positions of the size
 * set last. Checks report through the test framework and do not return a verdict.
 */
#include "SolverTestUtil.h"

#include "GtpTestEngine.h"

#include "engine/solver/SolverHash.h"
#include "engine/solver/SolverSearch.h"
#include "foundation/Failure.h"

#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <vector>

// Each character except a space fills one column: X is 1, O is -1 and anything else is empty, so
// indentation must be spaces. The size is the width of the last row and must equal the number of
// rows.
SolverDiagram ParseSolverDiagram(const char* text)
{
    SolverDiagram diagram;
    std::istringstream lines(text);
    std::string line;
    int y = 0;
    while (std::getline(lines, line))
    {
        int x = 0;
        for (char ch : line)
        {
            if (ch == ' ')
                continue;
            ++x;
            diagram.cells[SolverCell(x, y + 1)] = ch == 'X' ? 1 : ch == 'O' ? -1 : 0;
        }
        // Lines without cells do not count as rows, so the line break that opens a raw string does
        // no harm.
        if (x > 0)
        {
            ++y;
            diagram.size = x;
        }
    }
    EXPECT_EQ(diagram.size, y) << "diagrams are square";
    return diagram;
}

// Rebuilds the tables only when the size changes. The size is set first because the two calls
// after it are not told it.
void UseSolverSize(int n)
{
    InitialiseSolverModule();
    if (SolverSize != n)
    {
        SetSolverBoardSize(n);
        InitSolverSizeTables();
        ClearSolverState(*SolverPositionTemplate);
    }
}

// The size must be switched before the cells are loaded, and it stays switched after the return.
SolverPosition LoadDiagram(const char* text)
{
    SolverDiagram diagram = ParseSolverDiagram(text);
    UseSolverSize(diagram.size);
    SolverPosition position{};
    LoadSolverPosition(diagram.cells, position);
    return position;
}

// Builds the key from nothing, to compare with the one the solver keeps up to date. With y at most
// 19, the index 20 * x + y differs for every point: (2, 8) gives 48.
uint32_t RecomputedKey(const SolverPosition& p)
{
    uint32_t key = 0;
    for (int x = 1; x <= SolverSize; ++x)
        for (int y = 1; y <= SolverSize; ++y)
        {
            int v = p.cells[SolverCell(x, y)];
            if (v == 1)
                key ^= SolverHashKeys[1][20 * x + y];
            else if (v == -1)
                key ^= SolverHashKeys[0][20 * x + y];
        }
    // An active ko mixes in both colours' keys for its point, so the same stones with and without
    // a ko get different keys.
    if (p.koActive)
        key ^= SolverHashKeys[0][20 * p.koX + p.koY] ^ SolverHashKeys[1][20 * p.koX + p.koY];
    return key;
}

// Finds every chain by flood fill from the cells alone and compares the stored chain data with it.
// The first mismatch ends the check.
void ExpectConsistent(const SolverPosition& p)
{
    const int n = SolverSize;
    std::vector<int> chainSeen(kSolverChainSlots, 0);
    std::vector<bool> done(kSolverCells, false);
    for (int x = 0; x <= n + 1; ++x)
        for (int y = 0; y <= n + 1; ++y)
        {
            int cell = SolverCell(x, y);
            bool border = x == 0 || y == 0 || x == n + 1 || y == n + 1;
            if (border)
            {
                // The fill below depends on this ring: a 2 is neither empty nor a stone, so it
                // stops at the edge without a range test.
                ASSERT_EQ(p.cells[cell], 2) << x << "," << y;
            }
            else if (p.cells[cell] == 0)
            {
                ASSERT_EQ(p.chainOf[cell], 0) << "empty cell with a chain at " << x << "," << y;
            }
        }
    for (int x = 1; x <= n; ++x)
        for (int y = 1; y <= n; ++y)
        {
            int start = SolverCell(x, y);
            int colour = p.cells[start];
            if (colour == 0 || done[start])
                continue;
            std::vector<int> stones{start};
            // A set, because a liberty that touches several stones of the chain counts once.
            std::set<int> liberties;
            done[start] = true;
            // Goes by index because the list grows during the loop.
            for (size_t i = 0; i < stones.size(); ++i)
                for (int d : {1, -1, kSolverWidth, -kSolverWidth})
                {
                    int m = stones[i] + d;
                    if (p.cells[m] == 0)
                        liberties.insert(m);
                    else if (p.cells[m] == colour && !done[m])
                    {
                        done[m] = true;
                        stones.push_back(m);
                    }
                }
            int id = p.chainOf[start];
            ASSERT_GE(id, 1) << "stone without chain at " << x << "," << y;
            ASSERT_LE(id, kSolverMaxChainId);
            ASSERT_EQ(chainSeen[id], 0) << "chain id " << id << " used by two chains";
            chainSeen[id] = 1;
            for (int s : stones)
                ASSERT_EQ(p.chainOf[s], id) << "stone of chain " << id << " at " << s / 21 << "," << s % 21;
            // Stored counts stop at 255, so a chain of 300 stones must read 255.
            ASSERT_EQ(p.chainStones[id], std::min<int>(255, static_cast<int>(stones.size()))) << "chain " << id;
            ASSERT_EQ(p.chainLiberties[id], std::min<int>(255, static_cast<int>(liberties.size()))) << "chain " << id;
            // The origin may be any stone of the chain.
            SolverPoint origin = p.chainOrigin[id];
            ASSERT_EQ(p.chainOf[SolverCell(origin.x, origin.y)], id) << "origin of chain " << id;
            ASSERT_EQ(p.cells[SolverCell(origin.x, origin.y)], colour);
        }
    // Stays one above the highest id when all are taken. With ids 1, 2 and 4 in use, nextChainId
    // must be 3.
    int smallestFree = kSolverMaxChainId + 1;
    for (int id = 1; id <= kSolverMaxChainId; ++id)
    {
        if (!chainSeen[id])
        {
            ASSERT_EQ(p.chainStones[id], 0) << "free id " << id << " still counts stones";
        }
        if (!chainSeen[id] && smallestFree > kSolverMaxChainId)
            smallestFree = id;
    }
    ASSERT_EQ(p.nextChainId, smallestFree);
    ASSERT_EQ(p.hashKey, RecomputedKey(p));
}

// Empties the queue of pending errors while counting, so a second call counts only what was
// reported since.
int TakeFailureReports()
{
    int count = 0;
    while (TakePendingError())
        ++count;
    return count;
}

// Meant for code that plays moves and takes them back: a move left on the undo stack fails even if
// the stones match. Stone counts and chain origins are left to ExpectConsistent.
void ExpectSamePosition(const SolverPosition& before, const SolverPosition& after)
{
    EXPECT_EQ(0, std::memcmp(before.cells, after.cells, sizeof before.cells));
    EXPECT_EQ(0, std::memcmp(before.chainOf, after.chainOf, sizeof before.chainOf));
    EXPECT_EQ(0, std::memcmp(before.chainLiberties, after.chainLiberties, sizeof before.chainLiberties));
    EXPECT_EQ(before.hashKey, after.hashKey);
    EXPECT_EQ(before.koActive, after.koActive);
    EXPECT_EQ(before.koBalance, after.koBalance);
    EXPECT_EQ(before.undoStack, after.undoStack);
}

// Expects a fresh s, since targets are added to the set without clearing it. Each target must be a
// stone, as an empty cell has chain 0. The caller has to check s.status.
void Prepare(PreparedProblem& s, const char* diagram, std::initializer_list<SolverPoint> targets)
{
    s.position = LoadDiagram(diagram);
    for (SolverPoint t : targets)
        AddToByteSet(s.problem.targets, s.position.chainOf[SolverCell(t.x, t.y)], 8);
    SolverChainSet<> none;
    PrepareSolverProblem(s.position, s.problem, s.walls, s.status, 0, none);
}

std::string GtpVertex(SolverPoint p, int size)
{
    const char* columns = "ABCDEFGHJKLMNOPQRST";
    return std::string(1, columns[p.x - 1]) + std::to_string(size - p.y + 1);
}

bool LoadDiagramIntoGtp(GtpTestEngine& engine, const char* diagram)
{
    SolverDiagram d = ParseSolverDiagram(diagram);
    bool ok = false;
    engine.Send("boardsize " + std::to_string(d.size), ok);
    if (!ok)
        return false;
    engine.Send("clear_board", ok);
    // Stones go in row by row and not in game order. Nothing is captured on the way if every chain
    // in the diagram has a liberty, because cells still unfilled only add liberties. The first
    // refused command ends both loops and is returned as false.
    for (int y = 1; y <= d.size && ok; ++y)
        for (int x = 1; x <= d.size && ok; ++x)
        {
            int v = d.cells[SolverCell(x, y)];
            if (v != 0)
                engine.Send(std::string("play ") + (v == 1 ? "black " : "white ") + GtpVertex(Pt(x, y), d.size), ok);
        }
    return ok;
}
