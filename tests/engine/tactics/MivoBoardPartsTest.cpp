// The engine board's move cache, reset, mode guards and the shape store's own promises.
#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "MivoBoardTestSupport.h"
#include "engine/tactics/ChainObserver.h"
#include "engine/tactics/PatternObserver.h"

using namespace mivotest;

namespace {

class MivoBoardPartsTest : public ::testing::Test
{
protected:
    void SetUp() override { StartEngineBoard(); }
    void TearDown() override { DropFailureReports(); }
};

const char* const FIGHT = R"(
    . . . . . . . . .
    . . X O . . . . .
    . . X O . . . . .
    . X O O X . . . .
    . . X X . . . . .
    . . . . . . . . .
    . . . . . . . . .
    . . . . . . . . .
    . . . . . . . . .)";

} // namespace

TEST_F(MivoBoardPartsTest, MoveCacheStoresByLocalPosition)
{
    MivoBoard board(GameSettings(9, 0, 6.5, 0));
    SetUpDiagram(board, FIGHT);
    MoveCache& cache = board.GetMoveCache();
    CellList targets(static_cast<uint32_t>(Pt(3, 4)));
    EXPECT_EQ(uint32_t(NO_MOVE), cache.Lookup(board, targets, 1, BLACK));
    cache.Store(board, targets, 1, MakeMove(Pt(2, 5), BLACK));
    EXPECT_EQ(MakeMove(Pt(2, 5), BLACK), cache.Lookup(board, targets, 1, BLACK));
    EXPECT_EQ(uint32_t(NO_MOVE), cache.Lookup(board, targets, 1, WHITE));
    EXPECT_EQ(uint32_t(NO_MOVE), cache.Lookup(board, targets, 4, BLACK));
    // A stone far away leaves the key alone; one next to the fight changes it.
    board.Play(Pt(9, 9), WHITE);
    EXPECT_EQ(MakeMove(Pt(2, 5), BLACK), cache.Lookup(board, targets, 1, BLACK));
    board.Play(Pt(2, 5), WHITE);
    EXPECT_EQ(uint32_t(NO_MOVE), cache.Lookup(board, targets, 1, BLACK));

    CellList empty(static_cast<uint32_t>(Pt(8, 2)));
    cache.Store(board, empty, 1, MakeMove(Pt(8, 3), BLACK));
    EXPECT_EQ(uint32_t(NO_MOVE), cache.Lookup(board, empty, 1, BLACK));
}

TEST_F(MivoBoardPartsTest, MoveCacheCollisionOverwrites)
{
    MivoBoard board(GameSettings(9, 0, 6.5, 0));
    SetUpDiagram(board, FIGHT);
    CellList targets(static_cast<uint32_t>(Pt(3, 4)));
    // Kinds are part of the key: look for two that share the entry's 17 bits.
    std::map<uint32_t, int> seen;
    int first = -1;
    int second = -1;
    for (int kind = 0; kind < 1400 && second < 0; ++kind)
    {
        HashCode key;
        ASSERT_TRUE(TacticsKey(board, targets, kind, BLACK, key));
        auto [it, fresh] = seen.emplace(key.first & 0x1FFFF, kind);
        if (!fresh)
        {
            first = it->second;
            second = kind;
        }
    }
    if (second < 0)
        GTEST_SKIP() << "no two kinds share an entry";
    MoveCache& cache = board.GetMoveCache();
    cache.Store(board, targets, first, MakeMove(Pt(2, 5), BLACK));
    cache.Store(board, targets, second, MakeMove(Pt(5, 5), BLACK));
    EXPECT_EQ(uint32_t(NO_MOVE), cache.Lookup(board, targets, first, BLACK));
    EXPECT_EQ(MakeMove(Pt(5, 5), BLACK), cache.Lookup(board, targets, second, BLACK));
}

TEST_F(MivoBoardPartsTest, ResetClearsTheBoardsMemories)
{
    for (bool tactics : {false, true})
    {
        MivoBoard board(GameSettings(9, 0, 6.5, 0), tactics);
        EXPECT_EQ(tactics, board.ResultCache() != nullptr);
        SetUpDiagram(board, FIGHT);
        CellList targets(static_cast<uint32_t>(Pt(3, 4)));
        board.GetMoveCache().Store(board, targets, 1, MakeMove(Pt(2, 5), BLACK));
        board.PointList(Pt(2, 5)).Append(7);
        if (tactics)
            board.ResultCache()->Add(HashCode{1, 2}, std::make_unique<TacticsResultCache::Record>());
        board.Init(GameSettings(9, 0, 6.5, 0));
        SetUpDiagram(board, FIGHT);
        EXPECT_EQ(uint32_t(NO_MOVE), board.GetMoveCache().Lookup(board, targets, 1, BLACK));
        EXPECT_TRUE(board.PointList(Pt(2, 5)).IsEmpty());
        if (tactics)
        {
            EXPECT_EQ(nullptr, board.ResultCache()->At(HashCode{1, 2}, 0));
        }
        // The observers start over with the new position.
        EXPECT_EQ(RebuiltCanonicalState(board), CanonicalState(board));
    }
}

TEST_F(MivoBoardPartsTest, ResetWithObserversSilentStillRebuildsThem)
{
    MivoBoard board(GameSettings(9, 0, 6.5, 0));
    SetUpDiagram(board, FIGHT);
    {
        ObserverSilenceGuard quiet(board);
        board.Init(GameSettings(9, 0, 6.5, 0));
    }
    SetUpDiagram(board, FIGHT);
    EXPECT_EQ(RebuiltCanonicalState(board), CanonicalState(board));
}

TEST_F(MivoBoardPartsTest, GuardsRestoreTheRuleBytes)
{
    MivoBoard board(GameSettings(9, 0, 6.5, 0));
    board.MultiStoneSuicide() = true;
    board.Superko() = false;
    board.BarredColour() = 4;
    {
        StrictRulesGuard strict(board);
        EXPECT_FALSE(board.MultiStoneSuicide());
        EXPECT_TRUE(board.Superko());
        {
            SearchModeGuard mode(board, true, true, true);
            EXPECT_TRUE(board.FreeKoRetake());
            EXPECT_TRUE(board.KoThreatMode());
            EXPECT_TRUE(board.MultiStoneSuicide());
            ObserverSilenceGuard quiet(board);
            EXPECT_FALSE(board.NotifiesObservers());
        }
        EXPECT_TRUE(board.NotifiesObservers());
        EXPECT_FALSE(board.FreeKoRetake());
        EXPECT_FALSE(board.KoThreatMode());
        EXPECT_FALSE(board.MultiStoneSuicide());
        {
            KoRestrictionGuard ko(board, WHITE);
            EXPECT_TRUE(board.IsKoRestrictedColour(WHITE));
            EXPECT_TRUE(board.KoThreatMode());
        }
        EXPECT_TRUE(board.IsKoRestrictedColour(4));
        EXPECT_FALSE(board.KoThreatMode());
    }
    EXPECT_TRUE(board.MultiStoneSuicide());
    EXPECT_FALSE(board.Superko());
}

TEST_F(MivoBoardPartsTest, MovesFarFromShapesLogOnlyTheChangeLists)
{
    MivoBoard board(GameSettings(9, 0, 6.5, 0));
    SetUpDiagram(board, FIGHT);
    ChainObserver& chains = board.Chains();
    std::vector<int> codes;
    for (int id = 1; id <= chains.ShapeCount(); ++id)
        codes.push_back(chains.IsActive(id) ? chains.VariantOf(id) : -chains.VariantOf(id));
    const int count = chains.ShapeCount();
    board.Play(Pt(8, 8), BLACK);
    board.Play(PASS_MOVE, WHITE);
    EXPECT_EQ(count, chains.ShapeCount());
    for (int id = 1; id <= count; ++id)
        EXPECT_EQ(codes[id - 1], chains.IsActive(id) ? chains.VariantOf(id) : -chains.VariantOf(id));
}

namespace {

// A kind that asks for the one cell of a square that Cells names (in the square codes' cell
// words) and holds wherever it fits.
class Cell : public Shape
{
public:
    using Shape::Shape;
    std::unique_ptr<Shape> Clone() const override { return std::unique_ptr<Shape>(new Cell(*this)); }
    bool IsIntact(GoBoard&, int) const override { return true; }
};

// A store of two kinds that each ask for one black stone: the first hears of every refresh,
// the second only of those that may have changed its blocks. It records the ids it hears of.
class RefreshListener : public ShapeObserver
{
public:
    RefreshListener(GoBoard& board, const PatternObserver& patterns) : ShapeObserver(board, patterns) {}

    bool HearsEvery(int id) { return VariantOf(id) <= m_firstKindVariants; }
    std::vector<int> heard;

protected:
    void DefineShapes(ShapeTable& matcher) override
    {
        matcher.AddShapeKind(Cell("Every", CellList(0x02), CellList(0), 0));
        m_firstKindVariants = matcher.VariantCount();
        for (int v = 1; v <= m_firstKindVariants; ++v)
            HearEveryRefresh(v);
        matcher.AddShapeKind(Cell("Changed", CellList(0x02), CellList(0), 0));
    }
    void ShapeRefreshed(int id) override { heard.push_back(id); }

private:
    int m_firstKindVariants = 0;
};

} // namespace

TEST_F(MivoBoardPartsTest, RefreshesAreHeardByTheVariantsThatAskForAll)
{
    // A white stone next to a black one changes the black block's liberties, not its stones:
    // of the shapes tested again, those that do not cover the new stone keep their blocks.
    GoBoard board(GameSettings(19, 0, 6.5, 0));
    board.SetupStone(BLACK, Pt(5, 5));
    board.SetupStone(BLACK, Pt(9, 5));
    PatternObserver patterns(board);
    RefreshListener store(board, patterns);
    store.Reset();
    ASSERT_GT(store.ShapeCount(), 0);
    const int white = Pt(5, 6);
    ASSERT_TRUE(board.Play(white, WHITE));
    store.Update();
    int everyKept = 0;
    int changedKept = 0;
    for (int id : store.heard)
        (store.HearsEvery(id) ? everyKept : changedKept) += !store.Covers(id, white);
    EXPECT_GT(everyKept, 0);
    EXPECT_EQ(0, changedKept);
    // Joining the two black stones changes the blocks of both kinds' shapes.
    store.heard.clear();
    board.Undo();
    for (int column : {6, 7, 8})
        board.SetupStone(BLACK, Pt(column, 5));
    store.Update();
    int changedHeard = 0;
    for (int id : store.heard)
        changedHeard += !store.HearsEvery(id);
    EXPECT_GT(changedHeard, 0);
}

namespace {

// A store of seven kinds that each ask for the one cell of a square that Cells names (in the
// square codes' cell words) and for nothing else, so that a few stones make more shapes than
// there are ids.
template <uint32_t Cells>
class CrowdedObserver : public ShapeObserver
{
public:
    CrowdedObserver(GoBoard& board, const PatternObserver& patterns) : ShapeObserver(board, patterns) {}

protected:
    void DefineShapes(ShapeTable& matcher) override
    {
        for (int k = 0; k < 7; ++k)
            matcher.AddShapeKind(Cell("Cell", CellList(Cells), CellList(0), 0));
    }
};

// One empty cell of a square: with a stone in every square there are too many.
using CrowdedEmptyObserver = CrowdedObserver<0x03>;
// One black stone in a square: six rows of stones make too many.
using CrowdedStonesObserver = CrowdedObserver<0x02>;

} // namespace

TEST_F(MivoBoardPartsTest, ShapeIdsRunningOutFailCleanly)
{
    GoBoard board(GameSettings(19, 0, 6.5, 0));
    for (int row = 1; row <= 19; row += 2)
        for (int column = 1; column <= 19; column += 2)
            board.SetupStone(BLACK, Pt(column, row));
    PatternObserver patterns(board);
    CrowdedEmptyObserver store(board, patterns);
    DropFailureReports();
    store.Reset();
    EXPECT_EQ(ShapeObserver::MAX_SHAPES - 1, store.ShapeCount());
    EXPECT_GE(DropFailureReports(), 1);
    for (int p : {Pt(10, 10), Pt(2, 2), Pt(19, 18)})
    {
        ASSERT_TRUE(board.Play(p, WHITE));
        EXPECT_LE(store.ShapeCount(), ShapeObserver::MAX_SHAPES - 1);
        board.Undo();
        EXPECT_EQ(ShapeObserver::MAX_SHAPES - 1, store.ShapeCount());
        EXPECT_EQ(0, store.FreeIds().count);
    }
}

TEST_F(MivoBoardPartsTest, ShapesLeftOutForWantOfIdsComeInWhenIdsAreFree)
{
    // The store is short of shapes, so a change next to one it left out adds it even where
    // the shape asks for nothing at the changed point.
    GoBoard board(GameSettings(19, 0, 6.5, 0));
    for (int row = 1; row <= 6; ++row)
        for (int column = 1; column <= 19; ++column)
            board.SetupStone(BLACK, Pt(column, row));
    PatternObserver patterns(board);
    CrowdedStonesObserver store(board, patterns);
    DropFailureReports();
    store.Reset();
    EXPECT_EQ(ShapeObserver::MAX_SHAPES - 1, store.ShapeCount());
    EXPECT_GE(DropFailureReports(), 1);
    // The corner stone's square holds its seven shapes: their ids come free.
    board.EraseStone(Pt(1, 1));
    EXPECT_EQ(7, store.FreeIds().count);
    // The stones of the last rows were read last and have no shapes: taking one of them off
    // gives the free ids to the shapes of its neighbours in its squares.
    board.EraseStone(Pt(10, 6));
    EXPECT_EQ(0, store.FreeIds().count);
    board.Undo();
    EXPECT_EQ(7, store.FreeIds().count);
}

namespace {

// Sets up a black stone at stone, has a crowded store of Cells found, then plays colour at
// move (over a stone when free): every shape that fits before and after keeps its id.
template <uint32_t Cells>
void ExpectFittingShapesKeepTheirIds(int stone, int move, int colour, bool free)
{
    GoBoard board(GameSettings(9, 0, 6.5, 0));
    board.SetupStone(BLACK, stone);
    PatternObserver patterns(board);
    CrowdedObserver<Cells> store(board, patterns);
    store.Reset();
    std::map<int, std::pair<int, int>> before;
    for (int id = 1; id <= store.ShapeCount(); ++id)
        if (store.Exists(id))
            before[id] = {store.VariantOf(id), store.AnchorOf(id)};
    {
        FreePlacementGuard placement(board, free);
        ASSERT_TRUE(board.Play(move, colour));
    }
    int kept = 0;
    for (const auto& [id, shape] : before)
    {
        const auto [variant, anchor] = shape;
        if (!store.Matcher().MatchesShape(anchor, variant))
            continue;
        ++kept;
        EXPECT_TRUE(store.Exists(id)) << "id " << id;
        EXPECT_EQ(variant, store.VariantOf(id)) << "id " << id;
        EXPECT_EQ(anchor, store.AnchorOf(id)) << "id " << id;
    }
    EXPECT_GE(kept, 7);
}

} // namespace

TEST_F(MivoBoardPartsTest, ShapesStayWhereTheStoneTheyAskForStayed)
{
    // A stone on the anchor that a shape leaves free: the shapes anchored there still fit.
    ExpectFittingShapesKeepTheirIds<0x20>(Pt(5, 6), Pt(5, 5), WHITE, false);
    // A stone placed over one of its own colour: the shapes asking for it still fit, each
    // under its own id.
    ExpectFittingShapesKeepTheirIds<0x02>(Pt(5, 5), Pt(5, 5), BLACK, true);
}

TEST_F(MivoBoardPartsTest, InactiveShapeKeepsItsIdAndLists)
{
    const char* diagram = R"(
        . O . . . . .
        O X . . . . .
        . . X O . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .)";
    MivoBoard board(GameSettings(DiagramSize(diagram), 0, 6.5, 0));
    SetUpDiagram(board, diagram);
    ChainObserver& chains = board.Chains();
    int kosumi = 0;
    for (int id = 1; id <= chains.ShapeCount(); ++id)
        if (chains.Exists(id) && chains.Template(id).Name().StartsWith("Kosumi"))
            kosumi = id;
    ASSERT_NE(0, kosumi);
    EXPECT_TRUE(chains.IsActive(kosumi));
    const int count = chains.ShapeCount();

    // Both stones down to two liberties: the step no longer holds, but stays known.
    ASSERT_TRUE(board.Play(Pt(3, 4), WHITE));
    EXPECT_TRUE(chains.Exists(kosumi));
    EXPECT_FALSE(chains.IsActive(kosumi));
    EXPECT_EQ(ConnShapeObserver::INACTIVE, chains.ConnectionState(kosumi));
    EXPECT_EQ(Pt(2, 2), chains.AnchorOf(kosumi));
    EXPECT_GE(chains.ShapeCount(), count);

    // Capturing the stone gives the liberty back: active again under the same id.
    for (int p : {Pt(4, 4), Pt(3, 5), Pt(2, 4)})
    {
        ASSERT_TRUE(board.Play(p, BLACK));
        ASSERT_TRUE(board.Play(PASS_MOVE, WHITE));
    }
    ASSERT_TRUE(board.IsEmpty(Pt(3, 4)));
    EXPECT_TRUE(chains.IsActive(kosumi));
    EXPECT_NE(ConnShapeObserver::INACTIVE, chains.ConnectionState(kosumi));
}

TEST_F(MivoBoardPartsTest, BlocksListKeepsItsOrderUntilItsBlocksChange)
{
    // The protected liberty at (3, 3) has the three black stones around it as its first
    // members and the points around (3, 2) after them: (2, 2), (3, 1), (4, 2).
    const char* diagram = R"(
        . . O . . . . . .
        O . . O O . . . .
        O X . X O . . . .
        O . X . O . . . .
        O O O O O . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .)";
    MivoBoard board(GameSettings(DiagramSize(diagram), 0, 6.5, 0));
    SetUpDiagram(board, diagram);
    ChainObserver& chains = board.Chains();
    auto blocksAtLiberty = [&chains] {
        std::vector<uint32_t> blocks;
        for (int id = 1; id <= chains.ShapeCount(); ++id)
            if (chains.Exists(id) && chains.AnchorOf(id) == Pt(3, 3) && chains.ColourOf(id) == BLACK)
            {
                const PoolListData& list = chains.ShapeList(ShapeObserver::BLOCKS, id);
                for (int i = 0; i < list.count; ++i)
                    blocks.push_back(chains.ListEntry(list, i));
            }
        return blocks;
    };
    const uint32_t left = Pt(2, 3), right = Pt(4, 3), below = Pt(3, 4);
    struct Step
    {
        int point;
        int colour;
        std::vector<uint32_t> blocks;
    };
    const std::vector<Step> steps = {
        // The member at (2, 2) joins the white stones listed last: the same blocks, which
        // keep their order although the members now meet them the other way round.
        {Pt(2, 2), WHITE, {left, right, below, Pt(3, 1), Pt(1, 2)}},
        // Those white stones take the anchor (1, 1), no member's stone changing: the list is
        // made again in the members' order.
        {Pt(1, 1), WHITE, {left, right, below, Pt(1, 1), Pt(3, 1)}},
        // Two listed black blocks joined by a stone off the members become one entry.
        {Pt(2, 4), BLACK, {left, right, Pt(1, 1), Pt(3, 1)}},
        {Pt(4, 4), BLACK, {left, Pt(1, 1), Pt(3, 1)}},
    };
    std::vector<std::vector<uint32_t>> before{blocksAtLiberty()};
    ASSERT_EQ((std::vector<uint32_t>{left, right, below, Pt(3, 1), Pt(1, 2)}), before.back());
    for (const Step& step : steps)
    {
        ASSERT_TRUE(board.Play(step.point, step.colour));
        EXPECT_EQ(step.blocks, blocksAtLiberty()) << "after " << step.point;
        before.push_back(blocksAtLiberty());
    }
    for (before.pop_back(); !before.empty(); before.pop_back())
    {
        board.Undo();
        EXPECT_EQ(before.back(), blocksAtLiberty()) << "undo to move " << board.MoveNumber();
    }
}

TEST_F(MivoBoardPartsTest, PruningKeepsTheAnswersOfTheMoveWindow)
{
    MivoBoard board(GameSettings(9, 0, 6.5, 0), true);
    TacticsResultCache& cache = *board.ResultCache();
    // One answer stored at each move number from 0 to 20, each under its own key.
    for (uint32_t stamp = 0; stamp <= 20; ++stamp)
    {
        cache.Generation() = stamp;
        cache.Add(HashCode{stamp, 1}, std::make_unique<TacticsResultCache::Record>());
    }
    // An answer found again at move 12 counts as one of move 12.
    cache.Generation() = 12;
    ASSERT_NE(nullptr, cache.Find(HashCode{2, 1}, board));

    PruneTacticsResults(board, 10);
    std::vector<uint32_t> kept;
    for (uint32_t stamp = 0; stamp <= 20; ++stamp)
        if (cache.At(HashCode{stamp, 1}, 0))
            kept.push_back(stamp);
    EXPECT_EQ((std::vector<uint32_t>{2, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}), kept);
    EXPECT_EQ(12, cache.Count());

    // Near the start of a game the window runs from move 0 to move 8.
    PruneTacticsResults(board, 1);
    EXPECT_EQ(2, cache.Count());
    EXPECT_NE(nullptr, cache.At(HashCode{8, 1}, 0));
    EXPECT_EQ(nullptr, cache.At(HashCode{2, 1}, 0));
}
