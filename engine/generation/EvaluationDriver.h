// The evaluation driver: before the full-board search generates or scores moves, every block
// gets its tactical status as block flags on the engine board, the urgent tactical points are
// marked with the blocks they concern, and the evaluator's passes run with a tactics budget
// taken from the search's tactics time. Runs on the player's thread; its tactical questions
// are queued on the board's task list, whose workers may answer them. The answers, and so the
// flags and marks, do not depend on whether workers answer.
#pragma once

#include <cstdint>

#include "foundation/CellList.h"

class MivoBoard;
class PositionEvaluator;

// Block flags written by the pre-pass (the low 11 bits of a block's flag word).
namespace PrePassFlag {
enum : uint32_t
{
    Open = 0x1,          // its fate depends on who moves first
    Unsafe = 0x2,        // not safe
    Captured = 0x4,      // captured
    WeakGroup = 0x20,    // flagged as one of equally important targets
    DeadGroup = 0x40,
    Settled = 0x80,      // not examined
    CanBeCaptured = 0x200,
    Ko = 0x400,
    All = 0x7FF,
    NotTarget = Open | Captured | Settled, // 0x85: never taken as a target
};
}

// The state bit of an urgent point; the board's list at the point holds its target blocks.
constexpr uint32_t UrgentPointMark = 0x800000;

// tacticsTime: the search's tactics time in ms, from which the tactics budget of the group
// passes is taken (tacticsTime / 8, at least 3, then tacticsTime / 18, at least 1); effort:
// the tactical effort level (2 or more); taskBudget goes to the group passes.
void GenerateCandidates(PositionEvaluator& evaluator, int tacticsTime, int effort, int32_t taskBudget);
// The tactical status of every block of the evaluator's area as block flags; blocks flagged
// settled (0x80) lose their flags instead.
void TacticalPrePass(MivoBoard& board, PositionEvaluator& evaluator, int effort);
// Writes the flags of a BlockStatus code on the block; a captured block is appended to captured.
void ApplyBlockStatus(MivoBoard& board, int block, int status, CellList& captured);
// Effort 2 becomes 3 for the block of the last move's stone.
int CaptureEffortFor(MivoBoard& board, int effort, int block);
// Marks the key point of the colour to play on tactically open targets urgent (at replaces
// it when given); extra, when not NO_MOVE, goes after the targets in the point's list. True
// when the targets are open.
bool MarkUrgentTargets(MivoBoard& board, PositionEvaluator& evaluator, const CellList& targets, int effort,
                       int extra, int at, bool flag);
void SetPointTargets(MivoBoard& board, int p, const CellList& targets, int extra);
// 0x3 on the targets that are not important when some are; else 0x22 on all of them.
void FlagTargetBlocks(MivoBoard& board, PositionEvaluator& evaluator, const CellList& targets);

// The detection steps, each over the evaluator's area.
void DetectWeakBlockCuts(MivoBoard& board, PositionEvaluator& evaluator, int effort);
void DetectWeakClusters(MivoBoard& board, PositionEvaluator& evaluator, int effort);
void DetectTwoBlockCuts(MivoBoard& board, PositionEvaluator& evaluator, int effort);
void DetectConnectionTargets(MivoBoard& board, PositionEvaluator& evaluator, int effort);
void DetectOnePointCuts(MivoBoard& board, PositionEvaluator& evaluator, int effort);
