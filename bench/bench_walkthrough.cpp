// The whole game played headless from the walkthrough script: wall time against the
// game time it covers.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "harness/game_harness.h"
#include "harness/script_runner.h"

namespace {

void BM_Walkthrough(benchmark::State& state) {
    const std::string script = std::string(ESCAPE_ASSET_DIR) + "/../tests/scripts/walkthrough.txt";
    const std::string store = (std::filesystem::temp_directory_path() / "house-escape-bench-walk.db").string();
    double gameSeconds = 0;
    for (auto _ : state) {
        // Each pass starts without a saved game, so the script meets the same new game every time.
        std::filesystem::remove(store);
        escape::shell::GameConfig config;
        config.assets = ESCAPE_ASSET_DIR;
        config.storePath = store;
        escape::harness::GameHarness h(config);
        std::string error;
        // A failed start or script ends the benchmark with its message, so a partial run is not
        // reported as a time.
        if (!h.boot(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        auto result = escape::harness::runScriptFile(h, script);
        if (!result.ok) {
            state.SkipWithError(result.message.c_str());
            return;
        }
        // Read while the harness still exists, as it goes at the end of the pass. Later passes
        // overwrite the value, so the counter shows the last one; 90000 ms would show as 90.
        gameSeconds = static_cast<double>(h.stage().nowMs()) / 1000.0;
    }
    state.counters["gameSeconds"] = gameSeconds;
}
BENCHMARK(BM_Walkthrough)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
