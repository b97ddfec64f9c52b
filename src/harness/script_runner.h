// The headless script language: one command per line, `#` starts a comment.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>

#include "harness/game_harness.h"

namespace escape::harness {

// The most presses one `click PATH N` makes: more than any lock or puzzle needs, few enough
// that a mistyped count cannot keep the game busy for hours.
inline constexpr int kMostClicks = 1000;
// The most game time one script may wait in all (`wait` lines added up): four hours of
// play, some twenty times the longest script of the project's own, and about a second of
// running; a slip of a few zeros fails at its line instead of keeping the runner busy.
inline constexpr long long kMostScriptWaitMs = 4LL * 60 * 60 * 1000;
// The largest script file read, far beyond any real one.
inline constexpr std::uintmax_t kMostScriptBytes = 16u << 20;

struct ScriptResult {
    bool ok = true;
    std::string message;  // "FILE:LINE: what was expected, what was found"
    int linesRun = 0;
};

// Told after each command line that held: its number in the file and its text.
using LineHeld = std::function<void(int lineNo, const std::string& line)>;

// Runs the script text against a booted harness; stops at the first line that fails.
ScriptResult runScript(GameHarness& harness, const std::string& text, const std::string& fileName,
                       const LineHeld& afterLine = {});
ScriptResult runScriptFile(GameHarness& harness, const std::string& path);
// Reads the script at `path` into `text`; false with the reason ("... is a directory") when
// it is not a readable regular file of at most kMostScriptBytes.
bool readScriptFile(const std::string& path, std::string& text, std::string& error);

}  // namespace escape::harness
