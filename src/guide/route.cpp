/*
 * Builds the full route once from two planner runs, first to the front door and then to every
 * step, and answers what comes next by scanning it against the world. nextTowards() filters that
 * scan by the target's unfinished dependencies.
 */
#include "guide/route.h"

namespace escape::guide {

namespace {

Route makeRoute() {
    Route r;
    const Planner& p = planner();
    // A new game: every flag a step needs or sets starts clear.
    WorldBits world;
    r.wayOut = p.plan(world, "main").steps;
    std::string_view here = "main";
    for (const Step* s : r.wayOut) {
        // The door's flag stays clear, so the second plan still wants the door and puts it last;
        // it is dropped from the rest and added once at the end.
        if (s == &finalStep()) continue;
        for (state::FieldRef f : s->sets) world.set(f.index());
        if (s->examine.empty()) here = s->view;
        r.whole.push_back(s);
    }
    for (const Step* s : p.plan(world, here, p.everyStep()).steps) {
        if (s != &finalStep()) r.rest.push_back(s);
    }
    r.whole.insert(r.whole.end(), r.rest.begin(), r.rest.end());
    r.whole.push_back(&finalStep());
    return r;
}

}  // namespace

const Route& route() {
    static const Route r = makeRoute();
    return r;
}

const Step* nextOnWayOut(const WorldBits& world) {
    for (const Step* s : route().wayOut) {
        if (!isDone(*s, world)) return s;
    }
    return nullptr;
}

const Step* nextTowards(const WorldBits& world, const Step& target) {
    const Step* goal = &target;
    std::vector<bool> wanted;
    if (!planner().dependencies(world, std::span<const Step* const>(&goal, 1), wanted))
        return nullptr;
    for (const Step* s : route().whole) {
        if (wanted[Planner::indexOf(*s)]) return isDoable(*s, world) ? s : nullptr;
    }
    return nullptr;
}

}  // namespace escape::guide
