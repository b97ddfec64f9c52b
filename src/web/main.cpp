// The game in a web page: the page's script (page.js) loads the fonts, then calls
// web_start() to play or web_run_script() to play a script on the virtual clock, and on
// every animation frame web_frame(), which moves the game on and hands back the draw list
// for the canvas. Input, page visibility and the network state come in through the other
// web_ calls.
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "harness/dev_overlay.h"
#include "harness/dev_tools.h"
#include "harness/aim.h"
#include "harness/game_harness.h"
#include "harness/script_runner.h"
#include "platform/clip.h"
#include "platform/log.h"
#include "platform/network.h"
#include "platform/text_catalogue.h"
#include "shell/ads.h"
#include "shell/game.h"
#include "web/draw_encoder.h"
#include "web/page_bridge.h"
#include "web/page_sound.h"
#include "web/page_speech.h"
#include "web/page_store.h"

namespace {

using escape::web::DrawEncoder;
using escape::web::FrameHeader;

// The art library as the page's preloaded data holds it.
constexpr const char* kAssets = "/assets";
// The saved game's name in the page's storage.
constexpr const char* kStoreName = "house-escape.tavrenkeep";
// As in the window: a single step never moves the game on by more than this, so a tab
// that comes back after a while does not replay seconds of timers at once.
constexpr std::int64_t kMaxStepUs = 250'000;

// What the game asks of the device: the screen is kept on by the page (below). The game
// asks for it on being activated, and is told only of changes: the page starts in front,
// as if just activated.
class PageDevice : public escape::shell::Device {
public:
    void keepAwake(bool on) override { awakeAsked = on; }
    bool awakeAsked = true;
};

// Outbound addresses open in a new tab. The walkthrough pages ship beside the game's own
// page, so a file address of one becomes that copy; any other file address cannot be
// reached from a web page and is only logged.
// "walkthrough.html" or "walkthrough.de.html" when the address ends in one; empty otherwise.
std::string walkthroughPageOf(const std::string& address) {
    std::string name = address.substr(address.find_last_of('/') + 1);
    if (!name.starts_with("walkthrough.") || !name.ends_with(".html")) return {};
    for (char c : name) {
        if (!((c >= 'a' && c <= 'z') || c == '.')) return {};
    }
    return name;
}

class PageAddressOpener : public escape::platform::AddressOpener {
public:
    explicit PageAddressOpener(escape::platform::DebugLog& log) : log_(log) {}
    void openAddress(const std::string& address, const std::string&) override {
        if (!address.starts_with("file:")) {
            escape::web::openInNewTab(address);
        } else if (std::string page = walkthroughPageOf(address); !page.empty()) {
            escape::web::openInNewTab(page);
        } else {
            log_.write("open address: a file address cannot be opened from the page: " + address);
        }
    }

private:
    escape::platform::DebugLog& log_;
};

struct PagePlay {
    escape::platform::DebugLog log;
    PageDevice device;
    PageAddressOpener opener{log};
    escape::web::PageSound sound;
    escape::web::PageSpeech speech;
    escape::platform::ScriptedNetworkInfo network{true};
    std::unique_ptr<escape::shell::Game> game;
    escape::platform::DrawList list;
    DrawEncoder encoder;
    double carryMs = 0;  // real time not yet turned into whole microseconds
    bool visible = true;
    // The picture may have changed since the last frame collected: a frame tick ran, or
    // the page handed in input or a change of visibility.
    std::uint64_t framesCollected = 0;
    bool inputSinceCollect = true;
    bool screenHeld = false;  // the page was told to hold its screen wake lock
    std::unique_ptr<escape::harness::DevTools> devTools;   // &dev=1
    std::unique_ptr<escape::harness::DevOverlay> overlay;  // F1 over the game, with &dev=1
};

std::unique_ptr<PagePlay> play;

// A script's run keeps its own encoder for the screenshots it asks for.
DrawEncoder scriptEncoder;
// The encoder of the frames the page draws, whose texts and pictures it asks for by number.
const DrawEncoder* drawnBy = nullptr;
// The log of the game running now, for what the page has to report.
escape::platform::DebugLog* gameLog = nullptr;

// clang-format off
EM_JS(void, js_draw_now, (const FrameHeader* header), {
    Module.houseEscapePage.draw(header);
});
EM_JS(void, js_keep_shot, (const char* name), {
    Module.houseEscapePage.keepShot(UTF8ToString(name));
});
// clang-format on

// &lang=CODE when the art offers it; otherwise none, and the browser's languages choose.
// A code the art does not offer is reported on the console.
std::string pageLanguage() {
    std::string asked = escape::web::pageOption("lang");
    if (asked.empty()) return {};
    std::vector<std::string> offered = escape::platform::languagesIn(kAssets);
    if (std::find(offered.begin(), offered.end(), asked) != offered.end()) return asked;
    std::fprintf(stderr, "language: &lang=%s is not offered here; the browser's languages choose\n", asked.c_str());
    return {};
}

}  // namespace

extern "C" {

// Starts the game for a person to play; false (with a message on the page) when it cannot.
EMSCRIPTEN_KEEPALIVE int web_start(int networkUp) {
    play = std::make_unique<PagePlay>();
    play->log.setEcho(true);
    play->network.setUp(networkUp != 0);
    escape::shell::GameConfig config;
    config.assets = kAssets;
    config.storePath = kStoreName;
    config.adsEnabled = escape::web::pageOption("ads") != "none";
    config.networkUp = networkUp != 0;
    config.touch = escape::web::pageOption("touch") == "1";
    config.opener = &play->opener;
    config.language = pageLanguage();
    config.systemLanguages = escape::web::browserLanguages();
    config.sound = &play->sound;
    // The page always writes the lines to its live region: a screen reader reads them, no
    // one else sees them.
    config.speech = &play->speech;
    config.speak = true;
    config.lessMotion = escape::web::prefersLessMotion();
    std::string error;
    play->game = escape::shell::Game::create(config, play->log, play->device, &play->network, error);
    if (!play->game) {
        escape::web::showPageMessage("The game cannot start: " + error);
        play.reset();
        return 0;
    }
    play->game->start();
    if (escape::web::pageOption("dev") == "1") {
        play->devTools = std::make_unique<escape::harness::DevTools>(*play->game);
        play->overlay = std::make_unique<escape::harness::DevOverlay>(*play->devTools);
    }
    drawnBy = &play->encoder;
    gameLog = &play->log;
    return 1;
}

// The language the game speaks now ("de"), for the page's own words; null before a game runs.
EMSCRIPTEN_KEEPALIVE const char* web_language() {
    static std::string code;
    if (!play) return nullptr;
    code = play->game->stage().texts().code();
    return code.c_str();
}

// The page ends the game it runs: another tab of the page takes over. The run is saved
// first, as leaving the page saves it, and nothing of this page writes the store again.
EMSCRIPTEN_KEEPALIVE void web_stop() {
    if (!play) return;
    if (play->visible) play->game->lifecycle(escape::platform::Lifecycle::Deactivated);
    play->game->quit();
    if (play->screenHeld) escape::web::keepScreenAwake(false);
    drawnBy = nullptr;
    gameLog = nullptr;
    play.reset();
}

// Moves the game on by the real time since the last frame and collects what to draw.
EMSCRIPTEN_KEEPALIVE const FrameHeader* web_frame(double elapsedMs) {
    if (!play) return nullptr;
    escape::shell::Game& game = *play->game;
    const double ms = std::max(0.0, elapsedMs) + play->carryMs;
    const auto us = static_cast<std::int64_t>(std::floor(ms * 1000.0));
    play->carryMs = ms - static_cast<double>(us) / 1000.0;
    if (!game.finished()) game.advance(std::min(us, kMaxStepUs));
    // The screen stays on while a run is under way in the foreground, as the game asks.
    const escape::shell::Ads* ads = game.controller();
    const bool hold = play->device.awakeAsked && play->visible && !game.finished() && ads && ads->values().once;
    if (hold != play->screenHeld) {
        play->screenHeld = hold;
        escape::web::keepScreenAwake(hold);
    }
    FrameHeader& header = play->encoder.header();
    // As in the window: between frame ticks nothing changes unless the page handed in an
    // event, so a still moment costs no collecting and no drawing.
    if (game.framesRun() != play->framesCollected || play->inputSinceCollect) {
        play->framesCollected = game.framesRun();
        play->inputSinceCollect = false;
        play->list.clear();
        game.collect(play->list);
        if (play->overlay) play->overlay->collect(play->list);
        play->encoder.encode(play->list);
    } else {
        header.changed = 0;
    }
    header.handCursor = game.handCursor() ? 1 : 0;
    header.pointerVisible = game.pointerVisible() ? 1 : 0;
    header.finished = game.finished() ? 1 : 0;
    return &header;
}

// The canvas was resized and lost its picture: the next frame draws it whole.
EMSCRIPTEN_KEEPALIVE void web_redraw() {
    if (!play) return;
    play->encoder.forget();
    play->inputSinceCollect = true;
}

// Pointer in stage coordinates: `what` 0 move, 1 down, 2 up; `kind` the pointer's type,
// 0 a mouse, 1 a finger, 2 a pen. A finger or a pen on the screen plays by touch from
// then on, as a finger does in the window.
EMSCRIPTEN_KEEPALIVE void web_pointer(int what, float x, float y, int kind) {
    if (!play || play->game->finished()) return;
    escape::shell::Game& game = *play->game;
    play->inputSinceCollect = true;
    if (what == 1 && kind != 0) game.touchSeen();
    game.pointerMove(x, y);
    if (what == 1) game.pointerDown(x, y);
    if (what == 2) game.pointerUp(x, y);
}

// The page was hidden (another tab, minimised, left) or shown again. Hiding saves the run,
// as leaving the desktop game does.
EMSCRIPTEN_KEEPALIVE void web_visibility(int visible) {
    if (!play || play->visible == (visible != 0)) return;
    play->visible = visible != 0;
    play->inputSinceCollect = true;
    if (play->visible) {
        play->game->lifecycle(escape::platform::Lifecycle::Activated);
        play->game->lifecycle(escape::platform::Lifecycle::Resumed);
    } else {
        play->game->lifecycle(escape::platform::Lifecycle::Deactivated);
    }
}

// A key pressed; with &dev=1, F1 shows the makers' overlay, which then takes every key.
EMSCRIPTEN_KEEPALIVE void web_key(const char* name) {
    if (!play || !name) return;
    play->inputSinceCollect = true;
    const std::string_view key(name);
    if (escape::harness::DevOverlay* overlay = play->overlay.get()) {
        if (key == "f1" || (overlay->shown() && key == "back")) {
            overlay->toggle();
            return;
        }
        if (overlay->shown()) {
            if (key == "enter") overlay->enter();
            if (key == "backspace") overlay->erase();
            return;
        }
    }
    play->game->key(name);
}

// Typed text for the makers' overlay while it shows; false when it took nothing, so the
// page lets the key be.
EMSCRIPTEN_KEEPALIVE int web_type(const char* text) {
    if (!play || !text || !play->overlay || !play->overlay->shown()) return 0;
    play->inputSinceCollect = true;
    play->overlay->type(text);
    return 1;
}

// A key let go (the reveal is held with H).
EMSCRIPTEN_KEEPALIVE void web_key_up(const char* name) {
    if (!play || !name || (play->overlay && play->overlay->shown())) return;
    play->inputSinceCollect = true;
    play->game->keyUp(name);
}

// navigator.onLine and its online/offline events.
EMSCRIPTEN_KEEPALIVE void web_network(int up) {
    if (play && play->network.up() != (up != 0)) play->network.setUp(up != 0);
}

// The text of number `id` in the current frame's table, or null.
EMSCRIPTEN_KEEPALIVE const char* web_text(int id) {
    const std::string* text = drawnBy ? drawnBy->text(id) : nullptr;
    return text ? text->c_str() : nullptr;
}

// The picture of number `id` in the current frame's table as three lines: its file as the
// art names it (relative to the art folder), the symbol that draws it and the art file that
// placed it; null when there is none. Valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* web_picture(int id) {
    static std::string answer;
    const escape::platform::Picture* picture = drawnBy ? drawnBy->picture(id) : nullptr;
    if (!picture) return nullptr;
    answer = picture->file + '\n' + picture->symbol + '\n' + picture->source;
    return answer.c_str();
}

// A line the page has to report (a picture it cannot decode) into the game's log, and to
// the console where the log does not echo there itself.
EMSCRIPTEN_KEEPALIVE void web_log(const char* line) {
    if (!line) return;
    if (gameLog) gameLog->write(line);
    if (!gameLog || !gameLog->echoes()) std::fprintf(stderr, "%s\n", line);
}

// For tools and tests driving the page: the value of NAME as a script's `expect` reads it
// (null with the reason in the console when there is none), valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* web_inspect(const char* name) {
    static std::string answer;
    if (!play || !name) return nullptr;
    std::string error;
    std::optional<std::string> value = escape::harness::inspectValue(*play->game, name, error);
    if (!value) {
        std::printf("inspect %s: %s\n", name, error.c_str());
        return nullptr;
    }
    answer = std::move(*value);
    return answer.c_str();
}

// For tools and tests: where PATH is on the stage (x, y, width, height), or null when it
// is not on screen.
EMSCRIPTEN_KEEPALIVE const float* web_locate(const char* path) {
    static float bounds[4];
    if (!play || !path) return nullptr;
    const escape::platform::Clip* clip = play->game->stage().find(path);
    if (!clip || !clip->onScreen()) return nullptr;
    const escape::platform::Rect b = clip->globalBounds();
    if (b.empty()) return nullptr;
    bounds[0] = b.x;
    bounds[1] = b.y;
    bounds[2] = b.w;
    bounds[3] = b.h;
    return bounds;
}

// For tests playing the page as a person: where to tap to reach PATH, as the runner aims
// (x, y in stage coordinates, and 1 when that is the bar's arrow that must bring the
// icon PATH into the bar's window first, else 0); null when PATH is not on screen.
EMSCRIPTEN_KEEPALIVE const float* web_aim(const char* path) {
    static float answer[3];
    if (!play || !path) return nullptr;
    escape::platform::Stage& stage = play->game->stage();
    escape::platform::Clip* clip = stage.find(path);
    if (!clip || !clip->onScreen()) return nullptr;
    const escape::platform::Clip* content = stage.find("pannals.content");
    if (std::string_view(path).starts_with("pannals.content.") && content && content->mask() &&
        !clip->insideMasks()) {
        const escape::platform::Rect window = content->parent()->globalTransform().apply(*content->mask());
        const escape::platform::Rect b = clip->globalBounds();
        // `Up_Arr` brings up what lies below the window, `Down_Arr` what lies above it.
        clip = stage.find(b.y + b.h > window.y + window.h ? "pannals.Up_Arr" : "pannals.Down_Arr");
        if (!clip || !clip->onScreen()) return nullptr;
        answer[2] = 1;
    } else {
        answer[2] = 0;
    }
    escape::platform::Point at;
    if (!escape::harness::aimAt(stage, *clip, at)) return nullptr;
    answer[0] = at.x;
    answer[1] = at.y;
    return answer;
}

// For tests: 1 when the game waits for the player, as a script's `idle` waits for it
// (input unlocked, no tween, no one-shot timer, no clip playing).
EMSCRIPTEN_KEEPALIVE int web_quiet() { return play && escape::harness::waitsForPlayer(*play->game) ? 1 : 0; }

// Plays `script` on the virtual clock through the same runner as `--headless`, with a store
// in the page's memory that never touches the player's saved game, and puts the verdict in
// the page's title.
EMSCRIPTEN_KEEPALIVE void web_run_script(const char* script, const char* name, int adsNone, int networkDown) {
    escape::web::useMemoryStoreOnly();
    escape::shell::GameConfig config;
    config.assets = kAssets;
    config.storePath = std::string("house-escape.script:") + name;
    config.adsEnabled = adsNone == 0;
    config.networkUp = networkDown == 0;
    config.touch = escape::web::pageOption("touch") == "1";
    config.language = pageLanguage();
    config.systemLanguages = escape::web::browserLanguages();
    // A script's spoken lines reach the live region as a player's do.
    static escape::web::PageSpeech scriptSpeech;
    config.speech = &scriptSpeech;
    config.speak = true;
    escape::harness::GameHarness harness(config);
    harness.allowDevCommands(escape::web::pageOption("dev") == "1");
    std::string error;
    if (!harness.boot(error)) {
        escape::web::setPageTitle(std::string(name) + ":0: the game cannot start: " + error);
        escape::web::showPageMessage("The game cannot start: " + error);
        return;
    }
    drawnBy = &scriptEncoder;
    gameLog = &harness.log();
    harness.setScreenshot([](const escape::platform::DrawList& list, const std::string& path, std::string&) {
        js_draw_now(&scriptEncoder.encode(list));
        js_keep_shot(path.c_str());
        return true;
    });
    const escape::harness::ScriptResult result = escape::harness::runScript(harness, script, name);
    // The last screen stays on the canvas.
    escape::platform::DrawList last;
    harness.game().collect(last);
    js_draw_now(&scriptEncoder.encode(last));
    const std::string verdict =
        result.ok ? std::string(name) + ": " + std::to_string(result.linesRun) + " lines held" : result.message;
    std::printf("%s\n", verdict.c_str());
    if (!result.ok) escape::web::showPageMessage("The script did not hold: " + verdict);
    escape::web::setPageTitle(verdict);
    gameLog = nullptr;
}

}  // extern "C"

int main() { return 0; }
