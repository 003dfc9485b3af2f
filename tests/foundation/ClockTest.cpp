/*
 * Tests a game clock that charges thinking time to the side to move and stores what is left in a
 * game tree, along with the process and thread clocks, time formatting and parsing, and date
 * texts. In the fixture, FakeNow returns g_now, which tests advance by hand, and FakeTree supplies
 * the nodes and their clock values. Play drives one move through AfterMove and then SetPosition,
 * after which a test compares the clock's own figures with those written to the new node. Game
 * clock times are in milliseconds, while formatting and parsing work in seconds.
 */
#include "foundation/Clock.h"

#include "foundation/Failure.h"
#include "foundation/WideString.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <map>
#include <regex>
#include <string>
#include <thread>
#include <utility>

namespace {

// A game tree reduced to what the clock sees: parent links and clock properties. Nodes are
// opaque handles that are never dereferenced.
class FakeTree : public GameClockTree
{
public:
    Node* Add(Node* parent)
    {
        // Handles are made from the node count: the first node is 0x100, the second 0x200. The + 1
        // keeps the first handle from being null, which GetParent uses to mean "no parent", and
        // since no node is ever removed, no handle repeats.
        Node* node = reinterpret_cast<Node*>(static_cast<uintptr_t>(0x100 * (m_parents.size() + 1)));
        m_parents[node] = parent;
        return node;
    }
    // The root yields nullptr, which ends an upward walk. A node that did not come from Add makes
    // at() throw, so a stray handle fails the test instead of passing for a root.
    Node* GetParent(Node* node) const override { return m_parents.at(node); }
    // Returns false and leaves value untouched when the node itself lacks the property. It does
    // not look at the parents, so inheriting a value from further up is left to the code under
    // test.
    bool GetClockValue(Node* node, ClockProperty property, int& value) const override
    {
        auto it = m_values.find({node, property});
        if (it == m_values.end())
            return false;
        value = it->second;
        return true;
    }
    void SetClockValue(Node* node, ClockProperty property, int value) override
    {
        m_values[{node, property}] = value;
    }
    // The value a node holds, or "absent".
    std::string Value(Node* node, ClockProperty property) const
    {
        // May stay uninitialized, because it is read only after GetClockValue has returned true
        // and set it.
        int value;
        return GetClockValue(node, property, value) ? std::to_string(value) : "absent";
    }

private:
    std::map<Node*, Node*> m_parents;
    std::map<std::pair<Node*, ClockProperty>, int> m_values;
};

// The fake time in milliseconds. It is a global because FakeNow takes no arguments, and SetUp puts
// it back to 1000 so that no test depends on where another left it.
int g_now = 0;
int FakeNow()
{
    return g_now;
}

constexpr int Black = 1;
constexpr int White = 2;

class GameClockTest : public testing::Test
{
protected:
    void SetUp() override
    {
        g_now = 1000;
        SetClockSource(FakeNow);
        SetGameClockTree(&tree);
        root = tree.Add(nullptr);
        current = root;
    }
    // Both hooks are process-wide, while tree is a member of the fixture. Leaving it installed
    // would keep a pointer to a destroyed object.
    void TearDown() override
    {
        SetClockSource(nullptr);
        SetGameClockTree(nullptr);
    }

    // color plays a move after thinking for elapsed ms; the new node becomes current.
    Node* Play(int color, int elapsed)
    {
        Node* node = tree.Add(current);
        g_now += elapsed;
        // The time has to advance before this call, so that the elapsed span is charged to the
        // player who has just moved. The position changes only afterwards, handing the turn to the
        // opponent: 3 - color turns 1 into 2 and 2 into 1.
        clock.AfterMove(node, color);
        clock.SetPosition(node, 3 - color);
        current = node;
        return node;
    }

    FakeTree tree;
    Node* root = nullptr;
    Node* current = nullptr;
    GameClock clock;
};

}  // namespace

// Follows one colour from main time through a full overtime period and into the next, while the
// other colour stays in main time throughout.
TEST_F(GameClockTest, MainTimeRunsOutIntoOvertimePeriods)
{
    tree.SetClockValue(root, ClockProperty::StonesPerPeriod, 5);
    tree.SetClockValue(root, ClockProperty::PeriodTime, 60000);
    tree.SetClockValue(root, ClockProperty::BlackTimeLeft, 300000);
    tree.SetClockValue(root, ClockProperty::WhiteTimeLeft, 300000);
    clock.SetPosition(root, Black);
    EXPECT_EQ(clock.GetStonesPerPeriod(), 5);
    EXPECT_EQ(clock.GetPeriodTime(), 60000);
    EXPECT_EQ(clock.GetTimeLeft(Black), 300000);
    clock.SetRunning(true);

    // Black's time runs out during this move: overtime starts, and the move is its first stone.
    Node* node = Play(Black, 301000);
    EXPECT_EQ(tree.Value(node, ClockProperty::BlackStonesLeft), "4");
    EXPECT_EQ(tree.Value(node, ClockProperty::BlackTimeLeft), "60000");
    EXPECT_EQ(clock.GetState(), GameClock::Running);

    // Each row gives black's thinking time and the values expected on the new node. Time adds up
    // within a period: 60000 - 10000 - 10000 - 5000 leaves 35000 with one stone to go. The next
    // move completes the period, so its 5000 ms vanish and both values return to full.
    const struct
    {
        int elapsed;
        const char* stonesLeft;
        const char* timeLeft;
    } blackMoves[] = {
        {10000, "3", "50000"},
        {10000, "2", "40000"},
        {5000, "1", "35000"},
        {5000, "5", "60000"},  // the fifth stone starts a new period
        {20000, "4", "40000"},
    };
    for (const auto& move : blackMoves)
    {
        // White's second per move must not touch black's period. White stays in main time, so no
        // stone count is written for it, and five such moves leave 295000.
        Node* whiteNode = Play(White, 1000);
        EXPECT_EQ(tree.Value(whiteNode, ClockProperty::WhiteStonesLeft), "absent");
        node = Play(Black, move.elapsed);
        EXPECT_EQ(tree.Value(node, ClockProperty::BlackStonesLeft), move.stonesLeft);
        EXPECT_EQ(tree.Value(node, ClockProperty::BlackTimeLeft), move.timeLeft);
    }
    EXPECT_EQ(clock.GetTimeLeft(White), 300000 - 5 * 1000);
    EXPECT_EQ(clock.GetStonesLeft(White), 0);
}

TEST_F(GameClockTest, RunningOutWithoutOvertimePausesOnlyWithStopAtZero)
{
    for (bool stopAtZero : {true, false})
    {
        // Sets the clock up anew on each pass, since the pass before leaves it below zero. Zero
        // for both overtime settings means there is no period to fall back on once the time is
        // used up.
        clock.Init(0, 0, 0, 0, stopAtZero);
        clock.SetTimeLeft(root, Black, 1000);
        clock.SetRunning(true);
        g_now += 1500;
        clock.ChargeElapsed();
        // The overrun is kept as a negative value, 1000 - 1500 = -500, whether or not the clock
        // stops. With stopAtZero false the next 1000 ms are charged as well, giving -1500.
        EXPECT_EQ(clock.GetTimeLeft(Black), -500) << stopAtZero;
        EXPECT_EQ(clock.GetState(), stopAtZero ? GameClock::Paused : GameClock::Running)
            << stopAtZero;
        // A paused clock charges nothing more.
        g_now += 1000;
        clock.ChargeElapsed();
        EXPECT_EQ(clock.GetTimeLeft(Black), stopAtZero ? -500 : -1500);
    }
}

TEST_F(GameClockTest, JumpAwayPausesAndNextMoveOnlyResumes)
{
    tree.SetClockValue(root, ClockProperty::BlackTimeLeft, 600000);
    tree.SetClockValue(root, ClockProperty::WhiteTimeLeft, 600000);
    clock.SetPosition(root, Black);
    clock.SetRunning(true);
    Node* first = Play(Black, 2000);
    Play(White, 3000);
    EXPECT_EQ(clock.GetState(), GameClock::Running);

    // Back to the first move: neither the clock's node nor a child of it.
    clock.SetPosition(first, White);
    EXPECT_EQ(clock.GetState(), GameClock::Paused);
    EXPECT_EQ(clock.GetTimeLeft(White), 600000);  // as the tree holds it at that node
    EXPECT_EQ(clock.GetTimeLeft(Black), 598000);

    // SetPosition moves only the clock. Without this line Play would hang the new node under
    // white's earlier move rather than start a branch here.
    current = first;
    g_now += 50000;  // not charged: the clock is paused
    // A move made on a paused clock starts it again but is not charged itself: neither the 50000
    // ms nor white's own 1000 is recorded. Charging begins with the next move, 598000 - 4000 =
    // 594000.
    Node* branch = Play(White, 1000);
    EXPECT_EQ(clock.GetState(), GameClock::Running);
    EXPECT_EQ(tree.Value(branch, ClockProperty::WhiteTimeLeft), "absent");
    Node* next = Play(Black, 4000);
    EXPECT_EQ(tree.Value(next, ClockProperty::BlackTimeLeft), "594000");
}

TEST_F(GameClockTest, StepToChildKeepsRunning)
{
    clock.Init(0, 0, 0, 0, false);
    clock.SetTimeLeft(root, Black, 10000);
    clock.SetPosition(root, Black);
    clock.SetRunning(true);
    // The two steps below mean "same node" and "child" only if the clock really stands on root, so
    // the test gives up here otherwise.
    ASSERT_EQ(clock.GetNode(), root);
    clock.SetPosition(root, White);  // the clock's own node
    EXPECT_EQ(clock.GetState(), GameClock::Running);
    clock.SetPosition(tree.Add(root), Black);  // a child of it: a move is being added
    EXPECT_EQ(clock.GetState(), GameClock::Running);
}

TEST_F(GameClockTest, ColourWithoutTimeInformationNeverRunsOut)
{
    // No BL anywhere: black has no time limit even though overtime is set up.
    tree.SetClockValue(root, ClockProperty::StonesPerPeriod, 5);
    tree.SetClockValue(root, ClockProperty::PeriodTime, 60000);
    clock.SetPosition(root, Black);
    // -1 stands for "no time limit" and must be told apart from a real 0. After the 5000 ms move
    // it is still exactly -1, so nothing was subtracted from it, and nothing is written to the
    // node.
    ASSERT_EQ(clock.GetTimeLeft(Black), -1);
    clock.SetRunning(true);
    Node* node = Play(Black, 5000);
    EXPECT_EQ(clock.GetState(), GameClock::Running);
    EXPECT_EQ(clock.GetTimeLeft(Black), -1);
    EXPECT_EQ(clock.GetStonesLeft(Black), 0);
    EXPECT_EQ(tree.Value(node, ClockProperty::BlackTimeLeft), "absent");
    EXPECT_EQ(tree.Value(node, ClockProperty::BlackStonesLeft), "absent");
}

TEST_F(GameClockTest, StartStopAndSetTimeLeftCharge)
{
    clock.Init(0, 0, 0, 0, false);
    clock.SetTimeLeft(root, Black, 10000);
    EXPECT_EQ(tree.Value(root, ClockProperty::BlackTimeLeft), "10000");
    clock.SetRunning(true);
    g_now += 3000;
    // Stopping first charges the span that is still open, 10000 - 3000 = 7000. The 3000 ms that
    // pass afterwards belong to no running span, so stopping again changes nothing.
    clock.SetRunning(false);
    EXPECT_EQ(clock.GetState(), GameClock::Stopped);
    EXPECT_EQ(clock.GetTimeLeft(Black), 7000);
    g_now += 3000;
    clock.SetRunning(false);  // already stopped: nothing charged
    EXPECT_EQ(clock.GetTimeLeft(Black), 7000);

    clock.SetRunning(true);
    g_now += 5000;
    // The 5000 ms already running are dropped, not taken from the new value: only the 1000 ms
    // after this call count, which gives 19000.
    clock.SetTimeLeft(root, Black, 20000);  // restarts black's timing
    g_now += 1000;
    clock.ChargeElapsed();
    EXPECT_EQ(clock.GetTimeLeft(Black), 19000);
    clock.SetTimeLeft(root, White, 8000);  // white is not to move: black's timing goes on
    g_now += 1000;
    clock.ChargeElapsed();
    EXPECT_EQ(clock.GetTimeLeft(Black), 18000);
    EXPECT_EQ(clock.GetTimeLeft(White), 8000);
}

TEST_F(GameClockTest, ReadTimeLeftTakesNearestValueAndRootZeroAsNone)
{
    Node* a = tree.Add(root);
    Node* b = tree.Add(a);
    // The search goes from the node up through its parents, separately for each colour. Further
    // down, black is found on b itself, while white comes from the root two levels up.
    EXPECT_EQ(ReadTimeLeftProps(b).black, -1);  // no BL anywhere

    tree.SetClockValue(root, ClockProperty::BlackTimeLeft, 0);
    EXPECT_EQ(ReadTimeLeftProps(b).black, -1);  // only the root's 0
    tree.SetClockValue(a, ClockProperty::BlackTimeLeft, 0);
    EXPECT_EQ(ReadTimeLeftProps(b).black, 0);   // an inner 0 is a real value
    tree.SetClockValue(root, ClockProperty::WhiteTimeLeft, 90000);
    tree.SetClockValue(b, ClockProperty::BlackTimeLeft, 4000);
    const TimeLeft left = ReadTimeLeftProps(b);
    EXPECT_EQ(left.black, 4000);
    EXPECT_EQ(left.white, 90000);
    // Values on a and b play no part here, since the search never goes down. Only the root's own 0
    // is found, and that counts as no value.
    EXPECT_EQ(ReadTimeLeftProps(root).black, -1);
}

TEST_F(GameClockTest, ReadFromNodeTakesStonesFromNearestNode)
{
    tree.SetClockValue(root, ClockProperty::StonesPerPeriod, 25);
    tree.SetClockValue(root, ClockProperty::PeriodTime, 600000);
    Node* a = tree.Add(root);
    tree.SetClockValue(a, ClockProperty::WhiteStonesLeft, 12);
    Node* b = tree.Add(a);
    clock.ReadFromNode(b);
    EXPECT_EQ(clock.GetNode(), b);
    EXPECT_EQ(clock.GetStonesPerPeriod(), 25);
    EXPECT_EQ(clock.GetPeriodTime(), 600000);
    EXPECT_EQ(clock.GetStonesLeft(White), 12);
    EXPECT_EQ(clock.GetStonesLeft(Black), 0);
}

TEST_F(GameClockTest, MissingTreeAccessIsReportedNotFollowed)
{
    SetGameClockTree(nullptr);
    // Empties the queue of earlier errors, so that the report taken below can only come from
    // ReadFromNode.
    while (TakePendingError())
    {
    }
    clock.ReadFromNode(root);
    EXPECT_EQ(clock.GetTimeLeft(Black), -1);
    const auto report = TakePendingError();
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(report->level, PendingError::Failure);
}

// Runs without the fixture, so no tree is installed; these calls work on the clock's own fields
// alone. Time per move is expressed as overtime with one stone per period, which is why both
// colours begin with 30000 ms and one stone left.
TEST(GameClock, InitialStatesCopyAndSwap)
{
    GameClock perMove;
    perMove.InitTimePerMove(30000);
    EXPECT_EQ(perMove.GetStonesPerPeriod(), 1);
    EXPECT_EQ(perMove.GetPeriodTime(), 30000);
    EXPECT_EQ(perMove.GetTimeLeft(Black), 30000);
    EXPECT_EQ(perMove.GetTimeLeft(White), 30000);
    EXPECT_EQ(perMove.GetStonesLeft(White), 1);
    EXPECT_EQ(perMove.GetColorToMove(), Black);
    EXPECT_EQ(perMove.GetState(), GameClock::Stopped);

    GameClock other;
    other.Init(5, 60000, 100, 200, true);
    EXPECT_EQ(other.GetMoveAmount(White), 200);
    EXPECT_TRUE(other.GetStopAtZero());
    EXPECT_EQ(other.GetTimeLeft(Black), 0);

    GameClock copy;
    copy.Assign(other);
    EXPECT_EQ(copy.GetMoveAmount(Black), 100);
    // The contents change places: copy now has the 30000 ms period and perMove the 60000 that came
    // from other. Reset then clears the swapped-in values.
    copy.Swap(perMove);
    EXPECT_EQ(copy.GetPeriodTime(), 30000);
    EXPECT_EQ(perMove.GetPeriodTime(), 60000);
    copy.Reset();
    EXPECT_EQ(copy.GetPeriodTime(), 0);
    EXPECT_EQ(copy.GetStonesLeft(Black), 0);
    EXPECT_EQ(copy.GetColorToMove(), Black);
}

TEST(Clock, FormatClockTime)
{
    // Hours appear only from 3600 on, so 3599 is still "59:59". The leading field is not padded
    // but the later ones are, and the last row exceeds the range of a 32-bit int, which is why
    // seconds is int64_t.
    const struct
    {
        int64_t seconds;
        const char16_t* text;
    } cases[] = {
        {3909, u"1:05:09"}, {309, u"5:09"},     {59, u"0:59"},         {3600, u"1:00:00"},
        {0, u"0:00"},       {65, u"1:05"},      {36061, u"10:01:01"},  {3599, u"59:59"},
        {int64_t{1000000} * 3600 + 61, u"1000000:01:01"},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(FormatClockTime(c.seconds) == c.text) << c.seconds;
}

TEST(Clock, ParseTimeText)
{
    // A number needs a unit, so "90" fails, yet after hours a bare number counts as minutes:
    // "1H30" is 3600 + 1800 = 5400. The last row gives 2147482800, just below the int limit of
    // 2147483647, while 999999999h would overflow and is refused.
    const struct
    {
        const char16_t* text;
        bool ok;
        int seconds;
    } cases[] = {
        {u"1h 30m", true, 5400},   {u"45M", true, 2700},     {u"90", false, 0},
        {u"", false, 0},           {u"1.5h", true, 5400},    {u"2 hours", true, 7200},
        {u"1H30", true, 5400},     {u"0.5 m", true, 30},     {u".5h", true, 1800},
        {u"m", true, 0},           {u"10 sec", false, 0},    {u"abc", false, 0},
        {u"999999999h", false, 0}, {u"596523h", true, 596523 * 3600},
    };
    for (const auto& c : cases)
    {
        // -7 is a value no case expects, so it shows that a failed parse leaves the output as it
        // was.
        int seconds = -7;
        EXPECT_EQ(ParseTimeText(WideString(c.text), seconds), c.ok) << WideString(c.text);
        EXPECT_EQ(seconds, c.ok ? c.seconds : -7) << WideString(c.text);
    }
}

TEST(Clock, DateTexts)
{
    const std::time_t before = std::time(nullptr);
    WideString today;
    GetTodayText(today);
    WideString longForm;
    GetDateTimeText(longForm, false);
    WideString shortForm;
    GetDateTimeText(shortForm, true);
    const int day = GetDayNumber();
    std::tm local;
    localtime_r(&before, &local);

    auto narrow = [](const WideString& text) {
        std::string s;
        for (int i = 0; i < text.Length(); ++i)
            s += static_cast<char>(text[i]);
        return s;
    };
    EXPECT_TRUE(std::regex_match(narrow(today), std::regex(R"(\d{4}-\d\d-\d\d)")));
    EXPECT_TRUE(std::regex_match(narrow(longForm),
                                 std::regex(R"(\d{4}-\d\d-\d\d@\d\d:\d\d:\d\d)")));
    EXPECT_TRUE(std::regex_match(narrow(shortForm),
                                 std::regex(R"(\(\d\d/\d\d/\d\d \d\d:\d\d:\d\d\))")));
    // Allow for midnight passing between the readings.
    const int expected = local.tm_year * 365 + local.tm_yday;
    EXPECT_TRUE(day == expected || day == expected + 1) << day;
}

TEST(Clock, ProcessClockFollowsTheInstalledSource)
{
    SetClockSource(FakeNow);
    g_now = 123456;
    EXPECT_EQ(GetClockMSec(), 123456);
    // A null source brings back the built-in clock, which must then advance by itself. Only a
    // lower bound is checked, because a sleep may last longer than asked.
    SetClockSource(nullptr);
    const int a = GetClockMSec();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_GE(GetClockMSec() - a, 20);
}

TEST(Clock, ThreadClockCountsWallMilliseconds)
{
    ThreadClock clock;
    EXPECT_EQ(clock.GetThreadId(), std::this_thread::get_id());
    const uint32_t a = clock.GetMSec();
    // The readings are unsigned, so the difference below stays correct even if the counter wraps
    // around between them.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Sleeping uses no CPU, so this holds only for a wall clock.
    EXPECT_GE(clock.GetMSec() - a, 20u);

    std::thread::id otherId;
    // join() makes the other thread's write to otherId visible before it is read here. The ids
    // must differ because this thread is still alive, so its id cannot have been reused.
    std::thread([&] { otherId = ThreadClock().GetThreadId(); }).join();
    EXPECT_NE(otherId, std::this_thread::get_id());
}
