// The game controller as the clips see it: the operations a lock, a pickup, a view or an
// item view calls by name on the root of the display tree. Declared here, beneath the
// inventory, the scenes and the services, so that they reach the controller without
// knowing the shell that implements it (shell/ads.h), and so that a test can drive them
// against a small controller of its own.
#pragma once

#include <string_view>

#include "state/consume.h"

namespace escape::platform {
class Clip;
}

namespace escape::state {

class MyVar;
struct FieldRef;

class Controller {
public:
    virtual ~Controller() = default;

    // The input lock: one switch for pointer input to the whole game screen, not a counter.
    virtual void DisabledFunc() = 0;
    virtual void EnabledFunc() = 0;
    // Takes the item into the bar at its front and saves the whole run.
    virtual void subtakeInv(int id) = 0;
    // Removes an item a puzzle has used up, at once or on its condition.
    virtual void consume(Consume operation) = 0;
    // The item is in the bar now.
    virtual bool inBar(int id) const = 0;
    // RoundtextFun and siblings: the icon of the counted item shows its count.
    virtual void stackText(int item) = 0;
    // RoundStartFun1 and siblings: a piece joins a stack already in the bar.
    virtual void startCountedAnimation(int item) = 0;
    // The last door: the clock, the countdown and every game control stop.
    virtual void allremovedfuns() = 0;
    // Writes the whole run to the saved game and flushes it.
    virtual void saveFun() = 0;
    // Tells the player, in one short line for a moment, what an action they just made did
    // when nothing on screen would show it (an item refused, a lock that still waits).
    // `english` is the line as scripts read it; `shown` the same in the language in use,
    // put together by the caller, or empty to look `english` up.
    virtual void answer(std::string_view english, std::string_view shown) = 0;
    void answer(std::string_view line) { answer(line, {}); }
    // The world record of this game.
    virtual MyVar& record() = 0;
};

// The controller of the running game, found as the behaviour of the root of the display
// tree that holds `clip`; null when the root has none.
Controller* controllerOf(const platform::Clip& clip);
// The world record of the game that shows `clip`; null when its root has no controller
// (a clip on a stage of its own does nothing with the world).
MyVar* recordOf(const platform::Clip& clip);
// The field is set in the world of `clip`'s game (false without one).
bool isSet(const platform::Clip& clip, FieldRef ref);
// Sets the field in the world of `clip`'s game (nothing without one).
void mark(const platform::Clip& clip, FieldRef ref);

}  // namespace escape::state
