// Start-up and the solve entry of the life-and-death solver.
#include "engine/solver/Solver.h"

#include "engine/solver/SolverBoard.h"
#include "engine/solver/SolverHash.h"
#include "engine/solver/SolverHeuristics.h"
#include "engine/solver/SolverPlay.h"
#include "engine/solver/SolverRegion.h"
#include "engine/solver/SolverSearch.h"
#include "foundation/Failure.h"

#include <mutex>
#include <new>

namespace {

constexpr int kSmallestSolvedSize = 7;
constexpr int kLargestSolvedSize = 19;
constexpr uint32_t kDefaultTimeLimit = 60000;
constexpr uint32_t kNodeLimitedTimeLimit = 600000;
constexpr int16_t kDepthCap = 200;

std::mutex g_solveLock;

// The stone of the last move is taken back at q only when one of q's neighbours is a single
// stone in atari.
bool NextToSingleStoneInAtari(const SolverPosition& position, SolverPoint q)
{
    constexpr int kOrder[4] = {1, -1, kSolverWidth, -kSolverWidth};
    for (int d : kOrder)
    {
        int n = SolverCell(q.x, q.y) + d;
        int v = position.cells[n];
        int id = position.chainOf[n];
        if ((v == kSolverBlack || v == kSolverWhite) && position.chainStones[id] == 1 && position.chainLiberties[id] == 1)
            return true;
    }
    return false;
}

// A target chain that the set-up counted in the wall, or left outside it, would be answered
// safe without being read: the search has no region in which to read its fate.
bool HasTargetOutsideTheWall(const SolverProblem& problem)
{
    for (int i = 1; i <= problem.targets.count; ++i)
        if (problem.chainStatus[problem.targets.ids[i]] <= kWallChain)
            return true;
    return false;
}

void AddOrigins(const SolverPosition& position, const SolverChainSet<>& set, SolverPointList<>& out)
{
    for (int i = 1; i <= set.count; ++i)
        AppendPoint(out, position.chainOrigin[set.ids[i]]);
}

} // namespace

void InitialiseSolverModule()
{
    InitSolver();
    InitSolverMasks();
    InitSolverFlag();
    InitSolverCounter();
    static bool tablesMade = false;
    if (tablesMade)
        return;
    tablesMade = true;
    SetSolverBoardSize(kLargestSolvedSize);
    InitSolverSizeTables();
    ClearSolverState(*SolverPositionTemplate);
}

bool SolveWithSolver(const SolverRequest& request, SolverAnswer& answer)
{
    std::lock_guard<std::mutex> lock(g_solveLock);
    answer = SolverAnswer{};
    int size = request.boardSize;
    if (size < kSmallestSolvedSize)
        return false;
    if (size > kLargestSolvedSize)
    {
        ReportFailure(false, "board too large for the life-and-death solver", __FILE__, __LINE__);
        return false;
    }
    if (SolverPositionTemplate == nullptr)
        InitialiseSolverModule();
    if (size != SolverSize)
    {
        SetSolverBoardSize(size);
        InitSolverSizeTables();
        ClearSolverState(*SolverPositionTemplate);
    }

    SolverPosition position{};
    SolverWallList wallList = nullptr;
    try
    {
        ResetSolverSearch();
        SolverHeuristics heuristics;
        SetSolverHeuristics(heuristics, request.level);
        int16_t side = static_cast<int16_t>(request.sideToMove == kSolverWhite ? kSolverWhite : kSolverBlack);

        int16_t board[kSolverCells];
        InitSolverBoard(board);
        for (int x = 1; x <= size; ++x)
            for (int y = 1; y <= size; ++y)
            {
                int v = request.cells[SolverCell(x, y)];
                if (v == kSolverBlack || v == kSolverWhite)
                    board[SolverCell(x, y)] = static_cast<int16_t>(v);
            }
        LoadSolverPosition(board, position);

        SolverPoint ko = request.koPoint;
        if (IsOnSolverBoard(ko.x, ko.y) && NextToSingleStoneInAtari(position, ko))
            SetSolverKoPoint(position, ko.x, ko.y);

        SolverProblem problem;
        for (int i = 1; i <= request.targets.count; ++i)
        {
            SolverPoint t = request.targets[i];
            if (IsOnSolverBoard(t.x, t.y) && position.chainOf[SolverCell(t.x, t.y)] != 0)
                AddToByteSet(problem.targets, position.chainOf[SolverCell(t.x, t.y)], 8);
        }
        SolverChainSet<> areaChains;
        for (int i = 1; i <= request.areaPoints.count; ++i)
        {
            SolverPoint p = request.areaPoints[i];
            if (IsOnSolverBoard(p.x, p.y) && position.chainOf[SolverCell(p.x, p.y)] != 0)
                AddToByteSet(areaChains, position.chainOf[SolverCell(p.x, p.y)], kSolverProblemSetCapacity);
        }

        uint32_t setupStatus = 0;
        PrepareSolverProblem(position, problem, wallList, setupStatus, 0, areaChains);
        if (setupStatus == 1 || setupStatus == 2)
        {
            for (int i = 1; i <= problem.targets.count; ++i)
                AppendPoint(answer.targets, position.chainOrigin[problem.targets.ids[i]]);
            answer.targetColour = problem.targetColour;
        }
        // Only a searchable set-up has a wall board; anything else (nothing to solve, an
        // unsettled region, a wall too large to hold) is not searched.
        bool searchable = (setupStatus == 1 || setupStatus == 2) && wallList != nullptr;
        if (!searchable || problem.wallChains.count == 0)
        {
            FreeSolverList(wallList);
            return false;
        }
        if (request.prepareSide)
        {
            uint8_t ok = 0;
            PrepareSolverSide(position, problem, wallList, ok, request.radical);
            if (wallList == nullptr)
                return false;
        }
        if (HasTargetOutsideTheWall(problem))
        {
            FreeSolverList(wallList);
            return false;
        }

        SolverLimits limits;
        limits.timeLimit = request.timeLimitMs != 0 ? request.timeLimitMs : kDefaultTimeLimit;
        // A node-limited solve runs longer, but a cancel (shut-down, a worker's abort) still
        // reaches it through the stop object.
        if (request.nodeLimit != 0)
        {
            limits.timeLimit = kNodeLimitedTimeLimit;
            limits.nodeLimit = request.nodeLimit;
        }
        limits.depthLimit = request.depthLimit > 0 ? request.depthLimit : kDepthCap;

        SolverOutcome outcome;
        outcome.level = static_cast<uint8_t>(heuristics.Level());
        uint32_t timeUsed = 0;
        uint32_t nodes = 0;
        int16_t status = 0;
        SolveLifeAndDeath(side, position, problem, wallList, heuristics, outcome, limits, timeUsed, status, request.stop,
                          nodes);
        answer.nodes = nodes;
        answer.timeUsedMs = timeUsed;
        answer.evaluations = outcome.leafTotal;
        answer.status = status;
        answer.result = outcome.result;
        answer.koLevel = outcome.koLevel;

        // A result that rests on a node cut short (the depth limit, a move that could not be
        // judged) is no proof.
        answer.decided = status < 2 && (outcome.result == 'l' || outcome.result == 'd') && outcome.depthBound == -1;
        if (answer.decided)
        {
            for (int i = 0; i < outcome.moveCount && i < kSolverOutcomeMoves; ++i)
                AppendPoint(answer.moves, outcome.moves[i]);
            answer.area = problem.area;
            AddOrigins(position, problem.wallChains, answer.regionStones);
            AddOrigins(position, problem.innerChains, answer.regionStones);
            AddOrigins(position, problem.attackerChains, answer.regionStones);
        }
    }
    catch (int)
    {
        // The search gave the whole solve up: nothing of it is reported.
        answer = SolverAnswer{};
    }
    catch (const std::bad_alloc&)
    {
        ReportFailure(false, "out of memory in the life-and-death solver", __FILE__, __LINE__);
        answer = SolverAnswer{};
    }
    DropSolverUndoFrames(position, nullptr);
    FreeSolverList(wallList);
    return answer.decided;
}
