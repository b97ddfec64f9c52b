/*
 * Keeps a container's small picture in step with the world record: refresh switches it to its
 * second frame once the row's flag is set, and hideTaken hides the rewards whose own flags are
 * set.
 */
#include "scenes/lock_state_display.h"

#include "state/controller.h"
#include "state/my_var.h"

namespace escape::scenes {

using platform::Clip;
using state::MyVar;

void LockStateDisplay::onFrame(int frame) {
    if (frame == 1) {
        clip().stop();
        clip().setMouseEnabled(false);
        clip().setMouseChildren(false);
        refresh();
    } else if (frame == 2 && !row_.formB()) {
        hideTaken(clip());
    }
}

void LockStateDisplay::refresh() {
    if (!state::isSet(clip(), row_.flag)) return;
    if (row_.formB()) {
        if (Clip* mm = clip().child("mm")) {
            // Here the child turns, not this clip, so frame 2 of onFrame plays no part and the
            // rewards are hidden directly.
            mm->gotoAndStop(2);
            hideTaken(*mm);
        }
    } else if (clip().currentFrame() == 2) {
        hideTaken(clip());
    } else {
        // Entering frame 2 hides the taken rewards through onFrame.
        clip().gotoAndStop(2);
    }
}

void LockStateDisplay::hideTaken(Clip& holder) const {
    for (const DisplayReward& reward : row_.rewards) {
        if (!state::isSet(clip(), reward.flag)) continue;
        if (Clip* c = holder.child(reward.child)) c->setVisible(false);
    }
}

}  // namespace escape::scenes
