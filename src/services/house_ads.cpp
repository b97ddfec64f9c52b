/*
 * Stands in for an ad network and a rating prompt with clips drawn on the game's own stage. A
 * banner, interstitial or video request starts a delay on the service clock; when that runs out,
 * the service shows its clip or has an ad ready, and reports through its handlers. Close buttons
 * and timeouts share one dismissal path, which takes the clip down and reports again where the
 * caller has to know. The rating prompt counts launches in the kept values instead, and the
 * player's answer decides whether it can come back.
 */
#include "services/house_ads.h"

#include <algorithm>

#include "platform/stage.h"
#include "services/ad_service_set.h"
#include "services/connectivity.h"
#include "services/kept_values.h"
#include "services/settings.h"

namespace escape::services {

using platform::Clip;
using platform::PointerEvent;
using platform::Stage;

// ---- the service clock

struct ServiceClock::State {
    struct Call {
        Id id;
        std::int64_t dueMs;
        std::function<void()> fn;
    };
    // Kept in the order of scheduling, not of due time: calls that fall due in the same tick run
    // in the order they were added.
    std::vector<Call> calls;
    platform::TimerHandle tick = 0;
    // Ids start at 1, which leaves 0 free to mean that no call is waiting.
    Id next = 1;
};

ServiceClock::ServiceClock(Stage& stage) : stage_(stage), state_(std::make_shared<State>()) {}

// The stage may already be gone: the tick finds its state expired and does nothing.
ServiceClock::~ServiceClock() = default;

ServiceClock::Id ServiceClock::after(int ms, std::function<void()> fn) {
    Id id = state_->next++;
    // A call is never early but may be late by up to a tick: scheduled at 5000 with a delay of
    // 300, it runs on the first tick that reads 5300 or more.
    state_->calls.push_back({id, stage_.nowMs() + ms, std::move(fn)});
    arm();
    return id;
}

void ServiceClock::cancel(Id& id) {
    auto& calls = state_->calls;
    std::erase_if(calls, [id](const State::Call& c) { return c.id == id; });
    id = 0;
}

bool ServiceClock::pending(Id id) const {
    return id != 0 && std::any_of(state_->calls.begin(), state_->calls.end(),
                                  [id](const State::Call& c) { return c.id == id; });
}

void ServiceClock::arm() {
    if (state_->tick) return;
    // The timer must not keep the state alive, hence the weak pointer. The lock inside holds it
    // for the whole tick, so the list stays valid even if a call destroys the clock.
    std::weak_ptr<State> weak = state_;
    Stage* stage = &stage_;
    state_->tick = stage_.timers().setInterval(HouseTiming::kTickMs, [weak, stage] {
        auto s = weak.lock();
        if (!s) return;
        std::int64_t now = stage->nowMs();
        // Take the due calls out first: a call may schedule another one.
        std::vector<State::Call> due;
        for (auto it = s->calls.begin(); it != s->calls.end();) {
            if (it->dueMs <= now) {
                due.push_back(std::move(*it));
                it = s->calls.erase(it);
            } else {
                ++it;
            }
        }
        // The timer stops only on a tick that ran nothing and has nothing waiting. A call that
        // schedules a follow-up therefore finds it still running.
        if (s->calls.empty() && due.empty()) {
            stage->timers().clear(s->tick);
            s->tick = 0;
        }
        for (auto& c : due) c.fn();
    });
}

// ---- drawing

namespace {

// Puts a house clip on top of the root, beneath the offline notice while that shows, and
// wires its close button.
Clip* addOnTop(Stage& stage, const char* symbol, const char* name, std::function<void()> onClose) {
    Clip* root = stage.root();
    if (!root) return nullptr;
    // A clip left under the same name is replaced, so each house clip is on the root at most once.
    if (Clip* old = root->child(name)) root->removeChild(*old);
    Clip& c = root->addChild(stage.create(symbol, name));
    keepOfflineNoticeOnTop(*root);
    c.runPendingScripts();
    if (Clip* close = c.child("close")) {
        close->setButtonMode(true);
        close->addListener(PointerEvent::Click, "houseClose", std::move(onClose));
    }
    return &c;
}

void removeFromRoot(Stage& stage, platform::ClipRef& ref) {
    // The pointer is read before the reference is emptied. Callers test that reference to see
    // whether something shows, so it is cleared even when the clip has already gone.
    Clip* c = ref.get();
    ref = {};
    if (c && c->parent()) c->parent()->removeChild(*c);
    (void)stage;
}

}  // namespace

// ---- banner and interstitial

HouseBannerService::HouseBannerService(Stage& stage) : stage_(stage), clock_(stage) {}

void HouseBannerService::showSmartBanner() {
    // Repeated requests while the banner shows or loads are dropped, so one load gives one banner
    // and one report.
    if (banner_ || clock_.pending(bannerLoad_)) return;
    bannerLoad_ = clock_.after(HouseTiming::kLoadMs, [this] {
        bannerLoad_ = 0;
        Clip* c = addOnTop(stage_, "HouseBanner", "houseBanner", [this] { destroyBanner(); });
        if (!c) return;
        // The bounds need not start at the clip's origin, so their offset is subtracted. On a
        // stage 800 wide, a clip 600 wide with bounds from -300 goes to 100 + 300 = 400, which
        // puts its left edge at 100.
        platform::Rect b = c->localBounds();
        // Fitted to the width it is drawn for, centred at the bottom of the stage.
        c->setPosition((Stage::kWidth - b.w) / 2 - b.x, Stage::kHeight - b.h - b.y);
        // The strip lies over the bottom of the screen: only its close button takes the pointer.
        c->setMouseEnabled(false);
        banner_ = c->ref();
        if (handlers_.received) handlers_.received({false, static_cast<int>(b.w), static_cast<int>(b.h)});
    });
}

void HouseBannerService::destroyBanner() {
    clock_.cancel(bannerLoad_);
    removeFromRoot(stage_, banner_);
}

bool HouseBannerService::loadInterstitial(const std::string& unitId, bool showWhenLoaded) {
    (void)unitId;
    // Refused while another load runs or an interstitial shows. One that is loaded but not yet
    // shown does not block: it is dropped and loaded afresh.
    if (clock_.pending(interstitialLoad_) || interstitial_) return false;
    ready_ = false;
    showWhenLoaded_ = showWhenLoaded;
    interstitialLoad_ = clock_.after(HouseTiming::kLoadMs, [this] {
        interstitialLoad_ = 0;
        ready_ = true;
        // The report comes before the automatic show. If the handler shows the ad itself, the call
        // after it finds nothing ready and does nothing.
        if (handlers_.received) handlers_.received({true, static_cast<int>(Stage::kWidth), static_cast<int>(Stage::kHeight)});
        if (showWhenLoaded_) showInterstitial();
    });
    return true;
}

void HouseBannerService::showInterstitial() {
    if (!ready_ || interstitial_) return;
    Clip* c = addOnTop(stage_, "HouseInterstitial", "houseInterstitial", [this] { dismissInterstitial(); });
    if (!c) return;
    // Cleared only once the clip exists: without a root the ad stays ready for a later try.
    ready_ = false;
    interstitial_ = c->ref();
    interstitialClose_ =
        stage_.timers().setTimeout(HouseTiming::kInterstitialMs, [this] { dismissInterstitial(); }, c->ref());
    if (handlers_.screenPresented) handlers_.screenPresented();
}

// Reached from the close button, the timeout and the simulated event. Clearing the timeout keeps a
// closed ad from being dismissed a second time, and the dismissal is reported even when no
// interstitial was showing.
void HouseBannerService::dismissInterstitial() {
    stage_.timers().clear(interstitialClose_);
    interstitialClose_ = 0;
    removeFromRoot(stage_, interstitial_);
    if (handlers_.screenDismissed) handlers_.screenDismissed();
}

// Drops a running load and a loaded ad, but leaves an interstitial that is already on screen.
void HouseBannerService::failInterstitial(const std::string& reason) {
    clock_.cancel(interstitialLoad_);
    ready_ = false;
    if (handlers_.failedToReceive) handlers_.failedToReceive({true, reason});
}

// ---- video

HouseVideoService::HouseVideoService(Stage& stage) : stage_(stage), clock_(stage) {}

void HouseVideoService::configure(const std::string& appId, const std::string& zoneId) {
    appId_ = appId;
    zoneId_ = zoneId;
}

void HouseVideoService::report(platform::VideoEventType type, std::optional<platform::VideoAd> ad) {
    if (!handler_) return;
    platform::VideoAdEvent e;
    e.type = type;
    if (ad) {
        // An event with an ad leaves the separate zone field unset; without one, the requested
        // zone is named, or the configured zone if the request gave none.
        e.ad = std::move(ad);
    } else {
        e.zone = requestedZone_.empty() ? zoneId_ : requestedZone_;
    }
    handler_(e);
}

void HouseVideoService::request(const std::string& zoneId) {
    requestedZone_ = zoneId;
    // A new request replaces the one still loading, so only the latest is answered.
    clock_.cancel(load_);
    load_ = clock_.after(HouseTiming::kLoadMs, [this] {
        load_ = 0;
        fill();
    });
}

void HouseVideoService::fill() {
    // A simulated fill can arrive while a load is pending; cancelling it keeps the same request
    // from being filled twice. The serial number tells apart ads of the same zone.
    clock_.cancel(load_);
    platform::VideoAd ad{requestedZone_.empty() ? zoneId_ : requestedZone_, ++serial_};
    report(platform::VideoEventType::RequestFilled, ad);
}

void HouseVideoService::notFill() {
    clock_.cancel(load_);
    report(platform::VideoEventType::RequestNotFilled, std::nullopt);
}

void HouseVideoService::show(const platform::VideoAd& ad) {
    if (video_) return;
    Clip* c = addOnTop(stage_, "HouseVideo", "houseVideo", [this] { close(); });
    if (!c) return;
    playing_ = ad;
    video_ = c->ref();
    end_ = stage_.timers().setTimeout(HouseTiming::kVideoMs, [this] { close(); }, c->ref());
    report(platform::VideoEventType::Opened, ad);
}

void HouseVideoService::close() {
    // Read before the removal below empties the reference. A close with no video showing is still
    // reported, but with the zone in place of an ad.
    bool wasShowing = static_cast<bool>(video_);
    stage_.timers().clear(end_);
    end_ = 0;
    removeFromRoot(stage_, video_);
    report(platform::VideoEventType::Closed, wasShowing ? std::optional(playing_) : std::nullopt);
}

// ---- rating prompt

HouseRatingService::HouseRatingService(Stage& stage, platform::AddressOpener& opener, std::string marketplacePrefix,
                                       KeptValues& kept)
    : stage_(stage), opener_(opener), marketplacePrefix_(std::move(marketplacePrefix)), kept_(kept) {}

void HouseRatingService::create(const platform::RatingPromptConfig& config) {
    config_ = config;
    created_ = true;
    // A kept value out of range (a damaged or hand-edited file) counts as never kept.
    std::int64_t launches = kept_.number(kLaunchesKey).value_or(0);
    launches_ = launches >= 0 && launches <= kMaxKeptLaunches ? static_cast<int>(launches) : 0;
    std::int64_t answer = kept_.number(kAnswerKey).value_or(0);
    settled_ = answer == static_cast<std::int64_t>(Answer::Rated) || answer == static_cast<std::int64_t>(Answer::Never);
}

// Needs create() first, and does nothing once the player has rated or refused for good. With a
// prompt due at 5 launches, a kept count of 4 becomes 5, is stored, and the prompt shows. Left
// unanswered, it shows again at 6, since the count falls back to 0 only on a later answer.
void HouseRatingService::launched() {
    if (!created_ || settled_) return;
    if (launches_ < kMaxKeptLaunches) ++launches_;
    kept_.setNumber(kLaunchesKey, launches_);
    // No significant events are counted by this game, and days are not tracked: with
    // both conditions at 0 the launches alone decide.
    if (launches_ >= config_.launchesUntilPrompt && config_.eventsUntilPrompt <= 0) showPrompt();
}

void HouseRatingService::showPrompt() {
    if (prompt_) return;
    Clip* c = addOnTop(stage_, "HouseRatingPrompt", "houseRating", [this] { answer(platform::RatingEvent::DeclinedToRate); });
    if (!c) {
        report(platform::RatingEvent::NotDisplayed);
        return;
    }
    struct Row {
        const char* button;
        const std::string& label;
        platform::RatingEvent event;
    };
    const Row rows[] = {{"rate", config_.rateLabel, platform::RatingEvent::DidRate},
                        {"later", config_.laterLabel, platform::RatingEvent::DeclinedToRate},
                        {"never", config_.neverLabel, platform::RatingEvent::WillNeverRate}};
    for (const Row& r : rows) {
        Clip* b = c->child(r.button);
        if (!b) continue;
        if (Clip* t = b->child("label")) t->setText(r.label);
        b->setButtonMode(true);
        // Copied because the click comes long after the row table has gone.
        platform::RatingEvent e = r.event;
        b->addListener(PointerEvent::Click, "answer", [this, e] { answer(e); });
    }
    if (Clip* t = c->child("title")) t->setText(config_.title);
    if (Clip* t = c->child("message")) t->setText(config_.message);
    prompt_ = c->ref();
    report(platform::RatingEvent::Displayed);
}

// The close button arrives here as a later answer. The choice is stored before the ratings page
// opens or the handler hears of it.
void HouseRatingService::answer(platform::RatingEvent event) {
    removeFromRoot(stage_, prompt_);
    if (event == platform::RatingEvent::DidRate || event == platform::RatingEvent::WillNeverRate) {
        settled_ = true;
        Answer kept = event == platform::RatingEvent::DidRate ? Answer::Rated : Answer::Never;
        kept_.setNumber(kAnswerKey, static_cast<std::int64_t>(kept));
        if (event == platform::RatingEvent::DidRate) showRatingsPageNow();
    } else {
        launches_ = 0;  // later: ask again after as many launches as the first time
        kept_.setNumber(kLaunchesKey, launches_);
    }
    report(event);
}

void HouseRatingService::showRatingsPageNow() { opener_.openAddress(marketplacePrefix_ + config_.appId, "_blank"); }

// ---- the set

std::unique_ptr<AdServiceSet> makeHouseAdServices(Stage& stage, platform::AddressOpener& opener,
                                                  const Settings& settings, KeptValues& kept) {
    auto banner = std::make_unique<HouseBannerService>(stage);
    auto video = std::make_unique<HouseVideoService>(stage);
    auto rating = std::make_unique<HouseRatingService>(stage, opener, settings.marketplacePrefix, kept);
    // Taken before the owners are moved into the set. Moving a unique_ptr leaves its object in
    // place, so both pointers stay valid as long as the set that also holds this callback.
    HouseBannerService* b = banner.get();
    HouseVideoService* v = video.get();
    auto simulate = [b, v](std::string_view event, std::string&) {
        if (event == "video-filled") v->fill();
        if (event == "video-not-filled") v->notFill();
        if (event == "video-closed") v->close();
        if (event == "interstitial-failed") b->failInterstitial("the house ad could not be loaded");
        if (event == "interstitial-dismissed") b->dismissInterstitial();
        return true;
    };
    return std::make_unique<AdServiceSet>(std::move(banner), std::move(video), std::move(rating), simulate);
}

}  // namespace escape::services
