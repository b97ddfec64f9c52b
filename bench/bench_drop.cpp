// The drop test over the whole rule table: what one release costs when the walk goes
// to the last rule, and a whole drag that finds no use and flies home.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "inventory/inventory.h"
#include "state/controller.h"
#include "platform/stage.h"
#include "state/run_values.h"
#include "state/my_var.h"
#include "harness/art_builders.h"

namespace {

using escape::harness::placed;

using namespace escape;
using platform::ChildPlacement;
using platform::Symbol;

// The shipped bar and token over six views of six zones and an examine panel, every
// close-up with a drop area: the tree a release searches in play.
struct House {
    platform::ArtLibrary library;
    platform::DebugLog log;
    platform::Stage stage{library, log};
    state::RunValues values;
    // The drop needs the controller only to lock and unlock input, which the bench ignores.
    struct Controller : state::Controller {
        void DisabledFunc() override {}
        void EnabledFunc() override {}
        void subtakeInv(int) override {}
        void consume(state::Consume) override {}
        void stackText(int) override {}
        void startCountedAnimation(int) override {}
        void allremovedfuns() override {}
        void saveFun() override {}
        bool inBar(int) const override { return false; }
        void answer(std::string_view, std::string_view) override {}
        state::MyVar& record() override { return world; }
        state::MyVar world;
    } controller;
    inventory::Inventory inv{stage, values, controller};

    House() {
        std::ifstream in(std::string(ESCAPE_ASSET_DIR) + "/inventory.json", std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        platform::loadArtDocument(text.str(), "inventory.json", library);
        platform::Shape area;
        area.box = {0, 0, 100, 100};
        area.hitOnly = true;
        area.span = {1, 30};
        library.add(Symbol{"BHit", 1, {}, {}, true, {area}, {}});
        library.add(Symbol{"BBox", 30, {{"a3", 20}}, {}, false, {}, {placed("hit", "BHit", {1, 30})}});
        library.add(Symbol{"BZone", 5, {}, {}, false, {}, {placed("box", "BBox", {2, 2}, 100, 50)}});
        Symbol content{"BContent", 1, {}, {}, false, {}, {}};
        for (int k = 1; k <= 6; ++k) content.children.push_back(placed("m" + std::to_string(k), "BZone", {1, 1}));
        library.add(content);
        library.add(Symbol{"BView", 1, {}, {}, false, {}, {placed("dor", "BContent", {1, 1})}});
        Symbol panel{"BPanel", 23, {}, {}, false, {}, {}};
        for (int f = 2; f <= 23; ++f) panel.children.push_back(placed("box", "BBox", {f, f}, 100, 50));
        library.add(panel);
        Symbol root{"BRoot", 10, {{"main", 4}, {"f1", 5}, {"f2", 6}, {"f3", 7}, {"f4", 8}, {"f5", 9}}, {}, false, {}, {}};
        for (int v = 1; v <= 6; ++v) root.children.push_back(placed("dor" + std::to_string(v), "BView", {v + 3, v + 3}));
        root.children.push_back(placed("panel", "BPanel", {1, 10}));
        root.children.push_back(placed("pannals", "InventoryBar", {1, 10}, 0, 400));
        root.children.push_back(placed("called", "DragToken", {1, 10}, 150, 100));
        library.add(root);
        stage.start("BRoot");
        stage.root()->gotoAndStop("f3");
        for (int k = 1; k <= 6; ++k) stage.find("dor4.dor.m" + std::to_string(k))->gotoAndStop(2);
        inv.inventrys();
    }
};

// The last rule of the table (the cloth on the board, panel 22) is the one a release
// finds last: every rule before it is looked up and turned down first.
void BM_MatchLastRule(benchmark::State& state) {
    House house;
    house.stage.find("panel")->gotoAndStop(22);
    house.stage.find("panel.box")->gotoAndStop(2);
    house.inv.drag().item = 47;
    if (!house.inv.drops().matchingRule()) state.SkipWithError("rule 48 does not hold in the bench house");
    for (auto _ : state) benchmark::DoNotOptimize(house.inv.drops().matchingRule());
}
BENCHMARK(BM_MatchLastRule);

// An item no rule uses: the whole table is walked and nothing holds.
void BM_MatchNoRule(benchmark::State& state) {
    House house;
    house.inv.drag().item = 57;
    for (auto _ : state) benchmark::DoNotOptimize(house.inv.drops().matchingRule());
}
BENCHMARK(BM_MatchNoRule);

// A whole drag: press the icon, let go over nothing, the token flies home.
void BM_DragAndReturn(benchmark::State& state) {
    House house;
    house.values.array = {7};
    house.inv.restoreLayout();
    const platform::Rect r = house.inv.bar().icon(7)->globalBounds();
    const float x = r.x + r.w / 2, y = r.y + r.h / 2;
    for (auto _ : state) {
        house.stage.pointerMove(x, y);
        house.stage.pointerDown(x, y);
        house.stage.pointerMove(600, 300);
        house.stage.pointerUp(600, 300);
        house.stage.advanceMs(120);
    }
}
BENCHMARK(BM_DragAndReturn);

}  // namespace

BENCHMARK_MAIN();
