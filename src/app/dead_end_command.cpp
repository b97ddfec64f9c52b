/*
 * Runs the random-state check from the command line and turns its report into files, printed lines
 * and an exit code. The art folder comes first, since without one there is nothing to check and
 * the code is 2; otherwise it is 1 when a dead end was found and 0 when none was.
 */
#include "app/dead_end_command.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/asset_paths.h"
#include "harness/dead_end_check.h"

namespace escape::app {

int runDeadEndCheck(const Options& options) {
    std::string assetError;
    const std::string assets = chooseAssetFolder(options.assets, assetError);
    if (assets.empty()) {
        std::fprintf(stderr, "house-escape: %s\n", assetError.c_str());
        return 2;
    }
    // /dev/shm is held in memory, which spares the disk the store's writes. The process id in the
    // name keeps runs at the same time apart.
    auto scratch = std::filesystem::is_directory("/dev/shm")
                       ? std::filesystem::path("/dev/shm")
                       : std::filesystem::temp_directory_path();
    std::string store =
        (scratch / ("house-escape-dead-ends-" + std::to_string(::getpid()) + ".db")).string();
    harness::DeadEndCheck check(assets, store);
    auto start = std::chrono::steady_clock::now();
    harness::DeadEndReport report = check.run(options.seed, options.checkDeadEnds);
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (const harness::StateRun& d : report.deadEnds) {
        std::string path = "dead-end-" + std::to_string(d.seed) + ".txt";
        std::ofstream(path) << d.script;
        std::printf("seed %llu: %s\n  replay: house-escape --headless --ads none --script %s\n",
                    static_cast<unsigned long long>(d.seed), d.failure.c_str(), path.c_str());
    }
    std::string spread = "steps left:";
    // The index is the number of steps left: counts of 4 and 9 print as "0:4 1:9".
    for (std::size_t k = 0; k < report.stepsLeft.size(); ++k)
        spread += " " + std::to_string(k) + ":" + std::to_string(report.stepsLeft[k]);
    std::printf("%s\n", spread.c_str());
    // The last seed is first + tried - 1: 10 states from seed 5 end at 14.
    std::printf(
        "dead-end check: %d states tried (seeds %llu to %llu), %zu could not be finished, %.1f s "
        "(%.0f a minute)\n",
        report.tried, static_cast<unsigned long long>(options.seed),
        static_cast<unsigned long long>(options.seed + static_cast<std::uint64_t>(report.tried) -
                                        1),
        report.deadEnds.size(), seconds, seconds > 0 ? report.tried * 60.0 / seconds : 0.0);
    return report.deadEnds.empty() ? 0 : 1;
}

}  // namespace escape::app
