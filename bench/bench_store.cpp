// What a save costs with the store's crash-safe settings: a full save (189 keys, one
// transaction, fsync) as on going to the background, and a take (the order list, then a
// flush of every key the store holds) as on every item picked up.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/local_store.h"
#include "state/run_values.h"
#include "shell/saved_game.h"
#include "state/my_var.h"

namespace {

using escape::platform::LocalStore;
using escape::state::RunValues;
using escape::shell::SavedGame;
using escape::state::MyVar;

std::string benchPath(const char* name) {
    return (std::filesystem::temp_directory_path() /
            ("escape-bench-" + std::to_string(::getpid()) + "-" + name + ".db"))
        .string();
}

void removeStore(const std::string& path) {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix, ec);
}

// The world record the benchmarks save, as the game's own would be.
MyVar& myVar() {
    static MyVar record;
    return record;
}

// A game well under way: half the flags set, a full bar.
RunValues midGame() {
    int i = 0;
    for (const auto& f : MyVar::fields()) {
        if (f.saved && f.type == MyVar::FieldType::Flag) f.set(myVar(), i++ % 2);
    }
    myVar().lastFrame = 7;
    RunValues run;
    run.timerunss = 1234;
    run.score = 7 * 1234;
    run.min = "20";
    run.sec = "34";
    run.timeCnt = 366;
    for (int id = 1; id <= 30; ++id) run.array.push_back(id);
    run.dummymovieclip = "called";
    run.anothermov = "md12";
    return run;
}

double maxOf(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }

void BM_FullSave(benchmark::State& state) {
    const std::string path = benchPath("full");
    removeStore(path);
    {
        LocalStore store;
        if (!store.open(path)) {
            state.SkipWithError("cannot open the store");
            return;
        }
        const RunValues run = midGame();
        for (auto _ : state) {
            SavedGame::writeAll(store, myVar(), run);
            benchmark::DoNotOptimize(store.flush());
        }
    }
    removeStore(path);
    myVar().reset_fun();
}
BENCHMARK(BM_FullSave)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("max", maxOf);

void BM_Take(benchmark::State& state) {
    const std::string path = benchPath("take");
    removeStore(path);
    {
        LocalStore store;
        if (!store.open(path)) {
            state.SkipWithError("cannot open the store");
            return;
        }
        RunValues run = midGame();
        SavedGame::writeAll(store, myVar(), run);
        store.flush();
        for (auto _ : state) {
            // The newest item comes first, and a take saves the whole run with it.
            std::rotate(run.array.begin(), run.array.end() - 1, run.array.end());
            SavedGame::writeAll(store, myVar(), run);
            benchmark::DoNotOptimize(store.flush());
        }
    }
    removeStore(path);
    myVar().reset_fun();
}
BENCHMARK(BM_Take)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("max", maxOf);

}  // namespace

BENCHMARK_MAIN();
