// The program's clocks: the process clock, the clock that times a search, the game clock
// that counts down each colour's time and overtime stones, and the time and date texts.
// All times are milliseconds unless said otherwise.
#pragma once

#include <cstdint>
#include <ctime>
#include <pthread.h>
#include <thread>

class Node;
class WideString;

// Milliseconds of the wall clock since the process started.
int GetClockMSec();

// Makes GetClockMSec read source instead of the wall clock, so that tests can move time by
// hand; nullptr puts the wall clock back.
void SetClockSource(int (*source)());

// The clock a search times itself with. Made on the searching thread; may be read on any.
class ThreadClock
{
public:
    // The calling thread's clock.
    ThreadClock();

    // Wall-clock milliseconds of the high-resolution counter; without one, the CPU time of the
    // clock's thread; when that fails (it is not asked again), the process clock.
    uint32_t GetMSec() const;

    std::thread::id GetThreadId() const { return m_threadId; }

private:
    std::thread::id m_threadId;
    pthread_t m_thread;
};

// The properties through which a game clock keeps its state in a game tree: time left in
// milliseconds, overtime stones left, and at the root the stones per period and the period
// time in milliseconds.
enum class ClockProperty
{
    BlackTimeLeft,     // BL
    WhiteTimeLeft,     // WL
    BlackStonesLeft,   // OB
    WhiteStonesLeft,   // OW
    StonesPerPeriod,   // OM
    PeriodTime,        // OP
};

// How a game clock reads and writes the game tree. The game-record layer implements it over
// its nodes and installs it with SetGameClockTree; the clock never owns nodes.
class GameClockTree
{
public:
    virtual ~GameClockTree() = default;
    // The node's parent; nullptr at the root.
    virtual Node* GetParent(Node* node) const = 0;
    // True, with value set, when node holds the property.
    virtual bool GetClockValue(Node* node, ClockProperty property, int& value) const = 0;
    virtual void SetClockValue(Node* node, ClockProperty property, int value) = 0;
    // The nearest node at or above node that holds property, with its value, and whether that
    // node is the root; nullptr when none does. The first walks up with GetParent; a tree
    // that can walk its own nodes more cheaply answers both itself.
    virtual Node* FindAtOrAbove(Node* node, ClockProperty property, int& value, bool& atRoot) const;
    virtual Node* GetRoot(Node* node) const;
    // True when a and b are the same node of the game. A tree that may hand out two objects
    // for one node answers for their identity; by default the objects themselves are compared.
    virtual bool IsSameNode(Node* a, Node* b) const { return a == b; }
};

// Installs the tree access every game clock uses; nullptr removes it. Without one, the
// operations that read or write nodes report a failure and leave the tree alone.
void SetGameClockTree(GameClockTree* tree);

struct TimeLeft
{
    int black;
    int white;
};

// Black's and white's time left as the tree holds them at node: the value at the nearest
// node at or above it that holds the property; -1 (no time information) when only the root
// holds it with value 0, or nothing does.
TimeLeft ReadTimeLeftProps(Node* node);

// The clock of a game being played. Colours are 1 for black and 2 for white. Belongs to the
// GUI thread; workers take copies.
class GameClock
{
public:
    enum State
    {
        Stopped = 0,
        Running = 1,
        Paused = 2,
    };

    GameClock() { Reset(); }

    // Sets the time control; colour 1 to move, stopped, no node, times, stones and start 0.
    void Init(int stonesPerPeriod, int periodTime, int blackMoveAmount, int whiteMoveAmount,
              bool stopAtZero);
    // One stone per period of time: both colours start with that time and one stone.
    void InitTimePerMove(int time);
    // Every field 0, colour 1 to move, stopped.
    void Reset();

    // Copies other into this clock through a copy and a swap.
    void Assign(const GameClock& other);
    void Swap(GameClock& other) noexcept;

    State GetState() const;
    // A running clock becomes paused.
    void Pause();
    // Starts or stops the clock; stopping charges the time since the last start first.
    void SetRunning(bool on);
    // Charges the time since the last start or charge to the colour to move, starting its
    // overtime or pausing the clock when its time runs out. Returns the process clock.
    int ChargeElapsed();
    // Called whenever the current node changes. A jump away from the clock's node (other
    // than to one of its children) pauses a running clock; a clock that is not running
    // takes its state from node.
    void SetPosition(Node* node, int colorToMove);
    // Called after colour played the move of node: resumes a paused clock, or charges the
    // mover and writes the time and stones left into node.
    void AfterMove(Node* node, int color);
    // Takes the whole clock state from the tree at node.
    void ReadFromNode(Node* node);
    // Writes time as colour's time left into node and keeps it; restarts the timing when
    // that colour is to move.
    void SetTimeLeft(Node* node, int color, int time);
    // A running clock counts the colour to move's time from start (a GetClockMSec time), as
    // when the times it holds were read at that moment.
    void CountFrom(int start);

    int GetStonesPerPeriod() const { return m_stonesPerPeriod; }
    int GetPeriodTime() const { return m_periodTime; }
    int GetMoveAmount(int color) const { return m_moveAmount[Index(color)]; }
    // The extra time subtracted from color's time left after each of its moves.
    void SetMoveAmount(int color, int amount) { m_moveAmount[Index(color)] = amount; }
    bool GetStopAtZero() const { return m_stopAtZero; }
    int GetColorToMove() const { return m_colorToMove; }
    Node* GetNode() const { return m_node; }
    // Milliseconds; -1 means no time information.
    int GetTimeLeft(int color) const { return m_timeLeft[Index(color)]; }
    // Overtime stones still to play in the current period; 0 outside overtime.
    int GetStonesLeft(int color) const { return m_stonesLeft[Index(color)]; }

private:
    static int Index(int color) { return color == 2 ? 1 : 0; }

    int m_stonesPerPeriod;
    int m_periodTime;
    int m_moveAmount[2];
    bool m_stopAtZero;
    int m_colorToMove;
    bool m_running;
    bool m_paused;
    Node* m_node;
    int m_timeLeft[2];
    int m_stonesLeft[2];
    int m_start;
};

// seconds as "h:mm:ss", or "m:ss" below an hour: 3909 gives "1:05:09", 309 gives "5:09".
WideString FormatClockTime(int64_t seconds);

// Reads a time written with hours and minutes ("1h 30m", "45M", "1.5 h") into seconds.
// False, seconds unchanged, when the text has no H or M, or the time does not fit an int.
bool ParseTimeText(const WideString& text, int& seconds);

// The local date and time as "2026-03-01@14:05:09", or as "(03/01/26 14:05:09)" in the short
// form; empty when the time cannot be had.
void GetDateTimeText(WideString& out, bool shortForm);
// Today's local date as "2026-03-01".
void GetTodayText(WideString& out);
// Years since 1900 x 365 plus the 0-based day of the year, of today's local date; for
// intervals of days that may be a day off across a year's end.
int GetDayNumber();
