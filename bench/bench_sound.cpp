// The window's sound on SDL_mixer, on SDL's dummy audio driver (which takes the mixed
// sound at the device's pace and plays nothing): the share of a core that mixing the
// music and the effects costs, and how long a press on a button waits for its sound.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>

#include "app/sdl_sound.h"
#include "harness/game_harness.h"
#include "platform/sound.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using escape::platform::Sound;
using escape::platform::soundRow;

// The window's sound on the dummy driver; null (and the case skipped) where it cannot open.
std::unique_ptr<escape::app::SdlSound> dummySound(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto sound = std::make_unique<escape::app::SdlSound>(ESCAPE_ASSET_DIR, std::function<void(std::string_view)>{});
    if (sound->open()) return sound;
    state.SkipWithError("no audio on the dummy driver");
    return nullptr;
}

double processCpuSeconds() {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return static_cast<double>(r.ru_utime.tv_sec + r.ru_stime.tv_sec) +
           static_cast<double>(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}

// The house's music with an effect every quarter of a second, as a busy player makes
// them, for three seconds: process CPU time over wall time. The benchmark's own thread
// sleeps meanwhile, so what is counted is the mixer's thread.
void BM_MixingMusicAndEffects(benchmark::State& state) {
    auto sound = dummySound(state);
    if (!sound) return;
    sound->setVolumes(0.3f, 0.6f);
    const Sound effects[] = {Sound::Take, Sound::Dial, Sound::DropUsed, Sound::ZoneOpen, Sound::Arrow};
    double share = 0;
    for (auto _ : state) {
        sound->playMusic(soundRow(Sound::MusicHouse), 0);
        const double cpu0 = processCpuSeconds();
        const auto wall0 = Clock::now();
        for (int i = 0; i < 12; ++i) {
            sound->playEffect(soundRow(effects[i % 5]));
            std::this_thread::sleep_for(250ms);
        }
        const double wall = std::chrono::duration<double>(Clock::now() - wall0).count();
        share = (processCpuSeconds() - cpu0) / wall;
        sound->stopAll();
    }
    state.counters["coreShare%"] = share * 100;
}
BENCHMARK(BM_MixingMusicAndEffects)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The music asked for while the last loop still fades out (the sound button pressed round
// quickly, the end tune then play again): the call returns at once, the game's thread never waits.
void BM_MusicWhileTheLastFadesOut(benchmark::State& state) {
    auto sound = dummySound(state);
    if (!sound) return;
    for (auto _ : state) {
        state.PauseTiming();
        sound->playMusic(soundRow(Sound::MusicTitle), 0);
        std::this_thread::sleep_for(50ms);
        sound->stopMusic(800);
        state.ResumeTiming();
        sound->playMusic(soundRow(Sound::MusicHouse), 1500);
        state.PauseTiming();
        sound->stopAll();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MusicWhileTheLastFadesOut)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

std::atomic<bool> heardSomething{false};

void listen(void*, Uint8* stream, int len) {
    const auto* s = reinterpret_cast<const Sint16*>(stream);
    for (int i = 0; i < len / 2; ++i) {
        if (s[i] != 0) {
            heardSomething.store(true, std::memory_order_relaxed);
            return;
        }
    }
}

// A press on the title's Play button, through the game, until the mixer's output carries
// its sound; the device then plays that buffer, at most one buffer more.
void BM_PressToSound(benchmark::State& state) {
    auto sound = dummySound(state);
    if (!sound) return;
    escape::shell::GameConfig config;
    config.assets = ESCAPE_ASSET_DIR;
    config.storePath = (std::filesystem::temp_directory_path() / ("bench-sound-" + std::to_string(::getpid()) + ".db")).string();
    config.sound = sound.get();
    // No house rating prompt, which from the third start on would stand over the title.
    config.adsEnabled = false;
    double worstMs = 0, sumMs = 0;
    int presses = 0;
    for (auto _ : state) {
        state.PauseTiming();
        escape::harness::GameHarness h(config);
        std::string error;
        if (!h.boot(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        h.wait(10000);
        h.idle(error);
        // The title's music off, so that only the press is heard.
        h.game().sound().setMode(escape::shell::SoundMode::MusicOff);
        std::this_thread::sleep_for(100ms);
        Mix_SetPostMix(listen, nullptr);
        heardSomething = false;
        state.ResumeTiming();
        const auto pressed = Clock::now();
        if (!h.press("play_btn", error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        while (!heardSomething.load(std::memory_order_relaxed) && Clock::now() - pressed < 2s)
            std::this_thread::sleep_for(100us);
        if (!heardSomething) {
            state.SkipWithError("the press was never heard");
            return;
        }
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - pressed).count();
        state.PauseTiming();
        Mix_SetPostMix(nullptr, nullptr);
        h.game().sound().setMode(escape::shell::SoundMode::On);
        h.game().quit();
        worstMs = std::max(worstMs, ms);
        sumMs += ms;
        ++presses;
        state.ResumeTiming();
    }
    std::filesystem::remove(config.storePath);
    std::filesystem::remove(config.storePath + ".lock");
    const double bufferMs = 1000.0 * escape::app::SdlSound::kBufferFrames / escape::app::SdlSound::kRate;
    state.counters["mixedAfterMs"] = sumMs / presses;
    state.counters["worstMixedMs"] = worstMs;
    state.counters["bufferMs"] = bufferMs;
    state.counters["worstPressToSoundMs"] = worstMs + bufferMs;
}
BENCHMARK(BM_PressToSound)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
