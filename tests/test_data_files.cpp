// Where the desktop game writes its debug log: beside the saved game in use, so that a
// run on another store leaves the player's own data folder alone.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

#include "app/data_files.h"

namespace {

namespace fs = std::filesystem;

TEST(DataFiles, TheLogSitsInTheFolderOfTheStore) {
    struct Case {
        const char* store;
        const char* log;
    };
    const Case cases[] = {
        {"/tmp/bug/x.db", "/tmp/bug/house-escape.log"},
        {"/home/p/.local/share/house-escape/tavrenkeep.db", "/home/p/.local/share/house-escape/house-escape.log"},
        {"saves/run.db", "saves/house-escape.log"},
        {"run.db", "house-escape.log"},  // a bare name: the current folder, as the store itself
    };
    for (const Case& c : cases) {
        EXPECT_EQ(escape::app::logPathFor(c.store), c.log) << "store " << c.store;
    }
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The windowed game itself on SDL's offscreen driver, ended as a desktop ends it (SIGTERM,
// which SDL turns into a quit), with the per-user data folder pointed at a scratch folder.
class WindowedGameLog : public ::testing::Test {
protected:
    fs::path root = fs::temp_directory_path() / ("house-escape-log-tests-" + std::to_string(getpid()));

    void SetUp() override {
        fs::remove_all(root);
        fs::create_directories(root / "data");
        fs::create_directories(root / "bug");
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    // Starts the game (on the default store when `store` is empty), waits until `log`
    // names the art library and the renderer (the window is up, so SDL turns SIGTERM
    // into a quit), then ends it; the game's exit status, or -1 when it ended or went
    // on without writing those lines.
    int runUntilLogged(const std::string& store, const fs::path& log) {
        const std::string dataHome = (root / "data").string();
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
            ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
            std::vector<std::string> args = {ESCAPE_GAME_EXE, "--ads", "none"};
            if (!store.empty()) args.insert(args.end(), {"--store", store});
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        int status = 0;
        bool logged = false, ended = false;
        for (int i = 0; i < 400 && !logged && !ended; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            const std::string text = readFile(log);
            logged = text.find("art library: ") != std::string::npos && text.find("\nrenderer ") != std::string::npos;
            ended = ::waitpid(pid, &status, WNOHANG) == pid;
        }
        if (!ended) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, &status, 0);
        }
        if (!logged) return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
};

TEST_F(WindowedGameLog, AnotherStoreLogsBesideItAndNotInTheDataFolder) {
    const fs::path beside = root / "bug" / "house-escape.log";
    ASSERT_EQ(runUntilLogged((root / "bug" / "x.db").string(), beside), 0)
        << "no log at " << beside << "; in the data folder: " << readFile(root / "data/house-escape/house-escape.log");
    EXPECT_TRUE(fs::exists(root / "bug" / "x.db"));
    EXPECT_FALSE(fs::exists(root / "data" / "house-escape" / "house-escape.log"));
}

TEST_F(WindowedGameLog, TheDefaultStoreLogsInTheDataFolder) {
    const fs::path folder = root / "data" / "house-escape";
    ASSERT_EQ(runUntilLogged("", folder / "house-escape.log"), 0);
    EXPECT_TRUE(fs::exists(folder / "tavrenkeep.db"));
}

}  // namespace
