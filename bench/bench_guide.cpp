// Planning from a state of the world record to the end screen, and to the whole house.
#include <benchmark/benchmark.h>

#include "guide/planner.h"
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

}  // namespace

BENCHMARK_MAIN();
