#include "app/window.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <utility>

#include "platform/stage.h"

namespace escape::app {

namespace {

// A single real-time step never moves the game on by more than this, so a stall (a
// debugger, a dragged window) does not replay seconds of timers at once.
constexpr std::int64_t kMaxStepUs = 250'000;
constexpr std::uint32_t kFrameMsWithoutVsync = 16;
constexpr std::uint32_t kFrameMsFloorWithVsync = 5;
constexpr std::uint32_t kHiddenPollMs = 50;  // event wait while minimised: nothing is drawn

// SDL also reports every touch as a made-up mouse event with this id; the finger events
// already carry it, so those are dropped.
bool madeUpFromTouch(Uint32 mouseId) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wold-style-cast"  // inside SDL's macro
    return mouseId == SDL_TOUCH_MOUSEID;
#pragma GCC diagnostic pop
}

std::mutex screenshotMutex;
std::string pendingScreenshot;  // guarded by screenshotMutex; empty: none asked for

std::string takePendingScreenshot() {
    std::lock_guard lock(screenshotMutex);
    return std::exchange(pendingScreenshot, {});
}

// house-escape-<n>.png in the current folder, never overwriting an earlier one.
std::string nextScreenshotName() {
    for (int n = 1;; ++n) {
        std::string name = "house-escape-" + std::to_string(n) + ".png";
        std::error_code ec;
        if (!std::filesystem::exists(name, ec)) return name;
    }
}

struct SdlResources {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Cursor* arrow = nullptr;
    SDL_Cursor* hand = nullptr;
    bool ttf = false;
    ~SdlResources() {
        if (hand) SDL_FreeCursor(hand);
        if (arrow) SDL_FreeCursor(arrow);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        if (ttf) TTF_Quit();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

// Turns SDL's events into GamePort calls and remembers what it has already told the game.
class EventPump {
  public:
    EventPump(platform::GamePort& game, SDL_Window* window) : game_(game), window_(window) {}

    // False once the player closed the window.
    bool handle(const SDL_Event& e, std::string& keyPressed) {
        switch (e.type) {
            case SDL_QUIT:
                game_.quit();
                return false;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_MINIMIZED:
                        minimised_ = true;
                        deactivate();
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        deactivate();
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                    case SDL_WINDOWEVENT_SHOWN:
                        minimised_ = false;
                        activate();
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        activate();
                        break;
                    default:
                        break;
                }
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                deactivate();
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                activate();
                break;
            case SDL_MOUSEMOTION:
                if (madeUpFromTouch(e.motion.which)) break;
                mouse(&platform::GamePort::pointerMove, e.motion.x, e.motion.y);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (madeUpFromTouch(e.button.which) || e.button.button != SDL_BUTTON_LEFT) break;
                mouse(&platform::GamePort::pointerMove, e.button.x, e.button.y);
                mouse(e.type == SDL_MOUSEBUTTONDOWN ? &platform::GamePort::pointerDown
                                                    : &platform::GamePort::pointerUp,
                      e.button.x, e.button.y);
                break;
            case SDL_FINGERDOWN:
                // One finger is the pointer; others touching meanwhile are ignored.
                if (fingerActive_) break;
                fingerActive_ = true;
                finger_ = e.tfinger.fingerId;
                game_.pointerMove(e.tfinger.x * platform::Stage::kWidth,
                                  e.tfinger.y * platform::Stage::kHeight);
                game_.pointerDown(e.tfinger.x * platform::Stage::kWidth,
                                  e.tfinger.y * platform::Stage::kHeight);
                break;
            case SDL_FINGERMOTION:
                if (!fingerActive_ || e.tfinger.fingerId != finger_) break;
                game_.pointerMove(e.tfinger.x * platform::Stage::kWidth,
                                  e.tfinger.y * platform::Stage::kHeight);
                break;
            case SDL_FINGERUP:
                if (!fingerActive_ || e.tfinger.fingerId != finger_) break;
                fingerActive_ = false;
                game_.pointerMove(e.tfinger.x * platform::Stage::kWidth,
                                  e.tfinger.y * platform::Stage::kHeight);
                game_.pointerUp(e.tfinger.x * platform::Stage::kWidth,
                                e.tfinger.y * platform::Stage::kHeight);
                break;
            case SDL_KEYDOWN:
                if (e.key.repeat) break;
                if (std::string name = keyName(e.key.keysym.sym); !name.empty()) {
                    game_.key(name);
                    keyPressed = std::move(name);
                }
                break;
            default:
                break;
        }
        return true;
    }

    bool minimised() const { return minimised_; }

  private:
    void deactivate() {
        if (!active_) return;
        active_ = false;
        game_.lifecycle(platform::Lifecycle::Deactivated);
    }
    void activate() {
        if (active_) return;
        active_ = true;
        game_.lifecycle(platform::Lifecycle::Activated);
        game_.lifecycle(platform::Lifecycle::Resumed);
    }
    void mouse(void (platform::GamePort::*call)(float, float), Sint32 x, Sint32 y) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        platform::Point p = toStage(static_cast<float>(x), static_cast<float>(y), w, h);
        (game_.*call)(p.x, p.y);
    }

    platform::GamePort& game_;
    SDL_Window* window_;
    bool active_ = true;  // the game starts in the foreground and is told only of changes
    bool minimised_ = false;
    bool fingerActive_ = false;
    SDL_FingerID finger_ = 0;  // the finger acting as the pointer while fingerActive_
};

int noWindow(const char* what, const std::function<void(std::string_view)>& log) {
    std::string message = std::string("house-escape: ") + what + " (" + SDL_GetError() +
                          "). To run without a window: house-escape --headless --script FILE";
    std::fprintf(stderr, "%s\n", message.c_str());
    if (log) log(message);
    return 2;
}

}  // namespace

std::string keyName(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return "back";
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return "enter";
        case SDLK_SPACE:
            return "space";
        case SDLK_BACKSPACE:
            return "backspace";
        case SDLK_TAB:
            return "tab";
        case SDLK_LEFT:
            return "left";
        case SDLK_RIGHT:
            return "right";
        case SDLK_UP:
            return "up";
        case SDLK_DOWN:
            return "down";
        case SDLK_MENU:
        case SDLK_APPLICATION:
            return "menu";
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
        case SDLK_LCTRL:
        case SDLK_RCTRL:
        case SDLK_LALT:
        case SDLK_RALT:
        case SDLK_LGUI:
        case SDLK_RGUI:
        case SDLK_CAPSLOCK:
        case SDLK_NUMLOCKCLEAR:
        case SDLK_MODE:
        case SDLK_UNKNOWN:
            return {};
        default:
            break;
    }
    if (key >= SDLK_F1 && key <= SDLK_F12) return "f" + std::to_string(key - SDLK_F1 + 1);
    if ((key >= 'a' && key <= 'z') || (key >= '0' && key <= '9'))
        return std::string(1, static_cast<char>(key));
    // Anything else by SDL's own name, in the same lower-case, dashed form.
    std::string name = SDL_GetKeyName(key);
    for (char& c : name)
        c = c == ' ' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

platform::Point toStage(float x, float y, int windowWidth, int windowHeight) {
    if (windowWidth <= 0 || windowHeight <= 0) return {x, y};
    return {x * platform::Stage::kWidth / static_cast<float>(windowWidth),
            y * platform::Stage::kHeight / static_cast<float>(windowHeight)};
}

int runWindow(platform::GamePort& game, const WindowOptions& options,
              std::function<void(std::string_view)> log) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return noWindow("no display found", log);
    SdlResources sdl;
    // With no display SDL falls back to its offscreen or dummy driver: a window nobody
    // can see. Only a driver asked for by name (SDL_VIDEODRIVER, for tests) may be one.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* requested = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    bool invisible =
        driver && (std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy");
    if (invisible && !(requested && *requested)) {
        SDL_SetError("only the %s video driver is available", driver);
        return noWindow("no display found", log);
    }
    if (TTF_Init() != 0) return noWindow("the font library could not start", log);
    sdl.ttf = true;

    std::uint32_t flags =
        static_cast<std::uint32_t>(SDL_WINDOW_SHOWN) |
        (options.resizable ? static_cast<std::uint32_t>(SDL_WINDOW_RESIZABLE) : 0u);
    sdl.window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         std::max(options.width, 1), std::max(options.height, 1), flags);
    if (!sdl.window) return noWindow("no window could be opened", log);

    // Stretched text textures look better filtered.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    std::uint32_t accelerated =
        static_cast<std::uint32_t>(SDL_RENDERER_ACCELERATED) |
        (options.vsync ? static_cast<std::uint32_t>(SDL_RENDERER_PRESENTVSYNC) : 0u);
    sdl.renderer = SDL_CreateRenderer(sdl.window, -1, accelerated);
    if (!sdl.renderer) {
        if (log)
            log(std::string("no accelerated renderer (") + SDL_GetError() +
                "), drawing in software");
        sdl.renderer = SDL_CreateRenderer(sdl.window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!sdl.renderer) return noWindow("no renderer for the window", log);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(sdl.renderer, &info);
    bool vsynced = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    if (log)
        log(std::string("renderer ") + (info.name ? info.name : "?") +
            (vsynced ? " with vsync" : ""));

    sdl.arrow = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    sdl.hand = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
    Renderer renderer(sdl.renderer, options.fonts, log);
    platform::DrawList list;
    EventPump pump(game, sdl.window);

    bool hand = false, pointerShown = true;
    std::uint64_t frequency = SDL_GetPerformanceFrequency();
    std::uint64_t last = SDL_GetPerformanceCounter();
    std::uint64_t carry = 0;  // counter ticks not yet turned into whole microseconds
    int frames = 0;
    bool running = true;
    while (running && !game.finished()) {
        std::uint32_t frameStart = SDL_GetTicks();
        SDL_Event event;
        auto handle = [&] {
            std::string keyPressed;
            running = pump.handle(event, keyPressed);
            if (!options.screenshotOnKey.empty() && keyPressed == options.screenshotOnKey) {
                std::lock_guard lock(screenshotMutex);
                if (pendingScreenshot.empty()) pendingScreenshot = nextScreenshotName();
            }
        };
        if (pump.minimised() && SDL_WaitEventTimeout(&event, kHiddenPollMs) == 1) handle();
        while (running && SDL_PollEvent(&event)) handle();
        if (!running || game.finished()) break;

        std::uint64_t now = SDL_GetPerformanceCounter();
        std::uint64_t ticks = now - last + carry;
        last = now;
        std::int64_t us = static_cast<std::int64_t>(ticks * 1'000'000 / frequency);
        carry = ticks - static_cast<std::uint64_t>(us) * frequency / 1'000'000;
        game.advance(std::min(us, kMaxStepUs));
        if (game.finished()) break;

        if (bool want = game.handCursor(); want != hand && sdl.arrow && sdl.hand) {
            hand = want;
            SDL_SetCursor(hand ? sdl.hand : sdl.arrow);
        }
        if (bool want = game.pointerVisible(); want != pointerShown) {
            pointerShown = want;
            SDL_ShowCursor(want ? SDL_ENABLE : SDL_DISABLE);
        }

        if (!pump.minimised()) {
            list.clear();
            game.collect(list);
            renderer.draw(list);
            ++frames;
            bool last_frame = options.exitAfterFrames > 0 && frames >= options.exitAfterFrames;
            // The back buffer is only defined before presenting, so shots are taken here.
            if (std::string path = takePendingScreenshot(); !path.empty()) {
                if (renderer.savePng(path) && log) log("screenshot saved to " + path);
            }
            if (last_frame && !options.screenshotAtExit.empty())
                renderer.savePng(options.screenshotAtExit);
            SDL_RenderPresent(sdl.renderer);
            if (last_frame) break;
        }
        // Some drivers claim vsync and do not wait; never spin faster than the floor.
        std::uint32_t floorMs = vsynced ? kFrameMsFloorWithVsync : kFrameMsWithoutVsync;
        if (std::uint32_t spent = SDL_GetTicks() - frameStart; spent < floorMs)
            SDL_Delay(floorMs - spent);
    }
    return 0;
}

}  // namespace escape::app
