/*
 * Plays a script of one-line commands against a game harness and reports the first line that does
 * not hold. A script file is checked and read whole, then taken line by line: each line loses its
 * comment, is trimmed and cut into words, and its first word picks the harness call to make. The
 * total of waited time is carried from line to line by reference. A failure comes back as false
 * with its reason in an error string, to which the file name and line number are added.
 */
#include "harness/script_runner.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace escape::harness {

namespace {

// A `#` counts only at the start of the line or after a blank, so one inside a word stays: `press
// a#b # go` keeps `press a#b `.
std::string stripComment(const std::string& line) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) return line.substr(0, i);
    }
    return line;
}

// Dropping `\r` too lets a script with Windows line ends read the same, since the file is opened
// in binary mode.
std::string trim(const std::string& s) {
    auto a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    auto b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// Accepts 0 to 100000000 and leaves `out` alone on failure. The end check turns away `12ms`; a
// number too large for long comes back from strtol as the greatest long, which the range check
// refuses.
bool toInt(const std::string& s, int& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    if (*end != '\0' || v < 0 || v > 100000000) return false;
    out = static_cast<int>(v);
    return true;
}

// Runs one command; false with `error` set when the line does not hold.
bool runLine(GameHarness& h, const std::vector<std::string>& w, const std::string& restOfLine, long long& waitedMs,
             std::string& error) {
    const std::string& cmd = w[0];
    // `n` counts the words after the command, hence the + 1. Some callers replace the error set
    // here with a fuller one.
    auto need = [&](std::size_t n, const char* form) {
        if (w.size() == n + 1) return true;
        error = cmd + " takes " + form;
        return false;
    };
    int n = 0;
    if (cmd == "wait") {
        if (!need(1, "MS") || !toInt(w[1], n)) {
            error = "wait takes a number of milliseconds";
            return false;
        }
        // Checked before the harness waits, so a refused line moves no game time. With 14000000 ms
        // already waited, `wait 400000` just reaches the limit and passes, while `wait 400001`
        // fails.
        if (waitedMs + n > kMostScriptWaitMs) {
            error = "wait " + std::to_string(n) + " would bring the script's waits to " + std::to_string(waitedMs + n) +
                    " ms, more than the " + std::to_string(kMostScriptWaitMs) + " ms (4 hours of game time) a script may wait";
            return false;
        }
        waitedMs += n;
        h.wait(n);
        return true;
    }
    if (cmd == "idle") return need(0, "nothing") && h.idle(error);
    if (cmd == "press") return need(1, "PATH") && h.press(w[1], error);
    if (cmd == "release") return need(1, "PATH") && h.release(w[1], error);
    if (cmd == "click") {
        if (w.size() == 3) {
            if (!toInt(w[2], n) || n < 1 || n > kMostClicks) {
                error = "click takes PATH [N] with N a count from 1 to " + std::to_string(kMostClicks);
                return false;
            }
            return h.click(w[1], n, error);
        }
        return need(1, "PATH [N]") && h.click(w[1], 1, error);
    }
    if (cmd == "move") return need(1, "PATH") && h.move(w[1], error);
    if (cmd == "drag") {
        if (!need(2, "ITEM PATH") || !toInt(w[1], n)) {
            error = "drag takes an item id and a PATH";
            return false;
        }
        return h.drag(n, w[2], error);
    }
    if (cmd == "expect") {
        if (w.size() < 3) {
            error = "expect takes NAME VALUE";
            return false;
        }
        // The value is the rest of the line, so texts with spaces can be expected.
        std::string expected = trim(restOfLine.substr(restOfLine.find(w[1]) + w[1].size()));
        auto found = h.value(w[1], error);
        if (!found) return false;
        if (valuesMatch(expected, *found)) return true;
        error = "expected " + w[1] + " to be " + expected + ", found " + *found;
        return false;
    }
    if (cmd == "expect-log") {
        // The line is trimmed and begins with the command, so the search hits at 0 and the rest
        // keeps its inner spaces, which the split words would have lost.
        std::string text = trim(restOfLine.substr(restOfLine.find(cmd) + cmd.size()));
        if (h.log().contains(text)) return true;
        error = "expected a log line containing \"" + text + "\", found none";
        return false;
    }
    if (cmd == "expect-said") {
        std::string text = trim(restOfLine.substr(restOfLine.find(cmd) + cmd.size()));
        if (text.empty()) {
            error = "expect-said takes TEXT";
            return false;
        }
        return h.expectSaid(text, error);
    }
    if (cmd == "expect-sound") {
        if (w.size() < 2) {
            error = "expect-sound takes NAME [NAME ...]";
            return false;
        }
        return h.expectSound({w.begin() + 1, w.end()}, error);
    }
    // The comma yields true after the call, so such a line fails only for a wrong number of words.
    if (cmd == "background") return need(0, "nothing") && (h.background(), true);
    if (cmd == "foreground") return need(0, "nothing") && (h.foreground(), true);
    if (cmd == "offline") return need(0, "nothing") && h.offline(error);
    if (cmd == "online") return need(0, "nothing") && h.online(error);
    if (cmd == "key") return need(1, "NAME") && (h.key(w[1]), true);
    if (cmd == "quit") return need(0, "nothing") && (h.quit(), true);
    if (cmd == "restart") return need(0, "nothing") && h.restart(error);
    if (cmd == "service") return need(1, "EVENT") && h.service(w[1], error);
    if (cmd == "screenshot") return need(1, "FILE") && h.screenshot(w[1], error);
    if (cmd == "dump") {
        if (!need(0, "nothing")) return false;
        for (const std::string& fact : h.dev().dump()) h.print("dump: " + fact);
        return true;
    }
    if (cmd == "give" || cmd == "set" || cmd == "goto") {
        if (!h.devCommandsAllowed()) {
            error = cmd + " is a maker's command: play the script with --dev to use it";
            return false;
        }
        // The whole line is handed on, not the words, so the maker's commands do their own
        // parsing.
        return h.dev().run(restOfLine, error);
    }
    error = "unknown command \"" + cmd + "\"";
    return false;
}

}  // namespace

// The wait total starts at zero on each call, so the limit holds per script. A script with no
// commands succeeds with no lines run.
ScriptResult runScript(GameHarness& harness, const std::string& text, const std::string& fileName,
                       const LineHeld& afterLine) {
    ScriptResult result;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    long long waitedMs = 0;
    while (std::getline(in, raw)) {
        // Blank and comment lines are counted too, so that the number in a message is the line's
        // place in the file.
        ++lineNo;
        std::string line = trim(stripComment(raw));
        if (line.empty()) continue;
        std::vector<std::string> words;
        std::istringstream ws(line);
        for (std::string w; ws >> w;) words.push_back(w);
        std::string error;
        // Counted before the line runs, so the failing line is included.
        ++result.linesRun;
        if (!runLine(harness, words, line, waitedMs, error)) {
            result.ok = false;
            result.message = fileName + ":" + std::to_string(lineNo) + ": " + error;
            return result;
        }
        // An empty std::function throws when called, hence the test. The text passed on is already
        // trimmed and without its comment.
        if (afterLine) afterLine(lineNo, line);
    }
    return result;
}

bool readScriptFile(const std::string& path, std::string& text, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    // With an error code the status call does not throw. A path that cannot be examined, say for
    // lack of permission, also counts as not existing here, so the code tells that case from a
    // file that is simply absent.
    if (!fs::exists(status)) {
        error = ec && ec != std::errc::no_such_file_or_directory ? path + ": cannot be read: " + ec.message()
                                                                 : path + ": no such script file";
        return false;
    }
    if (fs::is_directory(status)) {
        error = path + ": is a directory, not a script file";
        return false;
    }
    // Keeps out pipes and devices, where opening could block or reading might never end.
    if (!fs::is_regular_file(status)) {
        error = path + ": is not a regular file, so not a script";
        return false;
    }
    const std::uintmax_t size = fs::file_size(path, ec);
    // The size means nothing when the call failed, so `ec` is tested first and the open below gets
    // to report the trouble.
    if (!ec && size > kMostScriptBytes) {
        error = path + ": is " + std::to_string(size) + " bytes; a script may hold at most " +
                std::to_string(kMostScriptBytes) + " bytes";
        return false;
    }
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        error = path + ": cannot be read: " + std::strerror(errno);
        return false;
    }
    std::stringstream buf;
    buf << f.rdbuf();
    if (f.bad()) {
        error = path + ": cannot be read";
        return false;
    }
    // `text` changes only on success. An empty file gives an empty string here, so it counts as a
    // script without commands.
    text = buf.str();
    return true;
}

ScriptResult runScriptFile(GameHarness& harness, const std::string& path) {
    std::string text, error;
    if (!readScriptFile(path, text, error)) return {false, error, 0};
    return runScript(harness, text, path);
}

}  // namespace escape::harness
