// The shape table: variants in normal form, filing by square key, matching and collecting.
#include <algorithm>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "MivoBoardTestSupport.h"
#include "engine/tactics/ConnectionShapes.h"
#include "engine/tactics/PatternObserver.h"
#include "engine/tactics/ShapeTable.h"

using namespace mivotest;

namespace {

// A kind whose own test always passes.
class PlainShape : public Shape
{
public:
    using Shape::Shape;
    std::unique_ptr<Shape> Clone() const override { return std::unique_ptr<Shape>(new PlainShape(*this)); }
    bool IsIntact(GoBoard&, int) const override { return true; }
};

PlainShape Kind(std::initializer_list<uint32_t> words, std::initializer_list<uint32_t> members = {0},
                int line = 0)
{
    CellList w;
    w.Assign(words.begin(), static_cast<int>(words.size()));
    CellList m;
    m.Assign(members.begin(), static_cast<int>(members.size()));
    return PlainShape("Test", w, m, line);
}

class ShapeTableTest : public ::testing::Test
{
protected:
    void SetUp() override { StartEngineBoard(); }
    void TearDown() override { DropFailureReports(); }
};

} // namespace

TEST_F(ShapeTableTest, OrientationPermutationsFollowTheSteps)
{
    // Cell i of the unturned square sits at (i & 1, i >> 1); its image under the steps,
    // relative to the turned square's upper-left cell, is the position the table gives.
    for (int k = 0; k < 8; ++k)
    {
        int xs[4], ys[4];
        int minX = 9, minY = 9;
        for (int i = 0; i < 4; ++i)
        {
            OrientOffset(k, i & 1, i >> 1, xs[i], ys[i]);
            minX = std::min(minX, xs[i]);
            minY = std::min(minY, ys[i]);
        }
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(ORIENTATIONS[k].perm[i], (xs[i] - minX) + 2 * (ys[i] - minY)) << "k " << k << " cell " << i;
    }
}

TEST_F(ShapeTableTest, VariantCountsFollowTheSymmetries)
{
    MivoBoard board(GameSettings(9, 0, 6.5, 0));
    const struct
    {
        const char* what;
        uint32_t word;
        int variants;
    } cases[] = {
        {"four black stones: fully symmetric", 0xAA, 2},
        {"diagonal pair (190): two diagonals per colour", 190, 4},
        {"black and white on a diagonal: white repeats black", 2 | 3 << 2 | 3 << 4 | 1 << 6, 4},
        {"three stones and an empty corner", 0xEA, 8},
    };
    for (const auto& c : cases)
    {
        ShapeTable table(board.Patterns());
        EXPECT_TRUE(table.AddShapeKind(Kind({c.word})));
        EXPECT_EQ(c.variants, table.VariantCount()) << c.what;
    }
}

TEST_F(ShapeTableTest, ConnectionKindsMakeTheirVariants)
{
    MivoBoard board(GameSettings(19, 0, 6.5, 0));
    ShapeTable table(board.Patterns());
    DefineConnectionShapes(table);
    EXPECT_EQ(124, table.VariantCount());
    EXPECT_STREQ("Kosumi0B", table.Prototype(1).Name().Data());
    // The diagonal step turned the other way keeps its anchor and steps to p + 19.
    EXPECT_EQ(MakeOffset(-1, 1), table.Prototype(2).MemberPoints().Nth(2));
    EXPECT_EQ(2, table.Prototype(3).Colour());
}

TEST_F(ShapeTableTest, WordsAreFiledUnderTheKeysTheyFit)
{
    MivoBoard board(GameSettings(9, 0, 6.5, 0));
    ShapeTable table(board.Patterns());
    table.AddShapeKind(Kind({0xAA}));
    EXPECT_EQ(1, table.EntryCountOfKey(0xAA));
    EXPECT_EQ(1, table.EntryCountOfKey(0xAA + 256));

    table.Clear();
    table.AddShapeKind(Kind({0xAA | 0x100}));
    EXPECT_EQ(0, table.EntryCountOfKey(0xAA));
    EXPECT_EQ(1, table.EntryCountOfKey(0xAA + 256));

    // One stone, three "any" cells: the turned squares put the stone at each of the four
    // positions (the empty cells count for the normal form), so every full code holding a
    // stone anywhere has an entry, and only the all-empty code has none.
    table.Clear();
    table.AddShapeKind(Kind({0x02}));
    EXPECT_EQ(8, table.VariantCount());
    int keys = 0;
    for (int key = 0; key < 256; ++key)
        keys += table.EntryCountOfKey(key) == 0 ? 0 : 1;
    EXPECT_EQ(80, keys);
    EXPECT_EQ(0, table.EntryCountOfKey(0xFF));
}

TEST_F(ShapeTableTest, SquaresPastTheLastLineNeverMatch)
{
    MivoBoard board(GameSettings(9, 0, 6.5, 0));
    ShapeTable table(board.Patterns());
    table.AddShapeKind(Kind({0xFF}));
    EXPECT_TRUE(table.TestPatternWord(Pt(8, 8), 0xFF));
    EXPECT_FALSE(table.TestPatternWord(Pt(9, 8), 0xFF));
    EXPECT_FALSE(table.TestPatternWord(Pt(8, 9), 0xFF));
    EXPECT_FALSE(table.TestPatternWord(Pt(9, 9), WithPatternOffset(0xFF, 1, 0)));
    // The edge flag needs a square on the first line.
    EXPECT_TRUE(table.TestPatternWord(Pt(1, 4), 0x1FF));
    EXPECT_FALSE(table.TestPatternWord(Pt(4, 4), 0x1FF));
}

TEST_F(ShapeTableTest, CollectingFindsEachShapeOnce)
{
    const char* diagram = R"(
        . . . . . . .
        . X . X . . .
        . X . X . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
    )";
    MivoBoard board(GameSettings(DiagramSize(diagram), 0, 6.5, 0));
    SetUpDiagram(board, diagram);
    ShapeTable table(board.Patterns());
    DefineConnectionShapes(table);
    // The inner point lies in both squares of the bamboo joint.
    CellList points(static_cast<uint32_t>(Pt(3, 3)));
    std::vector<uint32_t> found;
    table.CollectShapesAtPoints(points, found);
    int bamboo = 0;
    for (uint32_t f : found)
        if (table.Prototype(FoundVariant(f)).Name().StartsWith("Bamboo"))
        {
            ++bamboo;
            EXPECT_EQ(Pt(2, 2), FoundAnchor(f));
            EXPECT_TRUE(table.MatchesShape(FoundAnchor(f), FoundVariant(f)));
        }
    EXPECT_EQ(1, bamboo);
}

TEST_F(ShapeTableTest, FullTableFailsCleanly)
{
    MivoBoard board(GameSettings(9, 0, 6.5, 0));
    ShapeTable table(board.Patterns());
    DropFailureReports();
    EXPECT_FALSE(table.AddShapeKind(Kind({0xAA, 0xAA, 0xAA})));
    EXPECT_EQ(0, table.VariantCount());
    // Eight variants a kind: the seventeenth kind no longer fits in 139.
    bool ok = true;
    int kinds = 0;
    while (ok && kinds < 30)
    {
        ok = table.AddShapeKind(Kind({0xEA}));
        ++kinds;
    }
    EXPECT_FALSE(ok);
    EXPECT_EQ(18, kinds);
    EXPECT_EQ(139, table.VariantCount());
    EXPECT_GE(DropFailureReports(), 1);
}

namespace {

// The shapes found at the points that the full search at every stone did not find before.
std::vector<uint32_t> Unknown(const std::vector<uint32_t>& found, const std::vector<uint32_t>& known)
{
    std::vector<uint32_t> unknown;
    for (uint32_t f : found)
        if (std::find(known.begin(), known.end(), f) == known.end())
            unknown.push_back(f);
    return unknown;
}

} // namespace

namespace {

// Kinds for the search by place: the connection kinds, and sixteen copies of a one-stone kind
// added after the lists were first made, so that every list of a square with a stone runs over
// three chunks and the lists are made again.
void DefineConnections(ShapeTable& table) { DefineConnectionShapes(table); }

void DefineStackedStones(ShapeTable& table)
{
    table.AddShapeKind(Kind({0x02}));
    ASSERT_TRUE(table.FindsByPlace());
    for (int copy = 1; copy < 16; ++copy)
        table.AddShapeKind(Kind({0x02}));
}

} // namespace

TEST_F(ShapeTableTest, FindingByPlaceAddsWhatTheFullSearchAddsInItsOrder)
{
    // Random play with captures, stones turned to the other colour and stones taken off,
    // on a full board and a small one: after each change, the shapes that the search by
    // place finds beyond those that fitted before are the full search's, in its order.
    // The stacked kinds find sixteen shapes a stone, which the comparison reads whole: fewer
    // steps keep it short.
    struct Setup
    {
        void (*define)(ShapeTable&);
        int steps;
        int several; // the changes of more than one point outnumber this
    };
    for (const Setup& setup : {Setup{DefineConnections, 1500, 20}, Setup{DefineStackedStones, 250, 0}})
        for (int size : {9, 19})
        {
            void (*define)(ShapeTable&) = setup.define;
            MivoBoard board(GameSettings(size, 0, 6.5, 0));
            ShapeTable table(board.Patterns());
            define(table);
            ASSERT_TRUE(table.FindsByPlace());
            std::mt19937 rng(static_cast<unsigned>(size));
            int several = 0;
            int added = 0;
            for (int step = 0; step < setup.steps; ++step)
            {
                CellList stones;
                for (int p = 1; p < POINT_ARRAY_SIZE; ++p)
                    if (board.IsOnBoard(p) && board.IsOccupied(p))
                        stones.Append(static_cast<uint32_t>(p));
                std::vector<uint32_t> known;
                table.CollectShapesAtPoints(stones, known);

                // Mostly on the smaller board's part of it, so that blocks get captured.
                const int reach = step % 3 == 0 ? size : std::min(size, 7);
                const int p = Pt(1 + static_cast<int>(rng() % reach), 1 + static_cast<int>(rng() % reach));
                const int colour = 1 + static_cast<int>(rng() % 2);
                if (step % 10 == 9 && board.IsOccupied(p))
                    board.EraseStone(p);
                else if (step % 10 == 8)
                    board.SetupStone(colour, p);
                else if (!board.IsEmpty(p) || !board.Play(p, colour))
                    continue;
                const ChangeList changed = board.ChangedPoints();
                several += changed.count > 1 ? 1 : 0;
                std::vector<uint32_t> full;
                table.CollectShapesAtPoints(changed.items, changed.count, full);
                std::vector<uint32_t> byPlace;
                table.CollectShapesMadeAt(changed.items, changed.count, byPlace);
                for (uint32_t f : byPlace)
                    EXPECT_NE(full.end(), std::find(full.begin(), full.end(), f)) << "step " << step;
                const std::vector<uint32_t> unknown = Unknown(full, known);
                EXPECT_EQ(unknown, Unknown(byPlace, known)) << "size " << size << " step " << step;
                added += static_cast<int>(unknown.size());
            }
            EXPECT_GT(several, setup.several) << "size " << size;
            EXPECT_GT(added, 100) << "size " << size;
        }
}

TEST_F(ShapeTableTest, KindsThatAskForNoStoneAreFoundByTheFullSearch)
{
    // A store rebuilt from the stones finds no shape without a stone, so a change elsewhere
    // in its square can make one appear that the lists by place would leave out.
    MivoBoard board(GameSettings(9, 0, 6.5, 0));
    ShapeTable table(board.Patterns());
    table.AddShapeKind(Kind({0x02}));
    EXPECT_TRUE(table.FindsByPlace());
    table.AddShapeKind(Kind({0xFF}));
    EXPECT_FALSE(table.FindsByPlace());
    table.Clear();
    table.AddShapeKind(Kind({0x02}));
    EXPECT_TRUE(table.FindsByPlace());
    // Two words two squares apart.
    table.AddShapeKind(Kind({0x02, WithPatternOffset(0x02, 2, 0)}));
    EXPECT_FALSE(table.FindsByPlace());
}

TEST_F(ShapeTableTest, ShapesThatAskForEveryCoveredPointStopFittingWhenOneChanges)
{
    // Over random positions, every fitting shape of the connection kinds and of kinds whose
    // anchor lies outside their given cells: one that asks for every point it covers stops
    // fitting when the stone of any of them changes; any other keeps fitting when only the
    // stone at its anchor changes.
    MivoBoard board(GameSettings(9, 0, 6.5, 0));
    ShapeTable table(board.Patterns());
    DefineConnectionShapes(table);
    table.AddShapeKind(Kind({0x02}));
    table.AddShapeKind(Kind({0x20, WithPatternOffset(0x0B, 0, -1)}));
    std::mt19937 rng(5);
    int asking = 0;
    int free = 0;
    for (int position = 0; position < 8; ++position)
    {
        while (board.MoveNumber() > 0)
            board.Undo();
        for (int i = 0; i < 30; ++i)
        {
            const int p = Pt(1 + static_cast<int>(rng() % 9), 1 + static_cast<int>(rng() % 9));
            if (board.IsEmpty(p))
                board.SetupStone(1 + static_cast<int>(rng() % 2), p);
        }
        for (int v = 1; v <= table.VariantCount(); ++v)
            for (int a = 1; a < POINT_ARRAY_SIZE; ++a)
            {
                if (!board.IsOnBoard(a) || !table.MatchesShape(a, v))
                    continue;
                const bool asks = table.AsksForEveryCoveredPoint(v);
                for (uint32_t offset : table.Prototype(v).CoveredCells())
                {
                    const int c = OffsetPoint(a, offset);
                    if (!asks && c != a)
                        continue;
                    const int before = board.GetColour(c);
                    if (before == EMPTY)
                        board.SetupStone(1 + static_cast<int>(rng() % 2), c);
                    else if (rng() % 2 == 0)
                        board.EraseStone(c);
                    else
                        board.SetupStone(Opponent(before), c);
                    ASSERT_NE(before, board.GetColour(c));
                    EXPECT_EQ(!asks, table.MatchesShape(a, v)) << "variant " << v << " at " << a << " cell " << c;
                    board.Undo();
                    (asks ? asking : free) += 1;
                }
            }
    }
    EXPECT_GT(asking, 500);
    EXPECT_GT(free, 30);
}
