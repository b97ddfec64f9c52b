// The clue clips that stand in the close-ups of the house views. Each sets its hint mark
// when it is shown (or when it has played on to its frame 2), so a lock opens only once
// the player has seen its clue in this game.
#pragma once

#include <span>

#include "scenes/scripted_clip.h"

namespace escape::scenes {

std::span<const ScriptedRow> clueTable();

}  // namespace escape::scenes
