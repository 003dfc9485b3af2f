// Deleting game trees: nested variations, wide variations and long lines, nodes per second.
#include <benchmark/benchmark.h>

#include "board/Point.h"
#include "records/Node.h"

namespace {

// Each node of the main line has a variation, and the tree goes on below the variation.
Node NestedVariations(int depth)
{
    Node root = Node::NewRoot();
    Node at = root;
    for (int i = 0; i < depth; ++i)
    {
        Node main = at.NewChild(true);
        main.SetMove(MakeMove(MakePoint(1 + i % 19, 1), 1 + i % 2), false);
        Node variation = at.NewChild(true);
        variation.SetMove(MakeMove(MakePoint(1 + i % 19, 2), 1 + i % 2), false);
        at = variation;
    }
    return root;
}

// One move answered by as many variations, each two moves long.
Node ManyVariations(int count)
{
    Node root = Node::NewRoot();
    Node first = root.NewChild(true);
    first.SetMove(MakeMove(MakePoint(4, 4), 1), false);
    Node answer;
    for (int i = 0; i < count; ++i)
    {
        answer = i == 0 ? first.NewChild(true) : answer.InsertNextSibling();
        answer.SetMove(MakeMove(MakePoint(1 + i % 19, 1 + i / 19 % 19), 2), false);
        answer.NewChild(true).SetMove(MakeMove(MakePoint(10, 10), 1), false);
    }
    return root;
}

// One main line of compact nodes.
Node LongLine(int length)
{
    Node root = Node::NewRoot();
    Node at = root;
    for (int i = 0; i < length; ++i)
    {
        at = at.NewChild(true);
        at.SetMove(MakeMove(MakePoint(1 + i % 19, 1 + i / 19 % 19), 1 + i % 2), false);
    }
    return root;
}

template <Node (*Build)(int)>
void DeleteTree(benchmark::State& state)
{
    const int size = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        state.PauseTiming();
        Node root = Build(size);
        state.ResumeTiming();
        root.DeleteTree();
    }
    state.SetItemsProcessed(state.iterations() * size);
}

} // namespace

BENCHMARK_TEMPLATE(DeleteTree, NestedVariations)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(DeleteTree, ManyVariations)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(DeleteTree, LongLine)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
