/*
 * Carries the walkthrough offer from its button to the page, with its state in flags of the shared
 * record. Opening the offer sets `Hint_clicked`; yes and no each raise a pending flag that
 * playVideo consumes. A yes then either starts a video, whose close comes back through the
 * listener set in the constructor, or closes the offer and opens the page directly. Once
 * `screenDismiss` is set, yes skips the video.
 */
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
    // The listener captures `this`, so the offer must still exist whenever the schedule reports a
    // closed video.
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
    ctx_.record.Hint_clicked = true;
    // This hold lasts until closeOffer releases it, so every way out of the offer has to go
    // through there.
    ctx_.stage.holdSound(platform::SoundHold::Offer, true);
    ctx_.stage.sound(platform::Sound::Offer);
}

void WalkthroughOffer::yes() {
    // Raised before the call, because playVideo acts on the flag and clears it.
    ctx_.record.yes_Clicked = true;
    playVideo();
    // Once the offer has let go of the sound, if it has: under a video it stays quiet.
    ctx_.stage.sound(platform::Sound::Press);
}

void WalkthroughOffer::no() {
    ctx_.record.no_Clicked = true;
    playVideo();
    // Once the offer has let go of the sound, if it has: under a video it stays quiet.
    ctx_.stage.sound(platform::Sound::Press);
}

void WalkthroughOffer::closeOffer() {
    if (Clip* o = offer()) o->setVisible(false);
    // videoClosed and playVideo test this flag, so they must do so before calling here.
    ctx_.record.Hint_clicked = false;
    ctx_.stage.holdSound(platform::SoundHold::Offer, false);
}

void WalkthroughOffer::openWalkthrough() {
    // The language is read at opening time: with code "de", walkthrough.html becomes
    // walkthrough.de.html.
    ctx_.opener.openAddress(walkthroughAddressIn(ctx_.settings.my_VIDEO_ID, ctx_.stage.texts().code()), "_blank");
}

void WalkthroughOffer::playVideo() {
    if (ctx_.record.yes_Clicked) {
        // Cleared first, so one press is acted on once even when no branch below applies.
        ctx_.record.yes_Clicked = false;
        bool videoAtHand = ctx_.services.video().supported() && !ctx_.record.screenDismiss && ads_.RequestFilled();
        if (videoAtHand) {
            // The offer stays open; the video's close opens the page. Offline, nothing.
            if (!ctx_.record.monVal && ads_.interstitialVideoAd()) ads_.playVideoAd(*ads_.interstitialVideoAd());
        } else if (!ctx_.record.screenDismiss && ctx_.record.Hint_clicked && !ads_.RequestFilled()) {
            // No ad is filled and the offer is open. Dropping a pending no as well keeps the last
            // block from closing the offer a second time.
            ctx_.record.yes_Clicked = false;
            ctx_.record.no_Clicked = false;
            closeOffer();
            openWalkthrough();
        } else if (ctx_.record.screenDismiss) {
            // An offer video has already closed, so the page opens even if another ad is filled.
            ctx_.record.no_Clicked = false;
            closeOffer();
            openWalkthrough();
        }
    }
    // A plain no only closes the offer; the page stays unopened.
    if (ctx_.record.no_Clicked) {
        ctx_.record.no_Clicked = false;
        closeOffer();
    }
}

void WalkthroughOffer::videoClosed() {
    // Videos also close outside the offer, and those must not open the page. Setting
    // `screenDismiss` below makes later closes return here too.
    if (!ctx_.record.Hint_clicked || ctx_.record.screenDismiss) return;
    ctx_.record.screenDismiss = true;
    ctx_.record.no_Clicked = false;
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
        // Copied because `r` refers into a temporary list that is gone once the loop ends, long
        // before a click.
        auto fn = r.fn;
        button->addListener(PointerEvent::Click, r.name, [offer = &offer_, fn] { (offer->*fn)(); });
    }
}

}  // namespace escape::services
