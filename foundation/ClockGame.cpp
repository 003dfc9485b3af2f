// GameClock: counting down each colour's time and overtime stones, kept in the game tree.
#include "foundation/Clock.h"

#include "foundation/Failure.h"

#include <utility>

namespace {

// Held but not owned: installing another tree only replaces the pointer, so a tree must stay alive
// until it is replaced or removed.
GameClockTree* g_tree = nullptr;

// The installed tree access; a missing one is a wiring fault of the program, reported under
// the name of the step that needed it.
GameClockTree* Tree(const char* step)
{
    // The failure is reported and the null still returned, so each caller has to test the result
    // before using it.
    MIVOREL_REPORT_FAILURE(g_tree != nullptr, step);
    return g_tree;
}

bool IsColor(int color, const char* step)
{
    MIVOREL_REPORT_FAILURE(color == 1 || color == 2, step);
    return color == 1 || color == 2;
}

ClockProperty TimeLeftProperty(int color)
{
    return color == 2 ? ClockProperty::WhiteTimeLeft : ClockProperty::BlackTimeLeft;
}

ClockProperty StonesLeftProperty(int color)
{
    return color == 2 ? ClockProperty::WhiteStonesLeft : ClockProperty::BlackStonesLeft;
}

int ReadTimeLeft(const GameClockTree& tree, Node* node, int color)
{
    int value = 0;
    bool atRoot = false;
    Node* holder = tree.FindAtOrAbove(node, TimeLeftProperty(color), value, atRoot);
    // A 0 at the root is what a record without time control holds.
    if (!holder || (value == 0 && atRoot))
        return -1;
    return value;
}

void WriteValue(Node* node, ClockProperty property, int value, const char* step)
{
    GameClockTree* tree = Tree(step);
    // A missing tree is reported by Tree, while a null node is skipped silently.
    if (tree && node)
        tree->SetClockValue(node, property, value);
}

// -1 stands for "no time information", so a time that counts down must step over it.
void Subtract(int& timeLeft, int amount)
{
    // With 500 left, charging 501 would give -1 and switch the colour's timing off; it becomes -2
    // instead. Callers test for -1 first, since a colour without time information must not be
    // counted down.
    timeLeft -= amount;
    if (timeLeft == -1)
        timeLeft = -2;
}

}  // namespace

void SetGameClockTree(GameClockTree* tree)
{
    g_tree = tree;
}

Node* GameClockTree::FindAtOrAbove(Node* node, ClockProperty property, int& value, bool& atRoot) const
{
    // The starting node itself is asked first, and a null node gives nullptr at once. atRoot is
    // written only when a holder is found.
    for (; node; node = GetParent(node))
        if (GetClockValue(node, property, value))
        {
            atRoot = GetParent(node) == nullptr;
            return node;
        }
    return nullptr;
}

Node* GameClockTree::GetRoot(Node* node) const
{
    while (Node* parent = GetParent(node))
        node = parent;
    return node;
}

TimeLeft ReadTimeLeftProps(Node* node)
{
    GameClockTree* tree = Tree("ReadTimeLeftProps");
    if (!tree || !node)
        return {-1, -1};
    return {ReadTimeLeft(*tree, node, 1), ReadTimeLeft(*tree, node, 2)};
}

void GameClock::Init(int stonesPerPeriod, int periodTime, int blackMoveAmount,
                     int whiteMoveAmount, bool stopAtZero)
{
    Reset();
    m_stonesPerPeriod = stonesPerPeriod;
    m_periodTime = periodTime;
    m_moveAmount[0] = blackMoveAmount;
    m_moveAmount[1] = whiteMoveAmount;
    m_stopAtZero = stopAtZero;
}

void GameClock::InitTimePerMove(int time)
{
    // Init resets the times and stones, so they have to be set after it. With one stone per
    // period, AfterMove uses up the stone on each move and refills both the stone and the time.
    Init(1, time, 0, 0, false);
    m_timeLeft[0] = m_timeLeft[1] = time;
    m_stonesLeft[0] = m_stonesLeft[1] = 1;
}

void GameClock::Reset()
{
    m_stonesPerPeriod = 0;
    m_periodTime = 0;
    m_moveAmount[0] = m_moveAmount[1] = 0;
    m_stopAtZero = false;
    m_colorToMove = 1;
    m_running = false;
    m_paused = false;
    m_node = nullptr;
    m_timeLeft[0] = m_timeLeft[1] = 0;
    m_stonesLeft[0] = m_stonesLeft[1] = 0;
    m_start = 0;
}

void GameClock::Assign(const GameClock& other)
{
    GameClock copy(other);
    Swap(copy);
}

void GameClock::Swap(GameClock& other) noexcept
{
    using std::swap;
    swap(m_stonesPerPeriod, other.m_stonesPerPeriod);
    swap(m_periodTime, other.m_periodTime);
    swap(m_moveAmount, other.m_moveAmount);
    swap(m_stopAtZero, other.m_stopAtZero);
    swap(m_colorToMove, other.m_colorToMove);
    swap(m_running, other.m_running);
    swap(m_paused, other.m_paused);
    swap(m_node, other.m_node);
    swap(m_timeLeft, other.m_timeLeft);
    swap(m_stonesLeft, other.m_stonesLeft);
    swap(m_start, other.m_start);
}

GameClock::State GameClock::GetState() const
{
    if (m_paused)
        return Paused;
    return m_running ? Running : Stopped;
}

void GameClock::Pause()
{
    if (!m_running)
        return;
    m_running = false;
    m_paused = true;
}

void GameClock::SetRunning(bool on)
{
    // A paused clock has m_running false, so without the m_paused test a request to stop it would
    // return here and leave it paused.
    if (!m_paused && m_running == on)
        return;
    if (on)
    {
        m_running = true;
        m_start = GetClockMSec();
        m_paused = false;
        return;
    }
    // Charge while m_running is still true, or the elapsed time would not be subtracted. The
    // charge may itself pause the clock, so both flags are cleared afterwards.
    ChargeElapsed();
    m_running = false;
    m_paused = false;
}

int GameClock::ChargeElapsed()
{
    const int now = GetClockMSec();
    const int mover = Index(m_colorToMove);
    int& timeLeft = m_timeLeft[mover];
    // A colour without time information has nothing to run out of.
    if (timeLeft != -1)
    {
        // A start that lies ahead of now charges nothing.
        if (m_running && now > m_start)
            Subtract(timeLeft, now - m_start);
        // Exactly 0 still counts as time left. With 1000 left and 1500 elapsed the time is -500;
        // if no stones are left and the control is 5 stones in 30000, the colour gets 30000 and 5
        // stones, and the 500 overrun is dropped. A colour already in overtime gets no second
        // period here: it pauses or runs on below zero.
        if (timeLeft < 0)
        {
            if (m_stonesPerPeriod > 0 && m_stonesLeft[mover] <= 0)
            {
                timeLeft = m_periodTime;
                m_stonesLeft[mover] = m_stonesPerPeriod;
                m_start = now;
                return now;
            }
            if (m_stopAtZero)
                Pause();
        }
    }
    m_start = now;
    return now;
}

void GameClock::SetPosition(Node* node, int colorToMove)
{
    if (m_running && node != m_node)
    {
        // Going anywhere but one move on from the clock's node pauses the clock.
        GameClockTree* tree = Tree("GameClock::SetPosition");
        if (!node || !tree || (!tree->IsSameNode(node, m_node) && !tree->IsSameNode(tree->GetParent(node), m_node)))
            Pause();
    }
    // While the clock runs on, m_node stays at the old node until AfterMove moves it. After a
    // pause the time since the last charge is dropped, because the state is read from the new
    // node.
    m_colorToMove = colorToMove;
    if (!m_running)
        ReadFromNode(node);
}

void GameClock::AfterMove(Node* node, int color)
{
    m_node = node;
    if (m_paused)
    {
        // Timing restarts here, so neither the pause nor this move is charged, and nothing is
        // written to node.
        m_start = GetClockMSec();
        m_running = true;
        m_paused = false;
        return;
    }
    if (!m_running || !IsColor(color, "GameClock::AfterMove"))
        return;
    // This charges m_colorToMove, not color, so AfterMove has to come before SetPosition names the
    // next player.
    ChargeElapsed();
    const int c = Index(color);
    if (m_stonesPerPeriod >= 1 && m_stonesLeft[c] >= 1)
    {
        // If the charge has just started overtime, this move already uses its first stone: 5
        // becomes 4. The last stone of a period brings a full set and a fresh period time.
        if (--m_stonesLeft[c] == 0)
        {
            m_stonesLeft[c] = m_stonesPerPeriod;
            m_timeLeft[c] = m_periodTime;
        }
        WriteValue(node, StonesLeftProperty(color), m_stonesLeft[c], "GameClock::AfterMove");
    }
    if (m_timeLeft[c] != -1)
    {
        Subtract(m_timeLeft[c], m_moveAmount[c]);
        WriteValue(node, TimeLeftProperty(color), m_timeLeft[c], "GameClock::AfterMove");
    }
}

void GameClock::ReadFromNode(Node* node)
{
    m_node = node;
    GameClockTree* tree = Tree("GameClock::ReadFromNode");
    m_stonesPerPeriod = 0;
    m_periodTime = 0;
    // Cleared before the early return, so a null node or missing tree leaves no time information.
    // Move amounts and m_stopAtZero are kept, as the tree has no property for them.
    m_timeLeft[0] = m_timeLeft[1] = -1;
    m_stonesLeft[0] = m_stonesLeft[1] = 0;
    if (!tree || !node)
        return;
    Node* root = tree->GetRoot(node);
    tree->GetClockValue(root, ClockProperty::StonesPerPeriod, m_stonesPerPeriod);
    tree->GetClockValue(root, ClockProperty::PeriodTime, m_periodTime);
    for (int color = 1; color <= 2; ++color)
    {
        m_timeLeft[Index(color)] = ReadTimeLeft(*tree, node, color);
        int stones = 0;
        bool atRoot = false;
        tree->FindAtOrAbove(node, StonesLeftProperty(color), stones, atRoot);
        m_stonesLeft[Index(color)] = stones;
    }
}

void GameClock::SetTimeLeft(Node* node, int color, int time)
{
    if (!IsColor(color, "GameClock::SetTimeLeft"))
        return;
    m_timeLeft[Index(color)] = time;
    WriteValue(node, TimeLeftProperty(color), time, "GameClock::SetTimeLeft");
    // Otherwise the next charge would take time that passed before the new value was set.
    if (color == m_colorToMove)
        m_start = GetClockMSec();
}

void GameClock::CountFrom(int start)
{
    // A clock that is not running gets its start when SetRunning or AfterMove sets it going.
    if (m_running)
        m_start = start;
}
