/*
 * Works out the two file paths; the log follows the store, so logPathFor is to be given the result
 * of storePathFor.
 */
#include "app/data_files.h"

#include <filesystem>

#include "platform/log.h"

namespace escape::app {

std::string storePathFor(const std::string& requested) {
    return requested.empty() ? platform::userDataFolder() + "/tavrenkeep.db" : requested;
}

std::string logPathFor(const std::string& storePath) {
    const std::filesystem::path folder = std::filesystem::path(storePath).parent_path();
    return (folder / "house-escape.log").string();
}

}  // namespace escape::app
