/*
 * Schedules the game's ads: banners and interstitials from one service, video ads from another,
 * and a countdown that opens an ad break during play. The countdown loses one per tick only while
 * play is running; at zero it is refilled and the break clip is shown, and the clip's last frame
 * calls back here to end the break. Service events arrive through handlers that point at this
 * object; a failed interstitial or an unfilled video request is asked for again on the next frame.
 * Closing a video requests the next one, and dismissing an ad screen preloads the next
 * interstitial.
 */
#include "services/ad_schedule.h"

#include "platform/stage.h"
#include "services/ad_service_set.h"
#include "services/settings.h"
#include "state/run_values.h"
#include "state/my_var.h"

namespace escape::services {

using platform::Clip;
using platform::VideoEventType;
using state::MyVar;

AdSchedule::AdSchedule(ServiceContext& context) : ctx_(context) {}

// The services outlive the controller: leave them no handler that points back here.
AdSchedule::~AdSchedule() {
    ctx_.services.banner().setHandlers({});
    ctx_.services.video().setHandler({});
}

Clip* AdSchedule::root() const { return ctx_.stage.root(); }

Clip* AdSchedule::breakHolder() const {
    Clip* r = root();
    return r ? r->child("nMc") : nullptr;
}

bool AdSchedule::bannerSupported() const { return ctx_.services.banner().supported(); }

// ---- banner and interstitials

void AdSchedule::setupBannerAds() {
    platform::BannerAdService& s = ctx_.services.banner();
    if (!s.supported()) {
        log("banner and interstitial ads are not supported on this platform");
        return;
    }
    log("banner and interstitial ads are supported; initialising");
    s.init(ctx_.settings.bta);
    log("ad service version " + s.version());
    platform::BannerAdHandlers h;
    h.failedToReceive = [this](const platform::AdFailure& f) { onFailedReceiveAd(f); };
    h.received = [this](const platform::AdReceipt& r) { onReceiveAd(r); };
    h.screenPresented = [this] { onScreenPresented(); };
    h.screenDismissed = [this] { onScreenDismissed(); };
    h.leftApplication = [this] { onLeaveApplication(); };
    s.setHandlers(std::move(h));
}

void AdSchedule::showSmartBanner() {
    if (!bannerSupported()) return;
    // The old banner goes first, so a repeated call replaces it.
    destroyAd();
    log("->display smart banner.");
    ctx_.services.banner().showSmartBanner();
    log("Requested show smart banner.");
}

void AdSchedule::destroyAd() {
    if (!bannerSupported()) return;
    log("Destroying ad.");
    ctx_.services.banner().destroyBanner();
    log("->ad destroyed");
}

void AdSchedule::banner_new() {
    // A banner needs a started game and no ad break on screen. The same monVal flag also holds
    // back the countdown and showVideoAd.
    if (ctx_.values.gametimeStart && !ctx_.record.monVal && !adBreakShowing()) showSmartBanner();
}

bool AdSchedule::loadInterstitial(bool showWhenLoaded, const char* loading, const char* waiting) {
    if (!bannerSupported()) return false;
    log(loading);
    // A refusal here is logged and returned, without a retry; retries come from the failure
    // handler.
    if (!ctx_.services.banner().loadInterstitial(ctx_.settings.ita, showWhenLoaded)) {
        log("Can't load right now- did you wait for the old interstitial to finish?");
        return false;
    }
    log(waiting);
    return true;
}

void AdSchedule::preloadInterstitialAd() {
    loadInterstitial(false, "Preoading interstitial..", "Waiting for interstitial to preload.");
}

void AdSchedule::showInterstitialAd() {
    loadInterstitial(true, "Loading interstitial..", "Waiting for interstitial to auto-show.");
}

void AdSchedule::showPendingInterstitial() {
    if (!bannerSupported()) return;
    if (!ctx_.services.banner().interstitialReady()) {
        log("The interstitial is not yet preloaded!");
        return;
    }
    log("Showing preloaded interstitial.");
    ctx_.services.banner().showInterstitial();
}

void AdSchedule::onFailedReceiveAd(const platform::AdFailure& failure) {
    log("ERROR receiving ad, reason: '" + failure.reason + "'");
    // A failed banner is only logged. The retry preloads without showing, even if the failed
    // interstitial was meant to show itself once loaded.
    if (failure.interstitial) retryOnNextFrame(interstitialRetryDue_, &AdSchedule::preloadInterstitialAd);
}

// A service that fails while it is being asked would otherwise have the retry nest inside
// its own failure, again and again until the stack runs out. On the next frame it is
// still at once to a player, with no limit on the attempts; failures within one frame
// share one attempt.
void AdSchedule::retryOnNextFrame(bool& due, void (AdSchedule::*retry)()) {
    if (due) return;
    due = true;
    Clip* r = root();
    // The callback keeps a reference to `due`, so callers must pass a member and not a local
    // variable.
    ctx_.stage.callOnNextFrame(
        [this, &due, retry] {
            // Cleared before the retry runs. If the retry fails at once, it can then book another
            // for the following frame; cleared afterwards, that failure would find the flag still
            // set and the attempts would stop.
            due = false;
            (this->*retry)();
        },
        r ? r->ref() : platform::ClipRef{});
}

void AdSchedule::onReceiveAd(const platform::AdReceipt& r) {
    log("Received ad:" + std::string(r.interstitial ? "true" : "false") + ":" + std::to_string(r.width) + "x" +
        std::to_string(r.height));
}

void AdSchedule::onScreenPresented() { log("Screen Presented."); }

void AdSchedule::onScreenDismissed() {
    log("Screen Dismissed.");
    preloadInterstitialAd();
}

void AdSchedule::onLeaveApplication() { log("Leave Application."); }

// ---- countdown and ad break

void AdSchedule::initAds() {
    // The count is filled here and when it reaches zero. startCountdown alone leaves it as it is,
    // so a restart goes on from the seconds left.
    ctx_.values.timeCnt = kBreakEverySeconds;
    startCountdown();
}

void AdSchedule::startCountdown() {
    // Replacing, never adding: two timers would count two seconds a second.
    ctx_.stage.timers().clear(tInt_);
    tInt_ = ctx_.stage.timers().setInterval(kTickMs, [this] { timerFun(); });
}

void AdSchedule::stopCountdown() {
    ctx_.stage.timers().clear(tInt_);
    tInt_ = 0;
}

bool AdSchedule::countdownRunning() const { return ctx_.stage.timers().active(tInt_); }

bool AdSchedule::adBreakShowing() const {
    Clip* holder = breakHolder();
    return holder && holder->currentLabel() == "adv";
}

void AdSchedule::timerFun() {
    const state::RunValues& v = ctx_.values;
    // The timer keeps ticking while something holds the count, and those ticks are dropped: with
    // 40 left, ten ticks during a pause still leave 40.
    bool counts = v.gametimeStart && !v.timedeactive && !v.gametimePause && !ctx_.record.monVal && !ctx_.record.Hint_clicked &&
                  !v.gameStatus && !adBreakShowing();
    if (!counts) return;
    ctx_.values.timeCnt -= 1;
    if (Clip* r = root(); r && r->child("txt1")) r->child("txt1")->setText(std::to_string(ctx_.values.timeCnt));
    if (ctx_.values.timeCnt > 0) return;
    // Refilled as the break opens, not when it ends. From 1, the tick gives 0, the text shows 0,
    // and the full period then waits, because adBreakShowing blocks counting until the break is
    // over.
    ctx_.values.timeCnt = kBreakEverySeconds;
    if (Clip* holder = breakHolder()) holder->gotoAndStop("adv");
    ctx_.stage.sound(platform::Sound::AdBreak);
    startCountdown();
}

void AdSchedule::endAdBreak(Clip& breakClip, bool withInterstitial) {
    if (withInterstitial) {
        showInterstitialAd();
        // Restarts the tick only; the count was already refilled when the break opened.
        startCountdown();
    }
    // Leaving the `adv` label is what makes adBreakShowing false and lets the countdown count
    // again. It comes last because the frame change can take the break clip down.
    if (Clip* holder = breakClip.parent()) holder->gotoAndStop("ends");
}

void AdSchedule::freezeBreak() {
    if (!adBreakShowing()) return;
    // adBreakShowing has just found the holder, so it needs no null test here.
    Clip* ins = breakHolder()->child("ins");
    // Both ends of the range belong to it. Outside the range the clip plays on and adStatus is not
    // set, so this call leaves nothing for resumeBreak to undo.
    if (!ins || ins->currentFrame() < kFreezeFirst || ins->currentFrame() > kFreezeLast) return;
    ins->stop();
    ctx_.values.adStatus = true;
}

void AdSchedule::resumeBreak() {
    // adStatus marks a clip stopped by freezeBreak; without it, resuming would also start a clip
    // that had stopped for another reason.
    if (!adBreakShowing() || !ctx_.values.adStatus) return;
    ctx_.values.adStatus = false;
    if (Clip* ins = breakHolder()->child("ins")) ins->play();
}

// ---- video ads

void AdSchedule::setupVideoAds() {
    platform::VideoAdService& s = ctx_.services.video();
    if (!s.supported()) return;
    // The handler is in place before configuring, so events raised during that call are not
    // missed.
    s.setHandler([this](const platform::VideoAdEvent& e) { handleInterstitialEvent(e); });
    s.configure(ctx_.settings.android_app_id, ctx_.settings.android_video_zone);
}

// Asked even where the service is not supported: there it answers nothing.
void AdSchedule::requestVideoAd() { ctx_.services.video().request(ctx_.settings.android_video_zone); }

void AdSchedule::showVideoAd() {
    // Shows only an ad that an earlier event delivered; with none stored, the call does nothing
    // and does not wait for one.
    if (ctx_.record.monVal || !ctx_.services.video().supported() || !interstitialVideoAd_) return;
    playVideoAd(*interstitialVideoAd_);
}

void AdSchedule::playVideoAd(const platform::VideoAd& ad) {
    // The game keeps quiet under the video until it closes.
    ctx_.stage.holdSound(platform::SoundHold::Video, true);
    ctx_.services.video().show(ad);
}

void AdSchedule::handleInterstitialEvent(const platform::VideoAdEvent& e) {
    if (e.ad) {
        zoneStr_ = e.ad->zoneId;
        // Only an ad for the configured zone is kept. Events for other zones change just the name
        // used in the log lines below.
        if (zoneStr_ == ctx_.settings.android_video_zone) interstitialVideoAd_ = e.ad;
    } else if (e.zone) {
        zoneStr_ = *e.zone;
    }
    switch (e.type) {
        case VideoEventType::Clicked: log("Ad Clicked: " + zoneStr_); break;
        case VideoEventType::Closed:
            log("Ad Closing: " + zoneStr_);
            ctx_.stage.holdSound(platform::SoundHold::Video, false);
            // Lowered before the new request, so that an answer arriving during the request is not
            // overwritten.
            requestFilled_ = false;
            requestVideoAd();
            // Runs after the sound hold is released and the next ad is requested, and only for a
            // video that closes while Hint_clicked is set and screenDismiss is not.
            if (ctx_.record.Hint_clicked && !ctx_.record.screenDismiss && videoClosed_) videoClosed_();
            break;
        case VideoEventType::Expiring: log("Ad Expiring: " + zoneStr_); break;
        case VideoEventType::PurchaseOffered: log("On IAP: " + zoneStr_); break;
        case VideoEventType::LeftApplication: log("Left App: " + zoneStr_); break;
        case VideoEventType::Opened: log("Ad Opened: " + zoneStr_); break;
        case VideoEventType::RequestFilled:
            // The event's own ad has been stored above by now, so a first fill for the configured
            // zone counts at once; a fill with no ad stored does not.
            if (interstitialVideoAd_) requestFilled_ = true;
            break;
        case VideoEventType::RequestNotFilled:
            log("Request Not Filled: " + zoneStr_);
            requestFilled_ = false;
            // Video has its own pending flag, so a waiting interstitial retry does not swallow
            // this one.
            retryOnNextFrame(videoRetryDue_, &AdSchedule::requestVideoAd);
            break;
    }
}

// ---- the end-of-break clips

void AdBreakClip::onFrame(int frame) {
    if (frame != kLastFrame) return;
    schedule_.endAdBreak(clip(), true);
}

void VideoBreakClip::onFrame(int frame) {
    // The break ends on the clip's last frame whether or not an ad was there to show. It passes
    // false, so no interstitial follows the video.
    if (frame == kVideoFrame) schedule_.showVideoAd();
    if (frame == kLastFrame) schedule_.endAdBreak(clip(), false);
}

}  // namespace escape::services
