// Square codes of the pattern observer and its orientation search, checked against the
// board's stones read directly.
#include <algorithm>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "MivoBoardTestSupport.h"
#include "engine/tactics/PatternObserver.h"

using namespace mivotest;

namespace {

class PatternObserverTest : public ::testing::Test
{
protected:
    void SetUp() override { StartEngineBoard(); }
};

// An empty cell is 3, a black stone 2 and a white one 1, so no cell on the board reads 0 and a
// pattern can use 0 for any content.
int CellValue(const GoBoard& board, int p) { return board.IsEmpty(p) ? 3 : 3 - board.GetColour(p); }

// Every square with a corner in the set, every orientation written out as the two unit steps
// of a right angle, read cell by cell.
std::vector<uint32_t> BruteForceMatches(const GoBoard& board, uint32_t code, const PointSet& set)
{
    std::vector<uint32_t> out;
    const int n = board.Size();
    const int steps[4] = {1, -1, 20, -20};
    for (PointSetIterator it(set); it.NotDone(); ++it)
        for (int a : steps)
            for (int b : steps)
            {
                // Parallel steps span no square; four choices of a times two of b leave the eight
                // orientations.
                if (a == b || a == -b)
                    continue;
                const int q = *it;
                auto on = [n](int p) { return IsOnBoardOfSize(p, n); };
                // With q and both steps on the board the fourth corner q + a + b is on it too, so
                // it needs no check of its own.
                if (!on(q) || !on(q + a) || !on(q + b))
                    continue;
                const int cells[4] = {CellValue(board, q), CellValue(board, q + a), CellValue(board, q + b), CellValue(board, q + a + b)};
                bool match = true;
                for (int i = 0; i < 4; ++i)
                {
                    // Two bits per cell, the lowest for the corner q. Code 254 reads 2, 3, 3, 3:
                    // black at q and the other three empty.
                    const int want = (code >> (2 * i)) & 3;
                    match &= want == 0 || want == cells[i];
                }
                if (match)
                    out.push_back(MakeMatchWord(q, a, b));
            }
    std::sort(out.begin(), out.end());
    return out;
}

// Every stored key against the stones: the orientation-0 reading of every whole square, and
// no code and no edge word for a square that reaches off the board.
::testing::AssertionResult CodesMatchStones(const MivoBoard& board)
{
    const int size = board.Size();
    // Covers the border points of the array too, where an update from an edge stone could leave a
    // key behind.
    for (int q = 0; q < POINT_ARRAY_SIZE; ++q)
    {
        const uint32_t key = board.Patterns().SquareKey(q);
        // A square is named by its corner with the lowest column and row, so one starting on the
        // last column or row would reach outside.
        if (!IsOnBoardOfSize(q, size) || PointColumn(q) == size || PointRow(q) == size)
        {
            if (key != 0)
                return ::testing::AssertionFailure() << "square " << q << " off the board has key " << key;
            continue;
        }
        const uint32_t code = CellValue(board, q) | CellValue(board, q + 1) << 2 | CellValue(board, q + 20) << 4 |
                              CellValue(board, q + 21) << 6;
        if (board.Patterns().Code(q) != code)
            return ::testing::AssertionFailure() << "square " << q << " has code " << int(board.Patterns().Code(q))
                                                 << ", stones say " << code;
    }
    return ::testing::AssertionSuccess();
}

} // namespace

TEST_F(PatternObserverTest, CodesOnlyForSquaresWhollyOnTheBoard)
{
    MivoBoard board(GameSettings(9, 0, 6.5, 0));
    const PatternObserver& patterns = board.Patterns();
    for (int row = 1; row <= 9; ++row)
        for (int column = 1; column <= 9; ++column)
        {
            const int p = Pt(column, row);
            if (column < 9 && row < 9)
                EXPECT_EQ(255, patterns.Code(p)) << column << "," << row;
            else
                EXPECT_EQ(0, patterns.Code(p)) << column << "," << row;
        }
}

TEST_F(PatternObserverTest, EdgeWordsMarkSquaresOnTheFirstLine)
{
    MivoBoard board(GameSettings(19, 0, 6.5, 0));
    const struct
    {
        int column, row;
        uint32_t edge;
    } cases[] = {{1, 1, 256}, {18, 5, 256}, {5, 18, 256}, {2, 2, 0}, {17, 17, 0}, {19, 3, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(c.edge, board.Patterns().EdgeWord(Pt(c.column, c.row))) << c.column << "," << c.row;
}

TEST_F(PatternObserverTest, StoneChangesUpdateTheSquaresThatHoldThem)
{
    MivoBoard board(GameSettings(9, 0, 6.5, 0));
    const PatternObserver& patterns = board.Patterns();
    board.Play(Pt(4, 4), BLACK);
    // The stone is a cell of four squares. Black lowers that cell from 3 to 2, so each code falls
    // by 1 shifted to the cell's place: 1, 4, 16 or 64.
    EXPECT_EQ(254, patterns.Code(Pt(4, 4)));         // black at q
    EXPECT_EQ(255 - 4, patterns.Code(Pt(3, 4)));     // black at q+1
    EXPECT_EQ(255 - 16, patterns.Code(Pt(4, 3)));    // black at q+20
    EXPECT_EQ(255 - 64, patterns.Code(Pt(3, 3)));    // black at q+21
    board.Play(Pt(9, 9), WHITE);                     // a corner: one square on the board
    // White lowers a cell from 3 to 1, here the one at q + 21, giving 255 - 128 = 127.
    EXPECT_EQ(255 - 2 * 64, patterns.Code(Pt(8, 8)));
    // The other three squares that would hold the corner stone reach off the board and must stay
    // without a code.
    EXPECT_EQ(0, patterns.Code(Pt(9, 9)));
    EXPECT_EQ(0, patterns.Code(Pt(9, 8)));
    EXPECT_EQ(0, patterns.Code(Pt(8, 9)));
    board.Undo();
    board.Undo();
    for (int p = 0; p < POINT_ARRAY_SIZE; ++p)
    {
        if (IsOnBoardOfSize(p, 9) && PointColumn(p) < 9 && PointRow(p) < 9)
        {
            EXPECT_EQ(255, patterns.Code(p)) << p;
        }
    }
}

TEST_F(PatternObserverTest, CaptureShowsThePointsEmptyAgain)
{
    const char* diagram = R"(
        . X . . .
        X O X . .
        . . . . .
        . . . . .
        . . . . .
    )";
    MivoBoard board(GameSettings(DiagramSize(diagram), 0, 6.5, 0));
    SetUpDiagram(board, diagram);
    ASSERT_TRUE(board.Play(Pt(2, 3), BLACK));
    ASSERT_TRUE(board.IsEmpty(Pt(2, 2)));
    for (int q : {Pt(1, 1), Pt(2, 1), Pt(1, 2), Pt(2, 2)})
    {
        const uint32_t code = board.Patterns().Code(q);
        // The offset of the captured point from q picks its cell: from 1, 1 it is 21, so cell 3 in
        // bits 6 and 7.
        const int cell = Pt(2, 2) - q == 0 ? 0 : Pt(2, 2) - q == 1 ? 1 : Pt(2, 2) - q == 20 ? 2 : 3;
        EXPECT_EQ(3u, (code >> (2 * cell)) & 3) << q;
    }
}

TEST_F(PatternObserverTest, LoneStoneMatchesEightTimes)
{
    MivoBoard board(GameSettings(9, 0, 6.5, 0));
    board.Play(Pt(5, 5), BLACK);
    PointSet set;
    set.Add(Pt(5, 5));
    CellList out;
    // 254 wants black at the corner and three empty cells. All neighbours of the lone stone are
    // empty, so every orientation fits.
    EXPECT_TRUE(board.Patterns().FindMatches(254, set, out));
    EXPECT_EQ(8, out.Length());
    int count = 0;
    for (PatternIterator it(board.Patterns(), 254, set); it.NotDone(); ++it)
    {
        EXPECT_EQ(Pt(5, 5), MatchPoint(*it));
        ++count;
    }
    EXPECT_EQ(8, count);

    // The list still holds the eight matches from above, so the search must empty it even when it
    // finds nothing.
    EXPECT_FALSE(board.Patterns().FindMatches(254, PointSet(), out));
    EXPECT_TRUE(out.IsEmpty());
    set.Clear();
    set.Add(Pt(1, 1));
    EXPECT_FALSE(board.Patterns().FindMatches(254, set, out));
    EXPECT_TRUE(out.IsEmpty());
}

TEST_F(PatternObserverTest, FindMatchesEqualsBruteForceInAllOrientations)
{
    for (int size : {9, 19})
    {
        MivoBoard board(GameSettings(size, 0, 6.5, 0));
        std::mt19937 rng(static_cast<unsigned>(size));
        PointSet all;
        for (int p = 1; p < POINT_ARRAY_SIZE; ++p)
            if (IsOnBoardOfSize(p, size))
                all.Add(p);
        for (int step = 0; step < 40; ++step)
        {
            for (int i = 0; i < size; ++i)
            {
                const int p = Pt(1 + static_cast<int>(rng() % size), 1 + static_cast<int>(rng() % size));
                // A play may be refused; its result can be ignored because both checks read
                // whatever stones the board ends up with.
                if (board.IsEmpty(p))
                    board.Play(p, board.GetToPlay());
            }
            // Checked before the search, so a stale code is reported as such and not as a wrong
            // match.
            ASSERT_TRUE(CodesMatchStones(board));
            for (int trial = 0; trial < 10; ++trial)
            {
                uint32_t code = rng() & 0xFF;
                CellList out;
                board.Patterns().FindMatches(code, all, out);
                std::vector<uint32_t> found;
                for (uint32_t m : out)
                    found.push_back(m);
                std::sort(found.begin(), found.end());
                ASSERT_EQ(BruteForceMatches(board, code, all), found) << "code " << code;
            }
        }
    }
}

TEST_F(PatternObserverTest, CodesFollowTheBoardToAnotherSize)
{
    // A board that starts over at another size has other edges: stones along them and their
    // capture and undo must leave every square off the new board without a key.
    MivoBoard board(GameSettings(19, 0, 6.5, 0));
    // The sizes go both down and up, so keys of a larger board could be left over and old edge
    // squares become whole ones.
    for (int size : {9, 13, 19, 7})
    {
        board.Init(GameSettings(size, 0, 6.5, 0));
        int played = 0;
        // Walks all four edges together. Each corner comes up twice, at i = 1 and at i = size,
        // hence the test for an empty point.
        for (int i = 1; i <= size; ++i)
            for (int p : {Pt(i, 1), Pt(size, i), Pt(size + 1 - i, size), Pt(1, size + 1 - i)})
                if (board.IsEmpty(p) && board.Play(p, board.GetToPlay()))
                    ++played;
        ASSERT_TRUE(CodesMatchStones(board)) << "size " << size;
        // Takes back only the plays the board accepted, which leads to the empty board again.
        for (; played > 0; --played)
            board.Undo();
        ASSERT_TRUE(CodesMatchStones(board)) << "size " << size;
    }
}
