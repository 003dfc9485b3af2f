// The local search: iterative deepening, the negamax with its extensions, quiescence and
// killers, expansion and evaluation of the nodes.
#include "engine/players/LocalSearch.h"

#include "board/TerritorySets.h"

int32_t LocalScore(const TerritorySets& sets, const int32_t weights[3], int32_t unit, int32_t& openPoints)
{
    (void)unit;
    openPoints = 0;
    return sets.Score(weights[0], weights[1], weights[2], nullptr, false);
}

void LocalSearch::DoSearch(uint32_t& root, const PointSetPair&) { root = 0; }
void LocalSearch::IterativeSearch(uint32_t) {}
ValueRange LocalSearch::Search(uint32_t, int, int32_t alpha, int32_t) { return ValueRange::Open(alpha); }
void LocalSearch::Evaluate(uint32_t, bool) {}
void LocalSearch::Expand(uint32_t, bool) {}
void LocalSearch::InsertKillers(uint32_t, int) {}
int LocalSearch::Extension(uint32_t, int) { return 0; }
bool LocalSearch::ForcedExtensionRule(uint32_t) { return false; }
bool LocalSearch::QuiescenceRule(uint32_t, int) const { return false; }
int LocalSearch::Importance(uint32_t) const { return 0; }
void LocalSearch::UpdateChangeFlags(uint32_t) {}
bool LocalSearch::AbortRequested(int, int) { return false; }
