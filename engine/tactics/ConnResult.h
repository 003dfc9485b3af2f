// The verdict words of the connection tests. Two friendly blocks (or groups of blocks) A and
// B: can their owner, the connector, keep them together, and can the opponent, the cutter,
// cut them apart? A one-sided reading (one side moves first) gives a ConnSideResult, a state
// and the move that achieves it; two one-sided words combine into a ConnResult, a state with
// the connecting and the cutting move. Outside the connection module only the translation
// of a result into a BlockStatus code is seen.
#pragma once

#include <cstdint>

#include "board/Point.h"
#include "foundation/NarrowString.h"

// From the cutter's best (1) to the connector's best (9); of two states the larger is
// better for the connector.
enum ConnState : int
{
    CONN_UNKNOWN = 0,
    CONN_IS_CUT = 1,       // cut whoever moves first
    CONN_IS_CUT_KO = 2,    // cut; the connector can at best fight a ko
    CONN_CAN_CUT = 3,      // connected now, but the cutter cuts by moving first
    CONN_CAN_CUT_KO = 4,   // the cutter can only cut through a ko
    CONN_IS_UNSETTLED = 5, // whoever moves first wins
    CONN_CAN_CONN_KO = 6,  // the connector can only connect through a ko
    CONN_CAN_CONN = 7,     // cut now, but the connector connects by moving first
    CONN_IS_CONN_KO = 8,   // connected; the cutter can at best fight a ko
    CONN_IS_CONN = 9,      // connected whoever moves first
};

// One-sided word: state in bits 0-21 (signed), move in bits 22-31 (NO_MOVE for none).
using ConnSideResult = uint32_t;
// Two-sided word: state in bits 0-11 (signed), connecting move in bits 12-21, cutting move in
// bits 22-31.
using ConnResult = uint32_t;

constexpr ConnSideResult EMPTY_CONN_SIDE = 0x5F400000;
constexpr ConnResult EMPTY_CONN_RESULT = 0x5F57D000;

constexpr ConnSideResult MakeConnSideResult(int state, int move = NO_MOVE)
{
    return (static_cast<uint32_t>(state) & 0x3FFFFF) | ((static_cast<uint32_t>(move) & 0x3FF) << 22);
}
constexpr ConnResult MakeConnResult(int state, int connectMove = NO_MOVE, int cutMove = NO_MOVE)
{
    return (static_cast<uint32_t>(state) & 0xFFF) | ((static_cast<uint32_t>(connectMove) & 0x3FF) << 12)
           | ((static_cast<uint32_t>(cutMove) & 0x3FF) << 22);
}

constexpr int SideState(ConnSideResult r)
{
    const int field = static_cast<int>(r & 0x3FFFFF);
    return field >= 0x200000 ? field - 0x400000 : field;
}
constexpr int SideMove(ConnSideResult r) { return static_cast<int>(r >> 22); }
constexpr int ResultState(ConnResult r)
{
    const int field = static_cast<int>(r & 0xFFF);
    return field >= 0x800 ? field - 0x1000 : field;
}
constexpr int ConnectMove(ConnResult r) { return static_cast<int>((r >> 12) & 0x3FF); }
constexpr int CutMove(ConnResult r) { return static_cast<int>(r >> 22); }

// The connecting-side word a (connector first) and the cutting-side word b (cutter first)
// joined into one result; contradicting words give the empty result.
ConnResult CombineConnResults(ConnSideResult a, ConnSideResult b);

// The is-states turned into can-states (1 to 3, 2 to 4, 8 to 6, 9 to 7): what a position one
// move earlier is worth when the move leads to the given state.
int ToCanState(ConnSideResult r);
bool IsCutState(ConnSideResult r);
bool IsConnState(ConnSideResult r);
bool IsCutNow(ConnSideResult r);
bool IsConnectedNow(ConnSideResult r);
bool IsUnknownState(ConnSideResult r);
// Both words of the same kind.
bool IsBetterForConnector(uint32_t a, uint32_t b);

// The result read as a block that escapes when connected and is captured when cut.
int ConnResultToBlockStatus(ConnResult r);
// Appends the state's name and the moves (" conn=C3 cut=D4"); diagnostics only.
void ConnResultToText(ConnResult r, NarrowString& text);
