// The solver's own bordered board: one 21 x 21 cell layout for every size (cell x * 21 + y,
// border lines 0 and n + 1), the solver position, the board-size values with the tables that
// depend on them, and the two visit-mark boards of the region walks.
// All of it is process-wide and unguarded: one solve at a time, under the solve lock.
#pragma once

#include "engine/solver/SolverSets.h"

#include <algorithm>
#include <cstdint>

inline constexpr int kSolverEmpty = 0;
inline constexpr int kSolverBlack = 1;
inline constexpr int kSolverWhite = -1;
inline constexpr int kSolverBorder = 2;
inline constexpr int16_t kSolverMarkFull = 32767;

struct SolverUndoFrame;

// The position being solved. Copied whole by plain copy; the undo frames that undoStack heads
// are not copied with it, so a copy must not take back moves made on the original.
struct SolverPosition
{
    int16_t cells[kSolverCells];              // 0 empty, 1 black, -1 white, 2 border
    uint8_t chainOf[kSolverCells];            // chain id of the stone on a cell, 0 for none
    uint8_t chainLiberties[kSolverChainSlots];
    SolverPoint chainOrigin[kSolverChainSlots];  // one stone of each chain
    uint8_t chainStones[kSolverChainSlots];   // 0 marks a free id; saturates at 255
    uint8_t nextChainId;                      // lowest free id; 251 when every id is taken
    int16_t captureBalance;                   // stones taken by Black minus those taken by White
    uint8_t koActive;
    int16_t koX;
    int16_t koY;
    int8_t koBalance;  // a move at the ko point is allowed for side s when koBalance * s >= 1
    uint32_t hashKey;
    SolverUndoFrame* undoStack;

    bool operator==(const SolverPosition&) const = default;
};

// Board-size values, all set together by SetSolverBoardSize.
extern int16_t SolverSize;
extern int16_t SolverEdge;
extern int16_t SolverSizeMinus1;
extern int16_t SolverSizeMinus2;
extern int16_t SolverSizeMinus3;
extern int16_t SolverHalf;
extern int16_t SolverHalfMinus1;
extern int16_t SolverHalfMinus2;

extern int16_t SolverPassX;
extern int16_t SolverPassY;
inline SolverPoint SolverPass() { return SolverPoint{SolverPassX, SolverPassY}; }
inline bool IsSolverPass(SolverPoint p) { return p.x == SolverPassX && p.y == SolverPassY; }
extern uint8_t SolverAccurate;  // set by the search: whether its level is at most 1
extern uint8_t SolverCounter;   // trace switch of the capture reading; stays off

// Visit marks: a cell counts as visited when its mark is at least the stamp.
extern int16_t SolverMarks[kSolverCells];
extern int16_t SolverMarkStamp;
extern int16_t SolverMarks2[kSolverCells];
extern int16_t SolverMarkStamp2;

extern uint8_t SolverBorderMap[kSolverCells];
extern SolverBitBoard SolverBorderBits;
extern SolverPackedBoard SolverEmptyPacked;
extern uint8_t SolverSymClass[kSolverCells];  // orbit under the 8 symmetries; 0 on the border
extern uint8_t SolverOrbitRowStart[11];       // first class number of line r = 1 .. SolverHalf
extern SolverPosition* SolverPositionTemplate;  // the empty position of the current size

// A mark only ever rises: the border ring keeps its full mark until the next reset, so every
// walk finds the border visited and never steps off the grid, whoever marked a border cell.
inline bool IsSolverVisited(int cell) { return SolverMarks[cell] >= SolverMarkStamp; }
inline void MarkSolverVisited(int cell) { SolverMarks[cell] = std::max(SolverMarks[cell], SolverMarkStamp); }
inline bool IsSolverVisited2(int cell) { return SolverMarks2[cell] >= SolverMarkStamp2; }
inline void MarkSolverVisited2(int cell) { SolverMarks2[cell] = std::max(SolverMarks2[cell], SolverMarkStamp2); }

// The line of a coordinate counted from the nearer edge: 1 on the edge lines, 0 on the border,
// -1 for -1 and n + 2 (and anything further out).
int SolverLineOf(int c);

inline bool IsOnSolverBoard(int x, int y) { return x >= 1 && x <= SolverSize && y >= 1 && y <= SolverSize; }

// Colour conversions between the engine board (1 black, 2 white) and the solver.
inline int BoardColourToSolver(int colour) { return colour == 1 ? 1 : colour == 2 ? -1 : 0; }
inline int SolverColourToBoard(int value) { return value == 1 ? 1 : value == -1 ? 2 : 4; }

// The engine's point code of a solver move: x + 20 * (y - 1), the pass point as 382.
inline constexpr int kEnginePass = 382;
inline constexpr int kEngineNoPoint = 381;
int SolverPointToEngine(SolverPoint p);

// One-time start-up steps; each works on its first call only.
void InitSolver();
void InitSolverFlag();
void InitSolverCounter();

// Sets the eight board-size values. Requires: 1 <= n <= 19 (otherwise reported and ignored).
bool SetSolverBoardSize(int n);

// Rebuilds every per-size table (marks, border boards, hash keys, symmetry classes, lines)
// and makes the empty-position template exist.
void InitSolverSizeTables();

// The empty position of the current size.
void ClearSolverState(SolverPosition& position);

// All cells 0, then 2 on the border ring of the current size.
void InitSolverBoard(int16_t cells[kSolverCells]);

void ResetSolverMarks(int16_t& stamp, int16_t marks[kSolverCells]);
void NextSolverMark();
void NextSolverMark2();

// The image of (x, y) under one of the eight board symmetries (rotation 0 to 3, optionally
// mirrored); the outputs may alias the inputs. Other rotations leave the outputs untouched.
void TransformSolverPoint(int16_t& outX, int16_t& outY, int x, int y, int rotation, bool mirror);
