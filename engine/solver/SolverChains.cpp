// Chain and neighbour routines of the solver.
#include "engine/solver/SolverChains.h"

#include "engine/solver/SolverAttack.h"
#include "engine/solver/SolverPlay.h"
#include "engine/solver/SolverRegion.h"

namespace {

// Answers questions about the four neighbours of a point and turns the answers into chain sets,
// candidate moves and area scores. Neighbours are reached by adding index offsets, which relies on
// the border frame around the board, so the point is checked to be on the board first. The offset
// order decides which neighbour is found first and in what order ids and points are listed.
// Scoring adds to a caller's value and gathers chains in the shared context as it goes.
constexpr int kPlayOrder[4] = {1, -1, kSolverWidth, -kSolverWidth};
constexpr int kTestOrder[4] = {-kSolverWidth, kSolverWidth, -1, 1};

} // namespace

// Returns the slot of the id, counted from 1, or 0 when the set is full. Duplicates are sought
// before the limit is tested, so an id already present is found even in a full set. With ids 7 and
// 9 stored, adding 9 returns 2 and adding 4 returns 3.
int AddToChainSet8(SolverChainSet8& set, int id)
{
    for (int i = 1; i <= set.count; ++i)
        if (set.ids[i] == id)
            return i;
    if (set.count >= 8)
        return 0;
    set.ids[++set.count] = static_cast<uint8_t>(id);
    return set.count;
}

// The outputs are reset before the board test, so a pass leaves them empty rather than stale.
void CollectNeighbourChains(int c, SolverPoint p, const SolverPosition& position, uint8_t& emptyNeighbours,
                            SolverChainSet8& friendChains, SolverChainSet8& enemyChains)
{
    emptyNeighbours = 0;
    friendChains.Clear();
    enemyChains.Clear();
    if (!IsOnSolverBoard(p.x, p.y))
        return;
    for (int d : kPlayOrder)
    {
        int n = SolverCell(p.x, p.y) + d;
        int v = position.cells[n];
        if (v == kSolverBorder)
            continue;
        // The colours are 1 and -1, so only opposite stones multiply to -1. The border was skipped
        // above, which leaves own stones for the last branch.
        if (v * c == -1)
            AddToChainSet8(enemyChains, position.chainOf[n]);
        else if (v == kSolverEmpty)
            ++emptyNeighbours;
        else
            AddToChainSet8(friendChains, position.chainOf[n]);
    }
}

void NeighbourChainsOfColour(const SolverPosition& position, SolverPoint p, int v, SolverChainSet8& chains)
{
    chains.Clear();
    if (!IsOnSolverBoard(p.x, p.y))
        return;
    for (int d : kTestOrder)
    {
        int n = SolverCell(p.x, p.y) + d;
        if (position.cells[n] == v)
            AddToChainSet8(chains, position.chainOf[n]);
    }
}

bool TouchesChainInAtari(int v, SolverPoint p, const SolverPosition& position)
{
    if (!IsOnSolverBoard(p.x, p.y))
        return false;
    for (int d : kTestOrder)
    {
        int n = SolverCell(p.x, p.y) + d;
        if (position.cells[n] == v && position.chainLiberties[position.chainOf[n]] == 1)
            return true;
    }
    return false;
}

bool NeighbourHasValue(SolverPoint p, const uint8_t byteBoard[kSolverCells], int value)
{
    if (!IsOnSolverBoard(p.x, p.y))
        return false;
    for (int d : kPlayOrder)
        if (byteBoard[SolverCell(p.x, p.y) + d] == value)
            return true;
    return false;
}

// Counts empty neighbours of p that also touch chain g. The inner loop can meet p itself, so if p
// already belongs to g, every empty neighbour counts.
int CountSharedLiberties(SolverPoint p, const SolverPosition& position, int g)
{
    if (!IsOnSolverBoard(p.x, p.y))
        return 0;
    int shared = 0;
    for (int d : kPlayOrder)
    {
        int n = SolverCell(p.x, p.y) + d;
        if (position.cells[n] != kSolverEmpty)
            continue;
        for (int d2 : kPlayOrder)
        {
            int m = n + d2;
            int v = position.cells[m];
            if ((v == kSolverBlack || v == kSolverWhite) && position.chainOf[m] == g)
            {
                ++shared;
                // Stops at the first contact, so a liberty touching g on several sides is counted
                // once.
                break;
            }
        }
    }
    return shared;
}

// The pass point stands for no result, both for a point off the board and for one without empty
// neighbours.
SolverPoint FirstEmptyNeighbour(const SolverPosition& position, SolverPoint p)
{
    if (IsOnSolverBoard(p.x, p.y))
        for (int d : kPlayOrder)
        {
            int n = SolverCell(p.x, p.y) + d;
            if (position.cells[n] == kSolverEmpty)
                return SolverPointOfCell(n);
        }
    return SolverPoint{SolverPassX, SolverPassY};
}

void ListEmptyNeighbours(const SolverPosition& position, SolverPoint p, SolverPointList<4>& list)
{
    list.Clear();
    if (!IsOnSolverBoard(p.x, p.y))
        return;
    for (int d : kPlayOrder)
    {
        int n = SolverCell(p.x, p.y) + d;
        if (position.cells[n] == kSolverEmpty)
            AppendPoint(list, SolverPointOfCell(n));
    }
}

// Adds an empty point once, while the list is below its limit; false means nothing changed.
bool AddSolverProblemCandidate(const SolverPosition& position, SolverProblem& problem, uint8_t candidateIndex[400],
                               SolverPoint p)
{
    if (!IsOnSolverBoard(p.x, p.y) || problem.candidates.count >= kSolverCandidateLimit)
        return false;
    if (position.cells[SolverCell(p.x, p.y)] != kSolverEmpty || candidateIndex[p.x * 20 + p.y] != 0)
        return false;
    AppendPoint(problem.candidates, p);
    // Stores the position in the list counted from 1, so 0 can mean not listed. Point (3, 4) uses
    // entry 64, and as sixth candidate it stores 6.
    candidateIndex[p.x * 20 + p.y] = static_cast<uint8_t>(problem.candidates.count);
    return true;
}

// The legality test is optional, but emptiness, duplicates and the limit are still checked when it
// is off.
bool AddCandidateIfLegal(const SolverPosition& position, SolverPoint p, SolverProblem& problem,
                         uint8_t candidateIndex[400], bool skip, bool checkLegal, int side)
{
    if (skip)
        return false;
    char reason;
    if (checkLegal && !IsLegalSolverMoveWithKo(side, p.x, p.y, position, reason))
        return false;
    return AddSolverProblemCandidate(position, problem, candidateIndex, p);
}

bool TouchesCoreWallChain(const SolverPosition& position, const SolverProblem& problem, SolverPoint p)
{
    if (!IsOnSolverBoard(p.x, p.y))
        return false;
    for (int d : kTestOrder)
    {
        int n = SolverCell(p.x, p.y) + d;
        if (position.cells[n] == problem.attackerColour && problem.attackerColour != 0 &&
            problem.chainStatus[position.chainOf[n]] == 10)
            return true;
    }
    return false;
}

namespace {

constexpr int kWallCode = 14;
constexpr int kBoundaryArea = 3;
constexpr int kInnerArea = 1;

bool IsInsideBoundary(const SolverScoreContext& context, int x, int y)
{
    int cell = SolverCell(x, y);
    return SolverBorderMap[cell] == 0 && context.wallCodes[cell] != kWallCode &&
           GetPackedCell(x, y, context.problem.area) == kBoundaryArea;
}

void CollectLooseAttacker(SolverScoreContext& context, int cell)
{
    const SolverPosition& position = context.position;
    int id = position.chainOf[cell];
    // Only attacker chains with a status above 20 are gathered; once the set holds eight, further
    // ones are dropped silently.
    if (position.cells[cell] == context.problem.attackerColour && context.problem.attackerColour != 0 &&
        context.problem.chainStatus[id] > 20)
        AddToChainSet8(context.chains, id);
}

} // namespace

// Leaves value unchanged unless the neighbour lies inside the boundary area. That test also
// rejects border neighbours, so the cell two steps away can still be read.
void ScoreAreaNeighbour(int dx, int dy, SolverPoint p, int16_t& value, SolverScoreContext& context)
{
    int nx = p.x + dx, ny = p.y + dy;
    if (!IsOnSolverBoard(p.x, p.y) || !IsInsideBoundary(context, nx, ny))
        return;
    const SolverPosition& position = context.position;
    const SolverHeuristics& words = context.heuristics;
    bool inner = GetPackedCell(p.x, p.y, context.problem.area) == kInnerArea;
    int sum = value + words.Word(inner ? 58 : 59);
    auto closing = [&](int x, int y)
    {
        int v = position.cells[SolverCell(x, y)];
        return v == kSolverBorder || (v == context.problem.targetColour && v != kSolverEmpty);
    };
    // From (5, 5) with dx = 1, cell (7, 5) is tested first and (4, 5) behind the point only if
    // that one closes. Closed at both ends takes word 61, closed ahead alone takes word 60.
    if (closing(p.x + 2 * dx, p.y + 2 * dy))
        sum += words.Word(closing(p.x - dx, p.y - dy) ? 61 : 60);
    value = static_cast<int16_t>(sum);
    if (inner)
        CollectLooseAttacker(context, SolverCell(nx, ny));
}

void ScoreAreaPointNeighbour(SolverPoint n, int16_t& value, SolverScoreContext& context)
{
    if (n.x < 0 || n.x >= kSolverWidth || n.y < 0 || n.y >= kSolverWidth || SolverBorderMap[SolverCell(n.x, n.y)] != 0)
        return;
    // Done before the area test, so a loose attacker chain is gathered even where the cell earns
    // no score.
    CollectLooseAttacker(context, SolverCell(n.x, n.y));
    if (IsInsideBoundary(context, n.x, n.y))
        value = static_cast<int16_t>(value + context.heuristics.Word(58));
}

void AddTwoLibertyWallMove(SolverPosition& position, SolverProblem& problem, const uint8_t wallCodes[kSolverCells],
                           SolverCandidateTable& table, int side, int value, SolverPoint p)
{
    // The default of 2 lets the move through whenever the liberties are not measured, that is
    // during a ko or on a cell whose wall code is not untouched.
    int estimate = 2;
    if (!position.koActive && wallCodes[SolverCellOf(p)] == kWallUntouched)
        estimate = AnalyseMoveLibertiesAt(p.x, p.y, problem.targetColour, position).liberties;
    // A move left with fewer than two liberties is dropped only beside a core wall chain;
    // elsewhere it is still offered.
    if (estimate < 2 && TouchesCoreWallChain(position, problem, p))
        return;
    AddSolverCandidate(p, position, side, false, side == problem.targetColour, problem, table, value);
}
