/*
 * Picks the three outside services of a run by ad mode, checks the names of events to be
 * simulated, and records the addresses the game opens. The factory only chooses a builder; the set
 * it gets back owns the services and a callback that turns an event name into a service report.
 * Opened addresses take a separate path, logged and listed before the front end sees them.
 */
#include "services/ad_service_set.h"

#include "platform/log.h"
#include "services/house_ads.h"
#include "services/scripted_ads.h"
#include "services/settings.h"

namespace escape::services {

const std::vector<std::string_view>& AdServiceSet::eventNames() {
    static const std::vector<std::string_view> names = {"video-filled", "video-not-filled", "video-closed",
                                                        "interstitial-failed", "interstitial-dismissed"};
    return names;
}

AdServiceSet::AdServiceSet(std::unique_ptr<platform::BannerAdService> banner,
                           std::unique_ptr<platform::VideoAdService> video,
                           std::unique_ptr<platform::RatingPromptService> rating,
                           std::function<bool(std::string_view, std::string&)> simulate)
    : banner_(std::move(banner)), video_(std::move(video)), rating_(std::move(rating)), simulate_(std::move(simulate)) {}

AdServiceSet::~AdServiceSet() = default;

// Names are checked here, so the callback gets only listed ones. The error text spells the list
// out again, so a new event has to be added in both places.
bool AdServiceSet::simulate(std::string_view event, std::string& error) {
    bool known = false;
    for (std::string_view n : eventNames()) known = known || n == event;
    if (!known) {
        error = "service: unknown event \"" + std::string(event) +
                "\" (video-filled, video-not-filled, video-closed, interstitial-failed, interstitial-dismissed)";
        return false;
    }
    return simulate_(event, error);
}

std::unique_ptr<AdServiceSet> makeAdServices(AdsMode mode, platform::Stage& stage, platform::AddressOpener& opener,
                                             const Settings& settings, KeptValues& kept) {
    switch (mode) {
        case AdsMode::House: return makeHouseAdServices(stage, opener, settings, kept);
        case AdsMode::None: return makeUnsupportedAdServices();
        case AdsMode::Scripted: return makeScriptedAdServices();
    }
    // A mode value outside the enumerators falls through the switch and gets the unsupported
    // services.
    return makeUnsupportedAdServices();
}

void LoggedAddressOpener::openAddress(const std::string& address, const std::string& target) {
    log_.write("open address: " + address + " (" + target + ")");
    opened_.push_back(address);
    if (frontEnd_) frontEnd_->openAddress(address, target);
}

}  // namespace escape::services
