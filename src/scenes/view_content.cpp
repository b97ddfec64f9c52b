/*
 * Runs a house view: a click on a zone opens its close-up, and the Down button closes it again.
 * The click locks input; a short timer then unlocks it, swaps the arrows for the Down button,
 * stores the zone's number in the world record and brings the zone to the front on its second
 * frame. Closing undoes this, restores the drawing order and arms the zones that are not yet
 * retired. The stored number also lets a rebuilt view reopen the close-up that was open.
 */
#include "scenes/view_content.h"

#include <string>

#include "platform/stage.h"
#include "scenes/lock_state_display.h"
#include "scenes/scripted_clip.h"
#include "scenes/zone_reveal.h"
#include "state/controller.h"
#include "state/my_var.h"

namespace escape::scenes {

using platform::Clip;
using platform::PointerEvent;
using state::MyVar;

namespace {
std::string zoneName(int k) { return "m" + std::to_string(k); }
std::string zoneHandler(int k) { return "m" + std::to_string(k) + "_fun1"; }
}  // namespace

// ---- wrapper

void ViewWrapper::onFrame(int frame) {
    if (frame != 1) return;
    clip().stop();
    if (Clip* down = downButton()) {
        down->setVisible(false);
        down->setButtonMode(true);
        down->addListener(PointerEvent::Click, "dfun", [this] { dfun(); });
    }
    if (clip().stage().touchMode()) addRevealEye(clip());
}

ViewContent* ViewWrapper::content() const {
    Clip* dor = clip().child("dor");
    return dor ? dor->behaviourAs<ViewContent>() : nullptr;
}

void ViewWrapper::dfun() {
    state::Controller* ads = state::controllerOf(clip());
    if (!ads) return;
    // Input stays locked through the delay, so no other click can come between the press and the
    // closing.
    ads->DisabledFunc();
    clip().stage().sound(platform::Sound::ZoneClose);
    platform::ClipRef self = clip().ref();
    clip().stage().timers().setTimeout(
        row_.view.downDelayMs,
        [this, ads] {
            ads->EnabledFunc();
            if (Clip* down = downButton()) down->setVisible(false);
            if (ViewContent* c = content()) c->endFun();
        },
        self);
}

// ---- content

Clip* ViewContent::zone(int k) const { return clip().child(zoneName(k)); }

void ViewContent::onFrame(int frame) {
    if (frame != 1) return;
    clip().stop();
    // Has to run before clipFun1: it notes each zone's drawing position and puts the zones on
    // frame 1. The other way round, it would shut a reopened close-up and record the front as that
    // zone's normal place.
    MoveFun1();
    clipFun1();
    for (const LooseItem& item : row_.loose) {
        armLyingItem(clip(), item.name, item.flag, std::string(item.handler), [this, &item] { looseClicked(item); });
    }
}

void ViewContent::MoveFun1() {
    for (int k = 1; k <= zoneCount(); ++k) {
        Clip* z = zone(k);
        if (!z) continue;
        z->gotoAndStop(1);
        zones_[k] = {k, false, clip().childIndex(*z)};
    }
}

void ViewContent::armZone(int k, bool armed) {
    Clip* z = zone(k);
    if (!z) return;
    if (armed) {
        z->setButtonMode(true);
        z->addListener(PointerEvent::Click, zoneHandler(k), [this, k] { zoneClicked(k); });
    } else {
        z->setButtonMode(false);
        z->removeListener(PointerEvent::Click, zoneHandler(k));
    }
}

void ViewContent::setArrows(bool visible) {
    Clip* root = clip().stage().root();
    if (!root) return;
    for (const char* name : {"Right_btn", "Left_btn", "Up_btn"}) {
        if (Clip* arrow = root->child(name)) arrow->setVisible(visible);
    }
}

void ViewContent::setDownVisible(bool visible) {
    Clip* wrapper = clip().parent();
    if (Clip* down = wrapper ? wrapper->child("Down_btn") : nullptr) down->setVisible(visible);
}

void ViewContent::clipFun1() {
    MyVar* world = state::recordOf(clip());
    if (!world) return;
    if (world->TopCount >= 1) {
        // Back in a close-up that was open when the game was saved.
        setArrows(false);
        setDownVisible(true);
        world->HitClip = true;
        if (Clip* z = zone(world->TopCount)) {
            z->gotoAndStop(2);
            clip().bringToFront(*z);
        }
        // No zone is armed while a close-up is open. Closing sets TopCount to 0 and calls this
        // method again, which then reaches the loop below.
        return;
    }
    // Retired zones are disarmed explicitly, since their last flag may have been set in the
    // close-up just closed. Zone 1 reads table row 0.
    for (int k = 1; k <= zoneCount(); ++k) armZone(k, !zoneRetired(*world, row_.zones[static_cast<std::size_t>(k - 1)]));
}

void ViewContent::zoneClicked(int k) {
    Clip* z = zone(k);
    // A zone on frame 2 is already showing its close-up, so a click there must not open it again.
    if (!z || z->currentFrame() != 1) return;
    state::Controller* ads = state::controllerOf(clip());
    if (!ads) return;
    armZone(k, false);
    ads->DisabledFunc();
    ads->record().HitClip = true;
    // Only a selection for now; the record gets the number after the delay. For zone 3, select is
    // set here, then setFun makes TopCount 3 and setFun1 moves `m3` to frame 2.
    zones_[k].select = true;
    clip().stage().timers().setTimeout(
        kOpenDelayMs,
        [this, ads] {
            ads->EnabledFunc();
            setArrows(false);
            setDownVisible(true);
            setFun();
            setFun1();
            clip().stage().sound(platform::Sound::ZoneOpen);
        },
        clip().ref());
}

void ViewContent::setFun() {
    MyVar* world = state::recordOf(clip());
    for (int k = 1; world && k <= zoneCount(); ++k) {
        if (zones_[k].select) world->TopCount = zones_[k].num;
    }
}

void ViewContent::setFun1() {
    for (int k = 1; k <= zoneCount(); ++k) {
        if (!zones_[k].select) continue;
        if (Clip* z = zone(k)) {
            clip().bringToFront(*z);
            z->gotoAndStop(2);
        }
    }
}

void ViewContent::restoreZones(bool toFirstFrame) {
    for (int k = 1; k <= zoneCount(); ++k) {
        Clip* z = zone(k);
        if (!z) continue;
        // Bringing one zone to the front shifts others in the order, so each zone is put back at
        // its recorded index, not just the opened one.
        clip().setChildIndex(*z, zones_[k].ind);
        if (toFirstFrame) z->gotoAndStop(1);
    }
}

void ViewContent::close(bool zonesToFirstFrame) {
    setArrows(true);
    setDownVisible(false);
    restoreZones(zonesToFirstFrame);
    // A selection left over would make the next opening treat two zones as clicked and send both
    // to frame 2.
    for (int k = 1; k <= zoneCount(); ++k) zones_[k].select = false;
    if (MyVar* world = state::recordOf(clip())) {
        world->HitClip = false;
        // Must be 0 before clipFun1 runs, or that call would reopen the close-up instead of arming
        // the zones.
        world->TopCount = 0;
    }
    clipFun1();
    refreshStateDisplays();
}

void ViewContent::refreshStateDisplays() {
    for (const auto& child : clip().children()) {
        // Looks at direct children only; a display nested deeper is not refreshed here.
        if (auto* display = child->behaviourAs<LockStateDisplay>()) display->refresh();
    }
}

void ViewContent::looseClicked(const LooseItem& item) {
    pickUpLyingItem(clip(), item.name, item.flag, item.handler);
    if (state::Controller* ads = state::controllerOf(clip())) ads->subtakeInv(item.item);
}

}  // namespace escape::scenes
