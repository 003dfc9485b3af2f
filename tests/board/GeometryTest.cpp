// Geometry records per size, the thread's board-size observers and the neighbour masks.
#include <gtest/gtest.h>

#include <thread>

#include "BoardTestSupport.h"
#include "board/BoardContext.h"
#include "board/GoBoardConst.h"

namespace {

// The geometry lists end with 0, which can serve as the end mark because points start at 1.
std::vector<int> List(const uint16_t* list)
{
    std::vector<int> points;
    for (; *list; ++list)
        points.push_back(*list);
    return points;
}

TEST(GeometryTest, NineteenByNineteenRecord)
{
    GoBoardConst::Ensure(19);
    const GoBoardConst& g = GoBoardConst::Get(19);
    // Rows are 20 apart, so the last point is 18 * 20 + 19 = 379.
    EXPECT_EQ(g.maxPoint, 379);
    EXPECT_EQ(g.Column(1), 1);
    EXPECT_EQ(g.Row(1), 1);
    EXPECT_EQ(g.MinLine(1), 1);
    EXPECT_EQ(g.MaxLine(1), 1);
    EXPECT_EQ(g.Region(1), 0);
    // From a corner the step inward is diagonal, 20 + 1; from the middle of the top edge it is 20,
    // straight down. The centre point 190 has nowhere further in to go and gives 0.
    EXPECT_EQ(g.TowardsCentre(1), 21);
    EXPECT_EQ(g.Region(10), 4);
    EXPECT_EQ(g.TowardsCentre(10), 20);
    EXPECT_EQ(g.Region(190), 8);
    EXPECT_EQ(g.TowardsCentre(190), 0);
    EXPECT_EQ(g.MinLine(190), 10);
    EXPECT_EQ(List(g.neighbours4[1]), (std::vector<int>{2, 21}));
    EXPECT_EQ(List(g.neighbours8[1]), (std::vector<int>{2, 22, 21}));
    // The order is part of the check: up, right, down, left. The diagonals below run row by row
    // instead.
    EXPECT_EQ(List(g.neighbours4[190]), (std::vector<int>{170, 191, 210, 189}));
    EXPECT_EQ(List(g.diagonals[190]), (std::vector<int>{169, 171, 209, 211}));
    EXPECT_EQ(List(g.corners), (std::vector<int>{1, 19, 361, 379}));
    EXPECT_EQ(g.RegionPoint(8), 190);
    // Bits 2, 3 and 7 stand for the steps +1, +20 and +21, in the order of the dirs table further
    // down.
    EXPECT_EQ(g.neighbourBits[1], 0x04 | 0x08 | 0x80);
    EXPECT_EQ(g.emptyMasks[190], 0xFFu);
    EXPECT_EQ(g.SideDirection(10, 0), 1); // along the top edge
    EXPECT_EQ(g.SideDirection(10, 1), -1);
    // Index 0 already means distance 1: the corner and its two neighbours. Index 4 is distance 5,
    // which gives 1 + 4 * (1 + 2 + 3 + 4 + 5) = 61 points.
    EXPECT_EQ(g.distanceSets[1][0].Count(), 3);
    EXPECT_EQ(g.distanceSets[190][4].Count(), 61); // a diamond of radius 5
    // The outermost line has 4 * 18 = 72 points, as the corners are shared by two sides.
    EXPECT_EQ(g.lineSets[0].Count(), 72);
    EXPECT_EQ(g.cornerSet.Count() + g.edgeSet.Count() + g.centreSet.Count(), 361);
    EXPECT_EQ(List(g.onBoardPoints).size(), 361u);
    EXPECT_EQ(List(g.linePoints[9]), (std::vector<int>{190}));
}

TEST(GeometryTest, SmallAndEvenSizes)
{
    GoBoardConst::Ensure(9);
    const GoBoardConst& nine = GoBoardConst::Get(9);
    EXPECT_EQ(nine.Region(4), 4); // row 1, column 4: outside the 3 x 3 corner square
    EXPECT_EQ(nine.Region(3), 0);
    EXPECT_EQ(nine.Region(MakePoint(5, 5)), 8);
    GoBoardConst::Ensure(8);
    const GoBoardConst& eight = GoBoardConst::Get(8);
    int centres = 0;
    for (const uint16_t* p = eight.onBoardPoints; *p; ++p)
        centres += eight.Region(*p) == 8 ? 1 : 0;
    // An even size has no single middle point; four points share the centre region.
    EXPECT_EQ(centres, 4);
    GoBoardConst::Ensure(2);
    EXPECT_EQ(List(GoBoardConst::Get(2).onBoardPoints), (std::vector<int>{1, 2, 21, 22}));
}

// Every point's towards-centre step goes one line further in, and the neighbour bits name
// exactly the on-board neighbours, on every size.
TEST(GeometryTest, EverySizeIsConsistent)
{
    for (int n = 2; n <= 19; ++n)
    {
        GoBoardConst::Ensure(n);
        const GoBoardConst& g = GoBoardConst::Get(n);
        for (const uint16_t* p = g.onBoardPoints; *p; ++p)
        {
            int d = g.TowardsCentre(*p);
            if (d != 0)
                EXPECT_EQ(g.MinLine(*p + d), g.MinLine(*p) + 1) << *p << " on " << n;
            else
                EXPECT_EQ(g.Region(*p), 8);
            for (int i = 0; i < 8; ++i)
            {
                // Entry i is the step that bit i of neighbourBits stands for. The sum can leave
                // the numbering, as in 1 - 21 = -20, or land in the gap between rows, as in 21 - 1
                // = 20; both must count as off the board.
                static const int dirs[8] = {-20, -1, 1, 20, -21, -19, 19, 21};
                EXPECT_EQ(((g.neighbourBits[*p] >> i) & 1) != 0, IsOnBoardOfSize(*p + dirs[i], n));
            }
        }
    }
}

TEST(GeometryTest, SizeObserversAndThreadContext)
{
    struct Counter : BoardSizeObserver
    {
        int calls = 0;
        int last = 0;
        void BoardSizeChanged(int n) override { ++calls; last = n; }
    };
    // Constructing the observer is enough for it to be called. The count of 1 below needs the
    // thread to start from a size other than 11.
    Counter counter;
    SetCurrentBoardSize(11);
    EXPECT_EQ(counter.calls, 1);
    EXPECT_EQ(CurrentBoardConst(), &GoBoardConst::Get(11));
    EXPECT_EQ(PointSet::OnBoard(), PointSet::AllPoints(11));
    SetCurrentBoardSize(11);
    EXPECT_EQ(counter.calls, 1); // the same size calls no observer
    // Size 0 stands for no board, and going back to it is a change that observers hear of too.
    SetCurrentBoardSize(0);
    EXPECT_EQ(counter.last, 0);

    // A new thread starts at size 0 and builds its own context.
    bool ok = false;
    // The thread stores its findings in one flag, which is read after the join, so the two threads
    // never use it at once.
    std::thread worker([&ok] {
        InitBoardThreadModules();
        bool fresh = CurrentBoardSize() == 0 && CurrentBoardConst() == nullptr;
        SetCurrentBoardSize(5);
        ok = fresh && CurrentBoardConst() == &GoBoardConst::Get(5) && PointSet::OnBoard().Count() == 25;
        ExitBoardThreadModules();
        // Leaving the modules must put the thread back to size 0. The main thread's size, checked
        // after the join, must not have followed the worker's 5.
        ok = ok && CurrentBoardSize() == 0;
    });
    worker.join();
    EXPECT_TRUE(ok);
    EXPECT_EQ(CurrentBoardSize(), 0);
}

TEST(GeometryTest, ConcurrentEnsureBuildsOneRecord)
{
    const GoBoardConst* seen[8] = {};
    std::vector<std::thread> threads;
    // Each thread writes its own slot, and the slots are read after all joins, so the array needs
    // no lock. Equal addresses show that the threads share one record.
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&seen, i] {
            GoBoardConst::Ensure(17);
            seen[i] = &GoBoardConst::Get(17);
        });
    for (std::thread& t : threads)
        t.join();
    for (const GoBoardConst* record : seen)
        EXPECT_EQ(record, seen[0]);
}

TEST(GeometryTest, NeighbourMasksFollowStones)
{
    NeighbourMasks masks(9);
    const int p = MakePoint(5, 5);
    EXPECT_EQ(masks.NumNeighbours(p, EMPTY), 4);
    masks.AddStone(p - 20, BLACK);
    masks.AddStone(p + 1, WHITE);
    // This stone is diagonal to p, so it counts for NumDiagonals but leaves two of the four direct
    // neighbours empty.
    masks.AddStone(p + 21, WHITE);
    EXPECT_EQ(masks.NumNeighbours(p, EMPTY), 2);
    EXPECT_EQ(masks.NumNeighbours(p, BLACK), 1);
    EXPECT_EQ(masks.NumNeighbours(p, WHITE), 1);
    EXPECT_EQ(masks.NumNeighbours(p, EITHER_COLOUR), 2);
    EXPECT_EQ(masks.NumDiagonals(p, WHITE), 1);
    EXPECT_EQ(masks.FirstNeighbourOfColour(p, WHITE), p + 1);
    // Left and below are both empty, and left is found first, as in the dirs order above. The
    // clockwise order of neighbours4 would give p + 20.
    EXPECT_EQ(masks.FirstEmptyNeighbour(p), p - 1);
    masks.RemoveStone(p - 20, BLACK);
    masks.RemoveStone(p + 1, WHITE);
    masks.RemoveStone(p + 21, WHITE);
    // Removing the stones must bring back the exact starting word, with no bit left over.
    EXPECT_EQ(masks.Word(p), GoBoardConst::Get(9).emptyMasks[p]);
    // A corner stone touches only on-board neighbours.
    masks.AddStone(1, BLACK);
    EXPECT_EQ(masks.NumNeighbours(2, BLACK), 1);
    EXPECT_EQ(masks.NumDiagonals(22, BLACK), 1);
    EXPECT_EQ(masks.NumNeighbours(21, BLACK), 1);
}

} // namespace
