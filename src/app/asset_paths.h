// Where the game finds its art library (and with it the fonts and the walkthrough page)
// when the command line names no folder.
//
// An installed game keeps its art in PREFIX/share/house-escape beside PREFIX/games (or
// PREFIX/bin where the install was configured so), so the folder is found from the
// executable's own path and the game runs from any working folder. A binary still in the build tree it was built in uses the source tree's
// assets/, so that a developer's edits to the art show at once. Anywhere else there is
// no fallback: an installed or copied binary never reads the source tree, even when that
// tree happens to be still on the machine.
#pragma once

#include <filesystem>
#include <string>

namespace escape::app {

// PREFIX/share/house-escape for an executable at PREFIX/games/house-escape (or bin/).
std::filesystem::path installedAssetFolder(const std::filesystem::path& executable);

// The art folder for `executable`: the installed one when it holds the art, else
// `sourceAssets` when the executable sits directly in `buildDir`, else empty with the
// reason in `error`.
std::string findAssetFolder(const std::filesystem::path& executable, const std::filesystem::path& buildDir,
                            const std::filesystem::path& sourceAssets, std::string& error);

// findAssetFolder for this very program (/proc/self/exe and the folders it was built
// with), looked up once.
std::string defaultAssetFolder(std::string& error);

// `requested` (from --assets) when given, else defaultAssetFolder().
std::string chooseAssetFolder(const std::string& requested, std::string& error);

}  // namespace escape::app
