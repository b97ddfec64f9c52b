/*
 * Settles which folder the art is read from. A folder asked for is taken as given; otherwise the
 * running executable's path is read once, and the folder derived from it has to contain the marker
 * document. The outcome of that search, good or bad, is kept for the life of the process, and a
 * failed search shows as an empty folder plus a message.
 */
#include "app/asset_paths.h"

#include <system_error>

namespace escape::app {

namespace fs = std::filesystem;

namespace {

// Every art library has the root timeline's document; a folder without it is not one.
constexpr const char* kMarkerDocument = "screens.json";

bool holdsArt(const fs::path& folder) {
    std::error_code ec;
    return fs::is_regular_file(folder / kMarkerDocument, ec);
}

// Both paths are resolved first, so a symlink or a ".." still matches. An error counts as
// different, which keeps the source tree out.
bool sameFolder(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    fs::path ca = fs::weakly_canonical(a, ec);
    if (ec) return false;
    fs::path cb = fs::weakly_canonical(b, ec);
    if (ec) return false;
    return ca == cb;
}

}  // namespace

// Works on the text alone: /usr/bin/house-escape gives /usr/bin/../share/house-escape, then
// /usr/share/house-escape.
fs::path installedAssetFolder(const fs::path& executable) {
    return (executable.parent_path() / ".." / "share" / "house-escape").lexically_normal();
}

std::string findAssetFolder(const fs::path& executable, const fs::path& buildDir, const fs::path& sourceAssets,
                            std::string& error) {
    fs::path installed = installedAssetFolder(executable);
    if (holdsArt(installed)) return installed.string();
    if (!buildDir.empty() && sameFolder(executable.parent_path(), buildDir) && holdsArt(sourceAssets)) {
        return sourceAssets.string();
    }
    error = "no art library found for " + executable.string() + " (looked in " + installed.string() +
            "); name its folder with --assets DIR";
    return {};
}

std::string defaultAssetFolder(std::string& error) {
    struct Found {
        std::string folder, error;
    };
    static const Found found = [] {
        Found f;
        std::error_code ec;
        fs::path self = fs::read_symlink("/proc/self/exe", ec);
        if (ec) {
            f.error = "cannot tell where the game is installed (/proc/self/exe: " + ec.message() +
                      "); name the art folder with --assets DIR";
            return f;
        }
        f.folder = findAssetFolder(self, ESCAPE_BUILD_DIR, ESCAPE_SOURCE_ASSET_DIR, f.error);
        return f;
    }();
    // Written on success too, which clears any message the caller's string still held.
    error = found.error;
    return found.folder;
}

std::string chooseAssetFolder(const std::string& requested, std::string& error) {
    return requested.empty() ? defaultAssetFolder(error) : requested;
}

}  // namespace escape::app
