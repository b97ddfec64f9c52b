// Screens, navigation, input lock and pause, played on the shipped art like a player would.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "harness/game_harness.h"
#include "shell/navigation.h"
#include "shell/play_clock.h"
#include "state/my_var.h"

namespace {

using escape::harness::GameHarness;
using escape::shell::Arrow;

std::string freshStorePath(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / "house-escape-tests";
    std::filesystem::create_directories(dir);
    auto path = dir / (name + "-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".db");
    std::filesystem::remove(path);
    return path.string();
}

class ShellFlow : public ::testing::Test {
protected:
    void SetUp() override {
        escape::shell::GameConfig config;
        config.assets = ESCAPE_ASSET_DIR;
        config.storePath = freshStorePath(::testing::UnitTest::GetInstance()->current_test_info()->name());
        harness = std::make_unique<GameHarness>(config);
        std::string error;
        ASSERT_TRUE(harness->boot(error)) << error;
    }

    std::string value(const std::string& name) {
        std::string error;
        auto v = harness->value(name, error);
        return v ? *v : "<" + error + ">";
    }

    void press(const std::string& path) {
        std::string error;
        ASSERT_TRUE(harness->press(path, error)) << error;
        std::string release;
        harness->release(path, release);
    }

    // From program start through the splash, the title and the instructions to "main".
    void startNewGame() {
        harness->wait(5000);
        std::string error;
        ASSERT_TRUE(harness->idle(error)) << error;
        ASSERT_EQ(value("root.label"), "playpage");
        press("play_btn");
        ASSERT_EQ(value("root.label"), "instrcutionpage");
        press("next_btns");
        ASSERT_EQ(value("root.label"), "main");
    }

    std::unique_ptr<GameHarness> harness;
};

TEST(Navigation, ArrowTable) {
    struct Case {
        const char* from;
        Arrow arrow;
        const char* to;  // empty: the press changes nothing
    };
    const Case cases[] = {
        {"main", Arrow::Right, "f1"}, {"main", Arrow::Left, ""},    {"main", Arrow::Up, ""},
        {"f1", Arrow::Right, "f2"},   {"f1", Arrow::Left, "main"},  {"f1", Arrow::Up, "f3"},
        {"f2", Arrow::Right, "f3"},   {"f2", Arrow::Left, "f1"},    {"f2", Arrow::Up, ""},
        {"f3", Arrow::Right, "f4"},   {"f3", Arrow::Left, "f2"},    {"f3", Arrow::Up, "f4"},
        {"f4", Arrow::Right, "f5"},   {"f4", Arrow::Left, "f3"},    {"f4", Arrow::Up, ""},
        {"f5", Arrow::Right, ""},     {"f5", Arrow::Left, "f4"},    {"f5", Arrow::Up, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(escape::shell::arrowTarget(c.from, c.arrow), c.to)
            << "from " << c.from << " arrow " << static_cast<int>(c.arrow);
    }
}

TEST(PlayClock, TextAndScore) {
    struct Case {
        int seconds;
        const char* text;
    };
    const Case cases[] = {{0, "00:00"}, {1, "00:01"}, {59, "00:59"}, {60, "01:00"}, {3600, "60:00"}, {6000, "100:00"}};
    for (const Case& c : cases) EXPECT_EQ(escape::shell::clockText(c.seconds), c.text) << c.seconds;

    escape::shell::RunValues v;
    escape::shell::ClockConditions running;
    running.gametimeStart = true;
    for (int i = 0; i < 100; ++i) escape::shell::countSecond(v, running);
    EXPECT_EQ(v.min + ":" + v.sec, "01:40");
    EXPECT_EQ(v.score, 700);
}

TEST(PlayClock, EveryConditionStopsTheCount) {
    using C = escape::shell::ClockConditions;
    struct Case {
        const char* what;
        bool C::*field;
        bool value;
    };
    const Case cases[] = {
        {"not started", &C::gametimeStart, false}, {"in the background", &C::timedeactive, true},
        {"paused", &C::gametimePause, true},       {"offline", &C::monVal, true},
        {"walkthrough offer open", &C::hintClicked, true}, {"ad break showing", &C::adBreakShowing, true},
    };
    for (const Case& c : cases) {
        C cond;
        cond.gametimeStart = true;
        cond.*c.field = c.value;
        escape::shell::RunValues v;
        EXPECT_FALSE(escape::shell::countSecond(v, cond)) << c.what;
        EXPECT_EQ(v.timerunss, 0) << c.what;
        EXPECT_EQ(v.score, 0) << c.what;
    }
}

TEST_F(ShellFlow, SplashHoldsThenLeadsToTheTitle) {
    EXPECT_EQ(value("root.frame"), "1");
    harness->wait(4900);
    EXPECT_EQ(value("splash.frame"), "1") << "the splash holds its first frame for five seconds";
    harness->wait(200);
    EXPECT_NE(value("splash.frame"), "1");
    std::string error;
    ASSERT_TRUE(harness->idle(error)) << error;
    EXPECT_EQ(value("root.label"), "playpage");
    EXPECT_EQ(value("loadbtn.visible"), "false") << "nothing saved: no Continue";
}

TEST_F(ShellFlow, WalkingThroughEveryViewWithTheArrows) {
    startNewGame();
    struct Step {
        const char* arrow;
        const char* lands;
    };
    const Step walk[] = {{"Right_btn", "f1"}, {"Up_btn", "f3"},    {"Left_btn", "f2"}, {"Right_btn", "f3"},
                         {"Right_btn", "f4"}, {"Right_btn", "f5"}, {"Left_btn", "f4"}, {"Left_btn", "f3"},
                         {"Left_btn", "f2"},  {"Left_btn", "f1"},  {"Left_btn", "main"}};
    for (const Step& s : walk) {
        press(s.arrow);
        EXPECT_EQ(value("root.label"), s.lands) << "after " << s.arrow;
    }
    EXPECT_EQ(value("MyVar.lastFrame"), "4");
    EXPECT_EQ(value("store.lastFrame"), "4");
}

TEST_F(ShellFlow, TwoLocksAndOneUnlockLeaveInputUnlocked) {
    startNewGame();
    auto& ads = harness->ads();
    ads.DisabledFunc();
    ads.DisabledFunc();
    std::string error;
    ASSERT_TRUE(harness->press("Right_btn", error)) << error;
    harness->release("Right_btn", error);
    EXPECT_EQ(value("root.label"), "main") << "locked input ignores presses";
    ads.EnabledFunc();
    EXPECT_EQ(value("Ads.inputLocked"), "false");
    press("Right_btn");
    EXPECT_EQ(value("root.label"), "f1");
}

TEST_F(ShellFlow, PauseTwiceReturnsToRunningAndTheClockCountsOnlyWhileRunning) {
    startNewGame();
    harness->wait(1000);
    EXPECT_EQ(value("timer_txt.text"), "00:01");
    press("pause_btn");
    EXPECT_EQ(value("pauseBg.visible"), "true");
    EXPECT_EQ(value("pause_btn.frame"), "2");
    harness->wait(2500);
    EXPECT_EQ(value("Ads.timerunss"), "1") << "ticks inside the pause are lost";
    press("pauseBg.btn");
    EXPECT_EQ(value("pauseBg.visible"), "false");
    EXPECT_EQ(value("pause_btn.frame"), "1");
    harness->wait(1000);
    EXPECT_EQ(value("Ads.timerunss"), "2");
    EXPECT_EQ(value("Ads.score"), "14");
}

TEST_F(ShellFlow, EnteringMainAgainRepeatsNoSetUpAndAddsNoHandler) {
    startNewGame();
    auto gid = harness->ads().gid();
    press("Right_btn");
    press("Left_btn");
    EXPECT_EQ(harness->ads().gid(), gid) << "the clock timer is not restarted";
    harness->wait(1000);
    EXPECT_EQ(value("Ads.timerunss"), "1") << "one clock, one tick a second";
    // One press moves one view: a doubled handler would move twice (f1 then f2).
    press("Right_btn");
    EXPECT_EQ(value("root.label"), "f1");
}

TEST_F(ShellFlow, PlayOnTheTitleDiscardsTheSavedGame) {
    startNewGame();
    harness->background();  // saves the run
    harness->foreground();
    EXPECT_EQ(value("store.lastFrame"), "4");
    std::string error;
    ASSERT_TRUE(harness->restart(error)) << error;
    harness->wait(5000);
    ASSERT_TRUE(harness->idle(error)) << error;
    EXPECT_EQ(value("loadbtn.visible"), "true");
    press("play_btn");
    EXPECT_EQ(value("store.lastFrame"), "absent");
    ASSERT_TRUE(harness->restart(error)) << error;
    harness->wait(5000);
    ASSERT_TRUE(harness->idle(error)) << error;
    EXPECT_EQ(value("loadbtn.visible"), "false");
}

TEST_F(ShellFlow, BackgroundStopsTheClockUntilResumed) {
    startNewGame();
    harness->background();
    EXPECT_EQ(value("Ads.timedeactive"), "true");
    harness->wait(3000);
    EXPECT_EQ(value("Ads.timerunss"), "0");
    harness->foreground();
    harness->wait(1000);
    EXPECT_EQ(value("Ads.timerunss"), "1");
    harness->key("back");
    EXPECT_TRUE(harness->log().contains("exit................"));
}

}  // namespace
