// Small chain and neighbour routines that the solver's tests and move generation call at
// every node. They read the position (and the problem) and change nothing but their outputs.
// Neighbour order, unless a routine says otherwise: (x, y + 1), (x, y - 1), (x + 1, y), (x - 1, y).
#pragma once

#include "engine/solver/SolverBoard.h"
#include "engine/solver/SolverCandidates.h"
#include "engine/solver/SolverHeuristics.h"
#include "engine/solver/SolverRecords.h"

#include <cstdint>

// Adds the id to a set of at most 8; returns its index in the set, 0 when the set is full.
int AddToChainSet8(SolverChainSet8& set, int id);

// The empty neighbours of p and the chains of colour c (friends) and -c (enemies) next to it.
void CollectNeighbourChains(int c, SolverPoint p, const SolverPosition& position, uint8_t& emptyNeighbours,
                            SolverChainSet8& friendChains, SolverChainSet8& enemyChains);

// The chains of colour v next to p, each once, in the order (x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1).
void NeighbourChainsOfColour(const SolverPosition& position, SolverPoint p, int v, SolverChainSet8& chains);

// Adds to set (up to capacity) the chains of colour v next to p with fewer than limit
// liberties, in the order of NeighbourChainsOfColour.
template <int N>
void AddWeakNeighbourChains(const SolverPosition& position, SolverPoint p, int v, SolverChainSet<N>& set,
                            int capacity, int limit)
{
    if (!IsOnSolverBoard(p.x, p.y))
        return;
    constexpr int kOrder[4] = {-kSolverWidth, kSolverWidth, -1, 1};
    for (int d : kOrder)
    {
        int n = SolverCell(p.x, p.y) + d;
        if (position.cells[n] == v && position.chainLiberties[position.chainOf[n]] < limit)
            AddToByteSet(set, position.chainOf[n], capacity);
    }
}

// True when a chain of colour v next to p has exactly one liberty.
bool TouchesChainInAtari(int v, SolverPoint p, const SolverPosition& position);

// True when one of the four neighbours of p holds value on the byte board (cell x * 21 + y).
bool NeighbourHasValue(SolverPoint p, const uint8_t byteBoard[kSolverCells], int value);

// The empty neighbours of p that already touch chain g.
int CountSharedLiberties(SolverPoint p, const SolverPosition& position, int g);

// The first empty neighbour of p, or the pass point.
SolverPoint FirstEmptyNeighbour(const SolverPosition& position, SolverPoint p);

void ListEmptyNeighbours(const SolverPosition& position, SolverPoint p, SolverPointList<4>& list);

// Appends p to the problem's candidates unless the list holds 140, the cell is not empty or
// candidateIndex (one byte per x * 20 + y) already numbers it; the index gets its number.
bool AddSolverProblemCandidate(const SolverPosition& position, SolverProblem& problem, uint8_t candidateIndex[400],
                               SolverPoint p);

// As AddSolverProblemCandidate, but nothing when skip is set and, with checkLegal, only when
// the move is legal for side (ko recaptures allowed by the ko balance count as legal).
bool AddCandidateIfLegal(const SolverPosition& position, SolverPoint p, SolverProblem& problem,
                         uint8_t candidateIndex[400], bool skip, bool checkLegal, int side);

// True when a neighbour of p ((x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1)) is an attacker
// stone of a core wall chain (status 10).
bool TouchesCoreWallChain(const SolverPosition& position, const SolverProblem& problem, SolverPoint p);

// What the scoring steps of the node expansion read, and the chain set they collect into.
struct SolverScoreContext
{
    const SolverPosition& position;
    const SolverProblem& problem;
    const SolverHeuristics& heuristics;
    const uint8_t* wallCodes;  // the newest wall board's 441 codes
    SolverChainSet8& chains;
};

// The terms of candidate p for its neighbour n = p + (dx, dy) when n is an inside boundary
// cell (area code 3, not the wall): word 58 from an inner point, else 59, and word 61 or 60
// when the cell beyond n is a target stone or the border (61 when the cell behind p is one
// too). From an inner point, an attacker chain of status above 20 on n is collected.
void ScoreAreaNeighbour(int dx, int dy, SolverPoint p, int16_t& value, SolverScoreContext& context);

// The term of a neighbour n of an exit point: an attacker chain of status above 20 on n is
// collected, and an inside boundary cell adds word 58.
void ScoreAreaPointNeighbour(SolverPoint n, int16_t& value, SolverScoreContext& context);

// Offers a liberty p of a two-liberty wall chain beyond the core to the node's candidates with
// value, for side (with the legality test when side is the target colour). Nothing is offered
// when a target stone at p would have fewer than two liberties (estimated only without a ko and
// on an untouched cell) and p touches a core wall chain.
void AddTwoLibertyWallMove(SolverPosition& position, SolverProblem& problem, const uint8_t wallCodes[kSolverCells],
                           SolverCandidateTable& table, int side, int value, SolverPoint p);
