// Helpers of the board tests: the board start-up for the whole program, boards as diagrams and
// fingerprints, and a check of the block records against the stones.
#pragma once

#include <string>

#include "BoardSetUp.h"
#include "board/GoBoard.h"

// The board as a diagram in the form SetUpDiagram reads.
std::string BoardDiagram(const GoBoard& board);
// A point by Go coordinates on size n ("C3").
int At(const char* text, int n);

// Everything a replay must reproduce: stones, blocks, liberties, hash and counts.
std::string BoardFingerprint(GoBoard& board);

// Checks blocks, anchors, stone counts and liberty lists against a flood fill of the stones;
// returns the first mismatch found, or an empty text.
std::string CheckBlocks(GoBoard& board);
