/*
 * Keeps log lines in memory, copying each to a file and to standard error when those are on, and
 * picks the folder for user data.
 */
#include "platform/log.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>

namespace escape::platform {

DebugLog::~DebugLog() {
    if (file_) std::fclose(file_);
}

bool DebugLog::openFile(const std::string& path) {
    if (file_) std::fclose(file_);
    // Append mode keeps earlier contents. If opening fails, file_ is null and write skips the
    // file.
    file_ = std::fopen(path.c_str(), "a");
    return file_ != nullptr;
}

void DebugLog::write(std::string_view line) {
    lines_.emplace_back(line);
    if (file_) {
        std::fwrite(line.data(), 1, line.size(), file_);
        std::fputc('\n', file_);
        // Flushed per line so that a crash does not lose lines already written.
        std::fflush(file_);
    }
    if (echo_) std::cerr << line << '\n';
}

bool DebugLog::contains(std::string_view text) const {
    for (const auto& l : lines_) {
        if (l.find(text) != std::string::npos) return true;
    }
    return false;
}

std::string userDataFolder() {
    namespace fs = std::filesystem;
    fs::path base;
    // A variable set to an empty string counts as unset.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = fs::path(home) / ".local" / "share";
    } else {
        base = fs::temp_directory_path();
    }
    fs::path dir = base / "house-escape";
    std::error_code ec;
    // The error code overload reports failure without throwing; the path is returned either way.
    fs::create_directories(dir, ec);
    return dir.string();
}

}  // namespace escape::platform
