// Connected regions of a board's points, found with an explicit stack.
#pragma once

#include <vector>

#include "board/GoBoard.h"
#include "board/Point.h"
#include "board/PointSet.h"

// The connected set through start of on-board points the test accepts; an explicit stack,
// so no board shape can make it recurse. Requires: start is on the board.
template <typename Accept>
PointSet BoardRegion(const GoBoard& board, int start, Accept accept)
{
    static constexpr int offsets[4] = {-20, -1, 1, 20};
    PointSet region;
    std::vector<int> stack{start};
    region.Add(start);
    while (!stack.empty())
    {
        const int p = stack.back();
        stack.pop_back();
        for (int d : offsets)
        {
            const int q = p + d;
            if (q < 1 || q > MAX_POINT || !board.IsOnBoard(q) || region.Contains(q) || !accept(q))
                continue;
            region.Add(q);
            stack.push_back(q);
        }
    }
    return region;
}
