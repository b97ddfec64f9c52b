// The walkthrough offer: the walkthrough button on the house views opens `watch_vid`
// with yes and no. The first yes of a game plays a video ad when one is at hand and opens
// the walkthrough page when it closes; otherwise yes opens the page at once. While the
// offer is open (`MyVar.Hint_clicked`) the clock and the ad countdown stand still.
#pragma once

#include "platform/clip.h"
#include "services/ad_schedule.h"
#include "services/service_context.h"

namespace escape::services {

class WalkthroughOffer {
public:
    WalkthroughOffer(ServiceContext& context, AdSchedule& ads);

    // Hides the offer and wires `walk_btn` (click); wiring twice changes nothing.
    void attach();
    void walk_fun();
    // The offer's buttons: each sets its pending flag and runs playVideo.
    void yes();
    void no();
    void playVideo();
    // A video ad closed while the offer was open and no offer video had closed yet.
    void videoClosed();

private:
    platform::Clip* offer() const;
    void closeOffer();
    void openWalkthrough();

    ServiceContext& ctx_;
    AdSchedule& ads_;
};

// Behaviour of the offer clip (symbol "WalkthroughOfferClip"): wires its two buttons
// when it first shows.
class WalkthroughOfferClip : public platform::Behaviour {
public:
    explicit WalkthroughOfferClip(WalkthroughOffer& offer) : offer_(offer) {}
    void onFrame(int frame) override;

private:
    WalkthroughOffer& offer_;
};

}  // namespace escape::services
