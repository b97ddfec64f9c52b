/*
 * Runs close-up clips from a table of frame scripts: entering a frame looks up its script, sets
 * the script's flag and carries out one step, while a frame without a script simply plays on.
 * Waiting and resting steps stop the clip and arm its children; the listeners they install later
 * set flags in the world record and jump the clip to another frame, whose script takes over.
 * Progress is kept in those flags, so a clip built anew finds its state by testing them. The
 * listeners hold references into the table row, so the row must outlive the clip.
 */
#include "scenes/scripted_clip.h"

#include <string>

#include "inventory/answers.h"
#include "inventory/counted_pickups.h"
#include "platform/stage.h"
#include "state/controller.h"
#include "state/my_var.h"

namespace escape::scenes {

using platform::Clip;
using platform::ClipRef;
using platform::PointerEvent;
using state::MyVar;

const FrameScript* scriptFor(const ScriptedRow& row, int frame) {
    for (const FrameScript& s : row.script) {
        if (s.frame == frame) return &s;
    }
    return nullptr;
}

namespace {

// Empty slots are skipped, and a pair without a single flag gives false, so a waiting frame with
// no condition stays put instead of skipping on.
bool allSet(const Clip& clip, const std::array<state::FieldRef, 2>& flags) {
    bool any = false;
    for (state::FieldRef f : flags) {
        if (!f) continue;
        if (!state::isSet(clip, f)) return false;
        any = true;
    }
    return any;
}

std::string handlerOf(const Handout& h) { return std::string(h.clip) + "Fun"; }

// An animation's end that takes its item out of the bag for good (the knife after its
// last cut) says so: the icon simply vanishing would look like a loss.
void useUp(state::Controller& ads, state::Consume op, const platform::Texts& texts) {
    const int item = inventory::consumeTaking(ads, op);
    // A result of 0 means there is no item to report, so the player gets no message.
    if (item == 0) return;
    const std::span<const int> used(&item, 1);
    ads.answer(inventory::usedUpLine(used), inventory::usedUpLine(used, texts));
}

}  // namespace

void armLyingItem(Clip& holder, std::string_view child, state::FieldRef taken, const std::string& handler,
                  platform::Listener take) {
    Clip* c = holder.child(child);
    if (!c) return;
    // The flag is read at each arming, so a clip rebuilt after the pickup hides the item instead
    // of offering it twice.
    if (state::isSet(holder, taken)) {
        c->setVisible(false);
        c->setButtonMode(false);
        return;
    }
    c->setVisible(true);
    c->setButtonMode(true);
    c->addListener(PointerEvent::Click, handler, std::move(take));
}

void pickUpLyingItem(Clip& holder, std::string_view child, state::FieldRef taken, std::string_view handler) {
    // Set before the child is looked up, so the pickup counts even if the child is not there.
    state::mark(holder, taken);
    if (Clip* c = holder.child(child)) {
        c->setButtonMode(false);
        c->setVisible(false);
        c->removeListener(PointerEvent::Click, handler);
    }
}

void ScriptedClip::jump(const Jump& j, bool play) {
    if (j.empty()) return;
    if (!j.label.empty()) {
        play ? clip().gotoAndPlay(j.label) : clip().gotoAndStop(j.label);
    } else {
        play ? clip().gotoAndPlay(j.frame) : clip().gotoAndStop(j.frame);
    }
}

void ScriptedClip::onFrame(int frame) {
    const FrameScript* s = scriptFor(row_, frame);
    if (!s) return;
    // The flag is set before the step runs, so a Wait on this same frame already sees it in its
    // condition.
    state::mark(clip(), s->sets);
    state::Controller* ads = state::controllerOf(clip());
    switch (s->step) {
        case Step::Wait: wait(*s); break;
        case Step::PlayOn: clip().gotoAndPlay(frame + 1); break;
        case Step::Lock:
            if (ads) ads->DisabledFunc();
            break;
        case Step::Unlock:
            if (ads) ads->EnabledFunc();
            if (ads && s->call) useUp(*ads, *s->call, clip().stage().texts());
            break;
        case Step::Call:
            if (ads && s->call) useUp(*ads, *s->call, clip().stage().texts());
            if (ads && s->ending == Ending::StopGame) ads->allremovedfuns();
            break;
        case Step::Pass: break;
        case Step::Rest: rest(*s); break;
    }
}

void ScriptedClip::wait(const FrameScript& s) {
    clip().stop();
    // Tested before anything is armed, so a frame that is skipped leaves no listener behind.
    if (allSet(clip(), s.when)) {
        jump(s.next, false);
        return;
    }
    for (const Mark& m : s.marks) {
        if (Clip* c = m.child.empty() ? nullptr : clip().child(m.child)) c->setVisible(state::isSet(clip(), m.flag));
    }
    if (!s.target.child.empty()) arm(s.target);
}

void ScriptedClip::arm(const ClickTarget& t) {
    Clip* c = clip().child(t.child);
    if (!c) return;
    c->setButtonMode(true);
    c->addListener(PointerEvent::Click, std::string(t.handler), [this, &t] { clicked(t); });
}

void ScriptedClip::clicked(const ClickTarget& t) {
    // The mark comes before the call to the picture, which is there to show its new value.
    state::mark(clip(), t.mark);
    ClipRef self = clip().ref();
    if (Clip* parent = clip().parent()) {
        if (auto* picture = parent->behaviourAs<MirrorPicture>()) picture->mirror();
    }
    // The handle is tested only now, because telling the picture may have removed this clip.
    if (self) jump(t.to, t.play);
}

// Unnamed slots do not count, and a script with no items gives false. With two items, one taken
// gives false and both taken gives true.
bool ScriptedClip::allTaken(const FrameScript& s) const {
    bool any = false;
    for (const Handout& h : s.items) {
        if (h.clip.empty()) continue;
        if (!state::isSet(clip(), h.taken)) return false;
        any = true;
    }
    return any;
}

void ScriptedClip::rest(const FrameScript& s) {
    clip().stop();
    if (s.call) {
        if (state::Controller* ads = state::controllerOf(clip())) useUp(*ads, *s.call, clip().stage().texts());
    }
    for (const Handout& h : s.items) {
        if (h.clip.empty()) continue;
        if (h.piece > 0) {
            armPiece(s, h);
        } else {
            armLyingItem(clip(), h.clip, h.taken, handlerOf(h), [this, &s, &h] { take(s, h); });
        }
    }
    ClipRef self = clip().ref();
    if (Clip* root = clip().stage().root(); root && s.ending == Ending::EndScreen) root->gotoAndStop("finalpages");
    // Sending the root to another frame can take this clip down, so nothing below may touch it
    // unless the handle still holds.
    if (!self) return;
    if (s.parentTo > 0) {
        if (Clip* parent = clip().parent()) parent->gotoAndStop(s.parentTo);
        return;
    }
    // Needed when the clip is entered with its items already taken: no click will come to cause
    // this jump.
    if (!s.afterTaken.empty() && allTaken(s)) jump(s.afterTaken, false);
}

void ScriptedClip::armPiece(const FrameScript& s, const Handout& h) {
    Clip* c = clip().child(h.clip);
    if (c && state::isSet(clip(), h.taken)) {
        c->setVisible(false);
        c->setButtonMode(false);
        return;
    }
    // The piece may be taken when this clip is gone, so the callback checks the handle before it
    // uses `this`.
    inventory::armPiece(c, h.item, h.piece, [this, &s, self = clip().ref()] {
        if (self && !s.afterTaken.empty() && allTaken(s)) jump(s.afterTaken, false);
    });
}

void ScriptedClip::take(const FrameScript& s, const Handout& h) {
    state::Controller* ads = state::controllerOf(clip());
    ClipRef self = clip().ref();
    // Sets the taken flag first, because allTaken below must count this item: of two items, the
    // first click leaves the clip here and the second sends it on.
    pickUpLyingItem(clip(), h.clip, h.taken, handlerOf(h));
    if (!h.alsoHide.empty()) {
        if (Clip* part = clip().child(h.alsoHide)) part->setVisible(false);
    }
    // The item used up leaves the bar before the new one arrives at its front.
    if (ads && h.consume) ads->consume(*h.consume);
    if (ads) ads->subtakeInv(h.item);
    if (!self) return;
    if (!s.afterTaken.empty() && allTaken(s)) jump(s.afterTaken, false);
}

}  // namespace escape::scenes
