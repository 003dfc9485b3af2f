// GameContest: the game being played. A GameRecord with three player slots (0 the analysis
// player, 1 Black, 2 White), the running game clock and the hand-over of the players'
// results: tasks are posted to the players' worker threads, the GUI thread polls for
// finished results in its idle phase and applies them. Takes no lock of its own; the only
// contact with the workers is the Observer protocol.
#pragma once

#include <memory>

#include "board/TerritorySets.h"
#include "records/GameRecord.h"
#include "records/Player.h"
#include "records/Task.h"

class SearchStatistics;

// The internal property on the root of a game in play: the colour the user may not play, or
// absent.
constexpr int InPlayProp = 230;

// What keeps a count from settling the game, and a point that shows where.
struct UnsettledCount
{
    enum Kind
    {
        Settled,
        NoCount,            // no current node
        OpenGround,         // an empty point no one owns with no stone beside it
        DeadOnNoOnesGround, // a stone counted dead that stands in neither side's territory
        CountedAlive,       // a group counted alive that dies whatever it does
        GivenUpAlive,       // a group counted dead that has two eyes or stands in seki
    };
    Kind kind = Settled;
    int point = 0;
};

class GameContest : public GameRecord
{
public:
    GameContest(GoBoard& board, GamesArray& games);
    ~GameContest() override;

    void AddGames(const std::vector<Node>& roots, bool stopPlayers, bool keepHistory) override;
    Node AddMove(uint32_t move, bool flag, ResultWriter* writer, const TerritorySets* territory,
                 bool* changed) override;
    bool ApplyRecordAnnotator(Annotator* annotator, ViewData* data) override;

    // --- Players
    // Stops and releases the slot's old player; a new one gets the display mode, its thread
    // runs and, when it is to move, it starts at once.
    void SetPlayer(int slot, std::shared_ptr<Player> player);
    void RemovePlayer(int slot);
    void DeletePlayers();
    bool HasPlayer(int colour) const;
    Player* GetPlayer(int slot) const;
    int GetPlayerType(int colour) const;
    bool IsOwnEnginePlayer(int colour) const;
    void SwapPlayers();
    void SetDisplayMode(int mode);
    // The colour to play, then its opponent, whichever has a player first; 0 for the
    // analysis player alone, 4 for none.
    int GetPlayerToMove(bool ownEnginesOnly) const;
    Player* GetActivePlayer(bool ownEnginesOnly) const;
    std::shared_ptr<SearchStatistics> GetSearchStatistics();
    void RecordPlayerSettings(Node node);

    // --- Games in play
    bool MarkGameInPlay(Node node, int value);
    bool DetachGame(Node node);
    bool IsGameInPlay(Node node) const;
    // 0 not playing, 1 playing, 2 counting.
    int GetPlayMode() const;

    // --- Clock and tasks
    void RunClock(bool run);
    void StopClock();
    void CancelPlayerTasks(bool wait);
    bool HasRunningTask() const;
    bool IsComputerBusy() const;
    bool IsBusy() const;
    void RequestMove(int slot, int milliseconds, bool analysisOnly, bool hintOnly);
    void AnalyzePosition(int slot, bool wholeBoard, int milliseconds);
    // The idle poll: never waits. True when a result waits to be applied.
    bool PollResults();
    // Applies a pending result; true when the game changed so that the views need a refresh.
    bool ApplyResult(bool& moved, bool& attention, int& move);
    bool HasPendingResult() const { return m_pendingMove || m_pendingAnalysis; }

    // --- Moves
    bool IsMoveAllowed(int point, int colour, bool skipLegality);
    bool PlayMove(int point, int colour, bool skipLegality, bool flag, bool* changed, bool* gameOver);
    // Writes the score counted at the current node into its V and, at the end of the main line
    // (force) or while the game has no result, into RE; text gets the score as written (B+3.5).
    // False when no score could be counted: nothing is written then.
    bool WriteResult(bool force, WideString* text = nullptr);
    // Whether the count of the current node (DS, TB, TW) settles the game: no open ground is
    // left that neither side owns, and no group that dies whatever it does is counted alive.
    // A result is written only from such a count.
    bool IsFinishedCount() const { return FindUnsettled().kind == UnsettledCount::Settled; }
    // The first thing in the count of the current node that keeps it from settling the game.
    UnsettledCount FindUnsettled() const;
    // Whether the game ended by passes at a count a player gave that is no finished count, so
    // that it has no result until the user marks the dead stones and accepts the count.
    bool IsResultWithheld() const;
    bool StartPlayerToMove();
    // The nearest node at or above the current node that holds game information; else the
    // root (null without a current node).
    Node GameInfoNode() const;

protected:
    void OnPositionChanged() override;

private:
    void ApplyAnalysis(Task& task, const TerritorySets& territory);
    // The territory of the pass that ended the game at end (the last pass, or the one before
    // it); null when neither brought one.
    const TerritorySets* EndTerritory(Node end) const;
    void SetClockDeduction(int colour);

    std::shared_ptr<Player> m_players[3];
    std::unique_ptr<PlayerMoveTask> m_pendingMove;
    std::unique_ptr<AnalyzePositionTask> m_pendingAnalysis;
    int m_displayMode = 0;
    std::unique_ptr<TerritorySets> m_endTerritory;
    Node m_endTerritoryNode;
    CellList m_inPlay;
};
