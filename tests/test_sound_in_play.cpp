// The game's sound under the ad services: a video ad keeps the game quiet while it plays.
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

}  // namespace
}  // namespace escape_test
