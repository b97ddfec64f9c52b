/*
 * Reads the argument list once, left to right, into an Options value, then checks the combinations
 * that need the whole list. The first mistake ends the parse with a message and no Options, so a
 * caller never gets a half-filled one. Numbers and fixed words are checked here, while paths are
 * taken as they stand. Whether a language is really there is a second step, because it needs the
 * art folder: languageOffered has to run after that folder is chosen and before the game starts.
 */
#include "app/command_line.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/text_catalogue.h"
#include "shell/access_settings.h"

namespace escape::app {

// The adjacent literals join into one string, so a line ends where its own \n stands. Defaults and
// limits named here, such as 800x480 and seed 1, are copies of those in Options and the parser and
// have to be changed together with them. The language codes are a copy too: languageOffered goes
// by the art folder, not by this list.
std::string usageText() {
    return "usage: house-escape [--size WxH] [--store PATH] [--assets DIR] [--ads house|none] [--touch]\n"
           "                    [--lang CODE] [--speak] [--reduced-motion] [--text-size 100|125|150]\n"
           "       house-escape --headless --script FILE [--store PATH] [--ads house|none]\n"
           "                    [--network up|down] [--touch] [--lang CODE] [--reduced-motion] [--speak]\n"
           "                    [--text-size 100|125|150]\n"
           "       house-escape --monkey SEED EVENTS [--ads house|none] [--network up|down]\n"
           "       house-escape --check-dead-ends N [--seed S] [--assets DIR]\n"
           "  window and headless also take --dev; the window also --record FILE\n"
           "\n"
           "  --headless        play FILE against the game without a window, on a virtual clock\n"
           "  --script FILE     the script to play (see tests/scripts for examples)\n"
           "  --store PATH      the saved-game database (default: the per-user data folder)\n"
           "  --ads house|none  the built-in house-ad service, or no ad and rating services\n"
           "  --network up|down starting state of the simulated network (headless only)\n"
           "  --size WxH        window size in pixels (default 800x480)\n"
           "  --assets DIR      the art library folder\n"
           "  --lang CODE       the language: en, de, fr, es (default: the one chosen on the title,\n"
           "                    else the system's)\n"
           "  --reduced-motion  less motion for this run: the snow stands still, animations are short\n"
           "  --text-size 100|125|150  the captions, hints and answers at that size in percent for\n"
           "                    this run, whatever size was chosen on the title\n"
           "  --touch           play by touch: tap an item, then tap where it goes; hold H or the\n"
           "                    eye to outline what still reacts\n"
           "  --monkey SEED EVENTS  play EVENTS random events from SEED headless, checking the game\n"
           "                    after each; on a fault write the run as a script and exit 1\n"
           "  --check-dead-ends N  make N random states along the whole house (seeds S .. S+N-1,\n"
           "                    S = 1 by default), print how many had each number of steps left,\n"
           "                    and report, with its cause, each from which a step can no longer be done\n"
           "  --speak           read aloud what happens and what the keyboard focus is on, through\n"
           "                    the system's speech service (nothing where there is none);\n"
           "                    headless, print each line as it is said: said: TEXT\n"
           "  --record FILE     write the play in the window to FILE as a script that replays it\n"
           "  --dev             makers' tools: the F1 overlay in the window; give, set, goto in scripts\n";
}

// Options starts with its defaults, so a flag left out keeps its default and a flag given twice
// keeps the last value: --size 800x480 --size 1024x768 gives 1024 by 768.
std::optional<Options> parseCommandLine(int argc, char** argv, std::string& error) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        // Takes the next argument and moves i onto it, so that the loop's own ++i then steps past
        // it. When the flag stands last there is nothing to take: the error is set and null comes
        // back, on which the branch has to return. What the argument looks like is not checked
        // here, so a word with leading dashes is taken as a value as well.
        auto value = [&](std::string_view flag) -> const char* {
            if (i + 1 >= argc) {
                error = std::string(flag) + " needs a value";
                return nullptr;
            }
            return argv[++i];
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--touch") {
            o.touch = true;
        } else if (a == "--reduced-motion") {
            o.reducedMotion = true;
        } else if (a == "--speak") {
            o.speak = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--script") {
            const char* v = value(a);
            if (!v) return std::nullopt;
            o.script = v;
        } else if (a == "--store") {
            const char* v = value(a);
            if (!v) return std::nullopt;
            o.store = v;
        } else if (a == "--assets") {
            const char* v = value(a);
            if (!v) return std::nullopt;
            o.assets = v;
        } else if (a == "--ads") {
            const char* v = value(a);
            if (!v) return std::nullopt;
            o.ads = v;
            if (o.ads != "house" && o.ads != "none") {
                error = "--ads takes house or none, not \"" + o.ads + "\"";
                return std::nullopt;
            }
        } else if (a == "--network") {
            const char* v = value(a);
            if (!v) return std::nullopt;
            std::string_view n = v;
            if (n != "up" && n != "down") {
                error = "--network takes up or down, not \"" + std::string(n) + "\"";
                return std::nullopt;
            }
            o.networkUp = n == "up";
        } else if (a == "--monkey") {
            // This flag takes two values, so it checks for both before moving i. For "house-escape
            // --monkey 7 500" argc is 4 and i is 1: 1 + 2 is below 4 and the flag is accepted,
            // while without the 500 argc is 3 and it is refused.
            if (i + 2 >= argc) {
                error = "--monkey needs a SEED and a number of EVENTS";
                return std::nullopt;
            }
            char* seedEnd = nullptr;
            char* eventsEnd = nullptr;
            const char* seed = argv[++i];
            const char* events = argv[++i];
            // An overflow shows in errno alone, as the returned limit is also a valid number. A
            // successful conversion does not set errno back to 0, so one reset before the two
            // calls catches an overflow in either.
            errno = 0;
            const unsigned long long s = std::strtoull(seed, &seedEnd, 10);
            const long long n = std::strtoll(events, &eventsEnd, 10);
            // strtoull accepts a minus sign and wraps the number round, so -1 would become
            // 18446744073709551615; asking for a digit in front refuses that, and an empty seed
            // too. An empty or negative EVENTS falls to n < 1. The upper limit keeps n within an
            // int for the cast below.
            if (errno != 0 || *seed < '0' || *seed > '9' || *seedEnd != '\0' || *eventsEnd != '\0' || n < 1 ||
                n > 100000000) {
                error = "--monkey takes a SEED (a whole number) and EVENTS (1 to 100000000)";
                return std::nullopt;
            }
            o.monkeySeed = s;
            o.monkeyEvents = static_cast<int>(n);
        } else if (a == "--check-dead-ends" || a == "--seed") {
            const char* v = value(a);
            if (!v) return std::nullopt;
            char* end = nullptr;
            errno = 0;
            unsigned long long n = std::strtoull(v, &end, 10);
            bool states = a == "--check-dead-ends";
            // The lower and upper limits hold for the count of states alone, since that goes into
            // an int. A seed may be 0 or use all 64 bits. An empty value needs its own test,
            // because strtoull then returns 0 with end at the terminating zero, which looks like a
            // complete number.
            if (*v == '\0' || *v == '-' || *end != '\0' || errno == ERANGE || (states && (n < 1 || n > 10000000))) {
                error = std::string(a) + (states ? " takes a count from 1 to 10000000" : " takes a whole number") +
                        ", not \"" + v + "\"";
                return std::nullopt;
            }
            if (states) {
                o.checkDeadEnds = static_cast<int>(n);
            } else {
                o.seed = n;
            }
        } else if (a == "--lang") {
            const char* v = value(a);
            if (!v) return std::nullopt;
            // Accepts a code that languageCodeOf gives back unchanged, so what is stored is
            // already in the form that languageOffered compares with the folder's list.
            if (platform::languageCodeOf(v) != v) {
                error = std::string("--lang takes a language code such as de, not \"") + v + "\"";
                return std::nullopt;
            }
            o.language = v;
        } else if (a == "--text-size") {
            const char* v = value(a);
            if (!v) return std::nullopt;
            char* end = nullptr;
            errno = 0;
            const long n = std::strtol(v, &end, 10);
            // The sizes on offer are kept by the access settings, not listed here; the message and
            // the usage text name them by hand and have to follow a change there. A value such as
            // "125%" is refused because end stops at the percent sign.
            if (*v < '0' || *v > '9' || *end != '\0' || errno == ERANGE || !shell::textSizeOffered(static_cast<int>(n))) {
                error = std::string("--text-size takes 100, 125 or 150 (percent), not \"") + v + "\"";
                return std::nullopt;
            }
            o.textSize = static_cast<int>(n);
        } else if (a == "--record") {
            const char* v = value(a);
            if (!v) return std::nullopt;
            o.record = v;
        } else if (a == "--dev") {
            o.dev = true;
        } else if (a == "--size") {
            const char* v = value(a);
            if (!v) return std::nullopt;
            int w = 0, h = 0;
            // Both numbers have to be read, with the width from 80 to 8192 and the height from 48
            // to 8192, before either is stored.
            if (std::sscanf(v, "%dx%d", &w, &h) != 2 || w < 80 || h < 48 || w > 8192 || h > 8192) {
                error = "--size takes WIDTHxHEIGHT, for example 1280x768";
                return std::nullopt;
            }
            o.width = w;
            o.height = h;
        } else {
            error = "unknown option \"" + std::string(a) + "\"";
            return std::nullopt;
        }
    }
    // Combinations are checked after the loop so that the order of the flags does not matter.
    // monkeySeed is tested for being present, not for its value, so seed 0 counts as given.
    if (o.monkeySeed && (o.headless || !o.script.empty())) {
        error = "--monkey plays on its own: leave out --headless and --script";
        return std::nullopt;
    }
    if (!o.record.empty() && (o.headless || o.monkeySeed)) {
        error = "--record writes down a play in the window: leave out --headless and --monkey";
        return std::nullopt;
    }
    // Help is exempt, so "--headless --help" still gets the usage text instead of this error.
    if (o.headless && o.script.empty() && !o.help) {
        error = "--headless needs --script FILE";
        return std::nullopt;
    }
    return o;
}

bool languageOffered(const Options& options, const std::string& assets, std::string& error) {
    // No language asked for is fine whatever the folder holds, so the folder is not searched.
    if (options.language.empty()) return true;
    std::vector<std::string> offered = platform::languagesIn(assets);
    if (std::find(offered.begin(), offered.end(), options.language) != offered.end()) return true;
    error = "--lang " + options.language + ": this game speaks";
    // Builds a message such as "--lang it: this game speaks en de", in the order of the list.
    for (const std::string& code : offered) error += " " + code;
    return false;
}

}  // namespace escape::app
