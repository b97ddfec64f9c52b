// The headless runner as a player's tool: the shipped scripts hold, a failing line is
// reported with its file and line, and a broken art library stops the program cleanly.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

struct ProcessRun {
    int status;
    std::string output;
};

ProcessRun runGame(const std::string& args) {
    std::string cmd = std::string(ESCAPE_GAME_EXE) + " " + args + " 2>&1";
    ProcessRun r{-1, {}};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 512> buf{};
    while (fgets(buf.data(), static_cast<int>(buf.size()), p)) r.output += buf.data();
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

fs::path scratch(const std::string& name) {
    fs::path dir = fs::temp_directory_path() / "house-escape-runner-tests";
    fs::create_directories(dir);
    return dir / name;
}

TEST(HeadlessRunner, ShippedScriptsHold) {
    int played = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(ESCAPE_TEST_DIR) / "scripts")) {
        if (entry.path().extension() != ".txt") continue;
        fs::path store = scratch(entry.path().stem().string() + ".db");
        fs::remove(store);
        ProcessRun r = runGame("--headless --script " + entry.path().string() + " --store " + store.string());
        EXPECT_EQ(r.status, 0) << entry.path() << "\n" << r.output;
        ++played;
    }
    EXPECT_GT(played, 0);
}

TEST(HeadlessRunner, TheMonkeyPrintsItsSeedAndASummary) {
    ProcessRun r = runGame("--monkey 3 200");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("monkey seed 3, 200 events"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("monkey seed 3: 200 events"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("every invariant held"), std::string::npos) << r.output;
}

TEST(HeadlessRunner, AFailingLineIsReportedWithFileLineExpectedAndFound) {
    fs::path script = scratch("failing.txt");
    std::ofstream(script) << "# comment\nwait 10\nexpect root.frame 3\n";
    ProcessRun r = runGame("--headless --script " + script.string() + " --store " + scratch("failing.db").string());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find(script.string() + ":3: expected root.frame to be 3, found 1"), std::string::npos)
        << r.output;
}

TEST(HeadlessRunner, ABrokenArtLibraryStopsWithAMessageNamingTheFault) {
    fs::path dir = scratch("broken-art");
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const auto& entry : fs::directory_iterator(ESCAPE_ASSET_DIR)) {
        if (entry.path().extension() == ".json") fs::copy_file(entry.path(), dir / entry.path().filename());
    }
    // A symbol whose child names a symbol the library does not have.
    std::ofstream(dir / "zz_broken.json")
        << R"({"symbols": [{"name": "Broken", "children": [{"name": "x", "symbol": "NoSuchSymbol"}]}]})";
    fs::path script = scratch("noop.txt");
    std::ofstream(script) << "wait 1\n";
    ProcessRun r = runGame("--headless --assets " + dir.string() + " --script " + script.string() + " --store " +
                    scratch("broken.db").string());
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.output.find("NoSuchSymbol"), std::string::npos) << r.output;
}

}  // namespace
