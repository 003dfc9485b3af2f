// TacticsTask: the question, its comparisons, its time budget and the take-over of answers.
#include "engine/players/TacticsTask.h"

#include "board/GoBoard.h"
#include "board/Point.h"
#include "engine/players/SearchOverlay.h"
#include "engine/tactics/Search.h"

// The hints go straight into the principal moves, so KeyMove can give a move before any search has
// run.
TacticsTask::TacticsTask(const GoBoard& board, int taskKind, const CellList& taskTargets, int toMove,
                         const CellList& hints)
    : Task(board), colour(toMove), kind(taskKind)
{
    Position() = PositionPattern::FromBoard(board.ColourSets());
    targets.CopyFrom(taskTargets);
    moves.CopyFrom(hints);
}

// Every field is copied by hand, so a new one must be added here too, or copies would start with
// its default.
TacticsTask::TacticsTask(const TacticsTask& other)
    : Task(other), colour(other.colour), status(other.status), value(other.value), kind(other.kind),
      timeUsed(other.timeUsed), nodes(other.nodes), timeLimit(other.timeLimit), stamp(other.stamp),
      effort(other.effort), nodeLimit(other.nodeLimit), decided(other.decided), mode(other.mode), takenOver(other.takenOver),
      provisional(other.provisional)
{
    targets.CopyFrom(other.targets);
    moves.CopyFrom(other.moves);
}

TacticsTask::~TacticsTask() = default;

int TacticsTask::IsSameQuestion(const GoBoard& board, const TacticsTask& other, const PointSet* mask) const
{
    if (other.kind != kind || other.colour != colour || !(other.targets == targets))
        return 0;
    // The hash is the quick test. The pattern can still match when the hash differs, because
    // AddStatistics and TakeResult may have replaced the full position with another pattern.
    if (board.GetHashCode() == GetHashCode() || Position().MatchesBoard(board.ColourSets()))
        return 1;
    if (mask && Position().MatchesBoardWithin(board.ColourSets(), *mask))
        return 2;
    return 0;
}

// The base class recognises no region; an override can widen what the queue accepts.
bool TacticsTask::IsSameRegion(const TacticsTask&, const GoBoard&) const
{
    return false;
}

HashCode TacticsTask::GetKey() const
{
    HashCode key;
    // Black's entries start at 0 and White's at 380, so White to move with first target 60 gives
    // 440. Without targets the key keeps its default value.
    if (!targets.IsEmpty())
        key.XorEntry((colour - 1) * 380 + static_cast<int>(targets.First()));
    return key;
}

void TacticsTask::AddStatistics(const TacticsTask& other)
{
    timeUsed += other.timeUsed;
    nodes += other.nodes;
    Position() = other.Position();
}

bool TacticsTask::HasTimeLeft(int limit) const
{
    // Without this test a zero limit would admit a task that has used no time yet.
    if (limit < 1)
        return false;
    // With a limit of 1000, a task without an answer may have used up to 500, an answered one up
    // to 2000.
    return status == 0 ? 2 * timeUsed <= limit : timeUsed <= 2 * limit;
}

void TacticsTask::TakeResult(const TacticsTask& other, const GoBoard&, int move, const PositionPattern& pattern)
{
    if (State() == ANSWERED)
        return;
    status = other.status;
    value = other.value;
    timeUsed = other.timeUsed;
    nodes = other.nodes;
    mode = other.mode;
    provisional = other.provisional;
    SetState(ANSWERED);
    // The answer's decided mark is not carried over, and the single move replaces the whole
    // principal line.
    decided = false;
    moves.SetSingle(static_cast<uint32_t>(move));
    Position() = pattern;
    takenOver = true;
}

// Targets, principal moves, task state, stamp and node limit stay as they are; a caller that needs
// a fresh state must set it.
void TacticsTask::Reinit(const GoBoard& board)
{
    SetHashCode(board.GetHashCode());
    Position() = PositionPattern::FromBoard(board.ColourSets());
    status = 0;
    value = 0;
    timeUsed = 0;
    nodes = 0;
    timeLimit = -1;
    decided = false;
    mode = 0;
    takenOver = false;
    provisional = false;
}

int TacticsTask::ColourOfMove(int i) const
{
    const int given = MoveColour(moves.Nth(i));
    if (given != 0)
        return given;
    return i % 2 == 1 ? colour : Opponent(colour);
}

int TacticsTask::KeyMove() const
{
    // The search stops at the first move of the task's colour: if that is a special move, the
    // result is NO_MOVE even when a later move has a point.
    for (int i = 1; i <= moves.Length(); ++i)
        if (ColourOfMove(i) == colour)
            return IsSpecialMoveWord(moves.Nth(i)) ? NO_MOVE : MovePoint(moves.Nth(i));
    return NO_MOVE;
}

void TacticsTask::ShowTargets(GoBoard& board, SearchDisplay& display, int displayFlags, bool on) const
{
    if ((displayFlags & DisplayMode::ShowTactics) == 0)
        return;
    if (on)
    {
        for (uint32_t target : targets)
        {
            const int p = static_cast<int>(target);
            // A target may have left the board's position since the task was made, and an empty
            // point has no stones to mark.
            if (!board.IsOnBoard(p) || !board.IsOccupied(p))
                continue;
            CellList stones;
            board.GetStones(p, stones);
            for (uint32_t s : stones)
                display.OrPointFlags(static_cast<int>(s), TargetFlags(), 0);
        }
    }
    else
    {
        display.ClearPointFlags(TargetFlags(), 0);
    }
    display.Refresh();
}

bool TacticsTask::MatchesOnOwnPoints(const GoBoard& board, const PointSet& region, const PointSet& placed) const
{
    if (region.IsEmpty())
        return false;
    PointSet real = region;
    // Points filled only for the search are taken out, so they cannot make the comparison fail.
    real.Subtract(placed);
    return Position().MatchesBoardWithin(board.ColourSets(), real);
}
