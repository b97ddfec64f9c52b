#include "services/walkthrough_offer.h"

#include "platform/stage.h"
#include "services/ad_service_set.h"
#include "services/settings.h"
#include "state/my_var.h"

namespace escape::services {

using platform::Clip;
using platform::PointerEvent;
using state::MyVar;

WalkthroughOffer::WalkthroughOffer(ServiceContext& context, AdSchedule& ads) : ctx_(context), ads_(ads) {
    ads_.setVideoClosedListener([this] { videoClosed(); });
}

Clip* WalkthroughOffer::offer() const {
    Clip* root = ctx_.stage.root();
    return root ? root->child("watch_vid") : nullptr;
}

void WalkthroughOffer::attach() {
    if (Clip* o = offer()) o->setVisible(false);
    Clip* root = ctx_.stage.root();
    Clip* button = root ? root->child("walk_btn") : nullptr;
    if (!button) return;
    button->setButtonMode(true);
    button->addListener(PointerEvent::Click, "walk_fun", [this] { walk_fun(); });
}

void WalkthroughOffer::walk_fun() {
    if (Clip* o = offer()) o->setVisible(true);
    MyVar::Hint_clicked = true;
    if (ctx_.stopAllSound) ctx_.stopAllSound();
}

void WalkthroughOffer::yes() {
    MyVar::yes_Clicked = true;
    playVideo();
}

void WalkthroughOffer::no() {
    MyVar::no_Clicked = true;
    playVideo();
}

void WalkthroughOffer::closeOffer() {
    if (Clip* o = offer()) o->setVisible(false);
    MyVar::Hint_clicked = false;
}

void WalkthroughOffer::openWalkthrough() {
    ctx_.opener.openAddress(walkthroughAddressIn(ctx_.settings.my_VIDEO_ID, ctx_.stage.texts().code()), "_blank");
}

void WalkthroughOffer::playVideo() {
    if (MyVar::yes_Clicked) {
        MyVar::yes_Clicked = false;
        bool videoAtHand = ctx_.services.video().supported() && !MyVar::screenDismiss && ads_.RequestFilled();
        if (videoAtHand) {
            // The offer stays open; the video's close opens the page. Offline, nothing.
            if (!MyVar::monVal && ads_.interstitialVideoAd()) ctx_.services.video().show(*ads_.interstitialVideoAd());
        } else if (!MyVar::screenDismiss && MyVar::Hint_clicked && !ads_.RequestFilled()) {
            MyVar::yes_Clicked = false;
            MyVar::no_Clicked = false;
            closeOffer();
            openWalkthrough();
        } else if (MyVar::screenDismiss) {
            MyVar::no_Clicked = false;
            closeOffer();
            openWalkthrough();
        }
    }
    if (MyVar::no_Clicked) {
        MyVar::no_Clicked = false;
        closeOffer();
    }
}

void WalkthroughOffer::videoClosed() {
    if (!MyVar::Hint_clicked || MyVar::screenDismiss) return;
    MyVar::screenDismiss = true;
    MyVar::no_Clicked = false;
    closeOffer();
    openWalkthrough();
}

void WalkthroughOfferClip::onFrame(int frame) {
    if (frame != 1) return;
    Clip& self = clip();
    struct Row {
        const char* name;
        void (WalkthroughOffer::*fn)();
    };
    for (const Row& r : {Row{"vid_Btn", &WalkthroughOffer::yes}, Row{"vidNo_Btn", &WalkthroughOffer::no}}) {
        Clip* button = self.child(r.name);
        if (!button) continue;
        button->setButtonMode(true);
        auto fn = r.fn;
        button->addListener(PointerEvent::Click, r.name, [offer = &offer_, fn] { (offer->*fn)(); });
    }
}

}  // namespace escape::services
