// One move of the search: the child's position and problem made from the parent's, with the
// targets, the wall, the statuses, the area codes, the wall board and the candidates brought up
// to date.
#pragma once

#include "engine/solver/SolverBoard.h"
#include "engine/solver/SolverRecords.h"

#include <cstdint>

// Status word of the move step besides the region builder's: a target chain became part of
// the wall (the targets live).
inline constexpr uint32_t kMoveTargetJoinedWall = 4;

// Plays colour at (x, y) ((0, 0) passes) from the parent records into the child's; from and to
// may be one record, and so may the problems. logged plays with an undo frame. With
// freezeCandidates, a rescan keeps the child's candidate list. status is 1 on return unless
// the region builder or the wall-board update wrote theirs, or a target joined the wall (4).
// A wall that fills up is reported and abandons the solve (AbandonSolve): the search never
// goes on with a wall that lacks chains.
void ExecuteSolverMove(int colour, int x, int y, const SolverPosition& from, SolverPosition& to,
                       const SolverProblem& fromProblem, SolverProblem& toProblem, SolverWallList& wallList, int ply,
                       uint32_t& status, bool logged, bool freezeCandidates);
