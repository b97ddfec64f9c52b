// The debug log: plain text lines the player never sees, kept in memory for tests and
// scripts and appended to a file in the per-user data folder.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace escape::platform {

class DebugLog {
public:
    DebugLog() = default;
    ~DebugLog();
    DebugLog(const DebugLog&) = delete;
    DebugLog& operator=(const DebugLog&) = delete;

    // Also appends every line to `path` (created if missing); false if it can't be opened.
    bool openFile(const std::string& path);
    // Copies lines to standard error as well.
    void setEcho(bool echo) { echo_ = echo; }
    bool echoes() const { return echo_; }
    void write(std::string_view line);
    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(std::string_view text) const;

private:
    std::vector<std::string> lines_;
    std::FILE* file_ = nullptr;
    bool echo_ = false;
};

// The per-user data folder for the saved game and the log, created if missing:
// $XDG_DATA_HOME/house-escape or ~/.local/share/house-escape.
std::string userDataFolder();

}  // namespace escape::platform
