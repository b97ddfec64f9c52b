#include "platform/timers.h"

#include <algorithm>
#include <limits>

namespace escape::platform {

TimerHandle Timers::add(int ms, bool repeat, std::function<void()> fn, ClipRef owner) {
    // A zero period would fire forever within one instant; one millisecond is the floor.
    std::int64_t periodUs = std::max(ms, repeat ? 1 : 0) * std::int64_t{1000};
    TimerHandle id = nextId_++;
    bool hasOwner = static_cast<bool>(owner);
    timers_.push_back({id, nowUs_ + periodUs, repeat ? periodUs : 0, std::move(fn), std::move(owner), hasOwner});
    return id;
}

TimerHandle Timers::setTimeout(int ms, std::function<void()> fn, ClipRef owner) {
    return add(ms, false, std::move(fn), std::move(owner));
}

TimerHandle Timers::setInterval(int ms, std::function<void()> fn, ClipRef owner) {
    return add(ms, true, std::move(fn), std::move(owner));
}

void Timers::clear(TimerHandle handle) {
    if (handle == 0) return;
    std::erase_if(timers_, [&](const Entry& e) { return e.id == handle; });
}

void Timers::clearAll() { timers_.clear(); }

bool Timers::active(TimerHandle handle) const {
    return std::any_of(timers_.begin(), timers_.end(), [&](const Entry& e) { return e.id == handle; });
}

bool Timers::oneShotPending() const {
    return std::any_of(timers_.begin(), timers_.end(), [](const Entry& e) { return e.periodUs == 0; });
}

std::int64_t Timers::nextDueUs() const {
    std::int64_t best = -1;
    for (const auto& e : timers_) {
        if (best < 0 || e.dueUs < best) best = e.dueUs;
    }
    return best;
}

void Timers::fireDue(std::int64_t nowUs) {
    nowUs_ = nowUs;
    // Fire one at a time, earliest (then oldest) first: a callback may add or clear timers.
    for (;;) {
        auto it = timers_.end();
        for (auto e = timers_.begin(); e != timers_.end(); ++e) {
            if (e->dueUs > nowUs) continue;
            if (it == timers_.end() || e->dueUs < it->dueUs || (e->dueUs == it->dueUs && e->id < it->id)) it = e;
        }
        if (it == timers_.end()) return;
        if (it->hasOwner && !it->owner) {
            timers_.erase(it);
            continue;
        }
        // The callback is moved out while it runs (a move never allocates, a copy may): a
        // callback that clears its own timer must not destroy the function running.
        std::function<void()> fn = std::move(it->fn);
        if (it->periodUs == 0) {
            timers_.erase(it);
            if (fn) fn();
            continue;
        }
        it->dueUs += it->periodUs;
        TimerHandle id = it->id;
        if (fn) fn();
        // Back into the entry unless the callback cleared the timer.
        auto entry = std::find_if(timers_.begin(), timers_.end(), [&](const Entry& e) { return e.id == id; });
        if (entry != timers_.end()) entry->fn = std::move(fn);
    }
}

}  // namespace escape::platform
