// Loading and saving the settings file at growing sizes: the time per value must stay flat.
#include "platform/SettingsStore.h"

#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

constexpr const char* kBase = "Software\\Brackwin\\Mivorel2\\Bench";

// A scratch folder for one benchmark run.
struct Scratch
{
    Scratch()
    {
        // mkdtemp writes the folder's final name over the six X's, so it needs a string it can
        // change.
        std::string pattern = (std::filesystem::temp_directory_path() / "mivorel-bench-XXXXXX").string();
        folder = mkdtemp(pattern.data());
    }
    ~Scratch() { std::filesystem::remove_all(folder); }
    std::string folder;
};

// values values, valuesPerKey to a key: one big key, or many small ones.
void Fill(SettingsStore& store, int values, int valuesPerKey)
{
    // Integer division groups the values: with 10 to a key, values 0 to 9 go to Key0 and 10 to 19
    // to Key1, so 15000 values make 1500 keys. valuesPerKey must not be 0. Even numbers are stored
    // as integers, odd ones as strings, so Key0 holds Value0 as an integer, which the load
    // benchmark looks up.
    for (int i = 0; i < values; ++i) {
        const std::string key = std::string(kBase) + "\\Key" + std::to_string(i / valuesPerKey);
        if (i % 2 == 0)
            store.SetInt(key, "Value" + std::to_string(i), i);
        else
            store.SetString(key, "Value" + std::to_string(i), "text of value " + std::to_string(i));
    }
}

void BM_SettingsLoad(benchmark::State& state)
{
    const int values = int(state.range(0));
    const int perKey = int(state.range(1));
    Scratch scratch;
    const std::string path = scratch.folder + "/Registry";
    {
        // The inner block ends the writing store's life before the timed loop opens the same file.
        SettingsStore store(path);
        Fill(store, values, perKey);
        if (store.Flush() != SettingsStatus::Ok)
            state.SkipWithError("the settings file could not be written");
    }
    for (auto _ : state) {
        // A new store per iteration, so that nothing loaded by the previous one is reused.
        SettingsStore store(path);
        int32_t number = 0;
        benchmark::DoNotOptimize(store.GetInt(std::string(kBase) + "\\Key0", "Value0", number));
    }
    // Counts the values in the file, not the single lookup, so the rate compares directly between
    // sizes.
    state.SetItemsProcessed(state.iterations() * values);
}
BENCHMARK(BM_SettingsLoad)
    ->Args({15000, 15000})->Args({30000, 30000})->Args({60000, 60000})
    ->Args({15000, 10})->Args({30000, 10})->Args({60000, 10})
    ->Unit(benchmark::kMillisecond);

void BM_SettingsSetAndFlush(benchmark::State& state)
{
    const int values = int(state.range(0));
    const int perKey = int(state.range(1));
    Scratch scratch;
    const std::string path = scratch.folder + "/Registry";
    for (auto _ : state) {
        // Removes the previous iteration's file, so that each store starts empty; the first time
        // there is nothing to remove and the result is ignored. This and the filling are timed
        // along with the flush.
        unlink(path.c_str());
        SettingsStore store(path);
        Fill(store, values, perKey);
        benchmark::DoNotOptimize(store.Flush());
    }
    state.SetItemsProcessed(state.iterations() * values);
}
BENCHMARK(BM_SettingsSetAndFlush)
    ->Args({15000, 15000})->Args({30000, 30000})->Args({60000, 60000})
    ->Args({15000, 10})->Args({30000, 10})->Args({60000, 10})
    ->Unit(benchmark::kMillisecond);

} // namespace
