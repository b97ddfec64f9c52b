// Draws the game's desktop icon from its own art at build time: the house of the splash
// in its night sky, ground and falling snow, cut square around the house. The text of
// the splash stays out; at 32 pixels it would only be noise.
//
//     make_icon [--maskable] ASSETS OUTDIR SIZE...
//
// writes OUTDIR/SIZExSIZE/house-escape.png for every SIZE, the folder layout of an
// icon theme, and exits 1 with a message when the art or a picture cannot be made.
// --maskable leaves room enough around the house that a launcher may cut the icon to
// any shape: the whole house stays inside the middle circle of 80% of its side.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/offscreen.h"
#include "platform/clip.h"
#include "platform/draw_list.h"
#include "platform/log.h"
#include "platform/stage.h"

namespace {

namespace fs = std::filesystem;
using escape::platform::Clip;
using escape::platform::Rect;

// A frame of the splash where the house has grown to full size and the title has not
// yet come down.
constexpr int kSplashFrame = 60;
constexpr std::string_view kHouseSymbol = "SplashHouse";
// Everything of the splash that the icon keeps, besides the splash's own sky.
constexpr std::array<std::string_view, 3> kIconParts = {kHouseSymbol, "SplashGround", "SplashFlake"};
// Room around the house, as a share of its larger side.
constexpr float kMargin = 0.12f;
// The circle, as a share of the side, that a launcher's mask always leaves whole.
constexpr float kMaskSafeDiameter = 0.8f;
constexpr int kMinSize = 16, kMaxSize = 1024;

bool keptInIcon(const Clip& child) {
    for (std::string_view part : kIconParts) {
        if (child.symbolName() == part) return true;
    }
    return false;
}

int fail(const std::string& message) {
    std::fprintf(stderr, "make_icon: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    int first = 1;
    const bool maskable = argc > 1 && std::string_view(argv[1]) == "--maskable";
    if (maskable) ++first;
    if (argc < first + 3) return fail("usage: make_icon [--maskable] ASSETS OUTDIR SIZE...");
    const std::string assets = argv[first];
    const fs::path outDir = argv[first + 1];
    std::vector<int> sizes;
    for (int i = first + 2; i < argc; ++i) {
        std::string_view arg = argv[i];
        int size = 0;
        auto [end, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), size);
        if (ec != std::errc() || end != arg.data() + arg.size() || size < kMinSize || size > kMaxSize) {
            return fail("size \"" + std::string(arg) + "\" is not a number of pixels from 16 to 1024");
        }
        sizes.push_back(size);
    }

    escape::platform::ArtLibrary library;
    escape::platform::LoadResult loaded = escape::platform::loadArtLibrary(assets, library);
    if (!loaded.ok) return fail("the art library in " + assets + " is broken: " + loaded.error);
    escape::platform::DebugLog log;
    escape::platform::Stage stage(library, log);
    std::unique_ptr<Clip> splash = stage.create("Splash", "splash");
    if (!splash) return fail("the art has no Splash symbol");
    splash->gotoAndStop(kSplashFrame);
    const Clip* house = nullptr;
    const Clip* ground = nullptr;
    for (const auto& child : splash->children()) {
        if (child->symbolName() == kHouseSymbol) house = child.get();
        if (child->symbolName() == "SplashGround") ground = child.get();
        child->setVisible(keptInIcon(*child));
    }
    if (!house) return fail("the splash shows no " + std::string(kHouseSymbol) + " on frame " +
                            std::to_string(kSplashFrame));

    // The square around the house, stretched over the whole stage: the canvas stretches
    // the stage onto its own square, so the two stretches leave the house in proportion.
    Rect b = house->globalBounds();
    float side = std::max(b.w, b.h) * (1 + 2 * kMargin);
    float left = b.x + b.w / 2 - side / 2, top = b.y + b.h / 2 - side / 2;
    if (maskable) {
        // The whole square is the splash's own picture (a launcher shows all of it under
        // its mask), and the house stays inside the safe circle around its middle.
        constexpr float kStageW = escape::platform::Stage::kWidth;
        // Below the ground the splash draws nothing.
        const float kStageH = ground ? std::min<float>(escape::platform::Stage::kHeight,
                                                       ground->globalBounds().y + ground->globalBounds().h)
                                     : escape::platform::Stage::kHeight;
        const float most = std::min(kStageW, kStageH);
        side = std::min(most, std::max(side, std::hypot(b.w, b.h) / kMaskSafeDiameter));
        for (int grow = 0; grow < 40; ++grow) {
            left = std::clamp(b.x + b.w / 2 - side / 2, 0.0f, kStageW - side);
            top = std::clamp(b.y + b.h / 2 - side / 2, 0.0f, kStageH - side);
            const float offCentre = std::hypot(b.x + b.w / 2 - (left + side / 2), b.y + b.h / 2 - (top + side / 2));
            if (side >= most || std::hypot(b.w, b.h) / 2 + offCentre <= side * kMaskSafeDiameter / 2) break;
            side = std::min(most, side * 1.03f);
        }
    }
    float sx = escape::platform::Stage::kWidth / side, sy = escape::platform::Stage::kHeight / side;
    splash->setScaleX(sx);
    splash->setScaleY(sy);
    splash->setPosition(-left * sx, -top * sy);
    escape::platform::DrawList list;
    escape::platform::collectDrawList(*splash, list);

    for (int size : sizes) {
        std::string name = std::to_string(size) + "x" + std::to_string(size);
        fs::path folder = outDir / name;
        std::error_code ec;
        fs::create_directories(folder, ec);
        if (ec) return fail("cannot make " + folder.string() + ": " + ec.message());
        escape::app::OffscreenCanvas canvas(escape::app::fontFilesIn(assets), size, size);
        if (!canvas.ok()) return fail("no canvas for " + name + ": " + canvas.error());
        fs::path file = folder / "house-escape.png";
        if (!canvas.render(list) || !canvas.savePng(file.string())) return fail("cannot write " + file.string());
    }
    return 0;
}
