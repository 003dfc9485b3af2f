// Empty-area records: the flood over the area, its two sides of contacts and the distance
// floods from them.
#include "engine/solver/SolverEmptyArea.h"

#include "engine/solver/SolverPlay.h"
#include "engine/solver/SolverRegion.h"

#include <cstdlib>
#include <cstring>

namespace {

// Measures how far the candidates of an open area lie from the two groups of contacts that bound
// it. Build floods orthogonally from a start cell, and the border cells and living attacker stones
// it meets go through NoteSideContact into one of two sides or a waiting list. AreaCellAccepted
// reads m_second, so the flood becomes stricter once a second side exists. SortPassableStones then
// adjusts the sides, and two ring counts, one from each side, are added into the record's
// distances. The floods use the solver's shared visited marks, so each begins with NextSolverMark.
constexpr int kSideCapacity = 250;
constexpr int kDistanceQueue = 160;
// The count gives up when the ring number reaches this value, so the largest distance from one
// side is 14.
constexpr int kLastRing = 15;
// Larger than any ring, yet two of them add up to 200, which still fits the byte that holds the
// sum.
constexpr int kNotReached = 100;

using ContactList = SolverPointList<kSideCapacity>;

class AreaFlood
{
public:
    AreaFlood(int target, int attacker, const SolverPosition& position, const uint8_t* chainStatus,
              const uint8_t* wallCodes, SolverCandidateTable& table, SolverEmptyArea& record)
        : m_other(target), m_passable(attacker), m_position(position), m_chainStatus(chainStatus),
          m_codes(wallCodes), m_table(table), m_record(record)
    {
    }

    bool Build(SolverPoint start);

private:
    int Cell(SolverPoint p) const { return m_position.cells[SolverCellOf(p)]; }
    int Code(SolverPoint p) const { return m_codes[SolverCellOf(p)]; }
    int StatusAt(SolverPoint p) const { return m_chainStatus[m_position.chainOf[SolverCellOf(p)]]; }
    bool IsBorder(SolverPoint p) const { return Cell(p) == kSolverBorder; }
    bool IsLivingPassable(SolverPoint p) const { return Cell(p) == m_passable && StatusAt(p) < kEnclosedChain; }
    bool IsDeadPassable(SolverPoint p) const { return Cell(p) == m_passable && StatusAt(p) >= kEnclosedChain; }
    bool IsCandidate(SolverPoint p) const { return IsOnSolverBoard(p.x, p.y) && m_table.IndexOf(p) != 0; }

    bool AreaCellAccepted(SolverPoint p) const;
    void FloodAreaCell(SolverPoint p, int expanding);
    void PlaceInOrder(SolverPoint p, int expanding);
    void RegisterAreaCandidate(SolverPoint p);
    void NoteSideContact(SolverPoint p);
    bool JoinAreaSide(SolverPoint p, ContactList& side) const;
    static bool SideOffFirstLine(const ContactList& side);
    void SortPassableStones();
    void CountAreaDistances(const ContactList& from, const ContactList& other);

    const int m_other;
    const int m_passable;
    const SolverPosition& m_position;
    const uint8_t* m_chainStatus;
    const uint8_t* m_codes;
    SolverCandidateTable& m_table;
    SolverEmptyArea& m_record;
    // m_second stays empty until a contact fails to join m_first. m_waiting takes contacts that
    // join neither, so it holds something only while both sides are filled.
    ContactList m_first;
    ContactList m_second;
    ContactList m_waiting;
    SolverPointList<kSolverCells> m_exits;
    // Set when a limit is hit. Work may go on after that, but Build then returns false.
    bool m_failed = false;
};

// The first rule that fits decides. Until m_second has a contact, empty cells with a code below 13
// and untouched cells get in freely; afterwards empty cells no longer pass on the low code alone,
// and untouched cells need a target stone nearby or a candidate on them. The distance counts run
// only once a second side exists, so they use the strict form.
bool AreaFlood::AreaCellAccepted(SolverPoint p) const
{
    const int code = Code(p);
    if (code == 13 || code == kWallCode)
        return true;
    if (code < 13 && Cell(p) == kSolverEmpty && m_second.count == 0)
        return true;
    // Asked before the test for living stones, so a living attacker stone beside a cell of code 13
    // or more can be part of the area and a side contact at once.
    if (Cell(p) == m_passable)
        for (int d : {-kSolverWidth, kSolverWidth, -1, 1})
            if (m_codes[SolverCellOf(p) + d] >= 13)
                return true;
    if (code != kWallUntouched || IsLivingPassable(p))
        return false;
    if (m_second.count == 0)
        return true;
    // All eight neighbours count, so a target stone that touches only diagonally is enough.
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if ((dx != 0 || dy != 0) && Cell(MakeSolverPoint(p.x + dx, p.y + dy)) == m_other)
                return true;
    return IsCandidate(p);
}

// Dead stones are expanded first, then wall-side cells, so that the area grows through them
// before it spreads into the open.
void AreaFlood::PlaceInOrder(SolverPoint p, int expanding)
{
    // FloodAreaCell has already raised pointCount, so this is the new free slot, or the final
    // slot, whose cell is lost, when the list is full.
    int last = m_record.pointCount;
    bool dead = IsDeadPassable(p);
    bool wallSide = Code(p) == 13;
    int at = last;
    if (expanding > 0 && expanding < last && (dead || wallSide))
    {
        // Slots up to expanding must stay put, as their turn has come. With expanding 2, last 6
        // and a dead stone only in slot 3, a new dead stone takes slot 4 and the cell that was
        // there moves to slot 6.
        at = expanding + 1;
        while (at < last && (IsDeadPassable(m_record.points[at]) || (wallSide && Code(m_record.points[at]) == 13)))
            ++at;
    }
    if (at != last)
        m_record.points[last] = m_record.points[at];
    m_record.points[at] = p;
}

void AreaFlood::RegisterAreaCandidate(SolverPoint p)
{
    if (!IsCandidate(p))
        return;
    // Written even when the list is full, so a candidate past the fortieth is numbered but gets no
    // distance.
    m_table.records[m_table.IndexOf(p)].regionNumber = m_record.number;
    if (m_record.candidateCount < kEmptyAreaPoints)
        m_record.candidatePoints[++m_record.candidateCount] = p;
}

void AreaFlood::FloodAreaCell(SolverPoint p, int expanding)
{
    const int cell = SolverCellOf(p);
    // A border cell that reads as visited still counts as a contact. Other visited cells are
    // dropped, so none is taken twice.
    if (IsSolverVisited(cell))
    {
        if (IsBorder(p))
            NoteSideContact(p);
        return;
    }
    MarkSolverVisited(cell);
    bool taken = false;
    // Growth stops once both sides have two contacts, but living stones met after that are still
    // noted below.
    if (AreaCellAccepted(p) && !(m_first.count >= 2 && m_second.count >= 2))
    {
        taken = true;
        // Reaching the 40-cell limit spoils the area only while no second side has been found.
        if (m_record.pointCount < kEmptyAreaPoints)
            ++m_record.pointCount;
        else if (m_second.count == 0)
            m_failed = true;
        PlaceInOrder(p, expanding);
        RegisterAreaCandidate(p);
    }
    if (IsLivingPassable(p))
        NoteSideContact(p);
    else if (!taken && Code(p) == kWallUntouched)
    {
        RegisterAreaCandidate(p);
        AppendPoint(m_exits, p);
    }
}

// Tests and stores in one call: on true, p is already in side. A side without contacts takes
// anything, so the order in which callers try the sides decides where a contact lands.
bool AreaFlood::JoinAreaSide(SolverPoint p, ContactList& side) const
{
    bool joins = side.count == 0;
    const bool pStone = Cell(p) == kSolverBlack || Cell(p) == kSolverWhite;
    for (int i = 1; i <= side.count && !joins; ++i)
    {
        SolverPoint q = side[i];
        const bool qStone = Cell(q) == kSolverBlack || Cell(q) == kSolverWhite;
        // Stones of one chain belong together at any distance, so this is asked before the
        // neighbour test.
        if (pStone && qStone && m_position.chainOf[SolverCellOf(p)] == m_position.chainOf[SolverCellOf(q)])
        {
            joins = true;
            break;
        }
        int dx = q.x - p.x;
        int dy = q.y - p.y;
        if (std::abs(dx) > 1 || std::abs(dy) > 1)
            continue;
        if ((pStone && StatusAt(p) == kEnclosedChain) || (qStone && StatusAt(q) == kEnclosedChain))
            continue;
        // Diagonal neighbours do not connect when target stones hold both cells between them: (5,
        // 5) and (6, 6) stay apart if (6, 5) and (5, 6) are target stones.
        if (dx != 0 && dy != 0 && Cell(MakeSolverPoint(p.x + dx, p.y)) == m_other &&
            Cell(MakeSolverPoint(p.x, p.y + dy)) == m_other)
            continue;
        joins = true;
    }
    if (!joins)
        return false;
    // A full side keeps its size, and the newest contact replaces the last one.
    if (side.count < kSideCapacity)
        side[++side.count] = p;
    else
        side[side.count] = p;
    return true;
}

void AreaFlood::NoteSideContact(SolverPoint p)
{
    if (!JoinAreaSide(p, m_first) && !JoinAreaSide(p, m_second))
        AppendPoint(m_waiting, p);
    // The new contact may be the link that a waiting one lacked. A joined entry is overwritten by
    // the last of the list, so i stays where it is to test the entry moved in.
    for (int i = 1; i <= m_waiting.count;)
    {
        if (JoinAreaSide(m_waiting[i], m_first) || JoinAreaSide(m_waiting[i], m_second))
        {
            m_waiting[i] = m_waiting[m_waiting.count--];
            continue;
        }
        ++i;
    }
    if (m_waiting.count == 0)
        return;
    // A third group is waiting here, so contacts of the second side that now connect to the first
    // can move over and make room for it.
    for (int i = 1; i <= m_second.count;)
    {
        if (JoinAreaSide(m_second[i], m_first))
        {
            m_second[i] = m_second[m_second.count--];
            continue;
        }
        ++i;
    }
    // m_waiting is not empty at this point, so a second side, once filled, never becomes empty
    // again.
    if (m_second.count == 0)
    {
        m_second = m_waiting;
        m_waiting.Clear();
    }
}

// An empty side passes. SortPassableStones uses the same bound on the symmetry class to find a
// chain's first-line stone.
bool AreaFlood::SideOffFirstLine(const ContactList& side)
{
    for (int i = 1; i <= side.count; ++i)
        if (SolverSymClass[SolverCellOf(side[i])] < SolverOrbitRowStart[2])
            return false;
    return true;
}

// Attacker stones of the area on the first line beside a side's border contact belong to that
// side.
void AreaFlood::SortPassableStones()
{
    auto borderFirst = [&](const ContactList& side) { return side.count > 0 && IsBorder(side[1]); };
    if (!borderFirst(m_first) && !borderFirst(m_second))
        return;
    uint8_t seen[kSolverCells] = {};
    auto besideBorder = [&](const ContactList& side, SolverPoint m)
    {
        if (!borderFirst(side))
            return false;
        SolverPoint b = side[1];
        return (SolverLineOf(b.x) == 0 && std::abs(b.x - m.x) == 1) ||
               (SolverLineOf(b.y) == 0 && std::abs(b.y - m.y) == 1);
    };
    auto appendAll = [](ContactList& side, const SolverPointList<>& stones)
    {
        for (int i = 1; i <= stones.count; ++i)
        {
            if (side.count < kSideCapacity)
                side[++side.count] = stones[i];
            else
                side[side.count] = stones[i];
        }
    };
    for (int i = 1; i <= m_record.pointCount; ++i)
    {
        SolverPoint p = m_record.points[i];
        if (Cell(p) != m_passable || seen[SolverCellOf(p)])
            continue;
        SolverPointList<> stones;
        // The whole chain goes to the side, even stones outside the area, and seen keeps it from
        // being collected again through another of its stones.
        CollectChainAndCountLiberties(p.x, p.y, m_position, stones);
        SolverPoint firstLine = SolverPass();
        for (int k = 1; k <= stones.count; ++k)
        {
            seen[SolverCellOf(stones[k])] = 1;
            if (IsSolverPass(firstLine) && SolverSymClass[SolverCellOf(stones[k])] < SolverOrbitRowStart[2])
                firstLine = stones[k];
        }
        if (IsSolverPass(firstLine))
            continue;
        if (besideBorder(m_first, firstLine))
            appendAll(m_first, stones);
        else if (besideBorder(m_second, firstLine))
            appendAll(m_second, stones);
    }
    if (m_waiting.count == 0)
        return;
    // A leftover third group may replace the smaller side if that side has no first-line contact.
    // With 2, 5 and 4 contacts in the first, second and waiting lists, the first is replaced. A
    // smaller second side is replaced whatever the size of the waiting list, and sides of equal
    // size are left alone.
    if (m_second.count > m_first.count && m_first.count < m_waiting.count && SideOffFirstLine(m_first))
    {
        m_first = m_waiting;
        m_waiting.Clear();
    }
    else if (m_second.count < m_first.count && SideOffFirstLine(m_second))
    {
        m_second = m_waiting;
        m_waiting.Clear();
    }
}

// Spreads in eight directions and numbers candidates by ring: one next to a contact gets 1, one a
// step further 2. Results are added to distance, so Build has to zero it before the first count.
void AreaFlood::CountAreaDistances(const ContactList& from, const ContactList& other)
{
    uint8_t rings[400] = {};
    for (int i = 1; i <= m_record.candidateCount; ++i)
        rings[m_record.candidatePoints[i].x * 20 + m_record.candidatePoints[i].y] = kNotReached;
    NextSolverMark();
    SolverPointList<kDistanceQueue> queue;
    for (int i = 1; i <= from.count && queue.count < kDistanceQueue; ++i)
    {
        MarkSolverVisited(SolverCellOf(from[i]));
        queue[++queue.count] = from[i];
    }
    // Marking the other side's contacts keeps the flood from entering them.
    for (int i = 1; i <= other.count; ++i)
        MarkSolverVisited(SolverCellOf(other[i]));
    const SolverPoint steps[8] = {{-1, 1}, {0, 1}, {1, 1}, {-1, 0}, {1, 0}, {-1, -1}, {0, -1}, {1, -1}};
    int awaited = m_record.candidateCount;
    int ring = 1;
    int ringEnd = queue.count;
    for (int i = 1; i <= queue.count && awaited > 0; ++i)
    {
        SolverPoint p = queue[i];
        for (SolverPoint d : steps)
        {
            SolverPoint n = MakeSolverPoint(p.x + d.x, p.y + d.y);
            if (!IsOnSolverBoard(n.x, n.y) || IsSolverVisited(SolverCellOf(n)))
                continue;
            // Marked before the test, because acceptance does not change during a count and a
            // refused cell need not be tried again.
            MarkSolverVisited(SolverCellOf(n));
            if (!AreaCellAccepted(n))
                continue;
            if (IsCandidate(n))
            {
                rings[n.x * 20 + n.y] = static_cast<uint8_t>(ring);
                --awaited;
            }
            // A target stone can be numbered but is not passed through.
            if (Cell(n) == m_other)
                continue;
            if (queue.count >= kDistanceQueue)
            {
                m_failed = true;
                // The break leaves only the loop over the steps; zero here ends the outer loop
                // too.
                awaited = 0;
                break;
            }
            queue[++queue.count] = n;
        }
        // The ring number rises only when the last cell of the current ring has been expanded.
        // Clearing closed at the limit makes Build skip the second count.
        if (i == ringEnd && awaited > 0)
        {
            if (++ring >= kLastRing)
            {
                m_record.closed = 0;
                m_failed = true;
                break;
            }
            ringEnd = queue.count;
        }
    }
    for (int i = 1; i <= m_record.candidateCount; ++i)
    {
        SolverPoint c = m_record.candidatePoints[i];
        // Rings 3 and 5 give 8; a candidate at ring 5 from one side and missed from the other gets
        // 105.
        m_record.distance[i] = static_cast<uint8_t>(m_record.distance[i] + rings[c.x * 20 + c.y]);
    }
}

// A false result does not undo the region numbers already written into the table.
bool AreaFlood::Build(SolverPoint start)
{
    m_record.closed = 1;
    m_record.candidateCount = 0;
    m_record.pointCount = 0;
    NextSolverMark();
    FloodAreaCell(start, 0);
    int next = 1;
    for (;;)
    {
        const SolverPoint steps[4] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
        // pointCount grows during this loop and PlaceInOrder inserts only after next, so newly
        // added cells get their turn in the same pass.
        for (; next <= m_record.pointCount; ++next)
            for (SolverPoint d : steps)
                FloodAreaCell(MakeSolverPoint(m_record.points[next].x + d.x, m_record.points[next].y + d.y), next);
        if (m_second.count > 0)
            break;
        if (m_record.pointCount >= kEmptyAreaPoints || m_exits.count == 0)
        {
            m_record.closed = 0;
            return false;
        }
        // No second side yet: the flood goes on through the exits it found.
        for (int i = 1; i <= m_exits.count && m_record.pointCount < kEmptyAreaPoints; ++i)
            m_record.points[++m_record.pointCount] = m_exits[i];
        m_exits.Clear();
    }
    // Has to come after the flood and before the counts, since it can extend or replace the
    // contacts that seed them.
    SortPassableStones();
    for (int i = 1; i <= m_record.candidateCount; ++i)
        m_record.distance[i] = 0;
    CountAreaDistances(m_first, m_second);
    if (m_record.closed)
        CountAreaDistances(m_second, m_first);
    return !m_failed;
}

} // namespace

bool BuildEmptyArea(int targetColour, int attackerColour, SolverPoint start, const SolverPosition& position,
                    const uint8_t chainStatus[kSolverChainSlots], const uint8_t wallCodes[kSolverCells],
                    SolverCandidateTable& table, SolverEmptyArea& record)
{
    // The flood object with its contact lists lives on the heap for this call only; the results
    // stay in record and table.
    auto flood = std::make_unique<AreaFlood>(targetColour, attackerColour, position, chainStatus, wallCodes, table,
                                             record);
    return flood->Build(start);
}
