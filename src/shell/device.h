// What the game asks of the device besides drawing and input: keeping the screen awake.
// (Sound has its own seam, platform/sound.h.) The window and the headless runner each give one.
#pragma once

#include <string>

namespace escape::shell {

class Device {
public:
    virtual ~Device() = default;
    // Keeps the display from dimming or sleeping while the game is in front.
    virtual void keepAwake(bool on) = 0;
};

// Records what was asked, for the headless runner and tests.
class RecordingDevice : public Device {
public:
    void keepAwake(bool on) override { awake = on; }
    bool awake = false;
};

}  // namespace escape::shell
