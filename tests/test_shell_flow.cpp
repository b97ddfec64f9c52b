// Screens, navigation, input lock and pause, played on the shipped art like a player would.
#include <gtest/gtest.h>

#include <string>

#include "new_game_fixture.h"
#include "shell/navigation.h"
#include "shell/play_clock.h"
#include "state/my_var.h"

namespace {

using escape::shell::Arrow;

// Starts at program start, before the splash: each test that wants "main" calls
// startNewGame() itself.
class ShellFlow : public escape_test::NewGameFixture {
protected:
    // Keeps the fixture from starting a game, so the splash and title tests see the program from
    // its first frame.
    bool startsNewGame() const override { return false; }
};

// Up is more than a second Right: from f1 it jumps over f2 to f3, while from f3 both arrows lead
// to f4. The views form a row with no wrap, so main has no Left and f5 no Right.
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
    // Minutes are never carried into hours, so 3600 seconds read 60:00 and 6000 seconds take a
    // third digit, 100:00.
    const Case cases[] = {{0, "00:00"}, {1, "00:01"}, {59, "00:59"}, {60, "01:00"}, {3600, "60:00"}, {6000, "100:00"}};
    for (const Case& c : cases) EXPECT_EQ(escape::shell::clockText(c.seconds), c.text) << c.seconds;

    escape::state::RunValues v;
    escape::shell::ClockConditions running;
    running.gametimeStart = true;
    // A hundred counted seconds at 7 points each give 700, and 100 = 60 + 40 gives the text 01:40.
    for (int i = 0; i < 100; ++i) escape::shell::countSecond(v, running);
    EXPECT_EQ(v.min + ":" + v.sec, "01:40");
    EXPECT_EQ(v.score, 700);
}

TEST(PlayClock, AClockAtItsLimitCountsNoFurther) {
    // Values no run reaches (a damaged save that got past the load, or days of play)
    // must never overflow the next second.
    struct Case {
        int timerunss;
        int score;
        bool counts;
    };
    // The first row is the last second that still counts and lands exactly on the limit. From the
    // limit upwards, and for a negative time, the call returns false and leaves both values as
    // they were, so neither addition can overflow.
    const int most = escape::shell::kMostCountedSeconds;
    const Case cases[] = {
        {most - 1, (most - 1) * 7, true},
        {most, most * 7, false},
        {2147483647, 2147483647, false},
        {-1, 0, false},
    };
    escape::shell::ClockConditions running;
    running.gametimeStart = true;
    for (const Case& c : cases) {
        escape::state::RunValues v;
        v.timerunss = c.timerunss;
        v.score = c.score;
        EXPECT_EQ(escape::shell::countSecond(v, running), c.counts) << c.timerunss;
        EXPECT_EQ(v.timerunss, c.timerunss + (c.counts ? 1 : 0)) << c.timerunss;
        EXPECT_EQ(v.score, c.score + (c.counts ? 7 : 0)) << c.timerunss;
    }
}

TEST(PlayClock, EveryConditionStopsTheCount) {
    using C = escape::shell::ClockConditions;
    struct Case {
        const char* what;
        // A pointer to member lets each row name the one flag it changes, while the others keep
        // the values of a running clock.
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
        // Comes after gametimeStart is set to true, so that the "not started" row can turn that
        // same flag off again.
        cond.*c.field = c.value;
        escape::state::RunValues v;
        EXPECT_FALSE(escape::shell::countSecond(v, cond)) << c.what;
        EXPECT_EQ(v.timerunss, 0) << c.what;
        EXPECT_EQ(v.score, 0) << c.what;
    }
}

TEST_F(ShellFlow, SplashHoldsThenLeadsToTheTitle) {
    EXPECT_EQ(value("root.frame"), "1");
    // 4900 ms is just short of the five seconds and the next 200 ms pass them, 5100 in all, so the
    // hold is pinned from both sides.
    h->wait(4900);
    EXPECT_EQ(value("splash.frame"), "1") << "the splash holds its first frame for five seconds";
    h->wait(200);
    EXPECT_NE(value("splash.frame"), "1");
    std::string error;
    // Lets the splash play out before the title is looked at; idle reports a failure through
    // `error`.
    ASSERT_TRUE(h->idle(error)) << error;
    EXPECT_EQ(value("root.label"), "playpage");
    EXPECT_EQ(value("loadbtn.visible"), "false") << "nothing saved: no Continue";
}

TEST_F(ShellFlow, WalkingThroughEveryViewWithTheArrows) {
    startNewGame();
    struct Step {
        const char* arrow;
        const char* lands;
    };
    // Up from f1 skips f2, so the walk comes back with Left to reach it, then goes on to the last
    // view and returns through each one to main.
    const Step walk[] = {{"Right_btn", "f1"}, {"Up_btn", "f3"},    {"Left_btn", "f2"}, {"Right_btn", "f3"},
                         {"Right_btn", "f4"}, {"Right_btn", "f5"}, {"Left_btn", "f4"}, {"Left_btn", "f3"},
                         {"Left_btn", "f2"},  {"Left_btn", "f1"},  {"Left_btn", "main"}};
    for (const Step& s : walk) {
        tap(s.arrow);
        EXPECT_EQ(value("root.label"), s.lands) << "after " << s.arrow;
    }
    // The walk ends on main, for which 4 is recorded both in the live record and in the store, so
    // the save follows the view without a separate step.
    EXPECT_EQ(value("MyVar.lastFrame"), "4");
    EXPECT_EQ(value("store.lastFrame"), "4");
}

// The lock is a flag and not a counter: the second DisabledFunc adds nothing, and a single
// EnabledFunc clears it.
TEST_F(ShellFlow, TwoLocksAndOneUnlockLeaveInputUnlocked) {
    startNewGame();
    auto& ads = h->ads();
    ads.DisabledFunc();
    ads.DisabledFunc();
    std::string error;
    // The press itself has to succeed, so an unchanged view afterwards is due to the lock and not
    // to a button that could not be found.
    ASSERT_TRUE(h->press("Right_btn", error)) << error;
    h->release("Right_btn", error);
    EXPECT_EQ(value("root.label"), "main") << "locked input ignores presses";
    ads.EnabledFunc();
    EXPECT_EQ(value("Ads.inputLocked"), "false");
    tap("Right_btn");
    EXPECT_EQ(value("root.label"), "f1");
}

TEST_F(ShellFlow, PauseTwiceReturnsToRunningAndTheClockCountsOnlyWhileRunning) {
    startNewGame();
    h->wait(1000);
    EXPECT_EQ(value("timer_txt.text"), "00:01");
    tap("pause_btn");
    EXPECT_EQ(value("pauseBg.visible"), "true");
    EXPECT_EQ(value("pause_btn.frame"), "2");
    // The one-second timer keeps ticking behind the pause, and its ticks are dropped rather than
    // saved up. The 1000 ms wait after the pause therefore adds one second, whatever part of a
    // second the pause ended on.
    h->wait(2500);
    EXPECT_EQ(value("Ads.timerunss"), "1") << "ticks inside the pause are lost";
    tap("pauseBg.btn");
    EXPECT_EQ(value("pauseBg.visible"), "false");
    EXPECT_EQ(value("pause_btn.frame"), "1");
    h->wait(1000);
    EXPECT_EQ(value("Ads.timerunss"), "2");
    // Two counted seconds at 7 points each; the paused time earns no score.
    EXPECT_EQ(value("Ads.score"), "14");
}

TEST_F(ShellFlow, EnteringMainAgainRepeatsNoSetUpAndAddsNoHandler) {
    startNewGame();
    // The id of the running clock timer. A timer started again on the second entry to main would
    // show up as a different id here, or as two ticks a second below.
    auto gid = h->ads().gid();
    tap("Right_btn");
    tap("Left_btn");
    EXPECT_EQ(h->ads().gid(), gid) << "the clock timer is not restarted";
    h->wait(1000);
    EXPECT_EQ(value("Ads.timerunss"), "1") << "one clock, one tick a second";
    // One press moves one view: a doubled handler would move twice (f1 then f2).
    tap("Right_btn");
    EXPECT_EQ(value("root.label"), "f1");
}

TEST_F(ShellFlow, PlayOnTheTitleDiscardsTheSavedGame) {
    startNewGame();
    h->background();  // saves the run
    h->foreground();
    EXPECT_EQ(value("store.lastFrame"), "4");
    std::string error;
    // The restart keeps the store, so this second run of the program finds the save and offers
    // Continue.
    ASSERT_TRUE(h->restart(error)) << error;
    // Passes the five-second hold of the splash; idle then plays the rest of it through to the
    // title.
    h->wait(5000);
    ASSERT_TRUE(h->idle(error)) << error;
    EXPECT_EQ(value("loadbtn.visible"), "true");
    tap("play_btn");
    // The save goes as soon as Play is tapped, before the new game has saved anything. The second
    // restart checks that the removal itself lasted, since Continue is hidden again.
    EXPECT_EQ(value("store.lastFrame"), "absent");
    ASSERT_TRUE(h->restart(error)) << error;
    h->wait(5000);
    ASSERT_TRUE(h->idle(error)) << error;
    EXPECT_EQ(value("loadbtn.visible"), "false");
}

TEST_F(ShellFlow, BackgroundStopsTheClockUntilResumed) {
    startNewGame();
    h->background();
    EXPECT_EQ(value("Ads.timedeactive"), "true");
    // Three seconds away from the game add nothing, and they are not made up on return: one second
    // after foreground() the count is 1, not 4.
    h->wait(3000);
    EXPECT_EQ(value("Ads.timerunss"), "0");
    h->foreground();
    h->wait(1000);
    EXPECT_EQ(value("Ads.timerunss"), "1");
    h->key("back");
    EXPECT_TRUE(h->log().contains("exit................"));
}

}  // namespace

namespace {

TEST_F(ShellFlow, PointingAtAnIconOutsideTheBarsWindowScrollsTheBarFirst) {
    startNewGame();
    // Fifteen items are more than the bar shows at once, which pushes the first one out of the
    // window. Each pickup is played to its end before the next begins.
    for (int id : {1, 7, 15, 11, 17, 30, 44, 28, 29, 55, 46, 42, 41, 12, 13}) {
        h->ads().subtakeInv(id);
        std::string error;
        ASSERT_TRUE(h->idle(error)) << error;
    }
    // The icon is still on the stage although the mask hides it, so it can be found by path before
    // the bar scrolls.
    auto* first = h->stage().find("pannals.content.md1");
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->insideMasks()) << "the oldest item lies past the bar's window";
    std::string error;
    // Moves the pointer without pressing. The harness has to bring the icon into the window first,
    // since a masked icon cannot be pointed at.
    ASSERT_TRUE(h->move("pannals.content.md1", error)) << error;
    EXPECT_TRUE(first->insideMasks());
    // A negative y means the content moved up inside its window, which is how the scroll is told
    // apart from an icon that merely changed place.
    EXPECT_LT(h->stage().find("pannals.content")->y(), 0.0f) << "the content scrolled up the column";
}

}  // namespace
