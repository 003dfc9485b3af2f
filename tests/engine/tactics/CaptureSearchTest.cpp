// The capture search: ladders, nets, snapbacks, throw-ins and kos as fixtures with their
// one-sided and two-sided verdicts, principal moves and node budgets; the search protocol's
// edge cases; and the proof-number board search base with its node-and-time control.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DiagramBoardTest.h"
#include "MivoBoardTestSupport.h"
#include "RegistrationTestSupport.h"
#include "SgfPositions.h"
#include "engine/tactics/BlockStatus.h"
#include "engine/tactics/CaptureSearch.h"
#include "engine/tactics/PNBoardSearch.h"
#include "engine/tactics/StaticCapture.h"
#include "engine/tactics/TaskList.h"
#include "foundation/Options.h"

using namespace mivotest;

namespace {

class CaptureSearchTest : public EngineBudgetTest
{
};

// The most children one node of the tree has: the node count may pass the stop control's
// budget by at most one expansion.
uint32_t LargestExpansion(const SearchTree& tree)
{
    uint32_t largest = 0;
    for (uint32_t n = 1; n <= tree.NumNodes(); ++n)
    {
        uint32_t children = 0;
        for (uint32_t c = tree.At(n).firstChild; c != 0; c = tree.At(c).nextSibling)
            ++children;
        largest = std::max(largest, children);
    }
    return largest;
}

struct CaptureCase
{
    const char* name;
    const char* diagram;
    int target;
    // The one-sided answer with the attacker moving first.
    int attackFirst;
    int status;      // two-sided status
    int move;        // the attacker's first move; NO_MOVE: not checked
};

const CaptureCase CAPTURE_CASES[] = {
    {"ladder", R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . X O . . . .
        . . . . X X . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .)", Pt(5, 4), STATUS_CAPTURED, STATUS_UNSETTLED, Pt(5, 3)},
    // Before the first atari there is no running shape for the ladder reader, so proving the
    // escape means refuting every attack, loose ladders included; with the breaker next to
    // the corner the escaped block still has only three liberties there, and that takes far
    // more nodes than even effort 5 allows (GNU Go: no attack).
    {"ladder breaker next to the corner", R"(
        . . . . . . . . .
        . . . . . . . O .
        . . . . . . . . .
        . . . X O . . . .
        . . . . X X . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .)", Pt(5, 4), STATUS_UNKNOWN, STATUS_CAN_ESCAPE, NO_MOVE},
    // A ladder under way is read at the root, without a tree: it works across the open
    // board, and a breaker on its path makes it fail (GNU Go: attack at the same point, and
    // no attack with the breaker).
    {"running ladder", R"(
        . . . . . . . . . . . . .
        . . . . . . . . . . . . .
        . . . . . . . . . . . . .
        . . . . . . . . . . . . .
        . . . . . . . . . . . . .
        . . . . . . . . X O . . .
        . . . . . . . X O O X . .
        . . . . . . X O O X . . .
        . . . . . . . X X . . . .
        . . . . . . . . . . . . .
        . . . . . . . . . . . . .
        . . . . . . . . . . . . .
        . . . . . . . . . . . . .)", Pt(10, 6), STATUS_CAPTURED, STATUS_UNSETTLED, Pt(10, 5)},
    {"running ladder with a breaker", R"(
        . . . . . . . . . . . . .
        . . . . . . . . . . . . .
        . . . . . . . . . . . . .
        . . . . . . . . . . . O .
        . . . . . . . . . . . . .
        . . . . . . . . X O . . .
        . . . . . . . X O O X . .
        . . . . . . X O O X . . .
        . . . . . . . X X . . . .
        . . . . . . . . . . . . .
        . . . . . . . . . . . . .
        . . . . . . . . . . . . .
        . . . . . . . . . . . . .)", Pt(10, 6), STATUS_ESCAPED, STATUS_ESCAPED, Pt(10, 5)},
    {"ladder into the edge", R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . X . . . .
        . . . X O . . . .
        . . . . . . . . .)", Pt(5, 8), STATUS_CAPTURED, STATUS_UNSETTLED, NO_MOVE},
    {"net", R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . X X . . . .
        . . X O O X . . .
        . . . X . . . . .
        . . . . . X . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .)", Pt(4, 4), STATUS_CAPTURED, STATUS_CAPTURED, Pt(5, 5)},
    {"block in atari on the edge", R"(
        X O O X . . .
        . O X . . . .
        X X . . . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .)", Pt(2, 1), STATUS_CAPTURED, STATUS_CAPTURED, Pt(1, 2)},
    {"stones on the edge with two inside liberties", R"(
        . . X . . . .
        O O X . . . .
        X X X . . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .)", Pt(1, 2), STATUS_CAPTURED, STATUS_CAPTURED, NO_MOVE},
    // Either liberty in the corner is a snapback: White captures the stone and is taken back
    // with it (GNU Go: attack at b1, no defence).
    {"snapback in the corner", R"(
        . . O X . . .
        O O O X . . .
        X X X X . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .)", Pt(3, 1), STATUS_CAPTURED, STATUS_CAPTURED, NO_MOVE},
    // Both liberties in the corner are self-ataris for Black, and White would capture the
    // edge stone to make room: Black first connects that stone from outside, and the block is
    // left with one eye (GNU Go: attack at the same point; its defence needs a ko, which our
    // search does not prove within the budget).
    {"block caught by an approach move", R"(
        . . O X . . .
        O O O O X . .
        X X X X X . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .)", Pt(1, 2), STATUS_CAPTURED, STATUS_CAN_BE_CAPTURED, Pt(5, 1)},
    // Black extends the lone edge stone into a two-stone throw-in: after White takes the two
    // stones the block has only the two corner points, one eye. Black at the corner instead
    // is taken together with the edge stone. White to move captures the edge stone and lives
    // (GNU Go: attack and defence at the same point).
    {"throw-in in the corner", R"(
        . . X O X . .
        O O O O X . .
        X X X X X . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .)", Pt(1, 2), STATUS_CAPTURED, STATUS_UNSETTLED, Pt(2, 1)},
    {"ko capture", R"(
        . . . . . . .
        . X O . . . .
        X O . O . . .
        . X O . . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .)", Pt(2, 3), STATUS_CAPTURED_KO, STATUS_KO_OR_ESCAPED, Pt(3, 3)},
    {"three liberties in the open", R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . O . . . .
        . . . X O . . . .
        . . . . X . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .)", Pt(5, 5), STATUS_ESCAPED, STATUS_ESCAPED, NO_MOVE},
};

TEST_F(CaptureSearchTest, FixturesGiveTheirVerdictsWithinTheBudgets)
{
    for (const CaptureCase& c : CAPTURE_CASES)
    {
        SCOPED_TRACE(c.name);
        auto board = Board(c.diagram);
        const std::string before = ExactState(*board);
        const int owner = board->GetColour(c.target);
        const CellList targets(static_cast<uint32_t>(c.target));
        // The board's question may be answered statically, without a line: the search itself
        // gives the principal move and spends the nodes.
        CaptureSearch& search = board->GetCaptureSearch();
        TaskListRecord record;
        record.kind = CAPTURE_SEARCH;
        record.targets.CopyFrom(targets);
        record.colour = Opponent(owner);
        TaskListResult result;
        for (int effort = 1; effort <= 5; ++effort)
        {
            record.effort = effort;
            TaskList::RunRecord(*board, search, record, targets, result);
            // The stop is asked between expansions: the last one may pass the budget.
            EXPECT_LE(result.nodes, search.NodeLimit(effort) + LargestExpansion(search.Tree())) << effort;
            if (effort == 4)
            {
                EXPECT_EQ(result.status, c.attackFirst);
                if (c.move != NO_MOVE)
                {
                    ASSERT_GT(result.moveCount, 0);
                    EXPECT_EQ(MovePoint(result.moves[0]), c.move);
                }
            }
        }
        const int attackFirst = board->CaptureResult(targets, Opponent(owner), 4);
        EXPECT_EQ(attackFirst, c.attackFirst);
        EXPECT_EQ(board->BlockStatus(targets, 4), c.status);
        EXPECT_EQ(board->GetToPlay(), BLACK);
        EXPECT_TRUE(board->NotifiesObservers());
        EXPECT_EQ(before, ExactState(*board));
    }
}

// A verdict at the root may not say more than the reading below it: where the attacker's
// first move leaves a block that cannot be saved, the root may not call it escaped. A single
// stone with three liberties in a net (GNU Go: attack E6, then no defence), and a stone with
// two liberties next to a hunter in atari that gets out by capturing (GNU Go: attack H7,
// then no defence; H3 works too).
TEST_F(CaptureSearchTest, RootVerdictAgreesWithTheReadingBelowIt)
{
    const struct
    {
        const char* name;
        const char* diagram;
        int target;
        std::vector<int> attacks; // the first moves that capture
    } cases[] = {
        // (;SZ[9]AB[ee]AW[df][ef][ff][cd][gd]PL[W])
        {"three liberties in a net", R"(
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . O . . . O . .
            . . . . X . . . .
            . . . O O O . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .)", Pt(5, 5), {Pt(5, 4)}},
        {"a hunter in atari captures its way out", R"(
            XXOOX....
            .OOO.XOOO
            XXXXOOO.X
            OOXXO.OXO
            .X..OX..O
            O.O.X.OXO
            .X..XO..X
            OXXOOXXXO
            X.XXO.XO.)", Pt(8, 4), {Pt(8, 3), Pt(8, 7)}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto board = Board(c.diagram, WHITE);
        const std::string before = ExactState(*board);
        const CellList target(static_cast<uint32_t>(c.target));
        for (int effort : {3, 4, 5})
        {
            SCOPED_TRACE(effort);
            CellList moves;
            EXPECT_EQ(STATUS_CAPTURED, board->CaptureResult(target, WHITE, effort, &moves));
            ASSERT_FALSE(moves.IsEmpty());
            const int attack = MovePoint(moves.First());
            EXPECT_NE(std::find(c.attacks.begin(), c.attacks.end(), attack), c.attacks.end()) << attack;
            // One move further the search agrees: the owner cannot save the block.
            ASSERT_TRUE(board->Play(attack, WHITE));
            const int below = board->CaptureResult(target, BLACK, effort);
            EXPECT_TRUE(below == STATUS_CAPTURED || below == STATUS_CAPTURED_KO) << below;
            board->Undo();
            EXPECT_EQ(before, ExactState(*board));
        }
    }
}

// White's H9 is taken at J9 in a ko shape, and that capture ataris the white group it joins;
// J8 is captured whoever moves first, White's retake at H9 coming to nothing.
const char* const kRetakeInVain = R"(
    ..XXO.XO.
    .X..XXXXO
    .XX...XOO
    XXXX.XOO.
    OXOX.XOXO
    OOOXXXOXO
    .OXXX.XXO
    OOOX.XX.X
    O.X...X..)";

// A stone in atari whose extension would leave one liberty is not captured on sight when the
// extension joins blocks the rule does not look at. The black stone at G9 extends to F9 and
// joins F8, which captures E8 from E9 (GNU Go: defended by ko, not captured). The white stone
// at H9 is taken at J9 in a ko shape, but that capture also ataris the white group it joins,
// so White has no ko to fight (GNU Go: no defence). Neither verdict is given without search.
TEST_F(CaptureSearchTest, StaticReadLeavesJoinedBlocksToTheSearch)
{
    const struct
    {
        const char* name;
        const char* diagram;
        int target;
        int toPlay;
    } cases[] = {
        {"the joined block captures its way out", R"(
            ......XO.
            .X.XOXO..
            .OOXXOO..
            XXO....X.
            .OO.X.OO.
            ...X...X.
            ..OOX.X..
            ..XOOX...
            .........)", Pt(7, 1), BLACK},
        {"the ko capture ataris the joined group", kRetakeInVain, Pt(8, 1), WHITE},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto board = Board(c.diagram, c.toPlay);
        const std::string before = ExactState(*board);
        const int owner = board->GetColour(c.target);
        EXPECT_EQ(STATUS_UNKNOWN, StaticCaptureStatus(*board, c.target, owner, 3, false));
        // Nor does the capture search answer the question at its root.
        CellList blocks;
        int status = STATUS_UNKNOWN;
        EXPECT_FALSE(board->GetCaptureSearch().StaticStatus(*board, CellList(static_cast<uint32_t>(c.target)),
                                                            blocks, status));
        EXPECT_EQ(before, ExactState(*board));
    }
}

// White's cut stone D5, which C3 or C2 saves by ko and D4 outright (from a GNU Go game).
const char* const kCutStoneConnects = R"(
    ..OOX....
    O.OXX....
    .OOOXX...
    OOXXXX...
    XXXOX....
    XOO.OX...
    XO.OOX...
    OO.OX.X..
    ..OXXX...)";

// A root move that wins only by ko is held back while another root move is still open: the
// side to move takes the outright result when there is one (GNU Go reads these outright).
// White saves D5 by ko with C3 or C2 but outright with D4; Black saves G7 by ko with C9, F9
// or the moves at the right edge but outright with G8.
TEST_F(CaptureSearchTest, OutrightResultIsPreferredToAKoAtTheRoot)
{
    const struct
    {
        const char* name;
        const char* diagram;
        int target;
        int mover;
    } cases[] = {
        {"the cut stone connects", kCutStoneConnects, Pt(4, 5), WHITE},
        {"the group extends at the top", R"(
            ....O.X..
            .XOOXX.X.
            .XXOOOXO.
            X.XXOXOO.
            .XOXOXO..
            OOOXXX...
            .OXX.OX..
            OOOXOXX..
            O.XOOOX..)", Pt(7, 3), BLACK},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto board = Board(c.diagram, c.mover);
        EXPECT_EQ(STATUS_ESCAPED, board->CaptureResult(CellList(static_cast<uint32_t>(c.target)), c.mover, 3));
    }
}

// White's E2 in atari at E1: extending to E1 fails, but White's D1 makes Black's capture at
// E1 a ko. The static read does not call the stone captured after Black's E3, and the search
// finds the capture by ko (GNU Go: attack by ko).
TEST_F(CaptureSearchTest, OwnerMoveThatMakesTheCaptureAKoIsLeftToTheSearch)
{
    const char* diagram = R"(
        .........
        ..OXX....
        ..OO..X..
        .........
        .OX.X.X..
        ..O......
        ..OO.X...
        ...XOX...
        .....O...)";
    const int target = Pt(5, 8);
    auto board = Board(diagram, BLACK);
    EXPECT_EQ(STATUS_CAPTURED_KO, board->CaptureResult(CellList(static_cast<uint32_t>(target)), BLACK, 3));
    ASSERT_TRUE(board->Play(Pt(5, 7), BLACK));
    const std::string before = ExactState(*board);
    EXPECT_EQ(STATUS_UNKNOWN, StaticCaptureRead(*board, target, WHITE, 3, false));
    EXPECT_EQ(before, ExactState(*board));
}

// A capture or an escape by ko is answered even where the search for an outright result runs
// out of budget first, and an outright result that a ko first hid still comes first: also
// where the ko was only the loser's retake, as White's retake at H9 before J8 is captured
// whoever moves first. From positions of GNU Go's games (GNU Go: J2 attack by ko, C5
// captured, D5 escapes, J8 captured by J6 and not defended).
TEST_F(CaptureSearchTest, KoAtTheRootIsAnsweredAndAnOutrightResultStillComesFirst)
{
    struct Case
    {
        const char* name;
        const char* diagram;
        int target;
        int mover;
        int expected;
    };
    const Case cases[] = {
        {"only a ko captures J2", R"(
            .XXOOOXX.
            ...XOOOX.
            .O.XXOOX.
            .XXO.OX..
            .XO.OOX..
            .XO..OXX.
            ..XOO.OX.
            ..XO..OXO
            ..XXO..O.)",
         Pt(9, 8), BLACK, STATUS_CAPTURED_KO},
        {"C5 captured outright, not by ko", R"(
            ....O.X..
            ..OOXX.X.
            .XX.OOX..
            X.XXO..O.
            .XOXO.O..
            OOOXXX...
            .OXX.OX..
            OOOXOXX..
            .XXOOOX..)",
         Pt(3, 5), BLACK, STATUS_CAPTURED},
        {"D5 escapes outright, not by ko", kCutStoneConnects,
         Pt(4, 5), WHITE, STATUS_ESCAPED},
        {"J8 captured outright, the attacker first", kRetakeInVain, Pt(9, 2), BLACK, STATUS_CAPTURED},
        {"J8 captured outright, the owner first", kRetakeInVain, Pt(9, 2), WHITE, STATUS_CAPTURED},
    };
    for (const Case& c : cases)
    {
        auto board = Board(c.diagram, c.mover);
        EXPECT_EQ(c.expected, board->CaptureResult(CellList(static_cast<uint32_t>(c.target)), c.mover, 3)) << c.name;
    }
}

TEST_F(CaptureSearchTest, NodeBudgetsByEffortAndTargetCount)
{
    auto board = Board(CAPTURE_CASES[0].diagram);
    CaptureSearch& search = board->GetCaptureSearch();
    search.SetTargets(CellList(static_cast<uint32_t>(Pt(5, 4))), 3);
    const std::pair<int, int> oneTarget[] = {{0, 50}, {1, 50}, {2, 150}, {3, 800}, {4, 4000}, {5, 10000}, {6, 50}};
    for (const auto& [effort, budget] : oneTarget)
        EXPECT_EQ(search.NodeLimit(effort), budget) << effort;
    CellList two;
    two.Append(static_cast<uint32_t>(Pt(5, 4)));
    two.Append(static_cast<uint32_t>(Pt(4, 4)));
    search.SetTargets(two, 3);
    EXPECT_EQ(search.NodeLimit(3), 400);
    EXPECT_EQ(search.NodeLimit(4), 4000);
    // An option of 0 is its default, never "no limit".
    RegisterIntOption(Opt::TacticsNodes, "TacticsNodes", 800);
    SetOption(Opt::TacticsNodes, 0);
    EXPECT_EQ(search.NodeLimit(3), 400);
    EXPECT_EQ(search.NodeLimit(4), 4000);

    int proof = 0, disproof = 0;
    search.InitialProofNumbers(2, 0, 1, true, &proof, &disproof, nullptr);
    EXPECT_EQ(std::make_pair(proof, disproof), std::make_pair(10, 1));
    search.InitialProofNumbers(3, 0, 1, false, &proof, &disproof, nullptr);
    EXPECT_EQ(std::make_pair(proof, disproof), std::make_pair(1, 10));
}

TEST_F(CaptureSearchTest, LongLadderAcrossTheBoardIsReadWithinTheBudget)
{
    auto board = std::make_unique<MivoBoard>(GameSettings(19, 0, 6.5, 0));
    board->SetupStone(BLACK, Pt(9, 10));
    board->SetupStone(WHITE, Pt(10, 10));
    board->SetupStone(BLACK, Pt(10, 11));
    board->SetupStone(BLACK, Pt(11, 11));
    board->SetToPlay(BLACK);
    const bool suicide = board->MultiStoneSuicide();
    const bool superko = board->Superko();
    const bool freeKo = board->FreeKoRetake();
    CaptureSearch& search = board->GetCaptureSearch();
    SearchValue value = 0;
    CellList moves;
    EXPECT_EQ(search.SolveTarget(*board, CellList(static_cast<uint32_t>(Pt(10, 10))), nullptr, BLACK, 3, &moves, nullptr,
                                 &value),
              STATUS_CAPTURED);
    EXPECT_TRUE(IsProvenValue(value) && value > 0) << value; // from Black's side
    ASSERT_FALSE(moves.IsEmpty());
    EXPECT_TRUE(static_cast<int>(moves.First()) == Pt(10, 9) || static_cast<int>(moves.First()) == Pt(11, 10));
    EXPECT_LE(search.NumNodes(), static_cast<uint32_t>(search.NodeLimit(3)));
    EXPECT_EQ(board->MultiStoneSuicide(), suicide);
    EXPECT_EQ(board->Superko(), superko);
    EXPECT_EQ(board->FreeKoRetake(), freeKo);
    EXPECT_EQ(board->GetToPlay(), BLACK);

    // Passes and ko threats go to the board as they are.
    EXPECT_TRUE(search.ExecuteMove(MakeMove(PASS_MOVE, BLACK), nullptr));
    board->Undo();
}

// A mid-game block of GNU Go self-play (the seventh position of the set: the black block at
// S9, White to move; GNU Go finds no attack). Its search once walked one line again and
// again without growing the tree; a fuse on the moves played turns that into a failure here
// rather than a hang. The search may leave it open: the blocks of four liberties that cannot
// gain a fifth are read, not called safe, and that takes more than 10000 nodes here.
TEST_F(CaptureSearchTest, MidGameQuestionEndsWithinEveryBudget)
{
    const std::vector<SgfPosition> positions = ReadSgfPositions(std::string(MIVOREL_TEST_DATA "/gnugo-midgame.sgf"));
    ASSERT_GE(positions.size(), 7u);
    const SgfPosition& position = positions[6];
    MivoBoard board(GameSettings(position.size, 0, 6.5, 0));
    for (int colour : {BLACK, WHITE})
        for (int p : colour == BLACK ? position.black : position.white)
            board.SetupStone(colour, p);
    board.SetToPlay(position.toPlay);
    const int target = Pt(18, 11);
    ASSERT_EQ(board.GetColour(target), BLACK);
    ASSERT_EQ(board.NumLibertiesQuiet(target), 3);
    CaptureSearch& search = board.GetCaptureSearch();
    const int fuse = 20 * search.NodeLimit(5);
    search.SetNodeLimit(fuse);
    TaskListRecord record;
    record.kind = CAPTURE_SEARCH;
    record.targets.SetSingle(static_cast<uint32_t>(target));
    record.colour = WHITE;
    TaskListResult result;
    for (int effort = 1; effort <= 5; ++effort)
    {
        record.effort = effort;
        TaskList::RunRecord(board, search, record, record.targets, result);
        SearchStatistics played; // the base counts every move played, the tree only new nodes
        search.SearchBase::GetStatistics(played);
        EXPECT_LT(played.nodes, static_cast<uint32_t>(fuse)) << effort;
        EXPECT_LE(result.nodes, search.NodeLimit(effort) + LargestExpansion(search.Tree())) << effort;
        EXPECT_TRUE(result.status == STATUS_UNKNOWN || result.status == STATUS_ESCAPED) << effort;
    }
}

// A search whose node count the test sets, for the stop control.
class CountingSearch : public SearchBase
{
public:
    uint32_t nodes = 0;
    int IsKind(int) const override { return 0; }
    void GenerateMoves(CellList&, int) override {}
    SearchValue Evaluate(int, int, bool, int*, int*, int*, uint32_t*) override { return 0; }
    bool Execute(uint32_t) override { return false; }
    void Undo() override {}
    uint32_t NumNodes() const override { return nodes; }
    int NodeLimit(int) const override { return 0; }
    int TargetColor(GoBoard&, const CellList&) const override { return BLACK; }
};

TEST_F(CaptureSearchTest, SearchControlStopsAtTheNodeBudgetOnly)
{
    // The engine's tests set options without registering them; here the default counts.
    RegisterIntOption(Opt::TacticsNodes, "TacticsNodes", 800);
    CountingSearch search;
    // A budget below 1 (an unset or damaged option) is the tactics budget, or that option's
    // default when it is below 1 too: never unbounded.
    const struct
    {
        int option, budget, stopsAt;
    } cases[] = {{800, 100, 100}, {300, 0, 300}, {0, 0, 800}, {-5, -1, 800}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.option);
        SetOption(Opt::TacticsNodes, c.option);
        search.Reset(false);
        {
            TimeNodeSearchControl control(search, 0, c.budget);
            EXPECT_EQ(search.GetSearchControl(), &control);
            search.nodes = static_cast<uint32_t>(c.stopsAt - 1);
            EXPECT_FALSE(search.CheckAbort());
            search.nodes = static_cast<uint32_t>(c.stopsAt);
            EXPECT_TRUE(search.CheckAbort());
            search.nodes = 0;
            EXPECT_TRUE(search.CheckAbort()); // an abort is sticky until Reset
        }
        EXPECT_EQ(search.GetSearchControl(), nullptr);
    }
    search.Reset(false);
    EXPECT_FALSE(search.CheckAbort());
}

// A proof-number board search with nothing of its own, and a display that counts its calls.
class BareSearch : public PNBoardSearch
{
public:
    using PNBoardSearch::PNBoardSearch;
    int IsKind(int mask) const override { return mask & ESCAPE_SEARCH; }
    void GenerateMoves(CellList&, int) override {}
    SearchValue Evaluate(int, int, bool, int*, int*, int*, uint32_t*) override { return 0; }
    int NodeLimit(int) const override { return 0; }
    int TargetColor(GoBoard&, const CellList&) const override { return BLACK; }
};

class CountingDisplay : public SearchDisplay
{
public:
    int calls = 0;
    void ClearLabels() override { ++calls; }
    void LabelPointsWithLetters(const CellList&) override { ++calls; }
    void LabelSequence(const CellList&, int) override { ++calls; }
    void ShowTerritorySets(const TerritorySets&) override { ++calls; }
    void MarkSearchedMove(int) override { ++calls; }
    void Refresh() override { ++calls; }
};

TEST_F(CaptureSearchTest, ProofNumberBoardSearchBase)
{
    auto board = Board(CAPTURE_CASES[0].diagram);
    CountingDisplay display;
    BareSearch territoryOnly(*board, ESCAPE_SEARCH, 1000, 32768, &display, SHOW_TERRITORY);
    EXPECT_EQ(territoryOnly.NumNodes(), 0u);
    EXPECT_EQ(territoryOnly.Kind(), ESCAPE_SEARCH);
    territoryOnly.ShowSortedMoves(CellList(static_cast<uint32_t>(Pt(1, 1))), CellList(), 0);
    EXPECT_EQ(display.calls, 0);
    BareSearch labelling(*board, ESCAPE_SEARCH, 1000, 32768, &display, SHOW_ROOT_CANDIDATES);
    labelling.ShowSortedMoves(CellList(static_cast<uint32_t>(Pt(1, 1))), CellList(), 0);
    EXPECT_EQ(display.calls, 3); // clear, label, refresh

    // Without targets there is no best-move memory.
    labelling.StoreBestMove(MakeMove(Pt(5, 3), BLACK));
    EXPECT_EQ(labelling.LookupBestMove(), static_cast<uint32_t>(NO_MOVE));
    // Moves are played and taken back on the board; an occupied point is refused.
    EXPECT_TRUE(labelling.Execute(MakeMove(Pt(5, 3), BLACK)));
    EXPECT_EQ(board->GetColour(Pt(5, 3)), BLACK);
    labelling.Undo();
    EXPECT_TRUE(board->IsEmpty(Pt(5, 3)));
    EXPECT_FALSE(labelling.Execute(MakeMove(Pt(5, 4), BLACK)));
    EXPECT_TRUE(labelling.Execute(MakeMove(PASS_MOVE, BLACK)));
    board->Undo();
}

} // namespace
