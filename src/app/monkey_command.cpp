/*
 * Plays a seeded random run against a store that starts out absent, and turns a broken run into a
 * script on disk. The store is either a temporary file, cleared away after the run, or the
 * caller's path, which must not exist yet. The harness lives only for the run; its result outlives
 * it and decides the output and the exit code.
 */
#include "app/monkey_command.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include <unistd.h>

#include "app/asset_paths.h"
#include "harness/game_harness.h"
#include "harness/monkey.h"

namespace escape::app {

int runMonkey(const Options& options) {
    namespace fs = std::filesystem;
    // The caller must have checked that monkeySeed is set: dereferencing an empty optional is
    // undefined.
    const std::uint64_t seed = *options.monkeySeed;
    const std::string name = "house-escape-monkey-" + std::to_string(seed);
    std::error_code ec;
    // The run starts from an empty store, as its trace's replay does.
    const bool ownStore = options.store.empty();
    // The process id keeps two runs of one seed (say, two checkouts' suites) off each
    // other's store, which the game locks while it runs.
    const std::string ownName = name + "-" + std::to_string(::getpid()) + ".db";
    const std::string store = ownStore ? (fs::temp_directory_path(ec) / ownName).string() : options.store;
    if (ownStore) {
        // Process ids are reused, so a file of this name may be left from an earlier run.
        fs::remove(store, ec);
    } else if (fs::exists(store, ec)) {
        std::fprintf(stderr, "house-escape: --monkey needs a store that does not exist yet, %s does\n",
                     store.c_str());
        return 2;
    }

    shell::GameConfig config;
    std::string assetError;
    config.assets = chooseAssetFolder(options.assets, assetError);
    if (config.assets.empty()) {
        std::fprintf(stderr, "house-escape: %s\n", assetError.c_str());
        return 2;
    }
    config.storePath = store;
    config.adsEnabled = options.ads != "none";
    config.networkUp = options.networkUp;
    std::printf("monkey seed %llu, %d events\n", static_cast<unsigned long long>(seed), options.monkeyEvents);
    // Flushed now so that the seed is already out if the run crashes while stdout is buffered.
    std::fflush(stdout);

    // Declared outside the block to survive the harness, which is destroyed at the closing brace,
    // before the store's files are removed.
    harness::MonkeyResult result;
    {
        harness::GameHarness harness(config);
        std::string error;
        if (!harness.boot(error)) {
            std::fprintf(stderr, "house-escape: %s\n", error.c_str());
            return 2;
        }
        result = harness::Monkey(harness, seed).run(options.monkeyEvents);
    }
    if (ownStore) {
        for (const char* suffix : {"", "-wal", "-shm", "-journal", ".lock"}) fs::remove(store + suffix, ec);
    }

    std::printf("%s\n", result.summary().c_str());
    if (!result.broken) return 0;
    const std::string tracePath = (fs::temp_directory_path(ec) / (name + ".txt")).string();
    std::ofstream out(tracePath);
    out << result.trace;
    // Closing flushes the buffer, so the test below also catches a write that fails only then, as
    // on a full disk.
    out.close();
    if (!out) {
        std::fprintf(stderr, "house-escape: could not write the trace to %s\n", tracePath.c_str());
        return 1;
    }
    std::printf("trace: %s\nreplay: house-escape --headless --script %s --store NEW.db%s%s\n", tracePath.c_str(),
                tracePath.c_str(), config.adsEnabled ? "" : " --ads none", config.networkUp ? "" : " --network down");
    return 1;
}

}  // namespace escape::app
