// Two stand-ins for the outside services: one that reports it is not supported anywhere
// (--ads none), and one that does nothing by itself and reports exactly the events a test
// tells it to, recording every call the game makes.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ad_services.h"

namespace escape::services {

class AdServiceSet;

// Every call the game made to the scripted services, as "banner.showSmartBanner",
// "video.request house-escape-walk" and so on, in order.
struct ServiceCalls {
    std::vector<std::string> calls;
    int count(const std::string& call) const;
};

class ScriptedBannerService : public platform::BannerAdService {
public:
    explicit ScriptedBannerService(std::shared_ptr<ServiceCalls> calls) : calls_(std::move(calls)) {}
    bool supported() const override { return supported_; }
    void init(const std::string& bannerUnitId) override { note("banner.init " + bannerUnitId); }
    std::string version() const override { return "scripted 1"; }
    void setHandlers(platform::BannerAdHandlers handlers) override { handlers_ = std::move(handlers); }
    void showSmartBanner() override { note("banner.showSmartBanner"); }
    void destroyBanner() override { note("banner.destroyBanner"); }
    bool loadInterstitial(const std::string& unitId, bool showWhenLoaded) override;
    bool interstitialReady() const override { return ready_; }
    void showInterstitial() override;

    bool supported_ = true;
    bool busy_ = false;   // refuses loads, as a service still busy with the last one
    bool ready_ = false;  // an interstitial is loaded
    // Reports every interstitial load as failed before the load call returns.
    bool failsAtOnce_ = false;
    int loadDepth_ = 0;     // loads under way, one inside the other
    int maxLoadDepth_ = 0;  // the deepest that ever got
    const platform::BannerAdHandlers& handlers() const { return handlers_; }
    const std::shared_ptr<ServiceCalls>& calls() const { return calls_; }

private:
    void note(std::string call) { calls_->calls.push_back(std::move(call)); }
    std::shared_ptr<ServiceCalls> calls_;
    platform::BannerAdHandlers handlers_;
};

class ScriptedVideoService : public platform::VideoAdService {
public:
    explicit ScriptedVideoService(std::shared_ptr<ServiceCalls> calls) : calls_(std::move(calls)) {}
    bool supported() const override { return supported_; }
    void setHandler(std::function<void(const platform::VideoAdEvent&)> handler) override {
        handler_ = std::move(handler);
    }
    void configure(const std::string& appId, const std::string& zoneId) override;
    void request(const std::string& zoneId) override;
    void show(const platform::VideoAd& ad) override;

    // Reports an event carrying an ad of `zone` (the configured zone when empty).
    void emit(platform::VideoEventType type, std::string zone = "");
    // Reports an event that names a zone but no ad.
    void emitZoneOnly(platform::VideoEventType type, std::string zone = "");

    bool supported_ = true;
    // Answers every request as not filled before the request call returns.
    bool notFilledAtOnce_ = false;
    int requestDepth_ = 0;     // requests under way, one inside the other
    int maxRequestDepth_ = 0;  // the deepest that ever got

private:
    void note(std::string call) { calls_->calls.push_back(std::move(call)); }
    std::shared_ptr<ServiceCalls> calls_;
    std::function<void(const platform::VideoAdEvent&)> handler_;
    std::string zone_;
    int serial_ = 0;
};

class ScriptedRatingService : public platform::RatingPromptService {
public:
    explicit ScriptedRatingService(std::shared_ptr<ServiceCalls> calls) : calls_(std::move(calls)) {}
    bool supported() const override { return supported_; }
    void create(const platform::RatingPromptConfig& config) override;
    void setHandler(std::function<void(platform::RatingEvent)> handler) override { handler_ = std::move(handler); }
    void launched() override { note("rating.launched"); }
    void showRatingsPageNow() override { note("rating.showRatingsPageNow"); }
    std::string version() const override { return "scripted rating 1"; }
    void emit(platform::RatingEvent event) {
        if (handler_) handler_(event);
    }

    bool supported_ = true;
    platform::RatingPromptConfig created;  // what the game created the prompt with

private:
    void note(std::string call) { calls_->calls.push_back(std::move(call)); }
    std::shared_ptr<ServiceCalls> calls_;
    std::function<void(platform::RatingEvent)> handler_;
};

// Services that exist nowhere: supported() is false and every call does nothing.
class UnsupportedBannerService : public platform::BannerAdService {
public:
    bool supported() const override { return false; }
    void init(const std::string&) override {}
    std::string version() const override { return "none"; }
    void setHandlers(platform::BannerAdHandlers) override {}
    void showSmartBanner() override {}
    void destroyBanner() override {}
    bool loadInterstitial(const std::string&, bool) override { return false; }
    bool interstitialReady() const override { return false; }
    void showInterstitial() override {}
};

class UnsupportedVideoService : public platform::VideoAdService {
public:
    bool supported() const override { return false; }
    void setHandler(std::function<void(const platform::VideoAdEvent&)>) override {}
    void configure(const std::string&, const std::string&) override {}
    void request(const std::string&) override {}
    void show(const platform::VideoAd&) override {}
};

class UnsupportedRatingService : public platform::RatingPromptService {
public:
    bool supported() const override { return false; }
    void create(const platform::RatingPromptConfig&) override {}
    void setHandler(std::function<void(platform::RatingEvent)>) override {}
    void launched() override {}
    void showRatingsPageNow() override {}
    std::string version() const override { return "none"; }
};

std::unique_ptr<AdServiceSet> makeUnsupportedAdServices();
std::unique_ptr<AdServiceSet> makeScriptedAdServices();

// The scripted services inside a set made by makeScriptedAdServices (null otherwise).
struct ScriptedServices {
    ScriptedBannerService* banner = nullptr;
    ScriptedVideoService* video = nullptr;
    ScriptedRatingService* rating = nullptr;
    std::shared_ptr<ServiceCalls> calls;
};
ScriptedServices scriptedServicesOf(AdServiceSet& set);

}  // namespace escape::services
