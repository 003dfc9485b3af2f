// The lean replay board.
#include "board/BitBoard.h"

#include <cstring>

// Replays moves on a board whose blocks are rings of stones linked through m_nextStone, with the
// pseudo-liberty total kept at the block's leader. Play tests the ko, lets AddStone place and
// merge, then has Capture lift enemy blocks whose total fell to zero. RemoveStones instead
// rebuilds the blocks it cuts. The colour array, point sets, neighbour masks and stone counts
// describe the same stones and must change together. In the colour array 0 is off the board, 4 is
// empty, and 1 and 2 are stones.
BitBoard::BitBoard(int n) : BaseBoard(n)
{
    GoBoardConst::Ensure(n);
    m_lineInfo = GoBoardConst::Get(n).pointInfo;
    std::memset(m_colour, 0, sizeof(m_colour));
    std::memset(m_nextStone, 0, sizeof(m_nextStone));
    std::memset(m_leader, 0, sizeof(m_leader));
    std::memset(m_pseudoLiberties, 0, sizeof(m_pseudoLiberties));
    for (const uint16_t* p = GoBoardConst::Get(n).onBoardPoints; *p; ++p)
        m_colour[*p] = 4;
}

void BitBoard::Reset(int n)
{
    if (n != m_size)
    {
        m_size = n;
        GoBoardConst::Ensure(n);
        m_lineInfo = GoBoardConst::Get(n).pointInfo;
        m_masks.Resize(n);
    }
    m_black.Clear();
    m_white.Clear();
    m_masks.Reset();
    // Leaders, rings and liberty totals may stay stale: they are read through occupied points, and
    // AddStone writes all three for a new stone.
    std::memset(m_colour, 0, sizeof(m_colour));
    for (const uint16_t* p = GoBoardConst::Get(n).onBoardPoints; *p; ++p)
        m_colour[*p] = 4;
    // A ko belongs to the position that made it: left standing, it would refuse the next game's
    // first move on that point when a search replays game after game on one board.
    m_koPoint = 0;
    m_lastMove = NO_MOVE;
    m_previousMove = NO_MOVE;
    m_stoneCount[1] = m_stoneCount[2] = 0;
}

bool BitBoard::AddStone(int p, int c)
{
    // The range test comes first because it guards the array index; off-board points inside the
    // range hold 0 and fail the test for 4.
    if (p < 1 || p > MAX_POINT || m_colour[p] != 4 || (c != 1 && c != 2))
        return false;
    // Neighbours come from the masks, which know only on-board points.
    for (NibbleIterator it(p, m_masks.DirectNibble(p, EITHER_COLOUR)); it.NotDone(); ++it)
        --m_pseudoLiberties[m_leader[*it]];
    // The totals are already lowered here, so a friendly block whose last liberty was p reads 0
    // and cannot save the stone, while an enemy block at 0 is a capture and makes it legal.
    if (!m_masks.HasEmptyNeighbour(p))
    {
        bool legal = false;
        for (NibbleIterator it(p, m_masks.DirectNibble(p, c ^ 3)); it.NotDone(); ++it)
            legal |= m_pseudoLiberties[m_leader[*it]] == 0;
        for (NibbleIterator it(p, m_masks.DirectNibble(p, c)); it.NotDone(); ++it)
            legal |= m_pseudoLiberties[m_leader[*it]] > 0;
        if (!legal)
        {
            // Gives back exactly what the first loop took, once per adjacent stone, so a refused
            // move leaves no trace.
            for (NibbleIterator it(p, m_masks.DirectNibble(p, EITHER_COLOUR)); it.NotDone(); ++it)
                ++m_pseudoLiberties[m_leader[*it]];
            return false;
        }
    }
    (c == 1 ? m_black : m_white).Add(p);
    m_colour[p] = static_cast<uint32_t>(c);
    m_masks.AddStone(p, c);
    ++m_stoneCount[c];
    m_leader[p] = static_cast<uint32_t>(p);
    m_nextStone[p] = static_cast<uint32_t>(p);
    m_pseudoLiberties[p] = EmptyNeighbourCount(p);
    for (NibbleIterator it(p, m_masks.DirectNibble(p, c)); it.NotDone(); ++it)
    {
        int q = *it;
        // Two neighbours may belong to one block. Merging it again would double its total and
        // split the ring in two.
        if (m_leader[q] == m_leader[p])
            continue;
        uint32_t mine = m_leader[p];
        uint32_t other = m_leader[q];
        uint32_t survivor = m_pseudoLiberties[other] > m_pseudoLiberties[mine] ? other : mine;
        uint32_t absorbed = survivor == mine ? other : mine;
        // Pseudo-liberties simply add up: a lone stone with 4 drops to 3 when a friend lands
        // beside it in the open, the friend brings 3, and the pair holds 6.
        m_pseudoLiberties[survivor] += m_pseudoLiberties[absorbed];
        uint32_t s = absorbed;
        do
        {
            m_leader[s] = survivor;
            s = m_nextStone[s];
        } while (s != absorbed);
        // Swapping the two successors joins two rings into one: p to p and q to r to q become p to
        // r to q to p.
        uint32_t t = m_nextStone[p];
        m_nextStone[p] = m_nextStone[q];
        m_nextStone[q] = t;
    }
    return true;
}

void BitBoard::AddStones(const PointSet& set, int c)
{
    for (PointSetIterator it(set); it.NotDone(); ++it)
        if (m_colour[*it] != static_cast<uint32_t>(c))
            AddStone(*it, c);
}

// Takes the whole block of q off the board. Each captured stone first hands one pseudo-liberty to
// the enemy block of every enemy stone beside it, which is how a capturing stone placed without
// liberties gets its own.
void BitBoard::Capture(int q, int* capturedOut, int* countOut)
{
    const uint32_t k = m_colour[q];
    const uint32_t other = k ^ 3;
    int s = q;
    do
    {
        for (NibbleIterator it(s, m_masks.DirectNibble(s, static_cast<int>(other))); it.NotDone(); ++it)
            ++m_pseudoLiberties[m_leader[*it]];
        s = static_cast<int>(m_nextStone[s]);
    } while (s != q);
    int stones[POINT_ARRAY_SIZE];
    int n = 0;
    s = q;
    do
    {
        stones[n++] = s;
        s = static_cast<int>(m_nextStone[s]);
    } while (s != q);
    for (int i = 0; i < n; ++i)
    {
        s = stones[i];
        // Appends at the running count, so several blocks captured by one move end up in one list;
        // both pointers are needed.
        if (capturedOut && countOut)
            capturedOut[(*countOut)++] = s;
        (k == 1 ? m_black : m_white).Remove(s);
        m_masks.RemoveStone(s, static_cast<int>(k));
        --m_stoneCount[k];
        m_colour[s] = 4;
    }
}

bool BitBoard::Play(uint32_t move, int* capturedOut, int* countOut)
{
    int p = MovePoint(move);
    int c = MoveColour(move);
    if (c != BLACK && c != WHITE)
        return false;
    if (countOut)
        *countOut = 0;
    if (IsSpecialMove(p))
    {
        m_toPlay = (~c) & 3;
        return true;
    }
    // Tested before AddStone so that a refusal has nothing to undo; 0 means no ko, and AddStone
    // refuses point 0 anyway.
    if (p == m_koPoint)
        return false;
    if (!AddStone(p, c))
        return false;
    bool captured = false;
    for (NibbleIterator it(p, m_masks.DirectNibble(p, c ^ 3)); it.NotDone(); ++it)
    {
        // A block next to p twice is gone after its first capture.
        if (m_colour[*it] == static_cast<uint32_t>(c ^ 3) && m_pseudoLiberties[m_leader[*it]] == 0)
        {
            Capture(*it, capturedOut, countOut);
            captured = true;
        }
    }
    m_koPoint = 0;
    // A ko needs a lone capturing stone whose one empty neighbour e has no empty neighbour itself.
    // Had two or more stones been taken there, e would touch another emptied point.
    if (captured && m_masks.NumNeighbours(p, c) == 0 && m_masks.NumNeighbours(p, 0) == 1)
    {
        int e = m_masks.FirstEmptyNeighbour(p);
        if (!m_masks.HasEmptyNeighbour(e))
            m_koPoint = e;
    }
    m_previousMove = m_lastMove;
    m_lastMove = move;
    m_toPlay = c ^ 3;
    return true;
}

void BitBoard::RemoveStones(const PointSet& set)
{
    PointSet removed;
    PointSet affected;
    for (PointSetIterator it(set); it.NotDone(); ++it)
    {
        int p = *it;
        if (!IsOccupied(p))
            continue;
        // The entire block of each removed stone is gathered, since losing one stone can change
        // the leader and ring of all the others.
        removed.Add(p);
        int s = p;
        do
        {
            affected.Add(s);
            s = static_cast<int>(m_nextStone[s]);
        } while (s != p);
    }
    // Every stone leaves the masks before the rebuild below, which counts the emptied points as
    // liberties.
    for (PointSetIterator it(removed); it.NotDone(); ++it)
    {
        int p = *it;
        int k = static_cast<int>(m_colour[p]);
        m_masks.RemoveStone(p, k);
        --m_stoneCount[k];
        m_colour[p] = 4;
    }
    affected.Subtract(removed);
    for (int colour = 1; colour <= 2; ++colour)
    {
        PointSet rest = PointSet::Intersection(affected, Stones(colour));
        // Each connected remainder becomes a block of its own, led by its first point: three
        // stones in a row without the middle one give two blocks.
        for (PointSetComponentIterator it(rest, m_size); it.NotDone(); it.Next())
        {
            const PointSet& component = *it;
            int leader = component.First();
            int previous = 0;
            int first = 0;
            int liberties = 0;
            for (PointSetIterator s(component); s.NotDone(); ++s)
            {
                m_leader[*s] = static_cast<uint32_t>(leader);
                if (previous)
                    m_nextStone[previous] = static_cast<uint32_t>(*s);
                else
                    first = *s;
                previous = *s;
                liberties += EmptyNeighbourCount(*s);
            }
            m_nextStone[previous] = static_cast<uint32_t>(first);
            m_pseudoLiberties[leader] = liberties;
        }
    }
    m_black.Subtract(removed);
    m_white.Subtract(removed);
}
