// Why a state cannot be finished, as a maintainer needs it told: the first step of the
// table that can no longer be done, and the item, count or flag that makes it impossible,
// read from the game as it stands (the bar, the stacks' counts, the world record).
#pragma once

#include <string>
#include <vector>

#include "guide/steps.h"

namespace escape::harness {

class GameHarness;

struct DeadEndCause {
    const guide::Step* step = nullptr;  // the step that can no longer be done; null: unknown
    std::string text;                   // what makes it impossible
    bool onWayOut = false;              // the step is one of the way out
};

// `stuckAt` is the step the autoplayer could not play (null when it stopped for another
// reason), `failure` what it said.
DeadEndCause findCause(GameHarness& h, const guide::Step* stuckAt, const std::string& failure);

}  // namespace escape::harness
