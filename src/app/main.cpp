#include <SDL.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "app/asset_paths.h"
#include "app/command_line.h"
#include "app/data_files.h"
#include "app/dead_end_command.h"
#include "app/headless.h"
#include "app/monkey_command.h"
#include "app/sdl_sound.h"
#include "app/speech_service.h"
#include "app/window.h"
#include "harness/dev_overlay.h"
#include "harness/play_recorder.h"
#include "platform/log.h"
#include "platform/network.h"
#include "shell/game.h"

namespace {

// The device as a desktop window sees it.
class DesktopDevice : public escape::shell::Device {
public:
    void keepAwake(bool on) override {
        if (on) {
            SDL_DisableScreenSaver();
        } else {
            SDL_EnableScreenSaver();
        }
    }
};

// Addresses go to the desktop's own handler for them (browser, marketplace app); SDL
// hands them over without a shell, so nothing in an address is ever run as a command.
class DesktopAddressOpener : public escape::platform::AddressOpener {
public:
    explicit DesktopAddressOpener(escape::platform::DebugLog& log) : log_(log) {}
    void openAddress(const std::string& address, const std::string&) override {
        if (SDL_OpenURL(address.c_str()) != 0) log_.write("open address failed: " + std::string(SDL_GetError()));
    }

private:
    escape::platform::DebugLog& log_;
};

// A windowed game that cannot start says why on standard error and, since a person who
// started it from the desktop's menu sees no terminal, in a message box as well. Without a
// display the box simply fails to show.
int refuseToStart(const std::string& why) {
    std::fprintf(stderr, "house-escape: %s\n", why.c_str());
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "House Escape cannot start", why.c_str(), nullptr);
    return 2;
}

int runWindowed(const escape::app::Options& options) {
    escape::shell::GameConfig config;
    config.storePath = escape::app::storePathFor(options.store);
    escape::platform::DebugLog log;
    const std::string logPath = escape::app::logPathFor(config.storePath);
    if (!log.openFile(logPath)) {
        std::fprintf(stderr, "house-escape: cannot write the log %s; going on without it\n", logPath.c_str());
    }
    std::string error;
    config.assets = escape::app::chooseAssetFolder(options.assets, error);
    if (config.assets.empty()) return refuseToStart(error);
    log.write("art library: " + config.assets);
    config.adsEnabled = options.ads != "none";
    config.touch = options.touch;
    config.backgroundSaves = true;
    if (!escape::app::languageOffered(options, config.assets, error)) {
        std::fprintf(stderr, "house-escape: %s\n", error.c_str());
        return 2;
    }
    config.language = options.language;
    config.systemLanguages = escape::shell::systemLanguagesFromEnvironment();
    // A recording that cannot be written is refused before the game takes the store.
    std::ofstream recording;
    if (!options.record.empty()) {
        recording.open(options.record, std::ios::trunc);
        if (!recording) return refuseToStart("cannot write the recording " + options.record);
    }
    DesktopAddressOpener opener(log);
    config.opener = &opener;
    DesktopDevice device;
    // Made before the game and gone after it: the game's sound plays through it.
    escape::app::SdlSound sound(config.assets, [&log](std::string_view line) { log.write(line); });
    config.sound = &sound;
    escape::app::SpeechService speech([&log](std::string_view line) { log.write(line); });
    config.speech = &speech;
    config.speakAsked = options.speak;
    config.lessMotionAsked = options.reducedMotion;
    config.textSizeAsked = options.textSize;
    // The machine's own interfaces, looked at again every two seconds of play.
    escape::platform::LinuxNetworkInfo network;
    auto game = escape::shell::Game::create(config, log, device, &network, error);
    if (!game) return refuseToStart(error);
    game->start();
    // --record: the recorder stands between the window and the game and writes the play.
    std::unique_ptr<escape::harness::PlayRecorder> recorder;
    if (recording.is_open()) {
        recorder = std::make_unique<escape::harness::PlayRecorder>(*game, recording);
        log.write("recording the play to " + options.record);
    }
    escape::platform::GamePort& port = recorder ? static_cast<escape::platform::GamePort&>(*recorder) : *game;
    std::unique_ptr<escape::harness::DevTools> devTools;
    std::unique_ptr<escape::harness::DevOverlay> overlay;
    if (options.dev) {
        devTools = std::make_unique<escape::harness::DevTools>(*game);
        overlay = std::make_unique<escape::harness::DevOverlay>(*devTools);
        if (recorder) overlay->onApplied([&recorder](const std::string& command) { recorder->applied(command); });
    }
    escape::app::WindowOptions window;
    window.devOverlay = overlay.get();
    window.width = options.width;
    window.height = options.height;
    window.fonts = escape::app::fontFilesIn(config.assets);
    return escape::app::runWindow(port, window, [&log](std::string_view line) { log.write(line); });
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto options = escape::app::parseCommandLine(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "house-escape: %s\n%s", error.c_str(), escape::app::usageText().c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(escape::app::usageText().c_str(), stdout);
        return 0;
    }
    if (options->monkeySeed) return escape::app::runMonkey(*options);
    if (options->checkDeadEnds > 0) return escape::app::runDeadEndCheck(*options);
    return options->headless ? escape::app::runHeadless(*options) : runWindowed(*options);
}
