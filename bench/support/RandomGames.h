// Random games for the play-and-undo benchmarks.
#pragma once

#include <vector>

#include "board/GoBoard.h"

// Fifty random games of n x n, each 88 out of 100 points long, recorded by playing them on the
// board, which is left empty again. The generator's fixed seed gives the same games every run.
std::vector<std::vector<int>> RecordGames(GoBoard& board, int n);
