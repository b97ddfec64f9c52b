// The game in a window: SDL events become the GamePort's pointer, key and lifecycle
// calls, real time drives the game clock, and the stage is drawn stretched to the window
// whenever a frame tick or an event changed what it shows. Between frame ticks the
// window sleeps in its event wait.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/renderer.h"
#include "harness/dev_overlay.h"
#include "platform/art.h"
#include "platform/frontend_port.h"

namespace escape::app {

// What a run of the window did, for smoke tests.
struct WindowStats {
    std::uint64_t framesRun = 0;    // frame ticks of the game while the window ran
    std::uint64_t framesDrawn = 0;  // pictures drawn and presented
};

struct WindowOptions {
    int width = 800, height = 480;  // initial window size in screen pixels
    bool resizable = true;
    std::string title = "House Escape";
    // Key (as named for GamePort::key) that writes house-escape-<n>.png into the current
    // folder, n the first number not taken yet; empty: no screenshot key. The key still
    // reaches the game.
    std::string screenshotOnKey = "f12";
    FontFiles fonts = defaultFontFiles();
    bool vsync = true;  // ask for a vsynced renderer, so a present never tears
    // For smoke tests of the window: > 0 leaves the loop after that many frame ticks of
    // the game (the game is not told to quit), and a non-empty path saves the last
    // frame there as a PNG.
    int exitAfterFrames = 0;
    std::string screenshotAtExit;
    WindowStats* stats = nullptr;  // filled in when the loop ends, if given
    // --dev: F1 shows the makers' overlay, drawn over the game; null: no overlay, and F1
    // is a key like any other.
    harness::DevOverlay* devOverlay = nullptr;
};

// Runs until the game finishes or the player closes the window. Returns 0, or 2 when no
// window can be opened (the reason goes to standard error with how to run headless).
int runWindow(platform::GamePort& game, const WindowOptions& options,
              std::function<void(std::string_view)> log);

class EventPump;

// The window's own handling of SDL events (the overlay's keys first, then the pointer, key
// and lifecycle calls to the game), without a window or a clock: for tests that play
// through the front end's event path. Mouse positions are read as in an 800x480 window.
class EventFeed {
public:
    explicit EventFeed(platform::GamePort& game, harness::DevOverlay* dev = nullptr);
    ~EventFeed();
    // False once the event closed the window.
    bool handle(const SDL_Event& e);

private:
    std::unique_ptr<EventPump> pump_;
    harness::DevOverlay* dev_;
};

// The GamePort name of a key: "back" for Escape and the Android back key, "f1" ... "f12",
// "enter", "space", "left" ..., letters and digits as themselves; empty for keys the
// game has no name for (modifiers).
std::string keyName(SDL_Keycode key);

// A window position (screen pixels of a window of that size) in stage coordinates.
platform::Point toStage(float x, float y, int windowWidth, int windowHeight);

}  // namespace escape::app
