// ConnGenerator: the candidate moves of a connection-search node, for whichever side is to
// move (a point that helps the connector is also the cutter's point): captures of cutting
// stones in atari, the liberties the targets share, moves along the shortest connection path,
// the fights over the targets and over weak cutting blocks, and a pass when nothing else is
// found. Lives on the stack of the node's expansion.
#pragma once

#include "engine/tactics/Generator.h"
#include "foundation/CellList.h"

class MivoBoard;

class ConnGenerator : public Generator
{
public:
    // The mover is the board's colour to play; depth is the search depth of the node.
    ConnGenerator(MivoBoard& board, MoveList& out, int depth);

    // first: the block to connect; others: the blocks it may connect to.
    void Generate(int first, const CellList& others);
    // The common liberties of the blocks at a and b; true when a move was added or offered.
    bool AddSharedLibertyMoves(int a, int b, double value);
    // Moves on the shortest connection paths, layer by layer, and fights for the weak blocks
    // on them; factor scales the layer weights.
    void AddShortestPathMoves(int first, const CellList& others, double factor);
    // The capture generator's attacking or defending moves for the block, with value.
    void AddBlockFightMoves(int block, double value);
    // A pass with value when the list is still empty.
    void AddPassIfNoMove(int first, double value);
    // The block at p is a target or touches one of the other colour.
    bool TouchesTargets(int p, int first, const CellList& others) const;

private:
    MivoBoard& m_mivo;
    int m_depth;
    int m_connector = 0; // the first target's colour, once Generate has run
};
