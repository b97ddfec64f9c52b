#include "harness/aim.h"

namespace escape::harness {

using platform::Clip;

bool landsOn(const Clip* hit, const Clip* clip) {
    for (const Clip* p = hit; p; p = p->parent()) {
        if (p == clip) return true;
    }
    return false;
}

namespace {

// The middle of a shape of `clip` or below it where a press lands on `target`, as a player
// aims at what is drawn when the middle of the whole is empty or covered.
bool aimAtShapes(const platform::Stage& stage, const Clip& clip, const Clip& target, platform::Point& at) {
    if (!clip.visible()) return false;
    if (const platform::Symbol* s = clip.symbol()) {
        platform::Transform t = clip.globalTransform();
        for (const platform::Shape& shape : s->shapes) {
            if (!shape.span.holds(clip.currentFrame())) continue;
            platform::Rect r = t.apply(platform::shapeBounds(shape));
            platform::Point mid{r.x + r.w / 2, r.y + r.h / 2};
            if (!r.empty() && landsOn(stage.hitTarget(mid.x, mid.y), &target)) {
                at = mid;
                return true;
            }
        }
    }
    for (const auto& kid : clip.children()) {
        if (aimAtShapes(stage, *kid, target, at)) return true;
    }
    return false;
}

}  // namespace

bool aimAt(const platform::Stage& stage, const Clip& clip, platform::Point& at) {
    platform::Rect b = clip.globalBounds();
    if (b.empty()) return false;
    at = {b.x + b.w / 2, b.y + b.h / 2};
    if (!landsOn(stage.hitTarget(at.x, at.y), &clip)) aimAtShapes(stage, clip, clip, at);
    return true;
}

}  // namespace escape::harness
