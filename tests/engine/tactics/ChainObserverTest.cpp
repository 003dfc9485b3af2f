// Chains of the engine board: joined by holding shapes, dissolved by changes, rebuilt on
// demand, and brought back by undo.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "MivoBoardTestSupport.h"
#include "RegistrationTestSupport.h"
#include "engine/tactics/ChainObserver.h"

using namespace mivotest;

namespace {

class ChainObserverTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StartEngineBoard();
        ASSERT_TRUE(StartTestRegistrations());
    }
    void TearDown() override { DropFailureReports(); }
};

CellList ChainOf(MivoBoard& board, int p)
{
    CellList one(static_cast<uint32_t>(p));
    CellList out;
    board.ChainBlocksOf(one, out);
    out.SortUnique();
    return out;
}

CellList Anchors(std::initializer_list<int> points)
{
    CellList list;
    for (int p : points)
        list.Append(static_cast<uint32_t>(p));
    list.SortUnique();
    return list;
}

// The states of the live shapes of one template name prefix.
std::vector<int> StatesOf(MivoBoard& board, const char* prefix)
{
    std::vector<int> states;
    ChainObserver& chains = board.Chains();
    for (int id = 1; id <= chains.ShapeCount(); ++id)
        if (chains.Exists(id) && chains.IsActive(id) && chains.Template(id).Name().StartsWith(prefix))
            states.push_back(chains.ConnectionState(id));
    return states;
}

} // namespace

TEST_F(ChainObserverTest, BambooJointJoinsUntilItIsBroken)
{
    const char* diagram = R"(
        . . . . . . .
        . X . X . . .
        . X . X . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .)";
    MivoBoard board(GameSettings(DiagramSize(diagram), 0, 6.5, 0));
    SetUpDiagram(board, diagram);
    EXPECT_EQ(Anchors({Pt(2, 2), Pt(4, 2)}), ChainOf(board, Pt(2, 3)));
    EXPECT_EQ(std::vector<int>{ConnShapeObserver::HOLDING}, StatesOf(board, "Bamboo"));
    const std::string before = ExactState(board);

    ASSERT_TRUE(board.Play(Pt(3, 2), WHITE));
    EXPECT_TRUE(StatesOf(board, "Bamboo").empty());
    EXPECT_EQ(Anchors({Pt(2, 2)}), ChainOf(board, Pt(2, 2)));
    EXPECT_EQ(Anchors({Pt(4, 2)}), ChainOf(board, Pt(4, 3)));

    board.Undo();
    EXPECT_EQ(before, ExactState(board));
    EXPECT_EQ(Anchors({Pt(2, 2), Pt(4, 2)}), ChainOf(board, Pt(4, 2)));
}

TEST_F(ChainObserverTest, ProtectedLibertyDominatesTheDiagonalSteps)
{
    const char* diagram = R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . X . X . . . .
        . . . X . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .)";
    MivoBoard board(GameSettings(DiagramSize(diagram), 0, 6.5, 0));
    SetUpDiagram(board, diagram);
    EXPECT_EQ((std::vector<int>{ConnShapeObserver::DOMINATED, ConnShapeObserver::DOMINATED}),
              StatesOf(board, "Kosumi"));
    EXPECT_EQ(std::vector<int>{ConnShapeObserver::HOLDING}, StatesOf(board, "ProtLib"));
    EXPECT_EQ(Anchors({Pt(3, 4), Pt(5, 4), Pt(4, 5)}), ChainOf(board, Pt(5, 4)));

    // Filling the liberty joins everything into one block and takes the shapes away.
    ASSERT_TRUE(board.Play(Pt(4, 4), BLACK));
    EXPECT_TRUE(StatesOf(board, "ProtLib").empty());
    EXPECT_EQ(Anchors({Pt(3, 4)}), ChainOf(board, Pt(4, 5)));
}

TEST_F(ChainObserverTest, ConflictingStepsLeaveADoubleCut)
{
    // The two diagonal steps share the key point between them. In the open the cut there
    // is a double cut: whichever step Black mends, White cuts the other and escapes. Near
    // the edge the second cut is captured, so the point is no double cut.
    const struct
    {
        const char* what;
        const char* diagram;
        int cut, conflictAt;
        bool isDoubleCut;
    } cases[] = {
        {"in the open", R"(
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . X . . . .
            . . . X . O . . .
            . . . . X . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .)", Pt(5, 5), Pt(4, 5), true},
        {"second line, the cut above is caught", R"(
            . . . . . . .
            . . . X . . .
            . . X . O . .
            . . . X . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .)", Pt(4, 3), Pt(3, 3), false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        MivoBoard board(GameSettings(DiagramSize(c.diagram), 0, 6.5, 0));
        SetUpDiagram(board, c.diagram);
        EXPECT_EQ((std::vector<int>{ConnShapeObserver::IN_CONFLICT, ConnShapeObserver::IN_CONFLICT}),
                  StatesOf(board, "Kosumi"));
        EXPECT_EQ(Anchors({c.conflictAt}), ChainOf(board, c.conflictAt));

        const std::string before = ExactState(board);
        PointSet points;
        points.Add(c.cut);
        points.Add(Pt(6, 6));
        PointSet cuts;
        board.ConnectionKeyPoints(points, cuts);
        PointSet expected;
        if (c.isDoubleCut)
            expected.Add(c.cut);
        EXPECT_EQ(expected, cuts);
        EXPECT_EQ(before, ExactState(board)); // every trial move was taken back
    }
}

TEST_F(ChainObserverTest, SeparatesChains)
{
    const char* diagram = R"(
        . . . . . . .
        . . . . . . .
        . . X O X . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
        O X . . . . .)";
    MivoBoard board(GameSettings(DiagramSize(diagram), 0, 6.5, 0));
    SetUpDiagram(board, diagram);
    EXPECT_TRUE(board.SeparatesChains(Pt(4, 3)));
    EXPECT_FALSE(board.SeparatesChains(Pt(1, 7)));
}

TEST_F(ChainObserverTest, ChainInfoOuterLiberties)
{
    const char* diagram = R"(
        . . . . . . .
        . X . X . . .
        . X . X O . .
        . . . . O . .
        . . . . . . .
        . . . . . . .
        . . . . . . .)";
    MivoBoard board(GameSettings(DiagramSize(diagram), 0, 6.5, 0));
    SetUpDiagram(board, diagram);
    ChainInfo info(board, Pt(4, 3));
    EXPECT_EQ(BLACK, info.colour);
    CellList blocks = info.blocks;
    blocks.SortUnique();
    EXPECT_EQ(Anchors({Pt(2, 2), Pt(4, 2)}), blocks);
    // Both pairs have three liberties or more; the joint's inner points are left out as a
    // user list.
    info.userPoints[1].Append(static_cast<uint32_t>(Pt(3, 2)));
    info.userPoints[1].Append(static_cast<uint32_t>(Pt(3, 3)));
    PointSet outer;
    info.OuterLiberties(outer);
    PointSet expected;
    for (int p : {Pt(2, 1), Pt(1, 2), Pt(1, 3), Pt(2, 4), Pt(4, 1), Pt(5, 2), Pt(4, 4)})
        expected.Add(p);
    EXPECT_EQ(expected, outer);
    EXPECT_EQ(7, info.CountOuterLiberties());

    // Stones of the first user list bring their empty neighbours in.
    info.userPoints[0].Append(static_cast<uint32_t>(Pt(5, 4)));
    info.OuterLiberties(outer);
    EXPECT_TRUE(outer.Contains(Pt(6, 4)));
    EXPECT_TRUE(outer.Contains(Pt(5, 5)));
    EXPECT_FALSE(outer.Contains(Pt(5, 3)));
}

// White's cut at B8 ends two holding shapes whose blocks lie in two built chains. The freed
// chain ids go to the free list in the order the update settles the states (chain 2 first),
// also when the update had first run without that order and was run again.
TEST_F(ChainObserverTest, FreedChainIdsFollowTheSettingOrder)
{
    const char* diagram = R"(
        X . X O . O O . .
        X . . X . . . . X
        X X X . X X O O X
        . . X . . . O . O
        O . . . . . . X X
        . O . . . O X . .
        . O . . O X . . O
        . O . . . . . X O
        . X O . . O . O O)";
    MivoBoard board(GameSettings(DiagramSize(diagram), 0, 6.5, 0));
    SetUpDiagram(board, diagram);
    ChainObserver& chains = board.Chains();
    for (int p = 1; p < POINT_ARRAY_SIZE; ++p)
        if (board.IsOnBoard(p) && board.IsOccupied(p))
            chains.ChainOf(p);
    const std::string before = ExactState(board);

    ASSERT_TRUE(board.Play(Pt(2, 2), WHITE));
    const PoolListData& freed = chains.FreeChains();
    ASSERT_EQ(2, freed.count);
    EXPECT_EQ(2u, chains.ListEntry(freed, 0));
    EXPECT_EQ(1u, chains.ListEntry(freed, 1));

    board.Undo();
    EXPECT_EQ(before, ExactState(board));
    EXPECT_EQ(0, DropFailureReports());
}

// A protected liberty retested with no stone come or gone near it keeps its key points, so
// the flush only marks the points that reading them marks; the marks must be those of the
// reading itself, in every kind of neighbourhood a game brings.
TEST_F(ChainObserverTest, KeyPointReadsAreMarkedAsReadingThemMarks)
{
    MivoBoard board(GameSettings(9, 0, 6.5, 0));
    const ShapeTable& table = board.Chains().Matcher();
    std::vector<const ConnShape*> protectedLiberties;
    for (int v = 1; v <= table.VariantCount(); ++v)
    {
        const auto& shape = static_cast<const ConnShape&>(table.Prototype(v));
        if (shape.ShapeKind() == ConnShape::PROT_LIB)
            protectedLiberties.push_back(&shape);
    }
    ASSERT_FALSE(protectedLiberties.empty());
    std::mt19937 rng(7);
    int compared = 0;
    for (int move = 0; move < 80; ++move)
    {
        const int p = Pt(1 + static_cast<int>(rng() % 9), 1 + static_cast<int>(rng() % 9));
        if (!board.IsEmpty(p) || !board.Play(p, board.GetToPlay()))
            board.Play(PASS_MOVE, board.GetToPlay());
        if (move % 8 != 7)
            continue;
        for (int q = 1; q < POINT_ARRAY_SIZE; ++q)
        {
            if (!board.IsOnBoard(q) || !board.IsEmpty(q))
                continue;
            for (const ConnShape* shape : protectedLiberties)
            {
                board.ClearTouched();
                int keys[ConnShape::MAX_POINTS];
                shape->KeyPointArray(board, q, keys);
                const std::vector<uint8_t> read(board.Touched(), board.Touched() + POINT_ARRAY_SIZE);
                board.ClearTouched();
                ConnShapeObserver::TouchKeyPointReads(board, q);
                const std::vector<uint8_t> marked(board.Touched(), board.Touched() + POINT_ARRAY_SIZE);
                ASSERT_EQ(read, marked) << shape->Name().Data() << " at " << q << " after move " << move;
                ++compared;
            }
        }
    }
    EXPECT_GT(compared, 1000);
}
