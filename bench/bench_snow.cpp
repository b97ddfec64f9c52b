// Snow costs: one frame of the snow's update (1024 flakes, near and far frames taken in
// turn), collecting its drawing for the front end, drawing it in software, and the build.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/offscreen.h"
#include "effects/effects_registry.h"
#include "effects/snow.h"
#include "platform/art.h"
#include "platform/draw_list.h"
#include "platform/log.h"
#include "platform/stage.h"

namespace {

using namespace escape;

// Members are destroyed in reverse order, so the clip goes before its stage, and the stage before
// the library and log it was built with. Keep this order.
struct SnowBench {
    platform::ArtLibrary library;
    platform::DebugLog log;
    std::unique_ptr<platform::Stage> stage;
    std::unique_ptr<platform::Clip> clip;
    // Not owned: it is the behaviour of the clip above, to be used only while that clip lives.
    effects::SnowEffect* snow = nullptr;

    // Returns false when the art does not load, the clip has no snow behaviour or the flakes were
    // not built. The other members may be used only after it returns true.
    bool make() {
        if (!platform::loadArtLibrary(ESCAPE_ASSET_DIR, library).ok) return false;
        stage = std::make_unique<platform::Stage>(library, log);
        // Comes before the clip is created, so that the behaviour is known when the lookup below
        // asks for it.
        effects::registerEffectBehaviours(*stage);
        clip = stage->create(effects::kSnowSymbol, "snow");
        snow = clip->behaviourAs<effects::SnowEffect>();
        if (!snow) return false;
        // No stage frame is advanced here, so the clip's scripts are run by hand before built() is
        // asked.
        clip->runPendingScripts();
        return snow->built();
    }
};

void BM_SnowFrame(benchmark::State& state) {
    SnowBench b;
    if (!b.make()) {
        state.SkipWithError("no snow");
        return;
    }
    b.snow->setWind(1.5);
    for (auto _ : state) {
        b.snow->update();
        benchmark::DoNotOptimize(b.snow->flakeX(0, 0));
    }
    // Counts flakes rather than frames: 1000 passes over 1024 flakes report 1,024,000 items.
    state.SetItemsProcessed(state.iterations() * b.snow->flakeCount());
}
BENCHMARK(BM_SnowFrame)->Unit(benchmark::kMicrosecond);

void BM_SnowDrawList(benchmark::State& state) {
    SnowBench b;
    if (!b.make()) {
        state.SkipWithError("no snow");
        return;
    }
    platform::DrawList list;
    for (auto _ : state) {
        b.snow->update();
        // The list is reused but emptied on each pass, so the count reported at the end is that of
        // one frame.
        list.clear();
        platform::collectDrawList(*b.clip, list);
        benchmark::DoNotOptimize(list.commands.data());
    }
    state.counters["commands"] = static_cast<double>(list.commands.size());
}
BENCHMARK(BM_SnowDrawList)->Unit(benchmark::kMicrosecond);

void BM_SnowSoftwareRender(benchmark::State& state) {
    SnowBench b;
    if (!b.make()) {
        state.SkipWithError("no snow");
        return;
    }
    escape::app::OffscreenCanvas canvas;
    if (!canvas.ok()) {
        state.SkipWithError(canvas.error().c_str());
        return;
    }
    platform::DrawList list;
    // Collected once, outside the loop: each pass draws the same frame, and neither update nor
    // collecting is timed.
    platform::collectDrawList(*b.clip, list);
    for (auto _ : state) {
        canvas.render(list);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SnowSoftwareRender)->Unit(benchmark::kMicrosecond);

void BM_SnowBuild(benchmark::State& state) {
    SnowBench b;
    if (!b.make()) {
        state.SkipWithError("no snow");
        return;
    }
    // Loading the art and registering behaviours are already done by make(). A pass times creating
    // the clip, running its scripts and destroying it at the end of the body.
    for (auto _ : state) {
        auto clip = b.stage->create(effects::kSnowSymbol, "snow");
        clip->runPendingScripts();
        benchmark::DoNotOptimize(clip.get());
    }
}
BENCHMARK(BM_SnowBuild)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
