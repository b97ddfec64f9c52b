// The outside services the game talks to for advertising, the rating prompt and leaving
// for the browser. The game only calls these interfaces and handles the events they
// report; the built-in house service, the "none" service and the scripted one used by
// tests live in src/services/, and a mobile SDK would be one more implementation.
//
// Events are delivered on the game's single thread, between pointer events and timers.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace escape::platform {

// ---- banner and interstitial service

struct AdFailure {
    bool interstitial = false;  // the failed request was for an interstitial (not a banner)
    std::string reason;         // the service's own words, for the log
};

struct AdReceipt {
    bool interstitial = false;
    int width = 0, height = 0;  // size of the received ad, in stage pixels
};

struct BannerAdHandlers {
    std::function<void(const AdFailure&)> failedToReceive;
    std::function<void(const AdReceipt&)> received;
    std::function<void()> screenPresented;  // a full-screen ad now covers the game
    std::function<void()> screenDismissed;  // ... and is gone again
    std::function<void()> leftApplication;  // the player followed an ad out of the game
};

class BannerAdService {
public:
    virtual ~BannerAdService() = default;
    // False where the platform has no such service; every other call is then skipped.
    virtual bool supported() const = 0;
    virtual void init(const std::string& bannerUnitId) = 0;
    virtual std::string version() const = 0;
    // Replaces the handlers; empty handlers report nothing.
    virtual void setHandlers(BannerAdHandlers handlers) = 0;
    // A banner fitted to the screen width, centred at the bottom of the screen.
    virtual void showSmartBanner() = 0;
    virtual void destroyBanner() = 0;
    // Starts loading an interstitial of `unitId`; with `showWhenLoaded` it shows itself
    // once it has loaded. False when the service is still busy with the previous one.
    virtual bool loadInterstitial(const std::string& unitId, bool showWhenLoaded) = 0;
    virtual bool interstitialReady() const = 0;
    // Shows the loaded interstitial; does nothing when none is ready.
    virtual void showInterstitial() = 0;
};

// ---- video ad service

struct VideoAd {
    std::string zoneId;  // zone the ad was served for
    int serial = 0;      // tells two ads of one zone apart
};

enum class VideoEventType {
    Clicked,
    Closed,
    Expiring,
    PurchaseOffered,  // a purchase was offered inside the ad
    LeftApplication,
    Opened,
    RequestFilled,
    RequestNotFilled,
};

struct VideoAdEvent {
    VideoEventType type = VideoEventType::Opened;
    std::optional<VideoAd> ad;        // the ad the event is about, if it names one
    std::optional<std::string> zone;  // the zone, when the event names a zone but no ad
};

class VideoAdService {
public:
    virtual ~VideoAdService() = default;
    virtual bool supported() const = 0;
    virtual void setHandler(std::function<void(const VideoAdEvent&)> handler) = 0;
    virtual void configure(const std::string& appId, const std::string& zoneId) = 0;
    // Asks for an ad of the zone; the answer comes as RequestFilled or RequestNotFilled.
    // Harmless where the service is not supported: nothing is reported then.
    virtual void request(const std::string& zoneId) = 0;
    virtual void show(const VideoAd& ad) = 0;
};

// ---- rating-prompt service

struct RatingPromptConfig {
    std::string appId;  // the game's id at the app marketplace
    std::string title, message;
    std::string rateLabel, laterLabel, neverLabel;
    // The service's prompting conditions, in its own order: days after the first launch,
    // launches, and significant events before it may prompt.
    int daysUntilPrompt = 0, launchesUntilPrompt = 0, eventsUntilPrompt = 0;
};

enum class RatingEvent { DidRate, DeclinedToRate, WillNeverRate, NotDisplayed, Displayed };

class RatingPromptService {
public:
    virtual ~RatingPromptService() = default;
    virtual bool supported() const = 0;
    virtual void create(const RatingPromptConfig& config) = 0;
    virtual void setHandler(std::function<void(RatingEvent)> handler) = 0;
    // The application was launched (or invoked again); the service may prompt by itself.
    virtual void launched() = 0;
    // Opens the game's ratings page at the marketplace at once.
    virtual void showRatingsPageNow() = 0;
    virtual std::string version() const = 0;
};

// ---- leaving the game for the browser or the marketplace

class AddressOpener {
public:
    virtual ~AddressOpener() = default;
    // Opens `address` outside the game, in a new window of the browser or the marketplace
    // app (`target` is the window name, "_blank" for a new one). Never through a shell.
    virtual void openAddress(const std::string& address, const std::string& target) = 0;
};

}  // namespace escape::platform
