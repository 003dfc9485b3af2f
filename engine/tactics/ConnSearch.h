// ConnSearch: can a block be connected to at least one of several friendly blocks, or can the
// opponent cut it off from all of them? A proof-number search on the board's own position,
// driven by the SearchTree: a static decision (shared liberties, connection shapes, captures
// of cutting blocks, the two-step paths) settles the nodes it can, the negative length of the
// shortest connection path rates the others, and ConnGenerator gives the moves. Every engine
// board owns one (search kind 4). Values are from the side to move inside the tree and from
// Black's side outside.
#pragma once

#include "engine/tactics/ProofNumberTree.h"
#include "engine/tactics/Search.h"

class ConnSearch : public BoardSearch
{
public:
    ConnSearch(MivoBoard& board, SearchDisplay* display, int displayFlags);
    ~ConnSearch() override;

    // The first point is the block to connect, the others the blocks it may join. Forgets the
    // static decision of any former question.
    void SetTargets(const CellList& targets);
    // One complete search with the board's colour to play; value reads from Black's side.
    // moves and area may be null. The effort is accepted for the callers' sake; the node
    // budget comes from the caller's stop control.
    void SearchConnection(SearchValue& value, const CellList& targets, int effort, CellList* moves,
                          PositionPattern* area);
    // Whether the position is decided without search; caches the answer per position.
    bool StaticDecision();
    // 0 for an undecided value, 13 or 14 (ko) when the target colour connects, 1 or 4 when it
    // is cut.
    int StatusFromValue(SearchValue value) const;

    int IsKind(int mask) const override { return mask & CONNECTION_SEARCH; }
    uint32_t NumNodes() const override;
    void GetStatistics(SearchStatistics& out) const override;
    int SolveTarget(MivoBoard& board, const CellList& targets, const PointSetPair* limits, int colour, int effort,
                    CellList* moves, PositionPattern* region, SearchValue* value) override;
    // A quick test inside other searches: five nodes whatever the effort.
    int NodeLimit(int effort) const override;
    int TargetColor(GoBoard& board, const CellList& targets) const override;
    void GenerateMoveList(CellList& moves) override;
    SearchValue EvaluatePosition(CellList& bestMoves) override;
    bool ExecuteMove(uint32_t move, int* cost) override;
    void InitialProofNumbers(int depth, int index, SearchValue value, bool flag, int* proof, int* disproof,
                             int* koColours) override;
    // The connection search reports no target blocks.
    void GetTargets(CellList& targets) override { targets.Clear(); }

    const SearchTree& Tree() const { return m_tree; }
    int FirstTarget() const { return m_first; }

private:
    // The decided value of the target side at the current depth with m proof moves.
    SearchValue DecidedValue(int m) const;
    // The cutter to move captures the first target, or every other target.
    bool ImmediateCapture(CellList* moves);

    int m_first = NO_MOVE;
    CellList m_others;
    int m_targetColour = 0;
    HashCode m_cachedHash;
    SearchValue m_cachedValue = 0;
    CellList m_proofMoves;
    SearchTree m_tree;
};

// The static verdict on the connection of the first target to one of the others, with the
// colour to play as the board has it: 1 cut, 13 connected, 0 open; the proving moves are
// appended to proof.
int StaticConnResult(MivoBoard& board, int first, const CellList& others, CellList& proof);
// Some other target of the first target's colour shares its block (with two liberties or
// more), two liberties with it, or its chain of connection shapes.
bool AlreadyConnected(MivoBoard& board, int first, const CellList& others);
