// The position search against a brute-force replay: every placement of the pattern (the eight
// symmetries, the translations its kind allows, the colour swap when asked) tried at every
// position of every generated game.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>

#include "GeneratedGames.h"
#include "RecordModules.h"
#include "board/BitBoard.h"
#include "board/Symmetry.h"
#include "library/LibrarySearch.h"

namespace {

// One way of laying the pattern on the board. BruteForce uses the symmetry again to carry a played
// move back into the pattern's own frame, and swapped to pair the placement with positions where
// the other colour is to move.
struct Placement
{
    PositionPattern pattern;
    int symmetry;
    int dx;
    int dy;
    bool swapped;
};

// Points are numbered with 20 per row, so a shift of dx columns and dy rows adds dx + 20 * dy: one
// right and two down adds 41. The shift comes after the symmetry, and nothing here checks that the
// result is still on the board, so the caller must pass only shifts that keep the turned pattern
// inside.
PositionPattern Transformed(const PositionPattern& source, const PointTransform& t, int dx, int dy)
{
    PositionPattern out;
    for (int p = 1; p <= MAX_POINT; ++p)
    {
        if (!IsOnBoardOfSize(p, 19))
            continue;
        int q = t.Apply(p) + dx + 20 * dy;
        if (source.notEmpty.Contains(p))
            out.notEmpty.Add(q);
        if (source.notBlack.Contains(p))
            out.notBlack.Add(q);
        if (source.notWhite.Contains(p))
            out.notWhite.Add(q);
    }
    return out;
}

// Every placement the search is meant to try, made without its own code.
std::vector<Placement> AllPlacements(const PositionPattern& pattern, int kind, bool swap)
{
    std::vector<Placement> placements;
    // A pattern that is its own mirror image gives equal placements under several symmetries. They
    // are kept, since BruteForce gathers its hits in a set, where equal ones fall together.
    for (int s = 0; s < 8; ++s)
    {
        PointTransform t(s, 19);
        PositionPattern turned = Transformed(pattern, t, 0, 0);
        // The limits for the shifts are taken from the pattern after turning, because a symmetry
        // can exchange width and height: a 5 x 3 area becomes 3 x 5 under half of them.
        PointRect r = turned.ConstrainedPoints().BoundingRect();
        std::vector<std::pair<int, int>> shifts;
        if (kind == PatternVariants::WholeBoard || kind == PatternVariants::Corner)
            shifts.push_back({0, 0});
        else if (kind == PatternVariants::Side)
        {
            // A side pattern slides along the edge it touches, never away from it. The free range
            // must stay within 2 to 18, so that it does not reach a corner: with rows 6 to 11 on
            // the left edge, d runs from -4 to 7, which gives 12 shifts.
            bool vertical = r.left == 1 || r.right == 19;
            for (int d = -18; d <= 18; ++d)
            {
                int lo = (vertical ? r.top : r.left) + d;
                int hi = (vertical ? r.bottom : r.right) + d;
                if (lo >= 2 && hi <= 18)
                    shifts.push_back(vertical ? std::make_pair(0, d) : std::make_pair(d, 0));
            }
        }
        else
            for (int dy = -18; dy <= 18; ++dy)
                for (int dx = -18; dx <= 18; ++dx)
                    if (r.left + dx >= 2 && r.right + dx <= 18 && r.top + dy >= 2 && r.bottom + dy <= 18)
                        shifts.push_back({dx, dy});
        // Each shift starts again from the untouched source pattern. For an area over columns and
        // rows 7 to 10, dx and dy each run from -5 to 8, so one symmetry gives 14 x 14 = 196
        // placements, or 392 with the swap.
        for (auto [dx, dy] : shifts)
        {
            PositionPattern placed = Transformed(pattern, t, dx, dy);
            placements.push_back({placed, s, dx, dy, false});
            if (swap)
            {
                // Exchanging the two sets turns "must be black" into "must be white" and the
                // reverse, while notEmpty holds for either colour and stays. The unswapped
                // placement is already stored as a copy, so changing this one does not touch it.
                placed.notBlack.Swap(placed.notWhite);
                placements.push_back({placed, s, dx, dy, true});
            }
        }
    }
    return placements;
}

// The three sets together state what a point may hold: one in notEmpty and notWhite needs a black
// stone, one in notBlack and notWhite must be empty, and one in none of the sets may hold
// anything.
bool Matches(const PositionPattern& p, const BitBoard& board)
{
    const PointSet& black = board.Stones(BLACK);
    const PointSet& white = board.Stones(WHITE);
    return !black.Overlaps(p.notBlack) && !white.Overlaps(p.notWhite) &&
           PointSet::Union(black, white).ContainsAll(p.notEmpty);
}

// (game, moves played) of every first match of every placement; for whole-board patterns also
// the continuation the search must choose.
std::set<std::tuple<int, int, uint32_t>> BruteForce(const std::vector<Node>& games, const PositionPattern& pattern,
                                                    int kind, int colourToPlay, bool swap)
{
    std::vector<Placement> placements = AllPlacements(pattern, kind, swap);
    std::set<std::tuple<int, int, uint32_t>> hits;
    BitBoard board(19);
    for (int g = 0; g < static_cast<int>(games.size()); ++g)
    {
        // One flag per placement, renewed for each game, so that a placement counts at its first
        // match there and not again at the later positions where it still holds.
        std::vector<bool> done(placements.size(), false);
        board.Reset(19);
        int moves = 0;
        // The board shows the position before the child's move. The loop ends at the node without
        // a child, so the final position of a game, which has no next move, is not tried.
        for (Node node = games[g]; node.FirstChild(); node = node.FirstChild())
        {
            uint32_t move = node.FirstChild().GetMove();
            // The next move's colour decides which placements may match here: the plain ones if it
            // is colourToPlay, the swapped ones otherwise. Without the swap no placement is marked
            // swapped, so positions with the other colour to move give no hit.
            bool swapped = MoveColour(move) != colourToPlay;
            uint32_t best = NO_MOVE;
            bool any = false;
            for (size_t i = 0; i < placements.size(); ++i)
            {
                if (done[i] || placements[i].swapped != swapped || !Matches(placements[i].pattern, board))
                    continue;
                done[i] = true;
                any = true;
                if (kind != PatternVariants::WholeBoard)
                    continue;
                PointTransform t(placements[i].symmetry, 19);
                // The inverse of the symmetry is found by trying all points: q is the pattern
                // point that the symmetry carries to the move played. Whole-board placements have
                // no shift, so the symmetry alone is enough.
                for (int q = 1; q <= MAX_POINT; ++q)
                    if (IsOnBoardOfSize(q, 19) && t.Apply(q) == MovePoint(move))
                    {
                        // In a swapped placement the colours of the pattern are exchanged, so the
                        // move's colour is turned back as well and the candidate reads as a move
                        // in the position searched for.
                        int colour = placements[i].swapped ? Opponent(MoveColour(move)) : MoveColour(move);
                        uint32_t candidate = MakeMove(q, colour);
                        // When several placements first match at the same position, the candidate
                        // in the lowest octant wins, and within one octant the lowest point
                        // number. The order in which placements are tried therefore does not
                        // affect the result.
                        auto rank = [](uint32_t m) { return std::make_pair(PointOctant(MovePoint(m), 19), MovePoint(m)); };
                        if (best == NO_MOVE || rank(candidate) < rank(best))
                            best = candidate;
                    }
            }
            // All placements that match at this position make one hit together. For kinds other
            // than the whole board, best is still NO_MOVE here.
            if (any)
                hits.insert({g, moves, best});
            board.Play(move);
            ++moves;
        }
    }
    return hits;
}

// Holds 400 generated games for each test. The seed is fixed because the tests name positions by
// game number and move count, such as game 7 after 5 moves; another seed or count could put other
// stones there.
class LibrarySearchTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { StartRecordModules(); }
    void SetUp() override
    {
        GeneratedGamesOptions options;
        options.count = 400;
        options.seed = 5;
        m_roots = GenerateGames(options);
        for (Node root : m_roots)
            m_games.AddGame(root);
    }
    void TearDown() override
    {
        // m_roots has the trees deleted, so the array is emptied first and is not left with nodes
        // that are gone.
        m_games.Clear();
        DeleteGames(m_roots);
    }

    // The position of game g after n moves, and the colour of the next move.
    BitBoard PositionOf(int g, int n, int& colourToPlay)
    {
        BitBoard board(19);
        Node node = m_roots[g];
        for (int i = 0; i < n; ++i)
        {
            node = node.FirstChild();
            board.Play(node.GetMove());
        }
        // Reads the move after the position, so game g must have more than n moves.
        colourToPlay = MoveColour(node.FirstChild().GetMove());
        return board;
    }

    std::vector<Node> m_roots;
    GamesArray m_games{false};
};

// The pattern is cut from the position of the named game after the given number of moves. The kind
// is what the search must work out from the area by itself, and also what the brute force is told
// to use.
struct SearchCase
{
    const char* name;
    int game;
    int moves;
    int left, top, right, bottom; // the area, columns and rows from 1
    int kind;
    bool swap;
};

} // namespace

TEST_F(LibrarySearchTest, FindsExactlyWhatABruteForceReplayFinds)
{
    const SearchCase cases[] = {
        {"whole board", 3, 6, 1, 1, 19, 19, PatternVariants::WholeBoard, false},
        {"whole board, colours swapped too", 3, 6, 1, 1, 19, 19, PatternVariants::WholeBoard, true},
        {"corner", 7, 5, 1, 1, 9, 8, PatternVariants::Corner, false},
        {"corner, colours swapped too", 7, 5, 1, 1, 9, 8, PatternVariants::Corner, true},
        {"side", 11, 25, 1, 6, 5, 11, PatternVariants::Side, true},
        {"centre", 12, 28, 7, 7, 10, 10, PatternVariants::Floating, true},
        {"centre 5 x 3, several batches", 20, 30, 6, 8, 10, 10, PatternVariants::Floating, false},
    };
    for (const SearchCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        int colourToPlay = 0;
        BitBoard board = PositionOf(c.game, c.moves, colourToPlay);
        PointSet area;
        for (int row = c.top; row <= c.bottom; ++row)
            for (int column = c.left; column <= c.right; ++column)
                area.Add(MakePoint(column, row));
        // The empty points are part of the pattern too: an empty point inside the area must be
        // empty in a match, while points outside the area are left free.
        PointSet empty = PointSet::Minus(PointSet::AllPoints(19), PointSet::Union(board.Stones(1), board.Stones(2)));
        PositionPattern pattern = PositionPattern::FromBoardWithin({board.Stones(1), board.Stones(2), empty}, area);
        PointSetPair stones;
        stones[1] = board.Stones(1);
        stones[2] = board.Stones(2);

        std::set<std::tuple<int, int, uint32_t>> found;
        int results = 0;
        LibrarySearch search(m_games, true, pattern, stones, colourToPlay, c.swap, false, false, 0);
        // Both sides must work with the same kind; otherwise the sets compared below would come
        // from different groups of placements.
        EXPECT_EQ(search.Variants().Kind(), c.kind);
        // The search stands on its first result as soon as it is constructed, so each result is
        // read before Step moves on.
        for (; search.HasMore(); search.Step())
        {
            ++results;
            // The brute force works out a continuation for whole-board patterns alone, so for
            // other kinds the search's own is replaced by NO_MOVE to let the tuples compare.
            uint32_t continuation = c.kind == PatternVariants::WholeBoard ? search.continuation : uint32_t(NO_MOVE);
            found.insert({search.gameIndex, search.matchMoveNumber, continuation});
            EXPECT_EQ(search.matchNode.Root(), m_roots[search.gameIndex]);
        }
        // Free-standing patterns are placed in batches, each of which may report a position
        // that another batch's placement reported too; other kinds report each once.
        if (c.kind != PatternVariants::Floating)
        {
            EXPECT_EQ(results, static_cast<int>(found.size())) << "a position reported twice";
        }
        auto expected = BruteForce(m_roots, pattern, c.kind, colourToPlay, c.swap);
        // Two empty sets would be equal and prove nothing. At least one hit must exist, since the
        // unturned pattern matches the game it was cut from, at the latest at the position it was
        // cut from.
        EXPECT_GE(expected.size(), 1u);
        EXPECT_EQ(found, expected);
    }
}

TEST_F(LibrarySearchTest, SwappedMatchesSurviveTheEarlyStop)
{
    // A corner shape played by both colours in the generated games: without the swap only
    // one colour's games match; with it the others are found as well, none lost to the
    // early stop of the first colour's candidates.
    int colourToPlay = 0;
    BitBoard board = PositionOf(7, 4, colourToPlay);
    PointSet area;
    for (int row = 1; row <= 7; ++row)
        for (int column = 1; column <= 7; ++column)
            area.Add(MakePoint(column, row));
    PointSet empty = PointSet::Minus(PointSet::AllPoints(19), PointSet::Union(board.Stones(1), board.Stones(2)));
    PositionPattern pattern = PositionPattern::FromBoardWithin({board.Stones(1), board.Stones(2), empty}, area);
    // Counts every report, repeated ones included. Comparing the count with the size of the
    // brute-force set therefore also fails if a position is reported twice.
    auto count = [&](bool swap) {
        int n = 0;
        for (LibrarySearch search(m_games, true, pattern, PointSetPair{}, colourToPlay, swap, false, false, 0);
             search.HasMore(); search.Step())
            ++n;
        return n;
    };
    int plain = count(false);
    int swapped = count(true);
    EXPECT_GT(plain, 0);
    EXPECT_GT(swapped, plain);
    EXPECT_EQ(static_cast<size_t>(swapped), BruteForce(m_roots, pattern, PatternVariants::Corner, colourToPlay, true).size());
}

TEST_F(LibrarySearchTest, AnalyzeChoosesKindAndFrame)
{
    struct Case
    {
        int left, top, right, bottom;
        int kind;
    };
    const Case cases[] = {
        {1, 1, 19, 19, PatternVariants::WholeBoard},
        {1, 1, 19, 5, PatternVariants::Corner}, // touches the top and both sides: the first rule
        {15, 12, 19, 19, PatternVariants::Corner},
        {1, 6, 4, 9, PatternVariants::Side},
        {8, 17, 12, 19, PatternVariants::Side},
        {6, 6, 9, 9, PatternVariants::Floating},
        {6, 6, 6, 9, PatternVariants::None}, // one column wide
    };
    for (const Case& c : cases)
    {
        // Filling one of the three sets is enough, since the kind depends on where the constrained
        // points lie and not on what they demand.
        PositionPattern pattern;
        for (int row = c.top; row <= c.bottom; ++row)
            for (int column = c.left; column <= c.right; ++column)
                pattern.notBlack.Add(MakePoint(column, row));
        PatternVariants variants(pattern, 19);
        variants.Analyze();
        EXPECT_EQ(variants.Kind(), c.kind) << c.left << "," << c.top;
    }
}

TEST(PointOctantTest, EveryOctantIsUsedAndTheCornersLieInFourOfThem)
{
    std::set<int> used;
    for (int p = 1; p <= MAX_POINT; ++p)
        if (IsOnBoardOfSize(p, 19))
            used.insert(PointOctant(p, 19));
    // Comparing with the full set shows both that no octant is left out and that no board point
    // gets a number outside 1 to 8. BruteForce ranks continuations by these numbers.
    EXPECT_EQ(used, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    std::set<int> corners = {PointOctant(MakePoint(1, 1), 19), PointOctant(MakePoint(19, 1), 19),
                             PointOctant(MakePoint(1, 19), 19), PointOctant(MakePoint(19, 19), 19)};
    EXPECT_EQ(corners.size(), 4u);
}

TEST_F(LibrarySearchTest, MatchDataIsStoredOnceAndIndexFindsSymmetricCopies)
{
    Node original = m_roots[0];
    // The copy is turned by a symmetry and not added to the index, so finding it must lead back to
    // the original. It does not belong to m_roots and has to be deleted at the end of the test.
    Node copy = original.CopySubtree();
    PointTransform t(5, 19);
    copy.TransformSubtree(t);
    GameKeyIndex index;
    index.AddGame(original);
    Node existing;
    EXPECT_TRUE(index.FindGame(copy, existing));
    EXPECT_EQ(existing, original);
    EXPECT_NE(original.MatchData(), nullptr);
    EXPECT_FALSE(index.FindGame(m_roots[1], existing));
    copy.DeleteTree();
}

TEST(LibraryFollowUpTest, ATenukiWithoutReturnReportsAVariantThatStillMatches)
{
    // This test does without the fixture, so it starts the record modules itself and later clears
    // the array and deletes its one game by hand.
    StartRecordModules();
    // An empty 3 x 3 corner: every corner of an empty board matches it.
    PointSet area;
    for (int row = 1; row <= 3; ++row)
        for (int column = 1; column <= 3; ++column)
            area.Add(MakePoint(column, row));
    const PositionPattern pattern = PositionPattern::FromBoardWithin({PointSet(), PointSet(), area}, area);
    GamesArray games(false);
    // A search over an array that is still empty, made to learn the order of the variants. The
    // real search below gets the same pattern and options, so the variant numbers found here hold
    // for it too.
    const LibrarySearch probe(games, true, pattern, PointSetPair{}, BLACK, false, true, false, 0);
    ASSERT_EQ(probe.Variants().Kind(), PatternVariants::Corner);
    // White plays into the corner of the first variant between two Black moves elsewhere.
    const PatternVariants& variants = probe.Variants();
    const int intruder = *PointSetIterator(variants.At(0).constrained);
    int firstStillMatching = -1;
    for (int v = 0; v < variants.Count() && firstStillMatching < 0; ++v)
        if (!variants.At(v).constrained.Contains(intruder))
            firstStillMatching = v;
    // The first variant contains the intruding point, so the result cannot be 0; -1 would mean
    // that White's move breaks every variant.
    ASSERT_GT(firstStillMatching, 0);

    Node root = Node::NewRoot();
    root.SetRootIntField(Prop::SZ, 19);
    Node node = root;
    for (uint32_t move : {MakeMove(MakePoint(10, 10), BLACK), MakeMove(intruder, WHITE), MakeMove(MakePoint(10, 12), BLACK)})
    {
        node = node.NewFirstChild(true);
        node.SetMove(move, false);
    }
    games.AddGame(root);
    LibrarySearch search(games, true, pattern, PointSetPair{}, BLACK, false, true, false, 0);
    ASSERT_TRUE(search.HasMore());
    EXPECT_EQ(search.matchNode, root);
    EXPECT_TRUE(search.tenuki);
    EXPECT_EQ(search.continuation, uint32_t(NO_MOVE));
    // The header is that of the first variant matching when the game was last read, not that
    // of the first variant matching at the matched position, whose corner White has taken.
    EXPECT_EQ(search.matchedVariant, variants.At(firstStillMatching).map);
    // Makes sure the two headers differ, without which the check above could not tell the variants
    // apart.
    EXPECT_NE(search.matchedVariant, variants.At(0).map);
    games.Clear();
    root.DeleteTree();
}
