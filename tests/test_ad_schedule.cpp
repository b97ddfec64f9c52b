// The ad countdown, the ad break, the banner and the interstitials, on the virtual clock.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ads_fixture.h"
#include "services/ad_schedule.h"
#include "services/connectivity.h"
#include "services/house_ads.h"
#include "shell/ads.h"

namespace escape_test {
namespace {

using escape::services::AdSchedule;
using escape::state::MyVar;

// Length of the break's clip in frames, used as an upper bound: 122 frames of 34 ms make 4148 ms,
// a little more than the roughly 4067 ms the clip needs at 30 frames a second.
constexpr int kBreakFrames = 122;
// One frame in whole milliseconds, rounded up: 1000 / 30 is 33 in integer division, plus 1 gives
// 34. Waiting this long reaches at least one new frame, where 33 ms could fall just short of it.
constexpr int kFrameMs = 1000 / 30 + 1;

class AdScheduling : public AdsFixture {
protected:
    AdSchedule& schedule() { return h->ads().adSchedule(); }
    // The holder clip `nMc` stands at "adv" while a break runs and at "ends" outside it, so this
    // label is how the tests tell the two apart.
    std::string breakLabel() { return value("nMc.label"); }
    // Steps a frame at a time until the break clip shows `frame`.
    void playBreakTo(int frame) {
        // Each step is half a frame (17 ms), so no step can run two frames and jump past the one
        // asked for. The 400 steps cover 6800 ms, longer than the whole clip, so a clip that
        // stands still ends in the failed check below rather than in an endless loop.
        for (int i = 0; i < 400 && number("nMc.ins.frame") < frame; ++i) wait(kFrameMs / 2);
        ASSERT_EQ(number("nMc.ins.frame"), frame);
    }
    // Steps a frame at a time until the break is over; false if it never ends.
    bool playBreakToEnd() {
        // The limit is twice the clip's length, 244 steps. The label is read before each step, so
        // the helper returns within a frame of the end, before a second of the new countdown can
        // pass.
        for (int i = 0; i < 2 * kBreakFrames && breakLabel() == "adv"; ++i) wait(kFrameMs);
        return breakLabel() == "ends";
    }
};

TEST_F(AdScheduling, BreakAfterEvery600CountedSecondsThenCountsFrom600Again) {
    ASSERT_NO_FATAL_FAILURE(boot());
    EXPECT_EQ(number("Ads.timeCnt"), 600);
    EXPECT_EQ(value("Ads.countdownRunning"), "true");
    // Stops one second short, since 600 - 599 leaves 1. Together with the next wait this pins the
    // break to the 600th second, neither earlier nor later.
    wait(599000);
    EXPECT_EQ(breakLabel(), "ends");
    EXPECT_EQ(number("Ads.timeCnt"), 1);
    EXPECT_EQ(value("txt1.text"), "1");
    wait(1000);
    ASSERT_EQ(breakLabel(), "adv") << "600 counted seconds bring the break";
    EXPECT_EQ(number("Ads.timeCnt"), 600);

    // The break stands the clock and the countdown still.
    int clock = number("Ads.timerunss");
    // Read once the break has begun, so the comparison after it counts just what the end of the
    // break asks for.
    int loadsBefore = calls("banner.loadInterstitial+show house-escape-interstitial");
    // Three seconds are about 90 of the clip's 122 frames, so the break is still running when the
    // clock and the countdown are compared.
    wait(3000);
    EXPECT_EQ(number("Ads.timerunss"), clock);
    EXPECT_EQ(number("Ads.timeCnt"), 600);
    EXPECT_EQ(breakLabel(), "adv");

    ASSERT_TRUE(playBreakToEnd()) << "the break clip's last frame ends it";
    EXPECT_EQ(calls("banner.loadInterstitial+show house-escape-interstitial"), loadsBefore + 1)
        << "the break ends with an interstitial that shows itself";
    EXPECT_EQ(number("Ads.timeCnt"), 600);

    // From the end of the break: 600 more counted seconds, and not a second less.
    wait(599000);
    EXPECT_EQ(breakLabel(), "ends");
    wait(1000);
    EXPECT_EQ(breakLabel(), "adv");
}

// Each reason to stand still delays the break by exactly the time it lasted.
TEST_F(AdScheduling, EveryStillStandDelaysTheBreakByItsLength) {
    // `enter` begins a still stand and `leave` ends it; the test waits 5 s between the two.
    struct Case {
        const char* what;
        std::function<void(AdScheduling&)> enter, leave;
    };
    // "nothing" has to stay first: its run supplies the baseline that the others are measured
    // against.
    const std::vector<Case> cases = {
        {"nothing", [](AdScheduling&) {}, [](AdScheduling&) {}},
        {"pause", [](AdScheduling& t) { t.click("pause_btn"); }, [](AdScheduling& t) { t.click("pauseBg.btn"); }},
        {"background", [](AdScheduling& t) { t.h->background(); }, [](AdScheduling& t) { t.h->foreground(); }},
        {"offline", [](AdScheduling& t) { t.myVar().monVal = true; }, [](AdScheduling& t) { t.myVar().monVal = false; }},
        {"walkthrough offer",
         [](AdScheduling& t) { t.click("walk_btn"); },
         [](AdScheduling& t) { t.click("watch_vid.vidNo_Btn"); }},
    };
    int baseline = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(boot());
        // Leaves 20 s on the countdown, enough for the 5 s and 9 s waits below to pass without a
        // break.
        wait(580000);
        c.enter(*this);
        wait(5000);
        c.leave(*this);
        wait(9000);
        // With nothing standing still, 580 + 5 + 9 = 594 seconds are counted and about 6 are left;
        // a still stand of 5 s leaves about 11. Comparing with a measured baseline keeps the check
        // independent of any time the harness itself spends.
        int left = number("Ads.timeCnt");
        if (baseline < 0) {
            baseline = left;
            continue;
        }
        EXPECT_EQ(left, baseline + 5) << "5 s of " << c.what << " are not counted";
        EXPECT_EQ(breakLabel(), "ends");
        // Brings the count down to 1, so that the next single second must bring the break. With 11
        // left this waits 10 s, then 1 s.
        wait(1000 * (left - 1));
        EXPECT_EQ(breakLabel(), "ends");
        wait(1000);
        EXPECT_EQ(breakLabel(), "adv");
        h.reset();
    }
}

TEST_F(AdScheduling, ContinuedGameKeepsItsCountdownAndOneTimerOnly) {
    ASSERT_NO_FATAL_FAILURE(boot());
    // Set directly, to a value that a fresh countdown from 600 could not show after the restart,
    // so finding 15 again proves that it came from the save.
    h->ads().values().timeCnt = 15;
    h->background();  // saves the run
    std::string error;
    ASSERT_TRUE(h->restart(error)) << error;
    toTitle();
    // Two clicks inside the Continue delay: still one count per second.
    click("loadbtn", 2);
    // Long enough for the Continue delay to pass but shorter than a second, so the restored count
    // can still be read as 15.
    wait(200);
    ASSERT_EQ(value("root.label"), "main");
    EXPECT_EQ(number("Ads.timeCnt"), 15);
    // One timer takes 15 to 10 in five seconds; a second one started by the extra click would take
    // it to 5.
    wait(5000);
    EXPECT_EQ(number("Ads.timeCnt"), 10);
    wait(9000);
    EXPECT_EQ(breakLabel(), "ends");
    wait(1000);
    EXPECT_EQ(breakLabel(), "adv") << "a game continued with 15 s left breaks after 15 counted seconds";

    // The end of the break restarts the countdown without adding a second timer.
    wait(kBreakFrames * kFrameMs);
    ASSERT_EQ(breakLabel(), "ends");
    // Read afresh instead of assuming 600, because the wait above may run slightly past the end of
    // the break. Just the difference over ten seconds matters: 10 with one timer, 20 with two.
    int left = number("Ads.timeCnt");
    wait(10000);
    EXPECT_EQ(left - number("Ads.timeCnt"), 10);
}

TEST_F(AdScheduling, BackgroundFreezesTheBreakOnlyInItsFrames2To88) {
    struct Case {
        int frame;
        bool freezes;
    };
    // The values sit on both sides of the limit: 2 and 88 are the ends of the range that freezes,
    // 89 is the first frame past it, and 40 and 110 lie well inside each side.
    for (const Case& c : {Case{2, true}, Case{40, true}, Case{88, true}, Case{89, false}, Case{110, false}}) {
        SCOPED_TRACE("background at frame " + std::to_string(c.frame));
        ASSERT_NO_FATAL_FAILURE(boot());
        // One second left, so the break comes after a single wait instead of ten minutes of
        // virtual time.
        h->ads().values().timeCnt = 1;
        wait(1000);
        ASSERT_EQ(breakLabel(), "adv");
        playBreakTo(c.frame);
        h->background();
        // `adStatus` records that going to the background froze the break. It is set for the
        // freezing frames alone and cleared again on the return to the foreground.
        EXPECT_EQ(value("Ads.adStatus"), c.freezes ? "true" : "false");
        wait(1000);
        if (c.freezes) {
            EXPECT_EQ(number("nMc.ins.frame"), c.frame) << "frozen where it was";
            h->foreground();
            EXPECT_EQ(value("Ads.adStatus"), "false");
            wait(kFrameMs * 3);
            EXPECT_GT(number("nMc.ins.frame"), c.frame) << "plays on from there";
        } else {
            // The second spent in the background plays about 30 frames. From frame 89, 33 remain,
            // so the break is still on; from frame 110 just 12 remain, so it has already ended.
            EXPECT_EQ(breakLabel(), kBreakFrames - c.frame > 30 ? "adv" : "ends");
            if (breakLabel() == "adv") {
                EXPECT_GT(number("nMc.ins.frame"), c.frame + 20);
            }
            h->foreground();
        }
        // A whole clip's length is enough for whatever remains, whichever frame the case stopped
        // at.
        wait(kBreakFrames * kFrameMs);
        EXPECT_EQ(breakLabel(), "ends");
        h.reset();
    }
}

TEST_F(AdScheduling, EndOfGameStopsCountdownAndRemovesBanner) {
    ASSERT_NO_FATAL_FAILURE(boot());
    // Counted before `allremovedfuns`, so the single removal expected below covers that call and
    // the move to the end screen together: the two must not each destroy a banner.
    int destroys = calls("banner.destroyBanner");
    h->ads().allremovedfuns();
    EXPECT_EQ(value("Ads.countdownRunning"), "false");
    h->stage().root()->gotoAndStop("finalpages");
    EXPECT_EQ(calls("banner.destroyBanner"), destroys + 1);
    int left = number("Ads.timeCnt");
    // 700 s is longer than a full countdown of 600 s, so a timer left running would have reached a
    // break by now.
    wait(700000);
    EXPECT_EQ(number("Ads.timeCnt"), left) << "no countdown and no break on the end screen";
    EXPECT_EQ(calls("banner.showSmartBanner"), 2) << "shown at Next and at the set-up only";
}

TEST_F(AdScheduling, PlayAgainStopsCountdownAndBanner) {
    ASSERT_NO_FATAL_FAILURE(boot());
    h->stage().root()->gotoAndStop("finalpages");
    // Read after the end screen is entered, so that a removal made on the way there is not
    // credited to `playNow`.
    int destroys = calls("banner.destroyBanner");
    h->ads().playNow();
    EXPECT_EQ(value("Ads.countdownRunning"), "false");
    EXPECT_EQ(calls("banner.destroyBanner"), destroys + 1);
}

TEST_F(AdScheduling, BannerComesBackAfterReconnectOnlyDuringPlayOutsideTheBreak) {
    struct Case {
        const char* what;
        std::function<void(AdScheduling&)> setUp;
        bool shows;
    };
    // The last three cases each break one condition for showing a banner and leave the rest as
    // they are during play, so a failure points at the condition that was missed.
    const std::vector<Case> cases = {
        {"during play", [](AdScheduling&) {}, true},
        {"offline", [](AdScheduling& t) { t.myVar().monVal = true; }, false},
        {"in the break", [](AdScheduling& t) { t.h->stage().find("nMc")->gotoAndStop("adv"); }, false},
        {"before play", [](AdScheduling& t) { t.h->ads().values().gametimeStart = false; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(boot());
        c.setUp(*this);
        // Taken after `setUp`, so the difference holds just what `banner_new` itself asks for.
        int shows = calls("banner.showSmartBanner");
        schedule().banner_new();
        EXPECT_EQ(calls("banner.showSmartBanner") - shows, c.shows ? 1 : 0);
        myVar().monVal = false;
        h.reset();
    }
}

TEST_F(AdScheduling, SplashPreloadsAndShowsTheInterstitialWhenReady) {
    for (bool ready : {false, true}) {
        SCOPED_TRACE(ready ? "ready" : "not ready");
        // With `false` the game is left short of the title, so the test can choose the service's
        // readiness before `toTitle` reaches the moment when the interstitial is due.
        ASSERT_NO_FATAL_FAILURE(boot(Ads::Scripted, false));
        EXPECT_EQ(calls("banner.loadInterstitial house-escape-interstitial"), 1);
        EXPECT_EQ(calls("video.request house-escape-walk"), 1);
        scripted().banner->ready_ = ready;
        toTitle();
        EXPECT_EQ(calls("banner.showInterstitial"), ready ? 1 : 0);
        // The two log lines exclude each other: each run must contain the one that fits `ready`
        // and lack the other.
        EXPECT_EQ(logHas("[ads] The interstitial is not yet preloaded!"), !ready);
        EXPECT_EQ(logHas("[ads] Showing preloaded interstitial."), ready);
        h.reset();
    }
}

TEST_F(AdScheduling, BannerServiceEventsAreLoggedAndRetried) {
    ASSERT_NO_FATAL_FAILURE(boot());
    auto s = scripted();
    struct Case {
        const char* what;
        std::function<void()> report;
        const char* line;
        int loadsAtOnce;     // preloads the event asks for while it is handled
        int loadsNextFrame;  // ... and on the next frame
    };
    // The first field of a failed or received event tells an interstitial (`true`) from a banner
    // (`false`). Of the two failures just the interstitial's leads to a new load, and that waits a
    // frame, while a dismissal loads the next one at once.
    const std::vector<Case> cases = {
        {"interstitial failed", [&] { s.banner->handlers().failedToReceive({true, "no fill"}); },
         "[ads] ERROR receiving ad, reason: 'no fill'", 0, 1},
        {"banner failed", [&] { s.banner->handlers().failedToReceive({false, "offline"}); },
         "[ads] ERROR receiving ad, reason: 'offline'", 0, 0},
        {"received", [&] { s.banner->handlers().received({true, 800, 480}); }, "[ads] Received ad:true:800x480", 0, 0},
        {"presented", [&] { s.banner->handlers().screenPresented(); }, "[ads] Screen Presented.", 0, 0},
        {"dismissed", [&] { s.banner->handlers().screenDismissed(); }, "[ads] Screen Dismissed.", 1, 0},
        {"left", [&] { s.banner->handlers().leftApplication(); }, "[ads] Leave Application.", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int loads = calls("banner.loadInterstitial house-escape-interstitial");
        // Marks the end of the log, so lines written during boot or by earlier cases are not
        // counted.
        std::size_t from = logSize();
        c.report();
        EXPECT_EQ(logCount(c.line, from), 1);
        EXPECT_EQ(calls("banner.loadInterstitial house-escape-interstitial") - loads, c.loadsAtOnce);
        wait(kFrameMs);
        // The count is cumulative from before the event: a failed interstitial goes from 0 to 1
        // here, a dismissed one stays at the 1 it reached at once.
        EXPECT_EQ(calls("banner.loadInterstitial house-escape-interstitial") - loads, c.loadsAtOnce + c.loadsNextFrame);
    }
    // Failures within one frame share the next frame's attempt.
    int loads = calls("banner.loadInterstitial house-escape-interstitial");
    for (int i = 0; i < 3; ++i) s.banner->handlers().failedToReceive({true, "no fill"});
    wait(kFrameMs);
    EXPECT_EQ(calls("banner.loadInterstitial house-escape-interstitial") - loads, 1);
    // A service still busy with the last interstitial refuses; the game logs and drops it.
    s.banner->busy_ = true;
    std::size_t from = logSize();
    schedule().preloadInterstitialAd();
    EXPECT_EQ(logCount("[ads] Can't load right now- did you wait for the old interstitial to finish?", from), 1);
    // A refused preload must not be reported as under way, so the usual waiting line has to be
    // missing.
    EXPECT_EQ(logCount("Waiting for interstitial", from), 0);
}

// A service that fails while it is being asked: each retry waits for the next frame, so
// nothing nests, and the attempts go on, one a frame, for as long as the service fails.
TEST_F(AdScheduling, AServiceThatFailsAtOnceIsAskedAgainOncePerFrame) {
    ASSERT_NO_FATAL_FAILURE(boot());
    auto s = scripted();
    // Both services go through the same steps; `deepest` gives the greatest number of requests the
    // scripted service has seen nested in one another, where 1 means none was nested.
    struct Case {
        const char* what;
        std::function<void(bool)> failAtOnce;
        std::function<void()> ask;
        std::string call;
        std::function<int()> deepest;
    };
    const Case cases[] = {
        {"an interstitial that fails", [&](bool on) { s.banner->failsAtOnce_ = on; },
         [&] { schedule().preloadInterstitialAd(); }, "banner.loadInterstitial house-escape-interstitial",
         [&] { return s.banner->maxLoadDepth_; }},
        {"a video that is never filled", [&](bool on) { s.video->notFilledAtOnce_ = on; },
         [&] { schedule().requestVideoAd(); }, "video.request house-escape-walk",
         [&] { return s.video->maxRequestDepth_; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.failAtOnce(true);
        int before = calls(c.call);
        c.ask();
        EXPECT_EQ(calls(c.call) - before, 1) << "the failure asks for nothing while it is handled";
        EXPECT_EQ(c.deepest(), 1) << "no attempt runs inside another";
        // Frames are counted by the stage rather than worked out from the milliseconds, as the
        // number that fall in one second depends on where in a frame the wait begins. If 30 run,
        // 31 calls are expected: the first request and 30 retries.
        std::uint64_t frames = h->stage().framesRun();
        wait(1000);
        std::uint64_t framesRun = h->stage().framesRun() - frames;
        EXPECT_EQ(calls(c.call) - before, 1 + static_cast<int>(framesRun)) << "one attempt a frame, without a limit";
        EXPECT_EQ(c.deepest(), 1);
        c.failAtOnce(false);
        // A retry may still be waiting from the last failure. This frame lets it run and succeed
        // before the count is taken as settled.
        wait(kFrameMs);
        int settled = calls(c.call);
        wait(1000);
        EXPECT_EQ(calls(c.call), settled) << "an attempt that no longer fails ends the retries";
    }
}

TEST_F(AdScheduling, VideoEventsKeepOneAdAtHandAndAskAgain) {
    ASSERT_NO_FATAL_FAILURE(boot());
    auto s = scripted();
    using T = escape::platform::VideoEventType;
    EXPECT_EQ(value("Ads.RequestFilled"), "false");
    s.video->emitZoneOnly(T::RequestFilled);
    EXPECT_EQ(value("Ads.RequestFilled"), "false") << "a fill with no ad of our zone leaves nothing at hand";
    s.video->emit(T::Opened);
    EXPECT_EQ(value("Ads.interstitialVideoAd"), "house-escape-walk#1");
    // The event's zone is still recorded in `zoneStr`, although its ad is passed over and the one
    // kept earlier stays.
    s.video->emit(T::RequestFilled, "another-zone");
    EXPECT_EQ(value("Ads.interstitialVideoAd"), "house-escape-walk#1") << "an ad of another zone is not kept";
    EXPECT_EQ(value("Ads.zoneStr"), "another-zone");
    EXPECT_EQ(value("Ads.RequestFilled"), "true");

    struct Case {
        T type;
        const char* line;
        bool asksAgain;
    };
    const Case cases[] = {
        {T::Closed, "[ads] Ad Closing: house-escape-walk", true},
        {T::RequestNotFilled, "[ads] Request Not Filled: house-escape-walk", true},  // on the next frame
        {T::Clicked, "[ads] Ad Clicked: house-escape-walk", false},
        {T::Expiring, "[ads] Ad Expiring: house-escape-walk", false},
        {T::PurchaseOffered, "[ads] On IAP: house-escape-walk", false},
        {T::LeftApplication, "[ads] Left App: house-escape-walk", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Refilled for each case, because a closed ad or an unfilled request leaves
        // `RequestFilled` false and the next case must start with an ad at hand.
        s.video->emit(T::RequestFilled);
        ASSERT_EQ(value("Ads.RequestFilled"), "true");
        int requests = calls("video.request house-escape-walk");
        std::size_t from = logSize();
        s.video->emit(c.type);
        EXPECT_EQ(logCount(c.line, from), 1);
        // One frame covers both kinds of new request, those made while the event is handled and
        // those put off to the next frame.
        wait(kFrameMs);
        EXPECT_EQ(calls("video.request house-escape-walk") - requests, c.asksAgain ? 1 : 0);
        EXPECT_EQ(value("Ads.RequestFilled"), c.asksAgain ? "false" : "true");
    }
}

TEST_F(AdScheduling, VideoBreakClipShowsTheVideoAndEndsTheBreak) {
    ASSERT_NO_FATAL_FAILURE(boot());
    // Puts an ad at hand before the break, which the clip then shows as #1.
    scripted().video->emit(escape::platform::VideoEventType::RequestFilled);
    auto& holder = *h->stage().find("nMc");
    holder.gotoAndStop("adv");
    // Swap the break's clip for the video one, as art that chose it would.
    auto& clip = holder.addChild(h->stage().create("VideoBreakClip", "vins"));
    // The clip was added by hand in the middle of a break, so the test also runs its waiting
    // scripts and starts it.
    clip.runPendingScripts();
    clip.play();
    wait(96 * kFrameMs);
    EXPECT_EQ(calls("video.show house-escape-walk #1"), 1);
    EXPECT_EQ(breakLabel(), "adv");
    // 106 waits of 34 ms make 3604 ms, less than the ordinary clip needs for its 122 frames, so
    // this end comes from the video clip.
    wait(10 * kFrameMs);
    EXPECT_EQ(breakLabel(), "ends");
}

TEST_F(AdScheduling, WithoutAdServicesTheGameStillRunsAndBreaks) {
    ASSERT_NO_FATAL_FAILURE(boot(Ads::None));
    EXPECT_TRUE(logHas("[ads] banner and interstitial ads are not supported on this platform"));
    EXPECT_FALSE(logHas("Preoading interstitial"));
    h->ads().values().timeCnt = 2;
    wait(2000);
    ASSERT_EQ(breakLabel(), "adv");
    wait(kBreakFrames * kFrameMs);
    EXPECT_EQ(breakLabel(), "ends") << "the break ends without an interstitial service";
    EXPECT_EQ(number("Ads.timeCnt"), 600);
}

TEST_F(AdScheduling, EveryAdLogLineCarriesTheTag) {
    ASSERT_NO_FATAL_FAILURE(boot());
    // These are matched letter for letter against what the game logs, "Preoading" included; a
    // change to the wording there has to be made here too.
    for (const char* line : {"->display smart banner.", "Requested show smart banner.", "Destroying ad.",
                             "Preoading interstitial..", "Waiting for interstitial to preload."}) {
        EXPECT_TRUE(logHas(std::string("[ads] ") + line)) << line;
    }
    for (const auto& l : h->log().lines()) {
        if (l.find("interstitial") != std::string::npos || l.find("banner") != std::string::npos) {
            // `rfind` with position 0 looks at the start of the line alone, so a result of 0 means
            // the line begins with the tag, not merely that it contains it.
            EXPECT_EQ(l.rfind("[ads] ", 0), 0u) << l;
        }
    }
}

// ---- the house service, drawn by the game

TEST_F(AdScheduling, HouseInterstitialCoversTheTitleThenClosesItself) {
    ASSERT_NO_FATAL_FAILURE(boot(Ads::House, false));
    // 5000 + 256 * 34 = 13704 ms from boot. The ad is on the stage for a limited time, so a change
    // to the splash's length can move this moment out of its reach.
    wait(5000 + 256 * kFrameMs);
    ASSERT_EQ(value("houseInterstitial.visible"), "true") << "shown near the end of the splash";
    EXPECT_TRUE(logHas("[ads] Screen Presented."));
    idle();
    EXPECT_EQ(value("houseInterstitial.visible"), "absent");
    EXPECT_TRUE(logHas("[ads] Screen Dismissed."));
    EXPECT_EQ(value("root.label"), "playpage");
    // Dismissal preloads the next one; a second full-screen ad does not show by itself.
    wait(2000);
    EXPECT_EQ(value("houseInterstitial.visible"), "absent");
    EXPECT_EQ(value("Ads.RequestFilled"), "true") << "the house video answers its request";
}

TEST_F(AdScheduling, HouseBannerLetsThePointerThroughExceptItsCloseButton) {
    ASSERT_NO_FATAL_FAILURE(boot(Ads::House));
    EXPECT_EQ(value("houseBanner.visible"), "absent") << "the banner loads after a short delay";
    // The 200 ms on top of the load time leave room for the banner to be put on the stage after it
    // has loaded.
    wait(escape::services::HouseTiming::kLoadMs + 200);
    ASSERT_EQ(value("houseBanner.visible"), "true");
    auto* banner = h->stage().find("houseBanner");
    auto b = banner->globalBounds();
    EXPECT_NEAR(b.x + b.w / 2, 400, 1) << "centred";
    EXPECT_NEAR(b.y + b.h, 480, 1) << "at the bottom";
    // A point 20 pixels in from the left edge, at half height, lies on the strip itself and away
    // from the close button pressed next.
    EXPECT_NE(h->stage().hitTarget(b.x + 20, b.y + b.h / 2), banner) << "the strip takes no pointer";
    click("houseBanner.close");
    h->stage().flushDiscarded();
    EXPECT_EQ(value("houseBanner.visible"), "absent") << "the player closed it";
}

// The notice covers everything while it shows, even a full-screen ad that arrives later.
TEST_F(AdScheduling, AnInterstitialArrivingOfflineStaysBeneathTheNotice) {
    ASSERT_NO_FATAL_FAILURE(boot(Ads::House));
    h->ads().values().timeCnt = 2;
    wait(2000);
    ASSERT_EQ(breakLabel(), "adv");
    std::string error;
    // The connection is lost while the break runs, so the notice is already up when the break's
    // interstitial arrives.
    ASSERT_TRUE(h->offline(error)) << error;
    wait(escape::services::Connectivity::kNoticeDelayMs);
    ASSERT_EQ(value("popUp.visible"), "true");
    ASSERT_TRUE(playBreakToEnd());
    wait(escape::services::HouseTiming::kLoadMs + 200);
    ASSERT_EQ(value("houseInterstitial.visible"), "true") << "the break's interstitial loaded meanwhile";
    auto* root = h->stage().root();
    auto* popUp = root->child("popUp");
    // Later children are drawn over earlier ones, so being on top means having the last index, the
    // number of children less one.
    EXPECT_EQ(root->childIndex(*popUp), static_cast<int>(root->children().size()) - 1) << "the notice is on top";
    auto* close = h->stage().find("houseInterstitial.close");
    auto b = close->globalBounds();
    auto* hit = h->stage().hitTarget(b.x + b.w / 2, b.y + b.h / 2);
    ASSERT_NE(hit, nullptr);
    bool underNotice = false;
    // The hit may be any part inside the notice, so the search climbs through the parents until it
    // meets `popUp` or runs out.
    for (auto* c = hit; c; c = c->parent()) underNotice = underNotice || c == popUp;
    EXPECT_TRUE(underNotice) << "the notice takes the press, not the ad beneath it";
    ASSERT_TRUE(h->online(error)) << error;
    EXPECT_EQ(value("popUp.visible"), "false");
    EXPECT_EQ(value("houseInterstitial.visible"), "true") << "back online, the ad shows";
}

TEST_F(AdScheduling, ScriptedEventsReachTheHouseServices) {
    ASSERT_NO_FATAL_FAILURE(boot(Ads::House));
    wait(2000);
    ASSERT_EQ(value("Ads.RequestFilled"), "true");
    service("video-not-filled");
    // Read before another frame runs, as the retry of an unfilled request waits for the next
    // frame.
    EXPECT_EQ(value("Ads.RequestFilled"), "false");
    service("video-filled");
    EXPECT_EQ(value("Ads.RequestFilled"), "true");
    std::size_t from = logSize();
    service("interstitial-failed");
    EXPECT_EQ(logCount("[ads] ERROR receiving ad", from), 1);
    wait(kFrameMs);
    EXPECT_EQ(logCount("[ads] Waiting for interstitial to preload.", from), 1) << "a failure is retried next frame";
    std::string error;
    // An unknown event name is refused with an error text rather than ignored, so a mistyped
    // script cannot pass unnoticed.
    EXPECT_FALSE(h->service("video-exploded", error));
    EXPECT_NE(error.find("unknown event"), std::string::npos) << error;
}

}  // namespace
}  // namespace escape_test
