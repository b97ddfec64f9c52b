// One-shot and repeating timers on the game clock, held by handles.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/clip.h"

namespace escape::platform {

// 0 means "no timer"; a handle of a timer that fired or was cleared is harmless to clear.
using TimerHandle = std::uint32_t;

class Timers {
public:
    // Runs `fn` once after `ms`. With an owner, the timer does nothing once the owner is gone.
    TimerHandle setTimeout(int ms, std::function<void()> fn, ClipRef owner = {});
    // Runs `fn` every `ms` until cleared.
    TimerHandle setInterval(int ms, std::function<void()> fn, ClipRef owner = {});
    void clear(TimerHandle handle);
    void clearAll();
    bool active(TimerHandle handle) const;
    // Any one-shot timer still waiting (the runner's `idle` waits for these).
    bool oneShotPending() const;
    // Due time of the earliest timer, in clock microseconds; -1 if none.
    std::int64_t nextDueUs() const;
    // Fires every timer due at or before `nowUs`, earliest first; repeating ones re-arm.
    void fireDue(std::int64_t nowUs);
    void setNow(std::int64_t nowUs) { nowUs_ = nowUs; }
    std::size_t size() const { return timers_.size(); }

private:
    struct Entry {
        TimerHandle id;
        std::int64_t dueUs;
        std::int64_t periodUs;  // 0 for one-shot
        std::function<void()> fn;
        ClipRef owner;
        bool hasOwner;
    };
    TimerHandle add(int ms, bool repeat, std::function<void()> fn, ClipRef owner);

    std::vector<Entry> timers_;
    std::int64_t nowUs_ = 0;
    TimerHandle nextId_ = 1;
};

}  // namespace escape::platform
