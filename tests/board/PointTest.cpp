// Points, move words and their texts.
#include <gtest/gtest.h>

#include "BoardTestSupport.h"
#include "board/BoardContext.h"

namespace {

// Runs a test body with the thread's current board size set to n.
class SizeScope
{
public:
    // The destructor sets the size to 0 rather than to its earlier value, so an inner scope that
    // ends would leave the outer one without a size.
    explicit SizeScope(int n) { SetCurrentBoardSize(n); }
    ~SizeScope() { SetCurrentBoardSize(0); }
};

// Column and row are both checked, not just the highest point: 20 and 380 are in the border
// column, 381 is in row 20, and 10 is a valid number but the tenth column of a 9-wide board.
TEST(PointTest, OnBoardOfSize)
{
    struct Case { int p, n; bool on; } cases[] = {
        {1, 19, true},  {19, 19, true},  {20, 19, false}, {21, 19, true},   {379, 19, true},
        {380, 19, false}, {0, 19, false}, {-1, 19, false}, {169, 9, true},   {170, 9, false},
        {10, 9, false}, {9, 9, true},    {22, 2, true},   {23, 2, false},   {381, 19, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsOnBoardOfSize(c.p, c.n), c.on) << c.p << " on " << c.n;
}

TEST(PointTest, OnBoardAfterSteps)
{
    SizeScope size(9);
    // From (5, 5) four steps up reach row 1, and a fifth would leave the board.
    EXPECT_TRUE(IsOnBoardAfterSteps(MakePoint(5, 5), 4, -20));
    EXPECT_FALSE(IsOnBoardAfterSteps(MakePoint(5, 5), 5, -20));
    EXPECT_TRUE(IsOnBoardAfterSteps(MakePoint(5, 5), 4, 1));
    EXPECT_FALSE(IsOnBoardAfterSteps(MakePoint(5, 5), 5, 1));
    EXPECT_FALSE(IsOnBoardAfterSteps(MakePoint(1, 1), 1, -1));
    EXPECT_TRUE(IsOnBoardAfterSteps(MakePoint(1, 1), 8, 20));
    // The landing point does not decide here: 85 + 21 = 106 and 85 + 40 = 125 are both on the 9 x
    // 9 board, but a step has to be one of the four direct ones.
    EXPECT_FALSE(IsOnBoardAfterSteps(MakePoint(5, 5), 1, 21)); // not a direct direction
    EXPECT_FALSE(IsOnBoardAfterSteps(MakePoint(5, 5), 1, 40));
}

TEST(PointTest, MoveWords)
{
    uint32_t move = MakeMove(190, WHITE);
    EXPECT_EQ(move, 190u | MOVE_WHITE);
    EXPECT_EQ(MovePoint(move), 190);
    EXPECT_EQ(MoveColour(move), WHITE);
    EXPECT_EQ(MovePoint(MakeMove(-21, BLACK)), -21); // the point field is signed
    // The bits from 15 up are no part of the point, so a resignation is recognised whatever is
    // stored there. A ko threat counts as a pass, whereas NO_MOVE does not.
    EXPECT_TRUE(IsSpecialMoveWord(MakeMove(RESIGN_MOVE, BLACK) | (7u << 15)));
    EXPECT_TRUE(IsPassWord(MakeMove(KO_THREAT_MOVE, WHITE)));
    EXPECT_FALSE(IsPassWord(MakeMove(NO_MOVE, WHITE)));
    EXPECT_EQ(Opponent(BLACK), WHITE);
    EXPECT_EQ(PointColumn(MakePoint(7, 3)), 7);
    EXPECT_EQ(PointRow(MakePoint(7, 3)), 3);
}

// Column letters skip I, so columns 8 and 9 are H and J. Rows count from the bottom: 190 is (10,
// 10), and 19 + 1 - 10 gives K10.
TEST(PointTest, PointToText)
{
    SizeScope size(19);
    // size 0: the current size; another size names rows from that board's own bottom.
    struct Case { int p; const char* text; int size = 0; } cases[] = {
        {1, "A19"}, {19, "T19"}, {361, "A1"}, {379, "T1"}, {190, "K10"}, {8, "H19"}, {9, "J19"},
        {PASS_MOVE, "Pass"}, {KO_THREAT_MOVE, "Pass"},
        {MakePoint(9, 1), "J9", 9}, {MakePoint(1, 9), "A1", 9}, {MakePoint(8, 7), "H7", 13}, {PASS_MOVE, "Pass", 9},
    };
    for (const Case& c : cases)
    {
        // PointToText appends, so the x already in the string has to survive in front of the
        // result.
        NarrowString text("x");
        PointToText(c.p, text, c.size);
        EXPECT_STREQ(text.Data(), (std::string("x") + c.text).c_str());
    }
    WideString display;
    SetPointDisplayText(PASS_MOVE, display);
    EXPECT_TRUE(display == WideString(3064));
    // The string is reused from the pass and must end up as K10 alone.
    SetPointDisplayText(190, display);
    EXPECT_TRUE(display == u"K10");
}

// File texts use a letter for the column and one for the row from the top, without skipping I, so
// 190 is jj. A pass is empty in version 4 and tt in version 3. Go coordinates are written for
// version 4, while version 3 keeps the letter pair even when they are requested.
TEST(PointTest, SgfAndFileTexts)
{
    SizeScope size(19);
    struct Case { int p, version; bool goCoordinates; const char* text; } cases[] = {
        {1, 4, false, "aa"},   {379, 4, false, "ss"},  {MakePoint(3, 2), 4, false, "cb"},
        {PASS_MOVE, 4, false, ""}, {PASS_MOVE, 3, false, "tt"}, {RESIGN_MOVE, 3, false, "tt"},
        {NO_MOVE, 1, false, ""}, {190, 4, true, "K10"},    {190, 3, true, "jj"},
    };
    for (const Case& c : cases)
    {
        // Unlike PointToText, this call replaces what the string held.
        NarrowString text("old");
        PointToFileText(c.p, c.version, c.goCoordinates, text);
        EXPECT_STREQ(text.Data(), c.text) << c.p << " version " << c.version;
    }
}

TEST(PointTest, TextToPoint)
{
    struct Case { const char* text; int n; bool goOnly; int point; int advance; } cases[] = {
        {"aa", 19, false, 1, 2},             {"ss", 19, false, 379, 2},          {"ss", 9, false, NO_MOVE, 0},
        {"aS", 19, false, MakePoint(1, 19), 2}, {"tt", 19, false, PASS_MOVE, 2},  {"", 19, false, PASS_MOVE, 0},
        {"", 19, true, NO_MOVE, 0},          {"Pass", 19, false, PASS_MOVE, 4},  {"PASS", 9, true, PASS_MOVE, 4},
        {"Pass ", 19, false, NO_MOVE, 0},    {"pass", 19, true, PASS_MOVE, 4},   {"pass", 19, false, 16, 2},
        {"pass", 9, false, NO_MOVE, 0},      {"resign", 19, true, RESIGN_MOVE, 6}, {"Resign", 19, false, RESIGN_MOVE, 6},
        {"T1", 19, true, 379, 2},            {"A19", 19, true, 1, 3},            {"A20", 19, true, NO_MOVE, 0},
        {"J10", 19, true, MakePoint(9, 10), 3}, {"I10", 19, true, MakePoint(9, 10), 3}, {"k10", 19, true, NO_MOVE, 0},
        {"K10", 19, false, 190, 3},          {"T1", 9, true, NO_MOVE, 0},        {"A0", 19, true, NO_MOVE, 0},
        {"Z5", 19, true, NO_MOVE, 0},        {"x", 19, false, NO_MOVE, 0},
    };
    for (const Case& c : cases)
    {
        int position = 0;
        EXPECT_EQ(TextToPoint(c.text, c.n, &position, c.goOnly), c.point) << '"' << c.text << '"' << " on " << c.n;
        EXPECT_EQ(position, c.advance) << '"' << c.text << '"';
        int wide = 0;
        // The wide-character version has to find the same point as the narrow one.
        EXPECT_EQ(TextToPointW(WideString(NarrowString(c.text), 0), c.n, &wide, c.goOnly), c.point);
    }
}

TEST(PointTest, TextToPointFromAPosition)
{
    NarrowString text("B[dd];W[tt]");
    int position = 2;
    // Reading starts at the given index and stops behind the two letters, so position 4 is the
    // closing bracket. Text after a letter pair does no harm.
    EXPECT_EQ(TextToPoint(text, 19, &position), MakePoint(4, 4));
    EXPECT_EQ(position, 4);
    position = 8;
    EXPECT_EQ(TextToPoint(text, 19, &position), PASS_MOVE);
    EXPECT_EQ(position, 10);
    position = 99; // beyond the text: nothing is read, nothing written back
    EXPECT_EQ(TextToPoint(text, 19, &position), NO_MOVE);
    EXPECT_EQ(position, 99);
    SizeScope size(13);
    EXPECT_EQ(TextToPoint("A13"), 1); // n = 0 reads the current size
}

// The highest letter for a row or column is s at size 19, so no point is ever written as tt, which
// would read back as a pass.
TEST(PointTest, TextRoundTripOnEverySize)
{
    for (int n = 2; n <= 19; ++n)
    {
        SizeScope size(n);
        for (int r = 1; r <= n; ++r)
            for (int c = 1; c <= n; ++c)
            {
                int p = MakePoint(c, r);
                // Fresh strings are needed for every point because PointToText appends.
                NarrowString go, sgf;
                PointToText(p, go);
                PointToSgfText(p, 4, sgf);
                ASSERT_EQ(TextToPoint(go, n, nullptr, true), p) << go.Data();
                ASSERT_EQ(TextToPoint(sgf, n), p) << sgf.Data();
            }
    }
}

TEST(PointTest, RectanglesAndIteration)
{
    PointRect rect;
    EXPECT_TRUE(rect.IsEmpty());
    // Including a point in an empty rectangle makes that point both corners.
    rect.Include(MakePoint(4, 7));
    EXPECT_EQ(rect, (PointRect(MakePoint(4, 7), MakePoint(4, 7))));
    EXPECT_FALSE(rect.IsEmpty());
    EXPECT_TRUE(rect.Contains(MakePoint(4, 7)));
    EXPECT_FALSE(rect.Contains(MakePoint(5, 7)));
    rect.SetFull(9);
    EXPECT_TRUE(rect.Contains(161));
    EXPECT_FALSE(rect.Contains(MakePoint(10, 1)));

    std::vector<int> points;
    // The corners given are top right and bottom left. The iterator has to sort columns and rows
    // itself, then runs row by row: 22, 23, 42, 43.
    for (RectIterator it(MakePoint(3, 2), MakePoint(2, 3)); it.NotDone(); it.Next())
        points.push_back(it.Current());
    EXPECT_EQ(points, (std::vector<int>{MakePoint(2, 2), MakePoint(3, 2), MakePoint(2, 3), MakePoint(3, 3)}));
}

} // namespace
