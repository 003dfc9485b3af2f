// The engine's selective game-tree search over the moves of one region: it grows the
// controller's tree with moves from the full-board generation, evaluates each new position
// with the full-board evaluation, and runs an iterative-deepening negamax with a five-value
// window, transposition reuse, extensions, a short quiescence phase and killer moves. Values
// are sixteenths of a point, from Black's side in the nodes and from the side to move inside
// Search. Depth counts sixteenths of a ply.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/players/LocalSearchController.h"

class TerritorySets;

// One ply in sixteenths.
constexpr int LOCAL_PLY = 16;
// The root window; decided results start at its edge.
constexpr int32_t LOCAL_WINDOW = 30464;

// The local search's score of an analysis, from Black's side: the territory score with the
// moyo weight as w1, the influence weight as w2 and the weak-group weight as w4 of
// TerritorySets::Score. unit is what one point of the score's extra count (points near weak
// groups) adds to the open-point measure: openPoints receives (|TZ| + extra count x unit) in
// sixteenths of a point.
int32_t LocalScore(const TerritorySets& sets, const int32_t weights[3], int32_t unit, int32_t& openPoints);

class LocalSearch
{
public:
    explicit LocalSearch(LocalSearchController& controller) : m_tree(controller) {}

    // Searches from a new root (root is 0 on entry and the root's index on return) with the
    // settled points taken as given. Exceptions are reported and end the search with the
    // board back at the root.
    void DoSearch(uint32_t& root, const PointSetPair& settled);
    void IterativeSearch(uint32_t root);
    // The range of node's position from the side to move there.
    ValueRange Search(uint32_t node, int depth, int32_t alpha, int32_t beta);
    // Fills the static data of node's class leader once.
    void Evaluate(uint32_t node, bool quiet);
    // Adds the generated moves of node's class as children.
    void Expand(uint32_t node, bool quiescent);
    // Puts the killer moves first among node's children.
    void InsertKillers(uint32_t node, int ply);
    // Extra depth (sixteenths) node's move gets at depth.
    int Extension(uint32_t node, int depth);
    bool ForcedExtensionRule(uint32_t node);
    bool QuiescenceRule(uint32_t node, int depth) const;
    int Importance(uint32_t node) const;
    // Rebuilds the change flags and the certain flag of node's leader.
    void UpdateChangeFlags(uint32_t node);

private:
    // The search's stop test; also true once the tree is at its cap. Sticky for the search.
    bool AbortRequested(int kind, int percent);
    bool IsAborted() const;
    // The forms that take the node's importance as the caller computed it.
    void Evaluate(uint32_t node, bool quiet, int importance);
    void Expand(uint32_t node, bool quiescent, int importance);
    void Recover(uint32_t root);
    bool HasNonPassChild(uint32_t n) const;
    // After the opponent's pass: the root's best move is the pass that ends the game, or a
    // move that pass stands as well as. Requires: the board at the root.
    bool PassStands(uint32_t root) const;
    // The killer tables learn the child that caused a cutoff at ply.
    void LearnCutoff(uint32_t n, uint32_t c, int ply);
    // The moves of n's first child and of its reply, offered to n's colour right after the
    // child just searched.
    void OfferRefutations(uint32_t n, uint32_t searched, const std::vector<uint32_t>& visited);
    // The child of n for move, created after prev with the motive when missing; 0 when the
    // move is refused or the tree is full.
    uint32_t AddChild(uint32_t n, uint32_t move, int reasonMotive, uint32_t prev);
    // Replies found under n's siblings and two plies down, copied as children of n.
    void CopyReplies(uint32_t n);
    // The correction for opponent stones inside settled areas whose surrounding stones have
    // liberties only outside their territory.
    int32_t SettledStoneCorrection(const TerritorySets& t);
    bool IsCertain(uint32_t leader) const;

    LocalSearchController& m_tree;
    bool m_stopped = false;
};
