// PointSet, PositionPattern, hash codes and the random tables.
#include <gtest/gtest.h>

#include "BoardTestSupport.h"
#include "board/BoardContext.h"
#include "board/Symmetry.h"
#include "foundation/Random.h"

namespace {

// Points advance by 20 per row, so 21 lies directly below 1 and multiples of 20 fall in the border
// column to the right of column 19. Building a set does not mask it to a board: 100 is such a
// border point and still counts as a member.
PointSet SetOf(std::initializer_list<int> points)
{
    PointSet set;
    for (int p : points)
        set.Add(p);
    return set;
}

class PointSetTest : public ::testing::Test
{
protected:
    // Calls without a size argument, such as the default AreaRegion, depend on this current size.
    // Tests for another size set it again in their own body, and TearDown returns it to 0 so that
    // no size carries over into the next test.
    void SetUp() override { SetCurrentBoardSize(19); }
    void TearDown() override { SetCurrentBoardSize(0); }
};

TEST_F(PointSetTest, BasicsAndCounting)
{
    PointSet set;
    EXPECT_TRUE(set.IsEmpty());
    EXPECT_EQ(set.First(), NO_MOVE);
    CellList list;
    set.ToList(list);
    EXPECT_TRUE(list.IsEmpty());
    // The result tells whether the point was new, so repeating the call returns false and leaves
    // the set as it was. 383 is the highest point the set can hold.
    EXPECT_TRUE(set.AddIfAbsent(383));
    EXPECT_FALSE(set.AddIfAbsent(383));
    // The neighbours of an edge point may lie past the set's range: they are simply absent.
    for (int outside : {-20, -1, 384, 383 + 20})
        EXPECT_FALSE(set.Contains(outside)) << outside;
    set.Add(1);
    set.Add(200);
    EXPECT_EQ(set.Count(), 3);
    EXPECT_EQ(set.First(), 1);
    EXPECT_TRUE(set.HasAtLeast(3));
    EXPECT_FALSE(set.HasAtLeast(4));
    EXPECT_TRUE(set.HasAtMost(3));
    EXPECT_FALSE(set.HasAtMost(2));
    EXPECT_TRUE(set.CountEquals(3));
    EXPECT_FALSE(set.IsLowHalfEmpty());
    EXPECT_FALSE(set.IsHighHalfEmpty());
    set.ToList(list);
    EXPECT_EQ(list.Length(), 3);
    // Nth counts from 1: of the members 1, 200 and 383, the second is 200.
    EXPECT_EQ(list.Nth(2), 200u);
    PointSet back;
    back.SetFromList(list);
    EXPECT_EQ(back, set);
    set.Remove(383);
    EXPECT_TRUE(set.IsHighHalfEmpty() == false); // 200 is in the high half
    // With 383 and 200 both gone only point 1 is left, and it belongs to the low half.
    set.Remove(200);
    EXPECT_TRUE(set.IsHighHalfEmpty());
}

TEST_F(PointSetTest, Algebra)
{
    PointSet a = SetOf({1, 2, 3, 100});
    PointSet b = SetOf({3, 4, 100, 300});
    EXPECT_EQ(PointSet::Union(a, b), SetOf({1, 2, 3, 4, 100, 300}));
    EXPECT_EQ(PointSet::Intersection(a, b), SetOf({3, 100}));
    EXPECT_EQ(PointSet::Minus(a, b), SetOf({1, 2}));
    PointSet c = a;
    // Inside the mask c takes b's membership, and outside it c keeps its own. Within {1, 4}, b
    // lacks 1 and has 4, so 1 leaves and 4 enters, while 2, 3 and 100 are untouched.
    c.MaskedAssign(b, SetOf({1, 4}));
    EXPECT_EQ(c, SetOf({2, 3, 4, 100}));
    EXPECT_TRUE(a.Overlaps(b));
    EXPECT_FALSE(a.ContainsAll(b));
    EXPECT_TRUE(a.ContainsAll(SetOf({1, 100})));
    EXPECT_EQ(a.CountIntersection(b), 2);
    EXPECT_TRUE(PointSet::OverlapsAll(a, b, SetOf({100})));
    // The double negative demands a true result: 100 is in all three sets and in the low half, and
    // 250 plays no part because neither a nor b has it.
    EXPECT_FALSE(PointSet::OverlapsAllLowHalf(a, b, SetOf({100, 250})) == false);
    // The only point common to the three sets is 100, which is not in the high half.
    EXPECT_FALSE(PointSet::OverlapsAllHighHalf(a, b, SetOf({100})));
    c = a;
    // The two arguments are XORed first and the result is then ORed in. {1, 5} against {1, 6}
    // gives {5, 6}, so the shared 1 cancels out but stays in c, which already had it. XORing the
    // second set into c last would have removed 1.
    c.OrXor(SetOf({1, 5}), SetOf({1, 6}));
    EXPECT_EQ(c, SetOf({1, 2, 3, 5, 6, 100}));
}

// Growing adds the direct neighbours at distances 1 and 20, and whatever falls off the board is
// masked away.
TEST_F(PointSetTest, GrowBorderInteriorOnTheBoard)
{
    PointSet corner = SetOf({1});
    corner.Grow();
    EXPECT_EQ(corner, SetOf({1, 2, 21}));

    PointSet border;
    // Border yields the neighbours outside the set, and a full board has none left on the board.
    PointSet::AllPoints(19).Border(border);
    EXPECT_TRUE(border.IsEmpty());

    PointSet interior;
    // An interior point needs its direct neighbours in the set too, so a lone stone has no
    // interior, while the 3 x 3 block around 190 keeps just its centre.
    SetOf({190}).Interior(interior);
    EXPECT_TRUE(interior.IsEmpty());
    PointSet square = SetOf({169, 170, 171, 189, 190, 191, 209, 210, 211});
    square.Interior(interior);
    EXPECT_EQ(interior, SetOf({190}));

    // Shifts carry across words and the board mask removes the wrapped column.
    PointSet edge = SetOf({19, 31, 32});
    // Points 31 and 32 sit on either side of a 32-bit boundary. Point 19 is the last column, so
    // its right-hand neighbour 20 must vanish, leaving 18 and 39.
    edge.Grow();
    EXPECT_EQ(edge, SetOf({18, 19, 39, 11, 30, 31, 32, 33, 51, 52, 12}));
    edge = SetOf({19});
    PointSet eight;
    // Diagonals are included but the starting point is not: 19 gives 18, 38 and 39, while 20 and
    // 40 are in the border column.
    edge.Neighbourhood8(eight);
    EXPECT_EQ(eight, SetOf({18, 38, 39}));

    PointSet small = SetOf({9});
    // The size is passed in and overrides the current 19: on a 9-wide board point 10 is already
    // off the edge, so only 8 and 29 join 9.
    small.GrowOfSize(9);
    EXPECT_EQ(small, SetOf({8, 9, 29}));
}

// Connection runs through direct neighbours, and the empty set counts as connected.
TEST_F(PointSetTest, ComponentsAndCentre)
{
    EXPECT_TRUE(PointSet().IsConnected());
    EXPECT_FALSE(SetOf({1, 3}).IsConnected());
    EXPECT_TRUE(SetOf({1, 2, 22}).IsConnected());
    // 19 and 21 are neighbours in number only: across the border column.
    EXPECT_FALSE(SetOf({20 - 1, 21}).IsConnected());

    std::vector<PointSet> components;
    // The temporary set is gone once the iterator has been constructed, so the iterator must work
    // from its own copy. Components come out in order of their lowest point, which is why {5}
    // precedes {41, 61}.
    for (PointSetComponentIterator it(SetOf({1, 2, 41, 61, 5})); it.NotDone(); it.Next())
        components.push_back(*it);
    ASSERT_EQ(components.size(), 3u);
    EXPECT_EQ(components[0], SetOf({1, 2}));
    EXPECT_EQ(components[1], SetOf({5}));
    EXPECT_EQ(components[2], SetOf({41, 61}));

    PointSet set = SetOf({1, 2, 41, 61});
    PointSet out;
    // The component holding point 61 is moved, not copied: it lands in out and disappears from
    // set.
    set.ExtractComponent(61, 19, out);
    EXPECT_EQ(out, SetOf({41, 61}));
    EXPECT_EQ(set, SetOf({1, 2}));

    EXPECT_EQ(PointSet().CentreMost(), NO_MOVE);
    EXPECT_EQ(SetOf({1, 3, 2}).CentreMost(), 2);
    // The centre (2, 1) is missing; 1 and 3 are equally near and the lower point wins.
    EXPECT_EQ(SetOf({1, 3}).CentreMost(), 1);
    EXPECT_EQ(SetOf({1, 3}).BoundingRect(), (PointRect(1, 3)));
}

TEST_F(PointSetTest, PairsAndPatterns)
{
    // Constructing the board also changes the current size to 9, replacing the 19 from SetUp.
    GoBoard board(GameSettings(9, 0, 0.0, 0));
    SetUpDiagram(board, R"(
        . X O . . . . . .
        . X O . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
    )");
    // Taking the whole board constrains its empty points as well, so there are no free points left
    // and one extra stone anywhere breaks the match.
    PositionPattern pattern = PositionPattern::FromBoard(board.ColourSets());
    EXPECT_TRUE(pattern.MatchesBoard(board.ColourSets()));
    EXPECT_EQ(pattern.StonesOf(BLACK), board.Stones(BLACK));
    EXPECT_EQ(pattern.StonesOf(WHITE), board.Stones(WHITE));
    EXPECT_TRUE(pattern.FreePoints().IsEmpty());
    const ::HashCode code = pattern.HashCode();

    board.Play(MakePoint(5, 5), BLACK);
    EXPECT_FALSE(pattern.MatchesBoard(board.ColourSets()));
    // The new stone on 85 is outside the area {2, 3}, so the restricted comparison still succeeds
    // where the full one fails.
    EXPECT_TRUE(pattern.MatchesBoardWithin(board.ColourSets(), SetOf({2, 3})));
    board.Undo();
    EXPECT_TRUE(pattern.MatchesBoard(board.ColourSets()));
    board.EraseStone(2);
    EXPECT_FALSE(pattern.MatchesBoard(board.ColourSets()));

    PositionPattern impossible;
    // A zero allows no state at all on 45, so even the empty point found there cannot match.
    impossible.Restrict(45, 0);
    EXPECT_FALSE(impossible.MatchesBoard(board.ColourSets()));
    EXPECT_EQ(impossible.OccupiedConstrained(), SetOf({45}));

    // Point 300 is in the border column and is dropped from the requested area. The remaining
    // points 3 and 23 are both white in the diagram.
    PositionPattern partial = PositionPattern::FromBoardOnArea(board.ColourSets(), 9, SetOf({3, 23, 300}));
    EXPECT_EQ(partial.ConstrainedPoints(), SetOf({3, 23}));
    PointSetPair pair;
    pair[WHITE] = SetOf({3, 23});
    EXPECT_TRUE(partial.MatchesStones(pair));
    EXPECT_TRUE(pair.Covers(SetOf({3, 23})));
    // Point 3 now appears in both colours, and the extra black stone contradicts the white one
    // required there.
    pair[BLACK].Add(3);
    EXPECT_FALSE(partial.MatchesStones(pair));

    // A pair meets the pattern's required white stones only through its white set.
    PointSetPair blackOnly;
    blackOnly[BLACK] = SetOf({3, 23});
    EXPECT_TRUE(partial.ExcludesPair(blackOnly));
    EXPECT_TRUE(partial.ExcludesPairLowHalf(blackOnly));
    PointSetPair whiteOnly;
    // One shared white stone is enough to end the exclusion. Point 23 is in the low half, so the
    // high-half test alone still excludes the pair.
    whiteOnly[WHITE] = SetOf({23});
    EXPECT_FALSE(partial.ExcludesPair(whiteOnly));
    EXPECT_FALSE(partial.ExcludesPairLowHalf(whiteOnly));
    EXPECT_TRUE(partial.ExcludesPairHighHalf(whiteOnly));

    // The same position gives the same code; another one a different code.
    EXPECT_EQ(PositionPattern::FromBoard(board.ColourSets()).HashCode(), PositionPattern::FromBoard(board.ColourSets()).HashCode());
    // The stone on 2 was erased after code was taken, so the two positions differ by one point.
    EXPECT_NE(PositionPattern::FromBoard(board.ColourSets()).HashCode(), code);
}

TEST_F(PointSetTest, PairsAreValuesAskedColourByColour)
{
    PointSetPair pair;
    EXPECT_TRUE(pair.IsEmpty());
    pair[WHITE].Add(60);
    EXPECT_FALSE(pair.IsEmpty());
    EXPECT_TRUE(pair.Contains(60));
    EXPECT_FALSE(pair.Contains(61));

    PointSetPair copy(pair);
    copy[BLACK].Add(61);
    EXPECT_FALSE(pair.Contains(61)); // copies share nothing
    const PointSetPair& alias = pair;
    // This is self-assignment through a reference, and it must leave the pair intact.
    pair = alias;
    EXPECT_EQ(pair[WHITE], SetOf({60}));

    pair.Swap(copy);
    EXPECT_EQ(pair[BLACK], SetOf({61}));
    EXPECT_TRUE(copy[BLACK].IsEmpty());
    pair.Clear();
    EXPECT_TRUE(pair.IsEmpty());
}

TEST_F(PointSetTest, AreaRegionDefaultsToTheWholeBoard)
{
    SetCurrentBoardSize(9);
    const AreaRegion region;
    EXPECT_EQ(region.area, PointSet::AllPoints(9));
    EXPECT_EQ(region.all, region.area);
    EXPECT_TRUE(region.fixed.IsEmpty());
    EXPECT_TRUE(region.extra.IsEmpty());

    PointSetPair fixed;
    fixed[BLACK].Add(MakePoint(12, 12)); // settled stones outside the area still count in all
    // The union of area and fixed stones is not masked by the board size: (12, 12) is point 232,
    // well off a 9 x 9 board, yet it remains in all.
    AreaRegion local(SetOf({MakePoint(1, 1)}), fixed, PointSetPair());
    EXPECT_EQ(local.all, SetOf({MakePoint(1, 1), MakePoint(12, 12)}));
    AreaRegion copy = local;
    copy.Swap(local);
    EXPECT_EQ(local.fixed, fixed);
    copy = AreaRegion();
    EXPECT_EQ(copy.all, PointSet::AllPoints(9));
}

// Both tables are filled alternately from one generator, A(0), B(0), A(1), B(1) and so on.
// Changing the seed, the order or the number of draws per entry would change the hash codes built
// from them.
TEST_F(PointSetTest, HashTablesAreTheFirstDrawsAfterSeedOne)
{
    RandomGenerator generator(1);
    for (int i = 0; i < HASH_TABLE_SIZE; ++i)
    {
        ASSERT_EQ(HashTableA(i), generator.Random32()) << i;
        ASSERT_EQ(HashTableB(i), generator.Random32()) << i;
    }
    EXPECT_TRUE(HashTablesReady());
    ::HashCode code;
    code.XorEntry(5);
    EXPECT_EQ(code.first, HashTableA(5));
    EXPECT_EQ(code.second, HashTableB(5));
    code.StoreLowBits(3, 4);
    EXPECT_EQ(code.first & 3u, 3u);
    ::HashCode other = code;
    other.first ^= 1;
    // The 4 is a number of values, not of bits: flipping bit 0 goes unnoticed, but flipping 8 is
    // seen, although a four-bit mask would have hidden it.
    EXPECT_TRUE(code.EqualsIgnoringLowBits(other, 4));
    other.first ^= 8;
    EXPECT_FALSE(code.EqualsIgnoringLowBits(other, 4));
    EXPECT_EQ(HashText(u"ab"), HashTableA('a') ^ HashTableA('b'));
}

TEST_F(PointSetTest, SymmetriesMapTheBoardOntoItself)
{
    for (int n = 2; n <= 19; ++n)
        for (int s = 0; s < 16; ++s)
        {
            PointTransform transform(s, n);
            EXPECT_TRUE(PointSet::AllPoints(n).MatchesUnderTransform(transform, PointSet::AllPoints(n)))
                << "symmetry " << s << " size " << n;
            // Every symmetry is undone by one of the eight (a round trip).
            bool inverse = false;
            // A quarter turn is not its own inverse, so the eight candidates are tried in turn. On
            // 9 x 9, symmetry 3 takes 1 to 9 and symmetry 5 takes 9 back to 1. The flag is reset
            // to true for each candidate and drops at the first point that does not return.
            for (int t = 0; t < 8 && !inverse; ++t)
            {
                PointTransform back(t, n);
                inverse = true;
                for (PointSetIterator it(PointSet::AllPoints(n)); it.NotDone() && inverse; ++it)
                    inverse = back.Apply(transform.Apply(*it)) == *it;
            }
            EXPECT_TRUE(inverse) << "symmetry " << s << " size " << n;
        }
    PointTransform halfTurn(6, 19);
    EXPECT_EQ(halfTurn.Apply(1), 379);
    EXPECT_EQ(halfTurn.Apply(190), 190);
    EXPECT_EQ(PointTransform(1, 19).Apply(2), 21);
    // Indices from 8 up repeat the geometry of the index minus 8.
    PointTransform nine(9, 13), one(1, 13);
    EXPECT_EQ(nine.origin, one.origin);
    EXPECT_EQ(nine.columnStep, one.columnStep);
    EXPECT_EQ(nine.rowStep, one.rowStep);
}

TEST_F(PointSetTest, PackedSymmetriesAndFrames)
{
    SetCurrentBoardSize(9);
    // Going up to 9 covers both states of bit 22, which marks the indices from 8 on without
    // altering the frame.
    for (int s = 0; s < 10; ++s)
    {
        BoardSymmetry symmetry;
        symmetry.Set(s);
        EXPECT_EQ((symmetry.word >> 22) & 1u, s >= 8 ? 1u : 0u);
        SymmetryFrame frame(symmetry.word);
        PointTransform transform(s, 9);
        EXPECT_EQ(frame.origin, transform.origin);
        EXPECT_EQ(frame.step1, transform.columnStep);
        EXPECT_EQ(frame.step2, transform.rowStep);
        // Walking the frame's whole range covers the board exactly once.
        PointSet covered;
        int count = 0;
        for (int x = frame.min1; x <= frame.max1; ++x)
            for (int y = frame.min2; y <= frame.max2; ++y)
            {
                ASSERT_TRUE(frame.Contains(x, y));
                covered.Add(frame.PointAt(x, y));
                ++count;
            }
        // Count and set are needed together: 81 visits that cover 81 different points leave no
        // room for a repeat.
        EXPECT_EQ(count, 81);
        EXPECT_EQ(covered, PointSet::AllPoints(9));
        EXPECT_FALSE(frame.Contains(frame.max1 + 1, frame.min2));
    }
}

// Each corner is the start of two symmetries that swap the first and second steps, and exactly one
// of the two is a sweep symmetry: 0, 3, 5 and 6. Index 13 shares its frame with 5, since 13 - 8 =
// 5, and differs in bit 22.
TEST_F(PointSetTest, SymmetryCornersStepsAndTheSweepSymmetries)
{
    SetCurrentBoardSize(9);
    struct
    {
        int index;
        int corner;    // corner index
        int start;     // start point on 9 x 9
        int first;     // first-axis step
        int second;    // second-axis step
        bool sweep;    // used by the influence sweeps
        bool high;     // bit 22
    } cases[] = {
        {0, 0, 1, 1, 20, true, false},     {1, 0, 1, 20, 1, false, false},
        {2, 1, 9, -1, 20, false, false},   {3, 1, 9, 20, -1, true, false},
        {4, 2, 161, 1, -20, false, false}, {5, 2, 161, -20, 1, true, false},
        {6, 3, 169, -1, -20, true, false}, {7, 3, 169, -20, -1, false, false},
        {8, 0, 1, 1, 20, true, true},      {13, 2, 161, -20, 1, true, true},
    };
    for (const auto& c : cases)
    {
        // Bits above 22 belong to the caller and stay as they were.
        BoardSymmetry symmetry;
        // The mask sets bits 23 to 31, so any write by Set beyond bit 22 would show up below.
        symmetry.word = 0xFF800000u;
        symmetry.Set(c.index);
        EXPECT_EQ(symmetry.word & 0xFF800000u, 0xFF800000u) << c.index;
        EXPECT_EQ((symmetry.word >> 22) & 1u, c.high ? 1u : 0u) << c.index;
        const SymmetryFrame frame(symmetry.word);
        EXPECT_EQ(frame.origin, c.start) << c.index;
        EXPECT_EQ(frame.step1, c.first) << c.index;
        EXPECT_EQ(frame.step2, c.second) << c.index;
        EXPECT_EQ(SymmetryCornerIndex[c.index % 8], c.corner) << c.index;
        EXPECT_EQ(InfluenceSweepSymmetry[c.index % 8], c.sweep) << c.index;
    }
}

TEST_F(PointSetTest, SameUnderSymmetry)
{
    SymmetryKey a, b;
    a.sets[0] = SetOf({1, 2});
    a.count = 2;
    b.count = 2;
    PointTransform mirror(2, 19);
    // The mirror reverses the columns, so 1 and 2 become 19 and 18. The keys are equal only when
    // symmetries are allowed, and even then the counts and the other sets must agree.
    b.sets[0] = SetOf({mirror.Apply(1), mirror.Apply(2)});
    EXPECT_FALSE(SameUnderSymmetry(a, b, false, 19));
    EXPECT_TRUE(SameUnderSymmetry(a, b, true, 19));
    b.count = 3;
    EXPECT_FALSE(SameUnderSymmetry(a, b, true, 19));
    b.count = 2;
    b.sets[1].Add(100);
    EXPECT_FALSE(SameUnderSymmetry(a, b, true, 19));
}

} // namespace
