#include "shell/splash.h"

#include "platform/stage.h"
#include "shell/ads.h"

namespace escape::shell {

namespace {
// The splash asks the ad schedule itself, which the clips' controller interface keeps out of reach.
Ads* controllerOf(const platform::Clip& clip) {
    platform::Clip* root = clip.stage().root();
    return root ? root->behaviourAs<Ads>() : nullptr;
}
}  // namespace

void Splash::onFrame(int frame) {
    platform::Clip& self = clip();
    if (frame == 1) {
        self.stop();
        if (Ads* ads = controllerOf(self)) {
            ads->adSchedule().preloadInterstitialAd();
            ads->adSchedule().requestVideoAd();
        }
        // Owned by the splash: if the splash is gone before the hold ends, nothing plays.
        hold_ = self.stage().timers().setTimeout(
            kHoldMs, [&self] { self.gotoAndPlay(2); }, self.ref());
    } else if (frame == kInterstitialFrame) {
        if (Ads* ads = controllerOf(self)) ads->adSchedule().showPendingInterstitial();
    } else if (frame == kLastFrame) {
        self.stop();
        if (platform::Clip* root = self.stage().root()) root->gotoAndStop("playpage");
    }
}

}  // namespace escape::shell
