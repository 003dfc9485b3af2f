// A lean board for replaying many games fast: captures and simple ko, no undo, no history and
// no rules variants. Blocks count pseudo-liberties (one per stone and empty neighbour).
#pragma once

#include <cstdint>

#include "board/BaseBoard.h"
#include "board/PointSet.h"

class BitBoard : public BaseBoard
{
public:
    explicit BitBoard(int n);

    // Empties the board (of a new size when n differs) and clears the ko; the colour to play stays.
    void Reset(int n);
    // Places a stone without captures; false, nothing changed, when it would have no liberty
    // and capture nothing (or p is not an empty point of the board).
    bool AddStone(int p, int c);
    void AddStones(const PointSet& set, int c);
    // Plays a move word; captured points go to capturedOut (room for 361) when given.
    bool Play(uint32_t move, int* capturedOut = nullptr, int* countOut = nullptr);
    void RemoveStones(const PointSet& set);

    int GetColour(int p) const { return static_cast<int>(m_colour[p]); }
    bool IsOccupied(int p) const { return m_colour[p] == 1 || m_colour[p] == 2; }
    int ComplementMask(int p) const { return static_cast<int>(m_colour[p] ^ 3); }
    int Leader(int p) const { return static_cast<int>(m_leader[p]); }
    int PseudoLiberties(int p) const { return m_pseudoLiberties[m_leader[p]]; }
    bool HasPseudoLiberties(int p) const { return m_pseudoLiberties[m_leader[p]] > 0; }
    int MinLine(int p) const { return m_lineInfo[p] & 15; }
    int MaxLine(int p) const { return (m_lineInfo[p] >> 4) & 15; }
    int NextStone(int p) const { return static_cast<int>(m_nextStone[p]); }
    int KoPoint() const { return m_koPoint; }
    int ToPlay() const { return m_toPlay; }
    uint32_t LastMove() const { return m_lastMove; }
    uint32_t PreviousMove() const { return m_previousMove; }
    int StoneCount(int c) const { return m_stoneCount[c]; }
    const PointSet& Stones(int c) const { return c == 1 ? m_black : m_white; }

private:
    int EmptyNeighbourCount(int p) const { return m_masks.NumNeighbours(p, 0); }
    void Capture(int q, int* capturedOut, int* countOut);

    int m_koPoint = 0;
    int m_toPlay = 1;
    PointSet m_black;
    PointSet m_white;
    uint32_t m_colour[POINT_ARRAY_SIZE];
    const uint32_t* m_lineInfo;
    uint32_t m_nextStone[POINT_ARRAY_SIZE];
    uint32_t m_leader[POINT_ARRAY_SIZE];
    int32_t m_pseudoLiberties[POINT_ARRAY_SIZE];
    uint32_t m_lastMove = NO_MOVE;
    uint32_t m_previousMove = NO_MOVE;
    int m_stoneCount[3] = {0, 0, 0};
};
