// The built-in engine as a player (kind 1): a worker that keeps its own engine board in step
// with the game, decides a move when a PlayerMoveTask is posted (the area manager's local
// search over the open region, within a budget from the game clock), analyses the position for
// an AnalyzePositionTask, thinks on the opponent's time while idle, and decides whether to
// resign. Everything it knows lives in a MivorelContext that its thread makes on start and
// deletes on exit.
#pragma once

#include <functional>
#include <memory>

#include "engine/players/MivorelSearch.h"
#include "engine/players/MivorelSearchControl.h"
#include "engine/players/MivorelStatistics.h"
#include "engine/players/SearchOverlay.h"
#include "platform/Locks.h"
#include "records/Player.h"

class LocalSearchController;
class MivorelContext;

// Where the engine shows its thinking: its own view of the board, which the board view shows
// while a decision runs. Made by the window side, which owns the board views.
class PlayerView
{
public:
    virtual ~PlayerView() = default;
    virtual SearchDisplay& Display() = 0;
    // Shows this view on the board (on) or the game's own view again (off).
    virtual void Show(bool on) = 0;
    // A new board of the size.
    virtual void Reset(int boardSize) = 0;
};
using PlayerViewMaker = std::function<std::unique_ptr<PlayerView>(GoBoardView* view)>;

class MivorelPlayer : public Player,
                      public SearchControlPlayer,
                      public MivorelSearchOwner,
                      public SearchStateSource
{
public:
    static constexpr int Kind = ENGINE_PLAYER_KIND;
    // The first delay of background thinking, waited on the abort event.
    static constexpr uint32_t BACKGROUND_START_MS = 250;

    // makeView (may be null) gives the player its view on view.
    MivorelPlayer(GoBoard& board, GameRecord* owner, int colour, const WideString& name, GoBoardView* view,
                  const PlayerViewMaker& makeView = nullptr);
    ~MivorelPlayer() override;

    // The level a player name asks for: the first of "D=1" to "D=9" that it contains, then the
    // first of "L=1" to "L=9" (an L tag wins); 0 (play by time) without one. tagged is set when
    // the name contains "D=" or "L=".
    static int LevelOfName(const WideString& name, bool& tagged);
    // The decision's move after the resignation test: a board point becomes resign (384) when
    // resigning is allowed, value (sixteenths from Black's side) is a loss for toPlay of at
    // least ResignMinLoss points and of ResignFactor times margin (points), and no undecided
    // group of ResignMinSize stones is left. Passes and special moves never resign.
    static int DecideResignation(int move, int value, int toPlay, bool mayResign, double margin,
                                 bool undecidedGroup);
    int Level() const { return m_level; }
    bool LocalGame() const { return m_localGame; }

    // ---- the player's operations
    void SetPriority(ThreadPriority priority) override;
    bool GetSearchStatistics(SearchStatistics& out) override;
    std::shared_ptr<SearchStatistics> CloneStatistics() override;
    void WriteSettingsComment(Node node) override;
    bool ShouldResign(Node node) override;
    void GenerateMove(GameClock& clock, PlayerMoveTask& task) override;
    void AnalyzePosition(GameClock& clock, AnalyzePositionTask& task) override;

    // ---- what the search control asks
    bool IsAbortRequested() override { return Player::IsAbortRequested(); }
    void UpdateStatistics() override;
    int RootMovesSearched() override;

    // ---- what the search asks
    int SearchDisplayMode() override;
    void ShowSearchState() override;
    void PublishTopLevel(const MoveList& moves, const CellList& best) override;

    // ---- the engine's view of the position, for the overlay
    uint32_t PointFlags(int p) override;
    uint64_t GroupMarks(int p, bool showUndecided, bool showVulnerable, bool showKo) override;
    bool IsSettled(int p, int colour) override;

    // The player's own random generator, from which the move generation draws, is seeded on
    // its thread from the process's CPU time; a seed set before the thread runs is used
    // instead, so that a game can be replayed.
    void SetRandomSeed(uint32_t seed);
    // The first delay of background thinking. Before the thread runs.
    void SetBackgroundStartDelay(uint32_t ms) { m_backgroundDelayMs = ms; }

protected:
    void OnThreadStart() override;
    void OnThreadEnd() override;
    // Thinking on the opponent's time: cycles of growing time limits (60 s, 180 s, 540 s,
    // 1620 s) over the position, until one of them finds a new position, the abort event is
    // set or the fourth ends. A replayed move starts the schedule again.
    void ComputeInBackground() override;
    // One cycle of background thinking: a decision's search with the clock's limit per move
    // and the local search's basic time. Its results stay in the caches.
    virtual void ThinkInBackground(int limitMs, int basicTime);

    MivorelContext* Context() const { return m_context.get(); }
    MivorelSearch* SearchObject() const { return m_search.get(); }

private:
    class BoardResetObserver;
    class DecisionScope;

    // The task was made for the engine board's position and the board can be searched.
    bool CanSearch(int colour, const HashCode& hash) const;
    bool CanSearchBoard() const;
    // Steps shared by the decision, the analysis and background thinking: a new tactics
    // generation, the position table cleared, block flags and the position cache reset.
    void StartGeneration(int generation);
    // SetRegion, MarkSettledAreas and BuildLocalArea with the game's score offset.
    void MarkAreas();
    LocalSearchController& Controller();
    void OnBoardReset();
    // The decision's candidates (the local search's root moves) and the position after move
    // into the shared data.
    void PublishDecision(int move);
    void NewSearch();

    int m_level = 0;
    bool m_localGame = false;
    std::unique_ptr<PlayerView> m_view;
    std::unique_ptr<MivorelContext> m_context;
    std::unique_ptr<MivorelSearch> m_search;
    std::unique_ptr<BoardResetObserver> m_boardObserver;
    std::unique_ptr<LocalSearchController> m_controller;
    MoveList m_candidates;
    bool m_showSearch = true;
    // Over the context pointer, which the worker sets and drops and the owner's priority
    // changes read.
    mutable PlainLock m_contextLock;
    // Over the statistics and over the search pointer that other threads read.
    mutable PlainLock m_statisticsLock;
    MivorelStatistics m_statistics;
    bool m_seedSet = false;
    uint32_t m_seed = 1;
    uint32_t m_backgroundDelayMs = BACKGROUND_START_MS;
};

class MivorelPlayerFactory : public PlayerFactory
{
public:
    // makeView (may be null) gives each player its view of the board.
    explicit MivorelPlayerFactory(PlayerViewMaker makeView = nullptr);

    std::shared_ptr<Player> CreatePlayer(GoBoard& board, GameRecord* record, int colour, int kind,
                                         const WideString& name, GoBoardView* view) override;
    bool GetKindName(int kind, WideString& out) override;
    // Any name that contains "Mivorel" or "Brackwin", in any case.
    bool FindKind(const WideString& name, int& kind) override;
    bool AcceptsKind(int kind) override;
    bool IsOwnEngineKind(int kind) override;

private:
    PlayerViewMaker m_makeView;
};
