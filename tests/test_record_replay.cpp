// A play-through played as a player plays it in the window (SDL events through the
// window's own event handling, on uneven real-time steps) and written down by the
// recorder replays headless to the same game: the record, the bar and the root label.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <SDL.h>

#include "app/window.h"
#include "harness/aim.h"
#include "harness/dev_overlay.h"
#include "harness/game_harness.h"
#include "harness/play_recorder.h"
#include "harness/script_runner.h"
#include "state/my_var.h"

namespace escape::app {
namespace {

namespace fs = std::filesystem;

std::string freshStore(const std::string& name) {
    fs::path dir = fs::temp_directory_path() / "house-escape-tests";
    fs::create_directories(dir);
    fs::path path = dir / ("record-" + name + "-" + std::to_string(std::random_device{}()) + ".db");
    fs::remove(path);
    return path.string();
}

shell::GameConfig configFor(const std::string& store) {
    shell::GameConfig config;
    config.assets = ESCAPE_ASSET_DIR;
    config.storePath = store;
    return config;
}

std::vector<int> recordNow(harness::GameHarness& h) {
    std::vector<int> values;
    for (const auto& f : state::MyVar::fields()) values.push_back(f.get(h.record()));
    return values;
}

// A player at the window: mouse and window events in window pixels (the window is
// 800x480, so a pixel is a stage unit), real time in uneven steps between them.
class WindowPlayer {
public:
    WindowPlayer(harness::GameHarness& h, harness::PlayRecorder& port, harness::DevOverlay& dev)
        : h_(h), port_(port), feed_(port, &dev) {}

    // Real time passing in steps of a little over 7 ms, as a busy window's loop runs.
    void wait(int ms) {
        for (std::int64_t spent = 0; spent < std::int64_t{ms} * 1000; spent += 7321) port_.advance(7321);
    }
    platform::Point at(const std::string& path) {
        const platform::Clip* c = h_.stage().find(path);
        platform::Point p{-1, -1};
        EXPECT_TRUE(c && harness::aimAt(h_.stage(), *c, p)) << path << " is not on screen";
        return p;
    }
    void move(platform::Point p) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = static_cast<Sint32>(std::lround(p.x));
        e.motion.y = static_cast<Sint32>(std::lround(p.y));
        feed_.handle(e);
    }
    void button(Uint32 type, platform::Point p) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = static_cast<Sint32>(std::lround(p.x));
        e.button.y = static_cast<Sint32>(std::lround(p.y));
        feed_.handle(e);
    }
    // A click held down for a few frames, as a hand clicks.
    void click(const std::string& path) {
        platform::Point p = at(path);
        button(SDL_MOUSEBUTTONDOWN, p);
        wait(60);
        button(SDL_MOUSEBUTTONUP, p);
    }
    // Down on `from`, a slow slide across to `b`, up there.
    void drag(const std::string& from, platform::Point b) {
        platform::Point a = at(from);
        button(SDL_MOUSEBUTTONDOWN, a);
        for (int step = 1; step <= 10; ++step) {
            const float t = static_cast<float>(step) / 10;
            move({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
            wait(30);
        }
        button(SDL_MOUSEBUTTONUP, b);
    }
    void key(SDL_Keycode key) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        feed_.handle(e);
    }
    void type(const char* text) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        std::snprintf(e.text.text, sizeof e.text.text, "%s", text);
        feed_.handle(e);
    }
    // A maker's command typed at the overlay's prompt.
    void command(const char* text) {
        type(text);
        key(SDLK_RETURN);
    }
    void window(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        feed_.handle(e);
    }

private:
    harness::GameHarness& h_;
    harness::PlayRecorder& port_;
    EventFeed feed_;
};

TEST(RecordReplay, AWindowPlayThroughReplaysHeadlessToTheSameGame) {
    const std::string recordedStore = freshStore("played");
    const std::string replayStore = freshStore("replayed");
    std::string script;
    std::vector<int> record;
    std::string bar, label;
    int countedSeconds = 0;
    {
        harness::GameHarness h(configFor(recordedStore));
        std::string error;
        ASSERT_TRUE(h.boot(error)) << error;
        std::ostringstream out;
        harness::PlayRecorder recorder(h.game(), out);
        harness::DevTools tools(h.game());
        harness::DevOverlay overlay(tools);
        overlay.onApplied([&recorder](const std::string& command) { recorder.applied(command); });
        WindowPlayer player(h, recorder, overlay);
        player.wait(15000);  // the splash plays for 14 s, then the title
        // The house interstitial the splash asked for, closed as a player closes it.
        ASSERT_NE(h.stage().find("houseInterstitial.close"), nullptr);
        player.click("houseInterstitial.close");
        player.wait(300);
        player.click("play_btn");
        player.wait(400);
        player.click("next_btns");
        player.wait(700);
        player.click("dor1.dor.bottle");
        player.wait(1500);
        player.click("dor1.dor.paper");
        player.wait(1500);
        player.click("dor1.dor.m1");  // the painting's close-up
        player.wait(400);
        player.click("dor1.Down_btn");
        player.wait(600);
        // Away from the window for a while: the clock stands still meanwhile.
        player.window(SDL_WINDOWEVENT_FOCUS_LOST);
        player.wait(3000);
        player.window(SDL_WINDOWEVENT_FOCUS_GAINED);
        player.wait(500);
        // The network drops for long enough that the offline notice shows, then comes back.
        ASSERT_TRUE(h.offline(error)) << error;
        player.wait(2500);
        ASSERT_TRUE(h.online(error)) << error;
        player.wait(500);
        player.click("Right_btn");
        player.wait(600);
        // The bottle dragged out and let go where it has no use: it flies home.
        player.drag("pannals.content.md1", player.at("dor2.dor.m2"));
        player.wait(1200);
        // The arrow turns on the press; let go over the room that shows then: a press and
        // a release, no click.
        player.button(SDL_MOUSEBUTTONDOWN, player.at("Left_btn"));
        player.wait(100);
        player.button(SDL_MOUSEBUTTONUP, {420, 300});
        player.wait(900);
        // The maker skips ahead with the overlay: the cutter, and off to the bedroom.
        player.key(SDLK_F1);
        player.command("give 18");
        player.wait(1500);
        player.command("goto f3");
        player.command("continue");
        ASSERT_FALSE(overlay.shown()) << overlay.message();
        player.wait(300);
        // The wardrobe's wire cut with the cutter, let go off the middle of the wire.
        player.click("dor4.dor.m3");
        player.wait(400);
        const platform::Clip* wire = h.stage().find("dor4.dor.m3.box.hit");
        ASSERT_NE(wire, nullptr);
        const platform::Rect b = wire->globalBounds();
        player.drag("pannals.content.md18", {b.x + b.w * 0.3f, b.y + b.h * 0.7f});
        player.wait(3000);
        ASSERT_TRUE(h.record().cutter_hit) << script;
        recorder.finish();
        script = out.str();
        record = recordNow(h);
        bar = h.ads().inspect("array").value_or("?");
        label = h.stage().root()->currentLabel();
        countedSeconds = h.ads().values().timerunss;
    }
    ASSERT_EQ(label, "f3") << script;
    ASSERT_EQ(bar, "[1,7]") << script;
    for (const char* line : {"click houseInterstitial.close", "press play_btn", "click dor1.dor.bottle",
                             "background", "foreground", "offline", "online", "drag 1 dor2.dor.m2", "press Left_btn\n",
                             "release dor1.dor\n", "expect Ads.array [1,7]", "expect root.label f1", "give 18\n",
                             "goto f3\n", "drag 18 dor4.dor.m3.box.hit\n"}) {
        EXPECT_NE(script.find(line), std::string::npos) << "no \"" << line << "\" in\n" << script;
    }

    harness::GameHarness replay(configFor(replayStore));
    std::string error;
    ASSERT_TRUE(replay.boot(error)) << error;
    replay.allowDevCommands(true);  // the maker's give and goto
    harness::ScriptResult result = harness::runScript(replay, script, "recorded");
    ASSERT_TRUE(result.ok) << result.message << "\n" << script;
    EXPECT_EQ(replay.ads().inspect("array").value_or("?"), bar);
    EXPECT_EQ(replay.stage().root()->currentLabel(), label);
    // Time away and offline did not count in play, nor in the replay.
    EXPECT_EQ(replay.ads().values().timerunss, countedSeconds);
    const auto fields = state::MyVar::fields();
    const std::vector<int> replayed = recordNow(replay);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        EXPECT_EQ(replayed[i], record[i]) << "MyVar." << fields[i].name << " differs after the replay";
    }
    for (const std::string& store : {recordedStore, replayStore}) {
        std::error_code ignored;
        fs::remove(store, ignored);
        fs::remove(store + ".lock", ignored);
    }
}

}  // namespace
}  // namespace escape::app
