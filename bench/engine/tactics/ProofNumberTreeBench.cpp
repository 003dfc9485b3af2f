// The proof-number tree on a synthetic game: every position has the same number of moves and
// positions from a fixed depth on are won or lost by a hash of their path, so the cost
// measured is the tree's own bookkeeping, not a move generator's.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/tactics/ProofNumberTree.h"
#include "engine/tactics/Search.h"

namespace {

class SyntheticGame : public SearchBase
{
public:
    SyntheticGame(int width, int depth) : m_width(width), m_depth(depth) {}

    SearchTree* tree = nullptr;
    uint32_t budget = 0;

    int IsKind(int) const override { return 0; }
    int NodeLimit(int) const override { return 0; }
    int TargetColor(GoBoard&, const CellList&) const override { return BLACK; }
    int ToPlay() const override { return m_path.size() % 2 == 1 ? BLACK : WHITE; }
    void GenerateMoves(CellList& moves, int) override
    {
        for (int k = 0; k < m_width; ++k)
            moves.Append(MakeMove(21 + k, ToPlay()));
    }
    SearchValue Evaluate(int, int, bool, int* proof, int* disproof, int*, uint32_t*) override
    {
        *proof = *disproof = 0;
        if (static_cast<int>(m_path.size()) < m_depth)
            return 0;
        return (Mix(m_path.back()) & 3) == 0 ? 31990 : -31990;
    }
    bool Execute(uint32_t move) override
    {
        m_path.push_back(m_path.back() * 31 + MovePoint(move));
        return true;
    }
    void Undo() override { m_path.pop_back(); }
    HashCode PositionHash() override
    {
        const uint64_t h = Mix(m_path.back());
        return HashCode{static_cast<uint32_t>(h), static_cast<uint32_t>(h >> 32)};
    }
    bool CheckAbort() override { return tree->NumNodes() >= budget; }

private:
    static uint64_t Mix(uint64_t x)
    {
        x ^= x >> 33;
        x *= 0xff51afd7ed558ccdULL;
        x ^= x >> 33;
        return x;
    }

    int m_width;
    int m_depth;
    std::vector<uint64_t> m_path{1};
};

void BM_SearchTreeRun(benchmark::State& state)
{
    SyntheticGame game(8, 7);
    SearchTree tree(game, 10000, 32768);
    game.tree = &tree;
    game.budget = static_cast<uint32_t>(state.range(0));
    uint64_t nodes = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(tree.Run(ACCEPT_ANY_PROOF, nullptr));
        nodes += tree.NumNodes();
    }
    state.counters["nodes/s"] = benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SearchTreeRun)->Arg(1000)->Arg(50000);

} // namespace
