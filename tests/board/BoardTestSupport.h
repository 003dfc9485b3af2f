// Start-up of the board modules for the tests and small helpers that build positions from
// ASCII diagrams.
#pragma once

#include <string>
#include <vector>

#include "board/GoBoard.h"

// Runs the board's share of the program start-up once per process.
void StartBoardModules();

// Rows of 'X' (black), 'O' (white) and '.' (empty), one row per line, separated by spaces.
// Returns the board size the diagram describes.
int DiagramSize(const char* diagram);
// Sets the diagram's stones up on the board (which must have the diagram's size).
void SetUpDiagram(GoBoard& board, const char* diagram);
// The board as a diagram in the same form.
std::string BoardDiagram(const GoBoard& board);
// A point by Go coordinates on size n ("C3").
int At(const char* text, int n);

// Everything a replay must reproduce: stones, blocks, liberties, hash and counts.
std::string BoardFingerprint(GoBoard& board);

// Checks blocks, anchors, stone counts and liberty lists against a flood fill of the stones;
// returns the first mismatch found, or an empty text.
std::string CheckBlocks(GoBoard& board);
