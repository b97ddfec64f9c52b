// Planning from a state of the world record to the end screen, and to the whole house;
// the hint from a state.
#include <benchmark/benchmark.h>

#include "guide/hints.h"
#include "guide/planner.h"
#include "guide/route.h"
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

}  // namespace

BENCHMARK_MAIN();
