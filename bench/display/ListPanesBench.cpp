// The lists' hot paths: rebuilding the game tree's items after one step in a long game with
// many branches on the path (it runs at every step of an automatic replay), the cell texts of
// one visible page of a very long games list, a header click sorting that list, and exporting
// the whole list as tab-separated text.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "RecordModules.h"
#include "commands/HeadlessUserInterface.h"
#include "display/GameListExport.h"
#include "display/InfoTree.h"
#include "display/ListColumns.h"
#include "display/ListPanes.h"
#include "display/MemoryTree.h"
#include "foundation/CodePageConverter.h"
#include "foundation/Options.h"
#include "platform/SettingsStore.h"
#include "records/GameRecord.h"

namespace {

// The modules, options over a store in a temporary folder and the language, once per run.
void StartModules()
{
    static std::unique_ptr<SettingsStore> store;
    static std::unique_ptr<MivorelOptions> options;
    if (options)
        return;
    StartRecordModules();
    if (!GetCodePageConverter())
        InitLanguageSupport(9, WideString(), WideString());
    std::string pattern = (std::filesystem::temp_directory_path() / "mivorel-bench-XXXXXX").string();
    const std::string folder = mkdtemp(pattern.data());
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    setenv("XDG_DATA_HOME", folder.c_str(), 1);
    store = std::make_unique<SettingsStore>(folder + "/Registry");
    options = std::make_unique<MivorelOptions>(*store);
    options->RegisterAll();
}

std::string Point(int index)
{
    return std::string(1, char('a' + index % 19)) + char('a' + (index / 19) % 19);
}

// A game of moves moves whose line leaves a first child at every branchEvery-th move: the
// path runs through the second child, so each such node gives a branch item.
std::string BranchingGame(int moves, int branchEvery)
{
    std::string sgf = "(;SZ[19]GN[Bench]";
    int open = 0;
    for (int i = 0; i < moves; ++i)
    {
        const std::string move = std::string(i % 2 ? "W[" : "B[") + Point(i) + "]";
        if (i > 0 && i % branchEvery == 0)
        {
            sgf += "(;" + move + ")(;" + move;
            ++open;
        }
        else
            sgf += ";" + move;
    }
    sgf += std::string(static_cast<size_t>(open), ')') + ")";
    return sgf;
}

// The last node of the game, down the last children.
Node LastNode(Node root)
{
    Node node = root;
    while (node.FirstChild())
        node = node.FirstChild().LastSibling();
    return node;
}

class NullList : public ReportList
{
public:
    void SetItemCount(int) override {}
    void RedrawItems(int, int) override {}
    void SetRowState(int, bool, bool) override {}
    bool IsRowSelected(int) const override { return false; }
    bool IsRowFocused(int) const override { return false; }
    int SelectedCount() const override { return 0; }
    void EnsureVisible(int) override {}
    void SetCaption(const WideString&) override {}
};

WideString Ascii(const std::string& text)
{
    WideString wide;
    wide.AssignBytes(text.c_str(), static_cast<int>(text.size()));
    return wide;
}

// n games with names, players, dates and results, shown by ui's games list.
void FillGames(HeadlessUserInterface& ui, int n)
{
    std::mt19937 random(12345);
    std::vector<Node> roots;
    roots.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
    {
        Node root = Node::NewRoot();
        root.SetTextProp(Prop::GN, Ascii("Game " + std::to_string(i)));
        root.SetTextProp(Prop::PB, Ascii("Player " + std::to_string(random() % 3000)));
        root.SetTextProp(Prop::PW, Ascii("Player " + std::to_string(random() % 3000)));
        root.SetTextProp(Prop::DT, Ascii(std::to_string(1900 + random() % 120) + "-0" + std::to_string(1 + random() % 9)));
        root.SetTextProp(Prop::RE, Ascii(random() % 2 ? "B+R" : "W+3.5"));
        roots.push_back(root);
    }
    GamesArray& games = ui.Record().ShownGames().GetArray();
    games.SetUpdatesSuspended(true);
    games.AppendGames(roots);
    games.SetUpdatesSuspended(false);
    games.ApplyFilterAndSort();
}

void BM_InfoTreeRebuildAfterOneStep(benchmark::State& state)
{
    StartModules();
    const int moves = static_cast<int>(state.range(0));
    HeadlessUserInterface ui;
    std::vector<Node> roots = ui.OpenSgf(BranchingGame(moves, std::max(1, moves / 40)));
    const Node last = LastNode(roots.front());
    const Node before = last.Parent();
    ui.Record().GoToNode(before, false, -1);
    MemoryTree tree;
    auto top = RootInfo::Create(ui, tree);
    top->Update();
    bool forward = true;
    for (auto _ : state)
    {
        ui.Record().GoToNode(forward ? last : before, false, -1);
        top->Update();
        forward = !forward;
    }
    state.counters["items"] = static_cast<double>(top->ChildCount());
}
BENCHMARK(BM_InfoTreeRebuildAfterOneStep)->Arg(150)->Arg(300)->Unit(benchmark::kMicrosecond);

void BM_GamesListPageTexts(benchmark::State& state)
{
    StartModules();
    const int n = static_cast<int>(state.range(0));
    HeadlessUserInterface ui;
    FillGames(ui, n);
    NullList list;
    GamesListModel model(ui, list);
    const int columns[] = {157, Prop::GN, Prop::PB, Prop::PW, Prop::DT, Prop::RE};
    constexpr int kPageRows = 40;
    const int first = n / 2;
    for (auto _ : state)
    {
        WideString text;
        for (int row = first; row < first + kPageRows; ++row)
            for (int property : columns)
            {
                model.GetDisplayText(property, row, text);
                benchmark::DoNotOptimize(text.Length());
            }
    }
}
BENCHMARK(BM_GamesListPageTexts)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_HeaderClickSort(benchmark::State& state)
{
    StartModules();
    const int n = static_cast<int>(state.range(0));
    HeadlessUserInterface ui;
    FillGames(ui, n);
    GamesArray& games = ui.Record().ShownGames().GetArray();
    ListColumns columns;
    for (auto _ : state)
    {
        // A click on the black player's header: ascending, then the next click descending.
        columns.SortBy(Prop::PB);
        CellList keys;
        for (int key : columns.SortKeys())
            keys.Append(static_cast<uint32_t>(key));
        games.SetSortKeys(keys);
        games.Sort();
    }
}
BENCHMARK(BM_HeaderClickSort)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A header of six columns in creation order, all shown.
class SixColumns : public ListColumnControl
{
public:
    int InsertColumn(int position, const WideString&, int) override { return position; }
    bool DeleteColumn(int) override { return true; }
    void SetColumnHeader(int, const WideString&) override {}
    std::vector<int> ColumnOrder() const override { return {0, 1, 2, 3, 4, 5}; }
    int ColumnWidth(int) const override { return 80; }
};

void BM_ExportGameList(benchmark::State& state)
{
    StartModules();
    const int n = static_cast<int>(state.range(0));
    HeadlessUserInterface ui;
    FillGames(ui, n);
    NullList list;
    GamesListModel model(ui, list);
    SixColumns header;
    ListColumns columns;
    columns.SetControl(&header);
    columns.FromText(Ascii(",_#,30;,GN,100;,PB,100;,PW,100;,DT,80;,RE,60;"));
    for (auto _ : state)
    {
        const std::string text = GameListExportText(columns, n, [&model](int property, int row, WideString& out) {
            model.GetDisplayText(property, row, out);
        });
        benchmark::DoNotOptimize(text.size());
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_ExportGameList)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
