// The seam between a front end (the SDL window, the headless runner) and the game.
// The front end turns its own events into these calls; nothing past src/app/ sees SDL.
#pragma once

#include <cstdint>
#include <string>

#include "platform/draw_list.h"

namespace escape::platform {

enum class Lifecycle { Activated, Deactivated, Resumed };

class GamePort {
public:
    virtual ~GamePort() = default;
    // Pointer in stage coordinates (800 x 480), whatever the window size.
    virtual void pointerMove(float x, float y) = 0;
    virtual void pointerDown(float x, float y) = 0;
    virtual void pointerUp(float x, float y) = 0;
    virtual void lifecycle(Lifecycle event) = 0;
    virtual void key(const std::string& name) = 0;
    // A key let go; only keys that are held for a while (the hot-zone reveal) care.
    virtual void keyUp(const std::string& name) { (void)name; }
    // The device has a touch screen, or a finger touched it: play by touch from now on.
    virtual void touchSeen() {}
    // The player ends the application (closes the window).
    virtual void quit() = 0;
    // Moves the game clock on by `us` microseconds, running frames, timers and tweens.
    virtual void advance(std::int64_t us) = 0;
    // Frame ticks run so far; a front end that draws only what changed compares it.
    virtual std::uint64_t framesRun() const = 0;
    // Game time until the next frame tick is due (0 when it is due now): how long a
    // front end may sleep without missing a frame.
    virtual std::int64_t usUntilNextFrame() const = 0;
    // What to draw. A picture command names a file of the art folder (DrawCommand::picture),
    // checked by the loader but not decoded: the front end decodes each file once, and
    // draws a placeholder box and logs the picture by name when it cannot.
    virtual void collect(DrawList& out) const = 0;
    virtual bool handCursor() const = 0;
    virtual bool pointerVisible() const = 0;
    // The game asked to end (quit, or the offline notice's OK).
    virtual bool finished() const = 0;
};

}  // namespace escape::platform
