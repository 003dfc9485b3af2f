// Helpers of the solver tests: diagrams, board sizes and an independent check of a position.
#pragma once

#include "engine/solver/Solver.h"
#include "engine/solver/SolverBoard.h"
#include "engine/solver/SolverPlay.h"
#include "engine/solver/SolverRecords.h"

#include <gtest/gtest.h>

#include <string>

#include <cstdint>
#include <initializer_list>

// A board written as rows of 'X' (black), 'O' (white) and '.' (empty) separated by blanks.
// Row r from the top is y = r, column c from the left is x = c.
struct SolverDiagram
{
    int size = 0;
    int16_t cells[kSolverCells] = {};
};

SolverDiagram ParseSolverDiagram(const char* text);

// Makes n the solver's board size, rebuilding the per-size tables when it changes.
void UseSolverSize(int n);

// Sets the size of the diagram and loads its stones.
SolverPosition LoadDiagram(const char* text);

inline SolverPoint Pt(int x, int y) { return SolverPoint{static_cast<int16_t>(x), static_cast<int16_t>(y)}; }

// The position's key recomputed from its stones and ko point.
uint32_t RecomputedKey(const SolverPosition& position);

// Checks every chain field of the position against chains found from the cells alone: ids,
// stone counts, liberties, origins, free ids, the next free id and the key.
void ExpectConsistent(const SolverPosition& position);

// Compares the parts of a position that every reading must restore: cells, chain ids and
// liberties, the key, the ko state and the undo stack.
void ExpectSamePosition(const SolverPosition& before, const SolverPosition& after);

// The failure reports queued since the last call.
int TakeFailureReports();

// A problem set up from a diagram as the solve entry would: the chains at the given points are
// the targets, and PrepareSolverProblem builds the rest.
struct PreparedProblem
{
    SolverPosition position;
    SolverProblem problem;
    SolverWallList walls = nullptr;
    uint32_t status = 0;
    PreparedProblem() = default;
    PreparedProblem(const PreparedProblem&) = delete;
    PreparedProblem& operator=(const PreparedProblem&) = delete;
    ~PreparedProblem() { FreeSolverList(walls); }
};

void Prepare(PreparedProblem& s, const char* diagram, std::initializer_list<SolverPoint> targets);

class GtpTestEngine;

// The GTP vertex of a solver point on a board of the given size.
std::string GtpVertex(SolverPoint p, int size);

// Sets up the diagram's board and stones on a GTP engine; false when the engine refuses.
bool LoadDiagramIntoGtp(GtpTestEngine& engine, const char* diagram);
