// Board start-up for test and benchmark programs, and positions from ASCII diagrams.
#pragma once

#include <string>
#include <vector>

#include "board/GoBoard.h"

// Runs the board's share of the program start-up once per process, and the calling thread's
// board context.
void StartBoardModules();

// The rows of 'X' (black), 'O' (white) and '.' (empty) of a diagram, one row per line, top
// row first; other characters (the blanks between points) are passed over.
std::vector<std::string> DiagramRows(const char* diagram);
// The board size the diagram describes: its number of rows.
int DiagramSize(const char* diagram);
// Sets the diagram's stones up on the board (which must have the diagram's size); the top
// row is point row 1.
void SetUpDiagram(GoBoard& board, const char* diagram);
