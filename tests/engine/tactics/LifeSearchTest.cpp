// The life-and-death search: groups that live or die whoever moves, groups whose fate is the
// first move's, with the key move and within each effort level's budget; the static
// judgement's edge cases; the status words, the budgets and the board's own search.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DiagramBoardTest.h"
#include "LifeProblems.h"
#include "MivoBoardTestSupport.h"
#include "engine/tactics/BlockStatus.h"
#include "engine/tactics/LifeSearch.h"
#include "engine/tactics/MoveList.h"
#include "engine/tactics/SemeaiSearch.h"

using namespace mivotest;

namespace {

class LifeSearchTest : public DiagramBoardTest
{
};

struct LifeSearchCase
{
    const char* name;
    const char* diagram;
    int target;
    int attackerFirst; // one-sided statuses
    int defenderFirst;
    int twoSided;
    int keyMove; // the first move of both sides; NO_MOVE: not checked
};

const LifeSearchCase LIFE_CASES[] = {
    {"straight three: the first move decides", R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        X X X X X X . . .
        O O O O O X . . .
        . . . O X X . . .)", Pt(1, 8), STATUS_CAPTURED, STATUS_ESCAPED, STATUS_UNSETTLED, Pt(2, 9)},
    {"two eyes live whoever moves", R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        X X X X X X X . .
        O O O O O O X . .
        . O . O . O X . .
        . O . O . O X . .)", Pt(1, 7), STATUS_ESCAPED, STATUS_ESCAPED, STATUS_ESCAPED, NO_MOVE},
    {"two adjacent points make one eye", R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        X X X X X . . . .
        O O O O X . . . .
        . . O O X . . . .)", Pt(1, 8), STATUS_CAPTURED, STATUS_CAPTURED, STATUS_CAPTURED, NO_MOVE},
    {"bent four in the open: one move lives", R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        X X X X X X . . .
        O O O O O X . . .
        . . . . O X . . .
        O O O O O X . . .)", Pt(1, 7), STATUS_ESCAPED, STATUS_ESCAPED, STATUS_ESCAPED, NO_MOVE},
};

TEST_F(LifeSearchTest, GroupsLiveOrDieWithAndWithoutTheMove)
{
    for (const LifeSearchCase& c : LIFE_CASES)
    {
        SCOPED_TRACE(c.name);
        for (int effort : {1, 3, 5})
        {
            SCOPED_TRACE(effort);
            auto board = Board(c.diagram, BLACK);
            const int owner = board->GetColour(c.target);
            const CellList targets(static_cast<uint32_t>(c.target));
            PNLifeSearch& search = board->GetLifeSearch();
            const std::string before = ExactState(*board);
            CellList attack;
            CellList defend;
            EXPECT_EQ(board->RunTactics(search, targets, Opponent(owner), effort, &attack), c.attackerFirst);
            EXPECT_LE(static_cast<int>(search.NumNodes()), search.NodeLimit(effort));
            EXPECT_EQ(board->RunTactics(search, targets, owner, effort, &defend), c.defenderFirst);
            EXPECT_LE(static_cast<int>(search.NumNodes()), search.NodeLimit(effort));
            if (c.keyMove != NO_MOVE)
            {
                ASSERT_FALSE(attack.IsEmpty());
                ASSERT_FALSE(defend.IsEmpty());
                EXPECT_EQ(static_cast<int>(attack.First()), c.keyMove);
                EXPECT_EQ(static_cast<int>(defend.First()), c.keyMove);
            }
            CellList keys;
            EXPECT_EQ(board->LifeStatus(targets, nullptr, effort, &keys), c.twoSided);
            EXPECT_EQ(ExactState(*board), before) << "the search leaves the board as it found it";
            EXPECT_EQ(board->GetToPlay(), BLACK);
        }
    }
}

// With the group to move, death is read, not taken from the eye count: its moves inside its
// area are searched first. Black's H12 on the top edge of a 13x13 game of GNU Go dies (GNU Go:
// owl_defend fails) whoever moves; with Black first the verdict comes from a search.
TEST_F(LifeSearchTest, AGroupToMoveIsReadBeforeItIsCalledDead)
{
    const char* diagram = R"(
        .............
        ...XXOOXXOO..
        .XXOXXOXOXO..
        .XOO.OOOOXOO.
        XOOO....XX.X.
        .X......OXX..
        ......O.O....
        .X..O........
        .XO.XXXX..X..
        .X......X....
        .OOO..O......
        ......OX.X...
        .......O.....)";
    auto board = Board(diagram, BLACK);
    const CellList targets(static_cast<uint32_t>(Pt(8, 2)));
    PNLifeSearch& search = board->GetLifeSearch();
    EXPECT_EQ(board->RunTactics(search, targets, WHITE, 3), STATUS_CAPTURED);
    EXPECT_EQ(board->RunTactics(search, targets, BLACK, 3), STATUS_CAPTURED);
    EXPECT_GT(search.NumNodes(), 0u) << "the moves inside the area are read";
}

// Death is called only once the owner's answers are read: a group that can run or join is
// read at its liberties at every depth, its owner's moves inside its area are read at each of
// the owner's turns, and with the attacker to move at the root the attacker's moves are read
// too, so that the eye count's "dead" never ends a search at once. Groups of GNU Go's games
// that GNU Go's owl reading finds a way to live: White's N7 in the attacker's loose net in the
// centre runs (every liberty touches a stone of the net); Black's B5 on the side answers the
// attacker's B2 at C2 and then B3 at B1; White's E2 at the bottom lives by taking C1.
TEST_F(LifeSearchTest, DeathIsCalledOnlyOnceTheOwnersAnswersAreRead)
{
    const char* looseNet = R"(
        . . . . . . . . . . . O X . . . . . .
        . . . . . . . X O X . . O . . . . . .
        . X . . . . X . X . O . . O . . O . .
        . . . . . . . . . . . . . . . . . . .
        . . . . X X X . O O . . . . . . . . .
        . X X . O O . X X . . . . O . O . . .
        . X O O . . O . . . . O . . . . . . .
        . . . . X . . . . . . . . . . . . . .
        . . X O . . . . . . . . . . . . . . .
        . . O . O . O . . O . O X . O . O . .
        . . . . . . . . . . . . X . . . . . .
        . O . X . X . X . . . X . O . . . . .
        . . . . . . . . . . X . O O X . . O .
        . . O . X . . . . . X . . X X O . O X
        . . . . . . . . . . . . . . . . O . .
        . . . . . . . . . . . . . X . X O . .
        . . O . X . . . . X . . . . . . X X .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .)";
    const char* sideGroup = R"(
        . . . . . . . . .
        . . . O X X . . .
        . . . . O O . X .
        . O O O . . . . .
        . X X O . . . X .
        . . X O . . . . .
        . . X . . . . X .
        . . . . O . . . .
        . . . . . . . . .)";
    const char* bottomGroup = R"(
        . . . . . . . . .
        . . . . X . O . .
        . X X . . O X . .
        X . X X O . . O .
        . X O X O . O . .
        O O O X X X . . .
        . O X X . O X . .
        O O O X O X X . .
        . . X O O O X . .)";
    struct Case
    {
        const char* name;
        const char* diagram;
        int target;
        int mover;
        int expected; // STATUS_UNKNOWN: anything but death
    };
    const Case cases[] = {
        {"N7 in a loose net, the attacker first", looseNet, Pt(13, 13), BLACK, STATUS_UNKNOWN},
        {"N7 in a loose net, the owner first", looseNet, Pt(13, 13), WHITE, STATUS_UNKNOWN},
        {"B5 on the side, the attacker first", sideGroup, Pt(2, 5), WHITE, STATUS_UNKNOWN},
        {"E2 takes C1, the owner first", bottomGroup, Pt(5, 8), WHITE, STATUS_ESCAPED},
        {"E2 dies to E3, the attacker first", bottomGroup, Pt(5, 8), BLACK, STATUS_CAPTURED},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto board = Board(c.diagram, c.mover);
        PNLifeSearch& search = board->GetLifeSearch();
        const int status = board->RunTactics(search, CellList(static_cast<uint32_t>(c.target)), c.mover, 3);
        EXPECT_GT(search.NumNodes(), 0u);
        if (c.expected == STATUS_UNKNOWN)
            EXPECT_NE(status, STATUS_CAPTURED);
        else
            EXPECT_EQ(status, c.expected);
    }
}

// A square four on the side dies whoever moves, as long as the wall around it holds; when the
// wall's edge stones are in atari the defender moving first lives by taking them (GNU Go
// agrees: owl_defend and owl_attack both answer with that capture). The life search reads the
// board as it stands; a reference that takes every wall stone as safe answers "dies" for both.
TEST_F(LifeSearchTest, SquareFourOnTheSideDiesUnlessItsWallFalls)
{
    struct WallCase
    {
        const char* name;
        const char* diagram;
        int defenderFirst;
    };
    const WallCase cases[] = {
        {"solid wall", R"(
            X O . . O X . . .
            X O . . O X . . .
            X O O O O X . . .
            X X X X X X . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .)", STATUS_CAPTURED},
        {"wall in atari", R"(
            X O . . O X . . .
            X O . . O X . . .
            X O O O O X . . .
            . X X X X . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .)", STATUS_ESCAPED},
    };
    for (const WallCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (int effort : {3, 5})
        {
            SCOPED_TRACE(effort);
            auto board = Board(c.diagram, BLACK);
            const CellList targets(static_cast<uint32_t>(Pt(2, 1)));
            PNLifeSearch& search = board->GetLifeSearch();
            EXPECT_EQ(board->RunTactics(search, targets, BLACK, effort), STATUS_CAPTURED);
            CellList defence;
            EXPECT_EQ(board->RunTactics(search, targets, WHITE, effort, &defence), c.defenderFirst);
            if (c.defenderFirst == STATUS_ESCAPED) {
                EXPECT_TRUE(defence.Includes(static_cast<uint32_t>(Pt(1, 4)))) << "the defender's line takes the wall";
            }
        }
    }
}

// Enclosed corners and sides against the solver's answers for them (the fixtures of the
// solver bridge's tests, each checked there against the solver): the life search, with either
// side first, answers the class of the solver's result (lives, dies, or a ko; a seki counts as
// life) or leaves the question open where the budget does not read it out, never another
// class. A kill whose last step is a ko that only the attacker can start, as in the bent four
// in the corner, is a kill: the attacker waits until no threat is left. One difference is by
// design: the life search lets only the side that moves first retake a ko, so in a double ko,
// where the defender always has a ko to take back and lives, the attacker moving first wins
// by ko.
namespace {

enum LifeClass
{
    LIVES,
    DIES,
    KO
};

LifeClass ClassOf(const LifeAnswer& answer)
{
    return answer.koLevel > 0 ? KO : answer.result == 'd' ? DIES : LIVES;
}

} // namespace

TEST_F(LifeSearchTest, EnclosedShapesGetTheSolversClass)
{
    // A large eye space, a ko that takes a threat, and kills that fill outside liberties
    // before the bent four's ko are more than the budget reads out (the owner's moves are read
    // at each of its turns before it is called dead: the six with one outside liberty dies,
    // with the owner first, in about 900 nodes).
    const std::vector<std::string> mayStayOpen = {
        "corner square nine", "corner rabbity six",
        "corner rectangular six with two stones inside and an outside liberty",
        "corner rectangular six with two stones inside and an inner outside liberty",
        "corner bent four after C9 with an inner outside liberty"};
    for (const LifeProblemFixture& f : LifeProblemFixtures())
    {
        SCOPED_TRACE(f.name);
        auto board = Board(f.diagram, BLACK);
        const int owner = board->GetColour(f.target);
        const CellList targets(static_cast<uint32_t>(f.target));
        for (const int first : {Opponent(owner), owner})
        {
            SCOPED_TRACE(first);
            const int status = board->RunTactics(board->GetLifeSearch(), targets, first, 3);
            if (status == STATUS_UNKNOWN)
            {
                EXPECT_NE(std::find(mayStayOpen.begin(), mayStayOpen.end(), f.name), mayStayOpen.end());
                continue;
            }
            LifeClass expected = ClassOf(f.Answer(first));
            if (std::string(f.name) == "corner double ko" && first != owner)
                expected = KO;
            const LifeClass found = status == STATUS_ESCAPED    ? LIVES
                                    : status == STATUS_CAPTURED ? DIES
                                                                : KO;
            EXPECT_EQ(found, expected) << status;
        }
    }
}

// One ko threat or counted retake anywhere on a line puts the first run's result in the ko
// band, needed or not. A kill or a life that needs no ko is answered outright; a real ko, as
// in the corner bent four, stays a ko.
TEST_F(LifeSearchTest, OnlyARealKoIsAnsweredAsAKo)
{
    struct KoCase
    {
        const char* name;
        const char* diagram;
        int target; // a stone of the enclosed White group
        int first;
        int status;
    };
    const KoCase cases[] = {
        {"corner six with an attacker stone: the kill needs no ko", R"(
            X . O X X . . . .
            . . O X X . . . .
            . . O X X . . . .
            O O O X X . . . .
            X X X X . . . . .
            X X X . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .)", Pt(3, 1), BLACK, STATUS_CAPTURED},
        {"corner eight with stones inside: the life needs no ko", R"(
            X X . O X X . . .
            . X X O X X . . .
            . O X O X X . . .
            O O O O X X . . .
            X X X X X . . . .
            X X X X . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .)", Pt(4, 1), WHITE, STATUS_ESCAPED},
        {"corner bent four: a ko", R"(
            . . . O X . . . .
            . O O O X . . . .
            O O X X X . . . .
            X X X . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .)", Pt(4, 1), BLACK, STATUS_CAPTURED_KO},
    };
    for (const KoCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto board = Board(c.diagram, BLACK);
        const CellList targets(static_cast<uint32_t>(c.target));
        const std::string before = ExactState(*board);
        EXPECT_EQ(board->RunTactics(board->GetLifeSearch(), targets, c.first, 3), c.status);
        EXPECT_EQ(ExactState(*board), before) << "the search leaves the board as it found it";
    }
}

TEST_F(LifeSearchTest, SeveralStonesOfOneBlockAreOneTarget)
{
    auto board = Board(LIFE_CASES[0].diagram, BLACK);
    PNLifeSearch& search = board->GetLifeSearch();
    TimeNodeSearchControl control(search, 0, 100);
    CellList points;
    points.Append(Pt(1, 8));
    points.Append(Pt(3, 8));
    points.Append(Pt(4, 9));
    search.SearchLife(points, PointSetPair(), nullptr, nullptr);
    CellList targets;
    search.GetTargets(targets);
    EXPECT_TRUE(targets.IsSingle());
    EXPECT_TRUE(board->InSameBlock(static_cast<int>(targets.First()), Pt(1, 8)));
    // No stone among the points: no search, value 0.
    PositionPattern region;
    EXPECT_EQ(search.SearchLife(CellList(static_cast<uint32_t>(Pt(9, 1))), PointSetPair(), nullptr, &region), 0);
    EXPECT_EQ(region, PositionPattern());
}

TEST_F(LifeSearchTest, CapturedTargetsAreDeadAndTwoPassesLive)
{
    const char* diagram = R"(
        . . . . .
        . X . . .
        X O X . .
        . . . . .
        . . . . .)";
    for (int toPlay : {BLACK, WHITE})
    {
        SCOPED_TRACE(toPlay);
        auto board = Board(diagram, BLACK);
        PNLifeSearch& search = board->GetLifeSearch();
        TimeNodeSearchControl control(search, 0, 100);
        search.SearchLife(CellList(static_cast<uint32_t>(Pt(2, 3))), PointSetPair(), nullptr, nullptr);
        ASSERT_TRUE(board->Play(Pt(2, 4), BLACK));
        board->SetToPlay(toPlay);
        MoveList list;
        int cost = 0;
        ASSERT_TRUE(search.JudgeLife(2, list, cost));
        EXPECT_EQ(search.JudgedValue(), -(OUTRIGHT_BASE - 2));
    }
    // Both sides passing in turn after a move leaves the targets alive.
    auto board = Board(LIFE_CASES[0].diagram, WHITE);
    PNLifeSearch& search = board->GetLifeSearch();
    TimeNodeSearchControl control(search, 0, 100);
    search.SearchLife(CellList(static_cast<uint32_t>(Pt(1, 8))), PointSetPair(), nullptr, nullptr);
    ASSERT_TRUE(board->Play(Pt(9, 1), WHITE));
    ASSERT_TRUE(board->Play(PASS_MOVE, BLACK));
    ASSERT_TRUE(board->Play(PASS_MOVE, WHITE));
    MoveList list;
    int cost = 0;
    ASSERT_TRUE(search.JudgeLife(3, list, cost));
    EXPECT_EQ(search.JudgedValue(), OUTRIGHT_BASE - 3);
    board->Undo();
    board->Undo();
    board->Undo();
    // An open position gives its eye cost and eye moves, a pass and no decision.
    ASSERT_FALSE(search.JudgeLife(1, list, cost));
    EXPECT_EQ(cost, 2);
    EXPECT_TRUE(list.ContainsMove(MakeMove(Pt(2, 9), WHITE)));
    EXPECT_TRUE(list.ContainsMove(MakeMove(PASS_MOVE, WHITE)));
}

TEST_F(LifeSearchTest, StatusWordsBudgetsAndTheBoardsSearches)
{
    auto board = Board(R"(
        . . . . .
        . X . O .
        . . . . .
        . . . . .
        . . . . .)", BLACK);
    PNLifeSearch& search = board->GetLifeSearch();
    TimeNodeSearchControl control(search, 0, 1);
    search.SearchLife(CellList(static_cast<uint32_t>(Pt(4, 2))), PointSetPair(), nullptr, nullptr);
    ASSERT_EQ(search.TargetColour(), WHITE);
    EXPECT_EQ(search.StatusOf(-31000), STATUS_ESCAPED_KO);
    EXPECT_EQ(search.StatusOf(-31900), STATUS_ESCAPED);
    EXPECT_EQ(search.StatusOf(31900), STATUS_CAPTURED);
    EXPECT_EQ(search.StatusOf(-30000), STATUS_UNKNOWN);
    search.SearchLife(CellList(static_cast<uint32_t>(Pt(2, 2))), PointSetPair(), nullptr, nullptr);
    ASSERT_EQ(search.TargetColour(), BLACK);
    EXPECT_EQ(search.StatusOf(-31000), STATUS_CAPTURED_KO);
    EXPECT_EQ(search.StatusOf(31000), STATUS_ESCAPED_KO);

    const std::pair<int, int> budgets[] = {{0, 100}, {1, 100}, {2, 300}, {3, 600}, {4, 1200}, {5, 1200}, {9, 100}};
    for (const auto& [effort, nodes] : budgets)
        EXPECT_EQ(search.NodeLimit(effort), nodes) << effort;

    CellList blocks;
    int status = -1;
    EXPECT_FALSE(search.StaticStatus(*board, CellList(static_cast<uint32_t>(Pt(4, 2))), blocks, status));
    EXPECT_EQ(blocks, CellList(static_cast<uint32_t>(Pt(4, 2))));

    ASSERT_NE(board->SearchOfKind(LIFE_SEARCH), nullptr);
    EXPECT_TRUE(board->SearchOfKind(LIFE_SEARCH)->IsKind(LIFE_SEARCH));
    EXPECT_EQ(board->SearchOfKind(LIFE_SEARCH), &board->GetLifeSearch());
    ASSERT_NE(board->SearchOfKind(SEMEAI_SEARCH), nullptr);
    EXPECT_TRUE(board->SearchOfKind(SEMEAI_SEARCH)->IsKind(SEMEAI_SEARCH));
    EXPECT_EQ(board->SearchOfKind(SEMEAI_SEARCH), &board->GetSemeaiSearch());
}

} // namespace
