// Region walks over the solver board: the stones of a chain, the cells around a region, the
// open area enclosed by one colour, one more growth step from a list, and the pattern of the
// eight neighbours of a point. Each walk takes a cell at most once, through the visit marks;
// the border ring (mark 32767, value 2) stops every walk at the edge.
// "New walk" members start their own walk; the others continue the walk the caller started.
#pragma once

#include "engine/solver/SolverBoard.h"

#include <cstdint>

struct SolverAdjacentChain
{
    uint8_t chain = 0;
    uint8_t pointCount = 0;
    SolverPoint points[3];  // up to 3 different listed points that touch the chain
    uint8_t flag = 0;       // cleared by every addition to the record
};

inline constexpr int kSolverAdjacentChains = 24;

struct SolverAdjacentChains
{
    int count = 0;
    SolverAdjacentChain records[kSolverAdjacentChains];
};

// Run starts (positions in the open list) of ScanNeighbourRuns.
struct SolverNeighbourRuns
{
    int16_t count = 0;
    int16_t start[5] = {};  // from index 1
};

// New walk. The connected cells of the start cell's value, breadth first, the start first; no
// point is expanded once the list holds min(limit, 250). Returns the count.
int CollectChainStones(int x, int y, const int16_t cells[kSolverCells], SolverPointList<>& list, int limit);

// New walk on SolverMarks, continuing the caller's walk on SolverMarks2: appends the region
// of the start cell's value after the list's points, marking each in SolverMarks2; no point
// is expanded once limit points have been added. Returns the number added.
int CollectRegion(int x, int y, const int16_t cells[kSolverCells], SolverPointList<>& list, int limit);

// New walk. Depth first over the region of the start cell's value: every cell of another
// value met, in visiting order.
void ListChainNeighbourPoints(const int16_t cells[kSolverCells], int x, int y, SolverPointList<>& list);

// New walk. As ListChainNeighbourPoints, also writing 1 on byteBoard at every cell listed.
void CollectBoundaryMap(const int16_t cells[kSolverCells], int x, int y, uint8_t byteBoard[kSolverCells],
                        SolverPointList<>& list);

// Continues the caller's walk. On packed, 0 for each region cell and 1 for each other cell
// met; the empty cells met are appended while the list holds fewer than 150.
void CollectBoundaryPacked(const int16_t cells[kSolverCells], int x, int y, SolverPackedBoard& packed,
                           SolverPointList<>& list);

// New walk. The cells that are neither colour nor border connected to the start, breadth
// first; empty when the start itself does not qualify.
void CollectOpenArea(const int16_t cells[kSolverCells], int x, int y, SolverPointList<>& list, int colour);

// Continues the caller's walk. Appends every unvisited neighbour of the elements from + 1 to
// to (the growth neighbourhood with useLiberties, else the four neighbours); once the list
// holds capacity points each further point replaces the last. Returns the new count, which
// the list's count also holds.
int GrowPointList(SolverPointList<>& list, int from, int to, int capacity, bool useLiberties,
                  const SolverPosition& position, int colour);

// The number of stones of chain a that touch chain b.
int CountContactStones(int chainA, int chainB, const SolverPosition& position);

// The eight neighbours of (x, y) in circular order, seen from colour: the open orthogonal
// neighbours (empty or opponent) grouped in runs, and the closed neighbours (border or
// colour) between the runs.
void ScanNeighbourRuns(int x, int y, int colour, const int16_t cells[kSolverCells], SolverNeighbourRuns& runs,
                       SolverPointList<8>& open, SolverPointList<8>& closed);

// The same circle: the first open neighbour of each run and the closed neighbours between.
void ScanNeighbourRing(int x, int y, int colour, const int16_t cells[kSolverCells], SolverPointList<8>& open,
                       SolverPointList<8>& closed);

// Adds to table the chains of colour next to the listed points that have at least
// max(minLiberties, 2) liberties and a status of 0 or at least 21 (24 chains at most, 3
// touching points per chain at most).
void CollectAdjacentChains(const SolverPointList<>& points, const SolverPosition& position, int colour,
                           int minLiberties, const uint8_t chainStatus[kSolverChainSlots], SolverAdjacentChains& table);

// Clears flag unless a neighbour of p is a stone of colour whose chain has a status of at most
// 20 and at least 3 liberties.
void CheckStrongNeighbour(uint8_t& flag, SolverPoint p, int colour, const SolverPosition& position,
                          const uint8_t chainStatus[kSolverChainSlots]);

// The wider neighbourhood used when a region grows by liberties: the four neighbours, the
// diagonals that the stones around do not cut off, and on the first line the points two
// steps along the edge. Neither border cells nor stones of colour are listed; a point may
// be listed twice.
void GrowthNeighbourhood(const SolverPosition& position, SolverPointList<10>& list, SolverPoint p, int colour);
