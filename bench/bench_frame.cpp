// Frame costs: one logic tick of a house view, one software-rendered frame of it and of
// the Entrance hall's painting (a picture file) close up, and program start to the first
// rendered frame; in English and in German (/1), whose texts are looked up once, when
// they are shown, so a steady frame costs the same in every language.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <new>
#include <string>

#include "app/offscreen.h"
#include "harness/game_harness.h"
#include "platform/text_catalogue.h"
#include "services/ad_schedule.h"
#include "shell/descriptions.h"

namespace {

// Every allocation of the program is counted, so a benchmark can report how many a
// steady frame makes (the aim is none).
std::atomic<long> gAllocations{0};

}  // namespace

// GCC cannot see that these replace the global pair and warns that free() meets new.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

// Allocations per iteration of the loop just run.
void reportAllocations(benchmark::State& state, long before) {
    state.counters["allocsPerFrame"] =
        static_cast<double>(gAllocations.load() - before) / static_cast<double>(state.iterations());
}

// The language of a benchmark's argument: 0 English, 1 German.
constexpr const char* kLanguages[] = {"en", "de"};

escape::shell::GameConfig benchConfig(int language = 0) {
    escape::shell::GameConfig c;
    c.assets = ESCAPE_ASSET_DIR;
    c.storePath = (std::filesystem::temp_directory_path() / "house-escape-bench.db").string();
    c.language = kLanguages[language];
    return c;
}

constexpr std::initializer_list<const char*> kToViewF3 = {"play_btn", "next_btns", "Right_btn", "Up_btn"};
constexpr std::initializer_list<const char*> kToThePainting = {"play_btn", "next_btns", "dor1.dor.m1"};

// A harness past the splash, title and instructions, standing in view "f3" or where
// `controls` lead.
std::unique_ptr<escape::harness::GameHarness> inAView(std::initializer_list<const char*> controls = kToViewF3,
                                                      int language = 0) {
    std::filesystem::remove(benchConfig().storePath);
    auto h = std::make_unique<escape::harness::GameHarness>(benchConfig(language));
    std::string error;
    if (!h->boot(error)) return nullptr;
    h->wait(5000);
    if (!h->idle(error)) return nullptr;  // the splash and the interstitial after it
    for (const char* control : controls) {
        if (!h->click(control, 1, error)) return nullptr;
    }
    h->wait(2000);
    return h;
}

// Steady frames are those between ad breaks: every 600 counted seconds of play the
// break's clips are built (BM_ViewThroughAnAdBreak counts what that costs), so the frame
// benchmarks run a fixed number of frames that ends well before the first break.
constexpr int kSteadyFrames = 12000;  // 400 s of play

bool breakComesAfterSteadyFrames(escape::harness::GameHarness& h, benchmark::State& state) {
    if (h.ads().values().timeCnt * 30 > kSteadyFrames + 30) return true;
    state.SkipWithError("the ad break would come within the measured frames");
    return false;
}

void BM_ViewFrameTick(benchmark::State& state) {
    auto h = inAView(kToViewF3, static_cast<int>(state.range(0)));
    if (!h) {
        state.SkipWithError("could not reach a view");
        return;
    }
    if (!breakComesAfterSteadyFrames(*h, state)) return;
    long before = gAllocations.load();
    for (auto _ : state) h->game().advance(1000000 / 30);
    reportAllocations(state, before);
}
BENCHMARK(BM_ViewFrameTick)->Arg(0)->Arg(1)->Iterations(kSteadyFrames)->Unit(benchmark::kMicrosecond);

// Play in a view, frame by frame, through the first ad break and the interstitial after
// it: what the break's clips, the interstitial and their log lines cost; the steady
// frames around them add nothing.
void BM_ViewThroughAnAdBreak(benchmark::State& state) {
    constexpr int kFrames = (escape::services::AdSchedule::kBreakEverySeconds + 30) * 30;
    long allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto h = inAView();
        if (!h) {
            state.SkipWithError("could not reach a view");
            return;
        }
        long before = gAllocations.load();
        state.ResumeTiming();
        for (int frame = 0; frame < kFrames; ++frame) h->game().advance(1000000 / 30);
        allocations += gAllocations.load() - before;
        state.PauseTiming();
        h.reset();
        state.ResumeTiming();
    }
    state.counters["allocsPerAdBreak"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ViewThroughAnAdBreak)->Iterations(3)->Unit(benchmark::kMillisecond);

// The bar holding thirty items and the examine panel open on the tablet.
void BM_FrameTickBarFullPanelOpen(benchmark::State& state) {
    auto h = inAView();
    std::string error;
    if (!h) {
        state.SkipWithError("could not reach a view");
        return;
    }
    for (int id = 1; id <= 30; ++id) {
        h->ads().subtakeInv(id);
        if (!h->idle(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    if (!h->click("pannals.content.md20", 1, error) && !h->click("pannals.content.md30", 1, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    h->wait(1000);
    if (!breakComesAfterSteadyFrames(*h, state)) return;
    long before = gAllocations.load();
    for (auto _ : state) h->game().advance(1000000 / 30);
    reportAllocations(state, before);
    state.counters["panelFrame"] = h->stage().find("panel")->currentFrame();
}
BENCHMARK(BM_FrameTickBarFullPanelOpen)->Iterations(kSteadyFrames)->Unit(benchmark::kMicrosecond);

void softwareRenderAt(benchmark::State& state, std::initializer_list<const char*> controls, int language = 0,
                      float textScale = 1) {
    auto h = inAView(controls, language);
    if (h) h->stage().setTextScale(textScale);
    escape::app::OffscreenCanvas canvas(escape::app::fontFilesIn(ESCAPE_ASSET_DIR));
    if (!h || !canvas.ok()) {
        state.SkipWithError("could not set up");
        return;
    }
    escape::platform::DrawList list;
    h->game().collect(list);
    canvas.render(list);
    long before = gAllocations.load();
    for (auto _ : state) {
        h->game().collect(list);
        canvas.render(list);
    }
    reportAllocations(state, before);
}
void BM_ViewFrameSoftwareRender(benchmark::State& state) {
    softwareRenderAt(state, kToViewF3, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_ViewFrameSoftwareRender)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The painting is decoded on the first frame; the steady frames only draw its texture.
void BM_PaintingCloseUpSoftwareRender(benchmark::State& state) { softwareRenderAt(state, kToThePainting); }
BENCHMARK(BM_PaintingCloseUpSoftwareRender)->Unit(benchmark::kMillisecond);

// The painting's close-up with its heading and a hint, at the text size of the second
// argument (per cent): the size each growing text is set at is chosen when it is first
// drawn, so the steady frames at 150% measure nothing and cost what they cost at 100%.
constexpr std::initializer_list<const char*> kToThePaintingWithAHint = {"play_btn", "next_btns", "dor1.dor.m1",
                                                                         "hintBtn"};
void BM_GrownTextsSoftwareRender(benchmark::State& state) {
    softwareRenderAt(state, kToThePaintingWithAHint, static_cast<int>(state.range(0)),
                     static_cast<float>(state.range(1)) / 100.0f);
}
BENCHMARK(BM_GrownTextsSoftwareRender)->Args({0, 100})->Args({0, 150})->Args({1, 150})->Unit(benchmark::kMillisecond);

void BM_StartToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        escape::harness::GameHarness h(benchConfig(static_cast<int>(state.range(0))));
        std::string error;
        if (!h.boot(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        escape::app::OffscreenCanvas canvas(escape::app::fontFilesIn(ESCAPE_ASSET_DIR));
        escape::platform::DrawList list;
        h.game().collect(list);
        canvas.render(list);
        benchmark::DoNotOptimize(canvas.pixel(400, 240));
    }
}
BENCHMARK(BM_StartToFirstFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// What a program start adds for a language: reading and parsing its catalogue (a game
// reads each once; later games of the same process, as in the start benchmark above,
// find it read).
void BM_ReadCatalogue(benchmark::State& state) {
    for (auto _ : state) {
        std::string error;
        auto catalogue = escape::platform::readCatalogue(ESCAPE_ASSET_DIR, "de", error);
        if (!catalogue) {
            state.SkipWithError(error.c_str());
            return;
        }
        benchmark::DoNotOptimize(catalogue->size());
    }
}
BENCHMARK(BM_ReadCatalogue)->Unit(benchmark::kMillisecond);

}  // namespace

// Keyboard play at rest: a frame tick and the drawing list it makes, without a focus (/0)
// and with the ring on a piece of furniture and the spoken line unchanged (/1).
void BM_FrameTickWithFocusRing(benchmark::State& state) {
    auto h = inAView();
    if (!h) {
        state.SkipWithError("could not reach a view");
        return;
    }
    if (state.range(0) == 1) h->key("Tab");
    if (state.range(0) == 1 && h->game().keyboard().focusPath() == "none") {
        state.SkipWithError("Tab found nothing to focus");
        return;
    }
    if (!breakComesAfterSteadyFrames(*h, state)) return;
    escape::platform::DrawList list;
    h->game().collect(list);
    long before = gAllocations.load();
    for (auto _ : state) {
        h->game().advance(1000000 / 30);
        h->game().collect(list);
    }
    reportAllocations(state, before);
}
BENCHMARK(BM_FrameTickWithFocusRing)->Arg(0)->Arg(1)->Iterations(kSteadyFrames)->Unit(benchmark::kMicrosecond);

// What the keyboard ring's clip is called when it gets the focus (a piece of furniture,
// the whole close-up read as it opens, the room's line as the player enters it): made
// once per key press.
void BM_DescriptionLookup(benchmark::State& state) {
    auto h = inAView(kToThePainting);
    if (!h) {
        state.SkipWithError("could not reach the painting");
        return;
    }
    const escape::platform::Clip* zone = h->stage().find("dor1.dor.m1");
    const escape::platform::Clip* room = h->stage().find("dor1.dor");
    std::vector<std::string> parts;
    for (auto _ : state) {
        std::string said;
        switch (state.range(0)) {
            case 0: said = escape::shell::focusName(*zone, h->stage().texts()); break;
            case 1: said = escape::shell::describeShown(*zone, h->stage().texts()); break;
            default:
                escape::shell::screenParts(*room, h->stage().texts(), parts);
                said = escape::shell::joinParts(parts);
        }
        benchmark::DoNotOptimize(said);
    }
}
BENCHMARK(BM_DescriptionLookup)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
