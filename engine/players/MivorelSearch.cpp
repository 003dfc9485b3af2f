// MivorelSearch: the MIVOREL weights, the position table and the search's operations.
#include "engine/players/MivorelSearch.h"

#include <algorithm>
#include <cmath>

#include "board/TerritorySets.h"
#include "engine/analysis/GroupRecord.h"
#include "engine/analysis/GroupStatus.h"
#include "engine/analysis/PositionEvaluator.h"
#include "engine/generation/EvaluationDriver.h"
#include "engine/generation/MivorelGenerator.h"
#include "engine/players/MivorelContext.h"
#include "engine/players/MivorelSearchControl.h"
#include "engine/players/TacticsManager.h"
#include "engine/players/TacticsTask.h"
#include "engine/tactics/BlockStatus.h"
#include "engine/tactics/LifeProblem.h"
#include "engine/tactics/MivoBoard.h"
#include "engine/tactics/MoveList.h"
#include "engine/tactics/NamedWeights.h"
#include "foundation/Options.h"
#include "records/Property.h"

// ---- the MIVOREL weights

int MivorelWeights::START_MIVOREL;
// The ints in this block are not the weights' values: they are passed to GetParam or ScaleByParam
// to obtain a number, so code that used one directly in arithmetic would be wrong. InitMivorel has
// to register them before a search reads them.
int MivorelWeights::FilterFactor1;
int MivorelWeights::FilterFactor2;
int MivorelWeights::FilterFactor3;
// Indexed by search depth, with 1 to 7 registered by name. Entry 0 has no name of its own and
// repeats entry 7.
int MivorelWeights::MovesLevel[8];
int MivorelWeights::UnsettledMoveDelta;
int MivorelWeights::END_MIVOREL;

// Registers the block in a fixed order: start mark, weights, end mark. The chain stops at the
// first step that fails, and the result is then false with the end mark never registered.
bool InitMivorel()
{
    using W = MivorelWeights;
    static const double movesLevels[7] = {0.14, 0.14, 0.14, 0.09, 0.09, 0.06, 0.06};
    static const char* const movesNames[7] = {"MovesLevel1", "MovesLevel2", "MovesLevel3", "MovesLevel4",
                                              "MovesLevel5", "MovesLevel6", "MovesLevel7"};
    bool ok = StartWeightBlock(W::START_MIVOREL, "MIVOREL") && RegisterWeight(W::FilterFactor1, "FilterFactor1", 1.0)
              && RegisterWeight(W::FilterFactor2, "FilterFactor2", 0.7)
              && RegisterWeight(W::FilterFactor3, "FilterFactor3", 0.4);
    // names[k] belongs to entry k + 1, so "MovesLevel1" with 0.14 goes to MovesLevel[1] and
    // "MovesLevel7" with 0.06 to MovesLevel[7].
    for (int k = 0; ok && k < 7; ++k)
        ok = RegisterWeight(W::MovesLevel[k + 1], movesNames[k], movesLevels[k]);
    // Depth 0 uses the deepest fraction.
    W::MovesLevel[0] = W::MovesLevel[7];
    return ok && RegisterWeight(W::UnsettledMoveDelta, "UnsettledMoveDelta", 0.5)
           && EndWeightBlock(W::END_MIVOREL, "MIVOREL");
}

// ---- PositionTable

PositionTable::PositionTable() : m_entries(std::make_unique<Entry[]>(ENTRIES)) {}

// Only the used marks are dropped. Old keys stay in the entries, which is harmless because Lookup
// tests used before it compares keys. The lookup and hit counts run on across a clear.
void PositionTable::Clear()
{
    for (int i = 0; i < ENTRIES; ++i)
        m_entries[i].used = 0;
}

// Different positions can share a slot, so the whole key is compared and a slot held by another
// position counts as a miss. A miss stores nothing; the caller has to call Insert.
bool PositionTable::Lookup(const HashCode& key)
{
    ++m_lookups;
    const Entry& entry = m_entries[Slot(key)];
    if (!entry.used || !(entry.key == key))
        return false;
    ++m_hits;
    return true;
}

// The newcomer always replaces what the slot held. The position pushed out is then unknown again,
// and its next visit counts as a first one.
void PositionTable::Insert(const HashCode& key)
{
    Entry& entry = m_entries[Slot(key)];
    entry.key = key;
    entry.used = 1;
}

// ---- MivorelSearch

namespace {

// One stone on the board: the search's score flag for the first move of a game.
constexpr int ONE_STONE_FLAG = 0x40000;
// The per-point flag of the focus of the last top-level generation.
constexpr uint32_t FOCUS_POINT_FLAG = 0x2000000;
// Blocks next to a fight join it with at most this many liberties.
constexpr int FIGHT_LIBERTIES = 6;

} // namespace

// owner may be null: each use of m_owner here tests it first, and the search then runs without
// publishing or showing anything.
MivorelSearch::MivorelSearch(MivorelContext& context, MivorelSearchOwner* owner, SearchDisplay* display)
    : BoardSearch(context.Board(), 0, display, 0), TimedSearch(GetOption(Opt::GenTopLevel)), m_context(context),
      m_owner(owner)
{
}

MivorelSearch::~MivorelSearch() = default;

// Clears the two results that EvaluateScore stores at depth 1 or less, so that a search which
// never gets that far leaves a margin of 0 and no undecided group rather than the previous
// search's values.
void MivorelSearch::Prepare()
{
    m_scoreMargin = 0.0;
    m_undecidedGroup = false;
}

int MivorelSearch::IsKind(int) const
{
    return 0;
}

// Null when no search control is set or when it is of another type. Callers must test for it; they
// fall back to level 0, a tactics time of 0 or no time limit.
MivorelSearchControl* MivorelSearch::Control() const
{
    return dynamic_cast<MivorelSearchControl*>(GetSearchControl());
}

int MivorelSearch::SearchLevel() const
{
    const MivorelSearchControl* control = Control();
    return control ? control->Level() : 0;
}

void MivorelSearch::SetSearchArea(const AreaRegion& area)
{
    m_area = area;
}

// The choice hangs on m_searchOption, which Analyze also reads as the address of a LocalArea:
// without one the search's own hash is used, with one the board's plain hash.
HashCode MivorelSearch::PositionHash()
{
    return m_searchOption == 0 ? SearchPositionHash(Board()) : Board().GetHashCode();
}

void MivorelSearch::GetStatistics(SearchStatistics& out) const
{
    BoardSearch::GetStatistics(out);
    out.timeUsed = ElapsedTime();
}

int MivorelSearch::NodeLimit(int) const
{
    return 0;
}

int MivorelSearch::TargetColor(GoBoard&, const CellList&) const
{
    return BLACK;
}

// The factor that Analyze gives the generator along with the points outside the recent fight. With
// the default weights it is 1.0 down to depth 1, 0.7 at depth 2 and 0.4 deeper.
double MivorelSearch::FocusWeight(int depth)
{
    if (depth <= 0)
        return 1.0;
    if (depth == 1)
        return GetParam(MivorelWeights::FilterFactor1);
    return GetParam(depth == 2 ? MivorelWeights::FilterFactor2 : MivorelWeights::FilterFactor3);
}

// Gives 4 for background thinking and for depths below 2, 3 at depth 2, and 2 beyond.
// EvaluateScore has its own thresholds one depth later, so its depth 3 matches depth 2 here.
int MivorelSearch::AnalysisLevel(bool background, int depth)
{
    if (background || depth < 2)
        return 4;
    return depth < 3 ? 3 : 2;
}

// Returns the width fraction for the depth and stops the search when an iteration is unlikely to
// fit. The flag is true at even depths other than the control's level: with level 4, depth 2 gives
// true and depth 4 false.
int MivorelSearch::BeginDepth(int depth, bool& flag)
{
    const MivorelSearchControl* control = Control();
    flag = depth % 2 == 0 && depth != (control ? control->Level() : 0);
    if (control && depth >= 3)
    {
        // Depth 3 asks for half of the iteration time and deeper ones for seven tenths. With an
        // iteration time of 10000, depth 3 needs 5000 left and depth 4 needs 7000; with 6000 left,
        // depth 3 starts and depth 4 sets the abort.
        const int t = control->IterationTime();
        const int needed = depth == 3 ? t / 2 : 7 * t / 10;
        if (control->TimeRemaining() < needed)
            SetAborted(true);
    }
    Search::BeginDepth(depth, flag);
    // An area with fixed points halves the base that the depth's weight scales. Depths outside 1
    // to 6 share the weight of entry 7.
    const int n = m_area.fixed.IsEmpty() ? 100 : 50;
    const int k = depth >= 1 && depth <= 6 ? depth : 7;
    return ScaleByParam(MivorelWeights::MovesLevel[k], n);
}

// Time ends the search only in play by time (level 0) and only past stage 2. A search with a fixed
// level is never stopped here, however long it takes.
bool MivorelSearch::IsOutOfTime(int, int stage)
{
    const MivorelSearchControl* control = Control();
    return stage > 2 && control && control->Level() == 0 && control->TimeRemaining() <= 0;
}

// The call has a side effect: it enters the position in the table, so a second call for the same
// position returns 0 while the entry lasts. Call it once per visit and pass the result on. The
// position is entered even when there is no control and the time is 0.
int MivorelSearch::TacticsTimeForPosition(int depth)
{
    const HashCode key = SearchPositionHash(Board());
    if (m_positions.Lookup(key))
        return 0;
    m_positions.Insert(key);
    const MivorelSearchControl* control = Control();
    const int t = control ? control->TacticsTimeForDepth(depth) : 0;
    if (Node recording = RecordingNode(); !recording.IsNull())
        recording.SetIntProp(Prop::TU, t);
    return t;
}

// Collects the blocks and groups at the two moves, adds their direct neighbours in the fight, and
// returns the points of all of them with a margin. The order of the two moves does not affect the
// result. If neither is a board move, out is empty.
void MivorelSearch::RecentFightArea(uint32_t lastMove, uint32_t moveBefore, PointSet& out)
{
    MivoBoard& board = Board();
    GroupTable& groups = m_context.Groups();
    std::vector<int> blocks;
    std::vector<const GroupRecord*> fightGroups;
    auto listBlock = [&](int anchor) {
        if (std::find(blocks.begin(), blocks.end(), anchor) == blocks.end())
            blocks.push_back(anchor);
    };
    auto listGroup = [&](const GroupRecord* group) {
        if (group && std::find(fightGroups.begin(), fightGroups.end(), group) == fightGroups.end())
            fightGroups.push_back(group);
    };
    for (uint32_t move : {lastMove, moveBefore})
    {
        if (move == static_cast<uint32_t>(NO_MOVE) || IsSpecialMoveWord(move))
            continue;
        const int p = MovePoint(move);
        if (!board.IsOnBoard(p))
            continue;
        // The point can be empty again if its stone was captured. There is no block to list then,
        // but the group at the point still counts.
        if (board.IsOccupied(p))
            listBlock(board.Anchor(p));
        listGroup(groups.GroupAt(p));
    }
    // The length is taken before the loop because listBlock appends to the same vector. Only the
    // blocks at the moves are expanded; without the fixed bound, the fight would spread from
    // neighbour to neighbour.
    for (size_t i = 0, listed = blocks.size(); i < listed; ++i)
    {
        NeighbourBlockList neighbours;
        board.AdjacentBlocksMaxLib(blocks[i], FIGHT_LIBERTIES, neighbours);
        for (int j = 0; j < neighbours.count; ++j)
            listBlock(neighbours.anchors[j]);
    }
    // One step only, as for the blocks. Growing the area first makes groups that merely touch it
    // count as overlapping, and of those only undecided ones join.
    for (size_t i = 0, listed = fightGroups.size(); i < listed; ++i)
    {
        PointSet reach = fightGroups[i]->area;
        reach.Grow();
        for (const auto& other : groups.Groups())
            if (other.get() != fightGroups[i] && IsUndecidedStatus(other->status)
                && reach.CountIntersection(other->area) > 0)
                listGroup(other.get());
    }
    out.Clear();
    for (int anchor : blocks)
    {
        CellList stones;
        board.GetStones(anchor, stones);
        for (uint32_t p : stones)
            out.Add(static_cast<int>(p));
    }
    for (const GroupRecord* group : fightGroups)
        out |= group->area;
    // Two growth steps give the margin around the fight; the mask afterwards keeps the set to
    // points of the board.
    out.Grow();
    out.Grow();
    out &= PointSet::AllPoints(board.Size());
}

// Does nothing unless a node is being recorded. It reads the group table and the evaluator, so
// EvaluateArea must have run for the current position.
void MivorelSearch::WriteEvaluationMarkup()
{
    Node recording = RecordingNode();
    if (recording.IsNull())
        return;
    MivoBoard& board = Board();
    CellList black, white, moyo;
    for (PointSetIterator it(PointSet::AllPoints(board.Size())); it.NotDone(); ++it)
        if (const GroupRecord* group = m_context.Groups().GroupAt(*it))
        {
            if (group->ownerColour == BLACK)
                black.Append(static_cast<uint32_t>(*it));
            else if (group->ownerColour == WHITE)
                white.Append(static_cast<uint32_t>(*it));
            if (group->moyo.Contains(*it))
                moyo.Append(static_cast<uint32_t>(*it));
        }
    recording.SetListProp(Prop::TB, black);
    recording.SetListProp(Prop::TW, white);
    recording.SetListProp(Prop::TY, moyo);
    // A group's owner says nothing of how sure it is: the undecided groups, endangered stones
    // and weak liberties go with it, as the evaluation's result gives them.
    TerritorySets result;
    m_context.Evaluator().FillAnalysisResult(result);
    recording.SetPointSetProp(Prop::TZ, result.Set(TerritorySets::Weak));
}

// Evaluates the position for the search area, unless the context reports it unchanged for this
// effort. To force a second evaluation of the same position, the caller must first call
// ResetPositionHash, as EvaluateScore does.
void MivorelSearch::EvaluateArea(int effort, int level)
{
    if (m_context.IsPositionUnchanged(effort))
        return;
    m_context.Evaluator().SetAreaRegion(m_area);
    GenerateCandidates(m_context.Evaluator(), effort, level, 0);
}

// Evaluates first, because the markup, the fight area and the generator all read the groups that
// this produces. widths is indexed by colour, and a colour with width 0 or less gets no moves.
// Top-level calls (depth 1 or less) also publish their result.
void MivorelSearch::Analyze(int* widths, int depth, int tacticsTime, int hint, MoveList& moves)
{
    MivoBoard& board = Board();
    const int level = AnalysisLevel(m_background, depth);
    EvaluateArea(tacticsTime, level);
    WriteEvaluationMarkup();
    if (depth <= 1 && m_owner)
        m_owner->ShowSearchState();

    PointSet focus;
    RecentFightArea(board.GetLastMove(2), board.GetLastMove(1), focus);
    const PointSet& all = PointSet::AllPoints(board.Size());
    PointSet outside = all;
    outside.Subtract(focus);
    PointSet excluded = all;
    excluded.Subtract(m_area.area);

    const int toPlay = board.GetToPlay();
    MivorelGenerator generator(m_context, toPlay, moves, excluded, SearchFlag() != 0, FocusWeight(depth), outside,
                               hint != 0);
    // Moves are generated with the guard's colour to play, so each colour's candidates are found
    // from its own side. GenerateMoveList gives a width only to the side to play, and the other
    // pass is then skipped.
    for (int colour : {toPlay, Opponent(toPlay)})
    {
        if (widths[colour] <= 0)
            continue;
        ToPlayGuard turn(board, colour);
        generator.GenAllMoves(depth);
    }
    moves.Sort();
    const int limits[2] = {std::max(widths[BLACK], 0), std::max(widths[WHITE], 0)};
    moves.LimitPerColour(limits);
    // After the opponent's pass a pass ends the game, so at the root it is a candidate
    // whatever the width: the search weighs the count as it stands against every move.
    if (depth <= 1 && widths[toPlay] > 0 && OpponentHasPassed())
        moves.Add(MakeMove(PASS_MOVE, toPlay), 0.0, MoveReason(motive::EndOfGame));

    if (depth > 1)
        return;
    // The flag marks the points outside the focus and is cleared on those inside. Every board
    // point is written, so no mark of an earlier generation survives.
    for (PointSetIterator it(all); it.NotDone(); ++it)
    {
        if (outside.Contains(*it))
            board.SetStateBits(*it, FOCUS_POINT_FLAG);
        else
            board.ClearStateBits(*it, FOCUS_POINT_FLAG);
    }
    CellList best;
    moves.GetBestMoves(best, 0, MAX_POINT + 1, 0.0);
    if (m_owner)
        m_owner->PublishTopLevel(moves, best);
    // A nonzero option is the address of a LocalArea, which must still exist at this point. It
    // receives the groups and moves of this top-level generation.
    if (m_searchOption != 0)
    {
        LocalArea& area = *reinterpret_cast<LocalArea*>(m_searchOption);
        area.groups = m_context.Groups();
        area.moves = moves;
    }
}

void MivorelSearch::GenerateMoveList(CellList& out)
{
    int widths[3] = {0, 0, 0};
    const int toPlay = ToPlay();
    widths[toPlay] = Depth() > 1 ? GetOption(Opt::GenOtherLevel) : TopLevelWidth();
    MoveList list;
    Analyze(widths, Depth(), TacticsTimeForPosition(Depth()), 0, list);
    list.GetBestMoves(out, 0, MAX_POINT + 1, 0.0);
}

// Done for its effect on the context: the position is evaluated and marked up, and the returned
// value is always 0. The depth is taken one lower, which gives the analysis level of the move
// above.
SearchValue MivorelSearch::EvaluatePosition(CellList&)
{
    const int depth = Depth() - 1;
    EvaluateArea(TacticsTimeForPosition(depth), AnalysisLevel(m_background, depth));
    WriteEvaluationMarkup();
    return 0;
}

bool MivorelSearch::ExecuteMove(uint32_t move, int* cost)
{
    if (cost)
        *cost = 16;
    return BoardSearch::ExecuteMove(move, cost);
}

int MivorelSearch::DisplayFlags() const
{
    return m_owner ? m_owner->SearchDisplayMode() : 0;
}

// The colour test matters: a pass by the side now to play does not count as the opponent's.
bool MivorelSearch::OpponentHasPassed()
{
    const MivoBoard& board = Board();
    const uint32_t last = board.GetLastMove(1);
    return IsPassWord(last) && MoveColour(last) == Opponent(board.GetToPlay());
}

// Returns the life problem worth asking about once the opponent has passed, or null. It selects
// groups that own their area and are either undecided or safe by estimate only.
// AnswerLifeQuestions and GiveUpDeadGroups both select through it, so the same test decides what
// is asked and what is read back.
LifeProblem* MivorelSearch::EndOfGameQuestion(GroupRecord& group)
{
    if (group.colour != group.ownerColour || group.blocks.IsEmpty())
        return nullptr;
    if (!IsUndecidedStatus(group.status) && !(IsSafeStatus(group.status) && group.isEstimate))
        return nullptr;
    // Whether the area is closed matters while the centre is still open; once both sides
    // have passed, every group is enclosed, so only an open or oversized region is left out.
    group.PrepareLifeProblem();
    LifeProblem* problem = group.lifeProblem.get();
    return problem && !problem->open && !problem->tooLarge ? problem : nullptr;
}

bool MivorelSearch::AnswerLifeQuestions()
{
    const MivorelSearchControl* control = Control();
    if (!control)
        return false;
    // Never more than half of the hard limit: with 3000 remaining and 4000 to the hard limit, the
    // budget is 2000.
    const int budget = std::min(control->TimeRemaining(), control->HardTimeRemaining() / 2);
    if (budget <= 0)
        return false;
    TacticsManager& manager = m_context.Manager();
    for (const auto& group : m_context.Groups().Groups())
        if (LifeProblem* problem = EndOfGameQuestion(*group))
            manager.LifeStatus(*problem, true, nullptr, nullptr);
    // Counted after the questions are put and before the tasks run, so the result is true only if
    // the run itself finished something. EvaluateScore evaluates again only in that case.
    const int answered = manager.FinishedCount();
    manager.RunTacticsTasks(budget, TacticsTask::LIFE | TacticsTask::RACE | TacticsManager::WITH_UNDECIDED_RESULTS,
                            0, false);
    return manager.FinishedCount() != answered;
}

// Changes only the result sets, not the groups in the context. It needs result to be filled
// already, since it moves the area of a dead group from its colour's stones to the opponent's.
void MivorelSearch::GiveUpDeadGroups(TerritorySets& result)
{
    const int toPlay = Board().GetToPlay();
    TacticsManager& manager = m_context.Manager();
    for (const auto& group : m_context.Groups().Groups())
    {
        LifeProblem* problem = EndOfGameQuestion(*group);
        if (!problem)
            continue;
        const int status = manager.LifeStatus(*problem, false, nullptr, nullptr);
        // After a pass of the colour to play its opponent moves first: a group of the colour to
        // play dies when its attacker moving first kills it, one of the opponent only when it
        // dies even moving first.
        const bool dead = group->colour == toPlay
                              ? status == STATUS_CAPTURED || status == STATUS_KO_OR_CAPTURED || status == STATUS_UNSETTLED
                              : status == STATUS_CAPTURED;
        if (!dead)
            continue;
        result.Set(TerritorySets::GroupStones, group->colour).Subtract(group->area);
        result.Set(TerritorySets::GroupStones, Opponent(group->colour)) |= group->area;
    }
}

void MivorelSearch::EvaluateScore(int depth, int effort, const TerritorySets*, TerritorySets* sets, int& flags,
                                  int& value, int& secondValue, int moveCounts[2])
{
    MivoBoard& board = Board();
    flags = 0;
    const int level = m_background ? 4 : depth <= 2 ? 4 : depth == 3 ? 3 : 2;
    EvaluateArea(effort, level);
    const bool mayEndGame = depth <= 1 && !m_background && OpponentHasPassed();
    if (mayEndGame && AnswerLifeQuestions())
    {
        // Without this reset, EvaluateArea could take the position as unchanged and the new life
        // answers would not reach the score.
        m_context.ResetPositionHash();
        EvaluateArea(effort, level);
    }
    const double margin = m_context.MoveValueEstimate();
    // The score goes out in sixteenths of a point, cut towards zero: 2.35 gives 37.6 and so 37,
    // and -2.35 gives -37.
    value = static_cast<int>(std::trunc(margin * 16));
    secondValue = 16 * m_context.LargestOpenFight(board, m_area.area);
    if (board.StoneCount(BLACK) + board.StoneCount(WHITE) == 1)
        flags = ONE_STONE_FLAG;
    // Kept for the resignation test, which needs the margin in points and whether a group of the
    // minimum size is still undecided. Deeper evaluations must not overwrite them.
    if (depth <= 1)
    {
        m_scoreMargin = margin;
        m_undecidedGroup = m_context.HasUndecidedGroupOfSize(GetOption(Opt::ResignMinSize));
    }
    WriteEvaluationMarkup();
    TerritorySets local;
    // The caller may pass no sets. The evaluation is then written to a local one, because the
    // count of open points below still needs it.
    TerritorySets& result = sets ? *sets : local;
    m_context.Evaluator().FillAnalysisResult(result);
    if (mayEndGame)
        GiveUpDeadGroups(result);
    result.SetBase(m_context.Areas().ScoreOffset());
    // What is left to play for each side: the empty points of the area that no group claims
    // as secure.
    int open = 0;
    const PointSet& claimed = result.Set(TerritorySets::Claimed);
    for (PointSetIterator it(m_area.area); it.NotDone(); ++it)
        if (board.IsEmpty(*it) && !claimed.Contains(*it))
            ++open;
    // Both sides get the same count, as an open point can be played by either.
    moveCounts[0] = open;
    moveCounts[1] = open;
}

// Runs a single move generation without a search, with the tactics time flag off for its duration
// and then put back. The list is dropped because the results are taken from what Analyze leaves in
// the context and publishes.
void MivorelSearch::RunAnalysis()
{
    const bool saved = TacticsTimeFlag();
    SetTacticsTimeFlag(false);
    Reset(false);
    Prepare();
    CellList dropped;
    GenerateMoveList(dropped);
    Finish();
    SetTacticsTimeFlag(saved);
}
