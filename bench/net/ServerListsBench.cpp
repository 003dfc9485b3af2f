// The games and user answers that the server sends every minute, interpreted on the GUI
// thread: the cost of one whole answer at two sizes (it should grow linearly).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "RecordModules.h"
#include "foundation/NarrowString.h"
#include "foundation/TranslationGameInfo.h"
#include "library/PlayerArray.h"
#include "net/IGSConnection.h"

namespace {

// Work posted here is dropped, so callbacks the connection defers are never run and take no part
// in the measured time.
class NoQueue : public CompletionQueue
{
public:
    void Post(std::function<void()>) override {}
};

class NoOutput : public IGSOutput
{
public:
    void AppendText(const WideString&, int) override {}
};

// Keeps the roots of the added games, so that their trees live through the timed loop and are
// freed when the benchmark function returns.
class FreeingStore : public IGSGameStore
{
public:
    ~FreeingStore() override
    {
        for (Node root : games)
            root.DeleteTree();
    }
    void AddGame(Node root) override { games.push_back(root); }
    void DeleteGame(Node root) override { root.DeleteTree(); }
    void GameInfoChanged(Node, bool) override {}
    void NodeAdded(Node, bool) override {}
    void NodeDeleting(Node) override {}
    std::vector<Node> games;
};

WideString Wide(const std::string& text) { return WideString(NarrowString(text.c_str()), 65001); }

// One line per game and a closing line, so a count of 750 gives 751 lines.
std::vector<WideString> GamesAnswer(int count)
{
    std::vector<WideString> lines;
    for (int i = 1; i <= count; ++i)
        lines.push_back(Wide("7 [" + std::to_string(i) + "] white" + std::to_string(i) + " [ 3k*] vs. black"
                             + std::to_string(i) + " [ 2k*] (105 19 0 6.5 10 I) ( 3)"));
    lines.push_back(Wide("1 5"));
    return lines;
}

std::vector<WideString> UserAnswer(int count)
{
    std::vector<WideString> lines = {Wide("42 Name        Info            Country  Rank Won/Lost Obs  Pl Idle Flags Language")};
    for (int i = 1; i <= count; ++i)
    {
        std::string name = "player" + std::to_string(i);
        // Pads the name so that the columns after it line up: "player1" gets three spaces and
        // "player5000" fits exactly. From 10000 on, the name would be cut and repeat an earlier
        // one.
        name.resize(10, ' ');
        lines.push_back(Wide("42 " + name + "  likes 9x9      Japan     3k*   12/  30  -   17   2m    Q- default"));
    }
    lines.push_back(Wide("1 5"));
    return lines;
}

// Everything above the loop is set up once and untimed. One connection then takes the same answer
// in every iteration, so after the first pass it hears of games or players it has been sent
// before. The connection is declared last and so destroyed first, while the store, player array,
// queue and output it was given still exist.
void Interpret(benchmark::State& state, const std::vector<WideString>& answer, bool players)
{
    StartRecordModules();
    NoQueue queue;
    NoOutput output;
    FreeingStore store;
    GameInfoTranslations pool;
    PlayerArray playerArray(pool);
    IGSConnection connection(output, queue);
    connection.SetGameStore(&store);
    if (players)
        connection.SetPlayers(&playerArray);
    // One iteration is a whole answer, so the reported time is per answer and not per line.
    for (auto _ : state)
        for (const WideString& line : answer)
            connection.ParseLine(line);
    state.SetComplexityN(static_cast<int64_t>(answer.size()));
}

void BM_GamesAnswer(benchmark::State& state)
{
    Interpret(state, GamesAnswer(static_cast<int>(state.range(0))), false);
}
// The second size is twice the first: linear work shows as about twice the time.
BENCHMARK(BM_GamesAnswer)->Arg(750)->Arg(1500)->Unit(benchmark::kMillisecond);

void BM_UserAnswer(benchmark::State& state)
{
    Interpret(state, UserAnswer(static_cast<int>(state.range(0))), true);
}
BENCHMARK(BM_UserAnswer)->Arg(2500)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace
