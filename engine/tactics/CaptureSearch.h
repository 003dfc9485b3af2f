// CaptureSearch: can the stones of a target (one block, or several that stand or fall
// together) be captured with a given side moving first, and is a ko needed for it? A
// proof-number search on the board's own position, driven by the SearchTree, with the static
// capture reader as its evaluation and the capture generator as its move source. Every
// engine board owns one.
#pragma once

#include "engine/tactics/ProofNumberTree.h"
#include "engine/tactics/Search.h"
#include "engine/tactics/SearchScoredMoves.h"

class MoveList;

class CaptureSearch : public BoardSearch
{
public:
    static constexpr SearchValue PROOF_THRESHOLD = ACCEPT_ANY_PROOF;

    CaptureSearch(MivoBoard& board, SearchDisplay* display, int displayFlags);
    ~CaptureSearch() override;

    // Copies the targets (at least one point), takes the target colour from the first and
    // forgets the static decision of any former question.
    void SetTargets(const CellList& targets, int effort);
    // One complete search; value reads from Black's side. moves and region may be null.
    void SearchBlocks(SearchValue& value, const CellList& targets, int effort, CellList* moves,
                      PositionPattern* region, Node record = Node());
    // 0 for an undecided value, else 1 or 4 (ko) when the target is lost, 13 or 14 when it lives.
    int StatusFromValue(SearchValue value) const;
    // The node's candidates as move words of the colour to play; true when the static
    // evaluation decided the node (then there are none).
    bool GenerateCandidates(CellList& moves, MoveList& list, ScoredMoveArray& blocks);

    int IsKind(int mask) const override { return mask & CAPTURE_SEARCH; }
    uint32_t NumNodes() const override;
    void GetStatistics(SearchStatistics& out) const override;
    int SolveTarget(MivoBoard& board, const CellList& targets, const PointSetPair* limits, int colour, int effort,
                    CellList* moves, PositionPattern* region, SearchValue* value) override;
    int NodeLimit(int effort) const override;
    bool StaticStatus(MivoBoard& board, const CellList& targets, CellList& blocks, int& status) override;
    int TargetColor(GoBoard& board, const CellList& targets) const override;
    void GenerateMoveList(CellList& moves) override;
    SearchValue EvaluatePosition(CellList& bestMoves) override;
    bool ExecuteMove(uint32_t move, int* cost) override;
    void InitialProofNumbers(int depth, int index, SearchValue value, bool flag, int* proof, int* disproof,
                             int* koColours) override;
    void GetTargets(CellList& targets) override { targets.CopyFrom(m_targets); }

    const SearchTree& Tree() const { return m_tree; }
    int TargetColour() const { return m_targetColour; }

private:
    // The tree search of the question: a ko at the root is taken at once, then searched past
    // for an outright result within a budget of its own.
    SearchValue RunTree(CellList* moves, Node record);
    // Decides the position by the static reader where it can; the value goes to m_static.
    bool StaticEvaluate(int depth);

    CellList m_targets;
    int m_targetColour = 0;
    int m_effort = 3;
    HashCode m_cachedHash;
    // In the search for an outright result past a ko at the root.
    bool m_outrightSearch = false;
    SearchValue m_static = 0;
    CellList m_bestMoves;
    SearchTree m_tree;
};

// The opponent of the blocks' owner, moving first, can capture one of them, directly or
// after a forcing exchange at a shared liberty.
bool CanCaptureChainBlock(MivoBoard& board, const CellList& blocks, CellList* moves = nullptr);
