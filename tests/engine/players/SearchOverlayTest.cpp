// The engine's overlay of the position: the two words each point gets for each display-mode
// bit, on a small fixture position, through a display that records what it is told.
#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

#include "BoardSetUp.h"
#include "board/GoBoard.h"
#include "engine/analysis/EvaluationMarks.h"
#include "engine/players/SearchOverlay.h"
#include "engine/tactics/Search.h"

namespace {

// Runs ShowSearchState against inputs whose answers are fixed in advance: a 5x5 board with flags
// on two blocks, and a source that serves point flags, group marks and settled points from plain
// fields. The display applies each clear and OR to its own copy of the words and logs the calls.
// The tests then compare that copy at five sample points, and the logged calls, with expected
// values. SetUp builds the position afresh for each test, while the table test also resets the
// display and the touched marks between rows.
class RecordingDisplay : public SearchDisplay
{
public:
    uint32_t words[POINT_ARRAY_SIZE][2] = {};
    std::vector<std::pair<uint32_t, uint32_t>> clears;
    std::vector<uint32_t> borders;
    int writes = 0;
    int refreshes = 0;

    void ClearLabels() override {}
    void LabelPointsWithLetters(const CellList&) override {}
    void LabelSequence(const CellList&, int) override {}
    void ShowTerritorySets(const TerritorySets&) override {}
    void MarkSearchedMove(int) override {}
    void Refresh() override { ++refreshes; }
    void ClearPointFlags(uint32_t mask1, uint32_t mask2) override
    {
        clears.emplace_back(mask1, mask2);
        for (auto& w : words)
        {
            w[0] &= ~mask1;
            w[1] &= ~mask2;
        }
    }
    // The words only gain bits here, so writing a point twice could leave the same result as
    // writing it once. The count of calls tells the two apart.
    void OrPointFlags(int point, uint32_t word1, uint32_t word2) override
    {
        words[point][0] |= word1;
        words[point][1] |= word2;
        ++writes;
    }
    void MarkBorders(uint32_t mask1) override { borders.push_back(mask1); }
};

// Point flags by point, group marks that tell which questions were asked, and one settled
// point of each colour.
class FixtureSource : public SearchStateSource
{
public:
    std::map<int, uint32_t> pointFlags;
    int blackSettled = NO_MOVE;
    int whiteSettled = NO_MOVE;

    // A point without an entry reads as 4, an empty point, so the map has to list the stones but
    // not the plain empty points.
    uint32_t PointFlags(int p) override
    {
        auto it = pointFlags.find(p);
        return it == pointFlags.end() ? 4 : it->second;
    }
    // The low half is the first display word and the high half the second. With only showKo set,
    // second is 0x10000 and the result 0x0001000000000400, which reaches the display as 0x400 and
    // 0x10000. second is 64 bits wide, so the shift by 32 keeps its bits.
    uint64_t GroupMarks(int, bool showUndecided, bool showVulnerable, bool showKo) override
    {
        const uint64_t second = (showUndecided ? 2u : 0u) | (showVulnerable ? 0x400u : 0u) | (showKo ? 0x10000u : 0u);
        return 0x400u | second << 32;
    }
    bool IsSettled(int p, int colour) override { return p == (colour == BLACK ? blackSettled : whiteSettled); }
};

const char* const Fixture = R"(
    . X O . .
    . X O . .
    . . . . .
    . . . . O
    X . . . .
)";

class SearchOverlayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StartBoardModules();
        SetUpDiagram(board, Fixture);
        // The black block: capturable, in a ko. The white block: dead, of a weak group.
        board.SetBlockFlags(A, EvalBlockFlag::Unsafe | EvalBlockFlag::KoStatus);
        board.SetBlockFlags(B, EvalBlockFlag::Dead | EvalBlockFlag::WeakGroup);
        source.pointFlags = {{A, 1}, {MakePoint(2, 2), 1}, {B, 2 | 0x800}, {MakePoint(3, 2), 2},
                             {C, 4 | 0x400 | 0x8000}, {MakePoint(5, 4), 2}, {MakePoint(1, 5), 1}};
        source.blackSettled = S;
        source.whiteSettled = T;
    }

    static constexpr int A = MakePoint(2, 1);  // black stone
    static constexpr int B = MakePoint(3, 1);  // white stone
    static constexpr int C = MakePoint(1, 1);  // empty, linked and marked
    static constexpr int S = MakePoint(5, 5);  // Black's settled area
    static constexpr int T = MakePoint(4, 5);  // White's settled area

    GoBoard board{GameSettings(5, 0, 0.0, RULES_SIMPLE)};
    FixtureSource source;
    RecordingDisplay display;
};

TEST_F(SearchOverlayTest, OverlayWordsPerDisplayModeBit)
{
    using Words = std::pair<uint32_t, uint32_t>;
    // Expected words at A, B, C, S and T for one mode. Bits of the mode combine: 0x840 is groups
    // (0x40) with ko (0x800), so A gets 1 | 0x400 in the first word, and in the second 0x10000
    // from GroupMarks plus 0x200 from its own block's ko flag, together 0x10200. In mode 0x500
    // capture wins over unsettled: A shows 9 and B's second word 1, with no 2 in either. Mode 0x1
    // shows what is drawn whatever the bits, such as 0x10000 at B.
    struct Case
    {
        const char* what;
        int mode;
        Words a, b, c, s, t;
    };
    const Case cases[] = {
        {"links", 0x80, {1, 0}, {0x10102, 0}, {0x284, 0x80000000}, {4, 0}, {4, 0}},
        {"groups", 0x40, {0x401, 0}, {0x10402, 0}, {0x404, 0x80000000}, {0x8404, 0}, {0x4404, 0}},
        {"groups, undecided", 0x140, {0x401, 2}, {0x10402, 2}, {0x404, 0x80000002}, {0x8404, 2}, {0x4404, 2}},
        {"groups, weak", 0x240, {0x401, 0x400}, {0x10402, 0x400}, {0x404, 0x80000400}, {0x8404, 0x400}, {0x4404, 0x400}},
        {"groups, ko", 0x840, {0x401, 0x10200}, {0x10402, 0x10000}, {0x404, 0x80010000}, {0x8404, 0x10000},
         {0x4404, 0x10000}},
        {"capture", 0x400, {9, 0}, {0x10002, 1}, {4, 0x80000000}, {4, 0}, {4, 0}},
        {"unsettled", 0x100, {1, 2}, {0x10002, 2}, {4, 0x80000000}, {4, 0}, {4, 0}},
        {"capture before unsettled", 0x500, {9, 0}, {0x10002, 1}, {4, 0x80000000}, {4, 0}, {4, 0}},
        {"ko", 0x800, {1, 0x200}, {0x10002, 0}, {4, 0x80000000}, {4, 0}, {4, 0}},
        {"moves only", 0x1, {1, 0}, {0x10002, 0}, {4, 0x80000000}, {4, 0}, {4, 0}},
    };
    for (const Case& c : cases)
    {
        // Counters and lists add up over calls: without a fresh display the second row would see
        // 50 writes and two refreshes.
        display = RecordingDisplay();
        board.ClearTouched();
        ShowSearchState(display, board, source, c.mode);
        EXPECT_EQ(Words(display.words[A][0], display.words[A][1]), c.a) << c.what;
        EXPECT_EQ(Words(display.words[B][0], display.words[B][1]), c.b) << c.what;
        EXPECT_EQ(Words(display.words[C][0], display.words[C][1]), c.c) << c.what;
        EXPECT_EQ(Words(display.words[S][0], display.words[S][1]), c.s) << c.what;
        EXPECT_EQ(Words(display.words[T][0], display.words[T][1]), c.t) << c.what;

        // Every point of the board is drawn, and touched on the engine board; then the
        // settled areas are outlined, Black's first, and the display refreshed once.
        EXPECT_EQ(display.writes, 25) << c.what;
        int touched = 0;
        for (int p = 1; p <= MAX_POINT; ++p)
            touched += board.Touched()[p] != 0;
        EXPECT_EQ(touched, 25) << c.what;
        // One clear, and it has to come before the writes: the first mask includes the low bits 1,
        // 2 and 4, so a clear after them would wipe the stone colours checked above.
        EXPECT_EQ(display.clears, (std::vector<std::pair<uint32_t, uint32_t>>{{0x0F03C7CF, 0x8003020F}})) << c.what;
        EXPECT_EQ(display.borders, (std::vector<uint32_t>{0x8000, 0x4000})) << c.what;
        EXPECT_EQ(display.refreshes, 1) << c.what;
    }
}

TEST_F(SearchOverlayTest, DisplayModeZeroOnlyRefreshes)
{
    // Bit 0x8 lies inside the first clear mask, 0x0F03C7CF, so it survives only if mode 0 clears
    // nothing.
    display.words[A][0] = 0x8;  // an earlier overlay stays
    ShowSearchState(display, board, source, 0);
    EXPECT_EQ(display.writes, 0);
    EXPECT_TRUE(display.clears.empty());
    EXPECT_TRUE(display.borders.empty());
    EXPECT_EQ(display.refreshes, 1);
    EXPECT_EQ(display.words[A][0], 0x8u);
}

}  // namespace
