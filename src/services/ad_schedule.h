// Advertising during a game: the banner, the interstitials, the video ads, and the ad
// countdown that brings an ad break after every 600 counted seconds. The break is the
// root clip `nMc`: at "ends" nothing shows, at "adv" it plays its inner clip `ins`, whose
// last frame asks for an interstitial and sends `nMc` back to "ends".
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/ad_services.h"
#include "platform/clip.h"
#include "platform/timers.h"
#include "services/service_context.h"

namespace escape::services {

class AdSchedule {
public:
    static constexpr int kBreakEverySeconds = 600;
    static constexpr int kTickMs = 1000;
    // Frames of `ins` that a trip to the background freezes.
    static constexpr int kFreezeFirst = 2;
    static constexpr int kFreezeLast = 88;

    explicit AdSchedule(ServiceContext& context);
    ~AdSchedule();
    AdSchedule(const AdSchedule&) = delete;
    AdSchedule& operator=(const AdSchedule&) = delete;

    // ---- banner and interstitials
    void setupBannerAds();
    void showSmartBanner();
    void destroyAd();
    // After a reconnect: the banner comes back only during play and outside the break.
    void banner_new();
    void preloadInterstitialAd();
    void showInterstitialAd();
    void showPendingInterstitial();
    void onFailedReceiveAd(const platform::AdFailure& failure);
    void onReceiveAd(const platform::AdReceipt& receipt);
    void onScreenPresented();
    void onScreenDismissed();
    void onLeaveApplication();

    // ---- countdown and ad break
    void initAds();         // Next on the instructions: a fresh 600 s
    void startCountdown();  // (re)starts the repeating timer; at most one ever runs
    void stopCountdown();
    void timerFun();
    bool countdownRunning() const;
    bool adBreakShowing() const;
    // The break clip's last frame: the interstitial, a new countdown, and "ends".
    void endAdBreak(platform::Clip& breakClip, bool withInterstitial);
    // Background and foreground while the break shows (frames 2 to 88 of `ins` freeze).
    void freezeBreak();
    void resumeBreak();

    // ---- video ads
    void setupVideoAds();
    void requestVideoAd();
    void showVideoAd();
    // Shows a video ad (the video break's or the walkthrough offer's); the game's sound
    // is held until the video closes.
    void playVideoAd(const platform::VideoAd& ad);
    void handleInterstitialEvent(const platform::VideoAdEvent& event);

    // The walkthrough offer hears of every video close, after the new request.
    void setVideoClosedListener(std::function<void()> fn) { videoClosed_ = std::move(fn); }

    const std::optional<platform::VideoAd>& interstitialVideoAd() const { return interstitialVideoAd_; }
    bool RequestFilled() const { return requestFilled_; }
    const std::string& zoneStr() const { return zoneStr_; }
    platform::TimerHandle tInt() const { return tInt_; }

    void log(std::string_view line) const { adLog(ctx_.log, line); }

private:
    platform::Clip* root() const;
    platform::Clip* breakHolder() const;  // `nMc`, on the house views only
    bool bannerSupported() const;
    bool loadInterstitial(bool showWhenLoaded, const char* loading, const char* waiting);
    // Runs `retry` on the next frame unless one is already due (`due` says so).
    void retryOnNextFrame(bool& due, void (AdSchedule::*retry)());

    ServiceContext& ctx_;
    platform::TimerHandle tInt_ = 0;                     // the countdown's repeating timer
    std::optional<platform::VideoAd> interstitialVideoAd_;  // the last ad of our zone an event carried
    bool requestFilled_ = false;  // a filled request left a video ad at hand
    std::string zoneStr_;         // zone of the last video event, for the log
    std::function<void()> videoClosed_;
    bool interstitialRetryDue_ = false;  // a failed interstitial is loaded again next frame
    bool videoRetryDue_ = false;         // an unfilled video is asked for again next frame
};

// Behaviours of the two end-of-break clips, by symbol: "AdBreakClip" (122 frames, ends
// with an interstitial) and "VideoBreakClip" (100 frames, shows a video ad on frame 97).
// Each is given the schedule when the schedule registers it.
class AdBreakClip : public platform::Behaviour {
public:
    static constexpr int kLastFrame = 122;
    explicit AdBreakClip(AdSchedule& schedule) : schedule_(schedule) {}
    void onFrame(int frame) override;

private:
    AdSchedule& schedule_;
};

class VideoBreakClip : public platform::Behaviour {
public:
    static constexpr int kVideoFrame = 97;
    static constexpr int kLastFrame = 100;
    explicit VideoBreakClip(AdSchedule& schedule) : schedule_(schedule) {}
    void onFrame(int frame) override;

private:
    AdSchedule& schedule_;
};

}  // namespace escape::services
