// The built-in house-ad services: the game draws its own banner strip, full-screen
// interstitial, video placeholder and rating prompt as clips on the root, from the art
// symbols HouseBanner, HouseInterstitial, HouseVideo and HouseRatingPrompt.
//
// Each service is a small state machine on the game clock. A request is answered after
// a short load (kLoadMs). Loading is the outside world's business, so it runs on a
// repeating service tick that the runner's `idle` does not wait for; a full-screen ad
// that covers the game holds a one-shot timer until it closes itself, so `idle` does
// wait for that, as a player would.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ad_services.h"
#include "platform/clip.h"
#include "platform/timers.h"

namespace escape::platform {
class Stage;
}

namespace escape::services {

class AdServiceSet;
class KeptValues;
struct Settings;

struct HouseTiming {
    static constexpr int kLoadMs = 800;             // from a request to its answer
    static constexpr int kTickMs = 100;             // service tick while a load is pending
    static constexpr int kInterstitialMs = 5000;    // an interstitial closes itself after this
    static constexpr int kVideoMs = 6000;           // length of the house video
};

// Answers due calls on the game clock; runs its tick only while a call is due.
class ServiceClock {
public:
    using Id = int;  // 0: nothing pending
    explicit ServiceClock(platform::Stage& stage);
    ~ServiceClock();
    Id after(int ms, std::function<void()> fn);
    void cancel(Id& id);
    bool pending(Id id) const;

private:
    struct State;
    void arm();
    platform::Stage& stage_;
    std::shared_ptr<State> state_;
};

class HouseBannerService : public platform::BannerAdService {
public:
    explicit HouseBannerService(platform::Stage& stage);
    bool supported() const override { return true; }
    void init(const std::string& bannerUnitId) override { unitId_ = bannerUnitId; }
    std::string version() const override { return "house ads 1.0"; }
    void setHandlers(platform::BannerAdHandlers handlers) override { handlers_ = std::move(handlers); }
    void showSmartBanner() override;
    void destroyBanner() override;
    bool loadInterstitial(const std::string& unitId, bool showWhenLoaded) override;
    bool interstitialReady() const override { return ready_ && !interstitial_; }
    void showInterstitial() override;

    // For `service interstitial-failed` / `interstitial-dismissed`.
    void failInterstitial(const std::string& reason);
    void dismissInterstitial();
    bool bannerShowing() const { return static_cast<bool>(banner_); }
    bool interstitialShowing() const { return static_cast<bool>(interstitial_); }

private:
    platform::Clip* showClip(const char* symbol, const char* name, std::function<void()> onClose);

    platform::Stage& stage_;
    ServiceClock clock_;
    platform::BannerAdHandlers handlers_;
    std::string unitId_;                    // banner unit id (the house ignores it)
    ServiceClock::Id bannerLoad_ = 0;       // banner load in progress
    ServiceClock::Id interstitialLoad_ = 0;  // interstitial load in progress
    bool showWhenLoaded_ = false;            // the loading interstitial shows itself
    bool ready_ = false;                     // an interstitial is loaded and not shown yet
    platform::ClipRef banner_;               // the banner strip on the root
    platform::ClipRef interstitial_;         // the interstitial on the root while it shows
    platform::TimerHandle interstitialClose_ = 0;  // the showing interstitial closes itself
};

class HouseVideoService : public platform::VideoAdService {
public:
    explicit HouseVideoService(platform::Stage& stage);
    bool supported() const override { return true; }
    void setHandler(std::function<void(const platform::VideoAdEvent&)> handler) override {
        handler_ = std::move(handler);
    }
    void configure(const std::string& appId, const std::string& zoneId) override;
    void request(const std::string& zoneId) override;
    void show(const platform::VideoAd& ad) override;

    // For `service video-filled` / `video-not-filled` / `video-closed`: the pending
    // request (if any) is answered now.
    void fill();
    void notFill();
    void close();
    bool showing() const { return static_cast<bool>(video_); }

private:
    void report(platform::VideoEventType type, std::optional<platform::VideoAd> ad);

    platform::Stage& stage_;
    ServiceClock clock_;
    std::function<void(const platform::VideoAdEvent&)> handler_;
    std::string appId_, zoneId_;      // as configured
    std::string requestedZone_;       // zone of the last request
    ServiceClock::Id load_ = 0;       // request in progress
    int serial_ = 0;                  // ads served so far
    platform::VideoAd playing_;       // the ad on screen
    platform::ClipRef video_;         // the video placeholder while it plays
    platform::TimerHandle end_ = 0;   // the video's end
};

// Counts launches across program starts and prompts on the launch its conditions ask for.
// The count and the player's settled answer are kept outside the saved game, so Play and
// play again leave them as they are.
class HouseRatingService : public platform::RatingPromptService {
public:
    // Names of what the service keeps.
    static constexpr std::string_view kLaunchesKey = "houseRating.launches";
    static constexpr std::string_view kAnswerKey = "houseRating.answer";
    // The settled answer as kept: none yet, rated, or never to be asked again.
    enum class Answer : std::int64_t { None = 0, Rated = 1, Never = 2 };
    // Launches are counted up to this: far past any prompting condition, far from overflow.
    static constexpr int kMaxKeptLaunches = 1000;

    HouseRatingService(platform::Stage& stage, platform::AddressOpener& opener, std::string marketplacePrefix,
                       KeptValues& kept);
    bool supported() const override { return true; }
    void create(const platform::RatingPromptConfig& config) override;
    void setHandler(std::function<void(platform::RatingEvent)> handler) override { handler_ = std::move(handler); }
    void launched() override;
    void showRatingsPageNow() override;
    std::string version() const override { return "house rating 1.0"; }

    int launches() const { return launches_; }
    bool promptShowing() const { return static_cast<bool>(prompt_); }

private:
    void showPrompt();
    void answer(platform::RatingEvent event);
    void report(platform::RatingEvent event) {
        if (handler_) handler_(event);
    }

    platform::Stage& stage_;
    platform::AddressOpener& opener_;
    std::string marketplacePrefix_;
    KeptValues& kept_;
    std::function<void(platform::RatingEvent)> handler_;
    platform::RatingPromptConfig config_;
    bool created_ = false;
    bool settled_ = false;  // rated or never: the prompt never shows again
    int launches_ = 0;      // launch notices since the first start or since the last "later"
    platform::ClipRef prompt_;
};

// `kept` holds what the rating prompt remembers across starts; it outlives the set.
std::unique_ptr<AdServiceSet> makeHouseAdServices(platform::Stage& stage, platform::AddressOpener& opener,
                                                  const Settings& settings, KeptValues& kept);

}  // namespace escape::services
