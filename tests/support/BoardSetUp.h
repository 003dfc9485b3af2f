// Board start-up for test and benchmark programs, and positions from ASCII diagrams.
#pragma once

#include <string>
#include <vector>

#include "board/GoBoard.h"

// Runs the board's share of the program start-up once per process, and the calling thread's
// board context; its release is registered for the program's exit.
void StartBoardModules();

// What the program releases at its end (GoExit) a test program releases at its exit too, so
// that the leak checker reports only real leaks. Registers, once per process, the release of
// the board's share: the main thread's list cells and board context, and the geometry records.
void ReleaseBoardModulesAtExit();

// The rows of 'X' (black), 'O' (white) and '.' (empty) of a diagram, one row per line, top
// row first; other characters (the blanks between points) are passed over.
std::vector<std::string> DiagramRows(const char* diagram);
// The diagram's stones as the SGF properties of a root: "SZ[n]AB[..]...AW[..]..." (a colour
// without stones is left out).
std::string DiagramSgfSetup(const char* diagram);
// The diagram's characters without blanks and line ends, to compare with a grid of the same
// characters.
std::string CompactDiagram(const char* diagram);
// The board size the diagram describes: its number of rows.
int DiagramSize(const char* diagram);
// Sets the diagram's stones up on the board (which must have the diagram's size); the top
// row is point row 1.
void SetUpDiagram(GoBoard& board, const char* diagram);
