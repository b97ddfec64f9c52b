// Planning from a state of the world record to the end screen, and to the whole house;
// the hint from a state; one state of the dead-end check, made and finished.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "guide/hints.h"
#include "guide/planner.h"
#include "guide/route.h"
#include "harness/dead_end_check.h"
#include "state/my_var.h"

namespace {

void BM_PlanFromNewGame(benchmark::State& state) {
    const escape::state::MyVar newGame;
    auto world = escape::guide::worldBitsOf(newGame);
    for (auto _ : state) benchmark::DoNotOptimize(escape::guide::planner().plan(world, "main"));
}
BENCHMARK(BM_PlanFromNewGame);

void BM_PlanWholeHouseFromNewGame(benchmark::State& state) {
    const escape::state::MyVar newGame;
    auto world = escape::guide::worldBitsOf(newGame);
    const auto& p = escape::guide::planner();
    for (auto _ : state) benchmark::DoNotOptimize(p.plan(world, "main", p.everyStep()));
}
BENCHMARK(BM_PlanWholeHouseFromNewGame);

// Every state along the whole route, from a new game to the last step before the door.
std::vector<escape::guide::WorldBits> statesAlongTheRoute() {
    std::vector<escape::guide::WorldBits> states(1);
    for (const escape::guide::Step* s : escape::guide::route().whole) {
        escape::guide::WorldBits next = states.back();
        for (auto f : s->sets) next.set(f.index());
        states.push_back(next);
    }
    states.pop_back();
    return states;
}

void BM_HintAlongTheWholeRoute(benchmark::State& state) {
    auto states = statesAlongTheRoute();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(escape::guide::hintFor(states[i]));
        i = (i + 1) % states.size();
    }
}
BENCHMARK(BM_HintAlongTheWholeRoute);

// The longest chain: the Workshop safe set to its code in a new game.
void BM_HintForASafeSetToItsCodeInANewGame(benchmark::State& state) {
    const escape::guide::Step* safe = escape::guide::stepById("open_safe");
    escape::guide::WorldBits world;
    for (auto _ : state) benchmark::DoNotOptimize(escape::guide::hintFor(world, safe));
}
BENCHMARK(BM_HintForASafeSetToItsCodeInANewGame);

// One state of the check: made along the whole house from a new game, then every step
// still left played to the front door, on one core (the states of a run share one loaded
// art library, as here). 60,000 over its milliseconds is the states a minute.
void BM_DeadEndCheckState(benchmark::State& state) {
    auto dir = std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                         : std::filesystem::temp_directory_path();
    escape::harness::DeadEndCheck check(
        ESCAPE_ASSET_DIR,
        (dir / ("house-escape-bench-dead-ends-" + std::to_string(::getpid()) + ".db")).string());
    std::uint64_t seed = 1;
    for (auto _ : state) benchmark::DoNotOptimize(check.tryState(seed++));
}
BENCHMARK(BM_DeadEndCheckState)->Unit(benchmark::kMillisecond)->MinTime(10.0);

}  // namespace

BENCHMARK_MAIN();
