// The evaluator's marks and block flags of small positions, packed into territory sets, go into
// a game-tree node, out as SGF and back in unchanged; GNU Go still loads the saved file and
// finds the same stones. Skipped without GNU Go, except under CI.
#include "SgfTestSupport.h"

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "BoardSetUp.h"
#include "GtpTestEngine.h"
#include "SgfPositions.h"
#include "board/BoardContext.h"
#include "board/GoBoard.h"
#include "board/TerritorySets.h"
#include "engine/analysis/EvaluationMarks.h"
#include "records/GameRecord.h"
#include "records/PropertyValues.h"

namespace {

// A position with the evaluator's conclusions on it: a stone diagram, a diagram of marks
// ('b' / 'w' claimed by Black / White, 'm' moyo, 't' tentative, '.' none) and block flags.
struct Fixture
{
    const char* name;
    const char* stones;
    const char* marks;
    struct Flag
    {
        int column, row;
        uint32_t flags;
    } flags[3];
};

const Fixture Fixtures[] = {
    {"two frameworks with a dead stone",
     R"(
        . . . . . . . . .
        . . X . . . O . .
        . . X . . . O . .
        . X . . . . . O .
        . . X X . O O . .
        . . . . X O . . .
        . . X . X O . O .
        . . . X O . . . .
        . . . . . . . . .
    )",
     R"(
        b b b . m . w w w
        b b . . m . . w w
        b b . . m . . . w
        b . . . t . . . w
        b b . . . . . w w
        b b b . . . w w w
        b b . . . . . . w
        b b b . . w w w w
        b b b m m w w w w
    )",
     {{3, 7, EvalBlockFlag::Dead | EvalBlockFlag::DeadGroup},
      {5, 8, EvalBlockFlag::Unsafe | EvalBlockFlag::Weak | EvalBlockFlag::KoStatus},
      {6, 6, EvalBlockFlag::Unsafe | EvalBlockFlag::WeakGroup | EvalBlockFlag::Weak}}},
    {"a contested centre and a weak group",
     R"(
        . . . . . . .
        . X X . O O .
        . X . X O . .
        . . X O . O .
        . X O . O . .
        . . O . . . .
        . . . . . . .
    )",
     R"(
        b b b t w w w
        b b b . w w w
        b b b . w w w
        b b . . . w w
        b . . . . w w
        t . . . . w w
        m m . . m w w
    )",
     {{3, 6, EvalBlockFlag::WeakGroup | EvalBlockFlag::Weak},
      {2, 5, EvalBlockFlag::Unsafe | EvalBlockFlag::Weak | EvalBlockFlag::KoStatus},
      {4, 4, EvalBlockFlag::Unsafe | EvalBlockFlag::Weak | EvalBlockFlag::CanBeCaptured}}},
};

class EvaluationDataTest : public SgfTest
{
protected:
    void SetUp() override
    {
        SgfTest::SetUp();
        StartBoardModules();
    }
    void TearDown() override
    {
        SetCurrentBoardSize(19);
        SgfTest::TearDown();
    }
};

void SetUpMarks(GoBoard& board, const Fixture& fixture)
{
    std::istringstream text(fixture.marks);
    std::string line;
    int row = 0;
    while (std::getline(text, line))
    {
        std::istringstream cells(line);
        std::string cell;
        int column = 0;
        while (cells >> cell)
        {
            const int p = MakePoint(++column, row + 1);
            switch (cell[0])
            {
            case 'b': board.SetStateBits(p, ClaimMarks(BLACK)); break;
            case 'w': board.SetStateBits(p, ClaimMarks(WHITE)); break;
            case 'm': board.SetStateBits(p, EvalMark::Walked); break;
            case 't': board.SetStateBits(p, EvalMark::Tentative | OwnerMark(BLACK)); break;
            default: break;
            }
        }
        row += column > 0 ? 1 : 0;
    }
    for (const Fixture::Flag& flag : fixture.flags)
        board.SetBlockFlags(MakePoint(flag.column, flag.row), flag.flags);
}

// What the board's marks and flags say, in the evaluation's fields: claimed points and living
// stones are each colour's group points, dead stones count for the opponent; an endangered
// block that is not dead is weak, a ko block favours the opponent, tentative points are an
// estimate, and a weak block that is not unsafe is vulnerable.
TerritorySets Pack(const GoBoard& board)
{
    TerritorySets sets(12345);
    const PointSet dead = board.StonesWithBlockFlags(EvalBlockFlag::Dead);
    const PointSet endangered =
        PointSet::Minus(board.StonesWithBlockFlags(EvalBlockFlag::Endangered), board.StonesWithBlockFlags(EvalBlockFlag::NotDead));
    const PointSet secure = board.PointsWithStateBits(EvalMark::Secure);
    for (int colour : {BLACK, WHITE})
    {
        const int opponent = Opponent(colour);
        PointSet& group = sets.Set(TerritorySets::GroupStones, colour);
        group = PointSet::Intersection(secure, board.PointsWithStateBits(OwnerMark(colour)));
        group |= PointSet::Minus(board.Stones(colour), dead);
        group |= PointSet::Intersection(board.Stones(opponent), dead);
        sets.Set(TerritorySets::KoFavoured, colour) =
            PointSet::Intersection(board.Stones(opponent), board.StonesWithBlockFlags(EvalBlockFlag::KoStatus));
        sets.Set(TerritorySets::Stones, colour) = board.Stones(colour);
    }
    sets.Set(TerritorySets::Claimed) = secure;
    sets.Set(TerritorySets::Moyo) = board.PointsWithStateBits(EvalMark::Walked);
    sets.Set(TerritorySets::Weak) = endangered;
    sets.Set(TerritorySets::UnsafeStones) = board.StonesWithBlockFlags(EvalBlockFlag::Unsafe);
    sets.Set(TerritorySets::WeakGroupStones) = board.StonesWithBlockFlags(EvalBlockFlag::WeakGroup);
    sets.Set(TerritorySets::Estimated) = board.PointsWithStateBits(EvalMark::Tentative);
    sets.Set(TerritorySets::Vulnerable) =
        PointSet::Minus(board.StonesWithBlockFlags(EvalBlockFlag::Weak), board.StonesWithBlockFlags(EvalBlockFlag::Unsafe));
    return sets;
}

std::set<std::string> Vertices(const PointSet& set, int size)
{
    std::set<std::string> out;
    for (PointSetIterator it(set); it.NotDone(); ++it)
        out.insert(GtpVertex(*it, size));
    return out;
}

std::set<std::string> EngineStones(GtpTestEngine& engine, const char* colour)
{
    bool ok = false;
    const std::string reply = engine.Send(std::string("list_stones ") + colour, ok);
    EXPECT_TRUE(ok) << reply;
    const std::vector<std::string> words = GtpTestEngine::Words(reply);
    return std::set<std::string>(words.begin(), words.end());
}

TEST_F(EvaluationDataTest, MarksPackedIntoTerritorySetsSurviveANodeAnSgfFileAndGnuGo)
{
    const bool haveGnuGo = GtpTestEngine::IsAvailable(GtpTestEngine::GnuGoPath);
    GtpTestEngine engine;
    bool filled[TerritorySets::SETS] = {};
    if (haveGnuGo)
    {
        ASSERT_TRUE(engine.Start());
    }
    for (const Fixture& fixture : Fixtures)
    {
        SCOPED_TRACE(fixture.name);
        const int n = DiagramSize(fixture.stones);
        SetCurrentBoardSize(n);
        GoBoard board(GameSettings(n, 0, 0.0, RULES_SIMPLE));
        SetUpDiagram(board, fixture.stones);
        SetUpMarks(board, fixture);
        const TerritorySets written = Pack(board);
        for (int k = 0; k < TerritorySets::SETS; ++k)
            filled[k] = filled[k] || written.Set(k).NotEmpty();

        // The setup stones in the root, the evaluation on the node below it.
        Node root = Node::NewRoot();
        Keep(root);
        root.SetRootIntField(Prop::SZ, n);
        for (int colour : {BLACK, WHITE})
        {
            CellList stones;
            board.Stones(colour).ToList(stones);
            root.SetListProp(colour == BLACK ? Prop::AB : Prop::AW, stones);
        }
        Node node = root.NewFirstChild(true);
        node.SetMove(MakeMove(PASS_MOVE, BLACK), false);
        WriteTerritoryToNode(written, node);

        const std::string path = TempPath("evaluation-" + std::to_string(n) + ".sgf");
        WriteFileText(path, Write(root));
        const std::vector<Node> read = ReadFile(path);
        ASSERT_EQ(read.size(), 1u) << FileText(path);
        const Node readNode = read[0].FirstChild();
        ASSERT_FALSE(readNode.IsNull()) << FileText(path);

        TerritorySets back;
        ReadTerritoryFromNode(readNode, board.Stones(BLACK), board.Stones(WHITE), back);
        // Everything the node keeps comes back; the stones come from the board, the rest stays
        // with the evaluator.
        for (int k : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 14})
            EXPECT_TRUE(back.Set(k) == written.Set(k)) << "set " << k << "\n" << FileText(path);
        for (int k : {11, 12, 13, 15, 16})
            EXPECT_TRUE(back.Set(k).IsEmpty()) << "set " << k;
        // The dividers are each colour's claimed group points.
        for (int colour : {BLACK, WHITE})
        {
            PointSet divider;
            ASSERT_TRUE(readNode.GetPointSetProp(colour == BLACK ? Prop::DB : Prop::DW, divider));
            EXPECT_TRUE(divider == PointSet::Intersection(written.Set(TerritorySets::Claimed),
                                                          written.Set(TerritorySets::GroupStones, colour)));
        }

        if (!haveGnuGo)
            continue;
        bool ok = false;
        const std::string reply = engine.Send("loadsgf " + path, ok);
        ASSERT_TRUE(ok) << reply << "\n" << FileText(path);
        EXPECT_EQ(EngineStones(engine, "black"), Vertices(board.Stones(BLACK), n));
        EXPECT_EQ(EngineStones(engine, "white"), Vertices(board.Stones(WHITE), n));
    }
    // The fixtures give every kept set something to carry.
    for (int k : {0, 1, 2, 3, 4, 5, 6, 7, 8, 13, 14})
        EXPECT_TRUE(filled[k]) << "no fixture fills set " << k;
    if (haveGnuGo)
        engine.Stop();
    GTP_ENGINE_OR_SKIP(GtpTestEngine::GnuGoPath);
}

TEST_F(EvaluationDataTest, ClearingTheSetsKeepsTheValueAndGroupPointsAskForEitherColour)
{
    TerritorySets sets(-77);
    EXPECT_FALSE(sets.HasGroupPoints());
    for (int k = 0; k < TerritorySets::SETS; ++k)
        sets.Set(k).Add(MakePoint(1 + k, 2));
    sets.Set(TerritorySets::GroupStones, BLACK).Clear();
    EXPECT_TRUE(sets.HasGroupPoints()) << "White's group points alone";
    sets.ClearSets();
    EXPECT_EQ(sets.Base(), -77);
    EXPECT_FALSE(sets.HasGroupPoints());
    for (int k = 0; k < TerritorySets::SETS; ++k)
        EXPECT_TRUE(sets.Set(k).IsEmpty()) << k;
}

} // namespace
