// How far every point lies from each colour's living stones, walking only over empty points
// the opponent has not claimed, in rings of distance 1 to 4; and from the two colours' rings,
// the contested, the far-off and the open neutral points. The position evaluator keeps one
// and recomputes it in its area pass, where the rings decide which empty regions count as a
// colour's area. A value: copyable and swappable.
#pragma once

#include "board/PointSet.h"

class GoBoard;

class DistanceMap
{
public:
    // Levels per colour.
    enum Level : int
    {
        Ring1 = 0, // empty points next to the colour's living stones
        Ring2 = 1,
        Ring3 = 2,
        Ring4 = 3,
        Beyond = 4,      // neither a living stone of the colour nor within four steps
        Near = 5,        // ring 1 or 2
        Ring2Or3 = 6,
        Ring3Or4 = 7,
        FarOrRing4 = 8,  // ring 4 or beyond
        Own = 9,         // near the colour and at least three steps from the opponent, not contested
        NumLevels = 10,
    };

    // Computes at once. The board must outlive the map.
    explicit DistanceMap(const GoBoard& board);
    DistanceMap(const DistanceMap&) = default;
    // Takes the sets and keeps its own board.
    DistanceMap& operator=(const DistanceMap& other);
    void Swap(DistanceMap& other);

    // Again from the board's stones, claims and dead-block flags.
    void Compute();

    const PointSet& Get(int level, int colour) const { return m_levels[level][colour]; }
    const PointSet& Contested() const { return m_contested; }
    const PointSet& FarFromBoth() const { return m_farFromBoth; }
    const PointSet& Neutral() const { return m_neutral; }
    // 1 (ring 1), 2 (ring 2), 3 (ring 3), 4 (ring 4) or 5 (farther or not reachable).
    int DistanceLevel(int p, int colour) const;

private:
    const GoBoard* m_board;
    PointSetPair m_levels[NumLevels];
    PointSet m_contested;
    PointSet m_farFromBoth;
    PointSet m_neutral;
};
