// The search framework: one class family with one virtual protocol, so that the proof-number
// tree, the tactics threads and the computer player can run, time, stop, count, show and
// record any search alike.
//
//   SearchProtocol   the protocol: every operation a driver may call, with neutral defaults
//   SearchBase       abort flag, stop control, timer and statistics under one lock
//   Search           depth, node limit and the recording of iterations into a game tree
//   BoardSearch      a search on an engine board: play, hash, best-move memory, display
//
// A search runs on one thread (the one that made it, whose clock it reads). Its statistics
// and timer words may be read from any thread while it runs; everything else belongs to the
// searching thread.
#pragma once

#include <cstdint>

#include "board/PointSet.h"
#include "engine/tactics/SearchStatistics.h"
#include "engine/tactics/SearchValue.h"
#include "foundation/CellList.h"
#include "foundation/Clock.h"
#include "platform/Locks.h"
#include "records/Node.h"

class GoBoard;
class MivoBoard;
class MoveList;
class SearchControl;
class TerritorySets;

// Where a search shows its progress: the board display of the window side, reached through
// this interface because the display lives above the engine.
class SearchDisplay
{
public:
    virtual ~SearchDisplay() = default;
    virtual void ClearLabels() = 0;
    // Letters A, B, ... on the points of the moves, in order.
    virtual void LabelPointsWithLetters(const CellList& moves) = 0;
    // Numbers 1..count on the first count points of the sequence.
    virtual void LabelSequence(const CellList& sequence, int count) = 0;
    virtual void ShowTerritorySets(const TerritorySets& sets) = 0;
    // Marks the point of the move being searched at the root; NO_MOVE clears the mark.
    virtual void MarkSearchedMove(int point) = 0;
    virtual void Refresh() = 0;

    // The engine's overlay of the position, two flag words per point. A display that shows
    // no overlay ignores them.
    // Clears the bits of the masks in every point's two words.
    virtual void ClearPointFlags(uint32_t mask1, uint32_t mask2) { (void)mask1, (void)mask2; }
    // ORs word1 and word2 into the point's words.
    virtual void OrPointFlags(int point, uint32_t word1, uint32_t word2) { (void)point, (void)word1, (void)word2; }
    // Gives every on-board point whose first word differs in mask1 from a direct neighbour's
    // the outline bit towards that neighbour.
    virtual void MarkBorders(uint32_t mask1) { (void)mask1; }
};

class SearchProtocol
{
public:
    virtual ~SearchProtocol() = default;

    // Ready for a new question; keepState keeps the depth of a search that goes on.
    virtual void Reset(bool keepState) = 0;
    virtual void Prepare() {}
    virtual void Finish() {}
    // Non-zero when the search's kind bit is in mask.
    virtual int IsKind(int mask) const = 0;
    // The candidate moves (move words) of the current position at the given depth.
    virtual void GenerateMoves(CellList& moves, int depth) = 0;
    // Full-board candidate generation; widths is indexed by colour (1, 2).
    virtual void Analyze(int* widths, int depth, int effort, int hint, MoveList& moves);
    // The value of the current position from the side to move. depth counts from 1 at the
    // root, index is the rank among the siblings from 0, flag says the depth is even. When
    // given: the initial proof and disproof numbers, the ko colours (bit 0 Black, bit 1
    // White, 3 both) and the best move found.
    virtual SearchValue Evaluate(int depth, int index, bool flag, int* proof, int* disproof,
                                 int* koColours, uint32_t* bestMove) = 0;
    // Full-board scoring of the current position: sets (when given) receives the analysis,
    // value the move value and secondValue a second estimate, both in sixteenths of a point;
    // moveCounts[0] and [1] receive how many candidate moves the evaluation leaves Black and
    // White (both 0: nothing is left to play). The base sets every output to 0.
    virtual void EvaluateScore(int depth, int effort, const TerritorySets* parentSets,
                               TerritorySets* sets, int& flags, int& value, int& secondValue,
                               int moveCounts[2]);
    // Plays a move word; false (nothing played) when the move is refused.
    virtual bool Execute(uint32_t move) = 0;
    virtual void Undo() = 0;
    // 0 when no ko threat has been played on the current line, else the colour that must
    // answer the last one.
    virtual int KoThreatAnswerColor() { return 0; }
    virtual void StoreBestMove(uint32_t move) { (void)move; }
    // The remembered best move of the position, NO_MOVE when none.
    virtual uint32_t LookupBestMove() { return NO_MOVE; }
    virtual HashCode PositionHash() { return HashCode(); }
    virtual int ToPlay() const { return BLACK; }

    virtual void SetSearchControl(SearchControl* control) = 0;
    virtual SearchControl* GetSearchControl() const = 0;
    virtual int SearchLevel() const { return 0; }
    // True when the search is to stop; sticky until Reset.
    virtual bool CheckAbortIteration(int kind, int percent) = 0;
    virtual bool CheckAbort() = 0;
    virtual void SetSearchArea(const AreaRegion& area) { (void)area; }
    virtual void SetSearchOption(uintptr_t value) { (void)value; }
    virtual void SetTimeDivisor(int value) { (void)value; }
    virtual int TimeDivisor() const { return 1; }

    // Process-clock milliseconds when the timer started.
    virtual uint32_t StartTick() const = 0;
    // Milliseconds of the search's clock since the start, up to the stop when stopped.
    virtual uint32_t ElapsedThreadTime() const = 0;
    // Process-clock milliseconds since the start, up to the stop when stopped.
    virtual uint32_t ElapsedTime() const = 0;
    virtual uint32_t NumNodes() const = 0;
    // Nested: only the outermost start clears the statistics and only the matching stop
    // freezes the times.
    virtual void StartTimer() = 0;
    virtual void StopTimer() = 0;
    virtual void GetStatistics(SearchStatistics& out) const = 0;
    virtual void CountNode() = 0;
    virtual void CountEvaluation() = 0;

    virtual bool IsShowingSearch() const { return false; }
    // Shows the sorted root moves and the first count moves of the current sequence.
    virtual void ShowSortedMoves(const CellList& moves, const CellList& sequence, int count)
    {
        (void)moves, (void)sequence, (void)count;
    }
    virtual void ShowTerritory(const TerritorySets& sets) { (void)sets; }
};

// Stops a search: asked by the search between nodes.
class SearchControl
{
public:
    // Registers the control with the search; the destructor unregisters it.
    explicit SearchControl(SearchProtocol& search);
    virtual ~SearchControl();
    SearchControl(const SearchControl&) = delete;
    SearchControl& operator=(const SearchControl&) = delete;

    virtual bool ShouldStop() = 0;
    // By default the same as ShouldStop.
    virtual bool ShouldStopIteration(int kind, int percent);

    SearchProtocol& ControlledSearch() const { return m_search; }

private:
    SearchProtocol& m_search;
};

// Stops a search once its clock has run for the limit.
class TimeSearchControl : public SearchControl
{
public:
    TimeSearchControl(SearchProtocol& search, uint32_t limitMs)
        : SearchControl(search), m_limit(limitMs) {}
    bool ShouldStop() override;

private:
    uint32_t m_limit;
};

// Times a search for its lifetime.
class SearchTimer
{
public:
    explicit SearchTimer(SearchProtocol& search) : m_search(search) { m_search.StartTimer(); }
    ~SearchTimer() { m_search.StopTimer(); }
    SearchTimer(const SearchTimer&) = delete;
    SearchTimer& operator=(const SearchTimer&) = delete;

private:
    SearchProtocol& m_search;
};

// The abort flag, the stop control, the timer and the statistics shared by every search.
class SearchBase : public SearchProtocol
{
public:
    SearchBase() = default;
    SearchBase(const SearchBase&) = delete;
    SearchBase& operator=(const SearchBase&) = delete;

    void Reset(bool keepState) override;
    void SetSearchControl(SearchControl* control) override { m_control = control; }
    SearchControl* GetSearchControl() const override { return m_control; }
    bool CheckAbortIteration(int kind, int percent) override;
    bool CheckAbort() override;
    uint32_t StartTick() const override;
    uint32_t ElapsedThreadTime() const override;
    uint32_t ElapsedTime() const override;
    uint32_t NumNodes() const override;
    void StartTimer() override;
    void StopTimer() override;
    void GetStatistics(SearchStatistics& out) const override;
    void CountNode() override;
    void CountEvaluation() override;

    // The question entry of a tactical search: with colour to play, searches the targets
    // (block points) at the effort level, within limits (each colour's points) when given,
    // and returns a BlockStatus code, the principal moves, the region the answer depends on
    // and the value. The base answers 0 (unknown).
    virtual int SolveTarget(MivoBoard& board, const CellList& targets, const PointSetPair* limits,
                            int colour, int effort, CellList* moves, PositionPattern* region,
                            SearchValue* value);
    // The node budget of an effort level.
    virtual int NodeLimit(int effort) const = 0;
    // Whether the question is decided without search; targets is copied to blocks in any
    // case. The base decides nothing.
    virtual bool StaticStatus(MivoBoard& board, const CellList& targets, CellList& blocks, int& status);
    virtual int Kind() const { return FULL_BOARD_SEARCH; }
    // The colour of the target stones.
    virtual int TargetColor(GoBoard& board, const CellList& targets) const = 0;

    // The searching thread's view of the flags.
    bool IsAborted() const { return m_aborted; }
    void SetAborted(bool aborted) { m_aborted = aborted; }
    bool IsTimerStopped() const { return m_timerStopped; }

protected:
    // The abort test without the node limit: the sticky flag, else the control's answer.
    bool AskControl(bool iteration, int kind, int percent);
    // The node counter as the searching thread sees it (it is the only writer).
    uint32_t CountedNodes() const { return m_statistics.nodes; }

private:
    SearchControl* m_control = nullptr;
    bool m_aborted = false;
    bool m_timerStopped = true;
    mutable PlainLock m_lock;
    int m_timerNesting = 0;
    uint32_t m_clockStart = 0;
    uint32_t m_clockStop = 0;
    uint32_t m_wallStart = 0;
    uint32_t m_wallStop = 0;
    SearchStatistics m_statistics;
    ThreadClock m_clock;
};

// A search that keeps its own depth and node limit and can record its iterations as
// children of a game-tree node.
class Search : public SearchBase
{
public:
    Search() = default;

    void Reset(bool keepState) override;
    void GenerateMoves(CellList& moves, int depth) override;
    SearchValue Evaluate(int depth, int index, bool flag, int* proof, int* disproof,
                         int* koColours, uint32_t* bestMove) override;
    // Depth + 1 when the move was played.
    bool Execute(uint32_t move) override;
    void Undo() override;
    bool CheckAbortIteration(int kind, int percent) override;
    // Also true once more nodes were counted than the node limit allows.
    bool CheckAbort() override;

    // Called at the start of each iteration: when recording and not aborted, adds a child
    // of the recording node's parent (of the node itself at depth 1) with MD = depth and
    // records below it from then on. May set flag for the caller; answers 0 in the base.
    virtual int BeginDepth(int depth, bool& flag);
    // Whether the time for the current stage of an iteration is used up; the full-board
    // search asks its control, the base never.
    virtual bool IsOutOfTime(int depth, int stage) { (void)depth, (void)stage; return false; }
    virtual void GenerateMoveList(CellList& moves) = 0;
    // The value of the position; may fill best moves.
    virtual SearchValue EvaluatePosition(CellList& bestMoves) = 0;
    // cost receives the depth the move costs in units of the caller, when it sets one.
    virtual bool ExecuteMove(uint32_t move, int* cost) = 0;
    virtual void UndoMove() = 0;
    // Whether a move is worth a deeper look; never in the base.
    virtual bool ShouldExtend(int depth, uint32_t move) { (void)depth, (void)move; return false; }
    // pn = depth / 4 + 1 and dn = depth / 4 + 10, exchanged with flag; koColours 0.
    virtual void InitialProofNumbers(int depth, int index, SearchValue value, bool flag,
                                     int* proof, int* disproof, int* koColours);
    virtual uint32_t LastMove() const { return NO_MOVE; }
    virtual uint32_t SecondLastMove() const { return NO_MOVE; }

    int Depth() const { return m_depth; }
    // Both of the last two moves are passes or ko threats, at depth 3 or more.
    bool IsDoublePass() const;
    int NodeLimitOfSearch() const { return m_nodeLimit; }
    void SetNodeLimit(int limit) { m_nodeLimit = limit; }
    Node RecordingNode() const { return m_recording; }
    // A null node stops the recording.
    void SetRecordingNode(Node node) { m_recording = node; }
    int Iteration() const { return m_iteration; }
    void SetIteration(int iteration) { m_iteration = iteration; }

private:
    Node m_recording;
    int m_depth = 0;
    int m_nodeLimit = 2147483647;
    int m_iteration = 0;
};

// A search on an engine board.
class BoardSearch : public Search
{
public:
    // display may be null; displayFlags are SHOW_ROOT_CANDIDATES, SHOW_SEQUENCE and
    // SHOW_TERRITORY.
    BoardSearch(MivoBoard& board, int kind, SearchDisplay* display, int displayFlags);

    int KoThreatAnswerColor() override;
    // Remembers a board move for the targets in the board's move cache.
    void StoreBestMove(uint32_t move) override;
    uint32_t LookupBestMove() override;
    HashCode PositionHash() override;
    int ToPlay() const override;
    bool IsShowingSearch() const override;
    void ShowSortedMoves(const CellList& moves, const CellList& sequence, int count) override;
    void ShowTerritory(const TerritorySets& sets) override;
    int Kind() const override { return m_kind; }
    // Marks the move on the display near the root, refuses a pass by the colour that played
    // the last ko threat, else plays the move.
    bool ExecuteMove(uint32_t move, int* cost) override;
    void UndoMove() override;
    uint32_t LastMove() const override;
    uint32_t SecondLastMove() const override;

    // The target blocks of the question; none in the base.
    virtual void GetTargets(CellList& targets) { targets.Clear(); }
    virtual int DisplayFlags() const { return m_displayFlags; }

    MivoBoard& Board() const { return m_board; }
    SearchDisplay* Display() const { return m_display; }

private:
    MivoBoard& m_board;
    SearchDisplay* m_display;
    int m_displayFlags;
    int m_kind;
};

// The board's position hash with the colour to play folded in, so that the same stones
// with the other side to move are a different position.
HashCode SearchPositionHash(const GoBoard& board);

// The owner-side form of the search's ko-threat answer: 0 without ko threats on the line,
// else the opponent of the colour that played the last one.
int KoThreatAnswerColour(const GoBoard& board);

// The searches' best-move memory on the board, keyed by the targets: a special move word is
// not stored, and no targets give no move.
void StoreSearchBestMove(MivoBoard& board, const CellList& targets, int kind, uint32_t move);
uint32_t LookupSearchBestMove(MivoBoard& board, const CellList& targets, int kind);

// Plays a search move on the board: a pass by the colour that played the last ko threat is
// refused, anything else goes to GoBoard::Play.
bool PlaySearchMove(GoBoard& board, uint32_t move);

constexpr bool IsAdjacent(int p, int q) { return q == p - 20 || q == p - 1 || q == p + 1 || q == p + 20; }
constexpr bool IsDiagonal(int p, int q) { return q == p - 21 || q == p - 19 || q == p + 19 || q == p + 21; }
