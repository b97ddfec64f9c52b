/*
 * Ties art symbols to the code that drives them and states what that art must contain.
 * Registration gives the stage one factory per symbol, and each behaviour a factory makes works on
 * the shared schedule, offer or rating object passed in here. Those objects must therefore outlive
 * the stage's use of the factories. The expectations are a plain table to hold the art against.
 */
#include "services/service_behaviours.h"

#include "platform/stage.h"
#include "services/ad_schedule.h"
#include "services/rating.h"
#include "services/walkthrough_offer.h"

namespace escape::services {

void registerServiceBehaviours(platform::Stage& stage, AdSchedule& schedule, WalkthroughOffer& offer, Rating& rating) {
    // The factories outlive this call: they keep the services' addresses, not the references.
    AdSchedule* ads = &schedule;
    WalkthroughOffer* walk = &offer;
    Rating* rate = &rating;
    stage.registerBehaviour("AdBreakClip", [ads](platform::Clip&) { return std::make_unique<AdBreakClip>(*ads); });
    stage.registerBehaviour("VideoBreakClip", [ads](platform::Clip&) { return std::make_unique<VideoBreakClip>(*ads); });
    stage.registerBehaviour("WalkthroughOfferClip",
                            [walk](platform::Clip&) { return std::make_unique<WalkthroughOfferClip>(*walk); });
    stage.registerBehaviour("MoreGamesPanel", [rate](platform::Clip&) { return std::make_unique<MoreGamesPanel>(*rate); });
    // Both link symbols use the same behaviour class; only the target passed here decides which
    // page a press opens.
    stage.registerBehaviour("DeveloperLink", [rate](platform::Clip&) {
        return std::make_unique<OutboundLink>(OutboundLink::Target::DeveloperPage, *rate);
    });
    stage.registerBehaviour("PrivacyLink", [rate](platform::Clip&) {
        return std::make_unique<OutboundLink>(OutboundLink::Target::PrivacyPolicy, *rate);
    });
}

// The names must stay equal to the strings used for lookups elsewhere: the MoreGamesPanel row, for
// one, repeats the seven button names its onFrame asks for. Renaming a child means changing both
// places. The two break clips take their frame figure from the behaviour's own constant, so that
// one cannot drift apart.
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
