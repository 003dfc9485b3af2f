// Positions of a small SGF collection for the tests and benchmarks that compare with GNU Go:
// each game one line holding SZ, PL and the setup stones AB and AW. Only that much is read.
#pragma once

#include <string>
#include <vector>

class GoBoard;

struct SgfPosition
{
    int size = 19;
    int toPlay = 1;
    std::vector<int> black; // points, top row first
    std::vector<int> white;
};

std::vector<SgfPosition> ReadSgfPositions(const std::string& path);
// Sets the position's stones up on board, which has its size; the side to play is left alone.
void SetUpPosition(GoBoard& board, const SgfPosition& position);
// GTP's name of a point on a board of the size ("A19" is the top-left corner).
std::string GtpVertex(int p, int size);
// The point of a GTP vertex ("C4", either case) on a board of the size.
int GtpPoint(const std::string& vertex, int size);
