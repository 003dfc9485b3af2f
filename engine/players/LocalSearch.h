// The engine's selective game-tree search over the moves of one region: it grows the
// controller's tree with moves from the full-board generation, evaluates each new position
// with the full-board evaluation, and runs an iterative-deepening negamax with a five-value
// window, transposition reuse, extensions, a short quiescence phase and killer moves. Values
// are sixteenths of a point, from Black's side in the nodes and from the side to move inside
// Search. Depth counts sixteenths of a ply.
#pragma once

#include <cstdint>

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
    bool AbortRequested(int kind, int percent);

    LocalSearchController& m_tree;
};
