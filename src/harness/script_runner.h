// The headless script language: one command per line, `#` starts a comment.
#pragma once

#include <iosfwd>
#include <string>

#include "harness/game_harness.h"

namespace escape::harness {

struct ScriptResult {
    bool ok = true;
    std::string message;  // "FILE:LINE: what was expected, what was found"
    int linesRun = 0;
};

// Runs the script text against a booted harness; stops at the first line that fails.
ScriptResult runScript(GameHarness& harness, const std::string& text, const std::string& fileName);
ScriptResult runScriptFile(GameHarness& harness, const std::string& path);

}  // namespace escape::harness
