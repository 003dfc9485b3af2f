// The engine's territory estimate: a base score (sixteenths of a point, such as komi) and 17
// point sets. Set 0 is black territory, 1 white territory, 2 points counted with a weight,
// 3 points left out of the count, 4 and 5 points counted one third for Black and White,
// 6 restricts set 3, 9 and 10 adjustment bands, 11 and 12 weighted points, 15 points
// counted one quarter; the others are carried for the game record.
#pragma once

#include <cstdint>

#include "board/PointSet.h"

// Scores are fixed point with 18 fractional bits (one point = 1 << 18).
constexpr int32_t SCORE_ONE = 1 << 18;
constexpr int32_t SCORE_THIRD = 87381;
int32_t FixedMultiply(int32_t a, int32_t b);

class TerritorySets
{
public:
    static constexpr int SETS = 17;

    explicit TerritorySets(int32_t base = 0) : m_base(base) {}

    int32_t Base() const { return m_base; }
    void SetBase(int32_t base) { m_base = base; }
    PointSet& Set(int k) { return m_sets[k]; }
    const PointSet& Set(int k) const { return m_sets[k]; }

    // From Black's side; w1, w2 and w4 are fixed-point weights. outCount, when given, gets the
    // number of points counted with w4.
    int32_t Score(int32_t w1, int32_t w2, int32_t w4, int* outCount, bool restrict) const;
    int32_t ScoreAdjustment(int32_t score, int extraPoints, bool restrict) const;
    // Plus for Black, minus for White; n is the board size, 0 the thread's current size.
    int32_t TerritoryBalance(int colour, int n = 0) const;
    bool SameEstimate(const TerritorySets& other) const;
    bool IsNoWorseFor(const TerritorySets& other, int colour) const;
    void SettledPoints(PointSet& out) const;
    void MaskedAssign(const TerritorySets& source, const PointSet& area);
    void Swap(TerritorySets& other);
    void SetFrom(const TerritorySets& other);

private:
    PointSet Excluded(bool restrict) const;

    int32_t m_base;
    PointSet m_sets[SETS];
};
