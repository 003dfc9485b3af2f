// The time budget of a decision and the search control's stop rules, on a clock moved by hand,
// a search whose iteration counter and start tick the test sets, and a player that counts the
// statistics copies.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "BoardSetUp.h"
#include "board/GoBoard.h"
#include "engine/players/MivorelSearchControl.h"
#include "foundation/Clock.h"
#include "records/Node.h"

namespace {

// ---- The budget

// A game tree of one node that holds the clock's properties, so that a clock can be read
// into any state.
class OneNodeClockTree : public GameClockTree
{
public:
    std::map<ClockProperty, int> values;

    Node* GetParent(Node*) const override { return nullptr; }
    bool GetClockValue(Node*, ClockProperty property, int& value) const override
    {
        auto it = values.find(property);
        if (it == values.end())
            return false;
        value = it->second;
        return true;
    }
    void SetClockValue(Node*, ClockProperty property, int value) override { values[property] = value; }
};

struct ClockState
{
    int stonesPerPeriod = 0;
    int periodTime = 0;
    int timeLeft = 0;    // of the colour to play
    int stonesLeft = 0;  // of the colour to play
    int overhead = 0;    // charged to the colour to play after the move
    int toPlay = BLACK;  // the other colour has ten minutes
};

GameClock MakeClock(const ClockState& state)
{
    OneNodeClockTree tree;
    tree.values = {{ClockProperty::StonesPerPeriod, state.stonesPerPeriod},
                   {ClockProperty::PeriodTime, state.periodTime},
                   {ClockProperty::BlackTimeLeft, state.toPlay == BLACK ? state.timeLeft : 600000},
                   {ClockProperty::WhiteTimeLeft, state.toPlay == WHITE ? state.timeLeft : 600000},
                   {state.toPlay == BLACK ? ClockProperty::BlackStonesLeft : ClockProperty::WhiteStonesLeft,
                    state.stonesLeft}};
    Node node;
    SetGameClockTree(&tree);
    GameClock clock;
    clock.ReadFromNode(&node);
    SetGameClockTree(nullptr);
    clock.SetMoveAmount(state.toPlay, state.overhead);
    return clock;
}

class MoveTimeTest : public ::testing::Test
{
protected:
    void SetUp() override { StartBoardModules(); }

    // An empty board of size with moves passes recorded and Black to play.
    static int Budget(int size, int moves, const GameClock& clock, bool moveMode)
    {
        GoBoard board(GameSettings(size, 0, 0.0, RULES_SIMPLE));
        for (int i = 0; i < moves; ++i)
            EXPECT_TRUE(board.Play(PASS_MOVE, i % 2 == 0 ? BLACK : WHITE));
        board.SetToPlay(BLACK);
        EXPECT_EQ(board.MoveNumber(), moves);
        return AllocateMoveTime(board, clock, moveMode);
    }
};

TEST_F(MoveTimeTest, BudgetsOfTheTellingClocks)
{
    struct Case
    {
        const char* what;
        ClockState clock;
        bool moveMode;
        int budget;
    };
    const Case cases[] = {
        // 126 moves to come, 4761 ms each, x 0.15 x 0.85 x 1.333: 809.
        {"ten minutes at the start, analysis", {0, 0, 600000, 0, 0}, false, 809},
        {"ten minutes at the start, move", {0, 0, 600000, 0, 0}, true, 2000},
        {"the last overtime stone", {5, 30000, 30000, 1, 0}, true, 15000},
        {"four overtime stones", {5, 30000, 30000, 4, 0}, true, 10500},
        {"analysis without time", {0, 0, 0, 0, 0}, false, 0},
        {"analysis with more overhead than time", {0, 0, 1000, 0, 5000}, false, -636},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Budget(19, 0, MakeClock(c.clock), c.moveMode), c.budget) << c.what;
}

TEST_F(MoveTimeTest, MainTimeNeverGoesBelowTheOvertimeRate)
{
    // 1000 ms of main time over 126 moves is far below 60000 / 10 per stone; the overtime rate
    // 6000 counts, x 1.0 x 1.1 at move 120, x 1.4 in a game with overtime.
    const GameClock clock = MakeClock({10, 60000, 1000, 0, 0});
    EXPECT_EQ(Budget(19, 120, clock, false), 9240);
}

TEST_F(MoveTimeTest, BackgroundClocksGiveHalfTheLimit)
{
    for (int limit : {60000, 180000, 540000, 1620000})
    {
        GameClock clock;
        clock.InitTimePerMove(limit);
        EXPECT_EQ(Budget(19, 40, clock, true), limit / 2) << limit;
    }
}

TEST_F(MoveTimeTest, BreakpointsByBoardSize)
{
    // Twelve minutes left (factor 1.4), no stones on the board: the opening factor reaches 1 at
    // move 2s/3, the stage factor 1.1 at move s*s/3.
    struct Case
    {
        int size;
        int moves;
        int budget;
    };
    const Case cases[] = {
        {9, 2, 4689},   {9, 5, 25409},   {9, 6, 32599},   {9, 26, 39266},   {9, 27, 39599},   {9, 28, 39599},
        {13, 2, 2201},  {13, 7, 12922},  {13, 8, 15131},  {13, 55, 18716},  {13, 56, 18792},  {13, 57, 18792},
        {19, 2, 1024},  {19, 11, 6389},  {19, 12, 6999},  {19, 119, 8782},  {19, 120, 8799},  {19, 121, 8799},
    };
    const GameClock clock = MakeClock({0, 0, 720000, 0, 0});
    for (const Case& c : cases)
        EXPECT_EQ(Budget(c.size, c.moves, clock, false), c.budget) << c.size << " at move " << c.moves;
}

TEST_F(MoveTimeTest, TheFloorNeverSpendsMoreThanTheClockLeaves)
{
    struct Case
    {
        const char* what;
        ClockState clock;
        int budget;
    };
    const Case cases[] = {
        {"byo-yomi with 1.5 s for the last stone", {1, 1500, 1500, 1, 0}, 1200},
        {"the same with 500 ms overhead", {1, 1500, 1500, 1, 500}, 700},
        // 1100 ms cannot pay the hand-overs of 126 moves to come: nothing is left to search.
        {"main time ending, no overtime", {0, 0, 1200, 0, 100}, 0},
        {"main time ending into a period", {5, 1000, 300, 0, 100}, 0},
        {"overhead above the time left", {0, 0, 300, 0, 500}, 0},
        {"plenty of time keeps the floor", {0, 0, 300000, 0, 0}, 2000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Budget(19, 0, MakeClock(c.clock), true), c.budget) << c.what;
}

// A sudden-death clock must last the game: each decision takes its share of what is left, and
// a whole game's decisions fit into the clock.
TEST_F(MoveTimeTest, ASuddenDeathClockLastsTheGame)
{
    struct Case
    {
        const char* what;
        int timeLeft;
        int budget;
    };
    // 9 x 9, empty board: 28 moves to come.
    const Case cases[] = {
        {"a minute less the hand-overs of 38 moves: the share", 60000, 1735},
        {"ten seconds pay only the hand-overs", 10000, 0},
        {"half a second", 500, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Budget(9, 0, MakeClock({0, 0, c.timeLeft, 0, 0}), true), c.budget) << c.what;

    // A nearly full board counts 3 moves to come, and 10 more; the budget still leaves seven
    // eighths of what their hand-overs leave.
    GoBoard full(GameSettings(9, 0, 7.0, RULES_CHINESE));
    SetUpDiagram(full, "X X X X O . O O O\n"
                       "X X X X O O O O O\n"
                       "X . X X O . O . O\n"
                       "X X X X O O O O O\n"
                       "X X . X O O . O O\n"
                       "X X X X O O O O O\n"
                       "X . X X O . O . O\n"
                       "X X X X O O O O O\n"
                       "X X X X O . O O O\n");
    full.SetToPlay(BLACK);
    EXPECT_EQ(AllocateMoveTime(full, MakeClock({0, 0, 10000, 0, 0}), true), 762);

    // A minute over a 9 x 9 game of 60 moves a side, each decision taking half its budget
    // again: the clock never runs out.
    GoBoard board(GameSettings(9, 0, 7.0, RULES_CHINESE));
    int left = 60000;
    for (int move = 0; move < 60; ++move)
    {
        board.SetToPlay(BLACK);
        const GameClock clock = MakeClock({0, 0, left, 0, 0});
        const int budget = AllocateMoveTime(board, clock, true);
        const int limit = DecisionTimeLimit(board, clock, budget);
        EXPECT_LE(limit, left) << "move " << move;
        left -= limit;
        ASSERT_GT(left, 0) << "move " << move;
        EXPECT_TRUE(board.Play(PASS_MOVE, BLACK));
        EXPECT_TRUE(board.Play(PASS_MOVE, WHITE));
    }
}

// The moves of a record's main line, in order ("B[cc]" or "W[]" after each ';').
std::vector<uint32_t> RecordMoves(const std::string& path)
{
    std::ifstream in(path);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<uint32_t> moves;
    for (size_t at = text.find(';'); at != std::string::npos; at = text.find(';', at + 1))
    {
        const size_t open = at + 2;
        if (open >= text.size() || (text[at + 1] != 'B' && text[at + 1] != 'W') || text[open] != '[')
            continue;
        const int colour = text[at + 1] == 'B' ? BLACK : WHITE;
        const bool pass = text[open + 1] == ']';
        const int point = pass ? PASS_MOVE : MakePoint(text[open + 1] - 'a' + 1, text[open + 2] - 'a' + 1);
        moves.push_back(MakeMove(point, colour));
    }
    return moves;
}

// Whole games on a sudden-death clock, both sides played by the engine: each decision takes
// all the clock lets it (its hard limit) and the hand-over on top, the most a decision costs.
// The games are GNU Go's, played to their end and then 40 moves more (passes, which leave the
// empty points as they are): neither clock runs out.
TEST_F(MoveTimeTest, AWholeGameOfDecisionsAtTheirLimitsFitsTheClock)
{
    struct Case
    {
        const char* record;
        int minutes;
    };
    const Case cases[] = {
        {"finished-9-1-1.sgf", 1},  {"finished-9-1-1.sgf", 8},  {"finished-9-3-5.sgf", 1},
        {"finished-9-3-5.sgf", 8},  {"finished-19-1-12.sgf", 8},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.record) + " at " + std::to_string(c.minutes) + " min");
        std::vector<uint32_t> moves = RecordMoves(std::string(MIVOREL_SOURCE_DIR "/tests/commands/data/finished/") + c.record);
        ASSERT_GT(moves.size(), 30u);
        const int size = c.record[9] == '9' ? 9 : 19;
        for (int extra = 0; extra < 40; ++extra)
            moves.push_back(MakeMove(PASS_MOVE, extra % 2 == 0 ? Opponent(MoveColour(moves.back())) : MoveColour(moves.back())));
        GoBoard board(GameSettings(size, 0, 6.5, RULES_CHINESE));
        int left[3] = {0, c.minutes * 60000, c.minutes * 60000};
        int usedAfter27 = 0;
        int shortest = INT_MAX;
        for (size_t i = 0; i < moves.size(); ++i)
        {
            const int colour = MoveColour(moves[i]);
            board.SetToPlay(colour);
            const GameClock clock = MakeClock({0, 0, left[colour], 0, 0, colour});
            const int budget = AllocateMoveTime(board, clock, true);
            const int limit = DecisionTimeLimit(board, clock, budget);
            ASSERT_GT(limit, 0) << "move " << i;
            ASSERT_LE(budget, limit) << "move " << i;
            left[colour] -= limit + DecisionHandOverMs;
            ASSERT_GT(left[colour], 0) << "the clock ran out at move " << i + 1 << " of " << moves.size();
            shortest = std::min(shortest, budget);
            ASSERT_TRUE(board.Play(MovePoint(moves[i]), colour)) << "move " << i;
            if (i + 1 == 27)
                usedAfter27 = 2 * c.minutes * 60000 - left[BLACK] - left[WHITE];
        }
        std::printf("%s, %d min each, %zu moves: %d ms of both clocks used after 27 moves, %d and %d ms left at the "
                    "end, shortest budget %d ms\n",
                    c.record, c.minutes, moves.size(), usedAfter27, left[BLACK], left[WHITE], shortest);
    }
}

TEST_F(MoveTimeTest, TheDecisionLimitIsHalfTheBudgetMoreWithinTheClock)
{
    GoBoard board(GameSettings(9, 0, 7.0, RULES_CHINESE));
    EXPECT_EQ(DecisionTimeLimit(board, MakeClock({0, 0, 60000, 0, 0}), 2000), 3000);
    EXPECT_EQ(DecisionTimeLimit(board, MakeClock({0, 0, 20000, 0, 200}), 12000), 8400) << "the clock leaves less";
    EXPECT_EQ(DecisionTimeLimit(board, MakeClock({0, 0, 2500, 0, 200}), 2000), 1) << "only the hand-overs: the shortest";
    EXPECT_EQ(DecisionTimeLimit(board, MakeClock({0, 0, 100, 0, 500}), 0), 1) << "nothing left: the shortest";
    EXPECT_EQ(DecisionTimeLimit(board, MakeClock({0, 0, -1, 0, 0}), 2000), 0) << "no time limit, no limit";
}

// ---- The control

int g_now = 0;
int FakeNow()
{
    return g_now;
}

class ScriptedTimedSearch : public Search, public TimedSearch
{
public:
    ScriptedTimedSearch() : TimedSearch(24) {}

    uint32_t start = 0;
    int divisor = 7;

    Search& GetSearch() override { return *this; }
    uint32_t StartTick() const override { return start; }
    void SetTimeDivisor(int value) override { divisor = value; }
    int TimeDivisor() const override { return divisor; }

    int IsKind(int) const override { return 0; }
    int NodeLimit(int) const override { return 0; }
    int TargetColor(GoBoard&, const CellList&) const override { return BLACK; }
    void GenerateMoveList(CellList&) override {}
    SearchValue EvaluatePosition(CellList&) override { return 0; }
    bool ExecuteMove(uint32_t, int*) override { return true; }
    void UndoMove() override {}
};

class CountingPlayer : public SearchControlPlayer
{
public:
    bool abort = false;
    int rootMoves = 0;
    std::vector<int> copies;  // the clock at each statistics copy

    bool IsAbortRequested() override { return abort; }
    void UpdateStatistics() override { copies.push_back(g_now); }
    int RootMovesSearched() override { return rootMoves; }
};

class SearchControlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_now = 100000;
        SetClockSource(&FakeNow);
        search.start = 100000;
    }
    void TearDown() override { SetClockSource(nullptr); }

    // Whether ShouldStop answers true at start + elapsed in iteration with rootMoves done.
    bool StopsAt(MivorelSearchControl& control, int iteration, int rootMoves, int elapsed)
    {
        search.SetIteration(iteration);
        player.rootMoves = rootMoves;
        g_now = static_cast<int>(search.start) + elapsed;
        return control.ShouldStop();
    }

    ScriptedTimedSearch search;
    CountingPlayer player;
};

TEST_F(SearchControlTest, AttachesSetsWidthAndFlagAndPutsThemBack)
{
    search.SetSearchFlag(0);
    {
        MivorelSearchControl control(search, player, 10000, 40, 1, 0);
        EXPECT_EQ(search.GetSearchControl(), &control);
        EXPECT_EQ(search.TopLevelWidth(), 40);
        EXPECT_EQ(search.SearchFlag(), 1);
        EXPECT_EQ(search.divisor, 1);
    }
    EXPECT_EQ(search.GetSearchControl(), nullptr);
    EXPECT_EQ(search.TopLevelWidth(), 24);
    EXPECT_EQ(search.SearchFlag(), 0);
}

TEST_F(SearchControlTest, ShouldStopByIterationAndRootMoves)
{
    // Budget 21000: T = 19950, so T / 10 = 1995, T / 5 = 3990, T / 3 = 6650, T / 2 = 9975.
    MivorelSearchControl control(search, player, 21000, 24, 1, 0);
    const int T = 19950;
    struct Case
    {
        int iteration;
        int rootMoves;
        int elapsed;
        bool stops;
    };
    const Case cases[] = {
        {0, 0, T - 1, false},         {0, 0, T, true},
        // The first iteration runs past the deadline to finish some root moves.
        {1, 2, 10 * T, false},        {1, 3, 2 * T - 1, false},     {1, 3, 2 * T, true},
        {1, 4, T + T / 2, false},     {1, 5, T + T / 2 - 1, false}, {1, 5, T + T / 2, true},
        {2, 0, T + T / 2 - 1, false}, {2, 0, T + T / 2, true},
        {3, 11, T + T / 10 - 1, false}, {3, 11, T + T / 10, true}, {3, 10, T + T / 10, false},
        {3, 3, T + T / 5 - 1, false}, {3, 3, T + T / 5, true},     {3, 2, T + T / 5, false},
        {3, 0, T + T / 3 - 1, false}, {3, 0, T + T / 3, true},
        {4, 3, T - 1, false},         {4, 3, T, true},             {4, 2, T, false},
        {4, 11, T + T / 10, true},    {4, 0, T + T / 3, true},
        {5, 0, T - 1, false},         {5, 0, T, true},             {9, 40, T, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StopsAt(control, c.iteration, c.rootMoves, c.elapsed), c.stops)
            << "iteration " << c.iteration << ", " << c.rootMoves << " root moves, at " << c.elapsed;
}

TEST_F(SearchControlTest, FirstIterationStopsWithThreeRootMovesDone)
{
    MivorelSearchControl control(search, player, 21000, 24, 1, 0);
    const int T = control.IterationTime();
    // At the deadline plus T, with three root moves searched, the first iteration ends.
    EXPECT_FALSE(StopsAt(control, 1, 3, T + T - 1));
    EXPECT_TRUE(StopsAt(control, 1, 3, T + T));
}

// The first iteration with fewer than three root moves done never stops by its own rule; the
// hard limit ends it, and every other step, and no tactical question reaches past it.
TEST_F(SearchControlTest, TheHardLimitEndsEveryIterationAndBoundsTheTacticsTime)
{
    // Budget 2000: T = 1900. A hard limit of 1000 ms ends the search before any rule would.
    MivorelSearchControl control(search, player, 2000, 24, 1, 0);
    control.SetHardLimit(1000);
    const int T = control.IterationTime();
    for (int iteration : {1, 2, 5})
    {
        EXPECT_FALSE(StopsAt(control, iteration, 4, 999)) << iteration;
        EXPECT_TRUE(StopsAt(control, iteration, 0, 1000)) << iteration;
    }
    g_now = static_cast<int>(search.start) + 999;
    EXPECT_FALSE(control.ShouldStopIteration(4, 0));
    g_now += 1;
    EXPECT_TRUE(control.ShouldStopIteration(4, 0));
    // 500 ms in: the depth-one floor of 3000 ms is cut to the 500 ms left.
    g_now = static_cast<int>(search.start) + 500;
    search.SetIteration(1);
    EXPECT_EQ(control.HardTimeRemaining(), 500);
    EXPECT_EQ(control.TacticsTimeForDepth(1), 500);
    // Without a limit the rules stand as they are: the first iteration with fewer than three
    // root moves done goes on.
    MivorelSearchControl unlimited(search, player, 2000, 24, 1, 0);
    EXPECT_FALSE(StopsAt(unlimited, 1, 0, 100 * T));
    g_now = static_cast<int>(search.start) + 500;
    EXPECT_EQ(unlimited.TacticsTimeForDepth(1), 3000);
}

TEST_F(SearchControlTest, AbortAndLevelMode)
{
    {
        MivorelSearchControl control(search, player, 21000, 24, 1, 0);
        player.abort = true;
        EXPECT_TRUE(StopsAt(control, 1, 0, 0));
        EXPECT_TRUE(control.ShouldStopIteration(4, 0));
        player.abort = false;
    }
    // Level 3: no stop until the fourth iteration, whatever the time or the abort.
    MivorelSearchControl control(search, player, 21000, 24, 1, 3);
    player.abort = true;
    EXPECT_FALSE(StopsAt(control, 3, 0, 1000000));
    EXPECT_TRUE(StopsAt(control, 4, 0, 0));
}

TEST_F(SearchControlTest, AZeroBudgetStopsAtOnce)
{
    MivorelSearchControl control(search, player, 0, 24, 1, 0);
    EXPECT_TRUE(StopsAt(control, 0, 0, 0));
    EXPECT_EQ(control.TacticsTimeForDepth(1), 0);
}

TEST_F(SearchControlTest, ShouldStopIterationKeepsAReserveByKind)
{
    // Budget 21000: T = 19950. With percent 0 the question is whether now passes the deadline
    // plus the kind's reserve.
    MivorelSearchControl control(search, player, 21000, 24, 1, 0);
    const int T = 19950;
    struct Case
    {
        int kind;
        int reserve;
    };
    const Case cases[] = {{0, -T / 5}, {1, -T / 10}, {2, 0}, {3, T / 4}, {4, T / 2}, {7, -T / 5}};
    for (const Case& c : cases)
    {
        g_now = static_cast<int>(search.start) + T + c.reserve - 1;
        EXPECT_FALSE(control.ShouldStopIteration(c.kind, 0)) << c.kind;
        g_now += 1;
        EXPECT_TRUE(control.ShouldStopIteration(c.kind, 0)) << c.kind;
    }
    // The time used so far, scaled by percent, is the forecast: after 8000 ms the deadline less
    // kind 1's reserve is 9955 ms away; 60 % (4800) falls short of it, 125 % (10000) reaches it.
    g_now = static_cast<int>(search.start) + 8000;
    EXPECT_FALSE(control.ShouldStopIteration(1, 60));
    EXPECT_TRUE(control.ShouldStopIteration(1, 125));
    // A start tick after now counts as no time used.
    search.start = static_cast<uint32_t>(g_now + 500);
    EXPECT_FALSE(control.ShouldStopIteration(2, 1000));
}

TEST_F(SearchControlTest, ShouldStopIterationInLevelMode)
{
    MivorelSearchControl control(search, player, 21000, 24, 1, 2);
    search.SetIteration(3);
    EXPECT_TRUE(control.ShouldStopIteration(2, 0));
    search.SetIteration(2);
    g_now = static_cast<int>(search.start) + 19949;
    EXPECT_FALSE(control.ShouldStopIteration(2, 0));
    g_now += 1;
    EXPECT_TRUE(control.ShouldStopIteration(2, 0));  // past the deadline
    g_now = static_cast<int>(search.start);
    player.abort = true;
    EXPECT_TRUE(control.ShouldStopIteration(2, 0));

}

TEST_F(SearchControlTest, ZeroBudgetInLevelModeCountsOnlyTheLevel)
{
    MivorelSearchControl control(search, player, 0, 24, 1, 2);
    search.SetIteration(2);
    player.abort = true;
    g_now += 1000000;
    EXPECT_FALSE(control.ShouldStopIteration(2, 0));
    search.SetIteration(3);
    EXPECT_TRUE(control.ShouldStopIteration(2, 0));
}

TEST_F(SearchControlTest, StatisticsAreCopiedAtMostOnceASecond)
{
    MivorelSearchControl control(search, player, 1000000, 24, 1, 0);
    for (int elapsed : {0, 400, 999, 1000, 1500, 1999, 2100, 2200, 3099, 3100})
    {
        g_now = 100000 + elapsed;
        control.ShouldStop();
        control.ShouldStopIteration(2, 50);
    }
    EXPECT_EQ(player.copies, (std::vector<int>{101000, 102100, 103100}));
}

TEST_F(SearchControlTest, TacticsTimeByDepthAndIteration)
{
    // A budget whose T is 60000 ms, asked at the start: 60000 ms remain.
    MivorelSearchControl control(search, player, 63157, 24, 1, 0);
    ASSERT_EQ(control.TimeRemaining(), 60000);
    struct Case
    {
        int iteration;
        int depth;
        int time;
    };
    const Case cases[] = {
        {1, 1, 3000},          // 60000 / 30 = 2000, x 3 / 2 = 3000: the floor
        {1, 0, 5250},          // 60000 / 10 x 3 / 2 = 9000, a quarter above 4000
        {1, 2, 750},           // 60000 / 360 = 166, x 3 / 2 = 249: floored
        {2, 2, 750},           // 60000 / 180 = 333 / 10 / 2 = 16
        {2, 3, 120},           // 60000 / 2160 = 27 / 2 = 13
        {3, 4, 20},            // 60000 / 12960 = 4 / 2 = 2
        {3, 7, 2},             // depth 5 and more share 6^5
        {5, 0, 300},           // 6000 / 10 / 2
        {0, 1, 3000},
    };
    for (const Case& c : cases)
    {
        search.SetIteration(c.iteration);
        EXPECT_EQ(control.TacticsTimeForDepth(c.depth), c.time) << "iteration " << c.iteration << ", depth " << c.depth;
    }
    // Without the tactics-time flag (an analysis pass) everything left may be used.
    search.SetTacticsTimeFlag(false);
    EXPECT_EQ(control.TacticsTimeForDepth(3), 60000);
    // Past the deadline nothing is left.
    g_now += 60000;
    EXPECT_EQ(control.TacticsTimeForDepth(3), 0);
}

}  // namespace
