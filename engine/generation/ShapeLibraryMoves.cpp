#include "engine/generation/ShapeGenerator.h"
bool ShapeGenerator::GenLibraryMoves() { return false; }
bool ShapeGenerator::PlayWeightedLibraryMove(int, const int[]) { return false; }
bool ShapeGenerator::PlayLibraryMoveByContext(int, const int[], const int[]) { return false; }
bool ShapeGenerator::SearchJosekiAt(int, CellList&, PointSet&) { return false; }
