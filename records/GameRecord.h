// GameRecord: one open game. It keeps a GoBoard in step with the current node of a game tree
// by executing and undoing the properties of the nodes on the path between two nodes, never
// by replaying from the root, and builds what the board view shows for the current node.
//
// Everything here runs on the GUI thread; nothing locks. The board is shared with players
// only through their board synchronisers.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "board/GameSettings.h"
#include "board/Point.h"
#include "board/PointSet.h"
#include "foundation/CellList.h"
#include "foundation/Clock.h"
#include "foundation/WideString.h"
#include "records/GamesArray.h"
#include "records/Node.h"

class Annotator;
class GoBoard;
class ResultWriter;
class TerritorySets;
class ViewData;

// What the board view shows for the current node, built by GameRecord::BuildDisplayData.
// Plain data on the records level: the display copies it into its own view model. Per point
// (1 to 379) two flag words and a label; the shown and region rectangles are given by their
// top-left and bottom-right points.
struct RecordDisplayData
{
    int size = 19;
    int shownFirst = 1;
    int shownLast = 361;
    int regionFirst = 1;
    int regionLast = 361;
    PointSet regionSet;
    WideString caption;
    // Whether the caption is wanted at all; the display clears it when it shows none.
    bool captionWanted = true;
    uint32_t flags[POINT_ARRAY_SIZE][2] = {};
    WideString labels[POINT_ARRAY_SIZE];
    // A value per point, which the board shows as a shade (the matching's context values:
    // positive where Black's context stones stood, negative where White's did).
    int values[POINT_ARRAY_SIZE] = {};

    void Reset(int boardSize);
    void ClearPoints();
    void SetFlags(int p, uint32_t first, uint32_t second)
    {
        flags[p][0] |= first;
        flags[p][1] |= second;
    }
    // The first letter no label uses (alone, before a colon or a good or bad mark, behind a
    // label's colour character): A-Z then a-y with upperFirst ('z' when all are used), else a-z
    // then A-Y ('Z').
    char16_t NextFreeLetter(bool upperFirst) const;
};

// Restricts the nodes a find walk visits (FindNodeInGames); empty when all three bytes are 0.
struct NodeFilter
{
    uint8_t mainLineOnly = 0;
    uint8_t variationsOnly = 0;
    uint8_t range = 0;
    int32_t low = 0;
    int32_t high = 0;

    bool IsEmpty() const { return !mainLineOnly && !variationsOnly && !range; }
    bool Passes(Node node) const;
};

// A territory estimate as the point-list properties of a node (TB, TW, TY, TZ, KB, KW, TX,
// TH, TC, TP, DB and DW), and read back; blackStones and whiteStones become sets 9 and 10.
void WriteTerritoryToNode(const TerritorySets& sets, Node node);
void ReadTerritoryFromNode(Node node, const PointSet& blackStones, const PointSet& whiteStones,
                           TerritorySets& sets);

// Where a game starts for the games list and the problems: the root's only child when the
// root is an empty node above a setup node, else the root.
Node GetGameStartNode(Node node);
// The root's first child when only it holds the setup, else the root.
Node GetSetupNode(Node node);
// A game whose root sets up stones of both colours without handicap.
bool IsSetupPosition(Node node);

// Writes a point-list property, or deletes it for an empty set (a node never gets an empty
// list from the open game).
void SetPointSetOrDelete(Node node, int number, const PointSet& set);

// The diagram flags of a node's FG (a value with 0x8000 stands for the global diagram flags
// option) and, in printMode, the PM in effect there or the print-numbers option.
int GetDiagramFlags(Node node, int& printMode);

// The settings of a game from its root: SZ, KM, HA, EG and the rules text RU.
GameSettings ReadGameSettings(Node root);
// The rules kind a rules text names (0 when none).
int RulesKindFromText(const WideString& text);

// Score-graph data of the main line: one entry per move number 0 to 499.
struct ScoreGraphData
{
    static constexpr int Entries = 500;
    int32_t count = 0;
    uint8_t hasValue[Entries] = {};
    uint8_t changed[Entries] = {};
    int32_t value[Entries] = {};
    int32_t scoreValue = 0;

    void Clear();
};

// The engine's suggested move for the colour to play: a point list kept only while its
// node is current.
constexpr int SuggestedMoveProp = 63;

// Told of a long way down the tree (a long game opened at its end), so that the user sees how
// far the board has come and may stop it there.
class ReplayProgress
{
public:
    virtual ~ReplayProgress() = default;
    // total: the nodes to execute.
    virtual void Begin(int total) = 0;
    // done nodes executed so far; false stops the way at the node reached.
    virtual bool Continue(int done) = 0;
    virtual void End() = 0;
};

class GameRecord
{
public:
    GameRecord(GoBoard& board, GamesArray& games);
    virtual ~GameRecord();
    GameRecord(const GameRecord&) = delete;
    GameRecord& operator=(const GameRecord&) = delete;

    // --- Games shown
    void Clear(bool keepHistory);
    virtual void NewGame(const GameSettings& settings, bool keepHistory);
    virtual void AddGames(const std::vector<Node>& roots, bool stopPlayers, bool keepHistory);
    virtual void SetupBoard(const GameSettings& settings, bool force);
    void SetupBoardFromRoot(Node node);
    void SetGamesArray(GamesArray& games);
    GamesArray& Games() { return m_switcher.GetArray(); }
    // The observed side of whichever games array the record shows: a list observing it
    // follows the record from array to array.
    GamesArrayRef& ShownGames() { return m_switcher; }

    // --- Moves
    // Adds (or reuses) the child of the current node with the move; does not go there. A
    // computer player's writer adds its result to a new node, with its territory.
    virtual Node AddMove(uint32_t move, bool flag, ResultWriter* writer, const TerritorySets* territory,
                         bool* changed);
    bool SetColorToPlay(int colour);

    // --- Navigation
    // A way down of more than LongReplay nodes is told to the replay progress, when one is set;
    // stopped there, the record stays at the node reached, as if that had been the target.
    void GoToNode(Node node, bool notify = false, int gameIndex = -1);
    static constexpr int LongReplay = 2000;
    // A walk of more nodes than this (up and down) pauses the board's block observers.
    static constexpr int QuietObserverWalk = 200;
    // The record does not own it; null for none.
    void SetReplayProgress(ReplayProgress* progress) { m_replayProgress = progress; }
    void GoInDirection(int direction);
    bool CanGoInDirection(int direction) const;
    bool UndoGoTo();
    bool RedoGoTo();
    bool CanUndoGoTo() const { return !m_back.IsEmpty(); }
    bool CanRedoGoTo() const { return !m_forward.IsEmpty(); }
    void DeleteCurrentMove();
    void ForgetNodes(Node deleted);
    bool MakeMainLine(bool nearestOnly);
    // The next node after start in the direction (3 to 6) that passes the filter and the
    // predicate, over all games or, without allGames, within start's game; null when none
    // does or the walk comes back to start.
    Node FindNodeInGames(Node start, int direction, const NodeFilter& filter, Annotator* predicate,
                         bool allGames = true);

    // --- State
    Node GetCurrentNode() const { return m_current; }
    // The root of the current node's tree, kept as the record steps through the tree, so that
    // the many questions of each idle pass cost no walk to the root.
    Node GetCurrentRoot() const;
    int GetGameIndex() const { return m_gameIndex; }
    uint32_t GetCurrentMove() const;
    int GetMoveNumber(bool inVariation, bool* fromMN = nullptr) const;
    int MovesFromRoot() const { return m_movesFromRoot; }
    int MovesInVariation() const { return m_movesInVariation; }
    int VariationDepth() const { return m_variationDepth; }
    int MoveNumberPropertyCount() const { return m_mnCount; }
    bool IsOnMainLine() const { return m_variationDepth == 0; }
    bool HasParent() const { return m_current && !m_current.Parent().IsNull(); }
    bool IsGameOver() const;
    bool ShowsSiblingVariations() const { return (m_markupFlags & 1) != 0; }
    GoBoard& GetBoard() { return m_board; }
    const GoBoard& GetBoard() const { return m_board; }
    int GetColorToPlay() const { return m_colorToPlay; }
    // By the count alone: Black with no game shown or after an even number of moves from the
    // root, else White. Setup stones and PL do not change it.
    int ColourToMoveByCount() const { return !m_current || m_movesFromRoot % 2 == 0 ? BLACK : WHITE; }
    GameClock& Clock() { return m_clock; }
    // The clock takes its times and stones from the current node, running or not (a server
    // game's times come from the server after the move they belong to).
    void ReadClockFromCurrent();
    virtual void GetPlayerText(int colour, WideString& text) const;
    int GetMarkupFlags() const { return m_markupFlags; }
    void SetMarkupFlags(int flags) { m_markupFlags = flags; }
    Node GetPausedAtNode() const { return m_pausedAt; }
    void ClearPausedAtNode() { m_pausedAt = Node(); }
    const CellList& BackList() const { return m_back; }
    const CellList& ForwardList() const { return m_forward; }
    bool LoseOnTimeMarked() const { return m_loseOnTime; }
    int OvertimeMoves() const { return m_overtimeMoves; }
    int OvertimePeriod() const { return m_overtimePeriod; }
    int VariationStyle() const { return m_variationStyle; }

    void SetTracking(bool on) { m_tracking = on; }
    bool IsTracking() const { return m_tracking; }
    void SetArraySync(bool on) { m_arraySync = on; }
    bool IsArraySync() const { return m_arraySync; }
    void SetTerritoryMode(bool on) { m_territoryMode = on; }
    bool IsTerritoryMode() const { return m_territoryMode; }
    void SetLabelMode(bool on) { m_labelMode = on; }
    void SetClickFlag(bool on) { m_clickFlag = on; }
    void SetInsertCounter(int n) { m_insertCounter = n; }
    int GetInsertCounter() const { return m_insertCounter; }

    // --- What properties do when their node is executed or undone (PropertyEffects.cpp)
    void ExecuteMoveStep(uint32_t move);
    void UndoMoveStep();
    // number is AB, AW or AE.
    void ExecuteSetupStep(int number, const CellList& points);
    void UndoSetupStep(int count);
    void ExecuteKoPointStep(int point);
    void UndoBoardStep();
    void SetColorToPlayStep(int colour);
    void MarkLoseOnTime() { m_loseOnTime = true; }
    void SetOvertimeMoves(int n) { m_overtimeMoves = n; }
    void SetOvertimePeriod(int msec) { m_overtimePeriod = msec; }
    void SetVariationStyle(int style) { m_variationStyle = style; }
    void ChangeMoveNumberCount(int delta) { m_mnCount += delta; }

    // --- Display and comments (GameRecordDisplay.cpp)
    virtual void Refresh();
    virtual void BuildDisplayData();
    virtual bool DrawOverlays(ViewData* data);
    virtual bool ApplyRecordAnnotator(Annotator* annotator, ViewData* data);
    virtual bool ShowsParentTerritory() const { return false; }
    const RecordDisplayData& DisplayData() const { return *m_display; }
    RecordDisplayData& DisplayData() { return *m_display; }
    // The display's own view model the overlays mark; null until the display attaches one.
    void AttachViewData(ViewData* data) { m_viewData = data; }
    // Called by Refresh (while the games array is followed) when the view should take the
    // new display data.
    void SetViewUpdate(std::function<void()> update) { m_viewUpdate = std::move(update); }
    bool UpdateComment(WideString& text, bool& modified, bool raw);
    void ForgetComment();
    void SetCommentFromString(int stringId);
    void ConvertOldProperties();
    bool GetDiagramInfo(WideString& text, bool withBrackets, bool onlyIfNumbered) const;
    void GetCommentPoints(CellList& points) const;
    void SetFirstOverlay(Annotator* overlay);
    void SetLibraryOverlay(Annotator* overlay);
    void ClearFirstOverlay() { SetFirstOverlay(nullptr); }
    void ClearLibraryOverlay() { SetLibraryOverlay(nullptr); }
    Annotator* GetLibraryOverlay() const { return m_libraryOverlay.get(); }
    void RefreshLibraryOverlay();
    void AddAnnotator(Annotator* annotator);

    // --- Score (GameRecordScore.cpp)
    virtual bool GetScore(bool recompute, int32_t& score, bool& computed);
    virtual int FindDeadStones(int point, bool strict, PointSet& stones) const;
    virtual void UpdateTerritory(bool copyFromAbove, bool findDeadStones);
    // Makes the current node's count from its dead stones alone, as a result is counted: the
    // stones its territory holds dead join DS, the territory is made anew from DS, and the
    // estimate an analysis left there (moyo, unsettled and ko areas) goes, so that the score
    // is the territory and the dead stones by the game's rules.
    void CountFromDeadStones();
    void RebuildScoreGraph();
    // The clock, the history and the games array follow the current node (and with notify
    // the display); the moves through GoToNode do this themselves.
    void OnCurrentNodeChanged(bool notify);
    const ScoreGraphData& ScoreGraph() const { return *m_scoreGraph; }
    // The graph clears the changed flags as it draws the columns.
    ScoreGraphData& ScoreGraph() { return *m_scoreGraph; }

protected:
    friend class GameRecordSyncGuard;
    virtual void OnPositionChanged() {}

private:
    void ExecuteNode(Node node);
    void UndoNode();
    // The colour to play at node, which stands at depth on the current path (0 for the root).
    int ColorToPlayBelow(Node node, size_t depth) const;
    void StoreCurrentNode();
    void ResetFields();

    // Display helpers (GameRecordDisplay.cpp)
    bool NumberDiagram();
    bool NumberMove(Node node, int number, bool showStones, bool markPlacement, bool caption,
                    bool captionInFront, bool annotationMarks, bool markOnly, PointSet& seen,
                    WideString& captionText, bool& first);
    void NumberRecentMoves(WideString& caption);
    void LabelVariations();
    void MarkTerritory();
    void MarkSearchPattern();
    void ConvertPictureText(bool dropOld);
    void ReplaceCommentCoordinates(WideString& text) const;
    void TranslateComment(WideString& text) const;

    bool m_tracking = true;
    bool m_arraySync = true;
    Node m_current;
    // The first node executed from outside the tree: the root, while m_current is set.
    mutable Node m_currentRoot;
    // The node that gave each colour's player text for m_current (PB, PW); a changed current
    // node or a refresh asks again.
    struct PlayerHolder
    {
        Node current;
        Node holder;
    };
    mutable PlayerHolder m_playerHolders[2];
    int m_gameIndex = -1;
    GamesArraySwitcher m_switcher;
    int m_movesFromRoot = 0;
    int m_movesInVariation = 0;
    int m_variationDepth = 0;
    int m_mnCount = 0;
    GoBoard& m_board;
    ReplayProgress* m_replayProgress = nullptr;
    int m_colorToPlay = 1;
    GameClock m_clock;
    std::unique_ptr<RecordDisplayData> m_display;
    ViewData* m_viewData = nullptr;
    std::function<void()> m_viewUpdate;
    uint32_t m_matchWords[2] = {};
    int m_markupFlags = 0;
    bool m_territoryMode = false;
    bool m_labelMode = false;
    bool m_clickFlag = false;
    Node m_commentNode;
    bool m_commentRaw = false;
    CellList m_commentPoints;
    Node m_pausedAt;
    Node m_lastNode;
    int m_insertCounter = 0;
    std::unique_ptr<Annotator> m_firstOverlay;
    std::unique_ptr<Annotator> m_libraryOverlay;
    std::vector<std::unique_ptr<Annotator>> m_annotators;
    std::unique_ptr<ScoreGraphData> m_scoreGraph;
    CellList m_back;
    CellList m_forward;
    bool m_historySuppress = false;

    // Set by properties when their node executes.
    bool m_loseOnTime = false;
    int m_overtimeMoves = 0;
    int m_overtimePeriod = 0;
    int m_variationStyle = 0;
    // The board's move number before each node of the current path was executed, so an undo
    // takes back exactly what the node did even when a property refused a step.
    std::vector<int> m_stepFloors;
    // The colour to play at each node of the current path, so that a node that leaves it to
    // its parent costs one step and not a walk to the root.
    std::vector<int> m_stepColours;
};

// Keeps a record from following every step while a command walks or edits it: switches off
// the tracking flag (or, with arraySyncOff, the games-array sync), restores both flags when it
// ends and, with catchUp, follows the current node once when tracking is on again and the
// node changed meanwhile.
class GameRecordSyncGuard
{
public:
    GameRecordSyncGuard(GameRecord& record, bool arraySyncOff, bool catchUp);
    ~GameRecordSyncGuard();
    GameRecordSyncGuard(const GameRecordSyncGuard&) = delete;
    GameRecordSyncGuard& operator=(const GameRecordSyncGuard&) = delete;

    GameRecord& Record() const { return m_record; }
    Node Remembered() const { return m_node; }

private:
    GameRecord& m_record;
    bool m_tracking;
    bool m_arraySync;
    bool m_catchUp;
    Node m_node;
};
