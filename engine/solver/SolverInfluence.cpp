// Edge influence board: every stone pushes its colour's sign onto its empty diagonals and, near
// the edge, onto the cells along and towards the first line.
#include "engine/solver/SolverRegion.h"

#include <algorithm>

int SolverEdgeDepth = 5;

namespace {

struct InfluenceBuild
{
    int16_t* board;
    const SolverPosition& position;
    const uint8_t* chainStatus;
    int mode;
    int attacker;

    int Cell(int x, int y) const
    {
        if (x < 0 || x >= kSolverWidth || y < 0 || y >= kSolverWidth)
            return kSolverBorder;
        return position.cells[SolverCell(x, y)];
    }
    bool Empty(int x, int y) const { return Cell(x, y) == kSolverEmpty; }
    // Nothing on the board being built: no stone and no influence yet.
    bool Untouched(int x, int y) const { return Empty(x, y) && board[SolverCell(x, y)] == 0; }
    bool Holds(int x, int y, int colour) const { return Cell(x, y) == colour; }
    bool DeadAttacker(int x, int y) const
    {
        return mode == kInfluenceLiving && Cell(x, y) == attacker &&
               chainStatus[position.chainOf[SolverCell(x, y)]] == kEnclosedChain;
    }
    void Add(int x, int y, int weight)
    {
        if (x >= 0 && x < kSolverWidth && y >= 0 && y < kSolverWidth)
            board[SolverCell(x, y)] = static_cast<int16_t>(board[SolverCell(x, y)] + weight);
    }

    void AddStone(int x, int y);
    void Walk(int x, int y, int dx, int dy, int c, int step, int side);
};

void InfluenceBuild::AddStone(int x, int y)
{
    const int c = Cell(x, y);
    const int o = -c;
    constexpr int kDiagonals[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    for (const auto& d : kDiagonals)
    {
        int dx = d[0], dy = d[1];
        if (Empty(x + dx, y + dy) && !Holds(x + dx, y, o) && !Holds(x, y + dy, o) &&
            !(Holds(x + 2 * dx, y + dy, o) && Holds(x + dx, y + 2 * dy, o)))
            Add(x + dx, y + dy, 5 * c);
    }
    const int half = SolverHalf;
    int sx = x < half ? -1 : x > half ? 1 : 0;
    int sy = y < half ? -1 : y > half ? 1 : 0;
    if (sx != 0)
    {
        if (SolverLineOf(x) <= 3)
            Walk(x, y, sx, 0, c, 5 * c, 2 * c);
        else if (SolverLineOf(x) <= SolverEdgeDepth && SolverLineOf(y) >= 3)
            Walk(x, y, sx, 0, c, 3 * c, 2 * c);
    }
    if (sy != 0)
    {
        if (SolverLineOf(y) < 4)
            Walk(x, y, 0, sy, c, 5 * c, 2 * c);
        else if (SolverLineOf(y) <= SolverEdgeDepth && SolverLineOf(x) >= 3)
            Walk(x, y, 0, sy, c, 3 * c, 2 * c);
    }
}

void InfluenceBuild::Walk(int x, int y, int dx, int dy, int c, int step, int side)
{
    const int o = -c;
    const int n = SolverSize;
    for (int guard = 0; guard < kSolverWidth; ++guard)
    {
        if (dx != 0 && SolverLineOf(x) == 1)
        {
            if (Untouched(x, y))
                return;
            if (Empty(x, y + 1) && y < n)
                Add(x, y + 1, 3 * c);
            if (Empty(x, y - 1) && y >= 2)
                Add(x, y - 1, 3 * c);
            return;
        }
        if (dy != 0 && SolverLineOf(y) == 1)
        {
            if (Untouched(x, y))
                return;
            if (Empty(x + 1, y) && x < n)
                Add(x + 1, y, 3 * c);
            if (Empty(x - 1, y) && x >= 2)
                Add(x - 1, y, 3 * c);
            return;
        }
        int nx = x + dx, ny = y + dy;
        bool passable = Cell(nx, ny) * c >= 0 || DeadAttacker(nx, ny);
        if (passable)
        {
            if (dx == 0 && SolverLineOf(y) == 3)
            {
                if (x < n - 2 && Empty(x + 1, y) && Empty(x + 1, ny) && Empty(x + 2, ny) && Empty(x + 2, ny + dy))
                    Add(x + 2, ny + dy, side);
                else if (x > 2 && Empty(x - 1, y) && Empty(x - 1, ny) && Empty(x - 2, ny) && Empty(x - 2, ny + dy))
                    Add(x - 2, ny + dy, side);
            }
            else if (dy == 0 && SolverLineOf(x) == 3)
            {
                if (y < n - 2 && Empty(x, y + 1) && Empty(nx, y + 1) && Empty(nx, y + 2) && Empty(nx + dx, y + 2))
                    Add(nx + dx, y + 2, side);
                else if (y > 2 && Empty(x, y - 1) && Empty(nx, y - 1) && Empty(nx, y - 2) && Empty(nx + dx, y - 2))
                    Add(nx + dx, y - 2, side);
            }
            else if (dx == 0 && SolverLineOf(y) == 2)
            {
                if (Empty(x + 1, ny))
                {
                    if (x < n - 1 && Empty(nx, ny))
                        Add(x + 1, ny, 3 * c);
                    if (x < n - 2 && Empty(x + 1, y) && Empty(x + 2, ny))
                        Add(x + 2, ny, side);
                }
                if (Empty(x - 1, ny))
                {
                    if (x > 1 && Empty(nx, ny))
                        Add(x - 1, ny, 3 * c);
                    if (x > 2 && Empty(x - 1, y) && Empty(x - 2, ny))
                        Add(x - 2, ny, side);
                }
            }
            else if (dy == 0 && SolverLineOf(x) == 2)
            {
                if (Empty(nx, y + 1))
                {
                    if (y < n - 1 && Empty(nx, ny))
                        Add(nx, y + 1, 3 * c);
                    if (y < n - 2 && Empty(x, y + 1) && Empty(nx, y + 2))
                        Add(nx, y + 2, side);
                }
                if (Empty(nx, y - 1))
                {
                    if (y > 1 && Empty(nx, ny))
                        Add(nx, y - 1, 3 * c);
                    if (y > 2 && Empty(x, y - 1) && Empty(nx, y - 2))
                        Add(nx, y - 2, side);
                }
            }
        }
        bool stoneHere = Cell(x, y) == kSolverBlack || Cell(x, y) == kSolverWhite;
        if (stoneHere && Empty(nx, ny))
        {
            bool shoulder =
                (SolverLineOf(x) == 2 && SolverLineOf(y) > 2 && Empty(x, y - 1) && Empty(x, y + 1) &&
                 Empty(nx, y - 1) && Empty(nx, y + 1)) ||
                (SolverLineOf(y) == 2 && SolverLineOf(x) > 2 && Empty(x - 1, y) && Empty(x + 1, y) &&
                 Empty(x - 1, ny) && Empty(x + 1, ny));
            if (shoulder)
                Add(nx, ny, 2 * side);
        }
        bool occupied = Cell(nx, ny) != kSolverEmpty;
        if (occupied && !DeadAttacker(nx, ny))
            return;
        bool own = Holds(x, y, c);
        bool goOn;
        if (dx == 0)
            goOn = (SolverLineOf(y) == 2 && own) ||
                   (!Holds(nx - 1, ny, o) && !Holds(nx + 1, ny, o) && !(Holds(x - 1, y, o) && Holds(x + 1, y, o)));
        else
            goOn = (SolverLineOf(x) == 2 && own) ||
                   !(Holds(nx, ny - 1, o) || Holds(nx, ny + 1, o) || (Holds(x, y - 1, o) && Holds(x, y + 1, o)));
        if (!goOn)
            return;
        Add(nx, ny, step);
        x = nx;
        y = ny;
    }
}

} // namespace

void BuildInfluenceBoard(int16_t board[kSolverCells], const SolverPosition& position,
                         const uint8_t chainStatus[kSolverChainSlots], int mode, int attackerColour,
                         const SolverChainSet<>* wallChains, const SolverChainSet<>* innerChains)
{
    SolverEdgeDepth = std::min(5, (SolverSize - 1) / 2);
    std::copy(position.cells, position.cells + kSolverCells, board);
    InfluenceBuild build{board, position, chainStatus, mode, attackerColour};
    if (mode != kInfluenceChains)
    {
        for (int x = 1; x <= SolverSize; ++x)
            for (int y = 1; y <= SolverSize; ++y)
            {
                int v = position.cells[SolverCell(x, y)];
                if (v != kSolverBlack && v != kSolverWhite)
                    continue;
                if (mode != kInfluenceAll && v == attackerColour &&
                    chainStatus[position.chainOf[SolverCell(x, y)]] == kEnclosedChain)
                    continue;
                build.AddStone(x, y);
            }
        return;
    }
    for (const SolverChainSet<>* set : {wallChains, innerChains})
    {
        if (set == nullptr)
            continue;
        for (int i = 1; i <= set->count; ++i)
        {
            int id = set->ids[i];
            if (position.chainStones[id] == 0)
                continue;
            SolverPointList<> stones;
            SolverPoint origin = position.chainOrigin[id];
            CollectChainStones(origin.x, origin.y, position.cells, stones, kSolverMaxChainId);
            for (int j = 1; j <= stones.count; ++j)
                build.AddStone(stones[j].x, stones[j].y);
        }
    }
}
