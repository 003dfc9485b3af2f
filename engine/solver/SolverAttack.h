// The attacker's tactical questions inside a solve: can a chain with two liberties be taken
// by a forcing sequence (the capture reading), which moves capture one chain of a set, and
// the small liberty estimates of a single stone that both of them and the static tests use.
// Every routine leaves the position exactly as it found it: trial moves are logged and taken
// back before returning.
#pragma once

#include "engine/solver/SolverBoard.h"
#include "engine/solver/SolverSets.h"

#include <cstdint>

// Capturing moves and liberty lists of the attack tests: at most 10 points.
using SolverMoveList = SolverPointList<10>;

// Reads whether the chain with id target can be captured by keeping it in atari or at two
// liberties. One liberty: true at once; three or more: false at once. moves receives the
// first move of the capturing line (emptied on false). With line, the capturing line (on
// true) or the longest escaping line (on false) is written there and its length to
// lineLength; escapeLength gets the escaping line's length. giveKo lets the defender retake
// kos and forbids them to the attacker. The depth limit counts plies; the nesting limit
// counts branchings of the defender's replies, and a branch past it counts as escaped.
bool ReadCapture(int target, SolverPosition& position, SolverMoveList& moves, SolverPointList<361>* line,
                 int depthLimit, int nestingLimit, int& lineLength, int& escapeLength, int& status, bool stopEarly,
                 bool giveKo, bool trace);

// Capturing moves against the chains of set, found by local reading of chains with one or two
// liberties (see the definition for the passes). chainStatus: one byte per chain id. Without
// collectAll the call ends at the first listed move; otherwise up to 10 are listed. libertyList
// (may be null) receives liberties of the set's two-liberty chains. depthCounter is 0 for
// every caller outside the attack tests.
void FindCaptureMoves(const SolverChainSet<>& set, SolverPosition& position, const uint8_t chainStatus[kSolverChainSlots],
                      SolverMoveList& moves, SolverMoveList* libertyList, bool collectAll, bool severalStonesOnly,
                      bool giveKo, bool deep, uint8_t depthCounter);

// What a stone of colour at (x, y) would have.
struct SolverMoveEstimate
{
    int liberties = 0;       // estimate, captures counted
    int ataris = 0;          // enemy chains in atari next to the point
    int captured = 0;        // stones of those chains
    SolverPoint libertyPoint;  // for an estimate of 1: where the stone could be taken
};

// The estimate from the neighbours the caller collected (CollectNeighbourChains for colour).
SolverMoveEstimate AnalyseMoveLiberties(int x, int y, int colour, SolverPosition& position, int emptyNeighbours,
                                        const SolverChainSet8& friends, const SolverChainSet8& enemies);
// The same, collecting the neighbours first.
SolverMoveEstimate AnalyseMoveLibertiesAt(int x, int y, int colour, SolverPosition& position);

struct SolverSelfAtari
{
    int captured = 0;
    bool safe = false;
    bool answered = false;  // the opponent's capture at the last liberty can be answered
    bool koShape = false;
};

// Whether a stone of colour at (x, y) can be taken at once without a recapture.
SolverSelfAtari CheckSelfAtari(int colour, int x, int y, SolverPosition& position);

// The last liberties of the chains next to chain (of either colour, found by the chain's
// boundary walk) that are in atari, at most 10, without ko recaptures that the position's ko
// balance forbids for colour.
void CaptureMovesAround(int chain, const SolverPosition& position, int colour, SolverMoveList& moves);

struct SolverCapturePoints
{
    int count = 0;          // the most neighbouring cells of t that one capturable chain holds
    SolverPoint point;      // where that chain is captured
    bool noKo = true;
    bool several = false;   // more than one distinct capture point
};

// How the defender (colour of chain t) can capture an attacker chain next to t.
SolverCapturePoints CountCapturePoints(int t, SolverPosition& position, int defender);

// The liberties of the chains of colour v in atari next to (x, y), one per chain.
void ListAtariLiberties(const SolverPosition& position, int x, int y, SolverMoveList& out, int v);
