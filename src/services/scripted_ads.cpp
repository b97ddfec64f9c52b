/*
 * Provides service sets that show nothing: an unsupported one, and a scripted one that records
 * calls and reports events on demand. The three scripted services append to one shared call list,
 * so the order across services is kept. Events reach the game through the handlers it installed,
 * started either by the set's simulate function or by a test that gets at the services through
 * scriptedServicesOf. Optional immediate failures let a test measure how deeply the game retries
 * from inside a handler.
 */
#include "services/scripted_ads.h"

#include <algorithm>

#include "services/ad_service_set.h"

namespace escape::services {

// Matches whole entries, arguments included: "video.request" does not count an entry
// "video.request a".
int ServiceCalls::count(const std::string& call) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

namespace {
// Counts how deep calls of one kind nest while it lives.
class DepthCount {
public:
    // Raises the depth before comparing, so the outermost call counts as 1. The destructor lowers
    // it again on every way out, exceptions included.
    DepthCount(int& depth, int& deepest) : depth_(depth) { deepest = std::max(deepest, ++depth_); }
    ~DepthCount() { --depth_; }
    DepthCount(const DepthCount&) = delete;
    DepthCount& operator=(const DepthCount&) = delete;

private:
    int& depth_;
};
// Far beyond any honest nesting, far below a stack's end: a runaway stops here.
constexpr int kRunawayDepth = 64;
}  // namespace

bool ScriptedBannerService::loadInterstitial(const std::string& unitId, bool showWhenLoaded) {
    // Noted before the busy check, so refused loads appear in the list too.
    note(std::string(showWhenLoaded ? "banner.loadInterstitial+show " : "banner.loadInterstitial ") + unitId);
    if (busy_) return false;
    DepthCount depth(loadDepth_, maxLoadDepth_);
    // The handler may start another load from inside this call. If each failure starts one more,
    // depths 1 to 63 report a failure and depth 64 returns quietly, leaving maxLoadDepth_ at 64.
    if (failsAtOnce_ && loadDepth_ < kRunawayDepth && handlers_.failedToReceive) {
        handlers_.failedToReceive({true, "failed at once"});
    }
    return true;
}

void ScriptedBannerService::showInterstitial() {
    note("banner.showInterstitial");
    ready_ = false;
}

void ScriptedVideoService::configure(const std::string& appId, const std::string& zoneId) {
    // Remembered as the zone for events emitted without one.
    zone_ = zoneId;
    note("video.configure " + appId + " " + zoneId);
}

void ScriptedVideoService::request(const std::string& zoneId) {
    note("video.request " + zoneId);
    DepthCount depth(requestDepth_, maxRequestDepth_);
    if (notFilledAtOnce_ && requestDepth_ < kRunawayDepth) {
        emitZoneOnly(platform::VideoEventType::RequestNotFilled, zoneId);
    }
}

void ScriptedVideoService::show(const platform::VideoAd& ad) {
    note("video.show " + ad.zoneId + " #" + std::to_string(ad.serial));
}

void ScriptedVideoService::emit(platform::VideoEventType type, std::string zone) {
    if (!handler_) return;
    platform::VideoAdEvent e;
    e.type = type;
    // Serials start at 1 and rise with each event rather than each ad; an event dropped for want
    // of a handler uses none.
    e.ad = platform::VideoAd{zone.empty() ? zone_ : std::move(zone), ++serial_};
    handler_(e);
}

void ScriptedVideoService::emitZoneOnly(platform::VideoEventType type, std::string zone) {
    if (!handler_) return;
    platform::VideoAdEvent e;
    e.type = type;
    e.zone = zone.empty() ? zone_ : std::move(zone);
    handler_(e);
}

void ScriptedRatingService::create(const platform::RatingPromptConfig& config) {
    created = config;
    note("rating.create " + config.appId);
}


std::unique_ptr<AdServiceSet> makeUnsupportedAdServices() {
    // Accepts any event name and does nothing with it.
    auto simulate = [](std::string_view, std::string&) { return true; };
    return std::make_unique<AdServiceSet>(std::make_unique<UnsupportedBannerService>(),
                                          std::make_unique<UnsupportedVideoService>(),
                                          std::make_unique<UnsupportedRatingService>(), simulate);
}

std::unique_ptr<AdServiceSet> makeScriptedAdServices() {
    auto calls = std::make_shared<ServiceCalls>();
    auto banner = std::make_unique<ScriptedBannerService>(calls);
    auto video = std::make_unique<ScriptedVideoService>(calls);
    auto rating = std::make_unique<ScriptedRatingService>(calls);
    // Raw pointers are taken before the owners are moved into the set. Moving a unique_ptr leaves
    // the object where it is, so they stay good as long as the set keeps the services.
    ScriptedServices parts{banner.get(), video.get(), rating.get(), calls};
    auto simulate = [parts](std::string_view event, std::string&) {
        using T = platform::VideoEventType;
        if (event == "video-filled") parts.video->emit(T::RequestFilled);
        if (event == "video-not-filled") parts.video->emitZoneOnly(T::RequestNotFilled);
        if (event == "video-closed") parts.video->emit(T::Closed);
        // Calling an empty std::function throws, so the handler is tested first. Unknown event
        // names fall through all the tests and still return true.
        if (event == "interstitial-failed" && parts.banner->handlers().failedToReceive)
            parts.banner->handlers().failedToReceive({true, "scripted failure"});
        if (event == "interstitial-dismissed" && parts.banner->handlers().screenDismissed)
            parts.banner->handlers().screenDismissed();
        return true;
    };
    return std::make_unique<AdServiceSet>(std::move(banner), std::move(video), std::move(rating), simulate);
}

ScriptedServices scriptedServicesOf(AdServiceSet& set) {
    ScriptedServices s;
    // Each cast gives null for a service of another kind. The call list is read through the
    // banner, since all three services share the same one.
    s.banner = dynamic_cast<ScriptedBannerService*>(&set.banner());
    s.video = dynamic_cast<ScriptedVideoService*>(&set.video());
    s.rating = dynamic_cast<ScriptedRatingService*>(&set.rating());
    if (s.banner) s.calls = s.banner->calls();
    return s;
}

}  // namespace escape::services
