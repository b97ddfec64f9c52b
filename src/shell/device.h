// What the game asks of the device besides drawing and input: keeping the screen awake,
// sound, and ending the application. The window and the headless runner each give one.
#pragma once

#include <string>

namespace escape::shell {

class Device {
public:
    virtual ~Device() = default;
    // Keeps the display from dimming or sleeping while the game is in front.
    virtual void keepAwake(bool on) = 0;
    virtual void stopAllSound() = 0;
};

// Records what was asked, for the headless runner and tests.
class RecordingDevice : public Device {
public:
    void keepAwake(bool on) override { awake = on; }
    void stopAllSound() override { ++soundStops; }
    bool awake = false;
    int soundStops = 0;
};

}  // namespace escape::shell
