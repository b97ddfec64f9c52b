#include "services/service_behaviours.h"

#include "platform/stage.h"
#include "services/ad_schedule.h"
#include "services/rating.h"
#include "services/walkthrough_offer.h"

namespace escape::services {

void registerServiceBehaviours(platform::Stage& stage) {
    stage.registerBehaviour("AdBreakClip", [](platform::Clip&) { return std::make_unique<AdBreakClip>(); });
    stage.registerBehaviour("VideoBreakClip", [](platform::Clip&) { return std::make_unique<VideoBreakClip>(); });
    stage.registerBehaviour("WalkthroughOfferClip",
                            [](platform::Clip&) { return std::make_unique<WalkthroughOfferClip>(); });
    stage.registerBehaviour("MoreGamesPanel", [](platform::Clip&) { return std::make_unique<MoreGamesPanel>(); });
    stage.registerBehaviour("DeveloperLink", [](platform::Clip&) {
        return std::make_unique<OutboundLink>(OutboundLink::Target::DeveloperPage);
    });
    stage.registerBehaviour("PrivacyLink", [](platform::Clip&) {
        return std::make_unique<OutboundLink>(OutboundLink::Target::PrivacyPolicy);
    });
}

std::vector<platform::SymbolExpectation> servicesArtExpectations() {
    return {
        {"Root", 10, {}, {"nMc", "walk_btn", "watch_vid", "txt1", "moreGames", "privacyLink", "developerLink"}},
        {"AdBreakHolder", 2, {"adv", "ends"}, {"ins"}},
        {"AdBreakClip", AdBreakClip::kLastFrame, {}, {}},
        {"VideoBreakClip", VideoBreakClip::kLastFrame, {}, {}},
        {"WalkthroughOfferClip", 1, {}, {"vid_Btn", "vidNo_Btn"}},
        {"MoreGamesPanel", 1, {}, {"b1", "b2", "b3", "b4", "yes", "no", "rateBtn"}},
        {"HouseBanner", 1, {}, {"close"}},
        {"HouseInterstitial", 1, {}, {"close"}},
        {"HouseVideo", 2, {}, {"close"}},
        {"HouseRatingPrompt", 1, {}, {"title", "message", "rate", "later", "never"}},
        {"DeveloperLink", 1, {}, {}},
        {"PrivacyLink", 1, {}, {}},
    };
}

}  // namespace escape::services
