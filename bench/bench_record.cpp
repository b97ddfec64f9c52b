// Reaching a field of the world record: by the name a script or the art gives (looked
// up once through the field table), and by the typed handle the game's tables hold.
#include <benchmark/benchmark.h>

#include <string_view>

#include "state/my_var.h"

namespace {

using escape::state::MyVar;
namespace F = escape::state::F;

// Names spread over the table, as scripts and the saved game use them.
constexpr std::string_view kNames[] = {"lastFrame", "RoundCount", "bottle_taken", "board_taken",
                                       "cut_hit",   "num6453",    "hint11",       "click14"};

void BM_FieldByName(benchmark::State& state) {
    const MyVar record;
    std::size_t i = 0;
    for (auto _ : state) {
        const MyVar::Field* field = MyVar::find(kNames[i++ % std::size(kNames)]);
        benchmark::DoNotOptimize(field->get(record));
    }
}
BENCHMARK(BM_FieldByName);

void BM_HandleByName(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(MyVar::handle(kNames[i++ % std::size(kNames)]));
}
BENCHMARK(BM_HandleByName);

void BM_FieldByHandle(benchmark::State& state) {
    const MyVar record;
    constexpr escape::state::FieldRef kHandles[] = {F::lastFrame, F::RoundCount, F::bottle_taken, F::board_taken,
                                                    F::cut_hit,   F::num6453,    F::hint11,       F::click14};
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(record.isSet(kHandles[i++ % std::size(kHandles)]));
}
BENCHMARK(BM_FieldByHandle);

void BM_TypedFlagByHandle(benchmark::State& state) {
    MyVar record;
    for (auto _ : state) {
        record.at(F::bottle_taken) = !record.at(F::bottle_taken);
        benchmark::DoNotOptimize(record.bottle_taken);
    }
}
BENCHMARK(BM_TypedFlagByHandle);

}  // namespace

BENCHMARK_MAIN();
