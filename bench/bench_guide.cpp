// Planning from a state of the world record to the end screen, and to the whole house.
#include <benchmark/benchmark.h>

#include "guide/planner.h"
#include "state/my_var.h"

namespace {

void BM_PlanFromNewGame(benchmark::State& state) {
    escape::state::MyVar::reset_fun();
    auto world = escape::guide::currentWorld();
    for (auto _ : state) benchmark::DoNotOptimize(escape::guide::planner().plan(world, "main"));
}
BENCHMARK(BM_PlanFromNewGame);

void BM_PlanWholeHouseFromNewGame(benchmark::State& state) {
    escape::state::MyVar::reset_fun();
    auto world = escape::guide::currentWorld();
    const auto& p = escape::guide::planner();
    for (auto _ : state) benchmark::DoNotOptimize(p.plan(world, "main", p.everyStep()));
}
BENCHMARK(BM_PlanWholeHouseFromNewGame);

}  // namespace

BENCHMARK_MAIN();
