// MivorelPlayer: the name's level tags, the thread's context, the move decision, the analysis,
// resignation and the settings comment; the factory of the engine's kind.
#include "engine/players/MivorelPlayer.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "board/BoardContext.h"
#include "board/BoardObservers.h"
#include "board/Dyadic.h"
#include "board/TerritorySets.h"
#include "engine/analysis/GroupWeights.h"
#include "engine/analysis/PositionEvaluator.h"
#include "engine/players/LocalSearchController.h"
#include "engine/players/MivorelContext.h"
#include "engine/players/TacticsManager.h"
#include "engine/tactics/DecisionCost.h"
#include "engine/tactics/MivoBoard.h"
#include "foundation/Clock.h"
#include "foundation/Failure.h"
#include "foundation/OptionRanges.h"
#include "foundation/Options.h"
#include "records/Property.h"

namespace {

// A record with this many moves or more is not searched.
constexpr int MAX_SEARCH_MOVES = 500;
// The block flags of the evaluation, cleared before every decision.
constexpr uint32_t EVALUATION_BLOCK_FLAGS = 0x7FF;

// Processor time used by the whole process, cut to 32 bits, so it wraps after about 49.7 days. It
// serves only as a seed when none was set.
uint32_t ProcessCpuMilliseconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<uint32_t>((static_cast<uint64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000));
}

// Both colours' flags of a search mode for the engine: kos are not retaken freely and count.
struct EngineSearchMode : SearchModeGuard
{
    explicit EngineSearchMode(MivoBoard& board) : SearchModeGuard(board, false, true, board.MultiStoneSuicide()) {}
};

} // namespace

// Slot 1 of the board's reset observers: a new position on the engine board.
class MivorelPlayer::BoardResetObserver : public BoardObserver
{
public:
    BoardResetObserver(GoBoard& board, MivorelPlayer& player) : BoardObserver(board), m_player(player) {}
    void Reset() override { m_player.OnBoardReset(); }

private:
    MivorelPlayer& m_player;
};

// The player shows the search (or not) and its view is on the board for the scope.
class MivorelPlayer::DecisionScope
{
public:
    DecisionScope(MivorelPlayer& player, bool show) : m_player(player)
    {
        // The flag outlives the scope; only the view is hidden again at the end. Each new scope
        // sets the flag for itself.
        player.m_showSearch = show;
        if (player.m_view)
            player.m_view->Show(true);
    }
    ~DecisionScope()
    {
        if (m_player.m_view)
            m_player.m_view->Show(false);
    }
    DecisionScope(const DecisionScope&) = delete;
    DecisionScope& operator=(const DecisionScope&) = delete;

private:
    MivorelPlayer& m_player;
};

// ---- construction and the name

int MivorelPlayer::LevelOfName(const WideString& name, bool& tagged)
{
    // The break leaves only the digit loop, so an L tag overrides a D tag: "D=3 L=5" gives 5. With
    // two tags of the same letter the smaller digit wins, as the digits are tried upwards.
    int level = 0;
    for (const char16_t tag : {u'D', u'L'})
    {
        for (int digit = 1; digit <= 9; ++digit)
        {
            const char16_t text[4] = {tag, u'=', static_cast<char16_t>(u'0' + digit), 0};
            if (name.Contains(text, true))
            {
                level = digit;
                break;
            }
        }
    }
    // Tested apart from the digit, so a name with "D=0" is tagged although its level is 0.
    tagged = name.Contains(u"D=", true) || name.Contains(u"L=", true);
    return level;
}

MivorelPlayer::MivorelPlayer(GoBoard& board, GameRecord* owner, int colour, const WideString& name,
                             GoBoardView* view, const PlayerViewMaker& makeView)
    : Player(board, owner, colour, Kind, name, view)
{
    bool tagged = false;
    m_level = LevelOfName(name, tagged);
    // A tag in the name turns the local game on whatever the options say; without one, the option
    // of the player's own colour decides.
    m_localGame = tagged || GetOption(colour == BLACK ? Opt::LocalGameBlack : Opt::LocalGameWhite) != 0;
    // Without a maker m_view stays null, which is why each use of the view tests it first.
    if (makeView)
        m_view = makeView(view);
}

MivorelPlayer::~MivorelPlayer() = default;

// The seed is read when the thread starts, so it has to be set before that to take effect.
void MivorelPlayer::SetRandomSeed(uint32_t seed)
{
    m_seedSet = true;
    m_seed = seed;
}

// ---- the thread

void MivorelPlayer::OnThreadStart()
{
    Player::OnThreadStart();
    // The decisions' waits for tactical answers are counted on this thread only.
    decision_cost::CountThisThread(true);
    SetCurrentBoardSize(Settings().size);
    // The context is built outside the lock and only moved in under it, so a caller of SetPriority
    // never waits for the construction.
    auto context = std::make_unique<MivorelContext>(Settings(), this, AbortEvent(), m_view ? &m_view->Display() : nullptr);
    {
        LockGuard<PlainLock> guard(m_contextLock);
        m_context = std::move(context);
    }
    Synchronizer().SetTarget(&m_context->Board());
    NewSearch();
    // Made after the context and the search, because a reset leads into OnBoardReset, which uses
    // the context at once.
    m_boardObserver = std::make_unique<BoardResetObserver>(m_context->Board(), *this);
    // The player's own generator: the process-wide one is drawn from by other threads.
    m_context->Random().Seed(m_seedSet ? m_seed : ProcessCpuMilliseconds());
}

void MivorelPlayer::OnThreadEnd()
{
    // The parts go in the reverse order of their dependence: first the observer, so that no reset
    // reaches a half-dismantled player, then the controller, which holds a reference to the
    // search, then the search, which was built on the context.
    m_boardObserver.reset();
    m_controller.reset();
    {
        LockGuard<PlainLock> guard(m_statisticsLock);
        m_search.reset();
    }
    Synchronizer().SetTarget(nullptr);
    // The context is taken out under the lock but destroyed outside it. SetPriority then finds
    // either a whole context or none, and does not wait for the destruction.
    std::unique_ptr<MivorelContext> context;
    {
        LockGuard<PlainLock> guard(m_contextLock);
        context = std::move(m_context);
    }
    context.reset();
    Player::OnThreadEnd();
}

// Replaces the search under the statistics lock, since other threads read statistics through
// m_search. A controller refers to the search it was made with, so it must be gone before this is
// called.
void MivorelPlayer::NewSearch()
{
    auto search = std::make_unique<MivorelSearch>(*m_context, this, m_view ? &m_view->Display() : nullptr);
    LockGuard<PlainLock> guard(m_statisticsLock);
    m_search = std::move(search);
}

void MivorelPlayer::OnBoardReset()
{
    SetCurrentBoardSize(m_context->Board().Size());
    m_context->ResetCaches();
    if (m_view)
        m_view->Reset(m_context->Board().Size());
    // Dropped before the search it refers to is replaced; Controller() makes a new one, with an
    // empty tree, when it is next needed.
    m_controller.reset();
    NewSearch();
}

void MivorelPlayer::SetPriority(ThreadPriority priority)
{
    {
        // The owner raises the priority while it stops the player, when the worker may be
        // dropping its context on its own thread.
        LockGuard<PlainLock> guard(m_contextLock);
        // Without a context, before the thread has started or after it has ended, only the
        // player's own priority changes. A worker slot may be empty.
        if (m_context)
            for (int i = 0; i < TacticsManager::THREADS; ++i)
                if (auto worker = m_context->Manager().Worker(i))
                    worker->SetPriority(priority);
    }
    Player::SetPriority(priority);
}

// ---- statistics

bool MivorelPlayer::GetSearchStatistics(SearchStatistics& out)
{
    // The lock keeps the search from being replaced or destroyed while it is read. Without a
    // search, out stays untouched.
    LockGuard<PlainLock> guard(m_statisticsLock);
    if (!m_search)
        return false;
    m_search->GetStatistics(out);
    return true;
}

std::shared_ptr<SearchStatistics> MivorelPlayer::CloneStatistics()
{
    // The search's figures go in first; in a local game the controller's depths then replace them.
    // The copy is made while the lock is held, so the caller gets one consistent set that later
    // updates do not change.
    LockGuard<PlainLock> guard(m_statisticsLock);
    if (m_search)
        m_search->GetStatistics(m_statistics);
    if (m_localGame && m_controller)
        m_controller->CopyStatistics(m_statistics);
    return std::make_shared<MivorelStatistics>(m_statistics);
}

void MivorelPlayer::UpdateStatistics()
{
    LockGuard<PlainLock> guard(m_statisticsLock);
    if (m_search)
        m_search->GetStatistics(m_statistics);
}

int MivorelPlayer::RootMovesSearched()
{
    return m_controller ? m_controller->RootMovesSearched() : 0;
}

// ---- what the search asks

int MivorelPlayer::SearchDisplayMode()
{
    // Analysis and background thinking open their scope with show off, so the search sees mode 0
    // there and the user's display mode otherwise.
    return m_showSearch ? GetDisplayMode() : 0;
}

void MivorelPlayer::ShowSearchState()
{
    // The call below needs its leading :: because this member hides the free function of the same
    // name.
    if (!m_showSearch || !m_view)
        return;
    ::ShowSearchState(m_view->Display(), m_context->Board(), *this, GetDisplayMode());
}

void MivorelPlayer::PublishTopLevel(const MoveList& moves, const CellList& best)
{
    MivoBoard& board = m_context->Board();
    // Kept beyond this call: PublishDecision later narrows this list to the root moves of the
    // local search.
    m_candidates = moves;
    const int mode = GetDisplayMode();
    if (m_showSearch && mode != 0 && m_view)
    {
        ShowSearchState();
        SearchDisplay& display = m_view->Display();
        // Old labels go in either mode, but letters are written only when moves are shown; a
        // sequence alone leaves the points unlettered here.
        if (mode & (DisplayMode::ShowMoves | DisplayMode::ShowSequence))
            display.ClearLabels();
        if (mode & DisplayMode::ShowMoves)
            display.LabelPointsWithLetters(best);
        display.Refresh();
    }
    // Taken after the drawing, so the lock covers only the copying. Move count, hash and tables
    // change together under it, and a reader holding the lock cannot pair a hash with another
    // position's groups.
    PlayerLock lock(*this);
    MivorelPlayerData& data = m_context->Data();
    data.moveCount = board.MoveNumber();
    data.hash = board.GetHashCode();
    data.candidates = moves;
    data.groups = m_context->Groups();
    data.influence = m_context->Evaluator().Influence();
    // Points off the board are skipped and keep their old flags, so a reader should look only at
    // points on the board.
    for (int p = 1; p < POINT_ARRAY_SIZE; ++p)
        if (board.IsOnBoard(p))
            data.pointFlags[p] = board.GetStateBits(p, GoBoard::STATE_ENGINE_BITS);
}

uint32_t MivorelPlayer::PointFlags(int p)
{
    // Gives every state bit of the live board, whereas the snapshot holds only the engine bits.
    return m_context->Board().GetStateBits(p, ~uint32_t(0));
}

uint64_t MivorelPlayer::GroupMarks(int p, bool showUndecided, bool showVulnerable, bool showKo)
{
    return m_context->Groups().ViewMarksAt(p, showUndecided, showVulnerable, showKo);
}

bool MivorelPlayer::IsSettled(int p, int colour)
{
    return m_context->Areas().SettledPoints()[colour].Contains(p);
}

// ---- the decision

bool MivorelPlayer::CanSearchBoard() const
{
    // Requires a context. Move number 499 is the last that is still searched.
    const MivoBoard& board = m_context->Board();
    return board.IsPositionValid() && board.MoveNumber() < MAX_SEARCH_MOVES;
}

// The colour and hash come from the task, so a task posted for another position than the one now
// on the engine board is refused. The context is tested first because CanSearchBoard uses it.
bool MivorelPlayer::CanSearch(int colour, const HashCode& hash) const
{
    if (!m_context || !CanSearchBoard())
        return false;
    const MivoBoard& board = m_context->Board();
    return board.GetToPlay() == colour && board.GetHashCode() == hash;
}

// Clears what an earlier decision left behind before a new one begins. The generation may run
// ahead of the board, as in background thinking, while the tactics results are pruned by the
// board's real move number.
void MivorelPlayer::StartGeneration(int generation)
{
    MivoBoard& board = m_context->Board();
    m_context->Manager().NewGeneration(generation);
    m_search->Positions().Clear();
    PruneTacticsResults(board, board.MoveNumber());
    board.ClearAllBlockFlags(EVALUATION_BLOCK_FLAGS);
    m_context->ResetPositionHash();
}

void MivorelPlayer::MarkAreas()
{
    MivoBoard& board = m_context->Board();
    const GameSettings& settings = board.Settings();
    // Handicap and komi as a score for Black in sixteenths: komi 6.5 without handicap gives -104,
    // and handicap 2 with komi 0.5 gives -40.
    const int offset = static_cast<int>(std::trunc(-(settings.handicap + settings.komi) * 16));
    AreaManager& areas = m_context->Areas();
    areas.SetRegion(AreaRegion(), offset);
    areas.MarkSettledAreas();
    areas.BuildLocalArea();
    // The areas are worked out without the lock; only the copy into the snapshot needs it.
    PlayerLock lock(*this);
    m_context->Data().areas = areas;
}

// Made on first use and kept from one decision to the next, until a board reset or the end of the
// thread. It is bound to the present m_search.
LocalSearchController& MivorelPlayer::Controller()
{
    if (!m_controller)
        m_controller = std::make_unique<LocalSearchController>(*m_search);
    return *m_controller;
}

void MivorelPlayer::PublishDecision(int move)
{
    MivoBoard& board = m_context->Board();
    // The candidates are the local search's root moves, in its order, with the values and
    // reasons the generator gave them.
    m_candidates.RestrictToMoves(Controller().RootCandidateMoves());
    // The chosen move is on the board while the snapshot is taken, so count, hash, groups and
    // influence describe the position after it. A pass or an illegal move leaves the present
    // position. The guard is declared before the lock, so the lock is released first and the move
    // is taken back afterwards.
    std::unique_ptr<MoveGuard> trial;
    if (!IsSpecialMove(move) && board.IsLegal(move, board.GetToPlay()))
        trial = std::make_unique<MoveGuard>(board, MakeMove(move, board.GetToPlay()));
    PlayerLock lock(*this);
    MivorelPlayerData& data = m_context->Data();
    data.areas = m_context->Areas();
    data.moveCount = board.MoveNumber();
    data.hash = board.GetHashCode();
    data.candidates = m_candidates;
    data.groups = m_context->Groups();
    data.influence = m_context->Evaluator().Influence();
}

void MivorelPlayer::GenerateMove(GameClock& clock, PlayerMoveTask& task)
{
    // A refused task returns with no move set.
    if (!CanSearch(task.GetColour(), task.GetHashCode()))
        return;
    MivoBoard& board = m_context->Board();
    // The budget and the hard limit below are both worked out from this one copy, so they rest on
    // the same clock reading.
    const GameClock budgetClock = clock;
    const int budget = AllocateMoveTime(board, budgetClock, true);
    MivorelSearchControl control(*m_search, *this, budget, GetOption(Opt::GenTopLevel), 1, m_level);
    // The stop rules may let an iteration run well past the deadline; the clock may not.
    control.SetHardLimit(DecisionTimeLimit(board, budgetClock, budget));
    // The opening library's searches take a tenth of the decision's budget and end with it.
    LibraryLimitsScope library(*m_context, budget, [&control] { return control.TimeRemaining() < 0; });
    m_search->SetBackground(false);
    DecisionScope scope(*this, true);
    // Has to precede MarkAreas, since it clears the evaluation's flags and the position cache that
    // a fresh evaluation should not inherit.
    StartGeneration(board.MoveNumber());
    EngineSearchMode mode(board);
    m_candidates.Clear();
    MarkAreas();

    m_search->SetTimeDivisor(1);
    LocalSearchController& controller = Controller();
    controller.SetBasicTime(GetOption(Opt::BasicTime));
    m_search->SetIteration(0);
    AreaManager& areas = m_context->Areas();
    // The search fills the controller's tree and the areas; BestMove then reads the move, its line
    // and the value from them. The value is in sixteenths from Black's side.
    areas.SearchPendingArea(controller);
    CellList moves;
    MoveReason reason;
    const int value = areas.BestMove(controller, moves, reason);
    areas.CollectTerritory(task.Territory());

    // An empty line means that no area offers a move, and the player passes.
    int move = moves.IsEmpty() ? PASS_MOVE : MovePoint(moves.First());
    PublishDecision(move);

    // Decided after publishing, so the display still shows the move that would have been played
    // when the player resigns. PublishDecision has returned by now, so the side to play is the
    // player's own again.
    move = DecideResignation(move, value, board.GetToPlay(), task.MayResign(), m_search->ScoreMargin(),
                             m_search->HasUndecidedGroup());

    {
        LockGuard<PlainLock> guard(m_statisticsLock);
        m_search->GetStatistics(m_statistics);
        m_statistics.SetMainReason(reason);
        m_statistics.Candidates() = m_candidates;
        m_statistics.SetValue(value);
        m_statistics.SetPrincipalLine(moves);
        // In a local game the evaluations are reported as nodes and their own count is zeroed; the
        // controller's depths come last so that they stand.
        if (m_localGame)
        {
            m_statistics.nodes = m_statistics.evaluations;
            m_statistics.evaluations = 0;
            controller.CopyStatistics(m_statistics);
        }
        task.SetPayload(&m_statistics);
    }
    task.SetMove(move);
}

void MivorelPlayer::AnalyzePosition(GameClock& clock, AnalyzePositionTask& task)
{
    if (!CanSearch(task.GetColour(), task.GetHashCode()))
        return;
    MivoBoard& board = m_context->Board();
    SetPriority(ThreadPriority::BelowNormal);
    const int budget = AllocateMoveTime(board, clock, false);
    // Scope 0 and WHOLE_BOARD take the width from the option; another value is itself the width.
    const int width = task.GetScope() != 0 && task.GetScope() != AnalyzePositionTask::WHOLE_BOARD
                          ? task.GetScope()
                          : GetOption(Opt::GenTopLevel);
    {
        MivorelSearchControl control(*m_search, *this, budget, width, task.GetFlag(0) ? 1 : 0, 0);
        m_search->SetBackground(false);
        DecisionScope scope(*this, false);
        StartGeneration(board.MoveNumber());
        EngineSearchMode mode(board);
        m_candidates.Clear();
        try
        {
            SearchTimer timer(*m_search);
            MarkAreas();
            AreaManager& areas = m_context->Areas();
            // Only the first area limits the analysis. The empty region set after the run lifts
            // that limit, so it does not carry over to the next search.
            if (areas.NumAreas() > 0)
                m_search->SetSearchArea(areas.Area(0).region);
            m_search->RunAnalysis();
            m_search->SetSearchArea(AreaRegion());
            TerritorySets& result = task.Territory();
            m_context->Evaluator().FillAnalysisResult(result);
            // Settled points are added to the evaluator's area for each colour, and handicap and
            // komi enter as the base, before the score is taken.
            for (int c : {BLACK, WHITE})
                result.Set(TerritorySets::Area, c) |= areas.SettledPoints()[c];
            result.SetBase(areas.ScoreOffset());
            int32_t score = 0;
            // With the option the moyo weight is fixed by the user and the influence and
            // weak-group weights are 0; otherwise all three weights follow the move number.
            if (GetOption(Opt::CountUnsettledAsTerr))
                score = result.Score(GetOptionInRange(Opt::MoyoValue) * 262, 0, 0, nullptr, true);
            else
                score = result.Score(PackedMoyoWeight(board.MoveNumber()), PackedInfluenceWeight(board.MoveNumber()),
                                     PackedWeakGroupWeight(board.MoveNumber()), nullptr, false);
            LockGuard<PlainLock> guard(m_statisticsLock);
            m_statistics.Clear();
            m_statistics.Candidates() = m_candidates;
            m_statistics.SetValue(Q_to_sixteenths(score));
            task.SetPayload(&m_statistics);
        }
        catch (...)
        {
            // The exception stops here, so the thread goes on and reaches the line that restores
            // its priority.
            MIVOREL_REPORT_FAILURE(false, "MivorelPlayer::AnalyzePosition");
        }
    }
    SetPriority(ThreadPriority::Normal);
}

// ---- thinking on the opponent's time

void MivorelPlayer::ComputeInBackground()
{
    // Background thinking serves only the local game, whose tree and areas outlast one decision.
    if (!GetOption(Opt::ComputeOppTime) || !m_localGame || !m_context)
        return;
    // A task posted meanwhile raises the abort event and ends the wait at once.
    if (AbortEvent().Wait(m_backgroundDelayMs))
        return;
    SetPriority(ThreadPriority::BelowNormal);
    m_context->Board().ClearAllBlockFlags(EVALUATION_BLOCK_FLAGS);
    m_context->ResetPositionHash();
    try
    {
        const int basicTime = GetOption(Opt::BasicTime);
        // The rounds grow: 60000, 180000, 540000 and 1620000 ms, with basic times of 3, 6, 12 and
        // 24 times the option. The limit is tested after a round, so the fourth still runs and
        // then ends the loop.
        int limit = 60000;
        int basic = 3 * basicTime;
        for (;;)
        {
            if (IsAbortRequested())
                break;
            bool reset = false;
            // A changed position starts the rounds afresh from the short limit; a reset ends them.
            if (Synchronizer().Synchronize(&reset))
            {
                if (reset)
                    break;
                limit = 60000;
                basic = 3 * basicTime;
            }
            // Asked again in each round, since synchronizing may have brought a position that
            // cannot be searched.
            if (!CanSearchBoard())
                break;
            ThinkInBackground(limit, basic);
            if (limit >= 600000)
                break;
            limit *= 3;
            basic *= 2;
        }
    }
    catch (...)
    {
        MIVOREL_REPORT_FAILURE(false, "MivorelPlayer::ComputeInBackground");
    }
    SetPriority(ThreadPriority::Normal);
}

void MivorelPlayer::ThinkInBackground(int limitMs, int basicTime)
{
    MivoBoard& board = m_context->Board();
    EngineSearchMode mode(board);
    GameClock clock;
    // The round's limit goes in as the time for one move of a private clock, so the game's own
    // clock is not touched.
    clock.InitTimePerMove(limitMs);
    const int budget = AllocateMoveTime(board, clock, true);
    MivorelSearchControl control(*m_search, *this, budget, GetOption(Opt::GenTopLevel), 1, m_level);
    m_search->SetBackground(true);
    DecisionScope scope(*this, false);
    // One ahead of the board: after the opponent's move GenerateMove starts its generation with
    // this same number.
    StartGeneration(board.MoveNumber() + 1);
    MarkAreas();
    m_search->SetTimeDivisor(1);
    LocalSearchController& controller = Controller();
    controller.SetBasicTime(basicTime);
    m_search->SetIteration(0);
    // No move is picked or published here; what the round found stays in the areas and the
    // controller.
    m_context->Areas().SearchPendingArea(controller);
    m_search->SetBackground(false);
}

// ---- resignation and the settings comment

int MivorelPlayer::DecideResignation(int move, int value, int toPlay, bool mayResign, double margin,
                                     bool undecidedGroup)
{
    // A pass or a resignation is returned as it is, and so is the move while a group is undecided,
    // because the value could still swing.
    if (IsSpecialMove(move) || !mayResign || undecidedGroup)
        return move;
    // Turns sixteenths from Black's side into points for the side to play: 320 with White to play
    // is -20 points. With a least loss of 15 and a factor of 2, a margin of 8 asks for -16 and
    // White resigns; a margin of 11 asks for -22 and it plays on.
    const double points = (toPlay == WHITE ? -value : value) * 0.0625;
    const bool lost = points <= -GetOption(Opt::ResignMinLoss) && points <= -GetOption(Opt::ResignFactor) * margin;
    return lost ? RESIGN_MOVE : move;
}

bool MivorelPlayer::ShouldResign(Node node)
{
    if (GetOption(Opt::MivorelResign) == 0 || node.IsNull())
        return false;
    const Node root = node.Root();
    int handicap = 0;
    int komi = 0;
    // White does not resign by its record in a handicap game or with negative komi.
    if (GetColour() == WHITE && ((root.QueryIntProp(Prop::HA, handicap) && handicap > 0)
                                 || (root.QueryIntProp(Prop::KM, komi) && komi < 0)))
        return false;
    const int needed = GetOption(Opt::ResignBadScores);
    // The recorded values are in sixteenths from Black's side: a least loss of 15 gives -240, so
    // for White a recorded 250 counts as bad.
    const int limit = -16 * GetOption(Opt::ResignMinLoss);
    int bad = 0;
    int seen = 0;
    // Walks back over at most 2 * needed + 1 nodes, this one included: for 3 bad scores, 7 nodes.
    // A node without a value uses up a place in that window but does not count as bad.
    for (Node n = node; !n.IsNull() && seen < 2 * needed + 1; n = n.Parent(), ++seen)
    {
        int value = 0;
        if (n.QueryIntProp(Prop::V, value) && (GetColour() == WHITE ? -value : value) <= limit)
            ++bad;
    }
    return bad >= needed;
}

void MivorelPlayer::WriteSettingsComment(Node node)
{
    if (node.IsNull())
        return;
    static const int options[] = {Opt::MSecOverhead,   Opt::ComputeOppTime,   Opt::GenTopLevel,
                                  Opt::GenOtherLevel,  Opt::GenOppTopLevel,   Opt::GenOppOtherLevel,
                                  Opt::MaxSearchDepth, Opt::BasicTime,        Opt::FastCapture};
    WideString text;
    // The node's existing text is loaded first and handed on to each description, so it is the
    // starting point of what is written back.
    node.GetTextProp(Prop::GC, text);
    bool changed = false;
    // The call stands left of the ||, so it runs for each option; the other way round, the first
    // changed option would keep the rest from being described.
    for (int option : options)
        changed = DescribeChangedOption(option, text) || changed;
    // When no option was described, the node is left without a write.
    if (!changed)
        return;
    node.SetTextProp(Prop::GC, text);
}

// ---- the factory

MivorelPlayerFactory::MivorelPlayerFactory(PlayerViewMaker makeView) : m_makeView(std::move(makeView)) {}

std::shared_ptr<Player> MivorelPlayerFactory::CreatePlayer(GoBoard& board, GameRecord* record, int colour, int kind,
                                                           const WideString& name, GoBoardView* view)
{
    if (kind != MivorelPlayer::Kind)
        return nullptr;
    return MakeWorker<MivorelPlayer>(board, record, colour, name, view, m_makeView);
}

bool MivorelPlayerFactory::GetKindName(int kind, WideString& out)
{
    if (kind != MivorelPlayer::Kind)
        return false;
    out = WideString(u"Mivorel");
    return true;
}

// Either name leads to the one engine kind, while GetKindName gives back only the first. On
// failure kind is left unchanged.
bool MivorelPlayerFactory::FindKind(const WideString& name, int& kind)
{
    if (!name.Contains(u"Mivorel", false) && !name.Contains(u"Brackwin", false))
        return false;
    kind = MivorelPlayer::Kind;
    return true;
}

// Accepts whatever number it is given, although CreatePlayer makes a player only for the engine's
// own kind.
bool MivorelPlayerFactory::AcceptsKind(int)
{
    return true;
}

bool MivorelPlayerFactory::IsOwnEngineKind(int)
{
    return true;
}
