// ConnPath: how far a block is from the friendly blocks it wants to join. Distance layers grow
// from the start block and from the targets at once; where they meet lie the points of the
// connecting paths of each total length 2 to 6. Blocks stand in the layers by their anchors;
// a weak opponent block can be passed by capturing it, a strong one closes the open space
// beside it. A working record for the stack: fixed point sets, no allocation but the copied
// target list.
#pragma once

#include "board/PointSet.h"
#include "foundation/CellList.h"

class MivoBoard;

class ConnPath
{
public:
    static constexpr int MAX_LENGTH = 6;

    // Requires: start holds a stone; limit at most MAX_LENGTH.
    ConnPath(MivoBoard& board, int start, const CellList& targets, int limit);

    // The smallest length with a non-empty meeting set; above the limit when there is none.
    int Distance() const { return m_distance; }
    bool Exists() const { return m_distance <= m_limit; }
    // Moves the distance on to the next length with a non-empty meeting set and returns it.
    int NextLayer();
    // The points on connecting paths of total length k (0 to 6; 0 and 1 stay empty).
    const PointSet& Meeting(int k) const { return m_meeting[k]; }

private:
    static constexpr int LAYERS = 5;

    void AddPoint(int r, int side, int d);
    void AddBlock(int p, int side, int d);
    void GrowFrom(int side, int d);
    void GrowFromEmpty(int q, int side, int d);
    void GrowFromBlock(int anchor, int side, int d);
    // Marks the open space beside a strong opponent block as closed to the path.
    void CloseOpenSpace(int anchor);
    bool IsOpen(int p) const;
    bool HasOpenNeighbour(int p) const;
    PointSet MeetingOfLength(int k, int lowest, int highest) const;

    MivoBoard& m_board;
    int m_start;
    CellList m_targets;
    int m_colour;
    int m_distance;
    int m_limit;
    PointSet m_meeting[MAX_LENGTH + 1];
    PointSet m_layers[2][LAYERS];
    PointSet m_visited[2];
    PointSet m_closed;
    bool m_reached[2] = {false, false};
};
