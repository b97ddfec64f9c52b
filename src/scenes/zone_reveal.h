// The hot-zone reveal: while the player holds H or the eye control (play by touch), every
// zone, loose item and pickup of the current view that still reacts is outlined. It only
// looks: nothing it does changes the game.
#pragma once

#include <vector>

#include "platform/art.h"
#include "platform/draw_list.h"

namespace escape::platform {
class Clip;
class Stage;
}  // namespace escape::platform

namespace escape::scenes {

// The clips of the current view's content, and of the examine view when one is open, that
// a press would reach once input is unlocked: they have a pointer handler, are shown and
// are not covered where they are drawn. Spent zones have lost their handler and taken
// items are hidden, so neither is among them. `out` is cleared first and keeps its storage.
void reactingClips(const platform::Stage& stage, std::vector<const platform::Clip*>& out);

// Appends an outline around each of `clips` (stage coordinates), above everything else.
void appendRevealOutlines(const std::vector<const platform::Clip*>& clips, platform::DrawList& out);

// Play by touch: gives a view wrapper its eye control `revealEye`; holding it down
// holds the reveal until the pointer is let go anywhere.
void addRevealEye(platform::Clip& wrapper);

}  // namespace escape::scenes
