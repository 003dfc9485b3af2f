// The candidate table of one node expansion: a record per candidate of the node's problem, the
// index board that finds a point's candidate, and the add operation with its value rules.
#pragma once

#include "engine/solver/SolverBoard.h"
#include "engine/solver/SolverRecords.h"

#include <cstdint>

// Values of -30000 and below are markers, never scores: the search neither orders nor plays
// such a candidate.
inline constexpr int kSolverMarkerLimit = -30000;
// A move that the move step leaves unsettled (a target joined the wall, or the region no longer
// settles): nothing is read from it, so it is neither played nor stored, and a loss of the
// mover at its node proves nothing.
inline constexpr int kUndecidedMoveMarker = -30031;

struct SolverCandidate
{
    int16_t value = 0;
    uint8_t link = 0;          // the candidate that stands for this one when it is excluded
    uint8_t regionNumber = 0;  // the empty-area record that holds the point
    uint8_t trialFlag = 0;
    int16_t trialCount = 0;
    // The neighbour summary of the equivalence marking: the chains next to the point (the
    // higher status first), its empty neighbours, and how many of those (standing first) are
    // candidates with other neighbour chains.
    SolverChainSet8 ownNeighbourChains;
    SolverChainSet8 oppNeighbourChains;
    uint8_t emptyNeighbourCount = 0;
    SolverPoint emptyNeighbours[5];
    uint8_t differingEmpties = 0;
};

struct SolverCandidateTable
{
    uint8_t index[400] = {};  // x * 20 + y: the candidate number of the point, 0 for none
    SolverCandidate records[kSolverCandidateLimit + 1];
    uint8_t tags[kSolverCandidateLimit + 1] = {};

    int IndexOf(SolverPoint p) const { return index[p.x * 20 + p.y]; }
    // Indexes the candidates the problem lists, with cleared records.
    void Fill(const SolverProblem& problem);
};

// Adds value to the candidate at p, or makes p a new candidate with that value (unless noNew,
// the list is full, or testLegal and side may not play there). An occupied point, or one marked
// as excluded, changes nothing. Returns the candidate number, 0 when nothing was added to.
int AddSolverCandidate(SolverPoint p, const SolverPosition& position, int side, bool noNew, bool testLegal,
                       SolverProblem& problem, SolverCandidateTable& table, int value);
