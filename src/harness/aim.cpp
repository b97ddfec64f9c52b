/*
 * Turns a clip into a press point: the centre of its bounds, checked against the stage's hit test
 * by walking up the parents.
 */
#include "harness/aim.h"

#include "platform/touch_targets.h"

namespace escape::harness {

using platform::Clip;

bool landsOn(const Clip* hit, const Clip* clip) {
    for (const Clip* p = hit; p; p = p->parent()) {
        if (p == clip) return true;
    }
    return false;
}

bool aimAt(const platform::Stage& stage, const Clip& clip, platform::Point& at) {
    platform::Rect b = clip.globalBounds();
    // `at` keeps the caller's value on this return.
    if (b.empty()) return false;
    at = {b.x + b.w / 2, b.y + b.h / 2};
    if (!landsOn(stage.hitTarget(at.x, at.y), &clip)) platform::shapePressPoint(stage, clip, false, at);
    return true;
}

}  // namespace escape::harness
