/*
 * Plays one script from start to end and reports the outcome as an exit code. The options are
 * first turned into a game configuration, and the art folder, the language and the script are
 * checked before the harness is made. Then the harness boots, gets a screenshot callback and is
 * handed to the script runner. A failure before the script runs gives 2, a failed script 1.
 */
#include "app/headless.h"

#include <cstdio>
#include <memory>
#include <string_view>

#include "app/asset_paths.h"
#include "app/command_line.h"
#include "app/data_files.h"
#include "app/offscreen.h"
#include "harness/game_harness.h"
#include "harness/script_runner.h"
#include "platform/log.h"
#include "platform/speech.h"

namespace escape::app {

namespace {

// --speak without a window: each spoken line on standard output as it is said, so a
// person or a script can play by ear.
class PrintedSpeech : public platform::SpeechOutput {
public:
    // The view need not end in a zero, so its length is passed along. Without the flush, output
    // into a pipe would wait in the buffer and reach a listener late.
    void speak(std::string_view line, std::string_view, platform::LineKind) override {
        std::printf("said: %.*s\n", static_cast<int>(line.size()), line.data());
        std::fflush(stdout);
    }
};

}  // namespace

int runHeadless(const Options& options) {
    std::string error;
    shell::GameConfig config;
    config.assets = chooseAssetFolder(options.assets, error);
    if (config.assets.empty()) {
        std::fprintf(stderr, "house-escape: %s\n", error.c_str());
        return 2;
    }
    config.storePath = storePathFor(options.store);
    config.adsEnabled = options.ads != "none";
    config.networkUp = options.networkUp;
    config.touch = options.touch;
    config.lessMotionAsked = options.reducedMotion;
    config.textSizeAsked = options.textSize;
    // Declared before the harness because the configuration holds a bare pointer to it, so it has
    // to outlive the game.
    PrintedSpeech printed;
    if (options.speak) {
        config.speech = &printed;
        config.speakAsked = true;
    }
    if (!languageOffered(options, config.assets, error)) {
        std::fprintf(stderr, "house-escape: %s\n", error.c_str());
        return 2;
    }
    config.language = options.language;
    config.systemLanguages = shell::systemLanguagesFromEnvironment();

    // A script that cannot be read is refused before the game starts, so that its store
    // is not even opened.
    std::string script;
    if (!harness::readScriptFile(options.script, script, error)) {
        std::fprintf(stderr, "house-escape: %s\n", error.c_str());
        return 2;
    }
    harness::GameHarness harness(config);
    harness.allowDevCommands(options.dev);
    harness.log().write("art library: " + config.assets);
    if (!harness.boot(error)) {
        std::fprintf(stderr, "house-escape: %s\n", error.c_str());
        return 2;
    }
    // The canvas is made on the first screenshot only: most scripts never render.
    std::unique_ptr<OffscreenCanvas> canvas;
    std::string fontDir = config.assets;
    // The canvas and the harness are captured by reference, so both have to live until runScript
    // returns. Later screenshots reuse the canvas.
    harness.setScreenshot([&canvas, &harness, fontDir](const platform::DrawList& list, const std::string& path,
                                                       std::string& why) {
        if (!canvas) {
            auto log = [&harness](std::string_view line) { harness.log().write(line); };
            canvas = std::make_unique<OffscreenCanvas>(fontFilesIn(fontDir), 800, 480, log);
        }
        // A canvas that failed is kept, so later screenshots give its error again without another
        // attempt to make one.
        if (!canvas->ok()) {
            why = "screenshot: " + canvas->error();
            return false;
        }
        // Stands as the reason when render fails, since savePng is then not called.
        std::string reason = "the picture could not be drawn";
        if (!canvas->render(list) || !canvas->savePng(path, &reason)) {
            why = "screenshot: could not write " + path + " (" + reason + ")";
            return false;
        }
        return true;
    });
    harness::ScriptResult result = harness::runScript(harness, script, options.script);
    if (!result.ok) {
        std::fprintf(stderr, "%s\n", result.message.c_str());
        return 1;
    }
    std::printf("%s: %d lines held\n", options.script.c_str(), result.linesRun);
    return 0;
}

}  // namespace escape::app
