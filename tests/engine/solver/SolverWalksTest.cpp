// Region walks and the growth neighbourhood on small boards.
#include "SolverTestUtil.h"

#include "engine/solver/SolverWalks.h"

#include <set>
#include <utility>
#include <vector>

namespace {

using PointSet = std::set<std::pair<int, int>>;

// Solver lists are 1-based, so the loop runs from 1 to count. The set drops order and merges
// duplicates, so a test that must rule out repeated points checks the count as well.
template <int N>
PointSet AsSet(const SolverPointList<N>& list)
{
    PointSet set;
    for (int i = 1; i <= list.count; ++i)
        set.insert({list[i].x, list[i].y});
    return set;
}

// Keeps the list's order, for the tests where the order of discovery matters. Adding 1 skips the
// unused slot 0, so element 0 of the vector is list[1].
template <int N>
std::vector<SolverPoint> AsVector(const SolverPointList<N>& list)
{
    return std::vector<SolverPoint>(list.points + 1, list.points + 1 + list.count);
}

// Black walls off the top left corner.
const char* kCorner = R"(
    . . X . .
    . . X . .
    X X X . .
    . . . . .
    . . . . .
)";

} // namespace

// Covers the two flood fills: CollectChainStones, which starts its list over on each call, and
// CollectRegion, which appends to what the list already holds.
TEST(SolverWalks, ChainStonesAndRegions)
{
    SolverPosition p = LoadDiagram(kCorner);
    SolverPointList<> list;
    // From an empty cell: the connected empty area, the start first.
    EXPECT_EQ(CollectChainStones(1, 1, p.cells, list, 100), 4);
    EXPECT_EQ(list[1], Pt(1, 1));
    EXPECT_EQ(AsSet(list), (PointSet{{1, 1}, {2, 1}, {1, 2}, {2, 2}}));
    // From a stone the same walk follows its colour: (3,1), (3,2), (3,3), (2,3) and (1,3).
    EXPECT_EQ(CollectChainStones(3, 3, p.cells, list, 100), 5);
    // From the border: that cell alone.
    EXPECT_EQ(CollectChainStones(0, 3, p.cells, list, 100), 1);
    EXPECT_EQ(list[1], Pt(0, 3));

    // A 10-stone chain with limit 4: the point that reaches the limit is still expanded fully.
    SolverPosition row = LoadDiagram(R"(
        . . . . . . . . . . . .
        X X X X X X X X X X . .
        . . . . . . . . . . . .
        . . . . . . . . . . . .
        . . . . . . . . . . . .
        . . . . . . . . . . . .
        . . . . . . . . . . . .
        . . . . . . . . . . . .
        . . . . . . . . . . . .
        . . . . . . . . . . . .
        . . . . . . . . . . . .
        . . . . . . . . . . . .
    )");
    int n = CollectChainStones(5, 2, row.cells, list, 4);
    EXPECT_GE(n, 4);
    // The walk may overshoot its limit. With 3 points listed it still goes on, and one expansion
    // can add at most four neighbours, so 3 + 4 = 7 bounds the count.
    EXPECT_LE(n, 7);
    for (int i = 1; i <= list.count; ++i)
        EXPECT_EQ(row.cells[SolverCell(list[i].x, list[i].y)], 1);

    // CollectRegion appends after the list's points and marks what it takes on the second board.
    p = LoadDiagram(kCorner);
    // The diagram is loaded again just above because the 12-line diagram changed the solver's
    // board size, which is shared state and not part of the position.
    SolverPointList<> region;
    AppendPoint(region, Pt(5, 5));
    NextSolverMark2();
    // The return value counts only the cells this call took, 4, while region.count also includes
    // the point appended beforehand.
    EXPECT_EQ(CollectRegion(1, 1, p.cells, region, 100), 4);
    EXPECT_EQ(region.count, 5);
    EXPECT_EQ(region[1], Pt(5, 5));
    EXPECT_EQ(SolverMarks2[SolverCell(2, 2)], SolverMarkStamp2);
    // Being in the list is not enough to be marked: (5,5) was appended by hand and never walked.
    // The wall stone (3,1) stops the walk and stays unmarked too.
    EXPECT_NE(SolverMarks2[SolverCell(5, 5)], SolverMarkStamp2);
    EXPECT_NE(SolverMarks2[SolverCell(3, 1)], SolverMarkStamp2);
    region.Clear();
    // With limit 2 the start (1,1) adds both (2,1) and (1,2), giving 3, and the walk ends before
    // (2,2). No new stamp is asked for here, yet cells taken by the walk above are expected again.
    EXPECT_EQ(CollectRegion(1, 1, p.cells, region, 2), 3);  // the start's expansion completes
}

// Checks the empty neighbours of one chain in two forms, as a list and as a list with a cell map.
// Either may start from any stone of the chain: (3,1) is used first, then (3,3).
TEST(SolverWalks, BoundaryOfAChain)
{
    SolverPosition p = LoadDiagram(kCorner);
    const PointSet boundary{{2, 1}, {4, 1}, {2, 2}, {4, 2}, {4, 3}, {3, 4}, {2, 4}, {1, 4}, {1, 2}};
    SolverPointList<> list;
    ListChainNeighbourPoints(p.cells, 3, 1, list);
    // Count and set together prove that no point repeats: (2,2) touches the chain at both (3,2)
    // and (2,3) but may be listed only once.
    EXPECT_EQ(list.count, 9);
    EXPECT_EQ(AsSet(list), boundary);
    ListChainNeighbourPoints(p.cells, 0, 0, list);  // a border corner: nothing beyond the ring
    // The list still held nine points before this call, so a count of 0 also shows that the
    // function empties the list first.
    EXPECT_EQ(list.count, 0);

    uint8_t map[kSolverCells] = {};
    SolverPointList<> mapped;
    CollectBoundaryMap(p.cells, 3, 3, map, mapped);
    EXPECT_EQ(AsSet(mapped), boundary);
    // A cell index is x * 21 + y, so division gives x and the remainder gives y; (4,3) is cell 87.
    // The loop covers the border ring as well, where the map must stay 0.
    for (int cell = 0; cell < kSolverCells; ++cell)
        EXPECT_EQ(map[cell], boundary.count({cell / 21, cell % 21}) ? 1 : 0) << cell / 21 << "," << cell % 21;
}

TEST(SolverWalks, PackedBoundaryListsAtMost150EmptyCellsButMarksThemAll)
{
    // A comb: black rows 3, 7, 11, 15 and 19 joined by column 1.
    UseSolverSize(19);
    int16_t cells[kSolverCells];
    InitSolverBoard(cells);
    for (int x = 1; x <= 19; ++x)
        for (int y = 1; y <= 19; ++y)
            if (x == 1 || y % 4 == 3)
                cells[SolverCell(x, y)] = 1;
    SolverPosition p{};
    LoadSolverPosition(cells, p);
    // The expected boundary is found by brute force from the cells, independently of the walk
    // under test. In the index, a step of 1 changes y and a step of 21 changes x.
    PointSet empties;
    for (int x = 1; x <= 19; ++x)
        for (int y = 1; y <= 19; ++y)
        {
            int c = SolverCell(x, y);
            if (p.cells[c] != 0)
                continue;
            for (int d : {1, -1, 21, -21})
                if (p.cells[c + d] == 1)
                    empties.insert({x, y});
        }
    // Guards the test's premise. The nine rows next to a tooth give 9 * 18 = 162 points, and rows
    // 1, 5, 9, 13 and 17 add one each at x = 2, so 167 points compete for 150 places.
    ASSERT_GT(empties.size(), 150u);

    // Every point starts as 2, a value the walk is not expected to write, so that untouched points
    // can be told from the 0 of a chain stone and the 1 of a boundary point.
    SolverPackedBoard packed;
    for (int x = 1; x <= 19; ++x)
        for (int y = 1; y <= 19; ++y)
            SetPackedCell(x, y, packed, 2);
    SolverPointList<> list;
    NextSolverMark();
    CollectBoundaryPacked(p.cells, 1, 1, packed, list);
    EXPECT_EQ(list.count, 150);
    for (int i = 1; i <= list.count; ++i)
        EXPECT_TRUE(empties.count({list[i].x, list[i].y}));
    for (int x = 1; x <= 19; ++x)
        for (int y = 1; y <= 19; ++y)
        {
            // The whole boundary must read 1, including the 17 points that found no place in the
            // list. (2,5) touches column 1 and becomes 1, while (3,5) touches no stone and keeps
            // its 2.
            int expected = p.cells[SolverCell(x, y)] == 1 ? 0 : empties.count({x, y}) ? 1 : 2;
            EXPECT_EQ(GetPackedCell(x, y, packed), expected) << x << "," << y;
        }
}

// Only stones of the given colour and the border stop this walk; stones of the other colour are
// walked over and listed like empty points.
TEST(SolverWalks, OpenAreaEnclosedByAColour)
{
    SolverPosition p = LoadDiagram(R"(
        O . X . .
        . . X . .
        X X X . .
        . . . . .
        . . . . .
    )");
    SolverPointList<> list;
    CollectOpenArea(p.cells, 2, 2, list, 1);
    EXPECT_EQ(list[1], Pt(2, 2));
    // The white stone at (1,1) belongs to the area because the enclosing colour is Black.
    EXPECT_EQ(AsSet(list), (PointSet{{1, 1}, {2, 1}, {1, 2}, {2, 2}}));
    CollectOpenArea(p.cells, 3, 1, list, 1);  // a stone of the colour: nothing
    EXPECT_EQ(list.count, 0);
    CollectOpenArea(p.cells, 0, 1, list, 1);
    EXPECT_EQ(list.count, 0);
    CollectOpenArea(p.cells, 5, 5, list, 1);
    EXPECT_EQ(list.count, 25 - 5 - 4);  // neither the black stones nor the walled-off corner
    CollectOpenArea(p.cells, 5, 5, list, -1);  // seen from White the black stones are open
    // With White as the enclosing colour the walk crosses the black wall into the corner, and only
    // the stone at (1,1) is left out.
    EXPECT_EQ(list.count, 25 - 1);
}

// The two numbers after the list select the entries to grow from, and the third is the size limit.
// The return value is the list's new total, not the number of points added.
TEST(SolverWalks, GrowPointListAddsUnvisitedNeighboursAndOverwritesWhenFull)
{
    SolverPosition p = LoadDiagram(R"(
        . . . . . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
    )");
    SolverPointList<> list;
    AppendPoint(list, Pt(4, 4));
    NextSolverMark();
    // The starting point is marked by hand because growth skips only visited points. Without the
    // mark, the second ring would find (4,4) again from its neighbours.
    MarkSolverVisited(SolverCell(4, 4));
    EXPECT_EQ(GrowPointList(list, 0, 1, 50, false, p, 1), 5);
    EXPECT_EQ(AsVector(list), (std::vector<SolverPoint>{Pt(4, 4), Pt(4, 3), Pt(3, 4), Pt(4, 5), Pt(5, 4)}));
    // The range now covers the four points just added. They reach the 8 points at distance two, so
    // the total is 1 + 4 + 8 = 13.
    EXPECT_EQ(GrowPointList(list, 1, 5, 50, false, p, 1), 13);  // the next ring, each point once
    EXPECT_EQ(AsSet(list).size(), 13u);

    // A full list keeps its count and each new point replaces the last element.
    SolverPointList<> full;
    AppendPoint(full, Pt(4, 4));
    NextSolverMark();
    MarkSolverVisited(SolverCell(4, 4));
    EXPECT_EQ(GrowPointList(full, 0, 1, 1, false, p, 1), 1);
    // The limit is already reached by the starting point, so the four neighbours overwrite entry 1
    // in turn. The last in the order seen above is (5,4), and the starting point itself is lost.
    EXPECT_EQ(full[1], Pt(5, 4));
    EXPECT_EQ(full.count, 1);

    // By liberties: the growth neighbourhood, each point once.
    SolverPointList<> wide;
    AppendPoint(wide, Pt(1, 1));
    NextSolverMark();
    MarkSolverVisited(SolverCell(1, 1));
    EXPECT_EQ(GrowPointList(wide, 0, 1, 50, true, p, 1), 5);
    EXPECT_EQ(AsSet(wide), (PointSet{{1, 1}, {2, 1}, {1, 2}, {2, 2}, {1, 3}}));
}

// The colour is Black in every case. Points holding opponent stones can be listed, as (1,6) is in
// the second case.
TEST(SolverWalks, GrowthNeighbourhood)
{
    struct Case
    {
        const char* name;
        const char* diagram;
        SolverPoint point;
        PointSet expected;
    };
    // Two pairs of cases differ by a single stone. Adding Black at (1,7) removes the diagonal
    // (2,6). Adding White at (6,1) removes the diagonal (6,2) and the jump to (7,1), while (6,1)
    // itself stays listed.
    const Case cases[] = {
        {"the corner: two neighbours, the open diagonal and one jump along the edge", R"(
            . . . . . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .
        )", Pt(1, 1), {{2, 1}, {1, 2}, {2, 2}, {1, 3}}},
        {"on the edge an opponent stone does not cut the diagonal", R"(
            . . . . . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .
            X X . . . . .
            O . . . . . .
            . . . . . . .
        )", Pt(1, 5), {{1, 4}, {1, 6}, {2, 4}, {2, 6}, {1, 3}}},
        {"a stone of the colour two steps on does", R"(
            . . . . . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .
            X X . . . . .
            O . . . . . .
            X . . . . . .
        )", Pt(1, 5), {{1, 4}, {1, 6}, {2, 4}, {1, 3}}},
        {"along the first line the diagonal needs the edge point empty", R"(
            . . . . . . .
            . . . . O . .
            . . . . . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .
        )", Pt(5, 1), {{4, 1}, {6, 1}, {5, 2}, {4, 2}, {6, 2}, {3, 1}, {7, 1}}},
        {"an occupied edge point blocks it", R"(
            . . . . . O .
            . . . . O . .
            . . . . . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .
        )", Pt(5, 1), {{4, 1}, {6, 1}, {5, 2}, {4, 2}, {3, 1}}},
        {"stones of the colour are never listed", R"(
            . . . . . . .
            . . . . . . .
            . . X . . . .
            . X . X . . .
            . . X . . . .
            . . . . . . .
            . . . . . . .
        )", Pt(3, 4), {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SolverPosition p = LoadDiagram(c.diagram);
        SolverPointList<10> list;
        GrowthNeighbourhood(p, list, c.point, 1);
        EXPECT_EQ(AsSet(list), c.expected);
        for (int i = 1; i <= list.count; ++i)
            EXPECT_TRUE(IsOnSolverBoard(list[i].x, list[i].y));
    }
}

// A neighbour is closed when it holds a stone of the given colour or lies on the border, and open
// otherwise, so opponent stones count as open. The expected orders go around the point: right, up,
// left, down.
TEST(SolverWalks, NeighbourRunsAroundAPoint)
{
    SolverPosition p = LoadDiagram(R"(
        . . . . .
        . . X . .
        . . . . .
        . . X . .
        . . . . .
    )");
    SolverNeighbourRuns runs;
    SolverPointList<8> open, closed;

    // Two runs split by the stones above and below.
    ScanNeighbourRuns(3, 3, 1, p.cells, runs, open, closed);
    EXPECT_EQ(runs.count, 2);
    EXPECT_EQ(AsVector(open), (std::vector<SolverPoint>{Pt(4, 3), Pt(2, 3)}));
    EXPECT_EQ(AsVector(closed), (std::vector<SolverPoint>{Pt(3, 2), Pt(3, 4)}));
    ScanNeighbourRing(3, 3, 1, p.cells, open, closed);
    EXPECT_EQ(AsVector(open), (std::vector<SolverPoint>{Pt(4, 3), Pt(2, 3)}));
    EXPECT_EQ(closed.count, 2);

    // Seen from White every neighbour is open: one run of four, nothing closed.
    ScanNeighbourRuns(3, 3, -1, p.cells, runs, open, closed);
    EXPECT_EQ(runs.count, 1);
    EXPECT_EQ(open.count, 4);
    EXPECT_EQ(closed.count, 0);

    // On the first line the border is closed; the run that passes the starting direction is
    // joined to the first one.
    ScanNeighbourRuns(1, 4, -1, p.cells, runs, open, closed);
    EXPECT_EQ(runs.count, 1);
    EXPECT_EQ(runs.start[1], 1);
    // The run begins below the point, passes the starting direction at (2,4) and ends above it.
    // Unjoined, it would be reported as two runs.
    EXPECT_EQ(AsVector(open), (std::vector<SolverPoint>{Pt(1, 5), Pt(2, 4), Pt(1, 3)}));
    // The closed arc is the border column beside the point, and one entry stands for all of it:
    // the diagonal cell (0,3), which comes right after (1,3).
    EXPECT_EQ(AsVector(closed), (std::vector<SolverPoint>{Pt(0, 3)}));
    ScanNeighbourRing(1, 4, -1, p.cells, open, closed);
    // The runs scan listed three open points here, but the ring scan gives a single one for the
    // same stretch.
    EXPECT_EQ(AsVector(open), (std::vector<SolverPoint>{Pt(2, 4)}));
    EXPECT_EQ(AsVector(closed), (std::vector<SolverPoint>{Pt(0, 3)}));

    // A closed arc that passes the starting direction is listed once.
    SolverPosition arc = LoadDiagram(R"(
        . . . . .
        . . . . .
        . . . X .
        . . . X .
        . . . . .
    )");
    ScanNeighbourRuns(3, 3, 1, arc.cells, runs, open, closed);
    EXPECT_EQ(runs.count, 1);
    EXPECT_EQ(AsVector(open), (std::vector<SolverPoint>{Pt(3, 2), Pt(2, 3), Pt(3, 4)}));
    // The arc consists of (4,3) and the diagonal (4,4), which lie on either side of the place
    // where the circuit closes.
    EXPECT_EQ(AsVector(closed), (std::vector<SolverPoint>{Pt(4, 3)}));
}

// Contact counts are stones of the first chain that touch the second. The adjacent chain table
// accumulates over calls, so the order of the calls on one table matters here.
TEST(SolverWalks, ContactsAndAdjacentChains)
{
    SolverPosition p = LoadDiagram(R"(
        . . . . . . .
        . X X X . . .
        . O O . . . .
        . . . O X O .
        . . . . O O .
        . . . . . . .
        . . . . . . .
    )");
    int black = p.chainOf[SolverCell(2, 2)];
    int white = p.chainOf[SolverCell(2, 3)];
    EXPECT_EQ(CountContactStones(black, white, p), 2);
    EXPECT_EQ(CountContactStones(white, black, p), 2);
    // A stone touching the other chain twice counts once.
    EXPECT_EQ(CountContactStones(p.chainOf[SolverCell(5, 4)], p.chainOf[SolverCell(6, 4)], p), 1);
    EXPECT_EQ(CountContactStones(black, p.chainOf[SolverCell(6, 4)], p), 0);

    uint8_t status[kSolverChainSlots] = {};
    SolverAdjacentChains table;
    SolverPointList<> points;
    for (SolverPoint q : {Pt(1, 2), Pt(2, 1), Pt(3, 1), Pt(4, 1), Pt(5, 2)})
        AppendPoint(points, q);
    CollectAdjacentChains(points, p, 1, 0, status, table);
    ASSERT_EQ(table.count, 1);
    EXPECT_EQ(table.records[0].chain, black);
    // All five points touch the black chain, yet its record keeps only three of them.
    EXPECT_EQ(table.records[0].pointCount, 3);  // a fourth touching point is not kept
    table.records[0].flag = 1;
    CollectAdjacentChains(points, p, 1, 0, status, table);  // nothing new: the flag stays
    EXPECT_EQ(table.records[0].flag, 1);

    // The single stone at (5, 4) has one liberty: below the minimum of 2 whatever is asked.
    SolverPointList<> atari;
    AppendPoint(atari, Pt(5, 3));
    CollectAdjacentChains(atari, p, 1, 1, status, table);
    EXPECT_EQ(table.count, 1);

    status[black] = 10;  // wall chains (status 1 to 20) are left out; 21 and above are not
    // A fresh table is needed because the black chain is already recorded in the first one, where
    // leaving it out now would not show.
    SolverAdjacentChains walled;
    CollectAdjacentChains(points, p, 1, 0, status, walled);
    EXPECT_EQ(walled.count, 0);
    status[black] = 21;
    // The black chain has six liberties, so it passes a minimum of 3.
    CollectAdjacentChains(points, p, 1, 3, status, walled);
    EXPECT_EQ(walled.count, 1);
    CollectAdjacentChains(points, p, 1, 9, status, walled);  // too few liberties for 9
    EXPECT_EQ(walled.count, 1);
}

// Thirty single stones stand at odd x in rows 1, 3 and 5, each a chain of its own. Even the corner
// stones have two liberties, so all thirty meet the minimum and only the table's size can hold the
// count at 24.
TEST(SolverWalks, AdjacentChainTableHoldsAtMost24)
{
    UseSolverSize(19);
    int16_t cells[kSolverCells];
    InitSolverBoard(cells);
    SolverPointList<> points;
    for (int x = 1; x <= 19; ++x)
    {
        AppendPoint(points, Pt(x, 2));
        AppendPoint(points, Pt(x, 4));
        if (x % 2 == 1)
            for (int y : {1, 3, 5})
                cells[SolverCell(x, y)] = 1;
    }
    SolverPosition p{};
    LoadSolverPosition(cells, p);
    uint8_t status[kSolverChainSlots] = {};
    SolverAdjacentChains table;
    CollectAdjacentChains(points, p, 1, 2, status, table);
    EXPECT_EQ(table.count, 24);
    std::set<int> chains;
    for (int i = 0; i < table.count; ++i)
        chains.insert(table.records[i].chain);
    // A stone in row 3 is touched from both row 2 and row 4, so distinct ids show that no chain
    // takes two records. Unlike point lists, the records are indexed from 0.
    EXPECT_EQ(chains.size(), 24u);
}

// The flag is passed in as 1 and is cleared when the point has no neighbouring chain of the colour
// that qualifies; a qualifying chain leaves it as it was.
TEST(SolverWalks, StrongNeighbour)
{
    SolverPosition p = LoadDiagram(R"(
        . . . . .
        . X X . .
        . . . . .
        . . . X .
        . . . X .
    )");
    uint8_t status[kSolverChainSlots] = {};
    uint8_t flag = 1;
    CheckStrongNeighbour(flag, Pt(2, 3), 1, p, status);  // next to a chain of 6 liberties
    EXPECT_EQ(flag, 1);
    // Only the status changes, not the stones: at 25 the chain no longer qualifies, despite its
    // six liberties.
    status[p.chainOf[SolverCell(2, 2)]] = 25;
    CheckStrongNeighbour(flag, Pt(2, 3), 1, p, status);
    EXPECT_EQ(flag, 0);
    // The flag is set again because the previous call left it at 0, which would hide the result of
    // the next one.
    flag = 1;
    CheckStrongNeighbour(flag, Pt(3, 3), -1, p, status);  // no white chain at all
    EXPECT_EQ(flag, 0);
}
