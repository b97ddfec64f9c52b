// The headless runner as a player's tool: the shipped scripts hold, a failing line is
// reported with its file and line, and a broken art library stops the program cleanly.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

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

// One folder per test process, since suites of several checkouts may run at the same time
// and each store is locked while its game runs;
// removed when the process ends.
struct ScratchFolder {
    fs::path dir = fs::temp_directory_path() / ("house-escape-runner-tests-" + std::to_string(getpid()));
    ~ScratchFolder() {
        std::error_code ignored;
        fs::permissions(dir / "bad-script", fs::perms::owner_all, ignored);
        fs::remove_all(dir, ignored);
    }
};

fs::path scratch(const std::string& name) {
    static const ScratchFolder folder;
    fs::create_directories(folder.dir);
    return folder.dir / name;
}

// Every script, in every language the game speaks: scripts name clips and read texts in
// English, whatever the player reads.
TEST(HeadlessRunner, ShippedScriptsHoldInEveryLanguage) {
    int played = 0;
    for (const char* language : {"en", "de", "fr", "es"}) {
        for (const auto& entry : fs::directory_iterator(fs::path(ESCAPE_TEST_DIR) / "scripts")) {
            if (entry.path().extension() != ".txt") continue;
            fs::path store = scratch(entry.path().stem().string() + "-" + language + ".db");
            fs::remove(store);
            ProcessRun r = runGame("--headless --lang " + std::string(language) + " --script " +
                                   entry.path().string() + " --store " + store.string());
            EXPECT_EQ(r.status, 0) << language << ": " << entry.path() << "\n" << r.output;
            ++played;
        }
    }
    EXPECT_GT(played, 4);
}

// --reduced-motion: every script holds with less motion, which the run shows on the title
// and does not keep: the next start without it is as the player left the setting; the
// same for --text-size.
TEST(HeadlessRunner, ShippedScriptsHoldWithLessMotionAndSettingsAskedForTheRunOnly) {
    for (const auto& entry : fs::directory_iterator(fs::path(ESCAPE_TEST_DIR) / "scripts")) {
        if (entry.path().extension() != ".txt") continue;
        fs::path store = scratch(entry.path().stem().string() + "-less-motion.db");
        fs::remove(store);
        ProcessRun r = runGame("--headless --reduced-motion --script " + entry.path().string() + " --store " +
                               store.string());
        EXPECT_EQ(r.status, 0) << entry.path() << "\n" << r.output;
    }
    const fs::path store = scratch("less-motion-asked.db");
    fs::remove(store);
    struct Run {
        const char* flag;
        const char* toggle;
        const char* label;
    };
    for (const Run& run : {Run{"--reduced-motion ", "motion", "Less motion"}, Run{"", "motion", "Motion: full"},
                           Run{"--text-size 150 ", "textSize", "Text size: 150%"},
                           Run{"", "textSize", "Text size: 100%"}}) {
        const fs::path script = scratch("less-motion-title.txt");
        std::ofstream(script) << "wait 6000\nidle\nexpect accessCtl." << run.toggle << ".label.text " << run.label
                              << "\n";
        ProcessRun r = runGame(std::string("--headless ") + run.flag + "--script " + script.string() + " --store " +
                               store.string());
        EXPECT_EQ(r.status, 0) << run.flag << r.output;
    }
}

TEST(HeadlessRunner, ALanguageTheGameDoesNotSpeakIsRefusedNamingThoseItDoes) {
    ProcessRun r = runGame("--headless --lang it --script " + (fs::path(ESCAPE_TEST_DIR) / "scripts" / "walkthrough.txt").string());
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.output.find("--lang it: this game speaks en de es fr"), std::string::npos) << r.output;
    r = runGame("--headless --lang German --script x");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.output.find("--lang takes a language code such as de, not \"German\""), std::string::npos) << r.output;
}

TEST(HeadlessRunner, TheWalkthroughHoldsPlayedByTouch) {
    fs::path store = scratch("walkthrough-touch.db");
    fs::remove(store);
    fs::path script = fs::path(ESCAPE_TEST_DIR) / "scripts" / "walkthrough.txt";
    ProcessRun r = runGame("--headless --touch --script " + script.string() + " --store " + store.string());
    EXPECT_EQ(r.status, 0) << r.output;
}

TEST(HeadlessRunner, TheMonkeyPrintsItsSeedAndASummary) {
    ProcessRun r = runGame("--monkey 3 200");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("monkey seed 3, 200 events"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("monkey seed 3: 200 events"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("every invariant held"), std::string::npos) << r.output;
}

// --speak without a window prints each line as the player hears it, in order, in the
// language in use; without it nothing of the kind is printed.
TEST(HeadlessRunner, SpeakPrintsEachSpokenLineAsItIsSaid) {
    fs::path script = scratch("said.txt");
    std::ofstream(script) << "wait 5000\nidle\nclick play_btn\nclick next_btns\nidle\nkey Right\nidle\n";
    struct Case {
        const char* flags;
        std::vector<std::string> said;  // in the order heard
    } cases[] = {
        {"--speak --lang en", {"said: Entrance hall", "said: Living room"}},
        {"--speak --lang de", {"said: Eingangshalle", "said: Wohnzimmer"}},
        {"--lang en", {}},
    };
    for (const Case& c : cases) {
        fs::path store = scratch("said.db");
        fs::remove(store);
        ProcessRun r = runGame(std::string("--headless ") + c.flags + " --script " + script.string() + " --store " +
                               store.string());
        EXPECT_EQ(r.status, 0) << c.flags << "\n" << r.output;
        std::size_t at = 0;
        for (const std::string& line : c.said) {
            at = r.output.find(line, at);
            EXPECT_NE(at, std::string::npos) << c.flags << ": \"" << line << "\" missing or out of order\n" << r.output;
        }
        if (c.said.empty()) {
            EXPECT_EQ(r.output.find("said:"), std::string::npos) << c.flags << "\n" << r.output;
        }
    }
}

TEST(HeadlessRunner, AFailingLineIsReportedWithFileLineExpectedAndFound) {
    fs::path script = scratch("failing.txt");
    std::ofstream(script) << "# comment\nwait 10\nexpect root.frame 3\n";
    ProcessRun r = runGame("--headless --script " + script.string() + " --store " + scratch("failing.db").string());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find(script.string() + ":3: expected root.frame to be 3, found 1"), std::string::npos)
        << r.output;
}

// Scripts that cannot be played, and commands that must not be run as written: each is
// refused with a message naming what is wrong, and a script that cannot be read is refused
// before the game opens its store.
TEST(HeadlessRunner, BadScriptsAndCommandsAreRefusedWithAClearMessage) {
    enum class Form { Text, Directory, Missing, Unreadable };
    struct Case {
        const char* what;
        Form form;
        const char* text;  // the script, for Form::Text and Form::Unreadable
        int status;
        const char* says;
    };
    const Case cases[] = {
        {"a directory", Form::Directory, "", 2, "is a directory, not a script file"},
        {"a missing file", Form::Missing, "", 2, "no such script file"},
        {"an unreadable file", Form::Unreadable, "wait 1\n", 2, "cannot be read"},
        {"a click count above the limit", Form::Text, "wait 5000\nidle\nclick rateBtn 1001\n", 1,
         ":3: click takes PATH [N] with N a count from 1 to 1000"},
        {"a click count far above the limit", Form::Text, "click rateBtn 100000000\n", 1, "from 1 to 1000"},
        {"a click count of 0", Form::Text, "click rateBtn 0\n", 1, "from 1 to 1000"},
        {"a click count that is no number", Form::Text, "click rateBtn many\n", 1, "from 1 to 1000"},
        {"an unknown command", Form::Text, "jump play_btn\n", 1, ":1: unknown command \"jump\""},
        {"a wait without a time", Form::Text, "wait\n", 1, "wait takes a number of milliseconds"},
        {"waits that add up past the bound", Form::Text, "wait 10000000\nwait 10000000\n", 1,
         ":2: wait 10000000 would bring the script's waits to 20000000 ms, more than the 14400000 ms"},
        // The paper (item 7) lies in the hall until it is taken.
        {"a drag of an item not in the bag", Form::Text,
         "wait 5000\nidle\nclick play_btn\nclick next_btns\ndrag 7 dor1.dor\n", 1,
         ":5: item 7 is not in the bag"},
        {"a click on the icon of an item not in the bag", Form::Text,
         "wait 5000\nidle\nclick play_btn\nclick next_btns\nclick pannals.content.md7\n", 1,
         ":5: item 7 is not in the bag"},
        {"a screenshot that cannot be written", Form::Text, "screenshot /dev/full\n", 1,
         ":1: screenshot: could not write /dev/full (No space left on device)"},
    };
    for (const Case& c : cases) {
        if (c.form == Form::Unreadable && geteuid() == 0) continue;  // root reads every file
        fs::path script = scratch("bad-script");
        fs::remove_all(script);
        if (c.form == Form::Directory) fs::create_directories(script);
        if (c.form == Form::Text || c.form == Form::Unreadable) std::ofstream(script) << c.text;
        if (c.form == Form::Unreadable) fs::permissions(script, fs::perms::none);
        fs::path store = scratch("bad-script.db");
        fs::remove(store);
        ProcessRun r = runGame("--headless --script " + script.string() + " --store " + store.string());
        EXPECT_EQ(r.status, c.status) << c.what << "\n" << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.what << "\n" << r.output;
        if (c.status == 2) {
            EXPECT_FALSE(fs::exists(store)) << c.what << ": the store was opened";
        }
    }
    // The limit itself is a count a script may ask for.
    fs::path script = scratch("most-clicks.txt");
    std::ofstream(script) << "wait 5000\nidle\nclick rateBtn 1000\n";
    ProcessRun r = runGame("--headless --ads none --script " + script.string() + " --store " +
                           scratch("most-clicks.db").string());
    EXPECT_EQ(r.status, 0) << r.output;
}

TEST(HeadlessRunner, ABrokenArtLibraryStopsWithAMessageNamingTheFault) {
    // Each damage is done to a copy of the shipped library.
    struct Case {
        const char* what;
        void (*damage)(const fs::path& dir);
        std::vector<std::string> says;
    };
    // Takes the first child of `symbol` in `file` that draws `picture` out of the art.
    static auto removePicture = [](const fs::path& file, const std::string& symbol, const std::string& picture) {
        std::ifstream in(file);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        auto doc = nlohmann::json::parse(text);
        for (auto& s : doc["symbols"]) {
            if (s["name"] != symbol) continue;
            auto& children = s["children"];
            for (auto it = children.begin(); it != children.end(); ++it) {
                if (it->value("symbol", "") == picture) {
                    children.erase(it);
                    break;
                }
            }
        }
        std::ofstream(file, std::ios::trunc) << doc.dump();
    };
    const Case cases[] = {
        {"a child naming a symbol the library lacks",
         [](const fs::path& dir) {
             std::ofstream(dir / "zz_broken.json")
                 << R"({"symbols": [{"name": "Broken", "children": [{"name": "x", "symbol": "NoSuchSymbol"}]}]})";
         },
         {"NoSuchSymbol"}},
        {"a picture taken out of a clue", [](const fs::path& dir) { removePicture(dir / "clues.json", "ConeClue", "Pic10"); },
         {"\"ConeClue\"", "\"Pic10\""}},
        {"a picture taken out of the picture dial",
         [](const fs::path& dir) { removePicture(dir / "locks.json", "PictureDial", "Pic7"); },
         {"\"PictureDial\"", "\"Pic7\" on frame 7"}},
        {"no fonts folder", [](const fs::path& dir) { fs::remove_all(dir / "fonts"); }, {"fonts", "every text"}},
        {"the font missing", [](const fs::path& dir) { fs::remove(dir / "fonts" / "DejaVuSans.ttf"); },
         {"DejaVuSans.ttf", "every text"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::path dir = scratch("broken-art");
        fs::remove_all(dir);
        fs::copy(ESCAPE_ASSET_DIR, dir, fs::copy_options::recursive);
        c.damage(dir);
        fs::path script = scratch("noop.txt");
        std::ofstream(script) << "wait 1\n";
        ProcessRun r = runGame("--headless --assets " + dir.string() + " --script " + script.string() + " --store " +
                               scratch("broken.db").string());
        EXPECT_EQ(r.status, 2) << r.output;
        for (const std::string& text : c.says) EXPECT_NE(r.output.find(text), std::string::npos) << r.output;
    }
}

}  // namespace
