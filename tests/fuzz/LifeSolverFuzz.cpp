// Fuzz target of the life-and-death solver: the bytes make an enclosed problem (a block of
// stones and empty points closed by a wall of the attacker's stones) on a 7 x 7 to 19 x 19
// board, in a corner, on a side or in the centre, with a target of either colour and either
// side to move. The problem is handed to the solver as the life-and-death command hands it
// (the wall as the area points, the side preparation on or off) under a small node limit and
// depth cap.
// Nothing may crash, read out of range or hang. Built as a libFuzzer target under clang;
// under any compiler the saved corpus runs through the same function as an ordinary test.
// Run it with -entropic=0: the solver's code gives libFuzzer so many features that the entropic
// schedule's bookkeeping costs more than the runs themselves.
#include "FuzzTargets.h"

#include "engine/solver/Solver.h"
#include "engine/solver/SolverBoard.h"
#include "foundation/Failure.h"

#include <algorithm>

namespace {

// The fuzzer's bytes read one at a time; past the end every byte reads as 0.
class LifeFuzzBytes
{
public:
    LifeFuzzBytes(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    int Next() { return m_at < m_size ? m_data[m_at++] : 0; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

// Each run is bounded so that a worker makes dozens of runs a second under the sanitizers: a
// small node limit from the flags byte, and a depth cap from the byte after the problem (past
// the end it reads 0, the shallowest). The first move of every newly entered ply goes down
// without counting a node, so the depth cap is what bounds those descents, and the line
// played out after a decided search ends where the nodes run out.
constexpr uint32_t kLifeFuzzNodeLimits[4] = {1, 2, 3, 6};
constexpr int16_t kLifeFuzzDepthLimits[4] = {3, 4, 5, 8};

// Where the problem's box lies: corners 0-3, sides 4-7, centre 8.
int BoxStart(int place, int axis, int length, int size)
{
    static constexpr int kLow = 0;
    static constexpr int kHigh = 1;
    static constexpr int kMiddle = 2;
    static constexpr int kWhere[9][2] = {{kLow, kLow},    {kHigh, kLow},    {kLow, kHigh},      {kHigh, kHigh},
                                         {kMiddle, kLow}, {kMiddle, kHigh}, {kLow, kMiddle},    {kHigh, kMiddle},
                                         {kMiddle, kMiddle}};
    switch (kWhere[place][axis])
    {
    case kLow:
        return 1;
    case kHigh:
        return size - length + 1;
    default:
        return (size - length) / 2 + 1;
    }
}

} // namespace

int FuzzLifeSolver(const uint8_t* data, size_t size)
{
    InitialiseSolverModule();
    LifeFuzzBytes bytes(data, size);
    const int boardSize = 7 + bytes.Next() % 13;
    const int place = bytes.Next() % 9;
    const int flags = bytes.Next();
    const int defender = (flags & 1) != 0 ? kSolverWhite : kSolverBlack;
    const int attacker = -defender;

    // The box holds the problem and its wall: a side of the box that is not on the edge is the
    // wall line. The box leaves at least one free line to the far edges.
    const int width = std::min(3 + bytes.Next() % 7, boardSize - 1);
    const int height = std::min(3 + bytes.Next() % 7, boardSize - 1);
    const int left = BoxStart(place, 0, width, boardSize);
    const int top = BoxStart(place, 1, height, boardSize);
    const int right = left + width - 1;
    const int bottom = top + height - 1;

    SolverRequest request;
    request.boardSize = boardSize;
    request.sideToMove = (flags & 2) != 0 ? kSolverWhite : kSolverBlack;
    request.prepareSide = (flags & 4) != 0;
    request.level = (flags & 8) != 0 ? 3 : 1;
    request.radical = (flags >> 4) % 3;
    request.nodeLimit = kLifeFuzzNodeLimits[(flags >> 6) & 3];
    request.koPoint = SolverPass();

    SolverPoint target = SolverPass();
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
        {
            const bool wall = (x == left && left > 1) || (x == right && right < boardSize) ||
                              (y == top && top > 1) || (y == bottom && bottom < boardSize);
            const int cell = SolverCell(x, y);
            if (wall)
            {
                // A wall point left open by the bytes lets the problem's area out.
                if (bytes.Next() % 8 != 0)
                {
                    request.cells[cell] = static_cast<int16_t>(attacker);
                    AppendPoint(request.areaPoints, MakeSolverPoint(x, y));
                }
                continue;
            }
            switch (bytes.Next() % 5)
            {
            case 1:
            case 2:
                request.cells[cell] = static_cast<int16_t>(defender);
                if (IsSolverPass(target))
                    target = MakeSolverPoint(x, y);
                break;
            case 3:
                request.cells[cell] = static_cast<int16_t>(attacker);
                break;
            default:
                break;
            }
        }
    if (IsSolverPass(target))
    {
        target = MakeSolverPoint(std::min(left + 1, right), std::min(top + 1, bottom));
        request.cells[SolverCell(target.x, target.y)] = static_cast<int16_t>(defender);
    }
    AppendPoint(request.targets, target);
    request.depthLimit = kLifeFuzzDepthLimits[bytes.Next() % 4];

    SolverAnswer answer;
    SolveWithSolver(request, answer);
    while (TakePendingError())
    {
    }
    return 0;
}

#ifdef MIVOREL_LIBFUZZER
// A small quarantine keeps the worker's memory small: a run frees and reallocates the same few
// megabytes, so a use after free within a run is still caught.
extern "C" const char* __asan_default_options()
{
    return "quarantine_size_mb=16";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return FuzzLifeSolver(data, size);
}
#endif
