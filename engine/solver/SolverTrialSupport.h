// Small operations of the trial evaluation and the candidates' neighbour summary: the step of
// the flood over a played chain, the lone-stone-in-atari test, the small-inner-chains test and
// the sorted insertion of a chain into a chain list.
#pragma once

#include "engine/solver/SolverBoard.h"
#include "engine/solver/SolverSets.h"

#include <cstdint>

// The flood over the chain of a played stone: what FloodPlayedChainStep reads and writes.
struct SolverChainFlood
{
    const SolverPosition* position = nullptr;
    const uint8_t* chainStatus = nullptr;
    int colour = 0;                           // the played chain's colour v
    SolverPoint stone;                        // the stone p being examined
    uint8_t ownNeighbours[kSolverCells] = {};  // own neighbours counted per stone
    int firstOpponentChain = 0;               // the first opponent chain seen next to p
    bool betweenTwo = false;                  // p touches two different opponent chains
    SolverPointList<> betweenStones;          // stones between two opponent chains
    SolverPointList<255> queue;               // the stones still to examine
    bool noWeakOpponent = true;               // no opponent chain outside the wall touches the chain
    bool nextToCore = false;                  // an opponent core wall chain touches the chain
    SolverPoint liberty;                      // a liberty of the chain
};

// One neighbour q of the stone being examined. The caller starts the walk on SolverMarks and
// resets firstOpponentChain and betweenTwo for each stone.
void FloodPlayedChainStep(SolverPoint q, SolverChainFlood& flood);

// True, with the point written out, when the chain at (x, y) is a single stone in atari.
bool LoneStoneInAtariAt(int x, int y, const SolverPosition& position, SolverPoint& out);

// True when chain k is the only target, or when the other inner chains hold fewer than four
// stones together.
bool OtherInnerChainsSmall(const SolverChainSet8& targets, int k, const SolverChainSet<>& innerChains,
                           const uint8_t chainStones[kSolverChainSlots]);

// Inserts id into list ordered by decreasing keys[id], increasing id among equal keys; nothing
// when id is listed. Requires: room for one more (a point has at most four neighbour chains).
void InsertChainSorted(SolverChainSet8& list, int id, const int keys[kSolverChainSlots]);
