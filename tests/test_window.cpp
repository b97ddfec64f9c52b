// The window on SDL's offscreen driver: it follows the game's frame ticks on real time,
// draws a frame only when the picture changed, and its last frame is what the game shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <SDL_image.h>

#include "app/window.h"
#include "platform/stage.h"

namespace escape::app {
namespace {

// A game whose only picture is a red square that moves right once every five frames.
class SteppingSquare : public platform::GamePort {
  public:
    void pointerMove(float, float) override {}
    void pointerDown(float, float) override {}
    void pointerUp(float, float) override {}
    void lifecycle(platform::Lifecycle) override {}
    void key(const std::string&) override {}
    void quit() override {}
    void advance(std::int64_t us) override {
        nowUs_ += us;
        while (nowUs_ >= frameUs(frames_ + 1)) ++frames_;
    }
    std::uint64_t framesRun() const override { return frames_; }
    std::int64_t usUntilNextFrame() const override { return frameUs(frames_ + 1) - nowUs_; }
    void collect(platform::DrawList& out) const override {
        platform::DrawCommand square;
        square.kind = platform::ShapeKind::Rect;
        square.box = {squareX(), 100, 40, 40};
        square.hasFill = true;
        square.fill = {255, 0, 0, 255};
        out.commands.push_back(square);
    }
    bool handCursor() const override { return false; }
    bool pointerVisible() const override { return true; }
    bool finished() const override { return false; }

    float squareX() const { return 100.0f + 50.0f * static_cast<float>(frames_ / 5); }

  private:
    static std::int64_t frameUs(std::uint64_t k) {
        return static_cast<std::int64_t>(k) * 1'000'000 / platform::Stage::kFrameRate;
    }
    std::int64_t nowUs_ = 0;
    std::uint64_t frames_ = 0;
};

TEST(Window, DrawsOnlyChangedFramesAndEndsOnTheGamesPicture) {
    std::string shot = (std::filesystem::temp_directory_path() / "house-escape-window-test.png").string();
    std::filesystem::remove(shot);
    SteppingSquare game;
    WindowStats stats;
    WindowOptions options;
    options.exitAfterFrames = 12;  // 0.4 s: the square moves twice
    options.screenshotAtExit = shot;
    options.screenshotOnKey.clear();
    options.stats = &stats;
    ASSERT_EQ(runWindow(game, options, {}), 0) << "no window on the offscreen driver";

    EXPECT_GE(stats.framesRun, 12u) << "a slow step may run two frame ticks at once";
    // One picture per position of the square, an exposure or two and the forced last
    // frame for the screenshot; never one per frame tick.
    EXPECT_GE(stats.framesDrawn, 3u);
    EXPECT_LE(stats.framesDrawn, 6u) << "the window drew frames that showed nothing new";

    SDL_Surface* image = IMG_Load(shot.c_str());
    ASSERT_NE(image, nullptr) << "no screenshot at exit: " << IMG_GetError();
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(image, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(image);
    ASSERT_NE(rgba, nullptr);
    auto redAt = [&](int x, int y) {
        const auto* p = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
        return p[0] > 200 && p[1] < 50 && p[2] < 50;
    };
    int x = static_cast<int>(game.squareX());
    EXPECT_TRUE(redAt(x + 20, 120)) << "the last frame does not show the square where the game has it";
    EXPECT_FALSE(redAt(120, 120)) << "the first position of the square is still drawn";
    SDL_FreeSurface(rgba);
    std::filesystem::remove(shot);
}

// The reveal key is held between its press and its release, and a finger on the screen
// switches the game to play by touch.
class KeyRecorder : public SteppingSquare {
  public:
    void key(const std::string& name) override { heard += "down " + name + ";"; }
    void keyUp(const std::string& name) override { heard += "up " + name + ";"; }
    void touchSeen() override { touched = true; }
    std::string heard;
    bool touched = false;
};

TEST(Window, TellsTheGameOfAKeyLetGoAndOfAFingerOnTheScreen) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_h;
    SDL_PushEvent(&e);
    e.type = SDL_KEYUP;
    SDL_PushEvent(&e);
    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.x = 0.5f;
    f.tfinger.y = 0.5f;
    SDL_PushEvent(&f);
    KeyRecorder game;
    WindowOptions options;
    options.exitAfterFrames = 3;
    options.screenshotOnKey.clear();
    ASSERT_EQ(runWindow(game, options, {}), 0);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    EXPECT_EQ(game.heard, "down h;up h;");
    EXPECT_TRUE(game.touched);
}

}  // namespace
}  // namespace escape::app
