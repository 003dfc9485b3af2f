// How strongly each colour radiates into every point, between 0 and 1: four sweeps over the
// board, one from each corner, carry influence from one row of points into the next, and the
// four directions are combined per point. The tuning values are the INFLU named weights. A
// value: copyable, and an assigned map keeps reading its own board.
#pragma once

#include "board/Point.h"

class GoBoard;

// The INFLU block, registered by InitInfluence; each member holds its weight's index.
struct InfluWeights
{
    static int START_INFLU;
    static int MinInfluence;
    static int MinNeighborInfluence;
    static int MinAverageInfluence;
    static int MinStrongInfluence;
    static int MinStrongNbInfluence;
    static int MaxOppInfluence;
    static int MinimumPropagate;
    static int InfluAdjOppFactor;
    static int InfluDiagonal;
    static int InfluStraight;
    static int InfluAllThree;
    static int InfluTwoDiags;
    static int InfluDiagStraight;
    static int InfluStraightOnly;
    static int InfluOneDiagOnly;
    static int InfluConnectBonus;
    static int InfluWeakerFactor;
    static int MinAverageStrongInfluence;
    static int MinOwnEnough;
    static int MaxOppEnough;
    static int MinOwnDominant;
    static int MaxOppDominant;
    static int InfluOnlyTwoLibs;
    static int InfluOnlyThreeLibs;
    static int InfluOppStone;
    static int InfluOppTwoLibs;
    static int InfluLine1Factor;
    static int InfluLine2Factor;
    static int InfluLine3Factor;
    static int InfluLine4Factor;
    static int InfluLine5Factor;
    static int InfluLine6Factor;
    static int MinLine3Influ;
    static int MinLine2Influ;
    static int MinLine3StrongInflu;
    static int MinLine2StrongInflu;
    static int END_INFLU;
};

// Registers the INFLU weights; true. Called once at start-up through the engine's
// registration slots.
bool InitInfluence();

class InfluenceMap
{
public:
    // Computes at once, for the thread's current board size. The board must outlive the map.
    explicit InfluenceMap(const GoBoard& board);
    InfluenceMap(const InfluenceMap&) = default;
    InfluenceMap& operator=(const InfluenceMap& other);

    void Compute();

    // colour: BLACK or WHITE.
    double Influence(int p, int colour) const { return m_influence[p][colour - 1]; }
    // The influence of one sweep: direction 0 west to east, 1 north to south, 2 south to
    // north, 3 east to west.
    double Directional(int p, int direction, int colour) const { return m_directional[p][direction][colour - 1]; }
    // Positive for Black: the stronger colour's influence less the weaker one's, weighted.
    double NetInfluence(int p) const;
    bool HasNetInfluence(int p, int colour) const;
    // Whether p lies in a colour's area of influence, and whether strongly.
    bool IsInfluenceArea(int p, int& colour, bool& strong) const;
    bool HasEnoughInfluence(int p, int colour) const;
    // Black first; false (colour untouched) when neither colour dominates.
    bool DominantColour(int p, int& colour) const;

private:
    double Sweep(int p, int behind, int diagonalA, int diagonalB, int sideA, int sideB, int direction,
                 int colour) const;

    const GoBoard* m_board;
    double m_influence[POINT_ARRAY_SIZE][2];
    double m_directional[POINT_ARRAY_SIZE][4][2];
};
