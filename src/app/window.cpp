#include "app/window.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <utility>

#include "app/shown_frame.h"
#include "platform/stage.h"

namespace escape::app {

namespace {

// A single real-time step never moves the game on by more than this, so a stall (a
// debugger, a dragged window) does not replay seconds of timers at once.
constexpr std::int64_t kMaxStepUs = 250'000;
constexpr int kHiddenPollMs = 50;  // event wait while minimised: nothing is drawn
// A wait for events never outlasts this, so a clock that jumps cannot stall the window.
constexpr int kLongestWaitMs = 100;

// Whole milliseconds to wait for events before the next frame tick, rounded up: a wait
// that ended just before the tick would wake the window twice for one frame.
int waitMsFor(std::int64_t usUntilNextFrame) {
    std::int64_t ms = (std::max<std::int64_t>(usUntilNextFrame, 0) + 999) / 1000;
    return static_cast<int>(std::min<std::int64_t>(ms, kLongestWaitMs));
}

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

bool screenshotAsked() {
    std::lock_guard lock(screenshotMutex);
    return !pendingScreenshot.empty();
}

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

}  // namespace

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
                        pictureLost_ = true;
                        activate();
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        activate();
                        break;
                    case SDL_WINDOWEVENT_EXPOSED:
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        pictureLost_ = true;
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
                game_.touchSeen();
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
                    // Shift+Tab walks the focus backwards; other keys ignore Shift.
                    if (name == "tab" && (e.key.keysym.mod & KMOD_SHIFT)) name = "shift+tab";
                    game_.key(name);
                    keyPressed = std::move(name);
                }
                break;
            case SDL_KEYUP:
                if (std::string name = keyName(e.key.keysym.sym); !name.empty()) game_.keyUp(name);
                break;
            default:
                break;
        }
        return true;
    }

    bool minimised() const { return minimised_; }
    // True once after the window's picture was damaged or resized: it must be drawn again.
    bool takePictureLost() { return std::exchange(pictureLost_, false); }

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
        int w = static_cast<int>(platform::Stage::kWidth), h = static_cast<int>(platform::Stage::kHeight);
        if (window_) SDL_GetWindowSize(window_, &w, &h);
        platform::Point p = toStage(static_cast<float>(x), static_cast<float>(y), w, h);
        (game_.*call)(p.x, p.y);
    }

    platform::GamePort& game_;
    SDL_Window* window_;
    bool active_ = true;  // the game starts in the foreground and is told only of changes
    bool minimised_ = false;
    bool pictureLost_ = false;
    bool fingerActive_ = false;
    SDL_FingerID finger_ = 0;  // the finger acting as the pointer while fingerActive_
};

namespace {

// The makers' overlay takes F1, and while it shows every key and all typed text; the
// pointer still plays the game beneath it. True when the overlay took the event.
bool overlayTakes(harness::DevOverlay& dev, const SDL_Event& e) {
    if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_F1) {
        dev.toggle();
        if (dev.shown()) SDL_StartTextInput();
        return true;
    }
    if (!dev.shown()) return false;
    if (e.type == SDL_TEXTINPUT) {
        dev.type(e.text.text);
        return true;
    }
    if (e.type != SDL_KEYDOWN) return false;
    switch (e.key.keysym.sym) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER: dev.enter(); break;
        case SDLK_BACKSPACE: dev.erase(); break;
        case SDLK_ESCAPE: dev.toggle(); break;
        default: break;
    }
    return true;
}

// One event through the overlay, then the pump; false once the window was closed.
bool route(EventPump& pump, harness::DevOverlay* dev, const SDL_Event& e, std::string& keyPressed) {
    if (dev && overlayTakes(*dev, e)) return true;
    return pump.handle(e, keyPressed);
}

}  // namespace

EventFeed::EventFeed(platform::GamePort& game, harness::DevOverlay* dev)
    : pump_(std::make_unique<EventPump>(game, nullptr)), dev_(dev) {}

EventFeed::~EventFeed() = default;

bool EventFeed::handle(const SDL_Event& e) {
    std::string keyPressed;
    return route(*pump_, dev_, e, keyPressed);
}

namespace {

// The name of the GL implementation behind `renderer`, empty when it is not a GL one.
std::string glRendererName(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name ||
        std::string_view(info.name).substr(0, 6) != "opengl" || !SDL_GL_GetCurrentContext())
        return {};
    constexpr unsigned kGlRenderer = 0x1F01;  // GL_RENDERER, without the GL headers
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    return name ? std::string(reinterpret_cast<const char*>(name)) : std::string();
}

// GL drawn by the processor: Mesa's llvmpipe, softpipe and swrast, as under Xvfb or on a
// machine without a graphics driver.
bool rasterisedOnTheCpu(std::string_view glName) {
    for (std::string_view soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (glName.find(soft) != std::string_view::npos) return true;
    return false;
}

// Whether the machine may have a graphics driver at all. Without one every GL is drawn
// by the processor, and merely starting it costs some 30 MB of compiled code and buffers
// and a thread per core, which stay until the program ends.
bool mayHaveGraphicsDriver() {
#ifdef __linux__
    std::error_code ec;
    for (const char* device : {"/dev/dri", "/dev/nvidiactl", "/dev/dxg"})
        if (std::filesystem::exists(device, ec)) return true;
    return false;
#else
    return true;
#endif
}

// The graphics card's renderer where there is one. Where GL would be drawn by the
// processor (no graphics driver, Xvfb, some remote sessions), SDL's own software
// renderer paints the same picture at a quarter of the cost, its window surface going
// straight to the display rather than through GL again. A renderer named in
// SDL_RENDER_DRIVER is taken as it is.
SDL_Renderer* createRenderer(SDL_Window* window, bool vsync,
                             const std::function<void(std::string_view)>& log) {
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    bool chosen = asked && *asked;
    SDL_Renderer* renderer = nullptr;
    if (chosen || mayHaveGraphicsDriver()) {
        std::uint32_t accelerated =
            static_cast<std::uint32_t>(SDL_RENDERER_ACCELERATED) |
            (vsync ? static_cast<std::uint32_t>(SDL_RENDERER_PRESENTVSYNC) : 0u);
        renderer = SDL_CreateRenderer(window, -1, accelerated);
        if (!renderer && log)
            log(std::string("no accelerated renderer (") + SDL_GetError() +
                "), drawing in software");
    } else if (log) {
        log("no graphics driver found, drawing in software");
    }
    if (renderer && !chosen) {
        if (std::string gl = glRendererName(renderer); rasterisedOnTheCpu(gl)) {
            if (log) log("GL is drawn by the processor (" + gl + "), drawing in software");
            SDL_DestroyRenderer(renderer);
            renderer = nullptr;
        }
    }
    if (!renderer) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer && log) {
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(renderer, &info);
        bool vsynced = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        log(std::string("renderer ") + (info.name ? info.name : "?") + (vsynced ? " with vsync" : ""));
    }
    return renderer;
}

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
    sdl.renderer = createRenderer(sdl.window, options.vsync, log);
    if (!sdl.renderer) return noWindow("no renderer for the window", log);

    sdl.arrow = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    sdl.hand = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
    Renderer renderer(sdl.renderer, options.fonts, log);
    platform::DrawList list;
    ShownFrame shown;
    EventPump pump(game, sdl.window);
    // A screen one touches directly plays by touch from the start; any finger on the
    // screen later switches it on too.
    for (int i = 0; i < SDL_GetNumTouchDevices(); ++i) {
        if (SDL_GetTouchDeviceType(SDL_GetTouchDevice(i)) == SDL_TOUCH_DEVICE_DIRECT) game.touchSeen();
    }

    bool hand = false, pointerShown = true;
    std::uint64_t frequency = SDL_GetPerformanceFrequency();
    std::uint64_t last = SDL_GetPerformanceCounter();
    std::uint64_t carry = 0;  // counter ticks not yet turned into whole microseconds
    const std::uint64_t firstFrame = game.framesRun();
    std::uint64_t framesSeen = firstFrame;
    std::uint64_t framesDrawn = 0;
    bool running = true;
    while (running && !game.finished()) {
        // Nothing changes between frame ticks unless an event comes: sleep until either.
        bool changed = false;  // an event may have changed what the game shows
        SDL_Event event;
        auto handle = [&] {
            std::string keyPressed;
            running = route(pump, options.devOverlay, event, keyPressed);
            changed = true;
            if (!options.screenshotOnKey.empty() && keyPressed == options.screenshotOnKey) {
                std::lock_guard lock(screenshotMutex);
                if (pendingScreenshot.empty()) pendingScreenshot = nextScreenshotName();
            }
        };
        int waitMs = pump.minimised() ? kHiddenPollMs : waitMsFor(game.usUntilNextFrame());
        if (waitMs > 0 && SDL_WaitEventTimeout(&event, waitMs) == 1) handle();
        while (running && SDL_PollEvent(&event)) handle();
        if (!running || game.finished()) break;
        if (pump.takePictureLost()) shown.forget();

        std::uint64_t now = SDL_GetPerformanceCounter();
        std::uint64_t ticks = now - last + carry;
        last = now;
        std::int64_t us = static_cast<std::int64_t>(ticks * 1'000'000 / frequency);
        carry = ticks - static_cast<std::uint64_t>(us) * frequency / 1'000'000;
        game.advance(std::min(us, kMaxStepUs));
        if (game.finished()) break;
        if (game.framesRun() != framesSeen) {
            framesSeen = game.framesRun();
            changed = true;
        }

        if (bool want = game.handCursor(); want != hand && sdl.arrow && sdl.hand) {
            hand = want;
            SDL_SetCursor(hand ? sdl.hand : sdl.arrow);
        }
        if (bool want = game.pointerVisible(); want != pointerShown) {
            pointerShown = want;
            SDL_ShowCursor(want ? SDL_ENABLE : SDL_DISABLE);
        }

        bool lastFrame = options.exitAfterFrames > 0 &&
                         framesSeen - firstFrame >= static_cast<std::uint64_t>(options.exitAfterFrames);
        bool shotAsked = screenshotAsked() || (lastFrame && !options.screenshotAtExit.empty());
        if (!pump.minimised() && (changed || shotAsked)) {
            list.clear();
            game.collect(list);
            if (options.devOverlay) options.devOverlay->collect(list);
            // A screenshot needs the picture in the back buffer, which presenting leaves
            // undefined: it is drawn again.
            if (shotAsked) shown.forget();
            if (shown.differs(list)) {
                renderer.draw(list);
                if (std::string path = takePendingScreenshot(); !path.empty()) {
                    if (renderer.savePng(path) && log) log("screenshot saved to " + path);
                }
                if (lastFrame && !options.screenshotAtExit.empty())
                    renderer.savePng(options.screenshotAtExit);
                SDL_RenderPresent(sdl.renderer);
                shown.remember(list);
                ++framesDrawn;
            }
        }
        if (lastFrame) break;
    }
    if (options.stats) *options.stats = {game.framesRun() - firstFrame, framesDrawn};
    return 0;
}

}  // namespace escape::app
