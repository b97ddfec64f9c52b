/*
 * Passes presses and launches on to the rating service or the address opener, and writes what the
 * prompt reports to the debug log. Setting up the prompt raises `promptMade_`, and launches are
 * reported only after that, so setup has to come first. The panel and link behaviours do no
 * opening themselves: at frame 1 they wire press listeners that call back into the one Rating,
 * which must therefore outlive them.
 */
#include "services/rating.h"

#include "platform/stage.h"
#include "platform/text_catalogue.h"
#include "services/ad_service_set.h"
#include "services/settings.h"

namespace escape::services {

using platform::Clip;
using platform::PointerEvent;
using platform::RatingEvent;

Rating::Rating(ServiceContext& context) : ctx_(context) {}

// The handler set in setupRatePrompt captures `this`, so it is emptied here before the object
// goes. The context and its service set must still exist at this point.
Rating::~Rating() { ctx_.services.rating().setHandler({}); }

// Days and events are 0, which leaves three launches as the only threshold above zero; onInvoke is
// what reports the launches.
platform::RatingPromptConfig Rating::promptConfig(const std::string& appId) {
    platform::RatingPromptConfig c;
    c.appId = appId;
    c.title = platform::N_("Rate This App");
    c.message = platform::N_("If you like this app, please rate it!");
    c.rateLabel = platform::N_("Rate Now");
    c.laterLabel = platform::N_("Ask Me Later");
    c.neverLabel = platform::N_("Don't ask again");
    c.daysUntilPrompt = 0;
    c.launchesUntilPrompt = 3;
    c.eventsUntilPrompt = 0;
    return c;
}

void Rating::setupRatePrompt() {
    platform::RatingPromptService& s = ctx_.services.rating();
    if (!s.supported()) {
        log("the rating prompt is not supported on this platform");
        return;
    }
    s.create(promptConfig(ctx_.settings.ratingAppId));
    // Stays false on the unsupported path above, which keeps onInvoke silent there.
    promptMade_ = true;
    s.setHandler([this](RatingEvent e) {
        switch (e) {
            case RatingEvent::DidRate: onDidRate(); break;
            case RatingEvent::DeclinedToRate: onDeclinedToRate(); break;
            case RatingEvent::WillNeverRate: onWillNeverRate(); break;
            case RatingEvent::NotDisplayed: onRateNotDisplayed(); break;
            case RatingEvent::Displayed: onRateDisplayed(); break;
        }
    });
    log("rating prompt version " + s.version());
}

void Rating::onInvoke() {
    if (promptMade_) ctx_.services.rating().launched();
}

void Rating::wireRateButton() {
    Clip* root = ctx_.stage.root();
    Clip* button = root ? root->child("rateBtn") : nullptr;
    if (!button) return;
    button->setButtonMode(true);
    button->addListener(PointerEvent::Press, "rateButtonFun", [this] {
        ctx_.stage.sound(platform::Sound::Press);
        rateButtonFun();
    });
}

// Asked of the service even where it is not supported: the service decides what happens.
void Rating::showRatingsPageNow() {
    log("Showing ratings page now...");
    ctx_.services.rating().showRatingsPageNow();
}

void Rating::openMoreGame(int k) {
    // Entry 0 is the empty placeholder, so 0 is refused along with negatives and anything past the
    // end: with five entries, 1 to 4 pass. Tile 2 opens the marketplace prefix followed by
    // "house.escape.attic".
    if (k < 1 || k >= static_cast<int>(ctx_.settings.moreGames.size())) return;
    ctx_.opener.openAddress(ctx_.settings.marketplacePrefix + ctx_.settings.moreGames[static_cast<std::size_t>(k)],
                            "_blank");
}

void Rating::openDeveloperPage() { ctx_.opener.openAddress(ctx_.settings.developerPage, "_blank"); }

void Rating::openPrivacyPolicy() { ctx_.opener.openAddress(ctx_.settings.privacyPolicy, "_blank"); }

// ---- the more-games panel

void MoreGamesPanel::onFrame(int frame) {
    // Without `shown_`, a return to frame 1 could record a scale in the middle of a press
    // animation as the normal one.
    if (frame != 1 || shown_) return;
    shown_ = true;
    Clip& self = clip();
    // The order matters: the first four are the tiles, and there must be a name for each of the
    // seven entries of `buttons_`.
    const char* names[] = {"b1", "b2", "b3", "b4", "yes", "no", "rateBtn"};
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        ButtonState& st = buttons_[i];
        st.name = names[i];
        // Index 0 becomes tile 1 and index 3 tile 4; the other buttons get 0, which the press
        // listener reads as "opens no game".
        st.k = i < 4 ? static_cast<int>(i) + 1 : 0;
        Clip* b = self.child(st.name);
        if (!b) continue;
        st.scaleX = b->scaleX();
        st.scaleY = b->scaleY();
        st.x = b->x();
        st.y = b->y();
        st.hitted = st.used = st.clicked = false;
        b->setButtonMode(true);
        // A tile takes the pointer as a whole, never through its picture or caption.
        if (st.k) b->setMouseChildren(false);
        b->addListener(PointerEvent::Press, "press", [this, i, &self] {
            const ButtonState& s = buttons_[i];
            // Looked up again at each press, since the child found while wiring may no longer be
            // there. `yes` and `no` get only the animation from this listener.
            Clip* button = self.child(s.name);
            if (!button) return;
            pressAnimation(*button, s);
            if (s.k) rating_.openMoreGame(s.k);
            if (s.name == "rateBtn") rating_.rateButtonFun();
        });
    }
}

void MoreGamesPanel::pressAnimation(Clip& button, const ButtonState& st) {
    button.stage().sound(platform::Sound::Press);
    // A settle still running would overwrite the shrunk scale. The shrink starts from the
    // remembered scale, so quick presses don't add up: 1.0 drops to 0.7 each time and returns to
    // 1.0.
    button.stage().tweens().cancelFor(button);
    button.setScaleX(st.scaleX - kPressShrink);
    button.setScaleY(st.scaleY - kPressShrink);
    button.stage().tweens().scaleTo(button.ref(), st.scaleX, st.scaleY, kSettleMs, platform::Ease::BackOut);
}

// ---- the two links

void OutboundLink::onFrame(int frame) {
    if (frame != 1) return;
    Clip& self = clip();
    self.setButtonMode(true);
    // Copied, like the pointer to the Rating, so the listener doesn't reach through this behaviour
    // object when it runs.
    Target t = target_;
    self.addListener(PointerEvent::Press, "open", [rating = &rating_, t, &self] {
        self.stage().sound(platform::Sound::Press);
        if (t == Target::DeveloperPage) rating->openDeveloperPage();
        else rating->openPrivacyPolicy();
    });
}

}  // namespace escape::services
