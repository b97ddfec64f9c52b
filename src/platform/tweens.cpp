/*
 * Animates clip properties over clock time. The public starters read the clip's values at the
 * call, pack them as channels or a path, and hand them to add, which stamps the start time and
 * scales the duration. Each update then computes every live tween's value from the time since its
 * start, not from the previous step, so uneven frame times do not add up to drift. Finished tweens
 * leave the list before their completions run.
 */
#include "platform/tweens.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace escape::platform {

float applyEase(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::QuadOut: return t * (2 - t);
        case Ease::SineIn: return 1 - std::cos(t * std::numbers::pi_v<float> / 2);
        // Runs past 1 before it settles: t = 0.5 gives about 1.088, while t = 0 and t = 1 give 0
        // and 1. Callers must therefore accept a result above 1.
        case Ease::BackOut: {
            constexpr float s = 1.70158f;
            float u = t - 1;
            return u * u * ((s + 1) * u + s) + 1;
        }
        case Ease::Linear: break;
    }
    return t;
}

namespace {
float get(const Clip& c, TweenProp p) {
    switch (p) {
        case TweenProp::X: return c.x();
        case TweenProp::Y: return c.y();
        case TweenProp::ScaleX: return c.scaleX();
        case TweenProp::ScaleY: return c.scaleY();
        case TweenProp::Alpha: return c.alpha();
    }
    return 0;
}
void set(Clip& c, TweenProp p, float v) {
    switch (p) {
        case TweenProp::X: c.setX(v); break;
        case TweenProp::Y: c.setY(v); break;
        case TweenProp::ScaleX: c.setScaleX(v); break;
        case TweenProp::ScaleY: c.setScaleY(v); break;
        case TweenProp::Alpha: c.setAlpha(v); break;
    }
}
}  // namespace

TweenHandle Tweens::add(Entry entry) {
    entry.id = nextId_++;
    // The start is the time last given to setNow or update, so the clock must be current before a
    // tween is made.
    entry.startUs = nowUs_;
    // The scale is applied once, here, so a later setTimeScale leaves running tweens alone. 400 ms
    // at scale 0.25 is stored as 100000 us, and a negative duration becomes 0.
    entry.durationUs = std::max<std::int64_t>(static_cast<std::int64_t>(static_cast<double>(entry.durationUs) * timeScale_), 0);
    tweens_.push_back(std::move(entry));
    return tweens_.back().id;
}

TweenHandle Tweens::movePath(ClipRef target, std::vector<Point> path, int ms, Ease ease,
                             std::function<void()> done) {
    Clip* c = target.get();
    if (!c) return 0;
    // The clip's present position becomes the first point, so the first leg starts without a jump.
    // An empty path leaves one point: the clip stays put, but `done` still runs at the end.
    path.insert(path.begin(), Point{c->x(), c->y()});
    return add({0, std::move(target), 0, ms * std::int64_t{1000}, ease, {}, std::move(path), std::move(done)});
}

TweenHandle Tweens::moveTo(ClipRef target, float x, float y, int ms, Ease ease, std::function<void()> done) {
    Clip* c = target.get();
    if (!c) return 0;
    std::vector<TweenChannel> ch{{TweenProp::X, c->x(), x}, {TweenProp::Y, c->y(), y}};
    return add({0, std::move(target), 0, ms * std::int64_t{1000}, ease, std::move(ch), {}, std::move(done)});
}

TweenHandle Tweens::scaleTo(ClipRef target, float sx, float sy, int ms, Ease ease, std::function<void()> done) {
    Clip* c = target.get();
    if (!c) return 0;
    std::vector<TweenChannel> ch{{TweenProp::ScaleX, c->scaleX(), sx}, {TweenProp::ScaleY, c->scaleY(), sy}};
    return add({0, std::move(target), 0, ms * std::int64_t{1000}, ease, std::move(ch), {}, std::move(done)});
}

TweenHandle Tweens::changeBy(ClipRef target, TweenProp prop, float amount, int ms, Ease ease,
                             std::function<void()> done) {
    Clip* c = target.get();
    if (!c) return 0;
    // The end value is fixed from this reading: alpha 1 with amount -1 runs from 1 to 0.
    float from = get(*c, prop);
    std::vector<TweenChannel> ch{{prop, from, from + amount}};
    return add({0, std::move(target), 0, ms * std::int64_t{1000}, ease, std::move(ch), {}, std::move(done)});
}

void Tweens::cancel(TweenHandle handle) {
    // The completion is dropped unrun. Ids start at 1, so the 0 returned for a missing clip
    // matches no tween.
    std::erase_if(tweens_, [&](const Entry& e) { return e.id == handle; });
}

void Tweens::cancelFor(const Clip& target) {
    // Tweens whose clip is already gone are swept out in the same pass.
    std::erase_if(tweens_, [&](const Entry& e) { return e.target.get() == &target || !e.target; });
}

bool Tweens::running(TweenHandle handle) const {
    return std::any_of(tweens_.begin(), tweens_.end(), [&](const Entry& e) { return e.id == handle; });
}

std::int64_t Tweens::nextEndUs() const {
    std::int64_t best = -1;
    for (const auto& e : tweens_) {
        std::int64_t end = e.startUs + e.durationUs;
        if (best < 0 || end < best) best = end;
    }
    return best;
}

void Tweens::update(std::int64_t nowUs) {
    // Set before the completions run, so a tween started by one of them begins at this update's
    // time.
    nowUs_ = nowUs;
    // Completions wait until the loop is over because they may add or cancel tweens, which would
    // invalidate `e` and the index.
    std::vector<std::function<void()>> finished;
    for (std::size_t i = 0; i < tweens_.size();) {
        Entry& e = tweens_[i];
        Clip* c = e.target.get();
        if (!c) {  // the clip is gone: the tween does nothing, not even its completion
            tweens_.erase(tweens_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // A zero duration counts as finished at once, which also avoids dividing by zero.
        float t = e.durationUs == 0 ? 1.0f
                                    : static_cast<float>(nowUs - e.startUs) / static_cast<float>(e.durationUs);
        float k = applyEase(e.ease, t);
        for (const auto& ch : e.channels) set(*c, ch.prop, ch.from + (ch.to - ch.from) * k);
        if (e.path.size() >= 2) {
            // Equal time on every leg of the path.
            float legs = static_cast<float>(e.path.size() - 1);
            // With three points there are two legs: k = 0.75 gives pos 1.5, the middle of leg 1.
            // At k = 1, pos is 2, and the min below keeps the leg at 1 with u = 1.
            float pos = std::clamp(k, 0.0f, 1.0f) * legs;
            std::size_t leg = std::min(static_cast<std::size_t>(pos), e.path.size() - 2);
            float u = pos - static_cast<float>(leg);
            if (k > 1.0f || k < 0.0f) {  // back-out overshoot runs past the ends
                leg = k > 1.0f ? e.path.size() - 2 : 0;
                // The overshoot is scaled by the number of legs to match pos: k = 1.1 over two
                // legs gives u = 1.2 on the last one.
                u = k > 1.0f ? 1.0f + (k - 1.0f) * legs : k * legs;
            }
            const Point& a = e.path[leg];
            const Point& b = e.path[leg + 1];
            c->setPosition(a.x + (b.x - a.x) * u, a.y + (b.y - a.y) * u);
        }
        if (t >= 1.0f) {
            if (e.done) finished.push_back(std::move(e.done));
            // The next tween moves into slot i, so i must not advance.
            tweens_.erase(tweens_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++i;
    }
    for (auto& fn : finished) fn();
}

}  // namespace escape::platform
