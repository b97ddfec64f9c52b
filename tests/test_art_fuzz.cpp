// The shipped art library with one thing taken out or one value damaged at a time: the
// game either refuses to start with a message naming the file and the symbol at fault,
// or the whole walkthrough (tests/scripts/walkthrough.txt) still plays to the end. A
// crash or a sanitizer report ends the suite; a hang is bounded by the script runner's
// own limits on game time.
//
// The suite plays a seeded sample. For a longer run:
//   ESCAPE_ART_FUZZ_SEED=7 ESCAPE_ART_FUZZ_COUNT=2000 escape_tests --gtest_filter='ArtFuzz*'
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "harness/game_harness.h"
#include "harness/script_runner.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Mutant {
    std::string file;    // the file changed
    std::string symbol;  // the symbol changed or taken out; a refusal must name it
    std::string what;    // for the failure message
    std::function<void(json&)> apply;
    bool takesOutTheSymbol = false;  // then no file defines it, and a refusal need name only the symbol
};

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// What can be taken out of or damaged in one symbol's entry (`list` is "symbols" or
// "extends", `at` its index there).
void mutantsOfEntry(const std::string& file, const std::string& list, std::size_t at, const json& entry,
                    std::vector<Mutant>& out) {
    const bool isSymbol = list == "symbols";
    const std::string symbol = entry.value(isSymbol ? "name" : "symbol", "");
    auto add = [&](std::string what, std::function<void(json&)> change) {
        std::string where = symbol + (isSymbol ? "" : " (extension)") + ": " + what;
        out.push_back({file, symbol, where, [list, at, change](json& doc) { change(doc[list][at]); }});
    };
    if (isSymbol) {
        out.push_back({file, symbol, "symbol " + symbol + " taken out", [at](json& doc) { doc["symbols"].erase(at); },
                       true});
        if (entry.value("frames", 1) > 1) add("one frame fewer", [](json& e) { e["frames"] = e["frames"].get<int>() - 1; });
        const json labels = entry.contains("labels") ? entry["labels"] : json::object();
        for (const auto& [label, frame] : labels.items()) {
            (void)frame;
            add("label " + label + " taken out", [label](json& e) { e["labels"].erase(label); });
        }
    }
    const json shapes = entry.value("shapes", json::array());
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        if (shapes[i].value("hitOnly", false)) add("hit area #" + std::to_string(i + 1) + " taken out", [i](json& e) { e["shapes"].erase(i); });
    }
    const json children = entry.value("children", json::array());
    for (std::size_t i = 0; i < children.size(); ++i) {
        std::string child = children[i].value("name", "#" + std::to_string(i + 1));
        add("child " + child + " taken out", [i](json& e) { e["children"].erase(i); });
        if (children[i].contains("text")) continue;
        add("child " + child + " hidden", [i](json& e) { e["children"][i]["visible"] = false; });
        for (double scale : {0.0, -1.0}) {
            add("child " + child + " at scale " + std::to_string(static_cast<int>(scale)), [i, scale](json& e) {
                json& c = e["children"][i];
                json& placed = c.contains("keys") ? c["keys"][0] : c;
                placed.erase("scaleX");
                placed.erase("scaleY");
                placed["scale"] = scale;
            });
        }
    }
}

class ArtFuzz : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("house-escape-art-fuzz-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        for (const auto& entry : fs::directory_iterator(ESCAPE_ASSET_DIR)) {
            // The pictures the art names come along, the fonts too, as the game reads them.
            if (entry.is_directory()) {
                fs::copy(entry.path(), dir_ / entry.path().filename(), fs::copy_options::recursive);
            }
            if (entry.path().extension() != ".json") continue;
            std::string name = entry.path().filename().string();
            originals_[name] = readText(entry.path());
            std::ofstream(dir_ / name, std::ios::binary) << originals_[name];
        }
        script_ = readText(fs::path(ESCAPE_TEST_DIR) / "scripts" / "walkthrough.txt");
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    std::vector<Mutant> everyMutant() const {
        std::vector<Mutant> out;
        for (const auto& [file, text] : originals_) {
            json doc = json::parse(text);
            for (const char* list : {"symbols", "extends"}) {
                const json entries = doc.value(list, json::array());
                for (std::size_t i = 0; i < entries.size(); ++i) mutantsOfEntry(file, list, i, entries[i], out);
            }
        }
        return out;
    }

    // A game booted on the library with `m` applied, or null with the refusal in `error`.
    // The shipped file is put back at once: the game has read its library by then.
    std::unique_ptr<escape::harness::GameHarness> bootWith(const Mutant& m, std::string& error) {
        json doc = json::parse(originals_.at(m.file));
        m.apply(doc);
        std::ofstream(dir_ / m.file, std::ios::binary | std::ios::trunc) << doc.dump();
        escape::shell::GameConfig config;
        config.assets = dir_.string();
        config.storePath = (dir_ / "store.db").string();
        fs::remove(config.storePath);
        auto harness = std::make_unique<escape::harness::GameHarness>(config);
        bool booted = harness->boot(error);
        std::ofstream(dir_ / m.file, std::ios::binary | std::ios::trunc) << originals_.at(m.file);
        if (!booted) harness.reset();
        return harness;
    }

    // Empty when the game refused the library with `m` applied by name or the walkthrough
    // still finished on it, else what went wrong.
    std::string play(const Mutant& m) {
        std::string error;
        auto harness = bootWith(m, error);
        if (!harness) {
            bool namesAFile = m.takesOutTheSymbol || error.find(".json") != std::string::npos;
            bool namesTheSymbol = error.find("\"" + m.symbol + "\"") != std::string::npos;
            return namesAFile && namesTheSymbol ? "" : "refused without naming file and symbol: " + error;
        }
        escape::harness::ScriptResult played = escape::harness::runScript(*harness, script_, "walkthrough.txt");
        return played.ok ? "" : "loaded, but the walkthrough no longer finishes: " + played.message;
    }

    fs::path dir_;
    std::map<std::string, std::string> originals_;
    std::string script_;
};

// The faults found by hand: each of these loaded without a word and left a run that
// could never be finished.
TEST_F(ArtFuzz, TheFaultsFoundByHandAreRefusedByName) {
    // Changes the first child of `symbol` in `file` that `pick` accepts.
    auto onChild = [this](const std::string& file, const std::string& symbol, std::function<bool(const json&)> pick,
                          std::function<void(json& list, std::size_t at)> change) {
        return Mutant{file, symbol, symbol, [=](json& doc) {
                          for (json& entry : doc["symbols"]) {
                              if (entry.value("name", "") != symbol) continue;
                              json& children = entry["children"];
                              for (std::size_t i = 0; i < children.size(); ++i) {
                                  if (pick(children[i])) return change(children, i);
                              }
                          }
                          ADD_FAILURE() << symbol << " in " << file << " has no such child";
                      }};
    };
    auto named = [](std::string name, int span = 0) {
        return [=](const json& c) { return c.value("name", "") == name && (!span || c.value("span", 0) == span); };
    };
    auto takenOut = [](json& list, std::size_t at) { list.erase(at); };
    auto atScale = [](double scale) { return [=](json& list, std::size_t at) { list[at]["scale"] = scale; }; };
    struct Case {
        const char* what;
        Mutant mutant;
        const char* mentions;
    };
    const Case cases[] = {
        {"the drag token's picture of the bottle", onChild("inventory.json", "DragToken", named("pic", 7), takenOut),
         "symbol \"DragToken\" has no child \"pic\" on frame 7"},
        {"the examine panel's view of the box", onChild("panel.json", "ExaminePanel", named("box", 2), takenOut),
         "symbol \"ExaminePanel\" has no child \"box\" on frame 2"},
        {"the inventory bar", onChild("screens.json", "Root", named("pannals"), takenOut),
         "symbol \"Root\" has no child \"pannals\""},
        {"the drag token", onChild("screens.json", "Root", named("called"), takenOut),
         "symbol \"Root\" has no child \"called\""},
        {"the Play button at scale 0", onChild("screens.json", "Root", named("play_btn"), atScale(0)),
         "screens.json: symbol \"Root\": child \"play_btn\" has a scale of 0"},
        {"the Play button at scale -1", onChild("screens.json", "Root", named("play_btn"), atScale(-1)),
         "screens.json: symbol \"Root\": child \"play_btn\" has a scale of -1"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(bootWith(c.mutant, error), nullptr) << c.what;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.what << ": " << error;
    }
}

unsigned long fromEnvironment(const char* name, unsigned long fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtoul(text, nullptr, 10) : fallback;
}

TEST_F(ArtFuzz, OneRemovalOrDamageIsRefusedByNameOrTheGameStillFinishes) {
    std::vector<Mutant> mutants = everyMutant();
    ASSERT_GT(mutants.size(), 1000u) << "the shipped library was not read";
    const unsigned long seed = fromEnvironment("ESCAPE_ART_FUZZ_SEED", 20261224);
    const std::size_t count = std::min<std::size_t>(mutants.size(), fromEnvironment("ESCAPE_ART_FUZZ_COUNT", 30));
    std::mt19937 random(static_cast<std::mt19937::result_type>(seed));
    std::shuffle(mutants.begin(), mutants.end(), random);
    for (std::size_t i = 0; i < count; ++i) {
        std::string problem = play(mutants[i]);
        EXPECT_TRUE(problem.empty()) << "seed " << seed << ", " << mutants[i].file << ": " << mutants[i].what << ": "
                                     << problem;
    }
}

}  // namespace
