// The search framework's shared part: controls, timing, statistics, abort tests and the
// depth bookkeeping of Search.
#include "engine/tactics/Search.h"

#include <utility>

#include "board/GoBoard.h"

// ---- SearchProtocol defaults

void SearchProtocol::Analyze(int* widths, int depth, int effort, int hint, MoveList& moves)
{
    (void)widths, (void)depth, (void)effort, (void)hint, (void)moves;
}

// The default for searches that do not score: it writes neutral zeros so the caller never reads
// unset outputs, and leaves sets alone. moveCounts must point to two ints.
void SearchProtocol::EvaluateScore(int depth, int effort, const TerritorySets* parentSets,
                                   TerritorySets* sets, int& flags, int& value, int& secondValue,
                                   int moveCounts[2])
{
    (void)depth, (void)effort, (void)parentSets, (void)sets;
    moveCounts[0] = 0;
    moveCounts[1] = 0;
    flags = 0;
    value = 0;
    secondValue = 0;
}

// ---- controls

SearchControl::SearchControl(SearchProtocol& search) : m_search(search)
{
    // The control hooks itself into the search for its own lifetime and keeps a reference, so the
    // search has to outlive it.
    m_search.SetSearchControl(this);
}

SearchControl::~SearchControl()
{
    // Clears the hook whichever control is installed, so two controls on one search should not
    // overlap.
    m_search.SetSearchControl(nullptr);
}

bool SearchControl::ShouldStopIteration(int kind, int percent)
{
    (void)kind, (void)percent;
    return ShouldStop();
}

bool TimeSearchControl::ShouldStop()
{
    // Reaching the limit is enough to stop, so a limit of 0 stops at the first question.
    return ControlledSearch().ElapsedThreadTime() >= m_limit;
}

// ---- SearchBase

void SearchBase::Reset(bool keepState)
{
    (void)keepState;
    m_aborted = false;
}

// Abort is sticky: once set, the control is not asked again until Reset clears it. Without a
// control the flag keeps its value.
bool SearchBase::AskControl(bool iteration, int kind, int percent)
{
    if (m_aborted)
        return true;
    m_aborted = m_control != nullptr
                && (iteration ? m_control->ShouldStopIteration(kind, percent) : m_control->ShouldStop());
    return m_aborted;
}

bool SearchBase::CheckAbort()
{
    return AskControl(false, 0, 0);
}

bool SearchBase::CheckAbortIteration(int kind, int percent)
{
    return AskControl(true, kind, percent);
}

uint32_t SearchBase::StartTick() const
{
    LockGuard<PlainLock> guard(m_lock);
    return m_wallStart;
}

uint32_t SearchBase::ElapsedThreadTime() const
{
    LockGuard<PlainLock> guard(m_lock);
    const uint32_t now = m_timerStopped ? m_clockStop : m_clock.GetMSec();
    // Unsigned subtraction stays right when the counter wraps: a start of 4294967290 and a reading
    // of 10 give 16.
    return now - m_clockStart;
}

uint32_t SearchBase::ElapsedTime() const
{
    LockGuard<PlainLock> guard(m_lock);
    const uint32_t now = m_timerStopped ? m_wallStop : static_cast<uint32_t>(GetClockMSec());
    return now - m_wallStart;
}

uint32_t SearchBase::NumNodes() const
{
    LockGuard<PlainLock> guard(m_lock);
    return m_statistics.nodes;
}

// Starts may nest. Only the outermost one clears the statistics and takes the start times, so an
// inner search adds to the running count.
void SearchBase::StartTimer()
{
    LockGuard<PlainLock> guard(m_lock);
    if (m_timerNesting++ != 0)
        return;
    m_statistics.Clear();
    m_timerStopped = false;
    m_clockStart = m_clock.GetMSec();
    m_wallStart = static_cast<uint32_t>(GetClockMSec());
}

// Only the stop matching the outermost start freezes the clocks. A surplus stop leaves the nesting
// at 0 and the recorded end times as they were.
void SearchBase::StopTimer()
{
    LockGuard<PlainLock> guard(m_lock);
    if (m_timerNesting > 0)
        --m_timerNesting;
    if (m_timerNesting != 0 || m_timerStopped)
        return;
    m_clockStop = m_clock.GetMSec();
    m_wallStop = static_cast<uint32_t>(GetClockMSec());
    m_timerStopped = true;
}

// The time is worked out under the same lock as the counters, so the record is one consistent
// snapshot, even while the timer runs.
void SearchBase::GetStatistics(SearchStatistics& out) const
{
    LockGuard<PlainLock> guard(m_lock);
    const uint32_t clockStop = m_timerStopped ? m_clockStop : m_clock.GetMSec();
    const uint32_t nodes = m_statistics.nodes;
    const uint32_t evaluations = m_statistics.evaluations;
    const uint32_t maxDepth = m_statistics.maxDepth;
    const uint32_t depthCounter = m_statistics.depthCounter;
    const uint32_t partialDepth = m_statistics.partialDepth;
    // Field by field: out may be a derived record whose own fields are not ours to touch.
    out.nodes = nodes;
    out.evaluations = evaluations;
    out.timeUsed = clockStop - m_clockStart;
    out.maxDepth = maxDepth;
    out.depthCounter = depthCounter;
    out.partialDepth = partialDepth;
    out.flagA = m_statistics.flagA;
    out.flagB = m_statistics.flagB;
    out.extra1 = m_statistics.extra1;
    out.extra2 = m_statistics.extra2;
    out.extra3 = m_statistics.extra3;
}

void SearchBase::CountNode()
{
    LockGuard<PlainLock> guard(m_lock);
    ++m_statistics.nodes;
}

void SearchBase::CountEvaluation()
{
    LockGuard<PlainLock> guard(m_lock);
    ++m_statistics.evaluations;
}

// The default solves nothing: it returns 0 and leaves moves, region and value unwritten.
int SearchBase::SolveTarget(MivoBoard& board, const CellList& targets, const PointSetPair* limits,
                            int colour, int effort, CellList* moves, PositionPattern* region,
                            SearchValue* value)
{
    (void)board, (void)targets, (void)limits, (void)colour, (void)effort, (void)moves, (void)region,
        (void)value;
    return 0;
}

// The default hands the targets back as the blocks and returns false, with status left as the
// caller set it.
bool SearchBase::StaticStatus(MivoBoard& board, const CellList& targets, CellList& blocks, int& status)
{
    (void)board, (void)status;
    blocks.CopyFrom(targets);
    return false;
}

// ---- Search

void Search::Reset(bool keepState)
{
    SearchBase::Reset(keepState);
    // The recording node is dropped even when state is kept, and BeginDepth then records nothing
    // until a new node is set.
    m_recording = Node();
    if (!keepState)
        m_depth = 1;
}

void Search::GenerateMoves(CellList& moves, int depth)
{
    (void)depth;
    GenerateMoveList(moves);
}

// Wraps EvaluatePosition for the search. The proof numbers are filled only for an undecided value;
// for a decided one they stay unwritten and only koColours is set, to 3 for a ko value and
// otherwise 0.
SearchValue Search::Evaluate(int depth, int index, bool flag, int* proof, int* disproof,
                             int* koColours, uint32_t* bestMove)
{
    CellList best;
    const SearchValue v = EvaluatePosition(best);
    if (bestMove)
        *bestMove = best.IsEmpty() ? NO_MOVE : MakeMove(MovePoint(best.First()), ToPlay());
    if (proof && disproof)
    {
        if (v > -DECIDED_VALUE && v < DECIDED_VALUE)
            InitialProofNumbers(depth, index, v, flag, proof, disproof, koColours);
        else if (koColours)
            *koColours = IsKoValue(v) ? 3 : 0;
    }
    return v;
}

// The depth grows only when the move was executed, so a refused move must not be followed by Undo.
bool Search::Execute(uint32_t move)
{
    if (!ExecuteMove(move, nullptr))
        return false;
    ++m_depth;
    return true;
}

void Search::Undo()
{
    --m_depth;
    UndoMove();
}

bool Search::CheckAbortIteration(int kind, int percent)
{
    // The limit itself is still allowed: with 1000 the search goes on at 1000 counted nodes and
    // aborts at 1001. AskControl then returns true without asking the control.
    if (!IsAborted() && static_cast<int64_t>(m_nodeLimit) < CountedNodes())
        SetAborted(true);
    return AskControl(true, kind, percent);
}

bool Search::CheckAbort()
{
    if (!IsAborted() && static_cast<int64_t>(m_nodeLimit) < CountedNodes())
        SetAborted(true);
    return AskControl(false, 0, 0);
}

int Search::BeginDepth(int depth, bool& flag)
{
    (void)flag;
    if (m_recording.IsNull() || IsAborted())
        return 0;
    // Goes back to the parent first, so the nodes of successive depths become siblings instead of
    // a growing chain.
    if (depth > 1 && !m_recording.Parent().IsNull())
        m_recording = m_recording.Parent();
    m_recording = m_recording.NewChild(false);
    m_recording.SetIntProp(Prop::MD, depth);
    return 0;
}

// Start values grow slowly with depth. Depth 9 gives 9 / 4 = 2, so proof 3 and disproof 12, and
// flag swaps them to 12 and 3.
void Search::InitialProofNumbers(int depth, int index, SearchValue value, bool flag,
                                 int* proof, int* disproof, int* koColours)
{
    (void)index, (void)value;
    int p = depth / 4 + 1;
    int d = depth / 4 + 10;
    if (flag)
        std::swap(p, d);
    *proof = p;
    *disproof = d;
    if (koColours)
        *koColours = 0;
}

bool Search::IsDoublePass() const
{
    // The depth starts at 1 and rises by one per move, so below 3 fewer than two moves were made
    // in this search, and passes played before it do not count.
    if (m_depth < 3)
        return false;
    return IsPassWord(LastMove()) && IsPassWord(SecondLastMove());
}
