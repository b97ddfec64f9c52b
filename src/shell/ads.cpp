#include "shell/ads.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <vector>

#include "guide/steps.h"
#include "inventory/catalogue.h"
#include "platform/local_store.h"
#include "platform/log.h"
#include "platform/stage.h"
#include "scenes/lock_table.h"
#include "shell/arrow_signs.h"
#include "shell/device.h"
#include "shell/play_clock.h"
#include "services/service_behaviours.h"
#include "services/settings.h"
#include "shell/saved_game.h"
#include "state/my_var.h"

namespace escape::shell {

using platform::Clip;
using platform::PointerEvent;

Ads::Ads(GameContext& context)
    : ctx_(context),
      stage_(context.stage),
      inventory_(std::make_unique<inventory::Inventory>(context.stage, v_, *this)),
      connectivity_(std::make_unique<services::Connectivity>(
          context.stage, context.record, context.log, context.network,
          services::ConnectivityHooks{
              [this] { return v_.once; }, [this] { return v_.gametimeStart; },
              [this] { adSchedule_->banner_new(); },
              [this] {
                  if (ctx_.endApplication) ctx_.endApplication();
              }})),
      services_{context.stage,    v_, context.record, context.adServices, context.settings,
                context.log,      context.opener},
      adSchedule_(std::make_unique<services::AdSchedule>(services_)),
      offer_(std::make_unique<services::WalkthroughOffer>(services_, *adSchedule_)),
      rating_(std::make_unique<services::Rating>(services_)),
      storeWriter_(context.stage, context.store),
      answerLine_(context.stage) {
    storeWriter_.flushInBackground(context.backgroundSaves);
    services::registerServiceBehaviours(context.stage, *adSchedule_, *offer_, *rating_);
    adSchedule_->setupBannerAds();
    rating_->setupRatePrompt();
    adSchedule_->setupVideoAds();
    context.stage.setAfterEachEvent([this] { saveIfProgressed(); });
}

Ads::~Ads() { stage_.setAfterEachEvent({}); }

Clip* Ads::control(std::string_view name) const { return clip().child(name); }

void Ads::wire(Clip* c, PointerEvent type, const char* key, platform::Listener fn) {
    if (!c) return;
    c->setButtonMode(true);
    c->addListener(type, key, std::move(fn));
}

void Ads::unwire(Clip* c, PointerEvent type, const char* key) {
    if (!c) return;
    c->removeListener(type, key);
    c->setButtonMode(false);
}

void Ads::onFrame(int frame) {
    if (frame == kSplashFrame) {
        startUp();
    } else if (frame == kTitleFrame) {
        titleScreen();
    } else if (frame == kInstructionsFrame) {
        instructionsScreen();
    } else if (frame >= kFirstViewFrame && frame <= kLastViewFrame) {
        viewFrame(frame);
    } else if (frame == kEndFrame) {
        endScreen();
    }
}

// ---- screens

void Ads::startUp() {
    connectivity_->startUp();
    clip().stop();
    v_.gametimePause = false;
    v_.gameStatus = false;
    v_.timedeactive = false;
    v_.gametimeStart = false;
    v_.timeCnt = 0;
    // Every platform that reports lifecycle events gets the handlers, not only some
    // processors: a desktop window that closes must save the run as a phone does.
    lifecycleAttached_ = true;
    resetvaribl();
    // The program was just invoked: the rating service counts it as a launch.
    rating_->onInvoke();
}

void Ads::titleScreen() {
    clip().stop();
    ctx_.stage.sound(platform::Sound::MusicTitle);
    // Told once a program run, where the player decides between Continue and Play.
    if (!repairTold_) {
        repairTold_ = true;
        if (const std::string repaired = SavedGame::repairMessage(ctx_.store); !repaired.empty()) {
            std::string oneLine = repaired;
            std::replace(oneLine.begin(), oneLine.end(), '\n', ' ');
            ctx_.log.write("saved game: " + oneLine);
            storeWriter_.tell(repaired, SavedGame::repairMessage(ctx_.store, ctx_.stage.texts()));
        }
    }
    rating_->wireRateButton();
    wire(control("play_btn"), PointerEvent::Press, "playNow1", [this] { playNow1(); });
    Clip* load = control("loadbtn");
    if (load) {
        load->setVisible(false);
        if (SavedGame::continueOffered(ctx_.store)) {
            load->setVisible(true);
            wire(load, PointerEvent::Click, "loadbtn_fun", [this] { loadbtn_fun(); });
        }
    }
}

void Ads::instructionsScreen() {
    clip().stop();
    rating_->wireRateButton();
    wire(control("next_btns"), PointerEvent::Press, "nxtpage", [this] { nxtpage(); });
}

void Ads::viewFrame(int frame) {
    if (frame == kFirstViewFrame) {
        offer_->attach();
        rating_->wireRateButton();
        inventory_->drag().DragClip = false;
        coomonfunscalls();
    }
    clip().stop();
    // Once a run is in the house its music plays on from view to view.
    ctx_.stage.sound(platform::Sound::MusicHouse);
    // An answer belongs to the view it was given in.
    answerLine_.hide();
    setArrowsFor(clip().currentLabel());
    // The room's line (its name, what is in it, where the arrows lead) is said by the
    // keyboard's narration as the new screen shows.
    ctx_.record.lastFrame = frame;
    SavedGame::writeLastFrame(ctx_.store, frame);
    // Every view runs this; on the first view the call above has set `once` already.
    coomonfunscalls();
    // A hint asked for is read at once, not under an answer still showing.
    if (Clip* hint = control("hintBtn")) hint->addListener(PointerEvent::Press, "hideAnswer", [this] { answerLine_.hide(); });
}

namespace {

// Tells the player at the end how much of the house they opened, so that shut locks read
// as more to find rather than as missing content.
std::string locksOpenedLine(const state::MyVar& world, const platform::Texts& texts) {
    const auto locks = scenes::lockTable();
    const auto opened = std::count_if(locks.begin(), locks.end(),
                                      [&](const scenes::LockRow& row) { return world.isSet(row.solvedFlag); });
    return platform::fillIn(texts.tr(platform::N_("Locks opened: {1} of {2}")),
                            {std::to_string(opened), std::to_string(locks.size())});
}

}  // namespace

void Ads::endScreen() {
    clip().stop();
    ctx_.stage.sound(platform::Sound::End);
    rating_->wireRateButton();
    v_.gametimeStart = false;
    v_.gameStatus = true;
    ctx_.stage.setPointerVisible(true);
    adSchedule_->destroyAd();
    if (Clip* total = control("total_txt")) total->setText(std::to_string(v_.score));
    if (Clip* locks = control("locksOpened"))
        locks->setText(locksOpenedLine(ctx_.record, platform::Texts::english()),
                       locksOpenedLine(ctx_.record, ctx_.stage.texts()));
    wire(control("again_btn"), PointerEvent::Press, "playNow", [this] { playNow(); });
}

// ---- screen flow

void Ads::playNow1() {
    ctx_.stage.sound(platform::Sound::Press);
    storeWriter_.clear();
    clip().gotoAndStop("instrcutionpage");
}

void Ads::nxtpage() {
    ctx_.stage.sound(platform::Sound::Press);
    v_.gametimeStart = true;
    ctx_.record.monopen = true;
    adSchedule_->initAds();
    adSchedule_->showSmartBanner();
    clip().gotoAndStop("main");
}

void Ads::loadbtn_fun() {
    ctx_.stage.sound(platform::Sound::Press);
    v_.gametimeStart = true;
    // timeCnt is not reset here: the load restores it.
    adSchedule_->startCountdown();
    adSchedule_->showSmartBanner();
    loadFun();
    // A second click inside the delay replaces the first timer: one move, not two.
    ctx_.stage.timers().clear(loadTimer_);
    loadTimer_ = ctx_.stage.timers().setTimeout(200, [this] {
        loadTimer_ = 0;
        int frame = SavedGame::savedLastFrame(ctx_.store);
        if (frame >= kFirstViewFrame && frame <= kLastViewFrame) clip().gotoAndStop(frame);
    });
}

void Ads::allremovedfuns() {
    // The last door is what calls this: its opening is heard.
    ctx_.stage.sound(platform::Sound::Door);
    ctx_.stage.timers().clear(gid_);
    gid_ = 0;
    v_.gid = 0;
    adSchedule_->stopCountdown();
    v_.gameStatus = true;
    detachControls();
    inventory_->freeze();
}

void Ads::detachControls() {
    unwire(control("Right_btn"), PointerEvent::Press, "Right_btnFun");
    unwire(control("Left_btn"), PointerEvent::Press, "Left_btnFun");
    unwire(control("Up_btn"), PointerEvent::Press, "Up_btnFun");
    unwire(control("pause_btn"), PointerEvent::Press, "pauseGame");
}

void Ads::playNow() {
    ctx_.stage.sound(platform::Sound::Press);
    v_.gametimeStart = false;
    v_.gameStatus = false;
    adSchedule_->stopCountdown();
    adSchedule_->destroyAd();
    storeWriter_.clear();
    ctx_.record.reset_fun();
    resetvaribl();
    clip().gotoAndStop("playpage");
}

void Ads::resetvaribl() {
    v_.array.clear();
    v_.timerunss = 0;
    v_.score = 0;
    v_.once = false;
    v_.total = 60;
    // The drag guards too: one left set by the last run would swallow the next run's presses.
    inventory::DragState& drag = inventory_->drag();
    drag.coomonboo = false;
    drag.abcdefgh = false;
}

// ---- lifecycle

void Ads::handleActivate() { ctx_.device.keepAwake(true); }

void Ads::handleDeactivate() {
    ctx_.stage.holdSound(platform::SoundHold::Background, true);
    adSchedule_->freezeBreak();
    if (v_.gametimeStart) v_.timedeactive = true;
    if (v_.once) saveFun();
}

void Ads::onResume() {
    adSchedule_->resumeBreak();
    v_.timedeactive = false;
    // The music comes back; an effect cut off by the background is not played again.
    ctx_.stage.holdSound(platform::SoundHold::Background, false);
}

void Ads::handleKeys(const std::string& key) {
    (void)key;
    ctx_.log.write("exit................");
}

void Ads::handleExit() {
    if (v_.once) saveFun();
    storeWriter_.flushBeforeExit();
}

// ---- navigation and input lock

void Ads::setArrowsFor(std::string_view label) {
    const state::HouseView* v = state::viewByLabel(label);
    if (!v) return;
    struct Row {
        const char* name;
        const std::optional<bool>& show;
        const char* key;
        void (Ads::*fn)();
    };
    const Row rows[] = {
        {"Right_btn", v->showRight, "Right_btnFun", &Ads::Right_btnFun},
        {"Left_btn", v->showLeft, "Left_btnFun", &Ads::Left_btnFun},
        {"Up_btn", v->showUp, "Up_btnFun", &Ads::Up_btnFun},
    };
    for (const Row& r : rows) {
        Clip* c = control(r.name);
        if (!c || !r.show) continue;
        c->setVisible(*r.show);
        if (*r.show) wire(c, PointerEvent::Press, r.key, std::bind(r.fn, this));
    }
    if (Clip* down = control("Down_btn")) down->setVisible(false);
    signArrows(clip(), label);
}

void Ads::moveByArrow(Arrow arrow) {
    std::string_view target = arrowTarget(clip().currentLabel(), arrow);
    if (target.empty()) return;
    ctx_.stage.sound(platform::Sound::Arrow);
    clip().gotoAndStop(target);
}

void Ads::DisabledFunc() {
    clip().setMouseEnabled(false);
    clip().setMouseChildren(false);
}

void Ads::EnabledFunc() {
    // While an item is in hand the lock is the drag's: a delay or an animation that ends
    // meanwhile must not free the house under the hidden pointer. The drag's end unlocks.
    if (inventory_->drops().inHand()) return;
    const bool wasLocked = inputLocked();
    clip().setMouseEnabled(true);
    clip().setMouseChildren(true);
    if (wasLocked && onUnlocked_) onUnlocked_();
}

bool Ads::inputLocked() const { return !clip().mouseChildren(); }

void Ads::raiseAbove(Clip& top, Clip& below) {
    Clip* parent = below.parent();
    if (!parent || top.parent() != parent) return;
    const int under = parent->childIndex(below);
    if (parent->childIndex(top) < under) parent->setChildIndex(top, under);
}

void Ads::pauseGame() {
    ctx_.stage.sound(platform::Sound::Pause);
    Clip* overlay = control("pauseBg");
    Clip* button = control("pause_btn");
    if (!v_.gametimePause) {
        if (overlay) overlay->setVisible(true);
        // The button resumes too, so it must stay reachable over the overlay wherever the
        // art draws the two.
        if (overlay && button) raiseAbove(*button, *overlay);
        v_.gametimePause = true;
        if (button) button->gotoAndStop(2);
    } else {
        v_.gametimePause = false;
        if (button) button->gotoAndStop(1);
        if (overlay) overlay->setVisible(false);
    }
}

void Ads::coomonfunscalls() {
    if (v_.once) return;
    // Before `once` is set: only a new game (`monopen`) is armed here, a continued one is not.
    connectivity_->hideNotice();
    connectivity_->isConnectionOn();
    if (Clip* black = control("BlackTween")) black->setVisible(false);
    v_.once = true;
    Clip* overlay = control("pauseBg");
    if (overlay) overlay->setVisible(false);
    startClock();
    Clip* pause = control("pause_btn");
    wire(pause, PointerEvent::Press, "pauseGame", [this] { pauseGame(); });
    wire(control("Right_btn"), PointerEvent::Press, "Right_btnFun", [this] { Right_btnFun(); });
    wire(control("Left_btn"), PointerEvent::Press, "Left_btnFun", [this] { Left_btnFun(); });
    wire(control("Up_btn"), PointerEvent::Press, "Up_btnFun", [this] { Up_btnFun(); });
    // The root's own Down button only swallows presses: leaving a close-up is the view's.
    if (Clip* down = control("Down_btn")) down->addListener(PointerEvent::Press, "downNothing", [] {});
    if (overlay) {
        if (Clip* btn = overlay->child("btn")) wire(btn, PointerEvent::Press, "pauseGame", [this] { pauseGame(); });
    }
    offer_->attach();
    inventory_->writeCounterTexts();
    adSchedule_->showSmartBanner();
    inventory_->restoreLayout();
    inventory_->combinedItemCheck();
    inventory_->inventrys();
}

// ---- the inventory

void Ads::subtakeInv(int id) { inventory_->subtakeInv(id); }


// ---- clock

void Ads::startClock() {
    if (Clip* t = control("timer_txt")) {
        t->setVisible(true);
        t->setText(clockText(v_.timerunss));
    }
    ctx_.stage.timers().clear(gid_);
    gid_ = ctx_.stage.timers().setInterval(1000, [this] { gametimer(); });
    v_.gid = gid_;
}

void Ads::gametimer() {
    ClockConditions c;
    c.gametimeStart = v_.gametimeStart;
    c.timedeactive = v_.timedeactive;
    c.gametimePause = v_.gametimePause;
    c.monVal = ctx_.record.monVal;
    c.hintClicked = ctx_.record.Hint_clicked;
    c.adBreakShowing = adSchedule_->adBreakShowing();
    if (!countSecond(v_, c)) return;
    if (Clip* t = control("timer_txt")) t->setText(v_.min + ":" + v_.sec);
}

// ---- saved game

void Ads::saveFun() {
    if (!v_.once) return;
    SavedGame::writeAll(ctx_.store, ctx_.record, v_, inventory_->counterInHand());
    SavedGame::readProgress(ctx_.record, v_, inventory_->counterInHand(), savedProgress_);
    // Once a program run: what the store holds from now on is this build's version.
    if (!versionStamped_) {
        versionStamped_ = true;  // tried once: a store that cannot keep it says so once
        SavedGame::stampVersion(ctx_.store);
    }
    storeWriter_.flush();
}

void Ads::saveIfProgressed() {
    SavedGame::readProgress(ctx_.record, v_, inventory_->counterInHand(), progressNow_);
    if (progressNow_ == savedProgress_) return;
    // Outside a run (the title, the end screen) there is nothing to save; what changed
    // there is where the next run starts from.
    if (!v_.once) {
        savedProgress_.swap(progressNow_);
        return;
    }
    saveFun();
}

void Ads::loadFun() {
    SavedGame::readAll(ctx_.store, ctx_.record, v_, [this](std::string_view line) { ctx_.log.write(line); });
    SavedGame::readProgress(ctx_.record, v_, {}, savedProgress_);
    // `once` is never saved: a loaded run always runs its set-up again when its view shows,
    // even if a damaged store claims otherwise.
    v_.once = false;
}

// ---- inspection for scripts and tests

namespace {

std::string fieldText(bool b) { return b ? "true" : "false"; }
std::string fieldText(int n) { return std::to_string(n); }
std::string fieldText(unsigned n) { return std::to_string(n); }
std::string fieldText(const std::string& s) { return s; }
std::string fieldText(const std::optional<std::string>& s) { return s ? *s : "none"; }
std::string fieldText(float v) {
    const float whole = std::round(v);
    if (std::abs(v - whole) < 1e-4f) return std::to_string(static_cast<long long>(whole));
    std::ostringstream out;
    out << v;
    return out.str();
}
std::string fieldText(const std::vector<int>& list) {
    std::string s = "[";
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i) s += ",";
        s += std::to_string(list[i]);
    }
    return s + "]";
}

// A clip as scripts address it: its dot path from the root; "none" for no clip.
std::string pathText(const Clip* c) {
    if (!c) return "none";
    std::string path = c->path();
    return path.empty() ? "root" : path;
}

// The first clip named `name` below `root`, nearest the root first.
const Clip* findByName(const Clip& root, const std::string& name) {
    std::vector<const Clip*> level{&root};
    while (!level.empty()) {
        std::vector<const Clip*> next;
        for (const Clip* c : level) {
            for (const auto& child : c->children()) {
                if (child->name() == name) return child.get();
                next.push_back(child.get());
            }
        }
        level = std::move(next);
    }
    return nullptr;
}

template <class T>
std::string readValue(const Clip&, const T& value) {
    return fieldText(value);
}

// A clip kept by its instance name reads as the path of the clip of that name, or as the
// name itself when no such clip is on the stage now (a name restored from a saved game).
std::string readClipName(const Clip& root, const std::string& name) {
    if (name.empty()) return "none";
    const Clip* c = findByName(root, name);
    return c ? pathText(c) : name;
}

}  // namespace

std::span<const Ads::Field> Ads::fields() {
    // The per-run values come straight from their own field list; the rest are kept by
    // the part of the controller that owns them.
#define ESCAPE_RUN_VALUE_ROW(type, name, initial, reading) \
    {#name, [](const Ads& a) { return read##reading(a.clip(), a.v_.name); }},
    static const Field kFields[] = {
        ESCAPE_RUN_VALUES(ESCAPE_RUN_VALUE_ROW)
        // the press on an icon, the drag and the examine panel
        {"coomonboo", [](const Ads& a) { return fieldText(a.inventory_->drag().coomonboo); }},
        {"DragClip", [](const Ads& a) { return fieldText(a.inventory_->drag().DragClip); }},
        {"abcdefgh", [](const Ads& a) { return fieldText(a.inventory_->drag().abcdefgh); }},
        {"valx", [](const Ads& a) { return fieldText(a.inventory_->drag().valx); }},
        {"valy", [](const Ads& a) { return fieldText(a.inventory_->drag().valy); }},
        // root clips the controller holds
        {"pannals", [](const Ads& a) { return pathText(a.control("pannals")); }},
        {"called", [](const Ads& a) { return pathText(a.control("called")); }},
        {"panel", [](const Ads& a) { return pathText(a.control("panel")); }},
        {"txt1", [](const Ads& a) { return pathText(a.control("txt1")); }},
        // the connectivity gate and the ad schedule
        {"hasWifi", [](const Ads& a) { return fieldText(a.connectivity_->hasWifi()); }},
        {"tInt", [](const Ads& a) { return fieldText(a.adSchedule_->tInt()); }},
        {"RequestFilled", [](const Ads& a) { return fieldText(a.adSchedule_->RequestFilled()); }},
        {"zoneStr", [](const Ads& a) { return a.adSchedule_->zoneStr(); }},
        {"interstitialVideoAd",
         [](const Ads& a) {
             const auto& ad = a.adSchedule_->interstitialVideoAd();
             return ad ? ad->zoneId + "#" + std::to_string(ad->serial) : std::string("none");
         }},
        // settings
        {"bta", [](const Ads& a) { return a.ctx_.settings.bta; }},
        {"ita", [](const Ads& a) { return a.ctx_.settings.ita; }},
        {"android_app_id", [](const Ads& a) { return a.ctx_.settings.android_app_id; }},
        {"android_video_zone", [](const Ads& a) { return a.ctx_.settings.android_video_zone; }},
        {"my_VIDEO_ID", [](const Ads& a) { return a.ctx_.settings.my_VIDEO_ID; }},
        // states that scripts wait on, worked out from the above
        {"inputLocked", [](const Ads& a) { return fieldText(a.inputLocked()); }},
        {"countdownRunning", [](const Ads& a) { return fieldText(a.adSchedule_->countdownRunning()); }},
    };
#undef ESCAPE_RUN_VALUE_ROW
    return kFields;
}

std::optional<std::string> Ads::inspect(std::string_view field) const {
    for (const Field& f : fields()) {
        if (f.name == field) return f.read(*this);
    }
    return std::nullopt;
}

std::optional<int> Ads::carriedId(const Clip& c) const {
    const inventory::InventoryBar& bar = inventory_->bar();
    if (&c == bar.token()) return inventory_->drag().item;
    if (c.parent() && c.parent() == bar.content()) {
        const int id = inventory::iconId(c.name());
        if (id >= 1 && id <= v_.total) return id;
    }
    return std::nullopt;
}

}  // namespace escape::shell
