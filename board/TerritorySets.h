// The engine's territory estimate: a base score (sixteenths of a point, such as komi) and 17
// point sets. Set 0 is black territory, 1 white territory, 2 points counted with a weight,
// 3 points left out of the count, 4 and 5 points counted one third for Black and White,
// 6 restricts set 3, 9 and 10 adjustment bands, 11 and 12 weighted points, 15 points
// counted one quarter; the others are carried for the game record.
// The same sets hold a position evaluation's result; Field names what each set then holds.
#pragma once

#include <cstdint>

#include "board/Dyadic.h"
#include "board/PointSet.h"

// Scores are dyadic numbers: fixed point with 18 fractional bits (one point = 1 << 18).
constexpr int32_t SCORE_ONE = Q_ONE;
constexpr int32_t SCORE_THIRD = Q_THIRD;

class TerritorySets
{
public:
    static constexpr int SETS = 17;

    // What an evaluation puts into each set. A pair is Black's set and White's right after.
    enum Field : int
    {
        GroupStones = 0,      // pair: groups owned by the colour and its decided stones
        Moyo = 2,             // the moyo points of every group
        Weak = 3,             // undecided groups, endangered stones, weak liberties
        KoFavoured = 4,       // pair: undecided groups whose ko favours the colour
        UnsafeStones = 6,     // blocks that can be captured
        WeakGroupStones = 7,  // blocks of weak groups
        Estimated = 8,        // groups whose status is a heuristic estimate
        Stones = 9,           // pair: the board's stones
        Area = 11,            // pair: points counted as the colour's area
        Claimed = 13,         // group points claimed by their own colour
        Vulnerable = 14,      // groups open to attack
        Cuttable = 15,        // unsettled groups that can be cut
        Focus = 16,           // the local region of the last move
    };
    // The colour's set of a pair field; colour is BLACK or WHITE.
    static constexpr int Index(Field pair, int colour) { return pair + colour - 1; }

    explicit TerritorySets(int32_t base = 0) : m_base(base) {}

    int32_t Base() const { return m_base; }
    void SetBase(int32_t base) { m_base = base; }
    PointSet& Set(int k) { return m_sets[k]; }
    const PointSet& Set(int k) const { return m_sets[k]; }
    PointSet& Set(Field pair, int colour) { return m_sets[Index(pair, colour)]; }
    const PointSet& Set(Field pair, int colour) const { return m_sets[Index(pair, colour)]; }
    // Empties every set; the base stays.
    void ClearSets();
    // Either colour's group stones are not empty.
    bool HasGroupPoints() const;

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
