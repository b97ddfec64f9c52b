// Touch targets: a finger covers far more than a mouse pointer, so with the stage in touch
// mode a control smaller than kTouchSize on a side takes presses in an area grown to that
// size around it, as far as it can grow without reaching into a neighbour's area.
#pragma once

#include <vector>

#include "platform/art.h"

namespace escape::platform {

class Clip;
class Stage;

inline constexpr float kTouchSize = 44;  // stage units at 800 x 480

// True when a press at one of a few points across what `clip` covers reaches it: it has
// a pointer handler there and nothing above takes the press first. `rootUnlocked` asks as
// if the root's input were unlocked.
bool pressReaches(const Stage& stage, const Clip& clip, bool rootUnlocked);
// The first of those points where a press reaches `clip`: where a key press on the focused
// control is delivered. False when none does.
bool pressPoint(const Stage& stage, const Clip& clip, bool rootUnlocked, Point& at);
// The middle of a shape drawn by `clip` or below it where a press reaches `clip`, as a
// player aims at what is drawn when the middle of the whole is empty or covered.
bool shapePressPoint(const Stage& stage, const Clip& clip, bool rootUnlocked, Point& at);

struct TouchArea {
    Clip* clip;
    Rect bounds;  // what the clip covers
    Rect area;    // where it takes presses by touch
};

// Every control on screen that a press reaches now, with its touch area. Two areas never
// overlap unless the controls' own bounds already do. `out` keeps its storage.
void touchAreas(const Stage& stage, std::vector<TouchArea>& out);

}  // namespace escape::platform
