// The search framework: statistics records, timers, counters, abort tests, stop controls,
// the evaluation glue for the proof-number tree and the recording of iterations.
#include "engine/tactics/Search.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "SearchTestSupport.h"
#include "board/GameSettings.h"
#include "board/TerritorySets.h"
#include "engine/tactics/MivoBoard.h"
#include "engine/tactics/SearchScoredMoves.h"
#include "foundation/Failure.h"

namespace {

// A search over a list of scripted moves: it plays what it is told, records the line and
// answers a fixed value with fixed best moves.
class ScriptedSearch : public Search
{
public:
    SearchValue value = 0;
    std::vector<uint32_t> best;
    // Moves executed and not yet undone, newest last. LastMove and SecondLastMove read its tail,
    // so a test can overwrite it to fake a history.
    std::vector<uint32_t> line;
    // When set, ExecuteMove turns the move down and leaves line as it was, like an illegal move.
    bool refuse = false;
    int toPlay = BLACK;

    int IsKind(int mask) const override { return mask & CAPTURE_SEARCH; }
    int NodeLimit(int effort) const override { return effort * 10; }
    int TargetColor(GoBoard&, const CellList&) const override { return BLACK; }
    int ToPlay() const override { return toPlay; }
    void GenerateMoveList(CellList& moves) override
    {
        for (uint32_t m : best)
            moves.Append(m);
    }
    SearchValue EvaluatePosition(CellList& bestMoves) override
    {
        for (uint32_t m : best)
            bestMoves.Append(m);
        return value;
    }
    bool ExecuteMove(uint32_t move, int*) override
    {
        if (refuse)
            return false;
        line.push_back(move);
        return true;
    }
    void UndoMove() override { line.pop_back(); }
    uint32_t LastMove() const override { return line.empty() ? NO_MOVE : line.back(); }
    // The size is unsigned, so it has to be checked before 2 is taken off; with one move the index
    // would wrap round.
    uint32_t SecondLastMove() const override { return line.size() < 2 ? NO_MOVE : line[line.size() - 2]; }
};

// Lets the search go on for the given number of questions and stops it from then on. With 2,
// m_left goes to 1, 0 and then -1, which is the first stop, so a test knows exactly which question
// ends the search.
class StopAfter : public SearchControl
{
public:
    StopAfter(SearchProtocol& search, int asks) : SearchControl(search), m_left(asks) {}
    bool ShouldStop() override { return --m_left < 0; }

private:
    int m_left;
};

class SearchFrameworkTest : public ::testing::Test
{
protected:
    void SetUp() override { StartSearchTestModules(); }

    static void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

    ScriptedSearch search;
};

// ---- statistics records

SearchStatistics Record(uint32_t nodes, uint32_t evaluations, uint32_t time, uint32_t maxDepth,
                        uint32_t counter, uint32_t partial)
{
    SearchStatistics s;
    s.nodes = nodes;
    s.evaluations = evaluations;
    s.timeUsed = time;
    s.maxDepth = maxDepth;
    s.depthCounter = counter;
    s.partialDepth = partial;
    // Fixed and non-zero, so a merge of two such records must sum the extras to 2 + 4 + 6 = 12.
    s.extra1 = 1;
    s.extra2 = 2;
    s.extra3 = 3;
    return s;
}

TEST(SearchStatisticsTest, MergeSumsCountsAndKeepsTheDeeperDepth)
{
    struct Case
    {
        const char* name;
        uint32_t depthA, partialA, depthB, partialB;
        uint32_t depth, counter, partial;
    };
    // The counter of the first record is 10 and that of the second 20, so the expected counter
    // tells which record supplied the depth. The partial depth comes from that same record: 7 with
    // partial 2 beats 5 with partial 9 and gives 2, not 9. At equal depths the larger partial
    // depth decides.
    const Case cases[] = {
        {"deeper other", 5, 9, 7, 2, 7, 20, 2},
        {"shallower other", 7, 2, 5, 9, 7, 10, 2},
        {"equal, larger partial", 6, 2, 6, 4, 6, 20, 4},
        {"equal, smaller partial", 6, 4, 6, 2, 6, 10, 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SearchStatistics a = Record(100, 10, 50, c.depthA, 10, c.partialA);
        const SearchStatistics b = Record(30, 5, 20, c.depthB, 20, c.partialB);
        a.Add(b);
        EXPECT_EQ(a.nodes, 130u);
        EXPECT_EQ(a.evaluations, 15u);
        EXPECT_EQ(a.timeUsed, 70u);
        EXPECT_EQ(a.maxDepth, c.depth);
        EXPECT_EQ(a.depthCounter, c.counter);
        EXPECT_EQ(a.partialDepth, c.partial);
        EXPECT_EQ(a.extra1 + a.extra2 + a.extra3, 12u);
    }
}

TEST(SearchStatisticsTest, RatesAvoidDivisionByZeroAndOverflow)
{
    // A time of 0 is the case with nothing to divide by; the rate is then 0.
    SearchStatistics s = Record(5000000, 300, 0, 0, 0, 0);
    EXPECT_EQ(s.NodesPerSecond(), 0u);
    s.timeUsed = 2000;
    // Times are in milliseconds: 5,000,000 * 1000 / 2000 = 2,500,000. A product wrapped to 32 bits
    // would be 705,032,704 and give 352,516 instead.
    EXPECT_EQ(s.NodesPerSecond(), 2500000u) << "five million x 1000 does not fit 32 bits";
    EXPECT_EQ(s.EvaluationsPerSecond(), 150u);
}

TEST(SearchStatisticsTest, CopySwapCloneAndClear)
{
    SearchStatistics a = Record(1, 2, 3, 4, 5, 6);
    // Record leaves flagA alone, so it is set here to show that Swap and Clone carry it too.
    a.flagA = 7;
    SearchStatistics b;
    // The partner is freshly made, so the zero found in the first record afterwards also shows
    // that a new record starts empty.
    a.Swap(b);
    EXPECT_EQ(a.nodes, 0u);
    EXPECT_EQ(b.partialDepth, 6u);
    EXPECT_EQ(b.flagA, 7);
    // The caller owns the record that Clone returns; the unique_ptr deletes it.
    std::unique_ptr<SearchStatistics> copy(b.Clone());
    EXPECT_EQ(copy->depthCounter, 5u);
    EXPECT_EQ(copy->flagA, 7);
    b.Clear();
    EXPECT_EQ(b.nodes + b.evaluations + b.timeUsed + b.maxDepth + b.partialDepth + b.extra3, 0u);
    EXPECT_EQ(b.flagA, 0);
}

TEST(SearchStatisticsTest, WritesOnlyWhatWasCounted)
{
    // This test has no fixture, so it runs the start-up itself that SearchFrameworkTest does in
    // SetUp.
    StartSearchTestModules();
    struct Case
    {
        const char* name;
        SearchStatistics record;
        bool nn, nl, tu, md;
    };
    const Case cases[] = {
        {"everything", Record(10, 4, 30, 5, 0, 2), true, true, true, true},
        {"time alone is not written", Record(0, 0, 30, 0, 0, 0), false, false, false, false},
        {"evaluations carry the time", Record(0, 4, 30, 0, 0, 0), false, true, true, false},
        {"partial depth alone writes both depths", Record(0, 0, 0, 0, 0, 3), false, false, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Node node = Node::NewRoot().NewChild(false);
        c.record.WriteToNode(node);
        EXPECT_EQ(node.HasProp(Prop::NN), c.nn);
        EXPECT_EQ(node.HasProp(Prop::NL), c.nl);
        EXPECT_EQ(node.HasProp(Prop::TU), c.tu);
        EXPECT_EQ(node.HasProp(Prop::MD), c.md);
        // The two depths are written as a pair, so PD is tested against the same flag as MD. The
        // last case has a maximum depth of 0 and a partial depth of 3, and still expects both.
        EXPECT_EQ(node.HasProp(Prop::PD), c.md);
        if (c.tu)
        {
            EXPECT_EQ(node.GetIntProp(Prop::TU), 30);
        }
        if (c.md)
        {
            EXPECT_EQ(node.GetIntProp(Prop::PD), static_cast<int>(c.record.partialDepth));
        }
        node.DeleteTree();
    }
}

// ---- timing and counting

TEST_F(SearchFrameworkTest, NestedTimersFreezeOnlyAtTheOutermostStop)
{
    EXPECT_TRUE(search.IsTimerStopped());
    // Starts are counted: two of them need two stops, so the clock is still running after the
    // first stop.
    search.StartTimer();
    search.StartTimer();
    search.StopTimer();
    EXPECT_FALSE(search.IsTimerStopped());
    Sleep(5);
    const uint32_t running = search.ElapsedTime();
    // sleep_for waits at least the time asked, so 5 ms is a firm lower bound. There is no upper
    // bound, because a busy machine may sleep much longer.
    EXPECT_GE(running, 5u);
    search.StopTimer();
    EXPECT_TRUE(search.IsTimerStopped());
    // Both clocks are noted after the last stop, since the freeze has to hold for the thread time
    // as well as for the elapsed time.
    const uint32_t frozen = search.ElapsedThreadTime();
    const uint32_t frozenWall = search.ElapsedTime();
    Sleep(5);
    EXPECT_EQ(search.ElapsedThreadTime(), frozen);
    EXPECT_EQ(search.ElapsedTime(), frozenWall);
    // An unmatched stop changes nothing.
    search.StopTimer();
    EXPECT_EQ(search.ElapsedThreadTime(), frozen);
}

TEST_F(SearchFrameworkTest, StatisticsGrowWhileRunningAndStartClearsThem)
{
    SearchStatistics out;
    {
        // The timer runs for the lifetime of this object; the end of the block stops it, and the
        // readings below are taken on a stopped search.
        SearchTimer timer(search);
        for (int i = 0; i < 7; ++i)
            search.CountNode();
        search.CountEvaluation();
        search.GetStatistics(out);
        // Taken while the timer runs: the time is worked out at the moment of asking and does not
        // wait for a stop.
        const uint32_t first = out.timeUsed;
        Sleep(5);
        search.GetStatistics(out);
        EXPECT_GT(out.timeUsed, first);
        EXPECT_EQ(out.nodes, 7u);
        EXPECT_EQ(out.evaluations, 1u);
        EXPECT_EQ(search.NumNodes(), 7u);
    }
    search.GetStatistics(out);
    const uint32_t stopped = out.timeUsed;
    Sleep(5);
    search.GetStatistics(out);
    EXPECT_EQ(out.timeUsed, stopped);
    EXPECT_EQ(out.nodes, 7u) << "counts survive the stop";

    // The timer was fully stopped, so this is an outermost start and clears the counts. A nested
    // start would keep them, as the node limit test shows.
    SearchTimer again(search);
    search.GetStatistics(out);
    EXPECT_EQ(out.nodes, 0u);
    EXPECT_EQ(out.evaluations, 0u);
}

TEST_F(SearchFrameworkTest, StatisticsCanBeReadFromAnotherThreadWhileCounting)
{
    constexpr uint32_t total = 200000;
    SearchTimer timer(search);
    // Shared by both threads while they run, hence atomic. The plain bool below is written by the
    // reader alone and read here after join, which makes that write visible.
    std::atomic<bool> done{false};
    bool monotonic = true;
    std::thread reader([&] {
        uint32_t last = 0;
        while (!done.load())
        {
            SearchStatistics out;
            search.GetStatistics(out);
            // Nodes are only added while the reader runs, so a smaller number than before would
            // mean a bad read.
            if (out.nodes < last)
                monotonic = false;
            last = out.nodes;
        }
    });
    for (uint32_t i = 0; i < total; ++i)
        search.CountNode();
    // Must come before join: the reader loops until it sees this flag, and join would otherwise
    // wait forever.
    done = true;
    reader.join();
    EXPECT_TRUE(monotonic);
    EXPECT_EQ(search.NumNodes(), total);
}

// ---- stopping

TEST_F(SearchFrameworkTest, NodeLimitAbortsOnceExceededUntilReset)
{
    // The limit itself is still allowed: three nodes pass the test and the fourth one stops the
    // search.
    search.SetNodeLimit(3);
    SearchTimer timer(search);
    for (int i = 0; i < 3; ++i)
        search.CountNode();
    EXPECT_FALSE(search.CheckAbort()) << "at the limit";
    search.CountNode();
    EXPECT_TRUE(search.CheckAbort());
    EXPECT_TRUE(search.IsAborted());
    search.StartTimer(); // a nested start does not clear the count
    search.StopTimer();
    EXPECT_TRUE(search.CheckAbortIteration(1, 60));
    // Takes back the aborted state but leaves the node count at 4.
    search.Reset(false);
    EXPECT_FALSE(search.IsAborted());
    // The count is still past the limit, so the next test stops again.
    EXPECT_TRUE(search.CheckAbort());
}

TEST_F(SearchFrameworkTest, ControlStopsTheSearchAndTheStopSticks)
{
    {
        // The control attaches itself to the search when it is made. Both kinds of abort test
        // consult it: the first two questions bring m_left to 1 and 0, the third to -1.
        StopAfter control(search, 2);
        EXPECT_EQ(search.GetSearchControl(), &control);
        EXPECT_FALSE(search.CheckAbort());
        EXPECT_FALSE(search.CheckAbortIteration(4, 20));
        EXPECT_TRUE(search.CheckAbort());
        EXPECT_TRUE(search.CheckAbort()) << "sticky";
        // Reset clears the remembered stop, so the next test asks the control anew; its m_left is
        // below zero for good.
        search.Reset(true);
        EXPECT_TRUE(search.CheckAbort()) << "the control still says stop";
    }
    // The control detached itself when the block ended, so the search holds no pointer to a
    // destroyed object.
    EXPECT_EQ(search.GetSearchControl(), nullptr);
    search.Reset(false);
    EXPECT_FALSE(search.CheckAbort()) << "without a control a search never stops by itself";
}

TEST_F(SearchFrameworkTest, TimeControlStopsAtItsLimit)
{
    struct Case
    {
        uint32_t limit;
    };
    for (const Case c : {Case{0}, Case{30}})
    {
        SCOPED_TRACE(c.limit);
        // A new search for each limit, so that the stop of the first case cannot carry over into
        // the second.
        ScriptedSearch timed;
        TimeSearchControl control(timed, c.limit);
        // Declared after the control and so destroyed before it: the timer stops while the control
        // is still attached.
        SearchTimer timer(timed);
        const auto start = std::chrono::steady_clock::now();
        bool stopped = false;
        // The 20 seconds are a safety net: a control that never stops fails the test instead of
        // hanging it.
        while (std::chrono::steady_clock::now() - start < std::chrono::seconds(20))
        {
            if (timed.CheckAbort())
            {
                stopped = true;
                break;
            }
            Sleep(1);
        }
        EXPECT_TRUE(stopped);
        EXPECT_GE(timed.ElapsedThreadTime(), c.limit);
    }
}

// ---- the glue for the proof-number tree

TEST_F(SearchFrameworkTest, EvaluateFillsNumbersKoColoursAndBestMove)
{
    struct Case
    {
        const char* name;
        SearchValue value;
        bool flag;
        int proof, disproof, ko;
    };
    // Turning round both the sign of the value and the flag swaps the two numbers: 3 and 12 become
    // 12 and 3. A third argument of 1 or 2 in MakeSearchValue gives the same ko answer 3, and 0
    // gives 0.
    const Case cases[] = {
        {"undecided", 120, false, 3, 12, 0},
        {"undecided, other side", -120, true, 12, 3, 0},
        {"decided by ko", MakeSearchValue(BLACK, 2, 1, false, false), false, -1, -1, 3},
        {"decided by ko for White", MakeSearchValue(WHITE, 2, 2, false, false), false, -1, -1, 3},
        {"decided outright", MakeSearchValue(WHITE, 4, 0, false, false), false, -1, -1, 0},
        {"decided by ladder", MakeSearchValue(BLACK, 4, 0, true, false), false, -1, -1, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        search.value = c.value;
        // White moves on purpose: the colour expected below can then come from toPlay alone.
        search.best = {MakeMove(45, WHITE), MakeMove(46, WHITE)};
        search.toPlay = BLACK;
        // Started at -1 so that a decided value can be seen to leave proof and disproof as they
        // were, while ko is filled in for every case.
        int proof = -1;
        int disproof = -1;
        int ko = -1;
        uint32_t move = 0;
        EXPECT_EQ(search.Evaluate(9, 0, c.flag, &proof, &disproof, &ko, &move), c.value);
        EXPECT_EQ(proof, c.proof);
        EXPECT_EQ(disproof, c.disproof);
        EXPECT_EQ(ko, c.ko);
        EXPECT_EQ(move, MakeMove(45, BLACK)) << "the first best move, for the colour to play";
    }
    search.best.clear();
    uint32_t move = 0;
    // Outputs that the caller does not want may be null. The move is still written, and with no
    // best move it becomes NO_MOVE, not the 0 it started with.
    search.Evaluate(1, 0, false, nullptr, nullptr, nullptr, &move);
    EXPECT_EQ(move, static_cast<uint32_t>(NO_MOVE));
}

TEST_F(SearchFrameworkTest, ExecuteAndUndoKeepTheDepth)
{
    search.Reset(false);
    EXPECT_EQ(search.Depth(), 1);
    EXPECT_TRUE(search.Execute(MakeMove(45, BLACK)));
    EXPECT_EQ(search.Depth(), 2);
    search.refuse = true;
    EXPECT_FALSE(search.Execute(MakeMove(46, WHITE)));
    // A refused move must not count, or the caller, who does not undo it, would be left one level
    // too deep.
    EXPECT_EQ(search.Depth(), 2);
    search.Undo();
    EXPECT_EQ(search.Depth(), 1);
    EXPECT_TRUE(search.line.empty());
    search.Execute(MakeMove(47, BLACK));
    search.Reset(true);
    EXPECT_EQ(search.Depth(), 1) << "kept";
}

TEST_F(SearchFrameworkTest, DoublePassNeedsDepthThreeAndTwoPasses)
{
    struct Case
    {
        int moves;      // played from the root
        uint32_t last, second;
        bool expected;
    };
    // Both passes of a pair are Black's, so the test for a double pass does not look at colours. A
    // ko threat counts as a pass there.
    const uint32_t pass = MakeMove(PASS_MOVE, BLACK);
    const uint32_t threat = MakeMove(KO_THREAT_MOVE, WHITE);
    const uint32_t play = MakeMove(45, BLACK);
    const Case cases[] = {
        {0, pass, pass, false},
        {1, pass, pass, false},
        {2, pass, pass, true},
        {2, threat, pass, true},
        {2, play, pass, false},
        {2, pass, play, false},
    };
    for (const Case& c : cases)
    {
        search.Reset(false);
        search.line = {c.second, c.last};
        // These moves serve to raise the depth: from 1, two of them reach the 3 that is needed.
        // They also push onto line, so the scripted pair is put back afterwards.
        for (int i = 0; i < c.moves; ++i)
            search.Execute(play);
        search.line = {c.second, c.last};
        EXPECT_EQ(search.IsDoublePass(), c.expected) << "depth " << search.Depth();
    }
}

TEST_F(SearchFrameworkTest, EachIterationIsRecordedUnderTheRecordingNode)
{
    Node root = Node::NewRoot();
    search.Reset(false);
    search.SetRecordingNode(root);
    bool flag = false;
    EXPECT_EQ(search.BeginDepth(1, flag), 0);
    search.BeginDepth(2, flag);
    search.BeginDepth(3, flag);
    ASSERT_EQ(root.NumChildren(), 3);
    // Children are numbered from 1, which here equals the depth of the iteration.
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(root.NthChild(k).GetIntProp(Prop::MD), k);
    // The recording node is now the newest iteration, yet the iterations are siblings under root
    // and not nested in one another.
    EXPECT_EQ(search.RecordingNode(), root.NthChild(3));

    search.SetAborted(true);
    search.BeginDepth(4, flag);
    EXPECT_EQ(root.NumChildren(), 3) << "an aborted search records nothing";
    // Reset lets go of the recording node, so the search keeps no reference to the tree deleted
    // below.
    search.Reset(false);
    EXPECT_TRUE(search.RecordingNode().IsNull());
    root.DeleteTree();
}

// ---- searches on an engine board

// A display that writes down what it was asked to do.
class LoggingDisplay : public SearchDisplay
{
public:
    // Entries in call order, each followed by a space; this is why the expected texts end in one.
    std::string log;
    bool fail = false;

    void ClearLabels() override { Note("clear"); }
    void LabelPointsWithLetters(const CellList& moves) override { Note("letters:" + Count(moves)); }
    void LabelSequence(const CellList& sequence, int count) override
    {
        Note("sequence:" + Count(sequence) + "/" + std::to_string(count));
    }
    void ShowTerritorySets(const TerritorySets&) override { Note("territory"); }
    void MarkSearchedMove(int point) override { Note("mark:" + std::to_string(point)); }
    void Refresh() override { Note("refresh"); }

private:
    void Note(const std::string& what)
    {
        // Every method of the display comes through here, so with fail set the first call of a
        // drawing already throws, and nothing is logged.
        if (fail)
            throw std::runtime_error("display gone");
        log += what + " ";
    }
    static std::string Count(const CellList& list) { return std::to_string(list.Length()); }
};

// Fills in the abstract parts with fixed answers, so the tests see what BoardSearch does by
// itself: play on the board, hash, remember best moves and drive the display. The targets start
// empty, and a test that needs some appends them.
class TargetSearch : public BoardSearch
{
public:
    using BoardSearch::BoardSearch;
    CellList targets;

    int IsKind(int mask) const override { return mask & LIFE_SEARCH; }
    int NodeLimit(int) const override { return 100; }
    int TargetColor(GoBoard&, const CellList&) const override { return BLACK; }
    void GenerateMoveList(CellList&) override {}
    SearchValue EvaluatePosition(CellList&) override { return 0; }
    void GetTargets(CellList& out) override { out.CopyFrom(targets); }
};

class BoardSearchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The modules start before the board is made. That is why board is a pointer: a plain
        // member would be constructed before SetUp runs.
        StartSearchTestModules();
        board = std::make_unique<MivoBoard>(GameSettings(9, 0, 6.5, 0));
    }
    void TearDown() override
    {
        // The failure queue outlives a test, so it is emptied here; a report left behind would
        // upset the exact count in a later test.
        while (TakePendingError())
        {
        }
    }

    static constexpr int Pt(int column, int row) { return MakePoint(column, row); }

    std::unique_ptr<MivoBoard> board;
};

TEST_F(BoardSearchTest, PositionHashTellsTheColourToPlay)
{
    TargetSearch search(*board, LIFE_SEARCH, nullptr, 0);
    const HashCode black = search.PositionHash();
    board->SetToPlay(WHITE);
    const HashCode white = search.PositionHash();
    EXPECT_FALSE(black == white);
    // The same colour gives the same hash again, so the hash depends on the position and not on
    // how it was reached.
    board->SetToPlay(BLACK);
    EXPECT_TRUE(search.PositionHash() == black);
    EXPECT_EQ(search.ToPlay(), BLACK);
    EXPECT_EQ(search.Kind(), LIFE_SEARCH);
}

TEST_F(BoardSearchTest, PassIsRefusedToTheColourThatPlayedTheLastKoThreat)
{
    TargetSearch search(*board, LIFE_SEARCH, nullptr, 0);
    search.Reset(false);
    EXPECT_EQ(search.KoThreatAnswerColor(), 0);
    // Played on the board directly and not through the search, so the depth stays at 1.
    ASSERT_TRUE(board->Play(KO_THREAT_MOVE, BLACK));
    // The colour is taken from the board, and the rest of the test holds for either one.
    const int threat = board->LastThreatColour();
    ASSERT_TRUE(threat == BLACK || threat == WHITE);
    EXPECT_EQ(search.KoThreatAnswerColor(), Opponent(threat));

    // The colour that made the threat is put on move, so turn order is not what refuses its pass.
    board->SetToPlay(threat);
    EXPECT_FALSE(search.Execute(MakeMove(PASS_MOVE, threat)));
    EXPECT_EQ(search.Depth(), 1);
    board->SetToPlay(Opponent(threat));
    EXPECT_TRUE(search.Execute(MakeMove(PASS_MOVE, Opponent(threat))));
    EXPECT_EQ(search.Depth(), 2);
    EXPECT_EQ(search.LastMove(), MakeMove(PASS_MOVE, Opponent(threat)));
    search.Undo();
    EXPECT_EQ(search.Depth(), 1);
    // The search never executed this move; LastMove finds it because it reads the history of the
    // board.
    EXPECT_EQ(search.LastMove(), MakeMove(KO_THREAT_MOVE, BLACK));
}

TEST_F(BoardSearchTest, IllegalMoveIsRefusedAndDoublePassesAreSeen)
{
    TargetSearch search(*board, LIFE_SEARCH, nullptr, 0);
    search.Reset(false);
    ASSERT_TRUE(search.Execute(MakeMove(Pt(3, 3), BLACK)));
    EXPECT_FALSE(search.Execute(MakeMove(Pt(3, 3), WHITE))) << "occupied";
    EXPECT_EQ(search.Depth(), 2);
    ASSERT_TRUE(search.Execute(MakeMove(PASS_MOVE, WHITE)));
    // The depth is 3 by now, but the move before the pass was a stone, so one pass is not enough.
    EXPECT_FALSE(search.IsDoublePass());
    ASSERT_TRUE(search.Execute(MakeMove(PASS_MOVE, BLACK)));
    EXPECT_TRUE(search.IsDoublePass());
    EXPECT_EQ(search.SecondLastMove(), MakeMove(PASS_MOVE, WHITE));
}

TEST_F(BoardSearchTest, BestMovesAreRememberedOnlyForTargetsAndBoardPoints)
{
    board->SetupStone(BLACK, Pt(3, 3));
    board->SetToPlay(WHITE);
    // With an empty target list there is nothing to file the move under, so storing has no effect
    // and the lookup finds nothing.
    TargetSearch without(*board, LIFE_SEARCH, nullptr, 0);
    without.StoreBestMove(MakeMove(Pt(4, 3), WHITE));
    EXPECT_EQ(without.LookupBestMove(), static_cast<uint32_t>(NO_MOVE)) << "no targets";

    TargetSearch search(*board, LIFE_SEARCH, nullptr, 0);
    search.targets.Append(Pt(3, 3));
    search.StoreBestMove(MakeMove(PASS_MOVE, WHITE));
    EXPECT_EQ(search.LookupBestMove(), static_cast<uint32_t>(NO_MOVE)) << "a pass is not remembered";
    search.StoreBestMove(MakeMove(Pt(4, 3), WHITE));
    EXPECT_EQ(search.LookupBestMove(), MakeMove(Pt(4, 3), WHITE));

    // Same board, target and colour to play as the search that has just stored a move; the kind
    // alone differs.
    TargetSearch otherKind(*board, CONNECTION_SEARCH, nullptr, 0);
    otherKind.targets.Append(Pt(3, 3));
    EXPECT_EQ(otherKind.LookupBestMove(), static_cast<uint32_t>(NO_MOVE)) << "kept per kind";
}

TEST_F(BoardSearchTest, DisplayShowsWhatItsFlagsAsk)
{
    struct Case
    {
        int flags;
        const char* log;
        bool showing;
    };
    // The territory flag alone does not count as showing the search. With both other flags set,
    // the labels are still cleared once before the drawing and refreshed once after it. In
    // "sequence:3/1" the 3 is the length of the sequence and the 1 the count handed on.
    const Case cases[] = {
        {0, "", false},
        {SHOW_TERRITORY, "", false},
        {SHOW_ROOT_CANDIDATES, "clear letters:2 refresh ", true},
        {SHOW_SEQUENCE, "clear sequence:3/1 refresh ", true},
        {SHOW_ROOT_CANDIDATES | SHOW_SEQUENCE, "clear letters:2 sequence:3/1 refresh ", true},
    };
    CellList moves;
    moves.Append(MakeMove(Pt(2, 2), BLACK));
    moves.Append(MakeMove(Pt(3, 2), BLACK));
    CellList sequence;
    for (int k = 1; k <= 3; ++k)
        sequence.Append(Pt(k, 5));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.flags);
        LoggingDisplay display;
        TargetSearch search(*board, LIFE_SEARCH, &display, c.flags);
        EXPECT_EQ(search.IsShowingSearch(), c.showing);
        search.ShowSortedMoves(moves, sequence, 1);
        EXPECT_EQ(display.log, c.log);
    }
    // Without a display the flags have no effect, and the call below must return without using the
    // null pointer.
    TargetSearch hidden(*board, LIFE_SEARCH, nullptr, SHOW_ROOT_CANDIDATES);
    EXPECT_FALSE(hidden.IsShowingSearch());
    hidden.ShowSortedMoves(moves, sequence, 1);
}

TEST_F(BoardSearchTest, TerritoryAndSearchedMoveGoToTheDisplay)
{
    LoggingDisplay display;
    TargetSearch search(*board, LIFE_SEARCH, &display, SHOW_ROOT_CANDIDATES | SHOW_TERRITORY);
    search.ShowTerritory(TerritorySets());
    EXPECT_EQ(display.log, "territory refresh ");
    display.log.clear();

    search.Reset(false);
    // Reset has put the depth at 1, so this is a root move and gets marked; the next one is played
    // at depth 2.
    search.Execute(MakeMove(Pt(5, 5), BLACK));
    EXPECT_EQ(display.log, "mark:" + std::to_string(Pt(5, 5)) + " refresh ");
    display.log.clear();
    search.Execute(MakeMove(Pt(6, 6), WHITE));
    EXPECT_EQ(display.log, "") << "only moves at the root are marked";
}

TEST_F(BoardSearchTest, FailingDisplayIsReportedAndTheSearchGoesOn)
{
    LoggingDisplay display;
    // The display throws from its very first call on.
    display.fail = true;
    TargetSearch search(*board, LIFE_SEARCH, &display, SHOW_ROOT_CANDIDATES | SHOW_TERRITORY);
    CellList moves;
    moves.Append(MakeMove(Pt(2, 2), BLACK));
    // A display that throws is the display's fault: each call reports it and returns.
    search.ShowSortedMoves(moves, moves, 1);
    search.ShowTerritory(TerritorySets());
    search.Reset(false);
    EXPECT_TRUE(search.Execute(MakeMove(Pt(5, 5), BLACK)));
    EXPECT_EQ(board->GetColour(Pt(5, 5)), BLACK) << "the move is played all the same";
    int reports = 0;
    bool sorted = false;
    while (auto report = TakePendingError())
    {
        ++reports;
        std::string text;
        // Copied character by character to get a std::string for find; the cast loses nothing of
        // the plain ASCII name looked for.
        for (int i = 0; i < report->text.Length(); ++i)
            text += static_cast<char>(report->text[i]);
        // Stays true once found, so the order of the reports does not matter.
        sorted = sorted || text.find("BoardSearch::ShowSortedMoves") != std::string::npos;
    }
    // One report each from ShowSortedMoves, ShowTerritory and the marking of the root move. The
    // first throw ends a drawing, so its remaining display calls add no more reports.
    EXPECT_EQ(reports, 3);
    EXPECT_TRUE(sorted);
}

// ---- the generators' candidate array

TEST(ScoredMoveArrayTest, HoldsThirtyTwoRecordsAndRefusesMore)
{
    ScoredMoveArray array;
    // The moves run from 21 to 52, so record 31, the last one, holds 52.
    for (int k = 0; k < ScoredMoveArray::CAPACITY; ++k)
        ASSERT_NE(array.Add(static_cast<uint32_t>(k + 21), 0.5, 1.0, 0), nullptr);
    EXPECT_TRUE(array.IsFull());
    // A full array answers null and stays unchanged, so callers have to check the result before
    // they use the record.
    EXPECT_EQ(array.Add(99, 1.0, 1.0, 0), nullptr);
    EXPECT_EQ(array.Count(), ScoredMoveArray::CAPACITY);
    EXPECT_EQ(array.end() - array.begin(), ScoredMoveArray::CAPACITY);
    EXPECT_EQ(array[31].move, 52u);
    array.Clear();
    EXPECT_EQ(array.begin(), array.end());
}

TEST(ScoredMoveArrayTest, RecordsRaiseValuesAndCollectFlags)
{
    ScoredMoveArray array;
    ScoredMove* record = array.Add(45, 0.5, 0.8, 2);
    ASSERT_NE(record, nullptr);
    // An equal value is no raise: the answer is true only when the stored value really went up.
    EXPECT_FALSE(record->RaiseValue(0.5));
    EXPECT_FALSE(record->RaiseValue(0.4));
    EXPECT_TRUE(record->RaiseValue(0.7));
    EXPECT_DOUBLE_EQ(record->value, 0.7);
    EXPECT_DOUBLE_EQ(record->factor, 0.8);
    record->AddFlags(4);
    record->AddFlags(2);
    // Flags are joined by bits: 2, 4 and 2 again give 6, where adding them up would give 8.
    EXPECT_EQ(record->flags, 6u);
    EXPECT_EQ(record->word, 0u);
    // An unused record holds NO_MOVE, so it cannot be taken for a real move.
    EXPECT_EQ(ScoredMove().move, static_cast<uint32_t>(NO_MOVE));
}

} // namespace
