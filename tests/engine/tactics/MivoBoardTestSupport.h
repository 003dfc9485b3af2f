// Helpers of the engine board tests: start-up of the board modules and the pattern tables,
// and two views of an engine board's derived state, an exact one (ids, list order, trail-kept
// words) for comparing across play and undo, and a canonical one (sets, no ids) for comparing
// with a board whose tables were rebuilt from its stones. Positions come from the shared
// diagram helpers.
#pragma once

#include <string>

#include "BoardSetUp.h"
#include "engine/tactics/MivoBoard.h"

namespace mivotest
{

// The board's share of the start-up and the pattern tables, once per process, and the
// calling thread's context; the release of the board's share and of the life-area record
// pools is registered for the program's exit.
void StartEngineBoard();

// A point by column and row from the top-left corner, both from 1.
constexpr int Pt(int column, int row) { return column + 20 * (row - 1); }

// Every word the observers keep, in table order.
std::string ExactState(MivoBoard& board);
// Square codes, shapes as (variant, anchor, activity, lists, state), chains as block sets and
// the liberties of every block; builds chains on demand.
std::string CanonicalState(MivoBoard& board);
// Sets up board's stones on rebuilt, a fresh board of the same size, unobserved; its observers
// then start over from the stones.
void SetUpFromStones(MivoBoard& rebuilt, const MivoBoard& board);
// A fresh board of the same size with the same stones whose observers were reset from them.
std::string RebuiltCanonicalState(const MivoBoard& board);

// Drops waiting failure reports; returns how many there were.
int DropFailureReports();

} // namespace mivotest
