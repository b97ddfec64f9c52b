// One tween mechanism: elapsed over duration, clamped to [0, 1], eased, applied.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/clip.h"

namespace escape::platform {

enum class Ease { QuadOut, SineIn, BackOut, Linear };
enum class TweenProp { X, Y, ScaleX, ScaleY, Alpha };

float applyEase(Ease ease, float t);

struct TweenChannel {
    TweenProp prop;
    float from;
    float to;
};

using TweenHandle = std::uint32_t;

class Tweens {
public:
    // Moves the clip in straight lines through `path` (stage of its parent's coordinates).
    TweenHandle movePath(ClipRef target, std::vector<Point> path, int ms, Ease ease = Ease::QuadOut,
                         std::function<void()> done = {});
    // Moves the clip to (x, y).
    TweenHandle moveTo(ClipRef target, float x, float y, int ms, Ease ease = Ease::QuadOut,
                       std::function<void()> done = {});
    TweenHandle scaleTo(ClipRef target, float sx, float sy, int ms, Ease ease = Ease::QuadOut,
                        std::function<void()> done = {});
    // Changes one property by `amount` from its value now.
    TweenHandle changeBy(ClipRef target, TweenProp prop, float amount, int ms,
                         Ease ease = Ease::QuadOut, std::function<void()> done = {});
    void cancel(TweenHandle handle);
    void cancelFor(const Clip& target);
    bool running() const { return !tweens_.empty(); }
    bool running(TweenHandle handle) const;
    // End time of the tween that ends first, in clock microseconds; -1 if none.
    std::int64_t nextEndUs() const;
    // Applies every tween at `nowUs` and runs the completion of those that reached the end.
    void update(std::int64_t nowUs);
    void setNow(std::int64_t nowUs) { nowUs_ = nowUs; }
    // Tweens made from now on last `scale` times as long (less motion: 0.25).
    void setTimeScale(float scale) { timeScale_ = scale; }

private:
    struct Entry {
        TweenHandle id;
        ClipRef target;
        std::int64_t startUs;
        std::int64_t durationUs;
        Ease ease;
        std::vector<TweenChannel> channels;
        std::vector<Point> path;  // when not empty, x and y follow it
        std::function<void()> done;
    };
    TweenHandle add(Entry entry);

    std::vector<Entry> tweens_;
    std::int64_t nowUs_ = 0;
    float timeScale_ = 1;
    TweenHandle nextId_ = 1;
};

}  // namespace escape::platform
