/*
 * Works out where a press would reach a control and how far its touch area may spread. pressPoint
 * tries fixed points over a clip's bounds and asks the stage what is hit there, and pressReaches
 * is the same test without the point. touchAreas lets collect gather the reachable controls, then
 * grows the small ones, cutting a side short where a neighbour is in the way.
 */
#include "platform/touch_targets.h"

#include <algorithm>

#include "platform/clip.h"
#include "platform/stage.h"

namespace escape::platform {

namespace {

constexpr Rect kStageRect{0, 0, Stage::kWidth, Stage::kHeight};

// Walks up from the hit clip through its parents, so a press on a child counts for the clip too. A
// null hit gives false.
bool landsOn(const Clip* hit, const Clip& clip) {
    for (const Clip* c = hit; c; c = c->parent()) {
        if (c == &clip) return true;
    }
    return false;
}

void collect(const Stage& stage, Clip& clip, std::vector<TouchArea>& out) {
    // A hidden clip takes its whole subtree out of the search.
    if (!clip.visible()) return;
    if (clip.hasAnyListener() && pressReaches(stage, clip, false)) {
        // Parked off the stage (the closed examine panel's button) is not a neighbour.
        const Rect b = clip.globalBounds();
        // The area starts as the bounds, and touchAreas leaves it so for a control that needs no
        // growth.
        if (b.intersects(kStageRect)) out.push_back({&clip, b, b});
    }
    for (const auto& kid : clip.children()) collect(stage, *kid, out);
}

// How far a control of `size` grows on each side to reach kTouchSize.
float growth(float size) { return std::max(0.0f, (kTouchSize - size) / 2); }

Rect grown(const Rect& b, float left, float top, float right, float bottom) {
    return {b.x - left, b.y - top, b.w + left + right, b.h + top + bottom};
}

bool related(const Clip& a, const Clip& b) { return landsOn(&a, b) || landsOn(&b, a); }

}  // namespace

bool pressPoint(const Stage& stage, const Clip& clip, bool rootUnlocked, Point& at) {
    const Rect b = clip.globalBounds();
    if (b.empty()) return false;
    // The middle comes first, then the quarter points, so a covered middle does not rule the clip
    // out. Bounds of 100 x 40 at (0, 0) give (50, 20), then (25, 10).
    constexpr float kAt[][2] = {{0.5f, 0.5f}, {0.25f, 0.25f}, {0.75f, 0.25f}, {0.25f, 0.75f}, {0.75f, 0.75f}};
    for (const auto& f : kAt) {
        const float x = b.x + b.w * f[0], y = b.y + b.h * f[1];
        const Clip* hit = rootUnlocked ? stage.hitTargetUnlocked(x, y) : stage.hitTarget(x, y);
        if (landsOn(hit, clip)) {
            at = {x, y};
            return true;
        }
    }
    return false;
}

namespace {

// Only `clip` changes in the recursion; `target` stays the clip first asked about, so a child's
// shape counts when its middle lands on `target` or below it.
bool shapePressPointBelow(const Stage& stage, const Clip& clip, const Clip& target, bool rootUnlocked, Point& at) {
    if (!clip.visible()) return false;
    if (const Symbol* s = clip.symbol()) {
        const Transform t = clip.globalTransform();
        for (const Shape& shape : s->shapes) {
            if (!shape.span.holds(clip.currentFrame())) continue;
            const Rect r = t.apply(shapeBounds(shape));
            const Point mid{r.x + r.w / 2, r.y + r.h / 2};
            const Clip* hit = rootUnlocked ? stage.hitTargetUnlocked(mid.x, mid.y) : stage.hitTarget(mid.x, mid.y);
            if (!r.empty() && landsOn(hit, target)) {
                at = mid;
                return true;
            }
        }
    }
    for (const auto& kid : clip.children()) {
        if (shapePressPointBelow(stage, *kid, target, rootUnlocked, at)) return true;
    }
    return false;
}

}  // namespace

bool shapePressPoint(const Stage& stage, const Clip& clip, bool rootUnlocked, Point& at) {
    return shapePressPointBelow(stage, clip, clip, rootUnlocked, at);
}

bool pressReaches(const Stage& stage, const Clip& clip, bool rootUnlocked) {
    Point at;
    return pressPoint(stage, clip, rootUnlocked, at);
}

void touchAreas(const Stage& stage, std::vector<TouchArea>& out) {
    out.clear();
    if (Clip* root = stage.root()) collect(stage, *root, out);
    for (TouchArea& t : out) {
        const Rect& b = t.bounds;
        float left = growth(b.w), right = left, top = growth(b.h), bottom = top;
        if (left == 0 && top == 0) continue;
        for (const TouchArea& n : out) {
            if (&n == &t || related(*n.clip, *t.clip) || n.bounds.intersects(b)) continue;
            const Rect& nb = n.bounds;
            // A neighbour that grows too gets half of the gap between the two.
            const float nx = growth(nb.w), ny = growth(nb.h);
            // Two 20 x 20 controls side by side, 10 apart, each want 12 more per side and get 10 *
            // 0.5 = 5, so their areas meet without overlapping. A full-size neighbour does not
            // grow, so the whole gap is free.
            const float share = nx > 0 || ny > 0 ? 0.5f : 1.0f;
            if (!grown(b, left, top, right, bottom).intersects(grown(nb, nx, ny, nx, ny))) continue;
            // A neighbour off to a corner is treated as a sideways one; top and bottom are cut
            // only when the two share some width.
            if (nb.x >= b.x + b.w) right = std::min(right, (nb.x - (b.x + b.w)) * share);
            else if (nb.x + nb.w <= b.x) left = std::min(left, (b.x - (nb.x + nb.w)) * share);
            else if (nb.y >= b.y + b.h) bottom = std::min(bottom, (nb.y - (b.y + b.h)) * share);
            else top = std::min(top, (b.y - (nb.y + nb.h)) * share);
        }
        t.area = grown(b, left, top, right, bottom);
    }
}

}  // namespace escape::platform
