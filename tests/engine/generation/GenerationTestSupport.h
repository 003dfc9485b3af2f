// What the move generation tests share: the start-up of the engine modules once per process
// (board, pattern tables, every module's motives and weights, the workers' thread hooks), a
// player's context on a diagram, and the answers of a query at every point as an ASCII grid.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/generation/PlayerContext.h"

namespace gentest
{

void StartGenerationModules();

// A point by column and row from the top-left corner, both from 1.
constexpr int Pt(int column, int row) { return column + 20 * (row - 1); }

// Option NumTacticsThreads n, with MultiThreadTactics on when n > 0; for the next contexts.
void UseTacticsWorkers(int n);

// A context whose engine board holds the diagram's stones, with toPlay to play. The thread's
// board size becomes the diagram's.
std::unique_ptr<PlayerContext> ContextOn(const char* diagram, int toPlay = BLACK);

// The character the query gives at every on-board point, row after row.
std::string Grid(int size, const std::function<char(int)>& at);
// 'x' for the points of the set, '.' elsewhere.
std::string SetGrid(int size, const PointSet& set);

// Drops waiting failure reports; returns how many there were.
int DropReports();

} // namespace gentest
