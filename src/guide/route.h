// The one route the guide tells: the way out, as the Hint button leads a player from a
// new game to the front door, then the rest of the house. The walkthrough page tells it
// in this order, and the hint from any state is the first step of it not yet done, so a
// player who reads the page and one who presses the button are told the same next step.
#pragma once

#include <vector>

#include "guide/planner.h"

namespace escape::guide {

struct Route {
    // From a new game to the front door, the door last: the shortest way out, in the
    // order the planner takes it from the Entrance hall.
    std::vector<const Step*> wayOut;
    // Every other step, in an order that can follow the way out before its door.
    std::vector<const Step*> rest;
    // The whole house: the way out without its door, the rest, then the door.
    std::vector<const Step*> whole;
};

// The route over the shipped table, made on first use.
const Route& route();

// The first step of the way out not done in `world`: doable, since the way out takes
// every step after the ones it depends on. Null once the way out is done.
const Step* nextOnWayOut(const WorldBits& world);

// The first step of the whole route, not done in `world`, that `target` depends on (or
// `target` itself): the doable start of the chain that leads to it. Null when `target`
// is done or cannot be reached.
const Step* nextTowards(const WorldBits& world, const Step& target);

}  // namespace escape::guide
