// Connected regions of a board's points, found with an explicit stack.
#pragma once

#include <type_traits>
#include <vector>

#include "board/GoBoard.h"
#include "board/Point.h"
#include "board/PointSet.h"

// The connected set through start of on-board points the test accepts; an explicit stack,
// so no board shape can make it recurse. The test is accept(q), or accept(q, from) when it
// must know the region's point from which q is reached (a walk that may not take two steps
// in a row over empty points, say). It is asked about each neighbour outside the region,
// possibly more than once, so it may note what borders the region. Requires: start is on the
// board.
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
            if (q < 1 || q > MAX_POINT || !board.IsOnBoard(q) || region.Contains(q))
                continue;
            bool accepted = false;
            if constexpr (std::is_invocable_r_v<bool, Accept, int, int>)
                accepted = accept(q, p);
            else
                accepted = accept(q);
            if (!accepted)
                continue;
            region.Add(q);
            stack.push_back(q);
        }
    }
    return region;
}
