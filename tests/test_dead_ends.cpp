// The dead-end check: its states reach every depth of the whole house, every one of them
// can still be finished, and the faults a player could run into are found, each named by
// its cause.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>

#include "guide/steps.h"
#include "harness/dead_end_check.h"
#include "harness/script_runner.h"
#include "inventory/inventory.h"
#include "platform/stage.h"
#include "scenes/dial_lock.h"
#include "scenes/lock_table.h"
#include "shell/game.h"

namespace {

using escape::harness::DeadEndCheck;
using escape::harness::GameHarness;
using escape::harness::PlantedFault;

std::filesystem::path scratchDir() {
    auto dir = std::filesystem::temp_directory_path() / "house-escape-tests";
    std::filesystem::create_directories(dir);
    return dir;
}

// In memory-backed storage where there is some: the check flushes a saved game at every take.
std::string scratchStore(const std::string& name) {
    auto dir = std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                         : scratchDir();
    return (dir / ("house-escape-" + name + "-" + std::to_string(::getpid()) + ".db")).string();
}

int houseSteps() { return static_cast<int>(escape::guide::steps().size()); }

// Seeded and split in shards that CTest runs side by side; together they take every depth
// of the house once at least. ESCAPE_DEAD_END_SEED moves the seeds to try others.
constexpr int kShards = 11;
constexpr int kStatesPerShard = 10;

class DeadEndShard : public ::testing::TestWithParam<int> {};

TEST_P(DeadEndShard, EveryStateAlongTheHouseStandsAtItsDepthAndCanStillBeFinished) {
    std::uint64_t first = 1;
    if (const char* s = std::getenv("ESCAPE_DEAD_END_SEED")) first = std::strtoull(s, nullptr, 10);
    first += static_cast<std::uint64_t>(GetParam() * kStatesPerShard);
    DeadEndCheck check(ESCAPE_ASSET_DIR, scratchStore("dead-ends-" + std::to_string(GetParam())));
    for (std::uint64_t seed = first; seed < first + kStatesPerShard; ++seed) {
        auto state = check.tryState(seed);
        if (!state.finished) {
            std::string path = (scratchDir() / ("dead-end-" + std::to_string(seed) + ".txt")).string();
            std::ofstream(path) << state.script;
            ADD_FAILURE() << "seed " << seed << ": " << state.failure
                          << "\n  replay: house-escape --check-dead-ends 1 --seed " << seed
                          << "\n  or: house-escape --headless --ads none --script " << path;
        }
        EXPECT_EQ(state.stepsLeft, houseSteps() - DeadEndCheck::stepsTakenFor(seed))
            << "seed " << seed << " did not reach the depth it aims at";
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, DeadEndShard, ::testing::Range(0, kShards));

TEST(DeadEndCheck, TheSuitesSeedsAimAtEveryDepthOfTheHouse) {
    ASSERT_GE(kShards * kStatesPerShard, houseSteps() + 1);
    std::set<int> depths;
    for (std::uint64_t seed = 1; seed <= static_cast<std::uint64_t>(houseSteps()) + 1; ++seed)
        depths.insert(DeadEndCheck::stepsTakenFor(seed));
    EXPECT_EQ(depths.size(), static_cast<std::size_t>(houseSteps()) + 1);
    EXPECT_EQ(*depths.begin(), 0);
    EXPECT_EQ(*depths.rbegin(), houseSteps());
}

TEST(DeadEndCheck, ASeedMakesTheSameStateAndItsScriptReplaysInTheRunner) {
    constexpr std::uint64_t kSeed = 7;
    std::string first, second;
    {
        DeadEndCheck check(ESCAPE_ASSET_DIR, scratchStore("dead-end-replay-a"));
        check.tryState(kSeed + 1);  // another state before it changes nothing
        auto run = check.tryState(kSeed);
        ASSERT_TRUE(run.finished) << run.failure;
        first = run.script;
    }
    {
        DeadEndCheck check(ESCAPE_ASSET_DIR, scratchStore("dead-end-replay-b"));
        second = check.tryState(kSeed).script;
    }
    EXPECT_EQ(first, second);
    EXPECT_NE(first.find("drag "), std::string::npos) << "a state with no drag at all tells little";

    escape::shell::GameConfig config;
    config.assets = ESCAPE_ASSET_DIR;
    config.storePath = scratchStore("dead-end-replay-run");
    config.adsEnabled = false;
    std::filesystem::remove(config.storePath);
    {
        GameHarness h(config);
        std::string error;
        ASSERT_TRUE(h.boot(error)) << error;
        auto result = escape::harness::runScript(h, first, "dead-end-7.txt");
        EXPECT_TRUE(result.ok) << result.message;
    }
    std::filesystem::remove(config.storePath);
    std::filesystem::remove(config.storePath + ".lock");
}

// ---- faults planted one at a time, each a small double of a part of the game

constexpr int kBrush = 30;

// A drop that finds no use spends the brush.
class WrongDropSpendsTheBrush : public PlantedFault {
    void wrongDrop(GameHarness& h, int item) override {
        if (item == kBrush) h.ads().inventory().bar().remove(kBrush, 1500, 0);
    }
};

// The laptop case jams once a wrong code was tried on it: from its next showing on, no
// dial setting opens it.
class LaptopCaseJamsAfterAWrongCode : public PlantedFault {
  public:
    LaptopCaseJamsAfterAWrongCode() : jammed_(*escape::scenes::lockBySymbol("LaptopLock")) {
        for (int& target : jammed_.targets) target = 99;  // past every dial's last frame
    }

  private:
    void booted(escape::shell::Game& game) override {
        if (isJammed_) jam(game);
    }
    void wrongCode(GameHarness& h, std::string_view lock) override {
        if (lock != jammed_.symbol) return;
        isJammed_ = true;
        jam(h.game());
    }
    void jam(escape::shell::Game& game) {
        game.stage().registerBehaviour(std::string(jammed_.symbol), [this](escape::platform::Clip&) {
            return std::make_unique<escape::scenes::DialLock>(jammed_);
        });
    }

    escape::scenes::LockRow jammed_;
    bool isJammed_ = false;
};

// A save made while a stack's piece is in the hand writes the stack one piece short.
class SaveMidDragLosesAStackPiece : public PlantedFault {
    void left(GameHarness& h) override {
        escape::state::FieldRef counter = h.ads().inventory().counterInHand();
        if (!counter) return;
        auto& store = h.game().store();
        store.set(counter.name(), static_cast<double>(h.record().get(counter)));
        store.flush();
    }
};

// Continue does not bring back the flag that the plate is on the easel.
class ContinueForgetsThePlateOnTheEasel : public PlantedFault {
    void left(GameHarness& h) override {
        auto& store = h.game().store();
        if (!store.has("plate_hit")) return;
        store.set("plate_hit", false);
        store.flush();
    }
};

struct PlantedCase {
    const char* name;
    std::function<std::unique_ptr<PlantedFault>()> make;
    const char* cause;  // what the report must name
    int seeds;          // states the check may take to find it
};

void PrintTo(const PlantedCase& c, std::ostream* os) { *os << c.name; }

class PlantedDeadEnd : public ::testing::TestWithParam<PlantedCase> {};

TEST_P(PlantedDeadEnd, IsFoundAndNamedByItsCause) {
    const PlantedCase& c = GetParam();
    auto fault = c.make();
    DeadEndCheck check(ESCAPE_ASSET_DIR, scratchStore(std::string("planted-") + c.name));
    check.plant(fault.get());
    for (std::uint64_t seed = 1; seed <= static_cast<std::uint64_t>(c.seeds); ++seed) {
        auto state = check.tryState(seed);
        if (state.finished) continue;
        EXPECT_NE(state.failure.find(c.cause), std::string::npos)
            << "seed " << seed << " is a dead end, but its report does not name " << c.cause << ":\n  "
            << state.failure;
        return;
    }
    ADD_FAILURE() << "none of " << c.seeds << " states found the fault";
}

INSTANTIATE_TEST_SUITE_P(
    Faults, PlantedDeadEnd,
    ::testing::Values(
        PlantedCase{"WrongDropSpendsTheBrush", [] { return std::make_unique<WrongDropSpendsTheBrush>(); },
                    "`brush` is neither in the bar, nor lying anywhere, nor obtainable, yet step `paint_print` needs it",
                    40},
        PlantedCase{"LaptopCaseJamsAfterAWrongCode", [] { return std::make_unique<LaptopCaseJamsAfterAWrongCode>(); },
                    "yet `symboldone1` stays clear", 40},
        PlantedCase{"SaveMidDragLosesAStackPiece", [] { return std::make_unique<SaveMidDragLosesAStackPiece>(); },
                    "stack holds", 60},
        PlantedCase{"ContinueForgetsThePlateOnTheEasel",
                    [] { return std::make_unique<ContinueForgetsThePlateOnTheEasel>(); }, "`plate_hit` stays clear", 40}),
    [](const ::testing::TestParamInfo<PlantedCase>& planted) { return std::string(planted.param.name); });

}  // namespace
