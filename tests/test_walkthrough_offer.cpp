// The walkthrough offer: yes, no, the rewarded video and the walkthrough page.
#include <filesystem>
#include <string>
#include <vector>

#include "ads_fixture.h"
#include "services/settings.h"
#include "shell/ads.h"

namespace escape_test {
namespace {

using escape::platform::VideoEventType;
using escape::state::MyVar;

// Tests boot the game themselves instead of in SetUp, because the ad services they run with
// differ. The helpers work on the game booted last, so boot comes before them.
class WalkthroughOffer : public AdsFixture {
public:
    // Read from the running game's settings, so the comparisons follow whatever page that game was
    // booted with.
    std::string page() { return h->game().settings().my_VIDEO_ID; }
    // A failed ASSERT here returns from this helper only; the test that called it goes on.
    void openOffer() {
        click("walk_btn");
        ASSERT_EQ(value("watch_vid.visible"), "true");
        ASSERT_EQ(value("MyVar.Hint_clicked"), "true");
    }
    void yes() { click("watch_vid.vid_Btn"); }
    void no() { click("watch_vid.vidNo_Btn"); }
    // Speaks for the scripted video service. The test with the house service gets no such push and
    // waits for the service's own answer instead.
    void videoAtHand() { scripted().video->emit(VideoEventType::RequestFilled); }
    int videoShows() {
        int n = 0;
        // rfind with position 0 matches only at the start of the entry, so "video.show" followed
        // by anything adds 1 and "video.request house-escape-walk" adds 0.
        for (const auto& c : scripted().calls->calls) n += c.rfind("video.show", 0) == 0;
        return n;
    }
    bool offerClosed() { return value("watch_vid.visible") == "false" && value("MyVar.Hint_clicked") == "false"; }
};

TEST_F(WalkthroughOffer, WithoutAVideoAtHandYesOpensThePageAtOnce) {
    struct Case {
        const char* what;
        Ads services;
        const char* event;  // what the video service last said, if anything
    };
    // A null event sends nothing after boot, which is how the first and third cases differ from
    // the second, where the service has refused.
    for (const Case& c : {Case{"service not supported", Ads::None, nullptr},
                          Case{"request not filled", Ads::Scripted, "video-not-filled"},
                          Case{"nothing answered yet", Ads::Scripted, nullptr}}) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(boot(c.services));
        if (c.event) service(c.event);
        // Taken before the offer opens, since only the difference counts: the game may have
        // stopped sounds already.
        int sounds = h->game().sound().stops();
        openOffer();
        EXPECT_EQ(h->game().sound().stops(), sounds + 1) << "opening the offer stops all sound";
        yes();
        EXPECT_TRUE(offerClosed());
        ASSERT_EQ(opened().size(), 1u);
        EXPECT_EQ(opened().back(), page());
        // No video was played, so the game's first video is still owed.
        EXPECT_EQ(value("MyVar.screenDismiss"), "false");
        // Ends this game before the next case boots its own; each case expects exactly one opened
        // page.
        h.reset();
    }
}

TEST_F(WalkthroughOffer, FirstYesPlaysTheVideoAndItsCloseOpensThePage) {
    ASSERT_NO_FATAL_FAILURE(boot());
    videoAtHand();
    openOffer();
    yes();
    EXPECT_EQ(videoShows(), 1);
    EXPECT_EQ(value("watch_vid.visible"), "true") << "the offer stays open while the video plays";
    EXPECT_EQ(value("MyVar.Hint_clicked"), "true");
    EXPECT_TRUE(opened().empty());

    // Counted just before the close, so requests made earlier do not matter and the close must add
    // exactly one.
    int requests = calls("video.request house-escape-walk");
    service("video-closed");
    EXPECT_EQ(calls("video.request house-escape-walk"), requests + 1) << "a new video is asked for first";
    EXPECT_TRUE(offerClosed());
    ASSERT_EQ(opened().size(), 1u);
    EXPECT_EQ(opened().back(), page());
    EXPECT_EQ(value("MyVar.screenDismiss"), "true");

    // Later yeses in the same game go straight to the page, video or not.
    videoAtHand();
    openOffer();
    yes();
    // Still 1 although a video was at hand again: screenDismiss, set by the first close, sends
    // this yes straight to the page.
    EXPECT_EQ(videoShows(), 1);
    EXPECT_TRUE(offerClosed());
    EXPECT_EQ(opened().size(), 2u);
}

TEST_F(WalkthroughOffer, PlayAgainOffersTheVideoAgain) {
    ASSERT_NO_FATAL_FAILURE(boot());
    videoAtHand();
    openOffer();
    yes();
    service("video-closed");
    ASSERT_EQ(value("MyVar.screenDismiss"), "true");
    // Jumps to the end of the game instead of playing through it. The again button must clear
    // screenDismiss, and the two clicks after it lead into the new game.
    h->stage().root()->gotoAndStop("finalpages");
    click("again_btn");
    ASSERT_EQ(value("root.label"), "playpage");
    EXPECT_EQ(value("MyVar.screenDismiss"), "false");
    click("play_btn");
    click("next_btns");
    videoAtHand();
    openOffer();
    yes();
    // The count runs over both games, so 2 means one video in each.
    EXPECT_EQ(videoShows(), 2) << "the first yes of the new game plays a video again";
}

TEST_F(WalkthroughOffer, YesWhileOfflineWithAVideoDoesNothing) {
    ASSERT_NO_FATAL_FAILURE(boot());
    videoAtHand();
    openOffer();
    // Puts the game in its offline state after the offer is open, so that only the yes meets it.
    // It is set back at the end of the test.
    myVar().monVal = true;
    int clock = number("Ads.timerunss");
    yes();
    // Long enough for three ticks of the one-second clock, so an unchanged value shows that it
    // stands still.
    wait(3000);
    EXPECT_EQ(videoShows(), 0);
    EXPECT_TRUE(opened().empty());
    EXPECT_EQ(value("watch_vid.visible"), "true");
    EXPECT_EQ(number("Ads.timerunss"), clock);
    myVar().monVal = false;
}

TEST_F(WalkthroughOffer, OpenOfferStandsClockAndCountdownStillUntilNo) {
    ASSERT_NO_FATAL_FAILURE(boot());
    wait(2000);
    int clock = number("Ads.timerunss");
    int left = number("Ads.timeCnt");
    openOffer();
    // Four ticks' worth of time with the offer open. None of it is made up later: one second after
    // the no, the clock is up by 1 and the countdown down by 1, not by 5.
    wait(4000);
    EXPECT_EQ(number("Ads.timerunss"), clock);
    EXPECT_EQ(number("Ads.timeCnt"), left);
    no();
    EXPECT_TRUE(offerClosed());
    EXPECT_TRUE(opened().empty()) << "no opens nothing";
    EXPECT_EQ(value("MyVar.no_Clicked"), "false");
    wait(1000);
    EXPECT_EQ(number("Ads.timerunss"), clock + 1) << "both count again from their next tick";
    EXPECT_EQ(number("Ads.timeCnt"), left - 1);
}

TEST_F(WalkthroughOffer, VideoClosingOutsideTheOfferChangesNothing) {
    ASSERT_NO_FATAL_FAILURE(boot());
    videoAtHand();
    // The same event that opens the page in the tests above. With no offer open it must neither
    // open anything nor use up the game's first video by setting screenDismiss.
    service("video-closed");
    EXPECT_EQ(value("MyVar.screenDismiss"), "false");
    EXPECT_TRUE(opened().empty());
    EXPECT_EQ(value("watch_vid.visible"), "false");
}

TEST_F(WalkthroughOffer, HouseVideoPlaysThenTheOfferLeavesForThePage) {
    ASSERT_NO_FATAL_FAILURE(boot(Ads::House));
    wait(2000);  // the house video service answers its request
    ASSERT_EQ(value("Ads.RequestFilled"), "true");
    openOffer();
    yes();
    ASSERT_EQ(value("houseVideo.visible"), "true");
    idle();  // the house video ends by itself
    // "absent" rather than "false": the clip is gone from the stage, not just hidden.
    EXPECT_EQ(value("houseVideo.visible"), "absent");
    EXPECT_TRUE(offerClosed());
    ASSERT_EQ(opened().size(), 1u);
    EXPECT_EQ(opened().back(), page());
}

TEST_F(WalkthroughOffer, WalkthroughPageIsTheOneThatShipsWithTheGame) {
    ASSERT_NO_FATAL_FAILURE(boot(Ads::Scripted, false));
    std::string address = page();
    // Three slashes: two end the scheme, then comes an empty host and the slash that begins an
    // absolute path.
    ASSERT_EQ(address.rfind("file:///", 0), 0u) << address;
    EXPECT_NE(address.find("/docs/walkthrough.html"), std::string::npos) << address;
    // The docs folder lies beside the assets folder. parent_path drops the last part of the path,
    // so this counts on ESCAPE_ASSET_DIR having no trailing slash.
    std::filesystem::path shipped = std::filesystem::path(ESCAPE_ASSET_DIR).parent_path() / "docs" / "walkthrough.html";
    ASSERT_TRUE(std::filesystem::exists(shipped));
    EXPECT_EQ(address, escape::services::fileAddress(shipped.string()));
}

TEST(FileAddress, EncodesWhatAnAddressMayNotHold) {
    struct Case {
        const char* path;
        const char* address;
    };
    // A space becomes %20; "b/.." cancels out before encoding; "#" becomes %23, as it would
    // otherwise start a fragment; and the accented letter is two UTF-8 bytes, C3 and A9, each
    // encoded by itself.
    const Case cases[] = {
        {"/opt/house escape/docs/walkthrough.html", "file:///opt/house%20escape/docs/walkthrough.html"},
        {"/a/b/../c#1.html", "file:///a/c%231.html"},
        {"/games/caf\xc3\xa9.html", "file:///games/caf%C3%A9.html"},
    };
    for (const Case& c : cases) EXPECT_EQ(escape::services::fileAddress(c.path), c.address) << c.path;
    EXPECT_EQ(escape::services::fileAddress("docs/x.html"),
              escape::services::fileAddress((std::filesystem::current_path() / "docs/x.html").string()))
        << "a relative path is made absolute";
    // A trailing slash on the assets folder names the same folder.
    EXPECT_EQ(escape::services::Settings::defaults("/opt/he/assets/").my_VIDEO_ID,
              escape::services::Settings::defaults("/opt/he/assets").my_VIDEO_ID);
}

}  // namespace
}  // namespace escape_test
