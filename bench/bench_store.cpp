// What a save costs with the store's crash-safe settings: a full save (189 keys, one
// transaction, fsync) as on going to the background, and a take (the order list, then a
// flush of every key the store holds) as on every item picked up.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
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

// Five runs, reported as their mean, median, spread and worst.
void fiveRunsWithTheWorst(benchmark::internal::Benchmark* b) {
    b->Repetitions(5)->ReportAggregatesOnly(true)->ComputeStatistics("max", maxOf);
}

// Opens a new store at `path`; false (and the benchmark skipped) when it cannot be had.
bool openFresh(LocalStore& store, const std::string& path, benchmark::State& state) {
    removeStore(path);
    if (store.open(path)) return true;
    state.SkipWithError("cannot open the store");
    return false;
}

void BM_FullSave(benchmark::State& state) {
    const std::string path = benchPath("full");
    removeStore(path);
    {
        LocalStore store;
        if (!openFresh(store, path, state)) return;
        const RunValues run = midGame();
        for (auto _ : state) {
            SavedGame::writeAll(store, myVar(), run);
            benchmark::DoNotOptimize(store.flush());
        }
    }
    removeStore(path);
    myVar().reset_fun();
}
BENCHMARK(BM_FullSave)->Unit(benchmark::kMillisecond)->Apply(fiveRunsWithTheWorst);

void BM_Take(benchmark::State& state) {
    const std::string path = benchPath("take");
    removeStore(path);
    {
        LocalStore store;
        if (!openFresh(store, path, state)) return;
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
BENCHMARK(BM_Take)->Unit(benchmark::kMillisecond)->Apply(fiveRunsWithTheWorst);

// A save after a use as the window makes it: the whole run into the working set, the
// reading of what was done, and the flush handed to the store's own thread. Only the game's
// thread is timed; the flush of one save reaches the disk before the next begins.
void BM_SaveAfterUse(benchmark::State& state) {
    const std::string path = benchPath("use");
    removeStore(path);
    {
        LocalStore store;
        if (!openFresh(store, path, state)) return;
        RunValues run = midGame();
        std::vector<int> progress;
        int flip = 0;
        for (auto _ : state) {
            // A use: one flag more, one item less in the bar.
            MyVar::field(escape::state::F::cut_hit).set(myVar(), flip ^= 1);
            std::rotate(run.array.begin(), run.array.begin() + 1, run.array.end());
            SavedGame::writeAll(store, myVar(), run);
            SavedGame::readProgress(myVar(), run, {}, progress);
            store.flushInBackground();
            state.PauseTiming();
            store.waitForBackgroundFlush();
            if (auto result = store.takeFlushResult(); !result || !result->written) state.SkipWithError("not written");
            state.ResumeTiming();
        }
    }
    removeStore(path);
    myVar().reset_fun();
}
BENCHMARK(BM_SaveAfterUse)->Unit(benchmark::kMicrosecond)->Apply(fiveRunsWithTheWorst);

// The start of a game whose saved game has one damaged page: SQLite gives up on the file,
// its rows are read page by page, the store is rebuilt from them and the run loaded.
void BM_LoadDamagedSaveWithSalvage(benchmark::State& state) {
    const std::string path = benchPath("damaged");
    removeStore(path);
    const RunValues run = midGame();
    {
        LocalStore store;
        if (!openFresh(store, path, state)) return;
        SavedGame::writeAll(store, myVar(), run);
        store.flush();
    }
    std::string whole;
    {
        std::ifstream in(path, std::ios::binary);
        whole.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The table's root (page 2) zeroed: every row stands on the pages below it.
    std::string damaged = whole;
    std::fill_n(damaged.begin() + 4096, 4096, '\0');
    for (auto _ : state) {
        state.PauseTiming();
        removeStore(path);
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::temp_directory_path())) {
            if (entry.path().string().rfind(path + ".corrupt-", 0) == 0) std::filesystem::remove(entry.path());
        }
        std::ofstream(path, std::ios::binary | std::ios::trunc) << damaged;
        state.ResumeTiming();
        LocalStore store;
        store.open(path);
        RunValues loaded;
        SavedGame::readAll(store, myVar(), loaded, {});
        if (store.repair().outcome != escape::platform::StoreRepair::Outcome::RebuiltInPart) {
            state.SkipWithError("the damaged file was not salvaged");
        }
        benchmark::DoNotOptimize(loaded.array.size());
    }
    removeStore(path);
    myVar().reset_fun();
}
BENCHMARK(BM_LoadDamagedSaveWithSalvage)->Unit(benchmark::kMillisecond)->Apply(fiveRunsWithTheWorst);

}  // namespace

BENCHMARK_MAIN();
