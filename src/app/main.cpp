#include <SDL.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "app/asset_paths.h"
#include "app/command_line.h"
#include "app/dead_end_command.h"
#include "app/headless.h"
#include "app/monkey_command.h"
#include "app/window.h"
#include "harness/dev_overlay.h"
#include "harness/play_recorder.h"
#include "platform/log.h"
#include "platform/network.h"
#include "shell/game.h"

namespace {

// The device as a desktop window sees it. The game has no sound of its own yet, so
// there is nothing to stop.
class DesktopDevice : public escape::shell::Device {
public:
    void keepAwake(bool on) override {
        if (on) {
            SDL_DisableScreenSaver();
        } else {
            SDL_EnableScreenSaver();
        }
    }
    void stopAllSound() override {}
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

int runWindowed(const escape::app::Options& options) {
    escape::platform::DebugLog log;
    std::string data = escape::platform::userDataFolder();
    if (!log.openFile(data + "/house-escape.log")) {
        std::fprintf(stderr, "house-escape: cannot write the log in %s; going on without it\n", data.c_str());
    }
    std::string error;
    escape::shell::GameConfig config;
    config.assets = escape::app::chooseAssetFolder(options.assets, error);
    if (config.assets.empty()) {
        std::fprintf(stderr, "house-escape: %s\n", error.c_str());
        return 2;
    }
    log.write("art library: " + config.assets);
    config.storePath = options.store.empty() ? data + "/tavrenkeep.db" : options.store;
    config.adsEnabled = options.ads != "none";
    config.touch = options.touch;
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
        if (!recording) {
            std::fprintf(stderr, "house-escape: cannot write the recording %s\n", options.record.c_str());
            return 2;
        }
    }
    DesktopAddressOpener opener(log);
    config.opener = &opener;
    DesktopDevice device;
    // The machine's own interfaces, looked at again every two seconds of play.
    escape::platform::LinuxNetworkInfo network;
    auto game = escape::shell::Game::create(config, log, device, &network, error);
    if (!game) {
        std::fprintf(stderr, "house-escape: %s\n", error.c_str());
        return 2;
    }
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
