// The engine player's full-board search object: the search framework on the context's engine
// board through which the local search plays and takes back moves, asks for candidate moves
// (Analyze) and for the score of a position (EvaluateScore), and through which the search
// control measures time. It ties the framework to the engine's own position analysis: the
// evaluator, the tactics behind it and the full-board move generator. One per player, remade
// on every board reset; used only on the player's thread.
#pragma once

#include <cstdint>
#include <memory>

#include "board/PointSet.h"
#include "engine/players/MivorelSearchControl.h"
#include "engine/tactics/Search.h"

class CellList;
class GroupRecord;
struct LifeProblem;
class MivorelContext;
class MoveList;

// The MIVOREL block of named weights; each member holds its weight's index.
struct MivorelWeights
{
    static int START_MIVOREL;
    static int FilterFactor1; // focus weight of the generator at depth 1
    static int FilterFactor2; // at depth 2
    static int FilterFactor3; // at depth 3 and deeper
    // Move-count fraction of BeginDepth at depths 1 to 7 (7 also for depth 0 and deeper).
    static int MovesLevel[8];
    static int UnsettledMoveDelta;
    static int END_MIVOREL;
};

// Registers the MIVOREL block; the engine modules' start-up runs it in its slot.
bool InitMivorel();

// Positions already handled in one decision, by their 64-bit key: a table of 131072 slots,
// one key per slot (a later key replaces an earlier one at its slot).
class PositionTable
{
public:
    static constexpr int ENTRIES = 0x20000;

    PositionTable();
    void Clear();
    // Counts the lookup, and the hit when the key's slot holds it.
    bool Lookup(const HashCode& key);
    void Insert(const HashCode& key);
    int Lookups() const { return m_lookups; }
    int Hits() const { return m_hits; }

private:
    struct Entry
    {
        HashCode key;
        uint8_t used = 0;
    };
    static int Slot(const HashCode& key) { return static_cast<int>(key.first % ENTRIES); }

    std::unique_ptr<Entry[]> m_entries;
    int m_lookups = 0;
    int m_hits = 0;
};

// What the search asks of the player that owns it. The engine player implements it; a search
// without an owner shows and publishes nothing.
class MivorelSearchOwner
{
public:
    virtual ~MivorelSearchOwner() = default;
    // The display mode while the player shows its search, else 0.
    virtual int SearchDisplayMode() = 0;
    // Draws the engine's view of the position into the player's display.
    virtual void ShowSearchState() = 0;
    // The results of a top-level generation: the candidates (best first) and the best moves.
    virtual void PublishTopLevel(const MoveList& moves, const CellList& best) = 0;
};

class MivorelSearch : public BoardSearch, public TimedSearch
{
public:
    MivorelSearch(MivorelContext& context, MivorelSearchOwner* owner, SearchDisplay* display);
    ~MivorelSearch() override;

    Search& GetSearch() override { return *this; }

    // ---- the framework's operations
    // A new search: the top level's margin and undecided-group flag are forgotten.
    void Prepare() override;
    int IsKind(int mask) const override;
    void Analyze(int* widths, int depth, int tacticsTime, int hint, MoveList& moves) override;
    void EvaluateScore(int depth, int effort, const TerritorySets* parentSets, TerritorySets* sets, int& flags,
                       int& value, int& secondValue, int moveCounts[2]) override;
    HashCode PositionHash() override;
    int SearchLevel() const override;
    void SetSearchArea(const AreaRegion& area) override;
    void SetSearchOption(uintptr_t value) override { m_searchOption = value; }
    void SetTimeDivisor(int value) override { m_timeDivisor = value; }
    int TimeDivisor() const override { return m_timeDivisor; }
    void GetStatistics(SearchStatistics& out) const override;
    int NodeLimit(int effort) const override;
    int TargetColor(GoBoard& board, const CellList& targets) const override;
    // The number of moves to look at at depth: 14, 14, 14, 9, 9, 6, 6 on the whole board and
    // half of that (truncated) inside an area. At depths 3 and 4 and deeper the search is
    // marked aborted when less than half, or seven tenths, of the iteration's time remains.
    int BeginDepth(int depth, bool& flag) override;
    bool IsOutOfTime(int depth, int stage) override;
    void GenerateMoveList(CellList& moves) override;
    SearchValue EvaluatePosition(CellList& bestMoves) override;
    bool ExecuteMove(uint32_t move, int* cost) override;
    int DisplayFlags() const override;

    // ---- the engine's own
    // One evaluation and generation of the search area with every tactical question allowed
    // the time left; the results stay in the context.
    void RunAnalysis();
    // The tactics time of the current position at depth: 0 when it was handled before in
    // this decision (its key is in the position table), else the control's time for depth.
    int TacticsTimeForPosition(int depth);
    // The blocks and groups around the last two moves and their weak neighbours, grown twice.
    void RecentFightArea(uint32_t lastMove, uint32_t moveBefore, PointSet& out);
    // While the search records: the evaluation's owners (TB, TW), its groups' moyo points (TY)
    // and its undecided points (TZ) on the recording node.
    void WriteEvaluationMarkup();

    // The generator's focus weight: 1 at depth 0, then FilterFactor1 to 3.
    static double FocusWeight(int depth);
    // The generation level of Analyze and GenerateMoveList.
    static int AnalysisLevel(bool background, int depth);

    PositionTable& Positions() { return m_positions; }
    const AreaRegion& SearchArea() const { return m_area; }
    uintptr_t SearchOption() const { return m_searchOption; }
    bool IsBackground() const { return m_background; }
    void SetBackground(bool on) { m_background = on; }
    // Points, at the last top-level evaluation.
    double ScoreMargin() const { return m_scoreMargin; }
    bool HasUndecidedGroup() const { return m_undecidedGroup; }
    MivorelContext& Context() const { return m_context; }

private:
    MivorelSearchControl* Control() const;
    // Runs the evaluation of the search area unless it holds this position with as much effort.
    void EvaluateArea(int effort, int level);
    // After the opponent's pass a pass ends the game, and the root's territory is then the
    // count. The evaluation's short waits can leave a life question open, and a rule of the
    // eye count then decides the group (a dead group with two loose half eyes counts alive);
    // some groups get no question at all. So the root of such a decision asks each undecided
    // or estimated group's own question, waits for the answers within the decision's time,
    // and counts the groups that the answers kill as the opponent's.
    bool OpponentHasPassed();
    // The group's own life problem when the group is one the count must settle; else null.
    LifeProblem* EndOfGameQuestion(GroupRecord& group);
    // Queues the questions and runs the position's open ones; true when an answer came.
    bool AnswerLifeQuestions();
    void GiveUpDeadGroups(TerritorySets& result);

    MivorelContext& m_context;
    MivorelSearchOwner* m_owner;
    int m_timeDivisor = 1;
    AreaRegion m_area;
    uintptr_t m_searchOption = 0;
    bool m_background = false;
    double m_scoreMargin = 0.0;
    bool m_undecidedGroup = false;
    PositionTable m_positions;
};
