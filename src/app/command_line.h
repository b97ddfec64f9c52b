// The command line of house-escape.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace escape::app {

struct Options {
    bool headless = false;
    std::string script;      // --script FILE (headless)
    std::string store;       // --store PATH; empty: the per-user data folder
    std::string ads = "house";  // --ads house|none
    bool networkUp = true;   // --network up|down (headless)
    bool reducedMotion = false;  // --reduced-motion: less motion for this run, whatever was kept
    int textSize = 0;        // --text-size 100|125|150: the text size for this run in percent; 0: as kept
    bool speak = false;      // --speak: the spoken lines read aloud by the speech service
    bool touch = false;      // --touch: play by touch (tap-then-tap, larger targets, the reveal)
    int width = 800;         // --size WxH (window)
    int height = 480;
    std::string assets;      // --assets DIR; empty: the one found from the executable (app/asset_paths.h)
    bool help = false;
    std::optional<std::uint64_t> monkeySeed;  // --monkey SEED EVENTS: the random player
    int monkeyEvents = 0;
    int checkDeadEnds = 0;   // --check-dead-ends N: states to try; 0 when not asked
    std::uint64_t seed = 1;  // --seed S: the first state's seed
    std::string record;      // --record FILE: the play in the window written as a script
    bool dev = false;        // --dev: the makers' overlay (F1) and the runner's give/set/goto
    std::string language;    // --lang CODE; empty: the player's last choice, else the system's
};

// Parses argv; on a mistake returns nothing and puts the message in `error`.
std::optional<Options> parseCommandLine(int argc, char** argv, std::string& error);
std::string usageText();

// --lang CODE names a language the art folder offers; false with the message otherwise.
bool languageOffered(const Options& options, const std::string& assets, std::string& error);

}  // namespace escape::app
