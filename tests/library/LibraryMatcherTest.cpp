// Library statistics over a fixture collection: counts, results, years, the caption and the
// labels of the follow-up moves, and the context stones along the sides of a corner.
#include "LibraryTestSupport.h"

#include <map>

#include "board/BitBoard.h"
#include "foundation/Options.h"
#include "library/LibraryMatcher.h"
#include "library/LibrarySearch.h"
#include "records/WaitCursor.h"

namespace {

// The fuseki B[pd] W[dp], symmetric about the diagonal through both stones, so that its
// follow-ups B[dd] and B[pp] are one move; g5 plays it transposed.
const char* const kGames =
    "(;SZ[19]GN[g1]PB[Cho]PW[Kato]DT[2001]RE[B+R];B[pd];W[dp];B[pp];W[dd])"
    "(;SZ[19]GN[g2]PB[Lee]PW[Cho]DT[2003]RE[W+R];B[pd];W[dp];B[dd];W[pp])"
    "(;SZ[19]GN[g3]PB[Otake]PW[Lee]DT[2005]RE[B+5.5];B[pd];W[dp];B[pp])"
    "(;SZ[19]GN[g4]PB[Kato]PW[Otake]RE[W+2.5];B[pd];W[pp];B[dp])"
    "(;SZ[19]GN[g5]PB[Kato]PW[Lee]DT[2006]RE[B+R];B[dp];W[pd];B[dd])";

// Stands in for the board display: it stores whatever ShowResults writes so a test can compare
// exact texts. The maps are keyed by point, so a second write to a point replaces the first.
// Looking up a missing point with [] inserts an empty entry and would change the size that a test
// checks.
class RecordingView : public LibraryViewWriter
{
public:
    WideString caption;
    std::map<int, std::string> labels;
    std::map<int, int> values;
    // Letters are handed out in this order, so the first label gets A. There are ten, and
    // NextFreeLetter does no bounds check; a test needing more must lengthen the string.
    std::u16string letters = u"ABCDEFGHIJ";
    size_t used = 0;

    void SetCaption(const WideString& text) override { caption = text; }
    char16_t NextFreeLetter() override { return letters[used++]; }
    void SetLabel(int point, const WideString& text) override { labels[point] = U8(text); }
    void SetValue(int point, int value) override { values[point] = value; }
    void ShadeArea(const PointSet&) override {}
};

// Logs the calls in order rather than counting them, so "+-" proves one show followed by one
// restore.
class CountingCursor : public BusyCursorDisplay
{
public:
    std::string log;
    void ShowBusy() override { log += "+"; }
    void RestoreCursor() override { log += "-"; }
};

// Each test gets its own parsed copy of kGames. m_roots keeps the roots for deletion, while
// m_games refers to the same trees for matching.
class LibraryMatcherTest : public LibraryTest
{
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        CellList read;
        ReadGamesFromText(kGames, read);
        for (uint32_t h : read)
        {
            m_roots.push_back(Node(h));
            m_games.AddGame(Node(h));
        }
    }
    void TearDown() override
    {
        // Empty the collection before its trees are deleted, so that it never refers to deleted
        // nodes.
        m_games.Clear();
        for (Node root : m_roots)
            root.DeleteTree();
        LibraryTest::TearDown();
    }
    // Plays the moves alternately from Black, two letters each, column then row, with 'a' as 1:
    // "pddp" puts Black on (16,4) and White on (4,16). The string needs an even length, or the
    // step of two would jump over its terminator. The resulting stones are also handed back
    // through the parameter.
    PositionPattern Position(const char* moves, PointSetPair& stones)
    {
        BitBoard board(19);
        int colour = BLACK;
        for (const char* m = moves; *m; m += 2)
        {
            board.Play(MakeMove(MakePoint(m[0] - 'a' + 1, m[1] - 'a' + 1), colour));
            colour = Opponent(colour);
        }
        stones[BLACK] = board.Stones(BLACK);
        stones[WHITE] = board.Stones(WHITE);
        // Every point must fall in exactly one of the three sets, so the empty points are what
        // remains after both colours.
        PointSet empty = PointSet::Minus(PointSet::AllPoints(19), stones.Union());
        return PositionPattern::FromBoard({board.Stones(BLACK), board.Stones(WHITE), empty});
    }
    std::vector<Node> m_roots;
    GamesArray m_games{false};
};

} // namespace

// Four of the five games match: g4 has Black on both pd and dp, while g5 reaches the position
// mirrored.
TEST_F(LibraryMatcherTest, CountsResultsYearsAndLabelsOfTheFollowUps)
{
    SetOptionForTest(Opt::LibShowTime, 0);
    SetOptionForTest(Opt::LibShowGoodBad, 0);
    SetOptionForTest(Opt::LibSortByContext, 0);
    SetOptionForTest(Opt::LibShowContext, 0);
    PointSetPair stones;
    PositionPattern pattern = Position("pddp", stones);
    LibraryMatcher matcher;
    CountingCursor cursor;
    SetBusyCursorDisplay(&cursor);
    ASSERT_TRUE(matcher.Run(m_games, pattern, stones, BLACK, false, false, false, true, 0, 0, nullptr));
    // The cursor is a local registered by address, so it has to be unregistered before it goes out
    // of scope.
    SetBusyCursorDisplay(nullptr);
    EXPECT_EQ(cursor.log, "+-") << "the busy cursor shows for the run";
    EXPECT_EQ(matcher.matchCount, 4);
    EXPECT_TRUE(matcher.wholeBoard);
    // The symmetric continuations are reported at the point of the lower octant.
    EXPECT_EQ(matcher.followUpCounts[P("pp")], 4);
    // g2 and g5 do play dd, but those moves are counted under pp.
    EXPECT_EQ(matcher.followUpCounts[P("dd")], 0);
    int won = 0;
    int lost = 0;
    // Won and lost are from the mover's side: Black wins g1, g3 and g5 and loses g2.
    matcher.CountResults(P("pp"), won, lost);
    EXPECT_EQ(won, 3);
    EXPECT_EQ(lost, 1);

    RecordingView view;
    matcher.ShowResults(view);
    EXPECT_EQ(U8(view.caption), "Matches 4 games: W+25% B+75% (2001-2006)");
    EXPECT_EQ(view.labels[P("pp")], "`A: 4 games 75% (2001-2006)\nCho (won) vs. Kato (g1)\nLee (lost) vs. Cho (g2)\n"
                                    "Otake (won) vs. Lee (g3)\nKato (won) vs. Lee (g5)");
    // One label in total, so dd gets none of its own.
    EXPECT_EQ(view.labels.size(), 1u);
}

TEST_F(LibraryMatcherTest, NoMatchAndSwappedColoursAndAMatchList)
{
    PointSetPair stones;
    PositionPattern pattern = Position("aabb", stones);
    LibraryMatcher matcher;
    EXPECT_FALSE(matcher.Run(m_games, pattern, stones, BLACK, false, false, false, true, 0, 0, nullptr));
    RecordingView empty;
    SetOptionForTest(Opt::LibShowTime, 0);
    matcher.ShowResults(empty);
    EXPECT_EQ(U8(empty.caption), "No matching positions.");

    // White's W[pd] B[dp] with the colours exchanged is the fuseki of the other games.
    FileGroup& group = NewGroup();
    PositionPattern swapped = Position("pddp", stones);
    // The set of occupied points is the same after a colour exchange, so notEmpty stays. The
    // stones must be swapped along with the pattern to describe the same position.
    swapped.notBlack.Swap(swapped.notWhite);
    stones[BLACK].Swap(stones[WHITE]);
    ASSERT_TRUE(matcher.Run(m_games, swapped, stones, WHITE, true, false, false, true, 0, 0, group.GetGameGroup()));
    EXPECT_EQ(matcher.matchCount, 4);
    EXPECT_EQ(group.GetGameGroup()->Games().Count(), 4);
    RecordingView view;
    matcher.ShowResults(view);
    EXPECT_EQ(U8(view.caption), "Matches 4 games: W+75% B+25% (2001-2006)") << "the mover is White now";
}

TEST_F(LibraryMatcherTest, TheMatchListGetsThePatternsFrameAndArea)
{
    // The upper right corner after B[pd] W[dp]: a corner pattern.
    PointSetPair stones;
    PositionPattern whole = Position("pddp", stones);
    PointSet corner;
    for (int column = 11; column <= 19; ++column)
        for (int row = 1; row <= 9; ++row)
            corner.Add(MakePoint(column, row));
    // Cutting all three sets by the same corner leaves the points outside it unconstrained.
    // White's stone on (4,16) drops out of the pattern but remains in stones.
    PositionPattern pattern;
    pattern.notEmpty = PointSet::Intersection(whole.notEmpty, corner);
    pattern.notBlack = PointSet::Intersection(whole.notBlack, corner);
    pattern.notWhite = PointSet::Intersection(whole.notWhite, corner);
    FileGroup& group = NewGroup();
    GameGroup& list = *group.GetGameGroup();
    LibraryMatcher matcher;
    ASSERT_TRUE(matcher.Run(m_games, pattern, stones, BLACK, false, false, false, true, 0, 0, &list));
    EXPECT_EQ(list.MatchShownArea(), corner);
    PatternVariants variants(pattern, 19);
    variants.Analyze();
    EXPECT_EQ(list.MatchFrame(), variants.Frame());
    // Guards against a comparison that would hold merely because both frames were still the
    // default.
    EXPECT_NE(list.MatchFrame(), GamesArray::DefaultMatchWord);

    // No match: the list is cleared to the plain frame and no area.
    PositionPattern none = Position("aabb", stones);
    // Reuses the list filled by the run above, so the default frame and empty area show that a
    // failed run resets it.
    EXPECT_FALSE(matcher.Run(m_games, none, stones, BLACK, false, false, false, true, 0, 0, &list));
    EXPECT_EQ(list.MatchFrame(), GamesArray::DefaultMatchWord);
    EXPECT_TRUE(list.MatchShownArea().IsEmpty());
}

TEST(LibraryContextTest, EdgeStonesBeyondTheAreaAndTheirScores)
{
    // Top-left corner of 19 x 19, the area the 7 x 7 corner.
    PointSet area;
    for (int row = 1; row <= 7; ++row)
        for (int column = 1; column <= 7; ++column)
            area.Add(MakePoint(column, row));
    PointSetPair stones;
    stones[WHITE].Add(MakePoint(11, 3)); // on the third line along the top side
    // If the area were not skipped, this black stone on the same line could change the result.
    stones[BLACK].Add(MakePoint(5, 3));  // inside the area: not looked at
    int colour = 0;
    EXPECT_EQ(FindEdgeContextStone(1, 0, 19, area, stones, colour), MakePoint(11, 3));
    EXPECT_EQ(colour, WHITE);
    EXPECT_EQ(FindEdgeContextStone(1, 1, 19, area, stones, colour), 0) << "nothing along the left side";
    stones[BLACK].Add(MakePoint(11, 4));
    // With Black on (11,4) beside White on (11,3), no single colour can be reported, so the result
    // is 0 as for no stone.
    EXPECT_EQ(FindEdgeContextStone(1, 0, 19, area, stones, colour), 0) << "both colours in one pair";
    EXPECT_EQ(FindEdgeContextStone(2, 0, 19, area, stones, colour), 0) << "not a corner";

    // The score drops 3, 2, 1 as the second number moves 0, 21 and 40 away from the first. With
    // false, equal numbers give -2, not a mirrored -3.
    EXPECT_EQ(ContextScore(100, 100, true), 3);
    EXPECT_EQ(ContextScore(100, 121, true), 2);
    EXPECT_EQ(ContextScore(100, 140, true), 1);
    EXPECT_EQ(ContextScore(100, 100, false), -2);
}
