// The common root of the boards: the board size and the neighbour masks of that size.
#pragma once

#include "board/GoBoardConst.h"

class BaseBoard
{
public:
    explicit BaseBoard(int n) : m_size(n), m_masks(n) {}
    virtual ~BaseBoard() = default;

    int Size() const { return m_size; }
    const NeighbourMasks& Masks() const { return m_masks; }

protected:
    int m_size;
    NeighbourMasks m_masks;
};
