// The windowed game as a player's machine sees it: the share of a core it takes and its
// private memory, on the snowy title and on a still house view, each over 10 s of real
// time in a window on an Xvfb display the benchmark starts itself.
//
// Needs Xvfb (and xdotool for the still view, which is reached by clicking); without
// them the cases are skipped with the package to install.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "harness/game_harness.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using escape::child_process::Child;
using escape::child_process::onPath;
using escape::child_process::VirtualDisplay;

constexpr auto kMeasured = 10s;

// User and system time of the process so far, in seconds.
double cpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Fields after the command name, which is in parentheses and may hold spaces.
    std::stringstream rest(stat.substr(stat.rfind(')') + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i)
        if (i >= 14) ticks += std::stod(field);
    return ticks / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// RssAnon of the process in MB: its private memory that no file backs.
double anonymousMb(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("RssAnon:", 0) == 0) return std::stod(line.substr(8)) / 1024.0;
    }
    return 0;
}

// The same start played headless (no ads, as the window is started): how long the
// splash takes to give way to the title, and where the controls that lead from the title
// to a still view lie, in window pixels of an 800 x 480 window.
struct Route {
    std::chrono::milliseconds toTitle{0};
    std::vector<escape::platform::Point> clicks;
};

std::optional<Route> routeToAView(const std::string& store, std::string& error) {
    escape::shell::GameConfig config;
    config.assets = ESCAPE_ASSET_DIR;
    config.storePath = store;
    config.adsEnabled = false;
    fs::remove(store);
    escape::harness::GameHarness h(config);
    if (!h.boot(error) || !h.idle(error)) return std::nullopt;
    Route route;
    route.toTitle = std::chrono::milliseconds(h.stage().nowMs());
    for (const char* control : {"play_btn", "next_btns", "Right_btn", "Up_btn"}) {
        escape::platform::Clip* c = h.stage().find(control);
        if (!c || !c->onScreen()) {
            error = std::string("no ") + control + " on screen on the way to a view";
            return std::nullopt;
        }
        escape::platform::Rect b = c->globalBounds();
        route.clicks.push_back({b.x + b.w / 2, b.y + b.h / 2});
        if (!h.click(control, 1, error) || !h.idle(error)) return std::nullopt;
    }
    fs::remove(store);
    return route;
}

enum class Scene { Title, StillView };

void measureWindow(benchmark::State& state, Scene scene) {
    auto xvfb = onPath("Xvfb");
    if (!xvfb) {
        state.SkipWithError("Xvfb not found: install it (apt-get install xvfb) to measure the window");
        return;
    }
    auto tool = onPath("xdotool");
    if (scene == Scene::StillView && !tool) {
        state.SkipWithError("xdotool not found: install it (apt-get install xdotool) to reach a view");
        return;
    }
    fs::path game = fs::read_symlink("/proc/self/exe").parent_path() / "house-escape";
    std::string store = (fs::temp_directory_path() / "house-escape-bench-window.db").string();
    std::string error;
    auto route = routeToAView(store, error);
    if (!route) {
        state.SkipWithError(error.c_str());
        return;
    }
    if (scene == Scene::Title) route->clicks.clear();

    for (auto _ : state) {
        VirtualDisplay display(*xvfb);
        if (display.display().empty()) {
            state.SkipWithError("Xvfb did not start");
            return;
        }
        fs::remove(store);
        Child window({game.string(), "--store", store, "--size", "800x480", "--ads", "none"},
                     {"DISPLAY=" + display.display(), "SDL_VIDEODRIVER=x11"});
        // Past the splash and, for the view, through the clicks, each given time to settle.
        std::this_thread::sleep_for(route->toTitle + 2s);
        for (const auto& p : route->clicks) {
            if (!escape::child_process::runOnDisplay(
                    *tool, display.display(),
                    {"search", "--sync", "--name", "House Escape", "mousemove", "--window", "%1",
                     std::to_string(static_cast<int>(p.x)), std::to_string(static_cast<int>(p.y)),
                     "click", "1"})) {
                state.SkipWithError("xdotool could not click in the window");
                return;
            }
            std::this_thread::sleep_for(3s);
        }
        if (!window.running()) {
            state.SkipWithError("the game did not keep running in the window");
            return;
        }
        double cpuBefore = cpuSeconds(window.pid());
        auto wallBefore = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(kMeasured);
        double cpu = cpuSeconds(window.pid()) - cpuBefore;
        std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wallBefore;
        state.SetIterationTime(wall.count());
        state.counters["cpuShare%"] = 100.0 * cpu / wall.count();
        state.counters["rssAnonMB"] = anonymousMb(window.pid());
    }
    fs::remove(store);
}

void BM_WindowTitle(benchmark::State& state) { measureWindow(state, Scene::Title); }
BENCHMARK(BM_WindowTitle)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BM_WindowStillView(benchmark::State& state) { measureWindow(state, Scene::StillView); }
BENCHMARK(BM_WindowStillView)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
