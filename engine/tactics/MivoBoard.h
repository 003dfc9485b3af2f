// MivoBoard: the board the engine thinks on. A GoBoard that also keeps, through play and undo,
// the 2x2 square codes of every point (PatternObserver) and the connection shapes and chains
// of its blocks (ChainObserver), and that owns the best-move memory of the tactical searches,
// the cache of tactical answers and the per-point move lists of the generators.
// One board per engine thread; nothing here takes a lock.
#pragma once

#include <cstdint>
#include <memory>

#include "board/GoBoard.h"
#include "board/PointSet.h"
#include "foundation/CellList.h"

class PatternObserver;
class ChainObserver;
class CaptureSearch;
class PNLifeSearch;
class ConnSearch;
class SearchBase;
class SemeaiSearch;
class TaskList;
struct TaskListEntry;
struct TaskListRecord;
struct TaskListResult;

// The tactical searches' memory of best moves: 131,072 entries of a 64-bit key whose low 17
// bits hold the move word. No chaining: a later store at the same index overwrites.
class MoveCache
{
public:
    static constexpr int SIZE = 0x20000;

    MoveCache();
    void Clear();
    // Stores move under the key of (position around targets, kind, the move's colour);
    // nothing when a target point is empty.
    void Store(GoBoard& board, const CellList& targets, int kind, uint32_t move);
    // The stored move word, or NO_MOVE.
    uint32_t Lookup(GoBoard& board, const CellList& targets, int kind, int colour) const;

private:
    std::unique_ptr<uint64_t[]> m_entries;
};

// The key of the move cache: a Zobrist hash of the targets' blocks, their liberties, the
// blocks of either colour close to them, the colour to move and the kind. False (no key)
// when a target point is empty. Marks the target points touched.
bool TacticsKey(GoBoard& board, const CellList& targets, int kind, int colour, HashCode& key);

// Answers of earlier tactical questions, in 8,192 buckets chosen by the low bits of the
// question's key. A record answers only on a board whose contents on its region are those it
// was found on. One board's cache: no lock.
class TacticsResultCache
{
public:
    static constexpr int BUCKETS = 8192;

    struct Record
    {
        int kind = 0;
        int colour = 0;
        int effort = 0;
        int status = 0;
        CellList moves;
        PositionPattern region;
        uint32_t stamp = 0;
        HashCode key;
    };

    TacticsResultCache();
    ~TacticsResultCache();
    TacticsResultCache(const TacticsResultCache&) = delete;
    TacticsResultCache& operator=(const TacticsResultCache&) = delete;

    // Takes ownership of record and files it under key, stamped with the generation.
    void Add(const HashCode& key, std::unique_ptr<Record> record);
    // The first record under key whose region matches board exactly, stamped with the
    // generation; null when none.
    Record* Find(const HashCode& key, const GoBoard& board);
    // Deletes every record under key whose region matches board.
    void Remove(const HashCode& key, const GoBoard& board);
    // The records filed under key's bucket, newest first; null past the end.
    Record* At(const HashCode& key, int i) const;
    void Clear();
    // Deletes every record whose stamp lies outside low to high (both kept).
    void Prune(uint32_t low, uint32_t high);
    int Count() const { return m_count; }
    uint32_t& Generation() { return m_generation; }

private:
    struct Bucket;
    std::unique_ptr<Bucket[]> m_buckets;
    int m_count = 0;
    uint32_t m_generation = 0;
};

class MivoBoard : public GoBoard
{
public:
    // withTactics: the board also keeps the tactics result cache and a task list.
    explicit MivoBoard(const GameSettings& settings, bool withTactics = false);
    ~MivoBoard() override;

    // Clears the result cache and task list (with tactics), the per-point lists and the
    // move cache; the observers reset themselves through the board.
    void OnReset() override;

    PatternObserver& Patterns() { return *m_patterns; }
    const PatternObserver& Patterns() const { return *m_patterns; }
    ChainObserver& Chains() { return *m_chains; }
    const ChainObserver& Chains() const { return *m_chains; }

    // 2 life and death, 4 connection, 32 capturing race, anything else capture. The life
    // and race searches are built on first use: the race tree is large and most boards
    // never race.
    SearchBase* SearchOfKind(int kind) const;
    PNLifeSearch& GetLifeSearch() const;
    SemeaiSearch& GetSemeaiSearch() const;
    CaptureSearch& GetCaptureSearch() { return *m_captureSearch; }
    bool HasTactics() const { return m_withTactics; }
    TacticsResultCache* ResultCache() { return m_resultCache.get(); }
    // Null on a board without tactics.
    TaskList* Tasks() { return m_tasks.get(); }
    MoveCache& GetMoveCache() { return *m_moveCache; }
    // The move generators' list at a point. Requires: 0 <= p < POINT_ARRAY_SIZE.
    CellList& PointList(int p) { return m_pointLists[p]; }

    // ---- chains
    // Appends the blocks of the chains of the given blocks, each chain once.
    void ChainBlocksOf(const CellList& blocks, CellList& out);
    // The opponent blocks next to the block at p belong to more than one chain.
    // Requires: p holds a stone.
    bool SeparatesChains(int p);
    // The double-cut points among points: the points that keep two conflicting connection
    // shapes of one colour.
    void ConnectionKeyPoints(const PointSet& points, PointSet& out);
    // Whether k, the common key point of shapes s and t (ids of the chain observer), is a
    // point where the opponent cuts both.
    bool DoubleCutTest(int k, int s, int t);

    // ---- tactics: questions answered by the board's own searches
    // One-sided: the BlockStatus code of the search's question on the targets with colour
    // moving first (0 unknown, 1 captured, 4 captured by ko, 12 seki, 13 escaped). An
    // answer comes from the result cache when it holds one for this position; otherwise,
    // with queue set, the question is queued on the task list and answers 0 now (its answer
    // reaches the cache when the list runs); otherwise it runs at once, on a task-list worker
    // when the board has workers. moves receives the principal moves, keyMove the first of
    // them, region the board contents the answer depended on, value the search value.
    // limits, when given, go to the search's question (the life search's safe stones).
    int RunTactics(SearchBase& search, const CellList& targets, int colour, int effort, CellList* moves = nullptr,
                   int* keyMove = nullptr, PositionPattern* region = nullptr, const PointSetPair* limits = nullptr,
                   int32_t* value = nullptr, bool queue = false, bool checkDuplicates = false);
    // Two-sided: the attacker-first and defender-first answers combined; keyMoves receives
    // the attacker's first move and the defender's first move (NO_MOVE where none).
    int TacticalStatus(SearchBase& search, const CellList& targets, int effort, CellList* keyMoves = nullptr,
                       const PointSetPair* limits = nullptr, bool queue = false, bool checkDuplicates = false);
    // The cached answer of record, or a static one; false when the question must be searched.
    // Marks the points of a cached answer's region touched.
    bool LookupTacticsResult(SearchBase& search, const TaskListRecord& record, TaskListEntry& entry,
                             TaskListResult& result);
    // Files result in the result cache, in place of the cached record the entry came from.
    void StoreTacticsResult(const TaskListRecord& record, const TaskListEntry& entry, const TaskListResult& result);
    // The cache key of a question: the target blocks' stones and liberties, the colour to
    // move, the kind, the ko points other than the last move's and the limits.
    HashCode TacticsTaskKey(const TaskListRecord& record);

    // The capture question with colour moving first.
    int CaptureResult(const CellList& targets, int colour, int effort, CellList* moves = nullptr,
                      PositionPattern* region = nullptr);
    // Captured outright (a capture that needs a ko does not count).
    bool CanCapture(int p, int colour, int effort, CellList* moves = nullptr);
    bool CanCaptureOrKo(int p, int colour, int effort, CellList* moves = nullptr);
    bool CanCaptureBlocks(const CellList& targets, int colour, int effort, CellList* moves = nullptr);
    // The two-sided capture status of the targets.
    int BlockStatus(const CellList& targets, int effort, CellList* keyMoves = nullptr);
    // The two-sided life status of the target blocks (13 alive, 1 dead, ...); safe holds
    // stones of each colour the search treats as never capturable (may be null).
    int LifeStatus(const CellList& targets, const PointSetPair* safe, int effort, CellList* keyMoves = nullptr);

    // ---- convenience tests used by the searches (read the board only)
    bool IsNotSelfAtariToPlay(int p) const { return IsNotSelfAtari(p, GetToPlay()); }
    bool IsSelfAtari(int p, int c) const { return !IsNotSelfAtari(p, c); }
    bool IsSelfAtariToPlay(int p) const { return !IsNotSelfAtari(p, GetToPlay()); }
    bool LibertiesAfterMoveAtMost(int p, int c, int n) const { return LibertiesAfterMove(p, c, n + 1) <= n; }
    int NumAdjacentBlocksInAtari(int p) const { return NumAdjacentBlocksMaxLib(p, 1); }
    bool HasNoAdjacentBlockMaxLib(int p, int n) const { return !HasAdjacentBlockMaxLib(p, n); }
    bool HasNoAdjacentBlockInAtari(int p) const { return !HasAdjacentBlockMaxLib(p, 1); }
    bool NotOnlyRecaptureTraps(int p) { return !OnlyRecaptureTraps(p); }
    bool HasNoNeighbourBlockMaxLib(int p, int c, int n = 1) const { return !HasNeighbourBlockMaxLib(p, c, n); }
    int NeighbourMask(int p, int c) const { return Masks().DirectNibble(p, c); }
    int NeighbourMaskUpper(int p) const { return Masks().DiagonalNibble(p, EMPTY); }
    int NumEmptyNeighbours(int p) const { return NumNeighbours(p, EMPTY); }
    bool HasNeighbourOfColour(int p, int c) const { return NeighbourMask(p, c) != 0; }
    bool HasNoNeighbourOfColour(int p, int c) const { return NeighbourMask(p, c) == 0; }
    int FirstEmptyNeighbourOf(int p) const { return Masks().FirstEmptyNeighbour(p); }
    int KoThreatCount() const { return ThreatCount(); }
    bool IsKoRestrictedColour(int c) { return BarredColour() == c; }
    void SetKoCounting(bool on) { KoThreatMode() = on; }

private:
    std::unique_ptr<PatternObserver> m_patterns;
    std::unique_ptr<ChainObserver> m_chains;
    std::unique_ptr<CaptureSearch> m_captureSearch;
    mutable std::unique_ptr<PNLifeSearch> m_lifeSearch;
    mutable std::unique_ptr<SemeaiSearch> m_semeaiSearch;
    std::unique_ptr<ConnSearch> m_connSearch;
    SearchBase* m_searches[4] = {nullptr, nullptr, nullptr, nullptr};
    bool m_withTactics;
    std::unique_ptr<TacticsResultCache> m_resultCache;
    // With tactics: option NumTacticsThreads workers when MultiThreadTactics is on.
    std::unique_ptr<TaskList> m_tasks;
    std::unique_ptr<CellList[]> m_pointLists;
    std::unique_ptr<MoveCache> m_moveCache;
};

// Seven board words a tactics task keeps to recognise a position later: the colour to play,
// the two words of the position hash, the move number, the stone count of each colour and the
// ko-threat count.
struct RaceBoardSnapshot
{
    uint32_t words[7] = {0, 0, 0, 0, 0, 0, 0};

    void Fill(const GoBoard& board);
    bool operator==(const RaceBoardSnapshot&) const = default;
};

constexpr bool IsPassMove(uint32_t move) { return (move & MOVE_POINT_MASK) == PASS_MOVE; }
constexpr bool IsKoThreatMove(uint32_t move) { return (move & MOVE_POINT_MASK) == KO_THREAT_MOVE; }
void ClearPointBytes(uint8_t* bytes);
bool IsMultiThreadTactics();
int NumTacticsThreads();
// Keeps the tactical answers of board's result cache that were stored or found within the
// window of move numbers around moveCount (three before to seven after); the rest go.
void PruneTacticsResults(MivoBoard& board, int moveCount);

// ---- board mode guards: each saves board bytes when built and restores them when destroyed

class ObserverSilenceGuard
{
public:
    explicit ObserverSilenceGuard(GoBoard& board) : m_board(board), m_saved(board.NotifiesObservers())
    {
        board.SetNotifyObservers(false);
    }
    ~ObserverSilenceGuard() { m_board.SetNotifyObservers(m_saved); }
    ObserverSilenceGuard(const ObserverSilenceGuard&) = delete;
    ObserverSilenceGuard& operator=(const ObserverSilenceGuard&) = delete;

private:
    GoBoard& m_board;
    bool m_saved;
};

// Multi-stone suicide off, repetition tested against the whole line.
class StrictRulesGuard
{
public:
    explicit StrictRulesGuard(GoBoard& board)
        : m_board(board), m_suicide(board.MultiStoneSuicide()), m_superko(board.Superko())
    {
        board.MultiStoneSuicide() = false;
        board.Superko() = true;
    }
    ~StrictRulesGuard()
    {
        m_board.MultiStoneSuicide() = m_suicide;
        m_board.Superko() = m_superko;
    }
    StrictRulesGuard(const StrictRulesGuard&) = delete;
    StrictRulesGuard& operator=(const StrictRulesGuard&) = delete;

private:
    GoBoard& m_board;
    bool m_suicide;
    bool m_superko;
};

// Free ko retakes (a), ko counting (b) and multi-stone suicide.
class SearchModeGuard
{
public:
    SearchModeGuard(GoBoard& board, bool freeKoRetake, bool koCounting, bool suicide)
        : m_board(board), m_free(board.FreeKoRetake()), m_counting(board.KoThreatMode()),
          m_suicide(board.MultiStoneSuicide())
    {
        board.FreeKoRetake() = freeKoRetake;
        board.KoThreatMode() = koCounting;
        board.MultiStoneSuicide() = suicide;
    }
    ~SearchModeGuard()
    {
        m_board.FreeKoRetake() = m_free;
        m_board.KoThreatMode() = m_counting;
        m_board.MultiStoneSuicide() = m_suicide;
    }
    SearchModeGuard(const SearchModeGuard&) = delete;
    SearchModeGuard& operator=(const SearchModeGuard&) = delete;

private:
    GoBoard& m_board;
    bool m_free;
    bool m_counting;
    bool m_suicide;
};

// The colour that may not retake a ko, with ko counting on; the destructor restores the
// colour and switches ko counting off.
class KoRestrictionGuard
{
public:
    KoRestrictionGuard(GoBoard& board, int colour) : m_board(board), m_saved(board.BarredColour())
    {
        board.BarredColour() = colour;
        board.KoThreatMode() = true;
    }
    ~KoRestrictionGuard()
    {
        m_board.BarredColour() = m_saved;
        m_board.KoThreatMode() = false;
    }
    KoRestrictionGuard(const KoRestrictionGuard&) = delete;
    KoRestrictionGuard& operator=(const KoRestrictionGuard&) = delete;

private:
    GoBoard& m_board;
    int m_saved;
};
