// What a spoken line costs the game's thread in the window: speak() hands the line to the
// voice's thread and returns, whatever the speech service is doing. Measured against the
// client library's stand-in of the tests (tests/fake_speechd), which answers at once once
// released; `/1` keeps it in its connect the whole time, a service that never answers.
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include "app/speech_service.h"

namespace {

void BM_SpeakHandOver(benchmark::State& state) {
    void* fake = dlopen(ESCAPE_FAKE_SPEECHD, RTLD_NOW | RTLD_LOCAL);
    auto release = fake ? reinterpret_cast<void (*)()>(dlsym(fake, "fake_speechd_release")) : nullptr;
    auto hold = fake ? reinterpret_cast<void (*)()>(dlsym(fake, "fake_speechd_hold")) : nullptr;
    if (!release || !hold) {
        state.SkipWithError("the speech client's stand-in did not load");
        return;
    }
    const bool hanging = state.range(0) == 1;
    hanging ? hold() : release();
    {
        escape::app::SpeechService speech([](std::string_view) {}, ESCAPE_FAKE_SPEECHD);
        for (auto _ : state) {
            speech.speak("Taken: green bottle", "en", escape::platform::LineKind::Happened);
        }
        if (hanging) release();
    }
}
BENCHMARK(BM_SpeakHandOver)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
