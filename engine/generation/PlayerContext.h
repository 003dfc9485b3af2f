// PlayerContext: the engine context of the full-board player, owned by the player's thread.
// It holds the engine board the generators work on, the tactics behind the evaluator, the
// position evaluator with its group table, the evaluation cache, the shape-search points and
// the context's own random generator; the players layer puts its tactics manager behind the
// evaluator and adds the area manager and the player's data. Nothing here locks: other threads see the player's
// results only through the player's data, written under the player's lock (PlayerLock).
#pragma once

#include <algorithm>

#include <functional>
#include <memory>

#include "board/GameSettings.h"
#include "board/PointSet.h"
#include "engine/analysis/PositionChangeTest.h"
#include "engine/tactics/SearchStatistics.h"
#include "foundation/Random.h"

class GamesArray;
class EvaluatorTactics;
class GroupTable;
class MivoBoard;
class Player;
class PositionEvaluator;
class TerritorySets;

// The data a player keeps for its search; the engine player's record derives from it.
class PlayerData
{
public:
    PlayerData() = default;
    virtual ~PlayerData() = default;

    SearchStatistics statistics;
    int32_t first = 0;
    int32_t second = 0;
};

// Where the opening library's games come from: the list the GUI thread has loaded for a board
// size, or null. Called on the player's thread, so it never loads anything itself.
class LibraryGamesSource
{
public:
    virtual ~LibraryGamesSource() = default;
    virtual GamesArray* LoadedGames(int boardSize) = 0;
};

class PlayerContext : public PositionChangeTest
{
public:
    // A fresh engine board of the settings, with tactics (and the task list's workers while
    // MultiThreadTactics is on), and an evaluator over the whole board. player may be null;
    // it gives the display mode.
    explicit PlayerContext(const GameSettings& settings, Player* player = nullptr);
    // The same with the tactics the evaluator asks, made by makeTactics on the new board.
    using TacticsMaker = std::function<std::unique_ptr<EvaluatorTactics>(MivoBoard&)>;
    PlayerContext(const GameSettings& settings, Player* player, const TacticsMaker& makeTactics);
    ~PlayerContext() override;
    PlayerContext(const PlayerContext&) = delete;
    PlayerContext& operator=(const PlayerContext&) = delete;

    MivoBoard& Board() { return *m_board; }
    PositionEvaluator& Evaluator() { return *m_evaluator; }
    GroupTable& Groups();
    EvaluatorTactics& Tactics();
    // The context's own generator, seeded 1: the generators' random choices draw from it,
    // never from the program's shared one, which other threads use.
    RandomGenerator& Random() { return m_random; }
    // The points the shape and tactics steps restrict their pattern searches to; empty, as
    // made, for the whole board of whatever size the board has then.
    PointSet& ShapeSearchPoints() { return m_shapeSearchPoints; }
    int DisplayMode() const { return m_displayMode; }

    // True when the board's position and colour to play are those of the last call and
    // effort is not above its effort; otherwise both are kept and the answer is false.
    bool IsPositionUnchanged(int effort) override;
    // Forgets the kept position, so that the next test fails.
    void ResetPositionHash() { m_positionKnown = false; }

    // 0 when the game is over or the last move was a pass; else from 5.5 on an empty board
    // down to 0.5 once stones cover three fifths of it.
    double GamePhase() const;
    // Block flags of the pre-pass. Requires: p holds a stone.
    bool IsBlockFlagged(int p) const; // captured (0x4)
    bool HasBlockFlag1(int p) const;  // open (0x1)
    bool LacksFlags205(int p) const;  // none of 0x1, 0x4, 0x200
    // The library games to search for this board, or null: none while option PlayerUsesLibrary
    // is off, and none while no games are loaded for the size (the engine never loads them).
    GamesArray* CanUseLibrary();
    // The source of the library games; null reads the list the user interface has loaded.
    // The source must outlive the context.
    void SetLibrarySource(LibraryGamesSource* source) { m_librarySource = source; }
    // How long the library searches of one generation may take in all (a share of the move's
    // budget), and the search control's question whether to stop.
    void SetLibraryLimits(int timeLimitMs, std::function<bool()> stopRequested);
    // Without a budget from the player, the library searches take at most a second in all.
    static constexpr int DEFAULT_LIBRARY_TIME_MS = 1000;
    int LibraryTimeLimitMs() const { return m_libraryTimeLimitMs; }
    bool LibraryStopRequested() const { return m_libraryStop && m_libraryStop(); }

    // Runs the evaluation driver unless this position was evaluated with this tactics time
    // (the level of the evaluation) or more, then fills result. True when the driver ran.
    bool EvaluateForAnalysis(int tacticsTime, int effort, TerritorySets& result);
    // Runs the evaluation driver always; the search then reads the evaluator. The analysis
    // then counts this position as evaluated with this tactics time, and no other.
    void EvaluateForSearch(int tacticsTime, int effort, int32_t taskBudget);
    // The larger of the two biggest open fights among the blocks of area (stones), or their
    // sum when they are two adjacent blocks of both colours.
    int LargestOpenFight(GoBoard& board, const PointSet& area);
    // Points a move is worth in this position, from 0 to 7.
    double MoveValueEstimate();
    // A group of status Weak to KoOrAlive with at least n stones.
    bool HasUndecidedGroupOfSize(int n);
    // The block's status from its pre-pass flags: 1 Captured, 7 UnsettledKo, 6 Unsettled or
    // 13 Escaped. Requires: p holds a stone.
    int BlockStatusCode(int p) const;

private:
    void TakeDisplayMode();
    // Notes the board's position and colour to play as the one the evaluator holds, with effort.
    void KeepPosition(int effort);

    Player* m_player;
    std::unique_ptr<MivoBoard> m_board;
    std::unique_ptr<EvaluatorTactics> m_tactics;
    std::unique_ptr<PositionEvaluator> m_evaluator;
    RandomGenerator m_random{1};
    PointSet m_shapeSearchPoints;
    int m_displayMode = 0;
    LibraryGamesSource* m_librarySource = nullptr;
    int m_libraryTimeLimitMs = DEFAULT_LIBRARY_TIME_MS;
    std::function<bool()> m_libraryStop;
    bool m_positionKnown = false;
    HashCode m_positionHash;
    int m_positionToPlay = 0;
    int m_positionEffort = 0;
};

// For one decision: the library searches get a tenth of the decision's budget (at least a
// millisecond) and stop when stop says so; the context's own limits come back afterwards.
class LibraryLimitsScope
{
public:
    LibraryLimitsScope(PlayerContext& context, int budgetMs, std::function<bool()> stop) : m_context(context)
    {
        m_context.SetLibraryLimits(std::max(1, budgetMs / 10), std::move(stop));
    }
    ~LibraryLimitsScope() { m_context.SetLibraryLimits(PlayerContext::DEFAULT_LIBRARY_TIME_MS, nullptr); }
    LibraryLimitsScope(const LibraryLimitsScope&) = delete;
    LibraryLimitsScope& operator=(const LibraryLimitsScope&) = delete;

private:
    PlayerContext& m_context;
};
