// The game's sound under the ad services: a video ad keeps the game quiet while it plays.
#include <cstdint>
#include <functional>
#include <string>

#include "ads_fixture.h"
#include "platform/sound.h"
#include "shell/ads.h"

namespace escape_test {
namespace {

using escape::platform::Sound;
using escape::platform::VideoEventType;

class SoundUnderAds : public AdsFixture {
protected:
    bool heard(Sound s) { return (h->game().sound().takeHeard() & (1u << static_cast<unsigned>(s))) != 0; }
};

// The video break's video (the break's own call): nothing of the game is heard under it,
// and the house's music comes back once it closes.
TEST_F(SoundUnderAds, AVideoAdMutesTheGameUntilItCloses) {
    boot();
    scripted().video->emit(VideoEventType::RequestFilled);
    ASSERT_EQ(h->game().sound().musicPlaying(), Sound::MusicHouse);
    const int stops = h->game().sound().stops();
    h->ads().adSchedule().showVideoAd();
    ASSERT_EQ(calls("video.show house-escape-walk #1"), 1);
    EXPECT_EQ(h->game().sound().stops(), stops + 1);
    EXPECT_EQ(h->game().sound().musicPlaying(), std::nullopt);
    h->game().sound().takeHeard();
    click("Right_btn");
    EXPECT_FALSE(heard(Sound::Arrow)) << "the game is quiet under the video";
    service("video-closed");
    EXPECT_EQ(h->game().sound().musicPlaying(), Sound::MusicHouse);
    click("Left_btn");
    EXPECT_TRUE(heard(Sound::Arrow));
}

// Where the video service is not supported nothing is shown, so nothing is muted.
TEST_F(SoundUnderAds, AVideoThatIsNotShownMutesNothing) {
    boot(Ads::None);
    const int stops = h->game().sound().stops();
    h->ads().adSchedule().showVideoAd();
    EXPECT_EQ(h->game().sound().stops(), stops);
    EXPECT_FALSE(h->game().sound().held());
}

// While the game is in the background, under the offline notice or on the walkthrough
// offer, nothing of the game is heard: not the music, and no effect of what goes on
// behind (the clock, a click that reaches the screen) -- only the notice's or the offer's
// own sound as it opens. Each hold is played for a while, then let go.
TEST_F(SoundUnderAds, NothingIsHeardWhileTheGameIsHeld) {
    struct Case {
        const char* what;
        std::function<void(escape::harness::GameHarness&)> enter, leave;
        std::uint32_t ownSound;  // the hold's own sound as it opens, if any
    };
    auto must = [](bool ok, const std::string& error) { ASSERT_TRUE(ok) << error; };
    const Case cases[] = {
        {"the background", [](auto& g) { g.background(); }, [](auto& g) { g.foreground(); }, 0},
        {"the offline notice",
         [&](auto& g) {
             std::string e;
             must(g.offline(e), e);
             g.wait(2000);
         },
         [&](auto& g) {
             std::string e;
             must(g.online(e), e);
         },
         1u << static_cast<unsigned>(Sound::Offline)},
        {"the walkthrough offer",
         [&](auto& g) {
             std::string e;
             must(g.click("walk_btn", 1, e), e);
         },
         [&](auto& g) {
             std::string e;
             must(g.click("watch_vid.vidNo_Btn", 1, e), e);
         },
         1u << static_cast<unsigned>(Sound::Offer)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boot(Ads::None);
        ASSERT_EQ(h->game().sound().musicPlaying(), Sound::MusicHouse);
        h->game().sound().takeHeard();
        c.enter(*h);
        EXPECT_EQ(h->game().sound().takeHeard(), c.ownSound);
        EXPECT_EQ(h->game().sound().musicPlaying(), std::nullopt);
        // What would make a sound if the game were not held; a click the hold keeps from
        // the screen may be refused, which is no concern here.
        std::string ignored;
        h->click("Right_btn", 1, ignored);
        h->wait(3000);
        EXPECT_EQ(h->game().sound().takeHeard(), 0u);
        EXPECT_EQ(h->game().sound().musicPlaying(), std::nullopt);
        c.leave(*h);
        EXPECT_EQ(h->game().sound().musicPlaying(), Sound::MusicHouse);
        freshStore();
    }
}

}  // namespace
}  // namespace escape_test
