// The capturing-race search: races decided by liberty count, by who moves first, by approach moves,
// by eyes and seki, with the key moves and within each effort level's budget; the static count; blocks
// that do not race and areas too big to search; the status words, the budgets and the two
// race tests of the group analysis.
#include <gtest/gtest.h>

#include <vector>

#include "MivoBoardTestSupport.h"
#include "RegistrationTestSupport.h"
#include "engine/tactics/BlockStatus.h"
#include "engine/tactics/SemeaiSearch.h"

using namespace mivotest;

namespace {

constexpr uint32_t SETTLED = SemeaiSearch::SETTLED_FLAG;

class SemeaiSearchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StartEngineBoard();
        ASSERT_TRUE(StartTestRegistrations());
    }
    void TearDown() override { DropFailureReports(); }

    // The diagram's position; the blocks at the walls' points carry the settled flag.
    std::unique_ptr<MivoBoard> Board(const char* diagram, const std::vector<int>& walls, int toPlay)
    {
        auto board = std::make_unique<MivoBoard>(GameSettings(DiagramSize(diagram), 0, 6.5, 0));
        SetUpDiagram(*board, diagram);
        for (int w : walls)
            board->SetBlockFlags(w, SETTLED);
        board->SetToPlay(toPlay);
        return board;
    }
};

struct RaceCase
{
    const char* name;
    const char* diagram;
    int black; // a stone of each racing block
    int white;
    std::vector<int> walls;
    int blackFirst; // statuses from Black's side
    int whiteFirst;
    int blackMove; // the first principal move; NO_MOVE: not checked
    int whiteMove;
    int result;     // the static count
    int sekiMargin;
};

const RaceCase RACE_CASES[] = {
    {"four liberties each: the first to fill wins", R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        X X X O O O . . .
        X . O X . O . . .
        X . O X . O . . .
        X . O X . O . . .
        X . O X . O . . .)", Pt(4, 6), Pt(3, 6), {Pt(1, 5), Pt(4, 5)}, STATUS_ESCAPED, STATUS_CAPTURED, Pt(2, 6),
     Pt(5, 6), 0, 0},
    {"three against four: Black wins moving second", R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        X X X O O O . . .
        X . O X . O . . .
        X . O X . O . . .
        X . O X . O . . .
        X X O X . O . . .)", Pt(4, 6), Pt(3, 6), {Pt(1, 5), Pt(4, 5)}, STATUS_ESCAPED, STATUS_ESCAPED, NO_MOVE,
     NO_MOVE, 1, 0},
    // White cannot simply fill Black's two liberties: each is a self-atari until White has
    // approached from the side. White wins moving first by throwing in at one liberty, letting
    // Black take, approaching the other and filling it; without the approach only a ko is left.
    {"two liberties behind approach moves: the first to move wins", R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        X X X O O O O O .
        X . O X X O O O .
        X . O X . . . O .
        X . O X X O O O .
        X X O X . . . O .)", Pt(4, 6), Pt(3, 6), {Pt(1, 5), Pt(4, 5)}, STATUS_ESCAPED, STATUS_CAPTURED, Pt(2, 6),
     Pt(5, 7), -1, 0},
    {"shared liberties without eyes: seki", R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        O O O O O . . . .
        X X X X O . . . .
        O O . X O . . . .
        O O . X O . . . .
        O O . X O . . . .)", Pt(1, 6), Pt(1, 7), {Pt(1, 5)}, STATUS_SEKI, STATUS_SEKI, NO_MOVE, NO_MOVE, 0, 2},
    {"two eyes beat liberties", R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        O O O O O O O . .
        X X X X X X O . .
        O O O O O X O . .
        . O . O . X O . .
        O O O O O X O . .)", Pt(1, 6), Pt(1, 7), {Pt(1, 5)}, STATUS_CAPTURED, STATUS_CAPTURED, NO_MOVE, NO_MOVE, -1,
     0},
};

TEST_F(SemeaiSearchTest, RacesByLibertiesEyesAndSeki)
{
    for (const RaceCase& c : RACE_CASES)
    {
        SCOPED_TRACE(c.name);
        {
            auto board = Board(c.diagram, c.walls, BLACK);
            const RaceCount count = StaticSemeai(*board, c.black, c.white, SETTLED);
            ASSERT_TRUE(count.ok);
            EXPECT_EQ(count.result > 0 ? 1 : count.result < 0 ? -1 : 0, c.result);
            EXPECT_EQ(count.sekiMargin, c.sekiMargin);
        }
        for (int effort : {1, 3, 5})
            for (int toPlay : {BLACK, WHITE})
            {
                SCOPED_TRACE(effort);
                SCOPED_TRACE(toPlay);
                auto board = Board(c.diagram, c.walls, BLACK);
                SearchBase& search = *board->SearchOfKind(SEMEAI_SEARCH);
                const std::string before = ExactState(*board);
                CellList targets;
                targets.Append(static_cast<uint32_t>(c.black));
                targets.Append(static_cast<uint32_t>(c.white));
                CellList moves;
                EXPECT_EQ(board->RunTactics(search, targets, toPlay, effort, &moves),
                          toPlay == BLACK ? c.blackFirst : c.whiteFirst);
                EXPECT_LE(static_cast<int>(search.NumNodes()), search.NodeLimit(effort));
                const int expectedMove = toPlay == BLACK ? c.blackMove : c.whiteMove;
                if (expectedMove != NO_MOVE)
                {
                    ASSERT_FALSE(moves.IsEmpty());
                    EXPECT_EQ(static_cast<int>(moves.First()), expectedMove);
                }
                EXPECT_EQ(ExactState(*board), before);
                EXPECT_EQ(board->GetToPlay(), BLACK);
            }
    }
}

// The two-sided status of a race speaks for Black whichever racing block is named first:
// White's race, asked about with White's block first, is the same race.
TEST_F(SemeaiSearchTest, TheRaceStatusIsTheSameFromEitherBlock)
{
    struct StatusCase
    {
        const char* name;
        const char* diagram;
        int status;
    } const cases[] = {
        // Three liberties each, behind settled walls.
        {"even: the first to move wins", R"(
            . . . . . . . . .
            X X X X X X X X X
            X . X . X X X . X
            O O O O O O O O O
            X X X X X X X X X
            O . O . O O O . O
            O O O O O O O O O
            . . . . . . . . .
            . . . . . . . . .)", STATUS_UNSETTLED},
        {"Black a liberty ahead", R"(
            . . . . . . . . .
            X X X X X X X X X
            X X X . X X X . X
            O O O O O O O O O
            X X X X X X X X X
            O . O . O O O . O
            O O O O O O O O O
            . . . . . . . . .
            . . . . . . . . .)", STATUS_ESCAPED},
        {"White a liberty ahead", R"(
            . . . . . . . . .
            X X X X X X X X X
            X . X . X X X . X
            O O O O O O O O O
            X X X X X X X X X
            O O O . O O O . O
            O O O O O O O O O
            . . . . . . . . .
            . . . . . . . . .)", STATUS_CAPTURED},
    };
    const int black = Pt(1, 5);
    const int white = Pt(1, 4);
    for (const StatusCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CellList keys[2];
        for (int order = 0; order < 2; ++order)
        {
            SCOPED_TRACE(order == 0 ? "Black's block first" : "White's block first");
            auto board = Board(c.diagram, {Pt(1, 2), Pt(1, 7)}, BLACK);
            CellList targets;
            targets.Append(static_cast<uint32_t>(order == 0 ? black : white));
            targets.Append(static_cast<uint32_t>(order == 0 ? white : black));
            CellList& keyMoves = keys[order];
            EXPECT_EQ(board->TacticalStatus(board->GetSemeaiSearch(), targets, 3, &keyMoves), c.status);
            EXPECT_EQ(board->GetToPlay(), BLACK);
            ASSERT_EQ(keyMoves.Length(), 2);
            if (c.status != STATUS_UNSETTLED)
                continue;
            // White (moving first against Black's answer) fills a liberty of Black's block,
            // Black one of White's.
            CellList blackLiberties, whiteLiberties;
            board->GetLiberties(black, blackLiberties);
            board->GetLiberties(white, whiteLiberties);
            EXPECT_TRUE(blackLiberties.Includes(keyMoves.Nth(1))) << keyMoves.Nth(1);
            EXPECT_TRUE(whiteLiberties.Includes(keyMoves.Nth(2))) << keyMoves.Nth(2);
        }
        EXPECT_EQ(keys[0], keys[1]);
    }
}

TEST_F(SemeaiSearchTest, BlocksThatDoNotRaceAreNotSearched)
{
    auto board = Board(R"(
        . . . . . . . . .
        . X . . . . . O .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .)", {}, BLACK);
    SemeaiSearch& search = board->GetSemeaiSearch();
    CellList targets;
    targets.Append(Pt(2, 2));
    targets.Append(Pt(8, 2));
    CellList blocks;
    int status = -1;
    EXPECT_TRUE(search.StaticStatus(*board, targets, blocks, status));
    EXPECT_EQ(status, STATUS_UNKNOWN);
    EXPECT_FALSE(IsRacePair(*board, targets));
    EXPECT_FALSE(StaticSemeai(*board, Pt(2, 2), Pt(8, 2), SETTLED).ok);
    PositionPattern region;
    EXPECT_EQ(search.SearchSemeai(Pt(2, 2), Pt(8, 2), SETTLED, nullptr, &region), 0);
    EXPECT_EQ(region, PositionPattern());
    EXPECT_EQ(search.NumNodes(), 0u);
}

TEST_F(SemeaiSearchTest, ARaceAreaOfTwentySixPointsIsNotSearched)
{
    // Two long blocks in the open: their liberties alone make 28 points.
    auto board = Board(R"(
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . X X X X X X X X X X X X . . . . .
        . . O O O O O O O O O O O O . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . X .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .)", {Pt(18, 15)}, BLACK);
    SemeaiSearch& search = board->GetSemeaiSearch();
    PointSet area;
    search.SearchSemeai(Pt(3, 9), Pt(3, 10), SETTLED, nullptr, nullptr);
    ASSERT_TRUE(search.RaceArea(area));
    EXPECT_GE(area.Count(), SemeaiSearch::MAX_AREA);
    PositionPattern region;
    EXPECT_EQ(search.SearchSemeai(Pt(3, 9), Pt(3, 10), SETTLED, nullptr, &region), 0);
    EXPECT_EQ(region, PositionPattern());
    // Without any settled stone there is no race area at all.
    board->ClearBlockFlags(Pt(18, 15), SETTLED);
    EXPECT_FALSE(search.RaceArea(area));
}

// A retake the ko rule forbids the colour to play is a reason to look for a ko threat; the
// retake barred for the other colour is not.
TEST_F(SemeaiSearchTest, ABarredKoRetakeAsksForAKoThreat)
{
    for (int barred : {WHITE, BLACK})
    {
        SCOPED_TRACE(barred);
        auto board = Board(R"(
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            X X X O O O . . .
            X . O X . O . . .
            X . O X . O . . .
            X O O X . O . . .
            O . O X . O . . .)", {Pt(1, 5), Pt(4, 5)}, BLACK);
        // Black takes the ko; White may not take back at once.
        ASSERT_TRUE(board->Play(Pt(2, 9), BLACK));
        ASSERT_EQ(board->GetToPlay(), WHITE);
        ASSERT_TRUE(board->IsKoIllegal(Pt(1, 9)));
        SemeaiSearch& search = board->GetSemeaiSearch();
        {
            TimeNodeSearchControl control(search, 0, 1);
            search.SearchSemeai(Pt(4, 6), Pt(3, 6), SETTLED, nullptr, nullptr);
        }
        KoRestrictionGuard ko(*board, barred);
        CellList moves;
        search.GenerateMoveList(moves);
        EXPECT_EQ(moves.Includes(MakeMove(KO_THREAT_MOVE, WHITE)), barred == WHITE);
    }
}

TEST_F(SemeaiSearchTest, StatusWordsAndBudgets)
{
    struct Word
    {
        SearchValue value;
        int status;
    } const words[] = {
        {0, STATUS_UNKNOWN},          {30000, STATUS_UNKNOWN},      {31990, STATUS_ESCAPED},
        {-31990, STATUS_CAPTURED},    {31000, STATUS_ESCAPED_KO},   {-31000, STATUS_CAPTURED_KO},
        {31740, STATUS_SEKI},         {-31740, STATUS_SEKI},        {31488, STATUS_SEKI},
        {31487, STATUS_ESCAPED},
    };
    for (const Word& w : words)
        EXPECT_EQ(SemeaiSearch::StatusOf(w.value), w.status) << w.value;
    auto board = Board(R"(
        . . .
        . . .
        . . .)", {}, BLACK);
    const SemeaiSearch& search = board->GetSemeaiSearch();
    const std::pair<int, int> budgets[] = {{0, 100}, {1, 100}, {2, 2000}, {3, 5000}, {4, 10000}, {5, 100000}, {6, 100}};
    for (const auto& [effort, nodes] : budgets)
        EXPECT_EQ(search.NodeLimit(effort), nodes) << effort;
}

TEST_F(SemeaiSearchTest, RacePairAndEnclosure)
{
    const char* diagram = RACE_CASES[0].diagram;
    auto board = Board(diagram, RACE_CASES[0].walls, BLACK);
    CellList pair;
    pair.Append(Pt(3, 6));
    pair.Append(Pt(4, 6));
    EXPECT_TRUE(IsRacePair(*board, pair));
    EXPECT_TRUE(IsRaceEnclosed(*board, pair, SETTLED));
    pair.Append(Pt(1, 5));
    EXPECT_FALSE(IsRacePair(*board, pair)) << "a pair is two blocks";
    // The same blocks without walls are open to the board.
    auto open = Board(diagram, {}, BLACK);
    pair.Clear();
    pair.Append(Pt(3, 6));
    pair.Append(Pt(4, 6));
    EXPECT_FALSE(IsRaceEnclosed(*open, pair, SETTLED));
}

} // namespace
