// The connection search: the shortest path, the static decision, the move generator and the
// search entry on small positions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MivoBoardTestSupport.h"
#include "RegistrationTestSupport.h"
#include "engine/tactics/BlockStatus.h"
#include "engine/tactics/ConnGenerator.h"
#include "engine/tactics/ConnPath.h"
#include "engine/tactics/ConnRegistration.h"
#include "engine/tactics/ConnSearch.h"
#include "engine/tactics/MoveList.h"
#include "engine/tactics/NamedWeights.h"

using namespace mivotest;

namespace {

class ConnSearchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StartEngineBoard();
        ASSERT_TRUE(StartTestRegistrations());
    }
    void TearDown() override { DropFailureReports(); }
};

CellList Targets(std::initializer_list<int> points)
{
    CellList list;
    for (int p : points)
        list.Append(static_cast<uint32_t>(p));
    return list;
}

ConnSearch& SearchOf(MivoBoard& board)
{
    return static_cast<ConnSearch&>(*board.SearchOfKind(CONNECTION_SEARCH));
}

} // namespace

TEST_F(ConnSearchTest, ShortestPathLengths)
{
    const struct
    {
        const char* what;
        const char* diagram;
        int start, target;
        int distance; // 7: no path within six steps
        int onPath;   // a point of the shortest paths, or 0
    } cases[] = {
        {"one empty point between", R"(
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . X . X . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .)", Pt(4, 4), Pt(6, 4), 2, Pt(5, 4)},
        {"two empty points between", R"(
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . X . . X . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .)", Pt(4, 4), Pt(7, 4), 3, Pt(5, 4)},
        {"a cutting stone in atari can be captured on the way", R"(
            . . . . . . . . .
            . . . . . . . . .
            . . . . X . . . .
            . . . X O X . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .)", Pt(4, 4), Pt(6, 4), 2, Pt(5, 4)},
        {"a wall of strong stones blocks the way", R"(
            . . . . O . . . .
            . . . . O . . . .
            . . . . O . . . .
            . . . . O . . . .
            . . X . O . X . .
            . . . . O . . . .
            . . . . O . . . .
            . . . . O . . . .
            . . . . O . . . .)", Pt(3, 5), Pt(7, 5), 7, 0},
        {"corners far apart", R"(
            X . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . X)", Pt(1, 1), Pt(9, 9), 7, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        MivoBoard board(GameSettings(DiagramSize(c.diagram), 0, 6.5, 0));
        SetUpDiagram(board, c.diagram);
        ConnPath path(board, c.start, Targets({c.target}), ConnPath::MAX_LENGTH);
        EXPECT_EQ(c.distance, path.Distance());
        EXPECT_EQ(c.distance <= ConnPath::MAX_LENGTH, path.Exists());
        if (c.onPath)
        {
            EXPECT_TRUE(path.Meeting(path.Distance()).Contains(c.onPath));
        }
    }
}

TEST_F(ConnSearchTest, StaticVerdicts)
{
    const struct
    {
        const char* what;
        const char* diagram;
        int first, other, toPlay;
        int verdict;
        int proofMove; // the first proof move, or 0 for none expected
    } cases[] = {
        {"the first target gone", R"(
            . . . . . . .
            . . . . . . .
            . . . . . . .
            . . . . X . .
            . . . . . . .
            . . . . . . .
            . . . . . . .)", Pt(2, 2), Pt(5, 4), WHITE, STATUS_CAPTURED, 0},
        {"cutter to move, first target in atari", R"(
            . . . . . . .
            . . O . . . .
            . O X O . . .
            . . . . X . .
            . . . . . . .
            . . . . . . .
            . . . . . . .)", Pt(3, 3), Pt(5, 4), WHITE, STATUS_CAPTURED, Pt(3, 4)},
        {"two shared liberties", R"(
            . . . . . . .
            . . . . . . .
            . . X . X . .
            . . X . X . .
            . . . . . . .
            . . . . . . .
            . . . . . . .)", Pt(3, 3), Pt(5, 3), WHITE, STATUS_ESCAPED, 0},
        {"one point to connect, connector to move", R"(
            . . . . . . .
            . . . . . . .
            . . . . . . .
            . . X . X . .
            . . . O . . .
            . . . . . . .
            . . . . . . .)", Pt(3, 4), Pt(5, 4), BLACK, STATUS_ESCAPED, Pt(4, 4)},
        {"no way through", R"(
            . . . O . . .
            . . . O . . .
            . . . O . . .
            . X . O . X .
            . . . O . . .
            . . . O . . .
            . . . O . . .)", Pt(2, 4), Pt(6, 4), BLACK, STATUS_CAPTURED, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        MivoBoard board(GameSettings(DiagramSize(c.diagram), 0, 6.5, 0));
        SetUpDiagram(board, c.diagram);
        board.SetToPlay(c.toPlay);
        const std::string before = CanonicalState(board);
        CellList proof;
        EXPECT_EQ(c.verdict, StaticConnResult(board, c.first, Targets({c.other}), proof));
        if (c.proofMove)
        {
            ASSERT_FALSE(proof.IsEmpty());
            EXPECT_EQ(c.proofMove, MovePoint(proof.First()));
        }
        EXPECT_EQ(before, CanonicalState(board));
    }
}

// White's E5 has just taken the Black stone at F5: (;SZ[9]AB[de][ed][ef][fe]AW[fd][ff][ge];W[ee]).
// Taking E5 back at F5 is a ko retake, so neither target, first or partner, is cut outright
// with Black to move: Black cuts only by a ko that starts with a threat (GNU Go: disconnect 3
// F5). A capture that is no retake stays a static cut.
TEST_F(ConnSearchTest, KoRetakeIsNoOutrightCut)
{
    MivoBoard board(GameSettings(9, 0, 6.5, 0));
    for (int p : {Pt(4, 5), Pt(5, 4), Pt(5, 6), Pt(6, 5)})
        board.SetupStone(BLACK, p);
    for (int p : {Pt(6, 4), Pt(6, 6), Pt(7, 5)})
        board.SetupStone(WHITE, p);
    board.SetToPlay(WHITE);
    ASSERT_TRUE(board.Play(Pt(5, 5), WHITE));
    ASSERT_TRUE(board.IsEmpty(Pt(6, 5)));
    ASSERT_TRUE(board.IsKoIllegal(Pt(6, 5)));
    const std::string before = CanonicalState(board);
    SearchBase& search = *board.SearchOfKind(CONNECTION_SEARCH);
    for (const CellList& targets : {Targets({Pt(5, 5), Pt(6, 6)}), Targets({Pt(6, 6), Pt(5, 5)})})
    {
        SCOPED_TRACE(static_cast<int>(targets.First()));
        CellList proof;
        EXPECT_EQ(STATUS_UNKNOWN, StaticConnResult(board, static_cast<int>(targets.First()),
                                                   Targets({static_cast<int>(targets.Last())}), proof));
        CellList moves;
        EXPECT_EQ(STATUS_CAPTURED_KO, board.RunTactics(search, targets, BLACK, 3, &moves));
        ASSERT_FALSE(moves.IsEmpty());
        EXPECT_EQ(Pt(6, 5), MovePoint(moves.First()));
        EXPECT_EQ(before, CanonicalState(board));
    }
    // Once a move elsewhere has lifted the ban, the capture is a plain cut.
    ASSERT_TRUE(board.Play(Pt(1, 1), BLACK));
    ASSERT_TRUE(board.Play(Pt(9, 9), WHITE));
    CellList proof;
    EXPECT_EQ(STATUS_CAPTURED, StaticConnResult(board, Pt(5, 5), Targets({Pt(6, 6)}), proof));
    ASSERT_FALSE(proof.IsEmpty());
    EXPECT_EQ(Pt(6, 5), MovePoint(proof.First()));
}

TEST_F(ConnSearchTest, GeneratorMoves)
{
    // Two black blocks with two shared liberties: with Black to move both are candidates and
    // nothing else is asked for.
    const char* shared = R"(
        . . . . . . .
        . . . . . . .
        . . X . X . .
        . . X . X . .
        . . . . . . .
        . . . . . . .
        . . . . . . .)";
    MivoBoard board(GameSettings(DiagramSize(shared), 0, 6.5, 0));
    SetUpDiagram(board, shared);
    board.SetToPlay(BLACK);
    MoveList list;
    ConnGenerator connector(board, list, 1);
    connector.Generate(Pt(3, 3), Targets({Pt(5, 3)}));
    ASSERT_EQ(2, list.Count());
    for (int i = 0; i < list.Count(); ++i)
    {
        EXPECT_EQ(motive::ConnSharedLiberty, list.Reason(i).Motive());
        EXPECT_EQ(BLACK, MoveColour(list.Move(i)));
    }
    EXPECT_TRUE(list.ContainsMove(MakeMove(Pt(4, 3), BLACK)));
    EXPECT_TRUE(list.ContainsMove(MakeMove(Pt(4, 4), BLACK)));

    // With White to move a shared liberty is offered only where a black stone would live.
    board.SetToPlay(WHITE);
    MoveList open;
    ConnGenerator cutterInTheOpen(board, open, 1);
    EXPECT_TRUE(cutterInTheOpen.AddSharedLibertyMoves(Pt(3, 3), Pt(5, 3), 1.0));
    EXPECT_TRUE(open.ContainsMove(MakeMove(Pt(4, 3), WHITE)));
    EXPECT_TRUE(open.ContainsMove(MakeMove(Pt(4, 4), WHITE)));
    board.SetToPlay(BLACK);
    // Enclosed, a black stone on either shared liberty is captured: nothing to take.
    const char* enclosed = R"(
        . O O O . . .
        O X . X O . .
        O X . X O . .
        . O . O . . .
        . . O . . . .
        . . . . . . .
        . . . . . . .)";
    MivoBoard second(GameSettings(DiagramSize(enclosed), 0, 6.5, 0));
    SetUpDiagram(second, enclosed);
    second.SetToPlay(WHITE);
    MoveList cutterList;
    ConnGenerator cutter(second, cutterList, 1);
    EXPECT_FALSE(cutter.AddSharedLibertyMoves(Pt(2, 2), Pt(4, 2), 1.0));
    EXPECT_EQ(0, cutterList.Count());

    // Nothing to generate: exactly one move, the pass.
    MoveList empty;
    ConnGenerator idle(board, empty, 1);
    idle.AddPassIfNoMove(Pt(3, 3), 1.0);
    ASSERT_EQ(1, empty.Count());
    EXPECT_EQ(MakeMove(PASS_MOVE, BLACK), empty.Move(0));
    EXPECT_EQ(motive::ConnPassIfNoMove, empty.Reason(0).Motive());
}

// Black C7 and E5 with White's wall D5-D7 between them, White to move:
//     C D E
//  8  . . .
//  7  X O X
//  6  X O X
//  5  . O X
// The wall cuts only by running out at D8; out at D4 it leaves Black the way round over the
// top. The capture generator offers the first way out in liberty order, and that order follows
// the order in which the stones were played: both move orders must give White D8.
TEST_F(ConnSearchTest, CuttingBlockRunsOutEitherWay)
{
    const int first = Pt(3, 3);
    const int other = Pt(5, 5);
    for (const auto& order : {std::vector<int>{Pt(5, 4), Pt(4, 3), Pt(3, 4), Pt(4, 5), Pt(5, 3)},
                              std::vector<int>{Pt(5, 3), Pt(4, 3), Pt(3, 4), Pt(4, 5), Pt(5, 4)}})
    {
        SCOPED_TRACE(order.front());
        MivoBoard board(GameSettings(9, 0, 6.5, 0));
        board.SetupStone(BLACK, first);
        board.SetupStone(BLACK, other);
        board.SetupStone(WHITE, Pt(4, 4));
        board.SetupStone(WHITE, Pt(7, 7));
        int colour = BLACK;
        for (int p : order)
        {
            ASSERT_TRUE(board.Play(p, colour));
            colour = Opponent(colour);
        }
        ASSERT_EQ(WHITE, board.GetToPlay());
        SearchOf(board).SetTargets(Targets({first, other}));
        CellList moves;
        SearchOf(board).GenerateMoveList(moves);
        bool up = false;
        for (uint32_t m : moves)
            up = up || MovePoint(m) == Pt(4, 2);
        EXPECT_TRUE(up);
        EXPECT_EQ(STATUS_CAPTURED, board.RunTactics(SearchOf(board), Targets({first, other}), WHITE, 3));
    }
}

TEST_F(ConnSearchTest, SearchAnswersThroughTheBoard)
{
    const char* diagram = R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . X . X . . .
        . . . X . X . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .)";
    MivoBoard board(GameSettings(DiagramSize(diagram), 0, 6.5, 0));
    SetUpDiagram(board, diagram);
    SearchBase* search = board.SearchOfKind(CONNECTION_SEARCH);
    ASSERT_NE(nullptr, search);
    EXPECT_TRUE(search->IsKind(CONNECTION_SEARCH));
    const std::string before = CanonicalState(board);
    // A bamboo joint holds whoever moves first.
    for (int colour : {BLACK, WHITE})
        EXPECT_EQ(STATUS_ESCAPED, board.RunTactics(*search, Targets({Pt(4, 4), Pt(6, 4)}), colour, 3)) << colour;
    EXPECT_EQ(before, CanonicalState(board));
    // A first target that is gone is cut at once.
    EXPECT_EQ(STATUS_CAPTURED, board.RunTactics(*search, Targets({Pt(1, 9), Pt(4, 4)}), BLACK, 3));
    // Stones in opposite corners are cut whoever moves first.
    MivoBoard large(GameSettings(19, 0, 6.5, 0));
    large.SetupStone(BLACK, Pt(1, 1));
    large.SetupStone(BLACK, Pt(19, 19));
    for (int colour : {BLACK, WHITE})
        EXPECT_EQ(STATUS_CAPTURED, large.RunTactics(*large.SearchOfKind(CONNECTION_SEARCH),
                                                   Targets({Pt(1, 1), Pt(19, 19)}), colour, 3)) << colour;

    // An open knight's move is no static matter: the tree runs its five nodes, leaves the
    // question open and puts the board back.
    const char* knight = R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . X . . . . .
        . . . . . X . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .)";
    MivoBoard open(GameSettings(DiagramSize(knight), 0, 6.5, 0));
    SetUpDiagram(open, knight);
    const std::string openBefore = CanonicalState(open);
    ConnSearch& knightSearch = SearchOf(open);
    EXPECT_EQ(STATUS_UNKNOWN, open.RunTactics(knightSearch, Targets({Pt(4, 4), Pt(6, 5)}), WHITE, 3));
    EXPECT_GT(knightSearch.Tree().NumNodes(), 1u);
    EXPECT_EQ(openBefore, CanonicalState(open));
    // The next question is settled without a tree: the former tree's nodes are not its own.
    open.SetupStone(BLACK, Pt(5, 4));
    EXPECT_EQ(STATUS_ESCAPED, open.RunTactics(knightSearch, Targets({Pt(4, 4), Pt(6, 5)}), WHITE, 3));
    EXPECT_EQ(0u, knightSearch.NumNodes());
    EXPECT_EQ(0, DropFailureReports());

    // Both outputs: the value from Black's side and the principal moves.
    const char* jump = R"(
        . . . . . . .
        . . . . . . .
        . . . . . . .
        . . X . X . .
        . . . O . . .
        . . . . . . .
        . . . . . . .)";
    MivoBoard second(GameSettings(DiagramSize(jump), 0, 6.5, 0));
    SetUpDiagram(second, jump);
    CellList moves;
    SearchValue value = 0;
    PositionPattern area;
    const int status = SearchOf(second).SolveTarget(second, Targets({Pt(3, 4), Pt(5, 4)}), nullptr, BLACK, 3, &moves,
                                                    &area, &value);
    EXPECT_EQ(STATUS_ESCAPED, status);
    EXPECT_GE(value, ACCEPT_ANY_PROOF);
    ASSERT_FALSE(moves.IsEmpty());
    EXPECT_EQ(Pt(4, 4), MovePoint(moves.First()));
}

TEST_F(ConnSearchTest, ValuesNodesAndProofNumbers)
{
    MivoBoard board(GameSettings(9, 0, 6.5, 0));
    ConnSearch& search = SearchOf(board);
    for (int effort = 1; effort <= 5; ++effort)
        EXPECT_EQ(5, search.NodeLimit(effort));
    board.SetupStone(BLACK, Pt(3, 3));
    search.SetTargets(Targets({Pt(3, 3), Pt(5, 5)}));
    EXPECT_EQ(STATUS_ESCAPED_KO, search.StatusFromValue(30500));
    EXPECT_EQ(STATUS_CAPTURED, search.StatusFromValue(-31900));
    EXPECT_EQ(STATUS_ESCAPED, search.StatusFromValue(31990));
    EXPECT_EQ(STATUS_UNKNOWN, search.StatusFromValue(-3));

    int proof = 0;
    int disproof = 0;
    int ko = 7;
    search.InitialProofNumbers(0, 0, 0, true, &proof, &disproof, &ko);
    EXPECT_EQ(16, proof);
    EXPECT_EQ(1, disproof);
    EXPECT_EQ(0, ko);
    // Rank 5 (ConnPNGen5 0.82) at depth 10, flag clear: 0.9 + 1 + 3 and 2.4 + 16 + 3.
    search.InitialProofNumbers(10, 5, 0, false, &proof, &disproof, nullptr);
    EXPECT_EQ(4, proof);
    EXPECT_EQ(21, disproof);
}
