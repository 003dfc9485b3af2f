// PNBoardSearch: the common base of the tactical searches that the proof-number tree drives
// without alpha-beta machinery of their own (escape, life and death, capturing race). It
// binds a search to one engine board, plays and takes back the tree's moves, answers the
// tree's questions about the position and shows the search's progress.
// TimeNodeSearchControl bounds a tactical search by nodes and thread time; SearchAbort is
// the hook through which the owner of a search asks it to stop.
#pragma once

#include "engine/tactics/ProofNumberTree.h"
#include "engine/tactics/Search.h"

class PNBoardSearch : public SearchBase
{
public:
    // display may be null; nodeCount and tableSize size the tree.
    PNBoardSearch(MivoBoard& board, int kind, int nodeCount, int tableSize, SearchDisplay* display,
                  int displayFlags);

    void Reset(bool keepState) override;
    // A pass by the colour that played the last ko threat is refused; anything else is
    // played on the board.
    bool Execute(uint32_t move) override;
    void Undo() override;
    int KoThreatAnswerColor() override;
    void StoreBestMove(uint32_t move) override;
    uint32_t LookupBestMove() override;
    HashCode PositionHash() override;
    int ToPlay() const override;
    // The tree's nodes without its root.
    uint32_t NumNodes() const override;
    void GetStatistics(SearchStatistics& out) const override;
    bool IsShowingSearch() const override;
    void ShowSortedMoves(const CellList& moves, const CellList& sequence, int count) override;
    int Kind() const override { return m_kind; }

    // The target blocks; none in the base, so the base neither stores nor finds best moves.
    virtual void GetTargets(CellList& targets) { targets.Clear(); }
    virtual int DisplayFlags() const { return m_displayFlags; }

    MivoBoard& Board() const { return m_board; }
    SearchTree& Tree() { return m_tree; }

protected:
    // Runs the tree under strict rules for the colour to play, the opponent barred from ko
    // retakes. A result that needed a ko or a ladder is asked again with no ko retakes at all
    // and kept only when that second run proves it too. The value reads from the side to
    // play; line receives the principal moves.
    SearchValue RunRefusingKo(CellList& line, Node record);

private:
    MivoBoard& m_board;
    SearchDisplay* m_display;
    int m_displayFlags;
    int m_kind;
    SearchTree m_tree;
};

// The node budget of a tactical question at the usual effort: the TacticsNodes option, or
// its default when the stored value is below 1 (unset or damaged), never unbounded.
int TacticsNodeBudget();

// Stops a search once its node count reaches the node budget or its thread time reaches the
// time budget (when above 0). A node budget below 1 is TacticsNodeBudget(): a search that
// nothing bounds would grow until memory runs out.
class TimeNodeSearchControl : public SearchControl
{
public:
    TimeNodeSearchControl(SearchProtocol& search, int timeBudgetMs, int nodeBudget);
    ~TimeNodeSearchControl() override;
    bool ShouldStop() override;

private:
    int m_timeBudget;
    int m_nodeBudget;
};

// The owner's request that a search stop; the tactics threads implement it.
class SearchAbort
{
public:
    virtual ~SearchAbort() = default;
    virtual bool IsAborted() = 0;
};
