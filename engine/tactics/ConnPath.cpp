// The shortest connection path: the two-sided growth of distance layers and their meeting.
#include "engine/tactics/ConnPath.h"

#include "board/GoBoardConst.h"
#include "engine/tactics/ConnectionShapes.h"
#include "engine/tactics/MivoBoard.h"
#include "engine/tactics/StaticCapture.h"

namespace {

constexpr int DIAGONALS[4] = {-21, -19, 19, 21};
constexpr int DIRECTS[4] = {-20, -1, 1, 20};

} // namespace

ConnPath::ConnPath(MivoBoard& board, int start, const CellList& targets, int limit)
    : m_board(board), m_start(start), m_colour(board.GetColour(start)), m_limit(limit)
{
    m_targets.CopyFrom(targets);
    AddBlock(start, 0, 0);
    for (uint32_t t : m_targets)
    {
        const int p = static_cast<int>(t);
        m_board.Touch(p);
        if (m_board.IsOnBoard(p) && m_board.IsOccupied(p))
            AddBlock(p, 1, 0);
    }
    for (int side : {0, 1})
    {
        GrowFrom(side, 0);
        GrowFrom(side, 1);
    }
    m_meeting[2] = MeetingOfLength(2, 1, 1);
    m_meeting[3] = MeetingOfLength(3, 1, 2);
    if (m_meeting[3].NotEmpty())
    {
        // Only the surroundings of the length-3 paths matter further on.
        PointSet near = m_meeting[3];
        near.Grow8();
        m_layers[0][2].Intersect(near);
        m_layers[1][2].Intersect(near);
    }
    bool stop = false;
    for (int side : {0, 1})
        GrowFrom(side, 2);
    m_meeting[4] = MeetingOfLength(4, 1, 3);
    stop = m_meeting[3].NotEmpty() && m_meeting[4].NotEmpty();
    if (!stop)
    {
        for (int side : {0, 1})
            GrowFrom(side, 3);
        m_meeting[5] = MeetingOfLength(5, 1, 4);
        stop = m_meeting[4].NotEmpty() || m_meeting[5].NotEmpty();
    }
    if (!stop)
        m_meeting[6] = MeetingOfLength(6, 2, 4);
    m_distance = 1;
    while (m_distance <= m_limit && m_meeting[m_distance].IsEmpty())
        ++m_distance;
}

PointSet ConnPath::MeetingOfLength(int k, int lowest, int highest) const
{
    PointSet meeting;
    for (int i = lowest; i <= highest; ++i)
        if (k - i >= 1 && k - i < LAYERS)
            meeting.OrAnd(m_layers[0][i], m_layers[1][k - i]);
    return meeting;
}

int ConnPath::NextLayer()
{
    do
        ++m_distance;
    while (m_distance <= m_limit && m_meeting[m_distance].IsEmpty());
    return m_distance;
}

void ConnPath::AddPoint(int r, int side, int d)
{
    if (m_visited[side].Contains(r))
        return;
    m_visited[side].Add(r);
    // The empty point of another colour's bamboo joint or edge jump is no way through.
    int colour = 0;
    if (FindBambooJoint(m_board, r, &colour) && colour != m_colour)
        return;
    if (FindEdgeJump(m_board, r, &colour) && colour != m_colour)
        return;
    m_layers[side][d].Add(r);
}

void ConnPath::AddBlock(int p, int side, int d)
{
    const int anchor = m_board.Anchor(p);
    const int colour = m_board.GetColour(anchor);
    if (!m_visited[side].Contains(anchor))
    {
        m_visited[side].Add(anchor);
        if (colour == m_colour || StaticCaptureStatus(m_board, anchor, colour, 2, false) != 13)
            m_layers[side][d].Add(anchor);
        if (side == 1 && m_board.InSameBlock(anchor, m_start))
            m_reached[1] = true;
        if (side == 0)
            for (uint32_t t : m_targets)
            {
                const int target = static_cast<int>(t);
                if (m_board.IsOnBoard(target) && m_board.IsOccupied(target) && m_board.InSameBlock(anchor, target))
                    m_reached[0] = true;
            }
    }
    if (colour != m_colour && m_board.NumLiberties(anchor) >= 4)
        CloseOpenSpace(anchor);
}

void ConnPath::GrowFrom(int side, int d)
{
    if (d > 3 || m_reached[side])
        return;
    const PointSet layer = m_layers[side][d];
    for (PointSetIterator it(layer); it.NotDone(); ++it)
    {
        m_board.Touch(*it);
        if (m_board.IsOccupied(*it))
            GrowFromBlock(*it, side, d);
        else
            GrowFromEmpty(*it, side, d);
    }
    for (int i = 0; i <= d + 1; ++i)
        m_layers[side][i].Subtract(m_closed);
}

void ConnPath::GrowFromEmpty(int q, int side, int d)
{
    const GoBoardConst& geometry = GoBoardConst::Get(m_board.Size());
    const int opponent = Opponent(m_colour);
    for (int step : DIRECTS)
        if (m_board.IsOnBoard(q + step) && m_board.IsEmpty(q + step))
            AddPoint(q + step, side, d + 1);
    for (int step : DIAGONALS)
    {
        const int r = q + step;
        if (!m_board.IsOnBoard(r))
            continue;
        m_board.Touch(r);
        // The two points that touch both q and r.
        const int c1 = q + (step == -21 || step == 19 ? -1 : 1);
        const int c2 = q + (step < 0 ? -20 : 20);
        m_board.Touch(c1);
        m_board.Touch(c2);
        if (m_board.IsEmpty(c1) && m_board.IsEmpty(c2))
        {
            if (m_board.IsOccupied(r))
                AddBlock(r, side, d + 1);
            else
                AddPoint(r, side, d + 1);
            continue;
        }
        if (!m_board.IsEmpty(r) || geometry.MinLine(q) + geometry.MinLine(r) >= 4
            || m_board.NumEmptyNeighbours(r) <= 1)
            continue;
        bool edgeGap = false;
        for (int c : {c1, c2})
            edgeGap = edgeGap
                      || (m_board.IsEmpty(c) && geometry.MinLine(c) == 1 && m_board.HasNoNeighbourOfColour(c, opponent));
        if (edgeGap)
            AddPoint(r, side, d + 1);
    }
    int blocks[5];
    const int n = m_board.NeighbourBlocks(q, EITHER_COLOUR, blocks);
    for (int i = 0; i < n; ++i)
        AddBlock(blocks[i], side, d + 1);
}

void ConnPath::GrowFromBlock(int anchor, int side, int d)
{
    const bool own = m_board.GetColour(anchor) == m_colour;
    CellList liberties;
    m_board.GetLiberties(anchor, liberties);
    for (uint32_t word : liberties)
    {
        const int lib = static_cast<int>(word);
        m_board.Touch(lib);
        AddPoint(lib, side, d + 1);
        if (!own)
            continue;
        for (int step : DIRECTS)
        {
            const int r = lib + step;
            if (!m_board.IsOnBoard(r))
                continue;
            m_board.Touch(r);
            if (m_board.IsEmpty(r) && !m_visited[side].Contains(r) && MakesProtectedLiberty(m_board, m_colour, r, lib))
                AddPoint(r, side, d + 1);
            else if (m_board.GetColour(r) == m_colour && !m_board.InSameBlock(r, anchor)
                     && m_board.HaveTwoCommonLiberties(r, anchor))
                AddBlock(r, side, d + 1);
        }
    }
    if (own)
        for (StoneIterator stone(m_board, anchor); stone.NotDone(); ++stone)
            for (int step : DIAGONALS)
            {
                const int s = *stone;
                const int r = s + step;
                const int c1 = s + (step == -21 || step == 19 ? -1 : 1);
                const int c2 = s + (step < 0 ? -20 : 20);
                if (!m_board.IsOnBoard(r) || !m_board.IsEmpty(c1) || !m_board.IsEmpty(c2))
                    continue;
                m_board.Touch(r);
                if (m_board.IsOccupied(r))
                    AddBlock(r, side, d + 1);
                else
                    AddPoint(r, side, d + 1);
            }
    NeighbourBlockList opponents;
    m_board.AdjacentBlocks(anchor, opponents);
    for (int i = 0; i < opponents.count; ++i)
        AddBlock(opponents.anchors[i], side, d + 1);
}

bool ConnPath::IsOpen(int p) const
{
    return m_board.IsOnBoard(p) && m_board.IsEmpty(p) && m_board.NumEmpty8(p) == 8;
}

bool ConnPath::HasOpenNeighbour(int p) const
{
    for (int step : DIRECTS)
        if (IsOpen(p + step))
            return true;
    return false;
}

void ConnPath::CloseOpenSpace(int anchor)
{
    const GoBoardConst& geometry = GoBoardConst::Get(m_board.Size());
    const int blockColour = m_board.GetColour(anchor);
    PointSet libertySet;
    m_board.AddLibertiesToSet(anchor, libertySet);
    CellList liberties;
    m_board.GetLiberties(anchor, liberties);
    for (uint32_t word : liberties)
    {
        const int lib = static_cast<int>(word);
        m_board.Touch(lib);
        const bool interior = m_board.NumEmptyNeighbours(lib) >= 3
                              && !m_board.HasNeighbourBlockMaxLib(lib, blockColour, 3) && HasOpenNeighbour(lib);
        if (interior)
        {
            bool marked = false;
            for (int step : DIRECTS)
            {
                const int q = lib + step;
                if (marked || !m_board.IsOnBoard(q) || !m_board.IsEmpty(q))
                    continue;
                if (libertySet.Contains(q) && m_board.NumEmptyNeighbours(q) >= 3 && HasOpenNeighbour(q))
                    marked = true;
                else if (m_board.NumEmptyNeighbours(q) == 4 && HasOpenNeighbour(q))
                    for (int step2 : DIRECTS)
                    {
                        const int r = q + step2;
                        if (r != lib && libertySet.Contains(r) && m_board.NumEmptyNeighbours(r) >= 2)
                            marked = true;
                    }
            }
            if (!marked)
                continue;
            m_closed.Add(lib);
            for (int step : DIRECTS)
            {
                const int t = lib + step;
                if (!m_board.IsOnBoard(t) || !m_board.IsEmpty(t) || m_board.NumEmpty8(t) < 7
                    || m_board.NumNeighbours8(t, m_colour) != 0)
                    continue;
                m_closed.Add(t);
                for (int step2 : DIRECTS)
                    if (m_board.IsOnBoard(t + step2))
                        m_closed.Add(t + step2);
            }
            continue;
        }
        if (geometry.MinLine(lib) != 1)
            continue;
        const int towards = geometry.TowardsCentre(lib);
        for (int k : {0, 1})
        {
            const int along = geometry.SideDirection(lib, k);
            if (along == 0)
                continue;
            const int up = IsDirectDirection(towards) ? towards : towards - along;
            if (!m_board.IsOnBoard(lib + 2 * along))
                continue;
            const bool open = m_board.IsEmpty(lib + along) && m_board.IsEmpty(lib + 2 * along)
                              && m_board.IsEmpty(lib + along + up) && m_board.IsEmpty(lib + 2 * along + up);
            if (open && m_board.GetColour(lib + up) == blockColour)
            {
                m_closed.Add(lib);
                m_closed.Add(lib + along);
                m_closed.Add(lib + along + up);
            }
        }
    }
}
