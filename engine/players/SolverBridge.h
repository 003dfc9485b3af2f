// The engine's side of the life-and-death solver: a LifeProblem on an engine board goes to the
// solver and comes back as a search value, principal moves, statistics and the board region
// the answer depends on. The solver's own lock makes solves from any thread take turns.
#pragma once

#include <cstdint>

#include "board/PointSet.h"
#include "engine/tactics/SearchValue.h"
#include "foundation/CellList.h"

class GoBoard;
class MivoBoard;
class SearchAbort;
class SearchStatistics;
struct LifeProblem;

// The GO_TOOLS named weights, by index.
struct SolverBridgeWeights
{
    static int START_GO_TOOLS;
    static int HeuLevelAccurate;
    static int HeuLevelHeuristic;
    static int END_GO_TOOLS;
};

// Start-up hook of the engine registration: registers the GO_TOOLS weights, then initialises
// the solver. True.
bool RegisterSolverParams();
// Shut-down hook; the solver keeps nothing to release.
void ExitSolverBridge();

// Solves the problem for the side to play on board and returns the value (also written to
// value): decided for the winner with the solver's ko level (at most 3), or 0 when the solve
// did not decide. moves receives the principal line (PASS_MOVE for a pass). timeLimitMs 0
// means 60 seconds; a long run gets 10 minutes. abort (may be null) cancels the solve, also a
// long run. With regionPattern, a decided answer also gives the board around the points the
// answer depends on. The problem's targets and defender colour become those the solver used.
// A non-zero nodeLimit bounds the solve by its nodes in place of the time limit, so that it
// stops at the same point however fast it runs.
SearchValue SolveLifeProblem(LifeProblem& problem, SearchValue& value, MivoBoard& board, SearchAbort* abort,
                             CellList& moves, SearchStatistics& statistics, uint32_t timeLimitMs, bool longRun,
                             bool heuristic, PositionPattern* regionPattern, uint32_t nodeLimit = 0);

// A position the life-and-death command may solve as a whole: at most 30 stones, lying in at
// most 3 of the board's 9 regions (four corners, four sides, centre).
bool IsLocalProblemPosition(const GoBoard& board);
