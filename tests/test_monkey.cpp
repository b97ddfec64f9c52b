// The random player: the same numbers from a seed everywhere, a few seeds played for
// thousands of events with every invariant holding, a trace that replays to the same
// game, and checks that see what they are there to see.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "harness/monkey.h"
#include "harness/script_runner.h"
#include "platform/stage.h"
#include "state/my_var.h"

namespace {

using escape::harness::GameHarness;
using escape::harness::Monkey;
using escape::harness::MonkeyResult;
using escape::harness::SplitMix64;
using escape::state::MyVar;

// A harness at program start on a store file nobody else uses, removed afterwards.
class MonkeyGame : public ::testing::Test {
protected:
    void TearDown() override {
        harnesses_.clear();
        std::error_code ignored;
        for (const auto& path : stores_) std::filesystem::remove(path, ignored);
    }

    // The harness of a new program, or null (with the failure) when it cannot start.
    GameHarness* boot() {
        auto dir = std::filesystem::temp_directory_path() / "house-escape-tests";
        std::filesystem::create_directories(dir);
        auto path = dir / ("monkey-" + std::to_string(std::random_device{}()) + ".db");
        std::filesystem::remove(path);
        stores_.push_back(path);
        escape::shell::GameConfig config;
        config.assets = ESCAPE_ASSET_DIR;
        config.storePath = path.string();
        harnesses_.push_back(std::make_unique<GameHarness>(config));
        std::string error;
        if (!harnesses_.back()->boot(error)) {
            ADD_FAILURE() << "the game did not start: " << error;
            return nullptr;
        }
        return harnesses_.back().get();
    }
    // Ends the game of the last boot (the world record is one for the whole program).
    void shutDown() { harnesses_.pop_back(); }

    // What a player could tell apart at the end of a run.
    static std::string describe(GameHarness& h) {
        std::string s = "root " + h.stage().root()->currentLabel() + ", clock " +
                        std::to_string(h.ads().values().timerunss) + ", bar";
        for (int id : h.ads().values().array) s += " " + std::to_string(id);
        for (const MyVar::Field& f : MyVar::fields()) s += ", " + std::string(f.name) + "=" + std::to_string(f.get(h.record()));
        return s;
    }

private:
    std::vector<std::filesystem::path> stores_;
    std::vector<std::unique_ptr<GameHarness>> harnesses_;
};

TEST(SplitMix64, GivesTheReferenceSequence) {
    SplitMix64 r(0);
    EXPECT_EQ(r.next(), 0xE220A8397B1DCDAFull);
    EXPECT_EQ(r.next(), 0x6E789E6AA1B965F4ull);
    EXPECT_EQ(r.next(), 0x06C45D188009454Full);
    for (int i = 0; i < 1000; ++i) {
        const int v = r.between(3, 7);
        ASSERT_GE(v, 3);
        ASSERT_LE(v, 7);
    }
    EXPECT_EQ(r.below(0), 0);
}

// A few seconds a seed: the unoptimised sanitizer build plays fewer events (each restart
// there loads the art library in half a second). Longer runs: house-escape --monkey.
#ifdef ESCAPE_SANITIZED
constexpr int kEventsPerSeed = 1000;
#else
constexpr int kEventsPerSeed = 3000;
#endif

class MonkeySeeds : public MonkeyGame, public ::testing::WithParamInterface<std::uint64_t> {};

TEST_P(MonkeySeeds, ThousandsOfRandomEventsBreakNoInvariant) {
    GameHarness* hStarted = boot();
    ASSERT_NE(hStarted, nullptr);
    GameHarness& h = *hStarted;
    const MonkeyResult r = Monkey(h, GetParam()).run(kEventsPerSeed);
    EXPECT_FALSE(r.broken) << r.summary() << "\nthe run as a script:\n" << r.trace;
    EXPECT_EQ(r.events, kEventsPerSeed);
    // The run reached play: something was dragged and a Continue was compared.
    EXPECT_GT(r.drags, 0) << r.summary();
    EXPECT_GT(r.continuesChecked, 0) << r.summary();
}

// Seeds whose first thousand events already reach the bar, so the sanitizer build's shorter
// runs drag too (some seeds, 2026 among them, spend their first thousand on the title and
// the splash).
INSTANTIATE_TEST_SUITE_P(Seeds, MonkeySeeds, ::testing::Values(4u, 7u, 13u));

TEST_F(MonkeyGame, ItsTraceReplaysToTheSameGame) {
    GameHarness* playedStarted = boot();
    ASSERT_NE(playedStarted, nullptr);
    GameHarness& played = *playedStarted;
    const MonkeyResult r = Monkey(played, 11).run(800);
    ASSERT_FALSE(r.broken) << r.summary();
    const std::string end = describe(played);
    shutDown();

    GameHarness* replayStarted = boot();
    ASSERT_NE(replayStarted, nullptr);
    GameHarness& replay = *replayStarted;
    const escape::harness::ScriptResult s = escape::harness::runScript(replay, r.trace, "trace");
    ASSERT_TRUE(s.ok) << s.message;
    EXPECT_EQ(describe(replay), end);
}

TEST_F(MonkeyGame, AGameWhoseInputNeverUnlocksIsCaught) {
    GameHarness* hStarted = boot();
    ASSERT_NE(hStarted, nullptr);
    GameHarness& h = *hStarted;
    h.wait(5000);
    std::string error;
    ASSERT_TRUE(h.idle(error)) << error;
    ASSERT_TRUE(h.click("play_btn", 1, error)) << error;
    ASSERT_TRUE(h.click("next_btns", 1, error)) << error;
    // As an animation that locks on its first frame and never reaches its last.
    h.ads().DisabledFunc();
    const MonkeyResult r = Monkey(h, 5).run(400);
    ASSERT_TRUE(r.broken) << r.summary();
    EXPECT_NE(r.broken->what.find("input has been locked"), std::string::npos) << r.broken->what;
    EXPECT_EQ(r.broken->expectLine, "expect Ads.inputLocked false");
    EXPECT_NE(r.trace.find("# broken: input has been locked"), std::string::npos);
}

TEST_F(MonkeyGame, SteadyInvariantsSeeABadBarAndAHiddenPointer) {
    struct Case {
        const char* name;
        std::vector<int> bar;
        bool pointerHidden;
        bool inputLocked;
        const char* mentions;  // nullptr: all holds
    };
    const Case cases[] = {
        {"a sound bar", {1, 7, 56, 60}, false, false, nullptr},
        {"a drag: pointer hidden, input locked", {7}, true, true, nullptr},
        {"an item twice", {7, 3, 7}, false, false, "item 7 twice"},
        {"id 0", {0}, false, false, "id 0"},
        {"id 61", {5, 61}, false, false, "id 61"},
        {"pointer hidden, input free", {}, true, false, "pointer is hidden"},
    };
    GameHarness* hStarted = boot();
    ASSERT_NE(hStarted, nullptr);
    GameHarness& h = *hStarted;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.ads().values().array = c.bar;
        h.stage().setPointerVisible(!c.pointerHidden);
        if (c.inputLocked) {
            h.ads().DisabledFunc();
        } else {
            h.ads().EnabledFunc();
        }
        const auto broken = escape::harness::checkSteadyInvariants(h);
        if (!c.mentions) {
            EXPECT_FALSE(broken) << broken->what;
        } else {
            ASSERT_TRUE(broken);
            EXPECT_NE(broken->what.find(c.mentions), std::string::npos) << broken->what;
        }
    }
}

}  // namespace
