// The bridge to the life-and-death solver: start-up, the problem handed over, the answer read back.
#include "engine/players/SolverBridge.h"

#include <algorithm>
#include <vector>

#include "board/GoBoardConst.h"
#include "engine/solver/Solver.h"
#include "engine/solver/SolverBoard.h"
#include "engine/tactics/LifeProblem.h"
#include "engine/tactics/MivoBoard.h"
#include "engine/tactics/NamedWeights.h"
#include "engine/tactics/PNBoardSearch.h"
#include "engine/tactics/SearchStatistics.h"
#include "foundation/Options.h"

// These hold what the weight table registers in RegisterSolverParams. SolveLifeProblem reads the
// two level weights through GetParam, so registration has to come before the first solve.
int SolverBridgeWeights::START_GO_TOOLS = 0;
int SolverBridgeWeights::HeuLevelAccurate = 0;
int SolverBridgeWeights::HeuLevelHeuristic = 0;
int SolverBridgeWeights::END_GO_TOOLS = 0;

namespace {

using W = SolverBridgeWeights;

constexpr int kSmallestSolvedSize = 7;
constexpr int kSolverTargets = 8;
// In milliseconds, so a long run may take ten minutes.
constexpr uint32_t kLongRunLimit = 600000;
constexpr int kLargestKoLevel = 3;
constexpr int kLocalStones = 30;
constexpr int kLocalRegions = 3;

// The tactics threads' abort request as the solver asks it.
class AbortAsStop : public SolverStop
{
public:
    // Keeps the pointer without checking it; ShouldStop dereferences it, so SolveLifeProblem hands
    // the object to the solver only when abort is not null.
    explicit AbortAsStop(SearchAbort* abort) : m_abort(abort) {}
    bool ShouldStop() override { return m_abort->IsAborted(); }

private:
    SearchAbort* m_abort;
};

// Solver points are column and row pairs, while the board numbers its points; MakePoint is the way
// back.
SolverPoint ToSolver(int p)
{
    return MakeSolverPoint(PointColumn(p), PointRow(p));
}

void SetCell(SolverRequest& request, int p, int colour)
{
    request.cells[SolverCell(PointColumn(p), PointRow(p))] = static_cast<int16_t>(BoardColourToSolver(colour));
}

void FillCells(const LifeProblem& problem, const GoBoard& board, SolverRequest& request)
{
    const PointSet& onBoard = PointSet::AllPoints(board.Size());
    // Without a region pattern the whole board is copied, empty points included. With one, only
    // the pattern's stones are written, and all other cells keep the request's initial value.
    if (problem.regionPattern.IsEmpty())
    {
        for (PointSetIterator it(onBoard); it.NotDone(); ++it)
            SetCell(request, *it, board.GetColour(*it));
        return;
    }
    for (int colour : {1, 2})
    {
        const PointSet stones = PointSet::Intersection(problem.regionPattern.StonesOf(colour), onBoard);
        for (PointSetIterator it(stones); it.NotDone(); ++it)
            SetCell(request, *it, colour);
    }
}

// The liberty of the last move's stone when taking it back is ko-illegal for the side to play;
// the solver checks the shape around it.
SolverPoint KoPoint(MivoBoard& board)
{
    const uint32_t last = board.GetLastMove(1);
    const int p = MovePoint(last);
    // Only a real stone still on the board with a single liberty can be part of a ko. This test
    // also makes sure that TheLiberty has one liberty to return.
    if (IsSpecialMove(p) || p < 1 || board.IsEmpty(p) || !board.InAtari(p))
        return SolverPass();
    const int liberty = board.TheLiberty(p);
    if (!board.IsKoIllegal(liberty))
        return SolverPass();
    return ToSolver(liberty);
}

void FillTargets(MivoBoard& board, const LifeProblem& problem, SolverRequest& request)
{
    std::vector<int> targets;
    for (uint32_t p : problem.targets)
        targets.push_back(static_cast<int>(p));
    // With more targets than the solver takes, the best-supplied ones go.
    if (targets.size() > kSolverTargets)
    {
        // The liberties are gathered once, in step with targets, and the sort works on indices so
        // that both lists stay matched.
        std::vector<int> liberties;
        for (int p : targets)
            liberties.push_back(board.NumLiberties(p));
        std::vector<size_t> order(targets.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        // Most liberties first, and the stable sort keeps the given order among equals. With nine
        // targets having 1 to 9 liberties, the one with a single liberty is left out.
        std::stable_sort(order.begin(), order.end(),
                         [&](size_t a, size_t b) { return liberties[a] > liberties[b]; });
        std::vector<int> sorted;
        for (size_t i : order)
            sorted.push_back(targets[i]);
        targets.swap(sorted);
    }
    for (size_t i = 0; i < targets.size() && i < kSolverTargets; ++i)
        AppendPoint(request.targets, ToSolver(targets[i]));
}

// Touches on the board every point the answer rests on: its area, its region stones and its moves.
// SolveLifeProblem then collects the touched points as the region of the pattern.
void MarkAnswerRegion(MivoBoard& board, const SolverAnswer& answer)
{
    const PointSet& onBoard = PointSet::AllPoints(board.Size());
    for (PointSetIterator it(onBoard); it.NotDone(); ++it)
        if (GetPackedCell(PointColumn(*it), PointRow(*it), answer.area) != 0)
            board.Touch(*it);
    // The solver's lists count from 1, so the loops run up to and including count.
    for (int i = 1; i <= answer.regionStones.count; ++i)
        board.Touch(MakePoint(answer.regionStones[i].x, answer.regionStones[i].y));
    for (int i = 1; i <= answer.moves.count; ++i)
        if (!IsSolverPass(answer.moves[i]) && answer.moves[i].x > 0 && answer.moves[i].y > 0)
            board.Touch(MakePoint(answer.moves[i].x, answer.moves[i].y));
}

} // namespace

bool RegisterSolverParams()
{
    // The && chain stops at the first refusal, so the entries after it are not registered. The
    // block start has to come first and its end last.
    const bool registered = StartWeightBlock(W::START_GO_TOOLS, "GO_TOOLS") &&
                            RegisterWeight(W::HeuLevelAccurate, "HeuLevelAccurate", 0.01) &&
                            RegisterWeight(W::HeuLevelHeuristic, "HeuLevelHeuristic", 0.03) &&
                            EndWeightBlock(W::END_GO_TOOLS, "GO_TOOLS");
    // A refused registration is reported by the weight table; the solver starts regardless.
    (void)registered;
    InitialiseSolverModule();
    return true;
}

void ExitSolverBridge() {}

SearchValue SolveLifeProblem(LifeProblem& problem, SearchValue& value, MivoBoard& board, SearchAbort* abort,
                             CellList& moves, SearchStatistics& statistics, uint32_t timeLimitMs, bool longRun,
                             bool heuristic, PositionPattern* regionPattern, uint32_t nodeLimit)
{
    // The outputs are emptied before any early return, so a board below 7 lines gives value 0, no
    // moves and zero counters.
    moves.Clear();
    statistics.Clear();
    value = 0;
    const int size = board.Size();
    if (size < kSmallestSolvedSize)
        return value;

    SolverRequest request;
    request.boardSize = size;
    const double levelWeight = GetParam(heuristic ? W::HeuLevelHeuristic : W::HeuLevelAccurate);
    // The weight is in hundredths and the cast cuts off the rest: 0.25 gives level 25.
    request.level = static_cast<int>(levelWeight * 100);
    request.sideToMove = BoardColourToSolver(board.GetToPlay());
    FillCells(problem, board, request);
    request.koPoint = KoPoint(board);
    FillTargets(board, problem, request);
    for (PointSetIterator it(problem.wall); it.NotDone(); ++it)
        AppendPoint(request.areaPoints, ToSolver(*it));
    // Either a wall or a region is enough to set this, though only the wall's points are passed on
    // as area points.
    request.prepareSide = problem.wall.NotEmpty() || problem.region.NotEmpty();
    request.radical = GetOption(Opt::VeRadizRadical);
    // A long run ignores both of the caller's limits: the time becomes kLongRunLimit and the node
    // limit 0.
    request.timeLimitMs = longRun ? kLongRunLimit : timeLimitMs;
    request.nodeLimit = longRun ? 0 : nodeLimit;
    // The abort reaches every solve, long runs too, so that shut-down never waits for one.
    AbortAsStop stop(abort);
    // The request holds a plain pointer to the local stop object, which lives until this function
    // returns and so outlasts the solve.
    request.stop = abort != nullptr ? &stop : nullptr;

    SolverAnswer answer;
    const bool decided = SolveWithSolver(request, answer);
    // The counters and the targets are taken over before decided is tested, so an undecided solve
    // still reports its work and may change problem.targets and problem.defenderColour.
    statistics.nodes = answer.nodes;
    statistics.evaluations = answer.evaluations;
    statistics.timeUsed = answer.timeUsedMs;
    if (answer.targets.count > 0)
    {
        problem.targets.Clear();
        for (int i = 1; i <= answer.targets.count; ++i)
            problem.targets.Append(MakePoint(answer.targets[i].x, answer.targets[i].y));
        problem.defenderColour = SolverColourToBoard(answer.targetColour);
    }
    if (!decided)
        return value;

    const int defender = answer.targets.count > 0 ? problem.defenderColour : SolverColourToBoard(answer.targetColour);
    // The result is told from the targets' side: 'l' makes their owner the winner, any other
    // result the opponent. If White owns the targets and the result is not 'l', Black wins.
    const int winner = answer.result == 'l' ? defender : Opponent(defender);
    // Ko levels above 3 are recorded as 3.
    value = MakeSearchValue(winner, 1, std::min(answer.koLevel, kLargestKoLevel), false, false);
    for (int i = 1; i <= answer.moves.count; ++i)
    {
        // A pass becomes PASS_MOVE and keeps its place in the sequence; an entry without positive
        // coordinates that is not a pass is dropped.
        const SolverPoint m = answer.moves[i];
        if (IsSolverPass(m))
            moves.Append(PASS_MOVE);
        else if (m.x > 0 && m.y > 0)
            moves.Append(MakePoint(m.x, m.y));
    }
    // The pattern is written only for a decided answer; otherwise the caller's object is left as
    // it was.
    if (regionPattern != nullptr)
    {
        MarkAnswerRegion(board, answer);
        *regionPattern = PositionPattern::FromBoardOnArea(board.ColourSets(), size, board.CollectTouchedArea());
    }
    return value;
}

bool IsLocalProblemPosition(const GoBoard& board)
{
    const GoBoardConst& geometry = GoBoardConst::Get(board.Size());
    // Counts the stones of both colours together; 30 still pass, 31 do not.
    const PointSet stones = PointSet::Union(board.ColourSets().black, board.ColourSets().white);
    if (stones.Count() > kLocalStones)
        return false;
    bool regions[9] = {};
    int count = 0;
    for (PointSetIterator it(stones); it.NotDone(); ++it)
    {
        const int r = geometry.Region(*it);
        // Each region counts once, however many stones lie in it, and region numbers outside 0 to
        // 8 are ignored.
        if (r >= 0 && r < 9 && !regions[r])
        {
            regions[r] = true;
            ++count;
        }
    }
    // An empty board has no regions and therefore counts as local.
    return count <= kLocalRegions;
}
