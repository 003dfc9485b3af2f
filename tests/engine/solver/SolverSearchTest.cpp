// The main search through the solve entry: results, ko levels, first moves, play-outs, limits.
#include "SolverTestUtil.h"

#include "engine/solver/SolverSearch.h"

#include <cstdio>

namespace {

SolverRequest MakeRequest(const char* diagram, int side, SolverPoint target)
{
    SolverDiagram d = ParseSolverDiagram(diagram);
    UseSolverSize(d.size);
    SolverRequest request;
    request.boardSize = d.size;
    std::copy(std::begin(d.cells), std::end(d.cells), request.cells);
    request.sideToMove = side;
    AppendPoint(request.targets, target);
    return request;
}

} // namespace

TEST(SolverSearch, Explore)
{
    const char* d = R"(
        . . . O X . . . .
        O O O O X . . . .
        X X X X X . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
    )";
    for (int side : {1, -1})
    {
        SolverRequest request = MakeRequest(d, side, Pt(1, 2));
        SolverAnswer answer;
        bool decided = SolveWithSolver(request, answer);
        std::printf("side %d decided %d result %c ko %d status %d nodes %u moves:", side, decided, answer.result,
                    answer.koLevel, answer.status, answer.nodes);
        for (int i = 1; i <= answer.moves.count; ++i)
            std::printf(" (%d,%d)", answer.moves[i].x, answer.moves[i].y);
        std::printf("\n");
    }
}
