// The evaluation driver: the order of the passes, the tactical pre-pass and the marking of
// urgent points.
#include "engine/generation/EvaluationDriver.h"

#include <algorithm>

#include "engine/analysis/EvaluatorTactics.h"
#include "engine/analysis/PositionEvaluator.h"
#include "engine/generation/PointTests.h"
#include "engine/tactics/BlockStatus.h"
#include "engine/tactics/CaptureSearch.h"
#include "engine/tactics/ConnectionShapes.h"
#include "engine/tactics/MivoBoard.h"
#include "engine/tactics/TaskList.h"

using namespace gen;

namespace {

// The flags of a BlockStatus code.
uint32_t StatusFlags(int status)
{
    // The switch sorts the codes into four flag sets: captured gives 0x6, the ko codes 0x403, can
    // be captured 0x203 and unsettled 0x3. The Open bit is in all of them except plain captured,
    // and a code not listed here leaves the block without flags.
    switch (status)
    {
    case STATUS_CAPTURED:
        return PrePassFlag::Unsafe | PrePassFlag::Captured;
    case STATUS_KO_OR_CAPTURED:
    case STATUS_CAPTURED_KO:
    case STATUS_UNSETTLED_KO:
    case STATUS_KO_OR_ESCAPED:
        return PrePassFlag::Ko | PrePassFlag::Unsafe | PrePassFlag::Open;
    case STATUS_CAN_BE_CAPTURED:
        return PrePassFlag::CanBeCaptured | PrePassFlag::Unsafe | PrePassFlag::Open;
    case STATUS_UNSETTLED:
        return PrePassFlag::Unsafe | PrePassFlag::Open;
    default:
        return 0;
    }
}

// Narrower than the Open flag: STATUS_CAPTURED_KO gets Open from StatusFlags but is not listed
// here, so such targets carry the flag while MarkUrgentTargets gives them no urgent point.
bool IsOpenStatus(int status)
{
    return status == STATUS_UNSETTLED || status == STATUS_UNSETTLED_KO || status == STATUS_CAN_BE_CAPTURED
           || status == STATUS_KO_OR_ESCAPED || status == STATUS_KO_OR_CAPTURED;
}

// The two-sided capture status of the targets; queue asks it in its cheap form, queued on
// the task list when the result cache has no answer yet (answering 0 until the list runs).
int CaptureStatus(MivoBoard& board, const CellList& targets, int effort, CellList* keyMoves, bool queue)
{
    return board.TacticalStatus(board.GetCaptureSearch(), targets, effort, keyMoves, nullptr, queue, queue);
}

// Each task once: a task that asks the one before it for the other colour is passed over.
template <typename F>
void ForEachTask(TaskList& tasks, F f)
{
    // Task records are numbered from 1 to TaskCount() inclusive, so a loop from 0 would miss the
    // last one.
    for (int i = 1; i <= tasks.TaskCount(); ++i)
    {
        const TaskListCursor cursor{&tasks, i, true};
        if (!cursor.IsRepeat())
            f(tasks.Record(i));
    }
}

} // namespace

void ApplyBlockStatus(MivoBoard& board, int block, int status, CellList& captured)
{
    // Writing over the whole All mask replaces whatever flags the block had. That lets a block be
    // given a provisional answer first and its final one later without old bits staying behind.
    board.SetBlockFlagField(block, PrePassFlag::All, StatusFlags(status));
    if (status == STATUS_CAPTURED)
        captured.Append(static_cast<uint32_t>(block));
}

int CaptureEffortFor(MivoBoard& board, int effort, int block)
{
    // Only effort 2 is ever raised; 0, 1, 3 and higher come back as they are.
    if (effort != 2)
        return effort;
    const uint32_t last = board.GetLastMove(1);
    if (last == static_cast<uint32_t>(NO_MOVE))
        return effort;
    const int p = MovePoint(last);
    // The point of the last move must still hold a stone before its block is compared, because the
    // stone may have left the board since.
    return StoneAt(board, p) && board.InSameBlock(p, block) ? 3 : effort;
}

void TacticalPrePass(MivoBoard& board, PositionEvaluator& evaluator, int effort)
{
    TaskList* tasks = board.Tasks();
    // Starts with an empty list, so that the loop over the tasks below meets the questions of this
    // pass and not those of an earlier one.
    if (tasks)
        tasks->Reset();
    CellList captured;
    CellList blocks;
    board.BlocksInSet(evaluator.Region().area, blocks);
    for (uint32_t word : blocks)
    {
        const int block = static_cast<int>(word);
        // A block may reach into the area while its anchor lies outside it. Such a block is passed
        // over and keeps the flags it had.
        if (!evaluator.Region().area.Contains(board.AnchorQuiet(block)))
            continue;
        if (board.HasBlockFlags(block, PrePassFlag::Settled))
        {
            // This clears the Settled bit too, so the exemption holds for one pre-pass only,
            // unless the flag is set again.
            board.ClearBlockFlags(block, PrePassFlag::All);
            continue;
        }
        const CellList target(word);
        // First round: a cached answer is written at once, while a queued question yields the
        // provisional 0. The second round below overwrites the flags of queued blocks with the
        // real status.
        ApplyBlockStatus(board, block, CaptureStatus(board, target, CaptureEffortFor(board, effort, block), nullptr, true),
                         captured);
    }
    if (tasks)
    {
        // The tasks must have run before their records are read. The guard is then held for the
        // whole second round, which asks each question again with queue false, so that it gets an
        // answer instead of a new task.
        tasks->RunTasks();
        TaskListGuard busy(*tasks);
        ForEachTask(*tasks, [&](const TaskListRecord& task) {
            const int first = static_cast<int>(task.targets.First());
            if (StoneAt(board, first))
                ApplyBlockStatus(board, first, CaptureStatus(board, task.targets, 0, nullptr, false), captured);
        });
    }
    // A captured block next to an open opponent block of several stones is a fight, not a gift.
    for (uint32_t word : captured)
    {
        // Runs after both rounds, since it reads the final flags of the neighbours. Rewrites take
        // effect at once: a captured block turned into an open one here can count as an open
        // neighbour for a block later in the list.
        const int block = static_cast<int>(word);
        NeighbourBlockList neighbours;
        board.AdjacentBlocks(block, neighbours);
        for (int i = 0; i < neighbours.count; ++i)
            if (board.HasBlockFlags(neighbours.anchors[i], PrePassFlag::Open)
                && !board.IsSingleStoneQuiet(neighbours.anchors[i]))
            {
                // Replaces 0x6 by 0x3, so the Captured bit goes. One such neighbour is enough,
                // hence the break.
                board.SetBlockFlagField(block, PrePassFlag::All, PrePassFlag::Open | PrePassFlag::Unsafe);
                break;
            }
    }
}

void SetPointTargets(MivoBoard& board, int p, const CellList& targets, int extra)
{
    CellList& list = board.PointList(p);
    // The old contents of the point's list are replaced, not extended, so a point carries the
    // targets of its latest marking.
    list.CopyFrom(targets);
    if (extra != NO_MOVE)
        list.Append(static_cast<uint32_t>(extra));
}

void FlagTargetBlocks(MivoBoard& board, PositionEvaluator& evaluator, const CellList& targets)
{
    // Two passes are needed: whether the targets are mixed must be known before the first one is
    // flagged. With one important target among three, the other two get 0x3 and the important one
    // gets nothing; with three alike, all get 0x22.
    bool someImportant = false;
    bool someNot = false;
    for (uint32_t word : targets)
    {
        const int block = static_cast<int>(word);
        if (!StoneAt(board, block))
            continue;
        (evaluator.IsImportantBlock(block) ? someImportant : someNot) = true;
    }
    for (uint32_t word : targets)
    {
        const int block = static_cast<int>(word);
        if (!StoneAt(board, block))
            continue;
        if (!(someImportant && someNot))
            board.SetBlockFlags(block, PrePassFlag::WeakGroup | PrePassFlag::Unsafe);
        else if (!evaluator.IsImportantBlock(block))
            board.SetBlockFlags(block, PrePassFlag::Open | PrePassFlag::Unsafe);
    }
}

bool MarkUrgentTargets(MivoBoard& board, PositionEvaluator& evaluator, const CellList& targets, int effort,
                       int extra, int at, bool flag)
{
    if (targets.IsEmpty() || !StoneAt(board, static_cast<int>(targets.First())))
        return false;
    CellList keyMoves;
    const int status = CaptureStatus(board, targets, effort, &keyMoves, !flag);
    if (!IsOpenStatus(status))
        return false;
    // The searches give the attacker's key move first; the points are read per colour.
    const int attacker = Opponent(board.GetColour(static_cast<int>(targets.First())));
    const int toPlay = board.GetToPlay();
    auto keyOf = [&](int colour) {
        // The list counts from 1. For black targets White is the attacker, so White to play reads
        // entry 1 and Black to play entry 2; a list too short for the entry gives NO_MOVE.
        const int i = colour == attacker ? 1 : 2;
        return keyMoves.Length() >= i ? static_cast<int>(keyMoves.Nth(i)) : NO_MOVE;
    };
    int key = keyOf(toPlay);
    if (board.IsOnBoard(key))
    {
        // With three or more targets a mark already on the key point wins: its list stays and no
        // block is flagged, though the result is still true. The test looks at the key point
        // itself, before at replaces it.
        if (board.GetStateBits(key, UrgentPointMark) && targets.Length() >= 3)
            return true;
        if (at != NO_MOVE)
            key = at;
        board.SetStateBits(key, UrgentPointMark);
        SetPointTargets(board, key, targets, extra);
    }
    else if (status == STATUS_CAN_BE_CAPTURED && board.IsOnBoard(keyOf(Opponent(toPlay))))
    {
        // The side to play has no key move of its own, so the empty neighbours of the other side's
        // key are tried. Several of them may be marked, or none, and the result is true either
        // way.
        const int q = keyOf(Opponent(toPlay));
        for (int d : DIRECT_STEPS)
        {
            const int n = q + d;
            if (EmptyAt(board, n) && board.NumNeighbours(n, EMPTY) == 4 && MakesProtectedLiberty(board, toPlay, n, q))
            {
                board.SetStateBits(n, UrgentPointMark);
                SetPointTargets(board, n, targets, extra);
            }
        }
    }
    if (extra == NO_MOVE)
        FlagTargetBlocks(board, evaluator, targets);
    return true;
}

void GenerateCandidates(PositionEvaluator& evaluator, int tacticsTime, int effort, int32_t taskBudget)
{
    MivoBoard& board = evaluator.Board();
    evaluator.MarkLifeAreas();
    TacticalPrePass(board, evaluator, effort);
    DetectWeakBlockCuts(board, evaluator, effort);
    TaskList* tasks = board.Tasks();
    // Drops the records of the earlier steps; otherwise the loop below would also hand the single
    // blocks of the pre-pass to MarkUrgentTargets.
    if (tasks)
        tasks->Reset();
    DetectTwoBlockCuts(board, evaluator, effort);
    DetectWeakClusters(board, evaluator, effort);
    if (tasks)
    {
        tasks->RunTasks();
        CellList targets;
        ForEachTask(*tasks, [&](const TaskListRecord& task) {
            // Works on a copy, as MarkUrgentTargets asks the board again in its queueing form
            // while the record is being used.
            targets.CopyFrom(task.targets);
            MarkUrgentTargets(board, evaluator, targets, 0, NO_MOVE, NO_MOVE, false);
        });
    }
    DetectConnectionTargets(board, evaluator, effort);
    DetectOnePointCuts(board, evaluator, effort);
    evaluator.MarkExpendableStones();
    evaluator.RefreshInfluence();
    evaluator.MarkTerritory();
    evaluator.MarkAreas();
    EvaluatorTactics* tactics = evaluator.Tactics();
    // The lower bounds matter for short times: with 10 ms, 10 / 8 gives 1 and is raised to 3, and
    // 10 / 18 gives 0 and is raised to 1. With 100 ms the budgets are 12 and 5.
    if (tactics)
        tactics->SetBudget(std::max(tacticsTime / 8, 3));
    evaluator.BuildGroups(taskBudget, effort);
    if (tactics)
        tactics->SetBudget(std::max(tacticsTime / 18, 1));
    evaluator.RefineGroups();
}
