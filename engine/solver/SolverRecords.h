// The records one solve works on besides the position: the problem, the stack of wall-board
// versions, the limits, the stop request and the outcome.
#pragma once

#include "engine/solver/SolverSets.h"

#include <cstdint>

// What the solver knows about the local problem: its area, the chains of the wall, the
// inside and the attackers, the targets, and the candidate moves of the current node.
struct SolverProblem
{
    SolverPackedBoard area;  // 0 outside, 1 inner area, 2 single exit of an inner area, 3 boundary
    // The first four sets, in this order, are what the solve entry reads back: an empty wall
    // means there is nothing to solve; the origins of the first three give the region.
    SolverChainSet<> wallChains;       // at most 166; the first wallCoreCount form the core
    SolverChainSet<> innerChains;      // at most 166; target-colour chains inside the wall
    SolverChainSet<> attackerChains;   // at most 166; attacker chains reached by the scan
    SolverChainSet8 targets;
    int32_t wallCoreCount = 0;
    uint16_t outerPointCount = 0;
    SolverPointList<40> areaPoints;
    SolverChainSet<15> lifeChains;
    SolverChainSet<15> areaPointChains;  // appended without a presence test
    uint8_t chainStatus[kSolverChainSlots] = {};  // 10 core wall, 20 wall, 100 inside
    SolverPointList<> wallPoints;
    SolverPointList<140> candidates;
    uint8_t candidatesFrozen = 0;
    int16_t targetColour = 0;
    int16_t attackerColour = 0;
    SolverPointList<20> pointPairs;
};

inline constexpr int kSolverCandidateLimit = 140;

// One version of the wall codes of every cell (15 untouched, 14 the wall itself).
struct SolverWallBoard
{
    uint8_t wallCount = 0;
    int16_t madeAtPly = 0;
    uint8_t codes[441] = {};
    SolverWallBoard* older = nullptr;
};

// The newest wall-board version first; null when empty.
using SolverWallList = SolverWallBoard*;

// Frees every version and leaves the head null.
void FreeSolverList(SolverWallList& list);

// Asked by the search at its check points whether to give up.
class SolverStop
{
public:
    virtual ~SolverStop() = default;
    virtual bool ShouldStop() = 0;
};

struct SolverLimits
{
    uint8_t trace = 0;
    uint8_t passOn = 0;  // handed on to the node expansion and the move step
    uint8_t flag2 = 0;
    uint8_t flag3 = 0;
    uint8_t repetitionCheck = 0;
    uint8_t noAlternatives = 0;
    uint8_t flag6 = 0;
    uint8_t flag7 = 0;
    int8_t koThreatLimit = 0;
    uint32_t timeLimit = 60000;  // milliseconds
    uint32_t nodeLimit = 0;      // 0: none
    int16_t depthLimit = 200;
};

inline constexpr int kSolverOutcomeMoves = 62;

struct SolverOutcome
{
    uint8_t nothingToSolve = 0;
    uint8_t rootWins = 0;
    char result = '?';  // 'l' the targets live, 's' seki, 'd' they die, '?' undecided
    int16_t koLevel = 0;
    char koResult = '?';
    uint8_t koCycleDone = 0;
    uint8_t dependsOnKoCycle = 0;
    uint8_t plainCycleDone = 0;
    uint8_t dependsOnPlainCycle = 0;
    uint32_t leafTotal = 0;
    int8_t depthBound = -1;
    uint8_t level = 0;
    uint8_t moveRank = 0;
    uint8_t deepestPly = 0;
    double nodeRatio = 0.0;
    int16_t status = 0;
    int16_t moveCount = 0;
    SolverPoint moves[kSolverOutcomeMoves];  // moves[0] to moves[moveCount - 1]
};

// The result of every pass of one solve by ko balance: index k + 5 holds balance k (-5 to +5,
// positive: Black has that many extra ko recaptures).
struct SolverKoSummary
{
    static constexpr int kBalances = 11;
    uint8_t results[kBalances] = {};      // 0 no pass ran, 1 the attacker lost, 4 the defender lost
    uint8_t depthBounds[kBalances] = {};  // 255 not cut by the depth limit, else the limit

    uint8_t& Result(int balance) { return results[balance + 5]; }
    uint8_t& DepthBound(int balance) { return depthBounds[balance + 5]; }
};
