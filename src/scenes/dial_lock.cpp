#include "scenes/dial_lock.h"

#include <vector>

#include "inventory/answers.h"
#include "inventory/counted_pickups.h"
#include "platform/stage.h"
#include "platform/text_catalogue.h"
#include "scenes/scripted_clip.h"
#include "state/controller.h"
#include "state/my_var.h"

namespace escape::scenes {

using platform::Clip;
using platform::PointerEvent;
using state::MyVar;

namespace {

constexpr const char* kCcHandler = "cc_fun1";
constexpr const char* kDialHandler = "FunCall";

ConsumeObserver& consumeObserver() {
    static ConsumeObserver observer;
    return observer;
}

}  // namespace

void observeLockConsumes(ConsumeObserver observer) { consumeObserver() = std::move(observer); }

// Arming a reward and picking it up both take the listener key from here, so the two agree on it.
std::string rewardHandlerName(std::string_view child) { return std::string(child) + "Fun"; }

Clip* DialLock::dial(int index) const { return clip().child("d" + std::to_string(index)); }

bool DialLock::solved() const { return state::isSet(clip(), row_.solvedFlag); }

void DialLock::onFrame(int frame) {
    if (frame == 1) {
        clip().stop();
        if (solved()) {
            clip().gotoAndStop(kRestLabel);
            return;
        }
        clickfun1();
    } else if (frame == kDialFrame) {
        clip().stop();
        if (solved()) {
            clip().gotoAndStop(kRestLabel);
            return;
        }
        NumberFun();
    } else if (frame == kAnimStartFrame) {
        if (state::Controller* ads = state::controllerOf(clip())) ads->DisabledFunc();
    } else if (frame == row_.animEnd) {
        if (state::Controller* ads = state::controllerOf(clip())) ads->EnabledFunc();
    } else if (frame == row_.restFrame) {
        // A finished animation and a jump by label both end on this frame, so the rewards are
        // armed here for either.
        clip().stop();
        armRewards();
        armPieces();
    }
}

void DialLock::clickfun1() {
    Clip* cc = clip().child("cc");
    if (!cc) return;
    cc->setButtonMode(true);
    cc->addListener(PointerEvent::Click, kCcHandler, [this] { cc_fun1(); });
}

void DialLock::cc_fun1() { clip().gotoAndStop(kDialFrame); }

void DialLock::NumberFun() {
    for (int i = 1; i <= row_.dialCount(); ++i) {
        Clip* d = dial(i);
        if (!d) continue;
        d->setButtonMode(true);
        d->addListener(PointerEvent::Click, kDialHandler, [this, i] { FunCall(i); });
    }
}

void DialLock::FunCall(int index) {
    Clip* d = dial(index);
    if (!d) return;
    Fclip = d->ref();
    // Past its last picture a dial comes round to its first, so every value stays
    // reachable by clicking on.
    int next = d->currentFrame() + 1;
    d->gotoAndStop(next > d->totalFrames() ? 1 : next);
    clip().stage().sound(platform::Sound::Dial);
    NumberFunDone();
}

bool DialLock::dialsShowCode() const {
    for (int i = 1; i <= row_.dialCount(); ++i) {
        Clip* d = dial(i);
        if (!d || d->currentFrame() != row_.targets[static_cast<std::size_t>(i - 1)]) return false;
    }
    return true;
}

bool DialLock::preconditionsMet() const {
    for (state::FieldRef flag : row_.preconditions) {
        if (!state::isSet(clip(), flag)) return false;
    }
    return true;
}

bool DialLock::codeHolds() const { return dialsShowCode() && preconditionsMet(); }

void DialLock::NumberFunDone() {
    // A wrong code stays silent: the dials are the answer.
    if (!dialsShowCode()) return;
    state::Controller* ads = state::controllerOf(clip());
    if (!ads) return;
    // The right code before its time would look just like a wrong one.
    if (!preconditionsMet()) {
        ads->answer(inventory::kLockStillHeld);
        return;
    }
    // Input stays locked through the wait and the animation; its frame 3 locks again.
    ads->DisabledFunc();
    clip().stage().sound(platform::Sound::LockOpen);
    // Seen, the lock swinging open says it all; heard, it needs its words.
    constexpr std::string_view kOpens = platform::N_("The lock opens.");
    clip().stage().say(kOpens, clip().stage().texts().tr(kOpens));
    std::vector<int> usedUp;
    for (const OpeningStep& step : row_.opening) {
        if (step.setsSolved()) {
            state::mark(clip(), row_.solvedFlag);
            continue;
        }
        if (consumeObserver()) consumeObserver()(*step.consume);
        if (const int item = inventory::consumeTaking(*ads, *step.consume)) usedUp.push_back(item);
    }
    // The items leave the bag by themselves: the player is told which and that it is right.
    ads->answer(inventory::usedUpLine(usedUp), inventory::usedUpLine(usedUp, clip().stage().texts()));
    disarmDials();
    // The close-up may be left during the wait; the lock is solved by now, so a timer
    // outliving its clip has nothing left to do.
    clip().stage().timers().setTimeout(row_.waitMs, [this] { clip().gotoAndPlay(kAnimStartFrame); }, clip().ref());
}

void DialLock::disarmDials() {
    for (int i = 1; i <= row_.dialCount(); ++i) {
        Clip* d = dial(i);
        if (!d) continue;
        d->setButtonMode(false);
        d->removeListener(PointerEvent::Click, kDialHandler);
    }
}

void DialLock::armRewards() {
    for (const LockReward& reward : row_.rewards) {
        // The callback holds a reference into the row's rewards, so the row must outlive the
        // listener; lockTable keeps its rows in a static vector.
        armLyingItem(clip(), reward.child, reward.flag, rewardHandlerName(reward.child),
                     [this, &reward] { rewardFun(reward); });
    }
}

void DialLock::armPieces() {
    for (const LockPiece& piece : row_.pieces) inventory::armPiece(clip().child(piece.child), piece.item, piece.k);
}

void DialLock::rewardFun(const LockReward& reward) {
    pickUpLyingItem(clip(), reward.child, reward.flag, rewardHandlerName(reward.child));
    if (state::Controller* ads = state::controllerOf(clip())) ads->subtakeInv(reward.item);
}

}  // namespace escape::scenes
