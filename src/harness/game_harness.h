// Drives a game the way a player does, on the virtual clock: the headless runner's script
// commands and the C++ scenario tests both go through here, so both exercise one path.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "harness/dev_tools.h"
#include "platform/log.h"
#include "platform/network.h"
#include "shell/device.h"
#include "shell/game.h"

namespace escape::harness {

// The game waits for the player: input unlocked, no tween running, no one-shot timer
// pending and no clip playing (what a script's `idle` waits for).
bool waitsForPlayer(shell::Game& game);

// Draws the current screen into a PNG; given by a front end that can render.
using ScreenshotFn = std::function<bool(const platform::DrawList&, const std::string& path, std::string& error)>;

class GameHarness {
public:
    static constexpr int kIdleLimitMs = 60000;

    explicit GameHarness(shell::GameConfig config);
    ~GameHarness();

    // Program start. False with the reason when the game cannot start.
    bool boot(std::string& error);
    // A game is running: the last boot succeeded.
    bool booted() const { return game_ != nullptr; }
    // Runs at every program start (boot and restart), before the game's first frame: a
    // test puts a double of its own in place of a part of the game there.
    void setBootHook(std::function<void(shell::Game&)> hook) { bootHook_ = std::move(hook); }
    shell::Game& game() { return *game_; }
    // The world record of the game running now (made anew by every boot).
    state::MyVar& record() { return game_->record(); }
    shell::Ads& ads() { return *game_->controller(); }
    platform::Stage& stage() { return game_->stage(); }
    platform::DebugLog& log() { return log_; }
    shell::RecordingDevice& device() { return device_; }

    void wait(int ms);
    // Runs until input is unlocked and nothing animates or waits; false after 60 s.
    bool idle(std::string& error);
    bool press(const std::string& path, std::string& error);
    bool release(const std::string& path, std::string& error);
    bool click(const std::string& path, int times, std::string& error);
    bool move(const std::string& path, std::string& error);
    bool drag(int item, const std::string& path, std::string& error);
    // The value of NAME as a script writes it, or nothing with the reason.
    std::optional<std::string> value(const std::string& name, std::string& error) const;
    void background();
    void foreground();
    bool offline(std::string& error);
    bool online(std::string& error);
    // A key pressed and let go; keyDown and keyUp hold one down in between (the reveal key).
    void key(const std::string& name);
    void keyDown(const std::string& name);
    void keyUp(const std::string& name);
    void quit();
    bool restart(std::string& error);
    bool service(const std::string& event, std::string& error);
    // Each sound event named was started since the previous call (`expect-sound`); the
    // sounds heard so far are forgotten either way.
    bool expectSound(const std::vector<std::string>& names, std::string& error);
    // A line containing `text` was spoken since the previous call (`expect-said`); the
    // lines spoken so far are forgotten either way.
    bool expectSaid(const std::string& text, std::string& error);
    bool screenshot(const std::string& path, std::string& error);
    void setScreenshot(ScreenshotFn fn) { screenshot_ = std::move(fn); }

    // The makers' inspector of the game running now (made anew by every boot).
    DevTools& dev() { return *dev_; }
    // The makers' commands that change the game (`give`, `set`, `goto`) run only when
    // allowed (--dev); a player's script cannot reach them.
    void allowDevCommands(bool on) { devCommands_ = on; }
    bool devCommandsAllowed() const { return devCommands_; }
    // Where `dump` prints; standard output unless a test takes it.
    void setOutput(std::function<void(const std::string&)> fn) { output_ = std::move(fn); }
    void print(const std::string& line);

private:
    bool pointAt(const std::string& path, platform::Point& at, std::string& error);
    // A bar icon out of the bar's window is brought in with the bar's arrows first.
    bool scrollIntoView(const std::string& path, std::string& error);

    shell::GameConfig config_;
    platform::DebugLog log_;
    shell::RecordingDevice device_;
    platform::ScriptedNetworkInfo network_;  // before game_: the game detaches from it when it goes
    std::unique_ptr<shell::Game> game_;
    ScreenshotFn screenshot_;
    std::unique_ptr<DevTools> dev_;
    bool devCommands_ = false;
    std::function<void(const std::string&)> output_;
    std::function<void(shell::Game&)> bootHook_;
};

// The value of NAME (as `expect` names it) in `game`, or nothing with the reason; what
// GameHarness::value() answers, for a front end that drives a game of its own.
std::optional<std::string> inspectValue(shell::Game& game, const std::string& name, std::string& error);

// The names of the sound events whose bits are set in `heard` (a bit per platform::Sound),
// in the table's order, with commas.
std::string soundNames(std::uint32_t heard);

// Does a found value match what the script expects? Numbers compare as numbers.
bool valuesMatch(const std::string& expected, const std::string& found);

}  // namespace escape::harness
