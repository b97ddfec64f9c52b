// The sixteen close-ups that hand out items: eight in the zones of the house views, eight
// in the examine panel. Each is a row of frame scripts walked by ScriptedClip.
#pragma once

#include <span>

#include "scenes/scripted_clip.h"

namespace escape::scenes {

std::span<const ScriptedRow> pickupTable();

}  // namespace escape::scenes
