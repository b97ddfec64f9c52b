// The game killed at any moment of the walkthrough, then continued, has everything the
// player had done by then: every flag, count and item. A SIGKILL leaves exactly what the
// store's files hold at that moment (what the process wrote is the kernel's by then, and
// the log of a transaction cut off is ignored at the next open), so the files copied
// between two actions are the files a kill there would leave; each copy is continued by a
// new game of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "harness/game_harness.h"
#include "harness/script_runner.h"
#include "state/my_var.h"

namespace {

namespace fs = std::filesystem;
using escape::state::MyVar;

// The walkthrough's actions are spread over this many tests, which ctest runs side by side.
constexpr int kShards = 8;

bool isAction(const std::string& line) {
    for (const char* command : {"click ", "drag ", "press ", "release ", "key ", "move "}) {
        if (line.rfind(command, 0) == 0) return true;
    }
    return false;
}

// Where the player stands rather than what was done: a continued game may show another
// view or no close-up.
bool isWhereThePlayerStands(std::string_view field) {
    return field == "TopCount" || field == "HitClip" || field == "cframe" || field == "lastFrame";
}

// What the player has done, as the record and the bar hold it.
struct Progress {
    std::vector<int> fields;  // every saved field of the record but where the player stands
    std::vector<int> bar;     // the bar's order list

    static Progress now(escape::harness::GameHarness& h) {
        Progress p;
        for (const MyVar::Field& field : MyVar::fields()) {
            if (field.saved && !isWhereThePlayerStands(field.name)) p.fields.push_back(field.get(h.record()));
        }
        p.bar = h.ads().values().array;
        return p;
    }
    bool anything() const { return *this != initial(); }
    static Progress initial() {
        Progress p;
        for (const MyVar::Field& field : MyVar::fields()) {
            if (field.saved && !isWhereThePlayerStands(field.name)) p.fields.push_back(field.initial);
        }
        return p;
    }
    bool operator==(const Progress&) const = default;

    // What `killed` had and this continued game has not, named; empty when nothing is
    // lost. The continued game may hold more: the set-up of its first view follows the
    // game's own rules from the restored state (the assembled tool once its first part
    // is in), which a play on would have come to a little later.
    std::string lostFrom(const Progress& killed) const {
        const Progress start = initial();
        std::ostringstream out;
        std::size_t i = 0;
        for (const MyVar::Field& field : MyVar::fields()) {
            if (!field.saved || isWhereThePlayerStands(field.name)) continue;
            const bool derived = killed.fields[i] == start.fields[i];
            if (fields[i] != killed.fields[i] && !derived) {
                out << field.name << " is " << fields[i] << ", was " << killed.fields[i] << "; ";
            }
            ++i;
        }
        std::vector<int> kept;
        for (const int id : bar) {
            if (std::find(killed.bar.begin(), killed.bar.end(), id) != killed.bar.end()) kept.push_back(id);
        }
        if (kept != killed.bar) {
            out << "the bar is " << ::testing::PrintToString(bar) << ", was " << ::testing::PrintToString(killed.bar);
        }
        return out.str();
    }
};

struct KillPoint {
    int line;            // the walkthrough line of the next action: the kill comes before it
    std::string action;  // that line
    std::string store;   // the copy of the store's files at that moment
    Progress progress;
};

class KillAtEveryStep : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / "house-escape-tests" /
               ("kill-" + std::to_string(GetParam()) + "-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    static void copyIfThere(const fs::path& from, const fs::path& to) {
        std::error_code ec;
        if (fs::exists(from, ec)) fs::copy_file(from, to, fs::copy_options::overwrite_existing);
    }

    fs::path dir_;
};

TEST_P(KillAtEveryStep, ContinueAfterAKillHasEverythingDoneBeforeIt) {
    std::ifstream in(fs::path(ESCAPE_TEST_DIR) / "scripts" / "walkthrough.txt");
    ASSERT_TRUE(in) << "tests/scripts/walkthrough.txt";
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);

    escape::shell::GameConfig config;
    config.assets = ESCAPE_ASSET_DIR;
    config.storePath = (dir_ / "play.db").string();
    std::vector<KillPoint> points;
    std::shared_ptr<const escape::platform::ArtLibrary> art;
    {
        escape::harness::GameHarness h(config);
        std::string error;
        ASSERT_TRUE(h.boot(error)) << error;
        art = h.game().art();
        int actions = 0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (isAction(lines[i]) && actions++ % kShards == GetParam()) {
                KillPoint p{static_cast<int>(i + 1), lines[i], (dir_ / ("killed-" + std::to_string(i + 1) + ".db")).string(),
                            Progress::now(h)};
                copyIfThere(config.storePath, p.store);
                copyIfThere(config.storePath + "-wal", p.store + "-wal");
                points.push_back(std::move(p));
            }
            const auto ran = escape::harness::runScript(h, lines[i], "walkthrough.txt");
            ASSERT_TRUE(ran.ok) << "line " << i + 1 << ": " << ran.message;
        }
        ASSERT_GT(actions, 300) << "the walkthrough has lost its actions";
    }

    for (const KillPoint& p : points) {
        SCOPED_TRACE("killed before walkthrough line " + std::to_string(p.line) + ": " + p.action);
        if (!fs::exists(p.store)) {
            ASSERT_FALSE(p.progress.anything()) << "nothing was saved, yet the player had done something";
            continue;
        }
        escape::shell::GameConfig again = config;
        again.storePath = p.store;
        again.art = art;
        escape::harness::GameHarness h(again);
        std::string error;
        ASSERT_TRUE(h.boot(error)) << error;
        h.wait(5000);
        ASSERT_TRUE(h.idle(error)) << error;
        if (*h.value("houseRating.visible", error) == "true") {
            ASSERT_TRUE(h.click("houseRating.later", 1, error)) << error;
        }
        if (*h.value("loadbtn.visible", error) != "true") {
            ASSERT_FALSE(p.progress.anything()) << "no Continue, yet the player had done something";
            continue;
        }
        ASSERT_TRUE(h.click("loadbtn", 1, error)) << error;
        h.wait(200);
        ASSERT_TRUE(h.idle(error)) << error;
        const Progress continued = Progress::now(h);
        EXPECT_EQ(continued.lostFrom(p.progress), "");
        for (const int id : continued.bar) {
            const std::string icon = "pannals.content.md" + std::to_string(id);
            EXPECT_TRUE(h.value(icon + ".id", error).has_value()) << icon << " is not in the bar: " << error;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shards, KillAtEveryStep, ::testing::Range(0, kShards));

}  // namespace
