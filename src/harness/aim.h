// Where a script's PATH points: the runner and the recorder agree on it, so that a path
// the recorder writes reaches the clip the player pressed when the runner plays it.
#pragma once

#include "platform/stage.h"

namespace escape::harness {

// True when a press that the stage hands to `hit` lands on `clip` or inside it.
bool landsOn(const platform::Clip* hit, const platform::Clip* clip);

// The centre of `clip`'s on-screen bounds; where a press there does not land on the clip
// (the middle is empty or covered), the middle of one of its shapes, or of a shape below
// it, where a press does. False when the clip has nothing drawn.
bool aimAt(const platform::Stage& stage, const platform::Clip& clip, platform::Point& at);

}  // namespace escape::harness
